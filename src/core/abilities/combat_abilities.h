#pragma once
// The card effects of a fight, one table per file:
//   attack_pre_abilities.cpp     before the swing
//   attack_impact_abilities.cpp  inside the exchange, after Poison
//   attack_post_abilities.cpp    after the return and Overdrive
//   death_abilities.cpp          allies' death reactions, Last Stand and
//                                Hatch effects, summon reactions
// Each table is an ordered list of rows; every row whose condition holds
// fires, in the order of the list.

#include "core/cards/card_record.h"
#include "core/cards/minion_card.h"
#include "core/cards/zone.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVarLengthArray>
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
// True when some impact row would fire now. Most exchanges set off none,
// and they need not start the reactions at all.
bool has_impact_reactions(const AttackContext& ctx);
void run_post_attack(const AttackContext& ctx);
// The first glacier_016 of a board, from the left, grows when its side freezes a unit.
void glacier_016_pulse(Zone* board);

// Which of the tables above hold a row for a card id. A unit looks its
// hooks up once, when it is set up from its record (the one place a
// unit's id is set); the tables then pass over the units they hold nothing
// for without hashing or comparing ids at every attack, death and token.
enum Hook : quint32 {
    PreAttackAsAttacker = 1u << 0,
    PreAttackAsTarget = 1u << 1,
    PostAttackAsAttacker = 1u << 2,
    PostAttackAsTarget = 1u << 3,
    ReactsToDeath = 1u << 4,
    HasDeathrattle = 1u << 5,
    ReactsToSummon = 1u << 6,
};
quint32 hooks_for(const QString& card_id);
// Each table file adds the hooks of the ids it holds rows for.
using HookTable = QHash<QString, quint32>;
void add_pre_attack_hooks(HookTable& table);
void add_post_attack_hooks(HookTable& table);
void add_death_hooks(HookTable& table);

void run_death_reactions(CombatEngine* engine, MinionCard* dead, Zone* board, Zone* other_board);
void run_deathrattle(CombatEngine* engine, MinionCard* unit, Zone* board, int index);
void run_summon_reactions(CombatEngine* engine, MinionCard* token, Zone* board);

// A few units of one board, gathered on the stack: every attack, death and
// token of a fight makes such lists, and a board holds at most a handful.
using Units = QVarLengthArray<MinionCard*, 16>;

// The unit cards of a board, in order (a board holds only units in a fight).
inline Units units_of(const Zone* board)
{
    Units out;
    for (Card* c : board->cards())
        if (c->is_unit())
            out.append(static_cast<MinionCard*>(c));
    return out;
}

// Shared steps of the rows.
Units neighbours(Zone* board, const MinionCard* unit); // left first
void freeze(MinionCard* unit);
// A permanent loss of 1 attack (base and current, neither below 0).
void sap_attack(MinionCard* unit);

} // namespace combat_abilities
