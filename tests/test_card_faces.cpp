// The spell and brew face and the art crop of both faces, without a screen:
// the cost dash, the name's size by its length and its cut to one line, the
// text in capitals, the art and its crop from the catalogue's record, the
// drag preview's opacity, the right click that only the browser build
// answers, and the hover lift in the match's shop.

#include "core/cards/database.h"
#include "core/cards/minion_card.h"
#include "core/cards/spell_card.h"
#include "core/cards/zone.h"
#include "core/match_screen/game_manager.h"
#include "core/ports.h"
#include "support/manual_animation_clock.h"
#include "support/test_world.h"
#include "ui/cards/art_crop.h"
#include "ui/cards/minion_card_view.h"
#include "ui/cards/spell_card_view.h"
#include "ui/text_fit.h"
#include "ui/ui_theme.h"

#include <QEnterEvent>
#include <QPainter>
#include <QTest>

namespace {

// Takes the place of the browser page. eval keeps each script in order and answers with an invalid
// QVariant, so a test can check what a card would have run without running it.
struct RecordingPage : PageBridge
{
    QStringList scripts;
    QVariant eval(const QString& script) override
    {
        scripts.append(script);
        return {};
    }
};

// Builds a catalogue-style record. Tier and faction are fixed, so rows differ only in what the
// face shows: id, name, cost and text. Crop keys are left out; a test that needs them inserts them
// afterwards.
CardRecord spell(const QString& id, const QString& name, int cost, const QString& text = QStringLiteral("Do it."))
{
    return {{"id", id}, {"name", name}, {"cost", cost}, {"ability_text", text}, {"tier", 1}, {"faction", "Neutral"}};
}

// Keeps a spell card, the zone it lies in and its view alive together. The constructor puts the
// card in its zone and fills it from the record before the view is built, so the view starts on a
// finished card. Each test creates its TestWorld first, so the world outlives the face.
struct SpellFace
{
    explicit SpellFace(const CardRecord& r, ZoneKind kind = ZoneKind::Display) : zone(kind)
    {
        card = new SpellCard;
        zone.insert(card);
        card->setup_from_data(r);
        view = std::make_unique<SpellCardView>(card);
    }
    // The view holds on to the card, so it goes first, while card and zone still exist. The
    // fixture never deletes the card itself.
    ~SpellFace() { view.reset(); }
    Zone zone;
    SpellCard* card = nullptr;
    std::unique_ptr<SpellCardView> view;
};

// Whether the face covers the row just above where its top edge rests: the
// lift raises it there.
bool covers_above_its_rest(SpellCardView& v)
{
    // The image needs an alpha channel and a transparent start: the check below reads alpha, and
    // leftover pixels would count as a covered row.
    QImage img(v.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    v.render(&img, QPoint(), QRegion(), {}); // the face alone, without the window's background
    // Samples one pixel in the horizontal middle, two rows below the margin. Any alpha counts, so
    // a half-covered, smoothed edge is enough.
    return img.pixelColor(img.width() / 2, SpellCardView::MARGIN + 2).alpha() > 0;
}

} // namespace

// Qt Test stores data columns in QVariant, so these types must be known to the meta-type system
// before addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(ArtCrop)
Q_DECLARE_METATYPE(GameState)
Q_DECLARE_METATYPE(ZoneKind)

class TestCardFaces : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs each slot with the one of the same name plus _data by name alone, and runs the
    // test once per row. Renaming one of a pair means renaming both.
    void spell_name_size_data();
    void spell_name_size();
    void spell_name_fits_its_line_data();
    void spell_name_fits_its_line();
    void spell_face_texts_data();
    void spell_face_texts();
    void spell_art_and_crop();
    void spell_drag_preview_at_85_percent();
    void spell_right_click_only_in_the_browser();
    void spell_hover_lifts_and_tilts_data();
    void spell_hover_lifts_and_tilts();
    void art_crop_from_the_catalogue_data();
    void art_crop_from_the_catalogue();
    void unit_face_places_its_art_by_the_crop();
};

// The rows stand on both sides of each step: 10 characters still get 16 pixels, 11 to 14 get 14,
// and from 15 on the name drops to 12 with the letter spacing reduced to 1.
void TestCardFaces::spell_name_size_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("spacing");
    QTest::newRow("10 characters") << "Oil Spill!" << 16 << 2;
    QTest::newRow("11 characters") << "Bumper Crop" << 14 << 2;
    QTest::newRow("14 characters") << "Salvage Rights" << 14 << 2;
    QTest::newRow("15 characters") << "Emergency Flare" << 12 << 1;
}

void TestCardFaces::spell_name_size()
{
    QFETCH(QString, name);
    TestWorld t;
    SpellFace f(spell("spell_003", name, 2));
    QCOMPARE(f.view->face().name_text, name.toUpper());
    QTEST(f.view->face().name_pixel_size, "pixels");
    QTEST(f.view->face().name_letter_spacing, "spacing");
}

// The long names come in two shapes, because a single word offers no space to break at. The second
// repeats a 12-character piece 8533 times, which gives 102396 characters.
void TestCardFaces::spell_name_fits_its_line_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whole");
    const QString tail(100 * 1024, QLatin1Char('n'));
    QTest::newRow("short") << "Oil Spill!" << true;
    // At 22 characters this name must still appear whole; the width check in the test allows for
    // it being squeezed on its line.
    QTest::newRow("narrowed, not cut") << "Emergency Flare Deluxe" << true;
    QTest::newRow("one word of 100 KB") << QString("Bolt" + tail) << false;
    QTest::newRow("100 KB of words") << QString("Scrap Hound ").repeated(100 * 1024 / 12) << false;
}

void TestCardFaces::spell_name_fits_its_line()
{
    // A name from the server is cut when the face is set up, to what its
    // line shows narrowed as far as it still reads; painting never measures
    // the whole name.
    QFETCH(QString, name);
    QFETCH(bool, whole);
    TestWorld t;
    SpellFace f(spell("spell_003", name, 2));
    const QString shown = f.view->face().name_text;
    if (whole) {
        QCOMPARE(shown, name.toUpper());
    } else {
        // A cut name has to keep three rules: it stays within the character limit, ends in an
        // ellipsis, and is otherwise an untouched beginning of the capitalised name. chopped(1)
        // takes the ellipsis off before that comparison.
        QVERIFY(shown.size() <= text_fit::CARD_NAME_CHARS);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(name.toUpper().startsWith(shown.chopped(1)));
    }
    UITheme::ensure_fonts();
    // The measuring font must match the face in size, weight and letter spacing. Spacing adds to
    // every character, so leaving it out would make the measured width too small and the check too
    // lenient.
    QFont font = UITheme::font(UITheme::font_display, f.view->face().name_pixel_size);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, f.view->face().name_letter_spacing);
    // The text may be wider than its box as long as squeezing it by the smallest allowed factor
    // makes it fit. The box is taken at the card's native size.
    QVERIFY(QFontMetricsF(font).horizontalAdvance(shown) * text_fit::MIN_NARROWING
            <= SpellCardView::name_box(SpellCardView::NATIVE).width());
    // Paints the face for real, so the 100 KB rows also go through the paint code and not only
    // through the set-up.
    QVERIFY(!f.view->grab().isNull());
}

// A cost of 0 shows as a dash, but it doesn't make the card a brew: the free spell and the brew
// both cost 0 and differ in their kind. The last row ends at 300 characters in all, 299 letters
// and the ellipsis.
void TestCardFaces::spell_face_texts_data()
{
    QTest::addColumn<CardRecord>("record");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("free spell") << spell("spell_001", "Black Market Deal", 0, "Take 3 damage.") << "—" << "CURIO"
                                << "TAKE 3 DAMAGE.";
    QTest::newRow("priced spell") << spell("spell_004", "Quick Patch", 2, "Give +2 Health.") << "2" << "CURIO"
                                  << "GIVE +2 HEALTH.";
    QTest::newRow("brew") << spell("brew_gunk", "Vial of Gunk", 0, "Give a friendly unit +1/+1.") << "—" << "BREW"
                          << "GIVE A FRIENDLY UNIT +1/+1.";
    // A server's 100 KB text: the first 299 characters and an ellipsis.
    QTest::newRow("100 KB text") << spell("spell_004", "Quick Patch", 2, QString(100 * 1024, QLatin1Char('x')))
                                 << "2" << "CURIO" << QString(299, QLatin1Char('X')) + QChar(0x2026);
}

void TestCardFaces::spell_face_texts()
{
    QFETCH(CardRecord, record);
    TestWorld t;
    SpellFace f(record);
    QTEST(f.view->face().cost_text, "cost");
    QTEST(f.view->face().kind_text, "kind");
    QTEST(f.view->face().ability_text, "text");
}

void TestCardFaces::spell_art_and_crop()
{
    TestWorld t;
    CardRecord r = spell("spell_004", "Quick Patch", 1);
    r.insert("art_zoom", 1.5);
    r.insert("art_offset_y", -12);
    // The stored record is what the crop is looked up from by id, so it must be in the database
    // before the face is built.
    t.w().database->store({{"spells", QVariantList{r}}});
    QPixmap art(40, 40);
    art.fill(Qt::red);
    // The lookup belongs to the class, not to one view, and serves both faces below. It answers a
    // null pixmap for other ids, which the second face must treat as having no art.
    MinionCardView::set_portrait_lookup([art](const QString& id) { return id == "spell_004" ? art : QPixmap(); });
    {
        SpellFace with_art(r);
        QVERIFY(with_art.view->face().has_art);
        // The record has no art_offset_x, so x stays at 0, while the whole number -12 arrives as a
        // double.
        QCOMPARE(with_art.view->face().art_crop, (ArtCrop{0.0, -12.0, 1.5}));
        // Red art fills the middle of the window (a painted emblem has none).
        const QImage img = with_art.view->grab().toImage();
        // grab() takes in the room around the face, but art_window counts from the face's own
        // corner. The window is therefore moved by the face's top left before its centre is
        // sampled.
        const QRectF face = with_art.view->face_rect();
        const QRectF window = SpellCardView::art_window(face.size().toSize()).translated(face.topLeft());
        QCOMPARE(img.pixelColor(window.center().toPoint()), QColor(Qt::red));
        SpellFace without(spell("spell_009", "Hostile Takeover", 3));
        QVERIFY(!without.view->face().has_art);
        QVERIFY(without.view->face().art_crop.is_identity());
    }
    // Taken back after both faces are gone, since the lookup would otherwise carry over into the
    // tests that follow.
    MinionCardView::set_portrait_lookup({});
}

void TestCardFaces::spell_drag_preview_at_85_percent()
{
    TestWorld t;
    SpellFace f(spell("spell_004", "Quick Patch", 1));
    const QImage preview = f.view->drag_preview().toImage();
    const QImage face = f.view->grab().toImage();
    // The preview is the face without the room around it.
    const QRectF rest = f.view->face_rect();
    QCOMPARE(preview.size(), rest.size().toSize());
    // Probes two pixels in and two up from the text box's bottom left corner. The same spot is
    // then read from the full widget by adding the face's offset.
    const QPoint centre = SpellCardView::text_box(preview.size()).bottomLeft().toPoint() + QPoint(2, -2);
    QCOMPARE(face.pixelColor(centre + rest.topLeft().toPoint()).alpha(), 255);
    // The spot is opaque on the face itself, so the preview's alpha comes from its opacity alone:
    // 0.85 * 255 = 216.75, about 217, with 2 either way for rounding.
    QVERIFY(qAbs(preview.pixelColor(centre).alpha() - 217) <= 2);
    // Taking a preview must not leave the card itself dimmed.
    QCOMPARE(f.view->drag_dim(), 1.0);
}

void TestCardFaces::spell_right_click_only_in_the_browser()
{
    TestWorld t;
    // The quotes in the name check that the click sends the same script as the shared helper
    // builds, escaping included.
    SpellFace f(spell("spell_004", "Quick \"Patch\"", 1));
    f.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
    // With no page set, this click must simply pass. Only the second one can reach the recorder,
    // hence the count of one.
    QTest::mouseClick(f.view.get(), Qt::RightButton);
    RecordingPage page;
    t.w().page = &page;
    QTest::mouseClick(f.view.get(), Qt::RightButton);
    // The page is a local that ends before the world and the face do, so the world's pointer to it
    // is cleared first.
    t.w().page = nullptr;
    QCOMPARE(page.scripts.size(), 1);
    QCOMPARE(page.scripts.first(), MinionCard::notepad_append_script(QStringLiteral("Quick \"Patch\"")));
}

void TestCardFaces::spell_hover_lifts_and_tilts_data()
{
    QTest::addColumn<bool>("match");
    QTest::addColumn<GameState>("state");
    QTest::addColumn<ZoneKind>("zone");
    QTest::addColumn<double>("pointer"); // across the card, 0 at its left edge, 1 at its right
    QTest::addColumn<bool>("raised");
    QTest::addColumn<double>("tilt");
    const GameState shop = GameState::SHOP_PHASE, fight = GameState::COMBAT_PHASE;
    QTest::newRow("shop row, pointer at the left edge") << true << shop << ZoneKind::ShopRow << 0.0 << true << -0.04;
    QTest::newRow("hand, pointer in the middle") << true << shop << ZoneKind::Hand << 0.5 << true << 0.0;
    QTest::newRow("hand, pointer right of the middle") << true << shop << ZoneKind::Hand << 0.75 << true << 0.02;
    QTest::newRow("hand in combat") << true << fight << ZoneKind::Hand << 0.5 << false << 0.0;
    QTest::newRow("a card on display") << true << shop << ZoneKind::Display << 0.5 << false << 0.0;
    QTest::newRow("no match") << false << shop << ZoneKind::Hand << 0.5 << false << 0.0;
}

void TestCardFaces::spell_hover_lifts_and_tilts()
{
    QFETCH(bool, match);
    QFETCH(GameState, state);
    QFETCH(ZoneKind, zone);
    QFETCH(double, pointer);
    QFETCH(bool, raised);
    QFETCH(double, tilt);
    TestWorld t;
    // Declared before the face so that it outlives it. Without a match no manager is made at all,
    // and the row's state goes unused.
    std::unique_ptr<GameManager> gm;
    if (match) {
        gm = std::make_unique<GameManager>(t.world);
        gm->current_state = state;
    }
    SpellFace f(spell("spell_004", "Quick Patch", 1), zone);
    SpellCardView& v = *f.view;
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QVERIFY(!covers_above_its_rest(v));
    const card_motion::HoverLift& hover = v.hover();
    // Counts the view's animations that are running now; a finished one may still exist as a child
    // and adds 0.
    const auto running = [&v] {
        int n = 0;
        for (auto* a : v.findChildren<QAbstractAnimation*>())
            n += a->state() == QAbstractAnimation::Running;
        return n;
    };

    // Created before the enter event, so the lift runs in the steps the test asks for and not in
    // real time.
    ManualAnimationClock clock;
    const QPointF at(v.width() * pointer, v.height() / 2.0);
    QEnterEvent enter(at, v.mapToGlobal(at), v.mapToGlobal(at));
    QApplication::sendEvent(&v, &enter);
    QCOMPARE(hover.raised(), raised);
    if (!raised) {
        clock.run_to(200);
        QCOMPARE(hover.scale(), 1.0);
        QCOMPARE(running(), 0);
        return;
    }
    // Up over 0.12 s, growing past 1.05 on the way (the overshoot).
    double most = 1.0;
    // Samples every 10 ms, because the overshoot shows only between the ends. The last sample
    // falls at 110 ms, just before the 120 ms are over, so the card must still be moving.
    while (clock.elapsed < 110) {
        clock.run_to(clock.elapsed + 10);
        most = std::max(most, hover.scale());
    }
    QVERIFY(hover.moving());
    QVERIFY(most > 1.05);
    clock.run_to(130);
    QVERIFY(!hover.moving());
    QCOMPARE(hover.scale(), 1.05);
    QCOMPARE(hover.lift(), 6.0);
    // QCOMPARE on doubles is relative and would demand an exact 0.0 in the middle row, so a fixed
    // tolerance is used.
    QVERIFY(qAbs(hover.tilt() - tilt) < 1e-9);
    QVERIFY(covers_above_its_rest(v));
    // Standing raised, the face runs nothing.
    QCOMPARE(running(), 0);

    // Leaving puts it back over 0.1 s, and then nothing runs either.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&v, &leave);
    QVERIFY(!hover.raised());
    // The leave came at 130 ms, so the way back ends at 230: still moving at 220, at rest by 240.
    clock.run_to(220);
    QVERIFY(hover.moving());
    clock.run_to(240);
    QVERIFY(!hover.moving());
    QCOMPARE(hover.scale(), 1.0);
    QCOMPARE(hover.lift(), 0.0);
    QCOMPARE(hover.tilt(), 0.0);
    QCOMPARE(running(), 0);
    QVERIFY(!covers_above_its_rest(v));
}

void TestCardFaces::art_crop_from_the_catalogue_data()
{
    QTest::addColumn<QVariantMap>("keys");
    QTest::addColumn<ArtCrop>("crop");
    QTest::newRow("no crop keys") << QVariantMap{} << ArtCrop{};
    QTest::newRow("offset and zoom") << QVariantMap{{"art_offset_x", 22}, {"art_offset_y", -16}, {"art_zoom", 1.7}}
                                     << ArtCrop{22.0, -16.0, 1.7};
    // Only the zoom falls back to 1; the offset of 5 in the same record still counts.
    QTest::newRow("a zoom of 0 places nothing: left at 1")
        << QVariantMap{{"art_offset_x", 5}, {"art_zoom", 0}} << ArtCrop{5.0, 0.0, 1.0};
    QTest::newRow("a negative zoom: left at 1") << QVariantMap{{"art_zoom", -2}} << ArtCrop{};
}

void TestCardFaces::art_crop_from_the_catalogue()
{
    QFETCH(QVariantMap, keys);
    QFETCH(ArtCrop, crop);
    TestWorld t;
    QVariantMap r{{"id", "rig_001"}, {"name", "Scrap Hound"}, {"faction", "Rigs"}, {"tier", 1}};
    // Merges the row's crop keys into the plain record, so the two differ in nothing else.
    r.insert(keys);
    t.w().database->store({{"units", QVariantList{r}}});
    QCOMPARE(ArtCrop::for_card("rig_001"), crop);
    QCOMPARE(ArtCrop::for_card("rig_999"), ArtCrop{}); // no record: uncropped
}

void TestCardFaces::unit_face_places_its_art_by_the_crop()
{
    TestWorld t;
    const QVariantMap plain{{"id", "rig_001"}, {"name", "Scrap Hound"}, {"faction", "Rigs"}, {"tier", 1}};
    QVariantMap cropped = plain;
    cropped.insert("id", "rig_002");
    cropped.insert("art_zoom", 3.0);
    cropped.insert("art_offset_x", 40);
    t.w().database->store({{"units", QVariantList{plain, cropped}}});
    // The art: its left half red, its right half blue.
    QPixmap art(100, 100);
    art.fill(Qt::blue);
    {
        // The painter must be finished before the pixmap is used, which is why it has a scope of
        // its own.
        QPainter p(&art);
        p.fillRect(0, 0, 50, 100, Qt::red);
    }
    // Builds a face for one id and returns its crop with its picture. The locals are destroyed in
    // reverse order, so the view goes before the zone that holds its card.
    const auto face_of = [&](const QString& id) {
        Zone zone(ZoneKind::Display);
        auto* card = new MinionCard;
        zone.insert(card);
        // The crop comes from the catalogue's record of the id, not from the
        // record the card is set up from.
        card->setup_from_data({{"id", id}, {"name", "Scrap Hound"}, {"faction", "Rigs"}, {"tier", 1}});
        MinionCardView view(card);
        view.set_portrait(art);
        return std::make_pair(view.face().art_crop, view.grab().toImage());
    };
    const auto [no_crop, plain_img] = face_of("rig_001");
    const auto [crop, cropped_img] = face_of("rig_002");
    QVERIFY(no_crop.is_identity());
    QCOMPARE(crop, (ArtCrop{40.0, 0.0, 3.0}));
    // Moved right and zoomed threefold, the red half covers the art window's
    // middle, where the uncropped face shows the seam between the halves.
    const QPoint probe(plain_img.width() / 2 + 12, plain_img.height() / 3);
    QCOMPARE(plain_img.pixelColor(probe).blue() > 200, true);
    QCOMPARE(cropped_img.pixelColor(probe).red() > 200, true);
}

// Widgets and pixmaps need a full application object, so this is QTEST_MAIN. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestCardFaces)
#include "test_card_faces.moc"
