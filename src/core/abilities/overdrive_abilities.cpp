// Overdrive: what a unit with the keyword does when it survives a hit or
// loses its Plating. The callers test the keyword and the health; every
// line opens with "[Overdrive] " and the unit's name and goes out B.

#include "core/abilities/ability_helpers.h"
#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"
#include "core/cards/zone.h"

#include <QHash>

using namespace abil;

namespace {

using OverdriveRule = void (*)(MinionCard&);

// Looks up a unit's rule by card id and runs it on the unit, which buffs itself or its neighbours,
// hits an enemy or hands out Plating, then reports through this helper. An id without a row falls
// back to a rule that only prints. Rules hold no state of their own; they reach neighbours and
// boards from the unit they are given.
void line(const MinionCard& u, const QString& rest)
{
    say(QStringLiteral("[Overdrive] ") + u.card_name + rest, B);
}

QString now_stats(const MinionCard& u)
{
    // Reads the live values, so call it after the buff: a 2/3 unit given +1/+1 shows 3/4.
    return QStringLiteral(" (now %1/%2)").arg(u.current_attack).arg(u.current_health);
}

void overdrive_default(MinionCard& u) { line(u, QStringLiteral(" activates!")); }

void rig_001(MinionCard& u)
{
    for (MinionCard* n : of_faction(neighbours(u), QStringLiteral("Rigs")))
        n->buff(1, 0);
    line(u, QStringLiteral(" sparks! Adjacent Rigs gain +1 Attack!"));
}

void feral_003(MinionCard& u)
{
    u.buff(1, 1);
    line(u, QStringLiteral(" sheds its coat! +1/+1") + now_stats(u));
}

void rig_002(MinionCard& u)
{
    u.buff(1, 0);
    line(u, QStringLiteral(" revs up! +1 Attack") + now_stats(u));
}

void rig_008(MinionCard& u)
{
    GameManager* gm = controller();
    if (!gm)
        return;
    // The enemy is whichever board the unit is not on, so the rule works for both sides. An enemy
    // board without living units ends the rule with no line.
    Zone* enemy_board = u.zone() == gm->player_board ? gm->opponent_board : gm->player_board;
    MinionCard* t = random_of(enemy_board->living_units());
    if (!t)
        return;
    t->take_damage(2);
    line(u, QStringLiteral(" fires back! 2 damage to ") + t->card_name + QStringLiteral("!"));
}

void rig_010(MinionCard& u)
{
    u.buff(2, 0);
    line(u, QStringLiteral(" powers up! +2 Attack") + now_stats(u));
}

void rig_013(MinionCard& u)
{
    plate_for_combat(u);
    line(u, QStringLiteral(" restores [Plating]!"));
}

void rig_015(MinionCard& u)
{
    for (MinionCard* mate : of_faction(others(u), QStringLiteral("Rigs")))
        plate_for_good(*mate);
    line(u, QStringLiteral(" armors all Rigs with Plating!"));
}

const QHash<QString, OverdriveRule>& overdrive_table()
{
    static const QHash<QString, OverdriveRule> table = {
        {QStringLiteral("rig_001"), rig_001}, {QStringLiteral("feral_003"), feral_003},
        {QStringLiteral("rig_002"), rig_002}, {QStringLiteral("rig_008"), rig_008},
        {QStringLiteral("rig_010"), rig_010}, {QStringLiteral("rig_013"), rig_013},
        {QStringLiteral("rig_015"), rig_015},
    };
    return table;
}

} // namespace

void MinionCard::execute_overdrive()
{
    // Neither the keyword nor the health is tested here, so a call on a unit without a row still
    // prints the default line.
    overdrive_table().value(card_id, overdrive_default)(*this);
}
