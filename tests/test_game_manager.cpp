// The match controller: the offline start, the wallet, the label refresh,
// the start-of-shop sequences and the shop phase loop on the manual clock.

#include "match_test_fixture.h"
#include "core/online/online_bridge.h"

#include "core/base/save_manager.h"

#include <QSignalSpy>
#include <QTest>

// Each test runs a GameManager inside a MatchFixture and reads the outcome from the manager's hud
// struct, its fields, bus signals and the recorded sounds, log lines and presenter calls. Unless
// its third argument is false, the fixture has already opened the match, so round 1 is running
// when the test body starts. Time moves just when a test sets the manual clock or calls tick,
// which makes the deadlines exact. Several tests write game fields directly and then call
// update_ui, because the labels and button states are worked out during that refresh. Recorded
// calls and sounds pile up from the opening on, so tests clear them or create their signal spies
// right before the step they measure.
class TestGameManager : public QObject
{
    Q_OBJECT
private slots:
    void offline_round_one();
    void settings_overlay_opens_once();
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
    void shop_controls_by_phase_data();
    void shop_controls_by_phase();
    void captions_follow_the_zones_data();
    void captions_follow_the_zones();
    void labels_follow_their_numbers_data();
    void labels_follow_their_numbers();
    void scanline_overlay_toggles();
};

namespace {

// Records the atmosphere requests on top of the fixture's presenter.
struct AtmospherePresenter : RecordingPresenter
{
    // Appends to the inherited calls list without forwarding to the base, so opening a match
    // leaves one entry per request and the order against other presenter calls is kept.
    void build_atmosphere() override { calls.append(QStringLiteral("atmosphere")); }
    // The wanted state is part of the entry, so a repeated request for the same state would show
    // up as a second equal string.
    void set_crt_overlay(bool on) override { calls.append(on ? QStringLiteral("crt:on") : QStringLiteral("crt:off")); }
};

} // namespace

// Checks everything the first offline shop phase sets up: signal, labels, timer, shop contents and
// factions, all from a match with no options.
void TestGameManager::offline_round_one()
{
    // The false keeps the fixture from opening the match, so that the spy and the clock are in
    // place before round 1 starts.
    MatchFixture m({}, default_catalogue(), false);
    QSignalSpy round(m.t.w().bus, &SignalBus::round_started);
    // A start other than zero tells an absolute deadline from a mere duration: 5000 + 35 s gives
    // 40000, not 35000.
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
    // The two counts differ on purpose: the shop holds four cards, and one of them is not a unit.
    QCOMPARE(m.gm->shop_container->unit_count(), 3);
    QCOMPARE(m.gm->shop_container->size(), 4);
    QCOMPARE(m.match()->active_factions, (QStringList{QStringLiteral("Rigs"), QStringLiteral("Neutral")}));
}

// The fixture opens the match with the custom health, so the label and the vignette must already
// be there before the test calls anything.
void TestGameManager::custom_health_plays_the_vignette_at_once()
{
    MatchFixture m({{QStringLiteral("health"), 20}});
    QCOMPARE(m.gm->hud.health_text, QStringLiteral("HP: 20"));
    // The 10 matches the gap between the usual 30 health and the custom 20.
    QCOMPARE(m.presenter.vignettes, QList<int>{10});
    // A refresh with unchanged health must not play the vignette again, so the list keeps its
    // single entry.
    m.gm->update_ui();
    QCOMPARE(m.presenter.vignettes.size(), 1);
}

// A gain of 0 marks a row as a spend, any other gain as a gain. The paid column is read by spend
// rows alone.
void TestGameManager::spend_and_gain_data()
{
    QTest::addColumn<int>("scrap");
    QTest::addColumn<int>("spend");
    QTest::addColumn<int>("gain");
    QTest::addColumn<bool>("combat");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<int>("scrap_after");
    QTest::addColumn<int>("bonus");
    // Spending nothing counts as paid: the signal and the sound still come, although the amount
    // stays 0.
    QTest::newRow("spend 0") << 0 << 0 << 0 << false << true << 0 << 0;
    QTest::newRow("spend too much") << 2 << 3 << 0 << false << false << 2 << 0;
    // 97 + 5 would be 102; the wallet stops at 99.
    QTest::newRow("gain to cap") << 97 << 0 << 5 << false << true << 99 << 0;
    // The wallet again takes just 2 of the 5, but the combat bonus books the full 5, so the cap
    // does not shrink what is carried to the next round.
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
    // Created after the fixture has opened the match and after the direct field write, so it
    // counts the tested call alone.
    QSignalSpy changed(m.t.w().bus, &SignalBus::scrap_changed);
    m.sounds.played.clear();
    if (gain == 0) {
        QCOMPARE(m.gm->spend_scrap(spend), paid);
        // A refused spend must be silent: no signal, no sound and no change to the wallet.
        QCOMPARE(changed.count(), paid ? 1 : 0);
        QCOMPARE(m.sounds.played.contains(QStringLiteral("scrap_spend")), paid);
    } else {
        m.gm->gain_scrap(gain);
        QCOMPARE(changed.count(), 1);
    }
    QCOMPARE(m.gm->current_scrap, scrap_after);
    QCOMPARE(m.gm->combat_bonus_scrap, bonus);
}

// The rows vary one condition at a time. A frozen shop blocks the roll but not the upgrade, level
// 6 ends upgrades, and combat turns off all three buttons whatever the wallet holds.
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
    // Differs from the row above in the manipulator alone, which makes the roll available with 0
    // scrap while the upgrade stays out of reach.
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
    // The unit has to stand on the player's board before the refresh, since the roll button is
    // judged from the board's contents at that moment.
    if (manipulator)
        m.put(m.gm->player_board, unit_record(QStringLiteral("syndicate_016"), 3, QStringLiteral("Syndicate")));
    m.gm->current_scrap = scrap;
    m.gm->workshop_level = level;
    m.gm->is_shop_frozen = frozen;
    // Set after the board and the wallet, so the refresh below sees the finished state, whatever
    // placing the card may have refreshed.
    m.gm->current_state = combat ? GameState::COMBAT_PHASE : GameState::SHOP_PHASE;
    m.gm->update_ui();
    QCOMPARE(m.gm->hud.roll_enabled, roll);
    QCOMPARE(m.gm->hud.upgrade_enabled, upgrade);
    QCOMPARE(m.gm->hud.fight_enabled, fight);
    QCOMPARE(m.gm->hud.upgrade_text, upgrade_text);
}

// The pulse runs from 1 up to and including 10. At 0 it is off again, so a beaten player has no
// pulsing label.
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
    // Written straight to the human player, past any damage code, so the refresh alone must notice
    // the new value.
    m.match()->get_human()->health = health;
    m.gm->update_ui();
    QCOMPARE(m.gm->hud.health_pulse, pulse);
    // The match opens at 30 health, above the pulse range, so a recorded pulse:on can come from
    // this refresh alone.
    QCOMPARE(m.presenter.calls.contains(QStringLiteral("pulse:on")), pulse);
}

// The rows fit 35 + 10 × ((round − 1) / 2) in whole numbers: round 4 gives 35 + 10 = 45, round 9
// gives 35 + 40 = 75. Odd rounds bring the step.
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

// The seconds are rounded up for the text, while the look follows the unrounded time. So 10.4 s
// shows 0:11 and is still Normal, and 10.0 s shows 0:10 as Warning. At 0 the clock part is
// dropped.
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
    // Puts the urgent look on first. Without this call a row expecting Normal would pass on the
    // initial value, even if the look were never reset.
    m.gm->_update_timer_display();
    m.gm->shop_timer = left;
    m.gm->_update_timer_display();
    QCOMPARE(m.gm->hud.fight_text, text);
    QCOMPARE(int(m.gm->hud.fight_look), look);
}

// Follows one shop phase on the clock from its opening to the end of the countdown. The 35 s
// deadline is absolute, so the ticks add up: 16 + 29000 + 1500 + 1000 + 3600 = 35116 ms, just past
// it.
void TestGameManager::timer_runs_out_into_the_countdown()
{
    MatchFixture m;
    m.tick(16);
    m.tick(29'000);
    // 29.016 s have gone, 5.984 s are left, and rounding up gives 6.
    QCOMPARE(m.gm->hud.fight_text, QStringLiteral("FIGHT! 0:06"));
    m.sounds.played.clear();
    m.tick(1'500); // 4.5 s left
    m.tick(1'000);
    // Both ticks above end below 5 s (about 4.48 and 3.48 left), yet the warning sounds once in
    // the phase.
    QCOMPARE(m.sounds.played.count(QStringLiteral("timer_warning")), 1);
    m.tick(3'600); // past the deadline: Fight is pressed and the countdown shows at once
    QVERIFY(m.gm->is_readied_up);
    QVERIFY(m.gm->combat_countdown_active);
    QCOMPARE(m.gm->hud.fight_text, QStringLiteral("3..."));
    // A deadline of 0 means that no shop timer is running; the countdown has its own deadline.
    QCOMPARE(m.gm->shop_deadline_msec, 0);
    QVERIFY(!m.gm->hud.fight_enabled);
    m.tick(1'000);
    QCOMPARE(m.gm->hud.fight_text, QStringLiteral("2..."));
    m.tick(1'000);
    QCOMPARE(m.gm->hud.fight_text, QStringLiteral("1..."));
    // Cleared so that the bell counted below belongs to the end of the countdown and not to an
    // earlier step.
    m.sounds.played.clear();
    m.tick(1'000);
    QVERIFY(!m.gm->combat_countdown_active);
    QCOMPARE(m.gm->hud.fight_text, QStringLiteral("FIGHT!"));
    QCOMPARE(m.sounds.played.count(QStringLiteral("round_bell")), 1);
}

// A second press must not restart the countdown, even though a label refresh may have enabled the
// button in between.
void TestGameManager::fight_counts_once_per_phase()
{
    MatchFixture m;
    m.gm->_on_fight_button_pressed();
    QCOMPARE(m.gm->hud.fight_text, QStringLiteral("3..."));
    const qint64 deadline = m.gm->combat_deadline_msec;
    // Moves the clock so that a restarted countdown would show: its deadline would come out 500 ms
    // later than the stored one.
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

// Getting ready early stops the shop timer, so the times at which it would have warned pass in
// silence.
void TestGameManager::early_fight_means_no_warning()
{
    MatchFixture m;
    m.tick(16);
    m.gm->_on_fight_button_pressed();
    // A timer still running would now have about 2.98 s left, well inside the range where the
    // warning sounds.
    m.tick(32'000);
    m.tick(4'000);
    QCOMPARE(m.sounds.played.count(QStringLiteral("timer_warning")), 0);
}

// One call has to do the whole change of phase: advance the round, pay the income and the combat
// bonus, refill the shop, and set a new deadline from the current clock.
void TestGameManager::next_round_after_combat()
{
    MatchFixture m;
    // The fixture has already announced round 1, before this spy existed, so the one signal
    // counted is round 2.
    QSignalSpy round(m.t.w().bus, &SignalBus::round_started);
    m.gm->current_state = GameState::COMBAT_PHASE;
    m.gm->combat_bonus_scrap = 2;
    m.t.clock.set(100'000);
    m.gm->start_shop_phase_after_combat();
    QCOMPARE(m.gm->current_state, GameState::SHOP_PHASE);
    QCOMPARE(m.match()->current_round, 2);
    // Round 2 income is 4, plus the 2 bonus, which is not booked again.
    QCOMPARE(m.gm->current_scrap, 6);
    // The bonus is used up by the payout; left standing, it would be paid again after the next
    // combat.
    QCOMPARE(m.gm->combat_bonus_scrap, 0);
    QVERIFY(m.log_lines.contains(QStringLiteral("[Economy] +2 bonus Scrap from combat!")));
    // The income in this line already contains the bonus (4 + 2), and the upgrade price has
    // dropped from 4 to 3.
    QVERIFY(m.log_lines.contains(
        QStringLiteral("[Start Turn] === Round 2 Shop Phase === Income: 6 Scrap | Workshop Lv.1 | Upgrade: 3 Scrap")));
    QCOMPARE(round.count(), 1);
    QCOMPARE(round.first().at(0).toInt(), 2);
    QCOMPARE(m.gm->shop_deadline_msec, 100'000 + 35'000);
    QVERIFY(m.presenter.calls.contains(QStringLiteral("banner:Round 2")));
    QCOMPARE(m.gm->shop_container->unit_count(), 3);
}

// Runs two online round starts in a row. The first finds a frozen shop and keeps its cards; the
// second takes the server's cards.
void TestGameManager::online_round_start_keeps_a_frozen_shop()
{
    MatchFixture m;
    const int kept = m.gm->shop_container->size();
    m.gm->is_shop_frozen = true;
    // The arguments are the round, the scrap and the server's cards. The scrap also becomes the
    // new maximum, and the one card sent is ignored because the shop is frozen.
    m.gm->online_bridge->start_shop_phase_online(4, 7, {QVariant(unit_record(QStringLiteral("rig_100"), 1))});
    QCOMPARE(m.gm->current_scrap, 7);
    QCOMPARE(m.gm->max_scrap, 7);
    QCOMPARE(m.gm->upgrade_cost, 3);
    QCOMPARE(m.gm->shop_container->size(), kept);
    QVERIFY(m.out().contains(QStringLiteral("[Shop] Round 4: Unfreezing shop (keeping %1 frozen cards)").arg(kept)));
    // The test does not clear the freeze itself. This call replaces the cards because the round
    // start before it used the freeze up.
    m.gm->online_bridge->start_shop_phase_online(
        5, 8, {QVariant(unit_record(QStringLiteral("rig_100"), 1)), QVariant(spell_record(QStringLiteral("spell_001"), 1))});
    QCOMPARE(m.gm->shop_container->size(), 2);
    QVERIFY(m.out().contains(QStringLiteral("[Shop] Round 5: Cleared %1 old cards, spawned 2 new cards from server").arg(kept)));
    QVERIFY(m.log_lines.contains(QStringLiteral("[Round 5] Shop Phase — 8 Scrap")));
}

void TestGameManager::shop_controls_by_phase_data()
{
    // What happens after round 1 opened, and which controls show then.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("controls");
    QTest::addColumn<bool>("fight");
    QTest::addColumn<bool>("opponent");
    QTest::newRow("round 1 shop") << "" << true << true << false;
    QTest::newRow("ready countdown stays in the shop") << "ready" << true << true << false;
    QTest::newRow("combat start's label refresh") << "combat" << false << false << true;
    QTest::newRow("a gain in combat keeps them hidden") << "combat,gain" << false << false << true;
    QTest::newRow("next offline round") << "combat,oc" << true << true << false;
    QTest::newRow("next online round") << "combat,online" << true << true << false;
}

void TestGameManager::shop_controls_by_phase()
{
    QFETCH(QString, steps);
    QFETCH(bool, controls);
    QFETCH(bool, fight);
    QFETCH(bool, opponent);
    MatchFixture m;
    // The steps run from left to right on one match. SkipEmptyParts turns the empty text of the
    // first row into no steps.
    for (const QString& step : steps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("ready")) {
            m.gm->_on_fight_button_pressed();
        } else if (step == QLatin1String("combat")) {
            // Setting the state and refreshing is enough to hide the shop controls, without
            // running a combat.
            m.gm->current_state = GameState::COMBAT_PHASE;
            m.gm->update_ui();
        } else if (step == QLatin1String("gain")) {
            m.gm->gain_scrap(1);
        } else if (step == QLatin1String("oc")) {
            m.gm->start_shop_phase_after_combat();
        } else if (step == QLatin1String("online")) {
            m.gm->online_bridge->start_shop_phase_online(2, 5, {QVariant(unit_record(QStringLiteral("rig_100"), 1))});
        }
    }
    const GameManager::Hud& h = m.gm->hud;
    QCOMPARE(h.shop_controls_visible, controls);
    QCOMPARE(h.fight_visible, fight);
    QCOMPARE(h.opponent_board_visible, opponent);
    // Whenever the controls are back, Fight can be pressed again.
    if (controls && !steps.contains(QLatin1String("ready")))
        QVERIFY(h.fight_enabled);
}

// The top caption is shared: it names the opponent's board during combat and the salvage yard
// otherwise, even when that board holds cards.
void TestGameManager::captions_follow_the_zones_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<bool>("combat");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("caption");
    QTest::newRow("opponent board filled in combat") << "opponent" << true << 3 << "─── OPPONENT 3/7 ───";
    QTest::newRow("opponent board in the shop phase") << "opponent" << false << 3 << "─── SALVAGE YARD ───";
    QTest::newRow("board") << "board" << true << 2 << "─── BATTLEFIELD 2/7 ───";
    QTest::newRow("hand") << "hand" << false << 4 << "─── YOUR HAND 4/7 ───";
}

void TestGameManager::captions_follow_the_zones()
{
    QFETCH(QString, zone);
    QFETCH(bool, combat);
    QFETCH(int, count);
    QFETCH(QString, caption);
    MatchFixture m;
    m.gm->current_state = combat ? GameState::COMBAT_PHASE : GameState::SHOP_PHASE;
    // Refreshes for the chosen state before the spy exists, so a change signalled later comes from
    // the cards alone.
    m.gm->update_ui();
    Zone* z = zone == QLatin1String("opponent") ? m.gm->opponent_board
              : zone == QLatin1String("board")  ? m.gm->player_board
                                                : m.gm->hand_area;
    QSignalSpy changed(m.gm.get(), &GameManager::hud_changed);
    // The cards arrive without a label refresh, as the opponent's board
    // does at combat start.
    for (int i = 0; i < count; ++i)
        m.put(z, unit_record(QStringLiteral("rig_10%1").arg(i), 1));
    const GameManager::Hud& h = m.gm->hud;
    const QString shown = zone == QLatin1String("opponent") ? h.top_caption
                          : zone == QLatin1String("board")  ? h.board_caption
                                                            : h.hand_caption;
    QCOMPARE(shown, caption);
    // The opponent's board filling up outside combat is the one case without a signal, because no
    // visible caption changes.
    QCOMPARE(changed.isEmpty(), zone == QLatin1String("opponent") && !combat);
}

// Every value differs from what an opened match shows (3/3, Lv.1, HP: 30, R1), so a stale label
// cannot pass.
void TestGameManager::labels_follow_their_numbers_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("scrap") << "scrap" << 1 << "1/3";
    QTest::newRow("max scrap") << "max_scrap" << 9 << "3/9";
    QTest::newRow("level") << "level" << 4 << "Lv.4";
    QTest::newRow("health") << "health" << 12 << "HP: 12";
    QTest::newRow("round") << "round" << 5 << "R5";
}

void TestGameManager::labels_follow_their_numbers()
{
    QFETCH(QString, number);
    QFETCH(int, value);
    QFETCH(QString, text);
    MatchFixture m;
    GameManager& gm = *m.gm;
    // A label is remade only when its numbers change: after a refresh with
    // the old numbers, the next one must still show the new number.
    gm.update_ui();
    if (number == QLatin1String("scrap"))
        gm.current_scrap = value;
    else if (number == QLatin1String("max_scrap"))
        gm.max_scrap = value;
    else if (number == QLatin1String("level"))
        gm.workshop_level = value;
    else if (number == QLatin1String("health"))
        m.match()->get_human()->health = value;
    else
        m.match()->current_round = value;
    gm.update_ui();
    const GameManager::Hud& h = gm.hud;
    const QString shown = number == QLatin1String("scrap") || number == QLatin1String("max_scrap") ? h.scrap_text
                          : number == QLatin1String("level")                                        ? h.level_text
                          : number == QLatin1String("health")                                       ? h.health_text
                                                                                                    : h.round_text;
    QCOMPARE(shown, text);
}

// Repeated requests for the state the overlay already has must not reach the presenter.
void TestGameManager::scanline_overlay_toggles()
{
    MatchFixture m({}, default_catalogue(), false);
    AtmospherePresenter p;
    // The presenter must be swapped and the setting stored before the match opens, since the
    // opening makes both requests.
    m.gm->set_presenter(&p);
    m.t.w().save->set_setting(QStringLiteral("crt_scanlines"), true);
    m.gm->open_match();
    // The atmosphere is built once the match is set up, then the scanlines.
    QCOMPARE(p.calls.filter(QStringLiteral("atmosphere")).size(), 1);
    QCOMPARE(p.calls.filter(QStringLiteral("crt:")), QStringList{QStringLiteral("crt:on")});
    // The overlay is already on, so this call and the second disable below add nothing. Of the
    // four calls, two are recorded after the first crt:on.
    m.gm->_enable_crt_overlay();
    m.gm->_disable_crt_overlay();
    m.gm->_disable_crt_overlay();
    m.gm->_enable_crt_overlay();
    QCOMPARE(p.calls.filter(QStringLiteral("crt:")),
             (QStringList{QStringLiteral("crt:on"), QStringLiteral("crt:off"), QStringLiteral("crt:on")}));
    // p is declared after the fixture and therefore destroyed before it. Handing back the
    // fixture's presenter keeps the manager from holding a pointer to a dead object while it is
    // torn down.
    m.gm->set_presenter(&m.presenter);
}

// The open state lasts until the close handler runs; just then does another press open the overlay
// again. Two openings and one closing give the three glitch sounds.
void TestGameManager::settings_overlay_opens_once()
{
    MatchFixture m;
    m.gm->_on_settings_button_pressed();
    m.gm->_on_settings_button_pressed(); // a second press while it is open
    QCOMPARE(m.presenter.settings_opened, 1);
    m.gm->_on_settings_overlay_closed();
    m.gm->_on_settings_button_pressed();
    QCOMPARE(m.presenter.settings_opened, 2);
    // The noise marks each opening and each closing, not the ignored press.
    QCOMPARE(m.presenter.calls.count(QStringLiteral("glitch")), 3);
}

// Starts a QCoreApplication without a GUI, so tests in this class must not create widgets or
// pixmaps.
QTEST_GUILESS_MAIN(TestGameManager)
#include "test_game_manager.moc"
