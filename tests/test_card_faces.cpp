// The spell and brew face and the art crop of both faces, without a screen:
// the cost dash, the name's size by its length, the text in capitals, the
// art and its crop from the catalogue's record, the drag preview's opacity,
// and the right click that only the browser build answers.

#include "core/cards/database.h"
#include "core/cards/minion_card.h"
#include "core/cards/spell_card.h"
#include "core/cards/zone.h"
#include "core/ports.h"
#include "support/test_world.h"
#include "ui/cards/art_crop.h"
#include "ui/cards/minion_card_view.h"
#include "ui/cards/spell_card_view.h"

#include <QPainter>
#include <QTest>

namespace {

struct RecordingPage : PageBridge
{
    QStringList scripts;
    QVariant eval(const QString& script) override
    {
        scripts.append(script);
        return {};
    }
};

CardRecord spell(const QString& id, const QString& name, int cost, const QString& text = QStringLiteral("Do it."))
{
    return {{"id", id}, {"name", name}, {"cost", cost}, {"ability_text", text}, {"tier", 1}, {"faction", "Neutral"}};
}

struct SpellFace
{
    explicit SpellFace(const CardRecord& r)
    {
        card = new SpellCard;
        zone.insert(card);
        card->setup_from_data(r);
        view = std::make_unique<SpellCardView>(card);
    }
    ~SpellFace() { view.reset(); }
    Zone zone{ZoneKind::Display};
    SpellCard* card = nullptr;
    std::unique_ptr<SpellCardView> view;
};

} // namespace

Q_DECLARE_METATYPE(ArtCrop)

class TestCardFaces : public QObject
{
    Q_OBJECT
private slots:
    void spell_name_size_data();
    void spell_name_size();
    void spell_face_texts_data();
    void spell_face_texts();
    void spell_art_and_crop();
    void spell_drag_preview_at_85_percent();
    void spell_right_click_only_in_the_browser();
    void art_crop_from_the_catalogue_data();
    void art_crop_from_the_catalogue();
    void unit_face_places_its_art_by_the_crop();
};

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
    t.w().database->store({{"spells", QVariantList{r}}});
    QPixmap art(40, 40);
    art.fill(Qt::red);
    MinionCardView::set_portrait_lookup([art](const QString& id) { return id == "spell_004" ? art : QPixmap(); });
    {
        SpellFace with_art(r);
        QVERIFY(with_art.view->face().has_art);
        QCOMPARE(with_art.view->face().art_crop, (ArtCrop{0.0, -12.0, 1.5}));
        // Red art fills the middle of the window (a painted emblem has none).
        const QImage img = with_art.view->grab().toImage();
        QCOMPARE(img.pixelColor(SpellCardView::art_window(img.size()).center().toPoint()), QColor(Qt::red));
        SpellFace without(spell("spell_009", "Hostile Takeover", 3));
        QVERIFY(!without.view->face().has_art);
        QVERIFY(without.view->face().art_crop.is_identity());
    }
    MinionCardView::set_portrait_lookup({});
}

void TestCardFaces::spell_drag_preview_at_85_percent()
{
    TestWorld t;
    SpellFace f(spell("spell_004", "Quick Patch", 1));
    const QImage preview = f.view->drag_preview().toImage();
    const QImage face = f.view->grab().toImage();
    const QPoint centre = SpellCardView::text_box(face.size()).bottomLeft().toPoint() + QPoint(2, -2);
    QCOMPARE(face.pixelColor(centre).alpha(), 255);
    QVERIFY(qAbs(preview.pixelColor(centre).alpha() - 217) <= 2);
    QCOMPARE(f.view->drag_dim(), 1.0);
}

void TestCardFaces::spell_right_click_only_in_the_browser()
{
    TestWorld t;
    SpellFace f(spell("spell_004", "Quick \"Patch\"", 1));
    f.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
    QTest::mouseClick(f.view.get(), Qt::RightButton);
    RecordingPage page;
    t.w().page = &page;
    QTest::mouseClick(f.view.get(), Qt::RightButton);
    t.w().page = nullptr;
    QCOMPARE(page.scripts.size(), 1);
    QCOMPARE(page.scripts.first(), MinionCard::notepad_append_script(QStringLiteral("Quick \"Patch\"")));
}

void TestCardFaces::art_crop_from_the_catalogue_data()
{
    QTest::addColumn<QVariantMap>("keys");
    QTest::addColumn<ArtCrop>("crop");
    QTest::newRow("no crop keys") << QVariantMap{} << ArtCrop{};
    QTest::newRow("offset and zoom") << QVariantMap{{"art_offset_x", 22}, {"art_offset_y", -16}, {"art_zoom", 1.7}}
                                     << ArtCrop{22.0, -16.0, 1.7};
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
        QPainter p(&art);
        p.fillRect(0, 0, 50, 100, Qt::red);
    }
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

QTEST_MAIN(TestCardFaces)
#include "test_card_faces.moc"
