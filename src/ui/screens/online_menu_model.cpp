/*
 * Turns the state of the network link into the text, colour and button state of the online menu.
 * open() subscribes to the link and starts connecting, and the handlers rewrite the public fields
 * before they emit `changed`. Signing in under a name that is not a guest's also requests the
 * statistics, which come back through a callback or, where a page bridge exists, through timed
 * reads of a page global. Choosing a mode or going back closes the model first and then asks for
 * the next screen.
 */
#include "ui/screens/online_menu_model.h"

#include "core/cards/card_record.h"
#include "core/online/frame_delays.h"
#include "core/online/network_link.h"
#include "core/online/page_script.h"
#include "core/ports.h"
#include "core/world.h"

#include <QPointer>
#include <QUrl>

OnlineMenuModel::OnlineMenuModel(World* world, QObject* parent)
    : QObject(parent), _world(world), _delays(new FrameDelays(world->frames, this))
{
}

OnlineMenuModel::~OnlineMenuModel() { close(); }

QString OnlineMenuModel::status_rgb(StatusColor c)
{
    switch (c) {
    case StatusColor::Connecting:
        return QStringLiteral("#998c73"); // 0.6, 0.55, 0.45
    case StatusColor::SignedIn:
        return QStringLiteral("#66bf66"); // 0.4, 0.75, 0.4
    case StatusColor::Failed:
        return QStringLiteral("#cc4d4d"); // 0.8, 0.3, 0.3
    }
    return {};
}

double OnlineMenuModel::status_alpha(StatusColor c) { return c == StatusColor::Connecting ? 0.7 : 0.9; }

QString OnlineMenuModel::stats_text(const QVariantMap& s)
{
    return QStringLiteral("W: %1 | L: %2 | D: %3 | Streak: %4 (Best: %5)")
        .arg(rec::get_int(s, QStringLiteral("duel_wins"), 0))
        .arg(rec::get_int(s, QStringLiteral("duel_losses"), 0))
        .arg(rec::get_int(s, QStringLiteral("duel_draws"), 0))
        .arg(rec::get_int(s, QStringLiteral("current_streak"), 0))
        .arg(rec::get_int(s, QStringLiteral("best_streak"), 0));
}

// Encoding keeps the id inside one path segment: "a/b" becomes "a%2Fb". An empty id gets a fixed
// segment, so the path never ends in a bare slash.
QString OnlineMenuModel::stats_path(const QString& id)
{
    if (id.isEmpty())
        return QStringLiteral("/api/stats/unknown");
    return QStringLiteral("/api/stats/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// The script returns before the fetch is done, so its result is left in a window global for
// read_stats_web() to collect. A failed request or a reply without `stats` stores an empty object.
// Both texts go in through a single arg() call, so a "%1" inside the id is not taken for a
// placeholder.
QString OnlineMenuModel::page_stats_script(const QString& id)
{
    // The id enters the script only as a string literal and the path only
    // percent-encoded; the page's own origin, without a sign-in header.
    return QStringLiteral("(function(){var g=%1;var id=%2;"
                          "fetch('/api/stats/'+encodeURIComponent(id))"
                          ".then(function(r){return r.json();})"
                          ".then(function(d){window[g]=(d&&d.stats)?d.stats:{};})"
                          ".catch(function(){window[g]={};});})();")
        .arg(page_script::string_literal(STATS_GLOBAL), page_script::string_literal(id));
}

void OnlineMenuModel::open()
{
    NetworkLink* net = _world->network;
    // The check for an empty list keeps a second open() without a close() from connecting the
    // handlers twice, which would run each of them twice per event.
    if (net && _connections.isEmpty()) {
        using M = OnlineMenuModel;
        _connections = {
            connect(net, &NetworkLink::connected, this, &M::on_connected),
            connect(net, &NetworkLink::auth_ok, this, &M::on_auth_ok),
            connect(net, &NetworkLink::disconnected, this, &M::on_disconnected),
            connect(net, &NetworkLink::connection_error, this, &M::on_connection_error),
        };
    }
    // A link that is already signed in is handled as if the event had just come, without
    // connecting again.
    if (net && net->ws_connected && net->is_authenticated) {
        on_auth_ok(net->local_discord_id);
        return;
    }
    status = QStringLiteral("Connecting...");
    status_color = StatusColor::Connecting;
    modes_enabled = false;
    // The "Connecting..." state is published before the call, so an error raised during
    // connect_to_server() replaces it and is not overwritten.
    emit changed();
    if (net)
        net->connect_to_server();
}

// Ends the subscriptions and the waits but leaves the link itself connected. It can be called
// repeatedly, and open() can subscribe again afterwards because the list is emptied.
void OnlineMenuModel::close()
{
    for (const QMetaObject::Connection& c : std::as_const(_connections))
        disconnect(c);
    _connections.clear();
    _delays->clear();
}

void OnlineMenuModel::on_connected()
{
    status = QStringLiteral("Authenticating...");
    emit changed();
}

void OnlineMenuModel::on_auth_ok(const QString& user_id)
{
    const QString name = _world->network ? _world->network->local_username : QString();
    // An empty name and these two names count as a guest: no statistics are requested, yet the
    // modes are still enabled below.
    if (name.isEmpty() || name == QLatin1String("Guest") || name == QLatin1String("LocalPlayer")) {
        status = QStringLiteral("Connected (Guest)");
        stats = QStringLiteral("Log in via Discord on the website for stat tracking");
    } else {
        status = QStringLiteral("Connected as ") + name;
        // Sets the "Loading stats..." line without a signal of its own; the `changed` at the end
        // of this handler shows it together with the status.
        fetch_stats(user_id);
    }
    status_color = StatusColor::SignedIn;
    modes_enabled = true;
    emit changed();
}

void OnlineMenuModel::on_disconnected()
{
    status = QStringLiteral("Disconnected");
    status_color = StatusColor::Failed;
    modes_enabled = false;
    emit changed();
}

void OnlineMenuModel::on_connection_error(const QString& message)
{
    status = QStringLiteral("Error: ") + message;
    status_color = StatusColor::Failed;
    modes_enabled = false;
    emit changed();
}

void OnlineMenuModel::fetch_stats(const QString& id)
{
    stats = QStringLiteral("Loading stats...");
    if (PageBridge* page = _world->page) {
        page->eval(page_stats_script(id));
        _delays->after(STATS_FIRST_READ, [this] { read_stats_web(false); });
        return;
    }
    NetworkLink* net = _world->network;
    if (!net)
        return;
    // The reply may come after the model is deleted, so the callback holds a guarded pointer in
    // place of `this`. It guards against deletion only, not against close().
    QPointer<OnlineMenuModel> self(this);
    net->api_request(stats_path(id), [self](bool ok, const QVariantMap& reply) {
        if (!self)
            return;
        const QVariant s = reply.value(QStringLiteral("stats"));
        self->stats = ok && s.typeId() == QMetaType::QVariantMap ? stats_text(s.toMap())
                                                                 : QStringLiteral("No matches played yet");
        emit self->changed();
    });
}

// Reads the page global up to twice, 1.5 s and 2.5 s after the request. An empty object fails the
// first read because it has no wins, and the second turns it into "No matches played yet". A
// non-empty record without wins is likewise held back at first but accepted on the last try.
void OnlineMenuModel::read_stats_web(bool last_try)
{
    PageBridge* page = _world->page;
    if (!page)
        return;
    const QVariant value = page_script::read_json(page->eval(page_script::read_global_script(STATS_GLOBAL)));
    const QVariantMap s = value.toMap();
    if (!last_try) {
        // The first read shows only a real record: one with its wins.
        int wins = -1;
        if (value.typeId() == QMetaType::QVariantMap && rec::to_whole(s.value(QStringLiteral("duel_wins")), &wins) &&
            wins >= 0) {
            stats = stats_text(s);
            emit changed();
            return;
        }
        _delays->after(STATS_SECOND_READ, [this] { read_stats_web(true); });
        return;
    }
    stats = value.typeId() == QMetaType::QVariantMap && !s.isEmpty() ? stats_text(s)
                                                                      : QStringLiteral("No matches played yet");
    emit changed();
}

void OnlineMenuModel::choose(const QString& mode)
{
    if (NetworkLink* net = _world->network)
        net->pending_mode = mode;
    // The mode is stored before the signal, so the next screen can find it on the link. Closing
    // first keeps later network events from reaching a menu that is being left, and the signal
    // comes last because its receiver may replace the screen.
    close();
    emit scene_requested(QStringLiteral("multiplayer_lobby"));
}

void OnlineMenuModel::duel_pressed() { choose(QStringLiteral("duel")); }
void OnlineMenuModel::rumble_pressed() { choose(QStringLiteral("rumble")); }

void OnlineMenuModel::back_pressed()
{
    close();
    emit scene_requested(QStringLiteral("main_menu"));
}
