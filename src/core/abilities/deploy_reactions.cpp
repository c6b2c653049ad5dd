// Another unit was deployed on the human's board: reactions of the units
// already there (the deployed unit ignores its own event).

#include "core/abilities/ability_helpers.h"
#include "core/cards/minion_card.h"

#include <QHash>

using namespace abil;

namespace {

using Reaction = void (*)(MinionCard& self, MinionCard& deployed);

// Only a deployed unit of tier 1 counts. The gain goes to the watching unit, and the line shows
// its stats after the buff.
void syndicate_006(MinionCard& u, MinionCard& deployed)
{
    if (deployed.tier != 1)
        return;
    u.buff(1, 1);
    say(QStringLiteral("[Deploy] %1 sees a deal! +1/+1! (now %2/%3)")
            .arg(u.card_name, QString::number(u.current_attack), QString::number(u.current_health)),
        B);
}

// Here the newcomer gets the buff, not the watcher, and the stats in the line are those of the
// newcomer.
void rig_014(MinionCard& u, MinionCard& deployed)
{
    if (deployed.faction != QStringLiteral("Rigs"))
        return;
    deployed.buff(2, 2);
    say(QStringLiteral("[Deploy] %1 forges %2 +2/+2! (now %3/%4)")
            .arg(u.card_name, deployed.card_name, QString::number(deployed.current_attack),
                 QString::number(deployed.current_health)),
        B);
}

void neutral_021(MinionCard& u, MinionCard& deployed)
{
    // Candidates share the faction of the deployed unit. The newcomer is taken out because it
    // already stands on the board; if it is the only match, the list is empty and nothing happens.
    QList<MinionCard*> candidates = of_faction(others(u), deployed.faction);
    candidates.removeAll(&deployed);
    MinionCard* t = random_of(candidates);
    if (!t)
        return;
    t->buff(3, 3);
    say(QStringLiteral("[Deploy] ") + u.card_name + QStringLiteral(" empowers ") + t->card_name +
            QStringLiteral(" +3/+3!"),
        B);
}

const QHash<QString, Reaction>& deploy_table()
{
    static const QHash<QString, Reaction> table = {
        {QStringLiteral("syndicate_006"), syndicate_006},
        {QStringLiteral("rig_014"), rig_014},
        {QStringLiteral("neutral_021"), neutral_021},
    };
    return table;
}

} // namespace

// Drops a null unit, the unit's own deployment, and events heard by cards outside the human's
// board before it looks for a rule by card id.
void MinionCard::_on_unit_deployed(MinionCard* unit)
{
    if (!unit || unit == this || !_is_on_player_board())
        return;
    if (const Reaction r = deploy_table().value(card_id, nullptr))
        r(*this, *unit);
}
