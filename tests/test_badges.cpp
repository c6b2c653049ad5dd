// The keyword badge (its drawn disc for every keyword of the table and for
// any other, the downloaded picture, a picture that arrives late) and the
// metal plate's rivets.

#include "core/cards/database.h"
#include "services/card_art.h"
#include "support/test_world.h"
#include "ui/widgets/junkyard_plate.h"
#include "ui/widgets/keyword_icon.h"

#include <QPainter>
#include <QtTest>

namespace {

QImage draw(const QString& keyword, const QImage& picture = {})
{
    QImage img(28, 28, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    KeywordIcon::paint_badge(p, keyword, picture);
    return img;
}

// A point of the disc, 9.5 px left of the centre, that no glyph reaches.
QColor disc_pixel(const QImage& img) { return img.pixelColor(4, 14); }

bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

} // namespace

class TestBadges : public QObject
{
    Q_OBJECT
private slots:
    void drawn_disc_data();
    void drawn_disc();
    void badge_size_and_input();
    void picture_replaces_the_disc_also_when_late();
    void plate_rivets();
};

void TestBadges::drawn_disc_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QColor>("disc");
    const auto rgb = [](double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); };
    QTest::newRow("Guard") << "Guard" << rgb(0.85, 0.7, 0.2);
    QTest::newRow("Plating") << "Plating" << rgb(0.7, 0.72, 0.74);
    QTest::newRow("Frostbite") << "Frostbite" << rgb(0.3, 0.7, 1.0);
    QTest::newRow("Poison") << "Poison" << rgb(0.3, 0.95, 0.15);
    QTest::newRow("Camouflage") << "Camouflage" << rgb(0.6, 0.35, 0.85);
    QTest::newRow("Aura") << "Aura" << rgb(0.4, 0.56, 0.9);
    QTest::newRow("Cleave") << "Cleave" << rgb(0.9, 0.6, 0.1);
    QTest::newRow("Overdrive") << "Overdrive" << rgb(0.85, 0.5, 0.2);
    QTest::newRow("Surge") << "Surge" << rgb(0.2, 0.55, 0.85);
    QTest::newRow("Last Stand") << "Last Stand" << rgb(0.7, 0.35, 0.1);
    QTest::newRow("Wager") << "Wager" << rgb(0.88, 0.68, 0.15);
    QTest::newRow("Brew") << "Brew" << rgb(0.78, 0.2, 0.78);
    QTest::newRow("Compost") << "Compost" << rgb(0.45, 0.6, 0.25);
    QTest::newRow("Hatch") << "Hatch" << rgb(0.7, 0.35, 0.15);
    QTest::newRow("any other") << "Sparkle" << rgb(0.5, 0.5, 0.5);
    QTest::newRow("guard in lower case") << "guard" << rgb(0.5, 0.5, 0.5);
}

void TestBadges::drawn_disc()
{
    QFETCH(QString, keyword);
    QFETCH(QColor, disc);
    const QImage img = draw(keyword);
    QVERIFY2(near(disc_pixel(img), disc), qPrintable(disc_pixel(img).name() + QStringLiteral(" vs ") + disc.name()));
    // The dark rim outside the disc, nothing beyond it.
    const QColor rim = img.pixelColor(14, 0);
    QVERIFY(rim.alpha() > 60 && rim.red() < 40);
    QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
    // The glyph is white: the centre or a stroke near it.
    bool white = false;
    for (int y = 6; y < 22 && !white; ++y)
        for (int x = 6; x < 22 && !white; ++x)
            white = img.pixelColor(x, y).red() > 230 && img.pixelColor(x, y).green() > 230;
    QVERIFY(white);
}

void TestBadges::badge_size_and_input()
{
    KeywordIcon icon(QStringLiteral("Last Stand"));
    QCOMPARE(icon.size(), QSize(28, 28));
    QCOMPARE(icon.minimumSize(), QSize(28, 28));
    QVERIFY(icon.testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(Database::keyword_icon_key(icon.keyword()), QStringLiteral("keyword_icons/keyword_icon_last_stand"));
}

void TestBadges::picture_replaces_the_disc_also_when_late()
{
    TestWorld t(3, true);
    CardArt* art = t.services->card_art;
    QImage teal(16, 16, QImage::Format_ARGB32);
    teal.fill(QColor(0, 128, 128));
    // The look-up lower-cases: the Guard picture serves "guard" too, while
    // the drawn disc keeps to the exact capitals.
    art->_decorative_textures.insert(QStringLiteral("keyword_icons/keyword_icon_guard"), teal);
    KeywordIcon lower(QStringLiteral("guard"));
    QCOMPARE(lower.picture().pixelColor(0, 0), QColor(0, 128, 128));
    QVERIFY(near(disc_pixel(draw(QStringLiteral("guard"), lower.picture())), QColor(0, 128, 128)));

    KeywordIcon late(QStringLiteral("Last Stand"));
    late.show();
    QVERIFY(QTest::qWaitForWindowExposed(&late));
    QVERIFY(near(disc_pixel(late.grab().toImage()), QColor::fromRgbF(0.7f, 0.35f, 0.1f)));
    art->_decorative_textures.insert(QStringLiteral("keyword_icons/keyword_icon_last_stand"), teal);
    emit t.w().database->decorative_art_ready(QStringLiteral("keyword_icons/keyword_icon_wager")); // not its own
    emit t.w().database->decorative_art_ready(QStringLiteral("keyword_icons/keyword_icon_last_stand"));
    QTRY_VERIFY(near(disc_pixel(late.grab().toImage()), QColor(0, 128, 128)));
}

void TestBadges::plate_rivets()
{
    JunkyardPlate bare;
    bare.set_show_rivets(true); // no decoration: nothing to change, nothing breaks
    QVERIFY(bare.show_rivets());
    QVERIFY(!bare.rivets());

    JunkyardPlate plate;
    auto* decor = new QWidget(&plate);
    decor->setObjectName(QStringLiteral("Decor"));
    auto* rivets = new QWidget(decor);
    rivets->setObjectName(QStringLiteral("Rivets"));
    plate.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plate));
    QVERIFY(rivets->isHidden()); // the default, applied to a decoration added later
    plate.set_show_rivets(true);
    QVERIFY(rivets->isVisible());
    plate.set_show_rivets(false);
    QVERIFY(rivets->isHidden());
}

QTEST_MAIN(TestBadges)
#include "test_badges.moc"
