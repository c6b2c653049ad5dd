// A unit was sold (or devoured, or Bumper Crop faked a sale): the sale
// reaction of the card id, then the Compost effect of units with the
// keyword, fired once more for each copy of the artifact art_011. Only
// units on the human's board react; the record itself is not read.

#include "core/abilities/ability_helpers.h"
#include "core/cards/brew_system.h"
#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"

#include <QHash>

using namespace abil;

namespace {

using Reaction = void (*)(MinionCard&);

// Runs two independent lookups for a unit when a sale is announced: first a sale rule, which pays
// out a brew or Scrap, then a Compost rule, which buffs the unit or its Grove allies. The tables
// differ in their fallback: an id without a sale row does nothing, while a Compost unit without a
// row gets the plain +0/+1. Compost rules buff first and log afterwards, so the printed numbers
// are the new ones.
void alch_012(MinionCard& u)
{
    // Drawn once and kept, so the brew put in the hand is the one the line names.
    const CardRecord brew = BrewSystem::get_random_brew();
    if (GameManager* gm = controller())
        gm->_spawn_brew_in_hand(brew);
    say(QStringLiteral("[Sell] ") + u.card_name + QStringLiteral(" distills a ") + rec::name(brew) + QStringLiteral("!"),
        B);
}

void syndicate_014(MinionCard& u)
{
    if (GameManager* gm = controller())
        gm->gain_scrap(1);
    say(QStringLiteral("[Sell] ") + u.card_name + QStringLiteral(" fences for +1 bonus Scrap!"), B);
}

const QHash<QString, Reaction>& sale_table()
{
    static const QHash<QString, Reaction> table = {
        {QStringLiteral("alch_012"), alch_012},
        {QStringLiteral("syndicate_014"), syndicate_014},
    };
    return table;
}

QString now_stats(const MinionCard& u)
{
    return QStringLiteral(" (now %1/%2)").arg(u.current_attack).arg(u.current_health);
}

void compost_default(MinionCard& u)
{
    u.buff(0, 1);
    say(QStringLiteral("[Compost] ") + u.card_name + QStringLiteral(" gains +1 Health!") + now_stats(u), B);
}

void bloom_004(MinionCard& u)
{
    u.buff(1, 1);
    say(QStringLiteral("[Compost] ") + u.card_name + QStringLiteral(" gains +1/+1!") + now_stats(u), B);
}

void bloom_008(MinionCard& u)
{
    // others(u) excludes the unit itself, so a lone Grove unit finds no target and only logs that.
    // now_stats below takes the target, not the caster.
    MinionCard* t = random_of(of_faction(others(u), QStringLiteral("The Grove")));
    if (!t) {
        say(QStringLiteral("[Compost] ") + u.card_name + QStringLiteral(" has no other Grove units to buff."), B);
        return;
    }
    t->buff(2, 1);
    say(QStringLiteral("[Compost] ") + u.card_name + QStringLiteral(" buffs ") + t->card_name +
            QStringLiteral(" +2/+1!") + now_stats(*t),
        B);
}

void bloom_011(MinionCard& u)
{
    // The list is kept so the line can give its size; with no other Grove units it reports 0.
    const QList<MinionCard*> grove = of_faction(others(u), QStringLiteral("The Grove"));
    for (MinionCard* g : grove)
        g->buff(1, 0);
    say(QStringLiteral("[Compost] %1 gives %2 Grove units +1 Attack!")
            .arg(u.card_name, QString::number(grove.size())),
        B);
}

void bloom_015(MinionCard& u)
{
    const QList<MinionCard*> grove = of_faction(own_board(u), QStringLiteral("The Grove"));
    for (MinionCard* g : grove)
        g->buff(2, 2);
    say(QStringLiteral("[Compost] %1 grants +2/+2 to %2 Grove units!")
            .arg(u.card_name, QString::number(grove.size())),
        B);
}

const QHash<QString, Reaction>& compost_table()
{
    static const QHash<QString, Reaction> table = {
        {QStringLiteral("bloom_001"), compost_default}, {QStringLiteral("bloom_004"), bloom_004},
        {QStringLiteral("bloom_008"), bloom_008},       {QStringLiteral("bloom_011"), bloom_011},
        {QStringLiteral("bloom_015"), bloom_015},
    };
    return table;
}

} // namespace

void MinionCard::_on_any_unit_sold(const QVariantMap& unit_data)
{
    Q_UNUSED(unit_data);
    if (!_is_on_player_board())
        return;
    if (const Reaction r = sale_table().value(card_id, nullptr))
        r(*this);
    if (!has_keyword(QStringLiteral("Compost")))
        return;
    // The artifact count comes from the server; bounded like every repeat.
    const int firings = 1 + std::min(artifact_count(QStringLiteral("art_011")), MAX_REPEATS);
    // The count above covers Compost only; the sale rule has already run once. Two copies of the
    // artifact give 1 + 2 = 3 firings, and a rule with a random target draws anew on each.
    const Reaction compost = compost_table().value(card_id, compost_default);
    for (int k = 0; k < firings; ++k)
        compost(*this);
}
