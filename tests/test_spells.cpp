// Every spell on a headless match screen: on a unit and on the board, full
// boards and hands, the refusals that keep the card in the hand, the online
// message of the Black Market Deal and the shared pool around the spells
// that make or clear cards.

#include "core/ports.h"
#include "core/match_screen/shop_manager.h"
#include "test_abilities_fixture.h"

#include <QTest>

namespace {

// Keeps what a cast sends, in call order, and reports success, so a test can tell silence (an
// empty list) from a message and check its amount too.
struct RecordingLink : NetworkLink
{
    QList<QPair<QString, int>> effects;
    bool send_spell_effect(const QString& effect, int amount) override
    {
        effects.append({effect, amount});
        return true;
    }
};

} // namespace

// Each test builds its own AbilityFixture, so no state passes from one cast to the next test. A
// spell is cast through apply_to_target: a unit pointer drops it on that unit, nullptr drops it on
// the board. Whether the card has left hand_area afterwards tells a spent spell from a refused
// one.
class TestSpells : public QObject
{
    Q_OBJECT

private slots:
    void black_market_deal()
    {
        AbilityFixture f;
        RecordingLink link;
        // The world keeps just a raw pointer to this local link. It is attached before the offline
        // cast, so the silence checked below comes from is_online being false and not from a
        // missing link.
        f.t.w().network = &link;
        f.human()->health = 10;
        SpellCard* s = f.spell_in_hand("spell_001", "Black Market Deal");
        s->apply_to_target(nullptr);
        // 10 health minus the 3 damage leaves 7. The scrap starts at 0, so the 2 gained are the
        // whole amount.
        QCOMPARE(f.human()->health, 7);
        QCOMPARE(f.gm.current_scrap, 2);
        QVERIFY(link.effects.isEmpty()); // offline: no message
        const QString line = "[Buy] Black Market Deal! Took 3 damage (HP: 7), gained 2 Scrap.";
        QCOMPARE(f.out_from("[Buy]"), QStringList{line});
        QCOMPARE(f.log_from("[Buy]"), QStringList{line});
        QVERIFY(!f.gm.hand_area->contains(s));

        // The second cast differs from the first by this flag alone. It takes the human from 7 to
        // 4, and the message must carry the damage, 3, not the health that is left.
        f.gm.is_online = true;
        f.spell_in_hand("spell_001", "Black Market Deal")->apply_to_target(nullptr);
        QCOMPARE(link.effects, (QList<QPair<QString, int>>{{"lose_hp", 3}}));
        // The link is declared after the fixture and so is destroyed before it. Clearing the
        // pointer here keeps the world from holding a dangling link while the fixture is torn
        // down.
        f.t.w().network = nullptr;
    }

    // The deal never takes the human's last health in the shop phase.
    void black_market_deal_refuses_the_last_health_data()
    {
        QTest::addColumn<int>("health");
        // 3 is the edge of the rule: 3 - 3 = 0 would already eliminate the human, so the deal
        // needs at least 4 health. The other row would go below zero.
        QTest::newRow("3 health") << 3;
        QTest::newRow("1 health") << 1;
    }

    void black_market_deal_refuses_the_last_health()
    {
        QFETCH(int, health);
        AbilityFixture f;
        f.human()->health = health;
        SpellCard* s = f.spell_in_hand("spell_001", "Black Market Deal");
        s->apply_to_target(nullptr);
        // A refusal must leave everything as it was: the same health, no scrap, and the card still
        // in the hand. Checking health alone would miss a deal that paid out without taking its
        // price.
        QCOMPARE(f.human()->health, health);
        QVERIFY(f.human()->is_alive);
        QCOMPARE(f.gm.current_scrap, 0);
        QVERIFY(f.gm.hand_area->contains(s));
        const QString line =
            QStringLiteral("[Buy] Black Market Deal refused! Taking 3 damage would eliminate you (HP: %1).").arg(health);
        // The number in the refusal is the health the human still has, while the line of a
        // successful deal gives the health after the damage.
        QCOMPARE(f.out_from("[Buy]"), QStringList{line});
        QCOMPARE(f.log_from("[Buy]"), QStringList{line});
    }

    void high_stakes_wager_data()
    {
        QTest::addColumn<int>("scrap");
        QTest::addColumn<double>("coin");
        QTest::addColumn<int>("scrap_after");
        QTest::addColumn<QString>("line");
        // The coin is a roll that wins when low: 0.2 wins, while 0.5 itself already loses. A win
        // turns 1 scrap into 1 + 3 = 4 and a loss turns 2 into 1. With an empty wallet the loss
        // stops at 0, though its line still says -1.
        QTest::newRow("win") << 1 << 0.2 << 4 << "[Wager] High-Stakes Wager WIN! +3 Scrap!";
        QTest::newRow("loss") << 2 << 0.5 << 1 << "[Wager] High-Stakes Wager LOSS! -1 Scrap.";
        QTest::newRow("loss from an empty wallet") << 0 << 0.9 << 0 << "[Wager] High-Stakes Wager LOSS! -1 Scrap.";
    }

    void high_stakes_wager()
    {
        QFETCH(int, scrap);
        QFETCH(double, coin);
        QFETCH(int, scrap_after);
        QFETCH(QString, line);
        AbilityFixture f;
        f.gm.current_scrap = scrap;
        // The roll has to be scripted before the cast, because the cast draws it. Without the
        // script the outcome would not be fixed and the expected line could not be known.
        f.t.w().rng.script({coin});
        f.spell_in_hand("spell_002")->apply_to_target(nullptr);
        QCOMPARE(f.gm.current_scrap, scrap_after);
        QCOMPARE(f.log_from("[Wager]"), QStringList{line});
        QCOMPARE(f.out_from("[Wager]"), QStringList{line});
    }

    void flag_spells()
    {
        AbilityFixture f;
        // Neither spell needs a target. Each sets a flag on the screen for the coming fight, so
        // the flags and the messages, in cast order, are all there is to check here.
        f.spell_in_hand("spell_003")->apply_to_target(nullptr);
        f.spell_in_hand("spell_010")->apply_to_target(nullptr);
        QVERIFY(f.gm.oil_spill_active);
        QVERIFY(f.gm.penalty_box_active);
        QCOMPARE(f.out(), (QStringList{"Oil Spill applied! Each enemy has a 50% chance to miss their first attack!",
                                       "Sent to the Cold! Highest-attack enemy will be benched next combat!"}));
        // These messages go to the plain output alone, unlike those of the deal and the wager,
        // which must show up in the combat log as well.
        QVERIFY(f.combat_log.isEmpty());
        QVERIFY(f.gm.hand_area->isEmpty());
    }

    void unit_spells_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("faction");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("base_attack");
        QTest::addColumn<int>("base_health");
        QTest::addColumn<int>("attack");
        QTest::addColumn<bool>("plating");
        QTest::newRow("Quick Patch") << "spell_004" << "Neutral" << "Quick Patch: U gains +2 Health!" << 2 << 4 << 2 << false;
        // The base attack stays at 2 while the current attack becomes 2 + 2 = 4. Keeping the bonus
        // out of the base value is what makes it last for one combat only.
        QTest::newRow("Jumper Cables, for this combat")
            << "spell_005" << "Neutral" << "Jumper Cables: U gains +2 Attack and Plating!" << 2 << 2 << 4 << true;
        // The same card gives two results by faction: a Rig goes from 2/2 to 2 + 4 = 6 in both
        // values, any other unit, as in the next row, to 2 + 2 = 4.
        QTest::newRow("Inspection of a Rig") << "spell_007" << "Rigs" << "Marlin's Inspection (Rig bonus!): U gains +4/+4!"
                                             << 6 << 6 << 6 << false;
        QTest::newRow("Inspection of another") << "spell_007" << "The Grove" << "Marlin's Inspection: U gains +2/+2!" << 4
                                               << 4 << 4 << false;
        // The wrong faction is not a refusal: the card is spent and the unit gets the smaller
        // bonus, 2 + 1 = 3, in place of the Aura.
        QTest::newRow("Sanctified Voice off-faction")
            << "spell_008" << "Rigs" << "Sanctified Voice can only target Parish units! (Applied +1/+1 instead)" << 3 << 3
            << 3 << false;
    }

    void unit_spells()
    {
        QFETCH(QString, id);
        QFETCH(QString, faction);
        QFETCH(QString, line);
        QFETCH(int, base_attack);
        QFETCH(int, base_health);
        QFETCH(int, attack);
        QFETCH(bool, plating);
        AbilityFixture f;
        // All rows start from a 2/2 unit, so the expected columns can be read as 2 plus the bonus.
        // The messages show its name in capitals, hence the U in the lines.
        MinionCard* u = f.put(f.gm.player_board, "u", 2, 2, faction);
        f.spell_in_hand(id)->apply_to_target(u);
        QCOMPARE(f.out(), QStringList{line});
        QVERIFY(f.combat_log.isEmpty());
        QCOMPARE(u->base_attack, base_attack);
        QCOMPARE(u->base_health, base_health);
        QCOMPARE(u->current_attack, attack);
        QCOMPARE(u->has_plating, plating);
        // Plating from the cables shows in has_plating and in its own flag, while the keyword list
        // stays without it. That keeps borrowed plating apart from plating a unit has as a
        // keyword.
        QVERIFY(!u->keywords.contains("Plating"));
        QCOMPARE(u->_jumper_cables_plating, id == "spell_005");
        QCOMPARE(u->keywords.contains("Aura"), false);
        QVERIFY(f.gm.hand_area->isEmpty());
    }

    void sanctified_voice_on_a_parish_unit()
    {
        AbilityFixture f;
        // The unit is put down first, so it stands directly beside the Parish unit and is in reach
        // of an adjacent aura.
        MinionCard* left = f.put(f.gm.player_board, "left", 1, 1);
        MinionCard* vip = f.put(f.gm.player_board, "parish", 1, 1, "The Parish");
        f.spell_in_hand("spell_008")->apply_to_target(vip);
        QVERIFY(vip->keywords.contains("Aura"));
        QVERIFY(vip->has_marker("vip_aura"));
        // A Parish unit gets the Aura instead of the +1/+1 that other factions receive, so its own
        // base attack must not move.
        QCOMPARE(vip->base_attack, 1);
        QCOMPARE(left->current_attack, 2); // the auras were recalculated
        QCOMPARE(f.out(), QStringList{"Sanctified Voice: PARISH now has Aura: Adjacent +1/+1!"});
    }

    void a_unit_spell_without_a_unit_stays_in_the_hand()
    {
        AbilityFixture f;
        SpellCard* s = f.spell_in_hand("spell_004");
        SpellCard* b = f.brew_in_hand("brew_gunk");
        // For a card that needs a unit, nullptr means it was dropped on nothing useful. Both the
        // spell and the brew must then stay in the hand, without a message.
        s->apply_to_target(nullptr);
        b->apply_to_target(nullptr);
        QCOMPARE(f.gm.hand_area->size(), 2);
        QVERIFY(f.out().isEmpty());
    }

    void board_wide_spell_dropped_on_a_unit_works_as_on_the_board()
    {
        AbilityFixture f;
        MinionCard* a = f.put(f.gm.player_board, "a", 1, 1);
        MinionCard* b = f.put(f.gm.player_board, "b", 1, 1);
        MinionCard* in_shop = f.put(f.gm.shop_container, "c", 1, 1);
        // The target stands in the shop on purpose. The spell must ignore which unit it was
        // dropped on and reach the player's board: a and b go from 1 to 3, and the shop unit keeps
        // its 1.
        f.spell_in_hand("spell_013")->apply_to_target(in_shop);
        QCOMPARE(a->base_attack, 3);
        QCOMPARE(b->base_health, 3);
        QCOMPARE(in_shop->base_attack, 1);
        QCOMPARE(f.out(), QStringList{"Complete Overhaul! All units gain +2/+2!"});
    }

    void complete_overhaul_on_a_full_board()
    {
        AbilityFixture f;
        // Seven units fill the board. A spell that only strengthens units needs no free place, so
        // a full board must not stop it.
        for (int i = 0; i < 7; ++i)
            f.put(f.gm.player_board, QStringLiteral("u%1").arg(i), 1, 1);
        f.spell_in_hand("spell_013")->apply_to_target(nullptr);
        for (MinionCard* u : f.gm.player_board->units())
            QCOMPARE(u->base_attack, 3);
    }

    void emergency_flare_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<bool>("cast");
        QTest::newRow("6 units: the bot stands at the right end") << 6 << true;
        QTest::newRow("7 units: refused, the card stays") << 7 << false;
    }

    void emergency_flare()
    {
        QFETCH(int, units);
        QFETCH(bool, cast);
        AbilityFixture f;
        for (int i = 0; i < units; ++i)
            f.put(f.gm.player_board, QStringLiteral("u%1").arg(i), 1, 1);
        SpellCard* s = f.spell_in_hand("spell_006");
        s->apply_to_target(nullptr);
        // The board holds 7 in both rows, either 6 units plus the bot or the 7 that were there
        // before. So the hand and the message are what tell the two outcomes apart.
        QCOMPARE(f.gm.hand_area->contains(s), !cast);
        QCOMPARE(f.gm.player_board->size(), 7);
        if (!cast) {
            QCOMPARE(f.out(), QStringList{"Board is full! Can't deploy Rescue-Bot."});
            return;
        }
        // Index 6 is the last of seven places, so the bot was added at the right end and the units
        // already there kept their positions.
        auto* bot = qobject_cast<MinionCard*>(f.gm.player_board->at(6));
        QCOMPARE(bot->card_id, QStringLiteral("token_005"));
        QVERIFY(bot->is_temporary);
        QCOMPARE(f.out(), QStringList{"Emergency Flare! Rescue-Bot deployed (for next combat only)!"});
    }

    // The discovered unit is made outside the shared pool: a unit whose
    // copies are all held can come, and no copy is taken.
    void hostile_takeover_keeps_the_best_of_three_outside_the_pool()
    {
        AbilityFixture f;
        // Tier 2 holds exactly three Rigs, so an offer of three is all of them whatever the rolls
        // are. The Grove unit is as strong as the best Rig and of the same tier, and would show up
        // if the faction were not respected.
        f.set_units({unit_rec("rig_a", 1, 1, "Rigs", {}, 2), unit_rec("rig_gone", 9, 9, "Rigs", {}, 2),
                     unit_rec("rig_c", 2, 2, "Rigs", {}, 2), unit_rec("grove_x", 9, 9, "The Grove", {}, 2)});
        MatchManager* m = f.t.w().match;
        m->card_pool["rig_gone"] = 0; // every copy is held by someone
        // The copy is taken after rig_gone is set to 0. The comparison below therefore also proves
        // that the count neither went negative nor was refilled.
        const QHash<QString, int> before = m->card_pool;
        f.gm.workshop_level = 2;
        SpellCard* s = f.spell_in_hand("spell_009");
        s->apply_to_target(nullptr);
        QVERIFY(!f.gm.hand_area->contains(s));
        QCOMPARE(f.gm.hand_area->size(), 1);
        auto* got = qobject_cast<MinionCard*>(f.gm.hand_area->at(0));
        QCOMPARE(got->card_id, QStringLiteral("rig_gone")); // the best of the three the tier holds
        QCOMPARE(m->card_pool, before);
        const QString line = "[Spell] Hostile Takeover! Discovered RIG_GONE (Tier 2)!";
        QCOMPARE(f.log_from("[Spell]"), QStringList{line});
        QCOMPARE(f.out_from("[Spell]"), QStringList{line});
    }

    void hostile_takeover_with_a_full_hand_is_used_up()
    {
        AbilityFixture f;
        f.set_units({unit_rec("rig_a", 1, 1, "Rigs")});
        // Six brews and the spell make seven cards. The spell is spent all the same, six cards
        // remain, and no discovery is announced, even though the spell's own place has become
        // free.
        for (int i = 0; i < 6; ++i)
            f.brew_in_hand("brew_gunk");
        SpellCard* s = f.spell_in_hand("spell_009"); // the seventh card
        s->apply_to_target(nullptr);
        QVERIFY(!f.gm.hand_area->contains(s));
        QCOMPARE(f.gm.hand_area->size(), 6);
        QVERIFY(f.out_from("[Spell]").isEmpty());
    }

    void bumper_crop_fires_every_sale_reaction()
    {
        AbilityFixture f;
        // None of these units is sold, yet each must react as if a sale had happened. The three
        // results are of different kinds, so a missing reaction shows: one attack more, one scrap,
        // and one brew in the hand.
        MinionCard* compost = f.put(f.gm.player_board, "bloom_004", 1, 1, "The Grove", {"Compost"});
        f.put(f.gm.player_board, "syndicate_014", 1, 1, "Syndicate");
        f.put(f.gm.player_board, "alch_012", 1, 1, "The Apothecaries");
        f.spell_in_hand("spell_011")->apply_to_target(nullptr);
        QCOMPARE(compost->base_attack, 2);
        QCOMPARE(f.gm.current_scrap, 1);
        QCOMPARE(f.gm.hand_area->size(), 1); // the distilled brew; the spell is gone
        // The spell's own line has to come before whatever the reactions write, so only the first
        // line is compared.
        QCOMPARE(f.out().first(), QStringLiteral("Bumper Crop! Triggering all Compost effects!"));
    }

    void salvage_rights_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("premium");
        // The premium tier is one above the workshop level and stops at 6: level 3 gives 4, level
        // 5 gives 6, and level 6 stays at 6.
        QTest::newRow("level 1: three tier-2 units") << 1 << 3 << 2;
        QTest::newRow("level 3: four tier-4 units") << 3 << 4 << 4;
        QTest::newRow("level 5: five tier-6 units") << 5 << 5 << 6;
        QTest::newRow("level 6: six tier-6 units") << 6 << 6 << 6;
    }

    // The premium row is made outside the shared pool, as the card text
    // promises: it is full even when every copy of the premium tier is held,
    // repeats come, and the cast takes no copy. The row it replaces goes back.
    void salvage_rights()
    {
        QFETCH(int, level);
        QFETCH(int, count);
        QFETCH(int, premium);
        AbilityFixture f;
        // The unit named elsewhere differs from top_a in nothing but its id and faction, so a row
        // that contained it would show that the faction choice was ignored.
        f.set_units({unit_rec("old", 1, 1, "Rigs"), unit_rec("top_a", 9, 9, "Rigs", {}, premium),
                     unit_rec("top_b", 8, 8, "Neutral", {}, premium),
                     unit_rec("elsewhere", 9, 9, "The Hive", {}, premium)});
        MatchManager* m = f.t.w().match;
        // With no copies of either unit left, a row drawn from the pool would be empty. Having two
        // records for three to six places also forces repeats.
        m->card_pool["top_a"] = 0;
        m->card_pool["top_b"] = 0;
        // Taking the copy before placing the unit makes the row look like one dealt from the pool,
        // so that clearing it has a copy to give back.
        m->take_from_pool("old");
        f.put(f.gm.shop_container, unit_rec("old", 1, 1, "Rigs"));
        f.spell_in_hand("spell_004"); // a spell of the row, moved there below
        // It is the only card in the hand, hence index 0. The expected pool gains nothing for it:
        // a cleared spell must not be counted back as a unit.
        f.gm.shop_container->insert(f.gm.hand_area->at(0));
        f.gm.is_shop_frozen = true;
        f.gm.workshop_level = level;
        // The snapshot is taken after old has been drawn, so its count is one short, and the
        // single +1 stands for the cleared unit.
        QHash<QString, int> expected = m->card_pool;
        expected["old"] += 1; // the cleared row went back
        f.spell_in_hand("spell_012")->apply_to_target(nullptr);

        QCOMPARE(f.gm.shop_container->size(), count);
        for (MinionCard* u : f.gm.shop_container->units())
            QVERIFY(u->card_id == "top_a" || u->card_id == "top_b");
        // Replacing the row must not lift the freeze that was set before the cast.
        QVERIFY(f.gm.is_shop_frozen);
        QCOMPARE(m->card_pool, expected);
        QCOMPARE(f.out().last(), QStringLiteral("Salvage Rights! Premium shop with Tier %1 units!").arg(premium));
    }

    // A premium card sold later goes back through the pool, never past its limit.
    void salvage_rights_card_sold_later_stays_within_the_limit()
    {
        AbilityFixture f;
        f.set_units({unit_rec("top", 9, 9, "Rigs", {}, 6)});
        MatchManager* m = f.t.w().match;
        f.gm.workshop_level = 6;
        f.spell_in_hand("spell_012")->apply_to_target(nullptr);
        QCOMPARE(f.gm.shop_container->size(), 6); // more than the 4 copies tier 6 holds
        // Six units came out and the count is still the full 4, so the pool has no room for any
        // copy that comes back.
        QCOMPARE(m->card_pool.value("top"), 4);
        f.gm.current_state = GameState::SHOP_PHASE;
        // Each unit is moved to the board and then sold, as a bought one would be. Six sales
        // without a cap would raise the count from 4 to 10.
        for (MinionCard* u : f.gm.shop_container->units()) {
            f.gm.player_board->insert(u);
            f.gm.shop_manager->sell_unit(u);
        }
        QCOMPARE(m->card_pool.value("top"), 4);
    }
};

QTEST_GUILESS_MAIN(TestSpells)
#include "test_spells.moc"
