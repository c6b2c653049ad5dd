/*
 * Decides what the main menu shows and which presses count, as plain public state that a view
 * reads after changed(). open() takes a snapshot of the save, sign-in, card sync and connection,
 * then subscribes to their signals; close() drops those subscriptions. Handlers update the state
 * and mostly end in refresh_buttons(), which derives the enabled flags from the identity, offline
 * and sync gates. Delays and timeouts are counters run down by frame(), so they move only while
 * the menu is open and frames arrive. Leaving for another screen is only requested, through
 * scene_requested().
 */
#include "ui/screens/main_menu_model.h"

#include "core/base/frame_tick.h"
#include "core/base/save_manager.h"
#include "core/cards/database.h"
#include "core/ports.h"
#include "core/world.h"
#include "services/update_flow.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Rgba = MainMenuModel::Rgba;
const Rgba kOnlineGreen{0.3f, 0.85f, 0.3f, 0.9f};
const Rgba kAmber{0.8f, 0.7f, 0.3f, 0.8f};
const Rgba kDimConnecting{0.5f, 0.45f, 0.35f, 0.6f};
const Rgba kDimOffline{0.5f, 0.45f, 0.35f, 0.5f};
const Rgba kLoginRed{0.9f, 0.4f, 0.3f, 1.0f};
const Rgba kLoginMuted{0.7f, 0.65f, 0.5f, 1.0f};
const Rgba kLoginGreen{0.3f, 0.85f, 0.3f, 1.0f};

// Guest ids carry this prefix; account_online() uses it to keep friends for real accounts.
bool is_guest(const QString& id) { return id.startsWith(QLatin1String("guest")); }

} // namespace

MainMenuModel::MainMenuModel(World* world, QObject* parent) : QObject(parent), _world(world)
{
    setObjectName(QStringLiteral("MainMenuModel"));
}

// The flag goes false first, so a late reply to the sign-in or friends request finds it and does
// not touch the destroyed model.
MainMenuModel::~MainMenuModel()
{
    *_alive = false;
    close();
}

NetworkLink* MainMenuModel::net() const { return _world->network; }

QString MainMenuModel::rumble_target() const
{
    const QString lobby = QStringLiteral("rumble_lobby");
    // With no has_screen test set, every screen counts as present.
    if (!has_screen || has_screen(lobby))
        return lobby;
    // Until the rumble lobby exists, Rumble starts the offline match itself.
    const QString board = QStringLiteral("main_board");
    // An empty name means there is nowhere to go, and refresh_buttons() then turns Rumble off.
    return has_screen(board) ? board : QString();
}

QString MainMenuModel::creative_target() const
{
    // Offline play skips the creative menu and goes straight to the run configuration; online it
    // is only the fallback.
    const QStringList order = offline ? QStringList{QStringLiteral("custom_run_config")}
                                      : QStringList{QStringLiteral("creative_menu"), QStringLiteral("custom_run_config")};
    for (const QString& name : order)
        if (!has_screen || has_screen(name))
            return name;
    return {};
}

QString MainMenuModel::invite_message(const QString& from_name, const QString& mode)
{
    // Any mode other than "rumble" is worded as a duel.
    return mode == QLatin1String("rumble") ? from_name + QStringLiteral(" invited you to Vuruve Di Zir Avize!")
                                           : from_name + QStringLiteral(" invited you to a duel!");
}

// ---------------------------------------------------------------------------
// Opening and closing

void MainMenuModel::open()
{
    // A second open() would connect every signal twice, so it does nothing until close().
    if (_open)
        return;
    _open = true;
    NetworkLink* n = net();
    const SaveManager* save = _world->save;
    // Without a save the line shows zeros.
    stats_text = QStringLiteral("Runs: %1 | Wins: %2 | Best Round: %3")
                     .arg(save ? save->stat(QStringLiteral("total_runs")) : 0)
                     .arg(save ? save->stat(QStringLiteral("total_wins")) : 0)
                     .arg(save ? save->stat(QStringLiteral("highest_round")) : 0);
    if (_world->page)
        _world->page->eval(QStringLiteral("(function(){document.title='Ostrevane';return '';})()"));

    // Identity gate.
    auth_label.clear();
    // The startup check has to run before auth_failed is read on the next step, as that flag
    // settles the gate.
    if (n && !n->auth_checked)
        n->check_auth_on_startup();
    // Having no network link counts as not signed in.
    _identity_ok = n && !n->auth_failed;
    // Inside a web page the sign-in belongs to the page, so only a label is shown; elsewhere the
    // form opens.
    if (!_identity_ok) {
        if (_world->page)
            auth_label = QStringLiteral("Login Required — Sign in with Discord to play");
        else
            _show_login_overlay();
    }

    // Card-sync gate.
    Database* db = _world->database;
    // Without a database there is nothing to wait for, so the gate counts as passed.
    _sync_done = !db || db->art_sync_done;
    if (!_sync_done) {
        sync_line_visible = true;
        sync_line_text = QStringLiteral("Syncing cards...");
        _sync_complete = connect(db, &Database::art_sync_complete, this, &MainMenuModel::_on_art_sync_complete,
                                 Qt::SingleShotConnection);
        _sync_progress = connect(db, &Database::art_sync_progress, this, &MainMenuModel::_on_art_sync_progress);
    }
    sandbox_banner = db && !db->sandbox_session_id.isEmpty();

    // This can switch the messages button on, so it runs before the reset and the test below,
    // which have the last word.
    _setup_online_status();
    friends_panel_visible = false;
    messages_button_visible = false;
    // A known id or a stored token is enough here, even before the socket has authenticated.
    if (n && !n->auth_failed && (!n->local_discord_id.isEmpty() || !n->auth_token.isEmpty())) {
        messages_button_visible = true;
        _update_messages_badge();
    }
    if (n) {
        _listening = {
            connect(n, &NetworkLink::friend_invite_received, this, &MainMenuModel::_on_friend_invite_received),
            connect(n, &NetworkLink::connected, this, &MainMenuModel::_on_ws_connected),
            connect(n, &NetworkLink::auth_ok, this, &MainMenuModel::_on_ws_auth_ok),
            connect(n, &NetworkLink::disconnected, this, &MainMenuModel::_on_ws_disconnected),
            connect(n, &NetworkLink::unread_counts_updated, this, &MainMenuModel::_on_unread_counts_updated),
        };
        // An invite that came while the menu was closed is replayed through the normal handler. It
        // stays pending until accepted or declined, so reopening the menu shows it again.
        if (n->pending_invite) {
            const InviteRecord inv = *n->pending_invite;
            _on_friend_invite_received(inv.from_name, inv.from_avatar, inv.room_code, inv.mode);
        }
    }
    if (_world->frames)
        _frame = connect(_world->frames, &FrameTick::frame, this, &MainMenuModel::frame);
    // Comes last so that the closing changed() describes the finished state.
    refresh_buttons();
}

void MainMenuModel::close()
{
    if (!_open)
        return;
    _open = false;
    // The handles are kept so that just these connections are cut, leaving other listeners on the
    // link alone.
    for (const auto& c : std::as_const(_listening))
        disconnect(c);
    _listening.clear();
    for (const auto& c : std::as_const(_duel_listening))
        disconnect(c);
    _duel_listening.clear();
    disconnect(_sync_progress);
    disconnect(_sync_complete);
    disconnect(_frame);
}

void MainMenuModel::refresh_buttons()
{
    // Offline play stands in for an identity only where no server is needed. Offline with the
    // cards synced, Rumble and Creative can be on while Duel and Find match stay off.
    const bool play = _identity_ok || offline;
    rumble_enabled = play && _sync_done && !rumble_target().isEmpty();
    // The caption doubles as state: after a successful connection _duel_wait is already false, and
    // "Connecting..." alone keeps the button off. Changing that text means changing it in both
    // places.
    duel_enabled = _identity_ok && !offline && _sync_done && !_duel_wait && duel_caption != QLatin1String("Connecting...");
    find_match_enabled = _identity_ok && !offline;
    creative_enabled = play && !creative_target().isEmpty();
    emit changed();
}

// ---------------------------------------------------------------------------
// Card sync

void MainMenuModel::_on_art_sync_progress(int done, int total)
{
    sync_line_text = QStringLiteral("Syncing cards... (%1/%2)").arg(done).arg(total);
    emit changed();
}

void MainMenuModel::_on_art_sync_complete()
{
    // The completion connection is single-shot and ends itself; progress must be cut here, or a
    // late report would fill the cleared line again.
    disconnect(_sync_progress);
    sync_line_visible = false;
    sync_line_text.clear();
    _sync_done = true;
    refresh_buttons();
}

// ---------------------------------------------------------------------------
// Online status

bool MainMenuModel::account_online() const
{
    const NetworkLink* n = net();
    // Tells whether a non-guest account is known, not whether the socket is up.
    return n && !n->local_discord_id.isEmpty() && !is_guest(n->local_discord_id);
}

void MainMenuModel::_show_online()
{
    online_status = QStringLiteral("● Online as ") + (net() ? net()->local_username : QString());
    online_status_color = kOnlineGreen;
    // Guests get the status line, but not the friends button.
    if (account_online() && !offline) {
        friends_button_visible = true;
        messages_button_visible = true;
        _update_messages_badge();
    }
}

void MainMenuModel::_setup_online_status()
{
    const NetworkLink* n = net();
    // The cases run from most to least connected, and the first match wins. A link inside a page
    // that has not failed sign-in shows a dim "Connecting..." even before its socket is up;
    // without a page the line stays empty.
    if (n && n->is_authenticated) {
        _show_online();
    } else if (n && n->ws_connected) {
        online_status = QStringLiteral("● Connecting...");
        online_status_color = kAmber;
    } else if (n && _world->page && !n->auth_failed) {
        online_status = QStringLiteral("● Connecting...");
        online_status_color = kDimConnecting;
    } else {
        online_status.clear();
        friends_button_visible = false;
    }
}

void MainMenuModel::_on_ws_connected()
{
    online_status = QStringLiteral("● Authenticating...");
    online_status_color = kAmber;
    emit changed();
}

void MainMenuModel::_on_ws_auth_ok()
{
    _show_online();
    emit changed();
}

void MainMenuModel::_on_ws_disconnected()
{
    online_status = QStringLiteral("● Offline");
    online_status_color = kDimOffline;
    // Friends and messages need the live connection, so their controls go with it and return
    // through _show_online().
    friends_button_visible = false;
    friends_panel_visible = false;
    messages_button_visible = false;
    emit changed();
}

// ---------------------------------------------------------------------------
// Buttons

void MainMenuModel::_on_rumble_button_pressed()
{
    // The flag is tested again here, so a press that reaches the model while the button is off has
    // no effect.
    if (!rumble_enabled)
        return;
    emit scene_requested(rumble_target());
}

void MainMenuModel::_on_duel_button_pressed()
{
    NetworkLink* n = net();
    if (!duel_enabled || !n)
        return;
    // Set before refresh_buttons(), which reads the caption to switch the button off and so blocks
    // a second press.
    duel_caption = QStringLiteral("Connecting...");
    n->pending_mode = QStringLiteral("duel");
    // A ready connection raises no new auth_ok, so the success handler is called directly and no
    // wait begins.
    if (n->ws_connected && n->is_authenticated) {
        refresh_buttons();
        _on_duel_auth_ok();
        return;
    }
    // The wait and its countdown are set before connecting, so frame() can end an attempt that
    // never answers.
    _duel_wait = true;
    _duel_left = DUEL_TIMEOUT;
    refresh_buttons();
    n->connect_to_server();
    // The two tests keep a second pair of listeners from being added and skip them if the wait has
    // already ended.
    if (_duel_listening.isEmpty() && _duel_wait)
        _duel_listening = {
            connect(n, &NetworkLink::auth_ok, this, &MainMenuModel::_on_duel_auth_ok, Qt::SingleShotConnection),
            connect(n, &NetworkLink::connection_error, this, &MainMenuModel::_on_duel_connect_failed,
                    Qt::SingleShotConnection),
        };
}

void MainMenuModel::_cleanup_duel_signals()
{
    // Only one of the two single-shot connections can have fired, so the other is cut here before
    // it can act on a later, unrelated sign-in or error.
    for (const auto& c : std::as_const(_duel_listening))
        disconnect(c);
    _duel_listening.clear();
    _duel_wait = false;
    _duel_left = 0.0;
}

void MainMenuModel::_on_duel_auth_ok()
{
    // The caption stays "Connecting..." while the screen fades out.
    _cleanup_duel_signals();
    // Plain changed() rather than refresh_buttons(), as the Duel button is already off and stays
    // so.
    emit changed();
    emit scene_requested(QStringLiteral("multiplayer_lobby"));
}

void MainMenuModel::_on_duel_connect_failed()
{
    _cleanup_duel_signals();
    // Restoring the caption before the refresh is what lets the button come back on.
    duel_caption = QStringLiteral("Duel");
    refresh_buttons();
}

void MainMenuModel::_on_duel_timeout()
{
    if (!_duel_wait)
        return;
    // The duel listeners go first, so an error raised by the disconnect cannot run the failure
    // handler as well.
    _cleanup_duel_signals();
    if (NetworkLink* n = net())
        n->disconnect_from_server();
    duel_caption = QStringLiteral("Duel");
    refresh_buttons();
}

void MainMenuModel::_on_creative_button_pressed()
{
    if (creative_enabled)
        emit scene_requested(creative_target());
}

void MainMenuModel::_on_settings_button_pressed() { emit settings_requested(); }

void MainMenuModel::_on_quit_button_pressed() { emit quit_requested(); }

// ---------------------------------------------------------------------------
// Frames

void MainMenuModel::frame(double delta)
{
    // The duel wait has its own flag; the welcome and friends counters use a negative value for
    // idle. Crossing below zero runs the handler once: 0.010 left and a frame of 0.016 gives
    // -0.006, and the next frame skips it.
    if (_duel_wait) {
        _duel_left -= delta;
        if (_duel_left <= 0.0)
            _on_duel_timeout();
    }
    if (_welcome_left >= 0.0) {
        _welcome_left -= delta;
        if (_welcome_left < 0.0)
            _finish_login();
    }
    if (_friends_read_left >= 0.0) {
        _friends_read_left -= delta;
        if (_friends_read_left < 0.0)
            _read_friends_result();
    }
    // The timer advances only with the panel open and keeps its value while it is closed, so the
    // first periodic refresh after reopening may come early.
    if (friends_panel_visible) {
        _friend_refresh_timer += delta;
        if (_friend_refresh_timer >= FRIEND_REFRESH_INTERVAL) {
            _friend_refresh_timer = 0.0;
            _refresh_friends();
        }
    }
}

// ---------------------------------------------------------------------------
// Sign-in form

void MainMenuModel::set_login_status(const QString& text, const Rgba& color)
{
    login_status = text;
    login_status_color = color;
}

void MainMenuModel::_show_login_overlay()
{
    // A form already on screen keeps its message and any request in flight.
    if (login_shown)
        return;
    login_shown = true;
    login_sending = false;
    login_button_enabled = true;
    set_login_status({}, kLoginRed);
}

void MainMenuModel::note_server_unreachable()
{
    // The offer is only ever switched on in this code; the early return avoids a needless
    // changed().
    if (offline_offered)
        return;
    offline_offered = true;
    emit changed();
}

void MainMenuModel::_on_login_pressed(const QString& username, const QString& password)
{
    // The button flag is off from the moment a request is sent, so a second press cannot send
    // another.
    if (!login_shown || !login_button_enabled)
        return;
    // Spaces around the name are dropped, so " ann " is sent as "ann"; the password is sent
    // exactly as typed.
    const QString name = username.trimmed();
    if (name.isEmpty() || password.isEmpty()) {
        set_login_status(QStringLiteral("Enter username and password"), kLoginRed);
        emit changed();
        return;
    }
    const QString base = NetworkLink::SERVER_BASE_URL();
    if (!UpdateFlow::is_secure_address(base)) {
        // A password never travels in the clear.
        set_login_status(QStringLiteral("Sign-in needs a secure server: %1 is not https").arg(base), kLoginRed);
        offline_offered = true;
        emit changed();
        return;
    }
    HttpClient* http = _world->http;
    login_button_enabled = false;
    login_sending = true;
    set_login_status(QStringLiteral("Signing in..."), kLoginMuted);
    emit changed();
    // Without an HTTP client the attempt takes the path of an unreachable server: status 0, which
    // shows the failure and offers offline play.
    if (!http) {
        _on_auth_response(0, {});
        return;
    }
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("username"), name}, {QStringLiteral("password"), password}})
            .toJson(QJsonDocument::Compact);
    // The reply may arrive after the model is gone; the weak flag is checked before this is used.
    std::weak_ptr<bool> alive = _alive;
    http->post(base + QStringLiteral("/api/auth/login"), body,
               {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}},
               [this, alive](int status, const QByteArray& reply) {
                   if (const auto a = alive.lock(); a && *a)
                       _on_auth_response(status, reply);
               });
}

void MainMenuModel::_on_auth_response(int status, const QByteArray& body)
{
    // play_offline() closes the form while a request may be out, and this drops the late reply
    // before it can store a sign-in.
    if (!login_shown)
        return;
    login_sending = false;
    // An empty or malformed body parses to a document that is no object, so it falls through to
    // the failure messages.
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonObject reply = doc.object();
    // Status 200 alone is not enough; without both token and user the reply counts as failed.
    if (status == 200 && doc.isObject() && reply.contains(QLatin1String("token")) && reply.contains(QLatin1String("user"))) {
        const QJsonObject user = reply.value(QLatin1String("user")).toObject();
        QString name;
        // The display name is preferred and the username used only when that key is absent.
        if (user.contains(QLatin1String("display_name")))
            name = user.value(QLatin1String("display_name")).toVariant().toString();
        else if (user.contains(QLatin1String("username")))
            name = user.value(QLatin1String("username")).toVariant().toString();
        const QString id = user.value(QLatin1String("discord_id")).toVariant().toString();
        if (NetworkLink* n = net())
            n->save_auth(reply.value(QLatin1String("token")).toVariant().toString(), name, id);
        set_login_status(QStringLiteral("Welcome, %1!").arg(name), kLoginGreen);
        // The form stays up with its button still off until frame() has run this delay down and
        // calls _finish_login().
        _welcome_left = WELCOME_DELAY;
        emit changed();
        return;
    }
    login_button_enabled = true;
    // The server's own text comes first, even for 429. A 500 with no error field reads "Connection
    // failed (code 500)".
    if (doc.isObject() && reply.contains(QLatin1String("error")))
        set_login_status(reply.value(QLatin1String("error")).toVariant().toString(), kLoginRed);
    else if (status == 429)
        set_login_status(QStringLiteral("Too many attempts — wait a moment"), kLoginRed);
    else
        set_login_status(QStringLiteral("Connection failed (code %1)").arg(status), kLoginRed);
    // Status 0 means no HTTP answer came; a server that answered with an error does not bring up
    // the offline offer.
    if (status == 0)
        offline_offered = true;
    emit changed();
}

void MainMenuModel::_finish_login()
{
    // Marks the welcome delay idle again.
    _welcome_left = -1.0;
    login_shown = false;
    auth_label.clear();
    // Must precede refresh_buttons(), which opens the play buttons from it.
    _identity_ok = true;
    emit login_closed();
    refresh_buttons();
    // Connects only now, after the sign-in has been saved and the form closed.
    if (NetworkLink* n = net())
        n->connect_to_server();
}

void MainMenuModel::play_offline()
{
    // Works only from the sign-in form and only once offline play has been offered.
    if (!login_shown || !offline_offered)
        return;
    login_shown = false;
    // The identity gate stays shut; this flag opens the offline buttons in refresh_buttons() and
    // makes the friends and invite handlers return early.
    offline = true;
    online_status = QStringLiteral("● Offline");
    online_status_color = kDimOffline;
    friends_button_visible = false;
    friends_panel_visible = false;
    messages_button_visible = false;
    invite.reset();
    _world->log.print(QStringLiteral("[MainMenu] Playing offline: the game server cannot be reached"));
    emit login_closed();
    refresh_buttons();
}

// ---------------------------------------------------------------------------
// Friends

void MainMenuModel::_on_friends_button_pressed()
{
    if (offline)
        return;
    // Opening fetches at once instead of waiting for the first interval; closing fetches nothing.
    friends_panel_visible = !friends_panel_visible;
    if (friends_panel_visible)
        _refresh_friends();
    emit changed();
}

void MainMenuModel::_refresh_friends()
{
    NetworkLink* n = net();
    // An id or a token is needed to ask for friends; with neither, the present list stays.
    if (!n || (n->local_discord_id.isEmpty() && n->auth_token.isEmpty()))
        return;
    if (PageBridge* page = _world->page) {
        // eval() returns before the fetch is done, so the page parks the answer in a window
        // variable that _read_friends_result() collects after a delay. A failed fetch parks empty
        // lists, while a missing token cookie leaves the variable as it was.
        page->eval(QStringLiteral(
            "(function(){var m=document.cookie.match(/(?:^|; )token=([^;]*)/);if(!m)return '';"
            "fetch('/api/friends',{headers:{'Authorization':'Bearer '+m[1]}})"
            ".then(function(r){return r.json();}).then(function(d){window._ovnMenuFriends=d;})"
            ".catch(function(){window._ovnMenuFriends={friends:[],incoming_requests:[]};});return '';})()"));
        _friends_read_left = PAGE_READ_DELAY;
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    // A failed request changes nothing, so the last good list stays on screen.
    n->api_request(QStringLiteral("/api/friends"), [this, alive](bool ok, const QVariantMap& reply) {
        if (const auto a = alive.lock(); a && *a && ok)
            rebuild_friends(reply);
    });
}

void MainMenuModel::_read_friends_result()
{
    _friends_read_left = -1.0;
    PageBridge* page = _world->page;
    if (!page)
        return;
    const QString text =
        page->eval(QStringLiteral("(function(){return JSON.stringify(window[\"_ovnMenuFriends\"]||{});})()"))
            .toString();
    // "{}" means no answer has been parked yet. The current list is kept and a later refresh tries
    // again.
    if (text.isEmpty() || text == QLatin1String("{}") || text == QLatin1String("null"))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return;
    rebuild_friends(doc.object().toVariantMap());
}

void MainMenuModel::rebuild_friends(const QVariantMap& reply)
{
    friends.clear();
    int online = 0;
    for (const QVariant& entry : reply.value(QStringLiteral("friends")).toList()) {
        const QVariantMap f = entry.toMap();
        FriendRow row;
        row.name = f.contains(QStringLiteral("username")) ? f.value(QStringLiteral("username")).toString()
                                                           : QStringLiteral("Unknown");
        // A missing field counts as offline.
        row.online = f.value(QStringLiteral("is_online"), 0).toInt() == 1;
        online += row.online ? 1 : 0;
        friends.append(row);
    }
    friends_loaded = true;
    // Goes up on every rebuild, even for an identical list, so comparing versions cannot miss one.
    ++friends_version;
    // Five friends with two online read "Friends (2 online)"; with none online, "Friends (5)".
    friends_caption = online == 0 ? QStringLiteral("Friends (%1)").arg(friends.size())
                                  : QStringLiteral("Friends (%1 online)").arg(online);
    emit changed();
}

// ---------------------------------------------------------------------------
// Invites

void MainMenuModel::_on_friend_invite_received(const QString& from_name, const QString& from_avatar,
                                               const QString& room_code, const QString& mode)
{
    if (offline)
        return;
    InviteRecord rec;
    rec.from_name = from_name;
    rec.from_avatar = from_avatar;
    rec.room_code = room_code;
    // An invite without a mode is treated as a duel, both in its text and when accepted.
    rec.mode = mode.isEmpty() ? QStringLiteral("duel") : mode;
    // There is one slot, so a newer invite replaces the one on show.
    invite = rec;
    invite_text = invite_message(rec.from_name, rec.mode);
    emit changed();
}

void MainMenuModel::_accept_invite()
{
    if (!invite)
        return;
    // Copied because the reset below destroys the original while its code and mode are still
    // needed.
    const InviteRecord rec = *invite;
    invite.reset();
    if (NetworkLink* n = net()) {
        // Clearing the link's copy keeps open() from showing the answered invite again. The join
        // code and mode are stored before the scene request, so they are in place when the lobby
        // is asked for.
        n->pending_invite.reset();
        n->pending_join_code = rec.room_code;
        n->pending_mode = rec.mode;
    }
    emit changed();
    emit scene_requested(rec.mode == QLatin1String("rumble") ? QStringLiteral("rumble_lobby")
                                                             : QStringLiteral("multiplayer_lobby"));
}

void MainMenuModel::_decline_invite()
{
    invite.reset();
    // Both copies must go, or the next open() would bring the declined invite back.
    if (NetworkLink* n = net())
        n->pending_invite.reset();
    emit changed();
}

// ---------------------------------------------------------------------------
// Messages

void MainMenuModel::_update_messages_badge()
{
    // Only sets the caption; callers emit changed() themselves, so one update can cover several
    // fields.
    const int unread = net() ? net()->total_unread : 0;
    messages_caption = unread > 0 ? QStringLiteral("Messages (%1)").arg(unread) : QStringLiteral("Messages");
}

void MainMenuModel::_on_unread_counts_updated()
{
    _update_messages_badge();
    emit changed();
}

void MainMenuModel::_on_messages_button_pressed()
{
    // The model only passes the request on, and the view owns the message overlay.
    if (messages_button_visible)
        emit messages_toggle_requested();
}
