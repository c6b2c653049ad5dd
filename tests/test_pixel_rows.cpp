// The rows composed by hand run eight pixels a step where the processor has
// AVX2: they must give the four-a-step rows' pixels to the bit, over every
// kind of run (transparent, opaque, translucent) and every row length, the
// tails after the last eight included. The gradient rows read a table of
// colours at positions stepping along the row: padded at both ends, wrapped
// (reflected or repeated), and at positions too far out for the wide rows'
// shortcut.

#include "ui/pixel_math.h"

#include <QRandomGenerator>
#include <QTest>
#include <vector>

namespace {

enum class Row { SourceOver, Darken, Faded, Glow, GlowFull, Screen, RampPad, RampWrap, RampFar, SourceOverRect, DarkenRect, GlowRect, FadedRect };

// The rectangles: three rows of `count` pixels, the target's rows two
// pixels further apart than their width, so a row that writes past its end
// shows in the gap; the source's and the alphas' rows further still.
constexpr int RECT_ROWS = 3, RECT_GAP = 2, SOURCE_GAP = 3, ALPHA_GAP = 5;

// Premultiplied pixels in runs: clear, opaque and translucent, so that the
// rows' shortcuts for a step of clear or opaque pixels are taken and missed.
std::vector<QRgb> pixels(QRandomGenerator& rng, int count)
{
    std::vector<QRgb> out;
    while (int(out.size()) < count) {
        const int kind = rng.bounded(3), run = 1 + rng.bounded(12);
        for (int i = 0; i < run && int(out.size()) < count; ++i) {
            const int a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng.bounded(254);
            out.push_back(qPremultiply(qRgba(rng.bounded(256), rng.bounded(256), rng.bounded(256), a)));
        }
    }
    return out;
}

// A gradient row's start and step (16.16 fixed point of table entries):
// rising or falling through the table and past its ends, or, for the far
// rows, starting beyond what 32 bits hold.
std::pair<qint64, qint64> ramp_walk(Row row, int count)
{
    const qint64 entry = qint64(1) << 16;
    if (row == Row::RampFar)
        return {(qint64(1) << 33) + 12345, -3 * entry + 977};
    const bool falling = count % 2 != 0;
    const qint64 step = falling ? -(5 * entry) / 2 - 311 : (7 * entry) / 3 + 17;
    return {falling ? 1500 * entry + 4321 : -200 * entry - 99, step};
}

void run(const pixel_math::Rows& rows, Row row, QRgb* dst, const QRgb* src, const uchar* alpha, int count)
{
    // The table a gradient row reads: 2048 entries, their order plain to see.
    static const std::vector<QRgb> table = [] {
        std::vector<QRgb> t(2 * pixel_math::RAMP_ENTRIES);
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = QRgb(0x9e3779b9u * quint32(i + 1));
        return t;
    }();
    const auto [at, step] = ramp_walk(row, count);
    switch (row) {
    case Row::SourceOver: rows.source_over(dst, src, count); break;
    case Row::Darken: rows.darken(dst, alpha, count); break;
    case Row::Faded: rows.blend(dst, src, count, 150, false); break;
    case Row::Glow: rows.blend(dst, src, count, 97, true); break;
    case Row::GlowFull: rows.blend(dst, src, count, 255, true); break;
    case Row::Screen: rows.screen(dst, src, count); break;
    case Row::RampPad: rows.ramp(dst, table.data(), at, step, count, true); break;
    case Row::RampWrap:
    case Row::RampFar: rows.ramp(dst, table.data(), at, step, count, false); break;
    case Row::SourceOverRect:
        rows.source_over_rect(dst, qsizetype(count + RECT_GAP) * 4, src, qsizetype(count + SOURCE_GAP) * 4, count, RECT_ROWS);
        break;
    case Row::GlowRect:
    case Row::FadedRect:
        rows.blend_rect(dst, qsizetype(count + RECT_GAP) * 4, src, qsizetype(count + SOURCE_GAP) * 4, count, RECT_ROWS,
                        row == Row::GlowRect ? 97 : 150, row == Row::GlowRect);
        break;
    case Row::DarkenRect:
        rows.darken_rect(dst, qsizetype(count + RECT_GAP) * 4, alpha, count + ALPHA_GAP, count, RECT_ROWS);
        break;
    }
}

} // namespace

class TestPixelRows : public QObject
{
    Q_OBJECT
private slots:
    void wide_rows_match_the_narrow_data();
    void wide_rows_match_the_narrow();
};

void TestPixelRows::wide_rows_match_the_narrow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shift"); // where the row starts: unaligned on purpose
    const std::pair<const char*, Row> kinds[] = {{"source over", Row::SourceOver}, {"darken", Row::Darken},
                                                 {"faded sprite", Row::Faded},     {"glow", Row::Glow},
                                                 {"glow at full", Row::GlowFull},  {"screen", Row::Screen},
                                                 {"gradient, padded", Row::RampPad},
                                                 {"gradient, wrapped", Row::RampWrap},
                                                 {"gradient, far out", Row::RampFar},
                                                 {"source over, rectangle", Row::SourceOverRect},
                                                 {"darken, rectangle", Row::DarkenRect},
                                                 {"glow, rectangle", Row::GlowRect},
                                                 {"faded sprite, rectangle", Row::FadedRect}};
    for (const auto& [name, row] : kinds)
        for (const int count : {1, 7, 8, 9, 15, 16, 31, 200, 1923})
            QTest::addRow("%s, %d px", name, count) << int(row) << count << (count % 3);
}

void TestPixelRows::wide_rows_match_the_narrow()
{
    const pixel_math::Rows* wide = pixel_math::wide_rows();
    if (!wide)
        QSKIP("this processor has no AVX2");
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(int, shift);
    QRandomGenerator rng(quint32(row * 7919 + count));
    const int length = RECT_ROWS * (count + ALPHA_GAP) + shift; // room for a rectangle's rows
    const std::vector<QRgb> src = pixels(rng, length), under = pixels(rng, length);
    std::vector<uchar> alpha(static_cast<std::size_t>(length));
    for (uchar& a : alpha)
        a = rng.bounded(3) == 0 ? 0 : uchar(rng.bounded(256));
    std::vector<QRgb> narrow = under, by_wide = under;
    run(pixel_math::narrow_rows(), Row(row), narrow.data() + shift, src.data() + shift, alpha.data() + shift, count);
    run(*wide, Row(row), by_wide.data() + shift, src.data() + shift, alpha.data() + shift, count);
    for (int x = 0; x < length; ++x)
        if (narrow[std::size_t(x)] != by_wide[std::size_t(x)])
            QFAIL(qPrintable(QStringLiteral("pixel %1: %2 by four, %3 by eight")
                                 .arg(x)
                                 .arg(narrow[std::size_t(x)], 8, 16, QLatin1Char('0'))
                                 .arg(by_wide[std::size_t(x)], 8, 16, QLatin1Char('0'))));
    if (count >= 31)
        QVERIFY(narrow != under); // the data reaches the arithmetic, not only the shortcuts
}

QTEST_APPLESS_MAIN(TestPixelRows)
#include "test_pixel_rows.moc"
