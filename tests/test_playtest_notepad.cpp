// The playtest notepad: its draft file (loading, autosave on shown time,
// blank notes removing the file, a failed save), card links, and
// submitting a report to a scripted server on the loopback; and the server
// client's web requests the report goes through.

#include "core/base/frame_tick.h"
#include "services/network_manager.h"
#include "support/fake_platform.h"
#include "support/lobby_doubles.h"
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
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A world with the services, its server client pointed at the loopback
// server, and a notepad on a plain host window once `open` is called.
struct Fixture
{
    // Declared first, so it is destroyed last, after the world whose requests it answers.
    LoopbackHttpServer server;
    std::unique_ptr<TestWorld> t;
    std::unique_ptr<QWidget> host;
    // Null until open() has run. The edit() helper goes through this pointer, so a test calls
    // open() before it touches the text area.
    PlaytestNotepad* pad = nullptr;

    Fixture()
    {
        // The order matters here: the address is read once the server has started, and the
        // environment variable is set before the world is built, so the world's server client can
        // find it there.
        server.start();
        qputenv("OSTREVANE_SERVER_URL", server.base_url().toUtf8());
        t = std::make_unique<TestWorld>(7, true);
    }
    ~Fixture()
    {
        // The notepad was built on the world, so the host window and the notepad in it go first
        // and the world second. The variable is unset last, so it does not reach code that runs
        // after this fixture.
        host.reset();
        t.reset();
        qunsetenv("OSTREVANE_SERVER_URL");
    }

    NetworkManager* network() const { return t->services->network; }
    QPlainTextEdit* edit() const { return pad->notes_edit(); }

    // Kept apart from the constructor so that a test can first write a draft, set the account
    // fields or plug in a page. The notepad reads its draft while it is being built, so a file
    // written after this call would not be loaded.
    void open()
    {
        host = std::make_unique<QWidget>();
        host->resize(1280, 720);
        pad = new PlaytestNotepad(t->world, host.get());
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }

    // Moves the frame clock by hand. The autosave and the page checks follow these seconds rather
    // than real time, so a test can cross an interval at once and stop just short of it.
    void tick(double seconds) { t->w().frames->tick(seconds); }

    // WriteOnly truncates, so the bytes replace any earlier draft. The file closes when f leaves
    // scope, which puts the bytes on disk before open() reads them.
    static void write_notes(const QByteArray& bytes)
    {
        QFile f(PlaytestNotepad::SAVE_PATH());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // False for a folder at that path as well as for nothing at all, since only a regular file
    // counts as saved notes.
    static bool notes_file_exists() { return QFileInfo(PlaytestNotepad::SAVE_PATH()).isFile(); }
    // A missing file and an empty one both give an empty array. Where the difference matters,
    // tests also ask notes_file_exists().
    static QByteArray saved_notes()
    {
        QFile f(PlaytestNotepad::SAVE_PATH());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

// Qt Test runs each private slot as a test. Where a slot has a partner whose name ends in _data,
// that one runs first to fill a table, and the test then runs once per row, building a new Fixture
// each time.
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
    void phone_hint();
    void page_report_data();
    void page_report();
    void stale_page_result_does_not_settle_the_current_report_data();
    void stale_page_result_does_not_settle_the_current_report();
    void notes_typed_during_a_report_survive_data();
    void notes_typed_during_a_report_survive();
};

void TestPlaytestNotepad::loading_data()
{
    QTest::addColumn<bool>("has_file");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QColor>("color");

    QTest::newRow("no file") << false << QByteArray() << "Ready" << UITheme::TEXT_DISABLED;
    // Whitespace alone does not count as a draft, so the status stays "Ready". The text area still
    // receives it unchanged, and the file stays on disk.
    QTest::newRow("blank file") << true << QByteArray("  \n\t\n") << "Ready" << UITheme::TEXT_DISABLED;
    // The outer spaces, the last line break and the letters outside ASCII are there so that
    // trimming or a wrong decoding on load would show in the comparison.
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
    // The panel must be shown before the tick: hidden time does not count towards an autosave, so
    // a hidden panel would pass the checks below whatever loading had done.
    f.pad->show_panel();
    f.tick(PlaytestNotepad::AUTOSAVE_INTERVAL + 1.0);
    // In the blank row this expects the file to remain. Blank notes remove the file when an edit
    // is saved, not when they are merely loaded.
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
    // The interval is 5 seconds, and the ticks add up to it: 2.5 shown, 10 hidden that do not
    // count, then 2.25 for 4.75 in all, and the last 0.25 reaches 5 and saves. These fractions are
    // exact in binary, so the sum lands on the limit without rounding.
    f.tick(2.5);
    // Hiding neither saves nor lets the count run on.
    f.pad->hide_panel();
    QVERIFY(!f.notes_file_exists());
    f.tick(10.0);
    QVERIFY(!f.notes_file_exists());
    // The count is frozen while the panel is hidden, not reset. Resetting it would let someone who
    // keeps opening and closing the panel go without a save.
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
    // A save puts the count back to zero, which is what makes the 4.75 and 0.25 second ticks below
    // add up to a fresh interval.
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
    // A file has to exist beforehand, or its absence at the end would prove nothing.
    f.write_notes("Old observations");
    f.open();
    f.pad->show_panel();
    QTest::keyClick(f.edit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.edit(), Qt::Key_Backspace);
    // The spaces leave the notes blank but not empty, so the removal has to go by the trimmed
    // text. A plain test for emptiness would write three spaces to the file.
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
    // A draft that cannot be read gives the same status as no draft, so the panel opens as usual.
    QCOMPARE(f.pad->status_text(), QStringLiteral("Ready"));
    f.pad->show_panel();
    QTest::keyClicks(f.edit(), QStringLiteral("Bass-Drop Abbess"));
    f.tick(PlaytestNotepad::AUTOSAVE_INTERVAL);
    QCOMPARE(f.pad->status_text(), QStringLiteral("Save failed"));
    QCOMPARE(f.pad->status_color(), UITheme::BLOOD_RED);
    // The notes stay marked as unsaved after the failure, which is what makes a later attempt
    // happen. The count still returns to zero, so a lasting failure is retried once per interval
    // and not on every frame.
    QVERIFY(f.pad->has_unsaved_changes());
    QCOMPARE(f.pad->autosave_timer(), 0.0);
    // The next attempt, a whole interval later, succeeds once the way is clear.
    QVERIFY(QDir().rmdir(PlaytestNotepad::SAVE_PATH()));
    // The count is now at 4.5 of 5 seconds. The folder is already gone, so only the waiting time
    // holds the save back until the next tick of 0.5.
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

    // The link goes on a line of its own. A break is added only when the notes are not empty and
    // do not already end in one, so the third row gets no second break, while the last row's two
    // spaces count as text and do get one.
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
    // The row with empty notes starts with no file at all, rather than with an empty one.
    if (!draft.isEmpty())
        f.write_notes(draft.toUtf8());
    f.open();
    // A widget has the focus only in the active window, so without this the focus check at the end
    // could not succeed.
    f.host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.host.get()));
    // The caret at the start: the link still goes at the end.
    QTextCursor start = f.edit()->textCursor();
    start.movePosition(QTextCursor::Start);
    f.edit()->setTextCursor(start);

    // The panel is still hidden at this point; adding a link is expected to show it as well.
    f.pad->append_card_link(QStringLiteral("Root Hand"));
    QVERIFY(f.pad->is_shown());
    QVERIFY(f.pad->isVisible());
    QCOMPARE(f.edit()->toPlainText(), expected);
    // The caret ends up behind the link, ready for the remark to be typed. With empty notes that
    // is position 14, the length of "[Root Hand] - ".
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

    // Each row leaves just one reason to refuse: the first has a name but blank notes, the second
    // has notes but neither a name nor a valid login.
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
    // The route answers although no request is expected, so a report sent by mistake would look
    // like an ordinary success and be caught by the status and the request count.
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
    // Requests travel through the event loop. Without this wait the count below would be zero even
    // if one had just been sent.
    QTest::qWait(50);
    QCOMPARE(f.server.requests().size(), 0);
    QCOMPARE(f.edit()->toPlainText(), QString::fromUtf8(notes));
    // A refusal changes neither the text area nor the draft file.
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
    // A token alone is identity enough: it goes out in the Authorization header, and the title
    // falls back to "Anonymous". The empty body shows that success depends on the status code and
    // not on what the reply contains.
    QTest::newRow("accepted, credential without a name")
        << "" << "tok-1" << 200 << QByteArray() << "Anonymous" << QByteArray("Bearer tok-1") << "Submitted!";
    // The status line is made from the HTTP code; the "boom" in the reply's body is not shown.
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
    // Taken with its outer spaces, because a failed report must leave the text area exactly like
    // this, although the report itself carries trimmed text.
    const QString notes = f.edit()->toPlainText();
    const QString day_before = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

    f.pad->submit_button()->click();
    // These checks run before the event loop turns again, so the reply cannot have been handled
    // yet and the state in between can be seen reliably. The disabled button also keeps a second
    // click from sending the report twice.
    QVERIFY(!f.pad->submit_button()->isEnabled());
    QCOMPARE(f.pad->status_text(), QStringLiteral("Submitting..."));
    QCOMPARE(f.pad->status_color(), UITheme::FROST_CYAN);
    // This macro keeps the event loop running while it waits, which lets the reply arrive. The
    // button is enabled again once the report has an outcome, whether good or bad.
    QTRY_VERIFY_WITH_TIMEOUT(f.pad->submit_button()->isEnabled(), 5000);
    QCOMPARE(f.pad->status_text(), status);

    QCOMPARE(f.server.requests().size(), 1);
    const LoopbackHttpServer::Request& r = f.server.requests().first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, QByteArray("/api/tracker"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(r.header("Authorization"), authorization);
    const QJsonObject body = QJsonDocument::fromJson(r.body).object();
    // QJsonObject returns its keys sorted, hence the alphabetical list. Comparing the whole list
    // also catches a field that was added by accident.
    QCOMPARE(body.keys(), (QStringList{"description", "source_type", "title"}));
    // The text was "  Root Hand is too strong", a line break, then "at tier 1  ". Only the outer
    // blanks are trimmed; the break between the lines is kept.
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
        // No frame has ticked since the typing, so no autosave has run. The file still holds the
        // earlier draft, without "at tier 1", and the failed report has not touched it.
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
    // Any code from 200 to 299 is a success, whatever the body. A body that is not a JSON object,
    // like this text or the array below, gives an empty map rather than an error.
    QTest::newRow("299 not JSON") << 299 << QByteArray("accepted") << true << QVariantMap();
    QTest::newRow("200 with an array") << 200 << QByteArray("[1,2]") << true << QVariantMap();
    // The first code past the successful range. On a failure the body is dropped, even when it is
    // a valid object, and the map holds only the "HTTP n" text.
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
    // Starts as the opposite of the expected value, so the comparison passes only if the callback
    // has really set it.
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
    // A request made without a body goes out as GET, whereas the notepad's report, which has one,
    // goes out as POST.
    QCOMPARE(f.server.requests().first().method, QByteArray("GET"));
}

void TestPlaytestNotepad::api_request_without_http_port_fails_with_status_0()
{
    Fixture f;
    // Taken away after the world is built, so the client itself has to cope with the missing port.
    // It reports status 0 through the same callback and in the same form as a failed reply.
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


namespace {
// The tag of the last report the notepad handed to the page.
quint64 last_tag(const FakePageBridge& page)
{
    // The page keeps the scripts it was given in order, so the search runs from the newest back
    // and skips those that carry no report. It returns 0 when there is none, which is why callers
    // can check for a tag above 0.
    for (qsizetype i = page.scripts.size() - 1; i >= 0; --i) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("var tag=(\\d+);")).match(page.scripts.at(i));
        if (m.hasMatch())
            return m.captured(1).toULongLong();
    }
    return 0;
}
QString page_result(quint64 tag, const QString& result)
{
    // JSON numbers are doubles here, which hold whole numbers exactly up to 2 to the 53rd, far
    // more than the tags of a test need.
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"tag", double(tag)}, {"result", result}}).toJson(QJsonDocument::Compact));
}
// The page's fetch for report `tag` settles: its result lands in the global
// that report's script writes. False when no script sent that report.
bool settle(FakePageBridge& page, quint64 tag, const QString& result)
{
    // The semicolon belongs to the marker: without it, tag 1 would also match the script of tag
    // 12.
    const QString marker = QStringLiteral("var tag=%1;").arg(tag);
    for (const QString& script : std::as_const(page.scripts)) {
        if (!script.contains(marker))
            continue;
        // The global's name is read from the script itself, so the tests do not depend on how the
        // notepad names it, only on the form of the assignment.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("window\\[\"(\\w+)\"\\]=")).match(script);
        if (!m.hasMatch())
            return false;
        page.globals.insert(m.captured(1), page_result(tag, result));
        return true;
    }
    return false;
}
} // namespace

void TestPlaytestNotepad::phone_hint()
{
    for (const QString& platform : {QStringLiteral("Android"), QStringLiteral("Linux")}) {
        Fixture f;
        FakePlatform facts;
        facts.platform = platform;
        // In place before open() builds the notepad. The pointer is cleared at the end of each
        // round because facts is declared after the fixture and so is destroyed before the world
        // that points to it.
        f.t->w().phone_facts = &facts;
        f.open();
        QCOMPARE(f.pad->findChild<QLabel*>("NotepadHint")->text(),
                 platform == "Android" ? QStringLiteral("Use the Notes button to take notes")
                                       : QStringLiteral("Right-click cards to link them"));
        f.t->w().phone_facts = nullptr;
    }
}

void TestPlaytestNotepad::page_report_data()
{
    QTest::addColumn<QString>("first");  // the page's result at 1.5 s ("" for none)
    QTest::addColumn<QString>("second"); // ... at 3.5 s
    QTest::addColumn<QString>("status");
    QTest::newRow("ok at 1.5 s") << "ok" << "" << "Submitted!";
    QTest::newRow("pending then ok") << "" << "ok" << "Submitted!";
    // With no result at either check, the report is given up at the second one, 3.5 seconds after
    // the click.
    QTest::newRow("timeout") << "" << "" << "Failed: timeout";
    QTest::newRow("error 500") << "error:500" << "" << "Failed: error:500";
    QTest::newRow("pending then error") << "" << "error:Failed to fetch" << "Failed: error:Failed to fetch";
}

void TestPlaytestNotepad::page_report()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, status);
    Fixture f;
    FakePageBridge page;
    // With a page plugged in, the report goes out as a script for the page and not over HTTP,
    // which is why the server must have seen no request.
    f.t->w().page = &page;
    f.network()->auth_failed = false;
    f.network()->local_username = QStringLiteral("Tester");
    f.write_notes("Cog \"hits\" hard\n");
    f.open();
    // This test does not show the panel first: unlike the autosave count, the wait for the page's
    // result also runs while the notepad is hidden.
    f.pad->submit_button()->click();
    QCOMPARE(f.pad->status_text(), QStringLiteral("Submitting..."));
    const quint64 tag = last_tag(page);
    QVERIFY(tag > 0);
    // The body reaches the page as one JSON string value.
    const QString sent = page.scripts.last();
    QVERIFY(sent.contains(QStringLiteral("\"/api/tracker\"")));
    // The quotes are escaped twice, once in the report's JSON and again when that JSON becomes a
    // string in the script. A quote in the notes thus reaches the script as three backslashes and
    // a quote. The text ends right after "hard", so the trailing line break was trimmed.
    QVERIFY(sent.contains(QStringLiteral("\\\"description\\\":\\\"Cog \\\\\\\"hits\\\\\\\" hard\\\"")));
    QCOMPARE(f.server.requests().size(), 0);

    if (!first.isEmpty())
        QVERIFY(settle(page, tag, first));
    // Even a result that is already there is not looked at before 1.5 seconds have passed, so the
    // button is still disabled at 1.4.
    f.tick(1.4);
    QVERIFY(!f.pad->submit_button()->isEnabled());
    f.tick(0.1);
    if (first.isEmpty()) {
        QVERIFY(!f.pad->submit_button()->isEnabled());
        if (!second.isEmpty())
            QVERIFY(settle(page, tag, second));
        // Brings the time to 3.4 seconds. A result that came in after the first check waits for
        // the second, which the next 0.1 reaches.
        f.tick(1.9);
        QVERIFY(!f.pad->submit_button()->isEnabled());
        f.tick(0.1);
    }
    QVERIFY(f.pad->submit_button()->isEnabled());
    QCOMPARE(f.pad->status_text(), status);
    const bool ok = status == QLatin1String("Submitted!");
    QCOMPARE(f.edit()->toPlainText().isEmpty(), ok);
    // The draft file goes only with a successful report. After an error or a timeout it stays, so
    // the notes can be sent again.
    QCOMPARE(Fixture::notes_file_exists(), !ok);
    f.t->w().page = nullptr;
}

void TestPlaytestNotepad::stale_page_result_does_not_settle_the_current_report_data()
{
    QTest::addColumn<bool>("second_ok"); // the second report's own "ok" came first
    QTest::addColumn<QString>("status");
    QTest::newRow("the old result alone") << false << "Failed: timeout";
    // The old result is stored last here. Storing under the same name replaces the earlier value,
    // so this row succeeds only if each report writes to a global of its own.
    QTest::newRow("the old result after the new one's") << true << "Submitted!";
}

void TestPlaytestNotepad::stale_page_result_does_not_settle_the_current_report()
{
    QFETCH(bool, second_ok);
    QFETCH(QString, status);
    Fixture f;
    FakePageBridge page;
    f.t->w().page = &page;
    f.network()->auth_failed = false;
    f.write_notes("first notes\n");
    f.open();
    f.pad->submit_button()->click();
    const quint64 first = last_tag(page);
    // Two ticks, one for each check: the first reaches 1.5 seconds, the second 3.5, where the
    // report times out.
    f.tick(1.5);
    f.tick(2.0);
    QCOMPARE(f.pad->status_text(), QStringLiteral("Failed: timeout"));
    // The first report's late "ok" must not read as the second's.
    f.pad->submit_button()->click();
    // Each report gets a new tag, even when the notes are the same, since the tag is what tells a
    // late result from the current one.
    QVERIFY(last_tag(page) != first);
    if (second_ok)
        QVERIFY(settle(page, last_tag(page), "ok"));
    QVERIFY(settle(page, first, "ok"));
    f.tick(1.5);
    f.tick(2.0);
    QCOMPARE(f.pad->status_text(), status);
    if (second_ok) {
        QVERIFY(f.edit()->toPlainText().isEmpty());
        QVERIFY(!Fixture::notes_file_exists());
    } else {
        // Neither the timeouts nor the stale "ok" may clear anything: the notes were not confirmed
        // as received under the current tag.
        QCOMPARE(f.edit()->toPlainText(), QStringLiteral("first notes\n"));
        QCOMPARE(Fixture::saved_notes(), QByteArray("first notes\n"));
    }
    f.t->w().page = nullptr;
}

void TestPlaytestNotepad::notes_typed_during_a_report_survive_data()
{
    QTest::addColumn<bool>("through_page");
    QTest::newRow("installed") << false;
    QTest::newRow("browser") << true;
}

void TestPlaytestNotepad::notes_typed_during_a_report_survive()
{
    QFETCH(bool, through_page);
    Fixture f;
    f.server.route("/api/tracker", LoopbackHttpServer::Reply{200, "{}", "application/json", 200});
    FakePageBridge page;
    if (through_page)
        f.t->w().page = &page;
    f.network()->auth_failed = false;
    f.write_notes("sent part\n");
    f.open();
    f.pad->show_panel();
    f.pad->submit_button()->click();
    // The report is already under way and its text fixed, so this typing is not part of it. The
    // notes now read "sent part", a line break, then "typed meanwhile".
    QTest::keyClick(f.edit(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(f.edit(), QStringLiteral("typed meanwhile"));
    if (through_page) {
        // The page route needs a stored result and the tick to its first check. The HTTP route
        // needs neither, since its reply arrives while the wait below runs the event loop.
        QVERIFY(settle(page, last_tag(page), "ok"));
        f.tick(1.5);
    }
    QTRY_VERIFY_WITH_TIMEOUT(f.pad->submit_button()->isEnabled(), 5000);
    QCOMPARE(f.pad->status_text(), QStringLiteral("Submitted!"));
    // Success removes just the part that was sent, with its line break, from the front of the
    // notes, and keeps what was typed after it. Clearing the whole text area would lose the new
    // notes.
    QCOMPARE(f.edit()->toPlainText(), QStringLiteral("typed meanwhile"));
    QVERIFY(f.pad->has_unsaved_changes());
    QVERIFY(Fixture::notes_file_exists()); // not deleted under the new notes
    f.tick(5.0);                            // the autosave writes what stays
    QCOMPARE(Fixture::saved_notes(), QByteArray("typed meanwhile"));
    // The page is a local declared after the fixture and is destroyed first, so the world must let
    // go of it here.
    f.t->w().page = nullptr;
}

// This form of main creates a QApplication, which the notepad's widgets need.
QTEST_MAIN(TestPlaytestNotepad)
#include "test_playtest_notepad.moc"
