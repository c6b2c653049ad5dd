// The main menu hub at 1920x1080 with its embers and twinkles under way:
// a whole frame drawn into an image (the particles stepped first), and the
// frame as the window does it, where only what the particles touched is
// repainted.

#include "bench_main.h"
#include "core/online/network_link.h"
#include "core/world.h"
#include "ui/screens/main_menu.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Scene
{
    Scene()
    {
        const World::Options opt = seeded_bench_options(7);
        world = std::make_unique<World>(opt);
        link = std::make_unique<NetworkLink>(world.get());
        link->auth_checked = true;
        link->local_username = QStringLiteral("Mira");
        link->local_discord_id = QStringLiteral("310442");
        link->ws_connected = link->is_authenticated = true;
        world->network = link.get();
        menu = std::make_unique<MainMenu>(world.get());
        menu->resize(1920, 1080);
        menu->show();
        QApplication::processEvents();
        // Fill the screen with embers of every age, and twinkles.
        for (int i = 0; i < 8 * 60; ++i)
            menu->advance(1.0 / 60.0);
    }
    std::unique_ptr<World> world;
    std::unique_ptr<NetworkLink> link;
    std::unique_ptr<MainMenu> menu;
};

Scene* g_scene = nullptr;

void BM_HubFrame(benchmark::State& state)
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        g_scene->menu->advance(1.0 / 60.0);
        g_scene->menu->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_HubFrame)->Unit(benchmark::kMillisecond);

// The shown hub: one frame of particles and the repaint of what they touched.
void BM_HubAmbientFrame(benchmark::State& state)
{
    for (auto _ : state) {
        g_scene->menu->advance(1.0 / 60.0);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_HubAmbientFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Scene scene;
    g_scene = &scene;
    if (const QString path = qEnvironmentVariable("OVN_SNAPSHOT"); !path.isEmpty()) {
        QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        scene.menu->render(&image);
        image.save(path);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
