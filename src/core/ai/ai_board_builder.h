#pragma once
// Record edits the AI's board building shares with its turn. An AI player has
// no unit cards outside a fight: its card effects, brews and spells change
// the `attack`, `health` and `keywords` of its own record copies, for good.
//
// Cards the AI gets without taking a copy from the shared pool (a triple
// merge, the dealer's replacement, a discovered unit, a summoned token) carry
// `_outside_pool`, so selling or replacing them never puts a copy into the
// pool that never left it. Summoned tokens also carry `is_temporary` and
// leave the board after the next fight.

#include "core/cards/card_record.h"

class MatchManager;

namespace ai {

void add_stats(CardRecord& r, int atk, int hp);
void add_keyword(CardRecord& r, const QString& kw);

void mark_outside_pool(CardRecord& r);
bool is_outside_pool(const CardRecord& r);
// Gives a copy that came from the shared pool back to it; cards made
// outside the pool are simply dropped.
void return_copy(MatchManager& match, const CardRecord& r);

} // namespace ai
