// The start of an offline combat and the surge phase: the second pairing
// draw, the opponent's board from its records, the penalty box, neutral_003,
// plague, the snapshot, and the surge phase's lines, titles and order.
#include "test_combat_fixture.h"

#include <QtTest>

// Sets up small boards whose stats force one outcome, runs a whole combat, then checks the log,
// screen calls, sounds and pause tags it leaves behind. Tests that need the pairing draw and the
// opponent's records go through start_combat_phase; tests that place live units on both sides call
// fight. Either call has finished the combat when it returns, so scripts, flags and signal spies
// must be set before it. Each test builds its own fixture, so no state passes from one to the
// next.
class TestCombatStart : public QObject
{
    Q_OBJECT

private slots:
    void start_lines_and_opponent_board();
    void row_captions_follow_the_fight();
    void ghost_opponent_ends_at_once();
    void penalty_box_benches_the_leftmost_strongest();
    void neutral_003_needs_a_living_enemy();
    // Qt Test pairs this slot with plague_hits by the _data suffix and runs the test once per row,
    // so the two names must change together.
    void plague_hits_data();
    void plague_hits();
    void no_surge_phase_without_surge_units();
    void surges_run_human_first_and_skip_the_dead();
    void snapshot_leaves_out_temporary_units();
};

// The defaults give a unit that survives light hits; tests override attack and health when the
// outcome depends on them.
static CardRecord plain(const QString& id, int attack = 1, int health = 10, const QStringList& kw = {})
{
    return unit(id, attack, health, kw);
}

void TestCombatStart::start_lines_and_opponent_board()
{
    CombatFixture f;
    f.opponent()->board = {plain(QStringLiteral("rig_700"), 0, 5), plain(QStringLiteral("rig_701"), 0, 5)};
    f.put(f.mine(), plain(QStringLiteral("rig_800"), 9, 9));
    // Both spies have to exist before the call below, because the signals are emitted while it
    // runs.
    QSignalSpy started(f.t.w().bus, &SignalBus::combat_started);
    QSignalSpy ending(f.t.w().bus, &SignalBus::turn_ending);
    // The order of the values matters: 0.0 for the target picks the leftmost enemy, rig_700, which
    // the first expected attack line names.
    f.rng().script({0.0, 0.0}); // the pairing shuffle, then the first target
    f.engine()->start_combat_phase();
    QCOMPARE(started.count(), 1);
    QCOMPARE(ending.count(), 1);
    QVERIFY(f.logged(QStringLiteral("--- ROUND 1 COMBAT STARTED ---")));
    QVERIFY(f.logged(QStringLiteral("Your opponent: Scrapper 1 (HP: 30)")));
    // The opponent's board was made from its records: H kills rig_700, and
    // rig_701 dies on its own swing.
    QCOMPARE(f.attack_lines(), (QStringList{QStringLiteral("[YOUR] rig_800 (9/9) attacks rig_700 (0/5)"),
                                            QStringLiteral("[ENEMY] rig_701 (0/5) attacks rig_800 (9/9)")}));
    QCOMPARE(f.human()->board.size(), 1); // copied into the record at combat start
    QVERIFY(f.logged(QStringLiteral("--- YOU WIN ROUND 1! Dealt 1 damage. ---")));
}

void TestCombatStart::row_captions_follow_the_fight()
{
    CombatFixture f;
    f.opponent()->board = {plain(QStringLiteral("rig_700"), 0, 5), plain(QStringLiteral("rig_701"), 0, 5)};
    f.put(f.mine(), plain(QStringLiteral("rig_800"), 9, 9));
    // The caption of the opponent's row as each attack line is written.
    QStringList captions;
    // The caption is read inside the log handler because it changes as units die; read after the
    // fight, it would show only the final state.
    QObject::connect(f.t.w().bus, &SignalBus::combat_log_message, f.gm.get(), [&](const QString& line) {
        if (line.startsWith(QStringLiteral("[YOUR]")) || line.startsWith(QStringLiteral("[ENEMY]")))
            captions.append(f.gm->hud.top_caption);
    });
    f.rng().script({0.0, 0.0});
    f.engine()->start_combat_phase();
    QCOMPARE(captions.size(), 2);
    // Two units stand when rig_800 swings. Its 9 damage kills rig_700 (5 health), so the caption
    // must already say 1/7 when rig_701's line is written.
    QVERIFY2(captions.at(0).contains(QStringLiteral("OPPONENT 2/7")), qPrintable(captions.at(0)));
    QVERIFY2(captions.at(1).contains(QStringLiteral("OPPONENT 1/7")), qPrintable(captions.at(1)));
}

void TestCombatStart::ghost_opponent_ends_at_once()
{
    CombatFixture f;
    // No fixture player is set up with id 99 here, and the only opponent is dead, so neither the
    // old id nor a new draw yields a living opponent.
    f.human()->current_opponent_id = 99;
    f.opponent()->is_alive = false; // the pairing draw finds only the human
    f.opponent()->placement = 2;
    f.put(f.mine(), plain(QStringLiteral("rig_800")));
    f.engine()->start_combat_phase();
    QVERIFY(f.logged(QStringLiteral("Your opponent: Ghost (HP: 0)")));
    QVERIFY(f.screen.calls.contains(QStringLiteral("overlay:VS Ghost|You: 30 HP  |  Ghost: 0 HP|1.5")));
    // rig_800 is on the board but has nobody to hit, so the fight must end without a single swing.
    QVERIFY(f.attack_lines().isEmpty());
}

void TestCombatStart::penalty_box_benches_the_leftmost_strongest()
{
    CombatFixture f;
    f.gm->penalty_box_active = true;
    // Attacks are 1, 4 and 4. The tie at 4 goes to the leftmost, so rig_701 is benched and rig_702
    // fights on.
    f.opponent()->board = {plain(QStringLiteral("rig_700"), 1, 50), plain(QStringLiteral("rig_701"), 4, 50),
                           plain(QStringLiteral("rig_702"), 4, 50)};
    // With 0 attack these units can't kill anything, so rig_702 stays alive to swing and no enemy
    // death comes from the fight itself.
    f.put(f.mine(), plain(QStringLiteral("rig_800"), 0, 50));
    f.put(f.mine(), plain(QStringLiteral("rig_801"), 0, 50));
    f.engine()->start_combat_phase();
    QVERIFY(!f.gm->penalty_box_active);
    QVERIFY(f.logged(QStringLiteral("[Penalty Box] rig_701 is benched!")));
    // A benched unit neither attacks nor counts as destroyed; the checks here and below cover
    // both, while rig_702 proves that the enemy side did get its turns.
    QCOMPARE(f.count(QStringLiteral("[ENEMY] rig_701")), 0);
    QVERIFY(f.count(QStringLiteral("[ENEMY] rig_702")) > 0);
    QVERIFY(!f.logged(QStringLiteral("rig_701 was destroyed!")));

    CombatFixture g; // an empty opponent board only clears the flag
    g.gm->penalty_box_active = true;
    g.put(g.mine(), plain(QStringLiteral("rig_800")));
    g.engine()->start_combat_phase();
    QVERIFY(!g.gm->penalty_box_active);
    QCOMPARE(g.count(QStringLiteral("[Penalty Box]")), 0);
}

void TestCombatStart::neutral_003_needs_a_living_enemy()
{
    CombatFixture f;
    // Health 1 and 2 make the targets traceable: the first smack takes rig_700 from 1 to 0, the
    // second takes rig_701 from 2 to 1. If the dead were still eligible, the second 0.0 would pick
    // rig_700 again.
    f.opponent()->board = {plain(QStringLiteral("rig_700"), 0, 1), plain(QStringLiteral("rig_701"), 0, 2)};
    f.put(f.mine(), plain(QStringLiteral("neutral_003"), 0, 50));
    f.put(f.mine(), plain(QStringLiteral("neutral_003"), 0, 50));
    // The pairing shuffle draws once; then each neutral_003 picks its own living target.
    f.rng().script({0.0, 0.0, 0.0});
    f.engine()->start_combat_phase();
    QVERIFY(f.logged(QStringLiteral("[Combat] neutral_003 smacks rig_700 for 1 damage!")));
    QVERIFY(f.logged(QStringLiteral("[Combat] neutral_003 smacks rig_701 for 1 damage!")));
    QVERIFY(f.logged(QStringLiteral("rig_700 was destroyed!")));

    // Against an empty board nothing happens (and nothing is claimed).
    CombatFixture g;
    g.put(g.mine(), plain(QStringLiteral("neutral_003")));
    g.engine()->start_combat_phase();
    QCOMPARE(g.count(QStringLiteral("smacks")), 0);
    QVERIFY(g.logged(QStringLiteral("--- YOU WIN ROUND 1! Dealt 1 damage. ---")));
}

void TestCombatStart::plague_hits_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("hits");
    // The rows fit whole-number halving: 4 / 2 = 2, 3 / 2 = 1, and 1 / 2 = 0.
    QTest::newRow("4 gives two hits") << 4 << 2;
    QTest::newRow("3 gives one hit") << 3 << 1;
    QTest::newRow("1 gives none") << 1 << 0;
}

void TestCombatStart::plague_hits()
{
    QFETCH(int, count);
    QFETCH(int, hits);
    CombatFixture f;
    f.gm->plague_damage_count = count;
    // 50 health outlasts the plague, so a death can't cut the number of hits short.
    f.put(f.theirs(), plain(QStringLiteral("rig_700"), 0, 50));
    f.put(f.mine(), plain(QStringLiteral("rig_800"), 0, 50));
    f.t.w().pacer->set_record_enabled(true);
    f.fight();
    QCOMPARE(f.count(QStringLiteral("[Plague] 2 damage hits rig_700!")), hits);
    // The counter is cleared even when it was too low for a hit, as in the row with 1; nothing
    // carries over to the next combat.
    QCOMPARE(f.gm->plague_damage_count, 0);
}

void TestCombatStart::no_surge_phase_without_surge_units()
{
    CombatFixture f;
    f.put(f.mine(), plain(QStringLiteral("rig_800"), 5, 5));
    // put returns the placed unit, so its health can be zeroed while it still stands on the board.
    // The combat start must clear it away even though no surge phase runs.
    f.put(f.theirs(), plain(QStringLiteral("rig_700"), 0, 1))->current_health = 0;
    f.put(f.theirs(), plain(QStringLiteral("rig_701"), 0, 1));
    QSignalSpy surge(f.t.w().bus, &SignalBus::surge_phase);
    f.fight();
    QCOMPARE(surge.count(), 0);
    QVERIFY(!f.logged(QStringLiteral("--- SURGE PHASE ---")));
    QVERIFY(!f.screen.calls.contains(QStringLiteral("banner:SURGE PHASE")));
    QVERIFY(f.logged(QStringLiteral("rig_700 was destroyed!")));
    const QStringList tags = f.pause_tags();
    // The pauses open with pre_combat and go straight to the combat banner; a surge banner in
    // between would shift this pair.
    QCOMPARE(tags.mid(0, 2), (QStringList{QStringLiteral("pre_combat"), QStringLiteral("combat_banner")}));
    QVERIFY(f.screen.calls.contains(QStringLiteral("banner:COMBAT PHASE")));
}

void TestCombatStart::surges_run_human_first_and_skip_the_dead()
{
    CombatFixture f;
    const QStringList surge{QStringLiteral("Surge")};
    f.put(f.mine(), plain(QStringLiteral("rig_800"), 0, 5, surge));
    f.put(f.theirs(), plain(QStringLiteral("rig_700"), 0, 5, surge));
    // It has the keyword but no health, so it must be passed over rather than surge from the dead.
    f.put(f.theirs(), plain(QStringLiteral("rig_701"), 0, 5, surge))->current_health = 0;
    QSignalSpy phase(f.t.w().bus, &SignalBus::surge_phase);
    f.fight();
    QCOMPARE(phase.count(), 1);
    QVERIFY(f.logged(QStringLiteral("--- SURGE PHASE ---")));
    QCOMPARE(f.screen.floats.mid(0, 2), (QStringList{QStringLiteral("SURGE@rig_800"), QStringLiteral("SURGE@rig_700")}));
    QCOMPARE(f.screen.floats.count(QStringLiteral("SURGE@rig_701")), 0);
    // The sound belongs to the phase, not to the unit: two units surge, yet it plays once.
    QCOMPARE(f.sounds.played.count(QStringLiteral("surge_whoosh")), 1);
    // One banner pause, then one pause for each living surger, here rig_800 and rig_700.
    QCOMPARE(f.pause_tags().mid(0, 3),
             (QStringList{QStringLiteral("surge_banner"), QStringLiteral("surge"), QStringLiteral("surge")}));
}

void TestCombatStart::snapshot_leaves_out_temporary_units()
{
    CombatFixture f;
    for (int i = 0; i < 7; ++i)
        f.put(f.mine(), plain(QStringLiteral("rig_80%1").arg(i), 0, 50));
    // Marked before the combat starts, because the snapshot is taken during that call. Seven units
    // less this one, rig_803, leaves six.
    f.mine()->units().at(3)->is_temporary = true;
    // Both sides have 0 attack, so nobody can die and the fight stalls, which leads to the rebuild
    // checked below.
    f.opponent()->board = {plain(QStringLiteral("rig_700"), 0, 50)};
    f.engine()->start_combat_phase();
    QVERIFY(f.t.w().log.contains(QStringLiteral("[Snapshot] Saved 6 units")));
    // The stalled fight rebuilds the six, not the temporary unit.
    QCOMPARE(f.mine()->unit_count(), 6);
}

// Runs the slots under a QCoreApplication, without a GUI. The moc include after it is needed
// because the Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(TestCombatStart)
#include "test_combat_start.moc"
