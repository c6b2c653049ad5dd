// The game socket against the loopback game server: opening and closing,
// events raised only inside the frame poll, reconnects in a room on the
// world's clock, attempts that hang or are replaced, and the order of the
// events around direct messages and sign-in.

#include "support/online_fixture.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {

// Accepts connections and never answers: an attempt to it stays opening.
struct SilentServer
{
    QTcpServer tcp;
    // The server owns these sockets as its children, so the list only borrows them. A test reads
    // it to see that an attempt has reached the server.
    QList<QTcpSocket*> held;
    SilentServer()
    {
        // Port 0 lets the system choose a free port. url() reads the chosen port back, so it means
        // something only after this call.
        tcp.listen(QHostAddress::LocalHost, 0);
        // The loop takes each connection that is pending, because one newConnection signal may
        // stand for several. The lambda captures this, so the struct has to stay where it was
        // built.
        QObject::connect(&tcp, &QTcpServer::newConnection, &tcp, [this] {
            while (QTcpSocket* s = tcp.nextPendingConnection())
                held.append(s);
        });
    }
    QByteArray url() const { return QByteArray("ws://127.0.0.1:") + QByteArray::number(tcp.serverPort()) + "/ws"; }
};

// Joins room `code` the way the server puts a player there.
bool enter_room(OnlineFixture& f, const QString& code)
{
    // Needs an open connection, since the server pushes the message over it.
    f.server.push({{"type", "room_joined"}, {"code", code}, {"mode", "duel"}});
    // Waits until the client itself holds the code. The reconnect tests depend on that, because a
    // drop is followed by new tries only while a room code is set.
    return pump_until([&] { return f.net->current_room_code == code; });
}

} // namespace

class TestNetworkSocket : public QObject
{
    Q_OBJECT
private slots:
    void events_only_inside_the_frame();
    void connect_while_open_does_nothing();
    void disconnect_raises_nothing_and_keeps_identity();
    void start_failure();
    void drop_outside_a_room();
    void server_gone_in_a_room();
    void accept_then_close_stops_after_three();
    void signed_in_retry_resets_the_count();
    // Qt Test runs a slot whose name ends in _data before the test of the same name, then runs
    // that test once for each row.
    void waiting_reconnect_called_off_data();
    void waiting_reconnect_called_off();
    void attempt_that_hangs_counts_as_closed();
    void replaced_attempt_is_ignored();
    void listener_closing_stops_the_drain();
    void direct_message_order();
    void auth_ok_order();
    void state_before_event();
};

// Keeps receiving and raising apart. QTest::qWait runs the Qt event loop, so the socket can read,
// but it ticks no game frame. Only the explicit tick may raise the signals.
void TestNetworkSocket::events_only_inside_the_frame()
{
    OnlineFixture f;
    QVERIFY(f.open());
    QSignalSpy chat(f.net, &NetworkLink::chat_message_received);
    f.server.push({{"type", "chat_message"}, {"sender", "Ana"}, {"text", "hi"}});
    f.server.push({{"type", "chat_message"}, {"sender", "Bo"}, {"text", "yo"}});
    // The socket receives both without a frame; nothing is raised yet.
    QTest::qWait(100);
    QCOMPARE(chat.count(), 0);
    // One frame dispatches everything that arrived, in order.
    f.w().frames->tick(0.016);
    QCOMPARE(chat.count(), 2);
    QCOMPARE(chat.at(0).at(0).toString(), QStringLiteral("Ana"));
    QCOMPARE(chat.at(1).at(0).toString(), QStringLiteral("Bo"));
}

// Both spies are created after the first open, so its own connected signal is not counted and any
// signal seen here would come from the second call.
void TestNetworkSocket::connect_while_open_does_nothing()
{
    OnlineFixture f;
    QVERIFY(f.open());
    QSignalSpy connected(f.net, &NetworkLink::connected);
    QSignalSpy disconnected(f.net, &NetworkLink::disconnected);
    f.net->connect_to_server();
    pump_for(100);
    QCOMPARE(f.server.connections(), 1);
    QCOMPARE(connected.count() + disconnected.count(), 0);
    QVERIFY(f.net->ws_connected);
}

// A deliberate disconnect differs from a drop: it clears the room and the mode and raises no
// signal, and no reconnect follows although the player was in a room.
void TestNetworkSocket::disconnect_raises_nothing_and_keeps_identity()
{
    OnlineFixture f;
    f.net->local_username = "Ana";
    f.net->local_discord_id = "42";
    QVERIFY(f.open());
    QVERIFY(enter_room(f, "R1"));
    f.net->room_player_names = {"Bo"};
    QSignalSpy disconnected(f.net, &NetworkLink::disconnected);
    f.net->disconnect_from_server();
    QVERIFY(!f.net->ws_connected);
    QVERIFY(!f.net->is_authenticated);
    QVERIFY(f.net->socket == nullptr);
    QCOMPARE(f.net->current_room_code, QString());
    QCOMPARE(f.net->current_mode, QString());
    // Room code and mode are cleared, but the list of room players is left as it was.
    QCOMPARE(f.net->room_player_names, QStringList{"Bo"});
    // Who the player is outlives the connection.
    QCOMPARE(f.net->local_username, QStringLiteral("Ana"));
    QCOMPARE(f.net->local_discord_id, QStringLiteral("42"));
    QVERIFY(pump_until([&] { return f.server.open_clients() == 0; }));
    // 5000 ms is well past the 2000 ms reconnect delay, so a try still waiting would show up as a
    // second connection.
    f.clock().advance(5000);
    pump_for(50);
    QCOMPARE(disconnected.count(), 0);
    QCOMPARE(f.server.connections(), 1);
    // Empties the log so that the comparison below sees the warnings of the two refused sends and
    // no others.
    f.w().log.clear();
    QVERIFY(!f.net->send_json({{"type", "ready"}}));
    QVERIFY(!f.net->send_ready());
    // One warning for each call: send_ready is refused with the same text as a direct send_json.
    QCOMPARE(f.w().log.warnings(), QStringList(2, "NetworkManager: Not connected, can't send message"));
}

// A connection that cannot even start is reported through connection_error, not disconnected, and
// the reconnect rule does not apply to it.
void TestNetworkSocket::start_failure()
{
    OnlineFixture f;
    // An http address is no WebSocket address, so the attempt fails at its start without any
    // server being involved.
    qputenv("OSTREVANE_WS_URL", "http://127.0.0.1/ws");
    QSignalSpy errors(f.net, &NetworkLink::connection_error);
    QSignalSpy disconnected(f.net, &NetworkLink::disconnected);
    f.net->connect_to_server();
    QCOMPARE(errors.count(), 0); // raised in the next frame
    QVERIFY(f.net->socket == nullptr);
    f.w().frames->tick(0.016);
    QCOMPARE(errors.count(), 1);
    QVERIFY(errors.first().first().toString().startsWith("Failed to connect: error "));
    bool number = false;
    // The prefix "Failed to connect: error " is 25 characters long, so mid(25) leaves just the
    // error code, which has to parse as a number.
    errors.first().first().toString().mid(25).toInt(&number);
    QVERIFY(number);
    // With a room code set, a drop would be retried after 2000 ms. The code is put in by hand to
    // show that a failed start is not treated as a drop.
    f.net->current_room_code = "R1";
    f.clock().advance(5000);
    pump_for(50);
    QCOMPARE(disconnected.count(), 0); // no retry
    QCOMPARE(errors.count(), 1);
}

// Without a room code a drop is reported once and left at that: 10000 ms later there is still the
// one connection.
void TestNetworkSocket::drop_outside_a_room()
{
    OnlineFixture f;
    QVERIFY(f.open());
    QSignalSpy disconnected(f.net, &NetworkLink::disconnected);
    f.server.drop();
    QVERIFY(pump_until([&] { return disconnected.count() == 1; }));
    QVERIFY(!f.net->ws_connected);
    QVERIFY(!f.net->is_authenticated);
    f.clock().advance(10000);
    pump_for(100);
    QCOMPARE(disconnected.count(), 1);
    QCOMPARE(f.server.connections(), 1);
}

// Follows the reconnect rule to its end. The drop and three failed tries give four disconnected
// signals, and then the client stops trying but keeps the room code and the mode.
void TestNetworkSocket::server_gone_in_a_room()
{
    OnlineFixture f;
    QVERIFY(f.open());
    QVERIFY(enter_room(f, "R1"));
    QSignalSpy disconnected(f.net, &NetworkLink::disconnected);
    QSignalSpy connected(f.net, &NetworkLink::connected);
    f.server.stop();
    QVERIFY(pump_until([&] { return disconnected.count() == 1; }));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // The counter goes up when a try is scheduled, not when it is made, so it already reads 1
        // after the first drop.
        QCOMPARE(f.net->_reconnect_attempts, attempt);
        // Nothing before the delay is over, on the world's clock.
        f.clock().advance(1999);
        pump_for(20);
        QVERIFY(f.net->socket == nullptr);
        QCOMPARE(disconnected.count(), attempt);
        // The 2000th millisecond makes the try due, and the next single frame has to start it.
        f.clock().advance(1);
        f.w().frames->tick(0.016);
        QVERIFY(f.net->socket != nullptr);
        // A try that finds no server is reported like a drop. Try 1 therefore brings the count to
        // 2, and try 3 brings it to 4.
        QVERIFY(pump_until([&] { return disconnected.count() == attempt + 1; }));
    }
    // Five times the reconnect delay, enough for a fourth try to show if one had been scheduled.
    f.clock().advance(10000);
    pump_for(50);
    QCOMPARE(disconnected.count(), 4);
    QCOMPARE(connected.count(), 0);
    QVERIFY(f.net->socket == nullptr);
    QCOMPARE(f.net->current_room_code, QStringLiteral("R1"));
    QCOMPARE(f.net->current_mode, QStringLiteral("duel"));
}

// Being accepted is not enough to reset the counter. If it were, a server that closes each new
// connection would be called again without end.
void TestNetworkSocket::accept_then_close_stops_after_three()
{
    OnlineFixture f;
    QVERIFY(f.open());
    QVERIFY(enter_room(f, "R1"));
    QSignalSpy disconnected(f.net, &NetworkLink::disconnected);
    f.server.set_admission(LoopbackGameServer::Admission::AcceptThenClose);
    f.server.drop();
    // Four closings are expected: the drop at i = 1, then the three tries at i = 2 to 4. The last
    // advance finds nothing scheduled.
    for (int i = 1; i <= 4; ++i) {
        QVERIFY(pump_until([&] { return disconnected.count() >= i; }));
        f.clock().advance(2000);
    }
    pump_for(100);
    QCOMPARE(disconnected.count(), 4);
    QCOMPARE(f.server.connections(), 4); // the first and three more
    QCOMPARE(f.net->_reconnect_attempts, 3);
}

// Signing in is what sets the counter back to 0. The test fails one try, lets the second sign in,
// and then counts the tries after a new drop.
void TestNetworkSocket::signed_in_retry_resets_the_count()
{
    OnlineFixture f;
    f.net->local_username = "Ana";
    QVERIFY(f.open());
    QVERIFY(enter_room(f, "R1"));
    QSignalSpy disconnected(f.net, &NetworkLink::disconnected);
    // The first try finds nobody, the second gets back in.
    f.server.set_admission(LoopbackGameServer::Admission::Refuse);
    f.server.drop();
    QVERIFY(pump_until([&] { return disconnected.count() == 1; }));
    f.clock().advance(2000);
    QVERIFY(pump_until([&] { return disconnected.count() == 2; }));
    // One failed try has been used and the second is already scheduled, hence 2.
    QCOMPARE(f.net->_reconnect_attempts, 2);
    f.server.set_admission(LoopbackGameServer::Admission::Accept);
    f.clock().advance(2000);
    QVERIFY(pump_until([&] { return f.net->is_authenticated; }));
    QCOMPARE(f.net->_reconnect_attempts, 0);
    // Signed in again on the strength of the auth frame alone.
    QCOMPARE(f.server.count_of("auth"), 2);
    QCOMPARE(f.server.count_of("join_room"), 0);
    QCOMPARE(f.net->current_room_code, QStringLiteral("R1"));
    // A later drop is given three tries again.
    f.server.stop();
    // Two disconnected signals exist already, so the third is the new drop and the fourth to sixth
    // are its three tries.
    for (int i = 3; i <= 6; ++i) {
        QVERIFY(pump_until([&] { return disconnected.count() >= i; }));
        f.clock().advance(2000);
    }
    pump_for(50);
    QCOMPARE(disconnected.count(), 6);
}

// While a reconnect waits, disconnecting calls it off, and a screen's own
// connect stands in for it.
void TestNetworkSocket::waiting_reconnect_called_off_data()
{
    QTest::addColumn<bool>("reconnect_by_hand");
    QTest::addColumn<int>("connections");
    // Only the original connection: the waiting try must not run after the player has
    // disconnected.
    QTest::newRow("disconnect_from_server") << false << 1;
    // The original connection and the one made by hand. A third would mean that the waiting try
    // still ran beside it.
    QTest::newRow("connect_to_server") << true << 2;
}

void TestNetworkSocket::waiting_reconnect_called_off()
{
    QFETCH(bool, reconnect_by_hand);
    OnlineFixture f;
    QVERIFY(f.open());
    QVERIFY(enter_room(f, "R1"));
    QSignalSpy disconnected(f.net, &NetworkLink::disconnected);
    f.server.drop();
    QVERIFY(pump_until([&] { return disconnected.count() == 1; }));
    if (reconnect_by_hand)
        QVERIFY(f.open());
    else
        f.net->disconnect_from_server();
    // Past the 2000 ms delay, when the waiting try would have run had it not been called off.
    f.clock().advance(5000);
    pump_for(100);
    QTEST(f.server.connections(), "connections");
    QCOMPARE(f.net->ws_connected, reconnect_by_hand);
    QCOMPARE(disconnected.count(), 1);
}

// An attempt that gets no answer is given up after 10000 ms on the world's clock and then handled
// like a drop, including the retry in a room.
void TestNetworkSocket::attempt_that_hangs_counts_as_closed()
{
    OnlineFixture f;
    SilentServer silent;
    qputenv("OSTREVANE_WS_URL", silent.url());
    // The silent server cannot put the player in a room, so the code is set directly to make the
    // reconnect rule apply.
    f.net->current_room_code = "R1";
    QSignalSpy disconnected(f.net, &NetworkLink::disconnected);
    f.net->connect_to_server();
    QVERIFY(pump_until([&] { return !silent.held.isEmpty(); }));
    // One millisecond short of the limit: the attempt must still be open. The single millisecond
    // added below then ends it.
    f.clock().advance(9999);
    pump_for(50);
    QCOMPARE(disconnected.count(), 0);
    QVERIFY(f.net->socket != nullptr);
    f.clock().advance(1);
    f.w().frames->tick(0.016);
    QCOMPARE(disconnected.count(), 1);
    QVERIFY(f.net->socket == nullptr);
    QCOMPARE(f.net->_reconnect_attempts, 1); // and the room's reconnect rule follows
    // disconnect_from_server also ends an attempt that is still opening.
    f.clock().advance(2000);
    f.w().frames->tick(0.016);
    QVERIFY(f.net->socket != nullptr);
    f.net->disconnect_from_server();
    QVERIFY(f.net->socket == nullptr);
    // Covers both the 10000 ms limit of the ended attempt and the 2000 ms retry delay, so neither
    // may still fire.
    f.clock().advance(20000);
    pump_for(50);
    QCOMPARE(disconnected.count(), 1);
}

// Starts an attempt that hangs and then opens another to the real server. Neither the old attempt
// nor its time-out may disturb the new connection.
void TestNetworkSocket::replaced_attempt_is_ignored()
{
    OnlineFixture f;
    SilentServer silent;
    // The address is kept so that it can be put back before the second attempt, which has to read
    // it anew.
    const QByteArray real = qgetenv("OSTREVANE_WS_URL");
    qputenv("OSTREVANE_WS_URL", silent.url());
    QSignalSpy disconnected(f.net, &NetworkLink::disconnected);
    QSignalSpy connected(f.net, &NetworkLink::connected);
    f.net->connect_to_server();
    QVERIFY(pump_until([&] { return !silent.held.isEmpty(); }));
    qputenv("OSTREVANE_WS_URL", real);
    QVERIFY(f.open());
    QCOMPARE(f.net->server_url, QString::fromUtf8(real));
    f.clock().advance(20000); // past the first attempt's time-out
    pump_for(100);
    QCOMPARE(disconnected.count(), 0);
    // The spy was there before both attempts, so a count of 1 means that only the second one ever
    // opened.
    QCOMPARE(connected.count(), 1);
    QVERIFY(f.net->ws_connected);
}

// A listener may disconnect while the received messages are being handed out. The messages behind
// the current one must then be discarded.
void TestNetworkSocket::listener_closing_stops_the_drain()
{
    OnlineFixture f;
    QVERIFY(f.open());
    QSignalSpy chat(f.net, &NetworkLink::chat_message_received);
    // Connected after the spy, so the spy records the first message before this listener closes
    // the connection.
    connect(f.net, &NetworkLink::chat_message_received, f.net, [&] { f.net->disconnect_from_server(); });
    for (const char* text : {"one", "two", "three"})
        f.server.push({{"type", "chat_message"}, {"text", text}});
    QTest::qWait(100);
    f.w().frames->tick(0.016);
    // A second frame shows that the two other messages are gone and not merely put off.
    f.w().frames->tick(0.016);
    QCOMPARE(chat.count(), 1);
}

void TestNetworkSocket::direct_message_order()
{
    OnlineFixture f;
    QVERIFY(f.open());
    // Starts with 2 unread messages from the sender, so the pushed one makes 3.
    f.net->unread_messages = {{"42", 2}};
    f.net->total_unread = 2;
    QStringList order;
    // A value that no count can have, so 3 below proves that the listener ran.
    int count_seen = -1;
    // The open conversation reads the message at once.
    connect(f.net, &NetworkLink::direct_message_received, f.net, [&](const QString& from) {
        order << "message";
        count_seen = f.net->unread_messages.value(from);
        // Removing the entry here leaves the map empty before the counts signal is raised. The
        // signal must carry that later state, not the 3 seen above.
        f.net->unread_messages.remove(from);
    });
    // Starts with an entry so that an empty map at the end can only have come from the signal.
    QMap<QString, int> carried{{"x", 1}};
    connect(f.net, &NetworkLink::unread_counts_updated, f.net, [&](const QMap<QString, int>& counts) {
        order << "counts";
        carried = counts;
    });
    f.server.push({{"type", "direct_message"}, {"from_id", "42"}, {"from_name", "Ana"}, {"text", "hi"}});
    QVERIFY(pump_until([&] { return order.size() == 2; }));
    QCOMPARE(order, (QStringList{"message", "counts"}));
    QCOMPARE(count_seen, 3);
    QCOMPARE(carried, (QMap<QString, int>()));
    // The total went from 2 to 3 with the message. The listener removed only the sender's entry,
    // so the total stays at 3.
    QCOMPARE(f.net->total_unread, 3);
}

void TestNetworkSocket::auth_ok_order()
{
    OnlineFixture f;
    // The route has to exist before the connection opens, because signing in is what triggers the
    // request for the unread counts.
    f.server.http().route("/api/messages/unread", 200, "{\"unread\":{\"7\":1},\"total\":1}");
    QStringList order;
    connect(f.net, &NetworkLink::auth_ok, f.net, [&](const QString& id) {
        order << "auth_ok " + id;
        // QVERIFY returns only from this lambda, but the failure is still recorded for the test.
        QVERIFY(f.net->is_authenticated);
    });
    connect(f.net, &NetworkLink::unread_counts_updated, f.net, [&] { order << "counts"; });
    f.net->local_username = "Zed";
    QVERIFY(f.open());
    QVERIFY(pump_until([&] { return order.size() == 2; }));
    QCOMPARE(order, (QStringList{"auth_ok Zed", "counts"}));
    QCOMPARE(f.server.http().count("/api/messages/unread"), 1);
}

// Each listener ignores the signal's arguments and reads the link's own state, which must
// therefore be written before the signal is raised.
void TestNetworkSocket::state_before_event()
{
    OnlineFixture f;
    QVERIFY(f.open());
    QStringList seen;
    connect(f.net, &NetworkLink::room_created, f.net, [&] { seen << f.net->current_room_code; });
    // A round of -1 stands for a record that was not there yet, so a wrong order fails the
    // comparison and dereferences nothing.
    connect(f.net, &NetworkLink::round_started, f.net,
            [&] { seen << QString::number(f.net->pending_round_data ? f.net->pending_round_data->round : -1); });
    connect(f.net, &NetworkLink::game_over, f.net, [&] { seen << f.net->last_game_over_extra.value("replay_url").toString(); });
    connect(f.net, &NetworkLink::friend_invite_received, f.net,
            [&] { seen << (f.net->pending_invite ? f.net->pending_invite->mode : QString()); });
    f.server.push({{"type", "room_created"}, {"code", "C1"}});
    f.server.push({{"type", "round_start"}, {"round", 6}});
    f.server.push({{"type", "game_over"}, {"replay_url", "r/1"}});
    f.server.push({{"type", "friend_invite"}, {"mode", "rumble"}});
    QVERIFY(pump_until([&] { return seen.size() == 4; }));
    QCOMPARE(seen, (QStringList{"C1", "6", "r/1", "rumble"}));
}

// Starts the tests with a QCoreApplication: sockets and timers get their event loop, and no
// display is needed.
QTEST_GUILESS_MAIN(TestNetworkSocket)
#include "test_network_socket.moc"
