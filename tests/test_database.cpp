// The card catalogue: the built-in file and its messages, the live card set
// from a loopback server, the browser build's sandbox set through a page
// bridge double, and every look-up and filter.

#include "core/cards/database.h"
#include "core/base/json_io.h"
#include "core/base/paths.h"
#include "core/ports.h"
#include "support/fake_page.h"
#include "support/loopback_http_server.h"
#include "support/test_world.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {
QByteArray to_json(const QVariantMap& m) { return QJsonDocument(QJsonObject::fromVariantMap(m)).toJson(); }

// Writes bytes to name inside dir and returns the full path. QFile creates the file but not its
// folders, so a name with a subfolder needs that folder made beforehand. The file is closed when f
// goes out of scope, before the caller can use the path.
QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Each unit is given as id, faction and tier. Two units share tier 3 in different factions and
// Rigs has two tiers, so a filter that ignores either property returns a wrong list. The tests
// below rely on the totals: 4 units, 2 spells, 1 token.
const QVariantMap kBuiltIn = make_card_file({{"feral_001", "The Pack", 1},
                                             {"rig_001", "Rigs", 2},
                                             {"rig_007", "Rigs", 3},
                                             {"bloom_004", "The Grove", 3}},
                                            {"spell_001", "spell_005"}, {"token_001"});
} // namespace

// The tests fill a Database in three ways: from a file, from a server reply or by calling store()
// directly, and then ask it for cards. The loading tests check the log line, the number of cards
// kept and art_sync_requested, which is emitted whether the fetch worked or not and so marks the
// end of loading. The others check that look-ups, filters and kept lists answer from the catalogue
// stored last, while records already handed out stay as they were.
class TestDatabase : public QObject
{
    Q_OBJECT
private slots:
    void builtin_file_messages_data();
    void builtin_file_messages();
    void live_set_outcomes_data();
    void live_set_outcomes();
    void browser_sandbox_data();
    void browser_sandbox();
    void lookups_and_filters();
    void tier_lists_follow_store_data();
    void tier_lists_follow_store();
    void decorative_keys_data();
    void decorative_keys();
    void art_crop();
    void readers_hold_their_copies();
};

void TestDatabase::builtin_file_messages_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("units");
    QTest::newRow("loaded") << to_json(kBuiltIn) << "[Database] Loaded from embedded: 4 units, 2 spells, 1 tokens" << 4;
    QTest::newRow("missing") << QByteArray() << "Could not find card_database.json!" << 0;
    QTest::newRow("parse error on line 3") << QByteArray("{\n\"units\": [\n{\"id\": }\n]}")
                                           << "JSON Parse Error at line 3: " << 0;
    // Arrays absent from the file count as empty; the one unit still loads.
    QTest::newRow("missing arrays load empty") << QByteArray("{\"units\": [{\"id\":\"rig_001\",\"name\":\"R\"}]}")
                                               << "[Database] Loaded from embedded: 1 units, 0 spells, 0 tokens" << 1;
}

void TestDatabase::builtin_file_messages()
{
    TestWorld t;
    QFETCH(QByteArray, content);
    QFETCH(QString, line);
    // Nothing ever writes none.json, so an empty content column gives a path to a file that
    // doesn't exist.
    const QString path = content.isEmpty() ? t.data_dir.filePath("none.json")
                                           : write_file(t.data_dir, "cards.json", content);
    t.w().database->load_builtin(path);
    QVERIFY2(t.w().log.contains(line), qPrintable(t.w().log.lines().join('\n')));
    // QTEST fetches the "units" column itself. The cast is needed because the column is an int and
    // the comparison wants the same type on both sides.
    QTEST(int(t.w().database->all_cards.size()), "units");
}

void TestDatabase::live_set_outcomes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("artifacts");
    const QVariantMap live{{"units", QVariantList{QVariantMap{{"id", "volt_001"}, {"name", "Almost Right"}}}}};
    // The built-in set in this test has one artifact. Its drop to 0 shows that a live set replaces
    // the whole catalogue instead of being merged into it, while the fallback rows keep 4 units
    // and 1 artifact.
    QTest::newRow("live set replaces, no artifacts key empties them")
        << 200 << to_json(live) << "[Database] Loaded LIVE data from server: 1 units, 0 spells, 0 tokens" << 1 << 0;
    QTest::newRow("404 keeps built-in") << 404 << QByteArray("{}")
                                        << "[Database] Native server fetch failed (code 404), using embedded fallback"
                                        << 4 << 1;
    // Status 200 isn't enough to replace the cards: the body must also be an object with units,
    // otherwise an error message would empty the catalogue.
    QTest::newRow("200 without units keeps built-in")
        << 200 << QByteArray("{\"error\":\"maintenance\"}")
        << "[Database] Native server fetch failed (code 200), using embedded fallback" << 4 << 1;
    QTest::newRow("200 unparsable keeps built-in")
        << 200 << QByteArray("<html>") << "[Database] Native server fetch failed (code 200), using embedded fallback"
        << 4 << 1;
    // This body is valid JSON but has an array at the top, so it gets past the parser and must be
    // refused afterwards.
    QTest::newRow("top level array keeps built-in")
        << 200 << QByteArray("[1,2]") << "[Database] Native server fetch failed (code 200), using embedded fallback"
        << 4 << 1;
}

void TestDatabase::live_set_outcomes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    LoopbackHttpServer server;
    QVERIFY(server.start());
    server.route("/api/cards", status, body);
    // The address is set before the world is built, so nothing in it can read an older value, and
    // removed at the end so that the next test doesn't inherit it.
    qputenv("OSTREVANE_SERVER_URL", server.base_url().toUtf8());

    TestWorld t(1, true);
    // kBuiltIn is shared by the tests, so the artifact goes into a copy.
    QVariantMap builtin = kBuiltIn;
    builtin.insert("artifacts", QVariantList{QVariantMap{{"id", "art_011"}, {"name", "Compost Heap"}}});
    // The built-in file comes from a pack mounted over the program's data.
    QDir(t.data_dir.path()).mkpath("pack/data");
    write_file(t.data_dir, "pack/data/card_database.json", to_json(builtin));
    // The root is static and outlives this world. It is set just before start() and cleared right
    // after it, which is enough because the built-in file is read before start() returns.
    Paths::set_hotfix_root(t.data_dir.filePath("pack"));
    // The spy must exist before start(), or an early signal would be missed.
    QSignalSpy sync(t.w().database, &Database::art_sync_requested);
    t.w().database->start();
    Paths::set_hotfix_root(QString());
    QVERIFY(t.w().log.contains("[Database] Loaded from embedded: 4 units, 2 spells, 1 tokens"));
    QVERIFY(t.w().log.contains("[Database] Fetching live card data from server (native/async)..."));
    // The reply arrives through the event loop, which this wait keeps running. The checks below
    // come after it because only then has the live set been taken or the fallback settled.
    QTRY_COMPARE(sync.count(), 1);
    QFETCH(QString, line);
    QVERIFY2(t.w().log.contains(line), qPrintable(t.w().log.lines().join('\n')));
    QTEST(int(t.w().database->all_cards.size()), "units");
    QTEST(int(t.w().database->all_artifacts.size()), "artifacts");
    // A failed reply leads to the fallback, not to a second request.
    QCOMPARE(server.count("/api/cards"), 1);
    qunsetenv("OSTREVANE_SERVER_URL");
}

void TestDatabase::browser_sandbox_data()
{
    QTest::addColumn<QString>("sandbox");
    QTest::addColumn<int>("sandbox_status");
    QTest::addColumn<int>("live_status");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("loaded_id");
    QTest::newRow("sandbox set loads") << "abc123" << 200 << 200 << "abc123" << "amp_009";
    // The failed sandbox leaves no session id, so the game doesn't take the live cards for sandbox
    // ones.
    QTest::newRow("sandbox fails, live loads") << "abc123" << 500 << 200 << "" << "volt_001";
    // Neither source delivers, so a card from the built-in set must still be found.
    QTest::newRow("no sandbox, live fails") << "" << 0 << 503 << "" << "feral_001";
    // The page double has a good reply ready even for this id. That volt_001 loads instead of
    // amp_009 shows the id was turned down before any request, not that the request failed.
    QTest::newRow("hostile sandbox id is not sent") << "../../admin" << 200 << 200 << "" << "volt_001";
}

void TestDatabase::browser_sandbox()
{
    TestWorld t;
    FakePage page;
    QFETCH(QString, sandbox);
    QFETCH(int, sandbox_status);
    QFETCH(int, live_status);
    page.sandbox = sandbox;
    const QVariantMap sandbox_set{{"units", QVariantList{QVariantMap{{"id", "amp_009"}, {"name", "S"}}}}};
    const QVariantMap live_set{{"units", QVariantList{QVariantMap{{"id", "volt_001"}, {"name", "L"}}}}};
    page.replies.insert("/api/sandbox/cards/" + sandbox, {sandbox_status, QJsonDocument(QJsonObject::fromVariantMap(sandbox_set)).toJson()});
    page.replies.insert("/api/cards", {live_status, QJsonDocument(QJsonObject::fromVariantMap(live_set)).toJson()});
    t.w().page = &page;
    // The built-in cards are stored by hand first, so there is something to fall back on when both
    // replies fail.
    t.w().database->store(kBuiltIn);
    QSignalSpy sync(t.w().database, &Database::art_sync_requested);
    t.w().database->start();
    // The world has only a plain pointer to the page, which is destroyed before it, so the pointer
    // is cleared once start() has used it.
    t.w().page = nullptr;
    // A plain compare is enough here, unlike the loopback test: the page double answers at once,
    // so loading is over when start() returns.
    QCOMPARE(sync.count(), 1);
    QTEST(t.w().database->sandbox_session_id, "session");
    QFETCH(QString, loaded_id);
    QVERIFY(!t.w().database->get_card_by_id(loaded_id).isEmpty());
    // The scripts handed to the page are searched as well, since an id could reach one of them and
    // still end in the right cards.
    for (const QString& s : page.scripts)
        QVERIFY(!s.contains(QStringLiteral("../")));
}

void TestDatabase::lookups_and_filters()
{
    TestWorld t;
    QVariantMap data = kBuiltIn;
    QVariantList units = data.value("units").toList();
    units.append(QVariantMap{{"id", "neutral_002"}, {"name", "No Faction"}, {"tier", 3}}); // faction missing
    data.insert("units", units);
    QVariantList tokens = data.value("tokens").toList();
    // A token with the id of an existing unit, to show which of the two each look-up prefers.
    tokens.append(QVariantMap{{"id", "rig_001"}, {"name", "Token Twin"}});
    data.insert("tokens", tokens);
    Database& db = *t.w().database;
    db.store(data);

    QCOMPARE(rec::name(db.get_card_by_id("rig_001")), QStringLiteral("RIG_001")); // the unit wins over the token
    QCOMPARE(rec::name(db.get_token_by_id("rig_001")), QStringLiteral("Token Twin"));
    // get_card_by_id finds spells as well as units.
    QCOMPARE(rec::id(db.get_card_by_id("spell_005")), QStringLiteral("spell_005"));
    // An unknown id gives an empty record, which callers can test with isEmpty().
    QVERIFY(db.get_card_by_id("nope_001").isEmpty());
    QCOMPARE(db.get_cards_by_faction("Rigs").size(), 2);

    // The ids are collected in the order of the list, so the comparisons below also fix the order:
    // that of the catalogue.
    auto ids = [](const CardList& l) {
        QStringList out;
        for (const CardRecord& r : l)
            out << rec::id(r);
        return out;
    };
    const QStringList rigs_grove{"Rigs", "The Grove"};
    // Up to tier 3, so rig_001 at tier 2 is included, and feral_001 at tier 1 is left out by its
    // faction.
    QCOMPARE(ids(db.get_cards_for_tier_filtered(3, rigs_grove)), (QStringList{"rig_001", "rig_007", "bloom_004"}));
    // Exactly tier 3, which drops rig_001.
    QCOMPARE(ids(db.get_cards_at_tier_filtered(3, rigs_grove)), (QStringList{"rig_007", "bloom_004"}));
    // The unit stored without a faction is found under Neutral.
    QCOMPARE(ids(db.get_cards_at_tier_filtered(3, {"Neutral"})), QStringList{"neutral_002"});
    QVERIFY(db.get_cards_for_tier_filtered(6, {"The Hive"}).isEmpty());
    QCOMPARE(ids(db.get_spells_filtered({"Neutral"})), (QStringList{"spell_001", "spell_005"}));
}

void TestDatabase::tier_lists_follow_store_data()
{
    // The lists kept for each (tier, factions) asked must give way to a new
    // catalogue, even one of the same size.
    QTest::addColumn<int>("tier");
    QTest::addColumn<QStringList>("factions");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("rigs and grove up to 3") << 3 << QStringList{"Rigs", "The Grove"}
                                            << QStringList{"rig_001", "rig_007", "bloom_004"}
                                            << QStringList{"rig_002", "bloom_009"};
    // The new set does have a unit of The Pack, but at tier 4, so the limit of 1 leaves the list
    // empty.
    QTest::newRow("the pack up to 1") << 1 << QStringList{"The Pack"} << QStringList{"feral_001"} << QStringList{};
    // The first answer is empty. A kept empty list must give way too, or swarm_003 at tier 5 would
    // never appear.
    QTest::newRow("the hive up to 6") << 6 << QStringList{"The Hive"} << QStringList{}
                                      << QStringList{"swarm_003"};
}

void TestDatabase::tier_lists_follow_store()
{
    QFETCH(int, tier);
    QFETCH(QStringList, factions);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    TestWorld t;
    Database& db = *t.w().database;
    // The ids of the records handed out, and the ids given with them after
    // one the caller already held.
    QStringList given;
    // Asks once and returns the ids read from the records. The ids the database reports itself go
    // into given, which starts with one entry on each call to show that the database appends to
    // the caller's list and doesn't clear it.
    auto ask = [&] {
        given = QStringList{"held"};
        QStringList read;
        for (const CardRecord& r : db.get_cards_for_tier_filtered(tier, factions, &given))
            read << rec::id(r);
        return read;
    };
    db.store(kBuiltIn);
    // Both passes must fill given alike: a kept list that returned only the records would leave it
    // at "held" the second time.
    for (int pass = 0; pass < 2; ++pass) { // the second pass reads the kept list
        QCOMPARE(ask(), before);
        QCOMPARE(given, QStringList{"held"} + before);
    }
    // Four units again, with the same spells and token, so a check that compared only the sizes
    // would keep the old lists.
    db.store(make_card_file({{"rig_002", "Rigs", 2},
                             {"swarm_003", "The Hive", 5},
                             {"bloom_009", "The Grove", 3},
                             {"feral_004", "The Pack", 4}},
                            {"spell_001", "spell_005"}, {"token_001"}));
    QCOMPARE(ask(), after);
    QCOMPARE(given, QStringList{"held"} + after);
}

void TestDatabase::decorative_keys_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("is_faction");
    QTest::addColumn<QString>("key");
    // The key is the name in lower case with spaces turned into underscores.
    QTest::newRow("Last Stand") << "Last Stand" << false << "keyword_icons/keyword_icon_last_stand";
    QTest::newRow("Surge") << "Surge" << false << "keyword_icons/keyword_icon_surge";
    QTest::newRow("Neutral") << "Neutral" << true << "faction_logos/faction_logo_neutral";
    // A leading "The " is dropped from a faction's name; Rigs, which has none, is only put in
    // lower case.
    QTest::newRow("The Pack") << "The Pack" << true << "faction_logos/faction_logo_pack";
    QTest::newRow("The Apothecaries") << "The Apothecaries" << true << "faction_logos/faction_logo_apothecaries";
    QTest::newRow("Rigs") << "Rigs" << true << "faction_logos/faction_logo_rigs";
}

void TestDatabase::decorative_keys()
{
    QFETCH(QString, input);
    QFETCH(bool, is_faction);
    // Both key functions are static, so no world or stored catalogue is needed.
    QTEST(is_faction ? Database::faction_logo_key(input) : Database::keyword_icon_key(input), "key");
}

void TestDatabase::art_crop()
{
    TestWorld t;
    // The record has no art_offset_x, which must read as 0, and its art_offset_y is a whole number
    // that must come back as a double.
    t.w().database->store({{"units", QVariantList{QVariantMap{{"id", "rig_001"}, {"name", "R"}, {"art_zoom", 1.5},
                                                              {"art_offset_y", -12}}}}});
    const QVariantMap crop = t.w().database->get_card_art_crop("rig_001");
    QCOMPARE(crop.value("zoom").toDouble(), 1.5);
    QCOMPARE(crop.value("offset_x").toDouble(), 0.0);
    QCOMPARE(crop.value("offset_y").toDouble(), -12.0);
    // For an unknown card the crop is empty, so a caller can tell it from a card with plain
    // values.
    QVERIFY(t.w().database->get_card_art_crop("rig_999").isEmpty());
}

void TestDatabase::readers_hold_their_copies()
{
    TestWorld t;
    t.w().database->store(kBuiltIn);
    const CardRecord held = t.w().database->get_card_by_id("rig_007");
    const CardList faction = t.w().database->get_cards_by_faction("Rigs");
    // The whole catalogue is replaced while held and faction are still in use, as when a live set
    // arrives after a screen has fetched its cards.
    t.w().database->store({{"units", QVariantList{QVariantMap{{"id", "volt_001"}, {"name", "V"}}}}});
    QCOMPARE(rec::id(held), QStringLiteral("rig_007"));
    QCOMPARE(faction.size(), 2);
    // Reading the tier of the second Rigs unit, rig_007, shows that the contents of the records
    // survived, not just the length of the list.
    QCOMPARE(rec::tier(faction.at(1)), 3);
    // The look-up by id reads the new set only.
    QVERIFY(t.w().database->get_card_by_id("rig_007").isEmpty());
    QCOMPARE(rec::name(t.w().database->get_card_by_id("volt_001")), QStringLiteral("V"));
}

// Nothing here uses a widget, so the tests run with a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
