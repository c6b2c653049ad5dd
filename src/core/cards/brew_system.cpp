/*
 * Builds the fixed brew catalogue once as constants and answers lookups from it. BREW_DEFS holds
 * the full records; the other three tables hold brew ids only, so each choice, whether random, by
 * tier or by unit, ends in get_brew_data to turn an id into a record. An id added to one of those
 * tables therefore needs a matching entry in BREW_DEFS, or the lookup hands back an empty record.
 */
#include "core/cards/brew_system.h"

#include "core/cards/minion_card.h"
#include "core/world.h"

namespace {

// Shared shape of the brew records: a spell of cost 0, so only id, name and text differ between
// them.
CardRecord brew(const QString& id, const QString& name, const QString& text)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("type"), QStringLiteral("spell")},
            {QStringLiteral("cost"), 0},
            {QStringLiteral("ability_text"), text}};
}

} // namespace

const CardList BrewSystem::BREW_DEFS = {
    brew(QStringLiteral("brew_gunk"), QStringLiteral("Vial of Gunk"), QStringLiteral("Give a friendly unit +1/+1.")),
    brew(QStringLiteral("brew_mutagen"), QStringLiteral("Mutagen"), QStringLiteral("Give a friendly unit +2 Attack.")),
    brew(QStringLiteral("brew_thickener"), QStringLiteral("Thickener"),
         QStringLiteral("Give a friendly unit +3 Health.")),
    brew(QStringLiteral("brew_serum"), QStringLiteral("Evolution Serum"),
         QStringLiteral("Transform a unit into a random unit of the next Tier.")),
    brew(QStringLiteral("brew_elixir"), QStringLiteral("Golden Elixir"),
         QStringLiteral("Give a friendly unit +5/+5 and Plating.")),
};

const QStringList BrewSystem::ALL_BREW_IDS = {
    QStringLiteral("brew_gunk"), QStringLiteral("brew_mutagen"), QStringLiteral("brew_thickener"),
    QStringLiteral("brew_serum"), QStringLiteral("brew_elixir"),
};

const QMap<int, QString> BrewSystem::BREW_BY_TIER = {
    {1, QStringLiteral("brew_gunk")}, {2, QStringLiteral("brew_mutagen")}, {3, QStringLiteral("brew_thickener")},
    {4, QStringLiteral("brew_serum")}, {5, QStringLiteral("brew_elixir")},
};

const QMap<QString, QString> BrewSystem::END_OF_TURN_BREWS = {
    {QStringLiteral("alch_001"), QStringLiteral("brew_gunk")},
    {QStringLiteral("alch_004"), QStringLiteral("brew_mutagen")},
    {QStringLiteral("alch_007"), QStringLiteral("brew_thickener")},
    {QStringLiteral("alch_011"), QStringLiteral("brew_serum")},
    {QStringLiteral("alch_013"), QStringLiteral("brew_elixir")},
};

CardRecord BrewSystem::get_brew_data(const QString& brew_id)
{
    // A linear scan is enough for a table this short; an unknown id falls through to the empty
    // record.
    for (const CardRecord& r : BREW_DEFS)
        if (rec::id(r) == brew_id)
            return r;
    return {};
}

CardRecord BrewSystem::get_random_brew()
{
    return get_brew_data(ovn::rng().pick(ALL_BREW_IDS));
}

CardRecord BrewSystem::get_brew_at_tier(int tier)
{
    // With the limit applied the map lookup can't miss: tier 0 gives brew_gunk and tier 6 gives
    // brew_elixir.
    return get_brew_data(BREW_BY_TIER.value(std::clamp(tier, 1, 5)));
}

CardList BrewSystem::generate_brews_for_board(const QList<Card*>& cards)
{
    CardList out;
    for (Card* c : cards) {
        const auto* u = qobject_cast<MinionCard*>(c);
        // A unit needs both the keyword and an entry in END_OF_TURN_BREWS; a Brew unit whose id
        // isn't listed adds nothing. Two copies of alch_001 give two brew_gunk records.
        if (!u || !u->has_keyword(QStringLiteral("Brew")))
            continue;
        if (const auto it = END_OF_TURN_BREWS.constFind(u->card_id); it != END_OF_TURN_BREWS.cend())
            out.append(get_brew_data(it.value()));
    }
    return out;
}

CardRecord BrewSystem::make_mega_brew(int atk, int hp, bool plating)
{
    // Borrows the id brew_gunk, so the totals in the _mega_ keys are what tell it from a plain
    // Vial of Gunk. Totals 3 and 4 with plating read "Combined: +3/+4 + Plating".
    CardRecord r = brew(QStringLiteral("brew_gunk"), QStringLiteral("Mega-Brew"),
                        QStringLiteral("Combined: +%1/+%2%3").arg(atk).arg(hp).arg(plating ? QStringLiteral(" + Plating")
                                                                                           : QString()));
    r.insert(QStringLiteral("_mega_atk"), atk);
    r.insert(QStringLiteral("_mega_hp"), hp);
    r.insert(QStringLiteral("_mega_plating"), plating);
    return r;
}
