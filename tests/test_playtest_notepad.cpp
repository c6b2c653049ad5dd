// The playtest notepad: its draft file (loading, autosave on shown time,
// blank notes removing the file, a failed save), card links, and
// submitting a report to a scripted server on the loopback; and the server
// client's web requests the report goes through.

#include "core/base/frame_tick.h"
#include "services/network_manager.h"
#include "support/loopback_http_server.h"
#include "support/test_world.h"
#include "ui/match/playtest_notepad.h"
#include "ui/ui_theme.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// A world with the services, its server client pointed at the loopback
// server, and a notepad on a plain host window once `open` is called.
struct Fixture
{
    LoopbackHttpServer server;
    std::unique_ptr<TestWorld> t;
    std::unique_ptr<QWidget> host;
    PlaytestNotepad* pad = nullptr;

    Fixture()
    {
        server.start();
        qputenv("OSTREVANE_SERVER_URL", server.base_url().toUtf8());
        t = std::make_unique<TestWorld>(7, true);
    }
    ~Fixture()
    {
        host.reset();
        t.reset();
        qunsetenv("OSTREVANE_SERVER_URL");
    }

    NetworkManager* network() const { return t->services->network; }
    QPlainTextEdit* edit() const { return pad->notes_edit(); }

    void open()
    {
        host = std::make_unique<QWidget>();
        host->resize(1280, 720);
        pad = new PlaytestNotepad(t->world, host.get());
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }

    void tick(double seconds) { t->w().frames->tick(seconds); }

    static void write_notes(const QByteArray& bytes)
    {
        QFile f(PlaytestNotepad::SAVE_PATH());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static bool notes_file_exists() { return QFileInfo(PlaytestNotepad::SAVE_PATH()).isFile(); }
    static QByteArray saved_notes()
    {
        QFile f(PlaytestNotepad::SAVE_PATH());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

class TestPlaytestNotepad : public QObject
{
    Q_OBJECT
private slots:
    void loading_data();
    void loading();
    void autosave_counts_shown_time_only();
    void blank_notes_remove_the_file();
    void failed_save_keeps_the_notes_unsaved();
    void card_link_data();
    void card_link();
    void submit_refusals_data();
    void submit_refusals();
    void submit_outcomes_data();
    void submit_outcomes();
    void api_request_replies_data();
    void api_request_replies();
    void api_request_without_http_port_fails_with_status_0();
};

void TestPlaytestNotepad::loading_data()
{
    QTest::addColumn<bool>("has_file");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QColor>("color");

    QTest::newRow("no file") << false << QByteArray() << "Ready" << UITheme::TEXT_DISABLED;
    QTest::newRow("blank file") << true << QByteArray("  \n\t\n") << "Ready" << UITheme::TEXT_DISABLED;
    QTest::newRow("draft, untrimmed UTF-8")
        << true << QStringLiteral("  Pew Usher feels weak \u2014 Ünterzug?\n[Root Hand] - \n").toUtf8() << "Loaded draft"
        << UITheme::OXIDIZED_TEAL;
}

void TestPlaytestNotepad::loading()
{
    QFETCH(bool, has_file);
    QFETCH(QByteArray, file);
    QFETCH(QString, status);
    QFETCH(QColor, color);
    Fixture f;
    if (has_file)
        f.write_notes(file);
    f.open();
    QVERIFY(!f.pad->is_shown());
    QVERIFY(!f.pad->isVisible());
    QCOMPARE(f.edit()->toPlainText(), QString::fromUtf8(file));
    QCOMPARE(f.pad->status_text(), status);
    QCOMPARE(f.pad->status_color(), color);
    // Loading leaves the notes saved: shown time past the interval writes
    // nothing and the status stays.
    QVERIFY(!f.pad->has_unsaved_changes());
    f.pad->show_panel();
    f.tick(PlaytestNotepad::AUTOSAVE_INTERVAL + 1.0);
    QCOMPARE(f.notes_file_exists(), has_file);
    QCOMPARE(f.saved_notes(), file);
    QCOMPARE(f.pad->status_text(), status);
}

void TestPlaytestNotepad::autosave_counts_shown_time_only()
{
    Fixture f;
    f.open();
    f.pad->show_panel();
    QTest::keyClicks(f.edit(), QStringLiteral("Sleet Skater"));
    QVERIFY(f.pad->has_unsaved_changes());
    QCOMPARE(f.pad->status_text(), QStringLiteral("Unsaved changes"));
    QCOMPARE(f.pad->status_color(), UITheme::WARNING_AMBER);
    f.tick(2.5);
    // Hiding neither saves nor lets the count run on.
    f.pad->hide_panel();
    QVERIFY(!f.notes_file_exists());
    f.tick(10.0);
    QVERIFY(!f.notes_file_exists());
    QCOMPARE(f.pad->autosave_timer(), 2.5);
    // A new edit does not start the count again.
    f.pad->show_panel();
    QTest::keyClicks(f.edit(), QStringLiteral(" too slow"));
    f.tick(2.25);
    QVERIFY(!f.notes_file_exists());
    f.tick(0.25);
    QCOMPARE(f.saved_notes(), QByteArray("Sleet Skater too slow"));
    QCOMPARE(f.pad->status_text(), QStringLiteral("Saved"));
    QCOMPARE(f.pad->status_color(), UITheme::OXIDIZED_TEAL);
    QVERIFY(!f.pad->has_unsaved_changes());
    QCOMPARE(f.pad->autosave_timer(), 0.0);
    // The next edit waits a whole interval from the save, and the file
    // keeps the text exactly, trailing spaces and line breaks included.
    QTest::keyClick(f.edit(), Qt::Key_Return);
    QTest::keyClicks(f.edit(), QStringLiteral("  "));
    f.tick(4.75);
    QCOMPARE(f.saved_notes(), QByteArray("Sleet Skater too slow"));
    f.tick(0.25);
    QCOMPARE(f.saved_notes(), QByteArray("Sleet Skater too slow\n  "));
}

void TestPlaytestNotepad::blank_notes_remove_the_file()
{
    Fixture f;
    f.write_notes("Old observations");
    f.open();
    f.pad->show_panel();
    QTest::keyClick(f.edit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.edit(), Qt::Key_Backspace);
    QTest::keyClicks(f.edit(), QStringLiteral("   "));
    QVERIFY(f.pad->has_unsaved_changes());
    f.tick(PlaytestNotepad::AUTOSAVE_INTERVAL);
    QVERIFY(!QFile::exists(PlaytestNotepad::SAVE_PATH()));
    QCOMPARE(f.pad->status_text(), QStringLiteral("Saved"));
    QVERIFY(!f.pad->has_unsaved_changes());
}

void TestPlaytestNotepad::failed_save_keeps_the_notes_unsaved()
{
    Fixture f;
    // A folder where the file should be: it can be neither read nor written.
    QVERIFY(QDir().mkpath(PlaytestNotepad::SAVE_PATH()));
    f.open();
    QCOMPARE(f.pad->status_text(), QStringLiteral("Ready"));
    f.pad->show_panel();
    QTest::keyClicks(f.edit(), QStringLiteral("Bass-Drop Abbess"));
    f.tick(PlaytestNotepad::AUTOSAVE_INTERVAL);
    QCOMPARE(f.pad->status_text(), QStringLiteral("Save failed"));
    QCOMPARE(f.pad->status_color(), UITheme::BLOOD_RED);
    QVERIFY(f.pad->has_unsaved_changes());
    QCOMPARE(f.pad->autosave_timer(), 0.0);
    // The next attempt, a whole interval later, succeeds once the way is clear.
    QVERIFY(QDir().rmdir(PlaytestNotepad::SAVE_PATH()));
    f.tick(PlaytestNotepad::AUTOSAVE_INTERVAL - 0.5);
    QVERIFY(!f.notes_file_exists());
    f.tick(0.5);
    QCOMPARE(f.saved_notes(), QByteArray("Bass-Drop Abbess"));
    QCOMPARE(f.pad->status_text(), QStringLiteral("Saved"));
}

void TestPlaytestNotepad::card_link_data()
{
    QTest::addColumn<QString>("draft");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty notes") << "" << "[Root Hand] - ";
    QTest::newRow("after a line without a break") << "Shop felt thin" << "Shop felt thin\n[Root Hand] - ";
    QTest::newRow("after a line break") << "Shop felt thin\n" << "Shop felt thin\n[Root Hand] - ";
    QTest::newRow("after another link") << "[Pew Usher] - " << "[Pew Usher] - \n[Root Hand] - ";
    QTest::newRow("blank but not empty") << "  " << "  \n[Root Hand] - ";
}

void TestPlaytestNotepad::card_link()
{
    QFETCH(QString, draft);
    QFETCH(QString, expected);
    Fixture f;
    if (!draft.isEmpty())
        f.write_notes(draft.toUtf8());
    f.open();
    f.host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.host.get()));
    // The caret at the start: the link still goes at the end.
    QTextCursor start = f.edit()->textCursor();
    start.movePosition(QTextCursor::Start);
    f.edit()->setTextCursor(start);

    f.pad->append_card_link(QStringLiteral("Root Hand"));
    QVERIFY(f.pad->is_shown());
    QVERIFY(f.pad->isVisible());
    QCOMPARE(f.edit()->toPlainText(), expected);
    QCOMPARE(f.edit()->textCursor().position(), int(expected.size()));
    QVERIFY(f.pad->has_unsaved_changes());
    QCOMPARE(f.pad->status_text(), QStringLiteral("Unsaved changes"));
    // The text area takes the focus once the frame is over.
    QVERIFY(!f.edit()->hasFocus());
    f.tick(1.0 / 60.0);
    QVERIFY(f.edit()->hasFocus());
}

void TestPlaytestNotepad::submit_refusals_data()
{
    QTest::addColumn<QByteArray>("notes");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QColor>("color");

    QTest::newRow("blank notes") << QByteArray(" \n\t ") << "Tester" << "Nothing to submit" << UITheme::WARNING_AMBER;
    QTest::newRow("no identity") << QByteArray("Root Hand is strong") << "" << "Login required to submit"
                                 << UITheme::BLOOD_RED;
}

void TestPlaytestNotepad::submit_refusals()
{
    QFETCH(QByteArray, notes);
    QFETCH(QString, username);
    QFETCH(QString, status);
    QFETCH(QColor, color);
    Fixture f;
    f.server.route("/api/tracker", 200, "{}");
    f.network()->local_username = username;
    f.network()->auth_failed = username.isEmpty();
    f.write_notes(notes);
    f.open();
    f.pad->show_panel();
    f.pad->submit_button()->click();
    QCOMPARE(f.pad->status_text(), status);
    QCOMPARE(f.pad->status_color(), color);
    QVERIFY(f.pad->submit_button()->isEnabled());
    QTest::qWait(50);
    QCOMPARE(f.server.requests().size(), 0);
    QCOMPARE(f.edit()->toPlainText(), QString::fromUtf8(notes));
    QCOMPARE(f.saved_notes(), notes);
}

void TestPlaytestNotepad::submit_outcomes_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("reply_status");
    QTest::addColumn<QByteArray>("reply_body");
    QTest::addColumn<QString>("reporter");       // the name in the title
    QTest::addColumn<QByteArray>("authorization");
    QTest::addColumn<QString>("status");

    QTest::newRow("accepted") << "Tester" << "" << 201 << QByteArray("{\"id\":42}") << "Tester" << QByteArray()
                              << "Submitted!";
    QTest::newRow("accepted, credential without a name")
        << "" << "tok-1" << 200 << QByteArray() << "Anonymous" << QByteArray("Bearer tok-1") << "Submitted!";
    QTest::newRow("server error") << "Tester" << "" << 500 << QByteArray("{\"error\":\"boom\"}") << "Tester"
                                  << QByteArray() << "Failed: HTTP 500";
}

void TestPlaytestNotepad::submit_outcomes()
{
    QFETCH(QString, username);
    QFETCH(QString, token);
    QFETCH(int, reply_status);
    QFETCH(QByteArray, reply_body);
    QFETCH(QString, reporter);
    QFETCH(QByteArray, authorization);
    QFETCH(QString, status);
    Fixture f;
    f.server.route("/api/tracker", LoopbackHttpServer::Reply{reply_status, reply_body, "application/json", 30});
    f.network()->local_username = username;
    f.network()->auth_token = token;
    f.network()->auth_failed = false;
    const QByteArray draft("  Root Hand is too strong\n");
    f.write_notes(draft);
    f.open();
    f.pad->show_panel();
    QTest::keyClick(f.edit(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(f.edit(), QStringLiteral("at tier 1  "));
    const QString notes = f.edit()->toPlainText();
    const QString day_before = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

    f.pad->submit_button()->click();
    QVERIFY(!f.pad->submit_button()->isEnabled());
    QCOMPARE(f.pad->status_text(), QStringLiteral("Submitting..."));
    QCOMPARE(f.pad->status_color(), UITheme::FROST_CYAN);
    QTRY_VERIFY_WITH_TIMEOUT(f.pad->submit_button()->isEnabled(), 5000);
    QCOMPARE(f.pad->status_text(), status);

    QCOMPARE(f.server.requests().size(), 1);
    const LoopbackHttpServer::Request& r = f.server.requests().first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, QByteArray("/api/tracker"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(r.header("Authorization"), authorization);
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();
    QCOMPARE(body.keys(), (QStringList{"description", "source_type", "title"}));
    QCOMPARE(body.value("description").toString(), QStringLiteral("Root Hand is too strong\nat tier 1"));
    QCOMPARE(body.value("source_type").toString(), QStringLiteral("playtest"));
    // The local date, then the name (the day may turn during the test).
    const QString day_after = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString title = body.value("title").toString();
    QVERIFY2(title == QStringLiteral("Playtest Report \u2014 %1 %2").arg(day_before, reporter)
                 || title == QStringLiteral("Playtest Report \u2014 %1 %2").arg(day_after, reporter),
             qPrintable(title));

    if (status == QStringLiteral("Submitted!")) {
        QCOMPARE(f.pad->status_color(), UITheme::TOXIC_GREEN);
        QCOMPARE(f.edit()->toPlainText(), QString());
        QVERIFY(!f.pad->has_unsaved_changes());
        QVERIFY(!QFile::exists(PlaytestNotepad::SAVE_PATH()));
    } else {
        // Left as they were, for another try.
        QCOMPARE(f.pad->status_color(), UITheme::BLOOD_RED);
        QCOMPARE(f.edit()->toPlainText(), notes);
        QVERIFY(f.pad->has_unsaved_changes());
        QCOMPARE(f.saved_notes(), draft);
    }
}

void TestPlaytestNotepad::api_request_replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVariantMap>("reply");

    QTest::newRow("200 with an object") << 200 << QByteArray("{\"a\":1}") << true << QVariantMap{{"a", 1}};
    QTest::newRow("204 empty") << 204 << QByteArray() << true << QVariantMap();
    QTest::newRow("299 not JSON") << 299 << QByteArray("accepted") << true << QVariantMap();
    QTest::newRow("200 with an array") << 200 << QByteArray("[1,2]") << true << QVariantMap();
    QTest::newRow("300") << 300 << QByteArray("{\"a\":1}") << false << QVariantMap{{"error", "HTTP 300"}};
    QTest::newRow("404") << 404 << QByteArray("{\"error\":\"not found\"}") << false
                         << QVariantMap{{"error", "HTTP 404"}};
}

void TestPlaytestNotepad::api_request_replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QVariantMap, reply);
    Fixture f;
    f.server.route("/api/ping", status, body);
    bool done = false;
    bool got_ok = !ok;
    QVariantMap got;
    f.network()->api_request(QStringLiteral("/api/ping"), [&](bool success, const QVariantMap& r) {
        done = true;
        got_ok = success;
        got = r;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    QCOMPARE(got_ok, ok);
    QCOMPARE(got, reply);
    QCOMPARE(f.server.requests().size(), 1);
    QCOMPARE(f.server.requests().first().method, QByteArray("GET"));
}

void TestPlaytestNotepad::api_request_without_http_port_fails_with_status_0()
{
    Fixture f;
    f.t->w().http = nullptr;
    bool done = false;
    QVariantMap got;
    f.network()->api_request(QStringLiteral("/api/ping"), [&](bool success, const QVariantMap& r) {
        done = true;
        QVERIFY(!success);
        got = r;
    });
    // Like a reply, the outcome comes on a later turn of the loop.
    QVERIFY(!done);
    QTRY_VERIFY_WITH_TIMEOUT(done, 1000);
    QCOMPARE(got.value("error").toString(), QStringLiteral("HTTP 0"));
}

QTEST_MAIN(TestPlaytestNotepad)
#include "test_playtest_notepad.moc"
