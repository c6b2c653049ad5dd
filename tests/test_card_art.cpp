// Card art against a scripted server on the loopback: the manifest diff,
// the sequential downloads, the disk cache and its manifest, the hostile and
// broken inputs, the decorative art in three formats, and the look-up order
// down to the painted art every card has without a server.

#include "core/cards/database.h"
#include "core/base/json_io.h"
#include "core/ports.h"
#include "services/card_art.h"
#include "support/loopback_http_server.h"
#include "support/test_world.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Encodes a plain square in memory, so tests can serve or store real image bytes without picture
// files. The default size of 4 differs from the painted art's size, which lets lookup_order tell a
// cached file from a painted one.
QByteArray encoded(const QColor& color, const char* format, int size = 4)
{
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

QByteArray png(const QColor& color = Qt::red) { return encoded(color, "PNG"); }

// Serves both for the manifest file put on disk and for the bodies the server sends.
QByteArray to_json(const QVariantMap& map)
{
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

// A file that cannot be opened reads as an empty map, so an expected empty manifest also matches a
// manifest that was never written.
QVariantMap read_json(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return json_io::parse(f.readAll()).value.toMap();
}

// A world with the services, pointed at the loopback server.
struct Fixture
{
    LoopbackHttpServer server;
    std::unique_ptr<TestWorld> t;
    CardArt* art = nullptr;

    Fixture()
    {
        server.start();
        // The address is in the environment before the world is built, so the services find it
        // whether they read it at construction or later.
        qputenv("OSTREVANE_SERVER_URL", server.base_url().toUtf8());
        t = std::make_unique<TestWorld>(1, true);
        art = t->services->card_art;
    }
    ~Fixture()
    {
        // The world goes first, while the server it talks to still exists. The variable is then
        // removed so that it does not leak into the next test's world.
        t.reset();
        qunsetenv("OSTREVANE_SERVER_URL");
    }

    QString cache(const QString& name) const { return QDir(t->data_dir.path()).filePath("art_cache/" + name); }

    // Sets the local cache as a previous run left it, then re-reads it.
    void seed_cache(const QVariantMap& manifest, const QStringList& cached_ids)
    {
        // An empty map writes no file at all, which stands for a first run. QVERIFY in a helper
        // returns from the helper only, so the calling test goes on after a failure here.
        if (!manifest.isEmpty())
            QVERIFY(json_io::write_file_atomic(cache("manifest.json"), to_json(manifest)));
        for (const QString& id : cached_ids)
            QVERIFY(json_io::write_file_atomic(cache(id + ".png"), png(Qt::blue)));
        // The CardArt object was created before these files were written, so without this call it
        // would still work with what it knew at that time.
        art->read_local_manifest();
    }

    // Runs one sync to its end.
    bool sync()
    {
        // The wait runs the event loop while it polls the flag, and gives up after 10 seconds.
        // False therefore means the sync did not end, not that a download failed.
        art->start_sync();
        return QTest::qWaitFor([this] { return !art->_art_syncing; }, 10000);
    }

    QStringList art_requests() const
    {
        QStringList out;
        // Cuts the five characters of "/art/" and the ending, so "/art/rig_001.png" becomes
        // "rig_001". The order of arrival is kept, which lets callers check the order of the
        // downloads.
        for (const auto& r : server.requests())
            if (r.path.startsWith("/art/"))
                out << QString::fromUtf8(r.path.mid(5)).remove(".png");
        return out;
    }
};

// The hosting page of the browser build: it reports its origin.
struct OriginPage : PageBridge
{
    QString origin;
    // Only a script that asks for the location's origin gets an answer; other scripts get an empty
    // string.
    QVariant eval(const QString& script) override
    {
        return script.contains("location.origin") ? QVariant(origin) : QVariant(QString());
    }
};

// The server nests the ids under "manifest" and puts "hash" beside them, whereas the local
// manifest.json is flat, with the ids and "_hash" on one level. Expected values in the tests
// follow whichever side they describe.
QVariantMap server_manifest(const QVariantMap& ids, const QString& hash)
{
    return {{"manifest", ids}, {"hash", hash}};
}

} // namespace

// Runs CardArt against real HTTP replies and a real cache folder. A test usually seeds the cache,
// sets the server's routes, runs a sync to its end and then compares four results: the requests
// made, the manifest on disk, the pictures in memory and the log. It reads the private-looking
// members _art_textures and _art_syncing directly for this. The browser tests use a second server
// as the page's origin, and the painted art test needs no fixture.
class TestCardArt : public QObject
{
    Q_OBJECT
private slots:
    void sync_outcomes_data();
    void sync_outcomes();
    void failed_card_is_fetched_again_next_sync();
    void second_start_while_running_is_refused();
    void decorative_art_formats();
    void lookup_order();
    void artifact_icon_keys_data();
    void artifact_icon_keys();
    void painted_art_is_deterministic_per_id();
    void browser_build_data();
    void browser_build();
};

void TestCardArt::sync_outcomes_data()
{
    QTest::addColumn<QVariantMap>("local");        // manifest.json a previous run left
    QTest::addColumn<QStringList>("cached");       // ids with a cached file
    QTest::addColumn<int>("manifest_status");
    QTest::addColumn<QByteArray>("manifest_body");
    QTest::addColumn<QVariantMap>("served");       // id -> "png" | "junk" | status code
    QTest::addColumn<QStringList>("requested");    // card art asked for, in order
    QTest::addColumn<QVariantMap>("saved");        // manifest.json afterwards
    // Write these ids in alphabetical order: the test sorts the keys it finds before comparing.
    QTest::addColumn<QStringList>("in_memory");
    QTest::addColumn<QString>("line");

    const QVariantMap two_old{{"feral_001", 5}, {"rig_001", 5}, {"_hash", "h1"}};

    // Equal hashes end the sync before any card is compared, but the cached file must still be
    // loaded into memory.
    QTest::newRow("hash match: nothing downloaded, disk art loaded")
        << QVariantMap{{"feral_001", 5}, {"_hash", "h1"}} << QStringList{"feral_001"} << 200
        << to_json(server_manifest({{"feral_001", 5}}, "h1")) << QVariantMap{} << QStringList{}
        << QVariantMap{{"feral_001", 5}, {"_hash", "h1"}} << QStringList{"feral_001"}
        << "[Database] Art cache up to date (hash match, 1 cards, 1 in memory)";

    // Only rig_001 has a new number, 9 against 5. In the closing line the first figure counts the
    // pictures in memory, including feral_001 loaded from disk, and the second counts the
    // downloads, so 2/1 is correct.
    QTest::newRow("one changed card: only it is fetched")
        << two_old << QStringList{"feral_001", "rig_001"} << 200
        << to_json(server_manifest({{"feral_001", 5}, {"rig_001", 9}}, "h2")) << QVariantMap{{"rig_001", "png"}}
        << QStringList{"rig_001"} << QVariantMap{{"feral_001", 5}, {"rig_001", 9}, {"_hash", "h2"}}
        << QStringList{"feral_001", "rig_001"} << "[ART-SYNC] COMPLETE: 2/1 files cached in memory (queue=1)";

    // A picture for rig_001 is served on purpose: a request for it would succeed and show up in
    // the requested list. The equal hash keeps the sync from noticing the missing file.
    QTest::newRow("missing file, same hash: not fetched")
        << two_old << QStringList{"feral_001"} << 200
        << to_json(server_manifest({{"feral_001", 5}, {"rig_001", 5}}, "h1")) << QVariantMap{{"rig_001", "png"}}
        << QStringList{} << two_old << QStringList{"feral_001"}
        << "[Database] Art cache up to date (hash match, 2 cards, 1 in memory)";

    // The new hash makes the sync compare card by card. The number of rig_001 is still 5, so it is
    // the missing file alone that puts it in the queue.
    QTest::newRow("missing file, new hash: fetched again")
        << two_old << QStringList{"feral_001"} << 200
        << to_json(server_manifest({{"feral_001", 5}, {"rig_001", 5}}, "h2")) << QVariantMap{{"rig_001", "png"}}
        << QStringList{"rig_001"} << QVariantMap{{"feral_001", 5}, {"rig_001", 5}, {"_hash", "h2"}}
        << QStringList{"feral_001", "rig_001"} << "[ART-SYNC] COMPLETE";

    // The hash differs but the card's number and file are both in order. The new hash is saved
    // without a download, so the following sync can stop at the hash match.
    QTest::newRow("nothing newer: manifest taken")
        << QVariantMap{{"feral_001", 5}, {"_hash", "h1"}} << QStringList{"feral_001"} << 200
        << to_json(server_manifest({{"feral_001", 5}}, "h3")) << QVariantMap{} << QStringList{}
        << QVariantMap{{"feral_001", 5}, {"_hash", "h3"}} << QStringList{"feral_001"}
        << "[Database] Art cache up to date (1 cards, 1 in memory)";

    // A failed manifest request must leave the local manifest as it was, old hash included.
    QTest::newRow("manifest 404: no downloads")
        << two_old << QStringList{} << 404 << QByteArray("{}") << QVariantMap{} << QStringList{} << two_old
        << QStringList{} << "[Database] Art manifest fetch failed (code 404), skipping art sync";

    QTest::newRow("manifest without .manifest")
        << QVariantMap{} << QStringList{} << 200 << QByteArray("{\"hash\":\"x\"}") << QVariantMap{} << QStringList{}
        << QVariantMap{} << QStringList{} << "[Database] Art manifest parse error, skipping sync";

    // Both path-like ids are dropped while the proper one between them is still fetched. Skipped
    // ids do not count as failures: the server's hash is saved, and they are absent from the saved
    // manifest.
    QTest::newRow("hostile id skipped")
        << QVariantMap{} << QStringList{} << 200
        << to_json(server_manifest({{"../../x", 3}, {"feral_001", 5}, {"rig_001/../../y", 2}}, "h2"))
        << QVariantMap{{"feral_001", "png"}} << QStringList{"feral_001"}
        << QVariantMap{{"feral_001", 5}, {"_hash", "h2"}} << QStringList{"feral_001"}
        << "[ART-SYNC] Skipping invalid card id in manifest: ../../x";

    // The junk body has 9 bytes, of which the log shows the first 8. The failed card gets no entry
    // and the hash is saved empty, so the next sync cannot stop at a hash match and will try the
    // card again.
    QTest::newRow("body not an image: not cached, not recorded")
        << QVariantMap{} << QStringList{} << 200
        << to_json(server_manifest({{"feral_001", 5}, {"rig_001", 5}}, "h2"))
        << QVariantMap{{"feral_001", "junk"}, {"rig_001", "png"}} << QStringList{"feral_001", "rig_001"}
        << QVariantMap{{"rig_001", 5}, {"_hash", ""}} << QStringList{"rig_001"}
        << "[ART-SYNC] DECODE FAIL for feral_001: err=1, body_size=9, first_bytes=6e 6f 74 20 61 20 70 6e";
}

void TestCardArt::sync_outcomes()
{
    QFETCH(QVariantMap, local);
    QFETCH(QStringList, cached);
    QFETCH(int, manifest_status);
    QFETCH(QByteArray, manifest_body);
    QFETCH(QVariantMap, served);
    Fixture f;
    f.seed_cache(local, cached);
    f.server.route("/api/art-manifest", manifest_status, manifest_body);
    // The served column becomes one route per card, with the same path that the download asks for.
    for (auto it = served.constBegin(); it != served.constEnd(); ++it) {
        const QByteArray path = "/art/" + it.key().toUtf8() + ".png";
        if (it.value().toString() == "png")
            f.server.route(path, 200, png());
        else if (it.value().toString() == "junk")
            f.server.route(path, 200, "not a png");
        else
            f.server.route(path, it.value().toInt(), "");
    }
    Database* db = f.t->w().database;
    // The spies have to be connected before the sync starts, or early signals would be lost.
    QSignalSpy progress(db, &Database::art_sync_progress);
    QSignalSpy complete(db, &Database::art_sync_complete);

    QVERIFY(f.sync());
    QCOMPARE(complete.count(), 1);
    QVERIFY(db->art_sync_done);
    QTEST(f.art_requests(), "requested");
    QFETCH(QStringList, requested);
    // Progress counts attempts, not successes: in the junk row two cards are asked for and two
    // signals come, (1, 2) and (2, 2), although only one picture is kept.
    QCOMPARE(progress.count(), requested.size());
    for (int i = 0; i < progress.count(); ++i)
        QCOMPARE(progress.at(i), (QVariantList{i + 1, int(requested.size())}));

    QFETCH(QVariantMap, saved);
    // For the row with no usable manifest this compares an empty map with an absent file.
    QCOMPARE(read_json(f.cache("manifest.json")), saved);
    QFETCH(QStringList, in_memory);
    QStringList memory = f.art->_art_textures.keys();
    memory.sort();
    QCOMPARE(memory, in_memory);
    QFETCH(QString, line);
    // On failure the whole log is printed, since the expected line alone would not show what
    // happened instead.
    QVERIFY2(f.t->w().log.contains(line), qPrintable(f.t->w().log.lines().join('\n')));
    // Only what decoded is on disk; nothing escaped the cache folder.
    for (const QString& id : requested)
        QCOMPARE(QFile::exists(f.cache(id + ".png")), in_memory.contains(id));
    QVERIFY(!QFile::exists(QDir(f.t->data_dir.path()).filePath("x.png")));
    // Seen from the cache folder, "rig_001/../../y.png" leads to this place in the data folder.
    QVERIFY(!QFile::exists(QDir(f.t->data_dir.path()).filePath("y.png")));
    // A sync with any failure must not also report itself complete.
    if (!f.t->w().log.lines().filter("FAIL").isEmpty())
        QVERIFY(!f.t->w().log.contains("[ART-SYNC] COMPLETE"));
}

// Covers two runs in a row: the first records what worked and leaves the hash empty, the second
// has to fetch just the card that failed.
void TestCardArt::failed_card_is_fetched_again_next_sync()
{
    Fixture f;
    f.server.route("/api/art-manifest", 200, to_json(server_manifest({{"feral_001", 5}, {"rig_001", 7}}, "h2")));
    f.server.route("/art/feral_001.png", 200, png());
    f.server.route("/art/rig_001.png", 500, "");
    QVERIFY(f.sync());
    // The result is 0 because the HTTP exchange itself went through; the error is carried by the
    // code, 500.
    QVERIFY(f.t->w().log.contains("[ART-SYNC] FETCH FAIL rig_001: result=0 code=500 body_size=0"));
    QVERIFY(f.t->w().log.contains("[ART-SYNC] FINISHED WITH FAILURES"));
    QVERIFY(!f.t->w().log.contains("[ART-SYNC] COMPLETE"));
    // Had "h2" been saved here, the next sync would see equal hashes and never ask for rig_001
    // again.
    QCOMPARE(read_json(f.cache("manifest.json")), (QVariantMap{{"feral_001", 5}, {"_hash", ""}}));

    // The next run (same server hash) asks for the failed card only.
    f.server.route("/art/rig_001.png", 200, png(Qt::green));
    // The old log is dropped so that the final check for the COMPLETE line can only be met by the
    // second run.
    f.t->w().log.clear();
    // Emptying the memory and re-reading the manifest puts the object in the state of a new start,
    // with only the disk to go by.
    f.art->_art_textures.clear();
    f.art->read_local_manifest();
    const qsizetype before = f.art_requests().size();
    QVERIFY(f.sync());
    // The server's list still holds the first run's requests, so only those after the earlier
    // count are compared. feral_001 is absent because its number and its file both match.
    QCOMPARE(f.art_requests().mid(before), QStringList{"rig_001"});
    QCOMPARE(read_json(f.cache("manifest.json")), (QVariantMap{{"feral_001", 5}, {"rig_001", 7}, {"_hash", "h2"}}));
    QVERIFY(f.t->w().log.contains("[ART-SYNC] COMPLETE"));
}

void TestCardArt::second_start_while_running_is_refused()
{
    Fixture f;
    LoopbackHttpServer::Reply slow{200, to_json(server_manifest({}, "h")), "application/json", 200};
    f.server.route("/api/art-manifest", slow);
    QSignalSpy complete(f.t->w().database, &Database::art_sync_complete);
    f.art->start_sync();
    // No event loop runs between the two calls, so the first sync is still waiting for its
    // manifest when the second is asked for.
    f.art->start_sync();
    QVERIFY(f.t->w().log.contains("[ART-SYNC] start requested but already in-progress — skipping"));
    QTRY_COMPARE(complete.count(), 1);
    // The refused call sends no request and, as the count of one shows, no completion signal of
    // its own.
    QCOMPARE(f.server.count("/api/art-manifest"), 1);
}

// All paths end in .png, but the bodies are JPEG, WebP, PNG and HTML. The first three must load,
// so the format has to be found from the content and not from the name.
void TestCardArt::decorative_art_formats()
{
    Fixture f;
    f.server.route("/art/keyword_icons/keyword_icon_guard.png", 200, encoded(Qt::yellow, "JPEG", 16));
    f.server.route("/art/faction_logos/faction_logo_pack.png", 200, encoded(Qt::cyan, "WEBP", 16));
    f.server.route("/art/backgrounds/background_lobby.png", 200, png());
    f.server.route("/art/ui_icons/ui_button_fight.png", 200, "<html>oops</html>");
    QSignalSpy ready(f.t->w().database, &Database::decorative_art_ready);
    f.art->download_decorative();
    // One request goes out for each decorative picture, with a route for only four of them. The
    // others must neither stop the run nor signal ready.
    QTRY_COMPARE(f.server.requests().size(), 28);
    QTRY_COMPARE(ready.count(), 3);
    // QTRY_COMPARE returns as soon as the third signal arrives. The extra 50 ms give a wrong
    // fourth one, such as for the HTML body, time to show up.
    QTest::qWait(50);
    QCOMPARE(ready.count(), 3);
    QVERIFY(!f.art->get_keyword_icon_texture("Guard").isNull());
    // The faction name turns into the file name in lower case without its article: "The Pack" is
    // looked up as faction_logo_pack.
    QVERIFY(!f.art->get_faction_logo_texture("The Pack").isNull());
    QVERIFY(!f.art->get_decorative_texture("backgrounds", "background_lobby").isNull());
    QVERIFY(f.art->get_decorative_texture("ui_icons", "ui_button_fight").isNull());
    QVERIFY(f.art->get_decorative_texture("splash_art", "cinematic_victory").isNull());
    // Pictures already in memory are not asked for again.
    f.art->download_decorative();
    // Three of the 28 pictures loaded, so the second call asks for the remaining 25, including the
    // one whose body could not be decoded.
    QTRY_COMPARE(f.server.requests().size(), 28 + 25);
}

void TestCardArt::lookup_order()
{
    Fixture f;
    f.t->w().database->store(make_card_file({{"feral_001", "The Pack", 1}, {"rig_002", "Rigs", 4}}));
    // A cached file wins over the painted art and is then kept in memory.
    QVERIFY(json_io::write_file_atomic(f.cache("rig_002.png"), png(Qt::blue)));
    const QImage cached = f.art->get_card_art_texture("rig_002");
    // The size of 4 by 4 shows that the picture is the file just written and not painted art.
    QCOMPARE(cached.size(), QSize(4, 4));
    QCOMPARE(cached.pixelColor(0, 0), QColor(Qt::blue));
    QVERIFY(f.art->has_synced_art("rig_002"));
    // Without any file, a catalogue card gets its painted art, not cached as synced.
    const QImage painted = f.art->get_card_art_texture("feral_001");
    QCOMPARE(painted.size(), QSize(CardArt::BUILTIN_ART_SIZE, CardArt::BUILTIN_ART_SIZE));
    // Painted art must not pass for synced art, or has_synced_art could no longer tell that a real
    // picture is still lacking.
    QVERIFY(!f.art->has_synced_art("feral_001"));
    // Unknown and hostile ids give nothing, even when a file of that name exists.
    QVERIFY(f.art->get_card_art_texture("feral_999").isNull());
    // The cache folder lies directly in the data folder, so "../evil" would lead to exactly this
    // file. An empty picture therefore shows that the id was refused, not that nothing was there.
    QVERIFY(json_io::write_file_atomic(QDir(f.t->data_dir.path()).filePath("evil.png"), png()));
    QVERIFY(f.art->get_card_art_texture("../evil").isNull());
}

// The keys have the form of an id followed by "_icon". What counts is the part before the suffix:
// it must be the plain id of something in the catalogue.
void TestCardArt::artifact_icon_keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("art");
    // No file and no route exist for this key, so the picture it gets can only be painted.
    QTest::newRow("a catalogue artifact's icon") << "art_011_icon" << true;
    QTest::newRow("an artifact the catalogue lacks") << "art_012_icon" << false;
    QTest::newRow("a path before the suffix") << "../evil_icon" << false;
    QTest::newRow("a path inside an id") << "art_011/../evil_icon" << false;
    // Only one suffix is taken off, which leaves "art_011_icon", and the catalogue has no such id.
    QTest::newRow("the suffix twice") << "art_011_icon_icon" << false;
}

void TestCardArt::artifact_icon_keys()
{
    QFETCH(QString, key);
    Fixture f;
    QVariantMap file = make_card_file({{"feral_001", "The Pack", 1}});
    // Adds art_011 as the only artifact, which is why art_012 counts as unknown although its form
    // is valid.
    file.insert("artifacts", QVariantList{QVariantMap{{"id", "art_011"}, {"name", "Bin"}}});
    f.t->w().database->store(file);
    // Files of those names exist: only a card id before "_icon" may name one.
    QVERIFY(json_io::write_file_atomic(QDir(f.t->data_dir.path()).filePath("evil_icon.png"), png()));
    // Only whether a picture comes back is compared; its content does not matter here.
    QTEST(!f.art->get_card_art_texture(key).isNull(), "art");
}

// Equal arguments must give equal pixels, so a card looks the same each time it is painted.
// Changing just the id, or just the tier from 1 to 6, must change the picture.
void TestCardArt::painted_art_is_deterministic_per_id()
{
    const QImage a = CardArt::paint_builtin_art("feral_001", "The Pack", 1);
    const QImage b = CardArt::paint_builtin_art("feral_001", "The Pack", 1);
    QCOMPARE(a, b);
    QVERIFY(a != CardArt::paint_builtin_art("feral_002", "The Pack", 1));
    QVERIFY(a != CardArt::paint_builtin_art("feral_001", "The Pack", 6));
    // The faction colour tints the plate: a Hive card is bluer than a Pack card.
    auto mean_blue = [](const QImage& img) {
        qint64 sum = 0;
        for (int y = 0; y < img.height(); y += 4)
            for (int x = 0; x < img.width(); x += 4)
                sum += qBlue(img.pixel(x, y)) - qRed(img.pixel(x, y));
        return sum;
    };
    // Id and tier are the same on both sides, so the faction alone accounts for the difference.
    QVERIFY(mean_blue(CardArt::paint_builtin_art("feral_001", "The Hive", 1)) > mean_blue(a));
}

void TestCardArt::browser_build_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("requested");
    QTest::addColumn<QStringList>("lines");
    // Kept in a variable because the first row needs it twice, as the body to serve and for the
    // size expected in the log.
    const QByteArray two = to_json(server_manifest({{"feral_001", 5}, {"rig_001", 7}}, "h9"));
    // The local hash in the expected lines is empty and no textures are in memory: the browser
    // build starts with nothing, so each card of the manifest is downloaded.
    QTest::newRow("every card is fetched into memory")
        << 200 << two << QStringList{"feral_001", "rig_001"}
        << QStringList{QString("[ART-SYNC] manifest fetch — result=0 code=200 body_size=%1").arg(two.size()),
                       "[ART-SYNC] manifest parsed: 2 cards, server_hash=h9, local_hash=, textures_in_mem=0",
                       "[ART-SYNC] downloading 2 art files (first 3: feral_001, rig_001)",
                       "[ART-SYNC] COMPLETE: 2/2 files cached in memory (queue=2)"};
    QTest::newRow("manifest 404") << 404 << QByteArray("nope") << QStringList{}
                                  << QStringList{"[ART-SYNC] manifest fetch — result=0 code=404 body_size=4",
                                                 "[ART-SYNC] FAIL: manifest fetch non-200, skipping all card-art downloads"};
    QTest::newRow("no manifest key") << 200 << QByteArray("{\"hash\":\"x\"}") << QStringList{}
                                     << QStringList{"[ART-SYNC] FAIL: manifest parse error or no .manifest key"};
    // An empty manifest is valid and not a failure. The sync ends without a download, and
    // browser_build still expects its completion signal.
    QTest::newRow("empty manifest")
        << 200 << to_json(server_manifest({}, "h1")) << QStringList{}
        << QStringList{"[ART-SYNC] EARLY-OUT: to_download is empty after build (manifest=0, textures=0) — sync ends,"
                       " no art downloaded"};
}

void TestCardArt::browser_build()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, requested);
    QFETCH(QStringList, lines);
    // Plays the server that delivered the page, apart from the configured one in the fixture, so a
    // request sent to the wrong address can be told from a right one.
    LoopbackHttpServer page_origin;
    page_origin.start();
    // The configured server answers nothing: the page's origin must be used.
    Fixture f;
    OriginPage page;
    // The trailing slash must not be doubled when the path is appended: the first request is
    // expected to start with a single slash before "api".
    page.origin = page_origin.base_url() + "/";
    // Setting a page bridge is what switches CardArt to its browser behaviour in this test.
    f.t->w().page = &page;
    // The route is given without the query that the request carries, so the server must match on
    // the path alone.
    page_origin.route("/api/art-manifest", status, body);
    page_origin.route("/art/feral_001.png", 200, png());
    page_origin.route("/art/rig_001.png", 200, png(Qt::green));
    QSignalSpy complete(f.t->w().database, &Database::art_sync_complete);
    QVERIFY(f.sync());
    QCOMPARE(complete.count(), 1);
    // The page is destroyed before the fixture, being declared after it. Clearing the pointer
    // keeps the world from holding a dead object while it is torn down.
    f.t->w().page = nullptr;
    QVERIFY(f.server.requests().isEmpty());
    const auto reqs = page_origin.requests();
    QVERIFY(!reqs.isEmpty());
    // The manifest request carries a "v" parameter, so only the start of the path is compared and
    // its value is left open.
    QVERIFY2(reqs.first().path.startsWith("/api/art-manifest?v="), reqs.first().path.constData());
    QStringList art;
    for (const auto& r : reqs)
        if (r.path.startsWith("/art/"))
            art << QString::fromUtf8(r.path.mid(5)).remove(".png");
    QCOMPARE(art, requested);
    for (const QString& line : lines)
        QVERIFY2(f.t->w().log.contains(line), qPrintable(f.t->w().log.lines().join('\n')));
    QStringList memory = f.art->_art_textures.keys();
    memory.sort();
    // Works as a comparison because the expected requests are already in alphabetical order and
    // each of them is served a picture that decodes.
    QCOMPARE(memory, requested);
    // The browser keeps art in memory only: no cache folder files, no manifest.
    QVERIFY(!QFile::exists(f.cache("manifest.json")));
    // The successful downloads must leave no file behind either, which is checked for each
    // requested card.
    for (const QString& id : requested)
        QVERIFY(!QFile::exists(f.cache(id + ".png")));
}

QTEST_GUILESS_MAIN(TestCardArt)
#include "test_card_art.moc"
