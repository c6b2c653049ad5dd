// Surge: what each unit with the keyword "Surge" does once at the start of
// combat against the other side's board. Every line opens with "[Surge] "
// and the acting unit's name. The enemies are taken once, in board order,
// and include units already at 0 health (a hit on them changes nothing).

#include "core/abilities/ability_helpers.h"
#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"
#include "core/base/signal_bus.h"
#include "core/cards/zone.h"

#include <QHash>
#include <algorithm>

using namespace abil;

namespace {

// Resolves one unit's start-of-combat action: the entry point checks the keyword and the enemy
// board, takes the list of enemies, bundles it with the acting unit and calls the rule found by
// card id. Rules hit, freeze or strip enemies, or strengthen their own side, and log through the
// bundle. Because the entry point turns away an empty list, rules may pick a random, first or last
// enemy without a null check. The bundle only borrows its list, which lives on the entry point's
// stack, so no rule may keep it past the call.
struct SurgeCtx
{
    MinionCard& self;
    Zone* enemy_board;
    const QList<MinionCard*>& enemies;

    void line(const QString& rest, ovn::Channel ch = B) const
    {
        say(QStringLiteral("[Surge] ") + self.card_name + rest, ch);
    }
    MinionCard* random_enemy() const { return random_of(enemies); }
};

using SurgeRule = void (*)(const SurgeCtx&);

void surge_default(const SurgeCtx& c)
{
    MinionCard* t = c.random_enemy();
    // The line goes out before the damage, so whatever the hit sets off is logged after its cause.
    c.line(QStringLiteral(" hits ") + t->card_name + QStringLiteral(" for 1 damage!"));
    t->take_damage(1);
}

void volt_001(const SurgeCtx& c)
{
    const int i = c.self.index();
    // The enemy in the same slot is hit; slot 3 against three enemies (0 to 2) has none opposite,
    // so a random one is taken, as it is when the unit has no index.
    MinionCard* t = (i >= 0 && i < c.enemies.size()) ? c.enemies.at(i) : c.random_enemy();
    c.line(QStringLiteral(" zaps ") + t->card_name + QStringLiteral(" for 1 damage!"));
    t->take_damage(1);
}

void glacier_001(const SurgeCtx& c)
{
    MinionCard* t = c.random_enemy();
    freeze(*t);
    c.line(QStringLiteral(" applies [Frostbite] to ") + t->card_name + QStringLiteral("! (Skips next attack)"));
}

void glacier_008(const SurgeCtx& c)
{
    // Works on its own copy, from which each target is removed, so the two shots strike different
    // enemies; a lone enemy takes one shot.
    QList<MinionCard*> left = c.enemies;
    const int shots = std::min(2, int(left.size()));
    for (int k = 0; k < shots; ++k) {
        MinionCard* t = left.takeAt(ovn::rng().index(int(left.size())));
        t->take_damage(1);
        freeze(*t);
        c.line(QStringLiteral(" hails ") + t->card_name + QStringLiteral("! (1 damage + [Frostbite])"));
    }
}

void volt_016(const SurgeCtx& c)
{
    // Each storm repeats only after a kill, so it ends within one storm per
    // enemy.
    bool killed = true;
    while (killed) {
        c.line(QStringLiteral(" unleashes a lightning storm! (2 damage to all enemies)"));
        killed = false;
        // Living units are asked for again in each storm, so an enemy killed by the last one does
        // not count as a new kill. Healths 2, 4 and 7 without Plating give three storms: the first
        // two kill one unit each, the third leaves the last at 1 and ends the loop.
        for (MinionCard* e : c.enemy_board->living_units()) {
            e->take_damage(2);
            if (e->current_health <= 0)
                killed = true;
        }
    }
}

void amp_010(const SurgeCtx& c)
{
    // Each living neighbour strikes with its own attack, at a target drawn separately; the acting
    // unit deals nothing itself.
    for (MinionCard* n : neighbours(c.self)) {
        if (n->current_health <= 0)
            continue;
        MinionCard* t = c.random_enemy();
        const int dmg = n->current_attack;
        t->take_damage(dmg);
        say(QStringLiteral("[Surge] ") + n->card_name + QStringLiteral(" attacks ") + t->card_name +
                QStringLiteral(" early for ") + QString::number(dmg) + QStringLiteral("!"),
            B);
    }
}

void rig_012(const SurgeCtx& c)
{
    // The draw ignores Plating, so landing on an unplated enemy ends the surge without effect.
    MinionCard* t = c.random_enemy();
    if (!t->has_plating)
        return;
    t->has_plating = false;
    plate_for_combat(c.self);
    t->update_stats_ui();
    c.line(QStringLiteral(" steals [Plating] from ") + t->card_name + QStringLiteral("!"));
    // Runs last, when the flag is already off and the theft is logged, so reactions to the loss
    // see the finished state.
    after_plating_lost(*t);
}

void volt_009(const SurgeCtx& c)
{
    c.line(QStringLiteral(" fires EMP blast! (Strips all [Plating] and [Guard])"));
    for (MinionCard* e : c.enemies)
        strip_defences(*e, {.guard = true});
}

void neutral_018(const SurgeCtx& c)
{
    // Asks for more than the volt_009 strip: camouflage and the Plating keyword are named as well
    // as Guard.
    c.line(QStringLiteral(" enforces peace! Stripping all defenses!"));
    for (MinionCard* e : c.enemies)
        strip_defences(*e, {.guard = true, .camouflage = true, .plating_keyword = true});
}

void feral_011(const SurgeCtx& c)
{
    const QList<MinionCard*> pack = of_faction(own_board(c.self), QStringLiteral("The Pack"));
    if (pack.isEmpty())
        return;
    MinionCard* t = pack.first();
    t->temp_buff(3, 3);
    add_keyword(*t, QStringLiteral("Guard"));
    t->update_stats_ui();
    c.line(QStringLiteral(" empowers ") + t->card_name + QStringLiteral(" +3/+3 and Guard!"));
}

void amp_014(const SurgeCtx& c)
{
    // One shot per point of attack, bounded so that a huge attack from a
    // server record cannot stall the surge phase.
    const int n = std::clamp(c.self.current_attack, 0, MAX_REPEATS);
    c.line(QStringLiteral(" launches ") + QString::number(n) + QStringLiteral(" fireworks!"));
    for (int k = 0; k < n; ++k)
        c.random_enemy()->take_damage(1);
}

void glacier_014(const SurgeCtx& c)
{
    const int n = int(c.enemies.size());
    QList<int> picks;
    // First, middle and last slot, without repeats: seven enemies give 0, 3 and 6, two give 0 and
    // 1, and one gives just 0.
    for (int i : {0, n / 2, n - 1})
        if (!picks.contains(i))
            picks.append(i);
    for (int i : picks) {
        MinionCard* t = c.enemies.at(i);
        freeze(*t);
        c.line(QStringLiteral(" freezes ") + t->card_name + QStringLiteral("!"), L);
    }
}

void swarm_007(const SurgeCtx& c)
{
    MinionCard* t = c.enemies.last();
    t->take_damage(2);
    c.line(QStringLiteral(" tunnels under and hits ") + t->card_name + QStringLiteral(" for 2!"));
}

void volt_006(const SurgeCtx& c)
{
    c.self.has_cleave = true;
    c.self.update_stats_ui();
    c.line(QStringLiteral(" charges arc-welder! Attacks will cleave!"));
}

void feral_015(const SurgeCtx& c)
{
    c.self.has_cleave = true;
    c.self.update_stats_ui();
    c.line(QStringLiteral(" readies cleave! Attacks hit adjacent enemies!"));
}

void volt_013(const SurgeCtx& c)
{
    // min_element returns the first of equals, so a tie goes to the earliest in board order.
    MinionCard* t = *std::min_element(c.enemies.cbegin(), c.enemies.cend(), [](auto* a, auto* b) {
        return a->current_health < b->current_health;
    });
    const int dmg = c.self.current_attack;
    t->take_damage(dmg);
    c.line(QStringLiteral(" strikes ") + t->card_name + QStringLiteral(" (lowest HP) for ") + QString::number(dmg) +
           QStringLiteral("!"));
}

void neutral_011(const SurgeCtx& c)
{
    // max_element keeps the last of equals; the first one is wanted.
    MinionCard* t = c.enemies.first();
    // The strict comparison keeps the earlier unit on a tie: healths 4, 6, 6 pick the second.
    for (MinionCard* e : c.enemies)
        if (e->current_health > t->current_health)
            t = e;
    t->take_damage(3);
    c.line(QStringLiteral(" snipes ") + t->card_name + QStringLiteral(" for 3!"));
}

void neutral_020(const SurgeCtx& c)
{
    const int n = distinct_factions(own_board(c.self));
    // Two points per faction: three factions on the board give +6/+6.
    c.self.temp_buff(2 * n, 2 * n);
    c.line(QStringLiteral(" gains +%1/+%1 from %2 factions!").arg(2 * n).arg(n));
}

void syndicate_015(const SurgeCtx& c)
{
    Wallet wallet = Wallet::of(c.self);
    // The stake is paid before the roll, so both outcomes cost 5 Scrap; a unit that cannot pay
    // neither rolls nor logs.
    if (wallet.scrap() < 5 || !wallet.spend(5))
        return;
    if (ovn::rng().randf() < 0.5) {
        // Adding the current values doubles them: a 3/4 unit gets +3/+4 and becomes 6/8.
        c.self.temp_buff(c.self.current_attack, c.self.current_health);
        plate_for_combat(c.self);
        c.line(QStringLiteral(" wins big! Stats doubled + Plating!"));
        emit ovn::bus().wager_won();
    } else {
        c.line(QStringLiteral(" loses the wager! 5 Scrap gone!"));
    }
}

void glacier_006(const SurgeCtx& c)
{
    if (!of_faction(others(c.self), QStringLiteral("The Thaw")).isEmpty()) {
        c.self.temp_buff(0, 3);
        c.line(QStringLiteral(" awakens with +3 HP! (now %1/%2)").arg(c.self.current_attack).arg(c.self.current_health));
    } else {
        c.line(QStringLiteral(" stays dormant — no other Thaw allies on board."));
    }
}

void swarm_006(const SurgeCtx& c)
{
    Zone* board = c.self.zone();
    GameManager* gm = controller();
    // The board's limit is tested first, since the Drone needs a free slot; it is asked for at the
    // index just after the caller.
    if (!board || !gm || board->size() >= GameManager::MAX_BOARD_SIZE)
        return;
    gm->spawn_token(QStringLiteral("token_003"), board, c.self.index() + 1);
    c.line(QStringLiteral(" calls a Drone!"));
}

void syndicate_010(const SurgeCtx& c)
{
    const int n = Wallet::of(c.self).scrap();
    c.self.temp_buff(n, n);
    c.line(QStringLiteral(" powers up! +%1/+%1 from %1 unspent Scrap!").arg(n));
}

void amp_003(const SurgeCtx& c)
{
    const int i = c.self.index();
    // No random fallback here, unlike volt_001: without an enemy in the same slot nothing is
    // swapped.
    if (i < 0 || i >= c.enemies.size())
        return;
    MinionCard* t = c.enemies.at(i);
    // Assigned directly, outside buff and damage, so both displays need the explicit refresh that
    // follows.
    std::swap(c.self.current_attack, t->current_attack);
    std::swap(c.self.current_health, t->current_health);
    c.self.update_stats_ui();
    t->update_stats_ui();
    c.line(QStringLiteral(" swaps stats with ") + t->card_name + QStringLiteral("!"));
}

void volt_004(const SurgeCtx& c)
{
    MinionCard* t = c.random_enemy();
    const int dmg = c.self.current_attack;
    t->take_damage(dmg);
    c.line(QStringLiteral(" strikes first! Deals ") + QString::number(dmg) + QStringLiteral(" to ") + t->card_name +
           QStringLiteral("!"));
}

const QHash<QString, SurgeRule>& surge_table()
{
    static const QHash<QString, SurgeRule> table = {
        {QStringLiteral("volt_001"), volt_001},       {QStringLiteral("glacier_001"), glacier_001},
        {QStringLiteral("glacier_008"), glacier_008}, {QStringLiteral("volt_016"), volt_016},
        {QStringLiteral("amp_010"), amp_010},         {QStringLiteral("rig_012"), rig_012},
        {QStringLiteral("volt_009"), volt_009},       {QStringLiteral("feral_011"), feral_011},
        {QStringLiteral("amp_014"), amp_014},         {QStringLiteral("glacier_014"), glacier_014},
        {QStringLiteral("swarm_007"), swarm_007},     {QStringLiteral("volt_006"), volt_006},
        {QStringLiteral("feral_015"), feral_015},     {QStringLiteral("volt_013"), volt_013},
        {QStringLiteral("neutral_011"), neutral_011}, {QStringLiteral("neutral_018"), neutral_018},
        {QStringLiteral("neutral_020"), neutral_020}, {QStringLiteral("syndicate_015"), syndicate_015},
        {QStringLiteral("glacier_006"), glacier_006}, {QStringLiteral("swarm_006"), swarm_006},
        {QStringLiteral("syndicate_010"), syndicate_010}, {QStringLiteral("amp_003"), amp_003},
        {QStringLiteral("volt_004"), volt_004},
    };
    return table;
}

} // namespace

void MinionCard::execute_surge_ability(Zone* enemy_board)
{
    if (!has_keyword(QStringLiteral("Surge")) || !enemy_board)
        return;
    // Held as a local value, so the list keeps its membership while a rule changes the boards.
    const QList<MinionCard*> enemies = enemy_board->units();
    if (enemies.isEmpty())
        return;
    const SurgeCtx ctx{*this, enemy_board, enemies};
    // A Surge unit without a row of its own gets the single point of damage.
    surge_table().value(card_id, surge_default)(ctx);
}
