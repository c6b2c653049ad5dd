// A brew was cast (announced once, also when it worked twice): reactions of
// units on the human's board. The brew's record is not read.

#include "core/abilities/ability_helpers.h"
#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"

#include <QHash>

using namespace abil;

namespace {

using Reaction = void (*)(MinionCard&);

// The buff lands before the text is built, so the line shows the new stats. Handing the three
// strings to one arg call fills them in a single pass, so a percent sign in a card name is not
// taken for a placeholder.
void alch_003(MinionCard& u)
{
    u.buff(0, 1);
    say(QStringLiteral("[Brew] %1 sips! +1 HP! (now %2/%3)")
            .arg(u.card_name, QString::number(u.current_attack), QString::number(u.current_health)),
        B);
}

void alch_008(MinionCard& u)
{
    MinionCard* t = random_of(own_board(u));
    t->buff(1, 1);
    say(QStringLiteral("[Brew] ") + u.card_name + QStringLiteral(" pumps ") + t->card_name + QStringLiteral(" +1/+1!"), B);
}

void alch_014(MinionCard& u)
{
    // Adds to the count instead of setting it: two reactions before the same fight queue 4.
    if (GameManager* gm = controller())
        gm->plague_damage_count += 2;
    say(QStringLiteral("[Brew] ") + u.card_name +
            QStringLiteral(" prepares a plague brew! (2 damage queued for next combat)"),
        B);
}

const QHash<QString, Reaction>& brew_table()
{
    static const QHash<QString, Reaction> table = {
        {QStringLiteral("alch_003"), alch_003},
        {QStringLiteral("alch_008"), alch_008},
        {QStringLiteral("alch_014"), alch_014},
    };
    return table;
}

} // namespace

// Units that are not on the human's board ignore the brew, and a card id without a row finds a
// null reaction and does nothing.
void MinionCard::_on_brew_played(const QVariantMap& brew_data)
{
    Q_UNUSED(brew_data);
    if (!_is_on_player_board())
        return;
    if (const Reaction r = brew_table().value(card_id, nullptr))
        r(*this);
}
