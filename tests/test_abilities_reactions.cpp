// Reactions to bus events on a headless board: sales and Compost (with the
// art_011 artifact), the end of the turn (the Mega-Brew, swarm_008), shop
// refreshes, brews, other units' deployments, won wagers and upgrades.
// Only units on the human's board react, in the order the bus calls them.

#include "test_abilities_fixture.h"

#include <QTest>

// Each test emits the bus signal itself instead of playing up to it, and checks right after the
// emit, so the reactions must have run by the time emit returns. Every test, and every data row,
// gets a fresh fixture, so no stats, Scrap or lines carry over.
class TestAbilitiesReactions : public QObject
{
    Q_OBJECT

private slots:
    void only_units_on_the_human_board_react()
    {
        AbilityFixture f;
        MinionCard* hand = f.put(f.gm.hand_area, "neutral_002", 1, 1);
        MinionCard* shop = f.put(f.gm.shop_container, "neutral_002", 1, 1);
        MinionCard* theirs = f.put(f.gm.opponent_board, "neutral_002", 1, 1);
        MinionCard* mine = f.put(f.gm.player_board, "neutral_002", 1, 1);
        // All four units share one id, so only the zone can make the difference. The single
        // expected line also shows that the other three wrote nothing.
        emit f.t.w().bus->turn_ending();
        QCOMPARE(hand->base_attack, 1);
        QCOMPARE(shop->base_attack, 1);
        QCOMPARE(theirs->base_attack, 1);
        QCOMPARE(mine->base_attack, 2);
        QCOMPARE(f.out_from("[End Turn]"), QStringList{"[End Turn] NEUTRAL_002 gains +1 Attack! (now 2/1)"});
    }

    void sale_reactions()
    {
        AbilityFixture f;
        f.gm.current_scrap = 2;
        f.put(f.gm.player_board, "syndicate_014", 1, 1, "Syndicate");
        // The draw is scaled to the number of choices: 0.5 times 5 is 2.5, which gives index 2,
        // the Thickener. It must be scripted before the signal that uses it.
        f.t.w().rng.script({0.5}); // the third of the five brews
        f.put(f.gm.player_board, "alch_012", 1, 1, "The Apothecaries");
        // The record of the sold unit is empty and no card leaves the board; these reactions need
        // only the signal.
        emit f.t.w().bus->unit_sold({});
        QCOMPARE(f.gm.current_scrap, 3);
        QCOMPARE(f.gm.hand_area->size(), 1);
        QCOMPARE(qobject_cast<SpellCard*>(f.gm.hand_area->at(0))->spell_id, QStringLiteral("brew_thickener"));
        // The same two lines are expected on standard output and in the combat log, in the order
        // the units were put down.
        const QStringList lines{"[Sell] SYNDICATE_014 fences for +1 bonus Scrap!", "[Sell] ALCH_012 distills a Thickener!"};
        QCOMPARE(f.out_from("[Sell]"), lines);
        QCOMPARE(f.log_from("[Sell]"), lines);
    }

    void alch_012_writes_its_line_when_the_full_hand_drops_the_brew()
    {
        AbilityFixture f;
        // Seven cards fill the hand. The brew made by the sale then finds no place, so the size
        // stays 7 although the line is still written.
        for (int i = 0; i < 7; ++i)
            f.brew_in_hand("brew_gunk");
        f.put(f.gm.player_board, "alch_012", 1, 1, "The Apothecaries");
        f.t.w().rng.script({0.0});
        emit f.t.w().bus->unit_sold({});
        QCOMPARE(f.gm.hand_area->size(), 7);
        QCOMPARE(f.log_from("[Sell]"), QStringList{"[Sell] ALCH_012 distills a Vial of Gunk!"});
    }

    // Qt Test pairs this function with the test of the same name without "_data" and runs that
    // test once per row. The expected number is one firing plus the count of the first art_011
    // entry: a count of 2 gives 3, and a missing count stands for 1 and gives 2. In the mixed row
    // the later entry with 4 adds nothing. The extra firings stop at 100, hence 101 for the huge
    // count.
    void compost_fires_once_more_per_art_011_data()
    {
        QTest::addColumn<QVariantList>("artifacts");
        QTest::addColumn<int>("firings");
        QTest::newRow("no artifacts") << QVariantList{} << 1;
        QTest::newRow("two art_011") << QVariantList{QVariantMap{{"id", "art_011"}, {"count", 2}}} << 3;
        QTest::newRow("no count counts one") << QVariantList{QVariantMap{{"id", "art_011"}}} << 2;
        QTest::newRow("non-records skipped, first entry only")
            << QVariantList{QVariant("art_011"), QVariantMap{{"id", "art_002"}, {"count", 5}},
                            QVariantMap{{"id", "art_011"}, {"count", 1}}, QVariantMap{{"id", "art_011"}, {"count", 4}}}
            << 2;
        QTest::newRow("a huge server count is bounded")
            << QVariantList{QVariantMap{{"id", "art_011"}, {"count", 2000000000}}} << 101;
    }

    void compost_fires_once_more_per_art_011()
    {
        QFETCH(QVariantList, artifacts);
        QFETCH(int, firings);
        AbilityFixture f;
        f.t.w().match->player_artifacts = artifacts;
        MinionCard* u = f.put(f.gm.player_board, "bloom_004", 1, 1, "The Grove", {"Compost"});
        emit f.t.w().bus->unit_sold({});
        // Each firing adds +1 Attack to a unit that starts with 1, so three firings end at 4.
        QCOMPARE(u->base_attack, 1 + firings);
        QCOMPARE(f.log_from("[Compost]").size(), firings);
        // The line is written per firing with the stats at that moment, so the first one says 2/2
        // however many follow.
        QCOMPARE(f.log_from("[Compost]").first(), QStringLiteral("[Compost] BLOOM_004 gains +1/+1! (now 2/2)"));
    }

    // The reactions build on one another, so the numbers depend on the order of the put() calls.
    // bloom_015 goes from 1/1 to 3/3 by its own gift, to 4/3 by bloom_011 and to 6/4 by bloom_008,
    // as the third line says.
    void compost_rows()
    {
        AbilityFixture f;
        f.put(f.gm.player_board, "bloom_015", 1, 1, "The Grove", {"Compost"});
        // The faction comes from the record and not from the id: as Rigs, bloom_011 and bloom_008
        // stay out of the Grove count, which is therefore 2 and not 4.
        f.put(f.gm.player_board, "bloom_011", 1, 1, "Rigs", {"Compost"});
        f.put(f.gm.player_board, "bloom_008", 1, 1, "Rigs", {"Compost"});
        f.put(f.gm.player_board, "rig_099", 1, 1, "Rigs", {"Compost"});
        MinionCard* no_kw = f.put(f.gm.player_board, "bloom_001", 1, 1, "The Grove");
        f.t.w().rng.script({0.0}); // bloom_008 picks the first other Grove unit
        emit f.t.w().bus->unit_sold({});
        QCOMPARE(f.log_from("[Compost]"),
                 (QStringList{"[Compost] BLOOM_015 grants +2/+2 to 2 Grove units!",
                              "[Compost] BLOOM_011 gives 2 Grove units +1 Attack!",
                              "[Compost] BLOOM_008 buffs BLOOM_015 +2/+1! (now 6/4)",
                              "[Compost] RIG_099 gains +1 Health! (now 1/2)"}));
        QCOMPARE(no_kw->base_health, 3); // bloom_015's gift only: no keyword, no Compost
    }

    // With no Grove unit on the board the two reactions differ: bloom_011 still writes its line
    // with a count of 0, while bloom_008 writes a line of its own for having no target.
    void compost_alone_among_grove_units()
    {
        AbilityFixture f;
        f.put(f.gm.player_board, "bloom_011", 1, 1, "Rigs", {"Compost"});
        f.put(f.gm.player_board, "bloom_008", 1, 1, "Rigs", {"Compost"});
        emit f.t.w().bus->unit_sold({});
        QCOMPARE(f.log_from("[Compost]"), (QStringList{"[Compost] BLOOM_011 gives 0 Grove units +1 Attack!",
                                                       "[Compost] BLOOM_008 has no other Grove units to buff."}));
        f.clear_lines();
        MinionCard* b15 = f.put(f.gm.player_board, "bloom_015", 1, 1, "The Grove", {"Compost"});
        // No draw is scripted, because bloom_015 is the only Grove unit that bloom_008 can pick.
        emit f.t.w().bus->unit_sold({});
        QCOMPARE(f.log_from("[Compost] BLOOM_015"), QStringList{"[Compost] BLOOM_015 grants +2/+2 to 1 Grove units!"});
        QCOMPARE(b15->base_attack, 6); // bloom_011's +1, bloom_008's +2, then its own +2 (creation order)
    }

    // Seven units give five lines: "drift" is only a target, and neutral_019 stays silent while
    // there is Scrap. Moving a put() call changes both the order of the lines and who stands next
    // to whom.
    void turn_end_rows()
    {
        AbilityFixture f;
        f.gm.current_scrap = 3;
        MinionCard* r7 = f.put(f.gm.player_board, "rig_007", 1, 1, "Rigs");
        MinionCard* plated = f.put(f.gm.player_board, "rig_006", 1, 1, "Rigs", {"Plating"});
        MinionCard* thaw = f.put(f.gm.player_board, "glacier_011", 1, 1, "The Thaw");
        MinionCard* drift = f.put(f.gm.player_board, "drift", 1, 1, "The Drift");
        MinionCard* v10 = f.put(f.gm.player_board, "volt_010", 1, 1, "Neutral");
        MinionCard* hoard = f.put(f.gm.player_board, "syndicate_009", 1, 1, "Syndicate");
        MinionCard* n19 = f.put(f.gm.player_board, "neutral_019", 1, 1);
        emit f.t.w().bus->turn_ending();
        QCOMPARE(f.out_from("[End Turn]"), (QStringList{"[End Turn] RIG_007 injects RIG_007 +1/+1!",
                                                        "[End Turn] RIG_006 welds RIG_006 +1/+1!",
                                                        "[End Turn] GLACIER_011 buffs all Thaw units +1/+2!",
                                                        "[End Turn] VOLT_010 supercharges adjacent Drift units +2 Attack!",
                                                        "[End Turn] SYNDICATE_009 hoards! +2/+2 (you have 3 Scrap)"}));
        QCOMPARE(r7->base_attack, 2);
        QCOMPARE(plated->base_attack, 2);
        QCOMPARE(thaw->base_health, 3);
        // volt_010 has drift on its left and syndicate_009 on its right, but only drift is of the
        // right faction: 1 + 2 = 3. The right neighbour also ends at 3, through its own hoarding.
        QCOMPARE(drift->base_attack, 3);
        QCOMPARE(v10->base_attack, 1);
        QCOMPARE(hoard->base_attack, 3);
        QCOMPARE(n19->base_attack, 1); // 3 Scrap is not 0
    }

    // The rows sit on both sides of each limit. syndicate_009 gains +2 Attack from 3 Scrap on and
    // nothing with 2; neutral_019 gains +3 only with an empty wallet and nothing with 1.
    void turn_end_wallet_thresholds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("scrap");
        QTest::addColumn<int>("attack_after");
        QTest::newRow("syndicate_009 with 2") << "syndicate_009" << 2 << 1;
        QTest::newRow("syndicate_009 with 3") << "syndicate_009" << 3 << 3;
        QTest::newRow("neutral_019 with 1") << "neutral_019" << 1 << 1;
        QTest::newRow("neutral_019 with 0") << "neutral_019" << 0 << 4;
    }

    void turn_end_wallet_thresholds()
    {
        QFETCH(QString, id);
        QFETCH(int, scrap);
        QFETCH(int, attack_after);
        AbilityFixture f;
        // The wallet is set before the signal, because the reaction judges the Scrap held when the
        // turn ends.
        f.gm.current_scrap = scrap;
        MinionCard* u = f.put(f.gm.player_board, id, 1, 1);
        emit f.t.w().bus->turn_ending();
        QCOMPARE(u->base_attack, attack_after);
    }

    // Places on the board decide this test. The plated rig is outside amp_009's reach and gets
    // only the injection, 1/1 to 3/2. The grove unit stands between amp_009 and neutral_005 and is
    // served by both.
    void rig_007_plated_bonus_and_neighbour_rows()
    {
        AbilityFixture f;
        MinionCard* rig = f.put(f.gm.player_board, "rig", 1, 1, "Rigs", {"Plating"});
        f.put(f.gm.player_board, "rig_007", 1, 1, "Rigs");
        MinionCard* amp = f.put(f.gm.player_board, "amp_009", 1, 1);
        MinionCard* grove = f.put(f.gm.player_board, "grove", 1, 1, "The Grove");
        f.put(f.gm.player_board, "neutral_005", 1, 1);
        emit f.t.w().bus->turn_ending();
        QCOMPARE(rig->base_attack, 3);
        QCOMPARE(rig->base_health, 2);
        QCOMPARE(grove->base_health, 4); // amp_009's +1/+1 and neutral_005's +0/+2
        Q_UNUSED(amp);
        QCOMPARE(f.out_from("[End Turn]"), (QStringList{"[End Turn] RIG_007 injects RIG +2/+1 (Plated bonus)!",
                                                        "[End Turn] AMP_009 turns it up! Adjacent units +1/+1!",
                                                        "[End Turn] NEUTRAL_005 cultivates GROVE +2 Health!"}));
    }

    // An empty line marks the row in which nothing may happen. The old Mega-Brew is made as +6/+6
    // with Plating, yet none of that reaches the new one: the result is the plain +3/+1 of a Vial
    // and a Mutagen, without Plating.
    void mega_brew_data()
    {
        QTest::addColumn<QList<CardRecord>>("brews");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        const CardRecord gunk = BrewSystem::get_brew_data("brew_gunk");
        const CardRecord mutagen = BrewSystem::get_brew_data("brew_mutagen");
        const CardRecord thick = BrewSystem::get_brew_data("brew_thickener");
        const CardRecord serum = BrewSystem::get_brew_data("brew_serum");
        const CardRecord elixir = BrewSystem::get_brew_data("brew_elixir");
        QTest::newRow("one brew: nothing") << QList<CardRecord>{gunk} << QString() << QString();
        QTest::newRow("an old Mega-Brew counts as a Vial")
            << QList<CardRecord>{BrewSystem::make_mega_brew(6, 6, true), mutagen}
            << "[End Turn] ALCH_015 combines 2 brews into a Mega-Brew! (+3/+1)" << "Combined: +3/+1";
        QTest::newRow("all five, with Plating")
            << QList<CardRecord>{gunk, mutagen, thick, serum, elixir}
            << "[End Turn] ALCH_015 combines 5 brews into a Mega-Brew! (+9/+10)" << "Combined: +9/+10 + Plating";
    }

    void mega_brew()
    {
        QFETCH(QList<CardRecord>, brews);
        QFETCH(QString, line);
        QFETCH(QString, text);
        AbilityFixture f;
        // The unit and the ordinary spell take places 0 and 1 of the hand and must survive the
        // combining, which is why the sizes below start from 2.
        f.put(f.gm.hand_area, "a_unit", 1, 1); // units in the hand are not brews
        f.spell_in_hand("spell_004", "Quick Patch");
        for (const CardRecord& b : brews)
            f.spell_in_hand(b);
        f.put(f.gm.player_board, "alch_015", 1, 1, "The Apothecaries");
        emit f.t.w().bus->turn_ending();
        // A single brew is left alone: the hand keeps it next to the two other cards and no line
        // is written.
        if (line.isEmpty()) {
            QCOMPARE(f.gm.hand_area->size(), 2 + brews.size());
            QVERIFY(f.out_from("[End Turn]").isEmpty());
            return;
        }
        QCOMPARE(f.out_from("[End Turn]"), QStringList{line});
        QCOMPARE(f.gm.hand_area->size(), 3);
        // The combined brews are gone and the new card goes to the end, behind the unit and the
        // spell, so it is found at index 2.
        auto* mega = qobject_cast<SpellCard*>(f.gm.hand_area->at(2));
        QVERIFY(mega);
        // The Mega-Brew carries the id of the Vial and differs by its name and data. This is why
        // an old one is counted as a Vial when it is combined again.
        QCOMPARE(mega->spell_id, QStringLiteral("brew_gunk"));
        QCOMPARE(mega->spell_name, QStringLiteral("Mega-Brew"));
        QCOMPARE(mega->ability_text, text);
        // The flag has to agree with the text, so a row without the Plating suffix also checks
        // that the flag is off.
        QCOMPARE(rec::get_bool(mega->card_data, "_mega_plating"), text.endsWith(" + Plating"));
    }

    // The consumed unit frees one place before the tokens arrive. With six others the board goes
    // from 7 to 6 and takes one token; with two it goes from 3 to 2 and takes both. Alone, the
    // unit has nothing to consume and hatches nothing.
    void swarm_008_data()
    {
        QTest::addColumn<int>("others");
        QTest::addColumn<int>("tokens");
        QTest::newRow("alone: nothing") << 0 << 0;
        QTest::newRow("room for both") << 2 << 2;
        QTest::newRow("full board: one token") << 6 << 1;
    }

    void swarm_008()
    {
        QFETCH(int, others);
        QFETCH(int, tokens);
        AbilityFixture f;
        // The pool is rebuilt with this one unit, so its count starts full at 14 and only this
        // test moves it.
        f.set_units({unit_rec("snack", 1, 1)});
        MatchManager* m = f.t.w().match;
        f.put(f.gm.player_board, "swarm_008", 1, 1, "The Hive");
        for (int i = 0; i < others; ++i) {
            // Each unit put on the board is also taken from the pool by hand, so that the count
            // matches the board before one copy returns.
            m->take_from_pool("snack");
            f.put(f.gm.player_board, unit_rec("snack", 1 + i, 5));
        }
        emit f.t.w().bus->turn_ending();
        int made = 0;
        for (MinionCard* u : f.gm.player_board->units())
            made += u->card_id == "token_004";
        QCOMPARE(made, tokens);
        if (others == 0) {
            QVERIFY(f.out_from("[End Turn]").isEmpty());
            return;
        }
        QCOMPARE(f.gm.player_board->size(), std::min(7, others + 2));
        // The line says 2 Soldiers even in the row where only one finds a place.
        QCOMPARE(f.out_from("[End Turn]"), QStringList{"[End Turn] SWARM_008 consumes SNACK and hatches 2 Soldiers!"});
        // With two others: 14 - 2 + 1 = 13; with six: 14 - 6 + 1 = 9.
        QCOMPARE(m->card_pool.value("snack"), 14 - others + 1); // the consumed copy came back
    }

    // The bus calls cards in creation order; a card that an earlier
    // reaction consumed no longer reacts.
    void consumed_units_no_longer_react()
    {
        AbilityFixture f;
        f.put(f.gm.player_board, "swarm_008", 5, 5, "The Hive");
        // The victim is created after swarm_008, so its own turn in the signal comes when it has
        // already left the board. It is the only other unit and therefore the certain choice.
        MinionCard* victim = f.put(f.gm.player_board, "neutral_002", 0, 1);
        emit f.t.w().bus->turn_ending();
        // From here the pointer serves only for the comparison; the card must not be read after it
        // was consumed.
        QVERIFY(!f.gm.player_board->contains(victim));
        QVERIFY(f.out_from("[End Turn] NEUTRAL_002").isEmpty());
    }

    // One board goes through four kinds of signal without a reset, so later stats include the
    // earlier gains. syndicate_003 shows it: 1/2 after the refresh, 3/4 after two brews and 4/5
    // after the won wager.
    void refresh_brew_wager_and_upgrade_rows()
    {
        AbilityFixture f;
        MinionCard* grit = f.put(f.gm.player_board, "syndicate_003", 1, 1, "Syndicate");
        MinionCard* sip = f.put(f.gm.player_board, "alch_003", 1, 1, "The Apothecaries");
        f.put(f.gm.player_board, "alch_014", 1, 1, "The Apothecaries");
        f.put(f.gm.player_board, "alch_008", 1, 1, "The Apothecaries");
        MinionCard* party = f.put(f.gm.player_board, "syndicate_012", 1, 1, "Syndicate");
        f.put(f.gm.player_board, "neutral_017", 1, 1);
        f.gm.free_rolls_remaining = 2;

        emit f.t.w().bus->shop_refreshed();
        QCOMPARE(grit->base_health, 2);
        // One draw per brew, used by alch_008 to choose whom to pump; 0.0 picks the first
        // candidate, syndicate_003.
        f.t.w().rng.script({0.0, 0.0});
        emit f.t.w().bus->brew_played({});
        emit f.t.w().bus->brew_played({});
        // Each brew queues 2 damage and the amounts add up, so two brews give 4.
        QCOMPARE(f.gm.plague_damage_count, 4);
        QCOMPARE(sip->base_health, 3);
        emit f.t.w().bus->wager_won();
        QCOMPARE(party->base_attack, 2);
        QCOMPARE(grit->base_attack, 4); // alch_008 pumped it twice, the party once
        emit f.t.w().bus->workshop_upgraded(3);
        // The test starts with 2 free rolls so that the cases can be told apart: adding 3 would
        // give 5.
        QCOMPARE(f.gm.free_rolls_remaining, 3); // set, not added

        // The bare bracket matches every tagged line, so this compares the whole sequence, and an
        // extra reaction would fail it.
        const QStringList lines = f.log_from("[");
        QCOMPARE(lines, (QStringList{"[Shop Refresh] SYNDICATE_003 grits teeth! +1 HP! (now 1/2)",
                                     "[Brew] ALCH_003 sips! +1 HP! (now 1/2)",
                                     "[Brew] ALCH_014 prepares a plague brew! (2 damage queued for next combat)",
                                     "[Brew] ALCH_008 pumps SYNDICATE_003 +1/+1!",
                                     "[Brew] ALCH_003 sips! +1 HP! (now 1/3)",
                                     "[Brew] ALCH_014 prepares a plague brew! (2 damage queued for next combat)",
                                     "[Brew] ALCH_008 pumps SYNDICATE_003 +1/+1!",
                                     "[Wager Won] SYNDICATE_012 celebrates! All Syndicate +1/+1!",
                                     "[Upgrade] NEUTRAL_017 approves! Next 3 rolls are free!"}));
    }

    // The deployment is only announced: the units are already on the board through put(), and the
    // signal passes the card whose arrival the others judge.
    void deploy_reactions()
    {
        AbilityFixture f;
        MinionCard* deal = f.put(f.gm.player_board, "syndicate_006", 1, 1, "Syndicate");
        f.put(f.gm.player_board, "rig_014", 1, 1, "Rigs");
        f.put(f.gm.player_board, "neutral_021", 1, 1);
        MinionCard* rig_mate = f.put(f.gm.player_board, "rig_mate", 1, 1, "Rigs");

        emit f.t.w().bus->unit_deployed(deal); // its own deployment: it ignores it
        QCOMPARE(deal->base_attack, 1);

        MinionCard* fresh = f.put(f.gm.player_board, "fresh_rig", 1, 1, "Rigs", {}, 1);
        // neutral_021 chooses between rig_014 and rig_mate, as the new unit is left out: 0.9 times
        // 2 is 1.8, which gives index 1, rig_mate.
        f.t.w().rng.script({0.9}); // neutral_021 picks the second candidate
        emit f.t.w().bus->unit_deployed(fresh);
        QCOMPARE(deal->base_attack, 2);
        QCOMPARE(fresh->base_attack, 3);
        QCOMPARE(rig_mate->base_attack, 4); // neutral_021: the other Rigs unit but not the new one
        // The log was not cleared after the first signal, so exactly three lines also means that
        // syndicate_006's own deployment wrote nothing.
        QCOMPARE(f.log_from("[Deploy]"), (QStringList{"[Deploy] SYNDICATE_006 sees a deal! +1/+1! (now 2/2)",
                                                      "[Deploy] RIG_014 forges FRESH_RIG +2/+2! (now 3/3)",
                                                      "[Deploy] NEUTRAL_021 empowers RIG_MATE +3/+3!"}));

        f.clear_lines();
        // Tier and faction are chosen to miss all three reactions at once.
        MinionCard* tier2 = f.put(f.gm.player_board, "tier2", 1, 1, "The Grove", {}, 2);
        emit f.t.w().bus->unit_deployed(tier2);
        QVERIFY(f.log_from("[Deploy]").isEmpty()); // no tier 1, no Rigs, no other Grove unit
    }
};

// The generated main() creates a QCoreApplication without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestAbilitiesReactions)
#include "test_abilities_reactions.moc"
