// Pre-attack effects: before the swing. The attack step then decides
// whether the swing still happens (a dead attacker or target does not swing).
#define QT_USE_QSTRINGBUILDER
#include "core/abilities/combat_abilities.h"

#include "core/match_screen/combat_engine.h"
#include "core/cards/minion_card.h"
#include "core/world.h"
#include "core/cards/zone.h"

namespace combat_abilities {

namespace {

using ovn::Channel;

// Comes first in the table, so the 3 damage lands before the attacker's own sting or snap.
void row_zap(const AttackContext& c) // volt_012 as target
{
    if (c.target->current_health <= 0)
        return;
    ovn::line(QStringLiteral("[Pre-Attack] ") + c.target->card_name + QStringLiteral(" zaps ") + c.attacker->card_name
                  + QStringLiteral(" for 3 before the hit!"),
              Channel::Both);
    c.attacker->take_damage(3);
}

void row_sting(const AttackContext& c) // swarm_010 as attacker
{
    ovn::line(QStringLiteral("[Pre-Attack] ") + c.attacker->card_name + QStringLiteral(" stings ") + c.target->card_name
                  + QStringLiteral(" for 1!"),
              Channel::Both);
    c.target->take_damage(1);
    // Health is read after the sting, so the hatch depends on the damage that really got through:
    // a target at 1 health that drops to 0 gives a Bound, one that keeps any health ends the row.
    if (c.target->current_health > 0)
        return;
    // The slot just right of the attacker, on its own board: an attacker at index 1 hatches at
    // index 2. A null result from spawn_token is reported as a full board.
    const int at = c.attacking_board->index_of(c.attacker) + 1;
    if (c.engine->spawn_token(QStringLiteral("token_004"), c.attacking_board, at))
        ovn::line(QStringLiteral("[Hatch] ") + c.attacker->card_name + QStringLiteral(" hatches a Bound from the kill!"),
                  Channel::Log);
    else
        ovn::line(QStringLiteral("[Hatch] ") + c.attacker->card_name
                      + QStringLiteral(" can't hatch a Bound from the kill — board full!"),
                  Channel::Log);
}

void row_snap(const AttackContext& c) // bloom_010 as attacker
{
    ovn::line(QStringLiteral("[Pre-Attack] ") + c.attacker->card_name + QStringLiteral(" snaps ") + c.target->card_name
                  + QStringLiteral(" for 2!"),
              Channel::Both);
    c.target->take_damage(2);
    if (c.target->current_health > 0)
        return;
    // The fallen target is still read here for its base stats and its name, so the card must
    // outlive the damage. A target with base 3/2 at 2 health dies to the snap and gives the
    // attacker +3/+2.
    c.attacker->buff(c.target->base_attack, c.target->base_health);
    ovn::line(QStringLiteral("[Pre-Attack] ") + c.attacker->card_name + QStringLiteral(" absorbs ") + c.target->card_name
                  + QStringLiteral("'s stats!"),
              Channel::Log);
}

void row_first_strike(const AttackContext& c) // neutral_009 as target
{
    // Earlier rows can already have killed this unit: a swarm_010 attacker stings a neutral_009 at
    // 1 health first, and the strike then does not happen.
    if (c.target->current_health <= 0)
        return;
    // Uses the current Attack, so buffs and saps on the target count, and keeps the value so that
    // the line and the damage agree.
    const int dmg = c.target->current_attack;
    ovn::line(QStringLiteral("[Pre-Attack] ") + c.target->card_name + QStringLiteral(" strikes ") + c.attacker->card_name
                  + QStringLiteral(" first for ") + QString::number(dmg) + QStringLiteral("!"),
              Channel::Both);
    c.attacker->take_damage(dmg);
}

void row_adjacent_strike(const AttackContext& c) // living amp_008 beside the attacker
{
    // Searches beside the attacker, not beside the target. With a living amp_008 on both sides the
    // target takes 1 damage twice, each with its own line.
    for (MinionCard* n : neighbours(c.attacking_board, c.attacker)) {
        if (n->card_id != QStringLiteral("amp_008") || n->current_health <= 0)
            continue;
        ovn::line(QStringLiteral("[Pre-Attack] ") + n->card_name + QStringLiteral(" strikes ") + c.target->card_name
                      + QStringLiteral(" for 1 (adjacent ally attacking)!"),
                  Channel::Log);
        c.target->take_damage(1);
    }
}

// Last in the table, yet still before the swing, so the raised Attack is already in place when the
// attack step goes on.
void row_sprint(const AttackContext& c) // volt_005 as attacker
{
    c.attacker->buff(2, 0);
    ovn::line(QStringLiteral("[Pre-Attack] ") + c.attacker->card_name + QStringLiteral(" sprints! +2 Attack permanently! (now ")
                  + QString::number(c.attacker->current_attack) + QStringLiteral(")"),
              Channel::Log);
}

// The last value names a row that belongs to neither fighter. The runner applies no card test to
// it, and the effect finds its own units.
enum class Who { Attacker, Target, AttackerNeighbours };

struct Row
{
    Who who;
    const char* card_id; // null: the row looks for its card itself
    void (*effect)(const AttackContext&);
};

// In order; every row that applies fires.
const Row kPreAttack[] = {
    {Who::Target, "volt_012", row_zap},
    {Who::Attacker, "swarm_010", row_sting},
    {Who::Attacker, "bloom_010", row_snap},
    {Who::Target, "neutral_009", row_first_strike},
    {Who::AttackerNeighbours, nullptr, row_adjacent_strike},
    {Who::Attacker, "volt_005", row_sprint},
};

// True when the row is the unit's own: its hooks say the table holds a row
// for it in that role, and this row names its id.
bool is_row_of(const MinionCard* u, Hook role, const char* card_id)
{
    return (u->fight_hooks() & role) && u->card_id == QLatin1String(card_id);
}

} // namespace

// Only rows tied to a fighter's id leave a bit. The neighbour row has no id to store under, so
// run_pre_attack has to be called even when neither fighter has a hook.
void add_pre_attack_hooks(HookTable& table)
{
    for (const Row& row : kPreAttack) {
        if (row.who == Who::Attacker)
            table[QLatin1String(row.card_id)] |= PreAttackAsAttacker;
        else if (row.who == Who::Target)
            table[QLatin1String(row.card_id)] |= PreAttackAsTarget;
    }
}

void run_pre_attack(const AttackContext& c)
{
    // The rows are not stopped by a death among the fighters; an effect that needs a living unit
    // tests for it itself.
    for (const Row& row : kPreAttack) {
        if (row.who == Who::Attacker && !is_row_of(c.attacker, PreAttackAsAttacker, row.card_id))
            continue;
        if (row.who == Who::Target && !is_row_of(c.target, PreAttackAsTarget, row.card_id))
            continue;
        row.effect(c);
    }
}

Units neighbours(Zone* board, const MinionCard* unit)
{
    Units out;
    if (!board)
        return out;
    const int at = board->index_of(unit);
    // Without this exit an absent unit, at index -1, would get the card in slot 0 as its right
    // neighbour.
    if (at < 0)
        return out;
    // For a unit in slot 0 the indexes are -1 and 1. The loop counts on at() giving null outside
    // the board, and the cast is valid because is_unit() was asked first.
    for (int i : {at - 1, at + 1})
        if (Card* n = board->at(i); n && n->is_unit())
            out.append(static_cast<MinionCard*>(n));
    return out;
}

// Changes the flag before the two refresh calls, so that both draw the frozen state.
void freeze(MinionCard* unit)
{
    unit->is_frostbitten = true;
    unit->update_stats_ui();
    unit->_apply_static_status_visuals();
}

// Base and current Attack are lowered separately and each stops at 0: base 4 with current 6
// becomes 3 and 5, base 0 with current 2 becomes 0 and 1. Lowering the base is what makes the loss
// permanent.
void sap_attack(MinionCard* unit)
{
    unit->base_attack = std::max(0, unit->base_attack - 1);
    unit->current_attack = std::max(0, unit->current_attack - 1);
    unit->update_stats_ui();
}

} // namespace combat_abilities
