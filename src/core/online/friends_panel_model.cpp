/*
 * Keeps the rows and the status line of a friends panel and tells its views through two signals. A
 * refresh goes one of two ways, a script run by the hosting page and read back later or a request
 * through the network link, and both end in rebuild(), which replaces the rows. Server events
 * become a status text, some followed by a refresh. Delayed steps share one FrameDelays object, so
 * stop() cancels the page read-back and the status timeout together.
 */
#include "core/online/friends_panel_model.h"

#include "core/cards/card_record.h"
#include "core/online/frame_delays.h"
#include "core/online/page_script.h"
#include "core/online/network_link.h"
#include "core/ports.h"
#include "core/world.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>


FriendsPanelModel::Style FriendsPanelModel::lobby_style()
{
    return {QStringLiteral("📨"), QStringLiteral("✓"), QStringLiteral("_ovnFriends")};
}

FriendsPanelModel::Style FriendsPanelModel::rumble_style()
{
    return {QStringLiteral("+"), QStringLiteral("Accept"), QStringLiteral("_ovnLobbyFriends")};
}

QString FriendsPanelModel::status_color(StatusKind kind)
{
    switch (kind) {
    case StatusKind::Error:
        return QStringLiteral("#d95959"); // 0.85, 0.35, 0.35
    case StatusKind::Pending:
        return QStringLiteral("#998c73"); // 0.6, 0.55, 0.45
    case StatusKind::Success:
        return QStringLiteral("#66bf66"); // 0.4, 0.75, 0.4
    case StatusKind::Incoming:
        return QStringLiteral("#80b3e6"); // 0.5, 0.7, 0.9
    }
    return {};
}

// `world` must not be null, since its frame tick is read here. The delays object is a child of the
// model and is deleted with it, which is why its callbacks may capture a bare `this`.
FriendsPanelModel::FriendsPanelModel(World* world, const Style& style, QObject* parent)
    : QObject(parent), _world(world), _style(style), _delays(new FrameDelays(world->frames, this))
{
}

bool FriendsPanelModel::has_usable_identity() const
{
    const NetworkLink* net = _world->network;
    if (!net)
        return false;
    const QString id = net->local_discord_id;
    // An id of "guest42" with no token gives false; the same id with a token gives true, because
    // the token alone is enough.
    const bool usable_id = !id.isEmpty() && !id.startsWith(QLatin1String("guest"));
    return usable_id || !net->auth_token.isEmpty();
}

QString FriendsPanelModel::page_fetch_script(const QString& global)
{
    // The page's own sign-in cookie, its own origin; the reply (or empty
    // lists when anything fails) is kept in the page global for the read-back.
    return QStringLiteral(
               "(function(){var g=%1;var m=document.cookie.match(/(?:^| )token=([^;]*)/);"
               "if(!m)return;"
               "fetch('/api/friends',{headers:{'Authorization':'Bearer '+m[1]}})"
               ".then(function(r){return r.json();})"
               ".then(function(d){window[g]=d;})"
               ".catch(function(){window[g]={friends:[],incoming_requests:[]};});})();")
        .arg(page_script::string_literal(global));
}

void FriendsPanelModel::refresh()
{
    NetworkLink* net = _world->network;
    // Looser than has_usable_identity(): a guest id passes here even without a token.
    if (!net || (net->local_discord_id.isEmpty() && net->auth_token.isEmpty()))
        return;
    if (PageBridge* page = _world->page) {
        page->eval(page_fetch_script(_style.page_global));
        // eval() starts the fetch but its answer comes later, so the reading waits a second. Two
        // refreshes within that second queue two readings, and each rebuilds from whatever the
        // page global holds by then.
        _delays->after(PAGE_READ_DELAY, [this] { read_page_result(); });
        return;
    }
    // The reply may come after the panel is gone; the guarded pointer turns it into nothing then.
    // A failed request keeps the rows already shown.
    QPointer<FriendsPanelModel> self(this);
    net->api_request(QStringLiteral("/api/friends"), [self](bool ok, const QVariantMap& reply) {
        if (self && ok)
            self->rebuild(reply);
    });
}

void FriendsPanelModel::read_page_result()
{
    PageBridge* page = _world->page;
    if (!page)
        return;
    const QVariant value = page_script::read_json(page->eval(page_script::read_global_script(_style.page_global)));
    // Nothing readable in the global: the old rows stay and has_loaded() does not change.
    if (!value.isValid())
        return;
    // JSON that is no object (an error text) has no lists: the empty list.
    rebuild(value.toMap());
}

void FriendsPanelModel::rebuild(const QVariantMap& reply)
{
    _loaded = true;
    _rows.clear();
    const QVariantList requests = rec::get_list(reply, QStringLiteral("incoming_requests"));
    const QVariantList friends = rec::get_list(reply, QStringLiteral("friends"));
    for (const QVariant& v : requests) {
        const QVariantMap e = v.toMap();
        Row row;
        row.kind = Row::Kind::Request;
        row.mark = _style.request_mark;
        row.name = rec::get_string(e, QStringLiteral("username"), QStringLiteral("Unknown"));
        row.friend_id = rec::get_string(e, QStringLiteral("friend_id"));
        _rows.append(row);
    }
    // Requests alone are enough to suppress the placeholder. Its row keeps the default kind Empty
    // and has no friend_id, so there is nothing to accept or invite.
    if (friends.isEmpty() && requests.isEmpty()) {
        Row row;
        row.name = QStringLiteral("No friends yet — add someone!");
        _rows.append(row);
    } else {
        // Read once for the whole list: entering or leaving a room shows in the Invite buttons at
        // the next rebuild.
        const bool in_room = _world->network && !_world->network->current_room_code.isEmpty();
        for (const QVariant& v : friends) {
            const QVariantMap e = v.toMap();
            Row row;
            row.kind = Row::Kind::Friend;
            row.online = rec::get_int(e, QStringLiteral("is_online"), 0) == 1;
            row.mark = row.online ? QStringLiteral("● In Game") : QStringLiteral("●");
            row.name = rec::get_string(e, QStringLiteral("username"), QStringLiteral("Unknown"));
            row.friend_id = rec::get_string(e, QStringLiteral("friend_id"));
            row.invite = in_room;
            _rows.append(row);
        }
    }
    emit rows_changed();
}

void FriendsPanelModel::advance(double delta)
{
    _refresh_clock += delta;
    if (_refresh_clock >= FRIEND_REFRESH_INTERVAL) {
        // Restarts from zero instead of subtracting the interval: 9.99 s plus a frame of 0.02 s
        // refreshes and drops the extra 0.01 s, and one 25 s frame causes a single refresh, not
        // two.
        _refresh_clock = 0.0;
        refresh();
    }
}

bool FriendsPanelModel::submit_friend_request(const QString& typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty()) {
        show_status(QStringLiteral("Enter a username"), StatusKind::Error);
        return false;
    }
    if (_world->network)
        _world->network->send_friend_request(name);
    show_status(QStringLiteral("Sending request..."), StatusKind::Pending);
    return true;
}

void FriendsPanelModel::accept(const QString& friend_id)
{
    if (_world->network)
        _world->network->accept_friend(friend_id);
    refresh();
}

void FriendsPanelModel::invite(const QString& friend_id)
{
    if (_world->network)
        _world->network->invite_friend(friend_id);
}

void FriendsPanelModel::show_status(const QString& text, StatusKind kind)
{
    _status_text = text;
    _status_kind = kind;
    _status_visible = true;
    emit status_changed();
    // The first wait hides the line even when the same text was shown again
    // meanwhile; a different text outlives it.
    _delays->after(STATUS_SECONDS, [this, text] {
        // With A shown at 0 s and B at 3 s, A's wait ends at 4 s, finds B and leaves it; B's own
        // wait hides it at 7 s. With A shown again at 3 s, the first wait hides it at 4 s and the
        // second finds the line hidden.
        if (_status_text != text || !_status_visible)
            return;
        _status_visible = false;
        emit status_changed();
    });
}

void FriendsPanelModel::stop() { _delays->clear(); }

void FriendsPanelModel::on_friend_request_result(bool success, const QString& message, const QString&)
{
    if (success) {
        show_status(message, StatusKind::Success);
        refresh();
    } else {
        show_status(message, StatusKind::Error);
    }
}

void FriendsPanelModel::on_friend_request_incoming(const QString& from_name, const QString&, const QString&)
{
    show_status(from_name + QStringLiteral(" sent you a friend request!"), StatusKind::Incoming);
    refresh();
}

void FriendsPanelModel::on_friend_accepted(const QString&, const QString&)
{
    show_status(QStringLiteral("Friend added!"), StatusKind::Success);
    refresh();
}

void FriendsPanelModel::on_invite_sent(const QString&)
{
    show_status(QStringLiteral("Invite sent!"), StatusKind::Success);
}
