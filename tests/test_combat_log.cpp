// The combat log: match-time stamps, the colour of a line by its tag, the
// round header and board listing, the plain copy and its one upload per
// match (against a loopback server), and the chat tab. Text from players
// must show as written, never as markup.

#include "core/match/combat_log_model.h"
#include "core/match_screen/game_manager.h"
#include "core/match/match_manager.h"
#include "core/cards/minion_card.h"
#include "core/base/signal_bus.h"
#include "core/cards/zone.h"
#include "services/network_manager.h"
#include "support/loopback_http_server.h"
#include "support/test_world.h"
#include "ui/match/combat_log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// A server client that records what it was asked to send.
struct FakeLink : NetworkLink
{
    // Copies of the frames in sending order.
    QList<QVariantMap> sent;
    bool send_json(const QVariantMap& m) override
    {
        sent.append(m);
        // Reports success, which is the answer that lets the chat clear its input and show the
        // line as sent.
        return true;
    }
};

// The character format of the fragment that holds `text` (an invalid format
// when no fragment holds it).
QTextCharFormat format_of(const QTextDocument* doc, const QString& text)
{
    // Walks the paragraphs from the top, and the runs of equal formatting inside each, and stops
    // at the first hit. Text that crosses a change of format lies in no single run and is not
    // found, so search for a piece that has one style.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
    return {};
}

// Gives upper-case "#RRGGBB" to match the expected strings. Text that is not found yields the
// default brush, which reads as "#000000"; no test here expects that colour, so a failed search
// shows up as a mismatch.
QString color_of(const QTextDocument* doc, const QString& text)
{
    return format_of(doc, text).foreground().color().name(QColor::HexRgb).toUpper();
}

// Puts a unit straight into a zone without the card database. All units share one id, so the tests
// tell them apart by name.
MinionCard* add_unit(Zone* zone, const QString& name, int attack, int health, int tier, const QString& faction,
                     const QStringList& keywords = {})
{
    auto* m = new MinionCard();
    m->setup_from_data({{"id", "feral_001"}, {"name", name}, {"attack", attack}, {"health", health},
                        {"tier", tier}, {"faction", faction}, {"keywords", keywords}});
    zone->insert(m);
    return m;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once per row of the slot
// with the same name plus "_data". Tests that need a log panel build their own world and panel, so
// no lines carry over from one to the next.
class TestCombatLog : public QObject
{
    Q_OBJECT
private slots:
    void stamps_data();
    void stamps();
    void colour_rules_data();
    void colour_rules();
    void lines_are_stamped_coloured_and_copied();
    void round_header_and_board_listing();
    void outside_text_is_never_markup();
    void uploads_once_per_match_data();
    void uploads_once_per_match();
    void upload_record_keys_in_order();
    void upload_reply_decides_the_line_data();
    void upload_reply_decides_the_line();
    void chat_send_and_receive();
    void collapse_and_tabs();
};

void TestCombatLog::stamps_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("start") << qint64(0) << "[00:00]";
    // Seconds are cut, not rounded: 59999 ms is 59 whole seconds, and rounding would show 01:00.
    QTest::newRow("just under a minute") << qint64(59999) << "[00:59]";
    QTest::newRow("3 min 7 s") << qint64(187000) << "[03:07]";
    // 6000000 ms is 100 minutes; there is no hours field, so the minutes simply grow to three
    // digits.
    QTest::newRow("minutes unbounded") << qint64(6000000) << "[100:00]";
    // A negative elapsed time is held at zero instead of printing a minus sign.
    QTest::newRow("clock behind the start") << qint64(-5000) << "[00:00]";
}

void TestCombatLog::stamps()
{
    QFETCH(qint64, elapsed);
    QTEST(CombatLogText::stamp(elapsed), "stamp");
}

// The rule column holds the position of the expected rule in the ordered list, with 0 for a line
// that no rule claims. Several rules share a colour, such as #D4A843 for rules 2, 3 and 21, so the
// colour alone would not show which one matched.
void TestCombatLog::colour_rules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("color");
    QTest::addColumn<bool>("bold");
    // One row per rule: the line matches that rule and none before it.
    QTest::newRow("1 buy, price in Scrap") << "[Buy] Bought Rat (3/2 T1 The Pack) for 3 Scrap. (0 remaining)" << 1
                                           << "#44DDBB" << false;
    QTest::newRow("2 sell, Scrap") << "[Sell] Sold Rat for 1 Scrap." << 2 << "#D4A843" << false;
    QTest::newRow("3 shop refresh") << "[Shop Refresh] Rolled a new shop" << 3 << "#D4A843" << false;
    QTest::newRow("4 own attack") << "[YOUR] Rat attacks Bat" << 4 << "#88DD88" << false;
    QTest::newRow("5 enemy attack") << "[ENEMY] Bat attacks Rat" << 5 << "#DD8888" << false;
    QTest::newRow("6 deploy") << "[Deploy] Rat (3/2 T1 The Pack) deployed to board." << 6 << "#44DDBB" << false;
    QTest::newRow("7 end turn") << "[End Turn] Rat grows" << 7 << "#88CC66" << false;
    QTest::newRow("8 aura") << "[Aura] Rat gives +1" << 8 << "#6699FF" << false;
    QTest::newRow("9 wager without brackets") << "Wager won! +3" << 9 << "#FFD700" << false;
    // This line holds both the tag and the word "destroyed"; the tag's rule has to win, so moving
    // rules around can break this row.
    QTest::newRow("10 poison before destroyed") << "[Poison] Rat is destroyed" << 10 << "#99FF33" << false;
    QTest::newRow("11 arrow") << "  -> Rat takes 3 damage" << 11 << "#999999" << false;
    QTest::newRow("12 lose round") << "--- YOU LOSE ROUND 4 ---" << 12 << "#FF5555" << false;
    QTest::newRow("13 hatch") << "[Hatch] Egg cracks open" << 13 << "#FF8844" << false;
    QTest::newRow("14 plating") << "[Plating] CLANG! Rat absorbs 2 damage!" << 14 << "#CCCCCC" << false;
    QTest::newRow("15 overdrive") << "[Overdrive] Rat charges" << 15 << "#55FF55" << false;
    QTest::newRow("16 surge") << "[Surge] Rat sparks" << 16 << "#55AAFF" << false;
    QTest::newRow("17 pre-attack") << "[Pre-Attack] Rat sharpens" << 17 << "#FFAA44" << false;
    QTest::newRow("18 queen") << "[Queen] Hive spawns" << 18 << "#CC88FF" << false;
    QTest::newRow("19 death") << "[Death] Rat died" << 19 << "#FF6666" << false;
    QTest::newRow("20 brew") << "[Brew] Gunk brewed!" << 20 << "#44CCAA" << false;
    QTest::newRow("21 upgrade") << "[Upgrade] Workshop level 2" << 21 << "#D4A843" << false;
    QTest::newRow("22 frostbite skip") << "[Frostbite] Rat is frozen and skips its attack" << 22 << "#88CCFF"
                                       << false;
    QTest::newRow("23 compost") << "[Compost] The heap grows" << 23 << "#55FF55" << false;
    QTest::newRow("24 board") << "[Board] 3 units" << 24 << "#7799BB" << false;
    QTest::newRow("25 economy Scrap") << "[Economy] +3 Scrap" << 25 << "#D4A843" << false;
    // The one row that expects bold text.
    QTest::newRow("26 win round, bold") << "--- YOU WIN ROUND 3 ---" << 26 << "#FFD700" << true;
    QTest::newRow("27 combat started") << "--- ROUND 2 COMBAT STARTED ---" << 27 << "#D4A843" << false;
    QTest::newRow("28 ai") << "[AI] Rust Baron | bought Rat" << 28 << "#AA88CC" << false;
    QTest::newRow("default: replay status") << "[Sick] Rat is sick" << 0 << "#BBBBBB" << false;
    // Matching on the word is case-sensitive: "Wager won!" is rule 9, while "wager" inside a
    // status line gets the default colour.
    QTest::newRow("default: lower-case wager") << "[Status] lost the wager" << 0 << "#BBBBBB" << false;
    QTest::newRow("begins-with tests the start only") << "Bat hits [YOUR] Rat" << 0 << "#BBBBBB" << false;
}

void TestCombatLog::colour_rules()
{
    QFETCH(QString, line);
    const LineStyle s = CombatLogText::style_for(line);
    // The rule number is compared first, because a failed check ends the test and a wrong rule
    // says more than the wrong colour it leads to.
    QTEST(s.rule, "rule");
    QTEST(s.color, "color");
    QTEST(s.bold, "bold");
}

void TestCombatLog::lines_are_stamped_coloured_and_copied()
{
    TestWorld t;
    QWidget screen;
    screen.resize(1000, 800);
    CombatLog log(t.world, &screen);
    // The panel writes this line itself on construction, so every expected log below starts with
    // it.
    QCOMPARE(log.plain_log(), QStringLiteral("[00:00] Waiting for combat...\n"));

    // The clock moves only when told to: 187000 ms is 3 minutes and 7 seconds, hence [03:07] on
    // all later lines.
    t.clock.advance(187000);
    ovn::line(QStringLiteral("[Buy] Bought Rat for 3 Scrap."), ovn::Channel::Log);
    emit t.w().bus->combat_log_message(QString()); // an empty message still makes a stamped line
    ovn::line(QStringLiteral("--- YOU WIN ROUND 1 ---"), ovn::Channel::Log);

    QCOMPARE(log.plain_log(), QStringLiteral("[00:00] Waiting for combat...\n"
                                             "[03:07] [Buy] Bought Rat for 3 Scrap.\n"
                                             "[03:07] \n"
                                             "[03:07] --- YOU WIN ROUND 1 ---\n"));
    const QTextDocument* doc = log.log_area()->document();
    // Here the screen and the plain copy hold the same text; they differ once a round header is
    // written, as the next test shows.
    QCOMPARE(doc->toPlainText(), QStringLiteral("[00:00] Waiting for combat...\n"
                                                "[03:07] [Buy] Bought Rat for 3 Scrap.\n"
                                                "[03:07] \n"
                                                "[03:07] --- YOU WIN ROUND 1 ---\n"));
    // The stamp has its own grey, apart from the message colour, so stamp and message are separate
    // runs and have to be searched for separately.
    QCOMPARE(color_of(doc, "[03:07]"), QStringLiteral("#666666"));
    QCOMPARE(color_of(doc, "Waiting for combat..."), QStringLiteral("#888888"));
    QCOMPARE(color_of(doc, "[Buy] Bought Rat"), QStringLiteral("#44DDBB"));
    QCOMPARE(color_of(doc, "YOU WIN"), QStringLiteral("#FFD700"));
    // Compared as a range rather than an exact weight, so any weight from Bold upward passes.
    QVERIFY(format_of(doc, "YOU WIN").fontWeight() >= QFont::Bold);
    QVERIFY(format_of(doc, "[Buy] Bought Rat").fontWeight() < QFont::Bold);
}

void TestCombatLog::round_header_and_board_listing()
{
    TestWorld t;
    QWidget screen;
    CombatLog log(t.world, &screen);
    log.log_board_states(); // no match screen yet: nothing
    // Created after the log panel, so the panel has to look up the match screen when it lists the
    // boards, not when it is constructed.
    GameManager gm(t.world);
    t.w().match->current_round = 3;
    t.clock.advance(5000);
    // This signal writes just the three header lines; the board listing comes from the separate
    // log_board_states() calls.
    emit t.w().bus->combat_started();
    add_unit(gm.player_board, "Rat", 3, 2, 1, "The Pack", {"Cleave"});
    add_unit(gm.player_board, "Spark", 1, 4, 2, "The Drift", {"Surge", "Plating"});
    // The enemy board is still empty here, which gives "(empty)" on the heading line; the second
    // listing, after Bat is added, gives the heading and then one line per unit.
    log.log_board_states();
    add_unit(gm.opponent_board, "Bat", 2, 2, 1, "Neutral");
    log.log_board_states();

    // The plain copy draws the bar with 32 '=' signs. Both %1 marks in the expected text are
    // filled by the single arg() call.
    const QString bar(32, QLatin1Char('='));
    QCOMPARE(log.plain_log(), QStringLiteral("[00:00] Waiting for combat...\n"
                                             "[00:05] %1\n"
                                             "[00:05]   ROUND 3 COMBAT\n"
                                             "[00:05] %1\n"
                                             "[00:05]   YOUR BOARD:\n"
                                             "[00:05]     Rat 3/2 (T1 The Pack) [Cleave]\n"
                                             "[00:05]     Spark 1/4 (T2 The Drift) [Surge, Plating]\n"
                                             "[00:05]   ENEMY BOARD: (empty)\n"
                                             "[00:05]   YOUR BOARD:\n"
                                             "[00:05]     Rat 3/2 (T1 The Pack) [Cleave]\n"
                                             "[00:05]     Spark 1/4 (T2 The Drift) [Surge, Plating]\n"
                                             "[00:05]   ENEMY BOARD:\n"
                                             "[00:05]     Bat 2/2 (T1 Neutral)\n")
                                  .arg(bar));

    // On screen: a blank line before the header, the double-line bar in
    // bold gold, the blocks in grey, a blank line after the listing.
    const QString shown = log.log_area()->document()->toPlainText();
    // The screen uses 32 double-line characters in place of '='. This bar and the blank lines
    // around the block exist on screen only, so the two texts must be checked separately.
    const QString rich_bar(32, QChar(0x2550));
    QVERIFY(shown.contains(QStringLiteral("Waiting for combat...\n\n[00:05] ") + rich_bar + QLatin1Char('\n')));
    QVERIFY(shown.endsWith(QStringLiteral("(T1 Neutral)\n\n")));
    const QTextDocument* doc = log.log_area()->document();
    QCOMPARE(color_of(doc, rich_bar), QStringLiteral("#D4A843"));
    QVERIFY(format_of(doc, "ROUND 3 COMBAT").fontWeight() >= QFont::Bold);
    QCOMPARE(color_of(doc, "ENEMY BOARD: (empty)"), QStringLiteral("#888888"));
    // Unit lines are a lighter grey than the side headings.
    QCOMPARE(color_of(doc, "Bat 2/2"), QStringLiteral("#AAAAAA"));
}

void TestCombatLog::outside_text_is_never_markup()
{
    TestWorld t;
    QWidget screen;
    CombatLog log(t.world, &screen);
    // Mixes tags, an entity and square brackets in one line. If the text were read as HTML, the
    // tags would vanish and "&amp;" would shrink to "&", so finding the whole string unchanged
    // proves it was inserted as text.
    const QString hostile = QStringLiteral("--- COMBAT vs <b>Mal</b> &amp; <img src=x> [Cleave] ---");
    ovn::line(hostile, ovn::Channel::Log);
    log.receive_chat_message(QStringLiteral("<i>Mallory</i>"), QStringLiteral("<a href=\"x\">win</a> [gg]"));

    const QTextDocument* doc = log.log_area()->document();
    QVERIFY2(doc->toPlainText().contains(hostile), qPrintable(doc->toPlainText()));
    // If the tag had been obeyed, this run would be bold and would not contain the tag itself.
    QVERIFY(format_of(doc, "<b>Mal</b>").fontWeight() < QFont::Bold);
    // Qt writes a literal '<' as "&lt;" when it exports HTML, so "<img" can appear here only if
    // the document holds a real image.
    QVERIFY(doc->toHtml().indexOf(QStringLiteral("<img")) < 0);
    const QTextDocument* chat = log.chat_area()->document();
    // Both the sender's name and the message come from outside, so the check covers the two
    // together.
    QVERIFY2(chat->toPlainText().contains(QStringLiteral("<i>Mallory</i> <a href=\"x\">win</a> [gg]")),
             qPrintable(chat->toPlainText()));
    QVERIFY(!format_of(chat, "<a href").isAnchor());
    QVERIFY(!format_of(chat, "<i>Mallory</i>").fontItalic());
}

void TestCombatLog::uploads_once_per_match_data()
{
    QTest::addColumn<QStringList>("events"); // "out <id> <placement>", "won <placement>", "round <n>"
    QTest::addColumn<int>("uploads");
    QTest::addColumn<int>("round");
    QTest::addColumn<int>("placement");
    // The human goes out in round 6 in fourth place, and the match ends later, in round 9. The
    // single upload must carry 6 and 4, not the values from the end of the match.
    QTest::newRow("elimination, then game won") << QStringList{"round 6", "out 0 4", "round 9", "won 1"} << 1 << 6
                                                << 4;
    QTest::newRow("victory") << QStringList{"round 9", "won 1"} << 1 << 9 << 1;
    // Player 3 is not the human, so nothing is sent; the zeros in the last two columns are not
    // compared in rows without an upload.
    QTest::newRow("an AI player's elimination") << QStringList{"round 4", "out 3 8"} << 0 << 0 << 0;
    QTest::newRow("left before the end") << QStringList{"round 5"} << 0 << 0 << 0;
}

void TestCombatLog::uploads_once_per_match()
{
    QFETCH(QStringList, events);
    LoopbackHttpServer server;
    QVERIFY(server.start());
    server.route("/api/combat-logs", 200, "{\"ok\":true}");
    // Points the world at the loopback server and is set before the world is created.
    qputenv("OSTREVANE_SERVER_URL", server.base_url().toUtf8());
    TestWorld t(1, true);
    QWidget screen;
    CombatLog log(t.world, &screen);

    // The plain log as it stood at the first event that ends the match for the human. It is filled
    // once, so a later game_won does not overwrite it.
    QString log_at_trigger;
    for (const QString& e : events) {
        const QStringList parts = e.split(' ');
        if (parts[0] == "round") {
            t.w().match->current_round = parts[1].toInt();
            // Adds a line in each round, which makes the log at the trigger differ from the log at
            // the end of the match.
            ovn::line(QStringLiteral("[AI] round ") + parts[1], ovn::Channel::Log);
        } else if (parts[0] == "out") {
            // Lives only for this pass of the loop, so receivers have to read it while the signal
            // is being delivered.
            PlayerState p(parts[1].toInt(), QStringLiteral("P"));
            p.is_alive = false;
            p.placement = parts[2].toInt();
            // Only id 0, the human, counts as a trigger; the signal is still emitted for other
            // players.
            if (log_at_trigger.isEmpty() && p.player_id == 0)
                log_at_trigger = log.plain_log();
            emit t.w().bus->player_eliminated(&p);
        } else {
            if (log_at_trigger.isEmpty())
                log_at_trigger = log.plain_log();
            emit t.w().bus->game_won(parts[1].toInt());
        }
    }
    QFETCH(int, uploads);
    // Checked before any waiting: the panel marks the match as submitted when it sends, not when
    // the server answers.
    QCOMPARE(log.has_submitted(), uploads > 0);
    if (uploads > 0)
        QTRY_COMPARE(server.count("/api/combat-logs"), 1);
    QTest::qWait(100); // a second request would have arrived by now
    // Catches both a repeated upload and one that should not have been sent at all.
    QCOMPARE(server.count("/api/combat-logs"), uploads);
    if (uploads > 0) {
        const QJsonObject body = QJsonDocument::fromJson(server.requests().first().body).object();
        QTEST(body.value("round_count").toInt(), "round");
        QTEST(body.value("placement").toInt(), "placement");
        // No user name was set in this world, so the record falls back to this word.
        QCOMPARE(body.value("player_name").toString(), QStringLiteral("Unknown"));
        // The lines after the trigger (AI-only rounds) are not in the upload.
        QCOMPARE(body.value("log_text").toString(), log_at_trigger);
    }
    qunsetenv("OSTREVANE_SERVER_URL");
}

void TestCombatLog::upload_record_keys_in_order()
{
    LoopbackHttpServer server;
    QVERIFY(server.start());
    server.route("/api/combat-logs", 200, "{}");
    qputenv("OSTREVANE_SERVER_URL", server.base_url().toUtf8());
    TestWorld t(1, true);
    // A letter outside ASCII and double quotes, to exercise both the UTF-8 encoding and the JSON
    // escapes.
    t.services->network->local_username = QStringLiteral("Zo\u00eb \"Z\"");
    QWidget screen;
    CombatLog log(t.world, &screen);
    t.w().match->current_round = 7;
    // 61000 ms is one minute and one second, so the line below is stamped [01:01].
    t.clock.advance(61000);
    // The tab must arrive as \t in the body, while the angle brackets go out unchanged.
    ovn::line(QStringLiteral("[Sell] Sold <Rat>\tfor 1 Scrap."), ovn::Channel::Log);
    emit t.w().bus->game_won(2);

    QTRY_COMPARE(server.count("/api/combat-logs"), 1);
    const LoopbackHttpServer::Request& r = server.requests().first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, QByteArray("/api/combat-logs"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    QVERIFY(r.header("Authorization").isEmpty());
    // Compares raw bytes because QJsonObject sorts its keys: parsing the body first would hide a
    // change in key order.
    QCOMPARE(r.body, QStringLiteral("{\"round_count\":7,\"placement\":2,\"player_name\":\"Zo\u00eb \\\"Z\\\"\","
                                    "\"log_text\":\"[00:00] Waiting for combat...\\n"
                                    "[01:01] [Sell] Sold <Rat>\\tfor 1 Scrap.\\n\"}")
                         .toUtf8());
    qunsetenv("OSTREVANE_SERVER_URL");
}

void TestCombatLog::upload_reply_decides_the_line_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("line");
    QTest::newRow("stored") << 201 << QByteArray("{\"id\":12}") << "Combat log submitted to production API";
    // For an HTTP error the line gives the status code and leaves out the body text.
    QTest::newRow("server error") << 500 << QByteArray("oops") << "Combat log submit failed: HTTP 500";
    // The status alone does not decide: a 200 whose body carries an "error" field counts as
    // failed, and the line quotes that field.
    QTest::newRow("2xx with an error body") << 200 << QByteArray("{\"error\":\"log too large\"}")
                                            << "Combat log submit failed: log too large";
}

void TestCombatLog::upload_reply_decides_the_line()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, line);
    LoopbackHttpServer server;
    QVERIFY(server.start());
    server.route("/api/combat-logs", status, body);
    qputenv("OSTREVANE_SERVER_URL", server.base_url().toUtf8());
    TestWorld t(1, true);
    QWidget screen;
    CombatLog log(t.world, &screen);
    emit t.w().bus->game_won(1);
    // The answer arrives through the event loop, so this keeps polling. The line is looked for in
    // the world's log, not in the combat log panel.
    QTRY_VERIFY2(t.w().log.contains(line), qPrintable(t.w().log.lines().join('\n')));
    // Integer division keeps the first digit: 201 / 100 is 2 and 500 / 100 is 5. The third row has
    // a 2xx status and is ruled out by its body.
    const bool ok = status / 100 == 2 && !body.contains("error");
    QCOMPARE(t.w().log.contains("Combat log submitted to production API"), ok);
    // Together with the check above, this demands exactly one of the two outcomes.
    QCOMPARE(t.w().log.contains("Combat log submit failed"), !ok);
    qunsetenv("OSTREVANE_SERVER_URL");
}

void TestCombatLog::chat_send_and_receive()
{
    // Offline: the server client drops the frame and warns; the line is not
    // shown as sent and stays in the input.
    {
        TestWorld t(1, true);
        QWidget screen;
        CombatLog log(t.world, &screen);
        log.chat_input()->setText(QStringLiteral("   "));
        log.send_chat();
        QCOMPARE(log.chat_input()->text(), QStringLiteral("   ")); // blank input: nothing happens
        QCOMPARE(log.chat_area()->document()->toPlainText(), QString());

        t.clock.advance(3000);
        log.chat_input()->setText(QStringLiteral("  gl hf  "));
        // Goes through the key press, where the blank case above called send_chat() directly, so
        // the Return key's connection is covered as well.
        QTest::keyClick(log.chat_input(), Qt::Key_Return);
        // The text stays exactly as typed, outer spaces included, so the player can try again.
        QCOMPARE(log.chat_input()->text(), QStringLiteral("  gl hf  "));
        QCOMPARE(log.chat_area()->document()->toPlainText(), QString());
        QVERIFY(t.w().log.warnings().contains(QStringLiteral("NetworkManager: Not connected, can't send message")));

        // Incoming, through the server client's signal.
        log.listen_to_chat(t.services->network);
        emit t.services->network->chat_message_received(QStringLiteral("Ana"), QStringLiteral("[hi]"));
        // The clock was moved 3000 ms forward above, hence [00:03]. The brackets in the message
        // show that chat text is kept as written.
        QCOMPARE(log.chat_area()->document()->toPlainText(),
                 QStringLiteral("[00:03] Ana [hi]\n"));
        QCOMPARE(color_of(log.chat_area()->document(), "Ana"), QStringLiteral("#5DADE2"));
        QVERIFY(format_of(log.chat_area()->document(), "Ana").fontWeight() >= QFont::Bold);
        QVERIFY(!log.plain_log().contains(QStringLiteral("gl hf"))); // chat never enters the upload
    }
    // Online: the frame goes out with the text, under the own name.
    {
        TestWorld t;
        FakeLink link;
        link.local_username = QStringLiteral("Ana");
        // Set before the panel is created. Chat is sent through this link, and the own name shown
        // comes from it too.
        t.w().network = &link;
        QWidget screen;
        CombatLog log(t.world, &screen);
        log.chat_input()->setText(QStringLiteral("ready?"));
        log.send_chat();
        QCOMPARE(link.sent.size(), 1);
        QCOMPARE(link.sent.first(), (QVariantMap{{"type", "chat_message"}, {"text", "ready?"}}));
        // Cleared because the send succeeded; compare the offline case, where the text stays.
        QCOMPARE(log.chat_input()->text(), QString());
        // The own line appears right after sending, with no echo from the server, since the fake
        // link does not send anything back.
        QCOMPARE(log.chat_area()->document()->toPlainText(), QStringLiteral("[00:00] Ana ready?\n"));
        // The player's own name is gold; names of others are blue, as checked in the offline part.
        QCOMPARE(color_of(log.chat_area()->document(), "Ana"), QStringLiteral("#D4A843"));
        // The link is declared after the world and so is destroyed first; without this the world
        // would be left holding a pointer to a dead object.
        t.w().network = nullptr;
    }
}

void TestCombatLog::collapse_and_tabs()
{
    TestWorld t;
    QWidget screen;
    screen.resize(1000, 800);
    CombatLog log(t.world, &screen);
    auto* toggle = log.findChild<QPushButton*>("ToggleButton");
    QVERIFY(toggle);
    QVERIFY(log.is_collapsed());
    // This and the expanded geometry below hold for a parent of 1000 by 800, so changing the size
    // above changes both.
    QCOMPARE(log.geometry(), QRect(10, 344, 60, 32));
    QCOMPARE(toggle->text(), QStringLiteral("Chat"));
    QCOMPARE(log.active_tab(), QStringLiteral("chat"));

    // Collapsed on the chat tab: an incoming line sets no dot.
    log.receive_chat_message(QStringLiteral("Ana"), QStringLiteral("one"));
    QVERIFY(!log.unread_dot_shown());

    // isVisible() is true only when every ancestor is shown too, so without this the visibility
    // checks below would fail.
    screen.show();
    toggle->click();
    QVERIFY(!log.is_collapsed());
    QCOMPARE(log.geometry(), QRect(10, 240, 200, 400));
    QCOMPARE(toggle->text(), QStringLiteral("\u2212"));
    QVERIFY(log.chat_area()->isVisible()); // the first expansion shows the chat
    QVERIFY(!log.log_area()->isVisible());

    // The buttons are found by object name; renaming them in the panel makes findChild return null
    // here.
    log.findChild<QPushButton*>("LogTab")->click();
    QVERIFY(log.log_area()->isVisible());
    QVERIFY(!log.chat_area()->isVisible());
    log.receive_chat_message(QStringLiteral("Ana"), QStringLiteral("two"));
    // The chat is hidden behind the log tab now, so a new message has to be flagged.
    QVERIFY(log.unread_dot_shown());

    // Collapsed on the log tab, the dot stays set on the hidden tab button.
    toggle->click();
    log.receive_chat_message(QStringLiteral("Ana"), QStringLiteral("three"));
    QVERIFY(log.unread_dot_shown());
    toggle->click();
    log.findChild<QPushButton*>("ChatTab")->click();
    // Choosing the chat tab is what clears the dot.
    QVERIFY(!log.unread_dot_shown());
    QVERIFY(log.chat_area()->isVisible());
}

// This test creates real widgets, so it needs a main that sets up a full application object.
QTEST_MAIN(TestCombatLog)
#include "test_combat_log.moc"
