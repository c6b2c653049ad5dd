#pragma once
// One AI player's whole shop turn, driven by its personality. Synchronous
// and headless: it works on its PlayerState alone and writes one "[AI] "
// line to the combat log.

struct PlayerState;
class MatchManager;

class AIController
{
public:
    static void do_shop_turn(PlayerState& player, int round_number, MatchManager& match);
};
