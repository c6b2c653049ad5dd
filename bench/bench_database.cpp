// Loading the card file: parsing a catalogue of 200 records and storing it.

#include "core/cards/database.h"
#include "core/base/json_io.h"
#include "core/world.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include "bench_main.h"

#include <benchmark/benchmark.h>

namespace {
// The values cycle with the index to vary the records: i = 7 gives rig_007 with tier 2, attack 4
// and health 6.
QByteArray catalogue_of(int units)
{
    QJsonArray list;
    for (int i = 0; i < units; ++i) {
        list.append(QJsonObject{{"id", QStringLiteral("rig_%1").arg(i, 3, 10, QLatin1Char('0'))},
                                {"name", QStringLiteral("Unit %1").arg(i)},
                                {"faction", "Rigs"},
                                {"tier", 1 + i % 6},
                                {"attack", 2 + i % 5},
                                {"health", 3 + i % 4},
                                {"keywords", QJsonArray{"Plating", "Guard"}},
                                {"ability_text", "Plating. Whenever this loses its Plating, gain +1/+1."}});
    }
    return QJsonDocument(QJsonObject{{"units", list}, {"spells", QJsonArray{}}, {"tokens", QJsonArray{}}}).toJson();
}

void BM_LoadCardFile(benchmark::State& state)
{
    // Deletes its folder when it goes out of scope, so it has to live until the last load is done.
    QTemporaryDir dir;
    const QString path = dir.filePath("card_database.json");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(catalogue_of(int(state.range(0))));
    // Closing flushes buffered bytes to disk, so that load_builtin, which opens the file by its
    // path, finds it complete.
    f.close();
    World::Options opt;
    opt.mute_log = true;
    World world(opt);
    world.log.set_capture(false);
    // Only the load is timed; writing the file and building the world happen once, before the
    // loop.
    for (auto _ : state) {
        const bool ok = world.database->load_builtin(path);
        benchmark::DoNotOptimize(ok);
    }
    // Counts records, not loads, for the items-per-second figure: 10 loads of 200 records are 2000
    // items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadCardFile)->Arg(200)->Unit(benchmark::kMillisecond);
} // namespace

OVN_BENCHMARK_MAIN()
