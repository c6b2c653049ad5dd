#pragma once
// The card effects of a fight, one table per file:
//   attack_pre_abilities.cpp     before the swing
//   attack_impact_abilities.cpp  inside the exchange, after Poison
//   attack_post_abilities.cpp    after the return and Overdrive
//   death_abilities.cpp          allies' death reactions, Last Stand and
//                                Hatch effects, summon reactions
// Each table is an ordered list of rows; every row whose condition holds
// fires, in the order of the list.

#include "core/card_record.h"
#include "core/minion_card.h"
#include "core/zone.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

class CombatEngine;
class MinionCard;
class Zone;

namespace combat_abilities {

struct AttackContext
{
    CombatEngine* engine;
    MinionCard* attacker;
    MinionCard* target;
    Zone* attacking_board;
    Zone* defending_board;
    bool human_attacking;
};

void run_pre_attack(const AttackContext& ctx);
// May pause once (0.4 s, scaled) before the first pausing row acts.
QCoro::Task<> run_impact_reactions(AttackContext ctx);
void run_post_attack(const AttackContext& ctx);
// The first glacier_016 of a board, from the left, grows when its side freezes a unit.
void glacier_016_pulse(Zone* board);

void run_death_reactions(CombatEngine* engine, MinionCard* dead, Zone* board, Zone* other_board);
void run_deathrattle(CombatEngine* engine, MinionCard* unit, Zone* board, int index);
void run_summon_reactions(CombatEngine* engine, MinionCard* token, Zone* board);

// The unit cards of a board, in order (a board holds only units in a fight).
inline QList<MinionCard*> units_of(const Zone* board)
{
    QList<MinionCard*> out;
    out.reserve(board->size());
    for (Card* c : board->cards())
        if (c->is_unit())
            out.append(static_cast<MinionCard*>(c));
    return out;
}

// Shared steps of the rows.
QList<MinionCard*> neighbours(Zone* board, const MinionCard* unit); // left first
void freeze(MinionCard* unit);
// A permanent loss of 1 attack (base and current, neither below 0).
void sap_attack(MinionCard* unit);

} // namespace combat_abilities
