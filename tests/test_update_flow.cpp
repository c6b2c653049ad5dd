// The main menu's version check and update installation: what the health
// record shows and offers, and every installation path through the
// recording platform double, with the digests, the unpack command and the
// archive checks.

#include "core/base/paths.h"
#include "core/platform_ports.h"
#include "core/ports.h"
#include "services/update_flow.h"
#include "services/desktop_platform.h"
#include "services/update_loader.h"
#include "support/loopback_http_server.h"
#include "support/fake_platform.h"
#include "support/lobby_doubles.h"
#include "support/test_world.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The https scheme matters: the flow offers no update from a plain-http server. Rig puts this
// address into the environment, and expected request and download URLs are built from it, so the
// doubles can answer by exact URL.
const QString kServer = QStringLiteral("https://updates.test");

// Answers every request with one scripted reply on the next turn of the loop.
class ScriptedHttp : public HttpClient
{
public:
    // A status of 0 stands for no reply at all, which the flow reports as an unreachable server;
    // 503 counts as a server that answered.
    int status = 200;
    QByteArray body;
    QStringList urls;
    void get(const QString& url, const Headers&, Callback done) override
    {
        // The address is recorded at once, before the reply, so a test can compare the whole list
        // of requests.
        urls << url;
        // Status and body are copied now and the lambda captures the copies, not the object. A
        // test may change the script for the next request without altering a reply that is still
        // queued.
        const int s = status;
        const QByteArray b = body;
        // The reply must not arrive inside the call. Rig::check() starts waiting after the fetch
        // returns, and QSignalSpy::wait() counts signals emitted during the wait, so an immediate
        // reply would end in a timeout.
        QTimer::singleShot(0, [done, s, b] { done(s, b); });
    }
    // The posted data is dropped; a post is recorded and answered exactly like a get.
    void post(const QString& url, const QByteArray&, const Headers& h, Callback done) override { get(url, h, done); }
};

// Returns 64 lower-case hex digits, the form the manifests in these tests use unless a row asks
// for capitals.
QString sha(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Appends the lowest `bytes` bytes of v, low byte first, as the zip format wants. 0x04034b50 with
// 4 bytes becomes 50 4B 03 04, which begins with the letters PK; 20 with 2 bytes becomes 14 00.
void put_le(QByteArray& b, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A zip archive of empty stored entries with these names.
QByteArray make_zip(const QStringList& names)
{
    // The zip layout puts the central directory after all entries, so one loop fills both buffers
    // and they are joined at the end.
    QByteArray out, dir;
    for (const QString& name : names) {
        const QByteArray n = name.toUtf8();
        // Taken before the entry's header is written, so it points at the entry's signature. A
        // local header is 30 bytes plus the name: after "ostrevane.exe" (13 bytes) at offset 0,
        // the second entry starts at 43.
        const quint32 offset = quint32(out.size());
        put_le(out, 0x04034b50, 4);
        put_le(out, 20, 2);
        for (int i = 0; i < 4; ++i)
            put_le(out, 0, 2); // flags, method, time, date
        // Zero is the correct CRC-32 of empty data, and the two sizes that follow are zero for the
        // same reason. Entries with content would need all three filled in, here and in the
        // directory record.
        put_le(out, 0, 4);     // crc
        put_le(out, 0, 4);
        put_le(out, 0, 4);
        // The length counts UTF-8 bytes, not characters, because a reader uses it to find where
        // the name ends.
        put_le(out, quint32(n.size()), 2);
        put_le(out, 0, 2);
        out += n;
        // The directory repeats the entry's facts in a 46-byte record plus the name. A reader that
        // lists names through the directory depends on this copy, so it must agree with the local
        // header.
        put_le(dir, 0x02014b50, 4);
        put_le(dir, 20, 2);
        put_le(dir, 20, 2);
        for (int i = 0; i < 4; ++i)
            put_le(dir, 0, 2);
        put_le(dir, 0, 4);
        put_le(dir, 0, 4);
        put_le(dir, 0, 4);
        put_le(dir, quint32(n.size()), 2);
        for (int i = 0; i < 4; ++i)
            put_le(dir, 0, 2); // extra, comment, disk, internal attributes
        put_le(dir, 0, 4);
        // Ties the directory record back to the local header written above.
        put_le(dir, offset, 4);
        dir += n;
    }
    // Must be read before the directory is appended; afterwards out.size() would give the end of
    // the directory instead of its start.
    const quint32 dir_offset = quint32(out.size());
    out += dir;
    // The end record is 22 bytes. The entry count appears twice, for this disk and for the whole
    // archive, and the final zero is the length of an absent archive comment.
    put_le(out, 0x06054b50, 4);
    put_le(out, 0, 2);
    put_le(out, 0, 2);
    put_le(out, quint32(names.size()), 2);
    put_le(out, quint32(names.size()), 2);
    put_le(out, quint32(dir.size()), 4);
    put_le(out, dir_offset, 4);
    put_le(out, 0, 2);
    return out;
}

// A file that cannot be opened gives a marker text rather than empty bytes, so a comparison tells
// a missing file from an empty one and prints the difference.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// One world with the doubles in place, the server at `kServer`.
struct Rig
{
    // The members, flow included, are built before this body runs, so the flow exists before the
    // doubles are put into the world. A test may still change the world or the environment
    // afterwards, as the browser and plain-http tests do.
    explicit Rig(const QString& platform = QStringLiteral("Windows"), const QString& temp_name = QStringLiteral("tmp"))
    {
        qputenv("OSTREVANE_SERVER_URL", kServer.toUtf8());
        tw.w().http = &http;
        // One double serves as both the update platform and the phone facts, so its platform name
        // and its call list describe the same machine.
        tw.w().update_platform = &os;
        tw.w().phone_facts = &os;
        // Capturing lets the tests look up log lines afterwards, which is how they prove why an
        // installation was refused.
        tw.w().log.set_capture(true);
        os.platform = platform;
        // temp_name becomes part of the real folder path, so a row can put quotes or a dollar sign
        // into the paths the unpack command receives.
        os.temp = QDir(root.path()).filePath(temp_name);
        QDir().mkpath(os.temp);
        QDir().mkpath(QDir(root.path()).filePath(QStringLiteral("game")));
        os.executable = QDir(root.path()).filePath(QStringLiteral("game/ostrevane.exe"));
        // The installed pack starts with known bytes, so a test can tell a replaced pack from an
        // untouched one. Its path comes from the loader's own function, not from a copy of the
        // rule.
        QFile pack(UpdateLoader::data_pack_path(os.executable));
        QVERIFY(pack.open(QIODevice::WriteOnly));
        pack.write("old pack");
    }
    // The variable belongs to the whole process; clearing it keeps one test's server from leaking
    // into the next.
    ~Rig() { qunsetenv("OSTREVANE_SERVER_URL"); }

    // Runs the version check with a health record and waits for its answer.
    void check(int status, const QByteArray& body)
    {
        http.status = status;
        http.body = body;
        // The spy is connected before the fetch. The signal is expected even when the label stays
        // empty, as after a 503, so this wait also works for failed checks.
        QSignalSpy label(&flow, &UpdateFlow::version_text_changed);
        flow._fetch_server_version();
        QVERIFY(label.wait(2000));
    }
    // An empty manifest leaves the key out of the record altogether. To test a manifest that lacks
    // the needed digest, pass one with an unrelated key.
    void offer(const QVariantMap& manifest, const QString& version = QStringLiteral("1.6.0"))
    {
        QVariantMap record{{QStringLiteral("version"), version}};
        if (!manifest.isEmpty())
            record.insert(QStringLiteral("hotfix_manifest"), manifest);
        check(200, QJsonDocument::fromVariant(record).toJson());
        QCOMPARE(flow.offered_version, version);
    }
    // Accepts and waits until the installation ended one way or another.
    void install()
    {
        // Connected before accepting, so that the first progress text is not lost.
        connect_progress();
        flow.accept_update();
        // A failed installation clears `installing`. A successful one ends in quit, which the
        // double merely records while the test keeps running, so that call is the second way to
        // end the wait.
        QTRY_VERIFY_WITH_TIMEOUT(!flow.installing || os.calls.contains(QStringLiteral("quit")), 3000);
    }
    void connect_progress()
    {
        QObject::connect(&flow, &UpdateFlow::progress_changed, &flow, [this](const QString& t) { progress << t; });
    }
    QString pck_url() const { return kServer + UpdateFlow::WINDOWS_PCK_PATH; }
    QString zip_url() const { return kServer + UpdateFlow::WINDOWS_ZIP_PATH; }
    QString installed_pack() const { return UpdateLoader::data_pack_path(os.executable); }

    TestWorld tw;
    QTemporaryDir root;
    ScriptedHttp http;
    FakePlatform os;
    // Built from the world, so it must stay below `tw`: members are initialised in declaration
    // order. Standing below `http` and `os` also means it is destroyed before the doubles it talks
    // to.
    UpdateFlow flow{&tw.w()};
    QStringList progress;
};

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the same name plus _data first
// to fill its table. The pairs must keep matching names, and the column names must match the
// QFETCH variables.
class TestUpdateFlow : public QObject
{
    Q_OBJECT
private slots:
    void version_check_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("offered");
        QTest::newRow("same version") << 200 << QByteArray(R"({"version":"1.5.4"})") << "v1.5.4 // Engine V1" << "";
        // Any version different from the running 1.5.4 is offered, not just a higher one: 1.5.3 is
        // offered too.
        QTest::newRow("older server") << 200 << QByteArray(R"({"version":"1.5.3"})") << "v1.5.3 // Engine V1"
                                      << "1.5.3";
        // The label shows full_version while the offer uses the plain version, so the suffix -b2
        // never reaches the comparison or the dialog.
        QTest::newRow("full version shown") << 200 << QByteArray(R"({"version":"1.6.0","full_version":"1.6.0-b2"})")
                                            << "v1.6.0-b2 // Engine V1" << "1.6.0";
        QTest::newRow("engine v2") << 200 << QByteArray(R"({"version":"1.5.4","engine":"v2"})")
                                   << "v1.5.4 // Engine V2" << "";
        // A JSON number is accepted as a version and turned into text: 2 becomes "2".
        QTest::newRow("number version") << 200 << QByteArray(R"({"version":2})") << "v2 // Engine V1" << "2";
        // The body is a valid record with a newer version, so this row proves that the status is
        // looked at before the content.
        QTest::newRow("503") << 503 << QByteArray(R"({"version":"1.6.0"})") << "" << "";
        QTest::newRow("no version") << 200 << QByteArray(R"({"engine":"v2"})") << "" << "";
        QTest::newRow("not an object") << 200 << QByteArray(R"(["1.6.0"])") << "" << "";
        QTest::newRow("no reply") << 0 << QByteArray() << "" << "";
    }
    void version_check()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, label);
        QFETCH(QString, offered);
        Rig rig;
        QSignalSpy offers(&rig.flow, &UpdateFlow::update_offered);
        rig.check(status, body);
        // Comparing the whole list also proves that one check sends a single request.
        QCOMPARE(rig.http.urls, QStringList{kServer + QStringLiteral("/api/health")});
        QCOMPARE(rig.flow.version_text, label);
        QCOMPARE(rig.flow.offered_version, offered);
        QCOMPARE(offers.size(), offered.isEmpty() ? 0 : 1);
        // Only the row with status 0 expects this flag; a 503 or a malformed record still means
        // the server was reached.
        QCOMPARE(rig.flow.server_unreachable, status == 0);
        if (!offered.isEmpty())
            QCOMPARE(UpdateFlow::update_dialog_text(offered),
                     QStringLiteral("A new version (v%1) is available.\nYou're running v1.5.4.\n\n"
                                    "Update now for the latest features and fixes.")
                         .arg(offered));
    }

    // A mounted hot-fix pack's content is what runs: its version (the test
    // pack's 1.5.5, above the build's 1.5.4) is not offered again, a newer
    // one is, and the dialog names the pack's version as the running one.
    void mounted_pack_is_the_running_version_data()
    {
        QTest::addColumn<bool>("pack");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("offered");
        QTest::newRow("no pack, server at the pack's version") << false << "1.5.5" << "1.5.5";
        QTest::newRow("pack, server at its version") << true << "1.5.5" << "";
        QTest::newRow("pack, newer server") << true << "1.5.6" << "1.5.6";
    }
    void mounted_pack_is_the_running_version()
    {
        QFETCH(bool, pack);
        QFETCH(QString, server);
        QFETCH(QString, offered);
        Rig rig;
        if (pack) {
            // The pack and its version file must both be in place before the loader is
            // constructed, since hotfix_loaded is tested straight after.
            QVERIFY(QFile::copy(QStringLiteral(OVN_TEST_PACK), UpdateLoader::HOTFIX_PCK_PATH()));
            QFile version(UpdateLoader::HOTFIX_VERSION_PATH());
            QVERIFY(version.open(QIODevice::WriteOnly));
            version.write("1.5.5");
        }
        // The loader is never handed to the flow: the static APP_VERSION() reflects the mounted
        // pack. It stays in scope through the check, which then compares the server's version with
        // 1.5.5 instead of 1.5.4.
        UpdateLoader loader(&rig.tw.w().log, QString());
        QCOMPARE(loader.hotfix_loaded, pack);
        const QString running = pack ? QStringLiteral("1.5.5") : UpdateLoader::BUILD_VERSION;
        QCOMPARE(UpdateFlow::APP_VERSION(), running);
        rig.check(200, QJsonDocument::fromVariant(QVariantMap{{QStringLiteral("version"), server}}).toJson());
        QCOMPARE(rig.flow.offered_version, offered);
        // The closing full stop in the searched text keeps a longer version, such as 1.5.50, from
        // passing as 1.5.5.
        if (!offered.isEmpty())
            QVERIFY(UpdateFlow::update_dialog_text(offered).contains(QStringLiteral("You're running v") + running + '.'));
    }

    // The browser build asks through its page and reads the page's globals
    // 1.0 s later; it never offers an update.
    void browser_build_reads_the_page()
    {
        QFETCH(QString, version_json);
        QFETCH(QString, engine_json);
        QFETCH(QString, label);
        Rig rig;
        FakePageBridge page;
        rig.tw.w().page = &page;
        // An empty column means the page has not set that global. The values are JSON text, so a
        // string carries its own quotes: "\"1.6.0\"" is shown as v1.6.0.
        if (!version_json.isEmpty())
            page.globals.insert(QStringLiteral("_ovnServerVersion"), version_json);
        if (!engine_json.isEmpty())
            page.globals.insert(QStringLiteral("_ovnServerEngine"), engine_json);
        QSignalSpy offers(&rig.flow, &UpdateFlow::update_offered);
        rig.flow._fetch_server_version();
        QVERIFY(page.scripts.first().contains(QStringLiteral("fetch('/api/health')")));
        QVERIFY(page.scripts.first().contains(QStringLiteral("document.title='Ostrevane v'+v")));
        // Nothing is awaited here: the one-second pause goes through the world's pacer, which
        // records its length, so the label can be compared as soon as the fetch returns.
        QCOMPARE(rig.flow.version_text, label);
        QCOMPARE(rig.tw.w().pacer->recorded().last().seconds, 1.0);
        QVERIFY(rig.http.urls.isEmpty());
        QCOMPARE(offers.size(), 0);
    }
    void browser_build_reads_the_page_data()
    {
        QTest::addColumn<QString>("version_json");
        QTest::addColumn<QString>("engine_json");
        QTest::addColumn<QString>("label");
        QTest::newRow("answered") << "\"1.6.0\"" << "\"v2\"" << "v1.6.0 // Engine V2";
        QTest::newRow("no engine") << "\"1.6.0\"" << "" << "v1.6.0 // Engine V1";
        QTest::newRow("not yet answered") << "" << "" << "";
    }

    // The digest comes from the server that sends the file: a plain-http
    // server shows its version but offers nothing.
    void plain_http_offers_nothing()
    {
        Rig rig;
        // Set after the Rig, whose constructor writes the https address. This works because the
        // flow reads the address when it fetches, and the Rig's destructor clears the variable
        // again.
        qputenv("OSTREVANE_SERVER_URL", "http://updates.test");
        QSignalSpy offers(&rig.flow, &UpdateFlow::update_offered);
        rig.check(200, R"({"version":"1.6.0"})");
        QCOMPARE(rig.flow.version_text, QStringLiteral("v1.6.0 // Engine V1"));
        QCOMPARE(offers.size(), 0);
        QVERIFY(rig.tw.w().log.contains(QStringLiteral("is not https")));
        // Loopback hosts pass without https, with or without a port; an address on the local
        // network does not.
        QVERIFY(UpdateFlow::is_secure_address(QStringLiteral("http://127.0.0.1:4000")));
        QVERIFY(UpdateFlow::is_secure_address(QStringLiteral("http://localhost")));
        QVERIFY(UpdateFlow::is_secure_address(QStringLiteral("https://ostrevane.example")));
        QVERIFY(!UpdateFlow::is_secure_address(QStringLiteral("http://192.168.1.4")));
    }

    void windows_pack()
    {
        QFETCH(QString, digest_case);
        Rig rig;
        const QByteArray pack = "new data pack";
        // The digest is compared without regard to case, so a manifest written in capitals must
        // install the same pack.
        const QString digest = digest_case == QLatin1String("upper") ? sha(pack).toUpper() : sha(pack);
        // The fields are: whether the download could start, its start error, whether it succeeded,
        // its HTTP status and the bytes delivered.
        rig.os.downloads.insert(rig.pck_url(), {true, 0, true, 200, pack});
        rig.offer({{QStringLiteral("windows_pck_sha256"), digest}});
        rig.install();
        QCOMPARE(rig.progress, (QStringList{QStringLiteral("Downloading update..."), QStringLiteral("Verifying hotfix..."),
                                            QStringLiteral("Installing hotfix..."),
                                            QStringLiteral("Update complete! Restarting...")}));
        QCOMPARE(read(rig.installed_pack()), pack);
        const QString download = QDir(rig.os.temp).filePath(QStringLiteral("ostrevane-update.pck"));
        QVERIFY(!QFileInfo::exists(download));
        // The pack is copied beside the installed one under a .new name and then renamed over it.
        // Copying straight onto the old pack could leave it half written if the copy broke off.
        QVERIFY(rig.os.calls.contains(QStringLiteral("copy %1 -> %2.new").arg(download, rig.installed_pack())));
        QVERIFY(rig.os.calls.contains(QStringLiteral("rename %1.new -> %1").arg(rig.installed_pack())));
        // The order matters: the new process must be started before this one quits.
        QCOMPARE(rig.os.calls.mid(rig.os.calls.size() - 2),
                 (QStringList{QStringLiteral("start ") + rig.os.executable, QStringLiteral("quit")}));
        // The log is expected to show the first 12 digits in lower case for both rows, even when
        // the manifest gave capitals.
        QVERIFY(rig.tw.w().log.contains(QStringLiteral("[Updater] Hash OK for windows_pck_sha256 (%1)")
                                            .arg(sha(pack).left(12))));
        // A single download proves that the full archive was not fetched after the pack succeeded.
        QCOMPARE(rig.os.count(QStringLiteral("download")), 1);
    }
    void windows_pack_data()
    {
        QTest::addColumn<QString>("digest_case");
        QTest::newRow("pack ok") << "lower";
        QTest::newRow("capital digest") << "upper";
    }

    // Each failure of the pack falls back to the archive; each failure of
    // the archive ends with its text for 3 s and the installed files as they were.
    void windows_failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("progress");
        // Whether the zip is still in the temp folder at the end. An archive refused for its
        // digest or an entry name is deleted; the file from a 404 reply or a failed unpack stays.
        QTest::addColumn<bool>("archive_left");
        const QString dl = QStringLiteral("Downloading update...");
        QTest::newRow("download failed, archive 404")
            << "pack_404" << QStringList{dl, QStringLiteral("Downloading full update..."),
                                         QStringLiteral("Download failed (HTTP 404). Try again later.")}
            << true;
        QTest::newRow("digest mismatch")
            << "mismatch" << QStringList{dl, QStringLiteral("Verifying hotfix..."),
                                         QStringLiteral("Hotfix corrupted — trying full update..."),
                                         QStringLiteral("Download failed (HTTP 404). Try again later.")}
            << true;
        // A missing digest is treated like a wrong one: neither the pack nor the archive is
        // accepted unchecked.
        QTest::newRow("keys missing")
            << "no_keys" << QStringList{dl, QStringLiteral("Verifying hotfix..."),
                                        QStringLiteral("Hotfix corrupted — trying full update..."),
                                        QStringLiteral("Verifying download..."),
                                        QStringLiteral("Download corrupted. Try again later.")}
            << false;
        QTest::newRow("copy failed")
            << "copy_fails" << QStringList{dl, QStringLiteral("Verifying hotfix..."), QStringLiteral("Installing hotfix..."),
                                           QStringLiteral("Hotfix failed — trying full update..."),
                                           QStringLiteral("Download failed (HTTP 404). Try again later.")}
            << true;
        // A download that cannot start reports the platform's error number, while one the server
        // refuses reports the HTTP status.
        QTest::newRow("archive cannot start")
            << "zip_no_start" << QStringList{dl, QStringLiteral("Downloading full update..."),
                                             QStringLiteral("Download failed (error 7). Try again later.")}
            << false;
        QTest::newRow("entry ../x")
            << "zip_slip" << QStringList{dl, QStringLiteral("Downloading full update..."),
                                         QStringLiteral("Verifying download..."),
                                         QStringLiteral("Extract failed. Please re-download manually.")}
            << false;
        QTest::newRow("exit code 1")
            << "exit_1" << QStringList{dl, QStringLiteral("Downloading full update..."),
                                       QStringLiteral("Verifying download..."), QStringLiteral("Extracting update..."),
                                       QStringLiteral("Extract failed. Please re-download manually.")}
            << true;
    }
    void windows_failures()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, progress);
        QFETCH(bool, archive_left);
        Rig rig;
        const QByteArray pack = "new data pack";
        QVariantMap manifest{{QStringLiteral("windows_pck_sha256"), sha(pack)}};
        QByteArray zip = make_zip({QStringLiteral("ostrevane.exe"), QStringLiteral("ostrevane.pck")});
        if (kind == QLatin1String("zip_slip"))
            zip = make_zip({QStringLiteral("ostrevane.exe"), QStringLiteral("../x")});
        // The good pack is the default, and later inserts for the same address replace it. Where
        // no zip is scripted, the expected 404 text comes from the double's answer for an unknown
        // address.
        rig.os.downloads.insert(rig.pck_url(), {true, 0, true, 200, pack});
        if (kind == QLatin1String("pack_404") || kind == QLatin1String("zip_no_start") || kind == QLatin1String("zip_slip") ||
            kind == QLatin1String("exit_1"))
            rig.os.downloads.insert(rig.pck_url(), {true, 0, false, 404, "missing"});
        if (kind == QLatin1String("mismatch"))
            manifest.insert(QStringLiteral("windows_pck_sha256"), sha("something else"));
        if (kind == QLatin1String("no_keys"))
            manifest.clear();
        if (kind == QLatin1String("copy_fails"))
            rig.os.copy_fails = true;
        if (kind == QLatin1String("zip_no_start"))
            rig.os.downloads.insert(rig.zip_url(), {false, 7, false, 0, {}});
        if (kind == QLatin1String("no_keys") || kind == QLatin1String("zip_slip") || kind == QLatin1String("exit_1")) {
            rig.os.downloads.insert(rig.zip_url(), {true, 0, true, 200, zip});
            // Except for the missing-digest case, the archive's digest is right, so zip_slip and
            // exit_1 get past that check and fail at the step they are meant to test.
            if (kind != QLatin1String("no_keys"))
                manifest.insert(QStringLiteral("windows_zip_sha256"), sha(zip));
        }
        if (kind == QLatin1String("exit_1"))
            rig.os.run_result = {1, "Expand-Archive : cannot open"};
        // The unrelated key keeps the manifest in the record; passing the empty map would test a
        // server that sends no manifest.
        if (manifest.isEmpty())
            rig.offer({{QStringLiteral("unrelated"), QStringLiteral("x")}});
        else
            rig.offer(manifest);
        rig.install();
        QCOMPARE(rig.progress, progress);
        QVERIFY(!rig.flow.overlay_visible);
        // Nothing was installed, nothing restarted.
        QCOMPARE(read(rig.installed_pack()), QByteArray("old pack"));
        QCOMPARE(rig.os.count(QStringLiteral("start")), 0);
        QCOMPARE(rig.os.count(QStringLiteral("quit")), 0);
        QCOMPARE(rig.os.count(QStringLiteral("move")), 0);
        const QString archive = QDir(rig.os.temp).filePath(QStringLiteral("ostrevane-update.zip"));
        QCOMPARE(QFileInfo::exists(archive), archive_left && kind != QLatin1String("zip_no_start"));
        Q_UNUSED(archive_left);
        QVERIFY(!QFileInfo::exists(QDir(rig.os.temp).filePath(QStringLiteral("ostrevane-update.pck"))));
        // The last text stands for 3 s before the menu returns.
        QCOMPARE(rig.tw.w().pacer->recorded().last().seconds, 3.0);
        if (kind == QLatin1String("exit_1"))
            QVERIFY(rig.tw.w().log.warnings().contains(QStringLiteral("Auto-update extract failed: Expand-Archive : cannot open")));
        // The digest matched, so the entry name alone stops this archive, and it does so before
        // the unpack command is run.
        if (kind == QLatin1String("zip_slip")) {
            QCOMPARE(rig.os.count(QStringLiteral("run")), 0);
            QVERIFY(rig.tw.w().log.contains(QStringLiteral("Archive entry ../x leaves the install folder")));
        }
        if (kind == QLatin1String("mismatch"))
            QVERIFY(rig.tw.w().log.contains(QStringLiteral("[Updater] HASH MISMATCH for windows_pck_sha256: expected ")));
    }

    // The archive is unpacked into a staging folder and moved in; TEMP and
    // the install folder reach the command only as literal text.
    void windows_archive_paths_data()
    {
        QTest::addColumn<QString>("temp_name");
        QTest::newRow("plain") << "tmp";
        // These names hold characters with meaning in PowerShell. Inside single quotes $(...) is
        // not expanded, but a quote would end the text, and PowerShell also takes the typographic
        // quote as a single quote.
        QTest::newRow("quote") << "it's";
        QTest::newRow("dollar") << "$(Remove-Item C)";
        QTest::newRow("double quote") << "a\"b";
        QTest::newRow("typographic quote") << QStringLiteral("x\u2019; calc");
    }
    void windows_archive_paths()
    {
        QFETCH(QString, temp_name);
        Rig rig(QStringLiteral("Windows"), temp_name);
        const QByteArray zip = make_zip({QStringLiteral("ostrevane.exe"), QStringLiteral("data/ostrevane.pck")});
        // No pack is scripted, so the pack download fails and the flow goes on to the archive.
        rig.os.downloads.insert(rig.zip_url(), {true, 0, true, 200, zip});
        const QString staging = QDir(rig.os.temp).filePath(QStringLiteral("ostrevane-update-staging"));
        // The double does not unpack anything; it writes this file when the command is run, so the
        // move that follows has something to carry.
        rig.os.run_writes.insert(QDir(staging).filePath(QStringLiteral("ostrevane.exe")), "new exe");
        rig.offer({{QStringLiteral("windows_zip_sha256"), sha(zip)}});
        rig.install();
        const QString archive = QDir(rig.os.temp).filePath(QStringLiteral("ostrevane-update.zip"));
        // Rebuilds the expected quoting independently of the flow. Quotes are doubled before the
        // outer pair is added, or the outer pair would be doubled too: /r/it's/x becomes
        // '\r\it''s\x'.
        const auto literal = [](QString p) {
            p.replace(QLatin1Char('/'), QLatin1Char('\\'));
            p.replace(QLatin1Char('\''), QStringLiteral("''"));
            p.replace(QChar(0x2019), QString(2, QChar(0x2019)));
            return QLatin1Char('\'') + p + QLatin1Char('\'');
        };
        const QString command =
            QStringLiteral("Expand-Archive -LiteralPath %1 -DestinationPath %2 -Force").arg(literal(archive), literal(staging));
        // Checks the command builder by itself; the next check proves that the installation really
        // ran that same text.
        QCOMPARE(UpdateFlow::expand_archive_command(archive, staging), command);
        QVERIFY2(rig.os.calls.contains(QStringLiteral("run powershell.exe -NoProfile -ExecutionPolicy Bypass -Command ") +
                                       command),
                 qPrintable(rig.os.calls.join(QLatin1Char('\n'))));
        QVERIFY(rig.os.calls.contains(
            QStringLiteral("move %1 -> %2").arg(staging, QFileInfo(rig.os.executable).absolutePath())));
        // The executable did not exist before, so its content shows that the staging folder was
        // moved into the install folder.
        QCOMPARE(read(rig.os.executable), QByteArray("new exe"));
        QVERIFY(!QFileInfo::exists(archive));
        QCOMPARE(rig.os.calls.last(), QStringLiteral("quit"));
        QCOMPARE(rig.progress.last(), QStringLiteral("Update complete! Restarting..."));
    }

    void archive_entry_names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("file") << "ostrevane.exe" << true;
        QTest::newRow("folder") << "data/fonts/Teko-Bold.ttf" << true;
        // Two dots count as climbing only when they are a whole path part, so this name is
        // allowed.
        QTest::newRow("dots in a name") << "a..b/c" << true;
        QTest::newRow("climbs") << "../x" << false;
        // One step down and two up ends above the install folder, although the name starts with a
        // harmless folder.
        QTest::newRow("climbs inside") << "data/../../x" << false;
        QTest::newRow("backslash climb") << "data\\..\\..\\x" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("absolute backslash") << "\\Windows\\x" << false;
        QTest::newRow("drive letter") << "C:\\Windows\\x" << false;
        // Without a slash, C:x is relative to the current folder of drive C, so it can still land
        // outside the install folder.
        QTest::newRow("drive relative") << "C:x" << false;
    }
    void archive_entry_names()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(UpdateFlow::is_safe_entry(name), safe);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.zip"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The entry under test comes second, so the reader must step past another record first;
        // its local header starts at 30 + 5 = 35.
        f.write(make_zip({QStringLiteral("first"), name}));
        f.close();
        QStringList names;
        QVERIFY(UpdateFlow::archive_entries(path, &names));
        // Names come back exactly as stored, unsafe ones included, so that the separate name check
        // sees the real text.
        QCOMPARE(names, (QStringList{QStringLiteral("first"), name}));
    }

    void android_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("progress");
        QTest::addColumn<bool>("installed");
        const QString dl = QStringLiteral("Downloading update...");
        QTest::newRow("ok") << "ok" << "1.6.0"
                            << QStringList{dl, QStringLiteral("Verifying hotfix..."),
                                           QStringLiteral("Update installed!\nPlease restart the app.")}
                            << true;
        QTest::newRow("mismatch") << "mismatch" << "1.6.0"
                                  << QStringList{dl, QStringLiteral("Verifying hotfix..."),
                                                 QStringLiteral("Hotfix corrupted — downloading full update..."),
                                                 QStringLiteral("Downloading full update...")}
                                  << false;
        // The older version is offered because it differs, and its digest matches, yet the pack is
        // not installed: the flow goes from verifying to the full update.
        QTest::newRow("older") << "ok" << "1.5.3"
                               << QStringList{dl, QStringLiteral("Verifying hotfix..."),
                                              QStringLiteral("Downloading full update...")}
                               << false;
        QTest::newRow("download failed") << "404" << "1.6.0"
                                         << QStringList{dl, QStringLiteral("Downloading full update...")} << false;
    }
    void android()
    {
        QFETCH(QString, kind);
        QFETCH(QString, version);
        QFETCH(QStringList, progress);
        QFETCH(bool, installed);
        Rig rig(QStringLiteral("Android"));
        const QByteArray pack = "android pack";
        rig.os.downloads.insert(kServer + UpdateFlow::ANDROID_PCK_PATH,
                                {true, 0, kind != QLatin1String("404"), kind == QLatin1String("404") ? 404 : 200, pack});
        rig.offer({{QStringLiteral("android_pck_sha256"), kind == QLatin1String("mismatch") ? sha("other") : sha(pack)}},
                  version);
        rig.install();
        QCOMPARE(rig.progress, progress);
        // The download goes to a .part name, so unverified bytes never stand under the name the
        // loader looks for.
        QCOMPARE(rig.os.calls.first(), QStringLiteral("download %1 -> %2.part")
                                           .arg(kServer + UpdateFlow::ANDROID_PCK_PATH, UpdateLoader::HOTFIX_PCK_PATH()));
        QVERIFY(!QFileInfo::exists(UpdateLoader::HOTFIX_PCK_PATH() + QStringLiteral(".part")));
        QCOMPARE(QFileInfo::exists(UpdateLoader::HOTFIX_PCK_PATH()), installed);
        if (installed) {
            QCOMPARE(read(UpdateLoader::HOTFIX_PCK_PATH()), pack);
            // The version file goes with the pack, and a refused pack must leave neither of them
            // behind.
            QCOMPARE(read(UpdateLoader::HOTFIX_VERSION_PATH()), version.toUtf8());
            QCOMPARE(rig.os.calls.last(), QStringLiteral("quit"));
            QVERIFY(rig.flow.overlay_visible); // the program quits under it
        } else {
            QVERIFY(!QFileInfo::exists(UpdateLoader::HOTFIX_VERSION_PATH()));
            // After a failed pack the APK address is handed to the system to open; the flow does
            // not download that file itself.
            QCOMPARE(rig.os.calls.last(), QStringLiteral("open ") + kServer + UpdateFlow::ANDROID_APK_PATH);
            QVERIFY(!rig.flow.overlay_visible);
        }
    }

    void other_platforms_open_the_archive()
    {
        Rig rig(QStringLiteral("Linux"));
        QSignalSpy overlay(&rig.flow, &UpdateFlow::overlay_shown);
        rig.offer({{QStringLiteral("windows_zip_sha256"), sha("x")}});
        // Called directly rather than through install(): the address is opened within the call,
        // with no download, progress overlay or waiting.
        rig.flow.accept_update();
        QCOMPARE(rig.os.calls, QStringList{QStringLiteral("open ") + rig.zip_url()});
        QCOMPARE(overlay.size(), 0);
        QVERIFY(!rig.flow.installing);
    }

    // The desktop platform streams a download into its file and reports the
    // status; a missing file on the server is a failure with its status.
    void desktop_download_to_file()
    {
        LoopbackHttpServer server;
        QVERIFY(server.start());
        // 10 bytes repeated 5000 times give 50,000, and the comparison below checks the whole
        // file, not just its beginning.
        server.route("/ostrevane/ostrevane-windows.pck", 200, QByteArray("pack bytes").repeated(5000));
        server.route("/missing", 404, "no");
        QTemporaryDir dir;
        DesktopPlatform desktop;
        for (const auto& [path, ok, status] :
             {std::tuple{QStringLiteral("/ostrevane/ostrevane-windows.pck"), true, 200},
              std::tuple{QStringLiteral("/missing"), false, 404}}) {
            // The starting values are wrong on purpose: got_ok is the opposite of the expected
            // result and -1 is no HTTP status, so a callback that passes nothing useful cannot
            // succeed.
            bool done = false, got_ok = !ok;
            int got_status = -1;
            const QString file = dir.filePath(QStringLiteral("download"));
            QVERIFY(desktop.download_to_file(server.base_url() + path, file,
                                             [&](bool o, int s) {
                                                 done = true;
                                                 got_ok = o;
                                                 got_status = s;
                                             },
                                             nullptr));
            QVERIFY(!done); // never from inside the call
            QTRY_VERIFY(done);
            QCOMPARE(got_ok, ok);
            QCOMPARE(got_status, status);
            if (ok)
                QCOMPARE(read(file), QByteArray("pack bytes").repeated(5000));
        }
        int error = 0;
        // The target folder does not exist, so the download cannot start: the call itself returns
        // false and fills the error. The 404 above differs, since that call returns true and the
        // failure arrives through the callback.
        QVERIFY(!desktop.download_to_file(server.base_url() + QStringLiteral("/x"),
                                          dir.filePath(QStringLiteral("no/such/folder/file")), {}, &error));
        QVERIFY(error != 0);
    }

    void later_forgets_the_offer()
    {
        Rig rig;
        // An offer needs no manifest; the version alone is enough.
        rig.offer({});
        rig.flow.decline_update();
        QVERIFY(rig.flow.offered_version.isEmpty());
        // Declining cleared the offer, so accepting must do nothing, which the empty call list
        // confirms.
        rig.flow.accept_update(); // nothing is open to accept
        QVERIFY(rig.os.calls.isEmpty());
    }
};

// Creates a core application without a window system, which still supplies the event loop that the
// timers, spies and waits above need. The .moc include after it is required because a Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestUpdateFlow)
#include "test_update_flow.moc"
