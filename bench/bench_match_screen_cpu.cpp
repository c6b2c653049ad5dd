// What the match screen costs the machine while it runs: the real screen
// with the real frame tick and real-time waits, shown on the offscreen
// platform, left to run for a few seconds of wall time. Each row reports the
// process's CPU seconds (every thread, Qt's fill workers included) per wall
// second as `cpu_per_s`:
//   - at rest: a round-1 shop phase with a full board and hand, the pointer
//     still;
//   - fight: a scripted fight of two full boards, from its first moment;
//   - first shop: the round-1 shop as a player first sees it (the offer,
//     nothing bought yet), the pointer still.
// All run at 1600x900, the window the game opens with. Another program
// busy on the machine slows the screen's threads down but does not add to
// this process's CPU time, so the figure holds up under load better than a
// wall time would; repeat a row (--benchmark_repetitions) to see its spread.

#include "bench_main.h"
#include "core/base/frame_tick.h"
#include "core/cards/minion_card.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"
#include "core/match_screen/combat_engine.h"
#include "core/world.h"
#include "scenes/full_match_scene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QPaintEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr QSize kWindow(1600, 900);

double process_cpu_seconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void run_for(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A fresh world with real time, and the full round-1 match screen shown in it.
struct LiveScreen
{
    explicit LiveScreen(bool full = true)
    {
        const World::Options opt = seeded_bench_options(7, Pacer::Mode::RealTime);
        world = std::make_unique<World>(opt);
        world->frames->start();
        board.reset(full ? make_full_match_screen(world.get(), kWindow) : make_first_match_screen(world.get(), kWindow));
        board->show();
        // The entry fades and the first layout settle before anything is measured.
        run_for(1200);
    }
    ~LiveScreen()
    {
        board.reset();
        world.reset();
    }
    std::unique_ptr<World> world;
    std::unique_ptr<MainBoard> board;
};

// With OVN_PAINT_LOG set, what was painted while a row ran: paint events,
// painted pixels and the time spent in them by widget class (and name), the
// costliest first. Qt paints a widget's children after the widget itself has
// painted, never inside its paint event, so each entry's time is its own.
struct PaintLog
{
    struct Entry
    {
        int events = 0;
        qint64 pixels = 0;
        qint64 nanos = 0;
        qint64 rects = 0;
    };
    QMap<QString, Entry> entries;
};
PaintLog* g_paint_log = nullptr;

class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!g_paint_log || event->type() != QEvent::Paint)
            return QApplication::notify(receiver, event);
        qint64 px = 0;
        const QRegion& region = static_cast<QPaintEvent*>(event)->region();
        for (const QRect& r : region)
            px += qint64(r.width()) * r.height();
        const QString key = QString::fromLatin1(receiver->metaObject()->className()) + QLatin1Char(' ')
                            + receiver->objectName();
        QElapsedTimer t;
        t.start();
        const bool done = QApplication::notify(receiver, event);
        PaintLog::Entry& e = g_paint_log->entries[key];
        e.nanos += t.nsecsElapsed();
        ++e.events;
        e.pixels += px;
        e.rects += region.rectCount();
        return done;
    }
};

void print_paint_log(const PaintLog& log, double seconds)
{
    QList<std::pair<qint64, QString>> rows;
    for (auto it = log.entries.begin(); it != log.entries.end(); ++it)
        rows.append({it->nanos, it.key()});
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const auto& [ns, name] : rows) {
        const PaintLog::Entry& e = log.entries[name];
        std::printf("  %-44s %6.1f paints/s %7.0f kpx/s %6.1f rects/paint %7.2f ms/s\n", qPrintable(name),
                    e.events / seconds, double(e.pixels) / seconds / 1000.0, double(e.rects) / std::max(1, e.events),
                    double(ns) / seconds / 1e6);
    }
}

// Runs the event loop for `seconds` of wall time and books CPU per wall second.
void measure(benchmark::State& state, const char* row, double seconds)
{
    std::unique_ptr<PaintLog> paints;
    if (qEnvironmentVariableIsSet("OVN_PAINT_LOG")) {
        paints = std::make_unique<PaintLog>();
        g_paint_log = paints.get();
    }
    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        QElapsedTimer t;
        const double c0 = process_cpu_seconds();
        t.start();
        run_for(int(seconds * 1000));
        wall += t.nsecsElapsed() * 1e-9;
        cpu += process_cpu_seconds() - c0;
    }
    state.counters["cpu_per_s"] = wall > 0 ? cpu / wall : 0.0;
    if (paints) {
        g_paint_log = nullptr;
        std::printf("%s, painted:\n", row);
        print_paint_log(*paints, wall);
    }
}

void BM_MatchScreenAtRest(benchmark::State& state)
{
    LiveScreen s;
    measure(state, __func__, 4.0);
}
BENCHMARK(BM_MatchScreenAtRest)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The round-1 shop as a player first sees it (the offer, nothing bought yet).
void BM_MatchScreenFirstShop(benchmark::State& state)
{
    LiveScreen s(false);
    measure(state, __func__, 4.0);
}
BENCHMARK(BM_MatchScreenFirstShop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_MatchScreenFight(benchmark::State& state)
{
    LiveScreen s;
    GameManager* gm = s.board->gm();
    MatchManager* mm = s.world->match;
    // The paired opponent brings a full board of its own: the human's seven
    // units again, so the fight lasts and both rows stay full for a while.
    PlayerState* human = mm->get_player(0);
    PlayerState* opponent = human ? mm->get_player(human->current_opponent_id) : nullptr;
    if (!opponent || opponent == human) {
        state.SkipWithError("the human has no opponent");
        return;
    }
    opponent->board.clear();
    for (MinionCard* u : gm->player_board->units())
        opponent->board.append(u->get_combat_snapshot());
    gm->combat_engine->start_combat_phase();
    measure(state, __func__, 4.0);
}
BENCHMARK(BM_MatchScreenFight)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The notepad and the save store write to a folder of this run's own.
    QTemporaryDir data_dir;
    qputenv("OSTREVANE_DATA_DIR", data_dir.path().toUtf8());
    TimedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
