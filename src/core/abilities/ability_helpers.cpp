/*
 * Shared steps for ability code: questions about a unit's zone, changes to its status and
 * keywords, and access to Scrap, pool copies and artifacts. The global lookups start at
 * World::current() and fall back to null, zero, an empty wallet or the unfiltered input when no
 * world or match exists, so callers need no check of their own. Helpers that change a unit set its
 * flags and keywords first and refresh its face afterwards. Stripping goes one step further and
 * starts the reactions to a lost Plating.
 */
#include "core/abilities/ability_helpers.h"

#include "core/match_screen/game_manager.h"
#include "core/match/match_manager.h"
#include "core/cards/minion_card.h"
#include "core/match/player_state.h"
#include "core/cards/zone.h"

#include <QSet>
#include <algorithm>

namespace abil {

GameManager* controller()
{
    World* w = World::current();
    return w ? w->game : nullptr;
}

MinionCard* random_of(const QList<MinionCard*>& units)
{
    if (units.isEmpty())
        return nullptr;
    return ovn::rng().pick(units);
}

QList<MinionCard*> own_board(const MinionCard& unit)
{
    const Zone* z = unit.zone();
    return z ? z->units() : QList<MinionCard*>{};
}

QList<MinionCard*> others(const MinionCard& unit)
{
    QList<MinionCard*> out = own_board(unit);
    // The const_cast only lets the pointer match the list's element type; the unit itself is not
    // changed here.
    out.removeAll(const_cast<MinionCard*>(&unit));
    return out;
}

QList<MinionCard*> neighbours(const MinionCard& unit)
{
    QList<MinionCard*> out;
    const Zone* z = unit.zone();
    if (!z)
        return out;
    const int i = z->index_of(&unit);
    // Left comes before right. At either end one index falls outside the zone, and the cast drops
    // whatever is not a unit card, so the result holds zero to two units.
    for (int at : {i - 1, i + 1})
        if (auto* n = qobject_cast<MinionCard*>(z->at(at)))
            out.append(n);
    return out;
}

QList<MinionCard*> of_faction(const QList<MinionCard*>& units, const QString& faction)
{
    QList<MinionCard*> out;
    for (MinionCard* u : units)
        if (u->faction == faction)
            out.append(u);
    return out;
}

int distinct_factions(const QList<MinionCard*>& units)
{
    QSet<QString> seen;
    for (const MinionCard* u : units)
        seen.insert(u->faction);
    return int(seen.size());
}

void add_keyword(MinionCard& unit, const QString& keyword)
{
    if (!unit.keywords.contains(keyword))
        unit.keywords.append(keyword);
}

void plate_for_combat(MinionCard& unit)
{
    unit.has_plating = true;
    unit.update_stats_ui();
}

void plate_for_good(MinionCard& unit)
{
    unit.has_plating = true;
    add_keyword(unit, QStringLiteral("Plating"));
    unit.update_stats_ui();
}

void freeze(MinionCard& unit)
{
    unit.is_frostbitten = true;
    unit.update_stats_ui();
}

void give_poison(MinionCard& unit)
{
    unit.has_poison = true;
    add_keyword(unit, QStringLiteral("Poison"));
    unit.update_stats_ui();
}

void after_plating_lost(MinionCard& enemy)
{
    if (enemy.has_keyword(QStringLiteral("Overdrive")))
        enemy.execute_overdrive();
    // The zone is read after Overdrive has run, because that effect may have moved the unit out of
    // play.
    if (enemy.zone())
        enemy.run_plating_lost_reactions();
}

void strip_defences(MinionCard& enemy, const StripOptions& what)
{
    // Remembered before the flag is cleared; otherwise the reactions below could never tell that
    // Plating was lost in this call.
    const bool had_plating = enemy.has_plating;
    enemy.has_plating = false;
    if (what.camouflage)
        enemy.has_camouflage = false;
    if (what.guard)
        enemy.keywords.removeAll(QStringLiteral("Guard"));
    if (what.plating_keyword)
        enemy.keywords.removeAll(QStringLiteral("Plating"));
    if (what.camouflage)
        enemy.keywords.removeAll(QStringLiteral("Camouflage"));
    enemy.update_stats_ui();
    if (had_plating)
        after_plating_lost(enemy);
}

// Exactly one of the two pointers is set, or neither for an empty wallet, which reads 0 Scrap,
// refuses to spend and ignores gains.
Wallet Wallet::of(const MinionCard& unit)
{
    Wallet w;
    GameManager* gm = controller();
    if (!gm)
        return w;
    if (unit.zone() != gm->opponent_board) {
        w._gm = gm;
        return w;
    }
    // The opponent's units spend their owner's Scrap, which only an offline
    // match keeps on this side.
    World* world = gm->world();
    if (!gm->is_online && world && world->match)
        w._player = world->match->get_player(world->match->get_human_opponent_id());
    return w;
}

int Wallet::scrap() const
{
    if (_gm)
        return _gm->current_scrap;
    return _player ? _player->current_scrap : 0;
}

bool Wallet::spend(int amount)
{
    if (_gm)
        return _gm->spend_scrap(amount);
    if (!_player || _player->current_scrap < amount)
        return false;
    _player->current_scrap -= amount;
    return true;
}

void Wallet::gain(int amount)
{
    if (_gm)
        _gm->gain_scrap(amount);
    else if (_player)
        _player->current_scrap = std::min(GameManager::SCRAP_CAP, _player->current_scrap + amount);
}

static MatchManager* match()
{
    World* w = World::current();
    return w ? w->match : nullptr;
}

void pool_release(const QString& card_id)
{
    if (MatchManager* m = match())
        m->return_to_pool(card_id);
}

void pool_take(const QString& card_id)
{
    if (MatchManager* m = match())
        m->take_from_pool(card_id);
}

CardList pool_available(const CardList& records)
{
    MatchManager* m = match();
    if (!m || m->card_pool.isEmpty())
        return records;
    CardList out;
    for (const CardRecord& r : records) {
        const QString id = rec::id(r);
        // A tracked id needs a count above 0, an untracked one passes. With a pool of x at 0 and y
        // at 2, the records x, y and z give y and z.
        if (!m->card_pool.contains(id) || m->card_pool.value(id) > 0)
            out.append(r);
    }
    return out;
}

int artifact_count(const QString& artifact_id)
{
    MatchManager* m = match();
    if (!m)
        return 0;
    for (const QVariant& entry : m->player_artifacts) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap r = entry.toMap();
        // The first matching entry decides, later duplicates are not added up. A count of 3 gives
        // 3, a missing count 1, and a count of -2 is raised to 0.
        if (rec::id(r) == artifact_id)
            return std::max(0, rec::get_int(r, QStringLiteral("count"), 1));
    }
    return 0;
}

} // namespace abil
