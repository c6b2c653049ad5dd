// The sandbox catalogue rebuilt on a keystroke: the whole built-in card file
// filtered by a search text, in the model alone and on the screen (its
// entries shown and hidden).

#include "bench_main.h"
#include "core/base/paths.h"
#include "core/cards/database.h"
#include "core/world.h"
#include "ui/screens/sandbox_model.h"
#include "ui/screens/sandbox_screen.h"

#include <QApplication>
#include <memory>

namespace {

std::unique_ptr<World> make_world()
{
    World::Options opt;
    opt.seeded = true;
    opt.mute_log = true;
    auto world = std::make_unique<World>(opt);
    world->database->load_builtin(Paths::resolve(QStringLiteral("data/card_database.json")));
    return world;
}

const QStringList KEYSTROKES = {QStringLiteral("r"), QStringLiteral("ro"), QStringLiteral("roo"),
                                QStringLiteral("root"), QStringLiteral("  ROOT  "), QString()};

void BM_SandboxCatalogModel(benchmark::State& state)
{
    auto world = make_world();
    SandboxModel model(world.get());
    int i = 0;
    for (auto _ : state) {
        model.search_text = KEYSTROKES.at(i++ % KEYSTROKES.size());
        benchmark::DoNotOptimize(model.catalog());
    }
    state.counters["cards"] = double(model.candidates().size());
}
BENCHMARK(BM_SandboxCatalogModel)->Unit(benchmark::kMillisecond);

void BM_SandboxCatalogScreen(benchmark::State& state)
{
    auto world = make_world();
    SandboxScreen screen(world.get());
    screen.resize(1600, 900);
    screen.show();
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        screen.model()->search_text = KEYSTROKES.at(i++ % KEYSTROKES.size());
        screen._populate_catalog();
        QApplication::processEvents(); // the layout pass the shown entries need
    }
    state.counters["entries"] = double(screen.entries().size());
}
BENCHMARK(BM_SandboxCatalogScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
