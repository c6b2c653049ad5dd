// The human's shop turn ends (combat starts, or the board goes to the
// server): end-of-turn effects of units on the human's board. Every line
// opens with "[End Turn] " and the reacting unit's name. These run before
// the turn's end-of-turn brews are made.

#include "core/abilities/ability_helpers.h"
#include "core/cards/brew_system.h"
#include "core/cards/database.h"
#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"
#include "core/cards/spell_card.h"
#include "core/cards/zone.h"

#include <QHash>

using namespace abil;

namespace {

using Reaction = void (*)(MinionCard&, GameManager&);

// Gives a unit its end-of-turn effect: the entry point checks that the unit is on the human's
// board and that a game manager exists, then calls the rule its card id has in the table; an id
// without a row does nothing. Rules buff units found from the reacting one, read the Scrap left
// over, merge brews in the hand, or eat an ally to spawn tokens. They act on live state, so what
// one unit changes is seen by those reacting after it.
void line(const MinionCard& u, const QString& rest)
{
    say(QStringLiteral("[End Turn] ") + u.card_name + rest, B);
}

QString now_stats(const MinionCard& u)
{
    return QStringLiteral(" (now %1/%2)").arg(u.current_attack).arg(u.current_health);
}

void neutral_002(MinionCard& u, GameManager&)
{
    u.buff(1, 0);
    line(u, QStringLiteral(" gains +1 Attack!") + now_stats(u));
}

void rig_006(MinionCard& u, GameManager&)
{
    // Plating is read from the live flag, and one plated Rig is drawn at random; without any the
    // rule ends silently.
    QList<MinionCard*> plated;
    for (MinionCard* r : of_faction(own_board(u), QStringLiteral("Rigs")))
        if (r->has_plating)
            plated.append(r);
    MinionCard* t = random_of(plated);
    if (!t)
        return;
    t->buff(1, 1);
    line(u, QStringLiteral(" welds ") + t->card_name + QStringLiteral(" +1/+1!"));
}

void rig_007(MinionCard& u, GameManager&)
{
    const QList<MinionCard*> rigs = of_faction(own_board(u), QStringLiteral("Rigs"));
    if (rigs.isEmpty())
        return;
    // Takes the first Rig in the list, not a random one, so its place on the board decides who is
    // injected.
    MinionCard* t = rigs.first();
    if (t->has_plating) {
        t->buff(2, 1);
        line(u, QStringLiteral(" injects ") + t->card_name + QStringLiteral(" +2/+1 (Plated bonus)!"));
    } else {
        t->buff(1, 1);
        line(u, QStringLiteral(" injects ") + t->card_name + QStringLiteral(" +1/+1!"));
    }
}

void glacier_011(MinionCard& u, GameManager&)
{
    for (MinionCard* t : of_faction(own_board(u), QStringLiteral("The Thaw")))
        t->buff(1, 2);
    line(u, QStringLiteral(" buffs all Thaw units +1/+2!"));
}

void volt_010(MinionCard& u, GameManager&)
{
    for (MinionCard* n : of_faction(neighbours(u), QStringLiteral("The Drift")))
        n->buff(2, 0);
    line(u, QStringLiteral(" supercharges adjacent Drift units +2 Attack!"));
}

void syndicate_009(MinionCard& u, GameManager& gm)
{
    // Scrap is a threshold here, not a price: exactly 3 is enough and none is spent.
    if (gm.current_scrap < 3)
        return;
    u.buff(2, 2);
    line(u, QStringLiteral(" hoards! +2/+2 (you have %1 Scrap)").arg(gm.current_scrap));
}

void neutral_019(MinionCard& u, GameManager& gm)
{
    if (gm.current_scrap != 0)
        return;
    u.buff(3, 3);
    line(u, QStringLiteral(" prepared for the worst! +3/+3!"));
}

void amp_009(MinionCard& u, GameManager&)
{
    for (MinionCard* n : neighbours(u))
        n->buff(1, 1);
    line(u, QStringLiteral(" turns it up! Adjacent units +1/+1!"));
}

void neutral_005(MinionCard& u, GameManager&)
{
    MinionCard* t = random_of(of_faction(own_board(u), QStringLiteral("The Grove")));
    if (!t)
        return;
    t->buff(0, 2);
    line(u, QStringLiteral(" cultivates ") + t->card_name + QStringLiteral(" +2 Health!"));
}

// What one brew of the hand adds to a Mega-Brew. A Mega-Brew counts as a
// plain Vial of Gunk: its own totals are not carried over.
struct BrewWorth
{
    int atk = 1;
    int hp = 1;
    bool plating = false;
};

BrewWorth worth_of(const QString& brew_id)
{
    if (brew_id == QStringLiteral("brew_mutagen"))
        return {2, 0, false};
    if (brew_id == QStringLiteral("brew_thickener"))
        return {0, 3, false};
    if (brew_id == QStringLiteral("brew_elixir"))
        return {5, 5, true};
    // Empty braces take the member defaults, so an id not named above counts as +1/+1 without
    // Plating.
    return {};
}

void alch_015(MinionCard& u, GameManager& gm)
{
    // Brews are gathered into a separate list before any leave the hand, as removing them while
    // walking the hand's cards would disturb the loop.
    QList<SpellCard*> brews;
    for (Card* c : gm.hand_area->cards())
        if (auto* s = qobject_cast<SpellCard*>(c); s && s->is_brew())
            brews.append(s);
    if (brews.size() < 2)
        return;
    int atk = 0, hp = 0;
    bool plating = false;
    for (SpellCard* s : brews) {
        // Read before the card is given up below. Mutagen and thickener together make 2 + 0 attack
        // and 0 + 3 health, so +2/+3; one elixir is enough to add Plating.
        const BrewWorth w = worth_of(s->spell_id);
        atk += w.atk;
        hp += w.hp;
        plating = plating || w.plating;
        gm.hand_area->remove_and_free(s);
    }
    // Spawned after the ingredients are gone, so it can use a slot they held. The brews list now
    // points at cards given up to be freed; only its size may still be read.
    gm._spawn_brew_in_hand(BrewSystem::make_mega_brew(atk, hp, plating));
    line(u, QStringLiteral(" combines %1 brews into a Mega-Brew! (+%2/+%3)").arg(brews.size()).arg(atk).arg(hp));
}

void swarm_008(MinionCard& u, GameManager& gm)
{
    MinionCard* weakest = nullptr;
    int lowest = 999;
    for (MinionCard* o : others(u)) {
        const int sum = o->current_attack + o->current_health;
        // Strict, so the first of equally weak units is eaten.
        if (sum < lowest) {
            lowest = sum;
            weakest = o;
        }
    }
    if (!weakest)
        return;
    // Logged while the unit still exists, since its name is read here.
    line(u, QStringLiteral(" consumes ") + weakest->card_name + QStringLiteral(" and hatches 2 Soldiers!"));
    Zone* board = u.zone();
    // The consumed unit leaves play: its copy goes back to the shared pool.
    pool_release(weakest->card_id);
    board->remove_and_free(weakest);
    const CardRecord soldier = gm.world()->database->get_token_by_id(QStringLiteral("token_004"));
    // Room is tested before each token: eating one unit from a full board frees one slot, so just
    // one Soldier fits.
    for (int k = 0; k < 2; ++k)
        if (!soldier.isEmpty() && board->size() < GameManager::MAX_BOARD_SIZE)
            gm.spawn_card_in_container(soldier, board);
}

const QHash<QString, Reaction>& turn_end_table()
{
    static const QHash<QString, Reaction> table = {
        {QStringLiteral("neutral_002"), neutral_002}, {QStringLiteral("rig_006"), rig_006},
        {QStringLiteral("rig_007"), rig_007},         {QStringLiteral("glacier_011"), glacier_011},
        {QStringLiteral("volt_010"), volt_010},       {QStringLiteral("syndicate_009"), syndicate_009},
        {QStringLiteral("neutral_019"), neutral_019}, {QStringLiteral("amp_009"), amp_009},
        {QStringLiteral("neutral_005"), neutral_005}, {QStringLiteral("alch_015"), alch_015},
        {QStringLiteral("swarm_008"), swarm_008},
    };
    return table;
}

} // namespace

void MinionCard::_on_turn_ending()
{
    if (!_is_on_player_board())
        return;
    GameManager* gm = controller();
    if (!gm)
        return;
    if (const Reaction r = turn_end_table().value(card_id, nullptr))
        r(*this, *gm);
}
