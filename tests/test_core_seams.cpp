// The seams everything stands on: the event bus by name, the pacer, the
// frame tick, the random source, the JSON helpers, record readers, paths
// and the server address.

#include "core/cards/card_record.h"
#include "core/base/frame_tick.h"
#include "core/base/json_io.h"
#include "core/base/paths.h"
#include "core/base/signal_bus.h"
#include "support/test_world.h"

#include <QMetaMethod>
#include <QVariantAnimation>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {
// Takes pointers, so the pacer and the flag must outlive the coroutine. The three waits cover a
// scaled pause, an unscaled one, and an unscaled one under a changed time scale.
QCoro::Task<> three_waits(Pacer* p, int* done)
{
    // Without a scale argument the wait follows the battle speed: at 1.61, 0.8 becomes about 0.497
    // real seconds.
    co_await p->wait(0.8);
    co_await p->wait(0.42, Pacer::Scale::Unscaled);
    {
        // Unscaled skips the battle speed but not the guard's time scale, so 0.04 / 0.1 = 0.4 real
        // seconds. The inner block ends the guard, and with it the slow scale, before the
        // coroutine finishes.
        Pacer::TimeScaleGuard hit_stop(p, 0.1);
        co_await p->wait(0.04, Pacer::Scale::Unscaled, QStringLiteral("hit-stop"));
    }
    *done = 1;
}
} // namespace

// Checks the base services mostly in isolation, each test with its own local objects; only the
// last one builds a full TestWorld. Slots with the _data suffix feed rows to the test of the same
// name.
class TestCoreSeams : public QObject
{
    Q_OBJECT
private slots:
    void bus_events_by_name();
    void bus_delivers_in_connection_order();
    void pacer_instant_records_timings();
    void pacer_real_time_waits();
    void frame_tick_defers_to_next_frame();
    void running_frame_tick_steps_the_animations();
    void random_source_seeded_and_scripted();
    void record_readers_data();
    void record_readers();
    void card_id_pattern_data();
    void card_id_pattern();
    void tab_writer_sorts_and_indents();
    void json_parse_error_line();
    void paths_and_server_address();
    void services_by_name();
};

void TestCoreSeams::bus_events_by_name()
{
    SignalBus bus;
    // The order counts as well as the names: Qt lists signals as they are declared, so adding,
    // renaming or moving one on the bus means changing this list too.
    const QStringList expected{"unit_sold", "unit_purchased", "scrap_changed", "shop_refreshed",
                               "shop_freeze_toggled", "workshop_upgraded", "combat_log_message",
                               "artifact_target_flash", "combat_started", "combat_ended", "unit_damaged",
                               "unit_died", "token_spawned", "surge_phase", "brew_played", "player_eliminated",
                               "pairings_generated", "game_won", "round_started", "turn_ending", "unit_deployed",
                               "wager_won"};
    QStringList declared;
    const QMetaObject* mo = bus.metaObject();
    // Starting at methodOffset skips the signals inherited from QObject, such as destroyed.
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
        if (mo->method(i).methodType() == QMetaMethod::Signal)
            declared << QString::fromLatin1(mo->method(i).name());
    QCOMPARE(declared, expected);
    QCOMPARE(bus.objectName(), QStringLiteral("SignalBus"));
    // Listeners that look the bus up by name connect by the event's name.
    QSignalSpy spy(&bus, SIGNAL(round_started(int)));
    // A string-based connection is resolved at run time, so a wrong name or signature still
    // compiles; only isValid reveals it.
    QVERIFY(spy.isValid());
    emit bus.round_started(3);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 3);
}

void TestCoreSeams::bus_delivers_in_connection_order()
{
    SignalBus bus;
    QStringList order;
    // Created a then b but connected b then a, so the expected "b", "a" can come only from
    // connection order.
    QObject a, b;
    connect(&bus, &SignalBus::turn_ending, &b, [&] { order << "b"; });
    connect(&bus, &SignalBus::turn_ending, &a, [&] { order << "a"; });
    emit bus.turn_ending();
    QCOMPARE(order, (QStringList{"b", "a"}));
    {
        // Dies at the closing brace, before the next emit. Its lambda must not run again, so the
        // second emit adds just "b" and "a".
        QObject gone;
        connect(&bus, &SignalBus::turn_ending, &gone, [&] { order << "gone"; });
    }
    emit bus.turn_ending(); // a freed listener is disconnected with it
    QCOMPARE(order, (QStringList{"b", "a", "b", "a"}));
}

void TestCoreSeams::pacer_instant_records_timings()
{
    Pacer p(Pacer::Mode::Instant);
    p.set_battle_speed(1.61);
    int done = 0;
    // QCoro tasks start running at once, and in Instant mode no wait suspends, so the body is
    // already done when the call returns.
    auto task = three_waits(&p, &done);
    QCOMPARE(done, 1); // finished without returning to the event loop
    QCOMPARE(p.recorded().size(), 3);
    QCOMPARE(p.recorded().at(0).real_seconds, 0.8 / 1.61);
    QCOMPARE(p.recorded().at(1).real_seconds, 0.42);
    QCOMPARE(p.recorded().at(2).tag, QStringLiteral("hit-stop"));
    // Compared with a tolerance because 0.04 / 0.1 isn't exact in binary floating point.
    QVERIFY(qAbs(p.recorded().at(2).real_seconds - 0.4) < 1e-9);
    QCOMPARE(p.time_scale(), 1.0); // the guard restored it
}

void TestCoreSeams::pacer_real_time_waits()
{
    Pacer p(Pacer::Mode::RealTime);
    int done = 0;
    QElapsedTimer timer;
    timer.start();
    // The lambda captures nothing and takes pointers as parameters on purpose: parameters are
    // copied into the coroutine frame, while captures would die with the temporary lambda at the
    // end of this statement, before the wait resumes.
    auto task = [](Pacer* p, int* done) -> QCoro::Task<> {
        co_await p->wait(0.05, Pacer::Scale::Unscaled);
        *done = 1;
    }(&p, &done);
    // Still 0, because the wait has suspended and only the event loop, run by QTRY_COMPARE, can
    // resume it.
    QCOMPARE(done, 0);
    QTRY_COMPARE(done, 1);
    // 5 ms of slack under the 50 ms wait, as Qt timers may fire slightly early.
    QVERIFY(timer.elapsed() >= 45);
}

void TestCoreSeams::frame_tick_defers_to_next_frame()
{
    ManualClock clock;
    FrameTick tick(&clock);
    QStringList order;
    connect(&tick, &FrameTick::frame, this, [&](double d) { order << QStringLiteral("frame %1").arg(d); });
    tick.defer(nullptr, [&] {
        order << "deferred";
        // Queued while the deferred calls are being run, so it must wait for the next tick.
        // Running it in the same pass would let a call that requeues itself loop forever.
        tick.defer(nullptr, [&] { order << "deferred again"; });
    });
    {
        QObject owner;
        // The owner is gone before the first tick, so the call is dropped; it could otherwise
        // touch a freed object.
        tick.defer(&owner, [&] { order << "owner gone"; });
    }
    tick.tick(0.5);
    tick.tick(0.25);
    // In each tick the frame signal comes first and the deferred calls after it.
    QCOMPARE(order, (QStringList{"frame 0.5", "deferred", "frame 0.25", "deferred again"}));
    QCOMPARE(tick.frame_count(), quint64(2));
}

void TestCoreSeams::running_frame_tick_steps_the_animations()
{
    // While its timer runs, the frame tick is Qt's animation clock: an
    // animation steps in the frame, before the frame's own work, so both are
    // repainted together. Stepped looks step on every other running frame.
    ManualClock clock;
    FrameTick tick(&clock);
    QVariantAnimation anim;
    anim.setStartValue(0.0);
    anim.setEndValue(1.0);
    // 100 seconds, far longer than the test, so the animation can't finish and stop producing
    // steps.
    anim.setDuration(100000);
    QStringList order;
    connect(&anim, &QVariantAnimation::valueChanged, this, [&] { order << "animation"; });
    connect(&tick, &FrameTick::frame, this, [&] { order << "frame"; });
    QVERIFY(tick.look_step()); // ticked by hand: every frame
    tick.tick(0.016);
    QVERIFY(tick.look_step());

    tick.start();
    anim.start();
    // Drops the entries from the hand tick and from starting the animation, so that only running
    // frames are judged.
    order.clear();
    QTRY_VERIFY(order.count("frame") >= 4);
    // Every frame after the first step has the animation step right before it.
    const qsizetype first = order.indexOf("animation");
    QVERIFY(first >= 0);
    // Walks in pairs from the first animation step; an unpaired last entry is left out by the i +
    // 1 bound.
    for (qsizetype i = first; i + 1 < order.size(); i += 2)
        QCOMPARE(order.mid(i, 2), (QStringList{"animation", "frame"}));
    // While running, look steps fall on even frame counts.
    QCOMPARE(tick.look_step(), tick.frame_count() % 2 == 0);
    bool seen[2] = {false, false};
    for (int i = 0; i < 4; ++i) {
        // Waiting for the count to pass n makes each sample come from a new frame, not the same
        // one read twice.
        const quint64 n = tick.frame_count();
        QTRY_VERIFY(tick.frame_count() > n);
        seen[tick.look_step() ? 1 : 0] = true;
    }
    QVERIFY(seen[0] && seen[1]);

    // Stopped, Qt's own clock steps the animation again, outside any frame.
    tick.stop();
    QVERIFY(tick.look_step());
    // The count is taken after stop and must hold still while the animation moves on at least
    // three steps.
    const quint64 frames = tick.frame_count();
    order.clear();
    QTRY_VERIFY(order.count("animation") >= 3);
    QCOMPARE(tick.frame_count(), frames);
    QVERIFY(!order.contains("frame"));
}

void TestCoreSeams::random_source_seeded_and_scripted()
{
    RandomSource a(42), b(42);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(a.randf(), b.randf());
    // Scripted values are used up in order, one per draw. For 1 to 6, 0.0 gives 1 and 0.999 gives
    // 1 + floor(5.994) = 6; for 0 to 1, 0.5 gives floor(1.0) = 1. The last value, 0.49, comes back
    // from randf as it is.
    a.script({0.0, 0.999, 0.5, 0.49});
    QCOMPARE(a.randi_range(1, 6), 1);
    QCOMPARE(a.randi_range(1, 6), 6);
    QCOMPARE(a.randi_range(0, 1), 1);
    QVERIFY(a.randf() < 0.5);
    // The script is spent by now, so these draws come from the generator again. The negative lower
    // bound checks that both ends hold below zero too.
    for (int i = 0; i < 1000; ++i) {
        const double v = a.randf();
        QVERIFY(v >= 0.0 && v < 1.0);
        const int n = a.randi_range(-2, 2);
        QVERIFY(n >= -2 && n <= 2);
    }
    QList<int> l{1, 2, 3, 4, 5};
    a.shuffle(l);
    // Sorting undoes the shuffle, which shows that it only reorders and never loses or doubles an
    // element.
    std::sort(l.begin(), l.end());
    QCOMPARE(l, (QList<int>{1, 2, 3, 4, 5}));
}

void TestCoreSeams::record_readers_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<int>("tier");
    QTest::addColumn<int>("attack");
    QTest::addColumn<int>("health");
    QTest::addColumn<int>("cost");
    QTest::addColumn<QString>("faction");
    // An absent field reads as its default: tier 1, attack 0, health 1, cost 0, faction Neutral.
    QTest::newRow("defaults") << QVariantMap{{"id", "x_001"}} << 1 << 0 << 1 << 0 << "Neutral";
    // -1.7 tells truncation from rounding down: it reads -1, where floor would give -2. A negative
    // attack is kept, unlike a negative cost.
    QTest::newRow("reals truncate toward zero")
        << QVariantMap{{"tier", 2.9}, {"attack", -1.7}, {"health", 3.99}} << 2 << -1 << 3 << 0 << "Neutral";
    // QVariant itself would turn "4" into 4, so the readers have to check the stored type before
    // converting.
    QTest::newRow("text numbers are not numbers") << QVariantMap{{"tier", "4"}, {"attack", "9"}} << 1 << 0 << 1 << 0
                                                  << "Neutral";
    QTest::newRow("negative cost reads 0") << QVariantMap{{"cost", -3}, {"faction", "Rigs"}} << 1 << 0 << 1 << 0 << "Rigs";
    QTest::newRow("wrong faction type") << QVariantMap{{"faction", 7}} << 1 << 0 << 1 << 0 << "Neutral";
}

void TestCoreSeams::record_readers()
{
    QFETCH(QVariantMap, record);
    QTEST(rec::tier(record), "tier");
    QTEST(rec::attack(record), "attack");
    QTEST(rec::health(record), "health");
    QTEST(rec::cost(record), "cost");
    QTEST(rec::faction(record), "faction");
}

void TestCoreSeams::card_id_pattern_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("valid");
    QTest::newRow("unit") << "rig_009" << true;
    QTest::newRow("spell") << "spell_013" << true;
    QTest::newRow("brew") << "brew_gunk" << true;
    QTest::newRow("artifact") << "art_011" << true;
    QTest::newRow("path") << "../etc/passwd" << false;
    QTest::newRow("slash") << "rig_009/x" << false;
    QTest::newRow("upper") << "RIG_009" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("query") << "rig_001?x=1" << false;
    // In Perl-style patterns a plain $ also matches just before a final line feed, so this row
    // fails unless the end is anchored strictly.
    QTest::newRow("a final line feed") << "rig_001\n" << false;
    QTest::newRow("a line feed between") << "rig_001\nrig_002" << false;
}

void TestCoreSeams::card_id_pattern()
{
    QFETCH(QString, id);
    QTEST(rec::is_valid_card_id(id), "valid");
}

void TestCoreSeams::tab_writer_sorts_and_indents()
{
    // Integer 1 and real 1.0 must stay distinct in the output, as 1 and 1.0. The keys go in as b
    // first and come out sorted, and the empty map stays on one line as {}.
    const QVariantMap m{{"b", 1}, {"a", QVariantList{true, 0.25, "x\"y"}}, {"c", QVariantMap{}}, {"d", 1.0}};
    QCOMPARE(json_io::write_tabbed(m),
             QByteArray("{\n\t\"a\": [\n\t\ttrue,\n\t\t0.25,\n\t\t\"x\\\"y\"\n\t],\n\t\"b\": 1,\n\t\"c\": {},\n\t\"d\": 1.0\n}\n"));
    // Reading the text back shows that the escaped quote survives the round trip.
    const json_io::ParseResult back = json_io::parse(json_io::write_tabbed(m));
    QVERIFY(back.ok);
    QCOMPARE(back.value.toMap().value("a").toList().at(2).toString(), QStringLiteral("x\"y"));
}

void TestCoreSeams::json_parse_error_line()
{
    const json_io::ParseResult r = json_io::parse("{\n\"a\": 1,\n\n\"b\": ]\n}");
    QVERIFY(!r.ok);
    QCOMPARE(r.error_line, 4);
    QVERIFY(!r.error.isEmpty());
}

void TestCoreSeams::paths_and_server_address()
{
    QTemporaryDir dir;
    // Neither folder exists yet; asking for a user file has to create the whole path.
    qputenv("OSTREVANE_DATA_DIR", dir.filePath("nested/data").toUtf8());
    QCOMPARE(Paths::user_file("save_data.json"), dir.filePath("nested/data/save_data.json"));
    QVERIFY(QDir(dir.filePath("nested/data")).exists());
    // A path that climbs out with .. resolves to an empty string, which callers must treat as no
    // path.
    QVERIFY(Paths::resolve("../secret").isEmpty());

    qputenv("OSTREVANE_SERVER_URL", "http://127.0.0.1:3847/");
    // Cleared first, since a value inherited from the environment would win over the derived
    // address.
    qunsetenv("OSTREVANE_WS_URL");
    // The trailing slash is dropped, so that appending /ws below doesn't produce a double one.
    QCOMPARE(ServerConfig::base_url(), QStringLiteral("http://127.0.0.1:3847"));
    QCOMPARE(ServerConfig::ws_url(), QStringLiteral("ws://127.0.0.1:3847/ws"));
    // An explicit socket address beats the one derived from the server URL.
    qputenv("OSTREVANE_WS_URL", "ws://127.0.0.1:9/ws");
    QCOMPARE(ServerConfig::ws_url(), QStringLiteral("ws://127.0.0.1:9/ws"));
    qunsetenv("OSTREVANE_SERVER_URL");
    qunsetenv("OSTREVANE_WS_URL");
    // With the variable unset, the address falls back to the compiled-in default. It is read on
    // every call, not cached, or the earlier value would still show.
    QCOMPARE(ServerConfig::base_url(), QStringLiteral(OVN_DEFAULT_SERVER_URL));
}

void TestCoreSeams::services_by_name()
{
    TestWorld t(5, true);
    for (const char* name : {"SignalBus", "SaveManager", "Database", "MatchManager", "NetworkManager", "MatchTheme"})
        QVERIFY2(t.services->find(QString::fromLatin1(name)), name);
    QCOMPARE(World::current(), t.world);
}

// The QCoreApplication made here provides the event loop that the timed waits and the running
// frame tick depend on.
QTEST_GUILESS_MAIN(TestCoreSeams)
#include "test_core_seams.moc"
