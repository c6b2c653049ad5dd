#pragma once
// One AI player's whole shop turn, driven by its personality. Synchronous
// and headless: it works on its PlayerState records alone (no unit cards, no
// screen, no waiting) and writes one "[AI] " line to the combat log.
//
// The operations are split by concern:
//   ai_controller.cpp    the turn and its economy (upgrade, sell, shop, buy,
//                        roll, freeze, the log line)
//   ai_board_builder.cpp deploying, triple merges, card effects, brews,
//                        spells and the board order
//   ai_scoring.cpp       the scores every decision rests on
//   ai_turn.cpp          the board and hand of one turn with the facts of
//                        their units, read once per turn
// The steps below each run on the player as it stands; do_shop_turn runs the
// same steps (ai_turn.h) on one ai::TurnState from start to end.
// Everything the AI remembers between rounds lives in its PlayerState.

#include "core/cards/card_record.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

struct PlayerState;
class MatchManager;

// A brew as the AI uses it: a plain stat change, optionally with Plating.
struct AiBrew
{
    int atk = 0;
    int hp = 0;
    bool plating = false;
    bool operator==(const AiBrew&) const = default;
};

class AIController
{
public:
    enum class GamePhase { Early, Mid, Late };

    // The whole turn; `start_round` of the match calls it once per round for
    // every living AI player.
    static void do_shop_turn(PlayerState& player, int round_number, MatchManager& match);

    // Units an AI spell summoned for one fight leave the board after it.
    // The end of every fight an AI board took part in calls this.
    static void clear_temporary_units(PlayerState& player);

    // ---- The turn (ai_controller.cpp) ----
    static GamePhase _get_game_phase(int round_number);
    static void _adjust_for_losses(PlayerState& player, int round_number);
    static void _try_upgrade(PlayerState& player, int round_number);
    static void _sell_weak_cards(PlayerState& player, int round_number, MatchManager& match);
    static void _generate_and_buy_shop(PlayerState& player, MatchManager& match);
    static void _generate_shop(PlayerState& player, MatchManager& match);
    static void _evaluate_and_buy_shop(PlayerState& player, MatchManager& match);
    // Index in the shop of the first unit of which the AI already holds two
    // or more copies; -1 when there is none.
    static int _find_triple_target(const PlayerState& player);
    static void _sell_and_upgrade_board(PlayerState& player, MatchManager& match);
    static void _roll_and_buy(PlayerState& player, MatchManager& match);
    static void _check_freeze(PlayerState& player);
    static void _emit_ai_log(const PlayerState& player, int round_number, int start_scrap);
    // The text of the turn's log line.
    static QString _ai_log_line(const PlayerState& player, int round_number, int start_scrap);

    // ---- Board building (ai_board_builder.cpp) ----
    static void _deploy_hand(PlayerState& player, MatchManager& match);
    static void _try_merge_triples(PlayerState& player);
    static void _apply_deployment_effects(PlayerState& player, const CardRecord& deployed);
    static void _optimize_board(PlayerState& player, MatchManager& match);
    static void _apply_end_of_turn_effects(PlayerState& player);
    static void _apply_spells(PlayerState& player, MatchManager& match);
    // Index of the best spell target on the board; -1 for an empty board.
    static int _get_best_board_unit(const PlayerState& player, const QString& faction = {});
    static void _position_board(PlayerState& player);
    static void _auto_apply_brew(const AiBrew& brew, PlayerState& player, bool double_brew = false);
    static AiBrew _random_brew_stats();

    // ---- Scoring (ai_scoring.cpp) ----
    static QStringList _get_effective_preferred(const PlayerState& player, const MatchManager& match);
    static QString _get_dominant_faction(const PlayerState& player, const MatchManager& match);
    static int _card_power_weighted(const CardRecord& card, const QString& dominant,
                                    const QVariantMap& personality);
    static int _archetype_bonus(const CardRecord& card, const QString& archetype);
    static int _board_synergy_bonus(const CardRecord& card, const PlayerState& player);
    static int _card_score_contextual(const CardRecord& card, const PlayerState& player,
                                      const MatchManager& match);
    static double _avg_board_power(const PlayerState& player, const MatchManager& match);
    static int _score_spell(const CardRecord& spell, const PlayerState& player);
    static bool _is_card_buffed(const CardRecord& card);
};
