// The shop actions: generation from the shared pool, roll, freeze, upgrade,
// selling, the round-start effects and the spawners.

#include "match_test_fixture.h"

#include <QSignalSpy>
#include <QTest>

// Calls the shop's actions on a MatchFixture, which brings up a match already in its first shop
// phase with 3 Scrap and a filled row. Tests set the public fields of gm directly to reach a
// state, press a button handler or call shop_manager, and then compare the shop row, the shared
// card_pool, the HUD fields, the signals and the printed lines. The pool is the thread through
// many of them: generation takes copies out, the next generation puts unsold ones back, and a sale
// returns one.
class TestShopManager : public QObject
{
    Q_OBJECT
private slots:
    void shop_size_by_level_data();
    void shop_size_by_level();
    void generation_takes_and_returns_pool_copies();
    void held_copies_keep_a_card_out_data();
    void held_copies_keep_a_card_out();
    void frozen_shop_survives_the_next_generation();
    void roll_data();
    void roll();
    void upgrade_chain();
    void upgrade_refused_data();
    void upgrade_refused();
    void sell_unit_once();
    void round_start_debt_data();
    void round_start_debt();
    void round_start_alch_010();
    void brew_into_full_hand_is_lost();
    void dealer_swaps_outside_the_pool();
};

void TestShopManager::shop_size_by_level_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("spells");
    QTest::newRow("L1") << 1 << 3 << 1;
    QTest::newRow("L2") << 2 << 4 << 1;
    QTest::newRow("L3") << 3 << 4 << 1;
    QTest::newRow("L4") << 4 << 5 << 1;
    QTest::newRow("L5") << 5 << 5 << 1;
    // Level 6 is the one step at which the spell count grows as well, so this row has 8 cards.
    QTest::newRow("L6") << 6 << 6 << 2;
}

void TestShopManager::shop_size_by_level()
{
    QFETCH(int, level);
    QFETCH(int, units);
    QFETCH(int, spells);
    MatchFixture m;
    m.gm->workshop_level = level;
    // Generates again over the row the fixture already made, now at the row's level.
    m.gm->shop_manager->generate_shop();
    QCOMPARE(m.gm->shop_container->unit_count(), units);
    QCOMPARE(m.gm->shop_container->size() - units, spells);
    // Units first, then spells; no unit above the workshop level.
    const auto cards = m.gm->shop_container->cards();
    for (int i = 0; i < cards.size(); ++i) {
        QCOMPARE(cards.at(i)->is_unit(), i < units);
        // The cast gives null for a spell, which leaves the tier check to units.
        if (auto* u = qobject_cast<MinionCard*>(cards.at(i)))
            QVERIFY(u->tier <= level);
    }
}

void TestShopManager::generation_takes_and_returns_pool_copies()
{
    MatchFixture m;
    // Counts the copies of all cards together. It reads the live pool on each call, so the same
    // lambda serves before and after a roll.
    auto total = [&] {
        int n = 0;
        for (int v : m.match()->card_pool)
            n += v;
        return n;
    };
    // 4 * 54 + 2 * 14 = 244 copies with nothing taken, so 240 remain while a row of 4 cards is on
    // offer.
    const int full = 4 * (14 + 12 + 10 + 8 + 6 + 4) + 2 * 14;
    // Round 1's row (3 units, 1 spell) is out of the pool.
    QCOMPARE(total(), full - 4);
    // Enough to pay for both rolls below.
    m.gm->current_scrap = 10;
    m.gm->_on_roll_button_pressed();
    // Unchanged by the roll: 4 copies went back and 4 others came out.
    QCOMPARE(total(), full - 4);
    // A bought card stays out of the pool; the next generation returns the rest.
    m.gm->hand_area->insert(m.gm->shop_container->at(0));
    m.gm->_on_roll_button_pressed();
    QCOMPARE(total(), full - 5);
}

void TestShopManager::held_copies_keep_a_card_out_data()
{
    QTest::addColumn<int>("tier");
    QTest::addColumn<int>("on_board");
    QTest::addColumn<int>("in_hand");
    QTest::addColumn<bool>("offered");
    // Board and hand count together: one copy in each place already keeps a tier 4 card out, while
    // a single copy does not.
    QTest::newRow("tier 4 held twice") << 4 << 1 << 1 << false;
    QTest::newRow("tier 4 held once") << 4 << 1 << 0 << true;
    QTest::newRow("tier 6 held once") << 6 << 0 << 1 << false;
    QTest::newRow("tier 3 held five times") << 3 << 3 << 2 << true;
}

void TestShopManager::held_copies_keep_a_card_out()
{
    QFETCH(int, tier);
    QFETCH(int, on_board);
    QFETCH(int, in_hand);
    QFETCH(bool, offered);
    // One card of the given tier and one tier 1 filler, level high enough.
    const QVariantMap cat{{QStringLiteral("units"),
                           QVariantList{unit_record(QStringLiteral("rig_900"), tier), unit_record(QStringLiteral("rig_100"), 1)}}};
    MatchFixture m({}, cat);
    const CardRecord r = unit_record(QStringLiteral("rig_900"), tier);
    for (int i = 0; i < on_board; ++i)
        m.put(m.gm->player_board, r);
    for (int i = 0; i < in_hand; ++i)
        m.put(m.gm->hand_area, r);
    // The highest level, so that the workshop never hides the card and the held copies alone
    // decide.
    m.gm->workshop_level = 6;
    bool seen = false;
    // Offers are random, so one generation proves little. seen stays true once the card has
    // appeared in any of the five.
    for (int roll = 0; roll < 5; ++roll) {
        m.gm->shop_manager->generate_shop();
        for (MinionCard* u : m.gm->shop_container->units())
            seen = seen || u->card_id == QStringLiteral("rig_900");
    }
    QCOMPARE(seen, offered);
}

void TestShopManager::frozen_shop_survives_the_next_generation()
{
    MatchFixture m;
    QStringList before;
    for (Card* c : m.gm->shop_container->cards())
        before << c->card_id;
    // A copy, not a reference, so that it can be compared with the pool after the round change.
    const auto pool = m.match()->card_pool;
    m.gm->_on_freeze_button_pressed();
    QVERIFY(m.gm->is_shop_frozen);
    QCOMPARE(m.gm->hud.freeze_text, QStringLiteral("Unfreeze"));
    QCOMPARE(m.log_lines.last(), QStringLiteral("[Shop] Froze the Salvage Yard."));
    QVERIFY(!m.gm->hud.roll_enabled);

    // Rolling a frozen shop does nothing but its line.
    m.gm->_on_roll_button_pressed();
    QCOMPARE(m.out().last(), QStringLiteral("Shop is frozen! Unfreeze first before rolling."));
    QCOMPARE(m.gm->current_scrap, 3);

    // The next round start keeps the cards, unfreezes and leaves the pool alone.
    m.gm->current_state = GameState::COMBAT_PHASE;
    m.gm->start_shop_phase_after_combat();
    QStringList after;
    for (Card* c : m.gm->shop_container->cards())
        after << c->card_id;
    // Ids are compared as lists, so the cards must also keep their places.
    QCOMPARE(after, before);
    QVERIFY(!m.gm->is_shop_frozen);
    QCOMPARE(m.gm->hud.freeze_text, QStringLiteral("Freeze"));
    // The thaw must reach the presenter once, not once per step of the round start.
    QCOMPARE(m.presenter.calls.count(QStringLiteral("frozen:off")), 1);
    QCOMPARE(m.match()->card_pool, pool);
    QCOMPARE(m.match()->current_round, 2);
    // The buttons follow the thawed shop: rolling is open again.
    QVERIFY(m.gm->hud.roll_enabled);
}

void TestShopManager::roll_data()
{
    QTest::addColumn<int>("scrap");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<int>("counted");
    QTest::addColumn<bool>("manipulator");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("scrap_after");
    QTest::addColumn<bool>("refreshed");
    QTest::newRow("paid") << 3 << false << 0 << false
                          << "[Shop Refresh] Rolled shop for 1 Scrap. (2 remaining)" << 2 << true;
    // All sources are open at once in this row. The pending roll wins, so the 3 Scrap stay
    // untouched.
    QTest::newRow("pending first") << 3 << true << 2 << true
                                   << "[Shop Refresh] Free roll (Copper-Coin Thug)! (3 Scrap)" << 3 << true;
    // The counted rolls come before the manipulator, which is on the board too. One of the 2 is
    // used and the line reports 1 left.
    QTest::newRow("counted") << 0 << false << 2 << true
                             << "[Shop Refresh] Free roll (Mechanic Marlin)! (1 free rolls left)" << 0 << true;
    QTest::newRow("manipulator") << 0 << false << 0 << true
                                 << "[Shop Refresh] Free roll (Market Manipulator)! (0 Scrap)" << 0 << true;
    // With no Scrap and no free roll the press does nothing: no signal, no sound, no line.
    QTest::newRow("broke") << 0 << false << 0 << false << "" << 0 << false;
}

void TestShopManager::roll()
{
    QFETCH(int, scrap);
    QFETCH(bool, pending);
    QFETCH(int, counted);
    QFETCH(bool, manipulator);
    QFETCH(QString, line);
    QFETCH(int, scrap_after);
    QFETCH(bool, refreshed);
    MatchFixture m;
    // Placed before update_ui, because the unit on the board is what makes the roll free and the
    // button must already show it.
    if (manipulator)
        m.put(m.gm->player_board, unit_record(QStringLiteral("syndicate_016"), 3, QStringLiteral("Syndicate")));
    m.gm->current_scrap = scrap;
    m.gm->free_roll_pending = pending;
    m.gm->free_rolls_remaining = counted;
    // The fields above were set behind the HUD's back, so it has to be refreshed before its roll
    // button can be checked.
    m.gm->update_ui();
    QCOMPARE(m.gm->hud.roll_enabled, refreshed);
    QSignalSpy spy(m.t.w().bus, &SignalBus::shop_refreshed);
    // Lines and sounds from the set-up are dropped, so that the first line left is the one the
    // press wrote.
    m.log_lines.clear();
    m.sounds.played.clear();
    m.gm->_on_roll_button_pressed();
    QCOMPARE(spy.count(), refreshed ? 1 : 0);
    QCOMPARE(m.log_lines.isEmpty() ? QString() : m.log_lines.first(), line);
    QCOMPARE(m.gm->current_scrap, scrap_after);
    QCOMPARE(m.sounds.played.contains(QStringLiteral("roll")), refreshed);
    if (pending)
        QVERIFY(!m.gm->free_roll_pending);
}

void TestShopManager::upgrade_chain()
{
    MatchFixture m;
    // The five prices add up to 5 + 7 + 8 + 9 + 11 = 40, which leaves 20 for the press at the top
    // level.
    m.gm->current_scrap = 60;
    m.gm->upgrade_cost = 5;
    const QList<int> paid = {5, 7, 8, 9, 11};
    // Each text shows the price of the next step, so it runs one place ahead of paid and ends in
    // MAX.
    const QStringList texts = {"Upgrade (7)", "Upgrade (8)", "Upgrade (9)", "Upgrade (11)", "MAX"};
    QSignalSpy spy(m.t.w().bus, &SignalBus::workshop_upgraded);
    int scrap = 60;
    for (int i = 0; i < 5; ++i) {
        m.gm->_on_upgrade_button_pressed();
        scrap -= paid.at(i);
        QCOMPARE(m.gm->workshop_level, i + 2);
        QCOMPARE(m.gm->current_scrap, scrap);
        QCOMPARE(m.gm->hud.upgrade_text, texts.at(i));
        QCOMPARE(spy.last().at(0).toInt(), i + 2);
    }
    // The last upgrade does not raise the price any further, and the line checked next still names
    // 11 as the next cost.
    QCOMPARE(m.gm->upgrade_cost, 11);
    QCOMPARE(m.out().last(), QStringLiteral("[Upgrade] Workshop upgraded to Level 6! (Next: 11 Scrap, 20 remaining)"));
    QCOMPARE(m.log_lines.last(), m.out().last());
    QVERIFY(!m.gm->hud.upgrade_enabled);
    // At level 6 a press takes nothing.
    m.gm->_on_upgrade_button_pressed();
    QCOMPARE(m.gm->current_scrap, 20);
    QCOMPARE(m.gm->workshop_level, 6);
}

void TestShopManager::upgrade_refused_data()
{
    QTest::addColumn<int>("scrap");
    QTest::addColumn<bool>("in_combat");
    // One Scrap short of the price of 5.
    QTest::newRow("too poor") << 4 << false;
    // Here the 10 Scrap would be enough, so the refusal can only come from the phase.
    QTest::newRow("combat") << 10 << true;
}

void TestShopManager::upgrade_refused()
{
    QFETCH(int, scrap);
    QFETCH(bool, in_combat);
    MatchFixture m;
    m.gm->current_scrap = scrap;
    m.gm->upgrade_cost = 5;
    if (in_combat)
        m.gm->current_state = GameState::COMBAT_PHASE;
    m.gm->_on_upgrade_button_pressed();
    QCOMPARE(m.gm->workshop_level, 1);
    QCOMPARE(m.gm->current_scrap, scrap);
}

void TestShopManager::sell_unit_once()
{
    MatchFixture m;
    MinionCard* u = m.put(m.gm->player_board, unit_record(QStringLiteral("rig_100"), 1, QStringLiteral("Rigs"), 2, 3));
    const int pool = m.match()->card_pool.value(QStringLiteral("rig_100"));
    QSignalSpy sold(m.t.w().bus, &SignalBus::unit_sold);
    bool on_board_when_heard = false;
    // Listeners of unit_sold may still look at the board around the unit, so the signal has to go
    // out before the unit is removed. The flag records what a listener sees at that moment.
    QObject::connect(m.t.w().bus, &SignalBus::unit_sold, [&] { on_board_when_heard = m.gm->player_board->contains(u); });
    m.gm->sell_unit(u);
    QCOMPARE(sold.count(), 1);
    QVERIFY(on_board_when_heard);
    QVERIFY(!m.gm->player_board->contains(u));
    // 3 Scrap at the start of the round and 1 for the sale.
    QCOMPARE(m.gm->current_scrap, 4);
    QCOMPARE(m.match()->card_pool.value(QStringLiteral("rig_100")), pool + 1);
    QCOMPARE(m.out().last(), QStringLiteral("[Sell] Sold RIG_100 (2/3) for 1 Scrap. (4 Scrap)"));
    // A second sale of the same unit (its view still shrinking) does nothing.
    m.gm->sell_unit(u);
    QCOMPARE(sold.count(), 1);
    QCOMPARE(m.gm->current_scrap, 4);
    QCOMPARE(m.match()->card_pool.value(QStringLiteral("rig_100")), pool + 1);
}

void TestShopManager::round_start_debt_data()
{
    QTest::addColumn<int>("debt");
    QTest::addColumn<int>("scrap");
    QTest::addColumn<int>("scrap_after");
    QTest::addColumn<QString>("out_line");
    QTest::addColumn<QString>("log_line");
    // A debt takes no more than there is: of the 4 owed only 2 are collected, and the rest is
    // dropped because the debt ends at 0 either way.
    QTest::newRow("loan above scrap") << 4 << 2 << 0 << "Loan Shark debt: -2 Scrap!" << "[Economy] Loan Shark collects 2 Scrap!";
    // A negative debt is a payout. 98 + 3 would be 101 and is held at 99, while the lines still
    // name the full 3.
    QTest::newRow("payout above max") << -3 << 98 << 99 << "Bookie payout: +3 Scrap!"
                                      << "[Economy] Scrap-Pit Bookie pays out +3 Scrap!";
}

void TestShopManager::round_start_debt()
{
    QFETCH(int, debt);
    QFETCH(int, scrap);
    QFETCH(int, scrap_after);
    QFETCH(QString, out_line);
    QFETCH(QString, log_line);
    MatchFixture m;
    m.gm->loan_shark_debt = debt;
    m.gm->current_scrap = scrap;
    // The three one-round flags are set together so that a single call shows each of them being
    // cleared. The counted free rolls below are different and outlast the round start.
    m.gm->free_roll_pending = m.gm->oil_spill_active = m.gm->penalty_box_active = true;
    m.gm->free_rolls_remaining = 2;
    // Called on its own, without a new round, so that no income disturbs the Scrap being compared.
    m.gm->shop_manager->_apply_round_start_effects();
    QCOMPARE(m.gm->current_scrap, scrap_after);
    QCOMPARE(m.gm->loan_shark_debt, 0);
    QVERIFY(m.out().contains(out_line));
    QVERIFY(m.log_lines.contains(log_line));
    QVERIFY(!m.gm->free_roll_pending && !m.gm->oil_spill_active && !m.gm->penalty_box_active);
    QCOMPARE(m.gm->free_rolls_remaining, 2);
}

void TestShopManager::round_start_alch_010()
{
    MatchFixture m;
    MinionCard* a = m.put(m.gm->player_board, unit_record(QStringLiteral("alch_010"), 3, QStringLiteral("The Apothecaries"), 2, 2));
    m.gm->shop_manager->_apply_round_start_effects();
    // 2 + 4 for both values, with no brew in the hand.
    QCOMPARE(a->current_attack, 6);
    QCOMPARE(a->current_health, 6);
    QVERIFY(m.log_lines.contains(QStringLiteral("[Start Turn] ALCH_010 has no brews! +4/+4!")));
    // A brew in the hand stops it.
    m.put_spell(m.gm->hand_area, spell_record(QStringLiteral("brew_gunk"), 0));
    m.gm->shop_manager->_apply_round_start_effects();
    // Still 6: the bonus from the first call stays, and a second one would have made it 10.
    QCOMPARE(a->current_attack, 6);
}

void TestShopManager::brew_into_full_hand_is_lost()
{
    MatchFixture m;
    // Seven cards fill the hand.
    for (int i = 0; i < 7; ++i)
        m.put(m.gm->hand_area, unit_record(QStringLiteral("rig_100"), 1));
    CardRecord brew = spell_record(QStringLiteral("brew_serum"), 0);
    // The printed lines use the name, not the id, so the record gets a name that is easy to
    // recognise.
    brew.insert(QStringLiteral("name"), QStringLiteral("Serum"));
    m.gm->_spawn_brew_in_hand(brew);
    QCOMPARE(m.gm->hand_area->size(), 7);
    QCOMPARE(m.out().last(), QStringLiteral("Hand full — brew discarded: Serum"));
    // Frees one place. The brew then joins at the end of the hand, at index 6, and the size is
    // back at 7.
    m.gm->hand_area->remove_and_free(m.gm->hand_area->at(0));
    m.gm->_spawn_brew_in_hand(brew);
    QCOMPARE(m.gm->hand_area->size(), 7);
    QVERIFY(qobject_cast<SpellCard*>(m.gm->hand_area->at(6))->is_brew());
    QCOMPARE(m.out().last(), QStringLiteral("Brew generated: Serum"));
}

void TestShopManager::dealer_swaps_outside_the_pool()
{
    // Rigs units in the match, one tier 1 unit of The Pack outside it whose
    // copies are all held.
    QVariantMap cat = default_catalogue();
    QVariantList units = cat.value(QStringLiteral("units")).toList();
    units.append(unit_record(QStringLiteral("feral_001"), 1, QStringLiteral("The Pack")));
    units.append(unit_record(QStringLiteral("neutral_016"), 2, QStringLiteral("Neutral")));
    cat.insert(QStringLiteral("units"), units);
    MatchFixture m({}, cat);
    // The Neutral unit on the board is what brings the swap about; the test later clears the board
    // to stop it.
    m.put(m.gm->player_board, unit_record(QStringLiteral("neutral_016"), 2, QStringLiteral("Neutral")));
    m.put(m.gm->player_board, unit_record(QStringLiteral("rig_100"), 1));
    MatchManager* mm = m.match();
    const QString feral = QStringLiteral("feral_001");
    // With no copies left, an ordinary draw cannot offer this card, so seeing it in the row proves
    // a swap.
    mm->card_pool[feral] = 0;
    // The swap leaves the pool alone: the replaced card's copy stays taken
    // and the newcomer takes none. No count ever leaves 0..limit.
    bool feral_seen = false;
    // The swap depends on chance, hence up to 60 tries. The loop stops at the first success, so
    // that the newcomer is still in the row for the steps that follow.
    for (int i = 0; i < 60 && !feral_seen; ++i) {
        m.gm->shop_manager->generate_shop();
        for (auto it = mm->card_pool.cbegin(); it != mm->card_pool.cend(); ++it)
            QVERIFY(it.value() >= 0 && it.value() <= mm->pool_max(it.key()));
        // The newcomer is looked for in the last unit place of the row.
        feral_seen = m.gm->shop_container->units().last()->card_id == feral;
    }
    QVERIFY(feral_seen);
    QCOMPARE(mm->card_pool.value(feral), 0);
    // The next generation returns the newcomer's id.
    m.t.w().rng.seed(5);
    m.gm->player_board->clear();
    m.gm->shop_manager->generate_shop();
    // The newcomer came in without taking a copy, but it is returned like any other unsold card,
    // so its count goes from 0 to 1.
    QCOMPARE(mm->card_pool.value(feral), 1);
}

// Runs on a QCoreApplication, so no widget may be created in these tests.
QTEST_GUILESS_MAIN(TestShopManager)
#include "test_shop_manager.moc"
