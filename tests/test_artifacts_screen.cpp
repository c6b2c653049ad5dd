// Artifacts on the match screen: the row of owned artifacts on its own layer
// at the top right of any window, its icons (art or the gold square, the
// count badge, the flash, the hover text), the offer card in the shop row
// beside units and spells and its click, and server texts kept plain.
#include "core/cards/artifact_card.h"
#include "core/match_screen/mobile_layout_manager.h"
#include "core/online/artifact_inventory.h"
#include "online_test_fixture.h"
#include "support/fake_platform.h"
#include "support/manual_animation_clock.h"
#include "ui/cards/artifact_card_view.h"
#include "ui/cards/minion_card_view.h"
#include "ui/cards/spell_card_view.h"
#include "ui/match/artifact_icon.h"
#include "ui/match/artifact_inventory_view.h"
#include "ui/match/main_board.h"
#include "ui/match/zone_view.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Shows a real MainBoard, feeds it server events through the fixture's link and checks what the
// player would see: positions, pixels, texts and clicks. The board runs its own GameManager, so
// tests read the match through board->gm() and never through f.gm. Construction goes in order:
// phone facts, cutting off the fixture's own inventory, then building, sizing, showing and opening
// the board. The destructor drops the board first, while the world and link it uses still exist,
// and then clears the phone facts and the portrait lookup. That lookup is static, so a test's art
// would otherwise reach the next test.
struct ScreenFixture
{
    explicit ScreenFixture(QSize size = {1280, 720}, const QString& mode = QStringLiteral("duel"),
                           const QStringList& others = {QStringLiteral("Bo")}, bool phone = false)
        : f(mode, others, {}, false)
    {
        // The phone facts are set before the board is built, so it starts out as a phone. The safe
        // area equals the whole screen, meaning no notch or bar takes space from the layout.
        if (phone) {
            os.platform = QStringLiteral("Android");
            os.screen = size;
            os.safe = QRect(QPoint(), size);
            f.t.w().phone_facts = &os;
        }
        // The screen's own controller plays the match; the fixture's stays
        // closed and deaf to artifacts.
        QObject::disconnect(&f.link, nullptr, f.gm->artifact_inventory, nullptr);
        board = std::make_unique<MainBoard>(f.t.world);
        board->resize(size);
        board->show();
        board->open_match();
    }
    ~ScreenFixture()
    {
        board.reset();
        // The world holds a bare pointer to os, so it is cleared before that member goes.
        f.t.w().phone_facts = nullptr;
        MinionCardView::set_portrait_lookup({});
    }
    ArtifactInventoryLayer* layer() const { return board->artifact_layer(); }
    ArtifactInventoryView* row() const { return layer()->view(); }
    // The signal leaves the fixture's link, but only the board's inventory still listens to it.
    void acquire(const QString& json) { emit f.link.artifact_acquired(json_map(json)); }
    QStringList shop_ids() const
    {
        QStringList out;
        // Reads the model, which may already have dropped a card whose view is still waiting to be
        // deleted.
        for (Card* c : board->gm()->shop_container->cards())
            out.append(c->card_id);
        return out;
    }

    // Declared ahead of f and board, so it is destroyed after both and outlives whatever may still
    // ask for the platform.
    FakePlatform os;
    BridgeFixture f;
    std::unique_ptr<MainBoard> board;
};

} // namespace

class TestArtifactsScreen : public QObject
{
    Q_OBJECT
private slots:
    void row_sits_at_the_top_right_data();
    void row_sits_at_the_top_right();
    void bar_makes_room_for_the_row_data();
    void bar_makes_room_for_the_row();
    void column_at_the_right_edge_on_a_phone();
    void icons_show_count_art_and_placeholder();
    void flash_eases_back_and_restarts();
    void hover_text_below_and_left();
    void offer_card_fits_its_row_data();
    void offer_card_fits_its_row();
    void offer_card_in_the_shop_row_buys_on_click();
    void server_texts_stay_plain();
};

void TestArtifactsScreen::row_sits_at_the_top_right_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280x720") << QSize(1280, 720);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("3840x2160") << QSize(3840, 2160);
}

void TestArtifactsScreen::row_sits_at_the_top_right()
{
    QFETCH(QSize, size);
    ScreenFixture s(size);
    ArtifactInventoryLayer* layer = s.board->findChild<ArtifactInventoryLayer*>(QStringLiteral("ArtifactInventoryLayer"));
    QVERIFY(layer);
    QCOMPARE(layer, s.layer());
    // Nothing owned: nothing shown, nothing in the pointer's way.
    QVERIFY(!layer->isVisible());
    s.acquire(R"({"artifact_id":"art_011","name":"Bin"})");
    QVERIFY(layer->isVisible());
    // The layer keeps 8 px from the top and right edges: in a 1280 px window it starts at 1280 - 8
    // - 292 = 980.
    QCOMPARE(layer->geometry(), QRect(size.width() - 8 - 292, 8, 292, 40));
    // Only the icons take the pointer.
    QCOMPARE(layer->mask(), QRegion(QRect(292 - 32, 4, 32, 32)));
    // Above the vignette, under the effects.
    const QObjectList order = s.board->children();
    // Children of a widget are stacked in list order, later ones on top, so comparing positions in
    // the list compares depth.
    const auto at = [&](const char* name) { return order.indexOf(s.board->findChild<QWidget*>(QString::fromLatin1(name))); };
    QVERIFY(at("VignetteLayer") < at("ArtifactInventoryLayer"));
    QVERIFY(at("ArtifactInventoryLayer") < at("EffectsLayer"));
    // It follows the window.
    s.board->resize(size + QSize(200, 100));
    // 300 is the width of 292 plus the margin of 8. From 1280 the window grows to 1480, and the
    // layer moves to x = 1180 with its size unchanged.
    QCOMPARE(layer->geometry(), QRect(size.width() + 200 - 300, 8, 292, 40));
}

void TestArtifactsScreen::bar_makes_room_for_the_row_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280x720") << QSize(1280, 720);
    QTest::newRow("1600x900") << QSize(1600, 900);
    QTest::newRow("3840x2160") << QSize(3840, 2160);
}

void TestArtifactsScreen::bar_makes_room_for_the_row()
{
    // An online rumble of eight with six artifacts owned: the icons stand
    // over the right bar, above the wallet, and all eight standings still
    // fit their panel.
    QFETCH(QSize, size);
    // Seven others plus the player make the eight standings counted below.
    ScreenFixture s(size, QStringLiteral("rumble"),
                    {QStringLiteral("Bo"), QStringLiteral("Cy"), QStringLiteral("Di"), QStringLiteral("Ed"),
                     QStringLiteral("Fa"), QStringLiteral("Gi"), QStringLiteral("Hu")});
    // The number is put behind "art_00", so the ids run from art_001 to art_006, six separate
    // icons rather than one with a count.
    for (int i = 1; i <= 6; ++i)
        s.acquire(QStringLiteral(R"({"artifact_id":"art_00%1"})").arg(i));
    // Gives pending layout work a moment to run, since the rectangles below are read only once.
    QTest::qWait(20);
    // The compared widgets have different parents, so each rectangle is mapped into the board's
    // coordinates first.
    const auto rect_of = [&](const QWidget* w) { return QRect(w->mapTo(s.board.get(), QPoint(0, 0)), w->size()); };
    const QRect bar = rect_of(s.board->findChild<QWidget*>(QStringLiteral("RightBar")));
    const QRect wallet = rect_of(s.board->findChild<QWidget*>(QStringLiteral("EconomyPanel")));
    for (ArtifactIcon* icon : s.row()->icons()) {
        QVERIFY(bar.contains(rect_of(icon)));
        // bottom() is the last row of pixels inside the icon, so an icon that touches the wallet
        // without overlapping still passes.
        QVERIFY(rect_of(icon).bottom() < wallet.top());
    }
    auto* scroll = s.board->findChild<QScrollArea*>(QStringLiteral("ScoreboardScroll"));
    QCOMPARE(scroll->findChildren<QWidget*>(QStringLiteral("StandingPanel")).size(), 8);
    // A scroll range of 0 means that nothing overflows. The check repeats for up to 500 ms because
    // the scroll area may settle later than the bar.
    QTRY_COMPARE_WITH_TIMEOUT(scroll->verticalScrollBar()->maximum(), 0, 500);
}

void TestArtifactsScreen::column_at_the_right_edge_on_a_phone()
{
    ScreenFixture s({1280, 720}, QStringLiteral("duel"), {QStringLiteral("Bo")}, true);
    QVERIFY(s.board->gm()->mobile_layout->is_mobile());
    QVERIFY(s.board->gm()->artifact_inventory->vertical());
    s.acquire(R"({"artifact_id":"art_001"})");
    s.acquire(R"({"artifact_id":"art_002"})");
    // 42 is the column's width of 36 plus a 6 px margin, so it starts at x = 1238.
    QCOMPARE(s.layer()->geometry(), QRect(1280 - 42, 110, 36, 300));
    const QList<ArtifactIcon*> icons = s.row()->icons();
    QCOMPARE(icons.size(), 2);
    // The second icon stands straight below the first: 32 px of icon and a 6 px gap.
    QCOMPARE(icons.at(1)->pos() - icons.at(0)->pos(), QPoint(0, 32 + 6));
    QCOMPARE(s.board->layout().bar_top_inset, 0); // the bar keeps its place
    s.board->resize(1400, 800);
    // Only x follows the window, here to 1358; the top and the height stay although the window is
    // now 800 high.
    QCOMPARE(s.layer()->geometry(), QRect(1400 - 42, 110, 36, 300));
}

void TestArtifactsScreen::icons_show_count_art_and_placeholder()
{
    ScreenFixture s;
    // Icon art is looked up as the id followed by "_icon". Any other key gets a null pixmap, which
    // is what brings up the placeholder.
    MinionCardView::set_portrait_lookup([](const QString& key) {
        QPixmap art(64, 32);
        art.fill(Qt::blue);
        return key == QLatin1String("art_011_icon") ? art : QPixmap();
    });
    s.acquire(R"({"artifact_id":"art_011","name":"Bin","count":1})");
    // The same id again raises the count on the first icon, so three purchases leave two icons.
    s.acquire(R"({"artifact_id":"art_011","name":"Bin","count":2})");
    s.acquire(R"({"artifact_id":"art_004","name":"Coil"})");
    const QList<ArtifactIcon*> icons = s.row()->icons();
    QCOMPARE(icons.size(), 2);
    ArtifactIcon* bin = icons.at(0);
    ArtifactIcon* coil = icons.at(1);
    QCOMPARE(bin->size(), QSize(32, 32));
    QCOMPARE(bin->badge_text(), QStringLiteral("×2"));
    QVERIFY(bin->badge_visible());
    QVERIFY(!coil->badge_visible());
    QCOMPARE(coil->pos() - bin->pos(), QPoint(32 + 6, 0));
    // right() is the last pixel inside the icon, hence the width less one.
    QCOMPARE(coil->geometry().right(), s.row()->width() - 1); // the row ends at the right edge
    // A running flash tints the icon, so the pixel checks below would read wrong colours until the
    // tint is back at 1.0.
    QTRY_COMPARE(bin->tint()[0], 1.0); // the flashes of the purchases are over
    QTRY_COMPARE(coil->tint()[0], 1.0);
    // The art whole and centred (a 2:1 picture in a 32 px square leaves
    // the top empty); the gold square without art.
    QVERIFY(!bin->placeholder_shown());
    QVERIFY(coil->placeholder_shown());
    // The 64x32 picture is scaled to 32x16 and covers rows 8 to 23: (16, 16) lies inside it and
    // (16, 2) above it.
    const QImage b = bin->grab().toImage();
    QCOMPARE(b.pixelColor(16, 16), QColor(Qt::blue));
    QVERIFY(b.pixelColor(16, 2) != QColor(Qt::blue));
    const QImage c = coil->grab().toImage();
    QCOMPARE(c.pixelColor(4, 4).rgba(), ArtifactIcon::PLACEHOLDER_COLOR.rgba());
    // The badge's white digits with their black outline, bottom right.
    bool white = false, black = false;
    // Searches only the lower right part, x 16 to 31 and y 20 to 31, where the badge is drawn.
    for (int y = 20; y < 32; ++y)
        for (int x = 16; x < 32; ++x) {
            const QColor px = b.pixelColor(x, y);
            white |= px.red() > 240 && px.green() > 240 && px.blue() > 240;
            // The alpha test matters: an empty transparent pixel also reads as black and would
            // otherwise pass for the outline.
            black |= px.red() < 20 && px.green() < 20 && px.blue() < 20 && px.alpha() > 200;
        }
    QVERIFY(white && black);
    // A state that keeps one copy hides the badge.
    emit s.f.link.artifacts_state(json_map(R"({"artifacts":[{"id":"art_011","count":1}]})"));
    QCOMPARE(s.row()->icons().size(), 1);
    // The icon is fetched again by its id, because a state rebuilds the row and the earlier
    // pointers may no longer be valid.
    QVERIFY(!s.row()->icon(QStringLiteral("art_011"))->badge_visible());
}

void TestArtifactsScreen::flash_eases_back_and_restarts()
{
    // Declared before the fixture, so the clock is still there when the board and its animations
    // are destroyed.
    ManualAnimationClock clock;
    ScreenFixture s;
    s.acquire(R"({"artifact_id":"art_004","name":"Coil"})");
    ArtifactIcon* icon = s.row()->icon(QStringLiteral("art_004"));
    QVERIFY(icon);
    // The purchase flashed it: tinted gold at first...
    QCOMPARE(icon->tint()[0], 1.6);
    QCOMPARE(icon->tint()[1], 1.4);
    QCOMPARE(icon->tint()[2], 0.6);
    const QColor gold = ArtifactIcon::PLACEHOLDER_COLOR.toRgb();
    const QColor lit = icon->grab().toImage().pixelColor(4, 4);
    // A factor of 1.6 would lift red beyond the range, so it stops at 255, while blue falls to 0.6
    // of its value with the fraction cut.
    QCOMPARE(lit.red(), 255);
    QCOMPARE(lit.blue(), int(gold.blue() * 0.6));
    // ... easing out: more than half way back after half the time ...
    clock.run_to(150);
    // Red has 0.6 to lose in 300 ms. A steady fade would stand at 1.3 after 150 ms, so being below
    // that shows the faster start.
    QVERIFY(icon->tint()[0] < 1.6 - 0.3);
    // ... a firing starts it over ...
    emit s.f.link.artifact_triggered(json_map(R"({"artifact_id":"art_004"})"));
    QCOMPARE(icon->tint()[0], 1.6);
    clock.run_to(400);
    // At 400 ms the restarted flash is 250 ms old and still running. Had the firing not restarted
    // it, the first flash would have ended at 300 ms.
    QVERIFY(icon->tint()[0] > 1.0);
    // ... and it is white again 0.3 s after the restart.
    clock.run_to(480);
    // The restart at 150 ms ends at 450 ms, so at 480 ms blue has climbed from 0.6 back to exactly
    // 1.0.
    QCOMPARE(icon->tint()[2], 1.0);
    QCOMPARE(icon->grab().toImage().pixelColor(4, 4).rgba(), gold.rgba());
}

void TestArtifactsScreen::hover_text_below_and_left()
{
    ScreenFixture s;
    s.acquire(R"({"artifact_id":"art_004","name":"<b>Coil</b>","ability_text":"<i>Zaps</i> once."})");
    s.acquire(R"({"artifact_id":"art_005","name":"Cog"})");
    ArtifactIcon* coil = s.row()->icon(QStringLiteral("art_004"));
    ArtifactIcon* cog = s.row()->icon(QStringLiteral("art_005"));
    // A made-up event sent directly to the icon, so the result doesn't depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(coil, &enter);
    QLabel* label = coil->hover_label();
    QVERIFY(label);
    // The label belongs to the board and not to the layer: a child is clipped to its parent, and
    // the layer is only 40 px high.
    QCOMPARE(label->parentWidget(), s.board.get());
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QStringLiteral("<b>Coil</b>\n<i>Zaps</i> once."));
    // 60 px to the left of the icon and 4 px below its 32 px height.
    QCOMPARE(label->pos(), coil->mapTo(s.board.get(), QPoint(-60, 36)));
    // The label must not take the pointer itself, or appearing under it could disturb the hover
    // that opened it.
    QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(label->isVisible());
    // Leaving takes it away; a name alone is one line.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(coil, &leave);
    QVERIFY(!coil->hover_label());
    QApplication::sendEvent(cog, &enter);
    QVERIFY(cog->hover_label());
    QCOMPARE(cog->hover_label()->text(), QStringLiteral("Cog"));
    // A rebuilt row takes a hover text with its icon.
    QPointer<QLabel> open = cog->hover_label();
    emit s.f.link.artifacts_state(json_map(R"({"artifacts":[]})"));
    QVERIFY(!open);
}

void TestArtifactsScreen::offer_card_fits_its_row_data()
{
    QTest::addColumn<double>("row_height");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("size");
    // The sizes follow from a 168x232 face: 210 / 232 is about 0.905, and 168 times that is 152.
    QTest::newRow("the usual row") << 210.0 << 210.0 / 232 << QSize(152, 210);
    QTest::newRow("a small window's row") << 116.0 << 0.5 << QSize(84, 116);
    // 20 / 232 would be about 0.09, so the lower limit applies and the card is taller than its
    // row: 58 px against 20.
    QTest::newRow("held at a quarter") << 20.0 << 0.25 << QSize(42, 58);
    // 1000 / 232 would be about 4.3. At the limit of 1.8 the face measures 302.4 by 417.6, which
    // is rounded to 302x418 and not cut.
    QTest::newRow("held at 1.8") << 1000.0 << 1.8 << QSize(302, 418);
}

void TestArtifactsScreen::offer_card_fits_its_row()
{
    QFETCH(double, row_height);
    QFETCH(double, scale);
    QFETCH(QSize, size);
    ArtifactCard card;
    card.setup_from_data(json_map(R"({"id":"art_011","name":"Bin","cost":4})"));
    ArtifactCardView view(&card);
    view.set_face_height(row_height);
    QCOMPARE(view.face_scale(), scale);
    QCOMPARE(view.size(), size);
    // The minimum equals the size, so a layout can't squeeze the card below its scaled face.
    QCOMPARE(view.minimumSize(), size);
}

void TestArtifactsScreen::offer_card_in_the_shop_row_buys_on_click()
{
    ScreenFixture s({1600, 900});
    s.f.round_start(1, 3, json_list(R"([{"id":"rig_100"},{"id":"spell_001"},)"
                                    R"({"id":"art_011","name":"<b>Bottomless</b> Bin","cost":4,"ability_text":"Fires more."},)"
                                    R"({"id":"feral_100"}])"));
    ZoneView* shop = s.board->shop_view();
    QStringList kinds;
    // The class names show that each kind of card gets its own view and that the views keep the
    // server's order.
    for (QWidget* v : shop->card_views())
        kinds.append(QString::fromLatin1(v->metaObject()->className()));
    QCOMPARE(kinds, (QStringList{"MinionCardView", "SpellCardView", "ArtifactCardView", "MinionCardView"}));
    auto* offer = qobject_cast<ArtifactCardView*>(shop->card_views().at(2));
    // The row's card height, and the face as the server named it.
    QCOMPARE(offer->face_scale(), ArtifactCardView::scale_for(shop->card_height()));
    // The spell's face height is fractional and is cut to whole pixels before it is compared with
    // the widget's height.
    QCOMPARE(offer->height(), int(qobject_cast<SpellCardView*>(shop->card_views().at(1))->face_rect().height()));
    // The name is put in capitals, tags included, which shows that the markup is handled as
    // ordinary letters.
    QCOMPARE(offer->name_text(), QStringLiteral("<B>BOTTOMLESS</B> BIN"));
    QCOMPARE(offer->cost_text(), QStringLiteral("4"));
    QCOMPARE(offer->ability_text(), QStringLiteral("Fires more."));
    // No drag, no buy with the right button; a left click buys and the card goes.
    QTest::mouseClick(offer, Qt::RightButton);
    QVERIFY(s.f.link.sent_of(QStringLiteral("buy_artifact")).isEmpty());
    // Watches the view, as the click sets off its deletion and the plain pointer must not be used
    // afterwards.
    QPointer<ArtifactCardView> gone(offer);
    QTest::mouseClick(offer, Qt::LeftButton);
    QCOMPARE(s.f.link.sent_of(QStringLiteral("buy_artifact")),
             (QList<QVariantMap>{{{"type", "buy_artifact"}, {"artifact_id", "art_011"}}}));
    QCOMPARE(s.shop_ids(), (QStringList{"rig_100", "spell_001", "feral_100"}));
    // The model lost the card at once, but the view may only be deleted when the event loop runs,
    // so this check waits.
    QTRY_VERIFY(!gone);
    QCOMPARE(shop->card_views().size(), 3);
}

void TestArtifactsScreen::server_texts_stay_plain()
{
    ScreenFixture s;
    // No purchase comes first: the log line must appear for an artifact that has no icon in the
    // row.
    emit s.f.link.artifact_triggered(
        json_map(R"({"artifact_id":"art_004","name":"<b>Coil</b>","effect_summary":"<a href='x'>+2</a>"})"));
    const QString line = QStringLiteral("[Artifact] <b>Coil</b>: <a href='x'>+2</a>");
    bool shown = false;
    // Any plain text area on the board may hold the log. Had the tags been read as markup,
    // toPlainText would not return them and the search would fail.
    for (QPlainTextEdit* area : s.board->findChildren<QPlainTextEdit*>())
        shown |= area->toPlainText().contains(line);
    QVERIFY(shown);
}

// Widgets need a full application object, which this main creates, unlike the guiless one.
QTEST_MAIN(TestArtifactsScreen)
#include "test_artifacts_screen.moc"
