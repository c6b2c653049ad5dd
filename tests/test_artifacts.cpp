// Artifacts in an online match, headless: the owned-artifact inventory as
// the server's three events shape it (icons, counts and badges, flashes,
// the firing's log line and unit flash, the match model's list), the offer
// card in the shop row and its click, the gold flash of the unit an
// artifact hit, and the Compost repeat that the owned list drives.
#include "core/cards/artifact_card.h"
#include "core/cards/zone_rules.h"
#include "core/online/artifact_inventory.h"
#include "online_test_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Runs the artifact rules of an online match without widgets. Table rows hold JSON payloads that
// the tests emit as the link's signals or hand straight to a card. The results are read back from
// separate places: the inventory's icons, the match model's list, the log, the sent frames and
// signal spies. Tests that need a match build their own ArtifactFixture, so owned artifacts don't
// carry over from one row to the next. Nothing waits for an event loop, so each effect has to be
// in place when the emit or call returns.
const QString BIN_NAME = QStringLiteral("Bottomless Compost Bin");
const QString BIN_TEXT = QStringLiteral("Compost fires once more.");

// An online duel whose catalogue knows one artifact, art_011.
struct ArtifactFixture
{
    // The catalogue is stored before open_match, so the match opens with art_011 already known.
    // All other artifact ids in these tests are strangers to it, which is how the fallbacks for
    // unknown names get exercised.
    ArtifactFixture() : f(QStringLiteral("duel"), {QStringLiteral("Bo")}, {}, false)
    {
        QVariantMap file = make_card_file({{QStringLiteral("rig_100"), QStringLiteral("Rigs"), 1},
                                           {QStringLiteral("rig_200"), QStringLiteral("Rigs"), 2},
                                           {QStringLiteral("feral_100"), QStringLiteral("The Pack"), 1}},
                                          {QStringLiteral("spell_001")}, {QStringLiteral("token_001")});
        file.insert(QStringLiteral("artifacts"),
                    QVariantList{QVariantMap{{QStringLiteral("id"), QStringLiteral("art_011")},
                                             {QStringLiteral("name"), BIN_NAME},
                                             {QStringLiteral("ability_text"), BIN_TEXT},
                                             {QStringLiteral("cost"), 4}}});
        f.t.w().database->store(file);
        f.gm->open_match();
    }
    ArtifactInventory* inventory() const { return f.gm->artifact_inventory; }
    // Each icon as "id|name|count|badge".
    QStringList icons() const
    {
        // Two copies named Bin read "art_011|Bin|2|×2", while a single copy ends in a bare bar,
        // "art_011|Bin|1|", because its badge is empty. The count and badge are filled in by later
        // arg calls, so a test name must not hold a marker such as %1, or they would replace it.
        QStringList out;
        for (const ArtifactEntry& e : inventory()->icons())
            out.append(QStringLiteral("%1|%2|%3|%4").arg(e.id, e.name).arg(e.count).arg(ArtifactInventory::badge_text(e.count)));
        return out;
    }
    QStringList owned()
    {
        // Reads the match model rather than the inventory, so a test comparing this with icons()
        // notices when the two drift apart.
        QStringList out;
        for (const QVariant& v : f.match()->player_artifacts)
            out.append(QStringLiteral("%1:%2").arg(rec::id(v.toMap())).arg(rec::get_int(v.toMap(), QStringLiteral("count"))));
        return out;
    }
    MinionCard* compost_unit()
    {
        // bloom_004 is not in the fixture's catalogue, so the record brings its own name, stats
        // and the Compost keyword.
        return f.gm->spawn_card_in_container({{QStringLiteral("id"), QStringLiteral("bloom_004")},
                                              {QStringLiteral("name"), QStringLiteral("Mulch Hound")},
                                              {QStringLiteral("faction"), QStringLiteral("The Grove")},
                                              {QStringLiteral("attack"), 1},
                                              {QStringLiteral("health"), 1},
                                              {QStringLiteral("keywords"), QStringList{QStringLiteral("Compost")}}},
                                             f.gm->player_board);
    }
    // filter keeps each line containing the tag anywhere, so the result covers the whole log since
    // it was last cleared.
    int compost_lines() const { return int(f.log.filter(QStringLiteral("[Compost]")).size()); }

    BridgeFixture f;
};

} // namespace

// Qt Test calls the private slots in the order declared. A slot ending in _data fills a table, and
// the slot it is named after then runs once per row; a slot without a table runs once.
class TestArtifacts : public QObject
{
    Q_OBJECT
private slots:
    void inventory_follows_the_server_data();
    void inventory_follows_the_server();
    void hover_text_and_badge_data();
    void hover_text_and_badge();
    void column_keeps_the_icons();
    void offer_card_reads_its_record_data();
    void offer_card_reads_its_record();
    void offer_card_from_the_server_over_the_catalogue();
    void offer_click_data();
    void offer_click();
    void target_flash_data();
    void target_flash();
    void compost_repeat_follows_this_match_only();
};

void TestArtifacts::inventory_follows_the_server_data()
{
    // Each event: [kind, payload]; kind "acquired", "triggered" or "state".
    QTest::addColumn<QString>("events");
    // Icons and owned entries are compared as they stand after the last event, in their order in
    // the row and the list.
    QTest::addColumn<QStringList>("icons");
    // Flashes, log lines and unit flashes pile up over the whole event list, so an icon's flash
    // stays listed even if a later state removes that icon.
    QTest::addColumn<QStringList>("flashes");
    QTest::addColumn<QStringList>("owned");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("unit_flashes");

    // The payload's count is the new total, not an amount to add: 1 and then 2 give 2, not 3. Each
    // purchase flashes the icon.
    QTest::newRow("a second purchase counts on the same icon")
        << R"([["acquired",{"artifact_id":"art_011","name":"Bin","count":1}],
              ["acquired",{"artifact_id":"art_011","name":"Bin","count":2}]])"
        << QStringList{"art_011|Bin|2|×2"} << QStringList{"art_011", "art_011"} << QStringList{"art_011:2"}
        << QStringList{} << QStringList{};
    // A missing count means one copy. The nameless purchase keeps an empty name here, whereas a
    // state entry falls back to the catalogue or its id.
    QTest::newRow("one copy shows no badge; the id key serves; no name is an empty name")
        << R"([["acquired",{"artifact_id":"art_004","name":"Coil"}],["acquired",{"id":"art_005"}]])"
        << QStringList{"art_004|Coil|1|", "art_005||1|"} << QStringList{"art_004", "art_005"}
        << QStringList{"art_004:1", "art_005:1"} << QStringList{} << QStringList{};
    // art_004 is gone from the icons and the list, and its one flash comes from the purchase: the
    // state itself flashes nothing.
    QTest::newRow("the state replaces everything, names from the catalogue or the ids")
        << R"([["acquired",{"artifact_id":"art_004","name":"Coil"}],
              ["state",{"artifacts":[{"id":"art_011","count":3},{"id":"art_077"}]}]])"
        << QStringList{"art_011|" + BIN_NAME + "|3|×3", "art_077|art_077|1|"} << QStringList{"art_004"}
        << QStringList{"art_011:3", "art_077:1"} << QStringList{} << QStringList{};
    // A payload without the "artifacts" key counts as an empty list, not as a message to skip.
    QTest::newRow("an empty state empties the row and the list")
        << R"([["acquired",{"artifact_id":"art_004"}],["state",{}]])" << QStringList{} << QStringList{"art_004"}
        << QStringList{} << QStringList{} << QStringList{};
    // Of the four state entries only art_011 survives: one has no id, one is not a map and one has
    // a number for an id. The nameless purchase adds no icon and causes no flash either.
    QTest::newRow("entries without an id are ignored")
        << R"([["state",{"artifacts":[{"count":2},"junk",{"id":"art_011"},{"id":7}]}],
              ["acquired",{"name":"Nameless","count":2}]])"
        << QStringList{"art_011|" + BIN_NAME + "|1|"} << QStringList{} << QStringList{"art_011:1"} << QStringList{}
        << QStringList{};
    // -5 is raised to 1, 1e12 is held at 99 and 2.9 is cut to 2. Since 1e12 does not fit a 32-bit
    // int, the limit has to apply before the value is narrowed.
    QTest::newRow("purchase counts are whole numbers from 1 to 99; a text count is 1")
        << R"([["acquired",{"artifact_id":"art_001","count":-5}],["acquired",{"artifact_id":"art_002","count":1e12}],
              ["acquired",{"artifact_id":"art_003","count":"7"}],["acquired",{"artifact_id":"art_004","count":2.9}]])"
        << QStringList{"art_001||1|", "art_002||99|×99", "art_003||1|", "art_004||2|×2"}
        << QStringList{"art_001", "art_002", "art_003", "art_004"}
        << QStringList{"art_001:1", "art_002:99", "art_003:1", "art_004:2"} << QStringList{} << QStringList{};
    // 0 and -2 both become 1, so a listed artifact is kept rather than dropped, and 5000 becomes
    // 99.
    QTest::newRow("state counts are whole numbers from 1 to 99")
        << R"([["state",{"artifacts":[{"id":"art_011","count":0},{"id":"art_012","count":-2},{"id":"art_013","count":5000}]}]])"
        << QStringList{"art_011|" + BIN_NAME + "|1|", "art_012|art_012|1|", "art_013|art_013|99|×99"}
        << QStringList{} << QStringList{"art_011:1", "art_012:1", "art_013:99"} << QStringList{} << QStringList{};
    // Counts 1 and 2 for the same id end as 2: they are not added up to 3, and the first entry
    // does not win.
    QTest::newRow("a repeated id in the state is one icon and one entry")
        << R"([["state",{"artifacts":[{"id":"art_011","count":1},{"id":"art_011","count":2}]}]])"
        << QStringList{"art_011|" + BIN_NAME + "|2|×2"} << QStringList{} << QStringList{"art_011:2"} << QStringList{}
        << QStringList{};
    // Log and unit flash don't depend on owning the artifact. The target is only an id sent over
    // the bus, so no such unit has to stand on a board.
    QTest::newRow("a firing without an icon still logs and asks for the unit flash")
        << R"([["triggered",{"artifact_id":"art_020","name":"Coil","effect_summary":"+2 Attack","target_card_id":"rig_100"}]])"
        << QStringList{} << QStringList{} << QStringList{} << QStringList{"[Artifact] Coil: +2 Attack"}
        << QStringList{"rig_100"};
    // The log takes its name from the firing's own payload, so the first line says art_011
    // although the owned icon is called Bin. An empty summary reads "triggered", and an empty
    // target sends no unit flash. The three flashes are the purchase and both firings.
    QTest::newRow("a firing flashes its icon; the id names it; no summary, no target")
        << R"([["acquired",{"artifact_id":"art_011","name":"Bin"}],["triggered",{"artifact_id":"art_011"}],
              ["triggered",{"artifact_id":"art_011","name":"<b>Bin</b>","effect_summary":"","target_card_id":""}]])"
        << QStringList{"art_011|Bin|1|"} << QStringList{"art_011", "art_011", "art_011"} << QStringList{"art_011:1"}
        << QStringList{"[Artifact] art_011 triggered", "[Artifact] <b>Bin</b> triggered"} << QStringList{};
}

void TestArtifacts::inventory_follows_the_server()
{
    QFETCH(QString, events);
    ArtifactFixture a;
    // A spy records only what is emitted after it is made, so both must exist before the first
    // event.
    QSignalSpy flashes(a.inventory(), &ArtifactInventory::flashed);
    QSignalSpy unit_flashes(a.f.t.w().bus, &SignalBus::artifact_target_flash);
    for (const QVariant& v : json_list(events)) {
        const QVariantList e = v.toList();
        const QString kind = e.at(0).toString();
        const QVariantMap payload = e.at(1).toMap();
        // The last branch takes any other kind, so a misspelt kind in a row would be sent as a
        // state.
        if (kind == QLatin1String("acquired"))
            emit a.f.link.artifact_acquired(payload);
        else if (kind == QLatin1String("triggered"))
            emit a.f.link.artifact_triggered(payload);
        else
            emit a.f.link.artifacts_state(payload);
    }
    QTEST(a.icons(), "icons");
    QStringList flashed;
    // The spy is itself a list; as_const lets the loop read it without detaching a copy.
    for (const QList<QVariant>& args : std::as_const(flashes))
        flashed.append(args.first().toString());
    QTEST(flashed, "flashes");
    QTEST(a.owned(), "owned");
    // Other log lines are filtered out, so a row lists only what the artifacts wrote.
    QTEST(a.f.log.filter(QStringLiteral("[Artifact]")), "lines");
    QStringList targets;
    for (const QList<QVariant>& args : std::as_const(unit_flashes))
        targets.append(args.first().toString());
    QTEST(targets, "unit_flashes");
}

void TestArtifacts::hover_text_and_badge_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ability");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("hover");
    QTest::addColumn<QString>("badge");
    // A count of 1 gives an empty badge, as a lone copy needs no number; 2 gives ×2 and 12 gives
    // ×12.
    QTest::newRow("name and text") << "Bin" << "Fires more." << 1 << "Bin\nFires more." << "";
    QTest::newRow("name alone") << "Bin" << "" << 2 << "Bin" << "×2";
    // The line break stays even without a name, so the ability keeps its place on the second line.
    QTest::newRow("no name, a text") << "" << "Fires more." << 12 << "\nFires more." << "×12";
}

void TestArtifacts::hover_text_and_badge()
{
    QFETCH(QString, name);
    QFETCH(QString, ability);
    QFETCH(int, count);
    // Both functions work from their arguments alone, so no match is opened. The braces fill the
    // entry in the order id, name, ability, count.
    QTEST(ArtifactInventory::hover_text({QStringLiteral("art_001"), name, ability, count}), "hover");
    QTEST(ArtifactInventory::badge_text(count), "badge");
}

void TestArtifacts::column_keeps_the_icons()
{
    ArtifactFixture a;
    // The spy is in place before the purchases, so the single signal expected below also proves
    // that adding icons does not rebuild the row.
    QSignalSpy rebuilt(a.inventory(), &ArtifactInventory::rebuilt);
    emit a.f.link.artifact_acquired(json_map(R"({"artifact_id":"art_011","name":"Bin","count":2})"));
    emit a.f.link.artifact_acquired(json_map(R"({"artifact_id":"art_004","name":"Coil"})"));
    const QStringList before = a.icons();
    a.inventory()->set_vertical(true);
    a.inventory()->set_vertical(true); // already a column: nothing
    QVERIFY(a.inventory()->vertical());
    // One signal for two calls: the second finds the column already set and must not make views
    // rebuild again.
    QCOMPARE(rebuilt.count(), 1);
    QCOMPARE(a.icons(), before);
    QCOMPARE(a.owned(), (QStringList{"art_011:2", "art_004:1"}));
}

void TestArtifacts::offer_card_reads_its_record_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cost");
    QTest::addColumn<QString>("ability");
    QTest::newRow("whole record") << R"({"id":"art_011","name":"Bin","cost":4,"ability_text":"More."})" << "art_011"
                                  << "Bin" << 4 << "More.";
    // The id stands in for a missing name so that the card is never blank while it has an id.
    QTest::newRow("no name: the id") << R"({"id":"art_011"})" << "art_011" << "art_011" << 0 << "";
    // The cost is cut, not rounded: 4.9 becomes 4.
    QTest::newRow("a fractional cost is cut") << R"({"id":"art_002","cost":4.9})" << "art_002" << "art_002" << 4 << "";
    QTest::newRow("a cost in text is none") << R"({"id":"art_002","cost":"4"})" << "art_002" << "art_002" << 0 << "";
    QTest::newRow("a negative cost is none") << R"({"id":"art_002","cost":-3})" << "art_002" << "art_002" << 0 << "";
    QTest::newRow("empty record") << R"({})" << "" << "" << 0 << "";
}

void TestArtifacts::offer_card_reads_its_record()
{
    QFETCH(QString, record);
    ArtifactCard card;
    QSignalSpy changed(&card, &ArtifactCard::stats_changed);
    card.setup_from_data(json_map(record));
    QTEST(card.artifact_id, "id");
    QTEST(card.artifact_name, "name");
    QTEST(card.cost, "cost");
    QTEST(card.ability_text, "ability");
    // The record is kept as it came, even where a field was corrected: with a cost of 4.9 the
    // card's cost is 4 but card_data still holds 4.9.
    QCOMPARE(card.card_data, json_map(record));
    // One setup announces itself once, however many fields it sets, and even for an empty record.
    QCOMPARE(changed.count(), 1);
}

void TestArtifacts::offer_card_from_the_server_over_the_catalogue()
{
    ArtifactFixture a;
    // The offer carries only id, type and price. Name and text must come from the catalogue, whose
    // own cost of 4 gives way to the 7 sent here.
    a.f.round_start(1, 3, json_list(R"([{"id":"rig_100"},{"id":"spell_001"},{"id":"art_011","type":"artifact","cost":7},)"
                                    R"({"id":"feral_100"}])"));
    QCOMPARE(a.f.shop_ids(), (QStringList{"rig_100", "spell_001", "art_011", "feral_100"}));
    auto* offer = qobject_cast<ArtifactCard*>(a.f.gm->shop_container->at(2));
    QVERIFY(offer);
    QCOMPARE(offer->cost, 7); // the server's price
    QCOMPARE(offer->artifact_name, BIN_NAME);
    QCOMPARE(offer->ability_text, BIN_TEXT);
    // The server's fields survive the merge: the catalogue entry has no type.
    QCOMPARE(offer->card_data.value(QStringLiteral("type")).toString(), QStringLiteral("artifact"));
    // Offers stand only in the shop row: a server board naming one keeps no such card.
    for (Zone* z : {a.f.gm->player_board, a.f.gm->opponent_board, a.f.gm->hand_area}) {
        // This record has no type field, so the artifact must be recognised by its id alone. The
        // call returns null and leaves the zone empty.
        QVERIFY(!a.f.bridge()->_spawn_card_from_server_data(json_map(R"({"id":"art_011"})"), z));
        QVERIFY(z->isEmpty());
    }
    QVERIFY(a.f.t.w().log.warnings().contains(QStringLiteral("OnlineBridge: artifact outside the shop skipped: art_011")));
    // No zone takes it, whatever the wallet holds.
    a.f.gm->current_scrap = 99;
    // With 99 scrap against a price of 7, a refusal can't come from lack of money. The scrap heap
    // is included, so an offer can't be dropped there either.
    for (Zone* z : {a.f.gm->player_board, a.f.gm->hand_area, a.f.gm->scrap_heap})
        QVERIFY(!zone_rules::accepts(a.f.gm.get(), z, offer).accepted());
}

void TestArtifacts::offer_click_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("offer");
    QTest::addColumn<bool>("sent");
    QTest::newRow("socket open: bought") << true << R"({"id":"art_011"})" << true;
    QTest::newRow("socket closed: the offer stays") << false << R"({"id":"art_011"})" << false;
    // An empty id is refused before anything is sent, although the socket is open.
    QTest::newRow("no id: nothing") << true << R"({"type":"artifact","id":""})" << false;
}

void TestArtifacts::offer_click()
{
    QFETCH(bool, connected);
    QFETCH(QString, offer);
    QFETCH(bool, sent);
    ArtifactFixture a;
    Zone* row = a.f.gm->shop_container;
    auto* card = new ArtifactCard;
    // A unit stands ahead of the offer, so the card is not alone in its row when it is pressed.
    row->insert(new MinionCard);
    row->insert(card);
    card->setup_from_data(json_map(offer));
    a.f.link.ws_connected = connected;
    const int scrap = a.f.gm->current_scrap;
    // The press returns whether a purchase was sent, and the card leaves the row only in that
    // case.
    QCOMPARE(card->handle_left_press(), sent);
    QCOMPARE(row->contains(card), !sent);
    QCOMPARE(a.f.gm->current_scrap, scrap); // the server takes the price, not the client
    const QList<QVariantMap> frames = a.f.link.sent_of(QStringLiteral("buy_artifact"));
    if (sent) {
        // The frames are compared whole, so an extra key or a second frame fails as well.
        QCOMPARE(frames, (QList<QVariantMap>{{{"type", "buy_artifact"}, {"artifact_id", "art_011"}}}));
        // A second press on the card on its way out buys nothing more.
        QVERIFY(!card->handle_left_press());
        QCOMPARE(a.f.link.sent_of(QStringLiteral("buy_artifact")).size(), 1);
    } else {
        QVERIFY(frames.isEmpty());
    }
}

void TestArtifacts::target_flash_data()
{
    QTest::addColumn<QString>("target");
    // Positions on the player's board, which holds neutral_001 at 0 and rig_100 at both 1 and 2.
    QTest::addColumn<QList<int>>("flashed"); // board positions that flashed
    QTest::newRow("the first unit of that id") << "rig_100" << QList<int>{1};
    QTest::newRow("an empty id") << "" << QList<int>{};
    QTest::newRow("not on the board") << "feral_100" << QList<int>{};
    QTest::newRow("only on the opponent's board") << "rig_200" << QList<int>{};
}

void TestArtifacts::target_flash()
{
    QFETCH(QString, target);
    QFETCH(QList<int>, flashed);
    ArtifactFixture a;
    GameManager* gm = a.f.gm.get();
    QList<MinionCard*> units;
    for (const char* id : {"neutral_001", "rig_100", "rig_100"})
        units.append(gm->spawn_card_in_container({{QStringLiteral("id"), QString::fromLatin1(id)}}, gm->player_board));
    MinionCard* enemy = gm->spawn_card_in_container({{QStringLiteral("id"), QStringLiteral("rig_200")}}, gm->opponent_board);
    QStringList seen;
    // The enemy unit is watched too, so a flash on the wrong board would add an entry that no row
    // expects.
    for (MinionCard* u : units + QList<MinionCard*>{enemy})
        QObject::connect(u, &MinionCard::action_border_flash_requested, u, [&seen, u, gm](const QString& hex, double hold) {
            seen.append(QStringLiteral("%1|%2|%3").arg(gm->player_board->index_of(u)).arg(hex).arg(hold));
        });
    // Sent straight over the bus, which tests the board's answer apart from the inventory that
    // normally asks for it.
    emit a.f.t.w().bus->artifact_target_flash(target);
    QStringList want;
    // One flash of this colour and hold time per expected position; an empty list demands that no
    // unit flashed.
    for (int i : flashed)
        want.append(QStringLiteral("%1|#ffd466|0.3").arg(i));
    QCOMPARE(seen, want);
}

void TestArtifacts::compost_repeat_follows_this_match_only()
{
    ArtifactFixture a;
    emit a.f.link.artifacts_state(json_map(R"({"artifacts":[{"id":"art_011","count":1}]})"));
    a.compost_unit();
    emit a.f.t.w().bus->unit_sold({});
    // Two lines from one unit: its own firing and the repeat that the owned art_011 adds.
    QCOMPARE(a.compost_lines(), 2);

    // A new online match: the last match's art_011 no longer counts, before
    // and until the server says what this match owns.
    a.f.gm->set_presenter(nullptr);
    // The old manager goes before the new one is built. Assigning over it directly would construct
    // the second while the first still lived, with both on the same world.
    a.f.gm.reset();
    // Without this the first match's two lines would be counted again below.
    a.f.log.clear();
    a.f.gm = std::make_unique<GameManager>(a.f.t.world);
    a.f.gm->set_presenter(&a.f.screen);
    a.f.gm->open_match();
    QVERIFY(a.f.gm->is_online);
    QVERIFY(a.f.match()->player_artifacts.isEmpty());
    a.compost_unit();
    emit a.f.t.w().bus->unit_sold({});
    // A single line: the unit fires once, and nothing from the earlier match repeats it.
    QCOMPARE(a.compost_lines(), 1);
}

// This main creates no GUI application, so no test here may construct a widget.
QTEST_GUILESS_MAIN(TestArtifacts)
#include "test_artifacts.moc"
