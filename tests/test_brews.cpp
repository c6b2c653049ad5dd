// The brew catalogue and every brew cast: the records, the tier and random
// choices, which units brew at the end of the turn, each brew's effect and
// line, the one brew_played announcement, the Evolution Serum with the
// shared pool, and brews applied twice on alch_006 or beside alch_016.

#include "test_abilities_fixture.h"

#include <QSignalSpy>
#include <QTest>

// Checks brews from the catalogue records to the state a cast leaves behind. The casting tests
// build a fresh AbilityFixture, put units in a zone and a brew in the hand, call apply_to_target
// and then compare stats, output lines and the brew_played signal. Because the fixture is local to
// a test or data row, no unit, line or pool count carries over. Slots ending in _data fill the
// table for the slot of the same name, which Qt Test runs once per row.
class TestBrews : public QObject
{
    Q_OBJECT

private slots:
    void catalogue()
    {
        // The order is part of the contract: the tier choice and the scripted random draws further
        // down are both checked against it.
        QCOMPARE(BrewSystem::ALL_BREW_IDS, (QStringList{"brew_gunk", "brew_mutagen", "brew_thickener", "brew_serum",
                                                       "brew_elixir"}));
        const CardRecord elixir = BrewSystem::get_brew_data("brew_elixir");
        QCOMPARE(rec::name(elixir), QStringLiteral("Golden Elixir"));
        QCOMPARE(rec::ability_text(elixir), QStringLiteral("Give a friendly unit +5/+5 and Plating."));
        QCOMPARE(rec::get_string(elixir, "type"), QStringLiteral("spell"));
        QCOMPARE(rec::cost(elixir), 0);
        // An id that is not a brew's gives an empty record, so callers can test isEmpty() to tell
        // a brew from another spell.
        QVERIFY(BrewSystem::get_brew_data("spell_004").isEmpty());
        // Tiers count from 1 and out-of-range values are held to the ends of the list: 0 still
        // gives the first brew, 4 gives the fourth, and 9 gives the fifth and last.
        QCOMPARE(rec::id(BrewSystem::get_brew_at_tier(0)), QStringLiteral("brew_gunk"));
        QCOMPARE(rec::id(BrewSystem::get_brew_at_tier(4)), QStringLiteral("brew_serum"));
        QCOMPARE(rec::id(BrewSystem::get_brew_at_tier(9)), QStringLiteral("brew_elixir"));

        // A fresh copy each time: changing one leaves the catalogue alone.
        CardRecord copy = BrewSystem::get_brew_data("brew_gunk");
        copy.insert("name", "changed");
        QCOMPARE(rec::name(BrewSystem::get_brew_data("brew_gunk")), QStringLiteral("Vial of Gunk"));

        TestWorld t;
        QStringList drawn;
        // get_random_brew takes no generator, so the rolls are scripted in the world's rng. The
        // expected picks fit an index of roll times 5, rounded down: 0.2 gives 1 and 0.99 gives
        // 4.95, so 4, which stays inside the list.
        t.w().rng.script({0.0, 0.2, 0.4, 0.6, 0.99});
        for (int i = 0; i < 5; ++i)
            drawn.append(rec::id(BrewSystem::get_random_brew()));
        QCOMPARE(drawn, BrewSystem::ALL_BREW_IDS);
    }

    void brews_for_the_board()
    {
        AbilityFixture f;
        f.put(f.gm.player_board, "alch_013", 1, 1, "The Apothecaries", {"Brew"});
        f.put(f.gm.player_board, "alch_001", 1, 1, "The Apothecaries"); // no keyword
        f.put(f.gm.player_board, "alch_002", 1, 1, "The Apothecaries", {"Brew"}); // not an end-of-turn brewer
        f.put(f.gm.player_board, "alch_004", 1, 1, "The Apothecaries", {"Brew"});
        QStringList ids;
        for (const CardRecord& r : BrewSystem::generate_brews_for_board(f.gm.player_board->cards()))
            ids.append(rec::id(r));
        // Brews come in board order, one for each unit that qualifies: alch_013 gives the elixir
        // and alch_004 the mutagen, while the two units between them add nothing, not even an
        // empty record.
        QCOMPARE(ids, (QStringList{"brew_elixir", "brew_mutagen"}));
    }

    // Attack and health are the totals after the cast on a 2/2 unit, not the gains, so +1/+1 is
    // written as 3 and 3.
    void stat_brews_data()
    {
        QTest::addColumn<CardRecord>("brew");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("attack");
        QTest::addColumn<int>("health");
        QTest::addColumn<bool>("plating");
        QTest::newRow("gunk") << BrewSystem::get_brew_data("brew_gunk") << "Vial of Gunk: U gains +1/+1!" << 3 << 3 << false;
        QTest::newRow("mutagen") << BrewSystem::get_brew_data("brew_mutagen") << "Mutagen: U gains +2 Attack!" << 4 << 2
                                 << false;
        QTest::newRow("thickener") << BrewSystem::get_brew_data("brew_thickener") << "Thickener: U gains +3 Health!" << 2
                                   << 5 << false;
        QTest::newRow("elixir") << BrewSystem::get_brew_data("brew_elixir") << "Golden Elixir: U gains +5/+5 and Plating!"
                                << 7 << 7 << true;
        // The line of a mega-brew names only the stats, although this one also gives Plating; the
        // plating column is what checks that part.
        QTest::newRow("mega-brew") << BrewSystem::make_mega_brew(3, 1, true) << "Mega-Brew: U gains +3/+1!" << 5 << 3
                                   << true;
        // A record with an id outside the catalogue changes no stat and gets the general spell
        // line, yet stat_brews still expects it to be announced and to leave the hand.
        QTest::newRow("unknown brew") << CardRecord{{"id", "brew_odd"}, {"name", "Odd Brew"}}
                                      << "Spell Odd Brew cast on U!" << 2 << 2 << false;
    }

    void stat_brews()
    {
        QFETCH(CardRecord, brew);
        QFETCH(QString, line);
        QFETCH(int, attack);
        QFETCH(int, health);
        QFETCH(bool, plating);
        AbilityFixture f;
        MinionCard* u = f.put(f.gm.player_board, "u", 2, 2);
        SpellCard* s = f.spell_in_hand(brew);
        QList<QVariantMap> announced;
        int lines_when_announced = -1;
        // The slot runs directly inside the emit, so the number of lines it reads is the number
        // written up to that moment. That is how the order of announcement and line is checked.
        QObject::connect(f.t.w().bus, &SignalBus::brew_played, [&](const QVariantMap& d) {
            announced.append(d);
            lines_when_announced = int(f.out().size());
        });
        s->apply_to_target(u);
        QCOMPARE(f.out(), QStringList{line});
        QVERIFY(f.combat_log.isEmpty());
        // The payload must hold exactly the id and the name; an extra key would fail the
        // comparison too.
        QCOMPARE(announced, (QList<QVariantMap>{{{"id", rec::id(brew)}, {"name", rec::name(brew)}}}));
        QCOMPARE(lines_when_announced, 0); // after the effect, before the line
        QCOMPARE(u->base_attack, attack);
        QCOMPARE(u->base_health, health);
        QCOMPARE(u->has_plating, plating);
        QVERIFY(!u->keywords.contains("Plating")); // Plating for this combat only
        QVERIFY(!f.gm.hand_area->contains(s));
    }

    // The doubling has two separate causes: the target is alch_006, or alch_016 stands on the
    // player's board. In the second case the target may be in another zone, which the hand and
    // shop rows cover.
    void applied_twice_data()
    {
        QTest::addColumn<QString>("target_id");
        QTest::addColumn<bool>("helper_on_board");
        QTest::addColumn<int>("where"); // 0 board, 1 hand, 2 shop row
        QTest::addColumn<bool>("twice");
        QTest::newRow("on alch_006") << "alch_006" << false << 0 << true;
        QTest::newRow("alch_016 on the board") << "u" << true << 0 << true;
        QTest::newRow("alch_016 on the board, unit in the hand") << "u" << true << 1 << true;
        QTest::newRow("alch_016 on the board, unit in the shop") << "u" << true << 2 << true;
        QTest::newRow("neither") << "u" << false << 0 << false;
    }

    void applied_twice()
    {
        QFETCH(QString, target_id);
        QFETCH(bool, helper_on_board);
        QFETCH(int, where);
        QFETCH(bool, twice);
        AbilityFixture f;
        if (helper_on_board)
            f.put(f.gm.player_board, "alch_016", 1, 1, "The Apothecaries");
        Zone* zone = where == 0 ? f.gm.player_board : where == 1 ? f.gm.hand_area : f.gm.shop_container;
        MinionCard* u = f.put(zone, target_id, 1, 1);
        QSignalSpy announced(f.t.w().bus, &SignalBus::brew_played);
        f.spell_in_hand(BrewSystem::make_mega_brew(3, 1, true))->apply_to_target(u);
        // The unit starts at 1/1 and the brew gives +3/+1. Applied twice that is 1+3+3 = 7 attack
        // and 1+1+1 = 3 health; applied once it is 4 and 2.
        QCOMPARE(u->base_attack, twice ? 7 : 4);
        QCOMPARE(u->base_health, twice ? 3 : 2);
        QVERIFY(u->has_plating);
        // Doubling repeats the effect, not the cast: listeners of brew_played still hear of one
        // brew.
        QCOMPARE(announced.count(), 1);
        const QStringList twice_line = twice ? QStringList{"[Brew] Effect applied twice!"} : QStringList{};
        QCOMPARE(f.out_from("[Brew]"), twice_line);
        QCOMPARE(f.log_from("[Brew]"), twice_line);
    }

    // Totals for a 1/1 unit after two applications: the mutagen gives 1+2+2 = 5 attack and leaves
    // health at 1, the thickener gives 1+3+3 = 7 health.
    void applied_twice_for_each_stat_brew_data()
    {
        QTest::addColumn<QString>("brew_id");
        QTest::addColumn<int>("attack");
        QTest::addColumn<int>("health");
        QTest::newRow("gunk") << "brew_gunk" << 3 << 3;
        QTest::newRow("mutagen") << "brew_mutagen" << 5 << 1;
        QTest::newRow("thickener") << "brew_thickener" << 1 << 7;
        QTest::newRow("elixir") << "brew_elixir" << 11 << 11;
    }

    void applied_twice_for_each_stat_brew()
    {
        QFETCH(QString, brew_id);
        QFETCH(int, attack);
        QFETCH(int, health);
        AbilityFixture f;
        MinionCard* u = f.put(f.gm.player_board, "alch_006", 1, 1, "The Apothecaries");
        f.brew_in_hand(brew_id)->apply_to_target(u);
        QCOMPARE(u->base_attack, attack);
        QCOMPARE(u->base_health, health);
    }

    // The serum makes its unit outside the shared pool: a unit whose copies
    // are all held can come, and neither the old nor the new card's count moves.
    void evolution_serum_evolves_one_tier_up_outside_the_pool()
    {
        AbilityFixture f;
        // mid_gone is the only tier 2 unit listed, so the outcome needs no scripted roll.
        f.set_units({unit_rec("low", 1, 1, "Rigs", {}, 1), unit_rec("mid_gone", 4, 4, "The Hive", {"Guard"}, 2)});
        MatchManager* m = f.t.w().match;
        m->card_pool["mid_gone"] = 0;
        // One copy of low counts as held before the snapshot is taken, so handing the old card
        // back to the pool would show up as a changed count.
        m->take_from_pool("low");
        const QHash<QString, int> before = m->card_pool;
        MinionCard* u = f.put(f.gm.player_board, unit_rec("low", 1, 1, "Rigs", {}, 1));
        u->buff(5, 5);
        f.clear_lines();
        QList<int> lines_when_announced;
        QObject::connect(f.t.w().bus, &SignalBus::brew_played,
                         [&](const QVariantMap&) { lines_when_announced.append(int(f.out().size())); });
        f.brew_in_hand("brew_serum")->apply_to_target(u);
        // The same MinionCard object takes on the new record, so the pointer u stays usable after
        // the evolution.
        QCOMPARE(u->card_id, QStringLiteral("mid_gone"));
        QCOMPARE(u->tier, 2);
        QCOMPARE(u->base_attack, 4); // earlier buffs are gone
        QVERIFY(u->keywords.contains("Guard"));
        QCOMPARE(f.out(), QStringList{"Evolution Serum: Evolved into MID_GONE!"});
        // This is the reverse of the stat brews, where no line exists yet when the signal comes.
        QCOMPARE(lines_when_announced, QList<int>{1}); // the serum's line comes first
        QCOMPARE(m->card_pool, before);
    }

    void evolution_serum_edges()
    {
        AbilityFixture f;
        f.set_units({unit_rec("top", 6, 6, "Rigs", {}, 6)});
        // A tier-6 unit becomes a tier-6 unit (here the same card).
        MinionCard* six = f.put(f.gm.player_board, "alch_006", 1, 1, "The Apothecaries", {}, 5);
        // The last argument of put made this unit tier 5, so the first cast lifts it to 6. The
        // second cast starts from tier 6 and must stay there instead of looking for a tier 7.
        f.brew_in_hand("brew_serum")->apply_to_target(six);
        QCOMPARE(six->card_id, QStringLiteral("top"));
        f.brew_in_hand("brew_serum")->apply_to_target(six);
        QCOMPARE(six->card_id, QStringLiteral("top"));
        // Under the double condition it transforms once, with no second line.
        f.clear_lines();
        f.put(f.gm.player_board, "alch_016", 1, 1, "The Apothecaries", {}, 5);
        MinionCard* twin = f.put(f.gm.player_board, "alch_006", 1, 1, "The Apothecaries", {}, 5);
        f.brew_in_hand("brew_serum")->apply_to_target(twin);
        // Both causes of doubling hold here, alch_016 on the board and alch_006 as the target, yet
        // the output is the single serum line without the "[Brew]" one.
        QCOMPARE(f.out(), QStringList{"Evolution Serum: Evolved into TOP!"});

        // No unit of the next tier: unchanged, still announced, no line.
        f.clear_lines();
        // The unit list holds only a tier 6 card, so a tier 1 unit finds no tier 2 candidate. The
        // brew is used up all the same.
        MinionCard* one = f.put(f.gm.player_board, "one", 1, 1, "Rigs", {}, 1);
        QSignalSpy announced(f.t.w().bus, &SignalBus::brew_played);
        SpellCard* s = f.brew_in_hand("brew_serum");
        s->apply_to_target(one);
        QCOMPARE(one->card_id, QStringLiteral("one"));
        QCOMPARE(announced.count(), 1);
        QVERIFY(f.out().isEmpty());
        QVERIFY(!f.gm.hand_area->contains(s));
    }
};

QTEST_GUILESS_MAIN(TestBrews)
#include "test_brews.moc"
