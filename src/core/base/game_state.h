#pragma once
// The phase of the match screen.
enum class GameState { SHOP_PHASE, COMBAT_PHASE };
