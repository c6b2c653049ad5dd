#include "core/ai_controller.h"

#include "core/match_manager.h"
#include "core/player_state.h"

void AIController::do_shop_turn(PlayerState& player, int round_number, MatchManager& match)
{
    // The AI's shop turn is not played yet: the player keeps its board.
    Q_UNUSED(player);
    Q_UNUSED(round_number);
    Q_UNUSED(match);
}
