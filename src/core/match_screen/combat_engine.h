#pragma once
// The combat engine: the human's fight against the paired board, with every
// keyword and card effect, deaths, damage to the loser and the start of the
// next shop phase.
//
// The fight is one chain of coroutines on the pacer. In the program every
// pause is a timer; with an instant pacer (tests, benchmarks) the whole fight
// runs inside `start_combat_phase()`. After every wait the chain checks that
// the engine still exists and that no newer combat has started, so a closed
// screen or a cancelled fight never touches freed cards.

#include "core/cards/card_record.h"

#include <QHash>
#include <QList>
#include <QVariantList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <span>
#include <qcoro/qcorotask.h>

class GameManager;
class MatchPresenter;
class MinionCard;
class Zone;

class CombatEngine : public QObject
{
    Q_OBJECT
public:
    explicit CombatEngine(GameManager* gm);
    ~CombatEngine() override;

    GameManager* gm;

    static constexpr int MAX_COMBAT_ITERATIONS = 200;
    static constexpr int MAX_BOARD_UNITS = 7;

    // Turn state.
    bool is_player_turn_to_attack = true;
    int current_attacker_index = 0;
    int combat_iteration = 0;
    // The human's non-temporary units before the fight; the board is
    // rebuilt from it afterwards.
    CardList player_board_snapshot;
    // The latest exchange.
    int last_atk_dmg = 0;
    int last_def_dmg = 0;
    bool target_had_plating_before = false;
    bool attacker_had_plating_before = false;
    // The first unit of the human's board to die in the attack phase.
    CardRecord first_friendly_death;
    // The replay player's: the server's unit id to the card it names. Kept
    // for units that died and were freed, so every lookup checks the card.
    QHash<QString, QPointer<MinionCard>> _uid_map;

    // The result of the latest combat ("win", "loss", "draw"); empty before.
    QString last_result;
    int last_damage = 0;

    // Starts the offline fight of this shop phase (the ready countdown calls
    // it at 0); the sequence runs on by itself and ends in the next shop
    // phase, the AI-only rounds or the end of the match.
    void start_combat_phase();
    // Replaces the opponent zone's units with the human's opponent's board.
    void _populate_opponent_from_pairing();
    // The surge phase, plague and the "COMBAT PHASE" title, then the attack
    // loop and the end of the combat. Runs on by itself.
    void trigger_all_surges();
    // True while a fight sequence is suspended in a wait.
    bool is_running() const;

    // One attack step; false once the combat has ended.
    QCoro::Task<bool> execute_next_attack();
    void advance_turn();
    MinionCard* get_valid_target(Zone* defending_board);
    QCoro::Task<> _resolve_impact(MinionCard* attacker, MinionCard* target, Zone* attacking_board,
                                  Zone* defending_board);

    // Card effects of the attack (tables under core/abilities/).
    void _trigger_pre_attack(MinionCard* attacker, MinionCard* target, Zone* attacking_board,
                             Zone* defending_board);
    QCoro::Task<> _trigger_post_attack(MinionCard* attacker, MinionCard* target, Zone* attacking_board,
                                       Zone* defending_board);
    void _on_frostbite_applied(Zone* board);

    // Deaths and tokens.
    void remove_dead_units(Zone* board);
    void _trigger_death_reactions(MinionCard* dead, Zone* board, Zone* other_board);
    void trigger_deathrattle(MinionCard* unit, Zone* board, int index);
    MinionCard* spawn_token(const QString& token_id, Zone* board, int index);
    // Adds a unit (not a token) at the right end of a board: no summon reactions.
    MinionCard* _add_unit_at_end(const CardRecord& data, Zone* board);

    QCoro::Task<> end_combat_phase();

    // --- the server's combat, replayed (online) ---
    // Plays the server's event list on the two boards; runs on by itself
    // and ends with end_combat_phase, unless the online driver's combat was
    // settled meanwhile (a catch-up), which stops it at its next step.
    void play_replay(const QVariantList& events, Zone* my_board, Zone* their_board);
    // Online, and the online driver no longer shows a combat.
    bool _online_combat_cancelled() const;
    // Runs once at the next wait of the fight (the online driver refreshes
    // its snapshots there); cleared by it.
    std::function<void()> on_first_wait;
    // A unit the replay can reach: its card exists and stands on a board or
    // lies in its death animation.
    bool _replay_on_screen(const MinionCard* unit) const;
    MinionCard* _replay_unit(const QVariantMap& event, const QString& key) const;

    // The other board of a fight (null for a zone that is neither).
    Zone* enemy_board_of(const Zone* board) const;
    bool is_human_board(const Zone* board) const;
    // Recalculates a board's auras; a living unit never drops below 1 health
    // because an aura bonus went away.
    void recalculate_auras(Zone* board);
    // A uniformly chosen unit, null for an empty list.
    MinionCard* random_unit(std::span<MinionCard* const> units);

    MatchPresenter* view() const;
    // A wait on the pacer. An instant pacer that keeps no record has nothing
    // to wait for or write down, so the wait is skipped outright.
    class Pause
    {
    public:
        Pause() = default;
        explicit Pause(QCoro::Task<> task) : _task(std::move(task)) {}
        bool await_ready() const noexcept { return !_task || _task->isReady(); }
        void await_suspend(std::coroutine_handle<> waiting)
        {
            _then.emplace(_task->then([waiting]() { waiting.resume(); }));
        }
        void await_resume() const noexcept {}

    private:
        std::optional<QCoro::Task<>> _task;
        std::optional<QCoro::Task<>> _then;
    };
    Pause pause(double seconds, bool scaled, const char* tag);
    // Frees the units taken off the boards in this fight (their death
    // animations are over by the end of the combat).
    void _free_dying();

private:
    QCoro::Task<> _run_replay(QVariantList events, Zone* mine, Zone* theirs, quint64 generation);
    QCoro::Task<> _replay_attack(const QVariantList& events, qsizetype at, MinionCard* attacker, MinionCard* defender);
    void _replay_status_event(const QString& type, const QVariantMap& event, bool in_combat_phase);
    void _replay_spawn(const QVariantMap& event, Zone* mine, Zone* theirs);
    void _replay_death(MinionCard* unit);
    std::optional<QCoro::Task<>> _replay_task;
    QCoro::Task<> _run_start_sequence(quint64 generation);
    QCoro::Task<> _run_fight(quint64 generation);
    QCoro::Task<> _shiver_frozen(MinionCard* attacker);
    QCoro::Task<> _overdrive(MinionCard* unit, bool lost_plating);
    // A newer combat started, or (online) the driver settled this one.
    bool stale(quint64 generation) const { return generation != _generation || _online_combat_cancelled(); }
    // The brews the units of a board make at combat start.
    CardList _brews_for_board(const Zone* board) const;
    struct PlayerState* _human_opponent() const;

    quint64 _generation = 0;
    // Something auras read (the units on a board, their abilities) changed.
    bool _auras_dirty = true;
    std::optional<QCoro::Task<>> _start_task;
    std::optional<QCoro::Task<>> _fight_task;
    int _running = 0;
    // Units taken off the boards for their death animation, freed at the end.
    QList<QPointer<MinionCard>> _dying;
    friend struct RunningGuard;
};
