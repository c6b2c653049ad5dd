// What hostile server data costs: peak resident memory while the art sync
// takes 30 picture bombs (and again when the next start reads them from the
// disk cache), peak memory and the longest main-loop stall while a 100 MB
// live card set arrives, and the longest frame of a match whose card names
// are 100 KB each. The server is a separate process (Python's static file
// server over a prepared folder), so its own buffers stay out of the figures.
//
// Run one benchmark per process (--benchmark_filter=...): the peak is reset
// at the start of each, but the allocator keeps what an earlier one freed.

#include "bench_main.h"
#include "core/base/json_io.h"
#include "core/base/paths.h"
#include "core/base/frame_tick.h"
#include "core/base/save_manager.h"
#include "core/cards/database.h"
#include "core/match/match_manager.h"
#include "core/match_screen/combat_engine.h"
#include "core/match_screen/game_manager.h"
#include "core/world.h"
#include "services/app_services.h"
#include "services/card_art.h"
#include "ui/match/combat_log.h"
#include "ui/match/main_board.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// A "Vm..." figure of this process's status, in MB: VmHWM is the peak
// resident memory (`reset_peak` brings it down to the current use), VmRSS
// the current.
double status_mb(const QByteArray& field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}
double peak_rss_mb() { return status_mb("VmHWM"); }
double current_rss_mb() { return status_mb("VmRSS"); }

void reset_peak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void write_file(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A static file server on a free port of 127.0.0.1 over `root`.
struct FilePeer
{
    explicit FilePeer(const QString& root)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        proc.setProgram(QStringLiteral("python3"));
        proc.setArguments({QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port),
                           QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                           root});
        proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc.start();
        proc.waitForStarted();
        // Ready once it accepts a connection.
        for (int i = 0; i < 100; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            if (s.waitForConnected(100))
                break;
            QThread::msleep(50);
        }
        qputenv("OSTREVANE_SERVER_URL", base_url().toUtf8());
    }
    ~FilePeer()
    {
        proc.kill();
        proc.waitForFinished();
        qunsetenv("OSTREVANE_SERVER_URL");
    }
    QString base_url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }
    QProcess proc;
    quint16 port = 0;
};

World::Options quiet_options(Pacer::Mode mode = Pacer::Mode::Instant)
{
    return seeded_bench_options(11, mode);
}

// Runs the event loop until `done` or `seconds` pass; the longest gap between
// two turns of a 5 ms timer is the longest frame, in milliseconds.
template <typename Done>
double run_until(Done done, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(5);
    static const bool report = qEnvironmentVariableIsSet("OVN_BENCH_GAPS");
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (report && now - last > 200)
            std::fprintf(stderr, "gap of %lld ms ending at %lld ms\n", (long long)(now - last), (long long)now);
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    while (!done() && clock.elapsed() < qint64(seconds * 1000)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        longest = std::max(longest, clock.elapsed() - last);
    }
    return double(longest);
}

QByteArray png_bomb(int side)
{
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(QColor(0x30, 0x40, 0x50));
    QPainter p(&img);
    p.setPen(QPen(Qt::white, 9));
    p.drawLine(0, 0, side, side);
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

void BM_PictureBomb(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir peer_root;
        QTemporaryDir data;
        const QByteArray bomb = png_bomb(int(state.range(0)));
        QVariantMap manifest;
        QStringList ids;
        for (int i = 1; i <= 30; ++i) {
            const QString id = QStringLiteral("bomb_%1").arg(i, 3, 10, QLatin1Char('0'));
            ids << id;
            manifest.insert(id, 100);
            write_file(peer_root.filePath(QStringLiteral("art/") + id + QStringLiteral(".png")), bomb);
        }
        write_file(peer_root.filePath(QStringLiteral("api/art-manifest")),
                   QJsonDocument::fromVariant(QVariantMap{{QStringLiteral("manifest"), manifest},
                                                          {QStringLiteral("hash"), QStringLiteral("h1")}})
                       .toJson());
        FilePeer peer(peer_root.path());
        qputenv("OSTREVANE_DATA_DIR", data.path().toUtf8());
        state.counters["png_kb"] = double(bomb.size()) / 1024.0;
        for (int run = 0; run < 2; ++run) {
            const double base = current_rss_mb();
            reset_peak();
            {
                AppServices services(quiet_options());
                services.start();
                Database* db = services.world->database;
                run_until([db] { return db->art_sync_done; }, 300);
                // Every card face asks for its art.
                for (const QString& id : ids)
                    benchmark::DoNotOptimize(services.card_art->get_card_art_texture(id));
                state.counters[run == 0 ? "sync_peak_mb" : "restart_peak_mb"] = peak_rss_mb() - base;
            }
        }
        qunsetenv("OSTREVANE_DATA_DIR");
    }
}
// 5600 px a side: refused by its header; 2048: decoded down to the face's size.
BENCHMARK(BM_PictureBomb)->Arg(5600)->Arg(2048)->Iterations(1)->Unit(benchmark::kMillisecond);

// A card set of about `mb` megabytes: many valid units with long texts.
QByteArray big_card_set(int mb)
{
    QByteArray out = "{\"units\":[";
    const QByteArray text(40, 'x');
    const qsizetype target = qsizetype(mb) * 1024 * 1024;
    for (int i = 0; out.size() < target; ++i) {
        if (i)
            out += ',';
        out += "{\"id\":\"big_" + QByteArray::number(i % 10000) + "\",\"name\":\"Big " + QByteArray::number(i) +
               "\",\"faction\":\"Rigs\",\"tier\":" + QByteArray::number(1 + i % 6) +
               ",\"attack\":2,\"health\":3,\"ability_text\":\"" + text + "\"}";
    }
    out += "]}";
    return out;
}

void BM_BigCardSet(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir peer_root;
        QTemporaryDir data;
        write_file(peer_root.filePath(QStringLiteral("api/cards")), big_card_set(int(state.range(0))));
        FilePeer peer(peer_root.path());
        qputenv("OSTREVANE_DATA_DIR", data.path().toUtf8());
        const double base = current_rss_mb();
        reset_peak();
        {
            AppServices services(quiet_options());
            services.start();
            Database* db = services.world->database;
            const double longest = run_until([db] { return db->art_sync_done; }, 300);
            state.counters["peak_mb"] = peak_rss_mb() - base;
            state.counters["longest_stall_ms"] = longest;
            state.counters["units"] = double(db->all_cards.size());
        }
        qunsetenv("OSTREVANE_DATA_DIR");
    }
}
// 100 MB: refused at its declared length; 3 MB: near the largest set taken.
BENCHMARK(BM_BigCardSet)->Arg(100)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

// A round of a match on screen (shop, then the fight at the highest battle
// speed) with every unit's name `range(0)` KB long.
void BM_LongNameMatch(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir data;
        qputenv("OSTREVANE_DATA_DIR", data.path().toUtf8());
        World world(quiet_options(Pacer::Mode::RealTime));
        world.save->save_data.insert(QStringLiteral("settings"),
                                     QVariantMap{{QStringLiteral("battle_speed"), 10.0}});
        QFile f(Paths::resolve(QStringLiteral("data/card_database.json")));
        f.open(QIODevice::ReadOnly);
        QVariantMap cards = json_io::parse(f.readAll()).value.toMap();
        const qsizetype length = state.range(0) * 1024;
        for (const QString& list : {QStringLiteral("units"), QStringLiteral("tokens"), QStringLiteral("spells")}) {
            QVariantList out;
            for (const QVariant& v : cards.value(list).toList()) {
                QVariantMap r = v.toMap();
                QString name = r.value(QStringLiteral("name")).toString() + QLatin1Char(' ');
                while (name.size() < length)
                    name += QStringLiteral("Longname ");
                r.insert(QStringLiteral("name"), name.left(length));
                out.append(r);
            }
            cards.insert(list, out);
        }
        world.database->store(cards);
        world.match->metadata.insert(QStringLiteral("custom_config"), QVariantMap{{QStringLiteral("num_ai"), 7}});
        MainBoard board(&world);
        board.resize(1600, 900);
        QElapsedTimer setup;
        setup.start();
        board.open_match();
        board.show();
        GameManager* gm = board.gm();
        const CardList units = world.database->get_cards_for_tier_filtered(6, world.match->active_factions);
        for (int i = 0; i < 7 && i < units.size(); ++i)
            gm->spawn_card_in_container(units.at((i * 7) % units.size()), gm->player_board);
        gm->update_ui();
        state.counters["setup_ms"] = double(setup.elapsed());
        // The player reads the log as the match goes.
        if (auto* log = board.findChild<CombatLog*>(QStringLiteral("CombatLog"))) {
            log->set_collapsed(false);
            log->show_log_tab();
        }
        // The shop stands for a moment, then three fights run to their end.
        double longest = run_until([] { return false; }, 1.0);
        QElapsedTimer total;
        total.start();
        int fights = 0;
        for (; fights < 3 && total.elapsed() < state.range(1) * 1000; ++fights) {
            gm->combat_engine->start_combat_phase();
            bool fought = false;
            longest = std::max(longest, run_until(
                                            [&] {
                                                if (gm->current_state == GameState::COMBAT_PHASE)
                                                    fought = true;
                                                return fought && gm->current_state == GameState::SHOP_PHASE;
                                            },
                                            double(state.range(1)) - total.elapsed() / 1000.0));
            if (!fought || gm->current_state != GameState::SHOP_PHASE)
                break;
            longest = std::max(longest, run_until([] { return false; }, 0.5));
        }
        state.counters["longest_frame_ms"] = longest;
        state.counters["fights_done"] = fights;
        qunsetenv("OSTREVANE_DATA_DIR");
    }
}
BENCHMARK(BM_LongNameMatch)->Args({100, 240})->Args({1, 120})->Iterations(1)->Unit(benchmark::kMillisecond);

// The combat log alone, expanded on a 1600x900 screen: `range(1)` lines that
// each name two units of `range(0)` KB, as the fight's lines do, with the
// event loop turned after each. The longest turn is the longest frame.
void BM_CombatLogLongLines(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir data;
        qputenv("OSTREVANE_DATA_DIR", data.path().toUtf8());
        World world(quiet_options());
        QWidget screen;
        screen.resize(1600, 900);
        auto* log = new CombatLog(&world, &screen);
        log->set_collapsed(false);
        log->show_log_tab();
        screen.show();
        QCoreApplication::processEvents();
        const QString name = QString(int(state.range(0)) * 1024, QLatin1Char('n'));
        QElapsedTimer all;
        all.start();
        qint64 longest = 0;
        int lines = 0;
        for (; lines < state.range(1) && all.elapsed() < 120000; ++lines) {
            QElapsedTimer one;
            one.start();
            ovn::line(QStringLiteral("[Combat] %1 attacks %2 for 3").arg(name, name), ovn::Channel::Log);
            world.frames->tick(1.0 / 60.0);
            QCoreApplication::processEvents();
            longest = std::max(longest, one.elapsed());
        }
        state.counters["longest_frame_ms"] = double(longest);
        state.counters["lines"] = lines;
        state.counters["upload_mb"] = double(log->plain_log().size()) * 2 / (1024.0 * 1024.0);
        qunsetenv("OSTREVANE_DATA_DIR");
    }
}
BENCHMARK(BM_CombatLogLongLines)->Args({100, 2000})->Args({1, 2000})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
