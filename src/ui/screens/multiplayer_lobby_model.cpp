/*
 * Drives the lobby from choosing a room to the start of the match and keeps the texts and
 * visibility flags the screen shows. Presses change the state at once and send a request; the
 * server's answers arrive as network signals and bring the confirmed state, so a room counts as
 * entered only in `switch_to_waiting()`. Typed codes, listed rooms, invites and a code left
 * waiting in the network link all pass through `join()`. `open()` connects the network and
 * `close()` cuts it, and both ways off the screen, Back and the start of the round, close before
 * asking for the next one.
 */
#include "ui/screens/multiplayer_lobby_model.h"

#include "core/cards/card_record.h"
#include "core/online/frame_delays.h"
#include "core/online/network_link.h"
#include "core/world.h"

#include <algorithm>
#include <cstdlib>

MultiplayerLobbyModel::MultiplayerLobbyModel(World* world, QObject* parent)
    : QObject(parent),
      _world(world),
      _friends(new FriendsPanelModel(world, FriendsPanelModel::lobby_style(), this)),
      _delays(new FrameDelays(world->frames, this))
{
    // Passed on as the screen's own `changed`, so a listener needs to watch only this model.
    connect(_friends, &FriendsPanelModel::rows_changed, this, &MultiplayerLobbyModel::changed);
    connect(_friends, &FriendsPanelModel::status_changed, this, &MultiplayerLobbyModel::changed);
}

MultiplayerLobbyModel::~MultiplayerLobbyModel() { close(); }

QString MultiplayerLobbyModel::mode_title(const QString& pending_mode)
{
    // Any mode but "rumble", the empty text included, gets the duel title.
    return pending_mode == QLatin1String("rumble") ? QStringLiteral("Vuruve Di Zir Avize") : QStringLiteral("1v1 Duel");
}

QString MultiplayerLobbyModel::factions_text(const QStringList& factions)
{
    return QStringLiteral("FACTIONS THIS MATCH:  ") + factions.join(QStringLiteral("  ·  ")) +
           QStringLiteral("    +  Neutral");
}

QList<MultiplayerLobbyModel::RoomEntry> MultiplayerLobbyModel::room_entries(const QVariantList& rooms)
{
    QList<RoomEntry> out;
    // The browser is never blank: no rooms gives a single dimmed text entry and no Quick Join.
    if (rooms.isEmpty()) {
        RoomEntry empty;
        empty.text = QStringLiteral("No open games — create one!");
        empty.dim = true;
        out.append(empty);
        return out;
    }
    QList<RoomEntry> listed;
    for (const QVariant& v : rooms) {
        const QVariantMap r = v.toMap();
        RoomEntry e;
        e.kind = RoomEntry::Kind::Room;
        e.code = rec::get_string(r, QStringLiteral("code"));
        // A room without a mode counts as a duel; any other text than "duel" gives the R.
        const bool duel = rec::get_string(r, QStringLiteral("mode"), QStringLiteral("duel")) == QLatin1String("duel");
        e.mode_letter = duel ? QStringLiteral("D") : QStringLiteral("R");
        e.mode_tooltip = duel ? QStringLiteral("Duel") : QStringLiteral("Rumble");
        e.creator_name = rec::get_string(r, QStringLiteral("creator_name"), QStringLiteral("Unknown"));
        // A missing rating takes the value the sort measures from, so such a room has distance 0
        // and comes to the front.
        e.creator_mmr = rec::get_int(r, QStringLiteral("creator_mmr"), LOCAL_RATING);
        e.count_text = QStringLiteral("%1/%2")
                           .arg(rec::get_int(r, QStringLiteral("player_count"), 0))
                           .arg(rec::get_int(r, QStringLiteral("max_players"), 2));
        listed.append(e);
    }
    // Nearest rating first; rooms at the same distance keep the server's order.
    std::stable_sort(listed.begin(), listed.end(), [](const RoomEntry& a, const RoomEntry& b) {
        // The difference is taken in 64 bits, because two extreme int values could overflow in 32.
        return std::abs(qint64(a.creator_mmr) - LOCAL_RATING) < std::abs(qint64(b.creator_mmr) - LOCAL_RATING);
    });
    // Built after the sort, because it takes the code of the nearest room. With creators 120 above
    // and 40 below the reference rating, the second is listed first and Quick Join leads to it,
    // which makes three entries for two rooms.
    RoomEntry quick;
    quick.kind = RoomEntry::Kind::QuickJoin;
    quick.text = QStringLiteral("⚡ Quick Join (Best Match)");
    quick.code = listed.first().code;
    out.append(quick);
    out.append(listed);
    return out;
}

void MultiplayerLobbyModel::open()
{
    NetworkLink* net = _world->network;
    // Connected before anything is sent, so that the answer to the join below finds its receivers.
    connect_events();
    browser_visible = false;
    public_visible = false;
    invite.decline();
    status = mode_title(net ? net->pending_mode : QString());
    friends_visible = _friends->has_usable_identity();
    if (friends_visible)
        _friends->refresh();
    if (net && !net->pending_join_code.isEmpty()) {
        // Copied and cleared before joining: the code is used up once, and opening the lobby again
        // does not enter the same room a second time.
        const QString code = net->pending_join_code;
        net->pending_join_code.clear();
        join(code);
    }
    emit changed();
}

void MultiplayerLobbyModel::connect_events()
{
    NetworkLink* net = _world->network;
    _open = true;
    // A non-empty list means the signals are already connected. Connecting again would run each
    // handler twice for one event.
    if (!net || !_connections.isEmpty())
        return;
    using M = MultiplayerLobbyModel;
    _connections = {
        connect(net, &NetworkLink::room_created, this, &M::on_room_created),
        connect(net, &NetworkLink::room_joined, this, &M::on_room_joined),
        connect(net, &NetworkLink::player_joined, this, &M::on_player_joined),
        connect(net, &NetworkLink::player_left, this, &M::on_player_left),
        connect(net, &NetworkLink::opponent_ready, this, &M::on_opponent_ready),
        connect(net, &NetworkLink::all_ready, this, &M::on_all_ready),
        connect(net, &NetworkLink::round_started, this, &M::on_round_started),
        connect(net, &NetworkLink::server_error, this, &M::on_server_error),
        connect(net, &NetworkLink::friend_invite_received, this, &M::on_friend_invite),
        connect(net, &NetworkLink::friend_request_result, _friends, &FriendsPanelModel::on_friend_request_result),
        connect(net, &NetworkLink::friend_request_incoming, _friends, &FriendsPanelModel::on_friend_request_incoming),
        connect(net, &NetworkLink::friend_accepted, _friends, &FriendsPanelModel::on_friend_accepted),
        connect(net, &NetworkLink::invite_sent, _friends, &FriendsPanelModel::on_invite_sent),
        connect(net, &NetworkLink::room_list_received, this, &M::on_room_list),
        connect(net, &NetworkLink::visibility_changed, this, &M::on_visibility_changed),
    };
}

void MultiplayerLobbyModel::close()
{
    // Can be called more than once: the first call empties the list, and later ones have nothing
    // to disconnect. Clearing the delays also drops a pending "No open games found" check.
    for (const QMetaObject::Connection& c : std::as_const(_connections))
        disconnect(c);
    _connections.clear();
    _delays->clear();
    _friends->stop();
    _open = false;
}

void MultiplayerLobbyModel::create_pressed()
{
    error_visible = false;
    status = QStringLiteral("Creating room...");
    // Set before the request goes out, since `back_pressed()` uses it to know that a room is on
    // its way although no code is recorded yet.
    state = State::Creating;
    if (NetworkLink* net = _world->network)
        net->create_room(net->pending_mode);
    emit changed();
}

void MultiplayerLobbyModel::submit_join_code(const QString& typed)
{
    error_visible = false;
    // Spaces around a pasted code and lower case do not matter: " ab12 " is sent as "AB12". If
    // nothing remains, the state stays as it was and the server is not asked.
    const QString code = typed.trimmed().toUpper();
    if (code.isEmpty()) {
        error_text = QStringLiteral("Enter a room code");
        error_visible = true;
        emit changed();
        return;
    }
    join(code);
}

void MultiplayerLobbyModel::join(const QString& code)
{
    status = QStringLiteral("Joining ") + code + QStringLiteral("...");
    // Joining even from inside a room (an accepted invite leaves that room
    // first): until the server confirms, Back must leave the room asked for.
    state = State::Joining;
    if (NetworkLink* net = _world->network)
        net->join_room(code);
    emit changed();
}

void MultiplayerLobbyModel::ready_pressed()
{
    // Ready cannot be taken back by pressing again. Only `reset_ready()` undoes it, when the other
    // player leaves or an accepted invite leads to another room.
    if (is_ready)
        return;
    is_ready = true;
    ready_text = QStringLiteral("Waiting...");
    ready_enabled = false;
    if (NetworkLink* net = _world->network)
        net->send_ready();
    emit changed();
}

void MultiplayerLobbyModel::back_pressed()
{
    NetworkLink* net = _world->network;
    // A room asked for but not yet confirmed is left as well: otherwise its
    // code, arriving after this screen closed, would stay recorded and send
    // a later offline match online.
    if (net && (!net->current_room_code.isEmpty() || state == State::Creating || state == State::Joining))
        net->leave_room();
    // Closed before the request for the menu, so late network events no longer change a screen
    // that is being left.
    close();
    emit scene_requested(QStringLiteral("online_menu"));
}

void MultiplayerLobbyModel::find_match_pressed()
{
    browser_visible = !browser_visible;
    if (browser_visible)
        request_room_list();
    emit changed();
}

void MultiplayerLobbyModel::refresh_matches_pressed() { request_room_list(); }

void MultiplayerLobbyModel::request_room_list()
{
    RoomEntry searching;
    searching.text = QStringLiteral("Searching...");
    // The old rows go away at once and the version moves with them, as the screen compares only
    // the version.
    browser_entries = {searching};
    ++browser_version;
    if (NetworkLink* net = _world->network)
        net->list_rooms();
    // The check looks at the list as it is when the delay ends. If the server has answered by
    // then, the entry is no longer "Searching..." and nothing happens.
    _delays->after(SEARCH_GIVE_UP, [this] {
        if (browser_entries.size() == 1 && browser_entries.first().kind == RoomEntry::Kind::Text &&
            browser_entries.first().text == QLatin1String("Searching...")) {
            browser_entries.first().text = QStringLiteral("No open games found");
            ++browser_version;
            emit changed();
        }
    });
    emit changed();
}

void MultiplayerLobbyModel::public_toggled(bool on)
{
    // No `changed` here, because the switch already shows the player's choice. The server's
    // answer, in `on_visibility_changed()`, has the last word.
    public_on = on;
    if (NetworkLink* net = _world->network)
        net->set_room_visibility(on ? QStringLiteral("public") : QStringLiteral("private"));
}

void MultiplayerLobbyModel::join_room_from_list(const QString& code)
{
    // Hidden before `join()`, whose `changed` then shows both the closed browser and the new
    // status.
    browser_visible = false;
    join(code);
}

void MultiplayerLobbyModel::accept_invite()
{
    // An empty code means there is no room to go to, and only the redraw remains.
    const QString code = invite.accept();
    if (!code.isEmpty()) {
        NetworkLink* net = _world->network;
        // Leave the room we are in first, and start the new room unready:
        // the old room's "Waiting..." would otherwise stay disabled there.
        if (net && !net->current_room_code.isEmpty()) {
            net->leave_room();
            reset_ready();
        }
        join(code);
        return;
    }
    emit changed();
}

void MultiplayerLobbyModel::decline_invite()
{
    invite.decline();
    emit changed();
}

void MultiplayerLobbyModel::advance(double delta)
{
    if (friends_visible)
        _friends->advance(delta);
    // The clock runs only while the browser is visible and keeps its value when hidden. Unlike
    // `request_room_list()`, this request leaves the present rows standing until the new list
    // replaces them, so the browser does not flicker to "Searching..." each time.
    if (browser_visible) {
        _room_clock += delta;
        if (_room_clock >= MATCH_REFRESH_INTERVAL) {
            _room_clock = 0.0;
            if (NetworkLink* net = _world->network)
                net->list_rooms();
        }
    }
}

void MultiplayerLobbyModel::reset_ready()
{
    // These four belong together: `ready_pressed()` refuses to act while `is_ready` is set, so
    // resetting the button alone would leave it dead.
    is_ready = false;
    ready_text = QStringLiteral("Ready");
    ready_enabled = true;
    ready_visible = false;
}

void MultiplayerLobbyModel::switch_to_waiting(const QString& code)
{
    // Emits nothing itself: the caller first fills in the player line that fits its case and then
    // emits `changed` once.
    state = State::InRoom;
    room_view = true;
    browser_visible = false;
    public_visible = true;
    status = QStringLiteral("Room Code:");
    room_code = code;
    players_visible = true;
    if (friends_visible)
        _friends->refresh();
}

void MultiplayerLobbyModel::refresh_factions()
{
    // Stays true from the first room on and lets the screen create its label. With no factions the
    // line is hidden and its old text left alone.
    factions_made = true;
    const QStringList factions = _world->network ? _world->network->current_active_factions : QStringList();
    factions_visible = !factions.isEmpty();
    if (factions_visible)
        factions_line = factions_text(factions);
}

void MultiplayerLobbyModel::on_room_created(const QString& code, const QString& mode)
{
    switch_to_waiting(code);
    // The creator is alone at first, so the Ready button is not shown here; it comes with the
    // second player. Someone who joins finds the room full and gets it at once.
    players_line = mode == QLatin1String("rumble") ? QStringLiteral("Waiting for opponent... (1/2 humans, +6 AI)")
                                                   : QStringLiteral("Waiting for opponent... (1/2)");
    refresh_factions();
    emit changed();
}

void MultiplayerLobbyModel::on_room_joined(const QString& code, const QString& mode)
{
    switch_to_waiting(code);
    players_line = mode == QLatin1String("rumble") ? QStringLiteral("Joined Rumble! (2/2 humans, +6 AI)")
                                                   : QStringLiteral("Joined room! (2/2)");
    ready_visible = true;
    refresh_factions();
    emit changed();
}

void MultiplayerLobbyModel::on_player_joined(const QString& name, const QString&, int count)
{
    const bool rumble = _world->network && _world->network->current_mode == QLatin1String("rumble");
    // The numbers are filled into the literal before the name is put in front, so a name
    // containing "%1" stays as it is. In rumble a second player called Rook gives "Rook joined!
    // (2/2 humans)".
    players_line = name + QStringLiteral(" joined! (%1/2%2)").arg(count).arg(rumble ? QStringLiteral(" humans") : QString());
    if (count >= 2)
        ready_visible = true;
    emit changed();
}

void MultiplayerLobbyModel::on_player_left(const QString& name)
{
    players_line = name + QStringLiteral(" left. Waiting for opponent...");
    // The earlier readiness was meant for the player who left, so the button is hidden and fresh
    // for the next one.
    reset_ready();
    emit changed();
}

void MultiplayerLobbyModel::on_opponent_ready()
{
    players_line = is_ready ? QStringLiteral("Both ready — starting...")
                            : QStringLiteral("Opponent is ready! Press Ready to start.");
    emit changed();
}

void MultiplayerLobbyModel::on_all_ready()
{
    players_line = QStringLiteral("Game starting!");
    emit changed();
}

void MultiplayerLobbyModel::on_round_started()
{
    // The room is not left here, unlike in `back_pressed()`: the match goes on in it, and only
    // this screen stops listening.
    close();
    emit scene_requested(QStringLiteral("main_board"));
}

void MultiplayerLobbyModel::on_server_error(const QString& message)
{
    // Stays visible until Create is pressed or a typed code is submitted.
    error_text = message;
    error_visible = true;
    emit changed();
}

void MultiplayerLobbyModel::on_room_list(const QVariantList& rooms)
{
    // Also answers the periodic request, so the rows can change without a press. Storing a list
    // while the browser is hidden does not open it.
    browser_entries = room_entries(rooms);
    ++browser_version;
    emit changed();
}

void MultiplayerLobbyModel::on_visibility_changed(const QString& visibility)
{
    public_on = visibility == QLatin1String("public");
    emit changed();
}

void MultiplayerLobbyModel::on_friend_invite(const QString& from_name, const QString&, const QString& code,
                                             const QString& mode)
{
    invite.receive(from_name + (mode == QLatin1String("rumble") ? QStringLiteral(" invited you to Vuruve Di Zir Avize!")
                                                                 : QStringLiteral(" invited you to a duel!")),
                   code);
    emit changed();
}
