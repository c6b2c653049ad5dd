// The AI players' cost: one AI shop turn on a mid-match state, and one whole
// headless eight-player match (seven AI characters, a passive human) to its
// winner. Uses the game's card file when it is there, else a catalogue of the
// same shape.

#include "core/ai/ai_controller.h"
#include "core/cards/database.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"
#include "core/world.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include "bench_main.h"

#include <benchmark/benchmark.h>

namespace {

// Stands in for the card file. It makes 160 units (10 prefixes, 16 units each), 13 spells and 5
// tokens, enough to contain "alch_006" and "spell_013", which characters() names as dream cards.
QVariantMap synthetic_catalogue()
{
    // The three lists are read with the same index f and the loop runs to prefixes.size(), so they
    // must keep the same length and order.
    static const QStringList prefixes{"feral", "rig", "bloom", "syndicate", "amp", "glacier", "swarm", "volt", "alch", "neutral"};
    static const QStringList factions{"The Pack", "Rigs", "The Grove", "Syndicate", "The Parish",
                                      "The Thaw", "The Hive", "The Drift", "The Apothecaries", "Neutral"};
    static const QStringList keywords{"Last Stand", "Plating", "Compost", "Wager", "Aura",
                                      "Frostbite", "Hatch", "Surge", "Brew", "Guard"};
    static const int tiers[16] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6};
    QVariantList units, spells, tokens;
    for (int f = 0; f < prefixes.size(); ++f)
        for (int i = 0; i < 16; ++i) {
            const QString id = QStringLiteral("%1_%2").arg(prefixes.at(f)).arg(i + 1, 3, 10, QLatin1Char('0'));
            // For f = 1 and i = 4 this gives rig_005 with tier 2, attack 2 + 1 = 3, health 2 + 1 +
            // 2 = 5 and the keyword Plating. When i + f divides by 3 the unit has no keyword.
            units.append(QVariantMap{{"id", id}, {"name", id}, {"faction", factions.at(f)}, {"tier", tiers[i]},
                                     {"attack", tiers[i] + i % 3}, {"health", tiers[i] + 1 + (i + f) % 3},
                                     {"keywords", (i + f) % 3 ? QStringList{keywords.at(f)} : QStringList{}}});
        }
    for (int i = 1; i <= 13; ++i)
        spells.append(QVariantMap{{"id", QStringLiteral("spell_%1").arg(i, 3, 10, QLatin1Char('0'))},
                                  {"name", QStringLiteral("Spell %1").arg(i)}, {"tier", 1 + i % 3}, {"cost", 1 + i % 3}});
    for (int i = 1; i <= 5; ++i)
        tokens.append(QVariantMap{{"id", QStringLiteral("token_%1").arg(i, 3, 10, QLatin1Char('0'))},
                                  {"name", QStringLiteral("Token %1").arg(i)}, {"attack", 1}, {"health", 1}});
    return {{"units", units}, {"spells", spells}, {"tokens", tokens}};
}

// Aggression climbs from 0.3 for the first bot to 0.9 for the seventh. The loop reads archetypes
// by index, so that list needs at least as many entries as there are bots.
QVariantList characters()
{
    static const QStringList archetypes{"brew_engine", "death_trigger", "swarm_flood", "glacier_control",
                                        "volt_aggro",  "rig_armor",     "aura_position"};
    QVariantList out;
    for (int i = 0; i < 7; ++i)
        out.append(QVariantMap{{"name", QStringLiteral("Bot %1").arg(i + 1)},
                               {"archetype", archetypes.at(i)},
                               {"aggression", 0.3 + 0.1 * i},
                               {"dream_cards", QStringList{"alch_006"}},
                               {"dream_spells", QStringList{"spell_013"}}});
    return out;
}

struct BenchWorld
{
    BenchWorld()
    {
        const World::Options opt = seeded_bench_options(7);
        world = std::make_unique<World>(opt);
        world->log.set_capture(false);
        const QString path = QStringLiteral(OVN_SOURCE_DIR "/data/card_database.json");
        // The file is loaded only if it exists, and a failed load also falls back to the made-up
        // catalogue. Timings taken with and without the file therefore come from different cards
        // and don't compare.
        if (!QFile::exists(path) || !world->database->load_builtin(path))
            world->database->store(synthetic_catalogue());
    }
    std::unique_ptr<World> world;
};

// One round of the match model with a human that loses every fight.
void play_round(MatchManager& m)
{
    // The order matters: the human's opponent is looked up after the pairing, and eliminations are
    // checked last so that they take in the damage of this round.
    m.start_round();
    m.generate_pairings();
    m.resolve_ai_matches();
    PlayerState* human = m.get_human();
    if (human->is_alive)
        if (PlayerState* opp = m.get_player(human->current_opponent_id); opp && opp != human) {
            // The human's fight is not simulated. The damage passed is the tier sum of the
            // opponent's board, but at least 1, so an empty board still hurts.
            human->take_damage(std::max(1, MatchManager::board_tier_sum(opp->board)));
            m.record_human_result("L");
            AIController::clear_temporary_units(*opp);
        }
    m.check_eliminations();
}

// Works in two stages: untimed matches fill a list of snapshots, then the timed loop replays them
// in turn, one shop turn per iteration.
void BM_AiShopTurn(benchmark::State& state)
{
    BenchWorld bw;
    MatchManager& m = *bw.world->match;
    // Mid-match states: every AI player as it stands before its turn in
    // rounds 4 to 12 of a few seeded matches.
    struct Snapshot { PlayerState player; QHash<QString, int> pool; int round; };
    std::vector<Snapshot> snaps;
    for (int match = 0; match < 4; ++match) {
        bw.world->rng.seed(quint64(100 + match));
        m.initialize_game({{"characters", characters()}});
        // Rounds 1 to 3 are played only to move the match on. A match that ends early simply adds
        // fewer snapshots.
        for (int round = 1; round <= 12 && !m.is_game_over(); ++round) {
            if (round >= 4) {
                // The state right after income, which is what the turn sees.
                for (const PlayerPtr& p : m.players) {
                    if (p->player_id == 0 || !p->is_alive)
                        continue;
                    PlayerState copy = *p;
                    // Income goes to the copy, so the player in the running match is not paid by
                    // the sampling.
                    copy.give_income(round);
                    snaps.push_back({copy, m.card_pool, round});
                }
            }
            play_round(m);
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Goes round the list again when it runs out, so with 200 snapshots iteration 200 replays
        // number 0. The modulus needs at least one snapshot.
        const Snapshot& s = snaps[i++ % snaps.size()];
        PlayerState p = s.player;
        m.card_pool = s.pool;
        // QHash shares its data on assignment and copies it at the first write. Detaching here
        // makes that copy while the clock is paused, not inside the timed turn.
        m.card_pool.detach();
        m.current_round = s.round;
        state.ResumeTiming();
        AIController::do_shop_turn(p, s.round, m);
        benchmark::DoNotOptimize(p.board.size());
    }
    state.counters["states"] = double(snaps.size());
}
BENCHMARK(BM_AiShopTurn)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HeadlessMatch(benchmark::State& state)
{
    BenchWorld bw;
    MatchManager& m = *bw.world->match;
    // Iterations play seeds 1, 2, 3 and so on, so the time is an average over different matches.
    // Each repetition calls the function anew and starts from seed 1 again.
    quint64 seed = 1;
    int rounds = 0;
    int matches = 0;
    for (auto _ : state) {
        bw.world->rng.seed(seed++);
        m.initialize_game({{"characters", characters()}});
        // The cap of 200 rounds ends a match that finds no winner, which would otherwise hang the
        // benchmark.
        while (!m.is_game_over() && m.current_round < 200) {
            play_round(m);
        }
        benchmark::DoNotOptimize(m.get_winner());
        rounds += m.current_round;
        ++matches;
    }
    // Average length of a match: 10, 12 and 14 rounds give 36 / 3 = 12. The max keeps the divisor
    // from being zero.
    state.counters["rounds"] = double(rounds) / std::max(1, matches);
}
BENCHMARK(BM_HeadlessMatch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

OVN_BENCHMARK_MAIN()
