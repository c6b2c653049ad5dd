// Deaths, tokens and the end of a combat: removal right to left by
// identity, death and summon reactions, Last Stand and Hatch, the token
// limit, damage to the loser and the rebuild of the human's board.
#include "test_combat_fixture.h"

#include <QtTest>

// Each slot builds its own CombatFixture, so no board, log or first death carries over from one
// test to the next. QtTest finds slots by name: a slot ending in _data fills a table, and the slot
// of the same name without the ending then runs once per row. Rename such a pair together, or the
// test runs without its rows and QFETCH finds nothing. Most tests set health to 0 by hand and call
// remove_dead_units directly, so one step can be checked without a whole fight.
class TestCombatDeaths : public QObject
{
    Q_OBJECT

private slots:
    void deaths_go_right_to_left_by_identity();
    void two_pups_take_the_dying_units_place();
    void token_limit_and_truthful_hatch_lines();
    void queen_hatches_twice();
    void first_friendly_death_is_copied();
    void aura_loss_can_kill_at_the_next_removal();
    void death_reactions_data();
    void death_reactions();
    void deathrattles_data();
    void deathrattles();
    void summon_reactions_data();
    void summon_reactions();
    void reactions_follow_a_unit_set_up_again_data();
    void reactions_follow_a_unit_set_up_again();
    void result_and_damage_data();
    void result_and_damage();
    void rebuild_keeps_only_permanent_gains();
    void slot_machine_pays_from_either_board();
};

// Reads the board left to right, so comparing the list checks order as well as content. It takes
// card_name, not card_id: a token shows up as "Rabid Pup", while a unit made by plain() shows up
// under its id.
static QStringList names_of(Zone* z)
{
    QStringList out;
    for (MinionCard* u : z->units())
        out.append(u->card_name);
    return out;
}

// The default 10 health keeps a bystander alive through the small hits these tests deal, and
// leaves a round number to count from: 2 chained damage leaves 8, a +2/+2 gain makes 1/10 into
// 3/12.
static CardRecord plain(const QString& id, int attack = 1, int health = 10, const QStringList& kw = {},
                        const QString& faction = QStringLiteral("Neutral"), int tier = 1)
{
    return unit(id, attack, health, kw, faction, tier);
}

void TestCombatDeaths::deaths_go_right_to_left_by_identity()
{
    CombatFixture f;
    const QStringList ls{QStringLiteral("Last Stand")};
    // Health is set after put, so the unit stands on the board at 0 health and stays there until
    // remove_dead_units runs. The three dead units are at positions 0, 2 and 3, with the living
    // rig_800 between them.
    f.put(f.mine(), plain(QStringLiteral("feral_001"), 1, 1, ls))->current_health = 0;
    f.put(f.mine(), plain(QStringLiteral("rig_800")));
    f.put(f.mine(), plain(QStringLiteral("feral_004"), 1, 1, ls))->current_health = 0;
    f.put(f.mine(), plain(QStringLiteral("rig_801"), 1, 1))->current_health = 0;
    f.engine()->remove_dead_units(f.mine());
    // Right to left: each death line before the next one to its left.
    const int d801 = int(f.lines.indexOf(QStringLiteral("rig_801 was destroyed!")));
    const int d004 = int(f.lines.indexOf(QStringLiteral("feral_004 was destroyed!")));
    const int d001 = int(f.lines.indexOf(QStringLiteral("feral_001 was destroyed!")));
    // indexOf gives -1 for a line that is missing. Asking only the first index to be at least 0 is
    // enough, because the rising chain then forces the other two to be found as well.
    QVERIFY(d801 >= 0 && d801 < d004 && d004 < d001);
    // The summon line comes straight after its own death line, so a Last Stand is finished before
    // the next unit to the left is removed.
    QCOMPARE(f.lines.value(d004 + 1), QStringLiteral("[Last Stand] feral_004 summons two 1/1 Rabid Pups!"));
    // Traced from the board 001, 800, 004, 801: rig_801 leaves nothing, feral_004 becomes two pups
    // at position 2, then feral_001 becomes one pup at position 0. Working from the right, the
    // tokens of one death do not shift the units still to be handled.
    QCOMPARE(names_of(f.mine()), (QStringList{QStringLiteral("Rabid Pup"), QStringLiteral("rig_800"),
                                              QStringLiteral("Rabid Pup"), QStringLiteral("Rabid Pup")}));
    QCOMPARE(f.screen.deaths, (QStringList{QStringLiteral("rig_801"), QStringLiteral("feral_004"),
                                           QStringLiteral("feral_001")}));
}

void TestCombatDeaths::two_pups_take_the_dying_units_place()
{
    CombatFixture f;
    for (const char* id : {"rig_800", "rig_801"})
        f.put(f.mine(), plain(QString::fromLatin1(id)));
    // The dying unit is put between two pairs of living ones, at position 2. Tokens placed at
    // either end of the board, or one place off, would therefore give a different list.
    f.put(f.mine(), plain(QStringLiteral("feral_004"), 1, 1, {QStringLiteral("Last Stand")}))->current_health = 0;
    for (const char* id : {"rig_802", "rig_803"})
        f.put(f.mine(), plain(QString::fromLatin1(id)));
    f.engine()->remove_dead_units(f.mine());
    QCOMPARE(names_of(f.mine()), (QStringList{QStringLiteral("rig_800"), QStringLiteral("rig_801"),
                                              QStringLiteral("Rabid Pup"), QStringLiteral("Rabid Pup"),
                                              QStringLiteral("rig_802"), QStringLiteral("rig_803")}));
}

void TestCombatDeaths::token_limit_and_truthful_hatch_lines()
{
    CombatFixture f;
    for (int i = 0; i < 6; ++i)
        f.put(f.mine(), plain(QStringLiteral("rig_80%1").arg(i)));
    // Six living units and the dying one fill seven places. Its removal frees a single place, so
    // only the first of the two Initiates fits: 6 + 1 = 7.
    f.put(f.mine(), plain(QStringLiteral("swarm_002"), 1, 1, {QStringLiteral("Hatch")}, QStringLiteral("The Hive")))
        ->current_health = 0;
    f.engine()->remove_dead_units(f.mine());
    QCOMPARE(f.mine()->living_units().size(), 7);
    QCOMPARE(names_of(f.mine()).count(QStringLiteral("Initiate")), 1);
    QVERIFY(f.logged(QStringLiteral("[Hatch] swarm_002 summons only 1 of 2 Initiates — board full!")));
    // The line for a full hatch must be absent too; logging both would tell the player of a token
    // that never came.
    QVERIFY(!f.logged(QStringLiteral("[Hatch] swarm_002 hatches two 1/1 Initiates!")));
    // Seven living units: no token at all, and a missing record is an error.
    QVERIFY(!f.engine()->spawn_token(QStringLiteral("token_001"), f.mine(), 0));
    // This takes the living count from 7 to 6, so the limit no longer refuses the next call.
    // Without it, token_999 would be turned away for lack of room and the lookup of its record
    // would not be tested.
    f.mine()->units().at(0)->current_health = 0;
    QVERIFY(!f.engine()->spawn_token(QStringLiteral("token_999"), f.mine(), 0));
    QVERIFY(f.t.w().log.contains(QStringLiteral("Token not found: token_999")));
    // A position past the end appends.
    MinionCard* pup = f.engine()->spawn_token(QStringLiteral("token_001"), f.mine(), 99);
    QVERIFY(pup);
    // The unit set to 0 health has not been removed by a call here, so this spawn also shows that
    // the limit counts living units and not all those on the board.
    QCOMPARE(f.mine()->index_of(pup), f.mine()->size() - 1);
}

void TestCombatDeaths::queen_hatches_twice()
{
    CombatFixture f;
    const QString hive = QStringLiteral("The Hive");
    f.put(f.mine(), plain(QStringLiteral("swarm_016"), 1, 10, {}, hive));
    // swarm_001 hatches one Initiate at a time, so two of them on the board can come only from the
    // second trigger.
    f.put(f.mine(), plain(QStringLiteral("swarm_001"), 1, 1, {QStringLiteral("Hatch")}, hive))->current_health = 0;
    f.engine()->remove_dead_units(f.mine());
    QCOMPARE(f.count(QStringLiteral("[Queen] Hatch triggers again!")), 1);
    QCOMPARE(f.count(QStringLiteral("[Hatch] swarm_001 hatches a 1/1 Initiate!")), 2);
    // Both Initiates stand to the right of swarm_016, in the place swarm_001 left.
    QCOMPARE(names_of(f.mine()), (QStringList{QStringLiteral("swarm_016"), QStringLiteral("Initiate"),
                                              QStringLiteral("Initiate")}));
    // The sound is played once for the death, although the Hatch effect runs twice.
    QCOMPARE(f.sounds.played.count(QStringLiteral("hatch_crack")), 1);
}

void TestCombatDeaths::first_friendly_death_is_copied()
{
    CombatFixture f;
    const QString hive = QStringLiteral("The Hive");
    const QStringList hatch{QStringLiteral("Hatch")};
    f.put(f.mine(), plain(QStringLiteral("rig_800"), 1, 10));
    // rig_800 stays alive, so swarm_015 is the first of the human's units to die. It can copy
    // itself only because its death is recorded before its Hatch runs.
    f.put(f.mine(), plain(QStringLiteral("swarm_015"), 3, 1, hatch, hive))->current_health = 0;
    f.engine()->remove_dead_units(f.mine());
    // The human's swarm_015 that dies first copies itself.
    QVERIFY(f.logged(QStringLiteral("[Hatch] swarm_015 spawns 2 copies of swarm_015!")));
    QCOMPARE(names_of(f.mine()), (QStringList{QStringLiteral("rig_800"), QStringLiteral("swarm_015"),
                                              QStringLiteral("swarm_015")}));
    // An opponent's swarm_015 later copies the human's first death onto its own board.
    f.put(f.theirs(), plain(QStringLiteral("swarm_015"), 3, 1, hatch, hive))->current_health = 0;
    // The same engine is used for both removals, since the recorded first death has to outlast the
    // first one.
    f.engine()->remove_dead_units(f.theirs());
    QCOMPARE(names_of(f.theirs()), (QStringList{QStringLiteral("swarm_015"), QStringLiteral("swarm_015")}));

    // Without a death to copy: two random Hive units of tier 3 or lower.
    CombatFixture g;
    g.put(g.theirs(), plain(QStringLiteral("swarm_015"), 3, 1, hatch, hive))->current_health = 0;
    // In a new fixture the human has lost nothing. The opponent's own dying unit does not count as
    // a death to copy, which is why the random fallback is reached here.
    g.engine()->remove_dead_units(g.theirs());
    QVERIFY(g.logged(QStringLiteral("[Hatch] swarm_015 has no death to copy — spawning 2 random Hive!")));
    // The two random picks are independent of each other: the same card may come up twice.
    QCOMPARE(names_of(g.theirs()), (QStringList{QStringLiteral("Hive Grub"), QStringLiteral("Hive Grub")}));
}

void TestCombatDeaths::aura_loss_can_kill_at_the_next_removal()
{
    // A 1/1 Neutral ally made 3/3 by neutral_013 takes 2 damage; when the
    // aura's source dies the bonus leaves with it, the ally falls to -1 and
    // dies at the next removal of the dead, not the one under way.
    CombatFixture f;
    MinionCard* ally = f.put(f.mine(), plain(QStringLiteral("rig_800"), 1, 1));
    MinionCard* source = f.put(f.mine(), plain(QStringLiteral("neutral_013"), 1, 1, {QStringLiteral("Aura")}));
    f.engine()->recalculate_auras(f.mine());
    QCOMPARE(ally->current_attack, 3);
    // Both the 1 base health and the bonus of 2 are in current_health, so the 2 damage below
    // leaves 1, and losing the aura then gives 1 - 2 = -1.
    QCOMPARE(ally->current_health, 3);
    ally->take_damage(2);
    source->current_health = 0;
    f.engine()->remove_dead_units(f.mine());
    QVERIFY(!f.mine()->contains(source));
    // The ally is at or below 0 health and still on the board: the units to remove were settled
    // before the aura's loss was counted.
    QVERIFY(f.mine()->contains(ally));
    // The stored bonus has to go back to 0 when it is taken away. If it stayed at 2, the next aura
    // pass would subtract it a second time.
    QCOMPARE(ally->aura_health_bonus, 0);
    QCOMPARE(ally->current_attack, 1);
    QCOMPARE(ally->current_health, -1);
    // Running the aura pass again changes nothing.
    f.engine()->recalculate_auras(f.mine());
    f.engine()->recalculate_auras(f.mine());
    QCOMPARE(ally->current_attack, 1);
    QCOMPARE(ally->current_health, -1);
    // The second call finds the ally at -1, so a unit counts as dead below 0 health and not only
    // at exactly 0.
    f.engine()->remove_dead_units(f.mine());
    QVERIFY(f.mine()->units().isEmpty());
    QVERIFY(f.lines.contains(QStringLiteral("rig_800 was destroyed!")));
}

// Each row pairs a dying unit with the one ally that should react, and gives the dying unit the
// keyword or faction that goes with that reaction. The line column holds a QString; the plain
// literals are converted when they are streamed in.
void TestCombatDeaths::death_reactions_data()
{
    QTest::addColumn<CardRecord>("dead");
    QTest::addColumn<CardRecord>("ally");
    QTest::addColumn<QString>("line");
    const QString pack = QStringLiteral("The Pack");
    // Attack 2 and health 3 differ on purpose of the check: feral_012 must gain +2/+3, going from
    // 1/10 to 3/13. The 3 is the dead unit's full health, since its current health is 0 by then.
    const CardRecord pack_dead = plain(QStringLiteral("rig_899"), 2, 3, {}, pack);
    QTest::newRow("feral_006") << plain(QStringLiteral("rig_899"), 1, 1, {QStringLiteral("Last Stand")})
                               << plain(QStringLiteral("feral_006")) << "[Death] feral_006 feeds! +2 HP permanently!";
    QTest::newRow("feral_007") << pack_dead << plain(QStringLiteral("feral_007"))
                               << "[Death] feral_007 stalks! +1 Attack permanently!";
    QTest::newRow("feral_012") << pack_dead << plain(QStringLiteral("feral_012"))
                               << "[Death] feral_012 absorbs rig_899's stats! +2/+3 permanently! (now 3/13)";
    QTest::newRow("bloom_013") << plain(QStringLiteral("rig_899")) << plain(QStringLiteral("bloom_013"))
                               << "[Death] bloom_013 blooms from death! +2/+2 permanently! (now 3/12)";
    QTest::newRow("volt_007") << plain(QStringLiteral("rig_899"), 2, 1, {}, QStringLiteral("The Drift"))
                              << plain(QStringLiteral("volt_007")) << "[Death] volt_007 chains 2 damage to rig_700!";
    QTest::newRow("feral_016") << pack_dead << plain(QStringLiteral("feral_016"))
                               << "[Death] feral_016 resummons rig_899 with 1 HP!";
    QTest::newRow("swarm_009") << plain(QStringLiteral("rig_899"), 1, 1, {QStringLiteral("Hatch")})
                               << plain(QStringLiteral("swarm_009")) << "[Death] swarm_009 feeds! +1/+1 from Hatch!";
}

void TestCombatDeaths::death_reactions()
{
    QFETCH(CardRecord, dead);
    QFETCH(CardRecord, ally);
    QFETCH(QString, line);
    CombatFixture f;
    // As the only enemy, rig_700 is the sole target volt_007 can chain to, so that row needs no
    // scripted random draw.
    f.put(f.theirs(), plain(QStringLiteral("rig_700")));
    f.put(f.mine(), ally);
    f.put(f.mine(), dead)->current_health = 0;
    f.engine()->remove_dead_units(f.mine());
    QVERIFY2(f.logged(line), qPrintable(f.lines.join(QLatin1Char('\n'))));
    // Holds for every row, whichever keyword or faction the dead unit has, and also when an ally
    // resummons it.
    QCOMPARE(rec::id(f.engine()->first_friendly_death), rec::id(dead));
}

// A unit knows which tables hold rows for its id from its set-up; set up
// again from another record, it reacts as the new id does and no longer as
// the old one.
void TestCombatDeaths::reactions_follow_a_unit_set_up_again_data()
{
    QTest::addColumn<CardRecord>("first");
    QTest::addColumn<CardRecord>("again");
    QTest::addColumn<QStringList>("lines"); // the death lines after the rig_899 death line
    QTest::newRow("plain ally becomes feral_006")
        << plain(QStringLiteral("rig_800")) << plain(QStringLiteral("feral_006"))
        << QStringList{QStringLiteral("[Death] feral_006 feeds! +2 HP permanently!")};
    QTest::newRow("feral_006 ally becomes plain") << plain(QStringLiteral("feral_006")) << plain(QStringLiteral("rig_800"))
                                                  << QStringList{};
}

void TestCombatDeaths::reactions_follow_a_unit_set_up_again()
{
    QFETCH(CardRecord, first);
    QFETCH(CardRecord, again);
    QFETCH(QStringList, lines);
    CombatFixture f;
    // The same object is set up twice while it stands on the board, so anything kept from the
    // first id would still be there when the death below is handled.
    f.put(f.mine(), first)->setup_from_data(again);
    // The Last Stand keyword matches the feral_006 row of death_reactions, so the dying unit is
    // one that feral_006 is known to react to.
    f.put(f.mine(), plain(QStringLiteral("rig_899"), 1, 1, {QStringLiteral("Last Stand")}))->current_health = 0;
    f.engine()->remove_dead_units(f.mine());
    const qsizetype at = f.lines.indexOf(QStringLiteral("rig_899 was destroyed!"));
    QVERIFY2(at >= 0, qPrintable(f.lines.join(QLatin1Char('\n'))));
    // Only lines after the death are taken, and the whole list is compared rather than searched. A
    // leftover reaction of the old id would then fail the test, also in the row that expects an
    // empty list.
    QCOMPARE(f.lines.mid(at + 1).filter(QStringLiteral("[Death] ")), lines);
}

// The dying unit is at position 0 and the unit named grove at position 1. Tokens that take the
// dead unit's place are thus listed before grove, and units added at the end after it, as in the
// feral_015 row.
void TestCombatDeaths::deathrattles_data()
{
    QTest::addColumn<CardRecord>("dead");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("board_after"); // the dying unit's board afterwards
    const QStringList ls{QStringLiteral("Last Stand")};
    const QStringList hatch{QStringLiteral("Hatch")};
    QTest::newRow("feral_001") << plain(QStringLiteral("feral_001"), 1, 1, ls)
                               << "[Last Stand] feral_001 summons a 1/1 Rabid Pup!" << "Rabid Pup,grove";
    QTest::newRow("feral_004") << plain(QStringLiteral("feral_004"), 1, 1, ls)
                               << "[Last Stand] feral_004 summons two 1/1 Rabid Pups!" << "Rabid Pup,Rabid Pup,grove";
    QTest::newRow("feral_015") << plain(QStringLiteral("feral_015"), 1, 1, ls)
                               << "[Last Stand] feral_015 summons 3 random low-tier Pack units!"
                               << "grove,Pack Runner,Pack Runner,Pack Runner";
    QTest::newRow("syndicate_005") << plain(QStringLiteral("syndicate_005"), 1, 1, ls)
                                   << "[Last Stand] Slot-Machine Sentry drops 1 Scrap! (+1 Scrap)" << "grove";
    QTest::newRow("bloom_006") << plain(QStringLiteral("bloom_006"), 1, 1, ls)
                               << "[Last Stand] bloom_006 buffs adjacent Grove units +2/+2!" << "grove";
    QTest::newRow("glacier_007") << plain(QStringLiteral("glacier_007"), 1, 1, ls)
                                 << "[Last Stand] Freon-Leaker releases frost cloud on adjacent enemies!" << "grove";
    QTest::newRow("swarm_001") << plain(QStringLiteral("swarm_001"), 1, 1, hatch)
                               << "[Hatch] swarm_001 hatches a 1/1 Initiate!" << "Initiate,grove";
    QTest::newRow("swarm_002") << plain(QStringLiteral("swarm_002"), 1, 1, hatch)
                               << "[Hatch] swarm_002 hatches two 1/1 Initiates!" << "Initiate,Initiate,grove";
    QTest::newRow("swarm_005") << plain(QStringLiteral("swarm_005"), 1, 1, ls)
                               << "[Last Stand] swarm_005 spits acid at rig_700 for 1 damage!" << "grove";
    QTest::newRow("swarm_013") << plain(QStringLiteral("swarm_013"), 1, 1, hatch)
                               << "[Hatch] swarm_013 hatches three 2/2 Bound!" << "Bound,Bound,Bound,grove";
}

void TestCombatDeaths::deathrattles()
{
    QFETCH(CardRecord, dead);
    QFETCH(QString, line);
    QFETCH(QString, board_after);
    CombatFixture f;
    f.gm->current_state = GameState::COMBAT_PHASE;
    f.gm->current_scrap = 0;
    f.put(f.theirs(), plain(QStringLiteral("rig_700")));
    f.put(f.theirs(), plain(QStringLiteral("rig_701")));
    f.put(f.mine(), dead)->current_health = 0;
    f.put(f.mine(), unit(QStringLiteral("bloom_100"), 1, 10, {}, QStringLiteral("The Grove"), 1, QStringLiteral("grove")));
    // Scripted draws of 0.0 make the random picks repeatable: swarm_005 hits rig_700, the first
    // enemy, and feral_015 gets Pack Runner three times.
    f.rng().script({0.0, 0.0, 0.0});
    f.engine()->remove_dead_units(f.mine());
    QVERIFY2(f.logged(line), qPrintable(f.lines.join(QLatin1Char('\n'))));
    QCOMPARE(names_of(f.mine()).join(QLatin1Char(',')), board_after);
    const QString id = rec::id(dead);
    if (id == QStringLiteral("syndicate_005"))
        QCOMPARE(f.gm->combat_bonus_scrap, 1);
    // grove stood next to the dying unit and goes from 1/10 to 3/12. The board list shows names
    // only, so the gain has to be read from the log.
    if (id == QStringLiteral("bloom_006"))
        QVERIFY(f.logged(QStringLiteral("  -> grove now 3/12")));
    // rig_701 at position 1 is frozen while rig_700 at position 0 is not, so both sides are
    // checked to catch a frost that hits the whole board.
    if (id == QStringLiteral("glacier_007")) {
        QVERIFY(f.logged(QStringLiteral("  -> [Frostbite] rig_701 is frozen!")));
        QVERIFY(!f.theirs()->units().at(0)->is_frostbitten);
    }
    if (id == QStringLiteral("swarm_005"))
        QCOMPARE(f.theirs()->units().at(0)->current_health, 9);
}

void TestCombatDeaths::summon_reactions_data()
{
    QTest::addColumn<QString>("ally");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("line");
    QTest::newRow("feral_005") << "feral_005" << "token_001" << "[Summon] feral_005 howls! Rabid Pup gets +1/+1!";
    QTest::newRow("feral_013") << "feral_013" << "token_001" << "[Summon] feral_013 hunts! +2/+2 permanently!";
    QTest::newRow("swarm_009") << "swarm_009" << "token_003" << "[Summon] swarm_009 feeds on hatchling! +1/+1!";
    QTest::newRow("swarm_003") << "swarm_003" << "token_003" << "[Summon] swarm_003 rallies! +1 Attack from Drone!";
    QTest::newRow("swarm_014") << "swarm_014" << "token_004"
                               << "[Summon] swarm_014 commands Bound to strike rig_700 for 2!";
}

// spawn_token is called directly, without a death, so the logged line comes from the summon
// reaction alone. The reaction is complete by the time the call returns.
void TestCombatDeaths::summon_reactions()
{
    QFETCH(QString, ally);
    QFETCH(QString, token);
    QFETCH(QString, line);
    CombatFixture f;
    f.put(f.theirs(), plain(QStringLiteral("rig_700")));
    f.put(f.mine(), plain(ally));
    // A spy records only signals sent after it is connected, so it has to exist before the token
    // is spawned.
    QSignalSpy spawned(f.t.w().bus, &SignalBus::token_spawned);
    MinionCard* t = f.engine()->spawn_token(token, f.mine(), 0);
    QVERIFY(t);
    QCOMPARE(spawned.count(), 1);
    QVERIFY2(f.logged(line), qPrintable(f.lines.join(QLatin1Char('\n'))));
    // The pup arrives as a 1/1, so +1/+1 makes its attack 2.
    if (ally == QStringLiteral("feral_005"))
        QCOMPARE(t->current_attack, 2);
    // The enemy starts at 10 health and takes 2 from the Bound's strike.
    if (ally == QStringLiteral("swarm_014"))
        QCOMPARE(f.theirs()->units().at(0)->current_health, 8);
}

// Damage to the loser is the sum of the tiers of the winner's units: 1 + 1 + 3 = 5 takes 30 to 25,
// and 2 + 4 = 6 takes 30 to 24. The winner loses nothing, and a draw costs neither side any
// health.
void TestCombatDeaths::result_and_damage_data()
{
    QTest::addColumn<QList<int>>("my_tiers");
    QTest::addColumn<QList<int>>("their_tiers");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("my_health");
    QTest::addColumn<int>("their_health");
    QTest::addColumn<QString>("history");
    QTest::newRow("win with tiers 1, 1 and 3") << QList<int>{1, 1, 3} << QList<int>{}
                                               << "--- YOU WIN ROUND 1! Dealt 5 damage. ---" << 30 << 25 << "W";
    QTest::newRow("loss") << QList<int>{} << QList<int>{2, 4}
                          << "--- YOU LOSE ROUND 1! Took 6 damage. Health: 24 ---" << 24 << 30 << "L";
    QTest::newRow("both boards empty") << QList<int>{} << QList<int>{} << "--- ROUND 1 DRAW ---" << 30 << 30 << "D";
}

void TestCombatDeaths::result_and_damage()
{
    QFETCH(QList<int>, my_tiers);
    QFETCH(QList<int>, their_tiers);
    QFETCH(QString, line);
    QFETCH(int, my_health);
    QFETCH(int, their_health);
    QFETCH(QString, history);
    CombatFixture f;
    // The id is built from the tier, so tiers 1 and 1 give two units with the same id rig_801.
    // Both must count towards the damage.
    for (int tier : my_tiers)
        f.put(f.mine(), plain(QStringLiteral("rig_80%1").arg(tier), 1, 1, {}, QStringLiteral("Rigs"), tier));
    for (int tier : their_tiers)
        f.put(f.theirs(), plain(QStringLiteral("rig_70%1").arg(tier), 1, 1, {}, QStringLiteral("Rigs"), tier));
    QSignalSpy ended(f.t.w().bus, &SignalBus::combat_ended);
    // One board is empty in each row, or both are, so no unit dies and the tiers add up exactly as
    // listed.
    f.fight();
    QVERIFY2(f.logged(line), qPrintable(f.lines.join(QLatin1Char('\n'))));
    QCOMPARE(f.human()->health, my_health);
    QCOMPARE(f.opponent()->health, their_health);
    QCOMPARE(f.human()->match_history.last(), history);
    QCOMPARE(ended.count(), 1);
    // The pause for the result is taken once in each case, a draw included.
    QCOMPARE(f.pause_tags().count(QStringLiteral("result_overlay")), 1);
}

void TestCombatDeaths::rebuild_keeps_only_permanent_gains()
{
    CombatFixture f;
    MinionCard* fallen = f.put(f.mine(), plain(QStringLiteral("rig_800"), 1, 3));
    MinionCard* survivor = f.put(f.mine(), plain(QStringLiteral("rig_801"), 1, 3, {QStringLiteral("Plating")}));
    MinionCard* temp = f.put(f.mine(), plain(QStringLiteral("rig_802"), 1, 3));
    temp->is_temporary = true;
    f.put(f.theirs(), plain(QStringLiteral("rig_700"), 0, 1));
    // The snapshot as the combat start takes it: temporary units are left out.
    CombatEngine* e = f.engine();
    for (MinionCard* u : f.mine()->units()) {
        if (u->is_temporary)
            continue;
        // The index is the list's size before the append, so rig_800 gets 0 and rig_801 gets 1.
        // Appending first would make every unit point one entry too far.
        u->_snapshot_index = int(e->player_board_snapshot.size());
        e->player_board_snapshot.append(u->get_combat_snapshot());
    }
    QCOMPARE(e->player_board_snapshot.size(), 2);
    // What the fight did: gains, a spent Plating, a token, and one death.
    fallen->buff(2, 2);
    // The fallen unit was buffed before it died. Its gain must be lost with it, and it comes back
    // as the 1/3 of the snapshot.
    fallen->current_health = 0;
    f.engine()->remove_dead_units(f.mine());
    // Only buff counts as permanent: 1/3 becomes 3/5 after the rebuild. The 5/5 from temp_buff
    // must leave no trace, and the spent Plating must come back.
    survivor->buff(2, 2);
    survivor->temp_buff(5, 5);
    survivor->has_plating = false;
    f.engine()->spawn_token(QStringLiteral("token_001"), f.mine(), 9);
    f.theirs()->units().at(0)->current_health = 0;
    f.engine()->remove_dead_units(f.theirs());
    // The AI opponent's stored board: a unit it summoned for this fight only.
    CardRecord summoned = plain(QStringLiteral("token_005"), 1, 1);
    // The flag is set in the record, because the opponent's stored board is a list of records and
    // not of units on the board.
    summoned.insert(QStringLiteral("is_temporary"), true);
    f.opponent()->board = {plain(QStringLiteral("rig_700"), 0, 1), summoned};
    f.gm->current_state = GameState::COMBAT_PHASE;
    auto end = e->end_combat_phase();
    // The phase must run to its end within the call, without waiting on a pause; the checks below
    // read its results at once.
    QVERIFY(end.isReady());
    QCOMPARE(f.opponent()->board.size(), 1);
    QCOMPARE(rec::id(f.opponent()->board.first()), QStringLiteral("rig_700"));
    const QList<MinionCard*> board = f.mine()->units();
    // Two units are left of the snapshot's two: neither the temporary rig_802 nor the spawned
    // token is carried over.
    QCOMPARE(board.size(), 2);
    // The dead unit returns to its old place on the left, so the order is that of the snapshot and
    // not of who survived.
    QCOMPARE(board.at(0)->card_id, QStringLiteral("rig_800"));
    QCOMPARE(board.at(0)->current_attack, 1);
    QCOMPARE(board.at(0)->current_health, 3);
    QCOMPARE(board.at(1)->current_attack, 3);
    QCOMPARE(board.at(1)->current_health, 5);
    QVERIFY(board.at(1)->has_plating);
    QVERIFY(f.logged(QStringLiteral("[Board] 2 units: rig_800 1/3 | rig_801 3/5")));
    QVERIFY(f.t.w().log.contains(QStringLiteral("[Snapshot] Restored 2 units")));
    QVERIFY(f.theirs()->isEmpty());
}

void TestCombatDeaths::slot_machine_pays_from_either_board()
{
    CombatFixture f;
    f.gm->current_state = GameState::COMBAT_PHASE;
    f.gm->current_scrap = 0;
    f.put(f.theirs(), plain(QStringLiteral("syndicate_005"), 1, 1, {QStringLiteral("Last Stand")}))->current_health = 0;
    f.engine()->remove_dead_units(f.theirs());
    // The unit dies on the opponent's board, and the Scrap is still credited to the same counters
    // as when it dies on the human's.
    QCOMPARE(f.gm->combat_bonus_scrap, 1);
    // The payout goes into both counters at once: the bonus tally and the Scrap that can be spent.
    QCOMPARE(f.gm->current_scrap, 1);
}

// Runs the tests under QCoreApplication, so no display is needed. The .moc include below it is
// required because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestCombatDeaths)
#include "test_combat_deaths.moc"
