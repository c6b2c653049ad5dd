// The attack loop: attack order with the shared index, target choice with
// Guard and Camouflage, the damage modifiers, Plating and Poison, Cleave,
// Overdrive, frozen skips, the oil spill, the step limit and the timing of
// one whole fight.
#include "test_combat_fixture.h"

#include <QtTest>

// Each test sets up its own fight and drives the engine at the level it needs: a target choice,
// one impact, single steps, or a whole fight. Waits are recorded instead of slept through, so the
// tasks are expected to be ready on return.
class TestCombatLoop : public QObject
{
    Q_OBJECT

private slots:
    void attack_order_data();
    void attack_order();
    void guard_is_forced();
    void camouflaged_guard_is_stripped_then_forced();
    void all_camouflaged_lose_it_and_one_is_picked();
    void damage_modifiers_data();
    void damage_modifiers();
    void plating_against_poison_data();
    void plating_against_poison();
    void cleave_hits_living_neighbours_data();
    void cleave_hits_living_neighbours();
    void overdrive_data();
    void overdrive();
    void frozen_attacker_skips_data();
    void frozen_attacker_skips();
    void oil_spill_rolls_once_per_enemy_unit();
    void step_limit_forces_a_draw();
    void whole_fight_follows_the_timing_table();
};

static QString attacker_of(const QString& line)
{
    // Takes the second word of an attack line: "[YOUR] H0 (3/3) attacks E0 (2/2)" gives "H0". Unit
    // names in these tests must therefore not contain spaces.
    return line.section(QLatin1Char(' '), 1, 1);
}

void TestCombatLoop::attack_order_data()
{
    QTest::addColumn<int>("humans");
    QTest::addColumn<int>("enemies");
    QTest::addColumn<QString>("order");
    // Both sides use one index. After E1 it stands at 2, so H2 attacks; the enemies have no unit
    // 2, so it falls back to 0 and E0 attacks. The next unit is then H1, not H3, which is why H3
    // and H4 get no turn in these ten steps.
    QTest::newRow("5 against 2") << 5 << 2 << "H0,E0,H1,E1,H2,E0,H1,E1,H2,E0";
    // The same fallback on the smaller human side: index 2 is past H1, so H0 attacks again and E2
    // to E4 are not reached.
    QTest::newRow("2 against 5") << 2 << 5 << "H0,E0,H1,E1,H0,E0,H1,E1";
    QTest::newRow("equal boards") << 3 << 3 << "H0,E0,H1,E1,H2,E2,H0,E0";
}

void TestCombatLoop::attack_order()
{
    QFETCH(int, humans);
    QFETCH(int, enemies);
    QFETCH(QString, order);
    CombatFixture f;
    // Units with 0 attack and 100 health cannot kill each other, so the boards keep their size and
    // the order depends on the index alone.
    for (int i = 0; i < humans; ++i)
        f.put(f.mine(), unit(QStringLiteral("rig_9%1").arg(i, 2, 10, QLatin1Char('0')), 0, 100, {},
                             QStringLiteral("Rigs"), 1, QStringLiteral("H%1").arg(i)));
    for (int i = 0; i < enemies; ++i)
        f.put(f.theirs(), unit(QStringLiteral("rig_8%1").arg(i, 2, 10, QLatin1Char('0')), 0, 100, {},
                               QStringLiteral("Rigs"), 1, QStringLiteral("E%1").arg(i)));
    const QStringList expected = order.split(QLatin1Char(','));
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY(f.step());
    QStringList got;
    for (const QString& l : f.attack_lines())
        got.append(attacker_of(l));
    QCOMPARE(got, expected);
}

void TestCombatLoop::guard_is_forced()
{
    CombatFixture f;
    f.put(f.theirs(), unit(QStringLiteral("rig_801"), 1, 5, {}, QStringLiteral("Rigs"), 1, QStringLiteral("Plain")));
    MinionCard* guard = f.put(f.theirs(), unit(QStringLiteral("rig_802"), 1, 5, {QStringLiteral("Guard")},
                                               QStringLiteral("Rigs"), 1, QStringLiteral("Wall")));
    f.put(f.theirs(), unit(QStringLiteral("rig_803"), 1, 5, {QStringLiteral("Camouflage")}));
    // No random numbers are scripted here. With a visible guard the choice has one possible
    // result, so repeated calls must keep returning it, although two other enemy units stand on
    // the board.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f.engine()->get_valid_target(f.theirs()), guard);
    QVERIFY(f.sounds.played.contains(QStringLiteral("guard_block")));
    // The camouflaged unit was never part of a choice that found a guard.
    QVERIFY(f.theirs()->units().at(2)->has_camouflage);
}

void TestCombatLoop::camouflaged_guard_is_stripped_then_forced()
{
    CombatFixture f;
    f.put(f.theirs(), QStringLiteral("rig_801"), 1, 5);
    f.put(f.theirs(), QStringLiteral("rig_802"), 1, 5);
    MinionCard* guard = f.put(f.theirs(), QStringLiteral("rig_803"), 1, 5,
                              {QStringLiteral("Guard"), QStringLiteral("Camouflage")});
    // First choice: Camouflage goes, the pick is uniform among all three.
    f.rng().script({0.99});
    // 0.99 of three units falls on the last one (0.99 * 3 = 2.97, index 2), which happens to be
    // the guard.
    QCOMPARE(f.engine()->get_valid_target(f.theirs()), guard);
    QVERIFY(!guard->has_camouflage);
    // 0.0 would pick the first unit in a free choice, so getting the guard shows that it is now
    // forced.
    f.rng().script({0.0});
    QCOMPARE(f.engine()->get_valid_target(f.theirs()), guard);
    QVERIFY(f.sounds.played.contains(QStringLiteral("guard_block")));

    // The same board in a second world, where the first pick falls on a plain unit. The guard
    // loses its Camouflage in that call even though it was not chosen, so it is forced from the
    // next call on.
    CombatFixture g;
    g.put(g.theirs(), QStringLiteral("rig_801"), 1, 5);
    g.put(g.theirs(), QStringLiteral("rig_802"), 1, 5);
    MinionCard* g2 = g.put(g.theirs(), QStringLiteral("rig_803"), 1, 5,
                           {QStringLiteral("Guard"), QStringLiteral("Camouflage")});
    g.rng().script({0.0});
    QCOMPARE(g.engine()->get_valid_target(g.theirs()), g.theirs()->units().at(0));
    QCOMPARE(g.engine()->get_valid_target(g.theirs()), g2); // the guard is forced now
}

void TestCombatLoop::all_camouflaged_lose_it_and_one_is_picked()
{
    CombatFixture f;
    for (int i = 0; i < 3; ++i)
        f.put(f.theirs(), QStringLiteral("rig_80%1").arg(i), 1, 5, {QStringLiteral("Camouflage")});
    // 0.5 of three units falls on the middle one (0.5 * 3 = 1.5, index 1).
    f.rng().script({0.5});
    QCOMPARE(f.engine()->get_valid_target(f.theirs()), f.theirs()->units().at(1));
    // The whole board is revealed, not just the unit that was picked.
    for (MinionCard* u : f.theirs()->units())
        QVERIFY(!u->has_camouflage);
}

// "dealt" is the damage to the target after all modifiers, "taken" the damage that comes back. The
// attacking unit A has 10 health and the target T has 4.
void TestCombatLoop::damage_modifiers_data()
{
    QTest::addColumn<QString>("attacker_id");
    QTest::addColumn<int>("attacker_attack");
    QTest::addColumn<int>("attacker_reduction");
    QTest::addColumn<QString>("target_id");
    QTest::addColumn<int>("target_attack");
    QTest::addColumn<int>("target_reduction");
    QTest::addColumn<bool>("target_frozen");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("dealt");
    QTest::addColumn<int>("taken");
    // 3 attack doubled is 6, more than T's 4 health; the return hit stays at 2.
    QTest::newRow("glacier_010 doubles on frozen") << "glacier_010" << 3 << 0 << "rig_800" << 2 << 0 << true
                                                   << "[Thaw] A deals DOUBLE damage to frozen T!" << 6 << 2;
    // Changes the return hit alone: 2 - 1 = 1.
    QTest::newRow("glacier_005 shrugs off 1") << "glacier_005" << 3 << 0 << "rig_800" << 2 << 0 << true
                                              << "[Thaw] A shrugs off 1 damage from frozen T!" << 3 << 1;
    // The same card id reduces damage on either side: as the target it turns 3 into 2, and in the
    // next row, as the attacking unit, it turns a return hit of 2 into 1.
    QTest::newRow("swarm_004 target deflects") << "rig_801" << 3 << 0 << "swarm_004" << 2 << 0 << false
                                               << "[Hive] T deflects 1 damage!" << 2 << 2;
    QTest::newRow("swarm_004 attacker deflects") << "swarm_004" << 3 << 0 << "rig_800" << 2 << 0 << false
                                                 << "[Hive] A deflects 1 damage!" << 3 << 1;
    // The return hit is set to 1, not capped at 1: a target with 0 attack still costs A one
    // health.
    QTest::newRow("glacier_013 takes 1 from a 0-attack frozen target")
        << "glacier_013" << 3 << 0 << "rig_800" << 0 << 0 << true << "[Thaw] A shrugs off frozen T! Only 1 damage!" << 3
        << 1;
    QTest::newRow("target reduction") << "rig_801" << 3 << 0 << "rig_800" << 0 << 1 << false
                                      << "[Aura] T reduces damage by 1!" << 2 << 0;
    // The reduction belongs to the unit being hit: A's value of 2 lowers the return hit from 3 to
    // 1 and leaves the damage dealt at 3.
    QTest::newRow("attacker reduction") << "rig_801" << 3 << 2 << "rig_800" << 3 << 0 << false
                                        << "[Aura] A reduces damage by 2!" << 3 << 1;
}

void TestCombatLoop::damage_modifiers()
{
    QFETCH(QString, attacker_id);
    QFETCH(int, attacker_attack);
    QFETCH(int, attacker_reduction);
    QFETCH(QString, target_id);
    QFETCH(int, target_attack);
    QFETCH(int, target_reduction);
    QFETCH(bool, target_frozen);
    QFETCH(QString, line);
    QFETCH(int, dealt);
    QFETCH(int, taken);
    CombatFixture f;
    MinionCard* a = f.put(f.mine(), unit(attacker_id, attacker_attack, 10, {}, QStringLiteral("Neutral"), 1,
                                         QStringLiteral("A")));
    MinionCard* t = f.put(f.theirs(), unit(target_id, target_attack, 4, {}, QStringLiteral("Neutral"), 1,
                                           QStringLiteral("T")));
    // Set directly on the units, so the test covers the arithmetic of the hit without needing a
    // unit that grants the reduction.
    a->damage_reduction = attacker_reduction;
    t->damage_reduction = target_reduction;
    t->is_frostbitten = target_frozen;
    // Resolves the hit alone, without a choice of target, so the pair under test is certain.
    auto task = f.engine()->_resolve_impact(a, t, f.mine(), f.theirs());
    QVERIFY(task.isReady());
    QVERIFY2(f.logged(line), qPrintable(f.lines.join(QLatin1Char('\n'))));
    QVERIFY(f.logged(QStringLiteral("  deals %1 dmg, takes %2 dmg").arg(dealt).arg(taken)));
    // The engine keeps the full damage even when it exceeds the remaining health: 6 in the first
    // row, against a target with 4.
    QCOMPARE(f.engine()->last_atk_dmg, dealt);
    QCOMPARE(f.engine()->last_def_dmg, taken);
    // Health stops at 0: 4 - 6 gives 0, not -2.
    QCOMPARE(t->current_health, std::max(0, 4 - dealt));
    QCOMPARE(a->current_health, 10 - taken);
}

void TestCombatLoop::plating_against_poison_data()
{
    QTest::addColumn<int>("attack");
    QTest::addColumn<bool>("poison_on_attacker");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("victim_health");
    QTest::addColumn<bool>("victim_plating");
    // The Plating takes both the hit and the Poison, so Shell keeps its 3 health and each unit
    // loses its keyword.
    QTest::newRow("a hit pops the Plating: both consumed")
        << 1 << true << "[Poison] Venom's Poison is absorbed by Shell's Plating! Both consumed!" << 3 << false;
    // A hit of 0 does not use up the Plating, and so the Plating does not absorb the Poison
    // either. Shell ends at 0 health with its Plating still on.
    QTest::newRow("a hit of 0 leaves the Plating: poison kills through it")
        << 0 << true << "[Poison] Venom poisons Shell! Instant kill! (Poison consumed)" << 0 << true;
    // Here Shell attacks and is poisoned by the return hit; the result must match the first row.
    QTest::newRow("the target's Poison against a plated attacker")
        << 1 << false << "[Poison] Venom's Poison is absorbed by Shell's Plating! Both consumed!" << 3 << false;
}

void TestCombatLoop::plating_against_poison()
{
    QFETCH(int, attack);
    QFETCH(bool, poison_on_attacker);
    QFETCH(QString, line);
    QFETCH(int, victim_health);
    QFETCH(bool, victim_plating);
    CombatFixture f;
    // The Poison unit hits for `attack`; the plated unit deals nothing.
    const CardRecord venom = unit(QStringLiteral("rig_801"), attack, 5, {QStringLiteral("Poison")},
                                  QStringLiteral("Rigs"), 1, QStringLiteral("Venom"));
    const CardRecord shell = unit(QStringLiteral("rig_802"), 0, 3, {QStringLiteral("Plating")}, QStringLiteral("Rigs"),
                                  1, QStringLiteral("Shell"));
    // The poisonous unit stands on the human side when it attacks and on the enemy side when it is
    // the target.
    MinionCard* v = f.put(poison_on_attacker ? f.mine() : f.theirs(), venom);
    MinionCard* s = f.put(poison_on_attacker ? f.theirs() : f.mine(), shell);
    if (!poison_on_attacker)
        s->current_attack = s->base_attack = 0, v->current_attack = attack;
    // The first unit passed is the one that attacks, followed by the target; the boards keep the
    // same order because the human side attacks in both cases.
    auto task = poison_on_attacker ? f.engine()->_resolve_impact(v, s, f.mine(), f.theirs())
                                   : f.engine()->_resolve_impact(s, v, f.mine(), f.theirs());
    QVERIFY(task.isReady());
    QVERIFY2(f.logged(line), qPrintable(f.lines.join(QLatin1Char('\n'))));
    QCOMPARE(s->current_health, victim_health);
    QCOMPARE(s->has_plating, victim_plating);
    // In each row the Poison is spent by one hit, whether it killed or was absorbed.
    QVERIFY(!v->has_poison);
}

void TestCombatLoop::cleave_hits_living_neighbours_data()
{
    QTest::addColumn<int>("target_index");
    QTest::addColumn<bool>("left_dead");
    QTest::addColumn<QString>("hit");
    QTest::newRow("middle target: both sides") << 1 << false << "L,R";
    QTest::newRow("left end: right side only") << 0 << false << "M";
    // R alone is hit: the dead unit on the left is passed over, and no other unit is hit in its
    // place.
    QTest::newRow("a dead neighbour is skipped") << 1 << true << "R";
}

void TestCombatLoop::cleave_hits_living_neighbours()
{
    QFETCH(int, target_index);
    QFETCH(bool, left_dead);
    QFETCH(QString, hit);
    CombatFixture f;
    MinionCard* a = f.put(f.mine(), unit(QStringLiteral("rig_801"), 2, 10, {}, QStringLiteral("Rigs"), 1,
                                         QStringLiteral("Axe")));
    // Sets the flag on the unit directly instead of giving the keyword in its record.
    a->has_cleave = true;
    const QStringList names{QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("R")};
    for (const QString& n : names)
        f.put(f.theirs(), unit(QStringLiteral("rig_80") + QString::number(names.indexOf(n) + 2), 0, 5, {},
                               QStringLiteral("Rigs"), 1, n));
    // The unit stays in the zone at 0 health, so it still takes up the place next to the target
    // and must be ruled out by its health.
    if (left_dead)
        f.theirs()->units().at(0)->current_health = 0;
    MinionCard* t = f.theirs()->units().at(target_index);
    auto task = f.engine()->_resolve_impact(a, t, f.mine(), f.theirs());
    QVERIFY(task.isReady());
    QStringList cleaved;
    // In "[Cleave] Axe cleaves L" the neighbour's name is the word at index 3, counting from 0.
    for (const QString& l : f.lines)
        if (l.startsWith(QStringLiteral("[Cleave] Axe cleaves ")))
            cleaved.append(l.section(QLatin1Char(' '), 3, 3));
    QCOMPARE(cleaved.join(QLatin1Char(',')), hit);
    // Each neighbour that was hit goes from 5 to 3, the full 2 attack of Axe.
    for (const QString& n : hit.split(QLatin1Char(',')))
        QCOMPARE(f.theirs()->units().at(names.indexOf(n))->current_health, 3);
    // One wait for the sweep as a whole and one more for each neighbour hit.
    QCOMPARE(f.pause_tags().count(QStringLiteral("cleave")), 1);
    QCOMPARE(f.pause_tags().count(QStringLiteral("cleave_hit")), int(cleaved.size()));
}

void TestCombatLoop::overdrive_data()
{
    QTest::addColumn<int>("hit");
    QTest::addColumn<bool>("plating");
    QTest::addColumn<QString>("first_word");
    // An empty first word marks the row where no Overdrive may happen: a hit of 0 neither breaks
    // the Plating nor sets Overdrive off.
    QTest::newRow("hit for 0 behind Plating: no overdrive") << 0 << true << "";
    QTest::newRow("hit for 2 with Plating") << 2 << true << "PLATING LOST!";
    QTest::newRow("hit for 2 without Plating") << 2 << false << "HIT!";
}

void TestCombatLoop::overdrive()
{
    QFETCH(int, hit);
    QFETCH(bool, plating);
    QFETCH(QString, first_word);
    CombatFixture f;
    MinionCard* a = f.put(f.mine(), unit(QStringLiteral("rig_801"), hit, 10, {}, QStringLiteral("Rigs"), 1,
                                         QStringLiteral("A")));
    QStringList kw{QStringLiteral("Overdrive")};
    if (plating)
        kw.append(QStringLiteral("Plating"));
    MinionCard* t = f.put(f.theirs(), unit(QStringLiteral("rig_802"), 0, 5, kw, QStringLiteral("Rigs"), 1,
                                           QStringLiteral("T")));
    // The hit and the step after it are run by hand, one after the other, in place of a full
    // attack step.
    auto impact = f.engine()->_resolve_impact(a, t, f.mine(), f.theirs());
    auto post = f.engine()->_trigger_post_attack(a, t, f.mine(), f.theirs());
    QVERIFY(impact.isReady() && post.isReady());
    if (first_word.isEmpty()) {
        QVERIFY(!f.screen.floats.contains(QStringLiteral("OVERDRIVE@T")));
        QVERIFY(t->has_plating);
        return;
    }
    // Finds the text of the hit itself. The Overdrive text has to be the very next entry, so any
    // other text shown between the two fails the test.
    const int at = int(f.screen.floats.indexOf(first_word + QStringLiteral("@T")));
    QVERIFY(at >= 0);
    // value() gives an empty string past the end of the list, so an absent entry is reported as a
    // mismatch instead of an out-of-range access.
    QCOMPARE(f.screen.floats.value(at + 1), QStringLiteral("OVERDRIVE@T"));
    QCOMPARE(f.pause_tags().count(QStringLiteral("overdrive_charge")), 1);
    QCOMPARE(f.pause_tags().count(QStringLiteral("overdrive")), 1);
    QVERIFY(f.sounds.played.contains(QStringLiteral("overdrive_charge")));
}

void TestCombatLoop::frozen_attacker_skips_data()
{
    QTest::addColumn<bool>("absolute_zero");
    QTest::newRow("thaws after one skip") << false;
    QTest::newRow("glacier_015 keeps it frozen") << true;
}

void TestCombatLoop::frozen_attacker_skips()
{
    QFETCH(bool, absolute_zero);
    CombatFixture f;
    MinionCard* a = f.put(f.mine(), unit(QStringLiteral("rig_801"), 1, 50, {}, QStringLiteral("Rigs"), 1,
                                         QStringLiteral("Ice")));
    // The enemy's card id is what separates the two rows; the rest of the board is the same.
    f.put(f.theirs(), unit(absolute_zero ? QStringLiteral("glacier_015") : QStringLiteral("rig_802"), 0, 50));
    a->is_frostbitten = true;
    // A skipped turn still counts as a completed step, so the fight goes on.
    QVERIFY(f.step());
    const QString skip = QStringLiteral("[Frostbite] Ice is frozen and skips their attack!");
    QVERIFY(f.logged(absolute_zero ? skip + QStringLiteral(" (Absolute Zero prevents thaw!)") : skip));
    QCOMPARE(a->is_frostbitten, absolute_zero);
    // Just these two waits are recorded: a frozen unit makes no lunge and no hit.
    QCOMPARE(f.pause_tags(), (QStringList{QStringLiteral("shiver"), QStringLiteral("frozen_skip")}));
    const auto& rec = f.t.w().pacer->recorded();
    QCOMPARE(rec.at(0).seconds, 0.42);
    // Unscaled waits ignore the battle speed, scaled ones follow it.
    QCOMPARE(rec.at(0).scale, Pacer::Scale::Unscaled);
    QCOMPARE(rec.at(1).seconds, 0.8);
    QCOMPARE(rec.at(1).scale, Pacer::Scale::Scaled);
    QVERIFY(f.screen.floats.contains(QStringLiteral("FROZEN!@Ice")));
    QVERIFY(f.step()); // the enemy's turn
    QVERIFY(f.step());
    // Three steps have run: the skip, the enemy's turn, and Ice's next turn. A thawed Ice attacks
    // once in that last step; one that stays frozen skips again and has no attack line.
    QCOMPARE(f.count(QStringLiteral("[YOUR] Ice")), absolute_zero ? 0 : 1);
}

void TestCombatLoop::oil_spill_rolls_once_per_enemy_unit()
{
    CombatFixture f;
    f.gm->oil_spill_active = true;
    f.put(f.mine(), unit(QStringLiteral("rig_801"), 0, 50, {}, QStringLiteral("Rigs"), 1, QStringLiteral("H0")));
    f.put(f.theirs(), unit(QStringLiteral("rig_802"), 0, 50, {}, QStringLiteral("Rigs"), 1, QStringLiteral("E0")));
    f.rng().script({0.1}); // E0's one roll: a miss
    // Six steps give each side three turns. H0 attacks in all three; E0 slips in its first and
    // attacks in the other two. H0 moves first, so picking its lone target must not use up the
    // scripted number meant for E0.
    for (int i = 0; i < 6; ++i)
        QVERIFY(f.step());
    QCOMPARE(f.count(QStringLiteral("[Oil Spill] E0 slips and misses!")), 1);
    QCOMPARE(f.count(QStringLiteral("[ENEMY] E0")), 2);
    QCOMPARE(f.count(QStringLiteral("[YOUR] H0")), 3);
    // Shows that the scripted roll was really drawn and not left over.
    QCOMPARE(f.rng().scripted_left(), 0);
}

void TestCombatLoop::step_limit_forces_a_draw()
{
    CombatFixture f;
    // Neither unit can deal damage, so nothing but the step limit can end this fight.
    f.put(f.mine(), QStringLiteral("rig_801"), 0, 5);
    f.put(f.theirs(), QStringLiteral("rig_802"), 0, 5);
    // Kept from before the fight, to show that a draw costs the human no health.
    const int health = f.human()->health;
    f.fight();
    QCOMPARE(f.engine()->combat_iteration, 200);
    QCOMPARE(f.count(QStringLiteral("--- COMBAT STALL (200 iterations) — forcing draw ---")), 1);
    // One fewer than the limit: the 200th iteration ends the fight before an attack is made.
    QCOMPARE(int(f.attack_lines().size()), 199);
    QVERIFY(f.logged(QStringLiteral("--- ROUND 1 DRAW ---")));
    QCOMPARE(f.human()->health, health);
    QCOMPARE(f.human()->match_history.last(), QStringLiteral("D"));
}

void TestCombatLoop::whole_fight_follows_the_timing_table()
{
    CombatFixture f;
    // Any speed other than 1 makes scaled and real time differ, so a wait with the wrong scale
    // cannot pass unnoticed.
    f.gm->battle_speed = 1.61;
    // The enemy is given as card records on the player, not placed in the zone, because
    // start_combat_phase has to set up the enemy board itself.
    f.opponent()->board = {unit(QStringLiteral("rig_802"), 2, 2, {}, QStringLiteral("Rigs"), 1, QStringLiteral("E0"))};
    f.put(f.mine(), unit(QStringLiteral("rig_801"), 3, 3, {}, QStringLiteral("Rigs"), 1, QStringLiteral("H0")));
    f.engine()->start_combat_phase();
    // The whole fight, overlays included, has run to its end inside the call above.
    QVERIFY(!f.engine()->is_running());

    struct Want
    {
        const char* tag;
        double seconds;
        bool scaled;
    };
    // The waits of a fight with a single attack, in order: H0's 3 damage kills E0 (2 health) at
    // once, so there is one lunge and one hit. Adding, dropping or reordering a wait in the engine
    // means changing this table too.
    const Want want[] = {
        {"fade_shop", 0.2, false},   {"fade_opponent", 0.3, false}, {"vs_overlay", 2.1, false},
        {"pre_combat", 0.8, true},   {"combat_banner", 1.8, false}, {"lunge_aim", 0.4, true},
        {"lunge_squash", 0.08, true}, {"lunge_unsquash", 0.05, true}, {"lunge_move", 0.3, true},
        {"lunge_hold", 0.15, true},  {"hit_stop", 0.04, false},     {"after_hit", 0.45, true},
        {"return", 0.3, true},       {"step_end", 0.5, true},       {"result_overlay", 2.6, false},
        {"frame", 1.0 / 60.0, false},
    };
    // The size is checked first so that the loop below cannot read past the end of the records.
    const auto& rec = f.t.w().pacer->recorded();
    // What follows the rebuild belongs to the next shop phase.
    QVERIFY(rec.size() >= qsizetype(std::size(want)));
    for (qsizetype i = 0; i < qsizetype(std::size(want)); ++i) {
        QCOMPARE(rec.at(i).tag, QString::fromLatin1(want[i].tag));
        QCOMPARE(rec.at(i).seconds, want[i].seconds);
        QCOMPARE(rec.at(i).scale, want[i].scaled ? Pacer::Scale::Scaled : Pacer::Scale::Unscaled);
    }
    // Scaled waits run at the battle speed; the hit-stop lasts ten times its game time.
    QCOMPARE(rec.at(5).real_seconds, 0.4 / 1.61);
    QCOMPARE(rec.at(10).real_seconds, 0.4);
    // The last part is how long the overlay itself holds, 1.5 s, which is shorter than the 2.1 s
    // wait that goes with it.
    QVERIFY(f.screen.calls.contains(QStringLiteral("overlay:VS Scrapper 1|You: 30 HP  |  Scrapper 1: 30 HP|1.5")));
    QVERIFY(f.screen.calls.contains(QStringLiteral("overlay:VICTORY|Dealt 1 damage|2")));
    QVERIFY(f.logged(QStringLiteral("[YOUR] H0 (3/3) attacks E0 (2/2)")));
    // H0 keeps 3 - 2 = 1 health; a unit that died shows the word DEAD where the number would be.
    QVERIFY(f.logged(QStringLiteral("  -> H0: 1 HP | E0: DEAD HP")));
    QVERIFY(f.logged(QStringLiteral("--- YOU WIN ROUND 1! Dealt 1 damage. ---")));
    // The opponent started at 30, as the opening overlay shows, and loses the 1 damage that was
    // reported.
    QCOMPARE(f.opponent()->health, 29);
    // After the result the match controller is back in the shop phase, ready for the next round.
    QCOMPARE(f.gm->current_state, GameState::SHOP_PHASE);
}

// The screen is a recorder and no widget is created, so a main without a GUI application is
// enough.
QTEST_GUILESS_MAIN(TestCombatLoop)
#include "test_combat_loop.moc"
