// The hand-laid gradient fill against the painter's own fill of the same
// shape: each spread, both compositions, and a turned and scaled picture
// (a card in the fanned hand), over a picture with transparent parts.

#include "ui/cards/gradient_fill.h"
#include "image_compare.h"

#include <QPainter>
#include <QtTest>

// Draws one gradient-filled rounded card twice over the same backdrop, once with QPainter and once
// through coverage_mask and gradient_fill::fill, and compares the two pictures channel by channel.
// The data rows choose composition, spread, transform and opacity. The two metatype declarations
// let the mode and the spread travel through the test table as QVariant values. A second test
// gives fill a mask of another size than the picture and expects the picture to stay as it was.
Q_DECLARE_METATYPE(gradient_fill::Mode)
Q_DECLARE_METATYPE(QGradient::Spread)

namespace {


// A picture with an opaque card in the middle and transparent margins, with
// some detail to compose over.
QImage backdrop()
{
    QImage img(120, 150, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this the margins would be random and two
    // backdrops would not be equal.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(QRect(10, 10, 100, 130), QColor(60, 40, 30));
    p.fillRect(QRect(20, 30, 80, 20), QColor(200, 180, 160));
    // Half see-through itself, but painted on the opaque card, so its pixels stay opaque.
    // Transparency is left to the 10-pixel margins.
    p.fillRect(QRect(30, 90, 40, 40), QColor(20, 90, 160, 200));
    return img;
}

} // namespace

class TestGradientFill : public QObject
{
    Q_OBJECT
private slots:
    void matches_the_painter_data();
    void matches_the_painter();
    void mismatched_mask_fills_nothing();
};

void TestGradientFill::matches_the_painter_data()
{
    QTest::addColumn<gradient_fill::Mode>("mode");
    QTest::addColumn<QGradient::Spread>("spread");
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<QTransform>("to_device");
    QTest::addColumn<double>("opacity");

    // QTransform applies the last call first. The card's centre (50, 65) goes to the origin, is
    // scaled and turned there, and lands on (60, 75), the centre of the 120 × 150 picture.
    QTransform turned;
    turned.translate(60, 75);
    turned.rotate(9);
    turned.scale(0.9, 0.9);
    turned.translate(-50, -65);
    // The shift by 10 lays the 100 × 130 shape exactly over the backdrop's card; the turned rows
    // also reach into the transparent margins.
    QTest::newRow("sweep band, source-over") << gradient_fill::Mode::SourceOver << QGradient::PadSpread << true
                                             << QTransform::fromTranslate(10, 10) << 1.0;
    QTest::newRow("sweep band at half opacity") << gradient_fill::Mode::SourceOver << QGradient::PadSpread << true
                                                << QTransform::fromTranslate(10, 10) << 0.5;
    QTest::newRow("foil, screen, reflected") << gradient_fill::Mode::Screen << QGradient::ReflectSpread << false
                                             << QTransform::fromTranslate(10, 10) << 1.0;
    QTest::newRow("foil, screen, repeated") << gradient_fill::Mode::Screen << QGradient::RepeatSpread << false
                                            << QTransform::fromTranslate(10, 10) << 0.8;
    QTest::newRow("padded colour past both ends") << gradient_fill::Mode::SourceOver << QGradient::PadSpread << false
                                                  << QTransform::fromTranslate(10, 10) << 1.0;
    QTest::newRow("turned and scaled card, screen") << gradient_fill::Mode::Screen << QGradient::ReflectSpread << false
                                                    << turned << 1.0;
    QTest::newRow("turned and scaled card, sweep") << gradient_fill::Mode::SourceOver << QGradient::PadSpread << true
                                                   << turned << 1.0;
}

void TestGradientFill::matches_the_painter()
{
    QFETCH(gradient_fill::Mode, mode);
    QFETCH(QGradient::Spread, spread);
    QFETCH(bool, narrow);
    QFETCH(QTransform, to_device);
    QFETCH(double, opacity);

    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, 100, 130), 8, 8);
    QLinearGradient g;
    if (narrow) {
        // A bright band between transparent ends, as the holo sweep is.
        g = QLinearGradient(QPointF(30, 0), QPointF(70, 40));
        g.setColorAt(0.0, Qt::transparent);
        g.setColorAt(0.5, QColor(255, 200, 64, 140));
        g.setColorAt(1.0, Qt::transparent);
    } else {
        // Alternating tints with stops that do not start at 0, as the foil's are.
        g = QLinearGradient(QPointF(0, 0), QPointF(60, 80));
        // The stops wrap round: i = 0 sits at 0.37, i = 3 at 0.87 and i = 4 at about 0.037. With i
        // = 6 the place is about 0.37 again, in the same colour as i = 0. No stop lies at 0 or 1.
        for (int i = 0; i <= 6; ++i)
            g.setColorAt(std::fmod(i / 6.0 + 0.37, 1.0), i % 2 ? QColor(212, 165, 74, 115) : QColor(224, 144, 96, 90));
    }
    g.setSpread(spread);

    QImage expected = backdrop();
    {
        // Lives in its own block so that painting has ended before the picture is compared.
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(to_device);
        p.setOpacity(opacity);
        p.setCompositionMode(mode == gradient_fill::Mode::Screen ? QPainter::CompositionMode_Screen
                                                                 : QPainter::CompositionMode_SourceOver);
        p.fillPath(shape, g);
    }
    QImage actual = backdrop();
    // The mask and the gradient must get the same transform, or the colours would slide against
    // the shape.
    gradient_fill::fill(actual, gradient_fill::coverage_mask(actual.size(), shape, to_device), g, to_device, opacity,
                        mode);

    // Makes sure that fill changed something at all before its closeness is judged.
    QVERIFY(actual != backdrop());
    const int difference = max_channel_difference(expected, actual, true);
    // The two routes may round differently, so a channel may be off by up to 3; exact equality is
    // not asked for.
    QVERIFY2(difference <= 3, qPrintable(QStringLiteral("differs by %1").arg(difference)));
}

void TestGradientFill::mismatched_mask_fills_nothing()
{
    QPainterPath shape;
    shape.addRect(0, 0, 50, 50);
    QLinearGradient g(0, 0, 50, 50);
    g.setColorAt(0, Qt::red);
    g.setColorAt(1, Qt::blue);
    QImage img = backdrop();
    // The mask is 60 × 60 and the picture 120 × 150. The empty braces are identity transforms, so
    // the size is the one thing that does not fit.
    gradient_fill::fill(img, gradient_fill::coverage_mask(QSize(60, 60), shape, {}), g, {}, 1.0,
                        gradient_fill::Mode::SourceOver);
    QCOMPARE(img, backdrop());
}

QTEST_MAIN(TestGradientFill)
#include "test_gradient_fill.moc"
