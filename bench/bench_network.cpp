// Reading one server message: a combat result of 400 replay events and two
// seven-unit boards, parsed and dispatched to a listener, as the frame poll
// does it.

#include "core/world.h"
#include "services/network_manager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include "bench_main.h"

#include <benchmark/benchmark.h>

namespace {

// Unit i gets the uid side plus i, so "b" gives b0 to b6, the same form the replay events use to
// name attackers and targets. Ids count from one and are padded to three digits (rig_001 to
// rig_007), and the tier wraps after six, so the seventh unit is tier 1 again.
QJsonArray board(const char* side)
{
    QJsonArray units;
    for (int i = 0; i < 7; ++i)
        units.append(QJsonObject{{"uid", QStringLiteral("%1%2").arg(QLatin1String(side)).arg(i)},
                                 {"id", QStringLiteral("rig_%1").arg(i + 1, 3, 10, QLatin1Char('0'))},
                                 {"name", QStringLiteral("Scrap Hauler %1").arg(i)},
                                 {"faction", "Rigs"},
                                 {"tier", 1 + i % 6},
                                 {"attack", 3 + i},
                                 {"health", 4 + i},
                                 {"keywords", QJsonArray{"Plating", "Guard"}},
                                 {"effects", QJsonArray{}},
                                 {"ability_text", "Plating. Whenever this loses its Plating, gain +1/+1."}});
    return units;
}

QString combat_result(int events)
{
    static const char* const kinds[] = {"attack", "damage", "plating_break", "death", "buff", "summon"};
    QJsonArray replay;
    // Every field comes from the index alone, so each run parses the same text. Event 4, for
    // example, is a "buff" on side a from a4 to b5 (12 % 7), with damage 5, attacker health 1 and
    // target health 0. All kinds carry the same keys.
    for (int i = 0; i < events; ++i)
        replay.append(QJsonObject{{"type", kinds[i % 6]},
                                  {"attacker", QStringLiteral("a%1").arg(i % 7)},
                                  {"target", QStringLiteral("b%1").arg((i * 3) % 7)},
                                  {"side", i % 2 ? "b" : "a"},
                                  {"damage", 1 + i % 9},
                                  {"attacker_health", 5 - i % 5},
                                  {"target_health", i % 4}});
    const QJsonObject m{{"type", "combat_result"},  {"winner", "a"},          {"damage", 7},
                        {"opponent_name", "Ana"},  {"opponent_board", board("b")}, {"your_board", board("a")},
                        {"replay_events", replay}, {"scrap_bonus", 1}};
    return QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact));
}

void BM_CombatResultDispatch(benchmark::State& state)
{
    // Declared before the world and the manager, so the folder is removed only after both are
    // destroyed.
    QTemporaryDir dir;
    qputenv("OSTREVANE_DATA_DIR", dir.path().toUtf8());
    World::Options opt;
    opt.mute_log = true;
    World world(opt);
    world.log.set_capture(false);
    NetworkManager net(&world);
    // Built once outside the loop, so making the JSON is not timed.
    const QString text = combat_result(int(state.range(0)));
    qsizetype seen = 0;
    // The listener reads the replay list out of the result and adds its length to the count.
    QObject::connect(&net, &NetworkLink::combat_result_received, &net, [&](const QVariantMap& result) {
        seen += result.value(QStringLiteral("replay_events")).toList().size();
    });
    for (auto _ : state)
        net._handle_message(text);
    benchmark::DoNotOptimize(seen);
    state.counters["bytes"] = double(text.toUtf8().size());
    // Items are replay events, not messages: each iteration counts as 400.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CombatResultDispatch)->Arg(400)->Unit(benchmark::kMicrosecond);

} // namespace

OVN_BENCHMARK_MAIN()
