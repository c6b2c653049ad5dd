// Impact reactions: inside the exchange, right after Poison. The rows that
// freeze or sting back share one pause: the first of them to fire waits
// 0.4 s (scaled) before acting, the others then act at once.
#define QT_USE_QSTRINGBUILDER
#include "core/abilities/combat_abilities.h"

#include "core/match_screen/combat_engine.h"
#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"
#include "core/base/pacer.h"
#include "core/world.h"
#include "core/cards/zone.h"

#include <QPointer>
#include <algorithm>
#include <iterator>

namespace combat_abilities {

namespace {

using ovn::Channel;

bool is_frost_striker(const MinionCard* u)
{
    return u->card_id == QStringLiteral("glacier_003") || u->card_id == QStringLiteral("glacier_004");
}

// One exchange as the rows see it. The damage numbers are copies, while health and frost are read
// through the context when a row is tested, so a row sees what earlier rows did. The context is
// held by reference and must outlive this struct.
struct Impact
{
    const AttackContext& c;
    int a; // final damage dealt by the attacker
    int d; // final damage dealt by the target
};

// Frostbite on hit: the attacker freezes the target it wounded.
bool when_frost_hit(const Impact& x)
{
    // The hit must have dealt damage and left the target alive. The last test keeps a frozen
    // target from being frozen again, which would also set off another pulse.
    return is_frost_striker(x.c.attacker) && x.a > 0 && x.c.target->current_health > 0 && !x.c.target->is_frostbitten;
}
void do_frost_hit(const Impact& x)
{
    freeze(x.c.target);
    ovn::play_sfx(QStringLiteral("frostbite_crackle"));
    if (GameManager* gm = x.c.engine->gm) {
        gm->_spawn_floating_text(x.c.target, QStringLiteral("FROSTBITE"), QStringLiteral("#80D8FF"));
        x.c.target->flash_action_border(GameManager::ACTION_COLORS.value(QStringLiteral("debuff")));
    }
    ovn::line(QStringLiteral("[Frostbite] ") + x.c.attacker->card_name + QStringLiteral(" freezes ")
                  + x.c.target->card_name + QStringLiteral("!"),
              Channel::Log);
    // The pulse goes to the board of the side that caused the frost, here the attacker's; the two
    // counter rows pass the defending board instead.
    glacier_016_pulse(x.c.attacking_board);
}

// The target's frost bites back at an attacker it wounded.
bool when_frost_counter(const Impact& x)
{
    // Mirror of the frost hit: the damage that counts is what the target dealt back, and the
    // attacker must have survived it.
    return is_frost_striker(x.c.target) && x.d > 0 && x.c.attacker->current_health > 0 && !x.c.attacker->is_frostbitten;
}
void do_frost_counter(const Impact& x)
{
    freeze(x.c.attacker);
    ovn::line(QStringLiteral("[Frostbite] ") + x.c.target->card_name + QStringLiteral(" freezes ")
                  + x.c.attacker->card_name + QStringLiteral("!"),
              Channel::Log);
    glacier_016_pulse(x.c.defending_board);
}

// glacier_012 counter-freezes whoever touches it, dead or alive.
bool when_counter_freeze(const Impact& x)
{
    return x.c.target->card_id == QStringLiteral("glacier_012") && !x.c.attacker->is_frostbitten;
}
void do_counter_freeze(const Impact& x)
{
    freeze(x.c.attacker);
    ovn::line(QStringLiteral("[Frostbite] ") + x.c.target->card_name + QStringLiteral(" counter-freezes ")
                  + x.c.attacker->card_name + QStringLiteral("!"),
              Channel::Log);
    glacier_016_pulse(x.c.defending_board);
}

bool when_sapped_by_target(const Impact& x)
{
    // The sap needs a wound that did not kill. With 5 health and 3 damage taken the attacker loses
    // 1 Attack; at 0 damage, or with the target at 0 health, nothing happens.
    return x.c.target->card_id == QStringLiteral("bloom_012") && x.a > 0 && x.c.target->current_health > 0;
}
void do_sapped_by_target(const Impact& x)
{
    sap_attack(x.c.attacker);
    ovn::line(QStringLiteral("[Grove] ") + x.c.target->card_name + QStringLiteral(" permanently saps 1 Attack from ")
                  + x.c.attacker->card_name + QStringLiteral("!"),
              Channel::Log);
}

bool when_sapped_by_attacker(const Impact& x)
{
    return x.c.attacker->card_id == QStringLiteral("bloom_012") && x.d > 0 && x.c.attacker->current_health > 0;
}
void do_sapped_by_attacker(const Impact& x)
{
    sap_attack(x.c.target);
    ovn::line(QStringLiteral("[Grove] ") + x.c.attacker->card_name + QStringLiteral(" permanently saps 1 Attack from ")
                  + x.c.target->card_name + QStringLiteral("!"),
              Channel::Log);
}

bool when_thorns(const Impact& x)
{
    // Surviving is enough here. The damage of the exchange is not looked at, so a hit that dealt 0
    // still meets the thorns.
    return x.c.target->card_id == QStringLiteral("neutral_010") && x.c.target->current_health > 0;
}
void do_thorns(const Impact& x)
{
    ovn::line(QStringLiteral("[Neutral] ") + x.c.target->card_name + QStringLiteral(" deals 2 thorn damage to ")
                  + x.c.attacker->card_name + QStringLiteral("!"),
              Channel::Log);
    x.c.attacker->take_damage(2);
    x.c.engine->gm->_spawn_floating_text(x.c.attacker, QStringLiteral("THORNS!"), QStringLiteral("#88C060"));
}

bool when_quills(const Impact& x)
{
    return x.c.target->card_id == QStringLiteral("feral_009") && x.c.target->current_health > 0;
}
void do_quills(const Impact& x)
{
    ovn::line(QStringLiteral("[Pack] ") + x.c.target->card_name + QStringLiteral(" quills ") + x.c.attacker->card_name
                  + QStringLiteral(" for 1!"),
              Channel::Log);
    x.c.attacker->take_damage(1);
    x.c.engine->gm->_spawn_floating_text(x.c.attacker, QStringLiteral("QUILLS!"), QStringLiteral("#E07A3A"));
}

// A row is a test and an effect kept apart, so that the tests can be asked alone, without changing
// anything.
struct Row
{
    bool (*when)(const Impact&);
    void (*effect)(const Impact&);
    bool pauses; // shares the exchange's one 0.4 s pause
};

// The order matters because each test sees the results of the rows above it. Thorns and quills
// come last, so their damage cannot take the attacker below the health that the frost and sap rows
// test.
const Row kImpact[] = {
    {when_frost_hit, do_frost_hit, true},
    {when_frost_counter, do_frost_counter, true},
    {when_counter_freeze, do_counter_freeze, true},
    {when_sapped_by_target, do_sapped_by_target, false},
    {when_sapped_by_attacker, do_sapped_by_attacker, false},
    {when_thorns, do_thorns, true},
    {when_quills, do_quills, false},
};

} // namespace

// Answers for the state at the moment of the call and changes nothing. It reads the engine's last
// damage numbers, so the exchange must already have stored them.
bool has_impact_reactions(const AttackContext& ctx)
{
    const Impact x{ctx, ctx.engine->last_atk_dmg, ctx.engine->last_def_dmg};
    return std::any_of(std::begin(kImpact), std::end(kImpact), [&x](const Row& row) { return row.when(x); });
}

// The context is taken by value so that the coroutine keeps its own copy; the Impact below refers
// to that copy and stays valid across the pause. Take a glacier_003 that wounds a living
// glacier_012, neither of them frozen: the frost hit waits 0.4 s and freezes the target, then the
// counter-freeze acts on the attacker without a second wait.
QCoro::Task<> run_impact_reactions(AttackContext ctx)
{
    CombatEngine* engine = ctx.engine;
    QPointer<CombatEngine> self(engine);
    QPointer<MinionCard> attacker = ctx.attacker;
    QPointer<MinionCard> target = ctx.target;
    const Impact x{ctx, engine->last_atk_dmg, engine->last_def_dmg};
    bool paused = false;
    for (const Row& row : kImpact) {
        if (!row.when(x))
            continue;
        if (row.pauses && !paused) {
            paused = true;
            co_await engine->pause(0.4, true, "impact_reaction");
            // Cards or the engine can be deleted while the coroutine waits. The QPointers turn
            // null in that case, and the remaining rows are dropped instead of reading a dead
            // object.
            if (!self || !attacker || !target)
                co_return;
        }
        row.effect(x);
    }
}

// The first glacier_016 in board order takes the gain, so a second one on the same board gets
// nothing from this frost. The buff comes before the line, which therefore reports the raised
// stats.
void glacier_016_pulse(Zone* board)
{
    if (!board)
        return;
    for (MinionCard* u : units_of(board)) {
        if (u->card_id != QStringLiteral("glacier_016"))
            continue;
        u->buff(1, 1);
        ovn::line(QStringLiteral("[Reactive] ") + u->card_name + QStringLiteral(" pulses! +1/+1 permanently! (now ")
                      + QString::number(u->current_attack) + QLatin1Char('/') + QString::number(u->current_health)
                      + QStringLiteral(")"),
                  Channel::Log);
        return; // one pulse per frost
    }
}

} // namespace combat_abilities
