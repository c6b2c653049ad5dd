#define QT_USE_QSTRINGBUILDER
#include "core/match_screen/mobile_layout_manager.h"
#include "core/match_screen/combat_engine.h"

#include "core/abilities/combat_abilities.h"
#include "core/ai/ai_controller.h"
#include "core/cards/brew_system.h"
#include "core/cards/database.h"
#include "core/match_screen/game_manager.h"
#include "core/match_screen/match_end.h"
#include "core/match/match_manager.h"
#include "core/match_screen/match_presenter.h"
#include "core/cards/minion_card.h"
#include "core/base/pacer.h"
#include "core/match/player_state.h"
#include "core/online/online_bridge.h"
#include "core/base/save_manager.h"
#include "core/match_screen/shop_manager.h"
#include "core/base/signal_bus.h"
#include "core/world.h"
#include "core/cards/zone.h"

#include <QMetaObject>
#include <concepts>

namespace {

using combat_abilities::units_of;
using ovn::Channel;

inline void say(const QString& text, Channel channel) { ovn::line(text, channel); }
// The lines of every attack step: `text()` builds the line only when
// someone reads it.
template <typename Text>
    requires std::invocable<Text&>
void say(Text&& text, Channel channel)
{
    ovn::line(std::forward<Text>(text), channel);
}

QString hp_or_dead(const MinionCard* u)
{
    return u->current_health > 0 ? QString::number(u->current_health) : QStringLiteral("DEAD");
}

QString stats(const MinionCard* u)
{
    return QString::number(u->current_attack) + QLatin1Char('/') + QString::number(u->current_health);
}

int living_count(const Zone* board)
{
    int n = 0;
    for (Card* c : board->cards())
        if (c->is_unit() && static_cast<MinionCard*>(c)->current_health > 0)
            ++n;
    return n;
}

int living_tier_sum(const Zone* board)
{
    int total = 0;
    for (Card* c : board->cards())
        if (c->is_unit() && static_cast<MinionCard*>(c)->current_health > 0)
            total += static_cast<MinionCard*>(c)->tier;
    return total;
}

const QString kSurge = QStringLiteral("Surge");
const QString kOverdrive = QStringLiteral("Overdrive");
const QString kLastStand = QStringLiteral("Last Stand");
const QString kHatch = QStringLiteral("Hatch");

} // namespace

CombatEngine::CombatEngine(GameManager* gm_) : QObject(gm_), gm(gm_)
{
    setObjectName(QStringLiteral("CombatEngine"));
}

CombatEngine::~CombatEngine()
{
    // A suspended sequence sees the engine gone at its next wakeup and stops.
    ++_generation;
    _free_dying();
}

MatchPresenter* CombatEngine::view() const { return gm->combat_presenter(); }

bool CombatEngine::is_running() const
{
    return (_start_task && !_start_task->isReady()) || (_fight_task && !_fight_task->isReady());
}

CombatEngine::Pause CombatEngine::pause(double seconds, bool scaled, const char* tag)
{
    if (on_first_wait) {
        const std::function<void()> first = std::move(on_first_wait);
        on_first_wait = nullptr;
        first();
    }
    Pacer* pacer = gm->world()->pacer;
    if (pacer->mode() == Pacer::Mode::Instant && !pacer->record_enabled())
        return Pause();
    return Pause(pacer->wait(seconds, scaled ? Pacer::Scale::Scaled : Pacer::Scale::Unscaled,
                             pacer->record_enabled() ? QString::fromLatin1(tag) : QString()));
}

Zone* CombatEngine::enemy_board_of(const Zone* board) const
{
    if (board == gm->player_board)
        return gm->opponent_board;
    if (board == gm->opponent_board)
        return gm->player_board;
    return nullptr;
}

bool CombatEngine::is_human_board(const Zone* board) const { return board == gm->player_board; }

MinionCard* CombatEngine::random_unit(std::span<MinionCard* const> units)
{
    if (units.empty())
        return nullptr;
    return units[size_t(gm->world()->rng.index(int(units.size())))];
}

void CombatEngine::recalculate_auras(Zone* board)
{
    // An aura that leaves takes its bonus with it: a unit whose health came
    // from the aura can fall to 0 or below and then dies at the next removal.
    if (board)
        gm->recalculate_auras(board);
}

void CombatEngine::_free_dying()
{
    for (const QPointer<MinionCard>& u : std::as_const(_dying))
        delete u.data();
    _dying.clear();
}

// ---- Combat start -----------------------------------------------------------

void CombatEngine::start_combat_phase()
{
    ++_generation;
    _start_task.emplace(_run_start_sequence(_generation));
}

QCoro::Task<> CombatEngine::_run_start_sequence(quint64 gen)
{
    QPointer<CombatEngine> self(this);
    World* w = gm->world();
    MatchManager* mm = w->match;
    w->pacer->set_battle_speed(gm->battle_speed);
    _free_dying();

    // 1. The phase turns; the shop timer and the ready state end.
    gm->current_state = GameState::COMBAT_PHASE;
    gm->shop_deadline_msec = 0;
    gm->shop_timer = 0.0;
    gm->is_readied_up = false;
    gm->hud.fight_enabled = true;
    gm->_reset_fight_button_style();
    gm->hud.fight_text = QStringLiteral("FIGHT!");

    // 2. The shop row loses its frozen look.
    gm->shop_manager->_apply_shop_freeze_visual(false);

    // 3.
    say(QStringLiteral("--- ROUND ") + QString::number(mm->current_round) + QStringLiteral(" COMBAT STARTED ---"),
        Channel::Both);
    emit w->bus->combat_started();
    gm->combat_bonus_scrap = 0;

    // 4. Wallet, board and hand into the human's record.
    gm->_sync_to_player_state();

    // 5. The second draw decides the round's fights.
    mm->generate_pairings();
    mm->resolve_ai_matches();

    // 6.
    PlayerState* human = mm->get_human();
    PlayerState* opponent = _human_opponent();
    const QString opp_name = opponent ? opponent->player_name : QStringLiteral("Ghost");
    const int opp_health = opponent ? opponent->health : 0;
    say(QStringLiteral("Your opponent: ") + opp_name + QStringLiteral(" (HP: ") + QString::number(opp_health)
            + QStringLiteral(")"),
        Channel::Both);

    // 7, 8.
    recalculate_auras(gm->player_board);
    emit w->bus->turn_ending();

    // 9. Brews of the human's board into the hand.
    for (const CardRecord& brew : _brews_for_board(gm->player_board)) {
        ovn::play_sfx(QStringLiteral("brew_bubble"));
        const QString name = rec::get_string(brew, QStringLiteral("name"), QStringLiteral("???"));
        const bool hand_full = gm->hand_area->size() >= GameManager::MAX_HAND_SIZE;
        gm->_spawn_brew_in_hand(brew);
        // A full hand discards the brew; the line says so instead of claiming it.
        say(hand_full ? QStringLiteral("[Brew] ") + name + QStringLiteral(" discarded — hand full!")
                      : QStringLiteral("[Brew] ") + name + QStringLiteral(" brewed!"),
            Channel::Both);
    }

    // 10, 11. The shop rows fade out, the combat background comes in.
    gm->hide_card_tooltip_unpinned();
    view()->set_combat_layout(true);
    co_await pause(0.2, false, "fade_shop");
    if (!self || stale(gen))
        co_return;
    gm->set_phase_background(QStringLiteral("combat"));
    gm->update_ui();

    // 12, 13. The opponent's row fades in and its board is spawned.
    view()->show_opponent_zone(true);
    co_await pause(0.3, false, "fade_opponent");
    if (!self || stale(gen))
        co_return;
    _populate_opponent_from_pairing();
    gm->update_ui(); // the row captions count the opponent's units now

    // 14.
    view()->log_board_states();

    // 15. The battle title. The rules wait the title's own length, so a
    // title that never reports its end cannot hold the fight.
    QObject* phase_overlay = w->find(QStringLiteral("PhaseOverlay"));
    if (phase_overlay && phase_overlay->metaObject()->indexOfMethod("show_battle(QString)") >= 0) {
        QMetaObject::invokeMethod(phase_overlay, "show_battle", Q_ARG(QString, opp_name));
        co_await pause(1.8, false, "battle_title");
    } else {
        view()->show_combat_overlay(QStringLiteral("VS ") + opp_name,
                                    QStringLiteral("You: ") + QString::number(human ? human->health : 0)
                                        + QStringLiteral(" HP  |  ") + opp_name + QStringLiteral(": ")
                                        + QString::number(opp_health) + QStringLiteral(" HP"),
                                    QStringLiteral("#E6CC99"), 1.5);
        co_await pause(2.1, false, "vs_overlay");
    }
    if (!self || stale(gen))
        co_return;

    // 16. Penalty box: the opponent's strongest unit sits this one out.
    if (gm->penalty_box_active) {
        gm->penalty_box_active = false;
        MinionCard* benched = nullptr;
        for (MinionCard* u : units_of(gm->opponent_board))
            if (!benched || u->current_attack > benched->current_attack)
                benched = u;
        if (benched) {
            say(QStringLiteral("[Penalty Box] ") + benched->card_name + QStringLiteral(" is benched!"), Channel::Both);
            gm->opponent_board->remove_and_free(benched);
        }
    }

    // 17. neutral_003 of the human smacks a random living enemy.
    for (MinionCard* u : units_of(gm->player_board)) {
        if (u->card_id != QStringLiteral("neutral_003"))
            continue;
        MinionCard* victim = random_unit(gm->opponent_board->living_units());
        if (!victim)
            continue;
        victim->take_damage(1);
        say(QStringLiteral("[Combat] ") + u->card_name + QStringLiteral(" smacks ") + victim->card_name
                + QStringLiteral(" for 1 damage!"),
            Channel::Both);
    }

    // 18, 19.
    recalculate_auras(gm->opponent_board);
    is_player_turn_to_attack = true;
    current_attacker_index = 0;
    combat_iteration = 0;

    // 20. The snapshot the human's board is rebuilt from.
    player_board_snapshot.clear();
    for (MinionCard* u : units_of(gm->player_board)) {
        if (u->is_temporary) {
            u->_snapshot_index = -1;
            continue;
        }
        u->_snapshot_index = int(player_board_snapshot.size());
        player_board_snapshot.append(u->get_combat_snapshot());
    }
    say(QStringLiteral("[Snapshot] Saved ") + QString::number(player_board_snapshot.size()) + QStringLiteral(" units"),
        Channel::Stdout);

    // 21.
    trigger_all_surges();
}

PlayerState* CombatEngine::_human_opponent() const
{
    // A lone survivor is paired with itself: that is no opponent (a ghost).
    const MatchManager* mm = gm->world()->match;
    const PlayerState* human = mm->get_human();
    PlayerState* opponent = human ? mm->get_player(human->current_opponent_id) : nullptr;
    return opponent == human ? nullptr : opponent;
}

CardList CombatEngine::_brews_for_board(const Zone* board) const
{
    return BrewSystem::generate_brews_for_board(board->cards());
}

void CombatEngine::_populate_opponent_from_pairing()
{
    gm->opponent_board->clear();
    PlayerState* opponent = _human_opponent();
    if (!opponent)
        return;
    const CardList board = opponent->board;
    for (const CardRecord& r : board)
        gm->spawn_card_in_container(r, gm->opponent_board);
}

// ---- Surge phase and the fight ----------------------------------------------

void CombatEngine::trigger_all_surges()
{
    _auras_dirty = true;
    _fight_task.emplace(_run_fight(_generation));
}

QCoro::Task<> CombatEngine::_run_fight(quint64 gen)
{
    QPointer<CombatEngine> self(this);
    World* w = gm->world();
    Zone* human_board = gm->player_board;
    Zone* enemy_board = gm->opponent_board;

    // 1. A surge phase exists when a living unit on either board has Surge.
    bool any_surge = false;
    for (Zone* z : {human_board, enemy_board})
        for (MinionCard* u : z->living_units())
            any_surge = any_surge || u->has_keyword(kSurge);
    if (any_surge) {
        say(QStringLiteral("--- SURGE PHASE ---"), Channel::Both);
        emit w->bus->surge_phase();
        view()->show_phase_banner(QStringLiteral("SURGE PHASE"), QStringLiteral("Power floods the wires."),
                                  QStringLiteral("#FFE64D"));
        co_await pause(1.8, false, "surge_banner");
        if (!self || stale(gen))
            co_return;

        // 2, 3. The human's surges, then the opponent's, over the units that
        // stood when each pass began.
        for (Zone* side : {human_board, enemy_board}) {
            Zone* target_board = side == human_board ? enemy_board : human_board;
            QList<QPointer<MinionCard>> pass;
            for (MinionCard* u : units_of(side))
                pass.append(u);
            for (const QPointer<MinionCard>& u : std::as_const(pass)) {
                if (!u || u->current_health <= 0 || !u->has_keyword(kSurge))
                    continue;
                if (side == human_board)
                    ovn::play_sfx(QStringLiteral("surge_whoosh"));
                view()->play_surge_flash(u);
                u->flash_action_border(GameManager::ACTION_COLORS.value(QStringLiteral("keyword")));
                gm->_spawn_floating_text(u, QStringLiteral("SURGE"), QStringLiteral("#FFE64D"));
                view()->dim_other_cards(u);
                u->execute_surge_ability(target_board);
                _auras_dirty = true;
                co_await pause(0.8, true, "surge");
                if (!self || stale(gen))
                    co_return;
                view()->restore_card_alphas();
            }
        }
    }

    // 4.
    remove_dead_units(human_board);
    remove_dead_units(enemy_board);

    // 5. Plague: two damage per two brews, on random living enemies.
    if (gm->plague_damage_count > 0) {
        const int hits = gm->plague_damage_count / 2;
        for (int i = 0; i < hits; ++i) {
            MinionCard* victim = random_unit(enemy_board->living_units());
            if (!victim)
                continue;
            victim->take_damage(2);
            say(QStringLiteral("[Plague] 2 damage hits ") + victim->card_name + QStringLiteral("!"), Channel::Log);
        }
        gm->plague_damage_count = 0;
        remove_dead_units(human_board);
        remove_dead_units(enemy_board);
    }

    // 6-8.
    first_friendly_death.clear();
    co_await pause(0.8, true, "pre_combat");
    if (!self || stale(gen))
        co_return;
    view()->show_phase_banner(QStringLiteral("COMBAT PHASE"), QStringLiteral("The yard runs red."),
                              QStringLiteral("#E64D33"));
    co_await pause(1.8, false, "combat_banner");
    if (!self || stale(gen))
        co_return;

    // 9. The attack loop; each step tells whether the fight goes on.
    while (true) {
        const bool go_on = co_await execute_next_attack();
        if (!self || stale(gen))
            co_return;
        if (!go_on)
            break;
    }
    co_await end_combat_phase();
}

// ---- The attack step ---------------------------------------------------------

void CombatEngine::advance_turn()
{
    is_player_turn_to_attack = !is_player_turn_to_attack;
    if (is_player_turn_to_attack)
        ++current_attacker_index;
}

MinionCard* CombatEngine::get_valid_target(Zone* defending_board)
{
    const combat_abilities::Units all = units_of(defending_board);
    // Guard pass: a camouflaged guard drops its Camouflage and is not forced.
    combat_abilities::Units candidates;
    for (MinionCard* u : all) {
        if (!u->has_guard())
            continue;
        if (u->has_camouflage) {
            u->has_camouflage = false;
            u->update_stats_ui();
        } else {
            candidates.append(u);
        }
    }
    if (!candidates.isEmpty()) {
        ovn::play_sfx(QStringLiteral("guard_block"));
        return random_unit(candidates);
    }
    // Camouflage hides a unit from this choice and is spent by it.
    for (MinionCard* u : all) {
        if (u->has_camouflage) {
            u->has_camouflage = false;
            u->update_stats_ui();
        } else {
            candidates.append(u);
        }
    }
    if (!candidates.isEmpty())
        return random_unit(candidates);
    return random_unit(all);
}

QCoro::Task<> CombatEngine::_shiver_frozen(MinionCard* attacker)
{
    ovn::play_sfx(QStringLiteral("frostbite_crackle"));
    gm->_spawn_floating_text(attacker, QStringLiteral("FROZEN!"), QStringLiteral("#80D8FF"));
    view()->shiver_unit(attacker);
    co_await pause(0.42, false, "shiver");
}

QCoro::Task<bool> CombatEngine::execute_next_attack()
{
    QPointer<CombatEngine> self(this);
    const quint64 gen = _generation;
    Zone* human_board = gm->player_board;
    Zone* enemy_board = gm->opponent_board;

    // 2. Every step counts; the 200th ends the fight.
    ++combat_iteration;
    if (combat_iteration >= MAX_COMBAT_ITERATIONS) {
        say(QStringLiteral("--- COMBAT STALL (200 iterations) — forcing draw ---"), Channel::Both);
        co_return false;
    }
    // 3.
    if (human_board->unit_count() == 0 || enemy_board->unit_count() == 0)
        co_return false;

    // 4. The shared attacker index.
    Zone* attacking_board = is_player_turn_to_attack ? human_board : enemy_board;
    Zone* defending_board = is_player_turn_to_attack ? enemy_board : human_board;
    const combat_abilities::Units attackers = units_of(attacking_board);
    if (current_attacker_index >= attackers.size())
        current_attacker_index = 0;
    QPointer<MinionCard> attacker = attackers.at(current_attacker_index);

    // 5. A frozen attacker skips its turn and thaws, unless Absolute Zero holds it.
    if (attacker->is_frostbitten) {
        bool held = false;
        for (MinionCard* u : units_of(defending_board))
            held = held || u->card_id == QStringLiteral("glacier_015");
        if (!held) {
            attacker->is_frostbitten = false;
            attacker->update_stats_ui();
        }
        say(QStringLiteral("[Frostbite] ") + attacker->card_name + QStringLiteral(" is frozen and skips their attack!")
                + (held ? QStringLiteral(" (Absolute Zero prevents thaw!)") : QString()),
            Channel::Both);
        co_await _shiver_frozen(attacker);
        if (!self || stale(gen))
            co_return false;
        advance_turn();
        co_await pause(0.8, true, "frozen_skip");
        co_return self && !stale(gen);
    }

    // 6. Oil spill: each opponent unit rolls its miss once per combat.
    if (gm->oil_spill_active && !is_player_turn_to_attack && !attacker->has_marker(QStringLiteral("oil_spill_checked"))) {
        attacker->set_marker(QStringLiteral("oil_spill_checked"));
        if (gm->world()->rng.randf() < 0.5) {
            say(QStringLiteral("[Oil Spill] ") + attacker->card_name + QStringLiteral(" slips and misses!"), Channel::Both);
            advance_turn();
            co_await pause(0.8, true, "oil_spill_miss");
            co_return self && !stale(gen);
        }
    }

    // 7, 8.
    QPointer<MinionCard> target = get_valid_target(defending_board);
    _trigger_pre_attack(attacker, target, attacking_board, defending_board);

    // 9. No swing when the pre-attack effects left either side dead.
    if (!attacker || !target || attacker->current_health <= 0 || target->current_health <= 0) {
        remove_dead_units(human_board);
        remove_dead_units(enemy_board);
        advance_turn();
        co_await pause(0.9, true, "no_swing");
        co_return self && !stale(gen);
    }

    // 10.
    say(
        [&]() -> QString {
            return QStringLiteral("[") + (is_player_turn_to_attack ? QStringLiteral("YOUR") : QStringLiteral("ENEMY"))
                   + QStringLiteral("] ") + attacker->card_name + QStringLiteral(" (") + stats(attacker)
                   + QStringLiteral(") attacks ") + target->card_name + QStringLiteral(" (") + stats(target)
                   + QStringLiteral(")");
        },
        Channel::Both);

    // 11. The lunge: aim, squash, unsquash, move, hold (0.98 s in all).
    view()->play_lunge(attacker, target, gm->battle_speed);
    co_await pause(0.4, true, "lunge_aim");
    if (!self || stale(gen))
        co_return false;
    co_await pause(0.08, true, "lunge_squash");
    co_await pause(0.05, true, "lunge_unsquash");
    co_await pause(0.3, true, "lunge_move");
    co_await pause(0.15, true, "lunge_hold");
    if (!self || stale(gen) || !attacker || !target)
        co_return false;

    // 12.
    co_await _resolve_impact(attacker, target, attacking_board, defending_board);
    if (!self || stale(gen) || !attacker || !target)
        co_return false;

    // 13. The return.
    view()->play_return(attacker, gm->battle_speed);
    co_await pause(0.3, true, "return");
    if (!self || stale(gen) || !attacker || !target)
        co_return false;

    // 14.
    say(
        [&]() -> QString {
            return QStringLiteral("  -> ") + attacker->card_name + QStringLiteral(": ") + hp_or_dead(attacker)
                   + QStringLiteral(" HP | ") + target->card_name + QStringLiteral(": ") + hp_or_dead(target)
                   + QStringLiteral(" HP");
        },
        Channel::Log);

    // 15.
    co_await _trigger_post_attack(attacker, target, attacking_board, defending_board);
    if (!self || stale(gen))
        co_return false;

    // 16, 17.
    remove_dead_units(human_board);
    remove_dead_units(enemy_board);
    advance_turn();
    co_await pause(0.5, true, "step_end");
    co_return self && !stale(gen);
}

QCoro::Task<> CombatEngine::_resolve_impact(MinionCard* attacker_, MinionCard* target_, Zone* attacking_board,
                                            Zone* defending_board)
{
    QPointer<CombatEngine> self(this);
    const quint64 gen = _generation;
    QPointer<MinionCard> attacker = attacker_;
    QPointer<MinionCard> target = target_;
    World* w = gm->world();

    // The damage modifiers, in order.
    int a = attacker->current_attack;
    int d = target->current_attack;
    const QString& A = attacker->card_name;
    const QString& T = target->card_name;
    const QString& aid = attacker->card_id;
    const QString& tid = target->card_id;
    if (aid == QStringLiteral("glacier_010") && target->is_frostbitten) {
        a *= 2;
        say(QStringLiteral("[Thaw] ") + A + QStringLiteral(" deals DOUBLE damage to frozen ") + T + QStringLiteral("!"),
            Channel::Log);
    }
    if (aid == QStringLiteral("glacier_005") && target->is_frostbitten) {
        d = std::max(0, d - 1);
        say(QStringLiteral("[Thaw] ") + A + QStringLiteral(" shrugs off 1 damage from frozen ") + T + QStringLiteral("!"),
            Channel::Log);
    }
    if (tid == QStringLiteral("swarm_004")) {
        a = std::max(0, a - 1);
        say(QStringLiteral("[Hive] ") + T + QStringLiteral(" deflects 1 damage!"), Channel::Log);
    }
    if (aid == QStringLiteral("swarm_004")) {
        d = std::max(0, d - 1);
        say(QStringLiteral("[Hive] ") + A + QStringLiteral(" deflects 1 damage!"), Channel::Log);
    }
    if (aid == QStringLiteral("glacier_013") && target->is_frostbitten) {
        d = 1;
        say(QStringLiteral("[Thaw] ") + A + QStringLiteral(" shrugs off frozen ") + T + QStringLiteral("! Only 1 damage!"),
            Channel::Log);
    }
    if (const int r = target->damage_reduction; r > 0) {
        a = std::max(0, a - r);
        say(QStringLiteral("[Aura] ") + T + QStringLiteral(" reduces damage by ") + QString::number(r) + QStringLiteral("!"),
            Channel::Log);
    }
    if (const int r = attacker->damage_reduction; r > 0) {
        d = std::max(0, d - r);
        say(QStringLiteral("[Aura] ") + A + QStringLiteral(" reduces damage by ") + QString::number(r) + QStringLiteral("!"),
            Channel::Log);
    }

    // 1, 2. The exchange.
    say(
        [&]() -> QString {
            return QStringLiteral("  deals ") + QString::number(a) + QStringLiteral(" dmg, takes ") + QString::number(d)
                   + QStringLiteral(" dmg");
        },
        Channel::Log);
    last_atk_dmg = a;
    last_def_dmg = d;
    target_had_plating_before = target->has_plating;
    attacker_had_plating_before = attacker->has_plating;
    target->take_damage(a);
    attacker->take_damage(d);

    // 3-5. Sound, hit-stop, shake.
    ovn::play_sfx(a >= 10 ? QStringLiteral("hit_heavy") : QStringLiteral("hit_light"));
    ovn::play_sfx(QStringLiteral("combat_slash"), -8.0);
    if (a + d >= 5) {
        Pacer::TimeScaleGuard slow(w->pacer, 0.1);
        view()->time_scale_changed(0.1);
        co_await pause(0.04, false, "hit_stop");
        if (self)
            view()->time_scale_changed(1.0);
        if (!self || stale(gen))
            co_return;
    }
    w->match->apply_damage_trauma(a + d);

    // 6, 7.
    if (attacker && target)
        view()->play_impact(attacker, target, a, d);
    co_await pause(0.45, true, "after_hit");
    if (!self || stale(gen) || !attacker || !target)
        co_return;
    view()->restore_card_alphas();

    // Cleave: both neighbours of the target take the main hit's damage.
    if (attacker->has_cleave && attacker->current_health > 0) {
        co_await pause(0.4, true, "cleave");
        if (!self || stale(gen) || !attacker || !target)
            co_return;
        const int at = defending_board->index_of(target);
        QPointer<MinionCard> sides[2] = {qobject_cast<MinionCard*>(defending_board->at(at - 1)),
                                         qobject_cast<MinionCard*>(defending_board->at(at + 1))};
        for (const QPointer<MinionCard>& n : sides) {
            if (!n || n == target || n->current_health <= 0)
                continue;
            n->take_damage(a);
            ovn::play_sfx(QStringLiteral("cleave_slash"));
            gm->_spawn_floating_text(n, QStringLiteral("CLEAVE"), QStringLiteral("#B06A3A"));
            say(QStringLiteral("[Cleave] ") + attacker->card_name + QStringLiteral(" cleaves ") + n->card_name
                    + QStringLiteral(" for ") + QString::number(a) + QStringLiteral("!"),
                Channel::Log);
            co_await pause(0.3, true, "cleave_hit");
            if (!self || stale(gen) || !attacker || !target)
                co_return;
        }
    }

    // Poison: a touch kills, unless that very exchange took the Plating.
    bool killed_by_poison = false;
    if (attacker->has_poison && target->current_health > 0) {
        co_await pause(0.4, true, "poison");
        if (!self || stale(gen) || !attacker || !target)
            co_return;
        if (target_had_plating_before && !target->has_plating) {
            ovn::play_sfx(QStringLiteral("plating_clang"));
            say(QStringLiteral("[Poison] ") + attacker->card_name + QStringLiteral("'s Poison is absorbed by ")
                    + target->card_name + QStringLiteral("'s Plating! Both consumed!"),
                Channel::Both);
        } else {
            ovn::play_sfx(QStringLiteral("poison_sizzle"));
            say(QStringLiteral("[Poison] ") + attacker->card_name + QStringLiteral(" poisons ") + target->card_name
                    + QStringLiteral("! Instant kill! (Poison consumed)"),
                Channel::Both);
            target->death_cause = QStringLiteral("poison");
            target->current_health = 0;
            target->spawn_damage_number(0, QStringLiteral("poison_kill"));
            target->update_stats_ui();
            killed_by_poison = true;
        }
        attacker->has_poison = false;
        attacker->update_stats_ui();
    }
    if (target->has_poison && attacker->current_health > 0) {
        if (!killed_by_poison) {
            co_await pause(0.4, true, "poison");
            if (!self || stale(gen) || !attacker || !target)
                co_return;
        }
        if (attacker_had_plating_before && !attacker->has_plating) {
            say(QStringLiteral("[Poison] ") + target->card_name + QStringLiteral("'s Poison is absorbed by ")
                    + attacker->card_name + QStringLiteral("'s Plating! Both consumed!"),
                Channel::Both);
        } else {
            say(QStringLiteral("[Poison] ") + target->card_name + QStringLiteral(" poisons ") + attacker->card_name
                    + QStringLiteral("! Instant kill! (Poison consumed)"),
                Channel::Both);
            attacker->death_cause = QStringLiteral("poison");
            attacker->current_health = 0;
            attacker->spawn_damage_number(0, QStringLiteral("poison_kill"));
            attacker->update_stats_ui();
        }
        target->has_poison = false;
        target->update_stats_ui();
    }

    // The impact reactions of single cards.
    combat_abilities::AttackContext ctx{this, attacker, target, attacking_board, defending_board,
                                        is_human_board(attacking_board)};
    if (combat_abilities::has_impact_reactions(ctx))
        co_await combat_abilities::run_impact_reactions(ctx);
}

void CombatEngine::_trigger_pre_attack(MinionCard* attacker, MinionCard* target, Zone* attacking_board,
                                       Zone* defending_board)
{
    combat_abilities::run_pre_attack({this, attacker, target, attacking_board, defending_board,
                                      is_human_board(attacking_board)});
}

QCoro::Task<> CombatEngine::_overdrive(MinionCard* unit_, bool lost_plating)
{
    QPointer<CombatEngine> self(this);
    const quint64 gen = _generation;
    QPointer<MinionCard> unit = unit_;
    gm->_spawn_floating_text(unit, lost_plating ? QStringLiteral("PLATING LOST!") : QStringLiteral("HIT!"),
                             QStringLiteral("#FF991A"));
    co_await pause(0.4, true, "overdrive_charge");
    if (!self || stale(gen) || !unit)
        co_return;
    ovn::play_sfx(QStringLiteral("overdrive_charge"));
    gm->_spawn_floating_text(unit, QStringLiteral("OVERDRIVE"), QStringLiteral("#FF991A"));
    unit->execute_overdrive();
    _auras_dirty = true;
    co_await pause(0.4, true, "overdrive");
}

QCoro::Task<> CombatEngine::_trigger_post_attack(MinionCard* attacker_, MinionCard* target_, Zone* attacking_board,
                                                 Zone* defending_board)
{
    QPointer<CombatEngine> self(this);
    const quint64 gen = _generation;
    QPointer<MinionCard> attacker = attacker_;
    QPointer<MinionCard> target = target_;

    // Overdrive: the attacker first, then the target; a unit that took a
    // main hit above 0 or lost its Plating in this exchange.
    struct Side
    {
        QPointer<MinionCard> unit;
        int hit;
        bool had_plating;
    };
    const Side sides[2] = {{attacker, last_def_dmg, attacker_had_plating_before},
                           {target, last_atk_dmg, target_had_plating_before}};
    for (const Side& s : sides) {
        if (!s.unit || s.unit->current_health <= 0 || !s.unit->has_keyword(kOverdrive))
            continue;
        const bool lost_plating = s.had_plating && !s.unit->has_plating;
        if (s.hit <= 0 && !lost_plating)
            continue;
        co_await _overdrive(s.unit, lost_plating);
        if (!self || stale(gen))
            co_return;
    }
    if (!attacker || !target)
        co_return;
    combat_abilities::run_post_attack({this, attacker, target, attacking_board, defending_board,
                                       is_human_board(attacking_board)});
}

void CombatEngine::_on_frostbite_applied(Zone* board) { combat_abilities::glacier_016_pulse(board); }

// ---- Deaths and tokens -------------------------------------------------------

void CombatEngine::remove_dead_units(Zone* board)
{
    if (!board)
        return;
    Zone* other = enemy_board_of(board);
    // The dead, right to left. A death's effects only add units at or right
    // of the dying unit, or at the right end, so the units still to visit
    // keep their places; each is taken off by identity all the same.
    MinionCard* dead[16];
    int n = 0;
    const QList<Card*>& cards = board->cards();
    for (qsizetype i = cards.size() - 1; i >= 0 && n < 16; --i)
        if (cards.at(i)->is_unit() && static_cast<MinionCard*>(cards.at(i))->current_health <= 0)
            dead[n++] = static_cast<MinionCard*>(cards.at(i));

    for (int k = 0; k < n; ++k) {
        MinionCard* u = dead[k];
        if (!board->contains(u) || u->current_health > 0)
            continue;
        say([&]() -> QString { return u->card_name + QStringLiteral(" was destroyed!"); }, Channel::Both);
        emit gm->world()->bus->unit_died(u);
        ovn::play_sfx(QStringLiteral("death"));
        _trigger_death_reactions(u, board, other);
        const bool hatch = u->has_keyword(kHatch);
        if (hatch || u->has_keyword(kLastStand)) {
            if (hatch)
                ovn::play_sfx(QStringLiteral("hatch_crack"));
            const int at = board->index_of(u);
            trigger_deathrattle(u, board, at);
            if (hatch) {
                bool queen = false;
                for (Card* c : board->cards())
                    queen = queen
                            || (c->is_unit() && c != u && static_cast<MinionCard*>(c)->card_id == QStringLiteral("swarm_016")
                                && static_cast<MinionCard*>(c)->current_health > 0);
                if (queen) {
                    say(QStringLiteral("[Queen] Hatch triggers again!"), Channel::Log);
                    trigger_deathrattle(u, board, at);
                }
            }
        }
        // Off the board; it lingers on screen for its death animation and is
        // freed at the end of the combat (or with the engine). The dying list
        // owns it: taking a parent here would only send child events twice.
        const int at = board->index_of(u);
        board->take(u);
        _dying.append(u);
        view()->animate_death(u, board, at);
        _auras_dirty = true;
    }
    // Both boards, the human's first. Recalculating is idempotent, so it is
    // skipped while nothing that auras read has changed since the last run.
    if (_auras_dirty) {
        _auras_dirty = false;
        recalculate_auras(gm->player_board);
        recalculate_auras(gm->opponent_board);
    }
    // The row captions follow the boards (after the auras, whose loss
    // must not be taken unguarded).
    if (n > 0)
        gm->update_ui();
}

void CombatEngine::_trigger_death_reactions(MinionCard* dead, Zone* board, Zone* other_board)
{
    if (is_human_board(board) && first_friendly_death.isEmpty())
        first_friendly_death = dead->original_data;
    combat_abilities::run_death_reactions(this, dead, board, other_board);
}

void CombatEngine::trigger_deathrattle(MinionCard* unit, Zone* board, int index)
{
    combat_abilities::run_deathrattle(this, unit, board, index);
}

MinionCard* CombatEngine::spawn_token(const QString& token_id, Zone* board, int index)
{
    if (!board || living_count(board) >= MAX_BOARD_UNITS)
        return nullptr;
    World* w = gm->world();
    const CardRecord data = w->database->get_token_by_id(token_id);
    if (data.isEmpty()) {
        w->log.error(QStringLiteral("Token not found: ") + token_id);
        return nullptr;
    }
    auto* token = new MinionCard;
    // A position past the end appends: a token "just right of" the last unit
    // really stands right of it.
    board->insert(token, std::clamp(index, 0, board->size()));
    token->setup_from_data(data);
    scale_new_card(gm, token);
    emit w->bus->token_spawned(token);
    combat_abilities::run_summon_reactions(this, token, board);
    recalculate_auras(board);
    gm->update_ui();
    view()->token_pop_in(token);
    return token;
}

MinionCard* CombatEngine::_add_unit_at_end(const CardRecord& data, Zone* board)
{
    if (!board || board->size() >= MAX_BOARD_UNITS || data.isEmpty())
        return nullptr;
    _auras_dirty = true;
    return gm->spawn_card_in_container(data, board);
}

// ---- End of the combat ---------------------------------------------------------

QCoro::Task<> CombatEngine::end_combat_phase()
{
    // Online the server has settled the fight; its driver shows the result.
    if (gm->is_online) {
        if (gm->online_bridge && gm->online_bridge->combat_in_progress)
            gm->online_bridge->end_online_combat();
        co_return;
    }
    QPointer<CombatEngine> self(this);
    const quint64 gen = _generation;
    World* w = gm->world();
    MatchManager* mm = w->match;
    PlayerState* human = mm->get_human();
    PlayerState* opponent = _human_opponent();
    const QString round = QString::number(mm->current_round);

    // 3. The result counts living units: a unit left at 0 health by a death
    // effect of the other board has lost its fight.
    const int mine = living_count(gm->player_board);
    const int theirs = living_count(gm->opponent_board);
    QString result;
    int damage = 0;
    if (mine > 0 && theirs == 0) {
        result = QStringLiteral("win");
        damage = std::max(1, living_tier_sum(gm->player_board));
        if (opponent)
            opponent->take_damage(damage);
        mm->record_human_result(QStringLiteral("W"));
        say(QStringLiteral("--- YOU WIN ROUND ") + round + QStringLiteral("! Dealt ") + QString::number(damage)
                + QStringLiteral(" damage. ---"),
            Channel::Both);
    } else if (mine == 0 && theirs > 0) {
        result = QStringLiteral("loss");
        damage = std::max(1, living_tier_sum(gm->opponent_board));
        if (human)
            human->take_damage(damage);
        mm->record_human_result(QStringLiteral("L"));
        say(QStringLiteral("--- YOU LOSE ROUND ") + round + QStringLiteral("! Took ") + QString::number(damage)
                + QStringLiteral(" damage. Health: ") + QString::number(human ? human->health : 0)
                + QStringLiteral(" ---"),
            Channel::Both);
    } else {
        result = QStringLiteral("draw");
        mm->record_human_result(QStringLiteral("D"));
        say(QStringLiteral("--- ROUND ") + round + QStringLiteral(" DRAW ---"), Channel::Both);
    }
    last_result = result;
    last_damage = damage;
    // A unit an AI summoned for one fight leaves its board once that fight is
    // over, as it does after the fights between two AI players.
    if (opponent)
        AIController::clear_temporary_units(*opponent);

    // 4, 5. Sound and the result card (2.0 s held, 2.6 s with its fades).
    if (result == QStringLiteral("win")) {
        ovn::play_sfx(QStringLiteral("round_win"));
        view()->show_combat_overlay(QStringLiteral("VICTORY"), QStringLiteral("Dealt ") + QString::number(damage)
                                                                     + QStringLiteral(" damage"),
                                    QStringLiteral("#FFD94D"), 2.0);
    } else if (result == QStringLiteral("loss")) {
        ovn::play_sfx(QStringLiteral("round_loss"));
        view()->show_combat_overlay(QStringLiteral("DEFEAT"), QStringLiteral("Took ") + QString::number(damage)
                                                                    + QStringLiteral(" damage"),
                                    QStringLiteral("#FF4D40"), 2.0);
    } else {
        view()->show_combat_overlay(QStringLiteral("DRAW"), QStringLiteral("No damage dealt"), QStringLiteral("#B3B3B3"),
                                    2.0);
    }
    co_await pause(2.6, false, "result_overlay");
    if (!self || stale(gen))
        co_return;

    // 6, 7.
    emit w->bus->combat_ended(result);
    mm->check_eliminations();

    // 8. The human is out: the AI-only rounds or the final standings.
    if (human && !human->is_alive) {
        say(QStringLiteral("=== ELIMINATED === Placement: ") + QString::number(human->placement), Channel::Both);
        w->save->record_run_result(false, mm->current_round);
        if (mm->is_game_over()) {
            if (PlayerState* winner = mm->get_winner())
                say(QStringLiteral("=== ") + winner->player_name + QStringLiteral(" WINS! ==="), Channel::Log);
            gm->show_game_over_with_standings();
        } else {
            gm->start_post_elimination_simulation();
        }
        co_return;
    }

    // 9. The human is the last one standing.
    if (mm->is_game_over()) {
        say(QStringLiteral("=== YOU WIN! 1st Place! ==="), Channel::Both);
        w->save->record_run_result(true, mm->current_round);
        emit w->bus->game_won(1);
        gm->show_game_over();
        co_return;
    }

    // 10. Survivors' snapshots take their permanent gains.
    for (MinionCard* u : units_of(gm->player_board)) {
        if (u->is_temporary || u->_snapshot_index < 0 || u->_snapshot_index >= player_board_snapshot.size())
            continue;
        if (u->current_health > 0) {
            player_board_snapshot[u->_snapshot_index] = u->get_combat_snapshot();
        } else {
            CardRecord& entry = player_board_snapshot[u->_snapshot_index];
            entry.insert(QStringLiteral("attack"), u->base_attack);
            entry.insert(QStringLiteral("health"), std::max(1, u->base_health));
            entry.insert(QStringLiteral("keywords"), QVariant(u->keywords));
        }
    }

    // 11. Every unit of the fight goes.
    gm->player_board->clear();
    gm->opponent_board->clear();
    _free_dying();
    co_await pause(1.0 / 60.0, false, "frame");
    if (!self || stale(gen))
        co_return;

    // 12. The human's board comes back from its snapshot.
    for (CardRecord& entry : player_board_snapshot) {
        entry.insert(QStringLiteral("health"), std::max(1, rec::get_int(entry, QStringLiteral("health"), 1)));
        entry.insert(QStringLiteral("attack"), std::max(0, rec::get_int(entry, QStringLiteral("attack"), 0)));
        gm->spawn_card_in_container(entry, gm->player_board);
    }
    const combat_abilities::Units rebuilt = units_of(gm->player_board);
    say(QStringLiteral("[Snapshot] Restored ") + QString::number(rebuilt.size()) + QStringLiteral(" units"),
        Channel::Stdout);
    if (!rebuilt.isEmpty()) {
        QStringList parts;
        for (MinionCard* u : rebuilt)
            parts.append(u->card_name + QLatin1Char(' ') + stats(u));
        say(QStringLiteral("[Board] ") + QString::number(rebuilt.size()) + QStringLiteral(" units: ")
                + parts.join(QStringLiteral(" | ")),
            Channel::Log);
    }

    // 13.
    gm->start_shop_phase_after_combat();
}
