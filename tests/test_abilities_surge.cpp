// Surge and Overdrive on headless boards: each row with a rule of its own,
// its lines on their channels, and the Plating rules (for this combat or
// for good, the Plating-lost reactions and the stripped unit's Overdrive).

#include "test_abilities_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Values come back in board order, so index i in the result is the unit at position i. Rows that
// expect a 0 rely on a unit without health still being on the board when this is read.
QList<int> healths(Zone* z)
{
    QList<int> r;
    for (MinionCard* u : z->units())
        r.append(u->current_health);
    return r;
}

} // namespace

// Each slot builds its own AbilityFixture, so boards, Scrap, scripted random numbers and captured
// lines do not carry over between tests or rows. The abilities are called directly on one unit
// instead of playing a whole combat, which lets a test set up states such as a unit at 0 health
// and look at the result at once. Qt Test runs the private slots and feeds a slot from the one of
// the same name ending in _data.
class TestAbilitiesSurge : public QObject
{
    Q_OBJECT

private slots:
    // One row is one full scenario: self_index is the number of units to the left of the acting
    // unit, enemy_health the current health of the enemies from left to right, and script the
    // random draws handed out in order. An empty script marks a row whose result should not hang
    // on a chosen draw.
    void surge_rows_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("self_index");
        QTest::addColumn<int>("attack");
        QTest::addColumn<QList<int>>("enemy_health");
        QTest::addColumn<QList<double>>("script");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("health_after");

        // With two enemies a draw of 0.9 lands on index 1 (0.9 * 2 = 1.8, cut to 1), so E1 goes
        // from 3 to 2.
        QTest::newRow("default hits a random enemy, line first")
            << "neutral_099" << 0 << 1 << QList<int>{3, 3} << QList<double>{0.9}
            << QStringList{"[Surge] NEUTRAL_099 hits E1 for 1 damage!"} << QList<int>{3, 2};
        // A unit at 0 can still be picked, and the line is still written. Health stops at 0
        // instead of going to -1.
        QTest::newRow("default on an enemy already at 0 changes nothing")
            << "neutral_099" << 0 << 1 << QList<int>{0} << QList<double>{}
            << QStringList{"[Surge] NEUTRAL_099 hits E0 for 1 damage!"} << QList<int>{0};
        // One filler puts the unit at position 1, so E1 stands opposite and takes the damage
        // without a scripted draw.
        QTest::newRow("volt_001 zaps the enemy opposite")
            << "volt_001" << 1 << 1 << QList<int>{3, 3} << QList<double>{}
            << QStringList{"[Surge] VOLT_001 zaps E1 for 1 damage!"} << QList<int>{3, 2};
        // Position 2 has no enemy opposite when only E0 and E1 exist. The target then comes from a
        // draw: 0.1 * 2 = 0.2 gives index 0.
        QTest::newRow("volt_001 beyond the enemies zaps a random one")
            << "volt_001" << 2 << 1 << QList<int>{3, 3} << QList<double>{0.1}
            << QStringList{"[Surge] VOLT_001 zaps E0 for 1 damage!"} << QList<int>{2, 3};
        // Both draws are 0.0, yet the targets differ, because the first target is out of the
        // running for the second draw. Drawing with repeats would leave E0 at 1 and E1 at 3.
        QTest::newRow("glacier_008 hails two different enemies")
            << "glacier_008" << 0 << 1 << QList<int>{3, 3, 3} << QList<double>{0.0, 0.0}
            << QStringList{"[Surge] GLACIER_008 hails E0! (1 damage + [Frostbite])",
                           "[Surge] GLACIER_008 hails E1! (1 damage + [Frostbite])"}
            << QList<int>{2, 2, 3};
        // The count of targets is limited by the enemies present. A second hail on the same unit
        // would leave it at 1 instead of 2.
        QTest::newRow("glacier_008 against one enemy hails it once")
            << "glacier_008" << 0 << 1 << QList<int>{3} << QList<double>{}
            << QStringList{"[Surge] GLACIER_008 hails E0! (1 damage + [Frostbite])"} << QList<int>{2};
        // The first storm takes {2, 5} to {0, 3}; E0 fell, so a second one follows and gives {0,
        // 1}. E0 is at 0 already then and does not count as a new kill, otherwise a third storm
        // would bring E1 to 0 as well.
        QTest::newRow("volt_016 storms again after a kill")
            << "volt_016" << 0 << 1 << QList<int>{2, 5} << QList<double>{}
            << QStringList{"[Surge] VOLT_016 unleashes a lightning storm! (2 damage to all enemies)",
                           "[Surge] VOLT_016 unleashes a lightning storm! (2 damage to all enemies)"}
            << QList<int>{0, 1};
        // Both enemies go from 5 to 3 and neither falls, so the storm is not repeated.
        QTest::newRow("volt_016 storms once without a kill")
            << "volt_016" << 0 << 1 << QList<int>{5, 5} << QList<double>{}
            << QStringList{"[Surge] VOLT_016 unleashes a lightning storm! (2 damage to all enemies)"}
            << QList<int>{3, 3};
        // Attack sets the number of shots and a shot does 1 damage: three shots take 5 down to 2.
        QTest::newRow("amp_014 fires one shot per attack")
            << "amp_014" << 0 << 3 << QList<int>{5} << QList<double>{}
            << QStringList{"[Surge] AMP_014 launches 3 fireworks!"} << QList<int>{2};
        // The number of shots is capped at 100, so 500 health ends at 400. Without the cap the
        // ability would loop two billion times here.
        QTest::newRow("amp_014 with a huge attack is bounded")
            << "amp_014" << 0 << 2000000000 << QList<int>{500} << QList<double>{}
            << QStringList{"[Surge] AMP_014 launches 100 fireworks!"} << QList<int>{400};
        // The damage is a fixed 2 and does not follow the attack of 1: E1 goes from 3 to 1.
        QTest::newRow("swarm_007 hits the rightmost")
            << "swarm_007" << 0 << 1 << QList<int>{3, 3} << QList<double>{}
            << QStringList{"[Surge] SWARM_007 tunnels under and hits E1 for 2!"} << QList<int>{3, 1};
        // Units at 0 take part in the search for the lowest health, and a tie goes to the
        // leftmost. The health list looks untouched because E1 cannot go below 0, so here the line
        // alone shows which unit was chosen.
        QTest::newRow("volt_013 strikes the first lowest, 0 health counts")
            << "volt_013" << 0 << 2 << QList<int>{3, 0, 0} << QList<double>{}
            << QStringList{"[Surge] VOLT_013 strikes E1 (lowest HP) for 2!"} << QList<int>{3, 0, 0};
        // E1 and E2 tie at 5 and the left one is taken: 5 - 3 = 2. The damage of 3 does not depend
        // on the attack of 1.
        QTest::newRow("neutral_011 snipes the first highest")
            << "neutral_011" << 0 << 1 << QList<int>{3, 5, 5} << QList<double>{}
            << QStringList{"[Surge] NEUTRAL_011 snipes E1 for 3!"} << QList<int>{3, 2, 5};
        // The damage equals the current attack, so 5 - 4 leaves 1.
        QTest::newRow("volt_004 strikes for its attack")
            << "volt_004" << 0 << 4 << QList<int>{5} << QList<double>{}
            << QStringList{"[Surge] VOLT_004 strikes first! Deals 4 to E0!"} << QList<int>{1};
        // volt_016 names no target in its line, so it could easily announce a storm over an empty
        // board. The row demands silence instead.
        QTest::newRow("no enemies: nothing at all")
            << "volt_016" << 0 << 1 << QList<int>{} << QList<double>{} << QStringList{} << QList<int>{};
    }

    void surge_rows()
    {
        QFETCH(QString, id);
        QFETCH(int, self_index);
        QFETCH(int, attack);
        QFETCH(QList<int>, enemy_health);
        QFETCH(QList<double>, script);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, health_after);

        AbilityFixture f;
        // The fillers have no Surge of their own. They only push the acting unit to position
        // self_index, which decides who stands opposite.
        for (int i = 0; i < self_index; ++i)
            f.put(f.gm.player_board, QStringLiteral("filler_%1").arg(i), 1, 1);
        // The Surge keyword has to be passed here, since execute_surge_ability does nothing for a
        // unit without it.
        MinionCard* self = f.put(f.gm.player_board, id, attack, 5, QStringLiteral("Neutral"), {QStringLiteral("Surge")});
        for (int i = 0; i < enemy_health.size(); ++i) {
            // The enemy is made with at least 1 health and lowered to the wanted value afterwards.
            // That gives rows with a unit at 0 that still takes up its place on the board.
            MinionCard* e = f.put(f.gm.opponent_board, QStringLiteral("e%1").arg(i), 1, std::max(1, enemy_health[i]));
            e->current_health = enemy_health[i];
        }
        // Lines captured so far are dropped, so the comparison below sees just what the ability
        // wrote. The random script is set after the boards are built, which leaves its first value
        // for the ability.
        f.clear_lines();
        f.t.w().rng.script(script);

        self->execute_surge_ability(f.gm.opponent_board);

        // The same lines in the same order must reach both channels. Comparing whole lists also
        // catches an extra or a repeated line.
        QCOMPARE(f.out_from("[Surge]"), lines);
        QCOMPARE(f.log_from("[Surge]"), lines);
        QCOMPARE(healths(f.gm.opponent_board), health_after);
    }

    // volt_004 would strike for its attack and leave the enemy at 5 - 3 = 2. Without the Surge
    // keyword the id alone is not enough: the enemy keeps 5 and no line is written.
    void surge_needs_the_keyword()
    {
        AbilityFixture f;
        MinionCard* self = f.put(f.gm.player_board, "volt_004", 3, 3);
        f.put(f.gm.opponent_board, "e0", 1, 5);
        self->execute_surge_ability(f.gm.opponent_board);
        QVERIFY(f.combat_log.isEmpty());
        QCOMPARE(f.gm.opponent_board->units().first()->current_health, 5);
    }

    // The targets are the first, the middle (count / 2, rounded down) and the last position. For 5
    // that is 0, 2 and 4; for 2 the middle is 1, which is also the last; for 1 all three are
    // position 0. Positions that fall together are frozen once.
    void glacier_014_freezes_ends_and_middle_data()
    {
        QTest::addColumn<int>("enemies");
        QTest::addColumn<QList<int>>("frozen");
        QTest::newRow("1 enemy") << 1 << QList<int>{0};
        QTest::newRow("2 enemies") << 2 << QList<int>{0, 1};
        QTest::newRow("5 enemies") << 5 << QList<int>{0, 2, 4};
    }

    void glacier_014_freezes_ends_and_middle()
    {
        QFETCH(int, enemies);
        QFETCH(QList<int>, frozen);
        AbilityFixture f;
        MinionCard* self = f.put(f.gm.player_board, "glacier_014", 1, 1, "The Thaw", {"Surge"});
        for (int i = 0; i < enemies; ++i)
            f.put(f.gm.opponent_board, QStringLiteral("e%1").arg(i), 1, 3);
        f.clear_lines();
        self->execute_surge_ability(f.gm.opponent_board);

        // The frozen positions are collected from left to right, and the expected lines are built
        // from the same list. A position frozen twice would pass the flag check but fail on the
        // second line it writes.
        QList<int> got;
        QStringList expected_lines;
        for (int i = 0; i < enemies; ++i)
            if (f.gm.opponent_board->units().at(i)->is_frostbitten)
                got.append(i);
        for (int i : frozen)
            expected_lines.append(QStringLiteral("[Surge] GLACIER_014 freezes E%1!").arg(i));
        QCOMPARE(got, frozen);
        QCOMPARE(f.log_from("[Surge]"), expected_lines);
        QVERIFY(f.out_from("[Surge]").isEmpty()); // combat log only
    }

    // The opposite unit takes part in the swap even at 0 health. The acting unit goes from 2/4 to
    // 6/0 and the enemy from 6/0 to 2/4, so the swap brings the enemy back and leaves the acting
    // unit without health.
    void amp_003_opposite_a_dead_enemy()
    {
        AbilityFixture f;
        MinionCard* self = f.put(f.gm.player_board, "amp_003", 2, 4, "Neutral", {"Surge"});
        MinionCard* e = f.put(f.gm.opponent_board, "e0", 6, 3);
        e->current_health = 0;
        self->execute_surge_ability(f.gm.opponent_board);
        QCOMPARE(self->current_attack, 6);
        QCOMPARE(self->current_health, 0);
        QCOMPARE(e->current_attack, 2);
        QCOMPARE(e->current_health, 4);
        QCOMPARE(self->base_health, 4); // the base values stay
        QCOMPARE(f.log_from("[Surge]"), QStringList{"[Surge] AMP_003 swaps stats with E0!"});
    }

    // The filler moves amp_003 to position 1 while the single enemy is at 0. Unlike volt_001, this
    // ability does not fall back on a random target.
    void amp_003_without_an_enemy_opposite_does_nothing()
    {
        AbilityFixture f;
        f.put(f.gm.player_board, "filler", 1, 1);
        MinionCard* self = f.put(f.gm.player_board, "amp_003", 2, 4, "Neutral", {"Surge"});
        f.put(f.gm.opponent_board, "e0", 6, 3);
        self->execute_surge_ability(f.gm.opponent_board);
        QCOMPARE(self->current_attack, 2);
        QVERIFY(f.log_from("[Surge]").isEmpty());
    }

    void amp_010_sends_living_neighbours_early()
    {
        AbilityFixture f;
        f.put(f.gm.player_board, "left", 3, 2);
        MinionCard* self = f.put(f.gm.player_board, "amp_010", 1, 1, "Neutral", {"Surge"});
        MinionCard* right = f.put(f.gm.player_board, "right", 4, 2);
        // The right neighbour loses its health after it is placed, so it still stands next to
        // amp_010. Being a neighbour is therefore not enough to attack early.
        right->current_health = 0;
        f.put(f.gm.opponent_board, "e0", 1, 10);
        self->execute_surge_ability(f.gm.opponent_board);
        QCOMPARE(f.log_from("[Surge]"), QStringList{"[Surge] LEFT attacks E0 early for 3!"});
        // Only the left unit's attack of 3 arrives: 10 - 3 = 7. If the right one had joined in
        // with its 4, the enemy would be at 3.
        QCOMPARE(f.gm.opponent_board->units().first()->current_health, 7);
    }

    // With no [Plating] to take, the thief gains none and stays silent. Neither the flag nor the
    // log may change.
    void rig_012_steals_plating_only_from_a_plated_enemy()
    {
        AbilityFixture f;
        MinionCard* self = f.put(f.gm.player_board, "rig_012", 1, 3, "Rigs", {"Surge"});
        f.put(f.gm.opponent_board, "e0", 1, 3);
        self->execute_surge_ability(f.gm.opponent_board);
        QVERIFY(!self->has_plating);
        QVERIFY(f.combat_log.isEmpty());
    }

    // The order of the three lines is the rule under test: first the theft, then the Overdrive of
    // the unit that lost its [Plating], then the reactions of its side. rig_002 goes from 1 to 2
    // attack and rig_009 from 1 to 3.
    void rig_012_runs_overdrive_then_plating_lost_reactions()
    {
        AbilityFixture f;
        MinionCard* self = f.put(f.gm.player_board, "rig_012", 1, 3, "Rigs", {"Surge"});
        MinionCard* e = f.put(f.gm.opponent_board, "rig_002", 1, 3, "Rigs", {"Plating", "Overdrive"});
        MinionCard* mate = f.put(f.gm.opponent_board, "rig_009", 1, 3, "Rigs");
        f.t.w().rng.script({0.0});
        f.clear_lines();
        self->execute_surge_ability(f.gm.opponent_board);
        QCOMPARE(f.combat_log, (QStringList{"[Surge] RIG_012 steals [Plating] from RIG_002!",
                                            "[Overdrive] RIG_002 revs up! +1 Attack (now 2/3)",
                                            "[Plating Lost] RIG_009 spins up! +2 Attack!"}));
        // has_plating is the state in the running combat, while keywords is what the unit keeps
        // beyond it. The theft moves only the flag: the thief gets no keyword and the victim does
        // not lose its own.
        QVERIFY(self->has_plating);
        QVERIFY(!self->keywords.contains("Plating")); // for this combat only
        QVERIFY(!e->has_plating);
        QVERIFY(e->keywords.contains("Plating"));
        QCOMPARE(mate->current_attack, 3);
    }

    // The two ids differ in what they remove for good. volt_009 clears the Plating flag but leaves
    // that keyword in the list, removes Guard from the list and does not touch Camouflage.
    // neutral_018 takes all three defences out of the list and leaves just Overdrive.
    void volt_009_and_neutral_018_strip_defences_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("keywords_after");
        QTest::addColumn<bool>("camouflage_after");
        QTest::newRow("volt_009 EMP") << "volt_009" << "[Surge] VOLT_009 fires EMP blast! (Strips all [Plating] and [Guard])"
                                      << QStringList{"Plating", "Camouflage", "Overdrive"} << true;
        QTest::newRow("neutral_018 peace") << "neutral_018" << "[Surge] NEUTRAL_018 enforces peace! Stripping all defenses!"
                                           << QStringList{"Overdrive"} << false;
    }

    void volt_009_and_neutral_018_strip_defences()
    {
        QFETCH(QString, id);
        QFETCH(QString, line);
        QFETCH(QStringList, keywords_after);
        QFETCH(bool, camouflage_after);
        AbilityFixture f;
        MinionCard* self = f.put(f.gm.player_board, id, 1, 3, "Neutral", {"Surge"});
        // One target carries all the keywords in question, so the same board shows both what an
        // ability strips and what it spares.
        MinionCard* e = f.put(f.gm.opponent_board, "feral_003", 1, 3, "The Pack",
                              {"Plating", "Guard", "Camouflage", "Overdrive"});
        // rig_016 stands on the stripped unit's side and has no [Plating] itself. It is there to
        // react to the loss.
        f.put(f.gm.opponent_board, "rig_016", 1, 3, "Rigs");
        f.clear_lines();
        self->execute_surge_ability(f.gm.opponent_board);
        // The order is again ability, Overdrive, reaction. The Overdrive raises the target from
        // 1/3 to 2/4, which is why its line reads 2/4.
        QCOMPARE(f.combat_log, (QStringList{line, "[Overdrive] FERAL_003 sheds its coat! +1/+1 (now 2/4)",
                                            "[Plating Lost] RIG_016 overclocks! +3/+3!"}));
        QVERIFY(!e->has_plating);
        QCOMPARE(e->keywords, keywords_after);
        QCOMPARE(e->has_camouflage, camouflage_after);
    }

    // Three abilities that help their own side run one after another on one board, so a later one
    // sees what an earlier one changed. The order of the calls is also the order of the expected
    // lines.
    void own_board_rows()
    {
        AbilityFixture f;
        MinionCard* pack = f.put(f.gm.player_board, "pup", 1, 1, "The Pack");
        MinionCard* feral = f.put(f.gm.player_board, "feral_011", 2, 2, "The Pack", {"Surge"});
        MinionCard* n20 = f.put(f.gm.player_board, "neutral_020", 1, 1, "Neutral", {"Surge"});
        MinionCard* welder = f.put(f.gm.player_board, "volt_006", 1, 1, "The Drift", {"Surge"});
        f.put(f.gm.opponent_board, "e0", 1, 20);
        f.clear_lines();

        feral->execute_surge_ability(f.gm.opponent_board);
        // PUP is the only other Pack unit and gets the +3/+3: 1 + 3 = 4. The Guard it gains goes
        // into its keyword list, although base_attack stays at 1.
        QCOMPARE(pack->current_attack, 4);
        QVERIFY(pack->keywords.contains("Guard"));
        QCOMPARE(pack->base_attack, 1); // a temporary buff

        n20->execute_surge_ability(f.gm.opponent_board); // The Pack, Neutral, The Drift
        // Four units make up three factions, since the two Pack units count once and neutral_020
        // counts its own. Three factions at +2/+2 give +6/+6, so the attack is 1 + 6 = 7.
        QCOMPARE(n20->current_attack, 7);
        welder->execute_surge_ability(f.gm.opponent_board);
        QVERIFY(welder->has_cleave);
        QCOMPARE(f.combat_log, (QStringList{"[Surge] FERAL_011 empowers PUP +3/+3 and Guard!",
                                            "[Surge] NEUTRAL_020 gains +6/+6 from 3 factions!",
                                            "[Surge] VOLT_006 charges arc-welder! Attacks will cleave!"}));
    }

    // The same unit surges twice. On its own it only writes the dormant line, which shows that it
    // does not count itself as a Thaw ally.
    void glacier_006_wakes_only_with_another_thaw_unit()
    {
        AbilityFixture f;
        MinionCard* g = f.put(f.gm.player_board, "glacier_006", 2, 2, "The Thaw", {"Surge"});
        f.put(f.gm.opponent_board, "e0", 1, 3);
        g->execute_surge_ability(f.gm.opponent_board);
        // The second Thaw unit is at 0 health and still wakes it: presence on the board is what
        // matters. Health then goes from 2 to 5.
        f.put(f.gm.player_board, "thaw", 1, 1, "The Thaw")->current_health = 0;
        g->execute_surge_ability(f.gm.opponent_board);
        QCOMPARE(f.log_from("[Surge]"),
                 (QStringList{"[Surge] GLACIER_006 stays dormant — no other Thaw allies on board.",
                              "[Surge] GLACIER_006 awakens with +3 HP! (now 2/5)"}));
    }

    void swarm_006_calls_a_drone_next_to_itself_unless_seven_stand()
    {
        AbilityFixture f;
        MinionCard* s = f.put(f.gm.player_board, "swarm_006", 1, 1, "The Hive", {"Surge"});
        f.put(f.gm.player_board, "other", 1, 1);
        f.put(f.gm.opponent_board, "e0", 1, 3);
        s->execute_surge_ability(f.gm.opponent_board);
        // The Drone goes in directly to the right of its caller, at position 1, and pushes "other"
        // to position 2. Adding it at the end would put it at position 2.
        QCOMPARE(f.gm.player_board->units().at(1)->card_id, QStringLiteral("token_003"));
        QCOMPARE(f.log_from("[Surge]"), QStringList{"[Surge] SWARM_006 calls a Drone!"});

        // Three units stand after the first call and four more make seven. The added ones have 0
        // health but still hold their places, so the second call finds no room and neither summons
        // nor writes a line.
        for (int i = 0; i < 4; ++i)
            f.put(f.gm.player_board, "dead", 1, 1)->current_health = 0;
        QCOMPARE(f.gm.player_board->size(), 7);
        f.clear_lines();
        s->execute_surge_ability(f.gm.opponent_board);
        QCOMPARE(f.gm.player_board->size(), 7);
        QVERIFY(f.combat_log.isEmpty());
    }

    // The stake is 5 Scrap. With 4 there is no wager although the coin of 0.1 would win, and with
    // 5 the stake is gone whether the wager is won or lost. A coin of exactly 0.5 already loses.
    void syndicate_015_wager_data()
    {
        QTest::addColumn<int>("scrap");
        QTest::addColumn<double>("coin");
        QTest::addColumn<int>("scrap_after");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("wins");
        QTest::newRow("4 Scrap: no wager") << 4 << 0.1 << 4 << QStringList{} << 0;
        QTest::newRow("5 Scrap, won") << 5 << 0.1 << 0
                                      << QStringList{"[Surge] SYNDICATE_015 wins big! Stats doubled + Plating!"} << 1;
        QTest::newRow("5 Scrap, lost") << 5 << 0.5 << 0
                                       << QStringList{"[Surge] SYNDICATE_015 loses the wager! 5 Scrap gone!"} << 0;
    }

    void syndicate_015_wager()
    {
        QFETCH(int, scrap);
        QFETCH(double, coin);
        QFETCH(int, scrap_after);
        QFETCH(QStringList, lines);
        QFETCH(int, wins);
        AbilityFixture f;
        f.gm.current_scrap = scrap;
        MinionCard* s = f.put(f.gm.player_board, "syndicate_015", 3, 4, "Syndicate", {"Surge"});
        f.put(f.gm.opponent_board, "e0", 1, 3);
        // The spy counts only signals sent after it is created, so it has to exist before the
        // ability runs. A won wager must be announced exactly once, a lost or missing one not at
        // all.
        QSignalSpy won(f.t.w().bus, &SignalBus::wager_won);
        f.t.w().rng.script({coin});
        f.clear_lines();
        s->execute_surge_ability(f.gm.opponent_board);
        QCOMPARE(f.gm.current_scrap, scrap_after);
        QCOMPARE(f.log_from("[Surge]"), lines);
        QCOMPARE(won.count(), wins);
        // A win doubles the current 3/4 to 6/8 and adds [Plating]. The base attack stays at 3, so
        // the doubling is not permanent.
        QCOMPARE(s->current_attack, wins ? 6 : 3);
        QCOMPARE(s->current_health, wins ? 8 : 4);
        QCOMPARE(s->has_plating, wins == 1);
        QCOMPARE(s->base_attack, 3);
    }

    // The opponent's Scrap units read and spend their owner's Scrap offline.
    void opponent_scrap_units_use_the_ai_wallet()
    {
        AbilityFixture f;
        // The human is paired with player 1, and the two wallets hold different amounts, 6 and 9.
        // A read or a spend from the wrong one would show in the numbers below.
        f.human()->current_opponent_id = 1;
        f.opponent()->current_scrap = 6;
        f.gm.current_scrap = 9;
        MinionCard* wager = f.put(f.gm.opponent_board, "syndicate_015", 3, 4, "Syndicate", {"Surge"});
        MinionCard* hoard = f.put(f.gm.opponent_board, "syndicate_010", 1, 1, "Syndicate", {"Surge"});
        f.put(f.gm.player_board, "mine", 1, 9);
        // 0.9 loses the wager, so only the wallet changes: 6 - 5 = 1. That remaining 1 Scrap is
        // what syndicate_010 reads next, so the order of the two calls matters.
        f.t.w().rng.script({0.9});
        // For a unit on the opponent's board the enemies are the human's units, so the human board
        // is passed here.
        wager->execute_surge_ability(f.gm.player_board);
        QCOMPARE(f.opponent()->current_scrap, 1);
        QCOMPARE(f.gm.current_scrap, 9);
        hoard->execute_surge_ability(f.gm.player_board);
        // 1 unspent Scrap gives +1, so 1 becomes 2. Reading the human's 9 would give 10.
        QCOMPARE(hoard->current_attack, 2);
        QCOMPARE(f.log_from("[Surge] SYNDICATE_010"),
                 QStringList{"[Surge] SYNDICATE_010 powers up! +1/+1 from 1 unspent Scrap!"});

        // Online the opponent's wallet is not on this side: it reads as empty.
        f.gm.is_online = true;
        // The wallet object still holds its 1 Scrap, but online it counts as 0. A second gain
        // would raise the attack to 3.
        hoard->execute_surge_ability(f.gm.player_board);
        QCOMPARE(hoard->current_attack, 2);
    }

    // Here the amount comes from the human's own wallet: 1 + 4 = 5. The Scrap is read without
    // being spent, so 4 are still there afterwards.
    void syndicate_010_on_the_human_board_reads_the_wallet()
    {
        AbilityFixture f;
        f.gm.current_scrap = 4;
        MinionCard* s = f.put(f.gm.player_board, "syndicate_010", 1, 1, "Syndicate", {"Surge"});
        f.put(f.gm.opponent_board, "e0", 1, 3);
        s->execute_surge_ability(f.gm.opponent_board);
        QCOMPARE(s->current_attack, 5);
        QCOMPARE(f.gm.current_scrap, 4);
    }

    // ---- Overdrive -----------------------------------------------------------

    void overdrive_rows_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("attack_after");
        QTest::addColumn<int>("health_after");
        QTest::newRow("feral_003") << "feral_003" << "[Overdrive] FERAL_003 sheds its coat! +1/+1 (now 3/4)" << 3 << 4;
        QTest::newRow("rig_002") << "rig_002" << "[Overdrive] RIG_002 revs up! +1 Attack (now 3/3)" << 3 << 3;
        QTest::newRow("rig_010") << "rig_010" << "[Overdrive] RIG_010 powers up! +2 Attack (now 4/3)" << 4 << 3;
        // An id without a rule of its own still announces itself, but its stats stay at 2/3.
        QTest::newRow("default") << "rig_099" << "[Overdrive] RIG_099 activates!" << 2 << 3;
    }

    void overdrive_rows()
    {
        QFETCH(QString, id);
        QFETCH(QString, line);
        QFETCH(int, attack_after);
        QFETCH(int, health_after);
        AbilityFixture f;
        // The rows use the faction Rigs even for feral_003, because the effect is chosen by the
        // id.
        MinionCard* u = f.put(f.gm.player_board, id, 2, 3, "Rigs", {"Overdrive"});
        f.clear_lines();
        u->execute_overdrive();
        QCOMPARE(f.out_from("[Overdrive]"), QStringList{line});
        QCOMPARE(f.log_from("[Overdrive]"), QStringList{line});
        QCOMPARE(u->current_attack, attack_after);
        QCOMPARE(u->current_health, health_after);
        // The gain goes into the base value too, in contrast to the Surge gains above, which leave
        // the base alone.
        QCOMPARE(u->base_attack, attack_after); // permanent
    }

    // These units are given no Overdrive keyword and still act: execute_overdrive does not ask for
    // it, unlike execute_surge_ability. The caller therefore decides who may rev up.
    void overdrive_plating_for_combat_and_for_good()
    {
        AbilityFixture f;
        MinionCard* r13 = f.put(f.gm.player_board, "rig_013", 1, 1, "Rigs");
        MinionCard* r15 = f.put(f.gm.player_board, "rig_015", 1, 1, "Rigs");
        MinionCard* rig = f.put(f.gm.player_board, "rig", 1, 1, "Rigs");
        MinionCard* other = f.put(f.gm.player_board, "other", 1, 1, "The Grove");
        r13->execute_overdrive();
        // rig_013 restores only the combat flag, so the keyword is still missing at this point.
        // The check must come before rig_015 acts, because that one adds it.
        QVERIFY(r13->has_plating);
        QVERIFY(!r13->keywords.contains("Plating"));
        r15->execute_overdrive();
        // rig_015 gives the other Rigs both the flag and the keyword. rig_013 has the flag already
        // and still receives the keyword, while rig_015 itself and the Grove unit are left out.
        QVERIFY(rig->has_plating && rig->keywords.contains("Plating"));
        QVERIFY(r13->keywords.contains("Plating"));
        QVERIFY(!r15->has_plating);
        QVERIFY(!other->has_plating);
        QCOMPARE(f.log_from("[Overdrive]"), (QStringList{"[Overdrive] RIG_013 restores [Plating]!",
                                                         "[Overdrive] RIG_015 armors all Rigs with Plating!"}));
    }

    void overdrive_rig_001_and_rig_008()
    {
        AbilityFixture f;
        MinionCard* left = f.put(f.gm.player_board, "left", 1, 1, "Rigs");
        MinionCard* r1 = f.put(f.gm.player_board, "rig_001", 1, 1, "Rigs");
        MinionCard* right = f.put(f.gm.player_board, "right", 1, 1, "The Grove");
        r1->execute_overdrive();
        // The Rigs unit gains 1 base attack, from 1 to 2. The Grove unit on the other side of
        // rig_001 gains nothing.
        QCOMPARE(left->base_attack, 2);
        QCOMPARE(right->base_attack, 1);

        // rig_008 fires at a living unit of the other side, from either board.
        MinionCard* r8 = f.put(f.gm.opponent_board, "rig_008", 1, 1, "Rigs");
        // With these two at 0, RIGHT is the only living target, so the shot is certain without a
        // scripted draw. Its 1 health minus 2 damage stops at 0.
        left->current_health = 0;
        r1->current_health = 0;
        r8->execute_overdrive();
        QCOMPARE(right->current_health, 0);
        QCOMPARE(f.log_from("[Overdrive] RIG_008"), QStringList{"[Overdrive] RIG_008 fires back! 2 damage to RIGHT!"});
        f.clear_lines();
        // This choice skips units at 0, while the default Surge may hit them. With all three human
        // units down there is no target left.
        r8->execute_overdrive(); // nobody living is left: no line
        QVERIFY(f.combat_log.isEmpty());
    }
};

// The tests need no window system, so the generated main uses a QCoreApplication. The .moc include
// below is needed because a class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(TestAbilitiesSurge)
#include "test_abilities_surge.moc"
