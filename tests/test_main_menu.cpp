// The main menu hub: its buttons by identity, card sync and build; the
// online status rows; the Duel wait; the phone insets; the sign-in form's
// replies against a loopback web server; "Play offline" when no server
// answers; the friends panel, invites, the Messages button and its
// overlay; the sandbox banner; and whole flows through the program's
// window: the hub first, a sign-in on the loopback game server, an invite
// into a lobby, and with no server at all an offline match played to its end.

#include "core/base/frame_tick.h"
#include "core/cards/database.h"
#include "core/match/match_manager.h"
#include "core/match_screen/game_manager.h"
#include "core/match_screen/match_end.h"
#include "core/platform_ports.h"
#include "services/network_manager.h"
#include "services/update_flow.h"
#include "support/fake_platform.h"
#include "support/lobby_doubles.h"
#include "support/loopback_game_server.h"
#include "support/loopback_http_server.h"
#include "support/offline_match.h"
#include "support/test_world.h"
#include "ui/app_window.h"
#include "ui/match/main_board.h"
#include "ui/scene_transition.h"
#include "ui/screens/main_menu.h"
#include "ui/screens/main_menu_model.h"
#include "ui/screens/message_overlay.h"
#include "ui/screens/rumble_lobby.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

namespace {

using Rgba = MainMenuModel::Rgba;

// Names that has_screen answers true for on a default Hub. custom_run_config is left out on
// purpose of the tests below: some add it to see where Creative leads when that screen exists.
// Each Hub copies the list, so a test may replace its own copy without touching the others.
const QStringList kScreens{QStringLiteral("rumble_lobby"), QStringLiteral("multiplayer_lobby"),
                           QStringLiteral("main_board"), QStringLiteral("settings_menu"),
                           QStringLiteral("creative_menu")};

// A hub model over a recording server client; nothing is drawn.
struct Hub
{
    // The members are built before this body runs, so the model exists before the world knows the
    // link. That works because the tests call open() later, and open() is where the model reads
    // identity, sync state and page. A test therefore sets further link fields between building
    // the Hub and calling open().
    explicit Hub(bool failed = false, bool synced = true, bool browser = false) : t(3)
    {
        t.w().network = &link;
        link.auth_checked = true;
        link.auth_failed = failed;
        // A failed identity leaves name, id and token at the link's own defaults; later tests rely
        // on such a hub having neither an account id nor a token.
        if (!failed) {
            link.local_username = QStringLiteral("Mira");
            link.local_discord_id = QStringLiteral("310442");
            link.auth_token = QStringLiteral("tok-hub");
        }
        if (browser)
            t.w().page = &page;
        t.w().database->art_sync_done = synced;
        // The lambda reads the screens member at call time, so a test can assign a new list after
        // construction and still have it seen by open() and by button presses. It captures this,
        // which ties the model to this one Hub object.
        model.has_screen = [this](const QString& name) { return screens.contains(name); };
        spy = std::make_unique<QSignalSpy>(&model, &MainMenuModel::scene_requested);
    }
    void open() { model.open(); }
    // Moves the world's frame time forward by s seconds without real waiting, so an 8 s wait or a
    // 30 s pause costs the test nothing.
    void tick(double s) { t.w().frames->tick(s); }
    // Gives the argument of the latest scene_requested, or an empty string when none was emitted.
    // It cannot tell one request from two for the same screen; a test that cares about "no
    // request" checks the spy itself.
    QString last_scene() const { return spy->isEmpty() ? QString() : spy->last().at(0).toString(); }

    // Declaration order matters here: link and model take t.world in their initialisers, so t must
    // come first. Destruction runs the other way, so the spy goes before the model it watches, and
    // the model before the world it uses.
    TestWorld t;
    RecordingLink link{t.world};
    FakePageBridge page;
    QStringList screens = kScreens;
    MainMenuModel model{t.world};
    std::unique_ptr<QSignalSpy> spy;
};

// Shows the hub as a window of 1280x720, laid out and drawn.
bool shown_at_1280x720(QWidget& menu)
{
    // The wait ends with false if the window is not exposed in time, so callers wrap the call in
    // QVERIFY. A real showing is needed because isVisible() on a child stays false until its
    // window is shown, and geometry is settled by the layout at that point.
    menu.resize(1280, 720);
    menu.show();
    return QTest::qWaitForWindowExposed(&menu);
}

// An address where nothing listens: every request gets no reply at all.
QString dead_address()
{
    QTcpServer probe;
    // Without a port argument the system picks a free one. The number has to be read before
    // close(), since a closed server reports port 0; after close() a connection to that port is
    // refused at once instead of hanging.
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. The slots share no members; each builds its own world. The
// environment is shared by the whole process, though, which is why a test that sets
// OSTREVANE_SERVER_URL itself clears it in its last lines.
class TestMainMenu : public QObject
{
    Q_OBJECT
private slots:
    void buttons_by_identity_sync_and_build_data();
    void buttons_by_identity_sync_and_build();
    void card_sync_line();
    void rumble_and_creative_targets();
    void online_status_rows_data();
    void online_status_rows();
    void online_status_events();
    void duel_wait_signed_in_goes_at_once();
    void duel_wait_edge_cases();
    void phone_insets_data();
    void phone_insets();
    void sign_in_replies_data();
    void sign_in_replies();
    void sign_in_success_lifts_the_gate();
    void sign_in_refuses_plain_http_and_empty_fields();
    void enter_in_flight_sends_nothing();
    void play_offline_opens_only_the_offline_roads();
    void friends_captions_data();
    void friends_captions();
    void friends_refresh_counts_open_time_only();
    void friends_in_the_browser_build();
    void friends_panel_holds_its_rows_whole();
    void invites_replace_accept_and_decline();
    void guest_ids_and_messages_button();
    void messages_opens_and_closes_the_overlay();
    void sandbox_banner_data();
    void sandbox_banner();
    void labels_show_server_text_plainly();
    void update_dialog_on_the_hub();
    void window_opens_inside_the_screen_data();
    void window_opens_inside_the_screen();
    void program_opens_on_the_hub_and_signs_in();
    void accepted_invite_opens_the_lobby();
    void no_server_at_all_plays_offline_to_the_end();
};

void TestMainMenu::buttons_by_identity_sync_and_build_data()
{
    // The first three columns are inputs for the Hub constructor, the other five what open() must
    // leave in the model. The row names say which input differs from the ordinary signed-in case.
    QTest::addColumn<bool>("failed");
    QTest::addColumn<bool>("synced");
    QTest::addColumn<bool>("browser");
    QTest::addColumn<bool>("rumble");
    QTest::addColumn<bool>("duel");
    QTest::addColumn<bool>("creative");
    QTest::addColumn<bool>("form");
    QTest::addColumn<QString>("auth_label");
    const QString notice = QStringLiteral("Login Required — Sign in with Discord to play");
    QTest::newRow("signed in, synced") << false << true << false << true << true << true << false << "";
    // Rumble and Duel need both an identity and finished cards, while Creative needs the identity
    // alone. This row separates the two rules: with synced false, Creative is the one button of
    // the three that stays open.
    QTest::newRow("signed in, syncing") << false << false << false << false << false << true << false << "";
    QTest::newRow("failed, native") << true << true << false << false << false << false << true << "";
    QTest::newRow("failed, native, syncing") << true << false << false << false << false << false << true << "";
    // A failed identity in a browser gets a notice in place of the form, since there the player
    // signs in through Discord; native builds get the form and an empty notice.
    QTest::newRow("failed, browser") << true << true << true << false << false << false << false << notice;
    QTest::newRow("signed in, browser") << false << true << true << true << true << true << false << "";
}

void TestMainMenu::buttons_by_identity_sync_and_build()
{
    QFETCH(bool, failed);
    QFETCH(bool, synced);
    QFETCH(bool, browser);
    Hub h(failed, synced, browser);
    h.open();
    // QTEST compares the value with the column named in its second argument for the current row,
    // so the expected columns need no QFETCH. Find Match and the sync line have no column because
    // they follow directly from one input each.
    QTEST(h.model.rumble_enabled, "rumble");
    QTEST(h.model.duel_enabled, "duel");
    QTEST(h.model.creative_enabled, "creative");
    QCOMPARE(h.model.find_match_enabled, !failed);
    QTEST(h.model.login_shown, "form");
    QTEST(h.model.auth_label, "auth_label");
    QCOMPARE(h.model.sync_line_visible, !synced);
    QCOMPARE(h.model.stats_text, QStringLiteral("Runs: 0 | Wins: 0 | Best Round: 0"));
    // first() and not contains: setting the page title has to be the first script the hub runs in
    // the browser page.
    if (browser)
        QVERIFY(h.page.scripts.first().contains(QStringLiteral("document.title='Ostrevane'")));
}

void TestMainMenu::card_sync_line()
{
    // A failed identity while the sync runs: the line goes, the buttons stay shut.
    Hub h(true, false);
    h.open();
    QCOMPARE(h.model.sync_line_text, QStringLiteral("Syncing cards..."));
    // The two numbers are done and total, shown as given: 3 and 48 become "(3/48)". The line
    // starts without a count because no progress has been reported at open.
    h.t.w().database->report_art_sync_progress(3, 48);
    QCOMPARE(h.model.sync_line_text, QStringLiteral("Syncing cards... (3/48)"));
    h.t.w().database->report_art_sync_complete();
    QVERIFY(!h.model.sync_line_visible);
    QVERIFY(!h.model.rumble_enabled);
    QVERIFY(!h.model.duel_enabled);
    // Progress after the end changes nothing.
    h.t.w().database->report_art_sync_progress(4, 48);
    // Without a guard the late report would bring back "Syncing cards... (4/48)" after the end,
    // and nothing would take it away again. The text must stay empty, not just hidden.
    QVERIFY(h.model.sync_line_text.isEmpty());

    Hub signed_in(false, false);
    signed_in.open();
    QVERIFY(!signed_in.model.rumble_enabled);
    // The same completion signal as above, now with a valid identity: the buttons open live,
    // without the hub being opened again.
    signed_in.t.w().database->report_art_sync_complete();
    QVERIFY(signed_in.model.rumble_enabled);
    QVERIFY(signed_in.model.duel_enabled);
}

void TestMainMenu::rumble_and_creative_targets()
{
    Hub h;
    h.open();
    h.model._on_rumble_button_pressed();
    QCOMPARE(h.last_scene(), QStringLiteral("rumble_lobby"));
    h.model._on_creative_button_pressed();
    QCOMPARE(h.last_scene(), QStringLiteral("creative_menu"));

    // Until the rumble lobby is there, Rumble starts the offline match; with
    // neither creative screen, Creative stays shut.
    Hub bare;
    // Set before open(), because open() decides from has_screen whether Creative is enabled.
    // Rumble does not need this: it picks its target when pressed, and falls back to main_board
    // here.
    bare.screens = {QStringLiteral("main_board")};
    bare.open();
    QVERIFY(!bare.model.creative_enabled);
    bare.model._on_rumble_button_pressed();
    QCOMPARE(bare.last_scene(), QStringLiteral("main_board"));

    Hub custom;
    // With creative_menu absent but custom_run_config present, Creative takes the second choice.
    // The first block shows the preference: there creative_menu exists and wins.
    custom.screens = {QStringLiteral("rumble_lobby"), QStringLiteral("custom_run_config")};
    custom.open();
    custom.model._on_creative_button_pressed();
    QCOMPARE(custom.last_scene(), QStringLiteral("custom_run_config"));
}

void TestMainMenu::online_status_rows_data()
{
    // Columns are typed, and Qt Test checks the type of what is streamed in. The alphas below
    // therefore carry the f suffix: a plain 0.9 is a double and does not fit a float column.
    QTest::addColumn<bool>("authenticated");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("browser");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("alpha");
    QTest::addColumn<bool>("friends_button");
    // The rows go down a ladder of states. Signed in beats merely connected, so with both true the
    // text is "Online as Mira" at alpha 0.9. Connected alone gives 0.8, and with no socket the
    // alpha is 0.6 whether or not there is text.
    QTest::newRow("signed in") << true << true << false << false << "● Online as Mira" << 0.9f << true;
    QTest::newRow("connected") << false << true << false << false << "● Connecting..." << 0.8f << true;
    // A browser build with an identity already says "Connecting..." before any socket is open; the
    // native build in the same state shows nothing. The last row shows that a failed identity
    // removes the text in the browser as well.
    QTest::newRow("browser, identity") << false << false << true << false << "● Connecting..." << 0.6f << true;
    QTest::newRow("nothing") << false << false << false << false << "" << 0.6f << false;
    QTest::newRow("failed browser") << false << false << true << true << "" << 0.6f << false;
}

void TestMainMenu::online_status_rows()
{
    QFETCH(bool, authenticated);
    QFETCH(bool, connected);
    QFETCH(bool, browser);
    QFETCH(bool, failed);
    Hub h(failed, true, browser);
    // Both flags are set before open() and no signal is emitted, so this checks how the hub reads
    // a link that was already in that state. The next test covers changes that arrive as signals.
    h.link.ws_connected = connected;
    h.link.is_authenticated = authenticated;
    h.open();
    QTEST(h.model.online_status, "text");
    QTEST(h.model.online_status_color.a, "alpha");
    QTEST(h.model.friends_button_visible, "friends_button");
}

void TestMainMenu::online_status_events()
{
    Hub h;
    h.open();
    // The emits stand in for the network: the signal reaches the model through the connections
    // that open() made. Note the text differs from the opening one: a connected signal gives
    // "Authenticating...", finding the socket open at open() gives "Connecting...".
    emit h.link.connected();
    QCOMPARE(h.model.online_status, QStringLiteral("● Authenticating..."));
    QCOMPARE(h.model.online_status_color, (Rgba{0.8f, 0.7f, 0.3f, 0.8f}));
    // Set before auth_ok is emitted, because the signal carries just the id and the hub takes the
    // count for the caption from the link.
    h.link.total_unread = 2;
    emit h.link.auth_ok(QStringLiteral("310442"));
    QCOMPARE(h.model.online_status, QStringLiteral("● Online as Mira"));
    QCOMPARE(h.model.online_status_color, (Rgba{0.3f, 0.85f, 0.3f, 0.9f}));
    QVERIFY(h.model.friends_button_visible);
    QVERIFY(h.model.messages_button_visible);
    QCOMPARE(h.model.messages_caption, QStringLiteral("Messages (2)"));
    // The panel is opened so that the disconnect below has something to close. A loss of
    // connection has to hide the panel along with its button, or it would stay on screen with
    // nothing left to close it.
    h.model._on_friends_button_pressed();
    QVERIFY(h.model.friends_panel_visible);
    emit h.link.disconnected();
    QCOMPARE(h.model.online_status, QStringLiteral("● Offline"));
    QCOMPARE(h.model.online_status_color, (Rgba{0.5f, 0.45f, 0.35f, 0.5f}));
    QVERIFY(!h.model.friends_button_visible);
    QVERIFY(!h.model.friends_panel_visible);
    QVERIFY(!h.model.messages_button_visible);
    // A closed hub hears nothing more.
    h.model.close();
    emit h.link.auth_ok(QStringLiteral("310442"));
    QCOMPARE(h.model.online_status, QStringLiteral("● Offline"));
}

void TestMainMenu::duel_wait_signed_in_goes_at_once()
{
    Hub h;
    h.link.sign_in(QStringLiteral("Mira"), QStringLiteral("310442"));
    h.open();
    h.model._on_duel_button_pressed();
    QCOMPARE(h.last_scene(), QStringLiteral("multiplayer_lobby"));
    // Already authenticated, so the press skips both the connect call and the wait, and asks for
    // the lobby inside the same call.
    QCOMPARE(h.link.connect_calls, 0);
    QVERIFY(!h.model.duel_waiting());
    // The button reads "Connecting..." and stays shut while the screen fades.
    QCOMPARE(h.model.duel_caption, QStringLiteral("Connecting..."));
    QVERIFY(!h.model.duel_enabled);
    QCOMPARE(h.link.pending_mode, QStringLiteral("duel"));
}

void TestMainMenu::duel_wait_edge_cases()
{
    Hub h;
    // A leftover mode from earlier. The Duel press must overwrite it with "duel", which the check
    // of pending_mode after the press shows.
    h.link.pending_mode = QStringLiteral("rumble");
    h.open();
    // Open but not signed in: one connect call, a wait of 8.0 s.
    h.link.ws_connected = true;
    h.model._on_duel_button_pressed();
    QCOMPARE(h.link.connect_calls, 1);
    QCOMPARE(h.link.pending_mode, QStringLiteral("duel"));
    QVERIFY(h.model.duel_waiting());
    QCOMPARE(h.model.duel_time_left(), 8.0);
    QCOMPARE(h.model.duel_caption, QStringLiteral("Connecting..."));
    QVERIFY(!h.model.duel_enabled);
    h.model._on_duel_button_pressed(); // shut while waiting
    QCOMPARE(h.link.connect_calls, 1);

    // A connection error ends the wait without a message.
    h.tick(3.0);
    emit h.link.connection_error(QStringLiteral("Failed to connect: error 1"));
    QVERIFY(!h.model.duel_waiting());
    QCOMPARE(h.model.duel_caption, QStringLiteral("Duel"));
    QVERIFY(h.model.duel_enabled);
    QVERIFY(h.spy->isEmpty());

    // A second wait has its own 8.0 s: the first one's end changes nothing.
    h.model._on_duel_button_pressed();
    h.tick(6.0); // 9 s after the first press
    QVERIFY(h.model.duel_waiting());
    QCOMPARE(h.link.disconnect_calls, 0);
    h.tick(2.1);
    QVERIFY(!h.model.duel_waiting());
    // A time-out closes the connection once, whereas the connection error before did not call
    // disconnect at all. The count stays the yardstick to the end of the test.
    QCOMPARE(h.link.disconnect_calls, 1);
    QCOMPARE(h.model.duel_caption, QStringLiteral("Duel"));
    QVERIFY(h.model.duel_enabled);
    // An auth_ok after the time-out opens nothing.
    emit h.link.auth_ok(QStringLiteral("310442"));
    QVERIFY(h.spy->isEmpty());

    // auth_ok during a wait goes to the lobby.
    h.model._on_duel_button_pressed();
    emit h.link.auth_ok(QStringLiteral("310442"));
    QCOMPARE(h.last_scene(), QStringLiteral("multiplayer_lobby"));
    // Longer than a whole wait. auth_ok must have ended the countdown, otherwise this tick would
    // time out and disconnect a player who has just signed in, and the count would become 2.
    h.tick(9.0);
    QCOMPARE(h.link.disconnect_calls, 1);
}

void TestMainMenu::phone_insets_data()
{
    // The inset is what the phone reports, the margin what the layout uses after clamping to the
    // range 20 to 50. One row lies below the range, one inside, one above.
    QTest::addColumn<int>("inset");
    QTest::addColumn<int>("margin");
    QTest::newRow("0 gives 20") << 0 << 20;
    QTest::newRow("35 stays") << 35 << 35;
    QTest::newRow("80 gives 50") << 80 << 50;
}

void TestMainMenu::phone_insets()
{
    QFETCH(int, inset);
    QFETCH(int, margin);
    FakePlatform phone;
    phone.platform = QStringLiteral("Android");
    phone.screen = QSize(2400, 1080);
    // Cuts the inset from the left, right and top but not the bottom: with 80 the rectangle starts
    // at 80,80, is 2240 wide and 1000 high, and so ends flush with the lower edge at 1080. That is
    // why no bottom margin is checked.
    phone.safe = QRect(inset, inset, 2400 - 2 * inset, 1080 - inset);
    const PhoneFacts::Insets in = phone.clamped_insets();
    QCOMPARE(in.left, margin);
    QCOMPARE(in.right, margin);
    QCOMPARE(in.top, margin);

    Hub h;
    h.t.w().phone_facts = &phone;
    // The menu is resized but never shown; the rectangles are computed from its size. The phone
    // object is declared before the hub and the menu, so the pointer stored in the world stays
    // valid for as long as they exist.
    MainMenu menu(h.t.world);
    menu.resize(1600, 900);
    // The column hangs from the right edge, so the margin moves it left without changing its
    // width: a margin of 20 gives x from 1300 to 1560, and 50 gives 1270 to 1530. The QRect is
    // built from two corner points, both of which belong to it. The vertical range 300 to 600
    // ignores the margin.
    QCOMPARE(menu.button_column_rect(), QRect(QPoint(1600 - 280 - margin, 300), QPoint(1600 - 20 - margin, 600)));
    QCOMPARE(menu.online_row_rect().topLeft(), QPoint(10 + margin, 10 + margin));
    QCOMPARE(menu.online_row_rect().right(), 1600 - 10 - margin);
    // Changing the platform on the same menu shows that the rectangle is worked out at each call
    // and that the insets count on a phone platform alone: the row moves back to 10,10.
    phone.platform = QStringLiteral("Linux");
    QCOMPARE(menu.online_row_rect().topLeft(), QPoint(10, 10));
}

void TestMainMenu::sign_in_replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("offline");
    // The welcome uses display_name, then username, then nothing, as the first three rows show. A
    // missing name is no failure, but a missing token is, even with status 200, because without
    // one there is nothing to sign in with.
    QTest::newRow("200") << 200 << QByteArray(R"({"token":"tok-t1","user":{"display_name":"Mira","discord_id":"31"}})")
                         << "Welcome, Mira!" << false;
    QTest::newRow("200 username only") << 200 << QByteArray(R"({"token":"tok-t1","user":{"username":"mira_k"}})")
                                       << "Welcome, mira_k!" << false;
    QTest::newRow("200 no name") << 200 << QByteArray(R"({"token":"tok-t1","user":{}})") << "Welcome, !" << false;
    QTest::newRow("200 no token") << 200 << QByteArray(R"({"user":{"username":"x"}})") << "Connection failed (code 200)"
                                  << false;
    QTest::newRow("401 error") << 401 << QByteArray(R"({"error":"Invalid username or password"})")
                               << "Invalid username or password" << false;
    // An error text in the body wins over the hub's own wording for the status. The next row has
    // the same status with an empty body and so gets the fixed text, and a body that is not JSON
    // falls through to the message with the code.
    QTest::newRow("429 with error") << 429 << QByteArray(R"({"error":"Slow down"})") << "Slow down" << false;
    QTest::newRow("429") << 429 << QByteArray("") << "Too many attempts — wait a moment" << false;
    QTest::newRow("500") << 500 << QByteArray("<html>oops</html>") << "Connection failed (code 500)" << false;
    // Status 0 is the test's mark for using an address where nothing listens, and 0 is also the
    // code shown when no reply comes. It is the one row that offers offline play: a server that
    // answers, even with 500, does not.
    QTest::newRow("no reply") << 0 << QByteArray() << "Connection failed (code 0)" << true;
}

void TestMainMenu::sign_in_replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QFETCH(bool, offline);
    LoopbackHttpServer server;
    QVERIFY(server.start());
    server.route("/api/auth/login", status, body);
    qputenv("OSTREVANE_SERVER_URL", (status == 0 ? dead_address() : server.base_url()).toUtf8());
    TestWorld t(3, true);
    NetworkManager* net = t.services->network;
    // Set by hand so that the form appears at open without an identity check having to run first.
    net->auth_checked = true;
    net->auth_failed = true;
    MainMenuModel model(t.world);
    model.open();
    QVERIFY(model.login_shown);
    model._on_login_pressed(QStringLiteral("  mira_k \t"), QStringLiteral("  s3cret "));
    QCOMPARE(model.login_status, QStringLiteral("Signing in..."));
    QCOMPARE(model.login_status_color, (Rgba{0.7f, 0.65f, 0.5f, 1.0f}));
    QVERIFY(!model.login_button_enabled);
    // The reply comes through the event loop, so everything above this line sees the form still
    // sending, and everything below sees the result. QTRY_VERIFY keeps the loop running until the
    // flag drops.
    QTRY_VERIFY(!model.login_sending);
    QCOMPARE(model.login_status, text);
    QCOMPARE(model.offline_offered, offline);
    const bool welcomed = text.startsWith(QLatin1String("Welcome"));
    // After a welcome the button stays shut, as the form is about to go and a second sign-in would
    // be pointless; after any failure in the table it opens again for another try.
    QCOMPARE(model.login_button_enabled, !welcomed);
    QCOMPARE(model.login_status_color, (welcomed ? Rgba{0.3f, 0.85f, 0.3f, 1.0f} : Rgba{0.9f, 0.4f, 0.3f, 1.0f}));
    // In the row without a server the request went elsewhere, so the list may be empty and last()
    // would not be allowed on it.
    if (status != 0) {
        const LoopbackHttpServer::Request& req = server.requests().last();
        QCOMPARE(req.method, QByteArray("POST"));
        QCOMPARE(req.path, QByteArray("/api/auth/login"));
        QVERIFY(req.header("Authorization").isEmpty());
        // The name is trimmed, the password sent exactly as typed.
        QCOMPARE(QJsonDocument::fromJson(req.body).toVariant().toMap(),
                 (QVariantMap{{QStringLiteral("username"), QStringLiteral("mira_k")},
                              {QStringLiteral("password"), QStringLiteral("  s3cret ")}}));
    }
    if (welcomed) {
        QCOMPARE(net->auth_token, QStringLiteral("tok-t1"));
        QVERIFY(!net->auth_failed);
    } else {
        QVERIFY(net->auth_failed);
    }
    // The password never reaches the log.
    for (const QString& line : t.w().log.lines())
        QVERIFY(!line.contains(QLatin1String("s3cret")));
    qunsetenv("OSTREVANE_SERVER_URL");
}

void TestMainMenu::sign_in_success_lifts_the_gate()
{
    // Signed in while the card sync runs: Creative at once, Rumble and Duel
    // once the sync ends; the form goes after 0.5 s and the socket opens.
    Hub h(true, false);
    h.open();
    QVERIFY(h.model.login_shown);
    QSignalSpy closed(&h.model, &MainMenuModel::login_closed);
    // These two lines put the model where a press on Sign in leaves it, and the reply is then
    // handed to the handler directly. No request is sent, so the test has full control of the time
    // that follows.
    h.model.login_sending = true;
    h.model.login_button_enabled = false;
    h.model._on_auth_response(200, R"({"token":"tok-t9","user":{"display_name":"Mira","discord_id":"31"}})");
    QCOMPARE(h.link.auth_token, QStringLiteral("tok-t9"));
    QCOMPARE(h.link.local_username, QStringLiteral("Mira"));
    QCOMPARE(h.link.local_discord_id, QStringLiteral("31"));
    // The name and token are stored at once, but the form stays so the player can read the
    // welcome: 0.4 s is before the 0.5 s limit, 0.4 + 0.2 = 0.6 s is past it. The connect call
    // belongs to that second moment, which the count of 0 here and 1 below pins down.
    h.tick(0.4);
    QVERIFY(h.model.login_shown);
    QCOMPARE(h.link.connect_calls, 0);
    h.tick(0.2);
    QVERIFY(!h.model.login_shown);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(h.link.connect_calls, 1);
    QVERIFY(h.model.creative_enabled);
    QVERIFY(h.model.find_match_enabled);
    // The identity is settled but the sync is not, so the two conditions arrive in the opposite
    // order to the usual one. The gate has to be evaluated again on both events.
    QVERIFY(!h.model.rumble_enabled);
    QVERIFY(!h.model.duel_enabled);
    h.t.w().database->report_art_sync_complete();
    QVERIFY(h.model.rumble_enabled);
    QVERIFY(h.model.duel_enabled);
}

void TestMainMenu::sign_in_refuses_plain_http_and_empty_fields()
{
    LoopbackHttpServer server;
    QVERIFY(server.start());
    Hub h(true);
    h.open();
    // The name is trimmed before the check, so spaces count as empty. The password is tested
    // untrimmed, which the third attempt below shows by getting past this check.
    h.model._on_login_pressed(QStringLiteral("   "), QStringLiteral("x"));
    QCOMPARE(h.model.login_status, QStringLiteral("Enter username and password"));
    h.model._on_login_pressed(QStringLiteral("mira"), QString());
    QCOMPARE(h.model.login_status, QStringLiteral("Enter username and password"));
    QVERIFY(h.model.login_button_enabled);
    // A password made of spaces is a password.
    qputenv("OSTREVANE_SERVER_URL", "http://ostrevane.example");
    h.model._on_login_pressed(QStringLiteral("mira"), QStringLiteral("   "));
    QCOMPARE(h.model.login_status, QStringLiteral("Sign-in needs a secure server: http://ostrevane.example is not https"));
    QCOMPARE(h.model.login_status_color, (Rgba{0.9f, 0.4f, 0.3f, 1.0f}));
    QVERIFY(h.model.login_button_enabled);
    // A refused address counts like an unreachable server: the player could not sign in there
    // anyway, so offline play is offered.
    QVERIFY(h.model.offline_offered);
    qunsetenv("OSTREVANE_SERVER_URL");
}

void TestMainMenu::enter_in_flight_sends_nothing()
{
    LoopbackHttpServer server;
    QVERIFY(server.start());
    server.route("/api/auth/login", LoopbackHttpServer::Reply{401, R"({"error":"no"})", "application/json", 300});
    qputenv("OSTREVANE_SERVER_URL", server.base_url().toUtf8());
    TestWorld t(3, true);
    t.services->network->auth_checked = true;
    t.services->network->auth_failed = true;
    MainMenu menu(t.world);
    menu.resize(1280, 720);
    menu.show();
    auto* name = menu.findChild<QLineEdit*>(QStringLiteral("LoginUsername"));
    auto* password = menu.findChild<QLineEdit*>(QStringLiteral("LoginPassword"));
    QVERIFY(name && password);
    QVERIFY(password->echoMode() == QLineEdit::Password);
    name->setText(QStringLiteral("mira"));
    password->setText(QStringLiteral("hunter22"));
    // keyClick delivers the key straight to the field, so the second Return arrives while the
    // first request is still open. The line edit itself still accepts Enter, so the guard has to
    // be in the sending path and not just in the disabled button.
    QTest::keyClick(password, Qt::Key_Return);
    QTest::keyClick(password, Qt::Key_Return);
    // Waiting for the error text means the first exchange is complete before the requests are
    // counted; a second one sent by mistake would have had time to reach the server.
    QTRY_VERIFY(menu.findChild<QLabel*>(QStringLiteral("LoginStatus"))->text() == QLatin1String("no"));
    QCOMPARE(server.count("/api/auth/login"), 1);
    // Enabled again: Enter sends once more.
    QTest::keyClick(password, Qt::Key_Return);
    QTRY_COMPARE(server.count("/api/auth/login"), 2);
    qunsetenv("OSTREVANE_SERVER_URL");
}

void TestMainMenu::play_offline_opens_only_the_offline_roads()
{
    Hub h(true);
    h.link.pending_invite = InviteRecord{QStringLiteral("Tallow"), {}, QStringLiteral("K7QX"), QStringLiteral("duel")};
    h.open();
    QVERIFY(h.model.invite); // shown over the form until the player chooses
    // The offer is a precondition inside play_offline() itself, not just a matter of showing the
    // button, so this early call must change nothing.
    h.model.play_offline(); // not offered yet: a reachable server keeps the form
    QVERIFY(h.model.login_shown);
    h.model.note_server_unreachable();
    QVERIFY(h.model.offline_offered);
    h.model.play_offline();
    QVERIFY(!h.model.login_shown);
    QVERIFY(h.model.offline);
    // Playing offline does not count as signing in. The identity stays failed, and a separate flag
    // opens the roads that need no server; code that checks for an account still sees none.
    QVERIFY(h.link.auth_failed);
    QVERIFY(h.model.rumble_enabled);
    QVERIFY(!h.model.duel_enabled);
    QVERIFY(!h.model.find_match_enabled);
    QVERIFY(!h.model.friends_button_visible);
    QVERIFY(!h.model.invite);
    // Creative leads to the custom run only, which this build does not have yet.
    QVERIFY(!h.model.creative_enabled);
    h.model._on_duel_button_pressed();
    QCOMPARE(h.link.connect_calls, 0);
    // Called directly, as if an invite still arrived after the choice. Offline there is no way to
    // join a room, so it must be dropped and not kept for later.
    h.model._on_friend_invite_received(QStringLiteral("Brine"), {}, QStringLiteral("ZZ"), QStringLiteral("rumble"));
    QVERIFY(!h.model.invite);
    h.model._on_rumble_button_pressed();
    QCOMPARE(h.last_scene(), QStringLiteral("rumble_lobby"));

    Hub custom(true);
    // Added to the default list, so creative_menu and custom_run_config both exist. Signed in,
    // creative_menu would win; offline, Creative must go to the custom run although the other
    // screen is there.
    custom.screens << QStringLiteral("custom_run_config");
    custom.open();
    custom.model.note_server_unreachable();
    custom.model.play_offline();
    QVERIFY(custom.model.creative_enabled);
    custom.model._on_creative_button_pressed();
    QCOMPARE(custom.last_scene(), QStringLiteral("custom_run_config"));
}

void TestMainMenu::friends_captions_data()
{
    QTest::addColumn<QVariantList>("friends");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("rows");
    // An invalid QVariant leaves its key out of the map, which is how the "missing keys" row is
    // made with {}. The online mark is a number, 0 or 1, as the server's replies in these tests
    // carry it.
    const auto f = [](const QVariant& name, const QVariant& online) {
        QVariantMap m;
        if (name.isValid())
            m.insert(QStringLiteral("username"), name);
        if (online.isValid())
            m.insert(QStringLiteral("is_online"), online);
        return QVariant(m);
    };
    QTest::newRow("three, none online") << QVariantList{f(QStringLiteral("A"), 0), f(QStringLiteral("B"), 0),
                                                        f(QStringLiteral("C"), 0)}
                                        << "Friends (3)" << QStringList{"A off", "B off", "C off"};
    // The caption counts the friends online if there are any, here 2 of 3, and otherwise gives the
    // length of the list, as in "Friends (3)" above. The row order follows the reply; nobody is
    // sorted to the front for being online.
    QTest::newRow("two of three online") << QVariantList{f(QStringLiteral("A"), 1), f(QStringLiteral("B"), 0),
                                                         f(QStringLiteral("C"), 1)}
                                         << "Friends (2 online)" << QStringList{"A on", "B off", "C on"};
    QTest::newRow("none") << QVariantList{} << "Friends (0)" << QStringList{};
    // A friend without a name becomes "Unknown" and still counts as online; one without the online
    // key counts as offline. So one of these two is online.
    QTest::newRow("missing keys") << QVariantList{f({}, 1), f(QStringLiteral("B"), {})} << "Friends (1 online)"
                                  << QStringList{"Unknown on", "B off"};
}

void TestMainMenu::friends_captions()
{
    QFETCH(QVariantList, friends);
    QFETCH(QString, caption);
    QFETCH(QStringList, rows);
    Hub h;
    h.link.replies.insert(QStringLiteral("/api/friends"),
                          {true, QVariantMap{{QStringLiteral("friends"), friends}}});
    h.open();
    h.model._on_friends_button_pressed();
    QTRY_VERIFY(h.model.friends_loaded);
    QCOMPARE(h.model.friends_caption, caption);
    // Flattening the rows to strings lets one comparison cover names, online marks, order and
    // count, and a failure prints readable text.
    QStringList shown;
    for (const MainMenuModel::FriendRow& r : h.model.friends)
        shown << r.name + (r.online ? QStringLiteral(" on") : QStringLiteral(" off"));
    QCOMPARE(shown, rows);
}

void TestMainMenu::friends_refresh_counts_open_time_only()
{
    Hub h;
    h.link.replies.insert(QStringLiteral("/api/friends"), {true, {}});
    h.open();
    // Counts the recorded requests for the friends path alone, so other requests the hub may make
    // do not disturb the numbers.
    const auto refreshes = [&h] { return int(h.link.requests.count(QStringLiteral("/api/friends"))); };
    h.model._on_friends_button_pressed(); // open: refresh at once
    QCOMPARE(refreshes(), 1);
    // The periodic refresh comes after 10 s of open time. These 6 s count, the 30 s spent closed
    // do not, and reopening refreshes at once without resetting the count. So 6.0 + 3.9 = 9.9 is
    // still short, and another 0.2 makes 10.1 and triggers the third request.
    h.tick(6.0);
    h.model._on_friends_button_pressed(); // closed
    h.tick(30.0);
    QCOMPARE(refreshes(), 1);
    h.model._on_friends_button_pressed(); // open again: at once, then 4 s later
    QCOMPARE(refreshes(), 2);
    h.tick(3.9);
    QCOMPARE(refreshes(), 2);
    h.tick(0.2);
    QCOMPARE(refreshes(), 3);
    // The timer has started over, so it holds at most the small rest beyond 10 s.
    QVERIFY(h.model.friend_refresh_timer() < 0.2);

    // Without an account id or token, nothing is asked.
    Hub none(true);
    none.open();
    // Called directly and not through the button, which is hidden here, to show that the method
    // itself checks for an identity before asking.
    none.model._refresh_friends();
    QVERIFY(none.link.requests.isEmpty());
}

void TestMainMenu::friends_in_the_browser_build()
{
    Hub h(false, true, true);
    h.open();
    h.model._on_friends_button_pressed();
    // In the browser the page makes the request: the hub runs a script and the answer turns up
    // later as a page global. No reply signal exists, so the model has to look for the global from
    // time to time.
    QVERIFY(h.page.scripts.last().contains(QStringLiteral("_ovnMenuFriends")));
    QVERIFY(!h.model.friends_loaded);
    // Plays the page's part by storing the answer as JSON text after the request went out. The
    // model finds it after a second: not yet at 0.9 s, but by 1.1 s.
    h.page.globals.insert(QStringLiteral("_ovnMenuFriends"),
                          QStringLiteral(R"({"friends":[{"username":"Tallow","is_online":1}]})"));
    h.tick(0.9);
    QVERIFY(!h.model.friends_loaded);
    h.tick(0.2);
    QVERIFY(h.model.friends_loaded);
    QCOMPARE(h.model.friends_caption, QStringLiteral("Friends (1 online)"));
}

// Three friends on the drawn hub: every row keeps its full height and lies
// inside the panel's border, none over another.
void TestMainMenu::friends_panel_holds_its_rows_whole()
{
    Hub h;
    // Set before the menu is built, so the Friends button is already visible when the hub is
    // drawn.
    h.link.is_authenticated = true;
    QVariantList three;
    for (const QString& name : {QStringLiteral("Tallow"), QStringLiteral("Brine"), QStringLiteral("Cinder")})
        three << QVariantMap{{QStringLiteral("username"), name}, {QStringLiteral("is_online"), name != "Cinder"}};
    h.link.replies.insert(QStringLiteral("/api/friends"), {true, QVariantMap{{QStringLiteral("friends"), three}}});
    // The widget makes and opens its own model on the shared world. h.model stays unopened in the
    // tests that draw a menu; the Hub then just supplies the world and the recording link, and
    // emits on the link reach the widget's model.
    MainMenu menu(h.t.world);
    QVERIFY(shown_at_1280x720(menu));
    auto* button = menu.findChild<QPushButton*>(QStringLiteral("FriendsButton"));
    QVERIFY(button->isVisible());
    button->click();
    auto* panel = menu.findChild<QFrame*>(QStringLiteral("FriendsPanel"));
    QTRY_COMPARE(panel->findChildren<QLabel*>(QStringLiteral("FriendName")).size(), 3);
    QCoreApplication::processEvents(); // the rows' layout settles
    QVERIFY(panel->isVisible());
    const QRect inside = panel->rect().adjusted(2, 2, -2, -2); // within the 2 px border
    // Starts at -1 so that a first row at y 0 would pass. QRect::bottom() is the last row of
    // pixels inside the rectangle, so the strict comparison lets rows touch but fails on an
    // overlap of a single pixel.
    int row_bottom = -1;
    for (QLabel* name : panel->findChildren<QLabel*>(QStringLiteral("FriendName"))) {
        // A label's own position is relative to its direct parent, which may be a row inside the
        // panel, so it is mapped to the panel before the two rectangles are compared.
        const QRect r(name->mapTo(panel, QPoint(0, 0)), name->size());
        QVERIFY2(inside.contains(r), qPrintable(name->text()));
        // Fewer pixels than the size hint would mean the layout has squeezed the row and cut the
        // text, which the containment check alone would not notice.
        QVERIFY2(name->height() >= name->sizeHint().height(), qPrintable(name->text()));
        QVERIFY2(r.top() > row_bottom, qPrintable(name->text()));
        row_bottom = r.bottom();
    }
    for (QLabel* mark : panel->findChildren<QLabel*>(QStringLiteral("FriendMark")))
        QVERIFY(inside.contains(QRect(mark->mapTo(panel, QPoint(0, 0)), mark->size())));
}

void TestMainMenu::invites_replace_accept_and_decline()
{
    Hub h;
    h.open();
    h.link.pending_invite = InviteRecord{QStringLiteral("Tallow"), {}, QStringLiteral("AAAA"), QStringLiteral("duel")};
    emit h.link.friend_invite_received(QStringLiteral("Tallow"), {}, QStringLiteral("AAAA"), QStringLiteral("duel"));
    QCOMPARE(h.model.invite_text, QStringLiteral("Tallow invited you to a duel!"));
    // The link's record still holds the first invite, as nothing here updates it. Accepting below
    // yields BBBB and rumble, so the hub acts on the invite it shows and not on the link's stored
    // one.
    emit h.link.friend_invite_received(QStringLiteral("Brine"), {}, QStringLiteral("BBBB"), QStringLiteral("rumble"));
    QCOMPARE(h.model.invite_text, QStringLiteral("Brine invited you to Vuruve Di Zir Avize!"));
    // Accepting clears the invite in both places, leaves code and mode on the link and asks for
    // the lobby that fits the mode. The code has to be on the link before the lobby opens, as that
    // is where it takes the code from.
    h.model._accept_invite();
    QVERIFY(!h.model.invite);
    QVERIFY(!h.link.pending_invite);
    QCOMPARE(h.link.pending_join_code, QStringLiteral("BBBB"));
    QCOMPARE(h.link.pending_mode, QStringLiteral("rumble"));
    QCOMPARE(h.last_scene(), QStringLiteral("rumble_lobby"));
    QVERIFY(h.link.frames.isEmpty()); // the lobby joins, not the hub

    // A pending invite shows at once at the next opening; Decline clears it.
    Hub next(true, false); // the gates do not hold the pop-up back
    // The mode is left empty here, which the hub treats as a duel, as the text below shows.
    next.link.pending_invite = InviteRecord{QStringLiteral("Cinder"), {}, QStringLiteral("CCCC"), QString()};
    next.open();
    QCOMPARE(next.model.invite_text, QStringLiteral("Cinder invited you to a duel!"));
    next.model._decline_invite();
    QVERIFY(!next.link.pending_invite);
    QVERIFY(!next.model.invite);
    // A second model on the same world, like a later visit to the hub. It would show the invite
    // again if Decline had cleared the first model and not the link's record.
    MainMenuModel again(next.t.world);
    again.open();
    QVERIFY(!again.invite);
}

void TestMainMenu::guest_ids_and_messages_button()
{
    Hub h;
    h.link.local_discord_id = QStringLiteral("guest_4411");
    h.link.total_unread = 0;
    h.open();
    QVERIFY(h.model.messages_button_visible); // a token or an id at open
    QCOMPARE(h.model.messages_caption, QStringLiteral("Messages"));
    // Hidden by hand first, so that the check after auth_ok can tell a button left alone from one
    // switched on. For an ordinary id, auth_ok shows it; for an id starting with guest_ it must
    // not.
    h.model.friends_button_visible = false;
    emit h.link.auth_ok(QStringLiteral("guest_4411"));
    QVERIFY(!h.model.friends_button_visible);
    emit h.link.disconnected();
    QVERIFY(!h.model.messages_button_visible);
    // The caption follows the counts while hidden.
    h.link.total_unread = 5;
    emit h.link.unread_counts_updated({{QStringLiteral("9"), 5}});
    QCOMPARE(h.model.messages_caption, QStringLiteral("Messages (5)"));

    Hub none(true);
    none.open();
    QVERIFY(!none.model.messages_button_visible);
}

// Messages on the drawn hub opens the direct-message overlay over the whole
// hub, and the next press closes it; the hub keeps one overlay.
void TestMainMenu::messages_opens_and_closes_the_overlay()
{
    Hub h;
    h.link.total_unread = 2;
    MainMenu menu(h.t.world);
    QVERIFY(shown_at_1280x720(menu));
    auto* button = menu.findChild<QPushButton*>(QStringLiteral("MessagesButton"));
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Messages (2)"));
    // The overlay is created by the first press, not with the hub.
    QVERIFY(!menu.findChild<MessageOverlay*>());
    button->click();
    auto* overlay = menu.findChild<MessageOverlay*>();
    QVERIFY(overlay);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->geometry(), menu.rect());
    QVERIFY(h.link.requests.contains(QStringLiteral("/api/messages/unread")));
    emit h.link.unread_counts_updated({}); // the hub redraws under the open overlay
    // A press anywhere on the hub lands on the overlay: nothing of the hub lies over it.
    for (const QPoint& at : {menu.rect().center(), QPoint(40, 30), QPoint(1240, 700)}) {
        QWidget* hit = menu.childAt(at);
        QVERIFY(hit == overlay || overlay->isAncestorOf(hit));
    }
    // click() presses the button from code although the overlay covers it; a mouse press at that
    // place would land on the overlay. Closing hides the overlay, and the next press shows the
    // same object again, which the count of 1 confirms.
    button->click();
    QVERIFY(!overlay->isVisible());
    button->click();
    QVERIFY(overlay->isVisible());
    QCOMPARE(menu.findChildren<MessageOverlay*>().size(), 1);

    // Signed out there is no button, and a press that still comes opens nothing.
    Hub none(true);
    MainMenu signed_out(none.t.world);
    QVERIFY(signed_out.findChild<QPushButton*>(QStringLiteral("MessagesButton"))->isHidden());
    // Goes past the hidden button to the model's slot, so the refusal must come from behind the
    // button and not from its being hidden.
    signed_out.model()->_on_messages_button_pressed();
    QVERIFY(!signed_out.findChild<MessageOverlay*>());
}

void TestMainMenu::sandbox_banner_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("signed_in");
    QTest::addColumn<bool>("invite");
    QTest::newRow("no sandbox") << "" << true << false;
    QTest::newRow("sandbox, signed in") << "s1" << true << false;
    QTest::newRow("sandbox, sign-in form") << "s1" << false << false;
    QTest::newRow("sandbox, invite over the form") << "s1" << false << true;
}

// While a sandbox card set is loaded, a strip from y 58 to 86 across the
// hub says so above every other layer (the sign-in form and an invite
// too) and lets presses through to what lies under it.
void TestMainMenu::sandbox_banner()
{
    QFETCH(QString, session);
    QFETCH(bool, signed_in);
    QFETCH(bool, invite);
    Hub h(!signed_in);
    h.t.w().database->sandbox_session_id = session;
    MainMenu menu(h.t.world);
    QVERIFY(shown_at_1280x720(menu));
    // The invite arrives after the hub is on screen. A pop-up that raises itself when shown would
    // end up over the strip, so this row fails if the strip is not kept on top at that moment too.
    if (invite)
        emit h.link.friend_invite_received(QStringLiteral("Tallow"), {}, QStringLiteral("K"), QStringLiteral("duel"));
    auto* banner = menu.findChild<QWidget*>(QStringLiteral("SandboxBanner"));
    QCOMPARE(banner->isVisible(), !session.isEmpty());
    if (session.isEmpty())
        return;
    QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("SandboxLabel"))->text(), QStringLiteral("SANDBOX TESTING MODE"));
    // The height is 28 because the strip runs from 58 up to, but not including, 86. Its width is
    // that of the window.
    QCOMPARE(banner->geometry(), QRect(0, 58, 1280, 28));
    QCOMPARE(menu.findChild<QWidget*>(QStringLiteral("LoginOverlay"))->isVisible(), !signed_in);
    QCOMPARE(menu.findChild<QWidget*>(QStringLiteral("InvitePopup"))->isVisible(), invite);
    // Stacked over every other shown layer of the hub.
    QWidget* top = nullptr;
    // Qt keeps child widgets in stacking order, with the topmost last, and raise() moves a widget
    // to the end. The last visible one in the loop is therefore the one drawn over the others.
    for (QObject* child : menu.children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isVisible())
            top = w;
    QCOMPARE(top, banner);
    // A press on the strip reaches the hub's layer under it.
    QWidget* hit = menu.childAt(QPoint(640, 72));
    QVERIFY(hit);
    QVERIFY(hit != banner && !banner->isAncestorOf(hit));
}

void TestMainMenu::labels_show_server_text_plainly()
{
    Hub h;
    h.link.is_authenticated = true;
    // A name that would turn bold if read as markup. A QLabel guesses the format by default, so
    // text from the server must be set on labels forced to plain text.
    h.link.local_username = QStringLiteral("<b>Mira</b>");
    MainMenu menu(h.t.world);
    emit h.link.friend_invite_received(QStringLiteral("<img src=x>"), {}, QStringLiteral("K"), QStringLiteral("duel"));
    for (const char* name : {"OnlineStatus", "InviteText", "VersionLabel", "StatsLabel", "LoginStatus", "AuthLabel"}) {
        auto* label = menu.findChild<QLabel*>(QString::fromLatin1(name));
        QVERIFY2(label, name);
        // The format is checked and not just the text, because text() gives back the string with
        // its tags however the label draws it.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("OnlineStatus"))->text(), QStringLiteral("● Online as <b>Mira</b>"));
    QVERIFY(menu.findChild<QPushButton*>(QStringLiteral("FindMatchButton"))->isHidden());
}

void TestMainMenu::update_dialog_on_the_hub()
{
    LoopbackHttpServer server;
    QVERIFY(server.start());
    // The two versions differ so the test can tell which goes where: the label shows the full one,
    // the dialog speaks of the short one.
    server.route("/api/health", 200, R"({"version":"1.6.0","full_version":"1.6.0-b2"})");
    qputenv("OSTREVANE_SERVER_URL", server.base_url().toUtf8());
    TestWorld t(3, true);
    t.services->network->auth_checked = true;
    t.services->network->auth_token = QStringLiteral("tok-hub");
    FakePlatform os;
    t.w().update_platform = &os;
    t.w().phone_facts = &os;
    // Each round builds a new hub on the same world. That the dialog appears again in the second
    // round is the proof that Later was not remembered.
    for (const QString& answer : {QStringLiteral("UpdateLater"), QStringLiteral("UpdateConfirm")}) {
        MainMenu menu(t.world);
        menu.resize(1280, 720);
        QTRY_VERIFY(menu.findChild<QWidget*>(QStringLiteral("UpdateDialog")));
        QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("VersionLabel"))->text(), QStringLiteral("v1.6.0-b2 // Engine V1"));
        QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("UpdateText"))->text(), UpdateFlow::update_dialog_text("1.6.0"));
        QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("UpdateText"))->textFormat(), Qt::PlainText);
        menu.findChild<QPushButton*>(answer)->click();
        QTRY_VERIFY(!menu.findChild<QWidget*>(QStringLiteral("UpdateDialog")));
    }
    // Later remembers nothing; Update on this platform opens the archive's address.
    QCOMPARE(os.calls, QStringList{QStringLiteral("open ") + server.base_url() + UpdateFlow::WINDOWS_ZIP_PATH});

    // On Windows the overlay covers the hub while the installation runs.
    os.platform = QStringLiteral("Windows");
    // Temporary folder and program path both point into the test's own data directory, so the
    // installation steps have no real program to touch.
    os.temp = t.data_dir.path();
    os.executable = t.data_dir.filePath(QStringLiteral("ostrevane.exe"));
    MainMenu menu(t.world);
    menu.resize(1280, 720);
    // Both spies have to exist before the click, since the overlay signal is emitted during it:
    // the count is read right after, with no event loop in between.
    QSignalSpy shown(menu.updates(), &UpdateFlow::overlay_shown);
    QSignalSpy removed(menu.updates(), &UpdateFlow::overlay_removed);
    QTRY_VERIFY(menu.findChild<QWidget*>(QStringLiteral("UpdateDialog")));
    menu.findChild<QPushButton*>(QStringLiteral("UpdateConfirm"))->click();
    QCOMPARE(shown.size(), 1);
    QVERIFY(menu.findChild<QWidget*>(QStringLiteral("UpdateOverlay")));
    QCOMPARE(menu.findChild<QLabel*>(QStringLiteral("UpdateOverlayTitle"))->text(), QStringLiteral("UPDATING..."));
    QTRY_COMPARE(removed.size(), 1); // both downloads answer 404
    // The dialog and the overlay may be deleted a moment after they are closed, so their absence
    // is waited for and not asserted at once.
    QTRY_VERIFY(!menu.findChild<QWidget*>(QStringLiteral("UpdateOverlay")));
    qunsetenv("OSTREVANE_SERVER_URL");
}

void TestMainMenu::window_opens_inside_the_screen_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("opened");
    QTest::newRow("a large screen") << QSize(1920, 1080) << QSize(1600, 900);
    QTest::newRow("the size itself") << QSize(1600, 900) << QSize(1600, 900);
    QTest::newRow("a laptop screen") << QSize(1366, 728) << QSize(1366, 728);
    QTest::newRow("a small screen") << QSize(1280, 720) << QSize(1280, 720);
    // Width and height are limited separately: 2560 leaves the full 1600, while 860 cuts the
    // height below 900. The shape of the window is not preserved.
    QTest::newRow("wide but short, a bar below") << QSize(2560, 860) << QSize(1600, 860);
    // A default QSize is -1 by -1, so taking the smaller value would give a negative window. An
    // invalid size has to mean "no limit".
    QTest::newRow("the screen unknown") << QSize() << QSize(1600, 900);
}

// The window opens at 1600x900, and never larger than the screen's free
// area: a window wider or taller than a laptop's screen would cut the
// match screen's right bar or its hand off.
void TestMainMenu::window_opens_inside_the_screen()
{
    QFETCH(QSize, available);
    QFETCH(QSize, opened);
    QCOMPARE(AppWindow::opening_size(available), opened);
}

void TestMainMenu::program_opens_on_the_hub_and_signs_in()
{
    LoopbackGameServer server;
    QVERIFY(server.start());
    // The routes are in place before the services start, because the version check and the sign-in
    // both go to this server.
    server.http().route("/api/auth/login",
                        200, R"({"token":"tok-fresh","user":{"display_name":"Mira","discord_id":"310442"}})");
    server.http().route("/api/health", 200, R"({"version":"1.5.4"})");
    TestWorld t(3, true);
    t.services->start();
    AppWindow window(t.world);
    window.resize(1600, 900);
    window.open_first_screen();
    QCOMPARE(window.transition()->current_name(), QStringLiteral("main_menu"));
    auto* menu = qobject_cast<MainMenu*>(window.transition()->current_screen());
    QVERIFY(menu);
    QVERIFY(menu->model()->login_shown);
    auto* rumble = menu->findChild<QPushButton*>(QStringLiteral("RumbleButton"));
    QVERIFY(!rumble->isEnabled());
    menu->findChild<QLineEdit*>(QStringLiteral("LoginUsername"))->setText(QStringLiteral("mira"));
    menu->findChild<QLineEdit*>(QStringLiteral("LoginPassword"))->setText(QStringLiteral("hunter22"));
    menu->findChild<QPushButton*>(QStringLiteral("LoginButton"))->click();
    QVERIFY(pump_until([menu] { return menu->model()->login_status == QLatin1String("Welcome, Mira!"); }));
    // Steps past the 0.5 s for which the welcome stays on the form; closing the form is also what
    // makes the hub open the socket awaited below.
    t.w().frames->tick(0.6);
    QVERIFY(!menu->model()->login_shown);
    // The socket opens and the server signs the player in.
    QVERIFY(pump_until([&t] { return t.services->network->is_authenticated; }));
    QCOMPARE(menu->findChild<QLabel*>(QStringLiteral("OnlineStatus"))->text(), QStringLiteral("● Online as Mira"));
    // Rumble and Duel open once the art sync has ended (the server has no art).
    QVERIFY(pump_until([&t] { return t.w().database->art_sync_done; }));
    QVERIFY(rumble->isEnabled());
    QVERIFY(menu->findChild<QPushButton*>(QStringLiteral("DuelButton"))->isEnabled());
    // This reply has no full_version, so the label falls back to version.
    QCOMPARE(menu->findChild<QLabel*>(QStringLiteral("VersionLabel"))->text(), QStringLiteral("v1.5.4 // Engine V1"));
}

void TestMainMenu::accepted_invite_opens_the_lobby()
{
    LoopbackGameServer server;
    QVERIFY(server.start());
    TestWorld t(3, true);
    NetworkManager* net = t.services->network;
    // Stores an identity as an earlier sign-in would have, so the hub opens without the form.
    net->save_auth(QStringLiteral("tok-hub"), QStringLiteral("Mira"), QStringLiteral("310442"));
    AppWindow window(t.world);
    window.resize(1600, 900);
    window.open_first_screen();
    net->connect_to_server();
    QVERIFY(pump_until([net] { return net->is_authenticated; }));
    // The frame carries no mode, like an invite with an empty one, and the pop-up accordingly
    // speaks of a duel.
    server.push({{QStringLiteral("type"), QStringLiteral("friend_invite")},
                 {QStringLiteral("from_name"), QStringLiteral("Tallow")},
                 {QStringLiteral("room_code"), QStringLiteral("K7QX")}});
    auto* menu = qobject_cast<MainMenu*>(window.transition()->current_screen());
    QVERIFY(pump_until([menu] { return !menu->findChild<QWidget*>(QStringLiteral("InvitePopup"))->isHidden(); }));
    QCOMPARE(menu->findChild<QLabel*>(QStringLiteral("InviteText"))->text(), QStringLiteral("Tallow invited you to a duel!"));
    menu->findChild<QPushButton*>(QStringLiteral("InviteAccept"))->click();
    // The scene changes after a fade, so the name is polled. From here the test asks the window
    // and the server, and no longer uses the menu pointer, whose screen has been replaced.
    QVERIFY(pump_until([&window] { return window.transition()->current_name() == QLatin1String("multiplayer_lobby"); }));
    // The lobby took the code and asked the server to join it.
    QVERIFY(server.wait_for_frames(QStringLiteral("join_room")));
    // The lobby must clear the code once used, or the next visit to it would try to join the same
    // room again.
    QCOMPARE(net->pending_join_code, QString());
}

void TestMainMenu::no_server_at_all_plays_offline_to_the_end()
{
    qputenv("OSTREVANE_SERVER_URL", dead_address().toUtf8());
    qputenv("OSTREVANE_WS_URL", (dead_address().replace(QStringLiteral("http"), QStringLiteral("ws")) +
                                 QStringLiteral("/ws")).toUtf8());
    TestWorld t(5, true);
    t.services->start();
    AppWindow window(t.world);
    window.resize(1600, 900);
    window.open_first_screen();
    auto* menu = qobject_cast<MainMenu*>(window.transition()->current_screen());
    QVERIFY(menu);
    QVERIFY(menu->model()->login_shown);
    // findChild() also finds hidden widgets, so the button can be fetched now and watched until it
    // appears.
    auto* offline = menu->findChild<QPushButton*>(QStringLiteral("PlayOfflineButton"));
    // The version check finds no server: "Play offline" appears.
    QVERIFY(pump_until([offline] { return !offline->isHidden(); }));
    // A sign-in attempt fails the same way and leaves the choice there.
    menu->findChild<QLineEdit*>(QStringLiteral("LoginUsername"))->setText(QStringLiteral("mira"));
    menu->findChild<QLineEdit*>(QStringLiteral("LoginPassword"))->setText(QStringLiteral("hunter22"));
    menu->findChild<QPushButton*>(QStringLiteral("LoginButton"))->click();
    QVERIFY(pump_until([menu] { return menu->model()->login_status == QLatin1String("Connection failed (code 0)"); }));
    QVERIFY(!offline->isHidden());
    offline->click();
    QVERIFY(menu->findChild<QWidget*>(QStringLiteral("LoginOverlay"))->isHidden());
    auto* rumble = menu->findChild<QPushButton*>(QStringLiteral("RumbleButton"));
    // Choosing offline lifts the identity gate, but Rumble still needs the card sync to be over,
    // so the button may open a little later. The sync has to end even when no server answers, or
    // this wait would fail.
    QVERIFY(pump_until([rumble] { return rumble->isEnabled(); }));
    QVERIFY(!menu->findChild<QPushButton*>(QStringLiteral("DuelButton"))->isEnabled());
    rumble->click();
    QVERIFY(pump_until([&window] { return window.transition()->current_name() == QLatin1String("rumble_lobby"); }));
    auto* lobby = qobject_cast<RumbleLobby*>(window.transition()->current_screen());
    QVERIFY(lobby);
    lobby->findChild<QPushButton*>(QStringLiteral("StartButton"))->click();
    QVERIFY(pump_until([&window] { return window.transition()->current_name() == QLatin1String("main_board"); }));
    auto* board = qobject_cast<MainBoard*>(window.transition()->current_screen());
    QVERIFY(board);
    MatchManager* match = t.w().match;
    // The match starts after the board is on screen, so the first round is waited for before the
    // game manager is used.
    QTRY_VERIFY(match->current_round >= 1);
    GameManager* gm = board->gm();
    QVERIFY(!gm->is_online);
    play_offline_match_to_end(t, gm);
    QVERIFY(match->is_game_over());
    // Placements count from 1, so a value of at least 1 shows that the human player was given a
    // final place and the match did not merely stop.
    QVERIFY(match->get_human()->placement >= 1);
    qunsetenv("OSTREVANE_SERVER_URL");
    qunsetenv("OSTREVANE_WS_URL");
}

QTEST_MAIN(TestMainMenu)
#include "test_main_menu.moc"
