// Deployment: what a unit does once when it first lands on the human's
// board in the shop phase. Every line opens with "[Deploy] " and the unit's
// name. "Other units" are the unit cards of the board besides the deployed
// one. Two rows ask the player (a target, a discover pick) and finish when
// the controller calls back.

#include "core/abilities/ability_helpers.h"
#include "core/cards/brew_system.h"
#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"
#include "core/base/signal_bus.h"
#include "core/cards/zone.h"

#include <QHash>
#include <QPointer>

using namespace abil;

namespace {

using DeployRule = void (*)(MinionCard&, GameManager&);

// Builds the common opening, so the rest must bring its own leading space.
void line(const MinionCard& u, const QString& rest, ovn::Channel ch)
{
    say(QStringLiteral("[Deploy] ") + u.card_name + rest, ch);
}

QList<MinionCard*> shop_units(GameManager& gm) { return gm.shop_container->units(); }

void volt_003(MinionCard& u, GameManager&)
{
    u.take_damage(1);
    line(u, QStringLiteral(" shocks itself for 1!"), S);
}

void neutral_004(MinionCard& u, GameManager& gm)
{
    gm.gain_scrap(1);
    line(u, QStringLiteral(" gives you 1 Scrap!"), S);
}

void neutral_003(MinionCard& u, GameManager&)
{
    line(u, QStringLiteral(" readies to strike a random enemy!"), S);
}

void amp_002(MinionCard& u, GameManager&)
{
    for (MinionCard* n : neighbours(u))
        n->buff(1, 0);
    line(u, QStringLiteral(" buzzes adjacent units for +1 Attack!"), S);
}

// Buffs a random other unit and places it directly to the right of the deployed one.
void amp_006(MinionCard& u, GameManager&)
{
    MinionCard* t = random_of(others(u));
    if (!t)
        return;
    t->buff(1, 1);
    Zone* board = u.zone();
    // Both positions are read before the move. With the deployed unit at 3 and the target at 1,
    // the target goes to 3 - 1 + 1 = 3, just right of the unit that has slipped to 2. With the
    // target at 5 it goes to 3 - 0 + 1 = 4.
    const int self_at = board->index_of(&u);
    const int target_at = board->index_of(t);
    // Once the target is lifted out, the deployed unit shifts left when the
    // target stood before it.
    board->move(t, self_at - (target_at < self_at ? 1 : 0) + 1);
    line(u, QStringLiteral(" moves ") + t->card_name + QStringLiteral(" adjacent and buffs +1/+1!"), B);
}

void neutral_006(MinionCard& u, GameManager&)
{
    MinionCard* t = random_of(of_faction(others(u), QStringLiteral("Rigs")));
    if (!t)
        return;
    t->buff(2, 0);
    line(u, QStringLiteral(" tunes up ") + t->card_name + QStringLiteral(" for +2 Attack!"), S);
}

// Counts the factions of the other units only, so the unit's own faction adds nothing unless
// another unit shares it. Alone on the board it gains +0/+0.
void neutral_012(MinionCard& u, GameManager&)
{
    const int n = distinct_factions(others(u));
    u.buff(n, n);
    line(u, QStringLiteral(" gains +%1/+%1 from %1 factions!").arg(n), S);
}

void rig_004(MinionCard& u, GameManager&)
{
    MinionCard* t = random_of(of_faction(others(u), QStringLiteral("Rigs")));
    if (!t)
        return;
    plate_for_good(*t);
    line(u, QStringLiteral(" gives ") + t->card_name + QStringLiteral(" Plating!"), S);
}

void rig_011(MinionCard& u, GameManager&)
{
    for (MinionCard* n : neighbours(u))
        plate_for_good(*n);
    line(u, QStringLiteral(" plates adjacent units!"), S);
}

void bloom_003(MinionCard& u, GameManager&)
{
    const int n = int(of_faction(others(u), QStringLiteral("The Grove")).size());
    u.buff(n, n);
    line(u, QStringLiteral(" gains +%1/+%1 from Grove units!").arg(n), S);
}

// Runs when the player has answered, possibly long after the deployment. The guarded pointer shows
// whether the feeder still exists, and a missing target, the feeder itself or a card in no zone
// ends the effect.
void devour(QPointer<MinionCard> feeder, MinionCard* target)
{
    if (!feeder || !target || target == feeder.data() || !target->zone())
        return;
    // Taken before the sale is announced, so changes the sale reactions make to the target do not
    // alter what is absorbed.
    const int atk = target->current_attack;
    const int hp = target->current_health;
    feeder->buff(atk, hp);
    line(*feeder, QStringLiteral(" devours %1 and absorbs +%2/+%3!").arg(target->card_name, QString::number(atk), QString::number(hp)), B);
    // Every sale reaction hears the devouring while the target still stands.
    QPointer<MinionCard> eaten(target);
    emit ovn::bus().unit_sold(target->original_data);
    // The reactions to the sale may have deleted the target or taken it off the board, so it is
    // checked again before it is released and freed.
    if (!eaten || !eaten->zone())
        return;
    // The devoured card leaves play: its copy goes back to the shared pool.
    pool_release(eaten->card_id);
    eaten->zone()->remove_and_free(eaten);
}

void bloom_009(MinionCard& u, GameManager& gm)
{
    // With nobody to devour, the player is not asked for a target at all.
    if (others(u).isEmpty())
        return;
    QPointer<MinionCard> feeder(&u);
    gm.start_targeting(
        &u, QStringLiteral("Select a unit for Rot-Feeder to devour"),
        [feeder](MinionCard* target) { devour(feeder, target); }, 6.0);
}

void bloom_014(MinionCard& u, GameManager& gm)
{
    MinionCard* t = random_of(shop_units(gm));
    if (!t)
        return;
    // Stats and name are copied out first, because the shop card is gone after remove_and_free and
    // the line still needs them. The pool release also has to come earlier, as it reads the card's
    // id.
    const int atk = t->current_attack;
    const int hp = t->current_health;
    u.buff(atk, hp);
    const QString name = t->card_name;
    // The absorbed shop card leaves play: its copy goes back to the pool.
    pool_release(t->card_id);
    gm.shop_container->remove_and_free(t);
    line(u, QStringLiteral(" absorbs %1 (+%2/+%3) from shop!").arg(name, QString::number(atk), QString::number(hp)), S);
}

void syndicate_002(MinionCard& u, GameManager& gm)
{
    // Too little Scrap ends the wager without a line, unlike in syndicate_008.
    if (gm.current_scrap < 1 || !gm.spend_scrap(1))
        return;
    if (ovn::rng().randf() < 0.5) {
        // Winnings are booked as negative debt on the same counter that syndicate_011 raises. A
        // debt of 4 falls to 1 after a win, and a debt of 0 becomes -3.
        gm.loan_shark_debt -= 3;
        line(u, QStringLiteral(" wins the bet! +3 Scrap next turn!"), S);
        emit ovn::bus().wager_won();
    } else {
        line(u, QStringLiteral(" loses the bet! 1 Scrap gone!"), S);
    }
}

void syndicate_001(MinionCard& u, GameManager& gm)
{
    gm.free_roll_pending = true;
    line(u, QStringLiteral(" — next shop roll is free!"), S);
}

void syndicate_004(MinionCard& u, GameManager& gm)
{
    // Whole-number division: 7 Scrap yield 2, and fewer than 3 yield nothing.
    const int n = gm.current_scrap / 3;
    gm.gain_scrap(n);
    line(u, QStringLiteral(" collects %1 Scrap!").arg(n), S);
}

// Costs 2 Scrap whatever the outcome, with even odds. The rewards are in place before wager_won is
// sent, so listeners meet the unit already strengthened.
void syndicate_008(MinionCard& u, GameManager& gm)
{
    if (gm.current_scrap < 2 || !gm.spend_scrap(2)) {
        line(u, QStringLiteral(" can't afford the 2 Scrap Wager!"), S);
        return;
    }
    if (ovn::rng().randf() < 0.5) {
        u.buff(4, 4);
        add_keyword(u, QStringLiteral("Guard"));
        u.update_stats_ui();
        line(u, QStringLiteral(" wins the Wager! +4/+4 and Guard!"), S);
        emit ovn::bus().wager_won();
    } else {
        line(u, QStringLiteral(" loses the Wager! 2 Scrap gone!"), S);
    }
}

void syndicate_011(MinionCard& u, GameManager& gm)
{
    // The Scrap comes now and the debt is added to what is already owed, so two loans leave 8 due.
    gm.gain_scrap(3);
    gm.loan_shark_debt += 4;
    line(u, QStringLiteral(" loans 3 Scrap! (4 due next turn)"), S);
}

void syndicate_013(MinionCard& u, GameManager& gm)
{
    // The amount must be read before it is spent, since the buff is worked out from it: 5 Scrap
    // give +10/+10.
    const int n = gm.current_scrap;
    gm.spend_scrap(n);
    u.buff(2 * n, 2 * n);
    line(u, QStringLiteral(" goes all-in! +%1/+%1!").arg(2 * n), S);
}

void alch_002(MinionCard& u, GameManager& gm)
{
    const CardRecord brew = BrewSystem::get_brew_at_tier(1);
    gm._spawn_brew_in_hand(brew);
    line(u, QStringLiteral(" brews a ") + rec::name(brew) + QStringLiteral("!"), S);
}

// Offers three brews and puts the chosen one in the hand once the player has picked.
void alch_009(MinionCard& u, GameManager& gm)
{
    // Brew tiers follow the workshop level, kept between 1 and 5.
    const int top = std::clamp(gm.workshop_level, 1, 5);
    QList<int> unused;
    for (int t = 1; t <= top; ++t)
        unused.append(t);
    QList<CardRecord> options;
    for (int k = 0; k < 3; ++k) {
        int tier;
        // Tiers are drawn without repeats while any are left. At level 4 the three options have
        // three different tiers; at level 2 they cover tiers 1 and 2, and the third repeats one of
        // them.
        if (!unused.isEmpty())
            tier = unused.takeAt(ovn::rng().index(int(unused.size())));
        else
            tier = ovn::rng().randi_range(1, top);
        options.append(BrewSystem::get_brew_at_tier(tier));
    }
    // The callback may run after the deployed unit is gone, so it holds a copy of the name and a
    // guarded pointer to the manager instead of references.
    const QString name = u.card_name;
    QPointer<GameManager> owner(&gm);
    gm.show_discover(
        options,
        [owner, name](const CardRecord& chosen) {
            if (!owner)
                return;
            owner->_spawn_brew_in_hand(chosen);
            QString brew_name = rec::name(chosen);
            if (brew_name.isEmpty())
                brew_name = QStringLiteral("Brew");
            say(QStringLiteral("[Deploy] ") + name + QStringLiteral(" discovers a ") + brew_name + QStringLiteral("!"),
                B);
        },
        8.0, &gm);
}

// Prefers a random other unit that has no Poison yet. The unit poisons itself both when it stands
// alone and when all the others already have Poison.
void alch_005(MinionCard& u, GameManager&)
{
    QList<MinionCard*> candidates;
    for (MinionCard* o : others(u))
        if (!o->has_poison)
            candidates.append(o);
    if (MinionCard* t = random_of(candidates)) {
        give_poison(*t);
        line(u, QStringLiteral(" gives ") + t->card_name + QStringLiteral(" Poison!"), S);
    } else {
        give_poison(u);
        line(u, QStringLiteral(" coats itself in Poison! (no other targets)"), S);
    }
}

void neutral_014(MinionCard& u, GameManager& gm)
{
    // A full hand is tested before anything is picked, so the shop card stays where it is.
    if (gm.hand_area->size() >= GameManager::MAX_HAND_SIZE)
        return;
    MinionCard* t = random_of(shop_units(gm));
    if (!t)
        return;
    // The card itself moves to the hand and no Scrap is spent. Nothing goes back to the pool,
    // because the copy stays in play.
    gm.hand_area->insert(t);
    line(u, QStringLiteral(" tows ") + t->card_name + QStringLiteral(" to your hand for free!"), S);
}

const QHash<QString, DeployRule>& deployment_table()
{
    static const QHash<QString, DeployRule> table = {
        {QStringLiteral("volt_003"), volt_003},           {QStringLiteral("neutral_004"), neutral_004},
        {QStringLiteral("neutral_003"), neutral_003},     {QStringLiteral("amp_002"), amp_002},
        {QStringLiteral("amp_006"), amp_006},             {QStringLiteral("neutral_006"), neutral_006},
        {QStringLiteral("neutral_012"), neutral_012},     {QStringLiteral("rig_004"), rig_004},
        {QStringLiteral("rig_011"), rig_011},             {QStringLiteral("bloom_003"), bloom_003},
        {QStringLiteral("bloom_009"), bloom_009},         {QStringLiteral("bloom_014"), bloom_014},
        {QStringLiteral("syndicate_002"), syndicate_002}, {QStringLiteral("syndicate_001"), syndicate_001},
        {QStringLiteral("syndicate_004"), syndicate_004}, {QStringLiteral("syndicate_008"), syndicate_008},
        {QStringLiteral("syndicate_011"), syndicate_011}, {QStringLiteral("syndicate_013"), syndicate_013},
        {QStringLiteral("alch_002"), alch_002},           {QStringLiteral("alch_009"), alch_009},
        {QStringLiteral("alch_005"), alch_005},           {QStringLiteral("neutral_014"), neutral_014},
    };
    return table;
}

} // namespace

// Without a controller nothing runs, which lets the rules take the manager by reference. A card id
// without a row has no deployment effect.
void MinionCard::execute_deployment()
{
    GameManager* gm = controller();
    if (!gm)
        return;
    if (const DeployRule rule = deployment_table().value(card_id, nullptr))
        rule(*this, *gm);
}
