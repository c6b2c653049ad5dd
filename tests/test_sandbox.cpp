// The designer sandbox: its catalogue and filters, the two boards and their
// limits, removal and reset, and fights sent to a scripted game server on
// the loopback (its replies, its failures, a reply that comes too late).

#include "core/cards/database.h"
#include "core/cards/minion_card.h"
#include "services/app_services.h"
#include "services/qt_http_client.h"
#include "support/loopback_http_server.h"
#include "support/test_world.h"
#include "ui/screens/sandbox_model.h"
#include "ui/screens/sandbox_screen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

namespace {

// Builds a catalogue record with an empty keyword list. It converts to a plain QVariantMap, so the
// same helper feeds the database, add_card() and the entry text rows.
CardRecord unit(const QString& id, const QString& name, const QString& faction, int tier, int atk, int hp)
{
    return {{"id", id}, {"name", name}, {"faction", faction}, {"tier", tier}, {"attack", atk}, {"health", hp},
            {"keywords", QStringList{}}};
}

// A world with the services and a small catalogue, the sandbox pointed at
// the loopback server.
struct Fixture
{
    // Declared before the world, so the server is destroyed after it and still listens while the
    // world is torn down.
    LoopbackHttpServer server;
    std::unique_ptr<TestWorld> t;

    Fixture()
    {
        // The server must be running before its address is taken, and the variable is set before
        // the world is built, so whatever reads it from then on gets the loopback address.
        server.start();
        qputenv("OSTREVANE_SANDBOX_URL", server.base_url().toUtf8());
        t = std::make_unique<TestWorld>(7, true);
        Database* db = t->w().database;
        // Listed out of catalogue order on purpose: Root Hand comes first here but fourth in the
        // sorted list, so the catalogue test cannot pass on insertion order.
        db->all_cards = {unit("u1", "Root Hand", "The Grove", 2, 2, 3), unit("u2", "Rust Hound", "The Pack", 1, 3, 1),
                         unit("u3", "Bark Root", "The Grove", 1, 1, 4), unit("u4", "Cog", "Rigs", 3, 4, 4),
                         unit("u5", "Beetroot Boy", "Neutral", 1, 1, 1)};
        // Has neither a tier nor a keyword list, so listing and filtering must cope with absent
        // keys.
        CardRecord tierless{{"id", "t2"}, {"name", "Sprout"}, {"faction", "The Grove"}, {"attack", 1}, {"health", 1}};
        db->all_tokens = {unit("t1", "Root Spawn", "The Grove", 1, 1, 1), tierless,
                          unit("t3", "Scrap Pup", "The Pack", 1, 1, 1)};
    }
    ~Fixture()
    {
        // The world goes while the variable is still set. Left to the member destructor, it would
        // be destroyed only after this body, with the variable already gone.
        t.reset();
        qunsetenv("OSTREVANE_SANDBOX_URL");
    }
    World* w() { return t->world; }
};

// Keeps the order and any duplicates, so comparing the result with a list of names checks the
// sequence as well as the content.
QStringList names(const CardList& list)
{
    QStringList out;
    for (const CardRecord& r : list)
        out.append(rec::name(r));
    return out;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot once for each
// row of its "_data" partner. A test that needs a world builds its own Fixture, so no board or
// filter carries over from one test or row to the next.
class TestSandbox : public QObject
{
    Q_OBJECT
private slots:
    void catalogue_sorted_units_then_tokens();
    void filters_data();
    void filters();
    void entry_texts_data();
    void entry_texts();
    void boards_hold_seven_each();
    void right_click_removes_and_reset_clears();
    void target_toggle_texts();
    void fight_replies_data();
    void fight_replies();
    void both_boards_empty_sends_nothing();
    void one_empty_board_is_sent_with_base_stats();
    void fight_without_a_client_or_after_a_time_out();
    void a_reply_after_the_screen_closed_touches_nothing();
    void screen_shows_the_model();
};

// Units come before tokens. The units are grouped by faction in alphabetical order (Neutral, Rigs,
// The Grove, The Pack), and within The Grove the tier 1 Bark Root precedes the tier 2 Root Hand.
// The tokens follow in the order the fixture gives them.
void TestSandbox::catalogue_sorted_units_then_tokens()
{
    Fixture f;
    SandboxModel m(f.w());
    QCOMPARE(names(m.catalog()), (QStringList{"Beetroot Boy", "Cog", "Bark Root", "Root Hand", "Rust Hound",
                                              "Root Spawn", "Sprout", "Scrap Pup"}));
}

// The filters are numbers, and 0 lets everything through. For the type, 1 keeps units and 2 keeps
// tokens; for the faction, 1 is The Pack, 3 The Grove and 10 Neutral. A change to that numbering
// must be made here too.
void TestSandbox::filters_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("faction");
    QTest::addColumn<int>("tier");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("tokens of the grove") << 2 << 3 << 0 << "" << QStringList{"Root Spawn", "Sprout"};
    QTest::newRow("tokens of the pack") << 2 << 1 << 0 << "" << QStringList{"Scrap Pup"};
    QTest::newRow("units of the grove") << 1 << 3 << 0 << "" << QStringList{"Bark Root", "Root Hand"};
    // Sprout has no tier, so it does not count as tier 1, although the two other tokens do.
    QTest::newRow("tierless token hidden by tier 1") << 2 << 0 << 1 << "" << QStringList{"Root Spawn", "Scrap Pup"};
    QTest::newRow("neutral") << 0 << 10 << 0 << "" << QStringList{"Beetroot Boy"};
    // The search ignores case and outer spaces and matches inside a word, which is why Beetroot
    // Boy is found. Hits keep the catalogue order, units before tokens.
    QTest::newRow("capitals with spaces")
        << 0 << 0 << 0 << "  ROOT  " << QStringList{"Beetroot Boy", "Bark Root", "Root Hand", "Root Spawn"};
    // Filters combine: "root" alone finds four records, and tier 2 leaves one of them.
    QTest::newRow("search and tier") << 0 << 0 << 2 << "root" << QStringList{"Root Hand"};
}

// The four filters are plain fields that catalog() takes into account when called, so no refresh
// is needed between setting them and reading the list.
void TestSandbox::filters()
{
    QFETCH(int, type);
    QFETCH(int, faction);
    QFETCH(int, tier);
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    Fixture f;
    SandboxModel m(f.w());
    m.type_filter = type;
    m.faction_filter = faction;
    m.tier_filter = tier;
    m.search_text = search;
    QCOMPARE(names(m.catalog()), shown);
}

void TestSandbox::entry_texts_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << QVariantMap(unit("u", "Cog", "Rigs", 3, 4, 5)) << "T3  Cog  (4/5)";
    QTest::newRow("missing all") << QVariantMap() << "T0  ???  (0/0)";
}

// entry_text() is static, so this test needs neither a model nor a world.
void TestSandbox::entry_texts()
{
    QFETCH(QVariantMap, record);
    QFETCH(QString, text);
    QCOMPARE(SandboxModel::entry_text(record), text);
}

// Fills one board to its limit, then shows that the limit is counted for each board on its own.
void TestSandbox::boards_hold_seven_each()
{
    Fixture f;
    SandboxModel m(f.w());
    const CardRecord r = f.w()->database->all_cards.first();
    for (int i = 0; i < 7; ++i)
        QVERIFY(m.add_card(r));
    // The eighth unit is refused: add_card() returns false, explains itself in the result text and
    // leaves the board at seven.
    QVERIFY(!m.add_card(r));
    QCOMPARE(m.result_text(), QStringLiteral("Board is full! (7/7)"));
    QCOMPARE(m.player_board().size(), 7);
    m.set_target_opponent(true);
    QVERIFY(m.add_card(r));
    // The "full" message must be gone once a unit has been added to the other board.
    QCOMPARE(m.result_text(), QString());
    QCOMPARE(m.player_label(), QStringLiteral("YOUR BOARD  7/7"));
    QCOMPARE(m.opponent_label(), QStringLiteral("OPPONENT BOARD  1/7"));
}

// Ends up with both boards filled through the target switch, so that the reset has something to
// clear on each side.
void TestSandbox::right_click_removes_and_reset_clears()
{
    Fixture f;
    SandboxScreen screen(f.w());
    SandboxModel* m = screen.model();
    const CardRecord r = f.w()->database->all_cards.first();
    for (int i = 0; i < 3; ++i)
        m->add_card(r);
    m->set_target_opponent(true);
    m->add_card(r);
    m->add_card(r);

    // A right-click takes the unit off at once; it is freed after the event.
    QWidget* tile = screen.findChild<QWidget*>("PlayerBoard")->findChildren<QWidget*>("SandboxUnit").first();
    // A QPointer turns null when its object is deleted, which lets the test tell "off the board"
    // from "freed".
    QPointer<MinionCard> first(m->player_board().first());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), tile->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // sendEvent() delivers the press before it returns, so the size checked next is the work of
    // the handler itself.
    QApplication::sendEvent(tile, &press);
    QCOMPARE(m->player_board().size(), 2);
    QVERIFY(first); // still alive inside the event's aftermath
    QCOMPARE(screen.findChild<QLabel*>("PlayerLabel")->text(), QStringLiteral("YOUR BOARD  2/7"));
    // The wait runs the event loop, where the postponed deletion takes place.
    QTRY_VERIFY(!first);

    // The opponent is still the target, so its board goes from 2 to 3; after the switch back the
    // player's board goes from 2 to 3 as well.
    m->add_card(r);
    m->set_target_opponent(false);
    m->add_card(r);
    QCOMPARE(m->player_board().size(), 3);
    QCOMPARE(m->opponent_board().size(), 3);
    // Removal also works by a direct call, without a mouse event. It leaves 3 units against 2
    // before the reset.
    m->remove_unit(m->opponent_board().first());
    screen.findChild<QPushButton*>("ResetButton")->click();
    QCOMPARE(screen.findChild<QLabel*>("PlayerLabel")->text(), QStringLiteral("YOUR BOARD  0/7"));
    QCOMPARE(screen.findChild<QLabel*>("OpponentLabel")->text(), QStringLiteral("OPPONENT BOARD  0/7"));
    QCOMPARE(screen.findChild<QLabel*>("ResultLabel")->text(), QString());
}

void TestSandbox::target_toggle_texts()
{
    Fixture f;
    SandboxScreen screen(f.w());
    auto* toggle = screen.findChild<QPushButton*>("TargetToggle");
    // The player's board is the target at the start, so the first click must move it to the
    // opponent.
    toggle->click();
    QCOMPARE(toggle->text(), QStringLiteral("Adding to: OPPONENT Board"));
    QCOMPARE(screen.model()->toggle_color(), QColor::fromRgbF(1.0f, 0.5f, 0.4f));
    // Shows that the toggle changes where cards go and not just its caption.
    screen.model()->add_card(f.w()->database->all_cards.first());
    QCOMPARE(screen.model()->opponent_board().size(), 1);
    toggle->click();
    QCOMPARE(toggle->text(), QStringLiteral("Adding to: YOUR Board"));
    QCOMPARE(screen.model()->toggle_color(), QColor::fromRgbF(0.5f, 1.0f, 0.5f));
}

// Each row is a scripted status and body with the line the player should read. The player's side
// is "a", so "b" winning is a loss.
void TestSandbox::fight_replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    // Survivors are counted by the length of the list; the entries may be empty objects.
    QTest::newRow("win") << 200 << QByteArray(R"({"winner":"a","damage":7,"survivors_a":[{},{}]})")
                         << "⚔ YOU WIN! (dealt 7 damage, 2 survived)";
    // Absent damage and survivors count as 0 and do not spoil the win.
    QTest::newRow("winner a alone") << 200 << QByteArray(R"({"winner":"a"})")
                                    << "⚔ YOU WIN! (dealt 0 damage, 0 survived)";
    QTest::newRow("loss") << 200 << QByteArray(R"({"winner":"b","damage":4,"survivors_b":[{}]})")
                          << "💀 YOU LOSE! (took 4 damage, 1 enemy survived)";
    // A winner other than "a" or "b" is a draw, and the damage is then not shown. A missing
    // winner, as in the next row, ends the same way.
    QTest::newRow("winner x") << 200 << QByteArray(R"({"winner":"x","damage":3})") << "— DRAW —";
    QTest::newRow("empty object") << 200 << QByteArray("{}") << "— DRAW —";
    QTest::newRow("500") << 500 << QByteArray("{}") << "⚠ Combat failed (server error 500)";
    QTest::newRow("not json") << 200 << QByteArray("<html>") << "⚠ Combat failed (parse error)";
    // Valid JSON that is not an object is reported like unreadable text.
    QTest::newRow("json list") << 200 << QByteArray("[1,2]") << "⚠ Combat failed (parse error)";
}

// Presses the real button and follows one fight from the request to the label.
void TestSandbox::fight_replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    Fixture f;
    f.server.route("/api/sandbox/combat", status, body);
    SandboxScreen screen(f.w());
    SandboxModel* m = screen.model();
    m->add_card(f.w()->database->all_cards.first());
    auto* fight = screen.findChild<QPushButton*>("FightButton");
    fight->click();
    // The reply can be handled only when the event loop runs, so the waiting state can be checked
    // here without a race.
    QVERIFY(!fight->isEnabled());
    QCOMPARE(m->result_text(), QStringLiteral("Resolving combat..."));
    // The button comes back on after failures too, so it marks the end of the fight for every row.
    QTRY_VERIFY(fight->isEnabled());
    QCOMPARE(screen.findChild<QLabel*>("ResultLabel")->text(), text);
    QCOMPARE(f.server.count("/api/sandbox/combat"), 1);
    QCOMPARE(f.server.requests().first().header("Content-Type"), QByteArray("application/json"));
    // The sandbox request must carry no login header.
    QVERIFY(f.server.requests().first().header("Authorization").isEmpty());
    QCOMPARE(m->player_board().size(), 1); // the boards stay
}

void TestSandbox::both_boards_empty_sends_nothing()
{
    Fixture f;
    SandboxModel m(f.w());
    m.fight();
    QCOMPARE(m.result_text(), QStringLiteral("Both boards are empty!"));
    QVERIFY(m.fight_enabled());
    // Gives the event loop time to send a request, so that one started by mistake would show up in
    // the count.
    QTest::qWait(20);
    QCOMPARE(f.server.requests().size(), 0);
}

// One filled board is enough for a fight. The player's side goes out as board_a and the opponent's
// as board_b.
void TestSandbox::one_empty_board_is_sent_with_base_stats()
{
    Fixture f;
    f.server.route("/api/sandbox/combat", 200, R"({"winner":"b"})");
    SandboxModel m(f.w());
    m.set_target_opponent(true);
    // The record is not in the catalogue: add_card() works from the record it is given.
    m.add_card(unit("u9", "Cog", "Rigs", 3, 4, 5));
    // A fight-time change does not reach the snapshot: base stats go.
    m.opponent_board().first()->current_attack = 40;
    m.fight();
    QTRY_VERIFY(m.fight_enabled());
    const QJsonObject sent = QJsonDocument::fromJson(f.server.requests().first().body).object();
    QCOMPARE(sent.value("board_a").toArray().size(), 0);
    const QJsonArray b = sent.value("board_b").toArray();
    QCOMPARE(b.size(), 1);
    QCOMPARE(b.at(0).toObject().value("attack").toInt(), 4);
    QCOMPARE(b.at(0).toObject().value("health").toInt(), 5);
    QCOMPARE(b.at(0).toObject().value("name").toString(), QStringLiteral("Cog"));
}

void TestSandbox::fight_without_a_client_or_after_a_time_out()
{
    Fixture f;
    {
        SandboxModel m(f.w());
        // The client is put back at the end of the block, because the second half of the test
        // fights through the same world.
        HttpClient* http = f.w()->http;
        f.w()->http = nullptr;
        m.add_card(f.w()->database->all_cards.first());
        m.fight();
        // No wait here: without a client the fight fails and ends inside the call itself. Status 0
        // stands for no answer from a server.
        QVERIFY(m.fight_enabled());
        QCOMPARE(m.result_text(), QStringLiteral("⚠ Combat failed (server error 0)"));
        f.w()->http = http;
    }
    // A reply slower than the transfer deadline.
    f.t->services->http->transfer_timeout_ms = 100;
    // The reply is held for 2000 ms against a deadline of 100 ms, so the client gives up first and
    // the model reports status 0 again.
    f.server.route("/api/sandbox/combat", LoopbackHttpServer::Reply{200, R"({"winner":"a"})", "application/json", 2000});
    SandboxModel m(f.w());
    m.add_card(f.w()->database->all_cards.first());
    m.fight();
    QTRY_VERIFY(m.fight_enabled());
    QCOMPARE(m.result_text(), QStringLiteral("⚠ Combat failed (server error 0)"));
}

void TestSandbox::a_reply_after_the_screen_closed_touches_nothing()
{
    Fixture f;
    f.server.route("/api/sandbox/combat", LoopbackHttpServer::Reply{200, R"({"winner":"a"})", "application/json", 100});
    // On the heap, so that the screen can be deleted in the middle of the fight.
    auto* screen = new SandboxScreen(f.w());
    screen->model()->add_card(f.w()->database->all_cards.first());
    screen->model()->fight();
    // Waits until the server has the request; deleting sooner could end the fight before it was
    // ever sent.
    QTRY_COMPARE(f.server.requests().size(), 1);
    delete screen;
    // 300 ms outlasts the reply's delay of 100 ms. A handler that still used the deleted model
    // would run within this wait.
    QTest::qWait(300); // the reply arrives and finds nothing
    QVERIFY(true);
}

void TestSandbox::screen_shows_the_model()
{
    Fixture f;
    SandboxScreen screen(f.w());
    // Five units and three tokens from the fixture.
    QCOMPARE(screen.entries().size(), 8);
    QCOMPARE(screen.entries().first()->text(), QStringLiteral("T1  Beetroot Boy  (1/1)"));
    auto* search = screen.findChild<QLineEdit*>("SearchBox");
    search->setText(QStringLiteral("  ROOT  "));
    int shown = 0;
    for (QPushButton* b : screen.entries())
        shown += b->isHidden() ? 0 : 1;
    QCOMPARE(shown, 4);
    // A catalogue press adds to the player's board.
    screen.entries().at(1)->click();
    QCOMPARE(screen.model()->player_board().size(), 1);
    QCOMPARE(screen.model()->player_board().first()->card_name, QStringLiteral("Cog"));
    // A name with place markers shows on its tile as it is.
    screen.model()->add_card(unit("u9", "%1 Cog %2", "Rigs", 1, 2, 3));
    QStringList texts;
    for (QLabel* tile : screen.findChild<QWidget*>("PlayerBoard")->findChildren<QLabel*>("SandboxUnit"))
        texts.append(tile->text());
    QVERIFY2(texts.contains(QStringLiteral("%1 Cog %2\n\n2 / 3")), qPrintable(texts.join(QStringLiteral(" | "))));
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestSandbox)
#include "test_sandbox.moc"
