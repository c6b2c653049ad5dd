// The phone layout of the match screen: which devices get it, the safe
// margins, the rows' heights and shares, the short captions, the card scale
// from every place that makes a card and how it outlasts the zone fit, no
// right-click on phones, and a whole offline match of three rounds on a
// phone-sized match screen.

#include "match_test_fixture.h"
#include "core/cards/brew_system.h"
#include "core/cards/zone_rules.h"
#include "core/match_screen/combat_engine.h"
#include "core/match_screen/mobile_layout_manager.h"
#include "core/online/online_bridge.h"
#include "support/fake_page.h"
#include "support/fake_platform.h"
#include "ui/cards/minion_card_view.h"
#include "ui/cards/spell_card_view.h"
#include "ui/match/discover_overlay.h"
#include "ui/match/main_board.h"
#include "ui/match/match_layout.h"
#include "ui/match/playtest_notepad.h"
#include "ui/match/zone_view.h"

#include <QJsonDocument>
#include <algorithm>
#include <cmath>
#include <QLabel>
#include <QTest>
#include <functional>

// Builds match controllers on fake devices and checks what the phone layout does to margins, rows,
// captions and card sizes. Most tests set up a `Device`, whose fake platform has to be filled in
// before the controller is made, because the phone question is settled and logged during
// construction. Row geometry is checked apart from that, straight from `match_layout::compute`.
// The last test puts the parts together in a real `MainBoard` and repeats one card-size check
// through three rounds.
class TestMobileLayout : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls each private slot as a test, and a slot ending in `_data` first fills the
    // table for the slot of the same name. Renaming one of a pair without the other leaves the
    // test without its rows.
    void detection_data();
    void detection();
    void safe_margins_data();
    void safe_margins();
    void phone_rows_data();
    void phone_rows();
    void captions_data();
    void captions();
    void scale_new_card_only_on_phones();
    void every_card_maker_scales_data();
    void every_card_maker_scales();
    void inventory_place();
    void offline_match_on_a_phone();
};

namespace {

// Compared with a whole log entry, so the text must match the logged line character for character,
// dash included.
const QString kModeLine = QStringLiteral(
    "[MobileLayout] Mobile mode enabled — minimal v1.4.6 (right-bar layout already provides UI column)");

// A phone held sideways: 2400x1080 pixels, `inset` taken at the sides and
// the bottom and `top` at the top.
void make_phone(FakePlatform& p, int inset, int top = 0)
{
    // `QRect` takes a width and a height, so the side inset comes off twice. With `inset` 40 and
    // `top` 40 the safe area is 2320x1000 at (40, 40), which leaves 40 px at every edge.
    p.platform = QStringLiteral("Android");
    p.screen = QSize(2400, 1080);
    p.safe = QRect(inset, top, 2400 - 2 * inset, 1080 - top - inset);
}

CardList token_catalogue_tokens()
{
    // The outer braces are the list, the next pair the one record, the inner pairs its fields. The
    // token and replay cases further down ask for this id, so it must stay in step with them.
    return {{{QStringLiteral("id"), QStringLiteral("token_001")}, {QStringLiteral("name"), QStringLiteral("Scrapling")},
             {QStringLiteral("faction"), QStringLiteral("Rigs")}, {QStringLiteral("tier"), 1},
             {QStringLiteral("attack"), 1}, {QStringLiteral("health"), 1}}};
}

// The default catalogue with one token.
QVariantMap catalogue_with_token()
{
    QVariantMap c = default_catalogue();
    QVariantList tokens;
    for (const CardRecord& t : token_catalogue_tokens())
        tokens.append(t);
    // `insert` replaces whatever the default catalogue held under this key, so the scrapling is
    // the one token the tests can meet.
    c.insert(QStringLiteral("tokens"), tokens);
    return c;
}

// A headless match controller on a device: the platform (and a page, for
// the browser build) are set before the controller is made, as at start-up.
struct Device
{
    explicit Device(const QString& platform = QStringLiteral("Android"), FakePage* page = nullptr)
    {
        // The world keeps plain pointers to these fakes. `page` belongs to the caller and must
        // outlive the device; null stands for a build without a browser page.
        os.platform = platform;
        t.w().sound = &sounds;
        t.w().database->store(catalogue_with_token());
        t.w().phone_facts = &os;
        t.w().page = page;
    }
    ~Device()
    {
        // The controller goes first, while the world and the fakes it was given still exist. The
        // guard covers a device on which `make()` was never called, as in the whole-match test.
        // The pointers are cleared last because the world outlives `os`.
        if (gm)
            gm->set_presenter(nullptr);
        gm.reset();
        t.w().page = nullptr;
        t.w().phone_facts = nullptr;
    }
    GameManager* make()
    {
        // The device keeps ownership, so the returned pointer is good until the device ends or
        // `make()` is called again. The presenter is attached after construction, so it sees
        // nothing of the constructor's own work.
        gm = std::make_unique<GameManager>(t.world);
        gm->set_presenter(&presenter);
        return gm.get();
    }
    void open()
    {
        // The match settings must be in the metadata before `open_match()` runs. `make()` has to
        // come first, since `gm` is used here without a null check.
        t.w().match->metadata.insert(QStringLiteral("custom_config"),
                                     QVariantMap{{QStringLiteral("num_ai"), 1},
                                                 {QStringLiteral("factions"), QStringList{QStringLiteral("Rigs")}}});
        gm->open_match();
    }

    // Members are destroyed in reverse order, so the world, declared first, goes last and
    // everything pointing into it is gone by then.
    TestWorld t{41};
    FakePlatform os;
    RecordingSounds sounds;
    RecordingPresenter presenter;
    std::unique_ptr<GameManager> gm;
};

// `kPhone` is computed from `kNative`, and constants in one source file are initialised from top
// to bottom, so this order matters.
const QSizeF kNative(Card::NATIVE_MIN_WIDTH, Card::NATIVE_MIN_HEIGHT);
const QSizeF kPhone = kNative * MobileLayoutManager::MOBILE_CARD_SCALE;

} // namespace

// The last two columns differ on purpose. `phone` is whether the phone layout is used,
// `phone_build` whether the program itself is a native phone build. A browser on a tablet is the
// first but not the second.
void TestMobileLayout::detection_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("browser");
    QTest::addColumn<QString>("user_agent");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<bool>("phone_build");
    QTest::newRow("Android") << "Android" << false << "" << true << true;
    QTest::newRow("iOS") << "iOS" << false << "" << true << true;
    QTest::newRow("Linux") << "Linux" << false << "" << false << false;
    QTest::newRow("browser on an iPad")
        << "Web" << true << "Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15" << true << false;
    // The agent names the device in lower case here, so a search for the exact spelling "iPad"
    // would miss it.
    QTest::newRow("browser whose agent writes ipad")
        << "Web" << true << "Mozilla/5.0 (ipad; U; CPU OS 3_2 like Mac OS X)" << true << false;
    QTest::newRow("browser on a phone") << "Web" << true << "Mozilla/5.0 (Linux; Android 14; Pixel 8)" << true << false;
    // This agent contains "Linux", and so does the Android one above, so that word alone must not
    // count as a phone.
    QTest::newRow("desktop browser")
        << "Web" << true << "Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0" << false << false;
    // A page that returns an empty agent falls back to the desktop layout.
    QTest::newRow("browser with no agent") << "Web" << true << "" << false << false;
}

void TestMobileLayout::detection()
{
    QFETCH(QString, platform);
    QFETCH(bool, browser);
    QFETCH(QString, user_agent);
    QFETCH(bool, phone);
    QFETCH(bool, phone_build);
    // Declared before the device so that it is still alive when the device's destructor runs.
    FakePage page;
    page.user_agent = user_agent;
    Device d(platform, browser ? &page : nullptr);
    GameManager* gm = d.make();
    QVERIFY(gm->mobile_layout);
    QCOMPARE(gm->mobile_layout->objectName(), QStringLiteral("MobileLayoutManager"));
    // As a child object of the controller, the layout manager is deleted along with it.
    QCOMPARE(gm->mobile_layout->parent(), gm);
    QCOMPARE(gm->mobile_layout->is_mobile(), phone);
    QCOMPARE(MinionCard::is_phone_build(), phone_build);
    // Both lines on a phone, neither elsewhere.
    const QStringList& out = d.t.w().log.lines();
    QCOMPARE(out.contains(kModeLine), phone);
    // `filter` matches part of an entry, which is needed here because the numbers after the prefix
    // vary. The count also catches a line logged twice.
    QCOMPARE(out.filter(QStringLiteral("[MobileLayout] Safe margins: ")).size(), phone ? 1 : 0);
    // The browser build asks its page once; native builds ask no page.
    QCOMPARE(page.scripts.filter(QStringLiteral("navigator.userAgent")).size(), browser && platform == "Web" ? 1 : 0);
    // The test runs once: a later change of device switches nothing.
    d.os.platform = phone ? QStringLiteral("Linux") : QStringLiteral("Android");
    // Opening the match runs the controller on the changed platform. The answer must still be the
    // one found at start-up, or cards of two sizes could end up in one match.
    d.open();
    QCOMPARE(gm->mobile_layout->is_mobile(), phone);
}

// The expected list is in the order left, right, top, bottom. The rows show left, right and bottom
// held between 30 and 50, and top between 0 and 30.
void TestMobileLayout::safe_margins_data()
{
    QTest::addColumn<QRect>("safe");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QList<int>>("ltrb");
    const QSize s(2400, 1080);
    QTest::newRow("no insets: the least margins") << QRect(0, 0, 2400, 1080) << s << QList<int>{30, 30, 0, 30};
    QTest::newRow("40 px insets") << QRect(40, 0, 2320, 1040) << s << QList<int>{40, 40, 0, 40};
    // The right inset is 2400 - 80 - 2240 = 80 and the bottom one 1080 - 1000 = 80, so all three
    // come down to 50.
    QTest::newRow("80 px insets: held to 50") << QRect(80, 0, 2240, 1000) << s << QList<int>{50, 50, 0, 50};
    QTest::newRow("a top of 45: held to 30") << QRect(40, 45, 2320, 995) << s << QList<int>{40, 40, 30, 40};
    // Each side is worked out by itself: the left keeps its 44, while the right, 2400 - 44 - 2356
    // = 0, is raised to 30.
    QTest::newRow("a notch at the left only") << QRect(44, 0, 2356, 1080) << s << QList<int>{44, 30, 0, 30};
    QTest::newRow("no safe area reported") << QRect() << s << QList<int>{30, 30, 0, 30};
    // Without a screen size the right and bottom insets cannot be worked out, so the reported safe
    // area is ignored altogether and the least margins apply.
    QTest::newRow("no screen size reported") << QRect(40, 40, 2320, 1000) << QSize() << QList<int>{30, 30, 0, 30};
}

void TestMobileLayout::safe_margins()
{
    QFETCH(QRect, safe);
    QFETCH(QSize, screen);
    QFETCH(QList<int>, ltrb);
    Device d;
    // Both values must be in place before `make()`, because the margins are read straight after
    // it, with no match opened.
    d.os.safe = safe;
    d.os.screen = screen;
    GameManager* gm = d.make();
    const MobileLayoutManager::Margins m = gm->mobile_layout->safe_margins;
    // The extra parentheses keep the commas of the braced list from being taken as separators of
    // the macro's arguments.
    QCOMPARE((QList<int>{m.left, m.right, m.top, m.bottom}), ltrb);
    QVERIFY(d.t.w().log.lines().contains(QStringLiteral("[MobileLayout] Safe margins: L=%1 R=%2 T=%3 B=%4")
                                             .arg(ltrb.at(0))
                                             .arg(ltrb.at(1))
                                             .arg(ltrb.at(2))
                                             .arg(ltrb.at(3))));
}

void TestMobileLayout::phone_rows_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1280x720") << QSize(1280, 720);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("3840x2160") << QSize(3840, 2160);
}

void TestMobileLayout::phone_rows()
{
    QFETCH(QSize, screen);
    // The two inputs differ in the last flag alone, so any difference between the results comes
    // from the phone layout.
    const match_layout::Layout desk = match_layout::compute({screen, false, false});
    const match_layout::Layout l = match_layout::compute({screen, false, true});
    // The cards and the bar are the desktop's; only the rows differ.
    QCOMPARE(l.card_height, desk.card_height);
    QCOMPARE(l.bar, desk.bar);
    QCOMPARE(desk.caption_font_size, 0);
    QCOMPARE(l.caption_font_size, 10);
    QCOMPARE(desk.slot_face_height, desk.card_height);
    // The phone scale shows in the face, not in the card height: a card height of 200 would give a
    // face of 170.
    QCOMPARE(l.slot_face_height, l.card_height * 0.85);
    QVERIFY(l.top_row.height() >= 180);
    QVERIFY(l.mid_row.height() >= 180);
    QVERIFY(l.hand_row.height() >= 160);
    // The three rows fill the play area from its top, one under the other.
    QCOMPARE(l.top_row.top(), l.play.top());
    // `QRect::bottom()` is the last pixel inside the rectangle, hence the + 1. A row from 0 with
    // height 180 has its bottom at 179, and the next one starts at 180. A gap or an overlap of one
    // pixel fails here.
    QCOMPARE(l.mid_row.top(), l.top_row.bottom() + 1);
    QCOMPARE(l.hand_row.top(), l.mid_row.bottom() + 1);
    QCOMPARE(l.hand_row.bottom(), l.play.bottom());
    // The room beyond each row's need (its caption, its own 2 px above and
    // below, its cards) is shared 1.2 : 1.2 : 1.0.
    const int row_need = l.caption_height + 4 + match_layout::row_zone_height(l.card_height);
    const int hand_need = l.caption_height + 4 + match_layout::hand_zone_height(l.hand_card_height);
    QCOMPARE(l.mid_row.height(), l.top_row.height());
    // The extra is counted from the row's need or its least height, whichever is larger, since a
    // row is never below either.
    const int top_extra = l.top_row.height() - std::max(row_need, 180);
    const int hand_extra = l.hand_row.height() - std::max(hand_need, 160);
    // Without this the ratio check would prove nothing, because two extras of zero satisfy it as
    // well.
    QVERIFY(hand_extra > 0);
    // Heights are whole pixels, so the ratio cannot be exact. With 100 px to share, the upper rows
    // are due 35.3 each and the hand 29.4. Heights of 35, 35 and 30 give a difference of 1, inside
    // the tolerance.
    QVERIFY2(qAbs(top_extra - 1.2 * hand_extra) <= 1.7, qPrintable(QStringLiteral("%1 : %2").arg(top_extra).arg(hand_extra)));
}

// On phones the top and board captions lose their frame, and "BATTLEFIELD" becomes "BOARD". The
// hand caption is the same on both. The top caption carries a count in combat but not in the shop.
void TestMobileLayout::captions_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("combat");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("phone, shop") << "iOS" << false
                                 << QStringList{"SALVAGE YARD", "BOARD 2/7", "─── YOUR HAND 1/7 ───"};
    QTest::newRow("phone, combat") << "iOS" << true
                                   << QStringList{"OPPONENT 3/7", "BOARD 2/7", "─── YOUR HAND 1/7 ───"};
    QTest::newRow("desktop, shop") << "Linux" << false
                                   << QStringList{"─── SALVAGE YARD ───", "─── BATTLEFIELD 2/7 ───",
                                                  "─── YOUR HAND 1/7 ───"};
    QTest::newRow("desktop, combat") << "Linux" << true
                                     << QStringList{"─── OPPONENT 3/7 ───", "─── BATTLEFIELD 2/7 ───",
                                                    "─── YOUR HAND 1/7 ───"};
}

void TestMobileLayout::captions()
{
    QFETCH(QString, platform);
    QFETCH(bool, combat);
    QFETCH(QStringList, captions);
    Device d(platform);
    GameManager* gm = d.make();
    d.open();
    // The containers get two, one and three cards. As the counts differ, a caption that read the
    // wrong container would show the wrong number.
    for (int i = 0; i < 2; ++i)
        gm->spawn_card_in_container(unit_record(QStringLiteral("rig_10%1").arg(i), 1), gm->player_board);
    gm->spawn_card_in_container(unit_record(QStringLiteral("rig_102"), 1), gm->hand_area);
    for (int i = 0; i < 3; ++i)
        gm->spawn_card_in_container(unit_record(QStringLiteral("rig_20%1").arg(i), 2), gm->opponent_board);
    // The state is set by hand, with no fight behind it; `update_ui()` then builds the captions
    // from the state and the containers. The opponent's three units are there in the shop rows
    // too, where the caption must not mention them.
    if (combat)
        gm->current_state = GameState::COMBAT_PHASE;
    gm->update_ui();
    QCOMPARE((QStringList{gm->hud.top_caption, gm->hud.board_caption, gm->hud.hand_caption}), captions);
}

void TestMobileLayout::scale_new_card_only_on_phones()
{
    for (const QString& platform : {QStringLiteral("Linux"), QStringLiteral("Android")}) {
        Device d(platform);
        GameManager* gm = d.make();
        const bool phone = platform == QLatin1String("Android");
        MinionCard unit;
        gm->mobile_layout->scale_new_card(&unit);
        QCOMPARE(unit.minimum_size, phone ? kPhone : kNative);
        QCOMPARE(unit.size_factor(), phone ? 0.85 : 1.0);
        // A card that asks no width keeps its size (and its fitted face).
        MinionCard flat;
        // With a width of zero the whole card is left alone, its factor included; the height of
        // 232 must not become 197.2.
        flat.minimum_size = QSizeF(0, 232);
        gm->mobile_layout->scale_new_card(&flat);
        QCOMPARE(flat.minimum_size, QSizeF(0, 232));
        QCOMPARE(flat.size_factor(), 1.0);
        // A null card is accepted and ignored on both platforms; the test passes by getting past
        // this call.
        gm->mobile_layout->scale_new_card(nullptr);
        // A controller without the adjuster scales nothing.
        MinionCard other;
        // The free function is given the controller as well, and a null one must leave the card at
        // its native size even on the Android pass.
        scale_new_card(nullptr, &other);
        QCOMPARE(other.minimum_size, kNative);
    }
}

void TestMobileLayout::every_card_maker_scales_data()
{
    QTest::addColumn<QString>("maker");
    // These names are matched as text by the chain of branches in the test. A name without a
    // branch makes no card and fails at the `isEmpty()` check.
    for (const char* m : {"shop unit", "shop spell", "brew to hand", "token", "replay spawn", "server unit",
                          "server spell", "discover"})
        QTest::newRow(m) << QString::fromLatin1(m);
}

void TestMobileLayout::every_card_maker_scales()
{
    QFETCH(QString, maker);
    for (const QString& platform : {QStringLiteral("Linux"), QStringLiteral("iOS")}) {
        Device d(platform);
        GameManager* gm = d.make();
        d.open();
        QList<Card*> made;
        // Kept outside the branches because the overlay owns the cards put into `made`; destroying
        // it earlier would leave those pointers dangling for the checks at the end of the loop.
        std::unique_ptr<DiscoverOverlay> discover;
        if (maker == "shop unit") {
            made << gm->shop_manager->spawn_card_in_container(unit_record(QStringLiteral("rig_100"), 1), gm->hand_area);
        } else if (maker == "shop spell") {
            made << gm->shop_manager->spawn_spell_in_shop(spell_record(QStringLiteral("spell_001"), 1));
        } else if (maker == "brew to hand") {
            made << gm->shop_manager->_spawn_brew_in_hand(BrewSystem::get_brew_data(QStringLiteral("brew_gunk")));
        } else if (maker == "token") {
            made << gm->combat_engine->spawn_token(QStringLiteral("token_001"), gm->player_board, 0);
        } else if (maker == "replay spawn") {
            // The replay case puts the controller in the state of a running online fight before
            // the events are played.
            gm->is_online = true;
            gm->online_bridge->combat_in_progress = true;
            const QVariantList events = QJsonDocument::fromJson(
                R"([{"type":"boards","a":[],"b":[]},{"type":"spawn","side":"a","card_id":"token_001","uid":"a9"}])")
                                            .toVariant()
                                            .toList();
            // The size the spawn gave the card, as it appears.
            QList<QSizeF> sizes;
            // The size is noted inside the signal, since the replay goes on afterwards and the
            // card may not last until a later check.
            QObject::connect(d.t.w().bus, &SignalBus::token_spawned, gm,
                             [&sizes](MinionCard* c) { sizes << c->minimum_size; });
            gm->combat_engine->play_replay(events, gm->player_board, gm->opponent_board);
            // The spawn may come after `play_replay` has returned, so this keeps the event loop
            // running until the signal has arrived.
            QTRY_COMPARE(sizes.size(), 1);
            QCOMPARE(sizes.first(), platform == QLatin1String("iOS") ? kPhone : kNative);
            // The size has been checked already and there is no card pointer to hand on, so the
            // shared checks below are skipped.
            continue;
        } else if (maker == "server unit") {
            made << gm->online_bridge->_spawn_card_from_server_data(
                {{QStringLiteral("id"), QStringLiteral("rig_100")}, {QStringLiteral("attack"), 5}}, gm->hand_area);
        } else if (maker == "server spell") {
            // Units and spells from the server go through the same call; the record's id is what
            // differs in kind.
            made << gm->online_bridge->_spawn_card_from_server_data({{QStringLiteral("id"), QStringLiteral("spell_001")}},
                                                                    gm->hand_area);
        } else if (maker == "discover") {
            discover = std::make_unique<DiscoverOverlay>(
                QList<CardRecord>{BrewSystem::get_brew_data(QStringLiteral("brew_gunk")),
                                  BrewSystem::get_brew_data(QStringLiteral("brew_serum"))},
                nullptr);
            for (SpellCard* s : discover->findChildren<SpellCard*>())
                made << s;
            QCOMPARE(made.size(), 2);
            // Outside a zone the card's own size is what it is drawn at.
            const double k = platform == QLatin1String("iOS") ? 0.85 : 1.0;
            for (SpellCardView* v : discover->findChildren<SpellCardView*>())
                QVERIFY(qAbs(v->face_rect().height() - SpellCardView::NATIVE.height() * k) <= 1.0);
        }
        // A maker that failed would give null, and the loop below dereferences every entry.
        QVERIFY(!made.contains(nullptr));
        QVERIFY(!made.isEmpty());
        for (Card* c : made)
            QCOMPARE(c->minimum_size, platform == QLatin1String("iOS") ? kPhone : kNative);
    }
}

void TestMobileLayout::inventory_place()
{
    for (const QString& platform : {QStringLiteral("Linux"), QStringLiteral("Android")}) {
        Device d(platform);
        GameManager* gm = d.make();
        // The place is given on phones and left empty on the desktop. For a width of 1280 it ends
        // at 1238 + 36 = 1274, which leaves 6 px to the right edge.
        const std::optional<QRect> place = gm->mobile_layout->artifact_inventory_rect(QSize(1280, 720));
        QCOMPARE(place.has_value(), platform == QLatin1String("Android"));
        if (place)
            QCOMPARE(*place, QRect(1238, 110, 36, 300));
    }
}

void TestMobileLayout::offline_match_on_a_phone()
{
    Device d(QStringLiteral("Android"));
    // The device serves as world and platform here; `make()` is not called, as the board brings
    // its own controller. The phone's facts must therefore be set before the board is constructed.
    make_phone(d.os, 40, 40);
    d.t.w().match->metadata.insert(QStringLiteral("custom_config"),
                                   QVariantMap{{QStringLiteral("num_ai"), 1},
                                               {QStringLiteral("factions"), QStringList{QStringLiteral("Rigs")}}});
    MainBoard board(d.t.world);
    board.resize(1280, 720);
    GameManager* gm = board.gm();
    QVERIFY(gm->mobile_layout->is_mobile());
    QStringList top_captions;
    // Connected before the match opens so that the first caption is caught too. Repeats in a row
    // are dropped, which leaves the list of changes.
    connect(gm, &GameManager::hud_changed, this, [&] {
        if (top_captions.isEmpty() || top_captions.last() != gm->hud.top_caption)
            top_captions << gm->hud.top_caption;
    });
    board.open_match();
    board.show();
    // The card checks below read real widths and visibility, which are dependable once the window
    // is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    const MobileLayoutManager::Margins m = gm->mobile_layout->safe_margins;
    QCOMPARE((QList<int>{m.left, m.right, m.top, m.bottom}), (QList<int>{40, 40, 30, 40}));

    // The rows at their phone heights, the captions small.
    const match_layout::Layout& l = board.layout();
    QVERIFY(l.top_row.height() >= 180 && l.mid_row.height() >= 180 && l.hand_row.height() >= 160);
    for (const char* row : {"TopRow", "MidRow", "BottomRow"}) {
        auto* w = board.findChild<QWidget*>(QString::fromLatin1(row));
        QVERIFY2(w, row);
        // Direct children only, so that labels deeper inside the row, which may use other font
        // sizes, are not taken for captions.
        for (QLabel* caption : w->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (!caption->text().isEmpty())
                QCOMPARE(caption->font().pointSize(), 10);
    }
    QVERIFY(!board.opponent_view()->isVisible());

    // A card stands at 0.85 of the size its zone fits it to, whatever the
    // zone does: the check holds after every round.
    const auto check_cards = [&] {
        for (ZoneView* v : {board.shop_view(), board.board_view(), board.hand_view()}) {
            // The hand has a fixed height for its cards, while the shop and the board shrink
            // theirs to fit the number of cards and the width of the zone.
            const bool hand = v == board.hand_view();
            const double zone_face = hand ? l.hand_card_height
                                          : match_layout::fit_face_height(l.card_height, int(v->card_views().size()),
                                                                          v->width(), 6.0);
            for (QWidget* face : v->card_views()) {
                if (auto* unit = qobject_cast<MinionCardView*>(face)) {
                    QCOMPARE(unit->card()->minimum_size, kPhone);
                    // This catches a scale that was lost or applied twice. For a zone height of
                    // 200 the face must be 170; 200 would mean the fit wiped out the scale, 144.5
                    // that it was applied two times.
                    QVERIFY2(qAbs(unit->face_height() - zone_face * 0.85) < 0.5,
                             qPrintable(QStringLiteral("%1: face %2, zone %3")
                                            .arg(v->objectName())
                                            .arg(unit->face_height())
                                            .arg(zone_face)));
                } else if (auto* spell = qobject_cast<SpellCardView*>(face)) {
                    QCOMPARE(spell->card()->minimum_size, kPhone);
                }
            }
        }
    };
    check_cards();

    // No right-click action on phones: no link, no sound, no page script.
    Card* offer = gm->shop_container->units().first();
    QWidget* face = board.view_for(offer);
    // Earlier sounds are cleared so that the check below hears the right click alone.
    d.sounds.played.clear();
    QTest::mouseClick(face, Qt::RightButton, Qt::NoModifier, face->rect().center());
    QVERIFY(!board.playtest_notepad->is_shown());
    QVERIFY(!d.sounds.played.contains(QStringLiteral("ui_hover")));

    // Three rounds: buy a unit when the Scrap allows, fight, next shop.
    MatchManager* match = d.t.w().match;
    for (int round = 1; round <= 3; ++round) {
        QTRY_VERIFY(gm->current_state == GameState::SHOP_PHASE);
        QCOMPARE(match->current_round, round);
        QCOMPARE(gm->hud.top_caption, QStringLiteral("SALVAGE YARD"));
        QVERIFY(!board.opponent_view()->isVisible());
        const QList<MinionCard*> offers = gm->shop_container->units();
        // Buying depends on Scrap, offers and a free place, so a round without a purchase is
        // allowed. The drop is aimed at the middle of the board's width.
        if (gm->current_scrap >= 3 && !offers.isEmpty() && gm->player_board->size() < 7)
            QVERIFY(zone_rules::drop(gm, gm->player_board, offers.first(), board.board_view()->width() / 2.0,
                                     board.board_view()->width()));
        // Gives the event loop a moment to lay out the zone again after the drop, before the faces
        // are measured.
        QTest::qWait(20);
        check_cards();
        gm->_on_fight_button_pressed();
        // The fake clock and the frame ticks are moved by the same 3.1 seconds, so whatever waits
        // on either of them sees the time pass.
        d.t.clock.advance(3100);
        d.t.w().frames->tick(3.1);
        // Accepting the end of the game as well stops the wait at once in that case, and the next
        // line then reports it clearly instead of as a timeout.
        QTRY_VERIFY_WITH_TIMEOUT(match->current_round == round + 1 || match->is_game_over(), 5000);
        QVERIFY(!match->is_game_over());
    }
    QTRY_VERIFY(gm->current_state == GameState::SHOP_PHASE);
    QTest::qWait(20);
    check_cards();
    // With no unit on the board, the last size check would have had nothing to measure there.
    QVERIFY(!gm->player_board->isEmpty());
    // The fights showed the opponent under its short caption; no caption
    // had the desktop's frame.
    QVERIFY2(!top_captions.filter(QStringLiteral("OPPONENT ")).isEmpty(), qPrintable(top_captions.join(", ")));
    // Only the top captions are searched for the frame, because the hand caption keeps its own on
    // phones too.
    QVERIFY(top_captions.filter(QStringLiteral("───")).isEmpty());
    QVERIFY(gm->hud.board_caption.startsWith(QStringLiteral("BOARD ")));
}

// Supplies `main()`. The moc include after it is needed because a class with `Q_OBJECT` is defined
// in this source file rather than in a header.
QTEST_MAIN(TestMobileLayout)
#include "test_mobile_layout.moc"
