// Every spell and brew effect, as two tables keyed by id. A cast does its
// effect and the card leaves the hand; a refused cast (a full board for the
// Emergency Flare, a deal that would cost the human's last health, a unit
// spell without a unit) changes nothing and the card stays in the hand.

#include "core/cards/spell_card.h"

#include "core/abilities/ability_helpers.h"
#include "core/cards/brew_system.h"
#include "core/cards/database.h"
#include "core/match_screen/game_manager.h"
#include "core/match/match_manager.h"
#include "core/cards/minion_card.h"
#include "core/match/player_state.h"
#include "core/ports.h"
#include "core/base/signal_bus.h"
#include "core/cards/zone.h"

#include <QHash>

using namespace abil;

namespace {

// Refused makes apply_to_target leave the card where it is. Used lets the card be removed, even
// when the effect found nothing to change, such as an evolution without candidates.
enum class Cast { Used, Refused };

// What one rule works with during a single cast. apply_to_target builds it after checking the
// controller, and removes the card only after the rule has returned, so a rule may read the spell
// up to its end.
struct SpellCtx
{
    SpellCard& spell;
    MinionCard* target; // null for a cast on the board
    GameManager& gm;
};

using SpellRule = Cast (*)(const SpellCtx&);

QString target_name(const SpellCtx& c) { return c.target ? c.target->card_name : QString(); }

// ---- Spells cast on the board ---------------------------------------------

Cast spell_001(const SpellCtx& c)
{
    constexpr int price = 3;
    // Without a match or a human the deal is refused before anything is paid. The health test
    // below includes equality because 3 damage at 3 health would leave nothing: with 3 health the
    // deal is refused, with 4 it goes through.
    PlayerState* human = c.gm.world()->match ? c.gm.world()->match->get_human() : nullptr;
    if (!human)
        return Cast::Refused;
    // A deal in the middle of the shop phase must never eliminate the human.
    if (human->health <= price) {
        say(QStringLiteral("[Buy] Black Market Deal refused! Taking %1 damage would eliminate you (HP: %2).")
                .arg(price)
                .arg(human->health),
            B);
        return Cast::Refused;
    }
    human->take_damage(price);
    c.gm.gain_scrap(2);
    // In an online match the health loss is also sent out, with the same price that was taken
    // locally.
    if (c.gm.is_online && c.gm.world()->network)
        c.gm.world()->network->send_spell_effect(QStringLiteral("lose_hp"), price);
    say(QStringLiteral("[Buy] Black Market Deal! Took 3 damage (HP: %1), gained 2 Scrap.").arg(human->health), B);
    c.gm.update_ui();
    return Cast::Used;
}

Cast spell_002(const SpellCtx& c)
{
    // A single roll decides, and the comparison is strict: 0.49 wins 3 Scrap, while exactly 0.5
    // already counts as a loss.
    if (ovn::rng().randf() < 0.5) {
        c.gm.gain_scrap(3);
        say(QStringLiteral("[Wager] High-Stakes Wager WIN! +3 Scrap!"), B);
    } else {
        c.gm.spend_scrap(1);
        say(QStringLiteral("[Wager] High-Stakes Wager LOSS! -1 Scrap."), B);
    }
    return Cast::Used;
}

Cast spell_003(const SpellCtx& c)
{
    // The cast only raises a flag on the game manager and touches no enemy, so casting it again
    // while the flag is set adds nothing.
    c.gm.oil_spill_active = true;
    say(QStringLiteral("Oil Spill applied! Each enemy has a 50% chance to miss their first attack!"), S);
    return Cast::Used;
}

Cast spell_006(const SpellCtx& c)
{
    // The room check comes before the token lookup and the spawn, so a refused cast has put
    // nothing on the board and can be repeated once a place is free.
    if (c.gm.player_board->size() >= GameManager::MAX_BOARD_SIZE) {
        say(QStringLiteral("Board is full! Can't deploy Rescue-Bot."), S);
        return Cast::Refused;
    }
    const CardRecord bot = c.gm.world()->database->get_token_by_id(QStringLiteral("token_005"));
    if (!bot.isEmpty())
        if (MinionCard* u = c.gm.spawn_card_in_container(bot, c.gm.player_board))
            u->is_temporary = true;
    say(QStringLiteral("Emergency Flare! Rescue-Bot deployed (for next combat only)!"), S);
    return Cast::Used;
}

Cast spell_009(const SpellCtx& c)
{
    const int level = c.gm.workshop_level;
    Database* db = c.gm.world()->database;
    const QStringList factions = c.gm.world()->match ? c.gm.world()->match->active_factions : QStringList{};
    // The active factions of the match are tried first. Only when they have no card of this tier
    // does the whole tier become the pool.
    CardList pool = db->get_cards_at_tier_filtered(level, factions);
    if (pool.isEmpty())
        pool = db->get_cards_at_tier(level);
    // The discovered unit is made outside the shared pool: any unit of the
    // tier may come, also one whose copies are all held, and none is taken.
    if (pool.isEmpty() || c.gm.hand_area->size() >= GameManager::MAX_HAND_SIZE)
        return Cast::Used;
    // Shuffling and then keeping the first three draws a random offer that takes no pool entry
    // twice; a pool of one or two simply yields a shorter offer.
    ovn::rng().shuffle(pool);
    pool = pool.mid(0, 3);
    CardRecord best = pool.first();
    // The player is not asked: the highest sum of attack and health wins. Offers of 2/3, 4/1 and
    // 3/3 have sums 5, 5 and 6, so the third is taken. On a tie the earlier one stays, which the
    // shuffle has made random.
    for (const CardRecord& r : pool)
        if (rec::attack(r) + rec::health(r) > rec::attack(best) + rec::health(best))
            best = r;
    c.gm.spawn_card_in_container(best, c.gm.hand_area);
    say(QStringLiteral("[Spell] Hostile Takeover! Discovered %1 (Tier %2)!")
            .arg(rec::name(best), QString::number(level)),
        B);
    return Cast::Used;
}

Cast spell_010(const SpellCtx& c)
{
    c.gm.penalty_box_active = true;
    say(QStringLiteral("Sent to the Cold! Highest-attack enemy will be benched next combat!"), S);
    return Cast::Used;
}

Cast spell_011(const SpellCtx&)
{
    say(QStringLiteral("Bumper Crop! Triggering all Compost effects!"), S);
    // This raises the bus signal of a sale with an empty record. Nothing is sold, so a listener
    // must cope with a map that has no fields.
    emit ovn::bus().unit_sold(QVariantMap{});
    return Cast::Used;
}

Cast spell_012(const SpellCtx& c)
{
    // The old row leaves play as a roll would clear it: its copies go back.
    const QList<Card*> old_row = c.gm.shop_container->cards();
    // The loop walks a copy of the row, because remove_and_free takes each card out of the zone's
    // own list.
    for (Card* card : old_row) {
        pool_release(card->card_id);
        c.gm.shop_container->remove_and_free(card);
    }
    const int level = c.gm.workshop_level;
    // One tier above the workshop, capped at 6: level 3 offers tier 4, and level 6 stays at tier
    // 6.
    const int premium = std::min(6, level + 1);
    Database* db = c.gm.world()->database;
    const QStringList factions = c.gm.world()->match ? c.gm.world()->match->active_factions : QStringList{};
    CardList pool = db->get_cards_at_tier_filtered(premium, factions);
    // The fallbacks keep to the active factions for as long as they can: first the premium tier,
    // then the workshop's own tier, and only then the premium tier of every faction.
    if (pool.isEmpty())
        pool = db->get_cards_at_tier_filtered(level, factions);
    if (pool.isEmpty())
        pool = db->get_cards_at_tier(premium);
    // The premium units are made outside the shared pool, as the card
    // promises: repeats are allowed and no copy is taken.
    if (!pool.isEmpty()) {
        // Integer division adds one unit to the base size for every two levels: level 3 adds 1,
        // level 4 adds 2.
        const int count = GameManager::SHOP_SIZE_BASE + level / 2;
        for (int k = 0; k < count; ++k)
            c.gm.spawn_card_in_container(ovn::rng().pick(pool), c.gm.shop_container);
    }
    say(QStringLiteral("Salvage Rights! Premium shop with Tier %1 units!").arg(premium), S);
    return Cast::Used;
}

Cast spell_013(const SpellCtx& c)
{
    for (MinionCard* u : c.gm.player_board->units())
        u->buff(2, 2);
    say(QStringLiteral("Complete Overhaul! All units gain +2/+2!"), S);
    return Cast::Used;
}

// ---- Spells cast on a unit --------------------------------------------------

Cast spell_004(const SpellCtx& c)
{
    // The target needs no null check in the unit spells, because their rows in spell_table set
    // needs_target and apply_to_target returns early without a unit.
    c.target->buff(0, 2);
    say(QStringLiteral("Quick Patch: ") + target_name(c) + QStringLiteral(" gains +2 Health!"), S);
    return Cast::Used;
}

Cast spell_005(const SpellCtx& c)
{
    c.target->temp_buff(2, 0);
    c.target->_jumper_cables_plating = true;
    plate_for_combat(*c.target);
    say(QStringLiteral("Jumper Cables: ") + target_name(c) + QStringLiteral(" gains +2 Attack and Plating!"), S);
    return Cast::Used;
}

Cast spell_007(const SpellCtx& c)
{
    if (c.target->faction == QStringLiteral("Rigs")) {
        c.target->buff(4, 4);
        say(QStringLiteral("Marlin's Inspection (Rig bonus!): ") + target_name(c) + QStringLiteral(" gains +4/+4!"), S);
    } else {
        c.target->buff(2, 2);
        say(QStringLiteral("Marlin's Inspection: ") + target_name(c) + QStringLiteral(" gains +2/+2!"), S);
    }
    return Cast::Used;
}

Cast spell_008(const SpellCtx& c)
{
    if (c.target->faction == QStringLiteral("The Parish")) {
        // The keyword and the marker are set before the auras are recalculated, so that the
        // recalculation already finds them on the unit. A unit of another faction still uses up
        // the spell and gets the smaller buff.
        add_keyword(*c.target, QStringLiteral("Aura"));
        c.target->set_marker(QStringLiteral("vip_aura"));
        c.target->update_stats_ui();
        c.gm.recalculate_auras(c.gm.player_board);
        say(QStringLiteral("Sanctified Voice: ") + target_name(c) + QStringLiteral(" now has Aura: Adjacent +1/+1!"), S);
    } else {
        say(QStringLiteral("Sanctified Voice can only target Parish units! (Applied +1/+1 instead)"), S);
        c.target->buff(1, 1);
    }
    return Cast::Used;
}

// One table entry: the effect and whether it needs a unit. A rule that reads the target must have
// needs_target set, since otherwise apply_to_target passes it null.
struct SpellRow
{
    SpellRule rule;
    bool needs_target;
};

// Built on the first call and shared afterwards. A spell with needs_target false must also be
// listed in zone_rules::BOARD_WIDE_SPELLS, or a drop on the board will not cast it.
const QHash<QString, SpellRow>& spell_table()
{
    static const QHash<QString, SpellRow> table = {
        {QStringLiteral("spell_001"), {spell_001, false}}, {QStringLiteral("spell_002"), {spell_002, false}},
        {QStringLiteral("spell_003"), {spell_003, false}}, {QStringLiteral("spell_004"), {spell_004, true}},
        {QStringLiteral("spell_005"), {spell_005, true}},  {QStringLiteral("spell_006"), {spell_006, false}},
        {QStringLiteral("spell_007"), {spell_007, true}},  {QStringLiteral("spell_008"), {spell_008, true}},
        {QStringLiteral("spell_009"), {spell_009, false}}, {QStringLiteral("spell_010"), {spell_010, false}},
        {QStringLiteral("spell_011"), {spell_011, false}}, {QStringLiteral("spell_012"), {spell_012, false}},
        {QStringLiteral("spell_013"), {spell_013, false}},
    };
    return table;
}

// ---- Brews ----------------------------------------------------------------

bool is_mega_brew(const SpellCard& s)
{
    // A mega brew has the same id as a plain Vial of Gunk and differs only by the extra key in its
    // record. Code that tells brews apart must therefore ask this before it compares the id.
    return s.spell_id == QStringLiteral("brew_gunk") && s.card_data.contains(QStringLiteral("_mega_atk"));
}

// The stat part of a brew, the part that a double application repeats.
// Returns false for brews without one (the serum, unknown ids).
bool apply_brew_stats(const SpellCard& s, MinionCard& t)
{
    // This has to come first: a record with _mega_atk 4 and _mega_hp 3 gives +4/+3 here, but would
    // match the plain gunk branch below and give only +1/+1.
    if (is_mega_brew(s)) {
        t.buff(rec::get_int(s.card_data, QStringLiteral("_mega_atk")), rec::get_int(s.card_data, QStringLiteral("_mega_hp")));
        if (rec::get_bool(s.card_data, QStringLiteral("_mega_plating")))
            plate_for_combat(t);
        return true;
    }
    if (s.spell_id == QStringLiteral("brew_gunk"))
        t.buff(1, 1);
    else if (s.spell_id == QStringLiteral("brew_mutagen"))
        t.buff(2, 0);
    else if (s.spell_id == QStringLiteral("brew_thickener"))
        t.buff(0, 3);
    else if (s.spell_id == QStringLiteral("brew_elixir")) {
        t.buff(5, 5);
        plate_for_combat(t);
    } else
        return false;
    return true;
}

void announce_brew(const SpellCard& s)
{
    // Sent once for each cast, also when the stats are applied twice, so listeners count brews and
    // not applications.
    emit ovn::bus().brew_played(QVariantMap{{QStringLiteral("id"), s.spell_id}, {QStringLiteral("name"), s.spell_name}});
}

void evolve(const SpellCtx& c)
{
    MinionCard& t = *c.target;
    // A tier 6 unit has no higher tier and is replaced by a random card of tier 6.
    const int next_tier = std::min(6, t.tier + 1);
    // The new unit is made outside the shared pool: any unit of the next
    // tier may come, and the pool is left as it is.
    const CardList pool = c.gm.world()->database->get_cards_at_tier(next_tier);
    if (pool.isEmpty())
        return;
    // The new record is loaded into the same card object, so the unit keeps its zone and position
    // and pointers to it stay valid. With an empty pool the unit stays as it was.
    t.setup_from_data(ovn::rng().pick(pool));
    say(QStringLiteral("Evolution Serum: Evolved into ") + t.card_name + QStringLiteral("!"), S);
}

Cast cast_brew(const SpellCtx& c)
{
    SpellCard& s = c.spell;
    MinionCard& t = *c.target;
    if (s.spell_id == QStringLiteral("brew_serum")) {
        evolve(c);
        announce_brew(s);
    } else {
        QString text;
        const QString name = t.card_name;
        if (is_mega_brew(s))
            text = QStringLiteral("Mega-Brew: %1 gains +%2/+%3!")
                       .arg(name, QString::number(rec::get_int(s.card_data, QStringLiteral("_mega_atk"))),
                            QString::number(rec::get_int(s.card_data, QStringLiteral("_mega_hp"))));
        else if (s.spell_id == QStringLiteral("brew_gunk"))
            text = QStringLiteral("Vial of Gunk: ") + name + QStringLiteral(" gains +1/+1!");
        else if (s.spell_id == QStringLiteral("brew_mutagen"))
            text = QStringLiteral("Mutagen: ") + name + QStringLiteral(" gains +2 Attack!");
        else if (s.spell_id == QStringLiteral("brew_thickener"))
            text = QStringLiteral("Thickener: ") + name + QStringLiteral(" gains +3 Health!");
        else if (s.spell_id == QStringLiteral("brew_elixir"))
            text = QStringLiteral("Golden Elixir: ") + name + QStringLiteral(" gains +5/+5 and Plating!");
        else
            text = QStringLiteral("Spell ") + s.spell_name + QStringLiteral(" cast on ") + name + QStringLiteral("!");
        // The stats go on before the brew is announced, so listeners to brew_played find the unit
        // already changed. For an unknown brew nothing is applied here, but the card is still
        // announced and used up.
        apply_brew_stats(s, t);
        announce_brew(s);
        say(text, S);
    }

    // Brews work twice on alch_006, and on any unit while an alch_016
    // stands on the human's board. The serum transforms once only.
    bool twice = t.card_id == QStringLiteral("alch_006");
    for (const MinionCard* u : c.gm.player_board->units())
        twice = twice || u->card_id == QStringLiteral("alch_016");
    // Both causes together still give one extra application: a Mutagen adds 2 and 2 Attack, never
    // 6. The call sits last in the condition so that it runs only when a repeat is due, and its
    // false result for unknown brews suppresses the message.
    if (twice && s.spell_id != QStringLiteral("brew_serum") && apply_brew_stats(s, t))
        say(QStringLiteral("[Brew] Effect applied twice!"), B);
    return Cast::Used;
}

} // namespace

// Fills the card from its record. The id and name are stored twice, for spell code and for code
// that handles any Card, and must stay equal. The whole record is kept because the mega brew
// values are read from it at cast time. The signal comes last, when the fields are complete.
void SpellCard::setup_from_data(const CardRecord& data)
{
    card_data = data;
    original_data = data;
    spell_id = rec::id(data);
    spell_name = rec::name(data);
    card_id = spell_id;
    card_name = spell_name;
    cost = rec::cost(data);
    ability_text = rec::ability_text(data);
    emit stats_changed();
}

void SpellCard::handle_right_press()
{
    // The name reaches the page only through notepad_append_script, which embeds it as a JSON
    // string literal, so quotes in a name cannot break the script.
    World* w = World::current();
    if (w && w->page && !MinionCard::is_phone_build())
        w->page->eval(MinionCard::notepad_append_script(spell_name));
}

// Checks the cast, runs the matching rule and removes the card unless the rule refused. The early
// returns, for a missing controller or a missing unit, also leave the card in its zone. An id
// without a table row has no effect but is still used up.
void SpellCard::apply_to_target(MinionCard* target)
{
    GameManager* gm = controller();
    if (!gm)
        return;
    const SpellCtx ctx{*this, target, *gm};
    Cast result = Cast::Used;
    if (is_brew()) {
        if (!target)
            return;
        result = cast_brew(ctx);
    } else if (const auto it = spell_table().constFind(spell_id); it != spell_table().cend()) {
        if (it->needs_target && !target)
            return;
        // A board-wide spell dropped on a unit works as on the board.
        const SpellCtx board_ctx{*this, it->needs_target ? target : nullptr, *gm};
        result = it->rule(board_ctx);
    } else if (target) {
        say(QStringLiteral("Spell ") + spell_name + QStringLiteral(" cast on ") + target->card_name + QStringLiteral("!"),
            S);
    }
    if (result == Cast::Refused)
        return;
    // remove_and_free takes the card out of the zone at once but deletes it later, so this object
    // stays valid until the call has returned. Callers can recognise a completed cast by the card
    // having left its zone.
    if (Zone* z = zone())
        z->remove_and_free(this);
}
