// The match controller: the offline start, the wallet, the label refresh,
// the start-of-shop sequences and the shop phase loop on the manual clock.

#include "match_test_fixture.h"

#include <QSignalSpy>
#include <QTest>

class TestGameManager : public QObject
{
    Q_OBJECT
private slots:
    void offline_round_one();
    void custom_health_plays_the_vignette_at_once();
    void spend_and_gain_data();
    void spend_and_gain();
    void buttons_by_rule_data();
    void buttons_by_rule();
    void health_pulse_data();
    void health_pulse();
    void shop_time_for_round_data();
    void shop_time_for_round();
    void timer_display_data();
    void timer_display();
    void timer_runs_out_into_the_countdown();
    void fight_counts_once_per_phase();
    void early_fight_means_no_warning();
    void next_round_after_combat();
    void online_round_start_keeps_a_frozen_shop();
};

void TestGameManager::offline_round_one()
{
    MatchFixture m({}, default_catalogue(), false);
    QSignalSpy round(m.t.w().bus, &SignalBus::round_started);
    m.t.clock.set(5000);
    m.gm->open_match();
    QVERIFY(!m.match()->metadata.contains(QStringLiteral("custom_config")));
    QCOMPARE(round.count(), 1);
    QCOMPARE(round.first().at(0).toInt(), 1);
    QCOMPARE(m.gm->hud.scrap_text, QStringLiteral("3/3"));
    QCOMPARE(m.gm->hud.level_text, QStringLiteral("Lv.1"));
    QCOMPARE(m.gm->hud.round_text, QStringLiteral("R1"));
    QCOMPARE(m.gm->hud.health_text, QStringLiteral("HP: 30"));
    QCOMPARE(m.gm->hud.top_caption, QStringLiteral("─── SALVAGE YARD ───"));
    QCOMPARE(m.gm->hud.board_caption, QStringLiteral("─── BATTLEFIELD 0/7 ───"));
    QCOMPARE(m.gm->shop_timer, 35.0);
    QCOMPARE(m.gm->shop_deadline_msec, 5000 + 35000);
    QCOMPARE(m.gm->hud.fight_text, QStringLiteral("FIGHT! 0:35"));
    QCOMPARE(m.gm->shop_container->unit_count(), 3);
    QCOMPARE(m.gm->shop_container->size(), 4);
    QCOMPARE(m.match()->active_factions, (QStringList{QStringLiteral("Rigs"), QStringLiteral("Neutral")}));
}

void TestGameManager::custom_health_plays_the_vignette_at_once()
{
    MatchFixture m({{QStringLiteral("health"), 20}});
    QCOMPARE(m.gm->hud.health_text, QStringLiteral("HP: 20"));
    QCOMPARE(m.presenter.vignettes, QList<int>{10});
    m.gm->update_ui();
    QCOMPARE(m.presenter.vignettes.size(), 1);
}

void TestGameManager::spend_and_gain_data()
{
    QTest::addColumn<int>("scrap");
    QTest::addColumn<int>("spend");
    QTest::addColumn<int>("gain");
    QTest::addColumn<bool>("combat");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<int>("scrap_after");
    QTest::addColumn<int>("bonus");
    QTest::newRow("spend 0") << 0 << 0 << 0 << false << true << 0 << 0;
    QTest::newRow("spend too much") << 2 << 3 << 0 << false << false << 2 << 0;
    QTest::newRow("gain to cap") << 97 << 0 << 5 << false << true << 99 << 0;
    QTest::newRow("gain in combat books all") << 97 << 0 << 5 << true << true << 99 << 5;
}

void TestGameManager::spend_and_gain()
{
    QFETCH(int, scrap);
    QFETCH(int, spend);
    QFETCH(int, gain);
    QFETCH(bool, combat);
    QFETCH(bool, paid);
    QFETCH(int, scrap_after);
    QFETCH(int, bonus);
    MatchFixture m;
    m.gm->current_scrap = scrap;
    if (combat)
        m.gm->current_state = GameState::COMBAT_PHASE;
    QSignalSpy changed(m.t.w().bus, &SignalBus::scrap_changed);
    m.sounds.played.clear();
    if (gain == 0) {
        QCOMPARE(m.gm->spend_scrap(spend), paid);
        QCOMPARE(changed.count(), paid ? 1 : 0);
        QCOMPARE(m.sounds.played.contains(QStringLiteral("scrap_spend")), paid);
    } else {
        m.gm->gain_scrap(gain);
        QCOMPARE(changed.count(), 1);
    }
    QCOMPARE(m.gm->current_scrap, scrap_after);
    QCOMPARE(m.gm->combat_bonus_scrap, bonus);
}

void TestGameManager::buttons_by_rule_data()
{
    QTest::addColumn<int>("scrap");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("frozen");
    QTest::addColumn<bool>("manipulator");
    QTest::addColumn<bool>("combat");
    QTest::addColumn<bool>("roll");
    QTest::addColumn<bool>("upgrade");
    QTest::addColumn<bool>("fight");
    QTest::addColumn<QString>("upgrade_text");
    QTest::newRow("broke") << 0 << 1 << false << false << false << false << false << true << "Upgrade (4)";
    QTest::newRow("broke with manipulator") << 0 << 1 << false << true << false << true << false << true << "Upgrade (4)";
    QTest::newRow("frozen and rich") << 20 << 1 << true << false << false << false << true << true << "Upgrade (4)";
    QTest::newRow("level 6") << 20 << 6 << false << false << false << true << false << true << "MAX";
    QTest::newRow("combat") << 20 << 1 << false << false << true << false << false << false << "Upgrade (4)";
}

void TestGameManager::buttons_by_rule()
{
    QFETCH(int, scrap);
    QFETCH(int, level);
    QFETCH(bool, frozen);
    QFETCH(bool, manipulator);
    QFETCH(bool, combat);
    QFETCH(bool, roll);
    QFETCH(bool, upgrade);
    QFETCH(bool, fight);
    QFETCH(QString, upgrade_text);
    MatchFixture m;
    if (manipulator)
        m.put(m.gm->player_board, unit_record(QStringLiteral("syndicate_016"), 3, QStringLiteral("Syndicate")));
    m.gm->current_scrap = scrap;
    m.gm->workshop_level = level;
    m.gm->is_shop_frozen = frozen;
    m.gm->current_state = combat ? GameState::COMBAT_PHASE : GameState::SHOP_PHASE;
    m.gm->update_ui();
    QCOMPARE(m.gm->hud.roll_enabled, roll);
    QCOMPARE(m.gm->hud.upgrade_enabled, upgrade);
    QCOMPARE(m.gm->hud.fight_enabled, fight);
    QCOMPARE(m.gm->hud.upgrade_text, upgrade_text);
}

void TestGameManager::health_pulse_data()
{
    QTest::addColumn<int>("health");
    QTest::addColumn<bool>("pulse");
    QTest::newRow("10") << 10 << true;
    QTest::newRow("11") << 11 << false;
    QTest::newRow("0") << 0 << false;
}

void TestGameManager::health_pulse()
{
    QFETCH(int, health);
    QFETCH(bool, pulse);
    MatchFixture m;
    m.match()->get_human()->health = health;
    m.gm->update_ui();
    QCOMPARE(m.gm->hud.health_pulse, pulse);
    QCOMPARE(m.presenter.calls.contains(QStringLiteral("pulse:on")), pulse);
}

void TestGameManager::shop_time_for_round_data()
{
    QTest::addColumn<int>("round");
    QTest::addColumn<double>("seconds");
    QTest::newRow("1") << 1 << 35.0;
    QTest::newRow("2") << 2 << 35.0;
    QTest::newRow("3") << 3 << 45.0;
    QTest::newRow("4") << 4 << 45.0;
    QTest::newRow("5") << 5 << 55.0;
    QTest::newRow("9") << 9 << 75.0;
}

void TestGameManager::shop_time_for_round()
{
    QFETCH(int, round);
    QFETCH(double, seconds);
    QCOMPARE(GameManager::get_shop_time_for_round(round), seconds);
}

void TestGameManager::timer_display_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("look");
    QTest::newRow("10.4 s") << 10.4 << "FIGHT! 0:11" << int(GameManager::FightLook::Normal);
    QTest::newRow("10.0 s") << 10.0 << "FIGHT! 0:10" << int(GameManager::FightLook::Warning);
    QTest::newRow("4.2 s") << 4.2 << "⚠ FIGHT! 0:05 ⚠" << int(GameManager::FightLook::Urgent);
    QTest::newRow("0 s") << 0.0 << "FIGHT!" << int(GameManager::FightLook::Normal);
    QTest::newRow("75 s") << 75.0 << "FIGHT! 1:15" << int(GameManager::FightLook::Normal);
}

void TestGameManager::timer_display()
{
    QFETCH(double, left);
    QFETCH(QString, text);
    QFETCH(int, look);
    MatchFixture m;
    m.gm->shop_timer = 4.0; // from the urgent look, so a reset shows
    m.gm->_update_timer_display();
    m.gm->shop_timer = left;
    m.gm->_update_timer_display();
    QCOMPARE(m.gm->hud.fight_text, text);
    QCOMPARE(int(m.gm->hud.fight_look), look);
}

void TestGameManager::timer_runs_out_into_the_countdown()
{
    MatchFixture m;
    m.tick(16);
    m.tick(29'000);
    QCOMPARE(m.gm->hud.fight_text, QStringLiteral("FIGHT! 0:06"));
    m.sounds.played.clear();
    m.tick(1'500); // 4.5 s left
    m.tick(1'000);
    QCOMPARE(m.sounds.played.count(QStringLiteral("timer_warning")), 1);
    m.tick(3'600); // past the deadline: Fight is pressed and the countdown shows at once
    QVERIFY(m.gm->is_readied_up);
    QVERIFY(m.gm->combat_countdown_active);
    QCOMPARE(m.gm->hud.fight_text, QStringLiteral("3..."));
    QCOMPARE(m.gm->shop_deadline_msec, 0);
    QVERIFY(!m.gm->hud.fight_enabled);
    m.tick(1'000);
    QCOMPARE(m.gm->hud.fight_text, QStringLiteral("2..."));
    m.tick(1'000);
    QCOMPARE(m.gm->hud.fight_text, QStringLiteral("1..."));
    m.sounds.played.clear();
    m.tick(1'000);
    QVERIFY(!m.gm->combat_countdown_active);
    QCOMPARE(m.gm->hud.fight_text, QStringLiteral("FIGHT!"));
    QCOMPARE(m.sounds.played.count(QStringLiteral("round_bell")), 1);
}

void TestGameManager::fight_counts_once_per_phase()
{
    MatchFixture m;
    m.gm->_on_fight_button_pressed();
    QCOMPARE(m.gm->hud.fight_text, QStringLiteral("3..."));
    const qint64 deadline = m.gm->combat_deadline_msec;
    m.tick(500);
    m.gm->update_ui(); // may enable the button again; a press still does nothing
    m.gm->_on_fight_button_pressed();
    QCOMPARE(m.gm->combat_deadline_msec, deadline);
    // Outside the shop phase a press does nothing.
    MatchFixture c;
    c.gm->current_state = GameState::COMBAT_PHASE;
    c.gm->_on_fight_button_pressed();
    QVERIFY(!c.gm->is_readied_up);
}

void TestGameManager::early_fight_means_no_warning()
{
    MatchFixture m;
    m.tick(16);
    m.gm->_on_fight_button_pressed();
    m.tick(32'000);
    m.tick(4'000);
    QCOMPARE(m.sounds.played.count(QStringLiteral("timer_warning")), 0);
}

void TestGameManager::next_round_after_combat()
{
    MatchFixture m;
    QSignalSpy round(m.t.w().bus, &SignalBus::round_started);
    m.gm->current_state = GameState::COMBAT_PHASE;
    m.gm->combat_bonus_scrap = 2;
    m.t.clock.set(100'000);
    m.gm->start_shop_phase_after_combat();
    QCOMPARE(m.gm->current_state, GameState::SHOP_PHASE);
    QCOMPARE(m.match()->current_round, 2);
    // Round 2 income is 4, plus the 2 bonus, which is not booked again.
    QCOMPARE(m.gm->current_scrap, 6);
    QCOMPARE(m.gm->combat_bonus_scrap, 0);
    QVERIFY(m.log_lines.contains(QStringLiteral("[Economy] +2 bonus Scrap from combat!")));
    QVERIFY(m.log_lines.contains(
        QStringLiteral("[Start Turn] === Round 2 Shop Phase === Income: 6 Scrap | Workshop Lv.1 | Upgrade: 3 Scrap")));
    QCOMPARE(round.count(), 1);
    QCOMPARE(round.first().at(0).toInt(), 2);
    QCOMPARE(m.gm->shop_deadline_msec, 100'000 + 35'000);
    QVERIFY(m.presenter.calls.contains(QStringLiteral("banner:Round 2")));
    QCOMPARE(m.gm->shop_container->unit_count(), 3);
}

void TestGameManager::online_round_start_keeps_a_frozen_shop()
{
    MatchFixture m;
    const int kept = m.gm->shop_container->size();
    m.gm->is_shop_frozen = true;
    m.gm->start_shop_phase_online(4, 7, {unit_record(QStringLiteral("rig_100"), 1)});
    QCOMPARE(m.gm->current_scrap, 7);
    QCOMPARE(m.gm->max_scrap, 7);
    QCOMPARE(m.gm->upgrade_cost, 3);
    QCOMPARE(m.gm->shop_container->size(), kept);
    QVERIFY(m.out().contains(QStringLiteral("[Shop] Round 4: Unfreezing shop (keeping %1 frozen cards)").arg(kept)));
    m.gm->start_shop_phase_online(5, 8, {unit_record(QStringLiteral("rig_100"), 1), spell_record(QStringLiteral("spell_001"), 1)});
    QCOMPARE(m.gm->shop_container->size(), 2);
    QVERIFY(m.out().contains(QStringLiteral("[Shop] Round 5: Cleared %1 old cards, spawned 2 new cards from server").arg(kept)));
    QVERIFY(m.log_lines.contains(QStringLiteral("[Round 5] Shop Phase — 8 Scrap")));
}

QTEST_GUILESS_MAIN(TestGameManager)
#include "test_game_manager.moc"
