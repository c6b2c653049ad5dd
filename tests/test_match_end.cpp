// The end of an offline match: whole matches played round after round to
// the human's victory and to the human's elimination, spectating with its
// standings, Skip to Results and the round cap, and the final standings.
#include "test_combat_fixture.h"

#include "core/match_screen/match_end.h"
#include "core/base/save_manager.h"

#include <QtTest>

// Drives the match controller without widgets: each test builds its own CombatFixture, sets boards
// or player states by hand, lets rounds run, then reads the results from the fixture's recorded
// screen calls, log lines, sounds and saved totals. Two routes lead to the end. The first three
// tests go through play_rounds, which fights real rounds until the human is out or the match is
// over, while the skip and cap tests mark the human dead and start the spectating simulation
// directly. The last test plays nothing and checks only the standings text. Since no fixture is
// shared, the tests do not depend on their order.
class TestMatchEnd : public QObject
{
    Q_OBJECT

private slots:
    void human_wins_the_match();
    void human_eliminated_with_one_left_gets_final_standings();
    void human_eliminated_then_spectates_to_the_end();
    void skip_plays_the_rest_at_once();
    void rounds_stop_at_the_cap_when_boards_keep_drawing();
    void standings_order_and_lines();
};

// The tier matters beyond the stats, because the damage figures expected below match the summed
// tiers of the winner's units: one tier 3 unit deals 3 a round.
static CardRecord strong(int tier = 3)
{
    return unit(QStringLiteral("rig_900"), 5, 50, {}, QStringLiteral("Rigs"), tier, QStringLiteral("Crusher"));
}

// Plays rounds: each round the AI players' boards are set by `ai_board`,
// then the human's fight starts as the ready countdown would start it.
template <typename AiBoard>
static int play_rounds(CombatFixture& f, AiBoard ai_board, int max_rounds = 100)
{
    int rounds = 0;
    // The round limit keeps a match that never resolves from hanging the test; the caller then
    // gets max_rounds back and its own checks fail.
    while (f.human()->is_alive && !f.match()->is_game_over() && rounds < max_rounds) {
        ++rounds;
        // Boards are replaced before every fight, so nothing an AI player did in its shop phase
        // carries over. Player 0 is the human, whose units the test places itself.
        for (const PlayerPtr& p : f.match()->players)
            if (p->player_id != 0)
                p->board = ai_board(*p);
        f.engine()->start_combat_phase();
        QTest::qWait(0); // the controller's own short waits of the next shop phase
    }
    return rounds;
}

void TestMatchEnd::human_wins_the_match()
{
    CombatFixture f(7, 2);
    f.put(f.mine(), strong(1));
    f.put(f.mine(), strong(1));
    f.put(f.mine(), strong(3));
    QSignalSpy won(f.t.w().bus, &SignalBus::game_won);
    const int rounds = play_rounds(f, [](const PlayerState&) { return CardList{}; });
    QVERIFY(rounds > 1);
    QVERIFY(f.human()->is_alive);
    QVERIFY(f.match()->is_game_over());
    QVERIFY(f.logged(QStringLiteral("=== YOU WIN! 1st Place! ===")));
    // Tiers 1, 1 and 3 against an empty board add up to 5.
    QVERIFY(f.logged(QStringLiteral("--- YOU WIN ROUND 1! Dealt 5 damage. ---")));
    QCOMPARE(won.count(), 1);
    QCOMPARE(won.at(0).at(0).toInt(), 1);
    // The round number is read from the finished match, so this check does not fix how many rounds
    // the win takes.
    const QString expected = QStringLiteral("victory:YOU|SCRAPPER 1,SCRAPPER 2|%1").arg(f.match()->current_round);
    QVERIFY2(f.screen.calls.contains(expected), qPrintable(f.screen.calls.join(QLatin1Char('\n'))));
    QCOMPARE(f.t.w().save->save_data.value(QStringLiteral("total_wins")).toInt(), 1);
    // The board came back from its snapshot after every round.
    QCOMPARE(f.mine()->unit_count(), 3);
}

void TestMatchEnd::human_eliminated_with_one_left_gets_final_standings()
{
    CombatFixture f(7, 1);
    // The human fields nothing and loses each fight. With a single opponent, the elimination also
    // decides the match, so the results come without any spectating.
    const int rounds = play_rounds(f, [](const PlayerState&) { return CardList{strong(3)}; });
    QCOMPARE(rounds, 10); // 3 damage a round from 30
    QVERIFY(!f.human()->is_alive);
    QVERIFY(f.logged(QStringLiteral("=== ELIMINATED === Placement: 2")));
    QVERIFY(f.logged(QStringLiteral("=== Scrapper 1 WINS! ===")));
    QVERIFY(f.screen.calls.contains(QStringLiteral("game_over:ELIMINATED")));
    QCOMPARE(f.screen.game_over_text,
             QStringLiteral("2nd place\n\n── Final Standings ──\n1st  Scrapper 1 — WINNER\n2nd  You — Eliminated R10  ◄"));
    QCOMPARE(f.t.w().save->save_data.value(QStringLiteral("total_losses")).toInt(), 1);
    QVERIFY(f.sounds.played.contains(QStringLiteral("game_defeat")));
}

void TestMatchEnd::human_eliminated_then_spectates_to_the_end()
{
    CombatFixture f(11, 3);
    // One AI player is far stronger, so the AI-only rounds end.
    const int rounds = play_rounds(f, [](const PlayerState& p) {
        CardList board{strong(3)};
        // Player 1 holds tiers 3 and 6 while the other AI players hold a single tier 3 unit. The
        // human must still fall first, since the text below expects 4th of four.
        if (p.player_id == 1)
            board.append(unit(QStringLiteral("rig_901"), 50, 50, {}, QStringLiteral("Rigs"), 6));
        return board;
    });
    QVERIFY(rounds >= 1);
    QVERIFY(!f.human()->is_alive);
    QVERIFY(f.screen.calls.contains(QStringLiteral("spectating:You placed 4th — watching remaining battles...")));
    QVERIFY(f.count(QStringLiteral("(Simulated) ===")) >= 1);
    QVERIFY(f.count(QStringLiteral("[Sim] ")) >= 1);
    QVERIFY(f.screen.calls.contains(QStringLiteral("spectating:hide")));
    QVERIFY(f.screen.calls.contains(QStringLiteral("game_over:ELIMINATED")));
    QVERIFY(f.match()->is_game_over());
    const QStringList lines = f.screen.game_over_text.split(QLatin1Char('\n'));
    QVERIFY(lines.value(3).startsWith(QStringLiteral("1st  ")));
    QVERIFY(lines.value(3).endsWith(QStringLiteral(" — WINNER")));
    // One 0.3 s pause after every spectated round.
    QCOMPARE(f.pause_tags().count(QStringLiteral("sim_round")), f.count(QStringLiteral("(Simulated) ===")));
}

void TestMatchEnd::skip_plays_the_rest_at_once()
{
    CombatFixture f(11, 3, QVariantMap{});
    for (const PlayerPtr& p : f.match()->players) {
        if (p->player_id == 0) {
            p->is_alive = false;
            p->health = 0;
            continue;
        }
        p->board = {unit(QStringLiteral("rig_900"), p->player_id * 10, 10, {}, QStringLiteral("Rigs"), 6)};
    }
    f.match()->check_eliminations();
    // Must come before the simulation starts. Under the fixture's default pacing the simulation
    // finishes inside the starting call, as the cap test shows, and there would be nothing left to
    // skip.
    f.t.w().pacer->set_mode(Pacer::Mode::RealTime);
    f.gm->start_post_elimination_simulation();
    QVERIFY(f.gm->match_end()->is_simulating());
    f.gm->skip_simulation_pressed(); // during the first 0.3 s wait
    // Keeps the event loop running until the remaining rounds are done, and fails after 5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!f.gm->match_end()->is_simulating(), 5000);
    QCOMPARE(f.count(QStringLiteral("(Simulated) ===")), 1); // no lines after the skip
    QVERIFY(f.match()->is_game_over());
    QVERIFY(f.screen.calls.contains(QStringLiteral("game_over:ELIMINATED")));
    // The one update belongs to the round shown before the skip; skipped rounds do not refresh the
    // standings panel.
    QCOMPARE(f.screen.spectating_updates, 1);
}

void TestMatchEnd::rounds_stop_at_the_cap_when_boards_keep_drawing()
{
    // No cards to buy: the two AI boards stay equal and every round draws.
    CombatFixture f(3, 2, QVariantMap{});
    for (const PlayerPtr& p : f.match()->players) {
        if (p->player_id == 0) {
            p->is_alive = false;
            p->health = 0;
        } else {
            p->board = {strong(2)};
        }
    }
    f.match()->check_eliminations();
    f.gm->start_post_elimination_simulation();
    // No waiting is needed, because default pacing runs all the rounds before the call returns.
    QVERIFY(!f.gm->match_end()->is_simulating());
    QCOMPARE(f.gm->match_end()->simulated_rounds(), MatchEnd::MAX_SIMULATED_ROUNDS);
    QCOMPARE(f.count(QStringLiteral("(Simulated) ===")), MatchEnd::MAX_SIMULATED_ROUNDS);
    QVERIFY(f.screen.calls.contains(QStringLiteral("game_over:ELIMINATED")));

    // Skip to Results stops at the same cap.
    CombatFixture g(3, 2, QVariantMap{});
    for (const PlayerPtr& p : g.match()->players)
        p->board = {strong(2)};
    g.human()->is_alive = false;
    g.match()->check_eliminations();
    // Real pauses again, so that the skip arrives while the simulation is still running.
    g.t.w().pacer->set_mode(Pacer::Mode::RealTime);
    g.gm->start_post_elimination_simulation();
    g.gm->skip_simulation_pressed();
    QTRY_VERIFY_WITH_TIMEOUT(!g.gm->match_end()->is_simulating(), 5000);
    QCOMPARE(g.gm->match_end()->simulated_rounds(), MatchEnd::MAX_SIMULATED_ROUNDS);
}

void TestMatchEnd::standings_order_and_lines()
{
    CombatFixture f(5, 3);
    MatchManager* mm = f.match();
    mm->current_round = 6;
    // Players are given states out of id order, so the expected order 3, 1, 0, 2 cannot come from
    // listing them by id. The living come first, 20 HP before 12, then the eliminated by
    // placement, 3rd before 4th.
    mm->get_player(0)->is_alive = false;
    mm->get_player(0)->placement = 3;
    mm->get_player(0)->elimination_round = 5;
    mm->get_player(2)->is_alive = false;
    mm->get_player(2)->placement = 4;
    mm->get_player(2)->elimination_round = 3;
    mm->get_player(1)->health = 12;
    mm->get_player(3)->health = 20;
    mm->get_player(3)->board = {strong(), strong()};
    const QList<MatchPresenter::StandingsLine> lines = MatchEnd::spectating_lines(*mm);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0).text, QStringLiteral("1. Scrapper 3 — 20 HP"));
    // The unit count comes from the two cards put on player 3's board; an eliminated player's tail
    // is empty.
    QCOMPARE(lines.at(0).tail, QStringLiteral("  2 units"));
    QCOMPARE(lines.at(0).color_hex, QStringLiteral("#88DD88"));
    QCOMPARE(lines.at(1).text, QStringLiteral("2. Scrapper 1 — 12 HP"));
    QCOMPARE(lines.at(2).text, QStringLiteral("3. You — 3rd (Eliminated R5)"));
    QVERIFY(lines.at(2).is_you);
    QCOMPARE(lines.at(2).color_hex, QStringLiteral("#FF5555"));
    QVERIFY(lines.at(2).tail.isEmpty());
    QCOMPARE(lines.at(3).text, QStringLiteral("4. Scrapper 2 — 4th (Eliminated R3)"));
    QCOMPARE(MatchEnd::standings_heading(6), QStringLiteral("Round 6 Standings"));
    QCOMPARE(MatchEnd::placed_line(*mm), QStringLiteral("You placed 3rd — watching remaining battles..."));
}

// Runs on a core application without a GUI, which still provides the event loop that the waits
// above need.
QTEST_GUILESS_MAIN(TestMatchEnd)
#include "test_match_end.moc"
