// Post-attack effects: after the attacker has returned to its slot and the
// Overdrive keyword has been resolved. Rows that pick "a unit" pick among
// units whatever their health; a pick at 0 health wastes the gain.
#define QT_USE_QSTRINGBUILDER
#include "core/abilities/combat_abilities.h"

#include "core/match_screen/combat_engine.h"
#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"
#include "core/world.h"
#include "core/cards/zone.h"

namespace combat_abilities {

namespace {

using ovn::Channel;

// What a row gets to see: the context, the damage dealt by the attacker (a) and by the target (d),
// and shortcuts to both cards. The alive tests read the health at the time of the call, so a row
// notices changes made by rows before it.
struct Post
{
    const AttackContext& c;
    int a;
    int d;
    MinionCard* A() const { return c.attacker; }
    MinionCard* T() const { return c.target; }
    bool attacker_alive() const { return c.attacker->current_health > 0; }
    bool target_alive() const { return c.target->current_health > 0; }
};

QString now_stats(const MinionCard* u)
{
    return QStringLiteral(" (now ") + QString::number(u->current_attack) + QLatin1Char('/')
           + QString::number(u->current_health) + QStringLiteral(")");
}

QString now_attack(const MinionCard* u) { return QStringLiteral(" (now ") + QString::number(u->current_attack) + QStringLiteral(")"); }

Units of_faction(Zone* board, const QString& faction)
{
    Units out;
    for (MinionCard* u : units_of(board))
        if (u->faction == faction)
            out.append(u);
    return out;
}

void row_volt_014(const Post& p)
{
    if (!p.attacker_alive())
        return;
    // No test of the target: surviving the attack is the whole condition, whether or not the
    // attack killed.
    p.A()->buff(4, 4);
    ovn::line(QStringLiteral("[Reactive] ") + p.A()->card_name + QStringLiteral(" surges with energy! +4/+4 permanently!")
                  + now_stats(p.A()),
              Channel::Log);
}

void row_bloom_005(const Post& p)
{
    if (!p.attacker_alive() || p.target_alive())
        return;
    p.A()->buff(1, 0);
    ovn::line(QStringLiteral("[Reactive] ") + p.A()->card_name + QStringLiteral(" devours prey! +1 Attack permanently!")
                  + now_attack(p.A()),
              Channel::Log);
}

void row_bloom_016(const Post& p)
{
    if (!p.attacker_alive() || p.target_alive())
        return;
    // The gain comes from the base stats, since the dead target's current health is no measure of
    // its size. A target with base 3/2 that lies at 0 health still gives +3/+2.
    const int ba = p.T()->base_attack;
    const int bh = p.T()->base_health;
    p.A()->buff(ba, bh);
    // Set after the buff, so that base health the buff adds is part of the full heal.
    p.A()->current_health = p.A()->base_health;
    p.A()->update_stats_ui();
    ovn::line(QStringLiteral("[Reactive] ") + p.A()->card_name + QStringLiteral(" absorbs ") + p.T()->card_name
                  + QStringLiteral("! +") + QString::number(ba) + QStringLiteral("/+") + QString::number(bh)
                  + QStringLiteral(", healed to full!"),
              Channel::Log);
}

void row_volt_002(const Post& p)
{
    if (!p.attacker_alive() || p.target_alive())
        return;
    QList<MinionCard*> others;
    for (MinionCard* u : p.c.defending_board->living_units())
        if (u != p.T())
            others.append(u);
    // Only living units other than the target can be hit by the chain. When none is chosen the row
    // ends without a line in the log.
    MinionCard* victim = p.c.engine->random_unit(others);
    if (!victim)
        return;
    ovn::line(QStringLiteral("[Reactive] ") + p.A()->card_name + QStringLiteral(" chains 1 damage to ") + victim->card_name
                  + QStringLiteral("!"),
              Channel::Log);
    victim->take_damage(1);
}

void row_amp_013(const Post& p)
{
    if (!p.attacker_alive())
        return;
    for (MinionCard* u : of_faction(p.c.attacking_board, QStringLiteral("The Parish")))
        if (u != p.A())
            u->temp_buff(3, 1);
    ovn::line(QStringLiteral("[Reactive] ") + p.A()->card_name
                  + QStringLiteral(" drops bass! All other Amps +3/+1 (this combat)!"),
              Channel::Log);
}

void row_amp_011(const Post& p)
{
    if (!p.attacker_alive())
        return;
    // Half of the current Attack, rounded down but at least 1: an Attack of 7 splashes 3, and an
    // Attack of 1 would give 0 and is raised to 1.
    const int s = std::max(1, p.A()->current_attack / 2);
    // The splash needs the target's place on its board. If the target no longer stands there, the
    // list is empty and nobody is hit. The target's own health plays no part.
    for (MinionCard* n : neighbours(p.c.defending_board, p.T())) {
        if (n->current_health <= 0)
            continue;
        n->take_damage(s);
        ovn::line(QStringLiteral("[Reactive] ") + p.A()->card_name + QStringLiteral(" splashes ") + QString::number(s)
                      + QStringLiteral(" to ") + n->card_name + QStringLiteral("!"),
                  Channel::Log);
    }
}

void row_volt_015(const Post& p)
{
    if (!p.attacker_alive() || !p.target_alive())
        return;
    // The sap stops at 0, while the gain is fixed: a target with 0 Attack stays at 0 and the
    // attacker still gets its +1.
    sap_attack(p.T());
    p.A()->buff(1, 0);
    ovn::line(QStringLiteral("[Reactive] ") + p.A()->card_name + QStringLiteral(" steals 1 Attack from ")
                  + p.T()->card_name + QStringLiteral("! (now ") + QString::number(p.A()->current_attack)
                  + QStringLiteral(" ATK)"),
              Channel::Log);
}

// Shared by both feral_002 rows, which differ in the board and in the wording. The pick is made
// among the units of The Pack on that board, which may include the scavenging unit itself; without
// such a unit nothing is logged.
void scavenge(const Post& p, Zone* board, const QString& prefix)
{
    MinionCard* lucky = p.c.engine->random_unit(of_faction(board, QStringLiteral("The Pack")));
    if (!lucky)
        return;
    lucky->buff(1, 0);
    ovn::line(prefix + lucky->card_name + QStringLiteral(" +1 Attack permanently!") + now_attack(lucky), Channel::Log);
}

void row_feral_002_target(const Post& p)
{
    // Being wounded is the trigger, not surviving, so a feral_002 that died from the hit still
    // scavenges for its side. When both fighters are feral_002, the target's row runs before the
    // attacker's.
    if (p.a <= 0)
        return;
    scavenge(p, p.c.defending_board, QStringLiteral("[Reactive] ") + p.T()->card_name + QStringLiteral(" scavenges! "));
}

void row_feral_002_attacker(const Post& p)
{
    if (p.d <= 0)
        return;
    scavenge(p, p.c.attacking_board,
             QStringLiteral("[Reactive] ") + p.A()->card_name + QStringLiteral(" scavenges from counter-hit! "));
}

void row_glacier_009(const Post& p)
{
    // The damage of the hit is not tested, so a blow that dealt 0 hardens the unit as well.
    if (!p.target_alive())
        return;
    p.T()->buff(1, 0);
    ovn::line(QStringLiteral("[Reactive] ") + p.T()->card_name + QStringLiteral(" hardens! +1 Attack permanently!")
                  + now_attack(p.T()),
              Channel::Log);
}

void row_volt_011(const Post& p)
{
    if (!p.target_alive())
        return;
    // The pick runs over the whole defending side of The Drift, so the struck unit can draw the
    // gain itself if it belongs to that faction.
    MinionCard* lucky = p.c.engine->random_unit(of_faction(p.c.defending_board, QStringLiteral("The Drift")));
    if (!lucky)
        return;
    lucky->buff(3, 0);
    ovn::line(QStringLiteral("[Reactive] ") + p.T()->card_name + QStringLiteral(" diverts power! ") + lucky->card_name
                  + QStringLiteral(" +3 Attack permanently!"),
              Channel::Log);
}

// Unlike the scavenging above, this rewards every living neutral_008 on the board, not one random
// unit, and through temp_buff rather than buff.
void scavenge_ammo(Zone* board)
{
    for (MinionCard* u : units_of(board)) {
        if (u->card_id != QStringLiteral("neutral_008") || u->current_health <= 0)
            continue;
        u->temp_buff(1, 0);
        ovn::line(QStringLiteral("[Reactive] ") + u->card_name + QStringLiteral(" scavenges ammo! +1 Attack (this combat)!"),
                  Channel::Log);
    }
}

void row_neutral_008_attacking(const Post& p)
{
    // Each of the two rows looks only at the fallen enemy. When both fighters died, both rows fire
    // and each board gets its gain.
    if (!p.target_alive())
        scavenge_ammo(p.c.attacking_board);
}

void row_neutral_008_defending(const Post& p)
{
    if (!p.attacker_alive())
        scavenge_ammo(p.c.defending_board);
}

// A Cub just right of the roaring unit; units at 0 health still take room.
void roar(const Post& p, MinionCard* who, Zone* board, const QString& appears_line, const QString& full_line)
{
    // Stays null when the board is at its limit and also when spawn_token yields nothing; both
    // cases end in the full-board line. A roaring unit at index 2 puts its Cub at index 3.
    MinionCard* cub = nullptr;
    if (board->size() < CombatEngine::MAX_BOARD_UNITS)
        cub = p.c.engine->spawn_token(QStringLiteral("token_002"), board, board->index_of(who) + 1);
    ovn::line(QStringLiteral("[Reactive] ") + who->card_name + (cub ? appears_line : full_line), Channel::Log);
}

void row_feral_010_target(const Post& p)
{
    // Needs a real wound and survival. The attacker's version below asks the same of the
    // counter-hit.
    if (!p.target_alive() || p.a <= 0)
        return;
    roar(p, p.T(), p.c.defending_board, QStringLiteral(" roars! A 2/2 Cub appears!"),
         QStringLiteral(" roars! (Board full — no space for Cub)"));
}

void row_feral_010_attacker(const Post& p)
{
    if (!p.attacker_alive() || p.d <= 0)
        return;
    roar(p, p.A(), p.c.attacking_board, QStringLiteral(" roars from counter-hit! A 2/2 Cub appears!"),
         QStringLiteral(" roars! (Board full — no space for Cub)"));
}

void row_amp_012(const Post& p)
{
    // Looks for an amp_012 beside the target, whatever the target's own card and health. With one
    // on each side, both gain +2 Attack.
    for (MinionCard* n : neighbours(p.c.defending_board, p.T())) {
        if (n->card_id != QStringLiteral("amp_012") || n->current_health <= 0)
            continue;
        n->buff(2, 0);
        ovn::line(QStringLiteral("[Reactive] ") + n->card_name + QStringLiteral(" rages! +2 Attack permanently!"),
                  Channel::Log);
    }
}

void row_syndicate_007(const Post& p)
{
    // The Scrap goes to the human's purse, so only a kill by the human's side counts. The marker
    // limits the unit to one bounty for as long as it carries it.
    if (!p.attacker_alive() || p.target_alive() || !p.c.human_attacking
        || p.A()->has_marker(QStringLiteral("bounty_collected")))
        return;
    p.A()->set_marker(QStringLiteral("bounty_collected"));
    p.c.engine->gm->gain_scrap(1);
    ovn::line(QStringLiteral("[Reactive] ") + p.A()->card_name + QStringLiteral(" collects bounty! +1 Scrap! (limit reached)"),
              Channel::Log);
}

void row_feral_014(const Post& p)
{
    if (!p.target_alive())
        return;
    // The neighbours are fixed before the first trigger, because a deathrattle can add or remove
    // units and shift the slots.
    const Units sides = neighbours(p.c.defending_board, p.T());
    for (MinionCard* n : sides) {
        // Membership is asked again for each neighbour, since the trigger of the left one may have
        // taken the right one off the board.
        if (!p.c.defending_board->contains(n) || n->faction != QStringLiteral("The Pack")
            || !(n->has_keyword(QStringLiteral("Last Stand")) || n->has_keyword(QStringLiteral("Hatch"))))
            continue;
        // The slot is looked up at this moment, so units that appeared through the first trigger
        // are taken into account.
        p.c.engine->trigger_deathrattle(n, p.c.defending_board, p.c.defending_board->index_of(n));
        ovn::line(QStringLiteral("[Reactive] ") + p.T()->card_name + QStringLiteral(" triggers ") + n->card_name
                      + QStringLiteral("'s Last Stand!"),
                  Channel::Log);
    }
}

// Says whose card must match for a row to run. Any skips that check, and the effect itself
// searches the boards.
enum class Who { Attacker, Target, Any };

// For Any rows the card_id is null, so it must not be turned into a string or a table key without
// looking at who first.
struct Row
{
    Who who;
    const char* card_id;
    void (*effect)(const Post&);
};

// In order; every row that applies fires.
const Row kPostAttack[] = {
    {Who::Attacker, "volt_014", row_volt_014},
    {Who::Attacker, "bloom_005", row_bloom_005},
    {Who::Attacker, "bloom_016", row_bloom_016},
    {Who::Attacker, "volt_002", row_volt_002},
    {Who::Attacker, "amp_013", row_amp_013},
    {Who::Attacker, "amp_011", row_amp_011},
    {Who::Attacker, "volt_015", row_volt_015},
    {Who::Target, "feral_002", row_feral_002_target},
    {Who::Attacker, "feral_002", row_feral_002_attacker},
    {Who::Target, "glacier_009", row_glacier_009},
    {Who::Target, "volt_011", row_volt_011},
    {Who::Any, nullptr, row_neutral_008_attacking},
    {Who::Any, nullptr, row_neutral_008_defending},
    {Who::Target, "feral_010", row_feral_010_target},
    {Who::Attacker, "feral_010", row_feral_010_attacker},
    {Who::Any, nullptr, row_amp_012},
    {Who::Attacker, "syndicate_007", row_syndicate_007},
    {Who::Target, "feral_014", row_feral_014},
};

// True when the row is the unit's own: its hooks say the table holds a row
// for it in that role, and this row names its id.
bool is_row_of(const MinionCard* u, Hook role, const char* card_id)
{
    return (u->fight_hooks() & role) && u->card_id == QLatin1String(card_id);
}

} // namespace

// Bits are added with |= because one card may have several rows: feral_002 and feral_010 end up
// with both the attacker and the target bit. Any rows leave no bit, so a unit's hooks do not tell
// whether they could fire.
void add_post_attack_hooks(HookTable& table)
{
    for (const Row& row : kPostAttack) {
        if (row.who == Who::Attacker)
            table[QLatin1String(row.card_id)] |= PostAttackAsAttacker;
        else if (row.who == Who::Target)
            table[QLatin1String(row.card_id)] |= PostAttackAsTarget;
    }
}

void run_post_attack(const AttackContext& c)
{
    // The damage numbers are copied once, before the first row, so a row that causes further
    // damage cannot change what later rows see as this exchange.
    const Post p{c, c.engine->last_atk_dmg, c.engine->last_def_dmg};
    for (const Row& row : kPostAttack) {
        if (row.who == Who::Attacker && !is_row_of(c.attacker, PostAttackAsAttacker, row.card_id))
            continue;
        if (row.who == Who::Target && !is_row_of(c.target, PostAttackAsTarget, row.card_id))
            continue;
        row.effect(p);
    }
}

} // namespace combat_abilities
