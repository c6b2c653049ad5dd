// One headless fight between two seven-unit boards with mixed keywords
// (Plating, Poison, Guard, Camouflage, Cleave, Overdrive, Last Stand, Hatch
// and a few card effects of the attack), on an instant pacer with a muted
// log and nobody watching: both boards are made from their records, then
// the attack loop runs until one side is empty or the step limit is hit.

#include "core/match_screen/combat_engine.h"
#include "core/cards/database.h"
#include "core/match_screen/game_manager.h"
#include "core/match/match_manager.h"
#include "core/cards/minion_card.h"
#include "core/base/pacer.h"
#include "core/world.h"
#include "core/cards/zone.h"

#include <QCoreApplication>
#include "bench_main.h"

#include <benchmark/benchmark.h>

namespace {

// Builds a record with the keys a card file uses. The id doubles as the name, and tokens are made
// with it as well as board units.
CardRecord unit(const char* id, int attack, int health, QStringList keywords, const char* faction = "Neutral",
                int tier = 2)
{
    return {{QStringLiteral("id"), QString::fromLatin1(id)},      {QStringLiteral("name"), QString::fromLatin1(id)},
            {QStringLiteral("faction"), QString::fromLatin1(faction)}, {QStringLiteral("tier"), tier},
            {QStringLiteral("attack"), attack},                    {QStringLiteral("health"), health},
            {QStringLiteral("keywords"), keywords}};
}

// The list is static and handed out by reference, so its records are built on the first call and
// later fights don't pay for them.
const CardList& human_board()
{
    static const CardList board = {
        unit("rig_001", 3, 4, {QStringLiteral("Plating")}, "Rigs"),
        unit("feral_004", 2, 3, {QStringLiteral("Last Stand")}, "The Pack"),
        unit("glacier_003", 2, 5, {}, "The Thaw"),
        unit("rig_002", 4, 6, {QStringLiteral("Guard")}, "Rigs"),
        unit("alch_001", 1, 3, {QStringLiteral("Poison")}, "The Apothecaries"),
        unit("volt_006", 3, 3, {QStringLiteral("Overdrive")}, "The Drift"),
        unit("neutral_010", 2, 7, {}),
    };
    return board;
}

const CardList& enemy_board()
{
    static const CardList board = {
        unit("swarm_002", 2, 2, {QStringLiteral("Hatch")}, "The Hive"),
        unit("feral_010", 3, 5, {}, "The Pack"),
        unit("rig_003", 2, 6, {QStringLiteral("Plating"), QStringLiteral("Guard")}, "Rigs"),
        unit("bloom_002", 4, 3, {QStringLiteral("Camouflage")}, "The Grove"),
        unit("alch_002", 2, 2, {QStringLiteral("Poison")}, "The Apothecaries"),
        unit("feral_009", 2, 4, {}, "The Pack"),
        unit("swarm_001", 1, 2, {QStringLiteral("Hatch")}, "The Hive"),
    };
    return board;
}

QVariantMap tokens()
{
    return {{QStringLiteral("tokens"),
             QVariantList{unit("token_001", 1, 1, {}, "The Pack", 1), unit("token_002", 2, 2, {}, "The Pack", 1),
                          unit("token_003", 1, 1, {}, "The Hive", 1), unit("token_004", 2, 2, {}, "The Hive", 1)}}};
}

// One iteration covers spawning both boards, the whole fight and the clearing up. The world is
// built once, before the loop, and is not reseeded between fights.
void BM_HeadlessFight(benchmark::State& state)
{
    const World::Options opt = seeded_bench_options(99);
    World world(opt);
    world.log.set_muted(true);
    world.log.set_capture(false);
    world.pacer->set_record_enabled(false);
    world.database->store(tokens());
    world.match->initialize_game({{QStringLiteral("num_ai"), 1}});
    // Declared after the world it points to, so it is destroyed first.
    GameManager gm(&world);
    // Set by hand because the loop below drives the attacks itself.
    gm.current_state = GameState::COMBAT_PHASE;
    CombatEngine* engine = gm.combat_engine;

    qint64 steps = 0;
    for (auto _ : state) {
        for (const CardRecord& r : human_board())
            gm.spawn_card_in_container(r, gm.player_board);
        for (const CardRecord& r : enemy_board())
            gm.spawn_card_in_container(r, gm.opponent_board);
        // Cleave is set as a flag on the first unit of the board, as no record lists it. The units
        // are spawned anew for each fight, so it has to be set each time.
        gm.player_board->units().at(0)->has_cleave = true;
        engine->is_player_turn_to_attack = true;
        engine->current_attacker_index = 0;
        // The count is added to steps after each fight, so it must start from zero. Without the
        // reset, fights of 20 and 25 steps would add up to 20 + 45 instead of 45.
        engine->combat_iteration = 0;
        bool go_on = true;
        while (go_on) {
            auto task = engine->execute_next_attack();
            // The loop condition reads go_on straight after this call, so it relies on the attack
            // finishing at once on the instant pacer. A task still waiting would leave the old
            // value, and another attack would start on top of it.
            task.then([&go_on](bool v) { go_on = v; });
        }
        steps += engine->combat_iteration;
        // Survivors must go before the next fight, or they would stand beside the seven units
        // spawned for it.
        gm.player_board->clear();
        gm.opponent_board->clear();
        engine->_free_dying();
    }
    // kIsRate makes the library divide the number of fights by the measured time.
    state.counters["fights_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["steps_per_fight"] = double(steps) / double(std::max<qint64>(1, state.iterations()));
}
BENCHMARK(BM_HeadlessFight)->Unit(benchmark::kMicrosecond);

} // namespace

OVN_BENCHMARK_MAIN()
