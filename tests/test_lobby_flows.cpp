// Whole roads into a match through the lobby screens in the program's
// window, against the loopback game server playing the second human: a
// duel room created and one joined by its code, each through Ready to the
// match screen, which opens online at the first round start; and the rumble
// lobby's start, which goes to the server for a signed-in player.
#include "core/match_screen/game_manager.h"
#include "services/network_manager.h"
#include "support/online_fixture.h"
#include "ui/app_window.h"
#include "ui/match/main_board.h"
#include "ui/scene_transition.h"
#include "ui/screens/multiplayer_lobby.h"
#include "ui/screens/online_menu.h"
#include "ui/screens/rumble_lobby.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Shared by start_on_ready and the rumble start handler, so both lobbies enter the match on the
// same frame: round 1, 3 scrap and an empty shop list.
const QVariantMap kRoundStart{{QStringLiteral("type"), QStringLiteral("round_start")},
                              {QStringLiteral("round"), 1},
                              {QStringLiteral("scrap"), 3},
                              {QStringLiteral("shop"), QVariantList{}}};

// One fixture and one window per test. f is declared before window, so it is built first and
// destroyed last; the window holds a pointer into it.
struct Flow
{
    Flow()
    {
        // Set before the window exists, so screens built later can read it; the online menu test
        // expects it back in "Connected as Tester".
        f.t->services->network->local_username = QStringLiteral("Tester");
        window = std::make_unique<AppWindow>(&f.w());
        window->resize(1600, 900);
    }
    // Drops the window while f is still alive, since members are destroyed only after this body
    // has run.
    ~Flow() { window.reset(); }
    // Asks the transition anew on each call, so after a switch find() and text() search the new
    // screen. A widget pointer taken earlier belongs to the screen it was found on.
    QWidget* screen() { return window->transition()->current_screen(); }
    // Gives null when the current screen has no child of that name and type. text() dereferences
    // the result unchecked, so its label must exist.
    template <typename T = QWidget>
    T* find(const QString& name) { return screen()->findChild<T*>(name); }
    QString text(const QString& name) { return find<QLabel>(name)->text(); }
    // The server starts the match once the second human is ready too.
    void start_on_ready()
    {
        // Answers only the client that sent "ready", in the order the lobby goes through: opponent
        // ready, all ready, then the round start that opens the match.
        f.server.on(QStringLiteral("ready"), [this](int client, const QVariantMap&) {
            f.server.push({{QStringLiteral("type"), QStringLiteral("opponent_ready")}}, client);
            f.server.push({{QStringLiteral("type"), QStringLiteral("all_ready")}}, client);
            f.server.push(kRoundStart, client);
        });
    }
    bool reached_online_match()
    {
        // The cast is null while a lobby is still showing, and gm() is tested before is_online is
        // read, so the predicate can run at any moment of the switch.
        if (!pump_until([this] {
                auto* board = qobject_cast<MainBoard*>(screen());
                return board && board->gm() && board->gm()->is_online;
            }))
            return false;
        return window->transition()->current_name() == QLatin1String("main_board");
    }

    OnlineFixture f;
    std::unique_ptr<AppWindow> window;
};

} // namespace

// Each test builds its own Flow and scripts the server's answers before the action that triggers
// them. Answers arrive through the event loop, hence the pump_until waits; a QCOMPARE placed right
// after a click checks what the screen does before any answer is handled. A failed check returns
// from the slot, and Flow's destructor still cleans up.
class TestLobbyFlows : public QObject
{
    Q_OBJECT

private slots:
    void create_a_duel_room_and_play_it();
    void join_a_duel_room_by_code_and_play_it();
    void signed_in_rumble_start_opens_a_server_match();
    void rumble_invite_connects_and_opens_a_room();
    void rumble_invite_with_the_server_refusing_times_out();
    void online_menu_signs_in_and_shows_the_record();
};

void TestLobbyFlows::create_a_duel_room_and_play_it()
{
    Flow flow;
    QVERIFY(flow.f.started);
    QVERIFY(flow.f.open());
    // Set before the lobby is shown. The join test does not need it, because there the mode comes
    // with the server's room_joined frame.
    flow.f.net->pending_mode = QStringLiteral("duel");
    // The two factions here are what the banner must show below, joined by a dot and followed by
    // Neutral.
    flow.f.server.reply(QStringLiteral("create_room"),
                        QVariantMap{{QStringLiteral("type"), QStringLiteral("room_created")},
                                    {QStringLiteral("code"), QStringLiteral("ABCD")},
                                    {QStringLiteral("mode"), QStringLiteral("duel")},
                                    {QStringLiteral("active_factions"),
                                     QVariantList{QStringLiteral("Rigs"), QStringLiteral("The Hive")}}});
    flow.start_on_ready();
    QVERIFY(flow.window->transition()->switch_to(QStringLiteral("multiplayer_lobby")));
    flow.find<QPushButton>(QStringLiteral("CreateButton"))->click();
    QVERIFY(pump_until([&] { return flow.text(QStringLiteral("RoomCodeLabel")) == QLatin1String("ABCD"); }));
    // Read without another wait, so the lobby must fill the player count and the banner in the
    // same pass as the room code.
    QCOMPARE(flow.text(QStringLiteral("PlayersLabel")), QStringLiteral("Waiting for opponent... (1/2)"));
    QCOMPARE(flow.text(QStringLiteral("FactionsBanner")),
             QStringLiteral("FACTIONS THIS MATCH:  Rigs  ·  The Hive    +  Neutral"));
    // isHidden() reads the button's own state; isVisible() would also be false whenever the window
    // around it is not shown.
    QVERIFY(flow.find(QStringLiteral("ReadyButton"))->isHidden());
    // Name and count both end up in the label: "Scout" and 2 give "Scout joined! (2/2)". The same
    // frame in the rumble lobby gives "(2/8 players)".
    flow.f.server.push({{QStringLiteral("type"), QStringLiteral("player_joined")},
                        {QStringLiteral("name"), QStringLiteral("Scout")},
                        {QStringLiteral("player_count"), 2}});
    QVERIFY(pump_until([&] { return flow.text(QStringLiteral("PlayersLabel")) == QLatin1String("Scout joined! (2/2)"); }));
    flow.find<QPushButton>(QStringLiteral("ReadyButton"))->click();
    QVERIFY(flow.reached_online_match());
    // One click must send exactly one frame, even though opponent_ready and all_ready come back
    // afterwards.
    QCOMPARE(flow.f.server.count_of(QStringLiteral("ready")), 1);
    QCOMPARE(flow.f.net->current_room_code, QStringLiteral("ABCD"));
}

void TestLobbyFlows::join_a_duel_room_by_code_and_play_it()
{
    Flow flow;
    QVERIFY(flow.f.started);
    QVERIFY(flow.f.open());
    // A handler rather than a fixed reply, because the answer echoes the code the client sent; the
    // final current_room_code check therefore covers the whole round trip.
    flow.f.server.on(QStringLiteral("join_room"), [&flow](int client, const QVariantMap& frame) {
        flow.f.server.push({{QStringLiteral("type"), QStringLiteral("room_joined")},
                            {QStringLiteral("code"), frame.value(QStringLiteral("code"))},
                            {QStringLiteral("mode"), QStringLiteral("duel")}},
                           client);
    });
    flow.start_on_ready();
    QVERIFY(flow.window->transition()->switch_to(QStringLiteral("multiplayer_lobby")));
    // Spaces and lower case on purpose: " wxyz " must become "WXYZ" in the status text, in the
    // frame sent and in the stored room code.
    flow.find<QLineEdit>(QStringLiteral("CodeInput"))->setText(QStringLiteral(" wxyz "));
    flow.find<QPushButton>(QStringLiteral("JoinButton"))->click();
    QCOMPARE(flow.text(QStringLiteral("StatusLabel")), QStringLiteral("Joining WXYZ..."));
    QVERIFY(pump_until([&] { return flow.text(QStringLiteral("PlayersLabel")) == QLatin1String("Joined room! (2/2)"); }));
    // first() needs a non-empty list; the "Joined room!" label above already proves that the frame
    // reached the server.
    QCOMPARE(flow.f.server.frames_of(QStringLiteral("join_room")).first().value(QStringLiteral("code")).toString(),
             QStringLiteral("WXYZ"));
    flow.find<QPushButton>(QStringLiteral("ReadyButton"))->click();
    QVERIFY(flow.reached_online_match());
    QCOMPARE(flow.f.net->current_room_code, QStringLiteral("WXYZ"));
}

void TestLobbyFlows::signed_in_rumble_start_opens_a_server_match()
{
    Flow flow;
    QVERIFY(flow.f.started);
    QVERIFY(flow.f.open());
    flow.f.server.reply(QStringLiteral("create_room"),
                        QVariantMap{{QStringLiteral("type"), QStringLiteral("room_created")},
                                    {QStringLiteral("code"), QStringLiteral("RUMB")},
                                    {QStringLiteral("mode"), QStringLiteral("rumble")}});
    // Rumble has no ready exchange here: start_game is answered with the round start directly.
    flow.f.server.on(QStringLiteral("start_game"), [&flow](int client, const QVariantMap&) { flow.f.server.push(kRoundStart, client); });
    QVERIFY(flow.window->transition()->switch_to(QStringLiteral("rumble_lobby")));
    // This single click has to lead to both requests, create_room and then start_game; the test
    // presses nothing else.
    flow.find<QPushButton>(QStringLiteral("StartButton"))->click();
    QVERIFY(flow.reached_online_match());
    QCOMPARE(flow.f.server.frames_of(QStringLiteral("create_room")).first().value(QStringLiteral("mode")).toString(),
             QStringLiteral("rumble"));
    QCOMPARE(flow.f.server.count_of(QStringLiteral("start_game")), 1);
    QCOMPARE(flow.f.net->current_mode, QStringLiteral("rumble"));
}

void TestLobbyFlows::rumble_invite_connects_and_opens_a_room()
{
    Flow flow;
    QVERIFY(flow.f.started);
    // open() is not called here, unlike in the tests above: the invite click itself must connect,
    // which is why the button reads "Connecting..." right after it.
    flow.f.net->local_discord_id = QStringLiteral("1001");
    flow.f.server.reply(QStringLiteral("create_room"),
                        QVariantMap{{QStringLiteral("type"), QStringLiteral("room_created")},
                                    {QStringLiteral("code"), QStringLiteral("ABCD")},
                                    {QStringLiteral("mode"), QStringLiteral("rumble")}});
    flow.f.server.http().route("/api/friends", 200,
                               R"({"friends":[{"friend_id":"f1","username":"Ada","is_online":1}]})");
    QVERIFY(flow.window->transition()->switch_to(QStringLiteral("rumble_lobby")));
    auto* invite = flow.find<QPushButton>(QStringLiteral("InviteButton"));
    invite->click();
    QCOMPARE(invite->text(), QStringLiteral("Connecting..."));
    // The text holds a dash outside Latin-1, so it is a QStringLiteral and not a QLatin1String as
    // in the other waits.
    QVERIFY(pump_until([&] { return flow.text(QStringLiteral("StatusLabel")) == QStringLiteral("Room: ABCD — invite friends to join!"); }));
    QCOMPARE(invite->text(), QStringLiteral("Friends"));
    QVERIFY(!flow.find(QStringLiteral("FriendsPanel"))->isHidden());
    // The friend list came from the server, with an Invite button in the room.
    QVERIFY(pump_until([&] { return flow.find<QPushButton>(QStringLiteral("InviteFriendButton")) != nullptr; }));
    flow.find<QPushButton>(QStringLiteral("InviteFriendButton"))->click();
    // The frame still has to travel to the server; without this wait first() below could run on an
    // empty list.
    QVERIFY(flow.f.server.wait_for_frames(QStringLiteral("invite_friend")));
    QCOMPARE(flow.f.server.frames_of(QStringLiteral("invite_friend")).first().value(QStringLiteral("friend_id")).toString(),
             QStringLiteral("f1"));
    // A friend joins the room.
    flow.f.server.push({{QStringLiteral("type"), QStringLiteral("player_joined")},
                        {QStringLiteral("name"), QStringLiteral("Scout")},
                        {QStringLiteral("player_count"), 2}});
    QVERIFY(pump_until([&] { return flow.text(QStringLiteral("StatusLabel")) == QLatin1String("Scout joined! (2/8 players)"); }));
}

void TestLobbyFlows::rumble_invite_with_the_server_refusing_times_out()
{
    Flow flow;
    QVERIFY(flow.f.started);
    flow.f.net->local_discord_id = QStringLiteral("1001");
    // Must be in place before the click, which is what starts the connection attempt.
    flow.f.server.set_admission(LoopbackGameServer::Admission::Refuse);
    QVERIFY(flow.window->transition()->switch_to(QStringLiteral("rumble_lobby")));
    auto* invite = flow.find<QPushButton>(QStringLiteral("InviteButton"));
    invite->click();
    // The limit is raised to 15000 because the lobby's own timeout has to run out before this text
    // appears.
    QVERIFY(pump_until([&] { return flow.text(QStringLiteral("StatusLabel")) == QStringLiteral("Connection timed out — playing solo"); },
                       15000));
    // After the failure the button is back to its first label and enabled, so the player can try
    // again.
    QCOMPARE(invite->text(), QStringLiteral("Invite Friend"));
    QVERIFY(invite->isEnabled());
    QVERIFY(!flow.f.net->ws_connected);
    // Start then plays offline at once.
    flow.find<QPushButton>(QStringLiteral("StartButton"))->click();
    // Checked with no wait: an offline start switches the screen within the click.
    // reached_online_match() would not fit, as it waits for an online match.
    QCOMPARE(flow.window->transition()->current_name(), QStringLiteral("main_board"));
}

void TestLobbyFlows::online_menu_signs_in_and_shows_the_record()
{
    Flow flow;
    QVERIFY(flow.f.started);
    flow.f.net->local_discord_id = QStringLiteral("1001");
    // The path ends in the id set just above, so the two must agree. The five numbers reappear in
    // the label in the order 3, 2, 1, 2, 4.
    flow.f.server.http().route("/api/stats/1001", 200,
                               R"({"stats":{"duel_wins":3,"duel_losses":2,"duel_draws":1,"current_streak":2,"best_streak":4}})");
    QVERIFY(flow.window->transition()->switch_to(QStringLiteral("online_menu")));
    // Read straight after the switch, before the event loop has had a chance to deliver the
    // sign-in.
    QCOMPARE(flow.text(QStringLiteral("StatusLabel")), QStringLiteral("Connecting..."));
    QVERIFY(pump_until([&] { return flow.text(QStringLiteral("StatsLabel")) == QLatin1String("W: 3 | L: 2 | D: 1 | Streak: 2 (Best: 4)"); }));
    QCOMPARE(flow.text(QStringLiteral("StatusLabel")), QStringLiteral("Connected as Tester"));
    QVERIFY(flow.find<QPushButton>(QStringLiteral("DuelButton"))->isEnabled());
    flow.find<QPushButton>(QStringLiteral("RumbleButton"))->click();
    QCOMPARE(flow.window->transition()->current_name(), QStringLiteral("multiplayer_lobby"));
    QCOMPARE(flow.text(QStringLiteral("StatusLabel")), QStringLiteral("Vuruve Di Zir Avize"));
}

// The Q_OBJECT class is defined in a .cpp, so its moc output must be included after it, or its
// meta-object code is missing at link time.
QTEST_MAIN(TestLobbyFlows)
#include "test_lobby_flows.moc"
