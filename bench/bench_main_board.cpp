// Rendering the match screen: a round-1 shop with a full hand and a full
// board, drawn into a 1920x1080 image each iteration; the last row draws the
// same screen in the phone layout, 1280x720 with 40 px safe-area insets.

#include "bench_main.h"
#include "core/cards/database.h"
#include "core/match_screen/game_manager.h"
#include "core/match_screen/mobile_layout_manager.h"
#include "core/match/match_manager.h"
#include "core/cards/minion_card.h"
#include "core/cards/spell_card.h"
#include "core/platform_ports.h"
#include "core/world.h"
#include "core/cards/zone.h"
#include "ui/match/atmosphere.h"
#include "ui/match/main_board.h"
#include "ui/cards/minion_card_view.h"
#include "scenes/full_match_scene.h"
#include "ui/effects/junkyard_phase_title.h"
#include "ui/effects/phase_overlay.h"
#include "ui/match/card_detail_modal.h"

#include <QApplication>
#include <QImage>
#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

struct Scene
{
    explicit Scene(QSize size = {1920, 1080}, PhoneFacts* phone = nullptr)
    {
        const World::Options opt = seeded_bench_options(7);
        world = std::make_unique<World>(opt);
        world->phone_facts = phone;
        board.reset(make_full_match_screen(world.get(), size));
    }
    std::unique_ptr<World> world;
    std::unique_ptr<MainBoard> board;
};

Scene* g_scene = nullptr;

// Runs the event loop for a while (the fades a benchmark waits out).
void settle_events(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_RenderMainBoard(benchmark::State& state)
{
    // The screen paints every pixel (the backdrop is opaque), so a frame
    // needs no clearing first, as a window's own backing store gets none;
    // checked here by rendering over black and over white.
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    QImage over_white(image.size(), image.format());
    image.fill(Qt::black);
    over_white.fill(Qt::white);
    g_scene->board->render(&image);
    g_scene->board->render(&over_white);
    if (image != over_white) {
        state.SkipWithError("the screen leaves pixels unpainted");
        return;
    }
    for (auto _ : state) {
        g_scene->board->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderMainBoard)->Unit(benchmark::kMillisecond);

// The floor behind the screen, painted anew: the shop's planks or the
// fight's plates, at the 1920x1080 window's size with the parallax overscan.
void BM_PaintBackdrop(benchmark::State& state)
{
    const bool combat = state.range(0) != 0;
    const QSize size(int(std::ceil(1920 * atmosphere::_PARALLAX_OVERSCAN)),
                     int(std::ceil(1080 * atmosphere::_PARALLAX_OVERSCAN)));
    for (auto _ : state) {
        const QImage img = atmosphere::paint_backdrop(size, combat);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetLabel(combat ? "combat" : "shop");
}
BENCHMARK(BM_PaintBackdrop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One tier-6 card on the board (holo sweep and foil) drawn into the frame.
void BM_RenderFoilCard(benchmark::State& state)
{
    MinionCardView* card = nullptr;
    for (MinionCardView* v : g_scene->board->findChildren<MinionCardView*>())
        if (v->isVisible() && v->face().foil.visible) {
            card = v;
            break;
        }
    if (!card) {
        state.SkipWithError("no foil card on the screen");
        return;
    }
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    const QPoint at = card->mapTo(g_scene->board.get(), QPoint());
    for (auto _ : state) {
        card->render(&image, at, {}, {});
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderFoilCard)->Unit(benchmark::kMicrosecond);

// One frame of the shown screen with the pointer still: the particles step
// and only what they touched is repainted. With arg 1 the processor's
// caches are emptied before each frame (not timed), as the real screen
// finds them a frame later: its pictures are read from memory, row by row
// of scattered cells.
void BM_AmbientFrame(benchmark::State& state)
{
    const bool cold = state.range(0) != 0;
    std::vector<quint64> scratch(cold ? (64u << 20) / sizeof(quint64) : 0);
    quint64 sum = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            for (quint64& v : scratch)
                sum += ++v;
            benchmark::DoNotOptimize(sum);
            state.ResumeTiming();
        }
        for (int i = 0; i < 3; ++i)
            g_scene->board->step_atmosphere(1.0 / 60.0);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_AmbientFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A frame of the screen with the phase title service's card at its hold
// (over the whole screen, as the window holds it over the screen stack) and
// the card detail sheet open for a board unit: both drawn over the busiest
// shop screen.
void BM_FrameWithTitleAndSheet(benchmark::State& state)
{
    MainBoard* board = g_scene->board.get();
    PhaseOverlay overlay(g_scene->world.get(), board);
    const QList<MinionCard*> units = board->gm()->player_board->units();
    if (units.isEmpty()) {
        state.SkipWithError("no unit on the board");
        return;
    }
    emit units.first()->hover_card_detail_requested(units.first());
    overlay.show_battle(QStringLiteral("Madame Ledger"));
    overlay.card()->advance(800); // in the hold: nothing moves
    settle_events(200); // the sheet's fade-in is over
    if (!board->card_detail_modal()->is_shown() || !overlay.card()->isVisible()) {
        state.SkipWithError("the sheet or the title card did not show");
        return;
    }
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        board->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    board->card_detail_modal()->hide_modal();
}
BENCHMARK(BM_FrameWithTitleAndSheet)->Unit(benchmark::kMillisecond);

void BM_FrameWithSheet(benchmark::State& state)
{
    MainBoard* board = g_scene->board.get();
    const QList<MinionCard*> units = board->gm()->player_board->units();
    emit units.first()->hover_card_detail_requested(units.first());
    settle_events(200); // the sheet's fade-in is over
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        board->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    board->card_detail_modal()->hide_modal();
}
BENCHMARK(BM_FrameWithSheet)->Unit(benchmark::kMillisecond);


void BM_FrameWithTitle(benchmark::State& state)
{
    MainBoard* board = g_scene->board.get();
    PhaseOverlay overlay(g_scene->world.get(), board);
    overlay.show_battle(QStringLiteral("Madame Ledger"));
    overlay.card()->advance(800);
    QApplication::processEvents();
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        board->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FrameWithTitle)->Unit(benchmark::kMillisecond);

// An Android phone held sideways: 1280x720, 40 px of each edge taken by the
// notch and the rounded corners.
class BenchPhone : public PhoneFacts
{
public:
    QString platform_name() const override { return QStringLiteral("Android"); }
    QRect safe_area() const override { return {40, 40, 1200, 640}; }
    QSize screen_size() const override { return {1280, 720}; }
};

std::unique_ptr<Scene> g_phone_scene;

// The same full round-1 screen in the phone layout. Registered last: its
// world becomes the current one, which the rows above must not see.
void BM_RenderPhoneBoard(benchmark::State& state)
{
    static BenchPhone phone;
    if (!g_phone_scene) {
        g_phone_scene = std::make_unique<Scene>(QSize(1280, 720), &phone);
        g_phone_scene->board->show();
        settle_events(200);
    }
    if (!g_phone_scene->board->gm()->mobile_layout || !g_phone_scene->board->gm()->mobile_layout->is_mobile()) {
        state.SkipWithError("the screen is not in the phone layout");
        return;
    }
    QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        g_phone_scene->board->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderPhoneBoard)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Scene scene;
    g_scene = &scene;
    scene.board->show();
    QApplication::processEvents();
    // For a look at the screen: OVN_SHOW_SECONDS keeps the window up, and
    // OVN_SNAPSHOT saves what the benchmark renders.
    if (const int secs = qEnvironmentVariableIntValue("OVN_SHOW_SECONDS"); secs > 0) {
        scene.board->showFullScreen();
        QTimer::singleShot(secs * 1000, &app, &QApplication::quit);
        app.exec();
    }
    if (const QString path = qEnvironmentVariable("OVN_SNAPSHOT"); !path.isEmpty()) {
        QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        scene.board->render(&image);
        image.save(path);
    }
    // OVN_BREAKDOWN prints what each part of the screen costs to render:
    // every widget's subtree, then the screen's own backdrop and particles.
    if (qEnvironmentVariableIsSet("OVN_BREAKDOWN")) {
        std::function<void(QWidget*, int)> walk = [&walk](QWidget* w, int depth) {
            if (!w->isVisible() || depth > 6)
                return;
            QImage img(std::max(1, w->width()), std::max(1, w->height()), QImage::Format_ARGB32_Premultiplied);
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < 20; ++i)
                w->render(&img);
            std::printf("%*s%s %s %dx%d: %.2f ms%s%s\n", depth * 2, "", w->metaObject()->className(),
                        qPrintable(w->objectName()), w->width(), w->height(), t.nsecsElapsed() / 20e6,
                        w->graphicsEffect() ? " [effect]" : "", w->styleSheet().isEmpty() ? "" : " [style sheet]");
            for (QObject* o : w->children())
                if (auto* c = qobject_cast<QWidget*>(o); c && !c->inherits("MinionCardView"))
                    walk(c, depth + 1);
        };
        walk(scene.board.get(), 0);
        QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 50; ++i)
            scene.board->render(&img, {}, {}, QWidget::DrawWindowBackground);
        std::printf("screen's own paint (backdrop, particles): %.2f ms\n", t.nsecsElapsed() / 50e6);
        // Each unit card's own paint, without its decorations.
        for (MinionCardView* v : scene.board->findChildren<MinionCardView*>()) {
            if (!v->isVisible())
                continue;
            QElapsedTimer ct;
            ct.start();
            for (int i = 0; i < 20; ++i)
                v->render(&img, v->mapTo(scene.board.get(), QPoint()), {}, {});
            std::printf("unit card in %s%s%s: %.3f ms\n", qPrintable(v->parentWidget()->objectName()),
                        v->face().foil.visible ? " [foil]" : "", v->face().holo.visible ? " [holo]" : "",
                        ct.nsecsElapsed() / 20e6);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_phone_scene.reset();
    return 0;
}
