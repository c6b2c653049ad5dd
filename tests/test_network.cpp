// The server client against the loopback game server: the auth frame's
// variants, and every server message read through the real socket (its
// defaults, the state it changes and the event it raises).

#include "core/base/signal_bus.h"
#include "core/cards/database.h"
#include "support/online_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A member of the client by name, as a variant the table can compare.
QVariant member(const NetworkManager* n, const QString& name)
{
    // client_state() gives the members as a map of name to value. The contains() check is needed
    // because value() on an unknown key returns an invalid QVariant, which would make a misspelt
    // name in a table look like a wrong value instead of a wrong test.
    const QVariantMap state = client_state(n);
    if (!state.contains(name))
        qFatal("unknown member %s", qPrintable(name));
    return state.value(name);
}

// Writes one member from the setup column. Only the names handled here can be used there; a new
// setup key needs its own branch, since any other name ends the run through qFatal.
void set_member(NetworkManager* n, const QString& name, const QVariant& v)
{
    if (name == QLatin1String("local_username"))
        n->local_username = v.toString();
    else if (name == QLatin1String("room_player_names"))
        n->room_player_names = v.toStringList();
    else if (name == QLatin1String("last_round_standings"))
        n->last_round_standings = v.toList();
    else if (name == QLatin1String("total_unread"))
        n->total_unread = v.toInt();
    else if (name == QLatin1String("unread_messages")) {
        // The table holds the counts as a QVariantMap, so they are copied entry by entry with
        // toInt(). Clearing first makes the row's map the whole content: {"42": 1} leaves exactly
        // one sender.
        const QVariantMap m = v.toMap();
        n->unread_messages.clear();
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            n->unread_messages.insert(it.key(), it.value().toInt());
    } else
        qFatal("cannot set %s", qPrintable(name));
}

// Builds the string that the SIGNAL() macro would produce, so that a table can name a signal as
// plain text and QSignalSpy can still connect to it. For a QObject, "destroyed" gives
// "2destroyed(QObject*)"; the leading "2" is Qt's code for a signal. With overloads the first one
// in the meta-object wins.
QByteArray signal_of(const QObject* o, const QByteArray& name)
{
    const QMetaObject* mo = o->metaObject();
    // Counting from 0 rather than from methodOffset() includes the signals declared in base
    // classes.
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == name)
            return QByteArray("2") + m.methodSignature();
    }
    qFatal("no signal %s", name.constData());
}

// One client frame operation and the frame it must send.
struct FrameCase
{
    // Becomes the name of the data row, so it should be unique in the list for a failure to point
    // to one case.
    const char* name;
    // Returns what the client operation returns: true is expected on an open connection and false
    // without one, as the two tests that use the list check.
    std::function<bool(NetworkLink&)> send;
    // The complete frame, compared key for key, so a key added to a client frame must be added
    // here as well. Its "type" is also what client_frames() waits for.
    QVariantMap frame;
};

// The one list behind both client_frames(), which sends each case on an open connection, and
// frames_while_not_connected(), which runs them all in order on a client that was never opened. A
// case added here is therefore covered in both states.
const QList<FrameCase>& frame_cases()
{
    // Captured by value in the submit_board case: the static list outlives this local, so a
    // reference would dangle after the first call.
    const QVariantMap unit{{"id", "rig_001"}, {"name", "Rig"}, {"attack", 3}, {"health", 4}, {"tier", 1},
                           {"faction", "Rigs"}, {"keywords", QVariantList{"Plating"}}, {"effects", QVariantList()},
                           {"ability_text", ""}, {"temp_plating", true}};
    // Built once, on the first call, so the indexes that client_frames_data() hands out match the
    // list that client_frames() reads. Some arguments are chosen to show a conversion: "PUBLIC" is
    // sent as "private", because only the exact lower-case word counts as public, and join_room
    // turns "ab12c" into "AB12C" while spectating sends "ab1" untouched.
    static const QList<FrameCase> cases{
        {"create_room", [](NetworkLink& n) { return n.create_room("duel"); },
         {{"type", "create_room"}, {"mode", "duel"}, {"visibility", "private"}}},
        {"create_room, public", [](NetworkLink& n) { return n.create_room("rumble", "public"); },
         {{"type", "create_room"}, {"mode", "rumble"}, {"visibility", "public"}}},
        {"create_room, other visibility", [](NetworkLink& n) { return n.create_room("duel", "PUBLIC"); },
         {{"type", "create_room"}, {"mode", "duel"}, {"visibility", "private"}}},
        {"join_room, lower case", [](NetworkLink& n) { return n.join_room("ab12c"); },
         {{"type", "join_room"}, {"code", "AB12C"}}},
        {"leave_room", [](NetworkLink& n) { return n.leave_room(); }, {{"type", "leave_room"}}},
        {"ready", [](NetworkLink& n) { return n.send_ready(); }, {{"type", "ready"}}},
        {"start_game", [](NetworkLink& n) { return n.send_json({{"type", "start_game"}}); }, {{"type", "start_game"}}},
        {"submit_board", [unit](NetworkLink& n) { return n.submit_board({unit}); },
         {{"type", "submit_board"}, {"board", QVariantList{unit}}}},
        {"roll_shop", [](NetworkLink& n) { return n.roll_shop(3); }, {{"type", "roll_shop"}, {"shop_level", 3}}},
        {"upgrade", [](NetworkLink& n) { return n.send_upgrade(4); }, {{"type", "upgrade"}, {"new_level", 4}}},
        {"round_ack", [](NetworkLink& n) { return n.send_round_ack(2); }, {{"type", "round_ack"}, {"round", 2}}},
        {"spell_effect", [](NetworkLink& n) { return n.send_spell_effect("lose_hp", 3); },
         {{"type", "spell_effect"}, {"effect", "lose_hp"}, {"amount", 3}}},
        {"buy_artifact", [](NetworkLink& n) { return n.send_buy_artifact("art_004"); },
         {{"type", "buy_artifact"}, {"artifact_id", "art_004"}}},
        {"spectate_room, code unchanged", [](NetworkLink& n) { return n.join_as_spectator("ab1"); },
         {{"type", "spectate_room"}, {"code", "ab1"}}},
        {"leave_spectate", [](NetworkLink& n) { return n.leave_spectator(); }, {{"type", "leave_spectate"}}},
        {"invite_friend", [](NetworkLink& n) { return n.invite_friend("f7"); }, {{"type", "invite_friend"}, {"friend_id", "f7"}}},
        {"friend_request", [](NetworkLink& n) { return n.send_friend_request("Bo"); },
         {{"type", "friend_request"}, {"username", "Bo"}}},
        {"accept_friend", [](NetworkLink& n) { return n.accept_friend("f9"); }, {{"type", "accept_friend"}, {"from_id", "f9"}}},
        {"list_rooms", [](NetworkLink& n) { return n.list_rooms(); }, {{"type", "list_rooms"}}},
        {"set_visibility", [](NetworkLink& n) { return n.set_room_visibility("public"); },
         {{"type", "set_visibility"}, {"visibility", "public"}}},
        {"queue_join", [](NetworkLink& n) { return n.join_queue("rumble"); }, {{"type", "queue_join"}, {"mode", "rumble"}}},
        {"queue_leave", [](NetworkLink& n) { return n.leave_queue(); }, {{"type", "queue_leave"}}},
        {"direct_message", [](NetworkLink& n) { return n.send_direct_message("42", "hi \u00e9"); },
         {{"type", "direct_message"}, {"to_id", "42"}, {"text", "hi \u00e9"}}},
        {"chat_message", [](NetworkLink& n) { return n.send_json({{"type", "chat_message"}, {"text", "gl"}}); },
         {{"type", "chat_message"}, {"text", "gl"}}},
    };
    return cases;
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row. Every run
// builds its own OnlineFixture, so rows share no client or server state and can be run singly or
// in another order.
class TestNetwork : public QObject
{
    Q_OBJECT
private slots:
    void auth_frame_variants_data();
    void auth_frame_variants();
    void server_messages_data();
    void server_messages();
    void client_frames_data();
    void client_frames();
    // Has no _data slot: it runs once and walks through the frame cases itself, because it also
    // checks what is left of the client's state after all of them.
    void frames_while_not_connected();
};

// Each row gives the client's identity and the auth frame expected from it. The rows vary name,
// token, account id and sandbox id, since the frame's optional keys and the fallback name depend
// on how these combine.
void TestNetwork::auth_frame_variants_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("discord_id");
    QTest::addColumn<QString>("sandbox"); // in Database
    QTest::addColumn<QVariantMap>("frame"); // without app_version

    // The keys present in every variant. "discord_id" and "avatar" are sent even when empty,
    // whereas "token" and "sandbox" are left out altogether when they do not apply.
    const QVariantMap blank{{"type", "auth"}, {"discord_id", ""}, {"avatar", ""}};
    // Takes the map by value, so blank stays unchanged between rows. insert() replaces a key that
    // exists: adding {"discord_id", "42"} to blank overwrites the empty id and does not add a
    // second one.
    auto with = [](QVariantMap m, const QVariantMap& more) {
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            m.insert(it.key(), it.value());
        return m;
    };
    // Without a name the fallback depends on the token: a guest becomes "LocalPlayer", while a
    // client with a token and no account id becomes "Player".
    QTest::newRow("guest without a name") << "" << "" << "" << "" << with(blank, {{"username", "LocalPlayer"}});
    QTest::newRow("guest with a name") << "Zed" << "" << "" << "" << with(blank, {{"username", "Zed"}});
    // The sandbox id goes out only with a token or an account id. Here both are empty, so "sb1"
    // must not show up in the frame; the later rows with "sb1" have one of the two and do expect
    // it.
    QTest::newRow("guest, sandbox not sent") << "" << "" << "" << "sb1" << with(blank, {{"username", "LocalPlayer"}});
    QTest::newRow("token without a name")
        << "" << "tok-1" << "" << "" << with(blank, {{"username", "Player"}, {"token", "tok-1"}});
    QTest::newRow("token with a name, sandbox")
        << "Ana" << "tok-1" << "" << "sb1" << with(blank, {{"username", "Ana"}, {"token", "tok-1"}, {"sandbox", "sb1"}});
    QTest::newRow("account with a token")
        << "Ana" << "tok-2" << "42" << ""
        << with(blank, {{"username", "Ana"}, {"discord_id", "42"}, {"token", "tok-2"}});
    QTest::newRow("account without a token")
        << "Ana" << "" << "42" << "sb1" << with(blank, {{"username", "Ana"}, {"discord_id", "42"}, {"sandbox", "sb1"}});
    // The account id names the player: an empty name goes as it is.
    QTest::newRow("account without a name") << "" << "" << "42" << "" << with(blank, {{"username", ""}, {"discord_id", "42"}});
}

// Signs in with the row's identity and compares the frame that reached the server. It also pins
// down the order of events: the client announces the connection before it counts as authenticated.
void TestNetwork::auth_frame_variants()
{
    OnlineFixture f;
    QVERIFY(f.started);
    QFETCH(QVariantMap, frame);
    QFETCH(QString, username);
    QFETCH(QString, token);
    QFETCH(QString, discord_id);
    QFETCH(QString, sandbox);
    // The identity has to be in place before open(), because the auth frame is sent while the
    // connection is being opened.
    f.net->local_username = username;
    f.net->auth_token = token;
    f.net->local_discord_id = discord_id;
    f.w().database->sandbox_session_id = sandbox;

    // `connected` comes first, while the client is not signed in yet.
    QSignalSpy connected(f.net, &NetworkLink::connected);
    // Starts as true so that the check below also fails if the lambda never runs; only a
    // `connected` seen before sign-in can turn it to false.
    bool signed_in_at_connect = true;
    QObject::connect(f.net, &NetworkLink::connected, f.net, [&] { signed_in_at_connect = f.net->is_authenticated; });
    QVERIFY(f.open());
    QCOMPARE(connected.count(), 1);
    QVERIFY(!signed_in_at_connect);
    QCOMPARE(f.server.count_of("auth"), 1);
    // A copy that can be changed: take() reads the version and removes it in one step, so what
    // remains can be compared with the row's frame as a whole. An unexpected extra key, such as a
    // sandbox id for a guest, then fails the comparison.
    QVariantMap sent = f.server.frames_of("auth").first();
    // The version is written out here, so this line has to change together with the version the
    // client sends.
    QCOMPARE(sent.take("app_version").toString(), QStringLiteral("1.5.4"));
    QCOMPARE(sent, frame);
    QCOMPARE(f.server.paths(), QStringList{"/ws"});
}

// Each row sets some members, pushes one message and names the event, its arguments and the
// members expected afterwards. Rows with missing or wrongly typed keys fix the defaults, which
// differ from message to message. The state column is checked only for the names it lists: an
// empty map says nothing about the client's members.
void TestNetwork::server_messages_data()
{
    QTest::addColumn<QVariantMap>("setup");   // members set before the message
    QTest::addColumn<QVariantMap>("message");
    QTest::addColumn<QByteArray>("event");    // "" when none
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QVariantMap>("state");   // members after it

    // Deliberately incomplete cards and standings: the same lists stand in the messages and in the
    // expected values, which shows that the client hands them on without filling in or dropping
    // keys.
    const QVariantList shop{QVariantMap{{"id", "rig_001"}, {"attack", 2}}};
    const QVariantList standings{QVariantMap{{"name", "Ana"}, {"health", 25}}};

    QTest::newRow("auth_ok") << QVariantMap() << QVariantMap{{"type", "auth_ok"}, {"user_id", "u1"}} << QByteArray("auth_ok")
                             << QVariantList{"u1"} << QVariantMap{{"is_authenticated", true}};
    QTest::newRow("error without message") << QVariantMap() << QVariantMap{{"type", "error"}} << QByteArray("server_error")
                                           << QVariantList{"Unknown error"} << QVariantMap();
    // Entries of active_factions that are not text are skipped, not converted: "Rigs", 7,
    // "Neutral" leaves "Rigs", "Neutral".
    QTest::newRow("room_created")
        << QVariantMap()
        << QVariantMap{{"type", "room_created"}, {"code", "ABCD"}, {"mode", "rumble"}, {"active_factions", QVariantList{"Rigs", 7, "Neutral"}}}
        << QByteArray("room_created") << QVariantList{"ABCD", "rumble"}
        << QVariantMap{{"current_room_code", "ABCD"}, {"current_mode", "rumble"},
                       {"current_active_factions", QStringList{"Rigs", "Neutral"}}};
    // A missing mode is read as "duel", and a missing faction list leaves an empty one.
    QTest::newRow("room_joined without mode")
        << QVariantMap() << QVariantMap{{"type", "room_joined"}, {"code", "XY12"}} << QByteArray("room_joined")
        << QVariantList{"XY12", "duel"}
        << QVariantMap{{"current_room_code", "XY12"}, {"current_mode", "duel"}, {"current_active_factions", QStringList()}};
    QTest::newRow("player_joined")
        << QVariantMap() << QVariantMap{{"type", "player_joined"}, {"name", "Ana"}, {"avatar", "a.png"}, {"player_count", 2}}
        << QByteArray("player_joined") << QVariantList{"Ana", "a.png", 2}
        << QVariantMap{{"room_player_names", QStringList{"Ana"}}};
    // The event is raised for the player's own name too, but room_player_names holds only the
    // others, so the list stays empty.
    QTest::newRow("player_joined, own name")
        << QVariantMap{{"local_username", "Me"}} << QVariantMap{{"type", "player_joined"}, {"name", "Me"}}
        << QByteArray("player_joined") << QVariantList{"Me", "", 0} << QVariantMap{{"room_player_names", QStringList()}};
    // A repeated name still raises the event but is not added to the list a second time.
    QTest::newRow("player_joined, twice")
        << QVariantMap{{"room_player_names", QStringList{"Ana"}}} << QVariantMap{{"type", "player_joined"}, {"name", "Ana"}}
        << QByteArray("player_joined") << QVariantList{"Ana", "", 0} << QVariantMap{{"room_player_names", QStringList{"Ana"}}};
    // Values of the wrong type are not converted but replaced by the default: the avatar 5 becomes
    // "" and the player count "3" becomes 0, not 3. The missing name raises the event with "" and
    // adds nothing to the list.
    QTest::newRow("player_joined, no name, wrong types")
        << QVariantMap() << QVariantMap{{"type", "player_joined"}, {"avatar", 5}, {"player_count", "3"}}
        << QByteArray("player_joined") << QVariantList{"", "", 0} << QVariantMap{{"room_player_names", QStringList()}};
    QTest::newRow("player_left")
        << QVariantMap{{"room_player_names", QStringList{"Ana", "Bo"}}} << QVariantMap{{"type", "player_left"}, {"name", "Ana"}}
        << QByteArray("player_left") << QVariantList{"Ana"} << QVariantMap{{"room_player_names", QStringList{"Bo"}}};
    // A name that is not in the list leaves it as it was, and the event is still raised.
    QTest::newRow("player_left, not in the room")
        << QVariantMap{{"room_player_names", QStringList{"Bo"}}} << QVariantMap{{"type", "player_left"}, {"name", "Cy"}}
        << QByteArray("player_left") << QVariantList{"Cy"} << QVariantMap{{"room_player_names", QStringList{"Bo"}}};
    QTest::newRow("all_ready") << QVariantMap() << QVariantMap{{"type", "all_ready"}} << QByteArray("all_ready") << QVariantList()
                               << QVariantMap();
    QTest::newRow("opponent_ready") << QVariantMap() << QVariantMap{{"type", "opponent_ready"}} << QByteArray("opponent_ready")
                                    << QVariantList() << QVariantMap();
    // Fractions are cut off, so 7.9 scrap arrives as 7, both in the event and in
    // pending_round_data. The standings are not an argument of the event; they are found only in
    // last_round_standings.
    QTest::newRow("round_start")
        << QVariantMap()
        << QVariantMap{{"type", "round_start"}, {"round", 4}, {"scrap", 7.9}, {"shop", shop}, {"standings", standings}}
        << QByteArray("round_started") << QVariantList{4, 7, shop}
        << QVariantMap{{"last_round_standings", standings},
                       {"pending_round_data", QVariantMap{{"round", 4}, {"scrap", 7}, {"shop", shop}}}};
    // The defaults are round 1 and 3 scrap. The old standings are set first to show that a message
    // without the key replaces them with an empty list and does not keep them.
    QTest::newRow("round_start, empty, standings cleared")
        << QVariantMap{{"last_round_standings", standings}} << QVariantMap{{"type", "round_start"}}
        << QByteArray("round_started") << QVariantList{1, 3, QVariantList()}
        << QVariantMap{{"last_round_standings", QVariantList()},
                       {"pending_round_data", QVariantMap{{"round", 1}, {"scrap", 3}, {"shop", QVariantList()}}}};
    // Kept as a variable because the event's only argument is the whole message, its "type"
    // included.
    const QVariantMap combat{{"type", "combat_result"}, {"winner", "a"}, {"damage", 3}, {"replay_events", QVariantList()}};
    QTest::newRow("combat_result") << QVariantMap() << combat << QByteArray("combat_result_received") << QVariantList{combat}
                                   << QVariantMap();
    QTest::newRow("shop_update") << QVariantMap() << QVariantMap{{"type", "shop_update"}, {"shop", shop}} << QByteArray("shop_updated")
                                 << QVariantList{shop} << QVariantMap();
    // A shop that is not a list still raises the event, with an empty list as its argument.
    QTest::newRow("shop_update, shop not a list")
        << QVariantMap() << QVariantMap{{"type", "shop_update"}, {"shop", "x"}} << QByteArray("shop_updated")
        << QVariantList{QVariantList()} << QVariantMap();
    // Cutting goes towards zero, 12.9 to 12, and a negative health of -3 is passed on rather than
    // raised to 0.
    QTest::newRow("health_update, fractions and negatives")
        << QVariantMap() << QVariantMap{{"type", "health_update"}, {"your_health", 12.9}, {"opponent_health", -3}}
        << QByteArray("health_updated") << QVariantList{12, -3} << QVariantMap();
    // Numbers beyond the range of int stop at its limits. A plain cast of 1e300 to int would be
    // undefined behaviour, so the client's reading has to bound the value first.
    QTest::newRow("health_update, huge")
        << QVariantMap() << QVariantMap{{"type", "health_update"}, {"your_health", 1e300}, {"opponent_health", -1e300}}
        << QByteArray("health_updated") << QVariantList{INT_MAX, INT_MIN} << QVariantMap();
    // your_placement has no place in the event's three arguments; whoever needs it has to read
    // last_game_over_extra, which keeps the whole message.
    const QVariantMap over{{"type", "game_over"}, {"winner_name", "Ana"}, {"your_health", 0}, {"opponent_health", 5},
                           {"your_placement", 2}};
    QTest::newRow("game_over") << QVariantMap() << over << QByteArray("game_over") << QVariantList{"Ana", 0, 5}
                               << QVariantMap{{"last_game_over_extra", over}};
    // The one row whose event is raised on the signal bus and not by the client; server_messages()
    // picks the source by this event name.
    QTest::newRow("auto_submitted") << QVariantMap() << QVariantMap{{"type", "auto_submitted"}} << QByteArray("combat_log_message")
                                    << QVariantList{"[Server] Board auto-submitted (timer expired)"} << QVariantMap();
    // For these three the message type is also the name of the signal, so one string serves as row
    // name, type and event.
    for (const char* type : {"artifact_acquired", "artifact_triggered", "artifacts_state"}) {
        const QVariantMap m{{"type", type}, {"artifact_id", "art_001"}, {"count", 2}};
        QTest::newRow(type) << QVariantMap() << m << QByteArray(type) << QVariantList{m} << QVariantMap();
    }
    // Without any keys the player list is empty and the number after it is 8.
    QTest::newRow("rumble_init, empty") << QVariantMap() << QVariantMap{{"type", "rumble_init"}} << QByteArray("rumble_init")
                                        << QVariantList{QVariantList(), 8} << QVariantMap();
    QTest::newRow("standings_update")
        << QVariantMap()
        << QVariantMap{{"type", "standings_update"}, {"standings", standings}, {"round", 3}, {"eliminated", QVariantList{"Bo"}}}
        << QByteArray("standings_updated") << QVariantList{standings, 3, QVariantList{"Bo"}}
        << QVariantMap{{"last_round_standings", standings}};
    QTest::newRow("player_eliminated")
        << QVariantMap() << QVariantMap{{"type", "player_eliminated"}, {"name", "Bo"}, {"placement", 7}}
        << QByteArray("player_eliminated") << QVariantList{"Bo", 7} << QVariantMap();
    // The default mode here is "rumble", unlike the "duel" of room_joined. Joining also fills the
    // room code, the mode and the standings, so a spectator shares these members with a player.
    QTest::newRow("spectate_joined without mode")
        << QVariantMap() << QVariantMap{{"type", "spectate_joined"}, {"code", "SP1"}, {"standings", standings}, {"round", 5}}
        << QByteArray("spectate_joined") << QVariantList{"SP1", "rumble", standings, 5}
        << QVariantMap{{"is_spectating", true}, {"current_room_code", "SP1"}, {"current_mode", "rumble"},
                       {"last_round_standings", standings}};
    // Without a reason the event says "eliminated". The standings set beforehand are replaced by
    // an empty list, as with round_start.
    QTest::newRow("spectate_started, empty")
        << QVariantMap{{"last_round_standings", standings}} << QVariantMap{{"type", "spectate_started"}}
        << QByteArray("spectate_started") << QVariantList{"eliminated", QVariantList()}
        << QVariantMap{{"is_spectating", true}, {"last_round_standings", QVariantList()}};
    QTest::newRow("spectator_count") << QVariantMap() << QVariantMap{{"type", "spectator_count"}, {"count", 3}}
                                     << QByteArray("spectator_count_updated") << QVariantList{3} << QVariantMap();
    const QVariantList rooms{QVariantMap{{"code", "A1"}, {"player_count", 1}}};
    QTest::newRow("room_list") << QVariantMap() << QVariantMap{{"type", "room_list"}, {"rooms", rooms}}
                               << QByteArray("room_list_received") << QVariantList{rooms} << QVariantMap();
    QTest::newRow("visibility_changed, empty") << QVariantMap() << QVariantMap{{"type", "visibility_changed"}}
                                               << QByteArray("visibility_changed") << QVariantList{"private"} << QVariantMap();
    // The invite is stored with its defaults filled in, so pending_invite has all four keys even
    // though the message brought only two.
    QTest::newRow("friend_invite")
        << QVariantMap() << QVariantMap{{"type", "friend_invite"}, {"from_name", "Ana"}, {"room_code", "R1"}}
        << QByteArray("friend_invite_received") << QVariantList{"Ana", "", "R1", "duel"}
        << QVariantMap{{"pending_invite", QVariantMap{{"from_name", "Ana"}, {"from_avatar", ""}, {"room_code", "R1"}, {"mode", "duel"}}}};
    QTest::newRow("invite_sent") << QVariantMap() << QVariantMap{{"type", "invite_sent"}, {"friend_id", "f1"}}
                                 << QByteArray("invite_sent") << QVariantList{"f1"} << QVariantMap();
    QTest::newRow("friend_request_result")
        << QVariantMap() << QVariantMap{{"type", "friend_request_result"}, {"success", true}, {"message", "ok"}, {"username", "Bo"}}
        << QByteArray("friend_request_result") << QVariantList{true, "ok", "Bo"} << QVariantMap();
    // Only a real boolean counts: the text "yes" reads as false, where a loose QVariant conversion
    // would give true.
    QTest::newRow("friend_request_result, success as text")
        << QVariantMap() << QVariantMap{{"type", "friend_request_result"}, {"success", "yes"}}
        << QByteArray("friend_request_result") << QVariantList{false, "", ""} << QVariantMap();
    QTest::newRow("friend_request_incoming")
        << QVariantMap() << QVariantMap{{"type", "friend_request_incoming"}, {"from_name", "Cy"}, {"from_id", "7"}, {"from_avatar", "c"}}
        << QByteArray("friend_request_incoming") << QVariantList{"Cy", "7", "c"} << QVariantMap();
    QTest::newRow("friend_accepted")
        << QVariantMap() << QVariantMap{{"type", "friend_accepted"}, {"username", "Cy"}, {"discord_id", "7"}}
        << QByteArray("friend_accepted") << QVariantList{"Cy", "7"} << QVariantMap();
    QTest::newRow("chat_message") << QVariantMap() << QVariantMap{{"type", "chat_message"}, {"sender", "Ana"}, {"text", "gl"}}
                                  << QByteArray("chat_message_received") << QVariantList{"Ana", "gl"} << QVariantMap();
    // One message raises both the sender's own count and the total, from nothing to 1 each.
    QTest::newRow("direct_message, first from the sender")
        << QVariantMap()
        << QVariantMap{{"type", "direct_message"}, {"from_id", "42"}, {"from_name", "Ana"}, {"text", "hey"}, {"timestamp", "t1"}}
        << QByteArray("direct_message_received") << QVariantList{"42", "Ana", "hey", "t1"}
        << QVariantMap{{"unread_messages", QVariantMap{{"42", 1}}}, {"total_unread", 1}};
    // Counts the server gave at the integer limit stay there.
    QTest::newRow("direct_message, counts at their limit")
        << QVariantMap{{"unread_messages", QVariantMap{{"42", INT_MAX}}}, {"total_unread", INT_MAX}}
        << QVariantMap{{"type", "direct_message"}, {"from_id", "42"}, {"from_name", "Ana"}, {"text", "hey"}, {"timestamp", "t1"}}
        << QByteArray("direct_message_received") << QVariantList{"42", "Ana", "hey", "t1"}
        << QVariantMap{{"unread_messages", QVariantMap{{"42", INT_MAX}}}, {"total_unread", INT_MAX}};
    QTest::newRow("direct_message_sent")
        << QVariantMap() << QVariantMap{{"type", "direct_message_sent"}, {"to_id", "42"}, {"message_id", 9}}
        << QByteArray("direct_message_sent") << QVariantList{"42", 9} << QVariantMap();
    QTest::newRow("queue_joined, empty") << QVariantMap() << QVariantMap{{"type", "queue_joined"}} << QByteArray("queue_joined")
                                         << QVariantList{"", 0} << QVariantMap();
    QTest::newRow("queue_left") << QVariantMap() << QVariantMap{{"type", "queue_left"}} << QByteArray("queue_left")
                                << QVariantList() << QVariantMap();
    // A match found sets the room code and mode just as joining a room does, again with "duel" as
    // the default mode.
    QTest::newRow("queue_match_found")
        << QVariantMap() << QVariantMap{{"type", "queue_match_found"}, {"code", "Q1"}, {"opponent_name", "Bo"}}
        << QByteArray("queue_match_found") << QVariantList{"Q1", "duel", "Bo"}
        << QVariantMap{{"current_room_code", "Q1"}, {"current_mode", "duel"}};
    QTest::newRow("queue_timeout, empty") << QVariantMap() << QVariantMap{{"type", "queue_timeout"}}
                                          << QByteArray("queue_timeout") << QVariantList{"No opponents found."} << QVariantMap();
    // The empty event makes server_messages() wait for the log line instead of a signal. The code
    // "Z" is there to show that a message of unknown type changes nothing: current_room_code must
    // stay empty.
    QTest::newRow("unknown type") << QVariantMap() << QVariantMap{{"type", "nonsense"}, {"code", "Z"}} << QByteArray()
                                  << QVariantList() << QVariantMap{{"current_room_code", ""}};
}

// Pushes the row's message through the socket and waits for the effect, since it arrives only once
// the event loop has run. The event or log line serves as the sign that the message was handled,
// and only then are arguments and members compared.
void TestNetwork::server_messages()
{
    QFETCH(QVariantMap, setup);
    QFETCH(QVariantMap, message);
    QFETCH(QByteArray, event);
    QFETCH(QVariantList, args);
    QFETCH(QVariantMap, state);
    OnlineFixture f;
    QVERIFY(f.open());
    // Set after open() and before the push, so the message meets exactly these values in a client
    // that is already signed in.
    for (auto it = setup.cbegin(); it != setup.cend(); ++it)
        set_member(f.net, it.key(), it.value());
    const bool on_bus = event == "combat_log_message";
    // Stays null for a row without an event; the checks below use it to choose between waiting for
    // a signal and waiting for the log.
    std::unique_ptr<QSignalSpy> spy;
    if (!event.isEmpty()) {
        // The cast gives both branches of the conditional a common type, as the bus and the client
        // are different classes.
        QObject* source = on_bus ? static_cast<QObject*>(f.w().bus) : f.net;
        spy = std::make_unique<QSignalSpy>(source, signal_of(source, event).constData());
    }
    // Drops the lines written while connecting, so that the wait below can be met only by what
    // this message logs.
    f.w().log.clear();
    f.server.push(message);
    // The other branch looks for the word "nonsense" itself, so another row without an event would
    // have to use the same type or this text would have to be built from the message.
    if (spy)
        QVERIFY(pump_until([&] { return spy->count() > 0; }));
    else
        QVERIFY(pump_until([&] { return f.w().log.contains("NetworkManager: Unknown message type: nonsense"); }));
    // The wait ends at the first signal; requiring exactly 1 here catches a handler that raises
    // its event twice for one message.
    if (spy) {
        QCOMPARE(spy->count(), 1);
        QCOMPARE(spy->first(), args);
    }
    for (auto it = state.cbegin(); it != state.cend(); ++it)
        QCOMPARE(member(f.net, it.key()), it.value());
    // Malformed and unknown messages must not cost the client its connection, so this is checked
    // for every row.
    QVERIFY(f.net->ws_connected);
}

// A row carries only the position in frame_cases(), because a FrameCase holds a std::function and
// is not a type registered for test columns.
void TestNetwork::client_frames_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < frame_cases().size(); ++i)
        QTest::newRow(frame_cases().at(i).name) << i;
}

// Checks both ends of a send: the operation reports success, and the server receives exactly the
// expected frame.
void TestNetwork::client_frames()
{
    QFETCH(int, index);
    const FrameCase& c = frame_cases().at(index);
    OnlineFixture f;
    QVERIFY(f.open());
    const QString type = c.frame.value("type").toString();
    QVERIFY(c.send(*f.net));
    // A true result only says that the client accepted the frame for sending; the server sees it
    // after the event loop has run, so reading frames_of() without this wait could find an empty
    // list.
    QVERIFY(f.server.wait_for_frames(type));
    QCOMPARE(f.server.frames_of(type).first(), c.frame);
}

// Runs every operation on a client that was never opened, then opens the same client to show that
// it still works after the refused sends.
void TestNetwork::frames_while_not_connected()
{
    OnlineFixture f;
    // Filled in so that the checks after the loop can tell cleared members from ones that were
    // never set.
    f.net->current_room_code = "R1";
    f.net->current_mode = "duel";
    f.net->room_player_names = {"Bo"};
    f.net->is_spectating = true;
    f.w().log.clear();
    for (const FrameCase& c : frame_cases())
        QVERIFY(!c.send(*f.net));
    // QStringList(n, text) holds n copies of the text, so this asks for exactly one warning per
    // case and no other warnings.
    QCOMPARE(f.w().log.warnings(), QStringList(frame_cases().size(), "NetworkManager: Not connected, can't send message"));
    // Leaving empties the room whether or not the frame went out.
    QCOMPARE(f.net->current_room_code, QString());
    QCOMPARE(f.net->current_mode, QString());
    QCOMPARE(f.net->room_player_names, QStringList());
    QVERIFY(!f.net->is_spectating);
    // With a sandbox id, the room is made in it.
    QVERIFY(f.open());
    // Set after open(), which shows that create_room() reads the id when it is called and not at
    // sign-in. The create_room cases in the list run without an id and expect no "sandbox" key.
    f.w().database->sandbox_session_id = "sb1";
    QVERIFY(f.net->create_room("duel"));
    QVERIFY(f.server.wait_for_frames("create_room"));
    QCOMPARE(f.server.frames_of("create_room").first().value("sandbox").toString(), QStringLiteral("sb1"));
}

// Creates a QCoreApplication, which supplies the event loop the sockets need, without requiring a
// display.
QTEST_GUILESS_MAIN(TestNetwork)
#include "test_network.moc"
