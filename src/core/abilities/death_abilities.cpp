// What deaths and new tokens set off in a fight: the death reactions of the
// dead unit's allies, the Last Stand and Hatch effects by card id, and the
// summon reactions to a new token.
//
// A line that announces units says how many really came: a board that has
// no room for all of them gets a line that names the number placed.
#define QT_USE_QSTRINGBUILDER
#include "core/abilities/combat_abilities.h"

#include "core/match_screen/combat_engine.h"
#include "core/cards/database.h"
#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"
#include "core/world.h"
#include "core/cards/zone.h"

#include <QHash>

namespace combat_abilities {

namespace {

using ovn::Channel;

// Opens with a space so that it can be appended directly to a finished sentence. It reads the
// current values, so call it after the buff it is meant to show.
QString now_stats(const MinionCard* u)
{
    return QStringLiteral(" (now ") + QString::number(u->current_attack) + QLatin1Char('/')
           + QString::number(u->current_health) + QStringLiteral(")");
}

// ---- Death reactions: (reacting ally, dead unit) ----------------------------

struct DeathCtx
{
    // Read by every reaction to one death; the same context is passed to each reacting ally in
    // turn.
    CombatEngine* engine;
    MinionCard* dead;
    // The side the dead unit fought on, which is also the side of the reacting allies.
    Zone* board;
    // May be null; react_volt_007 tests it before looking for a victim.
    Zone* other_board;
};

using DeathReaction = void (*)(MinionCard* u, const DeathCtx& x);

// The test is on the keyword the dead unit carries, not on whether an effect is listed for its id
// in deathrattles().
void react_feral_006(MinionCard* u, const DeathCtx& x)
{
    if (!x.dead->has_keyword(QStringLiteral("Last Stand")))
        return;
    u->buff(0, 2);
    ovn::line(QStringLiteral("[Death] ") + u->card_name + QStringLiteral(" feeds! +2 HP permanently!"), Channel::Log);
}

void react_feral_007(MinionCard* u, const DeathCtx& x)
{
    if (x.dead->faction != QStringLiteral("The Pack"))
        return;
    u->buff(1, 0);
    ovn::line(QStringLiteral("[Death] ") + u->card_name + QStringLiteral(" stalks! +1 Attack permanently!"), Channel::Log);
}

// Takes the base stats of the dead unit, not the current ones, because current health has been
// worn down by the fight that killed it. Each half is floored at 0 so that a negative base can't
// shrink the ally: a base of 3/-1 gives +3/+0.
void react_feral_012(MinionCard* u, const DeathCtx& x)
{
    if (x.dead->faction != QStringLiteral("The Pack"))
        return;
    const int ga = std::max(0, x.dead->base_attack);
    const int gh = std::max(0, x.dead->base_health);
    u->buff(ga, gh);
    ovn::line(QStringLiteral("[Death] ") + u->card_name + QStringLiteral(" absorbs ") + x.dead->card_name
                  + QStringLiteral("'s stats! +") + QString::number(ga) + QStringLiteral("/+") + QString::number(gh)
                  + QStringLiteral(" permanently!") + now_stats(u),
              Channel::Log);
}

// The one death reaction here that puts no condition on the dead unit, so the context stays
// unnamed.
void react_bloom_013(MinionCard* u, const DeathCtx&)
{
    u->buff(2, 2);
    ovn::line(QStringLiteral("[Death] ") + u->card_name + QStringLiteral(" blooms from death! +2/+2 permanently!")
                  + now_stats(u),
              Channel::Log);
}

// Passes the dead unit's current attack on to one random unit of the other board. Nothing happens
// when there is no other board or when random_unit finds no victim.
void react_volt_007(MinionCard* u, const DeathCtx& x)
{
    if (x.dead->faction != QStringLiteral("The Drift") || !x.other_board)
        return;
    MinionCard* victim = x.engine->random_unit(units_of(x.other_board));
    if (!victim)
        return;
    // The current attack counts, so changes made during the fight are included. The line is
    // written before the damage is dealt, so that anything the hit sets off is logged after its
    // cause.
    const int dmg = x.dead->current_attack;
    ovn::line(QStringLiteral("[Death] ") + u->card_name + QStringLiteral(" chains ") + QString::number(dmg)
                  + QStringLiteral(" damage to ") + victim->card_name + QStringLiteral("!"),
              Channel::Log);
    victim->take_damage(dmg);
}

// Brings a fallen Pack unit back at the end of the row, built from its original record and not
// from its state at death. The attack therefore comes from the record, and gains from the fight
// are not carried over.
void react_feral_016(MinionCard* u, const DeathCtx& x)
{
    if (x.dead->faction != QStringLiteral("The Pack") || x.board->size() >= CombatEngine::MAX_BOARD_UNITS)
        return;
    // The changes go into a local copy; the dead unit's own record keeps its health and keywords.
    CardRecord copy = x.dead->original_data;
    copy.insert(QStringLiteral("health"), 1);
    QStringList kw = rec::keywords(copy);
    kw.removeAll(QStringLiteral("Last Stand"));
    kw.removeAll(QStringLiteral("Hatch"));
    copy.insert(QStringLiteral("keywords"), QVariant(kw));
    // The line is written only if the engine really placed the unit.
    if (x.engine->_add_unit_at_end(copy, x.board))
        ovn::line(QStringLiteral("[Death] ") + u->card_name + QStringLiteral(" resummons ") + x.dead->card_name
                      + QStringLiteral(" with 1 HP!"),
                  Channel::Log);
}

// This id also has a row in summon_reactions(), so the unit reacts both to an ally with Hatch
// dying and to a new token.
void react_swarm_009(MinionCard* u, const DeathCtx& x)
{
    if (!x.dead->has_keyword(QStringLiteral("Hatch")))
        return;
    u->buff(1, 1);
    ovn::line(QStringLiteral("[Death] ") + u->card_name + QStringLiteral(" feeds! +1/+1 from Hatch!"), Channel::Log);
}

// Built once on first use and then shared, so callers may hold the reference. Adding a row here is
// enough to set the hook as well, since add_death_hooks walks this same table.
const QHash<QString, DeathReaction>& death_reactions()
{
    static const QHash<QString, DeathReaction> table = {
        {QStringLiteral("feral_006"), react_feral_006}, {QStringLiteral("feral_007"), react_feral_007},
        {QStringLiteral("feral_012"), react_feral_012}, {QStringLiteral("bloom_013"), react_bloom_013},
        {QStringLiteral("volt_007"), react_volt_007},   {QStringLiteral("feral_016"), react_feral_016},
        {QStringLiteral("swarm_009"), react_swarm_009},
    };
    return table;
}

// ---- Last Stand and Hatch ------------------------------------------------------

struct RattleCtx
{
    // Everything an effect needs about the dying unit and its place; filled in run_deathrattle.
    CombatEngine* engine;
    MinionCard* unit;
    Zone* board;
    // Position in the row from which tokens are placed and neighbours are counted. run_deathrattle
    // has already raised a negative value to 0.
    int index;
    QString tag; // "[Hatch] " or "[Last Stand] "
    // Looked up from the unit's own board at each call. The result can be null, and the callers
    // here test for that.
    Zone* enemy() const { return engine->enemy_board_of(board); }
};

using Deathrattle = void (*)(const RattleCtx& x);

// Places `count` tokens from `index` on and says how many came.
void summon_tokens(const RattleCtx& x, const QString& token_id, int count, const QString& full_line,
                   const QString& noun)
{
    // Counts only the tokens that spawn_token reports as placed. With count 2 and index 3 it tries
    // positions 3 and 4; if one fails, the line reads "summons only 1 of 2" followed by the noun,
    // which is why the noun is passed in the plural.
    int placed = 0;
    for (int i = 0; i < count; ++i)
        if (x.engine->spawn_token(token_id, x.board, x.index + i))
            ++placed;
    if (placed == count)
        ovn::line(full_line, Channel::Both);
    else if (placed == 0)
        ovn::line(x.tag + x.unit->card_name + QStringLiteral(" has no room to summon — board full!"), Channel::Both);
    else
        ovn::line(x.tag + x.unit->card_name + QStringLiteral(" summons only ") + QString::number(placed)
                      + QStringLiteral(" of ") + QString::number(count) + QLatin1Char(' ') + noun
                      + QStringLiteral(" — board full!"),
                  Channel::Both);
}

// Adds up to `count` random units of a faction (tier 3 or lower) at the
// right end; returns how many came.
int add_random_low_tier(const RattleCtx& x, const QString& faction, int count)
{
    // The pool is filtered once, and each draw picks from the whole of it, so the same card can
    // come up more than once.
    CardList pool;
    for (const CardRecord& r : x.engine->gm->world()->database->get_cards_by_faction(faction))
        if (rec::tier(r) <= 3)
            pool.append(r);
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        // Tested again on every round, because each unit placed takes up room that the next one
        // needs.
        if (pool.isEmpty() || x.board->size() >= CombatEngine::MAX_BOARD_UNITS)
            continue;
        if (x.engine->_add_unit_at_end(x.engine->gm->world()->rng.pick(pool), x.board))
            ++placed;
    }
    return placed;
}

// The counterpart of the report in summon_tokens for callers that did the placing themselves. It
// has no separate wording for none placed: 0 of 3 is reported as "summons only 0 of 3".
void say_placed(const RattleCtx& x, int placed, int wanted, const QString& full_line, const QString& noun)
{
    if (placed == wanted)
        ovn::line(full_line, Channel::Both);
    else
        ovn::line(x.tag + x.unit->card_name + QStringLiteral(" summons only ") + QString::number(placed)
                      + QStringLiteral(" of ") + QString::number(wanted) + QLatin1Char(' ') + noun
                      + QStringLiteral(" — board full!"),
                  Channel::Both);
}

void rattle_feral_001(const RattleCtx& x)
{
    summon_tokens(x, QStringLiteral("token_001"), 1, x.tag + x.unit->card_name + QStringLiteral(" summons a 1/1 Rabid Pup!"),
                  QStringLiteral("Rabid Pups"));
}

void rattle_feral_004(const RattleCtx& x)
{
    summon_tokens(x, QStringLiteral("token_001"), 2,
                  x.tag + x.unit->card_name + QStringLiteral(" summons two 1/1 Rabid Pups!"), QStringLiteral("Rabid Pups"));
}

// The wanted number 3 appears both in the draw and in the report; change the two together, or the
// full line will be chosen wrongly.
void rattle_feral_015(const RattleCtx& x)
{
    const int placed = add_random_low_tier(x, QStringLiteral("The Pack"), 3);
    say_placed(x, placed, 3, x.tag + x.unit->card_name + QStringLiteral(" summons 3 random low-tier Pack units!"),
               QStringLiteral("Pack units"));
}

void rattle_syndicate_005(const RattleCtx& x)
{
    ovn::line(QStringLiteral("[Last Stand] Slot-Machine Sentry drops 1 Scrap! (+1 Scrap)"), Channel::Both);
    x.engine->gm->gain_scrap(1);
}

// Buffs the units one position to the left and right on the same board, if they belong to The
// Grove.
void rattle_bloom_006(const RattleCtx& x)
{
    ovn::line(QStringLiteral("[Last Stand] ") + x.unit->card_name + QStringLiteral(" buffs adjacent Grove units +2/+2!"),
              Channel::Both);
    // For a unit at index 0 the left position is -1, so this relies on at() accepting positions
    // outside the row. The cast turns a null result into null, and the test below skips it.
    for (int i : {x.index - 1, x.index + 1}) {
        auto* n = qobject_cast<MinionCard*>(x.board->at(i));
        if (!n || n == x.unit || n->faction != QStringLiteral("The Grove"))
            continue;
        n->buff(2, 2);
        ovn::line(QStringLiteral("  -> ") + n->card_name + QStringLiteral(" now ") + QString::number(n->current_attack)
                      + QLatin1Char('/') + QString::number(n->current_health),
                  Channel::Log);
    }
}

// Uses the dying unit's own index on the enemy row: from index 2 it reaches enemy positions 1 and
// 3, and leaves position 2, straight across, alone.
void rattle_glacier_007(const RattleCtx& x)
{
    ovn::line(QStringLiteral("[Last Stand] Freon-Leaker releases frost cloud on adjacent enemies!"), Channel::Both);
    Zone* enemy = x.enemy();
    if (!enemy)
        return;
    for (int i : {x.index - 1, x.index + 1}) {
        auto* n = qobject_cast<MinionCard*>(enemy->at(i));
        // Units at zero health and units already frozen are passed over, so no second freeze or
        // line is spent on them.
        if (!n || n->current_health <= 0 || n->is_frostbitten)
            continue;
        freeze(n);
        ovn::line(QStringLiteral("  -> [Frostbite] ") + n->card_name + QStringLiteral(" is frozen!"), Channel::Log);
    }
}

void rattle_swarm_001(const RattleCtx& x)
{
    summon_tokens(x, QStringLiteral("token_003"), 1,
                  QStringLiteral("[Hatch] ") + x.unit->card_name + QStringLiteral(" hatches a 1/1 Initiate!"),
                  QStringLiteral("Initiates"));
}

void rattle_swarm_002(const RattleCtx& x)
{
    summon_tokens(x, QStringLiteral("token_003"), 2,
                  QStringLiteral("[Hatch] ") + x.unit->card_name + QStringLiteral(" hatches two 1/1 Initiates!"),
                  QStringLiteral("Initiates"));
}

// Deals 1 damage to a random enemy. Without an enemy board or a victim it ends silently, and the
// line comes before the hit so that the consequences follow it in the log.
void rattle_swarm_005(const RattleCtx& x)
{
    Zone* enemy = x.enemy();
    MinionCard* victim = enemy ? x.engine->random_unit(units_of(enemy)) : nullptr;
    if (!victim)
        return;
    ovn::line(QStringLiteral("[Last Stand] ") + x.unit->card_name + QStringLiteral(" spits acid at ") + victim->card_name
                  + QStringLiteral(" for 1 damage!"),
              Channel::Both);
    victim->take_damage(1);
}

// Either hatches or buffs, never both. A full board turns the three tokens into +2/+2 for the Hive
// units of the row; with some room, but not enough for three, summon_tokens places what fits and
// reports the smaller number.
void rattle_swarm_013(const RattleCtx& x)
{
    // Full is measured here by the living units, while the other checks in these effects use the
    // size of the board.
    if (x.board->living_units().size() >= CombatEngine::MAX_BOARD_UNITS) {
        ovn::line(QStringLiteral("[Hatch] ") + x.unit->card_name
                      + QStringLiteral(" can't hatch — board full! All Hive +2/+2!"),
                  Channel::Both);
        // This is temp_buff, unlike the buff used by the reactions that announce a permanent gain.
        for (MinionCard* u : units_of(x.board))
            if (u->faction == QStringLiteral("The Hive"))
                u->temp_buff(2, 2);
        return;
    }
    summon_tokens(x, QStringLiteral("token_004"), 3,
                  QStringLiteral("[Hatch] ") + x.unit->card_name + QStringLiteral(" hatches three 2/2 Bound!"),
                  QStringLiteral("Bound"));
}

// Spawns two copies of the unit recorded by the engine as the first friendly death. If that record
// is empty, two random Hive units of tier 3 or lower take their place.
void rattle_swarm_015(const RattleCtx& x)
{
    // A reference into the engine, not a copy. The record is passed on unchanged, so unlike the
    // copy made in react_feral_016 it keeps its health and keywords.
    const CardRecord& first = x.engine->first_friendly_death;
    if (!first.isEmpty()) {
        const QString name = rec::get_string(first, QStringLiteral("name"), QStringLiteral("???"));
        int placed = 0;
        // Room is checked before each copy: with one place left the first goes in, the second is
        // skipped, and the report says 1 of 2.
        for (int i = 0; i < 2; ++i)
            if (x.board->size() < CombatEngine::MAX_BOARD_UNITS && x.engine->_add_unit_at_end(first, x.board))
                ++placed;
        say_placed(x, placed, 2,
                   QStringLiteral("[Hatch] ") + x.unit->card_name + QStringLiteral(" spawns 2 copies of ") + name
                       + QStringLiteral("!"),
                   QStringLiteral("copies of ") + name);
        return;
    }
    const int placed = add_random_low_tier(x, QStringLiteral("The Hive"), 2);
    say_placed(x, placed, 2,
               QStringLiteral("[Hatch] ") + x.unit->card_name
                   + QStringLiteral(" has no death to copy — spawning 2 random Hive!"),
               QStringLiteral("random Hive"));
}

// Keyed by card id alone. Last Stand and Hatch effects share this table, and the keyword only
// decides the tag that run_deathrattle hands over.
const QHash<QString, Deathrattle>& deathrattles()
{
    static const QHash<QString, Deathrattle> table = {
        {QStringLiteral("feral_001"), rattle_feral_001},   {QStringLiteral("feral_004"), rattle_feral_004},
        {QStringLiteral("feral_015"), rattle_feral_015},   {QStringLiteral("syndicate_005"), rattle_syndicate_005},
        {QStringLiteral("bloom_006"), rattle_bloom_006},   {QStringLiteral("glacier_007"), rattle_glacier_007},
        {QStringLiteral("swarm_001"), rattle_swarm_001},   {QStringLiteral("swarm_002"), rattle_swarm_002},
        {QStringLiteral("swarm_005"), rattle_swarm_005},   {QStringLiteral("swarm_013"), rattle_swarm_013},
        {QStringLiteral("swarm_015"), rattle_swarm_015},
    };
    return table;
}

// ---- Summon reactions: (reacting ally, new token) ------------------------------

using SummonReaction = void (*)(CombatEngine* engine, MinionCard* u, MinionCard* token, Zone* board);

// Strengthens the token and not the reacting unit, so several of these on one board each add their
// own +1/+1 to the same token.
void summon_feral_005(CombatEngine*, MinionCard* u, MinionCard* token, Zone*)
{
    token->temp_buff(1, 1);
    ovn::line(QStringLiteral("[Summon] ") + u->card_name + QStringLiteral(" howls! ") + token->card_name
                  + QStringLiteral(" gets +1/+1!"),
              Channel::Log);
}

void summon_feral_013(CombatEngine*, MinionCard* u, MinionCard*, Zone*)
{
    u->buff(2, 2);
    ovn::line(QStringLiteral("[Summon] ") + u->card_name + QStringLiteral(" hunts! +2/+2 permanently!"), Channel::Log);
}

void summon_swarm_009(CombatEngine*, MinionCard* u, MinionCard*, Zone*)
{
    u->buff(1, 1);
    ovn::line(QStringLiteral("[Summon] ") + u->card_name + QStringLiteral(" feeds on hatchling! +1/+1!"), Channel::Log);
}

// Answers only to token_003; other tokens leave it unchanged.
void summon_swarm_003(CombatEngine*, MinionCard* u, MinionCard* token, Zone*)
{
    if (token->card_id != QStringLiteral("token_003"))
        return;
    u->buff(1, 0);
    ovn::line(QStringLiteral("[Summon] ") + u->card_name + QStringLiteral(" rallies! +1 Attack from Drone!"), Channel::Log);
}

// The new token's attack is dealt as damage to a random enemy by a direct take_damage call, with
// no exchange of blows.
void summon_swarm_014(CombatEngine* engine, MinionCard* u, MinionCard* token, Zone* board)
{
    Zone* other = engine->enemy_board_of(board);
    MinionCard* victim = other ? engine->random_unit(units_of(other)) : nullptr;
    if (!victim)
        return;
    // Read when this reaction runs. Allies react from left to right, so whatever units further
    // left did to the token has already happened.
    const int dmg = token->current_attack;
    ovn::line(QStringLiteral("[Summon] ") + u->card_name + QStringLiteral(" commands ") + token->card_name
                  + QStringLiteral(" to strike ") + victim->card_name + QStringLiteral(" for ") + QString::number(dmg)
                  + QStringLiteral("!"),
              Channel::Log);
    victim->take_damage(dmg);
}

const QHash<QString, SummonReaction>& summon_reactions()
{
    static const QHash<QString, SummonReaction> table = {
        {QStringLiteral("feral_005"), summon_feral_005}, {QStringLiteral("feral_013"), summon_feral_013},
        {QStringLiteral("swarm_009"), summon_swarm_009}, {QStringLiteral("swarm_003"), summon_swarm_003},
        {QStringLiteral("swarm_014"), summon_swarm_014},
    };
    return table;
}

} // namespace

// Sets one bit for each table an id appears in. The bits are or-ed in, so hooks added by the other
// table files survive, and a new id starts from 0. For example swarm_009 is in the death and the
// summon table and gets 16 + 64 = 80.
void add_death_hooks(HookTable& table)
{
    for (auto it = death_reactions().cbegin(); it != death_reactions().cend(); ++it)
        table[it.key()] |= ReactsToDeath;
    for (auto it = deathrattles().cbegin(); it != deathrattles().cend(); ++it)
        table[it.key()] |= HasDeathrattle;
    for (auto it = summon_reactions().cbegin(); it != summon_reactions().cend(); ++it)
        table[it.key()] |= ReactsToSummon;
}

// Lets the living allies of the dead unit react from left to right.
void run_death_reactions(CombatEngine* engine, MinionCard* dead, Zone* board, Zone* other_board)
{
    const auto& table = death_reactions();
    const DeathCtx x{engine, dead, board, other_board};
    // A snapshot taken before the first reaction. A unit that a reaction adds, such as the one
    // from react_feral_016, does not react to this same death.
    const Units allies = units_of(board);
    for (MinionCard* u : allies) {
        // The hook bit comes first because it spares most units the hash lookup. Health and
        // presence on the board are tested anew for each unit, since an earlier reaction may have
        // changed them.
        if (!(u->fight_hooks() & ReactsToDeath) || u == dead || u->current_health <= 0 || !board->contains(u))
            continue;
        if (const DeathReaction react = table.value(u->card_id, nullptr))
            react(u, x);
    }
}

// Runs the unit's own death effect, if it has one. Nothing happens without the hook, without a row
// or without a board.
void run_deathrattle(CombatEngine* engine, MinionCard* unit, Zone* board, int index)
{
    if (!(unit->fight_hooks() & HasDeathrattle))
        return;
    const Deathrattle rattle = deathrattles().value(unit->card_id, nullptr);
    if (!rattle || !board)
        return;
    // A unit with both keywords is tagged as Hatch. Several effects write their tag out themselves
    // and don't use this one.
    const QString tag = unit->has_keyword(QStringLiteral("Hatch")) ? QStringLiteral("[Hatch] ")
                                                                    : QStringLiteral("[Last Stand] ");
    // A negative index becomes 0, so an unknown position places tokens from the left end instead
    // of before the row.
    rattle({engine, unit, board, std::max(0, index), tag});
}

// Offers a new token to the living allies from left to right; the token never reacts to itself.
void run_summon_reactions(CombatEngine* engine, MinionCard* token, Zone* board)
{
    const auto& table = summon_reactions();
    // The list is fixed before the first reaction, so tokens that arrive while it is worked
    // through are not asked about this one.
    const Units allies = units_of(board);
    for (MinionCard* u : allies) {
        if (!(u->fight_hooks() & ReactsToSummon) || u == token || u->current_health <= 0)
            continue;
        if (const SummonReaction react = table.value(u->card_id, nullptr))
            react(engine, u, token, board);
    }
}

} // namespace combat_abilities
