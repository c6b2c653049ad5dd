// Deployment abilities on a headless board: the rows with rules of their
// own, their lines on their channels, the wagers' thresholds, the two
// prompts (a target for bloom_009, a discover for alch_009) through the
// controller, and the shared pool around cards that leave play.

#include "test_abilities_fixture.h"

#include <QSignalSpy>
#include <QTest>

// Each test builds its own AbilityFixture, puts cards on the board, in the shop or in the hand,
// and calls `execute_deployment()` directly, so no purchase or play from the hand is involved. It
// then compares stats, wallet, pool and the "[Deploy]" lines. `out_from` and `log_from` read two
// separate channels, and a test names the one its ability writes to, so moving a line to the other
// channel fails the test. Abilities that draw at random get their draws from `rng.script`, and the
// two prompts are answered through the controller.
class TestAbilitiesDeployment : public QObject
{
    Q_OBJECT

private slots:
    // The expected numbers start from the board that `simple_rows` sets up: the deployed unit is
    // 1/3 and stands beside one Grove unit and one Rigs unit. A change to that board changes the
    // results of the counting rows.
    void simple_rows_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("scrap_before");
        QTest::addColumn<int>("scrap_after");
        QTest::addColumn<int>("self_attack");
        QTest::addColumn<int>("self_health");
        // 3 health less the 1 damage leaves 1/2.
        QTest::newRow("volt_003 shocks itself") << "volt_003" << "[Deploy] VOLT_003 shocks itself for 1!" << 0 << 0 << 1 << 2;
        QTest::newRow("neutral_004 pays 1") << "neutral_004" << "[Deploy] NEUTRAL_004 gives you 1 Scrap!" << 2 << 3 << 1 << 3;
        QTest::newRow("neutral_003 only readies")
            << "neutral_003" << "[Deploy] NEUTRAL_003 readies to strike a random enemy!" << 0 << 0 << 1 << 3;
        // The Grove and the Rigs unit make two factions, so 1/3 becomes 3/5.
        QTest::newRow("neutral_012 counts other factions")
            << "neutral_012" << "[Deploy] NEUTRAL_012 gains +2/+2 from 2 factions!" << 0 << 0 << 3 << 5;
        // The one Grove unit on the board gives +1/+1, so 1/3 becomes 2/4.
        QTest::newRow("bloom_003 counts other Grove units")
            << "bloom_003" << "[Deploy] BLOOM_003 gains +1/+1 from Grove units!" << 0 << 0 << 2 << 4;
        // A third of 8 is rounded down to 2, so the wallet goes from 8 to 10.
        QTest::newRow("syndicate_004 collects a third") << "syndicate_004" << "[Deploy] SYNDICATE_004 collects 2 Scrap!" << 8
                                                        << 10 << 1 << 3;
        QTest::newRow("syndicate_011 loans 3") << "syndicate_011" << "[Deploy] SYNDICATE_011 loans 3 Scrap! (4 due next turn)"
                                               << 1 << 4 << 1 << 3;
        // Each Scrap spent gives +2/+2: 3 Scrap give +6/+6, so 1/3 becomes 7/9 and the wallet is
        // empty.
        QTest::newRow("syndicate_013 all-in with 3") << "syndicate_013" << "[Deploy] SYNDICATE_013 goes all-in! +6/+6!" << 3
                                                     << 0 << 7 << 9;
        // With nothing to spend the ability still prints its line, with a gain of zero.
        QTest::newRow("syndicate_013 with an empty wallet")
            << "syndicate_013" << "[Deploy] SYNDICATE_013 goes all-in! +0/+0!" << 0 << 0 << 1 << 3;
        QTest::newRow("syndicate_001 frees the next roll")
            << "syndicate_001" << "[Deploy] SYNDICATE_001 — next shop roll is free!" << 0 << 0 << 1 << 3;
    }

    // Rows that act on the deployed unit and the wallet; all S lines.
    void simple_rows()
    {
        // The names fetched here must match the columns added in `simple_rows_data`, in name and
        // type.
        QFETCH(QString, id);
        QFETCH(QString, line);
        QFETCH(int, scrap_before);
        QFETCH(int, scrap_after);
        QFETCH(int, self_attack);
        QFETCH(int, self_health);
        AbilityFixture f;
        f.put(f.gm.player_board, "grove", 1, 1, "The Grove");
        f.put(f.gm.player_board, "rig", 1, 1, "Rigs");
        f.gm.current_scrap = scrap_before;
        MinionCard* u = f.put(f.gm.player_board, id, 1, 3);
        // Drops what the set-up printed, so that the lines compared below come from the deployment
        // alone.
        f.clear_lines();
        u->execute_deployment();
        QCOMPARE(f.out_from("[Deploy]"), QStringList{line});
        // These rows write to the output only; the combat log must stay without a "[Deploy]" line.
        QVERIFY(f.log_from("[Deploy]").isEmpty());
        QCOMPARE(f.gm.current_scrap, scrap_after);
        QCOMPARE(u->current_attack, self_attack);
        QCOMPARE(u->current_health, self_health);
        // The wallet gained 3 but 4 are owed, so the debt is checked apart from the Scrap.
        if (id == "syndicate_011")
            QCOMPARE(f.gm.loan_shark_debt, 4);
        if (id == "syndicate_001")
            QVERIFY(f.gm.free_roll_pending);
    }

    void unknown_id_does_nothing()
    {
        // An id without a deployment row must be silent on both channels and must not fail.
        AbilityFixture f;
        MinionCard* u = f.put(f.gm.player_board, "rig_099", 1, 3);
        f.clear_lines();
        u->execute_deployment();
        QVERIFY(f.out().isEmpty());
        QVERIFY(f.combat_log.isEmpty());
    }

    void neighbour_rows()
    {
        AbilityFixture f;
        MinionCard* left = f.put(f.gm.player_board, "left", 1, 1, "Rigs");
        MinionCard* amp = f.put(f.gm.player_board, "amp_002", 1, 1);
        MinionCard* right = f.put(f.gm.player_board, "right", 1, 1, "The Grove");
        // The amp stands between the two others, so each neighbour goes from 1 to 2 attack.
        amp->execute_deployment();
        QCOMPARE(left->base_attack, 2);
        QCOMPARE(right->base_attack, 2);

        // Joins at the right end, so `right` is its only neighbour; the amp, two places away, must
        // stay without Plating.
        MinionCard* plater = f.put(f.gm.player_board, "rig_011", 1, 1, "Rigs");
        plater->execute_deployment();
        // Plating is kept both as a flag and as a keyword, and the two have to agree.
        QVERIFY(right->has_plating && right->keywords.contains("Plating"));
        QVERIFY(!amp->has_plating);
        QCOMPARE(f.out_from("[Deploy]"), (QStringList{"[Deploy] AMP_002 buzzes adjacent units for +1 Attack!",
                                                      "[Deploy] RIG_011 plates adjacent units!"}));
    }

    void rigs_only_rows()
    {
        AbilityFixture f;
        f.put(f.gm.player_board, "grove", 1, 1, "The Grove");
        MinionCard* tuner = f.put(f.gm.player_board, "neutral_006", 1, 1);
        MinionCard* giver = f.put(f.gm.player_board, "rig_004", 1, 1, "Rigs");
        tuner->execute_deployment(); // giver is the only other Rigs unit
        giver->execute_deployment(); // no other Rigs unit: nothing
        // 1 attack plus the 2 from the tuner. The giver's own deployment finds no other Rigs unit
        // and must not fall back to plating itself.
        QCOMPARE(giver->base_attack, 3);
        QVERIFY(!giver->has_plating);
        QCOMPARE(f.out_from("[Deploy]"), QStringList{"[Deploy] NEUTRAL_006 tunes up RIG_004 for +2 Attack!"});
    }

    void amp_006_moves_its_target_directly_right()
    {
        AbilityFixture f;
        MinionCard* other = f.put(f.gm.player_board, "other", 1, 1);
        MinionCard* amp = f.put(f.gm.player_board, "amp_006", 1, 1);
        amp->execute_deployment();
        // The target began on the left of the amp. Moving it to the amp's right leaves the amp at
        // 0 and the target at 1.
        QCOMPARE(f.gm.player_board->index_of(amp), 0);
        QCOMPARE(f.gm.player_board->index_of(other), 1);
        QCOMPARE(other->base_attack, 2);
        // This ability writes to the combat log, unlike the neighbour rows above.
        QCOMPARE(f.log_from("[Deploy]"), QStringList{"[Deploy] AMP_006 moves OTHER adjacent and buffs +1/+1!"});
    }

    // `coin` is the one random draw of the wager: 0.1 wins and 0.5 or more loses in these rows.
    // `wins` counts the `wager_won` signals, so it is 0 or 1.
    void syndicate_wagers_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("scrap");
        QTest::addColumn<double>("coin");
        QTest::addColumn<int>("scrap_after");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("wins");
        // Without the 1 Scrap stake nothing happens and no line is printed.
        QTest::newRow("002 with 0 Scrap") << "syndicate_002" << 0 << 0.1 << 0 << QStringList{} << 0;
        // The stake is gone at once, 1 to 0, and the winnings come next turn, so the wallet shows
        // 0 in both the won and the lost row.
        QTest::newRow("002 won") << "syndicate_002" << 1 << 0.1 << 0
                                 << QStringList{"[Deploy] SYNDICATE_002 wins the bet! +3 Scrap next turn!"} << 1;
        QTest::newRow("002 lost") << "syndicate_002" << 1 << 0.7 << 0
                                  << QStringList{"[Deploy] SYNDICATE_002 loses the bet! 1 Scrap gone!"} << 0;
        // Short of its stake of 2, this unit says so and keeps the 1 Scrap, where syndicate_002
        // stays silent.
        QTest::newRow("008 with 1 Scrap") << "syndicate_008" << 1 << 0.1 << 1
                                          << QStringList{"[Deploy] SYNDICATE_008 can't afford the 2 Scrap Wager!"} << 0;
        QTest::newRow("008 won") << "syndicate_008" << 2 << 0.1 << 0
                                 << QStringList{"[Deploy] SYNDICATE_008 wins the Wager! +4/+4 and Guard!"} << 1;
        // 0.5 still loses. Starting with 3 Scrap shows that only the stake of 2 is taken, which
        // leaves 1.
        QTest::newRow("008 lost") << "syndicate_008" << 3 << 0.5 << 1
                                  << QStringList{"[Deploy] SYNDICATE_008 loses the Wager! 2 Scrap gone!"} << 0;
    }

    void syndicate_wagers()
    {
        QFETCH(QString, id);
        QFETCH(int, scrap);
        QFETCH(double, coin);
        QFETCH(int, scrap_after);
        QFETCH(QStringList, lines);
        QFETCH(int, wins);
        AbilityFixture f;
        f.gm.current_scrap = scrap;
        MinionCard* u = f.put(f.gm.player_board, id, 1, 1, "Syndicate");
        QSignalSpy won(f.t.w().bus, &SignalBus::wager_won);
        // Scripted just before the deployment, so that the wager's draw takes this value.
        f.t.w().rng.script({coin});
        f.clear_lines();
        u->execute_deployment();
        QCOMPARE(f.gm.current_scrap, scrap_after);
        QCOMPARE(f.out_from("[Deploy]"), lines);
        QCOMPARE(won.count(), wins);
        // Winnings due next turn are held as a negative debt, so a win leaves -3. For
        // syndicate_008 the proof of a win is the Guard keyword instead.
        if (id == "syndicate_002")
            QCOMPARE(f.gm.loan_shark_debt, wins ? -3 : 0);
        else
            QCOMPARE(u->keywords.contains("Guard"), wins == 1);
    }

    void alch_005_poisons_another_or_itself()
    {
        AbilityFixture f;
        MinionCard* a = f.put(f.gm.player_board, "alch_005", 1, 1, "The Apothecaries");
        // Alone on the board, the unit has no other target and poisons itself.
        a->execute_deployment();
        QVERIFY(a->has_poison && a->keywords.contains("Poison"));
        MinionCard* other = f.put(f.gm.player_board, "other", 1, 1);
        MinionCard* b = f.put(f.gm.player_board, "alch_005", 1, 1, "The Apothecaries");
        b->execute_deployment(); // a already has Poison: only other is a candidate
        QVERIFY(other->has_poison && other->keywords.contains("Poison"));
        // Itself is a last resort: with another candidate present, the deploying unit gets no
        // Poison even though it has none.
        QVERIFY(!b->has_poison);
        QCOMPARE(f.out_from("[Deploy]"), (QStringList{"[Deploy] ALCH_005 coats itself in Poison! (no other targets)",
                                                      "[Deploy] ALCH_005 gives OTHER Poison!"}));
    }

    void shop_row_rows_and_the_pool()
    {
        AbilityFixture f;
        f.set_units({unit_rec("shop_a", 2, 3, "Rigs"), unit_rec("shop_b", 1, 1, "Rigs")});
        MatchManager* m = f.t.w().match;
        // Taken from the pool by hand, because putting a card in the shop row here does not count
        // it out. The copies then go from 14 to 13.
        m->take_from_pool("shop_a");
        MinionCard* in_shop = f.put(f.gm.shop_container, unit_rec("shop_a", 2, 3, "Rigs"));
        QCOMPARE(m->card_pool.value("shop_a"), 13);

        MinionCard* absorber = f.put(f.gm.player_board, "bloom_014", 1, 1, "The Grove");
        absorber->execute_deployment();
        // The shop unit's 2/3 is added to the absorber's 1/1, which makes 3/4.
        QCOMPARE(absorber->base_attack, 3);
        QCOMPARE(absorber->base_health, 4);
        QVERIFY(!f.gm.shop_container->contains(in_shop));
        QCOMPARE(m->card_pool.value("shop_a"), 14); // the absorbed copy came back

        m->take_from_pool("shop_b");
        // The absorbed card has left the shop, so this is the only one there is to tow.
        MinionCard* towed = f.put(f.gm.shop_container, unit_rec("shop_b", 1, 1, "Rigs"));
        MinionCard* tow = f.put(f.gm.player_board, "neutral_014", 1, 1);
        tow->execute_deployment();
        QVERIFY(f.gm.hand_area->contains(towed));
        // Moving from the shop to the hand must not return the copy, or the pool would count it
        // twice.
        QCOMPARE(m->card_pool.value("shop_b"), 13); // still in play
        QCOMPARE(f.out_from("[Deploy]"), (QStringList{"[Deploy] BLOOM_014 absorbs SHOP_A (+2/+3) from shop!",
                                                      "[Deploy] NEUTRAL_014 tows SHOP_B to your hand for free!"}));
    }

    void neutral_014_with_a_full_hand_does_nothing()
    {
        AbilityFixture f;
        f.put(f.gm.shop_container, "shop_a", 1, 1);
        // Seven cards fill the hand, so the towed unit would have no place to go.
        for (int i = 0; i < 7; ++i)
            f.brew_in_hand("brew_gunk");
        MinionCard* tow = f.put(f.gm.player_board, "neutral_014", 1, 1);
        f.clear_lines();
        tow->execute_deployment();
        // The shop card has to stay where it is, not vanish on the way to a full hand.
        QCOMPARE(f.gm.shop_container->size(), 1);
        QVERIFY(f.out_from("[Deploy]").isEmpty());
    }

    void alch_002_brews_a_vial()
    {
        AbilityFixture f;
        MinionCard* a = f.put(f.gm.player_board, "alch_002", 1, 1, "The Apothecaries");
        a->execute_deployment();
        QCOMPARE(f.gm.hand_area->size(), 1);
        // brew_gunk is the spell id of the Vial of Gunk that the line names.
        QCOMPARE(qobject_cast<SpellCard*>(f.gm.hand_area->at(0))->spell_id, QStringLiteral("brew_gunk"));
        QCOMPARE(f.out_from("[Deploy]"), QStringList{"[Deploy] ALCH_002 brews a Vial of Gunk!"});
    }

    // There are three options at each level. Where the level allows fewer than three kinds, kinds
    // repeat: one kind fills all three places, while two kinds both appear before one comes again.
    void alch_009_discover_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<double>>("script");
        QTest::addColumn<QStringList>("options");
        // No script is needed: with a single kind to choose from, the draws cannot change the
        // result.
        QTest::newRow("level 1: three vials") << 1 << QList<double>{}
                                              << QStringList{"brew_gunk", "brew_gunk", "brew_gunk"};
        QTest::newRow("level 2: both, then one again")
            << 2 << QList<double>{0.9, 0.9} << QStringList{"brew_mutagen", "brew_gunk", "brew_mutagen"};
        QTest::newRow("level 6: three different of tiers 1..5")
            << 6 << QList<double>{0.99, 0.0, 0.5} << QStringList{"brew_elixir", "brew_gunk", "brew_thickener"};
    }

    void alch_009_discover()
    {
        QFETCH(int, level);
        QFETCH(QList<double>, script);
        QFETCH(QStringList, options);
        AbilityFixture f;
        f.gm.workshop_level = level;
        MinionCard* a = f.put(f.gm.player_board, "alch_009", 1, 1, "The Apothecaries");
        f.t.w().rng.script(script);
        f.clear_lines();
        a->execute_deployment();
        QVERIFY(f.gm.discover_open());
        // Collected in the order offered, since the scripted draws fix the order as well as the
        // choice.
        QStringList offered;
        for (const CardRecord& r : f.gm.discover_options())
            offered.append(rec::id(r));
        QCOMPARE(offered, options);
        // The prompt gives the player 8 seconds. The comparison is exact, so no time may pass
        // between opening the prompt and this line.
        QCOMPARE(f.gm._discover_deadline_msec - f.gm._get_real_time_msec(), qint64(8000));
        QVERIFY(f.out_from("[Deploy]").isEmpty()); // nothing until the choice

        // Index 1 is the second option, which is brew_gunk in all three rows.
        f.gm.choose_discover_option(1);
        QCOMPARE(f.gm.hand_area->size(), 1);
        const QString chosen = qobject_cast<SpellCard*>(f.gm.hand_area->at(0))->spell_name;
        const QString line = "[Deploy] ALCH_009 discovers a " + chosen + "!";
        QCOMPARE(f.out_from("[Deploy]"), QStringList{line});
        // The same line goes to both channels here, whereas the simple rows use the output alone.
        QCOMPARE(f.log_from("[Deploy]"), QStringList{line});
    }

    void bloom_009_on_an_empty_board_opens_no_prompt()
    {
        AbilityFixture f;
        MinionCard* b = f.put(f.gm.player_board, "bloom_009", 1, 1, "The Grove");
        b->execute_deployment();
        // The unit itself is on the board but is no target, so no prompt opens that nobody could
        // answer.
        QVERIFY(!f.gm.is_targeting);
        QVERIFY(f.combat_log.isEmpty());
    }

    void bloom_009_devours_the_chosen_unit()
    {
        AbilityFixture f;
        f.set_units({unit_rec("food", 2, 3)});
        MatchManager* m = f.t.w().match;
        // Takes the copy out of the pool first, so that its return can be seen at the end.
        m->take_from_pool("food");
        MinionCard* food = f.put(f.gm.player_board, unit_rec("food", 2, 3));
        MinionCard* compost = f.put(f.gm.player_board, "bloom_001", 0, 1, "The Grove", {"Compost"});
        MinionCard* b = f.put(f.gm.player_board, "bloom_009", 1, 1, "The Grove");
        QSignalSpy sold(f.t.w().bus, &SignalBus::unit_sold);
        f.clear_lines();
        b->execute_deployment();
        // Deploying only opens the prompt; nothing is devoured until a target is given.
        QVERIFY(f.gm.is_targeting);
        QCOMPARE(f.gm.targeting_source.data(), b);
        QCOMPARE(f.gm._targeting_deadline_msec - f.gm._get_real_time_msec(), qint64(6000));

        // Takes the place of the player's click on the unit.
        f.gm.resolve_targeting(food);
        // 1/1 plus the eaten unit's 2/3 makes 3/4.
        QCOMPARE(b->base_attack, 3);
        QCOMPARE(b->base_health, 4);
        // Devouring counts as a sale: the signal comes once, and the Compost unit answers it by
        // going from 1 to 2 health.
        QCOMPARE(sold.count(), 1);
        QCOMPARE(compost->base_health, 2); // the sale reactions ran
        QVERIFY(!f.gm.player_board->contains(food));
        QCOMPARE(m->card_pool.value("food"), 14); // the devoured copy came back
        QCOMPARE(f.log_from("[Deploy]"), QStringList{"[Deploy] BLOOM_009 devours FOOD and absorbs +2/+3!"});
    }
};

// Runs without a GUI application. The moc output is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestAbilitiesDeployment)
#include "test_abilities_deployment.moc"
