// The shop was refreshed (paid, free or online): reactions of units on the
// human's board.

#include "core/abilities/ability_helpers.h"
#include "core/cards/minion_card.h"

#include <QHash>

using namespace abil;

namespace {

using Reaction = void (*)(MinionCard&);

void syndicate_003(MinionCard& u)
{
    u.buff(0, 1);
    say(QStringLiteral("[Shop Refresh] %1 grits teeth! +1 HP! (now %2/%3)")
            .arg(u.card_name, QString::number(u.current_attack), QString::number(u.current_health)),
        B);
}

const QHash<QString, Reaction>& refresh_table()
{
    static const QHash<QString, Reaction> table = {
        {QStringLiteral("syndicate_003"), syndicate_003},
    };
    return table;
}

} // namespace

void MinionCard::_on_shop_refreshed()
{
    if (!_is_on_player_board())
        return;
    if (const Reaction r = refresh_table().value(card_id, nullptr))
        r(*this);
}
