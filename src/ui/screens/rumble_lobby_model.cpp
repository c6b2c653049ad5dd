/*
 * Holds the lobby's state and decides how a match begins: in an existing room, in a new server
 * room, or offline. Presses and network signals change public fields, and the changed signal tells
 * the screen to read them again. Network handlers are kept in four connection lists (room,
 * attempt, queue, search), and whether a list is empty also serves as state. Connection attempts
 * and searches race against timers, so each path must end its rival before it goes on. close()
 * ends all of this, and the paths that leave the lobby call it before they request the next scene.
 */
#include "ui/screens/rumble_lobby_model.h"

#include "core/cards/card_record.h"
#include "core/match/match_manager.h"
#include "core/online/frame_delays.h"
#include "core/online/network_link.h"
#include "core/online/offline_start.h"
#include "core/world.h"
#include "services/match_theme.h"

#include <QPointer>

namespace {
const QString kDim = QStringLiteral("#6f5538");
const QString kTitle = QStringLiteral("#d4a54a");
const QString kGapDots = QStringLiteral("#3a2e22");
// Used for a faction that has no entry in MatchTheme::FACTION_COLORS.
const QString kUnknownFaction = QStringLiteral("#bfae96");
} // namespace

RumbleLobbyModel::RumbleLobbyModel(World* world, QObject* parent)
    : QObject(parent),
      _world(world),
      _friends(new FriendsPanelModel(world, FriendsPanelModel::rumble_style(), this)),
      _delays(new FrameDelays(world->frames, this))
{
    // The friends panel's own changes are passed on as changed, so the screen has one signal to
    // follow for them too.
    connect(_friends, &FriendsPanelModel::rows_changed, this, &RumbleLobbyModel::changed);
    connect(_friends, &FriendsPanelModel::status_changed, this, &RumbleLobbyModel::changed);
}

// Repeats what the screen's destructor does, for a model that is destroyed without being closed; a
// second close() finds the lists empty.
RumbleLobbyModel::~RumbleLobbyModel() { close(); }

// ---------------------------------------------------------------------------
// Opening, slots and ticker

void RumbleLobbyModel::open()
{
    // Must come before the pending join below, because go_online() refuses to connect the room
    // events while the lobby is closed.
    _closed = false;
    NetworkLink* net = _world->network;
    populate_slots();
    status.clear();
    friends_visible = false;
    invite.decline();
    // The faction list outlives the screen; the lobby picks one only when
    // there is none yet.
    if (net && net->current_active_factions.isEmpty()) {
        QStringList factions = MatchManager::ALL_FACTIONS;
        // Shuffling a copy and taking its front draws up to six factions at random without
        // reordering ALL_FACTIONS. Neutral is added after the cut, so it is in every list drawn
        // here.
        _world->rng.shuffle(factions);
        factions = factions.mid(0, 6);
        factions.append(QStringLiteral("Neutral"));
        net->current_active_factions = factions;
    }
    refresh_ticker();
    // A failed sign-in overrides any id or token still stored. The result is not updated later, so
    // it holds for as long as this lobby is open.
    has_identity = net && !net->auth_failed && (!net->local_discord_id.isEmpty() || !net->auth_token.isEmpty());
    if (net && !net->pending_join_code.isEmpty()) {
        const QString code = net->pending_join_code;
        // Cleared before joining, so that the next opened lobby doesn't join the same room again.
        net->pending_join_code.clear();
        join(code);
    }
    emit changed();
}

// Cuts the lobby off from the network and its timers. It can be called repeatedly: leaving the
// lobby closes it, and the destructors do so again.
void RumbleLobbyModel::close()
{
    _closed = true;
    for (auto* list : {&_room_connections, &_attempt_connections, &_queue_connections, &_search_connections}) {
        for (const QMetaObject::Connection& c : std::as_const(*list))
            disconnect(c);
        list->clear();
    }
    _delays->clear();
    _friends->stop();
    _attempt = Attempt::None;
}

// The placeholder name "Guest" counts as no name, so the first tile then reads YOU.
QString RumbleLobbyModel::local_display_name() const
{
    const QString name = _world->network ? _world->network->local_username : QString();
    return name.isEmpty() || name == QLatin1String("Guest") ? QStringLiteral("You") : name;
}

void RumbleLobbyModel::populate_slots()
{
    // The human list must be set first, since draw_characters() works out the free places from its
    // length.
    human_players = {local_display_name()};
    draw_characters();
    emit slots_changed();
}

// Draws a fresh random line-up for the places not taken by humans. With eight places and one
// human, a pool of 20 yields seven characters and a pool of 5 yields five.
void RumbleLobbyModel::draw_characters()
{
    QVariantList pool = _world->match ? _world->match->ai_characters : QVariantList();
    _world->rng.shuffle(pool);
    const int keep = std::min<int>(MAX_PLAYERS - int(human_players.size()), int(pool.size()));
    // The clamp matters because mid() treats a negative length as "to the end", which would select
    // the whole pool when humans exceed the places.
    selected_characters = pool.mid(0, std::max(0, keep));
}

QList<RumbleLobbyModel::Tile> RumbleLobbyModel::tiles() const
{
    QList<Tile> out;
    // Places are filled in the order humans, characters, empty. With two humans and five
    // characters, slots 01 and 02 are human, 03 to 07 take characters 0 to 4, and 08 is empty
    // because index 5 is past the list.
    const int humans = int(human_players.size());
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        Tile t;
        // Pads to two digits with a zero, so index 0 becomes "01".
        t.number = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        if (i < humans) {
            t.kind = Tile::Kind::Human;
            t.badge = QStringLiteral("P");
            t.name = human_players.at(i).toUpper();
        } else if (i - humans < selected_characters.size()) {
            t.kind = Tile::Kind::Ai;
            t.badge = QStringLiteral("AI");
            const QString name = rec::get_string(selected_characters.at(i - humans).toMap(), QStringLiteral("name"));
            t.name = name.isEmpty() ? QStringLiteral("AI") : name.toUpper();
        } else {
            // kind stays at Tile's default here; the badge still reads AI.
            t.badge = QStringLiteral("AI");
            t.name = QStringLiteral("EMPTY SLOT");
        }
        out.append(t);
    }
    return out;
}

// Drops just as many characters from the end as the newcomer displaces, so the others keep their
// slots. Going from one human and seven characters to two humans leaves room for six.
void RumbleLobbyModel::add_human(const QString& name)
{
    human_players.append(name);
    const int room = MAX_PLAYERS - int(human_players.size());
    if (selected_characters.size() > room)
        selected_characters = selected_characters.mid(0, std::max(0, room));
    emit slots_changed();
}

// Takes out the first matching name, so of two players with the same name one remains. Unlike a
// join, this redraws all the characters, and the line-up on screen can change completely.
void RumbleLobbyModel::remove_human(const QString& name)
{
    human_players.removeOne(name);
    draw_characters();
    emit slots_changed();
}

QList<RumbleLobbyModel::TickerRun> RumbleLobbyModel::ticker_runs(const QStringList& factions)
{
    // One segment is the title followed by the factions with dots between them; the result is
    // segment, gap, segment. Two factions make a segment of 5 runs and a result of 13.
    // FactionsTicker relies on this doubling when it halves the total width.
    QList<TickerRun> segment{{QStringLiteral("FACTIONS THIS MATCH"), kTitle}, {QStringLiteral("   ◆   "), kDim}};
    for (qsizetype i = 0; i < factions.size(); ++i) {
        if (i > 0)
            segment.append({QStringLiteral("   ·   "), kDim});
        // The colour is looked up by the name as given; upper case is for display and would not
        // match the keys.
        segment.append({factions.at(i).toUpper(), MatchTheme::FACTION_COLORS.value(factions.at(i), kUnknownFaction)});
    }
    QList<TickerRun> runs = segment;
    runs.append({QStringLiteral("       "), kDim});
    runs.append({QStringLiteral("••"), kGapDots});
    runs.append({QStringLiteral("       "), kDim});
    runs.append(segment);
    return runs;
}

QString RumbleLobbyModel::ticker_plain_text(const QList<TickerRun>& runs)
{
    QString text;
    for (const TickerRun& r : runs)
        text += r.text;
    return text;
}

double RumbleLobbyModel::advance_ticker(double x, double delta, double loop_distance)
{
    // A loop distance of zero means the text hasn't been measured; wrapping by it would do
    // nothing, so the position is left alone.
    if (loop_distance <= 0.0)
        return x;
    x -= factions_ticker_scroll_speed * delta;
    // Adding the loop distance, not resetting to zero, keeps the overshoot. With a loop of 1000, x
    // at -995 and a step of 10, x becomes -1005 and then -5. One call wraps at most once.
    if (x <= -loop_distance)
        x += loop_distance;
    return x;
}

// Emits even when there are no factions, since that signal is also what makes the band hide.
void RumbleLobbyModel::refresh_ticker()
{
    const QStringList factions = _world->network ? _world->network->current_active_factions : QStringList();
    _ticker_visible = !factions.isEmpty();
    _ticker = _ticker_visible ? ticker_runs(factions) : QList<TickerRun>();
    emit ticker_changed();
}

QVariantMap RumbleLobbyModel::offline_run_config() const
{
    QStringList factions = _world->network ? _world->network->current_active_factions : QStringList();
    // Neutral is removed from a local copy; the link's list, which the ticker shows, keeps it.
    factions.removeAll(QStringLiteral("Neutral"));
    return {{QStringLiteral("num_ai"), MAX_PLAYERS - 1},
            {QStringLiteral("characters"), selected_characters},
            {QStringLiteral("factions"), factions}};
}

// Emits changed for everything, so callers set their other fields first and let this call publish
// them together.
void RumbleLobbyModel::set_status(const QString& text)
{
    status = text;
    emit changed();
}

// ---------------------------------------------------------------------------
// Going online: the room events, each heard at most once

void RumbleLobbyModel::go_online()
{
    // Set even if the events are already connected. A filled list means they are, and connecting
    // again would run each handler twice per event, adding a joining player two times, for
    // example.
    is_online = true;
    NetworkLink* net = _world->network;
    if (!net || !_room_connections.isEmpty() || _closed)
        return;
    using M = RumbleLobbyModel;
    _room_connections = {
        connect(net, &NetworkLink::room_created, this, &M::on_room_created),
        connect(net, &NetworkLink::player_joined, this, &M::on_player_joined),
        connect(net, &NetworkLink::player_left, this, &M::on_player_left),
        connect(net, &NetworkLink::server_error, this, &M::on_server_error),
        connect(net, &NetworkLink::round_started, this, &M::on_round_started),
        connect(net, &NetworkLink::friend_invite_received, this, &M::on_friend_invite),
        connect(net, &NetworkLink::friend_request_result, _friends, &FriendsPanelModel::on_friend_request_result),
        connect(net, &NetworkLink::friend_request_incoming, _friends, &FriendsPanelModel::on_friend_request_incoming),
        connect(net, &NetworkLink::friend_accepted, _friends, &FriendsPanelModel::on_friend_accepted),
        connect(net, &NetworkLink::invite_sent, _friends, &FriendsPanelModel::on_invite_sent),
    };
}

// Goes online before asking for the room, so the answers to the request find their handlers
// connected.
void RumbleLobbyModel::join(const QString& code)
{
    NetworkLink* net = _world->network;
    go_online();
    set_status(QStringLiteral("Joining ") + code + QStringLiteral("..."));
    if (net)
        net->join_room(code);
}

// ---------------------------------------------------------------------------
// Start

void RumbleLobbyModel::start_pressed()
{
    if (!start_enabled)
        return;
    // Cleared before anything starts, so a second click is dropped by the test above.
    start_enabled = false;
    do_start();
}

// The branches run from most to least ready: start the room we are in, create a room on a
// signed-in connection, connect first, or play offline. The order matters, because a lobby that
// sits in a room is usually signed in too and would otherwise create a second one.
void RumbleLobbyModel::do_start()
{
    NetworkLink* net = _world->network;
    set_status(QStringLiteral("Starting..."));
    if (net && is_online && !net->current_room_code.isEmpty()) {
        net->send_json({{QStringLiteral("type"), QStringLiteral("start_game")}});
    } else if (net && net->ws_connected && net->is_authenticated) {
        start_server_solo();
    } else if (net && _world->page && !net->auth_failed) {
        try_server_solo_with_connect();
    } else {
        start_offline();
    }
}

void RumbleLobbyModel::start_server_solo()
{
    NetworkLink* net = _world->network;
    // Tells on_room_created() to start the game at once instead of waiting for friends. It has to
    // be set, and the room events connected, before the room is requested.
    _auto_start = true;
    go_online();
    net->pending_mode = QStringLiteral("rumble");
    net->create_room(QStringLiteral("rumble"));
}

void RumbleLobbyModel::try_server_solo_with_connect()
{
    NetworkLink* net = _world->network;
    // This flag outlives the attempt: on_attempt_auth_ok() creates the room, and on_room_created()
    // then reads it. The failure paths reset it.
    _auto_start = true;
    set_status(QStringLiteral("Connecting..."));
    net->pending_mode = QStringLiteral("rumble");
    // The attempt's handlers are connected before connecting starts, so an immediate answer isn't
    // missed.
    begin_attempt(Attempt::Start, START_CONNECT_SECONDS);
    net->connect_to_server();
}

void RumbleLobbyModel::start_offline()
{
    offline_start::hand_over(_world, offline_run_config());
    // The lobby is closed before the scene changes, so no late network event can act on it while
    // the match is loading.
    close();
    emit scene_requested(QStringLiteral("main_board"));
}

// ---------------------------------------------------------------------------
// Connection attempts (the start's 5.0 s and the invite's 8.0 s)

void RumbleLobbyModel::begin_attempt(Attempt kind, double seconds)
{
    NetworkLink* net = _world->network;
    // Ends any earlier attempt first, so there is one set of handlers and one valid id. From id 4,
    // this makes it 5 and the new attempt gets 6; once that attempt ends, the id is 7 and its
    // timer, carrying 6, does nothing.
    end_attempt();
    _attempt = kind;
    const quint64 id = ++_attempt_id;
    _attempt_connections = {
        connect(net, &NetworkLink::auth_ok, this, &RumbleLobbyModel::on_attempt_auth_ok),
        connect(net, &NetworkLink::connection_error, this, &RumbleLobbyModel::on_attempt_connection_error),
    };
    _delays->after(seconds, [this, id] { on_attempt_timeout(id); });
}

void RumbleLobbyModel::end_attempt()
{
    for (const QMetaObject::Connection& c : std::as_const(_attempt_connections))
        disconnect(c);
    _attempt_connections.clear();
    _attempt = Attempt::None;
    ++_attempt_id; // the attempt's timer, when it comes, finds a newer id
}

void RumbleLobbyModel::on_attempt_auth_ok()
{
    NetworkLink* net = _world->network;
    // Saved first, because end_attempt() resets _attempt to None; the handlers below do the same.
    const Attempt kind = _attempt;
    end_attempt();
    // The room events must be connected before create_room(), or its room_created answer would
    // have no handler here.
    go_online();
    if (kind == Attempt::Start) {
        net->create_room(QStringLiteral("rumble"));
    } else if (kind == Attempt::Invite) {
        invite_text = QStringLiteral("Friends");
        invite_enabled = true;
        set_status(QStringLiteral("Creating room..."));
        net->create_room(QStringLiteral("rumble"));
    }
}

void RumbleLobbyModel::on_attempt_connection_error()
{
    const Attempt kind = _attempt;
    // Ending the attempt here also makes its timer stale, so a refused connection isn't reported
    // again as a time-out.
    end_attempt();
    if (kind == Attempt::Start) {
        _auto_start = false;
        set_status(QStringLiteral("Server unavailable — playing offline"));
        start_offline();
    } else if (kind == Attempt::Invite) {
        invite_text = QStringLiteral("Invite Friend");
        invite_enabled = true;
        set_status(QStringLiteral("Connection failed — playing solo"));
        _delays->after(INVITE_STATUS_CLEAR, [this] { set_status(QString()); });
    }
}

void RumbleLobbyModel::on_attempt_timeout(quint64 attempt_id)
{
    // An attempt that has succeeded, failed or been replaced has raised the id, so its timer stops
    // here.
    if (attempt_id != _attempt_id)
        return;
    NetworkLink* net = _world->network;
    const Attempt kind = _attempt;
    // If something else brought the lobby online in the meantime, such as a match found by the
    // queue, the timer must not drop that connection and start an offline game.
    if (kind == Attempt::Start && is_online)
        return;
    end_attempt();
    if (kind == Attempt::Start) {
        _auto_start = false;
        // Gives up the unfinished connection before the offline game begins, so that it can't
        // complete later.
        net->disconnect_from_server();
        set_status(QStringLiteral("Connection timed out — playing offline"));
        start_offline();
    } else if (kind == Attempt::Invite) {
        net->disconnect_from_server();
        invite_text = QStringLiteral("Invite Friend");
        invite_enabled = true;
        set_status(QStringLiteral("Connection timed out — playing solo"));
        _delays->after(INVITE_STATUS_CLEAR, [this] { set_status(QString()); });
    }
}

// ---------------------------------------------------------------------------
// Back and Invite

void RumbleLobbyModel::back_pressed()
{
    NetworkLink* net = _world->network;
    if (net && is_online) {
        // The room is left while the connection still exists; after disconnecting, the message
        // could no longer be sent.
        if (!net->current_room_code.isEmpty())
            net->leave_room();
        net->disconnect_from_server();
    } else if (net && !net->current_room_code.isEmpty()) {
        // A room the queue found while this lobby stayed offline.
        net->leave_room();
    }
    close();
    emit scene_requested(QStringLiteral("main_menu"));
}

void RumbleLobbyModel::invite_pressed()
{
    NetworkLink* net = _world->network;
    if (!net)
        return;
    // Once online, the same button opens and closes the friends panel. The list is refreshed on
    // opening, not on closing.
    if (is_online) {
        friends_visible = !friends_visible;
        if (friends_visible)
            _friends->refresh();
        emit changed();
        return;
    }
    invite_enabled = false;
    invite_text = QStringLiteral("Connecting...");
    net->pending_mode = QStringLiteral("rumble");
    set_status(QStringLiteral("Connecting to server..."));
    if (net->ws_connected && net->is_authenticated) {
        // Already signed in, so no auth_ok will come. The kind is set by hand and the handler
        // called directly, which takes its Invite branch without a timer or a connection.
        _attempt = Attempt::Invite;
        on_attempt_auth_ok();
        return;
    }
    begin_attempt(Attempt::Invite, INVITE_CONNECT_SECONDS);
    net->connect_to_server();
}

void RumbleLobbyModel::accept_invite()
{
    const QString code = invite.accept();
    // No code means there is no room to join; the screen is just redrawn with the invite's new
    // state.
    if (code.isEmpty()) {
        emit changed();
        return;
    }
    // Leave the room we are in before joining another.
    NetworkLink* net = _world->network;
    if (net && !net->current_room_code.isEmpty())
        net->leave_room();
    join(code);
}

void RumbleLobbyModel::decline_invite()
{
    invite.decline();
    emit changed();
}

// The panel's clock stands still while it is hidden.
void RumbleLobbyModel::advance(double delta)
{
    if (friends_visible)
        _friends->advance(delta);
}

// ---------------------------------------------------------------------------
// Find Match

void RumbleLobbyModel::find_match_pressed()
{
    NetworkLink* net = _world->network;
    // The searching flag keeps a second search from starting while one is running, whatever state
    // the button is in.
    if (!net || !has_identity || _searching_match)
        return;
    _searching_match = true;
    find_text = QStringLiteral("Searching...");
    find_enabled = false;
    set_status(QStringLiteral("Looking for opponents..."));
    if (net->ws_connected) {
        search_signed_in();
        return;
    }
    // This list tracks the stage of the search: first it holds the connected handler, then the
    // auth_ok handler, and it is empty once signed in. The timer below reads it that way.
    _search_connections = {connect(net, &NetworkLink::connected, this, &RumbleLobbyModel::search_connected)};
    net->connect_to_server();
    // A connection or sign-in that never comes ends the search as a time-out
    // instead of leaving "Searching..." for ever.
    _delays->after(SEARCH_CONNECT_SECONDS, [this] {
        // Empty means that sign-in came in time, and from then on the queue's own time-out
        // applies.
        if (_search_connections.isEmpty())
            return;
        for (const QMetaObject::Connection& c : std::as_const(_search_connections))
            disconnect(c);
        _search_connections.clear();
        on_queue_timeout(QStringLiteral("No opponents found."));
    });
}

// Swaps the first stage's handler for the second's. The list is never empty between events, so the
// timer started with the search covers both stages.
void RumbleLobbyModel::search_connected()
{
    NetworkLink* net = _world->network;
    for (const QMetaObject::Connection& c : std::as_const(_search_connections))
        disconnect(c);
    _search_connections = {connect(net, &NetworkLink::auth_ok, this, &RumbleLobbyModel::search_signed_in)};
}

void RumbleLobbyModel::search_signed_in()
{
    for (const QMetaObject::Connection& c : std::as_const(_search_connections))
        disconnect(c);
    _search_connections.clear();
    // The queue handlers come before the request, so a match found at once is still heard.
    attach_queue();
    _world->network->join_queue(QStringLiteral("rumble"));
}

void RumbleLobbyModel::attach_queue()
{
    NetworkLink* net = _world->network;
    // The handlers stay connected until close(), so a later search reuses them; connecting again
    // would report each result twice.
    if (!_queue_connections.isEmpty())
        return;
    _queue_connections = {
        connect(net, &NetworkLink::queue_match_found, this, &RumbleLobbyModel::on_queue_match_found),
        connect(net, &NetworkLink::queue_timeout, this, &RumbleLobbyModel::on_queue_timeout),
    };
}

void RumbleLobbyModel::on_queue_match_found(const QString&, const QString&, const QString&)
{
    _searching_match = false;
    find_text = QStringLiteral("Match Found!");
    find_enabled = false;
    // The found room is the lobby's room now: its round start opens the match.
    go_online();
    set_status(QStringLiteral("Joined match!"));
}

void RumbleLobbyModel::on_queue_timeout(const QString& message)
{
    _searching_match = false;
    find_text = QStringLiteral("No Opponents");
    // The button can be pressed again at once, while its label still shows the outcome.
    find_enabled = true;
    set_status(message);
    _delays->after(QUEUE_TIMEOUT_LABEL, [this] {
        // The label is restored only if it is still the outcome. A new search begun in the
        // meantime has set "Searching...", and that must stay.
        if (find_text == QLatin1String("No Opponents")) {
            find_text = QStringLiteral("Find Match");
            emit changed();
        }
    });
}

// ---------------------------------------------------------------------------
// Room events

void RumbleLobbyModel::on_room_created(const QString& code, const QString&)
{
    // Shows the faction list that the link holds now, which may differ from the one drawn at
    // opening.
    refresh_ticker();
    if (_auto_start) {
        // Used up by this room, so a room created later for inviting friends doesn't start by
        // itself.
        _auto_start = false;
        set_status(QStringLiteral("Starting game..."));
        _world->network->send_json({{QStringLiteral("type"), QStringLiteral("start_game")}});
        return;
    }
    friends_visible = true;
    _friends->refresh();
    set_status(QStringLiteral("Room: ") + code + QStringLiteral(" — invite friends to join!"));
}

void RumbleLobbyModel::on_player_joined(const QString& name, const QString&, int)
{
    // Added before the status is written, so the count includes the newcomer: the second player
    // gives "(2/8 players)".
    add_human(name);
    if (friends_visible)
        _friends->refresh();
    // arg() applies to the literal alone, before the name is put in front, so a "%1" inside a
    // player's name is left as it is.
    set_status(name + QStringLiteral(" joined! (%1/8 players)").arg(human_players.size()));
}

void RumbleLobbyModel::on_player_left(const QString& name)
{
    // Removed first, so the count shown is of those who remain.
    remove_human(name);
    set_status(name + QStringLiteral(" left. (%1/8 players)").arg(human_players.size()));
}

void RumbleLobbyModel::on_server_error(const QString& message) { set_status(QStringLiteral("Error: ") + message); }

void RumbleLobbyModel::on_round_started()
{
    // Closing first drops the room events, so the lobby reacts to no further ones and requests the
    // scene once.
    close();
    emit scene_requested(QStringLiteral("main_board"));
}

void RumbleLobbyModel::on_friend_invite(const QString& from_name, const QString&, const QString& code, const QString&)
{
    // Keeps the text and the room code for the overlay. Nothing is joined or left until
    // accept_invite().
    invite.receive(from_name + QStringLiteral(" invited you to Vuruve Di Zir Avize!"), code);
    emit changed();
}
