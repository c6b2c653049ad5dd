/*
 * Runs one match screen from opening to the return to the menu, alternating shop phases and
 * combats and keeping the wallet, the HUD texts and the open prompts. Opening the match settles
 * once whether the online bridge or the local match manager leads. From then on the frame handler
 * compares stored deadlines with the clock: the shop timer runs out into a ready state, a short
 * countdown follows, and that starts the combat. After a combat the next shop phase is started
 * here, in two halves around a fade. Wallet, level and upgrade cost are working copies of the
 * human player's state, pulled in at each local round start. Whatever the player sees goes out
 * through the presenter and the hud_changed signal, so code that changes the HUD must announce it
 * afterwards.
 */
#include "core/match_screen/game_manager.h"

#include "core/cards/auras.h"
#include "core/match_screen/combat_engine.h"
#include "core/base/frame_tick.h"
#include "core/match/match_manager.h"
#include "core/cards/minion_card.h"
#include "core/ports.h"
#include "core/base/save_manager.h"
#include "core/match_screen/mobile_layout_manager.h"
#include "core/match_screen/shop_manager.h"
#include "core/online/online_bridge.h"
#include "core/base/signal_bus.h"
#include "core/cards/spell_card.h"
#include "core/world.h"
#include "core/cards/zone.h"

#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <qcoro/qcorotask.h>

const QMap<QString, QString> GameManager::ACTION_COLORS = {
    {QStringLiteral("attack"), QStringLiteral("#E64033")}, {QStringLiteral("buff"), QStringLiteral("#4CD94C")},
    {QStringLiteral("debuff"), QStringLiteral("#9933CC")}, {QStringLiteral("heal"), QStringLiteral("#3399FF")},
    {QStringLiteral("keyword"), QStringLiteral("#FFD933")},
};

// A reference to the tooltip code's map, so both names show the same entries and nothing is
// copied.
const QMap<QString, QString>& GameManager::KEYWORD_DESCRIPTIONS = tooltip::KEYWORD_DESCRIPTIONS;

MatchPresenter GameManager::_null_presenter;

GameManager::GameManager(World* world, QObject* parent) : QObject(parent), _world(world)
{
    setObjectName(QStringLiteral("GameManager"));
    // Both names point to one and the same zone, as do shop_container and shop_zone below; a
    // change through either is seen through the other.
    opponent_board = opponent_zone = new Zone(ZoneKind::OpponentBoard, this);
    shop_container = shop_zone = new Zone(ZoneKind::ShopRow, this);
    player_board = new Zone(ZoneKind::PlayerBoard, this);
    hand_area = new Zone(ZoneKind::Hand, this);
    scrap_heap = new Zone(ZoneKind::SellZone, this);

    // The online driver first: the other children may look at it.
    online_bridge = new OnlineBridge(this);
    combat_engine = new CombatEngine(this);
    shop_manager = new ShopManager(this);
    // The phone layout is decided before anything is shown or shopped.
    mobile_layout = new MobileLayoutManager(this);
    mobile_layout->setup(this);
    // Set after the zones and helpers exist, so code that reaches the manager through the world
    // from here on finds them in place.
    _world->game = this;
    // The shop timer, the countdown, the prompt time-outs and the tooltip delay are all checked in
    // this handler; without a frame source none of them advances.
    if (_world->frames)
        connect(_world->frames, &FrameTick::frame, this, &GameManager::_process_frame);
    // The captions count the zones' cards, so they follow every change of
    // the boards and the hand, also those that no label refresh follows
    // (the opponent's board spawned at combat start, deaths in combat).
    for (Zone* z : {opponent_board, player_board, hand_area})
        connect(z, &Zone::changed, this, [this] {
            // Announces only a caption that really changed. A zone change that leaves the counts
            // alone, such as a reordering, causes no HUD update.
            if (_update_captions()) {
                emit hud_changed();
                presenter()->hud_changed();
            }
        });
}

GameManager::~GameManager()
{
    // The connected lambda writes HUD texts and calls the presenter, so the links are cut while
    // this object's members still exist.
    for (Zone* z : {opponent_board, player_board, hand_area})
        disconnect(z, nullptr, this, nullptr);
    // Another manager may have registered itself in the meantime; its entry must stay.
    if (_world->game == this)
        _world->game = nullptr;
}

// ---------------------------------------------------------------------------
// Start-up and the start-of-shop sequences

void GameManager::open_match()
{
    // The saved setting is scaled by 1.61: a setting of 2.0 gives 3.22. Zero, a negative value or
    // no save manager at all ends up at plain 1.61.
    const double setting = _world->save ? _world->save->battle_speed() : 1.0;
    battle_speed = setting > 0.0 ? setting * 1.61 : 1.61;
    if (_world->pacer)
        _world->pacer->set_battle_speed(battle_speed);
    set_phase_background(QStringLiteral("shop"));
    if (_world->sound)
        _world->sound->play_gameplay_music();

    // The mode is decided here, once per opening of the screen.
    NetworkLink* net = _world->network;
    // All three must hold: a network link, a live connection and a joined room. A connection
    // without a room code still gives a local match.
    if (net && net->ws_connected && !net->current_room_code.isEmpty()) {
        // Online: the online match driver takes the match from here.
        _setup_online_mode();
    } else {
        is_online = false;
        // take() removes the configuration from the metadata, so it counts for this match and not
        // for the next one. Without an entry the map is empty.
        const QVariantMap config = _world->match->metadata.take(QStringLiteral("custom_config")).toMap();
        _world->match->initialize_game(config);
        _on_begin_button_pressed();
    }

    _listen_for_direct_messages();
    _create_sandbox_banner();
    // The atmosphere, once the match is set up; the scanlines only when
    // the player asked for them.
    presenter()->build_atmosphere();
    if (_world->save && _world->save->get_setting(QStringLiteral("crt_scanlines")).toBool())
        _enable_crt_overlay();
}

void GameManager::_enable_crt_overlay()
{
    // The flag remembers what the presenter was last told, so repeated calls in the same direction
    // do nothing.
    if (_crt_layer)
        return;
    _crt_layer = true;
    presenter()->set_crt_overlay(true);
}

void GameManager::_disable_crt_overlay()
{
    if (!_crt_layer)
        return;
    _crt_layer = false;
    presenter()->set_crt_overlay(false);
}

void GameManager::_on_begin_button_pressed()
{
    MatchManager* match = _world->match;
    // The round starts before the sync, so the labels and the shop work with the player's numbers
    // as the new round left them. The round_started signal goes out last, once the shop is filled
    // and its timer runs.
    match->start_round();
    match->generate_pairings();
    _sync_from_player_state();
    update_ui();
    shop_manager->generate_shop();
    _start_shop_timer();
    emit _world->bus->round_started(match->current_round);
}

void GameManager::start_shop_phase_after_combat()
{
    MatchManager* match = _world->match;
    set_phase_background(QStringLiteral("shop"));
    // The phase must switch before the calls below. Otherwise gain_scrap would count the payout as
    // combat income, and the label refresh it triggers would treat the buttons and captions as
    // still in combat.
    current_state = GameState::SHOP_PHASE;
    match->start_round();
    _sync_from_player_state();
    // The sync has just replaced the wallet with the match's own number, so scrap earned in combat
    // is paid on top here. With 5 from the sync and a bonus of 3 the wallet shows 8, as far as the
    // cap allows.
    if (combat_bonus_scrap > 0) {
        const int bonus = combat_bonus_scrap;
        gain_scrap(bonus);
        ovn::line(QStringLiteral("[Economy] +") + QString::number(bonus) + QStringLiteral(" bonus Scrap from combat!"),
                  ovn::Channel::Log);
        // Cleared once paid, or the next round would pay the same bonus again.
        combat_bonus_scrap = 0;
    }
    shop_manager->_apply_round_start_effects();
    ovn::line(QStringLiteral("[Start Turn] === Round ") + QString::number(match->current_round)
                  + QStringLiteral(" Shop Phase === Income: ") + QString::number(current_scrap)
                  + QStringLiteral(" Scrap | Workshop Lv.") + QString::number(workshop_level)
                  + QStringLiteral(" | Upgrade: ") + QString::number(upgrade_cost) + QStringLiteral(" Scrap"),
              ovn::Channel::Log);
    combat_presenter()->show_opponent_zone(false);
    _finish_after_fade(QPointer<GameManager>(this), ++_shop_start_gen);
}

// The opponent board fades out (0.2 s, waited), then the shop rows return.
QCoro::Task<> GameManager::_finish_after_fade(QPointer<GameManager> self, int gen)
{
    // The coroutine runs at once up to this wait, while its caller still exists. The manager may
    // be gone afterwards, which is why it is passed as a guarded pointer and not as this.
    co_await self->_world->pacer->wait(0.2, Pacer::Scale::Unscaled, QStringLiteral("opponent_fade"));
    // Gives up when the manager was destroyed during the wait or a later shop start raised the
    // number. Without the second check two overlapping starts would each generate a shop.
    if (!self || self->_shop_start_gen != gen)
        co_return;
    self->_finish_shop_start_after_combat(gen);
}

void GameManager::_finish_shop_start_after_combat(int gen)
{
    Q_UNUSED(gen);
    MatchManager* match = _world->match;
    _set_shop_controls_visible(true);
    // From here on the player can shop: rows and labels first, then the new pairings and offers,
    // then the timer, so generating the shop costs none of the shop time. Listeners to
    // round_started find everything ready.
    presenter()->show_shop_rows();
    update_ui();
    match->generate_pairings();
    shop_manager->generate_shop();
    // A frozen shop thaws while it is generated; the buttons must follow.
    update_ui();
    _start_shop_timer();
    emit _world->bus->round_started(match->current_round);
    presenter()->show_round_banner(QStringLiteral("Round ") + QString::number(match->current_round));
}

void GameManager::set_phase_background(const QString& phase)
{
    presenter()->set_phase_background(phase);
}

// ---------------------------------------------------------------------------
// Wallet

bool GameManager::spend_scrap(int amount)
{
    // Too little scrap changes nothing and returns false, so a caller must hand over the goods
    // only on true. The exact price is enough: spending 3 of 3 leaves 0.
    if (current_scrap < amount)
        return false;
    current_scrap -= amount;
    emit _world->bus->scrap_changed(current_scrap);
    update_ui();
    presenter()->punch_scrap_label(QStringLiteral("-") + QString::number(amount), QStringLiteral("#FF4C4C"));
    ovn::play_sfx(QStringLiteral("scrap_spend"), -4.0);
    return true;
}

void GameManager::gain_scrap(int amount)
{
    // Income above the cap is lost to the wallet.
    current_scrap = std::min(SCRAP_CAP, current_scrap + amount);
    // In combat the full amount is also noted for the next shop phase, including what the cap cut
    // off. If the wallet has room for 1 of 3 scrap, it gains 1 and the tally gains 3.
    if (current_state == GameState::COMBAT_PHASE)
        combat_bonus_scrap += amount;
    emit _world->bus->scrap_changed(current_scrap);
    update_ui();
    presenter()->punch_scrap_label(QStringLiteral("+") + QString::number(amount), QStringLiteral("#4CFF4C"));
    ovn::play_sfx(QStringLiteral("scrap_gain"), -4.0);
    // The effect is limited to 5, so a gain of 8 passes 5.
    presenter()->scrap_sparks(std::min(amount, 5));
}

void GameManager::_sync_from_player_state()
{
    // Copies the human player's numbers into the working copies. Without a human player the old
    // values stay. Board and hand are not touched in this direction.
    PlayerState* h = _world->match->get_human();
    if (!h)
        return;
    current_scrap = h->current_scrap;
    max_scrap = h->max_scrap;
    workshop_level = h->workshop_level;
    upgrade_cost = h->upgrade_cost;
}

void GameManager::_sync_to_player_state()
{
    // The way back: writes the working copies to the human player, and unlike the pull it also
    // stores the cards. Scrap spent since the last pull reaches the player state only through this
    // call, and a pull before it would undo the spending.
    PlayerState* h = _world->match->get_human();
    if (!h)
        return;
    h->current_scrap = current_scrap;
    h->max_scrap = max_scrap;
    h->workshop_level = workshop_level;
    h->upgrade_cost = upgrade_cost;
    // Emptied first, because the snapshots are appended; a second call would otherwise double the
    // board. The hand below follows the same rule.
    h->board.clear();
    for (MinionCard* u : player_board->units())
        h->board.append(u->get_combat_snapshot());
    h->hand.clear();
    for (MinionCard* u : hand_area->units())
        h->hand.append(u->get_combat_snapshot());
}

// ---------------------------------------------------------------------------
// Forwarders and buttons

MinionCard* GameManager::spawn_card_in_container(const CardRecord& data, Zone* zone)
{
    // Gives null when there is no shop manager, so callers must check the result. The forwarders
    // below do nothing in that case, and spawn_token likewise gives null without a combat engine.
    return shop_manager ? shop_manager->spawn_card_in_container(data, zone) : nullptr;
}

void GameManager::_spawn_brew_in_hand(const CardRecord& brew)
{
    if (shop_manager)
        shop_manager->_spawn_brew_in_hand(brew);
}

void GameManager::sell_unit(MinionCard* unit)
{
    if (shop_manager)
        shop_manager->sell_unit(unit);
}

MinionCard* GameManager::spawn_token(const QString& token_id, Zone* board, int index)
{
    return combat_engine ? combat_engine->spawn_token(token_id, board, index) : nullptr;
}

void GameManager::_on_roll_button_pressed() { shop_manager->_on_roll_button_pressed(); }
void GameManager::_on_freeze_button_pressed() { shop_manager->_on_freeze_button_pressed(); }
void GameManager::_on_upgrade_button_pressed() { shop_manager->_on_upgrade_button_pressed(); }

void GameManager::_on_menu_button_pressed()
{
    if (is_online && _world->network) {
        // The room is left first, while the connection still stands.
        _world->network->leave_room();
        _world->network->disconnect_from_server();
    }
    emit menu_requested();
}

void GameManager::_on_settings_button_pressed()
{
    if (_settings_overlay_open)
        return;
    presenter()->play_glitch_transition();
    // Keeps the presenter's answer: if no overlay opened, the flag stays false and the next press
    // tries again. After a successful opening, _on_settings_overlay_closed has to run before the
    // button works again.
    _settings_overlay_open = presenter()->open_settings_overlay();
}

void GameManager::_on_settings_overlay_closed()
{
    presenter()->play_glitch_transition();
    _settings_overlay_open = false;
}

void GameManager::recalculate_auras(Zone* board) { auras::recalculate(board); }

// ---------------------------------------------------------------------------
// Labels and buttons

namespace {

// Sets `text` to `make()` unless `key`, the numbers the text shows, is the
// one it was last made from; true when the text changed.
template <typename Make>
bool refresh_text(QString& text, std::optional<std::pair<int, int>>& made_from, std::pair<int, int> key, Make make)
{
    // The stored key is optional and starts empty, and an empty one equals no key, so the first
    // call builds the text in any case.
    if (made_from == key)
        return false;
    made_from = key;
    QString fresh = make();
    // Different numbers can still lead to the same text. The new key is kept, but the caller is
    // told that nothing changed.
    if (fresh == text)
        return false;
    text = std::move(fresh);
    return true;
}

} // namespace

void GameManager::update_ui()
{
    MatchManager* match = _world->match;
    const PlayerState* human = match ? match->get_human() : nullptr;
    // Online the server's numbers show.
    const int health = is_online ? online_bridge->online_health : human ? human->health : _last_known_health;
    // Without a match the round shows as 0, while the health above falls back to the last known
    // value, so a missing player is not mistaken for damage.
    const int round = is_online ? online_bridge->online_round_num : match ? match->current_round : 0;
    // The combat refreshes the labels after every death and token while
    // their numbers stay the same, so a text is only rebuilt when its
    // numbers changed.
    refresh_text(hud.scrap_text, _label_keys.scrap, {current_scrap, max_scrap},
                 [&] { return QStringLiteral("%1/%2").arg(current_scrap).arg(max_scrap); });
    refresh_text(hud.level_text, _label_keys.level, {workshop_level, 0},
                 [&] { return QStringLiteral("Lv.") + QString::number(workshop_level); });
    // At level 6 the key is fixed at -1, so a changing cost no longer rebuilds the text, which
    // stays "MAX".
    refresh_text(hud.upgrade_text, _label_keys.upgrade, {workshop_level >= 6 ? -1 : upgrade_cost, 0}, [&] {
        return workshop_level >= 6 ? QStringLiteral("MAX")
                                   : QStringLiteral("Upgrade (") + QString::number(upgrade_cost) + QStringLiteral(")");
    });
    refresh_text(hud.health_text, _label_keys.health, {health, 0},
                 [&] { return QStringLiteral("HP: ") + QString::number(health); });
    refresh_text(hud.round_text, _label_keys.round, {round, 0},
                 [&] { return QStringLiteral("R") + QString::number(round); });

    // Damage is found by comparing with the previous refresh: a drop from 40 to 33 plays the
    // vignette with 7, while a rise plays nothing. The old value must be overwritten only after
    // this comparison.
    if (health < _last_known_health)
        presenter()->play_damage_vignette(_last_known_health - health);
    _last_known_health = health;
    // The pulse covers 1 to 10 health and stops at 0. The presenter hears of it only when it
    // switches, not at each refresh.
    const bool pulse = health > 0 && health <= 10;
    if (pulse != hud.health_pulse) {
        hud.health_pulse = pulse;
        presenter()->set_health_pulse(pulse);
    }

    const bool shop = current_state == GameState::SHOP_PHASE;
    _update_captions();

    // Limited to the shop phase; label refreshes during combat leave the board's auras alone.
    if (shop)
        recalculate_auras(player_board);
    // The first label refresh of a combat (the combat start's, once the
    // shop rows have faded out) hides the shop controls; only the next shop
    // phase's start brings them back.
    if (!shop && hud.shop_controls_visible)
        _set_shop_controls_visible(false);

    // Rolling is only ever enabled in the shop phase, so the board is only
    // searched for a free roll there.
    const bool free_roll = shop
                           && (free_roll_pending || free_rolls_remaining > 0
                               || shop_manager->_has_card_on_board(QStringLiteral("syndicate_016")));
    // Rolling needs the shop phase, an unfrozen shop, and either the price or a free roll. A
    // frozen shop blocks free rolls too.
    hud.roll_enabled = !((current_scrap < ROLL_COST && !free_roll) || !shop || is_shop_frozen);
    // Upgrading needs the shop phase, the full cost and a level below 6.
    hud.upgrade_enabled = !(current_scrap < upgrade_cost || workshop_level >= 6 || !shop);
    hud.fight_enabled = shop;
    if (mobile_layout)
        mobile_layout->mobile_post_update();

    emit hud_changed();
    presenter()->hud_changed();
}

namespace {

// "─── TITLE n/7 ───", the caption of a row of up to seven cards. Each row
// makes its texts for 0 to 7 cards once: the combat recounts the rows after
// every card that comes or goes.
class CountCaptions
{
public:
    // `framed`: the desktop's "─── TITLE n/7 ───"; else the phones' "TITLE n/7".
    CountCaptions(const QString& title, bool framed) : _title(title), _framed(framed)
    {
        // The array has eight entries, one for each count from 0 to 7. make() reads the title and
        // the frame flag, which the initializer list has already set.
        for (int n = 0; n < int(_common.size()); ++n)
            _common[n] = make(n);
    }
    QString operator()(int count) const
    {
        // A count outside 0 to 7 is built on the spot and not stored, so the array is never read
        // past its ends.
        return count >= 0 && count < int(_common.size()) ? _common[count] : make(count);
    }

private:
    QString make(int count) const
    {
        // With the title "BOARD" and a count of 3 this gives "BOARD 3/7"; the framed form puts a
        // rule on both sides.
        const QString text = _title + QLatin1Char(' ') + QString::number(count) + QStringLiteral("/7");
        return _framed ? QStringLiteral("─── ") + text + QStringLiteral(" ───") : text;
    }
    QString _title;
    bool _framed;
    std::array<QString, 8> _common;
};

} // namespace

// Refreshes the three row captions and returns whether one changed. It announces nothing itself:
// update_ui sends its own signal in any case, and the zone handler sends one only on true.
bool GameManager::_update_captions()
{
    static const CountCaptions opponent_caption(QStringLiteral("OPPONENT"), true);
    static const CountCaptions board_caption(QStringLiteral("BATTLEFIELD"), true);
    static const CountCaptions hand_caption(QStringLiteral("YOUR HAND"), true);
    // Phones have narrow rows: shorter captions, the hand's the same.
    static const CountCaptions phone_opponent_caption(QStringLiteral("OPPONENT"), false);
    static const CountCaptions phone_board_caption(QStringLiteral("BOARD"), false);
    const bool phone = mobile_layout && mobile_layout->is_mobile();
    // The zones change with every card that comes or goes, and most changes
    // touch one row: a caption is rebuilt only when the count it shows (or,
    // for the top row, the phase) changed.
    const bool shop = current_state == GameState::SHOP_PHASE;
    const int opponents = opponent_board->size();
    const int board = player_board->size();
    const int hand = hand_area->size();
    bool changed = false;
    // The |= evaluates each refresh even after one has returned true; a short-circuiting || would
    // leave the later rows stale. The key -1 stands for the shop phase and matches no card count,
    // so the caption changes on entering combat even with 0 opponents.
    changed |= refresh_text(hud.top_caption, _label_keys.top_caption, {shop ? -1 : opponents, 0}, [&] {
        if (shop)
            return phone ? QStringLiteral("SALVAGE YARD") : QStringLiteral("─── SALVAGE YARD ───");
        return phone ? phone_opponent_caption(opponents) : opponent_caption(opponents);
    });
    changed |= refresh_text(hud.board_caption, _label_keys.board_caption, {board, 0},
                            [&] { return phone ? phone_board_caption(board) : board_caption(board); });
    changed |= refresh_text(hud.hand_caption, _label_keys.hand_caption, {hand, 0}, [&] { return hand_caption(hand); });
    return changed;
}

void GameManager::_set_shop_controls_visible(bool visible)
{
    // One switch for three flags: the opponent's board is visible exactly when the shop controls
    // are not.
    hud.shop_controls_visible = visible;
    hud.fight_visible = visible;
    hud.opponent_board_visible = !visible;
}

// ---------------------------------------------------------------------------
// Shop phase loop

double GameManager::get_shop_time_for_round(int round)
{
    // Every second round adds 10 seconds. Rounds 1 and 2 get the base time, rounds 3 and 4 get 10
    // more, and round 7 gets 30 more, as floor(6 / 2) is 3.
    return BASE_SHOP_TIME + 10.0 * std::floor((round - 1) / 2.0);
}

qint64 GameManager::_get_real_time_msec() const
{
    // Without a clock the time stands still at 0, so deadlines that lie ahead are not reached.
    return _world->clock ? _world->clock->msec() : 0;
}

void GameManager::_start_shop_timer()
{
    // Both flags belong to one round: left set, the first would keep the new timer from running
    // and the second would silence its warning.
    is_readied_up = false;
    _timer_warning_played = false;
    hud.fight_enabled = true;
    const double duration = get_shop_time_for_round(_world->match->current_round);
    // The deadline is a point in time, not a counter reduced per frame, so slow or missed frames
    // do not lengthen the shop phase. shop_timer is just the remaining time derived from it for
    // display.
    shop_deadline_msec = _get_real_time_msec() + qint64(std::llround(duration * 1000.0));
    shop_timer = duration;
    _reset_fight_button_style();
    _update_timer_display();
}

void GameManager::_reset_fight_button_style()
{
    // The state is 0 for the normal look, 1 for the warning at 10 seconds or less and 2 for the
    // urgent look at 5 or less.
    _fight_timer_state = 0;
    hud.fight_look = FightLook::Normal;
    hud.fight_pulse = 0.0;
}

void GameManager::_update_timer_display()
{
    // Rounded up, so 0:00 is not shown while time remains: 64.2 seconds become 65 and read "1:05".
    const int s = std::max(0, int(std::ceil(shop_timer)));
    const QString time = QString::number(s / 60) + QStringLiteral(":") + QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
    if (shop_timer <= 0.0) {
        hud.fight_text = QStringLiteral("FIGHT!");
        if (_fight_timer_state != 0)
            _reset_fight_button_style();
    } else if (shop_timer <= 5.0) {
        hud.fight_text = QStringLiteral("⚠ FIGHT! ") + time + QStringLiteral(" ⚠");
        _fight_timer_state = 2;
        hud.fight_look = FightLook::Urgent;
        // Taken from the clock, so the rhythm does not depend on the frame rate. The value swings
        // between 0 and 1 and peaks about every 0.63 seconds.
        hud.fight_pulse = std::abs(std::sin(5.0 * _get_real_time_msec() / 1000.0));
    } else if (shop_timer <= 10.0) {
        hud.fight_text = QStringLiteral("FIGHT! ") + time;
        _fight_timer_state = 1;
        hud.fight_look = FightLook::Warning;
        hud.fight_pulse = 0.0;
    } else {
        hud.fight_text = QStringLiteral("FIGHT! ") + time;
        if (_fight_timer_state != 0)
            _reset_fight_button_style();
    }
    presenter()->hud_changed();
}

void GameManager::_on_fight_button_pressed()
{
    // Button presses and the expired shop timer both arrive here. The ready flag lets the first
    // one through, so a board is not submitted twice and a running countdown is not restarted.
    if (current_state != GameState::SHOP_PHASE || is_readied_up)
        return;
    is_readied_up = true;
    hud.fight_enabled = false;
    hud.fight_text = QStringLiteral("READY ✓");
    hud.fight_look = FightLook::Ready;
    hud.fight_pulse = 0.0;
    presenter()->hud_changed();
    if (is_online) {
        // The online driver sends the board and waits for the server.
        online_bridge->submit_board_to_server();
        return;
    }
    _start_ready_countdown();
}

void GameManager::_start_ready_countdown()
{
    // A deadline of 0 means that no timer runs; the frame handler then leaves the shop timer
    // alone.
    shop_deadline_msec = 0;
    shop_timer = 0.0;
    combat_deadline_msec = _get_real_time_msec() + qint64(COMBAT_COUNTDOWN_TIME * 1000.0);
    combat_countdown = COMBAT_COUNTDOWN_TIME;
    combat_countdown_active = true;
    // Just a first text: the next frame replaces it with the remaining seconds, rounded up.
    hud.fight_text = QStringLiteral("3...");
    hud.fight_enabled = false;
    presenter()->hud_changed();
}

bool GameManager::waiting_for_server() const { return online_bridge && online_bridge->waiting_for_server; }

bool GameManager::_catch_up_after_background()
{
    // Every online combat sequence that waits stops at its next check.
    ++_combat_gen;
    OnlineBridge* bridge = online_bridge;
    // The server may have moved on while no frames ran: either a next round is already held back,
    // or the result of the running combat has arrived.
    const bool held_round = !bridge->pending_next_round.isEmpty();
    const bool stored_result = bridge->combat_in_progress && !bridge->server_combat_result.isEmpty();
    // Nothing to catch up with, so the timers go on. Their deadlines are clock times and already
    // include the time away.
    if (!held_round && !stored_result)
        return false;
    // The timers are cleared before the bridge moves on; otherwise an old deadline could start a
    // fight in the new state, and clearing them later could wipe a timer set during the skip.
    shop_deadline_msec = 0;
    shop_timer = 0.0;
    combat_deadline_msec = 0;
    combat_countdown_active = false;
    is_readied_up = false;
    // A held round comes after the combat whose result may also be stored, so it takes precedence.
    if (held_round)
        bridge->skip_to_next_round();
    else
        bridge->skip_combat_to_result();
    // Tells the frame handler to leave out the shop timer and the countdown for this frame.
    return true;
}

void GameManager::_process_frame(double delta)
{
    MatchManager* match = _world->match;
    if (match && match->trauma > 0.0) {
        const QPointF offset = match->get_shake_offset();
        presenter()->apply_screen_shake(offset.x(), offset.y());
    }
    presenter()->step_atmosphere(delta);

    const qint64 now = _get_real_time_msec();
    // The first frame has no predecessor and counts as a gap of 0, so opening the screen is not
    // taken for a return from the background.
    const qint64 gap = _last_frame_msec > 0 ? now - _last_frame_msec : 0;
    _last_frame_msec = now;
    bool skip = false;
    if (is_online && gap > _BG_THRESHOLD_MS)
        skip = _catch_up_after_background();

    if (!skip && current_state == GameState::SHOP_PHASE && !waiting_for_server() && !is_readied_up
        && shop_deadline_msec > 0) {
        const qint64 remaining = shop_deadline_msec - now;
        shop_timer = std::max(0.0, remaining / 1000.0);
        _update_timer_display();
        // Played once per round, on the first frame with 5 seconds or less but more than 0 left;
        // _start_shop_timer rearms it.
        if (shop_timer > 0.0 && shop_timer <= 5.0 && !_timer_warning_played) {
            _timer_warning_played = true;
            ovn::play_sfx(QStringLiteral("timer_warning"));
        }
        if (remaining <= 0) {
            // Cleared before the press, so the time-out fires once. The expired timer then takes
            // the same path as a click on the fight button, online as well as offline.
            shop_deadline_msec = 0;
            shop_timer = 0.0;
            _update_timer_display();
            _on_fight_button_pressed();
        }
    }

    if (!skip && combat_countdown_active) {
        const qint64 remaining = combat_deadline_msec - now;
        combat_countdown = std::max(0.0, remaining / 1000.0);
        hud.fight_text = QString::number(int(std::ceil(combat_countdown))) + QStringLiteral("...");
        presenter()->hud_changed();
        if (remaining <= 0) {
            // Switched off before the combat starts, or each following frame would start it again.
            combat_countdown_active = false;
            _reset_fight_button_style();
            hud.fight_text = QStringLiteral("FIGHT!");
            ovn::play_sfx(QStringLiteral("round_bell"));
            // A prompt still open now is settled by its time-out rule before
            // the fight begins, never later in combat.
            _resolve_open_prompts_by_timeout();
            presenter()->hud_changed();
            if (is_online) {
                hud.fight_visible = false;
                presenter()->hud_changed();
                online_bridge->start_online_combat();
            } else if (combat_engine) {
                combat_engine->start_combat_phase();
            }
        }
    }

    // Prompt time-outs and the tooltip's boot delay, on the same clock.
    if (is_targeting && _targeting_deadline_msec > 0 && now >= _targeting_deadline_msec)
        _on_targeting_timeout();
    // A discover prompt that runs out takes its first option. Prompts already settled before the
    // fight are closed by now, so they are not answered a second time.
    if (_discover_open && _discover_deadline_msec > 0 && now >= _discover_deadline_msec)
        choose_discover_option(0);
    if (_tooltip_due_msec > 0 && now >= _tooltip_due_msec) {
        // Cleared first, so the tooltip appears once per request.
        _tooltip_due_msec = 0;
        if (_tooltip_pending_card) {
            _tooltip_visible = true;
            presenter()->show_card_tooltip(_tooltip_pending_card);
        }
        _tooltip_pending_card = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Targeting and discover prompts

void GameManager::start_targeting(MinionCard* source, const QString& prompt,
                                  std::function<void(MinionCard*)> callback, double timeout)
{
    if (is_targeting) {
        // The open request is replaced: its callback never runs.
        presenter()->hide_targeting_prompt();
        presenter()->set_targeting_tints(targeting_source, false);
    }
    ++_targeting_request;
    is_targeting = true;
    targeting_source = source;
    _targeting_owner = source;
    targeting_callback = std::move(callback);
    // A negative time-out counts as 0 and comes due at the next frame; 2.5 seconds become 2500 ms.
    _targeting_deadline_msec = _get_real_time_msec() + qint64(std::llround(std::max(0.0, timeout) * 1000.0));
    presenter()->show_targeting_prompt(prompt);
    presenter()->set_targeting_tints(source, true);
}

void GameManager::resolve_targeting(MinionCard* unit)
{
    if (!is_targeting)
        return;
    // Closed before the callback runs, so an attempt to resolve the same request from inside it
    // ends at the check above.
    is_targeting = false;
    _targeting_deadline_msec = 0;
    presenter()->set_targeting_tints(targeting_source, false);
    presenter()->hide_targeting_prompt();
    auto cb = std::move(targeting_callback);
    targeting_callback = nullptr;
    // The callback acts for the card that asked, so it runs only while that owner is set. A
    // request started without a source therefore closes without running it.
    if (cb && _targeting_owner)
        cb(unit);
    targeting_source = nullptr;
    _targeting_owner = nullptr;
}

void GameManager::cancel_targeting()
{
    if (!is_targeting)
        return;
    is_targeting = false;
    _targeting_deadline_msec = 0;
    presenter()->set_targeting_tints(targeting_source, false);
    presenter()->hide_targeting_prompt();
    // Dropped without being called: the requester gets no answer when targeting is cancelled.
    targeting_callback = nullptr;
    targeting_source = nullptr;
    _targeting_owner = nullptr;
}

void GameManager::_on_targeting_timeout()
{
    if (!is_targeting)
        return;
    // Answers for the player with the unit of the lowest attack plus health, leaving out the
    // source. A 2/3 with 5 is chosen before a 4/2 with 6, and on a tie the unit that comes first
    // on the board stays. With no other unit the request is cancelled.
    MinionCard* best = nullptr;
    int best_sum = 999;
    for (MinionCard* u : player_board->units()) {
        if (u == targeting_source.data())
            continue;
        const int sum = u->current_attack + u->current_health;
        if (sum < best_sum) {
            best = u;
            best_sum = sum;
        }
    }
    if (best)
        resolve_targeting(best);
    else
        cancel_targeting();
}

void GameManager::show_discover(const QList<CardRecord>& options, std::function<void(const CardRecord&)> callback,
                                double timeout, QObject* owner)
{
    // A prompt still open is replaced: its callback is overwritten below and does not run.
    if (_discover_open)
        presenter()->hide_discover();
    _discover_open = true;
    _discover_options = options;
    _discover_callback = std::move(callback);
    _discover_owner = owner;
    // Needed because an empty owner pointer can mean two things later: no owner was given, or the
    // owner has been destroyed since. Only the second stops the callback.
    _discover_has_owner = owner != nullptr;
    _discover_deadline_msec = _get_real_time_msec() + qint64(std::llround(std::max(0.0, timeout) * 1000.0));
    presenter()->show_discover(options);
}

void GameManager::_resolve_discover(const CardRecord& chosen_ref)
{
    // The record may be one of the overlay's own options, which close below.
    const CardRecord chosen = chosen_ref;
    if (_discover_open)
        presenter()->hide_discover();
    _discover_open = false;
    _discover_deadline_msec = 0;
    _discover_options.clear();
    // The callback is moved out and the whole prompt state cleared before it runs, so it may open
    // the next discover prompt without having it wiped here.
    auto cb = std::move(_discover_callback);
    _discover_callback = nullptr;
    const bool owner_gone = _discover_has_owner && !_discover_owner;
    _discover_owner = nullptr;
    _discover_has_owner = false;
    if (cb && !owner_gone)
        cb(chosen);
}

void GameManager::choose_discover_option(int index)
{
    if (!_discover_open)
        return;
    // An empty option list ends up here even on a time-out, as index 0 is already past the end.
    if (index < 0 || index >= _discover_options.size()) {
        // No option to give: the overlay closes without an answer.
        _resolve_discover_without_choice();
        return;
    }
    _resolve_discover(_discover_options.at(index));
}

void GameManager::_resolve_discover_without_choice()
{
    presenter()->hide_discover();
    _discover_open = false;
    _discover_deadline_msec = 0;
    _discover_options.clear();
    // The requester is not told; its callback is dropped.
    _discover_callback = nullptr;
    _discover_owner = nullptr;
    _discover_has_owner = false;
}

void GameManager::_resolve_open_prompts_by_timeout()
{
    // Targeting is settled first. If its callback opens a discover prompt, the check below still
    // catches that one before combat.
    if (is_targeting)
        _on_targeting_timeout();
    if (_discover_open)
        choose_discover_option(0);
}

// ---------------------------------------------------------------------------
// Tooltips

void GameManager::show_card_tooltip(Card* card)
{
    // A card without tooltip content changes nothing; a tooltip already showing stays.
    if (!tooltip::content_for(card).valid)
        return;
    // A newer hover replaces the content, also of a pinned tooltip.
    ++_tooltip_show_token;
    // The old tooltip goes at once and the new one waits for its delay, after which the frame
    // handler shows it. Another hover before then replaces the card and starts the delay again.
    _tooltip_visible = false;
    presenter()->hide_card_tooltip();
    _tooltip_pending_card = card;
    _tooltip_due_msec = _get_real_time_msec() + qint64(_TOOLTIP_BOOT_DELAY * 1000.0);
}

void GameManager::hide_card_tooltip()
{
    // A pinned tooltip outlives the end of the hover; hide_card_tooltip_unpinned is the way to
    // close it.
    if (_tooltip_pinned)
        return;
    ++_tooltip_show_token;
    _tooltip_pending_card = nullptr;
    _tooltip_due_msec = 0;
    _tooltip_visible = false;
    presenter()->hide_card_tooltip();
}

void GameManager::hide_card_tooltip_unpinned()
{
    // The pin must go first, or the hide below would return without doing anything.
    _tooltip_pinned = false;
    hide_card_tooltip();
}

bool GameManager::handle_unconsumed_key(int key, bool is_repeat)
{
    // Repeats from a held key do not count as new presses.
    if (is_repeat)
        return false;
    // Shift pins a tooltip that is already visible, not one still waiting for its delay. It
    // returns false, so the key stays available to others.
    if (key == Qt::Key_Shift && _tooltip_visible) {
        _tooltip_pinned = true;
        return false;
    }
    // Escape is consumed only when it closes a pinned tooltip; otherwise it is passed on as
    // unhandled.
    if (key == Qt::Key_Escape && _tooltip_pinned) {
        hide_card_tooltip_unpinned();
        return true;
    }
    return false;
}

QString GameManager::_ordinal(int placement)
{
    // Gives "1st", "2nd" and "3rd", then "th" for the rest, as in "4th" or "8th"; the endings fit
    // placements from 1 to 20.
    switch (placement) {
    case 1: return QStringLiteral("1st");
    case 2: return QStringLiteral("2nd");
    case 3: return QStringLiteral("3rd");
    default: return QString::number(placement) + QStringLiteral("th");
    }
}
