// The card effects of the attack: every row of the pre-attack, impact and
// post-attack tables through one real attack step, and the rows whose
// placement, pause or payment needs a closer look.
#include "test_combat_fixture.h"

#include <QtTest>

// Drives real attack steps through a combat fixture and judges them by the traces they leave: log
// lines, board order, pause tags, sounds, floating texts, stats and scrap. The data-driven test
// feeds one pair of cards per row through the Exchange helper and looks for a single expected log
// line. The remaining tests build particular boards for kills before the swing, token placement,
// shared pauses and one-time payment. Targets are picked at random in combat, so each test scripts
// the random values before it steps. Each test function, and each table row, starts from its own
// new fixture, so no board or log carries over.
class TestCombatEffects : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with attack_rows through the _data suffix and runs attack_rows once for
    // each row, so the two must be renamed together.
    void attack_rows_data();
    void attack_rows();
    void sting_kill_hatches_right_of_the_attacker_and_no_swing();
    void zap_kills_the_attacker_before_the_swing();
    void snap_kill_absorbs_base_stats();
    void pausing_impact_rows_share_one_pause();
    void counter_freeze_even_when_the_target_dies();
    void cub_needs_room_counting_the_dead();
    void cub_of_the_rightmost_unit_stands_right_of_it();
    void bounty_pays_once_and_only_for_the_human();
};

// One step: the human's leftmost unit attacks; the opponent's leftmost unit
// is the target (the random choice is scripted to it).
struct Exchange
{
    // Runs the whole step inside the constructor, so anything that must differ, such as the
    // attacker index or extra units to the left, has to be set on the fixture first. An empty ally
    // or foe record means no such unit.
    explicit Exchange(CombatFixture& f, const CardRecord& attacker, const CardRecord& target,
                      const CardRecord& ally = {}, const CardRecord& foe = {})
    {
        // Units line up left to right in the order they are put, so the ally lands directly right
        // of the attacker and the foe directly right of the target. Rows that depend on neighbours
        // rely on this order.
        a = f.put(f.mine(), attacker);
        if (!ally.isEmpty())
            f.put(f.mine(), ally);
        t = f.put(f.theirs(), target);
        if (!foe.isEmpty())
            f.put(f.theirs(), foe);
        // Must come before the step, which uses the value to choose the target; 0.0 selects the
        // first candidate.
        f.rng().script({0.0});
        ok = f.step();
    }
    // The step can kill either unit, and a QPointer turns null if its object is deleted, so a test
    // can check it instead of reading a dangling pointer.
    QPointer<MinionCard> a;
    QPointer<MinionCard> t;
    // Result of the step; tests verify it before they look at anything else.
    bool ok = false;
};

// The id also serves as the name seen in log lines and in card_name. The default 1/10 body
// outlasts the small hits used here, so a unit dies only where a test lowers its health or raises
// the damage.
static CardRecord plain(const QString& id, int attack = 1, int health = 10, const QStringList& kw = {},
                        const QString& faction = QStringLiteral("Neutral"))
{
    return unit(id, attack, health, kw, faction);
}

// Each row streams its values in the column order attacker, target, ally, foe, line. Row names
// carry the table and position of the effect, so a failure points straight at the effect
// concerned.
void TestCombatEffects::attack_rows_data()
{
    QTest::addColumn<CardRecord>("attacker");
    QTest::addColumn<CardRecord>("target");
    QTest::addColumn<CardRecord>("ally");
    QTest::addColumn<CardRecord>("foe");
    QTest::addColumn<QString>("line");
    // The standard attacker A is 2/10 and the standard target T is 1/10, so both survive a plain
    // exchange: A is left at 9 health and T at 8.
    const CardRecord A = plain(QStringLiteral("rig_801"), 2);
    const CardRecord T = plain(QStringLiteral("rig_802"));
    const CardRecord none;
    const CardRecord foe = plain(QStringLiteral("rig_803"));
    const QString pack = QStringLiteral("The Pack");

    // Before the swing.
    QTest::newRow("pre 1 volt_012 zaps") << A << plain(QStringLiteral("volt_012")) << none << none
                                         << "[Pre-Attack] volt_012 zaps rig_801 for 3 before the hit!";
    QTest::newRow("pre 2 swarm_010 stings") << plain(QStringLiteral("swarm_010"), 2) << T << none << none
                                            << "[Pre-Attack] swarm_010 stings rig_802 for 1!";
    QTest::newRow("pre 3 bloom_010 snaps") << plain(QStringLiteral("bloom_010"), 2) << T << none << none
                                           << "[Pre-Attack] bloom_010 snaps rig_802 for 2!";
    QTest::newRow("pre 4 neutral_009 strikes first") << A << plain(QStringLiteral("neutral_009"), 3) << none << none
                                                     << "[Pre-Attack] neutral_009 strikes rig_801 first for 3!";
    // The ally stands right of the attacker, which makes it the adjacent unit this effect needs.
    QTest::newRow("pre 5 amp_008 beside the attacker")
        << A << T << plain(QStringLiteral("amp_008")) << none
        << "[Pre-Attack] amp_008 strikes rig_802 for 1 (adjacent ally attacking)!";
    QTest::newRow("pre 6 volt_005 sprints") << plain(QStringLiteral("volt_005"), 2) << T << none << none
                                            << "[Pre-Attack] volt_005 sprints! +2 Attack permanently! (now 4)";
    // Inside the exchange.
    QTest::newRow("impact 1 frostbite on hit") << plain(QStringLiteral("glacier_003"), 2) << T << none << none
                                               << "[Frostbite] glacier_003 freezes rig_802!";
    // The pulsing unit is the ally and takes no hit, so its 1/10 body becomes exactly 2/11.
    QTest::newRow("impact 1 pulses the attacker's glacier_016")
        << plain(QStringLiteral("glacier_004"), 2) << T << plain(QStringLiteral("glacier_016")) << none
        << "[Reactive] glacier_016 pulses! +1/+1 permanently! (now 2/11)";
    QTest::newRow("impact 2 frost bites back") << A << plain(QStringLiteral("glacier_004")) << none << none
                                               << "[Frostbite] glacier_004 freezes rig_801!";
    QTest::newRow("impact 2 pulses the defender's glacier_016")
        << A << plain(QStringLiteral("glacier_003")) << none << plain(QStringLiteral("glacier_016"))
        << "[Reactive] glacier_016 pulses! +1/+1 permanently! (now 2/11)";
    // The target has 0 attack, which shows that the counter-freeze does not depend on dealing
    // damage back.
    QTest::newRow("impact 3 counter-freeze") << A << plain(QStringLiteral("glacier_012"), 0) << none << none
                                             << "[Frostbite] glacier_012 counter-freezes rig_801!";
    QTest::newRow("impact 4 target saps") << A << plain(QStringLiteral("bloom_012")) << none << none
                                          << "[Grove] bloom_012 permanently saps 1 Attack from rig_801!";
    QTest::newRow("impact 5 attacker saps") << plain(QStringLiteral("bloom_012"), 2) << T << none << none
                                            << "[Grove] bloom_012 permanently saps 1 Attack from rig_802!";
    QTest::newRow("impact 6 thorns") << A << plain(QStringLiteral("neutral_010")) << none << none
                                     << "[Neutral] neutral_010 deals 2 thorn damage to rig_801!";
    QTest::newRow("impact 7 quills") << A << plain(QStringLiteral("feral_009")) << none << none
                                     << "[Pack] feral_009 quills rig_801 for 1!";
    // After the return.
    QTest::newRow("post 1 volt_014") << plain(QStringLiteral("volt_014"), 2) << T << none << none
                                     << "[Reactive] volt_014 surges with energy! +4/+4 permanently! (now 6/13)";
    // The target has 1 health, so the attacker's 2 damage kills it; this effect needs a kill. The
    // attack then goes from 2 to 3.
    QTest::newRow("post 2 bloom_005") << plain(QStringLiteral("bloom_005"), 2) << plain(QStringLiteral("rig_802"), 1, 1)
                                      << none << none << "[Reactive] bloom_005 devours prey! +1 Attack permanently! (now 3)";
    QTest::newRow("post 3 bloom_016") << plain(QStringLiteral("bloom_016"), 2) << plain(QStringLiteral("rig_802"), 1, 2)
                                      << none << none << "[Reactive] bloom_016 absorbs rig_802! +1/+2, healed to full!";
    QTest::newRow("post 4 volt_002") << plain(QStringLiteral("volt_002"), 2) << plain(QStringLiteral("rig_802"), 1, 1)
                                     << none << foe << "[Reactive] volt_002 chains 1 damage to rig_803!";
    // No other unit stands on the attacker's side, so the line is expected even when there is
    // nobody to receive the bonus.
    QTest::newRow("post 5 amp_013") << plain(QStringLiteral("amp_013"), 2) << T << none << none
                                    << "[Reactive] amp_013 drops bass! All other Amps +3/+1 (this combat)!";
    // Together with the next row this pins the splash to half the attack, rounded down: 2 gives 1,
    // and 7 gives 3 rather than 3.5.
    QTest::newRow("post 6 amp_011 with 2 attack splashes 1")
        << plain(QStringLiteral("amp_011"), 2) << T << none << foe << "[Reactive] amp_011 splashes 1 to rig_803!";
    QTest::newRow("post 6 amp_011 with 7 attack splashes 3")
        << plain(QStringLiteral("amp_011"), 7) << plain(QStringLiteral("rig_802"), 1, 20) << none << foe
        << "[Reactive] amp_011 splashes 3 to rig_803!";
    QTest::newRow("post 7 volt_015") << plain(QStringLiteral("volt_015"), 2) << T << none << none
                                     << "[Reactive] volt_015 steals 1 Attack from rig_802! (now 3 ATK)";
    // The faction matters here: feral_002 is the one Pack unit on its side, so the log names it
    // both as the scavenger and as the unit that gains the attack.
    QTest::newRow("post 8 feral_002 as target")
        << A << plain(QStringLiteral("feral_002"), 1, 10, {}, pack) << none << none
        << "[Reactive] feral_002 scavenges! feral_002 +1 Attack permanently! (now 2)";
    QTest::newRow("post 9 feral_002 as attacker")
        << plain(QStringLiteral("feral_002"), 2, 10, {}, pack) << T << none << none
        << "[Reactive] feral_002 scavenges from counter-hit! feral_002 +1 Attack permanently! (now 3)";
    QTest::newRow("post 10 glacier_009") << A << plain(QStringLiteral("glacier_009")) << none << none
                                         << "[Reactive] glacier_009 hardens! +1 Attack permanently! (now 2)";
    QTest::newRow("post 11 volt_011")
        << A << plain(QStringLiteral("volt_011"), 1, 10, {}, QStringLiteral("The Drift")) << none << none
        << "[Reactive] volt_011 diverts power! volt_011 +3 Attack permanently!";
    // The 1-health target dies to 2 damage, and the neutral_008 beside the attacker reacts to that
    // death.
    QTest::newRow("post 12 neutral_008 of the attacking side")
        << A << plain(QStringLiteral("rig_802"), 1, 1) << plain(QStringLiteral("neutral_008")) << none
        << "[Reactive] neutral_008 scavenges ammo! +1 Attack (this combat)!";
    // Here the attacker is the one to die: it has 1 health and takes 1 damage back from T, so the
    // reaction belongs to the defending side.
    QTest::newRow("post 13 neutral_008 of the defending side")
        << plain(QStringLiteral("rig_801"), 2, 1) << T << none << plain(QStringLiteral("neutral_008"))
        << "[Reactive] neutral_008 scavenges ammo! +1 Attack (this combat)!";
    QTest::newRow("post 14 feral_010 as target") << A << plain(QStringLiteral("feral_010")) << none << none
                                                 << "[Reactive] feral_010 roars! A 2/2 Cub appears!";
    QTest::newRow("post 15 feral_010 as attacker") << plain(QStringLiteral("feral_010"), 2) << T << none << none
                                                   << "[Reactive] feral_010 roars from counter-hit! A 2/2 Cub appears!";
    QTest::newRow("post 16 amp_012 beside the target") << A << T << none << plain(QStringLiteral("amp_012"))
                                                       << "[Reactive] amp_012 rages! +2 Attack permanently!";
    QTest::newRow("post 17 syndicate_007") << plain(QStringLiteral("syndicate_007"), 2)
                                           << plain(QStringLiteral("rig_802"), 1, 1) << none << none
                                           << "[Reactive] syndicate_007 collects bounty! +1 Scrap! (limit reached)";
    // The foe needs the Last Stand keyword in its record, because the struck feral_014 sets off
    // that unit's effect and not its own.
    QTest::newRow("post 18 feral_014")
        << A << plain(QStringLiteral("feral_014")) << none
        << plain(QStringLiteral("feral_001"), 1, 10, {QStringLiteral("Last Stand")}, pack)
        << "[Reactive] feral_014 triggers feral_001's Last Stand!";
}

void TestCombatEffects::attack_rows()
{
    QFETCH(CardRecord, attacker);
    QFETCH(CardRecord, target);
    QFETCH(CardRecord, ally);
    QFETCH(CardRecord, foe);
    QFETCH(QString, line);
    CombatFixture f;
    Exchange x(f, attacker, target, ally, foe);
    QVERIFY(x.ok);
    // On failure the whole combat log is printed, which shows what was logged in place of the
    // expected line.
    QVERIFY2(f.logged(line), qPrintable(f.lines.join(QLatin1Char('\n'))));
}

void TestCombatEffects::sting_kill_hatches_right_of_the_attacker_and_no_swing()
{
    CombatFixture f;
    f.put(f.mine(), plain(QStringLiteral("rig_800")));
    // rig_800 already holds index 0, so the attacker index moves to 1, where Exchange puts
    // swarm_010. A unit on the attacker's left tells "right of the attacker" apart from a fixed
    // board position.
    f.engine()->current_attacker_index = 1;
    Exchange x(f, plain(QStringLiteral("swarm_010"), 2), plain(QStringLiteral("rig_802"), 1, 1),
               plain(QStringLiteral("rig_804")));
    QVERIFY(x.ok);
    const int sting = int(f.lines.indexOf(QStringLiteral("[Pre-Attack] swarm_010 stings rig_802 for 1!")));
    QVERIFY(sting >= 0);
    QCOMPARE(f.lines.value(sting + 1), QStringLiteral("[Hatch] swarm_010 hatches a Bound from the kill!"));
    QStringList names;
    for (MinionCard* u : f.mine()->units())
        names.append(u->card_name);
    // The hatched unit goes in at index 2, between the attacker and its ally, and not at the right
    // end of the board.
    QCOMPARE(names, (QStringList{QStringLiteral("rig_800"), QStringLiteral("swarm_010"), QStringLiteral("Bound"),
                                 QStringLiteral("rig_804")}));
    QVERIFY(f.attack_lines().isEmpty());
    QVERIFY(f.pause_tags().contains(QStringLiteral("no_swing")));
}

void TestCombatEffects::zap_kills_the_attacker_before_the_swing()
{
    CombatFixture f;
    // The attacker has exactly 3 health and the zap deals 3, so it dies on the boundary before it
    // can use its 5 attack.
    Exchange x(f, plain(QStringLiteral("rig_801"), 5, 3), plain(QStringLiteral("volt_012")));
    QVERIFY(x.ok);
    QVERIFY(x.a && !x.a->zone()); // off the board, kept for its death animation
    QVERIFY(f.attack_lines().isEmpty());
    // Compares the entire list: the cancelled swing leaves one pause and no others.
    QCOMPARE(f.pause_tags(), QStringList{QStringLiteral("no_swing")});
    QCOMPARE(f.t.w().pacer->recorded().at(0).seconds, 0.9);
    QVERIFY(f.logged(QStringLiteral("rig_801 was destroyed!")));
}

void TestCombatEffects::snap_kill_absorbs_base_stats()
{
    CombatFixture f;
    // The snap deals 2 to a target with 2 health and kills it.
    Exchange x(f, plain(QStringLiteral("bloom_010"), 2, 5), plain(QStringLiteral("rig_802"), 4, 2));
    QVERIFY(x.ok);
    QVERIFY(f.logged(QStringLiteral("[Pre-Attack] bloom_010 absorbs rig_802's stats!")));
    // The target's base 4/2 is added to the attacker's base 2/5, giving 6/7. The health gained is
    // the base 2, although the target's current health had been used up by the snap.
    QCOMPARE(x.a->base_attack, 6);
    QCOMPARE(x.a->base_health, 7);
}

void TestCombatEffects::pausing_impact_rows_share_one_pause()
{
    CombatFixture f;
    // Two impact effects fire in one exchange: the attacker's frostbite and the target's thorns.
    Exchange x(f, plain(QStringLiteral("glacier_004"), 2), plain(QStringLiteral("neutral_010")));
    QVERIFY(x.ok);
    QVERIFY(f.logged(QStringLiteral("[Frostbite] glacier_004 freezes neutral_010!")));
    QVERIFY(f.logged(QStringLiteral("[Neutral] neutral_010 deals 2 thorn damage to glacier_004!")));
    // Both effects log, yet the step waits once; a count of 2 would mean that each effect added
    // its own pause.
    QCOMPARE(f.pause_tags().count(QStringLiteral("impact_reaction")), 1);
    QVERIFY(f.sounds.played.contains(QStringLiteral("frostbite_crackle")));
    QVERIFY(f.screen.floats.contains(QStringLiteral("FROSTBITE@neutral_010")));
    QVERIFY(f.screen.floats.contains(QStringLiteral("THORNS!@glacier_004")));
}

void TestCombatEffects::counter_freeze_even_when_the_target_dies()
{
    CombatFixture f;
    // 5 damage against 2 health kills the target, while its 0 attack leaves the attacker alive to
    // be inspected.
    Exchange x(f, plain(QStringLiteral("rig_801"), 5), plain(QStringLiteral("glacier_012"), 0, 2));
    QVERIFY(x.ok);
    QVERIFY(f.logged(QStringLiteral("[Frostbite] glacier_012 counter-freezes rig_801!")));
    QVERIFY(x.a->is_frostbitten);
}

void TestCombatEffects::cub_needs_room_counting_the_dead()
{
    CombatFixture f;
    // Put first, so the scripted 0.0 selects it as the target. It survives the 2 damage, which
    // keeps this pointer valid for the zone check below.
    MinionCard* t = f.put(f.theirs(), plain(QStringLiteral("feral_010")));
    for (int i = 0; i < 5; ++i)
        f.put(f.theirs(), plain(QStringLiteral("rig_81%1").arg(i), 0, 10, {QStringLiteral("Camouflage")}));
    // This is the seventh unit: feral_010, five fillers and this one. Counting only the living
    // would give six and leave room for a Cub, so the test depends on the dead unit still holding
    // its place when the roar happens.
    f.put(f.theirs(), plain(QStringLiteral("rig_819")))->current_health = 0; // dead, not yet removed
    f.put(f.mine(), plain(QStringLiteral("rig_801"), 2));
    f.rng().script({0.0});
    QVERIFY(f.step());
    QVERIFY(f.logged(QStringLiteral("[Reactive] feral_010 roars! (Board full — no space for Cub)")));
    QCOMPARE(t->zone(), f.theirs());
    for (MinionCard* u : f.theirs()->units())
        QVERIFY(u->card_name != QStringLiteral("Cub"));
}

void TestCombatEffects::cub_of_the_rightmost_unit_stands_right_of_it()
{
    CombatFixture f;
    f.put(f.mine(), plain(QStringLiteral("feral_010"), 2));
    f.put(f.mine(), plain(QStringLiteral("rig_800"), 0));
    // The opponent's turn: its one unit hits the feral_010 standing left of rig_800.
    f.engine()->current_attacker_index = 0;
    // Hands the attack to the opponent, so the human's units become the possible targets.
    f.engine()->is_player_turn_to_attack = false;
    f.put(f.theirs(), plain(QStringLiteral("rig_802"), 1));
    f.rng().script({0.0});
    QVERIFY(f.step());
    QStringList names;
    for (MinionCard* u : f.mine()->units())
        names.append(u->card_name);
    // The Cub enters at index 1, directly right of feral_010, and pushes rig_800 along instead of
    // joining at the end.
    QCOMPARE(names, (QStringList{QStringLiteral("feral_010"), QStringLiteral("Cub"), QStringLiteral("rig_800")}));

    // At the right end the Cub still goes right of the roaring unit.
    CombatFixture g;
    g.put(g.mine(), plain(QStringLiteral("rig_800"), 0));
    g.put(g.mine(), plain(QStringLiteral("feral_010"), 2));
    g.engine()->is_player_turn_to_attack = false;
    g.put(g.theirs(), plain(QStringLiteral("rig_802"), 1));
    // With two candidates, 0.99 * 2 = 1.98 falls on index 1, the rightmost unit, which is
    // feral_010 on this board.
    g.rng().script({0.99});
    QVERIFY(g.step());
    names.clear();
    for (MinionCard* u : g.mine()->units())
        names.append(u->card_name);
    QCOMPARE(names, (QStringList{QStringLiteral("rig_800"), QStringLiteral("feral_010"), QStringLiteral("Cub")}));
}

void TestCombatEffects::bounty_pays_once_and_only_for_the_human()
{
    CombatFixture f;
    f.gm->current_state = GameState::COMBAT_PHASE;
    f.gm->current_scrap = 0;
    // Both sides hold a syndicate_007, so an enemy kill has the chance to pay out wrongly. The
    // one-health victims have 0 attack and never wear down the collectors.
    f.put(f.mine(), plain(QStringLiteral("syndicate_007"), 5, 50));
    f.put(f.theirs(), plain(QStringLiteral("syndicate_007"), 5, 50));
    f.put(f.theirs(), plain(QStringLiteral("rig_802"), 0, 1));
    f.put(f.theirs(), plain(QStringLiteral("rig_803"), 0, 1));
    f.put(f.mine(), plain(QStringLiteral("rig_804"), 0, 1));
    // Human kills rig_802 (pays), enemy kills rig_804 (never pays), human kills rig_803 (already paid).
    f.rng().script({0.5, 0.9, 0.99});
    for (int i = 0; i < 3; ++i)
        QVERIFY(f.step());
    // Three kills must leave one bounty line, with both the current scrap and the combat bonus
    // raised by exactly 1.
    QCOMPARE(f.count(QStringLiteral("collects bounty")), 1);
    QCOMPARE(f.gm->current_scrap, 1);
    QCOMPARE(f.gm->combat_bonus_scrap, 1);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCombatEffects)
#include "test_combat_effects.moc"
