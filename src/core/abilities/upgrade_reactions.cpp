// The workshop was upgraded: reactions of units on the human's board. The
// new level is not read.

#include "core/abilities/ability_helpers.h"
#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"

#include <QHash>

using namespace abil;

namespace {

using Reaction = void (*)(MinionCard&);

void neutral_017(MinionCard& u)
{
    // Set, not added: several upgrades never stack beyond three free rolls.
    if (GameManager* gm = controller())
        gm->free_rolls_remaining = 3;
    say(QStringLiteral("[Upgrade] ") + u.card_name + QStringLiteral(" approves! Next 3 rolls are free!"), B);
}

const QHash<QString, Reaction>& upgrade_table()
{
    static const QHash<QString, Reaction> table = {
        {QStringLiteral("neutral_017"), neutral_017},
    };
    return table;
}

} // namespace

void MinionCard::_on_workshop_upgraded(int new_level)
{
    Q_UNUSED(new_level);
    if (!_is_on_player_board())
        return;
    if (const Reaction r = upgrade_table().value(card_id, nullptr))
        r(*this);
}
