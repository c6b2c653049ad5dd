// One headless replay of a server combat: 60 events (the boards, the
// combat phase, a surge, attacks with their damage, buffs, statuses and
// deaths) on two seven-unit boards, on an instant pacer with a muted log and
// nobody watching, through to the online driver's end of the combat (the
// result, the boards cleared and rebuilt from the snapshots). The boards are
// made outside the timing.

#include "core/cards/database.h"
#include "core/cards/minion_card.h"
#include "core/cards/zone.h"
#include "core/match/match_manager.h"
#include "core/match_screen/combat_engine.h"
#include "core/match_screen/game_manager.h"
#include "core/online/online_bridge.h"
#include "core/world.h"

#include "bench_main.h"

#include <benchmark/benchmark.h>

namespace {

CardRecord unit(int i, const char* side)
{
    const QString id = QStringLiteral("rig_%1").arg(100 + i);
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), QString::fromLatin1(side) + QString::number(i)},
            {QStringLiteral("faction"), QStringLiteral("Rigs")},
            {QStringLiteral("tier"), 1 + i % 3},
            {QStringLiteral("attack"), 2 + i % 3},
            {QStringLiteral("health"), 6 + i},
            {QStringLiteral("keywords"), QStringList{}}};
}

QVariantMap ev(const char* type, std::initializer_list<std::pair<const char*, QVariant>> keys)
{
    QVariantMap m{{QStringLiteral("type"), QString::fromLatin1(type)}};
    for (const auto& [k, v] : keys)
        m.insert(QString::fromLatin1(k), v);
    return m;
}

QString uid(const char* side, int i) { return QString::fromLatin1(side) + QString::number(i); }

// 60 events: every attack is followed by the two hits it deals.
QVariantList events()
{
    QVariantList a, b;
    for (int i = 0; i < 7; ++i) {
        a.append(QVariantMap{{QStringLiteral("uid"), uid("a", i)}});
        b.append(QVariantMap{{QStringLiteral("uid"), uid("b", i)}});
    }
    QVariantList list{ev("boards", {{"a", a}, {"b", b}}), ev("surge", {{"uid", uid("a", 0)}}),
                      ev("buff", {{"uid", uid("a", 1)}, {"atk_after", 5}, {"hp_after", 9}, {"atk_delta", 2}, {"hp_delta", 2}}),
                      ev("phase", {{"name", QStringLiteral("combat")}})};
    int hp = 5;
    for (int k = 0; list.size() < 58; ++k) {
        const char* atk = k % 2 ? "b" : "a";
        const char* def = k % 2 ? "a" : "b";
        const int i = (k / 2) % 7;
        list.append(ev("attack", {{"attacker_uid", uid(atk, i)}, {"defender_uid", uid(def, i)}}));
        list.append(ev("damage", {{"uid", uid(def, i)}, {"amount", 1}, {"hp_after", hp}, {"source", QStringLiteral("combat")}}));
        list.append(ev("damage", {{"uid", uid(atk, i)}, {"amount", 1}, {"hp_after", hp}}));
        hp = hp > 2 ? hp - 1 : 5;
    }
    list.append(ev("frostbite", {{"uid", uid("b", 3)}}));
    list.append(ev("death", {{"uid", uid("b", 6)}}));
    return list;
}

void BM_Replay60Events(benchmark::State& state)
{
    const World::Options opt = seeded_bench_options(5);
    World world(opt);
    world.log.set_muted(true);
    world.log.set_capture(false);
    world.pacer->set_record_enabled(false);
    GameManager gm(&world);
    gm.is_online = true;
    gm.current_state = GameState::COMBAT_PHASE;
    OnlineBridge* bridge = gm.online_bridge;
    bridge->game_over_shown = true; // no shop phase opens after each replay
    const QVariantList list = events();
    if (list.size() != 60)
        state.SkipWithError("the event list is not 60 events long");

    CombatEngine* engine = gm.combat_engine;
    for (auto _ : state) {
        state.PauseTiming();
        // The board the last replay rebuilt goes; fresh units take its place.
        gm.player_board->clear();
        for (int i = 0; i < 7; ++i) {
            gm.spawn_card_in_container(unit(i, "a"), gm.player_board);
            gm.spawn_card_in_container(unit(i, "b"), gm.opponent_board);
        }
        // The snapshots the start of an online combat takes, so that its end
        // rebuilds the board from them (the result brings no `your_board`).
        engine->player_board_snapshot.clear();
        for (MinionCard* u : gm.player_board->units()) {
            u->_snapshot_index = int(engine->player_board_snapshot.size());
            engine->player_board_snapshot.append(u->get_combat_snapshot());
        }
        bridge->_snapshots_taken = true;
        bridge->server_combat_result = {{QStringLiteral("winner"), QStringLiteral("a")}, {QStringLiteral("damage"), 3}};
        bridge->combat_in_progress = true;
        state.ResumeTiming();
        engine->play_replay(list, gm.player_board, gm.opponent_board);
        if (bridge->combat_in_progress)
            state.SkipWithError("the replay did not reach its end");
        if (gm.player_board->unit_count() != 7)
            state.SkipWithError("the board was not rebuilt from the snapshots");
    }
    state.counters["replays_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Replay60Events)->Unit(benchmark::kMicrosecond);

} // namespace

OVN_BENCHMARK_MAIN()
