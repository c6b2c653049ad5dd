// Hostile data from the server and the disk, fed through the real paths:
// replies from the loopback HTTP peer (bodies beyond their limit, a peer
// that trickles, card sets without ids or with copies, numbers beyond any
// range, picture bombs, art times beyond 64 bits), files in the temporary
// data folder (corrupt and wrongly typed saves, a huge notes file), and
// names of 100 KB on the match screen. Each case ends with the last good
// data kept, within its bounds, and the log line that says what was refused.
// The data files are in tests/data/hostile/; pictures and large bodies are
// made here.

#include "core/base/json_io.h"
#include "core/base/save_manager.h"
#include "core/cards/database.h"
#include "core/cards/minion_card.h"
#include "core/cards/zone.h"
#include "core/match/match_manager.h"
#include "core/match/player_state.h"
#include "core/match_screen/game_manager.h"
#include "core/world.h"
#include "services/card_art.h"
#include "services/qt_http_client.h"
#include "support/loopback_http_server.h"
#include "support/test_world.h"
#include "ui/cards/minion_card_view.h"
#include "ui/effects/junkyard_frost_overlay.h"
#include "ui/match/card_tooltip.h"
#include "ui/text_fit.h"
#include "ui/match/combat_log.h"
#include "ui/match/playtest_notepad.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QtEndian>
#include <QtTest>
#include <limits>

namespace {

// Feeds broken, oversized and slow input through the program's own loading paths and checks what
// is kept, what is refused and what is logged. Server cases use Peer, which points a TestWorld at
// a loopback server through an environment variable: a test sets up routes, runs the start-up or
// an art sync, waits for its end and then reads the database, the art cache or the log. Disk cases
// write a file first and then let the save manager or the notepad load it. The remaining cases
// push extreme numbers and very long texts through cards, whole matches and widgets. Most limits
// are read from the classes under test, so those cases follow a changed limit.
QByteArray data_file(const QString& name)
{
    QFile f(QStringLiteral(OVN_SOURCE_DIR "/tests/data/hostile/") + name);
    // A file that cannot be opened gives empty bytes and no failure here, so a misspelt name shows
    // up later as a wrong result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray read_file(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write_file(const QString& path, const QByteArray& bytes)
{
    // The file's folder may not exist yet in a fresh data folder, and opening for writing does not
    // create it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // QVERIFY returns from this helper alone: the test is marked as failed, but the caller runs
    // on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray to_json(const QVariantMap& map)
{
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

// A valid PNG of one-bit grey pixels, made without ever holding its pixels:
// a small file whose header declares a picture as large as asked.
QByteArray png_of_size(int width, int height)
{
    // Computes the CRC-32 that PNG asks for, one bit at a time. The term 0u - (c & 1u) is all ones
    // when the low bit is set and zero otherwise, so it switches the xor without a branch.
    const auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xFFFFFFFFu;
        for (char ch : bytes) {
            // The cast matters where char is signed: a byte such as 0x89 would otherwise be
            // widened with ones and spoil the upper bits.
            c ^= quint8(ch);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    // PNG stores its numbers with the highest byte first, whatever the machine's own order.
    const auto be32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToBigEndian(v, b.data());
        return b;
    };
    // Lays out one PNG chunk: length, type, data, checksum. The length counts the data alone,
    // while the checksum covers type and data.
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray typed = QByteArray(type) + data;
        return be32(quint32(data.size())) + typed + be32(crc(typed));
    };
    QByteArray header = be32(quint32(width)) + be32(quint32(height));
    header += QByteArray("\x01\x00\x00\x00\x00", 5); // 1 bit, grey, deflate, no filter, no interlace
    // A row is one filter byte plus the pixels packed eight to a byte and rounded up: width 5600
    // gives 1 + 700 bytes, width 2049 gives 1 + 257. All zeros compress to very little, which
    // keeps the file small.
    const QByteArray rows(qsizetype(height) * (1 + (width + 7) / 8), '\0');
    const QByteArray zlib = qCompress(rows, 9).mid(4); // Qt's own length prefix off
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", {});
}

// A world with the services, its server pointed at the loopback peer.
struct Peer
{
    LoopbackHttpServer server;
    std::unique_ptr<TestWorld> t;

    // The order counts: the server must be running before its address can be read, and the
    // variable must be set before the world is built.
    Peer()
    {
        server.start();
        qputenv("OSTREVANE_SERVER_URL", server.base_url().toUtf8());
        t = std::make_unique<TestWorld>(3, true);
    }
    // The world goes first, while the server and the variable it was built with still exist.
    // Unsetting the variable keeps the address from leaking into the next test.
    ~Peer()
    {
        t.reset();
        qunsetenv("OSTREVANE_SERVER_URL");
    }
    World& w() { return t->w(); }
    QtHttpClient* http() { return t->services->http; }
    CardArt* art() { return t->services->card_art; }
    QString cache(const QString& name) const { return QDir(t->data_dir.path()).filePath("art_cache/" + name); }

    // The start-up: built-in cards, the live set, then the art sync.
    bool start()
    {
        t->services->start();
        // Returns false when 15 s pass without the art sync finishing, so callers wrap it in
        // QVERIFY.
        return QTest::qWaitFor([this] { return w().database->art_sync_done; }, 15000);
    }
    bool sync_art()
    {
        // The wait below ends as soon as _art_syncing is false. It therefore relies on start_sync
        // raising that flag before it returns.
        art()->start_sync();
        return QTest::qWaitFor([this] { return !art()->_art_syncing; }, 15000);
    }
    // Looks for each fragment anywhere in the log, in no particular order, and prints the whole
    // log when one is missing. A failure leaves this helper alone, not the calling test.
    void expect_lines(const QStringList& fragments)
    {
        for (const QString& f : fragments)
            QVERIFY2(w().log.contains(f), qPrintable(f + QStringLiteral("\n--- log:\n") + w().log.lines().join('\n')));
    }
};

// Counts the units in the built-in card file, so tests can tell that the built-in set is in use
// without a fixed number that new cards would break.
int builtin_units()
{
    const QVariantMap file = json_io::parse(read_file(QStringLiteral(OVN_SOURCE_DIR "/data/card_database.json")))
                                 .value.toMap();
    return int(file.value(QStringLiteral("units")).toList().size());
}

} // namespace

class TestHostile : public QObject
{
    Q_OBJECT
private slots:
    void request_limits_data();
    void request_limits();
    void live_card_sets_data();
    void live_card_sets();
    void live_set_during_a_match_waits_for_the_next();
    void oversized_numbers_are_bounded_data();
    void oversized_numbers_are_bounded();
    void stats_saturate_in_play();
    void matches_with_oversized_numbers_end();
    void picture_bombs_data();
    void picture_bombs();
    void art_memory_stays_within_its_budget();
    void manifest_times_and_ids_data();
    void manifest_times_and_ids();
    void corrupt_saves_each_keep_their_file();
    void save_fields_of_the_wrong_type_data();
    void save_fields_of_the_wrong_type();
    void frost_overlay_deleted_mid_fade_data();
    void frost_overlay_deleted_mid_fade();
    void notes_file_sizes_data();
    void notes_file_sizes();
    void long_names_on_the_match_screen();
    void upload_stays_bounded();
};

// ---- The HTTP client ------------------------------------------------------

void TestHostile::request_limits_data()
{
    QTest::addColumn<int>("body_size");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<int>("trickle_ms");
    QTest::addColumn<qint64>("max_bytes");
    QTest::addColumn<int>("deadline_ms");
    QTest::addColumn<QString>("refusal"); // "" : the reply comes whole

    // The body is exactly as long as its limit, so the limit itself is still allowed; the third
    // row goes one byte over and is refused.
    QTest::newRow("within its limits") << 4096 << false << 0 << qint64(4096) << 5000 << "";
    QTest::newRow("chunked within its limits") << 200000 << true << 0 << qint64(200000) << 5000 << "";
    QTest::newRow("declared beyond its limit") << 4097 << false << 0 << qint64(4096) << 5000
                                               << "body larger than 4096 bytes";
    // A chunked reply has no Content-Length, so its size cannot be refused up front. The client
    // has to count the bytes as they arrive.
    QTest::newRow("undeclared beyond its limit") << 300000 << true << 0 << qint64(100000) << 5000
                                                 << "body larger than 100000 bytes";
    // 1000 bytes are well within the size limit, so time is the one reason to refuse this reply.
    QTest::newRow("trickling past its deadline") << 1000 << false << 20 << qint64(4096) << 400
                                                 << "not finished within 400 ms";
}

void TestHostile::request_limits()
{
    QFETCH(int, body_size);
    QFETCH(bool, chunked);
    QFETCH(int, trickle_ms);
    QFETCH(qint64, max_bytes);
    QFETCH(int, deadline_ms);
    QFETCH(QString, refusal);
    Peer p;
    LoopbackHttpServer::Reply reply{200, QByteArray(body_size, 'x')};
    reply.chunked = chunked;
    reply.trickle_ms = trickle_ms;
    p.server.route("/blob", reply);
    // No reply sets a negative status, so -1 means that the callback has not run yet. A refusal
    // reports 0, which must not look like waiting.
    int status = -1;
    QByteArray body;
    p.http()->get_within(p.server.base_url() + "/blob", {}, {max_bytes, deadline_ms},
                         [&](int s, const QByteArray& b) {
                             status = s;
                             body = b;
                         });
    // The callback writes to local variables by reference, so the test has to wait for it here.
    // The 10 s are longer than any deadline in the table.
    QTRY_VERIFY_WITH_TIMEOUT(status >= 0, 10000);
    if (refusal.isEmpty()) {
        QCOMPARE(status, 200);
        QCOMPARE(body.size(), body_size);
    } else {
        // A refused reply reaches the caller as status 0 with an empty body. The part received
        // before the refusal is not handed on.
        QCOMPARE(status, 0);
        QVERIFY(body.isEmpty());
        p.expect_lines({QStringLiteral("[HTTP] Refused ") + p.server.base_url() + "/blob: " + refusal});
    }
}

// ---- The card set -----------------------------------------------------------

void TestHostile::live_card_sets_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("trickle_ms");
    QTest::addColumn<QStringList>("units");  // "id:name" in order; empty: the built-in set stays
    QTest::addColumn<QStringList>("spells"); // "id:name"
    QTest::addColumn<QStringList>("lines");

    // The reply itself succeeds, hence code 200 in the last line. It is the content that is
    // refused, because no unit is left after the records without an id are dropped.
    QTest::newRow("no record has a valid id")
        << data_file("cards_without_ids.json") << 0 << QStringList() << QStringList()
        << QStringList{"[Database] Dropped 5 units without a valid id", "[Database] Dropped 1 spells without a valid id",
                       "[Database] Refused a card set without any unit that has a valid id",
                       "[Database] Native server fetch failed (code 200), using embedded fallback"};
    QTest::newRow("some records lack a valid id")
        << data_file("cards_some_without_ids.json") << 0
        << QStringList{"rig_001:Scrap Hound", "rig_003:Bolt Runner"} << QStringList()
        << QStringList{"[Database] Dropped 2 units without a valid id", "[Database] Dropped 1 tokens without a valid id",
                       "[Database] Loaded LIVE data from server: 2 units, 0 spells, 1 tokens"};
    // The file repeats rig_001 twice and rig_002 once. Each id keeps the name of its first record,
    // so a later copy cannot replace a card.
    QTest::newRow("copies keep the first record")
        << data_file("cards_duplicate_ids.json") << 0 << QStringList{"rig_001:Scrap Hound", "rig_002:Bolt Runner"}
        << QStringList{"spell_001:Oil Can"}
        << QStringList{"[Database] Dropped 3 units with a duplicate id, keeping the first of each (rig_001, rig_001, rig_002)",
                       "[Database] Dropped 1 spells with a duplicate id"};
    // Just past the card set's limit; the bench measures a 100 MB one.
    const qint64 limit = HttpClient::Limits::card_set().max_body_bytes;
    // Spaces between the brackets keep this valid JSON with an empty list. With the 12 characters
    // around them the body ends 12 bytes past the limit, so its size is what gets it refused.
    QByteArray big = "{\"units\":[" + QByteArray(limit, ' ') + "]}";
    QTest::newRow("a body beyond the card set's limit")
        << big << 0 << QStringList() << QStringList()
        << QStringList{QStringLiteral("body larger than %1 bytes").arg(limit),
                       "[Database] Native server fetch failed (code 0), using embedded fallback"};
    // The 500 ms in the expected line is the deadline cap that the test sets on the client, not
    // the card set's own deadline.
    QTest::newRow("a trickling server")
        << data_file("cards_duplicate_ids.json") << 25 << QStringList() << QStringList()
        << QStringList{"not finished within 500 ms",
                       "[Database] Native server fetch failed (code 0), using embedded fallback"};
}

void TestHostile::live_card_sets()
{
    QFETCH(QByteArray, body);
    QFETCH(int, trickle_ms);
    QFETCH(QStringList, units);
    QFETCH(QStringList, spells);
    QFETCH(QStringList, lines);
    Peer p;
    LoopbackHttpServer::Reply reply{200, body};
    reply.trickle_ms = trickle_ms;
    p.server.route("/api/cards", reply);
    // Must be set before the start-up sends its requests. It keeps the trickling row short, and it
    // applies to every row.
    p.http()->deadline_cap_ms = 500;
    // Waits for the art sync, the last step of the start-up, so the card set has been accepted or
    // refused by now.
    QVERIFY(p.start());
    // Whatever the reply, the art sync follows it.
    QCOMPARE(p.server.count("/api/art-manifest"), 1);
    Database* db = p.w().database;
    // Lists the cards as id:name in stored order, so the comparison also notices a changed order
    // or a copy's name.
    const auto listed = [](const CardList& list) {
        QStringList out;
        for (const CardRecord& r : list)
            out << rec::id(r) + ':' + rec::name(r);
        return out;
    };
    // An empty units column means that the live set was refused. The unit count then shows that
    // the built-in cards stayed.
    if (units.isEmpty()) {
        QCOMPARE(int(db->all_cards.size()), builtin_units());
    } else {
        QCOMPARE(listed(db->all_cards), units);
        QCOMPARE(listed(db->all_spells), spells);
    }
    p.expect_lines(lines);
}

// A card set that arrives while a match screen is open must not change the cards under the running
// match. It is held back and applied when the next match is set up.
void TestHostile::live_set_during_a_match_waits_for_the_next()
{
    Peer p;
    p.server.route("/api/cards", 200, data_file("cards_duplicate_ids.json"));
    Database* db = p.w().database;
    {
        // The GameManager's lifetime is what marks a match as open. It has to exist before the
        // start-up fetches the cards, and the end of the block closes it.
        GameManager match(p.t->world); // a match screen is open
        QVERIFY(p.start());
        QCOMPARE(int(db->all_cards.size()), builtin_units());
        QVERIFY(db->has_pending_card_set());
        p.expect_lines({"[Database] Live card set arrived during a match: kept for the next match (2 units, 1 spells, 0 tokens)"});
    }
    // The next match is set up with it, and its pool holds its cards.
    p.w().match->initialize_game({{"num_ai", 1}});
    QVERIFY(!db->has_pending_card_set());
    QCOMPARE(int(db->all_cards.size()), 2);
    QVERIFY(p.w().match->card_pool.value("rig_001") > 0);
    QVERIFY(p.w().match->card_pool.value("rig_002") > 0);
    p.expect_lines({"[Database] Applied the live card set kept for this match: 2 units, 1 spells, 0 tokens"});
}

// ---- Numbers ---------------------------------------------------------------

void TestHostile::oversized_numbers_are_bounded_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("attack");
    QTest::addColumn<int>("health");
    QTest::addColumn<int>("tier");
    QTest::addColumn<int>("cost");
    // Shortens the rows below: numbers beyond the range are expected at plus or minus this bound,
    // not at zero or a default.
    const int m = rec::STAT_MAX;
    QTest::newRow("at the integer limit") << "rig_001" << m << m << 6 << 0;
    QTest::newRow("far beyond") << "rig_002" << m << m << 6 << 0;
    QTest::newRow("far below") << "rig_003" << -m << -m << 1 << 0;
    QTest::newRow("at the 64-bit limits") << "rig_004" << m << -m << 6 << 0;
    QTest::newRow("tier 0") << "rig_005" << 3 << 3 << 1 << 0;
    // Spell rows expect attack 0 and health 1, the same values that the test passes to get_int as
    // fallbacks.
    QTest::newRow("a spell's cost at the limit") << "spell_001" << 0 << 1 << 1 << rec::COST_MAX;
    // A cost below zero becomes 0, and tier 7 is pulled down to 6, the highest tier in this table.
    // The tier 0 row shows the lower end, which is raised to 1.
    QTest::newRow("a negative cost and tier 7") << "spell_002" << 0 << 1 << 6 << 0;
}

void TestHostile::oversized_numbers_are_bounded()
{
    QFETCH(QString, id);
    QFETCH(int, attack);
    QFETCH(int, health);
    QFETCH(int, tier);
    QFETCH(int, cost);
    Peer p;
    p.server.route("/api/cards", 200, data_file("cards_oversized_numbers.json"));
    QVERIFY(p.start());
    // An empty record would mean that the card was dropped. Numbers out of range must be corrected
    // and the card kept.
    const CardRecord r = p.w().database->get_card_by_id(id);
    QVERIFY(!r.isEmpty());
    // Stored in range: every reader, even one that reads the raw number, sees it.
    QCOMPARE(rec::get_int(r, "attack", 0), attack);
    QCOMPARE(rec::get_int(r, "health", 1), health);
    QCOMPARE(rec::tier(r), tier);
    QCOMPARE(rec::get_int(r, "cost", 0), cost);
    // Unit ids begin with rig_ in this file; spells have no minion to set up.
    if (id.startsWith("rig_")) {
        MinionCard unit;
        unit.setup_from_data(r);
        QCOMPARE(unit.current_attack, attack);
        // The record may hold a health far below zero, but a unit made from it starts with at
        // least 1.
        QCOMPARE(unit.current_health, std::max(1, health));
    }
}

// Adds extreme amounts again and again and expects the stats to stop at their bound. Plain int
// addition would overflow, which C++ leaves undefined.
void TestHostile::stats_saturate_in_play()
{
    TestWorld t;
    Zone board(ZoneKind::Display);
    auto* unit = new MinionCard;
    board.insert(unit);
    unit->setup_from_data({{"id", "rig_001"}, {"name", "Grower"}, {"attack", rec::STAT_MAX}, {"health", 5}});
    for (int i = 0; i < 40; ++i) {
        unit->buff(rec::STAT_MAX, std::numeric_limits<int>::max());
        // Temporary and lasting buffs are mixed, with the extreme value in attack once and in
        // health once, so both stats meet it.
        unit->temp_buff(std::numeric_limits<int>::max(), rec::STAT_MAX);
    }
    QCOMPARE(unit->current_attack, rec::STAT_MAX);
    QCOMPARE(unit->base_attack, rec::STAT_MAX);
    QCOMPARE(unit->current_health, rec::STAT_MAX);
    // The smallest int has no positive counterpart, so code that negated it would overflow. From
    // the upper bound the attack has to go down to the lower one and stay there.
    for (int i = 0; i < 40; ++i)
        unit->buff(std::numeric_limits<int>::min(), 0);
    QCOMPARE(unit->current_attack, -rec::STAT_MAX);
    // Damage stops at 0: 5 or a million health against the largest int both end there, never
    // below.
    unit->take_damage(std::numeric_limits<int>::max());
    QCOMPARE(unit->current_health, 0);
}

void TestHostile::matches_with_oversized_numbers_end()
{
    // The game's own cards with every number far beyond its range: whole
    // AI matches run their buffs, sums and scores on them to the end (the
    // sanitizer build reports any overflow on the way).
    TestWorld t(77);
    World& w = t.w();
    w.log.set_capture(false);
    QVariantMap file = json_io::parse(read_file(QStringLiteral(OVN_SOURCE_DIR "/data/card_database.json"))).value.toMap();
    for (const QString& list : {QStringLiteral("units"), QStringLiteral("tokens"), QStringLiteral("spells")}) {
        QVariantList out;
        int i = 0;
        for (const QVariant& v : file.value(list).toList()) {
            QVariantMap r = v.toMap();
            // Even and odd records get different extremes: a double beyond every integer type
            // beside the int limit for attack, the 64-bit limit beside 1e18 for health. Both kinds
            // meet in the same match.
            const bool beyond = i++ % 2 == 0;
            r.insert("attack", beyond ? QVariant(1e300) : QVariant(qint64(std::numeric_limits<int>::max())));
            r.insert("health", beyond ? QVariant(std::numeric_limits<qint64>::max()) : QVariant(1e18));
            r.insert("cost", QVariant(qint64(std::numeric_limits<int>::max())));
            out.append(r);
        }
        file.insert(list, out);
    }
    w.database->store(file);
    MatchManager& m = *w.match;
    for (int match = 0; match < 6; ++match) {
        // A fixed seed for each match (500 to 505) makes a failing match repeatable by its number.
        w.rng.seed(quint64(500 + match));
        m.initialize_game({});
        int rounds = 0;
        while (!m.is_game_over()) {
            // Without this bound a match in which nobody can be beaten would hang the test instead
            // of failing it.
            QVERIFY2(++rounds <= 100, qPrintable(QStringLiteral("match %1 does not end").arg(match)));
            m.start_round();
            fight_round_with_passive_human(m);
            for (const PlayerPtr& pl : m.players)
                for (const CardRecord& r : pl->board) {
                    // The check allows twice the stat bound for a number on a stored board, and
                    // still catches a value that grows from round to round or has wrapped.
                    QVERIFY(std::abs(rec::get_int(r, "attack", 0)) <= 2 * rec::STAT_MAX);
                    QVERIFY(std::abs(rec::get_int(r, "health", 0)) <= 2 * rec::STAT_MAX);
                }
        }
    }
}

// ---- Card art ----------------------------------------------------------------

void TestHostile::picture_bombs_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("from_disk"); // already in the cache from an earlier run
    QTest::addColumn<QSize>("in_memory"); // invalid: refused, not in memory
    QTest::addColumn<QString>("line");

    // 5600 × 5600 is over 31 million pixels, which the file declares in its header while staying
    // small itself. The refusal has to come from the declared size, not from the length of the
    // body.
    const QByteArray bomb = png_of_size(5600, 5600);
    QTest::newRow("a download declaring 5600x5600")
        << bomb << false << QSize() << "[ART-SYNC] REFUSED rig_001: the picture declares 5600x5600 pixels";
    // One column more than 2048 × 2048, so 2048 pixels over that square.
    QTest::newRow("just past the pixel limit")
        << png_of_size(2049, 2048) << false << QSize() << "[ART-SYNC] REFUSED rig_001: the picture declares 2049x2048";
    QTest::newRow("a cached file declaring 5600x5600")
        << bomb << true << QSize() << "[ART-SYNC] REFUSED rig_001: the picture declares 5600x5600 pixels";
    // The longer side is brought to ART_DECODE_SIDE and the shape is kept, so a 2:1 picture comes
    // out half as high as it is wide.
    QTest::newRow("a large picture is decoded at the face's size")
        << png_of_size(2048, 1024) << false << QSize(CardArt::ART_DECODE_SIDE, CardArt::ART_DECODE_SIDE / 2)
        << "[ART-SYNC] cached rig_001";
    // A small valid picture followed by zeros: its declared size is harmless, so the download
    // limit is what stops it.
    QByteArray heavy = png_of_size(64, 64);
    heavy += QByteArray(HttpClient::Limits::picture().max_body_bytes, '\0');
    QTest::newRow("a body beyond the picture's limit")
        << heavy << false << QSize() << "[ART-SYNC] FETCH FAIL rig_001: result=1 code=0";
}

void TestHostile::picture_bombs()
{
    QFETCH(QByteArray, picture);
    QFETCH(bool, from_disk);
    QFETCH(QSize, in_memory);
    QFETCH(QString, line);
    Peer p;
    // Loads the built-in cards without the start-up, so that no sync runs before the routes and
    // the cache files are in place.
    p.w().database->load_builtin(QStringLiteral(OVN_SOURCE_DIR "/data/card_database.json"));
    p.server.route("/api/art-manifest", 200, to_json({{"manifest", QVariantMap{{"rig_001", 5}}}, {"hash", "h1"}}));
    p.server.route("/art/rig_001.png", LoopbackHttpServer::Reply{200, picture, "image/png"});
    if (from_disk) {
        write_file(p.cache("rig_001.png"), picture);
        // Time and hash equal those in the server's manifest, so the cached file counts as current
        // and is the copy that gets checked.
        write_file(p.cache("manifest.json"), to_json({{"rig_001", 5}, {"_hash", "h1"}}));
        // Has to come after both files are written; the sync compares against the manifest read
        // here.
        p.art()->read_local_manifest();
    }
    QVERIFY(p.sync_art());
    p.expect_lines({line});
    if (in_memory.isValid()) {
        QVERIFY(p.art()->has_synced_art("rig_001"));
        // The size is checked as held in memory, which shows that the large picture is not kept at
        // full size.
        QCOMPARE(p.art()->get_card_art_texture("rig_001").size(), in_memory);
    } else {
        QVERIFY(!p.art()->has_synced_art("rig_001"));
        // The card shows its painted art instead.
        QCOMPARE(p.art()->get_card_art_texture("rig_001").width(), CardArt::BUILTIN_ART_SIZE);
    }
}

void TestHostile::art_memory_stays_within_its_budget()
{
    Peer p;
    CardArt* art = p.art();
    // Room for three of the pictures, decoded at the face's size.
    const QByteArray picture = png_of_size(1024, 1024);
    // Measures one decoded picture instead of assuming its bytes, so the budget below fits three
    // whatever pixel format the decoder picks.
    const qint64 one = CardArt::decode_bounded(picture, {"png"}, CardArt::ART_DECODE_SIDE).sizeInBytes();
    QVERIFY(one > 0);
    art->_art_textures.set_budget(3 * one);
    QVariantMap manifest;
    for (int i = 1; i <= 8; ++i) {
        const QString id = QStringLiteral("rig_%1").arg(i, 3, 10, QLatin1Char('0'));
        manifest.insert(id, 5);
        p.server.route(("/art/" + id + ".png").toUtf8(), LoopbackHttpServer::Reply{200, picture, "image/png"});
    }
    p.server.route("/api/art-manifest", 200, to_json({{"manifest", manifest}, {"hash", "h1"}}));
    QVERIFY(p.sync_art());
    // Checked in bytes as well as in pieces: eight pictures were fetched, and the budget has room
    // for three.
    QVERIFY(art->_art_textures.bytes() <= 3 * one);
    QCOMPARE(art->_art_textures.size(), 3);
    // The least recently used went first; asking again brings one back
    // from the disk cache, and the oldest of the rest goes.
    QStringList kept = art->_art_textures.keys();
    // The cache's key order is no part of the rule, so the ids are sorted before they are
    // compared.
    kept.sort();
    QCOMPARE(kept, (QStringList{"rig_006", "rig_007", "rig_008"}));
    // This use makes rig_006 the newest and rig_007 the oldest. When rig_001 comes back, rig_007
    // has to go, which leaves 001, 006 and 008.
    art->get_card_art_texture("rig_006");
    QVERIFY(!art->get_card_art_texture("rig_001").isNull());
    kept = art->_art_textures.keys();
    kept.sort();
    QCOMPARE(kept, (QStringList{"rig_001", "rig_006", "rig_008"}));
}

void TestHostile::manifest_times_and_ids_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<qint64>("time");
    // Doubles just below 2^63 are 1024 apart, so this is 2^63 − 1024. Converting a larger double
    // to a 64-bit integer would be undefined.
    const qint64 limit = 9223372036854774784LL; // the largest double below 2^63
    QTest::newRow("1e300") << "rig_001" << true << limit;
    QTest::newRow("-1e300") << "rig_002" << true << -limit;
    QTest::newRow("9.3e18, just past 2^63") << "rig_003" << true << limit;
    // A time that is no number is read as 0 and the entry is kept, unlike an entry with a bad id.
    QTest::newRow("a text") << "rig_004" << true << qint64(0);
    QTest::newRow("2^64 - 1") << "rig_005" << true << limit;
    QTest::newRow("an id with a line feed") << "rig_006\n" << false << qint64(0);
    // Ids become file names in the art cache, so one with a path in it could write outside that
    // folder. Such entries are skipped.
    QTest::newRow("an id with a path") << "../rig_007" << false << qint64(0);
}

void TestHostile::manifest_times_and_ids()
{
    QFETCH(QString, id);
    QFETCH(bool, taken);
    QFETCH(qint64, time);
    Peer p;
    // One manifest holds the entries of all rows, so each row also shows that the odd neighbours
    // did not stop the sync.
    p.server.route("/api/art-manifest", 200, data_file("manifest_hostile.json"));
    for (int i = 1; i <= 5; ++i)
        p.server.route(QStringLiteral("/art/rig_%1.png").arg(i, 3, 10, QLatin1Char('0')).toUtf8(),
                       LoopbackHttpServer::Reply{200, png_of_size(8, 8), "image/png"});
    QVERIFY(p.sync_art());
    if (!taken) {
        QVERIFY(!p.art()->_art_manifest.contains(id));
        p.expect_lines({"[ART-SYNC] Skipping invalid card id in manifest"});
        // Goes through the files that the sync left in the cache folder: pictures and the manifest
        // are the two kinds expected there.
        for (const QString& name : QDir(p.cache(QString())).entryList(QDir::Files))
            QVERIFY2(name.endsWith(".png") || name == "manifest.json", qPrintable(name));
    } else {
        // The fallback -1 tells a missing entry from a stored 0, which the text row expects.
        QCOMPARE(p.art()->_art_manifest.value(id, -1), time);
    }
}

// ---- The save file -------------------------------------------------------------

void TestHostile::corrupt_saves_each_keep_their_file()
{
    TestWorld t;
    SaveManager& s = *t.w().save;
    const QByteArray first = data_file("save_corrupt.json");
    const QByteArray second = data_file("save_corrupt_second.json");
    write_file(s.file_path(), first);
    // Loading meets the first unreadable file; by the end of the save that follows, it must have
    // been set aside and a fresh file must stand in its place.
    s.load_game();
    s.record_run_result(false, 2); // writes a fresh file
    // Overwrites the fresh save with other broken content, so the second rescue finds the first
    // name already taken.
    write_file(s.file_path(), second);
    s.load_game();
    s.record_run_result(false, 2);
    // Both unreadable files are kept, each under its own name.
    QDir dir(QFileInfo(s.file_path()).absolutePath());
    // Sorted by name, the plain .corrupt comes first because the other name continues it. So
    // aside.at(1) is the second file.
    const QStringList aside = dir.entryList({"save_data.json.corrupt*"}, QDir::Files, QDir::Name);
    QCOMPARE(aside.size(), 2);
    QCOMPARE(read_file(dir.filePath("save_data.json.corrupt")), first);
    QCOMPARE(read_file(dir.filePath(aside.at(1))), second);
    QVERIFY(t.w().log.contains("[Save] Kept the corrupt save file as " + aside.at(1)));
}

void TestHostile::save_fields_of_the_wrong_type_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("won");
    QTest::addColumn<int>("wins");
    QTest::addColumn<int>("losses");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("highest");
    QTest::addColumn<bool>("backed_up");
    const int max = std::numeric_limits<int>::max();
    // The win counter has the wrong type and starts from 0, giving 2. The losses and runs are
    // readable and go on from 4 and 16, giving 6 and 20.
    QTest::newRow("wrong types read as defaults") << data_file("save_wrong_types.json") << true << 2 << 6 << 20 << 5
                                                  << true;
    // Adding to a counter at the largest int would overflow. These stay where they are, and since
    // the types are right, no backup is made.
    QTest::newRow("counters at their limit stay there") << data_file("save_counters_at_limit.json") << true << max
                                                        << max << max << 5 << false;
}

void TestHostile::save_fields_of_the_wrong_type()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, won);
    QFETCH(int, wins);
    QFETCH(int, losses);
    QFETCH(int, runs);
    QFETCH(int, highest);
    QFETCH(bool, backed_up);
    TestWorld t;
    SaveManager& s = *t.w().save;
    write_file(s.file_path(), file);
    s.load_game();
    // Volumes are part of the settings. Where that field has the wrong type, the volume reads as
    // full.
    QCOMPARE(s.volume("master_volume"), 1.0);
    // Four results are recorded, so four saves follow the load. A backup taken at a later save
    // would hold the corrected file instead of the original.
    s.record_run_result(won, 5);
    s.record_run_result(won, 5);
    s.record_run_result(!won, 5);
    s.record_run_result(!won, 5);
    // Two wins and two losses on top of what the file held (read as its
    // default when of the wrong type, held at the limit when there).
    QCOMPARE(s.stat("total_wins"), wins);
    QCOMPARE(s.stat("total_losses"), losses);
    QCOMPARE(s.stat("total_runs"), runs);
    QCOMPARE(s.stat("highest_round"), highest);
    const QString backup = s.file_path() + ".backup";
    QCOMPARE(QFile::exists(backup), backed_up);
    if (backed_up) {
        QCOMPARE(read_file(backup), file); // as it was, before the first save
        // The names are listed in alphabetical order on one line, so the check finds them as one
        // piece of text.
        QVERIFY(t.w().log.contains("[Save] Fields of the wrong type read as their defaults: highest_round, settings, "
                                   "total_wins, unlocked_cosmetics"));
        // Only the first save backs up.
        QDir dir(QFileInfo(s.file_path()).absolutePath());
        QCOMPARE(dir.entryList({"save_data.json.backup*"}, QDir::Files).size(), 1);
    }
}

// ---- Widgets -------------------------------------------------------------------

void TestHostile::frost_overlay_deleted_mid_fade_data()
{
    QTest::addColumn<bool>("remove");
    QTest::addColumn<int>("wait_ms");
    // The three rows delete the overlay at different moments: during the first fade, during the
    // second, and after that one has had time to end.
    QTest::newRow("while fading in") << false << 0;
    QTest::newRow("while fading out") << true << 0;
    QTest::newRow("after fading out") << true << 500;
}

void TestHostile::frost_overlay_deleted_mid_fade()
{
    QFETCH(bool, remove);
    QFETCH(int, wait_ms);
    auto host = std::make_unique<QWidget>();
    host->resize(200, 280);
    // The host owns the overlay as its parent. A QPointer turns null when its object is destroyed,
    // so it can still be asked after the host is gone.
    QPointer<JunkyardFrostOverlay> overlay = new JunkyardFrostOverlay(host.get());
    overlay->resize(host->size());
    host->show();
    overlay->apply();
    // Animations need a running event loop. 50 ms let the fade begin, so that the deletion comes
    // while it is under way.
    QTest::qWait(50);
    if (remove)
        overlay->remove();
    QTest::qWait(wait_ms);
    // The fades go with the overlay, reaching none of its members.
    host.reset();
    QVERIFY(overlay.isNull());
}

void TestHostile::notes_file_sizes_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("whole");
    QTest::newRow("a page of notes") << qint64(4000) << true;
    // The limit itself is included: a file of exactly this size is loaded whole.
    QTest::newRow("right at the limit") << PlaytestNotepad::MAX_LOAD_BYTES << true;
    QTest::newRow("20 MB") << qint64(20) * 1024 * 1024 << false;
}

void TestHostile::notes_file_sizes()
{
    QFETCH(qint64, size);
    QFETCH(bool, whole);
    TestWorld t(5, true);
    QByteArray notes;
    notes.reserve(size);
    // The dash takes three bytes in UTF-8, so bytes and characters differ and a cut by bytes could
    // land inside a character.
    const QByteArray line = QStringLiteral("[Scrap Hound] - feels strong \u2014 round 4\n").toUtf8();
    while (notes.size() + line.size() <= size)
        notes += line;
    // Less than a line is missing at this point; the filler brings the file to the exact byte
    // count of the row.
    notes += QByteArray(size - notes.size(), 'x');
    // Written before the notepad exists, because the notepad loads its draft while it is being
    // built.
    write_file(PlaytestNotepad::SAVE_PATH(), notes);
    QWidget host;
    host.resize(1280, 720);
    auto* pad = new PlaytestNotepad(t.world, &host);
    const QString shown = pad->notes_edit()->toPlainText();
    if (whole) {
        QCOMPARE(shown.toUtf8(), notes);
        QCOMPARE(pad->status_text(), QStringLiteral("Loaded draft"));
        return;
    }
    // Its beginning, up to the last whole line within the limit.
    QVERIFY(shown.toUtf8().size() <= PlaytestNotepad::MAX_LOAD_BYTES);
    // Ending on a line break shows that the cut was moved back to a whole line. The size check
    // keeps an empty result from passing.
    QVERIFY(shown.size() > 0 && shown.endsWith('\n'));
    // Compared as bytes, so a character broken at the cut would make this fail.
    QVERIFY(notes.startsWith(shown.toUtf8()));
    QCOMPARE(pad->status_text(), QStringLiteral("Notes file too large (20.0 MB): loaded its first 256 KB"));
    QVERIFY(t.w().log.contains(QStringLiteral("[Notepad] Notes file of %1 bytes is larger than %2")
                                   .arg(size)
                                   .arg(PlaytestNotepad::MAX_LOAD_BYTES)));
    // The whole file is kept aside, so no save writes the shortened notes over it.
    QVERIFY(!QFile::exists(PlaytestNotepad::SAVE_PATH()));
    QDir dir(QFileInfo(PlaytestNotepad::SAVE_PATH()).absolutePath());
    const QStringList aside = dir.entryList({"playtest_notes.txt.too-large-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    // The full size shows that the file was set aside as it was and not in its shortened form.
    QCOMPARE(QFileInfo(dir.filePath(aside.first())).size(), size);
}

void TestHostile::long_names_on_the_match_screen()
{
    // The long-name card set, its names stretched to 100 KB.
    TestWorld t;
    QVariantMap file = json_io::parse(data_file("cards_long_names.json")).value.toMap();
    QVariantList units;
    for (const QVariant& v : file.value("units").toList()) {
        QVariantMap r = v.toMap();
        // The original name stays at the front, so the checks below can still recognise the start
        // of the card's name.
        r.insert("name", r.value("name").toString() + QString(100 * 1024, QLatin1Char('n')));
        units.append(r);
    }
    file.insert("units", units);
    t.w().database->store(file);
    const CardRecord record = t.w().database->get_card_by_id("rig_001");

    // The card face keeps what its band can show.
    Zone zone(ZoneKind::Display);
    auto* card = new MinionCard;
    zone.insert(card);
    card->setup_from_data(record);
    MinionCardView face(card);
    // The face holds a short piece of the name, in capitals, so painting the card does not have to
    // lay out 100 KB of text.
    QVERIFY(face.face().name_text.size() <= 64);
    QVERIFY(face.face().name_text.startsWith("SCRAP HOUND"));
    QVERIFY(!face.grab().isNull());

    // The tooltip's name fits its label.
    CardTooltip tip;
    tooltip::Content content;
    content.valid = true;
    content.name = card->card_name;
    content.ability = QString(100 * 1024, QLatin1Char('a'));
    tip.set_content(content);
    // The ability text is cut to the exact bound, while the name is fitted by its width and ends
    // in an ellipsis (0x2026).
    QCOMPARE(tip.findChild<QLabel*>(QStringLiteral("TooltipAbility"))->text().size(), text_fit::CARD_TEXT_CHARS);
    QVERIFY(tip.name_label()->text().size() < 200);
    QVERIFY(tip.name_label()->text().endsWith(QChar(0x2026)));
    // At most two lines, none wider than the label (the name is one long word).
    const QStringList name_lines = tip.name_label()->text().split(QLatin1Char('\n'));
    QVERIFY(name_lines.size() <= 2);
    // Measured with the label's own font; widths from another font would say nothing about whether
    // the lines fit.
    const QFontMetricsF name_metrics(tip.name_label()->font());
    for (const QString& l : name_lines)
        QVERIFY2(name_metrics.horizontalAdvance(l) <= tip.width() - 24, qPrintable(l));

    // The log shows its last lines, each cut short; the plain copy keeps
    // every line, each within its bound.
    QWidget screen;
    screen.resize(1600, 900);
    CombatLog log(t.world, &screen);
    // The log has to be open and on its log tab, so that the lines really go into the shown
    // document.
    log.set_collapsed(false);
    log.show_log_tab();
    const int lines = CombatLog::MAX_SHOWN_LINES + 100;
    // Both places marked %1 take the name, so a single line is over 200 KB. The 100 lines beyond
    // the shown limit force old ones out.
    for (int i = 0; i < lines; ++i)
        ovn::line(QStringLiteral("[Combat] %1 attacks %1").arg(card->card_name), ovn::Channel::Log);
    const QTextDocument* doc = log.log_area()->document();
    QVERIFY(doc->blockCount() <= CombatLog::MAX_SHOWN_LINES);
    // Walks every shown block. The 10 extra characters leave room beyond the cut itself.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        QVERIFY(b.text().size() <= CombatLog::MAX_SHOWN_CHARS + 10);
    const QStringList plain = log.plain_log().split('\n', Qt::SkipEmptyParts);
    // The shown document drops old lines, but the plain copy has to keep all of them.
    QCOMPARE(plain.size(), lines + 1); // and the waiting line
    for (const QString& l : plain)
        QVERIFY(l.size() <= CombatLogModel::MAX_PLAIN_LINE_CHARS + 10);
}

void TestHostile::upload_stays_bounded()
{
    TestWorld t;
    QWidget screen;
    CombatLog log(t.world, &screen);
    const QString text = QStringLiteral("[Combat] ") + QString(2000, QLatin1Char('n'));
    // With every line held at its longest, the quotient is about the number that fills the log.
    // The 10 more push it past the limit.
    const int to_fill = int(CombatLogModel::MAX_PLAIN_LOG_CHARS / CombatLogModel::MAX_PLAIN_LINE_CHARS) + 10;
    for (int i = 0; i < to_fill; ++i)
        ovn::line(text, ovn::Channel::Log);
    // The 100 characters on top leave room for the closing notice, which is added when the limit
    // is reached.
    QVERIFY(log.plain_log().size() <= CombatLogModel::MAX_PLAIN_LOG_CHARS + 100);
    QVERIFY(log.plain_log().endsWith(" [Log] The log reached its size limit; later lines are not kept\n"));
    QVERIFY(t.w().log.contains("[Log] The combat log reached"));
    const qsizetype full = log.plain_log().size();
    ovn::line(QStringLiteral("[Combat] one more"), ovn::Channel::Log);
    // After the notice the copy is closed: neither the new line nor a second notice may be added,
    // so the size stays exactly the same.
    QCOMPARE(log.plain_log().size(), full);
}

// Several tests here build widgets, which need a QApplication. QTEST_MAIN provides one when Qt
// Widgets is in use; the guiless form would not.
QTEST_MAIN(TestHostile)
#include "test_hostile.moc"
