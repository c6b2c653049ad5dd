// The save store: defaults, loading (missing, partial, corrupt), the
// tab-indented atomic file, run results and the clamped readings.

#include "core/base/json_io.h"
#include "core/base/save_manager.h"
#include "support/test_world.h"

#include <QFile>
#include <QTest>

namespace {
// Replaces the whole file; it is closed when f goes out of scope. A failed QVERIFY marks the test
// as failed but leaves only this helper, so the caller runs on.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// Returns empty bytes when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Each test makes its own TestWorld and reaches the store through it, so settings and totals start
// afresh for every row.
class TestSaveStore : public QObject
{
    Q_OBJECT
private slots:
    void load_cases_data();
    void load_cases();
    void corrupt_file_is_kept_aside();
    void file_is_tab_indented_and_rewritten();
    void run_results_data();
    void run_results();
    void clamped_readings_data();
    void clamped_readings();
    void failed_write_keeps_memory();
};

void TestSaveStore::load_cases_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("master_volume");
    QTest::addColumn<double>("ui_scale");
    QTest::addColumn<int>("total_runs");
    QTest::newRow("no file") << QByteArray() << "No save file found. Starting fresh." << 1.0 << 1.0 << 0;
    // Defaults are filled in key by key: ui_scale keeps its stored 1.5 while the absent
    // master_volume reads 1.0.
    QTest::newRow("partial settings take defaults")
        << QByteArray("{\"settings\": {\"ui_scale\": 1.5}, \"total_runs\": 4}") << "Save data loaded." << 1.0 << 1.5 << 4;
    QTest::newRow("stored values win") << QByteArray("{\"settings\": {\"master_volume\": 0.25}}") << "Save data loaded."
                                       << 0.25 << 1.0 << 0;
    // Well-formed JSON is not enough: a top level that is not an object counts as corrupted.
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "Save file corrupted. Starting fresh." << 1.0 << 1.0 << 0;
}

void TestSaveStore::load_cases()
{
    TestWorld t;
    QFETCH(QByteArray, file);
    SaveManager& s = *t.w().save;
    if (!file.isEmpty())
        write(s.file_path(), file);
    // 0 is not expected by any row, so an applier that is never called makes the comparison below
    // fail.
    double applied = 0;
    s.ui_scale_applier = [&](double v) { applied = v; };
    s.load_game();
    s.apply_ui_scale();
    QFETCH(QString, line);
    QVERIFY(t.w().log.contains(line));
    // QTEST compares with the named column of the current row, so these columns need no QFETCH.
    QTEST(s.get_setting("master_volume").toDouble(), "master_volume");
    QTEST(applied, "ui_scale");
    QTEST(s.stat("total_runs"), "total_runs");
    // No row stores this setting, so it must come from the defaults even after a partial or
    // corrupted file.
    QVERIFY(s.get_setting("crt_scanlines").isValid());
}

// A damaged file is set aside byte for byte, so the next save cannot destroy what might be
// recovered by hand.
void TestSaveStore::corrupt_file_is_kept_aside()
{
    TestWorld t;
    SaveManager& s = *t.w().save;
    write(s.file_path(), "{\"total_wins\": 12, oops");
    s.load_game();
    QVERIFY(t.w().log.contains("Save file corrupted. Starting fresh."));
    QCOMPARE(read(s.file_path() + ".corrupt"), QByteArray("{\"total_wins\": 12, oops"));
    // Nothing is salvaged from the broken text: the 12 wins in it are not taken over.
    QCOMPARE(s.stat("total_wins"), 0);
    // Changing a setting saves at once. The new file must appear under the normal name and leave
    // the copy alone.
    s.set_setting("sfx_volume", 0.5);
    QVERIFY(QFile::exists(s.file_path()));
    QCOMPARE(read(s.file_path() + ".corrupt"), QByteArray("{\"total_wins\": 12, oops"));
}

// Pins the exact layout of the file: keys in alphabetical order, one tab for each level, and whole
// doubles written with their decimal, as in 2.0.
void TestSaveStore::file_is_tab_indented_and_rewritten()
{
    TestWorld t;
    SaveManager& s = *t.w().save;
    s.load_game();
    s.set_setting("battle_speed", 2.0);
    const QByteArray first = read(s.file_path());
    QVERIFY(first.startsWith("{\n\t\"highest_round\": 0,"));
    QVERIFY(first.contains("\n\t\"settings\": {\n\t\t\"battle_speed\": 2.0,"));
    QVERIFY(first.contains("\"unlocked_cosmetics\": []"));
    QVERIFY(!first.contains("    "));
    // With the file gone, only a real write can bring it back, so skipping the save for an
    // unchanged value would be noticed.
    QFile::remove(s.file_path());
    s.set_setting("battle_speed", 2.0); // the same value still rewrites the file
    QCOMPARE(read(s.file_path()), first);
    QVERIFY(t.w().log.contains("Game saved successfully."));

    // The file reads back whole in a new world.
    TestWorld again;
    // Points the second world at the first one's folder. This happens after that world is built,
    // so what matters is the value of the variable when load_game() runs.
    qputenv("OSTREVANE_DATA_DIR", t.data_dir.path().toUtf8());
    again.w().save->load_game();
    QCOMPARE(again.w().save->battle_speed(), 2.0);
}

// Both rows start from 2 wins, 1 loss, 3 runs and a best round of 9. A win in round 14 gives 3
// wins and a best of 14; a loss in round 6 gives 2 losses and keeps the 9.
void TestSaveStore::run_results_data()
{
    QTest::addColumn<bool>("won");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("wins");
    QTest::addColumn<int>("losses");
    QTest::addColumn<int>("highest");
    QTest::newRow("win raises the best round") << true << 14 << 3 << 1 << 14;
    QTest::newRow("short loss keeps the best round") << false << 6 << 2 << 2 << 9;
}

void TestSaveStore::run_results()
{
    TestWorld t;
    SaveManager& s = *t.w().save;
    s.save_data["total_wins"] = 2;
    s.save_data["total_losses"] = 1;
    s.save_data["total_runs"] = 3;
    s.save_data["highest_round"] = 9;
    QFETCH(bool, won);
    QFETCH(int, rounds);
    s.record_run_result(won, rounds);
    QCOMPARE(s.stat("total_runs"), 4);
    QTEST(s.stat("total_wins"), "wins");
    QTEST(s.stat("total_losses"), "losses");
    QTEST(s.stat("highest_round"), "highest");
    // Recording a result also saves it; the test makes no separate save call.
    QVERIFY(QFile::exists(s.file_path()));
}

void TestSaveStore::clamped_readings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<double>("read");
    // A battle speed that is zero, negative or not a number falls back to normal speed, 1.0.
    QTest::newRow("battle speed 0") << "battle_speed" << QVariant(0.0) << 1.0;
    QTest::newRow("battle speed negative") << "battle_speed" << QVariant(-2) << 1.0;
    QTest::newRow("battle speed text") << "battle_speed" << QVariant("fast") << 1.0;
    QTest::newRow("volume above 1") << "music_volume" << QVariant(4.0) << 1.0;
    QTest::newRow("volume below 0") << "sfx_volume" << QVariant(-0.5) << 0.0;
    // Zero and negative scales give 1.0, not the lower limit. Positive ones are held between 0.5
    // and 3.0, so 40 becomes 3.0 and 0.1 becomes 0.5.
    QTest::newRow("ui scale 0") << "ui_scale" << QVariant(0) << 1.0;
    QTest::newRow("ui scale negative") << "ui_scale" << QVariant(-1.0) << 1.0;
    QTest::newRow("ui scale huge") << "ui_scale" << QVariant(40.0) << 3.0;
    QTest::newRow("ui scale tiny") << "ui_scale" << QVariant(0.1) << 0.5;
}

void TestSaveStore::clamped_readings()
{
    TestWorld t;
    SaveManager& s = *t.w().save;
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    s.set_setting(key, stored);
    // Battle speed and interface scale have readers of their own; every other key in the table is
    // a volume and is read by name.
    const double got = key == "battle_speed" ? s.battle_speed() : key == "ui_scale" ? s.ui_scale() : s.volume(key);
    QTEST(got, "read");
}

void TestSaveStore::failed_write_keeps_memory()
{
    TestWorld t;
    qputenv("OSTREVANE_DATA_DIR", t.data_dir.path().toUtf8());
    SaveManager& s = *t.w().save;
    // A folder where the file should be makes every write fail.
    QDir(t.data_dir.path()).mkpath("save_data.json");
    s.set_setting("fullscreen", true);
    QVERIFY(t.w().log.contains("Failed to save game data."));
    // The setting holds for the session even though it could not be stored.
    QCOMPARE(s.get_setting("fullscreen").toBool(), true);
}

// Nothing here needs a window: the interface scale goes through a replaceable function, so a core
// application is enough.
QTEST_GUILESS_MAIN(TestSaveStore)
#include "test_save_store.moc"
