// The hot-fix loader: which pack in the per-user data folder is mounted and
// which is deleted, how versions compare, and that a mounted pack's files
// take the place of the program's own.

#include "core/base/paths.h"
#include "core/cards/database.h"
#include "services/update_loader.h"
#include "support/test_world.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

// Places files at the hot-fix paths of a fresh TestWorld, then constructs an UpdateLoader and
// reads the outcome from its fields, the log, the disk and Paths. The loader does its work in its
// constructor, so packs and version files must be in place before it is made. The mount root in
// Paths is state shared beyond the loader, so the start-up test also checks that it empties once
// the loader is gone. The version comparison is tested apart, as a plain function of two strings.
class TestUpdateLoader : public QObject
{
    Q_OBJECT

    static void write(const QString& path, const QByteArray& bytes)
    {
        // The file closes when f leaves scope, which flushes the bytes before a loader reads them.
        // A failed QVERIFY returns from this helper only; the calling test carries on, already
        // marked as failed.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void version_lte_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("lte");
        QTest::newRow("equal") << "1.5.4" << "1.5.4" << true;
        // Parts are compared one by one with absent ones read as 0, so 1.5 equals 1.5.0 and "less
        // than or equal" holds.
        QTest::newRow("missing part is 0") << "1.5" << "1.5.0" << true;
        QTest::newRow("shorter is older") << "1.5" << "1.5.4" << true;
        QTest::newRow("longer is newer") << "1.5.4.1" << "1.5.4" << false;
        // As text "1.10.0" would sort before "1.5.4"; as numbers the second part is 10 against 5,
        // so it is newer.
        QTest::newRow("numbers, not text") << "1.10.0" << "1.5.4" << false;
        QTest::newRow("one part") << "2" << "1.5.4" << false;
        QTest::newRow("older minor") << "1.4.9" << "1.5.4" << true;
        // The last part "0-b2" reads as 0, which makes the two equal. Taking the 2 as well would
        // make the left side newer and the row false.
        QTest::newRow("leading digits of a part") << "1.6.0-b2" << "1.6.0" << true;
        // A part that starts with a letter is 0 even with a digit later on: rc1 against 0 is a
        // tie.
        QTest::newRow("letters count 0") << "1.rc1" << "1.0" << true;
        QTest::newRow("empty") << "" << "1.5.4" << true;
    }
    void version_lte()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, lte);
        QCOMPARE(UpdateLoader::_version_lte(a, b), lte);
    }

    // A pack must be strictly newer than the build to be mounted. The build version 1.5.4 is part
    // of the expected log text, so these rows hold only against a build of that version.
    void start_up_decision_data()
    {
        QTest::addColumn<bool>("pack");         // update.pck present
        QTest::addColumn<QString>("pack_kind"); // "good" (the test pack) or "corrupt"
        QTest::addColumn<QByteArray>("version"); // update_version.txt, "<none>" for no file
        QTest::addColumn<bool>("mounted");
        QTest::addColumn<bool>("pack_left");
        QTest::addColumn<bool>("version_left");
        QTest::addColumn<QString>("log");
        const QString stale = QStringLiteral("[UpdateLoader] Hotfix PCK is stale (v%1 <= build v1.5.4) — removing");
        QTest::newRow("same as build") << true << "good" << QByteArray("1.5.4") << false << false << false
                                       << stale.arg(QStringLiteral("1.5.4"));
        QTest::newRow("1.5 is older") << true << "good" << QByteArray("1.5") << false << false << false
                                      << stale.arg(QStringLiteral("1.5"));
        // The smallest step above the build: three equal parts, then 1 against an absent 0.
        QTest::newRow("1.5.4.1") << true << "good" << QByteArray("1.5.4.1") << true << true << true
                                 << "[UpdateLoader] Hotfix PCK loaded (v1.5.4.1)";
        QTest::newRow("1.10.0") << true << "good" << QByteArray("1.10.0") << true << true << true
                                << "[UpdateLoader] Hotfix PCK loaded (v1.10.0)";
        QTest::newRow("2") << true << "good" << QByteArray("2") << true << true << true
                           << "[UpdateLoader] Hotfix PCK loaded (v2)";
        // Surrounding spaces and the line end are dropped before the version is compared, stored
        // and logged.
        QTest::newRow("line end and spaces") << true << "good" << QByteArray("  1.6.0 \r\n") << true << true << true
                                             << "[UpdateLoader] Hotfix PCK loaded (v1.6.0)";
        // A missing version file reads as an empty version, which is older than the build, so the
        // pack is deleted. The log then shows "v" with nothing after it.
        QTest::newRow("no version file") << true << "good" << QByteArray("<none>") << false << false << false
                                         << stale.arg(QString());
        // With no pack there is nothing to decide: the version file stays and the loader logs
        // nothing.
        QTest::newRow("no pack") << false << "good" << QByteArray("1.6.0") << false << false << true << QString();
        // Version 1.6.0 passes the comparison, so the failure comes from mounting. Only the pack
        // is deleted here; the stale case deletes the version file too.
        QTest::newRow("corrupt pack") << true << "corrupt" << QByteArray("1.6.0") << false << false << true
                                      << "[UpdateLoader] Failed to load hotfix PCK — removing corrupt file";
    }
    void start_up_decision()
    {
        QFETCH(bool, pack);
        QFETCH(QString, pack_kind);
        QFETCH(QByteArray, version);
        QFETCH(bool, mounted);
        QFETCH(bool, pack_left);
        QFETCH(bool, version_left);
        QFETCH(QString, log);
        TestWorld tw;
        if (pack) {
            // QFile::copy does not overwrite, so this also needs a data folder that holds no pack
            // yet, which the new TestWorld gives each row.
            if (pack_kind == QLatin1String("good"))
                QVERIFY(QFile::copy(QStringLiteral(OVN_TEST_PACK), UpdateLoader::HOTFIX_PCK_PATH()));
            else
                write(UpdateLoader::HOTFIX_PCK_PATH(), QByteArray("not a resource pack").repeated(20));
        }
        if (version != "<none>")
            write(UpdateLoader::HOTFIX_VERSION_PATH(), version);
        {
            // The loader lives in this inner block so that its destructor has run before the
            // checks that follow the block.
            UpdateLoader loader(&tw.w().log, QString());
            QCOMPARE(loader.hotfix_loaded, mounted);
            QCOMPARE(loader.hotfix_version, mounted ? QString::fromUtf8(version).trimmed() : QString());
            QCOMPARE(QFileInfo::exists(UpdateLoader::HOTFIX_PCK_PATH()), pack_left);
            QCOMPARE(QFileInfo::exists(UpdateLoader::HOTFIX_VERSION_PATH()), version_left);
            QCOMPARE(Paths::hotfix_root().isEmpty(), !mounted);
            if (log.isEmpty())
                QVERIFY(!tw.w().log.contains(QStringLiteral("[UpdateLoader]")));
            else
                QVERIFY2(tw.w().log.lines().contains(log) || tw.w().log.warnings().contains(log),
                         qPrintable(tw.w().log.lines().join(QLatin1Char('\n'))));
            // path() strips the file name, so this compares the folder the file was found in,
            // inside the mounted tree.
            if (mounted)
                QCOMPARE(QFileInfo(Paths::resolve(QStringLiteral("data/content_version.txt"))).path(),
                         QStringLiteral(":/ovn_hotfix/data"));
        }
        // Gone with the loader: the next world reads the program's own data.
        QVERIFY(Paths::hotfix_root().isEmpty());
        QVERIFY(Paths::resolve(QStringLiteral("data/card_database.json")).startsWith(QStringLiteral(":/data")));
    }

    // A mounted pack's card file is the one the catalogue loads; the files
    // the pack does not hold still come from the program.
    void database_reads_the_pack()
    {
        TestWorld tw;
        QVERIFY(QFile::copy(QStringLiteral(OVN_TEST_PACK), UpdateLoader::HOTFIX_PCK_PATH()));
        // One step above the build's 1.5.4; an equal version would get the pack deleted instead of
        // mounted.
        write(UpdateLoader::HOTFIX_VERSION_PATH(), "1.5.5");
        UpdateLoader loader(&tw.w().log, QString());
        QVERIFY(loader.hotfix_loaded);
        Database* db = tw.w().database;
        QVERIFY(db->load_builtin(Paths::resolve(QStringLiteral("data/card_database.json"))));
        // The pack's card file replaces the built-in one whole. If the two were merged, the count
        // would be higher than 1.
        QCOMPARE(db->all_cards.size(), 1);
        QCOMPARE(db->get_card_by_id(QStringLiteral("feral_901")).value(QStringLiteral("name")).toString(),
                 QStringLiteral("Hotfix Hound"));
        QVERIFY(Paths::resolve(QStringLiteral("data/ai_characters.json")).startsWith(QStringLiteral(":/data")));
    }

    // The Windows data pack beside the executable is mounted under the
    // hot-fix pack, and a hot-fix pack still wins over it.
    void data_pack_beside_the_executable()
    {
        TestWorld tw;
        // No executable is created; only the path matters, since the pack's path is the same name
        // with the ending .pck.
        const QString exe = tw.data_dir.filePath(QStringLiteral("ostrevane.exe"));
        QCOMPARE(UpdateLoader::data_pack_path(exe), tw.data_dir.filePath(QStringLiteral("ostrevane.pck")));
        QVERIFY(QFile::copy(QStringLiteral(OVN_TEST_PACK), UpdateLoader::data_pack_path(exe)));
        UpdateLoader loader(&tw.w().log, exe);
        QVERIFY(loader.data_pack_loaded);
        // Nothing was put at the hot-fix path, so the two packs are seen to load independently.
        QVERIFY(!loader.hotfix_loaded);
        QVERIFY(Paths::resolve(QStringLiteral("data/content_version.txt")).startsWith(QStringLiteral(":/ovn_datapack")));
    }
};

// Runs without a GUI application, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestUpdateLoader)
#include "test_update_loader.moc"
