// The project set-up command: folders in order, the starter card file, and
// what it says on a fresh, a full and a broken project.

#include "core/base/json_io.h"
#include "setup_automation/setup_automation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// What one run of the set-up command left behind: its exit status and both output streams cut into
// lines. The status starts at -1, which is neither of the two results the tests expect, 0 and 1.
struct Run
{
    int status = -1;
    QStringList out;
    QStringList err;
};

// Runs the command in-process on the given folder, with string-backed streams in place of the
// console.
Run run_in(const QString& dir)
{
    QString out_text, err_text;
    QTextStream out(&out_text), err(&err_text);
    Run r;
    r.status = setup_automation::run(dir, out, err);
    // Empty parts are kept here, so text ending in a newline gives a last element that is empty,
    // and the final printed line sits at size() - 2. The error text drops empty parts, so no
    // errors means an empty list.
    r.out = out_text.split(QLatin1Char('\n'));
    r.err = err_text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return r;
}
} // namespace

// Each test prepares a temporary folder, calls run_in on it and compares the printed lines with
// the state on disk. Folder names come from setup_automation::folders(), so the tests follow that
// list when it changes.
class TestSetupAutomation : public QObject
{
    Q_OBJECT
private slots:
    void empty_project();
    void full_project_is_left_alone();
    void unwritable_data_folder();
};

void TestSetupAutomation::empty_project()
{
    QTemporaryDir dir;
    const Run r = run_in(dir.path());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out.first(), QStringLiteral("=== Starting Ostrevane Project Automation ==="));
    QStringList created;
    // The prefix is 16 characters long. Cutting it off leaves the printed path, which is made
    // relative to the project: a path ending in /assets becomes assets. Comparing whole lists then
    // checks the order as well as the names.
    for (const QString& line : r.out)
        if (line.startsWith(QStringLiteral("Created folder: ")))
            created << QDir(dir.path()).relativeFilePath(line.mid(16));
    QCOMPARE(created, setup_automation::folders());
    QCOMPARE(created.first(), QStringLiteral("assets"));
    for (const QString& f : setup_automation::folders())
        QVERIFY(QFileInfo(dir.filePath(f)).isDir());
    QVERIFY(r.out.contains(QStringLiteral("card_database.json not found. Generating starter database...")));
    QVERIFY(r.out.contains(QStringLiteral("Generated starter card_database.json with 16 units.")));
    QVERIFY(r.out.contains(QStringLiteral("NOTE: The full 184-card database ships with the game.")));
    QVERIFY(r.out.contains(QStringLiteral("=== NEXT STEPS ===")));
    QCOMPARE(r.out.at(r.out.size() - 2), QStringLiteral("=== Automation Complete! ==="));
    QVERIFY(r.err.isEmpty());

    QFile file(dir.filePath(QStringLiteral("data/card_database.json")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Tab-indented, keys sorted: the file is exactly what the writer makes.
    QCOMPARE(bytes, json_io::write_tabbed(setup_automation::starter_database()));
    // Checks the tab by its bytes, since the comparison above would still hold if the writer
    // itself stopped indenting.
    QVERIFY(bytes.contains("\n\t\"spells\""));
    const QVariantMap db = json_io::parse(bytes).value.toMap();
    QCOMPARE(db.value(QStringLiteral("units")).toList().size(), 16);
    QCOMPARE(db.value(QStringLiteral("spells")).toList().size(), 2);
    QCOMPARE(db.value(QStringLiteral("tokens")).toList().size(), 2);
    QVERIFY(!db.contains(QStringLiteral("artifacts")));
    for (const QVariant& u : db.value(QStringLiteral("units")).toList())
        QCOMPARE(u.toMap().value(QStringLiteral("tier")).toInt(), 1);
}

void TestSetupAutomation::full_project_is_left_alone()
{
    QTemporaryDir dir;
    for (const QString& f : setup_automation::folders())
        QDir(dir.path()).mkpath(f);
    // The content is valid but unlike the starter database, so an overwrite would show in the
    // final comparison.
    QFile db(dir.filePath(QStringLiteral("data/card_database.json")));
    QVERIFY(db.open(QIODevice::WriteOnly));
    db.write("{\"units\": []}");
    // Closing flushes the bytes to disk before the run, and lets the same object be opened again
    // for reading.
    db.close();

    const Run r = run_in(dir.path());
    QStringList expected = {QStringLiteral("=== Starting Ostrevane Project Automation ===")};
    for (const QString& f : setup_automation::folders())
        expected << QStringLiteral("Folder exists: ") + QDir::cleanPath(QDir(dir.path()).absoluteFilePath(f));
    // The closing empty string matches the trailing newline. Because the whole list is compared, a
    // NEXT STEPS block or any other extra line would fail here.
    expected << QStringLiteral("card_database.json already exists. Skipping database generation.")
             << QStringLiteral("=== Automation Complete! ===") << QString();
    QCOMPARE(r.out, expected);
    QVERIFY(db.open(QIODevice::ReadOnly));
    QCOMPARE(db.readAll(), QByteArray("{\"units\": []}"));
}

void TestSetupAutomation::unwritable_data_folder()
{
    // `data` is a file, so no card file can be written under it (this holds
    // even for a user whom permissions do not stop).
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("data")));
    // Opening for writing is enough to create the file, which then takes the name the folder
    // needs.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Run r = run_in(dir.path());
    // The failure shows in the status and on the error stream, but the run still goes on to print
    // its next steps and its closing line.
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QStringList{QStringLiteral("ERROR: Failed to create database file.")});
    QVERIFY(r.out.contains(QStringLiteral("=== NEXT STEPS ===")));
    QCOMPARE(r.out.at(r.out.size() - 2), QStringLiteral("=== Automation Complete! ==="));
    QVERIFY(!r.out.contains(QStringLiteral("Generated starter card_database.json with 16 units.")));
}

QTEST_MAIN(TestSetupAutomation)
#include "test_setup_automation.moc"
