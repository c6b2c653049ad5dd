// The online menu: connecting and signing in, its states and colours, the
// guest rule, the duel statistics from the client's own request and from
// the hosting page, and the choice of mode.
#include "core/base/frame_tick.h"
#include "support/lobby_doubles.h"
#include "support/test_world.h"
#include "ui/screens/online_menu.h"
#include "ui/screens/online_menu_model.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The screen is built in open(), not in the constructor, so a test can set the link's name,
// sign-in, mode or page bridge before the menu first reads them. Until open() has run, screen and
// spy are null and the helpers that use them must not be called.
struct Menu
{
    Menu() { t.w().network = &link; }
    void open()
    {
        // The spy is attached after construction, so a scene request made inside the menu's
        // constructor would not be recorded.
        screen = std::make_unique<OnlineMenu>(t.world);
        spy = std::make_unique<QSignalSpy>(screen.get(), &OnlineMenu::scene_requested);
    }
    OnlineMenuModel* m() { return screen->model(); }
    // findChild matches the widget's object name and returns null when there is none, so renaming
    // a label in the screen makes this dereference a null pointer.
    QString text(const QString& name) { return screen->findChild<QLabel*>(name)->text(); }
    // True when both mode buttons can be pressed; one disabled button is enough to make it false.
    bool modes_enabled()
    {
        const bool duel = screen->findChild<QPushButton*>(QStringLiteral("DuelButton"))->isEnabled();
        const bool rumble = screen->findChild<QPushButton*>(QStringLiteral("RumbleButton"))->isEnabled();
        return duel && rumble;
    }
    // Time moves by hand here: the menu's delays advance by s seconds at once, without real
    // waiting.
    void tick(double s) { t.w().frames->tick(s); }

    // Order matters: link is constructed from t.world, and screen uses both. Destruction runs in
    // reverse, so the spy and the menu go before the link and the world they refer to.
    TestWorld t{3};
    RecordingLink link{t.world};
    std::unique_ptr<OnlineMenu> screen;
    std::unique_ptr<QSignalSpy> spy;
};

// Builds a record with its five keys; stats(3, 2, 1, 2, 4) is shown as "W: 3 | L: 2 | D: 1 |
// Streak: 2 (Best: 4)".
QVariantMap stats(int w, int l, int d, int cur, int best)
{
    return {{QStringLiteral("duel_wins"), w}, {QStringLiteral("duel_losses"), l}, {QStringLiteral("duel_draws"), d},
            {QStringLiteral("current_streak"), cur}, {QStringLiteral("best_streak"), best}};
}

} // namespace

// Qt Test runs a slot ending in _data first to build a table, then runs the slot of the same name
// without the suffix once for each row.
class TestOnlineMenu : public QObject
{
    Q_OBJECT

private slots:
    void connecting_signing_in_and_failing();
    void already_signed_in_shows_at_once();
    void guests_see_the_hint_and_no_request_data();
    void guests_see_the_hint_and_no_request();
    void native_statistics_data();
    void native_statistics();
    void browser_statistics_read_twice_data();
    void browser_statistics_read_twice();
    void choices_set_the_mode_before_the_lobby();
};

void TestOnlineMenu::connecting_signing_in_and_failing()
{
    Menu m;
    // Name and id are known but nobody is signed in yet, so the menu has to start the connection
    // itself, and the name must not show before auth_ok.
    m.link.local_username = QStringLiteral("Mira");
    m.link.local_discord_id = QStringLiteral("77");
    m.open();
    QCOMPARE(m.text(QStringLiteral("StatusLabel")), QStringLiteral("Connecting..."));
    QCOMPARE(m.m()->status_color, OnlineMenuModel::StatusColor::Connecting);
    QCOMPARE(OnlineMenuModel::status_rgb(m.m()->status_color), QStringLiteral("#998c73"));
    QCOMPARE(m.link.connect_calls, 1);
    QVERIFY(!m.modes_enabled());
    emit m.link.connected();
    QCOMPARE(m.text(QStringLiteral("StatusLabel")), QStringLiteral("Authenticating..."));
    // The text has moved on to authenticating while the colour stays the same: one colour covers
    // both waiting steps.
    QCOMPARE(m.m()->status_color, OnlineMenuModel::StatusColor::Connecting);
    emit m.link.auth_ok(QStringLiteral("77"));
    QCOMPARE(m.text(QStringLiteral("StatusLabel")), QStringLiteral("Connected as Mira"));
    QCOMPARE(m.m()->status_color, OnlineMenuModel::StatusColor::SignedIn);
    QVERIFY(m.modes_enabled());
    QCOMPARE(m.text(QStringLiteral("StatsLabel")), QStringLiteral("Loading stats..."));
    // The sign-in triggers one request, built from the id 77. No reply is given in this test, so
    // the label stays at its loading text.
    QCOMPARE(m.link.requests, QStringList{QStringLiteral("/api/stats/77")});
    emit m.link.disconnected();
    QCOMPARE(m.text(QStringLiteral("StatusLabel")), QStringLiteral("Disconnected"));
    QCOMPARE(OnlineMenuModel::status_rgb(m.m()->status_color), QStringLiteral("#cc4d4d"));
    QVERIFY(!m.modes_enabled());
    emit m.link.connection_error(QStringLiteral("Login required"));
    QCOMPARE(m.text(QStringLiteral("StatusLabel")), QStringLiteral("Error: Login required"));
    QVERIFY(!m.modes_enabled());
    // A later sign-in is still handled.
    emit m.link.auth_ok(QStringLiteral("77"));
    QVERIFY(m.modes_enabled());
    QCOMPARE(m.link.connect_calls, 1); // it never reconnects by itself
}

void TestOnlineMenu::already_signed_in_shows_at_once()
{
    Menu m;
    // Signing in before open() means no signal will arrive later; the menu has to read the link's
    // state while it is being built.
    m.link.sign_in(QStringLiteral("Mira"), QStringLiteral("77"));
    m.open();
    QCOMPARE(m.text(QStringLiteral("StatusLabel")), QStringLiteral("Connected as Mira"));
    QVERIFY(m.modes_enabled());
    QCOMPARE(m.link.connect_calls, 0);
    // Connected but not yet signed in: it waits for the sign-in.
    Menu n;
    // Only the socket flag is set. The text is still "Connecting..." because "Authenticating..."
    // comes with the connected signal, which is not emitted here.
    n.link.ws_connected = true;
    n.link.local_username = QStringLiteral("Mira");
    n.open();
    QCOMPARE(n.text(QStringLiteral("StatusLabel")), QStringLiteral("Connecting..."));
    QVERIFY(!n.modes_enabled());
}

// Three names count as a guest: an empty one, "Guest" and "LocalPlayer".
void TestOnlineMenu::guests_see_the_hint_and_no_request_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("Guest") << "Guest";
    QTest::newRow("native guest") << "LocalPlayer";
}

void TestOnlineMenu::guests_see_the_hint_and_no_request()
{
    QFETCH(QString, name);
    Menu m;
    m.link.sign_in(name, QString());
    m.open();
    QCOMPARE(m.text(QStringLiteral("StatusLabel")), QStringLiteral("Connected (Guest)"));
    QCOMPARE(m.text(QStringLiteral("StatsLabel")), QStringLiteral("Log in via Discord on the website for stat tracking"));
    QVERIFY(m.link.requests.isEmpty());
    // Being a guest costs the statistics, not the play: both modes stay open.
    QVERIFY(m.modes_enabled());
}

void TestOnlineMenu::native_statistics_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVariantMap>("reply");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("line");
    QTest::newRow("a record") << "77" << true << QVariantMap{{QStringLiteral("stats"), stats(3, 2, 1, 2, 4)}}
                              << "/api/stats/77" << "W: 3 | L: 2 | D: 1 | Streak: 2 (Best: 4)";
    // A stats map that is present but empty counts as a record, with 0 for each missing number.
    // The next row lacks the stats key itself and gets the "no matches" text instead.
    QTest::newRow("an empty record") << "77" << true << QVariantMap{{QStringLiteral("stats"), QVariantMap()}}
                                     << "/api/stats/77" << "W: 0 | L: 0 | D: 0 | Streak: 0 (Best: 0)";
    QTest::newRow("no stats key") << "77" << true << QVariantMap{} << "/api/stats/77" << "No matches played yet";
    QTest::newRow("failed") << "77" << false << QVariantMap{} << "/api/stats/77" << "No matches played yet";
    // An empty id is replaced by "unknown", so the path keeps its last segment.
    QTest::newRow("no id") << "" << true << QVariantMap{{QStringLiteral("stats"), stats(1, 0, 0, 1, 1)}}
                           << "/api/stats/unknown" << "W: 1 | L: 0 | D: 0 | Streak: 1 (Best: 1)";
    // The slash becomes %2F and the space %20, so the id stays a single path segment and its ".."
    // cannot climb to another path.
    QTest::newRow("id is percent-encoded") << "a/../b c" << true << QVariantMap{} << "/api/stats/a%2F..%2Fb%20c"
                                           << "No matches played yet";
}

void TestOnlineMenu::native_statistics()
{
    QFETCH(QString, id);
    QFETCH(bool, ok);
    QFETCH(QVariantMap, reply);
    QFETCH(QString, path);
    QFETCH(QString, line);
    Menu m;
    m.link.sign_in(QStringLiteral("Mira"), id);
    m.open();
    QCOMPARE(m.link.requests, QStringList{path});
    QVERIFY(m.link.reply(path, ok, reply));
    QCOMPARE(m.text(QStringLiteral("StatsLabel")), line);
}

void TestOnlineMenu::browser_statistics_read_twice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("at_first_read");
    QTest::addColumn<QString>("at_second_read");
    QTest::newRow("a record") << "{\"duel_wins\":3,\"duel_losses\":2,\"duel_draws\":1,\"current_streak\":2,\"best_streak\":4}"
                              << "W: 3 | L: 2 | D: 1 | Streak: 2 (Best: 4)" << "W: 3 | L: 2 | D: 1 | Streak: 2 (Best: 4)";
    // Without duel_wins the first read is not taken as final and the label keeps loading. The
    // second read accepts what is there and counts the missing wins as 0.
    QTest::newRow("no wins key yet") << "{\"duel_losses\":5}" << "Loading stats..." << "W: 0 | L: 5 | D: 0 | Streak: 0 (Best: 0)";
    // Unlike the native reply, an empty object here ends as no matches, not as a row of zeros.
    QTest::newRow("empty object") << "{}" << "Loading stats..." << "No matches played yet";
    QTest::newRow("not stored") << "" << "Loading stats..." << "No matches played yet";
    QTest::newRow("not json") << "oops" << "Loading stats..." << "No matches played yet";
}

void TestOnlineMenu::browser_statistics_read_twice()
{
    QFETCH(QString, stored);
    QFETCH(QString, at_first_read);
    QFETCH(QString, at_second_read);
    Menu m;
    FakePageBridge page;
    m.t.w().page = &page;
    // An empty cell leaves the global out altogether, which differs from storing an empty string.
    if (!stored.isEmpty())
        page.globals.insert(QStringLiteral("_ovnPlayerStats"), stored);
    // The id is 7"7' with both kinds of quote. Inside the double-quoted literal the first needs a
    // backslash and the apostrophe does not.
    m.link.sign_in(QStringLiteral("Mira"), QStringLiteral("7\"7'"));
    m.open();
    QVERIFY(m.link.requests.isEmpty());
    // The id enters the script only as a string literal, encoded for the path.
    QVERIFY(page.scripts.first().contains(QStringLiteral("var id=\"7\\\"7'\";")));
    QVERIFY(page.scripts.first().contains(QStringLiteral("encodeURIComponent(id)")));
    // The first read is due at 1.5 s: nothing has been read at 1.4 s, and the next 0.1 s brings
    // it. One more second, at 2.5 s, reaches the second read.
    m.tick(1.4);
    QCOMPARE(page.reads(), 0);
    m.tick(0.1);
    QCOMPARE(m.text(QStringLiteral("StatsLabel")), at_first_read);
    m.tick(1.0);
    QCOMPARE(m.text(QStringLiteral("StatsLabel")), at_second_read);
    // Equal texts mean that the first read already settled the label, so no second read may
    // follow; that is the full record's row.
    QCOMPARE(page.reads(), at_first_read == at_second_read ? 1 : 2);
}

void TestOnlineMenu::choices_set_the_mode_before_the_lobby()
{
    for (const char* button : {"DuelButton", "RumbleButton", "BackButton"}) {
        Menu m;
        m.link.sign_in();
        // A marker value that no button sets, so the Back case can show that it leaves the mode
        // untouched.
        m.link.pending_mode = QStringLiteral("none");
        m.open();
        m.screen->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        const QString name = QString::fromLatin1(button);
        QCOMPARE(m.spy->last().at(0).toString(),
                 name == QLatin1String("BackButton") ? QStringLiteral("main_menu") : QStringLiteral("multiplayer_lobby"));
        QCOMPARE(m.link.pending_mode, name == QLatin1String("DuelButton")     ? QStringLiteral("duel")
                                      : name == QLatin1String("RumbleButton") ? QStringLiteral("rumble")
                                                                              : QStringLiteral("none"));
        // The closed menu hears no more.
        emit m.link.disconnected();
        QCOMPARE(m.m()->status, QStringLiteral("Connected as Tester"));
    }
}

// QTEST_MAIN rather than the guiless form, because the menu is made of real widgets and these need
// a QApplication.
QTEST_MAIN(TestOnlineMenu)
#include "test_online_menu.moc"
