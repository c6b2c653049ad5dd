/*
 * Rebuilds the bonuses that Aura units give on a board, and builds the text and position of card
 * tooltips. A rebuild takes the old bonuses out of each unit's attack and health, clears the aura
 * fields, lets each Aura unit add its share and then puts the new sums back in. The aura fields
 * therefore belong to this code: what another part writes into the bonuses, guard, immunity or
 * damage reduction is gone after the next rebuild. The tooltip half only reads cards and shares no
 * state with the rebuild.
 */
#include "core/cards/auras.h"

#include "core/cards/minion_card.h"
#include "core/cards/spell_card.h"
#include "core/cards/zone.h"

#include <QVarLengthArray>
#include <algorithm>

namespace {

using Targets = QList<MinionCard*>;

// Only collects sums; attack and health change in the last step of the rebuild, so effects may run
// in any order.
void add(MinionCard* u, int atk, int hp)
{
    u->aura_attack_bonus += atk;
    u->aura_health_bonus += hp;
}

// Effects by card id: (the aura unit, its targets, every child of the board).
using AuraFn = void (*)(MinionCard* self, const Targets& targets, const QList<Card*>& children);

// Keyed by card id and built on the first call. The entries capture nothing, which lets them
// convert to plain function pointers; what they need must come through the arguments.
const QMap<QString, AuraFn>& aura_table()
{
    static const QMap<QString, AuraFn> table = {
        {QStringLiteral("amp_001"), [](MinionCard*, const Targets& t, const QList<Card*>&) {
             // Adds up, so a unit between two such cards has a reduction of 2, whereas guard and
             // immunity below are plain flags.
             for (MinionCard* u : t)
                 u->damage_reduction += 1;
         }},
        {QStringLiteral("amp_004"), [](MinionCard*, const Targets& t, const QList<Card*>&) {
             for (MinionCard* u : t)
                 add(u, 2, 0);
         }},
        {QStringLiteral("amp_005"), [](MinionCard*, const Targets& t, const QList<Card*>&) {
             for (MinionCard* u : t)
                 u->has_aura_guard = true;
         }},
        // The two ends of the board, whatever the reach of the auras.
        {QStringLiteral("amp_007"), [](MinionCard* self, const Targets&, const QList<Card*>& all) {
             if (all.isEmpty())
                 return;
             // With the giver at the left end, only the right end gains, 3 health; alone on the
             // board it gives nothing. The ends count cards of any kind, so an end that isn't a
             // unit gets nothing.
             if (auto* left = qobject_cast<MinionCard*>(all.first()); left && left != self)
                 add(left, 3, 0);
             if (auto* right = qobject_cast<MinionCard*>(all.last()); right && right != self)
                 add(right, 0, 3);
         }},
        {QStringLiteral("feral_008"), [](MinionCard* self, const Targets&, const QList<Card*>& all) {
             for (Card* c : all)
                 if (auto* u = qobject_cast<MinionCard*>(c); u && u != self && u->faction == QStringLiteral("The Pack"))
                     add(u, 1, 0);
         }},
        {QStringLiteral("swarm_012"), [](MinionCard*, const Targets&, const QList<Card*>& all) {
             // Picks by id across the whole board, so distance and amp_016 don't matter.
             for (Card* c : all)
                 if (auto* u = qobject_cast<MinionCard*>(c);
                     u && (u->card_id == QStringLiteral("token_003") || u->card_id == QStringLiteral("token_004")))
                     add(u, 2, 1);
         }},
        {QStringLiteral("neutral_013"), [](MinionCard* self, const Targets&, const QList<Card*>& all) {
             for (Card* c : all)
                 if (auto* u = qobject_cast<MinionCard*>(c); u && u != self && u->faction == QStringLiteral("Neutral"))
                     add(u, 2, 2);
         }},
        {QStringLiteral("amp_015"), [](MinionCard*, const Targets& t, const QList<Card*>&) {
             for (MinionCard* u : t)
                 u->is_immune = true;
         }},
        // amp_016 gives nothing itself: it makes every aura of its board global.
    };
    return table;
}

} // namespace

namespace auras {

void recalculate(Zone* board)
{
    if (!board)
        return;
    // Runs after every death and token of a fight: the units are gathered
    // on the stack, and a card is looked at closer only when it has Aura.
    static const QString kAura = QStringLiteral("Aura");
    static const QString kAmp016 = QStringLiteral("amp_016");
    const QList<Card*> all = board->cards();
    QVarLengthArray<MinionCard*, 16> units;
    for (Card* c : all)
        if (c->is_unit())
            units.append(static_cast<MinionCard*>(c));

    // A board without any Aura unit whose units carry nothing an aura gave
    // comes out of the rebuild exactly as it went in (most boards of a
    // fight): only the faces are told, as after every rebuild.
    const bool untouched = std::none_of(units.cbegin(), units.cend(), [](const MinionCard* u) {
        return u->aura_attack_bonus != 0 || u->aura_health_bonus != 0 || u->has_aura_guard || u->is_immune
               || u->damage_reduction != 0 || u->has_keyword(kAura);
    });
    if (untouched) {
        for (MinionCard* u : units)
            u->update_stats_ui();
        return;
    }

    for (MinionCard* u : units) {
        // A unit of base health 5 with a bonus of 2 that took 6 damage stands at 1; it drops to -1
        // here and is back at 1 after the last step if the aura still holds. So no death may be
        // judged in between.
        u->current_attack -= u->aura_attack_bonus;
        u->current_health -= u->aura_health_bonus;
        u->aura_attack_bonus = 0;
        u->aura_health_bonus = 0;
        u->has_aura_guard = false;
        u->is_immune = false;
        u->damage_reduction = 0;
    }

    // One amp_016 is enough, and it need not have the Aura keyword for this test.
    const bool global =
        std::any_of(units.cbegin(), units.cend(), [](MinionCard* u) { return u->card_id == kAmp016; });

    // Walks the cards rather than the units, because neighbours are counted by board position: in
    // a row of unit, other card, unit, neither unit reaches the other.
    for (int i = 0; i < all.size(); ++i) {
        if (!all.at(i)->is_unit())
            continue;
        auto* self = static_cast<MinionCard*>(all.at(i));
        if (!self->has_keyword(kAura))
            continue;
        Targets targets;
        if (global) {
            for (MinionCard* u : units)
                if (u != self)
                    targets.append(u);
        } else {
            for (int j : {i - 1, i + 1})
                if (j >= 0 && j < all.size())
                    if (auto* u = qobject_cast<MinionCard*>(all.at(j)))
                        targets.append(u);
        }
        if (AuraFn fn = aura_table().value(self->card_id, nullptr))
            fn(self, targets, all);
        // Comes on top of the table effect, with the same targets: a marked amp_004 gives 2 + 1
        // attack and 1 health.
        if (self->has_marker(QStringLiteral("vip_aura")))
            for (MinionCard* u : targets)
                add(u, 1, 1);
    }

    for (MinionCard* u : units) {
        u->current_attack += u->aura_attack_bonus;
        u->current_health += u->aura_health_bonus;
        u->update_stats_ui();
    }
}

} // namespace auras

namespace tooltip {

const QMap<QString, QString> KEYWORD_DESCRIPTIONS = {
    {QStringLiteral("Guard"), QStringLiteral("Must be attacked first")},
    {QStringLiteral("Plating"), QStringLiteral("Blocks the first hit taken")},
    {QStringLiteral("Surge"), QStringLiteral("Triggers at start of combat")},
    {QStringLiteral("Last Stand"), QStringLiteral("Triggers a special effect on death")},
    {QStringLiteral("Hatch"), QStringLiteral("Spawns a token on death")},
    {QStringLiteral("Aura"), QStringLiteral("Buffs adjacent allies passively")},
    {QStringLiteral("Overdrive"), QStringLiteral("Triggers when this survives an attack or loses Plating")},
    {QStringLiteral("Frostbite"), QStringLiteral("Skips the next attack")},
    {QStringLiteral("Poison"), QStringLiteral("Kills any unit on hit")},
    {QStringLiteral("Camouflage"), QStringLiteral("Can't be targeted while allies live")},
    {QStringLiteral("Cleave"), QStringLiteral("Hits adjacent enemies too")},
    {QStringLiteral("Compost"), QStringLiteral("Triggers when an ally is sold")},
    {QStringLiteral("Brew"), QStringLiteral("Apothecary spell effect")},
    {QStringLiteral("Wager"), QStringLiteral("50/50 chance outcome")},
    {QStringLiteral("Deployment"), QStringLiteral("Triggers when played from hand")},
};

Content content_for(const Card* card)
{
    Content c;
    const QString no_ability = QStringLiteral("(No ability)");
    if (const auto* u = qobject_cast<const MinionCard*>(card)) {
        c.valid = true;
        c.name = u->card_name;
        // All four texts go in by one arg call, so a percent sign in a faction name isn't taken
        // for a place marker.
        c.stats = QStringLiteral("T%1 · %2 · %3/%4")
                      .arg(QString::number(u->tier), u->faction.toUpper(), QString::number(u->current_attack),
                           QString::number(u->current_health));
        for (const QString& kw : u->keywords) {
            // Keyword names come from the card data; they enter the rich text escaped.
            QString line = QStringLiteral("<b><font color=\"#%1\">%2</font></b>").arg(KW_AMBER_HEX, kw.toHtmlEscaped());
            // A keyword with no entry still gets its line, with the name alone.
            const QString desc = KEYWORD_DESCRIPTIONS.value(kw);
            if (!desc.isEmpty())
                line += QStringLiteral(" <font color=\"#%1\">· %2</font>").arg(KW_BODY_HEX, desc.toHtmlEscaped());
            c.keyword_lines.append(line);
        }
        c.show_keywords = !u->keywords.isEmpty();
        c.ability = u->ability_text.isEmpty() ? no_ability : u->ability_text;
    } else if (const auto* s = qobject_cast<const SpellCard*>(card)) {
        c.valid = true;
        c.name = s->spell_name;
        c.stats = QStringLiteral("CURIO · ")
                  + (s->cost <= 0 ? QStringLiteral("FREE") : QString::number(s->cost) + QStringLiteral(" SCRAP"));
        c.ability = s->ability_text.isEmpty() ? no_ability : s->ability_text;
    }
    return c;
}

QPointF position_for(const QRectF& card_rect, double view_width, double tooltip_height)
{
    // The inner max keeps the upper bound from falling below 4 in a narrow view, as std::clamp
    // needs ordered bounds. With a view 800 wide and a card centred at 700, 560 is cut to 516.
    const double x = std::clamp(card_rect.left() + card_rect.width() / 2.0 - 140.0, 4.0,
                                std::max(4.0, view_width - 284.0));
    double y = card_rect.top() - tooltip_height - 8.0;
    // A card top of 100 and a height of 150 give -58, so the tooltip goes below the card instead.
    if (y < 4.0)
        y = card_rect.bottom() + 8.0;
    return {x, y};
}

} // namespace tooltip
