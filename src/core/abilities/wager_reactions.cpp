// A wager was won (in the shop or in combat, from either board): reactions
// of units on the human's board.

#include "core/abilities/ability_helpers.h"
#include "core/cards/minion_card.h"

#include <QHash>

using namespace abil;

namespace {

using Reaction = void (*)(MinionCard&);

void syndicate_012(MinionCard& u)
{
    for (MinionCard* s : of_faction(own_board(u), QStringLiteral("Syndicate")))
        s->buff(1, 1);
    say(QStringLiteral("[Wager Won] ") + u.card_name + QStringLiteral(" celebrates! All Syndicate +1/+1!"), B);
}

const QHash<QString, Reaction>& wager_table()
{
    static const QHash<QString, Reaction> table = {
        {QStringLiteral("syndicate_012"), syndicate_012},
    };
    return table;
}

} // namespace

void MinionCard::_on_wager_won()
{
    if (!_is_on_player_board())
        return;
    if (const Reaction r = wager_table().value(card_id, nullptr))
        r(*this);
}
