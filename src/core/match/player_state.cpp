/*
 * Applies damage, results and income to one player; death is only flagged here, and
 * MatchManager::check_eliminations gives the placement later.
 */
#include "core/match/player_state.h"

#include <algorithm>

const QMap<int, int> PlayerState::UPGRADE_BASE_COSTS = {{1, 5}, {2, 7}, {3, 8}, {4, 9}, {5, 11}};

void PlayerState::take_damage(int amount)
{
    health -= amount;
    if (health <= 0) {
        health = 0;
        is_alive = false;
    }
}

void PlayerState::record_result(const QString& result)
{
    match_history.append(result);
    while (match_history.size() > 3)
        match_history.removeFirst();
    if (result == QStringLiteral("W")) {
        ++total_wins;
        ++win_streak;
    } else {
        win_streak = 0;
    }
}

void PlayerState::give_income(int round_number)
{
    // Round 1 gives 3, round 8 and later 10. Unspent Scrap is replaced, not added to.
    max_scrap = std::min(2 + round_number, 10);
    current_scrap = max_scrap;
    if (workshop_level < 6)
        upgrade_cost = std::max(0, upgrade_cost - 1);
}
