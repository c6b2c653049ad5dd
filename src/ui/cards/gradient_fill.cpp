#include "ui/cards/gradient_fill.h"
#include "ui/pixel_math.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <vector>

namespace {

// The gradient's colours at 1024 evenly spaced positions, premultiplied and
// at the fill's opacity, as the painter's own colour table holds them.
constexpr int RAMP = pixel_math::RAMP_ENTRIES;
using Ramp = std::array<QRgb, RAMP>;

Ramp make_ramp(const QGradientStops& stops, double opacity)
{
    Ramp table{};
    if (stops.isEmpty())
        return table;
    // The stops' colours premultiplied, in 0..255.
    std::vector<std::array<float, 4>> colours;
    colours.reserve(std::size_t(stops.size()));
    for (const auto& stop : stops) {
        const float a = float(stop.second.alphaF() * opacity);
        colours.push_back({a * 255.0f, float(stop.second.redF()) * a * 255.0f, float(stop.second.greenF()) * a * 255.0f,
                           float(stop.second.blueF()) * a * 255.0f});
    }
    const auto pixel = [](const std::array<float, 4>& c) {
        const auto byte = [](float v) { return std::clamp(int(v + 0.5f), 0, 255); };
        return qRgba(byte(c[1]), byte(c[2]), byte(c[3]), byte(c[0]));
    };
    const QRgb first = pixel(colours.front()), last = pixel(colours.back());
    std::size_t k = 0;
    for (int i = 0; i < RAMP; ++i) {
        const double pos = double(i) / (RAMP - 1);
        if (pos <= stops.first().first) {
            table[std::size_t(i)] = first;
            continue;
        }
        if (pos >= stops.last().first) {
            table[std::size_t(i)] = last;
            continue;
        }
        // The last stop at or before the position; the next one lies past it.
        while (k + 1 < std::size_t(stops.size()) && stops.at(qsizetype(k + 1)).first <= pos)
            ++k;
        const double p0 = stops.at(qsizetype(k)).first, p1 = stops.at(qsizetype(k + 1)).first;
        const float f = float((pos - p0) / (p1 - p0));
        const auto& a = colours[k];
        const auto& b = colours[k + 1];
        table[std::size_t(i)] = pixel({a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f,
                                       a[3] + (b[3] - a[3]) * f});
    }
    return table;
}

// A gradient's table for the fill: its colours laid out over 2048 entries
// so that a spread gradient needs no branch (the reflected or repeated table
// follows the first 1024 entries, and a padded gradient's index is clamped
// to them), and the entries lo..hi of the first 1024 that colour anything.
struct Table
{
    std::array<QRgb, 2 * RAMP> entries;
    int lo = 0, hi = -1;
};

Table make_table(const QGradientStops& stops, double opacity, QGradient::Spread spread)
{
    const Ramp ramp = make_ramp(stops, opacity);
    Table t;
    for (int i = 0; i < 2 * RAMP; ++i) {
        const int j = i < RAMP ? i : spread == QGradient::ReflectSpread ? 2 * RAMP - 1 - i : i - RAMP;
        t.entries[std::size_t(i)] = ramp[std::size_t(j)];
    }
    t.lo = 0;
    t.hi = RAMP - 1;
    while (t.lo <= t.hi && qAlpha(ramp[std::size_t(t.lo)]) == 0)
        ++t.lo;
    while (t.hi >= t.lo && qAlpha(ramp[std::size_t(t.hi)]) == 0)
        --t.hi;
    return t;
}

// A cheap digest of a gradient's stops, so that a look-up compares whole
// stops only where the digests match.
std::size_t digest(const QGradientStops& stops, double opacity, QGradient::Spread spread)
{
    std::size_t h = qHash(opacity) ^ (std::size_t(spread) << 1);
    for (const auto& [at, colour] : stops)
        h = h * 1000003u ^ qHash(at) ^ (std::size_t(colour.rgba64()) * 31u);
    return h;
}

// The last tables made. A sweep keeps its colours while it moves, and the
// foil takes one of a few dozen tables as its phase steps, for each of its
// tints: enough for the sweeps and foils of every card on a busy screen,
// whatever their phases.
const Table& cached_table(const QGradientStops& stops, double opacity, QGradient::Spread spread)
{
    struct Entry
    {
        std::size_t digest = 0;
        QGradientStops stops;
        double opacity = -1.0;
        QGradient::Spread spread = QGradient::PadSpread;
        Table table;
    };
    // On the heap: a thread's own storage is made for every thread the
    // program starts, and a megabyte of tables is wanted by one or two.
    thread_local const std::unique_ptr<std::array<Entry, 128>> kept = std::make_unique<std::array<Entry, 128>>();
    thread_local std::size_t next = 0;
    auto& entries = *kept;
    const std::size_t key = digest(stops, opacity, spread);
    for (const Entry& e : entries)
        if (e.digest == key && e.opacity == opacity && e.spread == spread && e.stops == stops)
            return e.table;
    Entry& e = entries[next];
    next = (next + 1) % entries.size();
    e.digest = key;
    e.stops = stops;
    e.opacity = opacity;
    e.spread = spread;
    e.table = make_table(stops, opacity, spread);
    return e.table;
}

using pixel_math::byte_mul;

// One row of source pixels composed onto the destination: screen is
// s + d - s*d, source-over is s + d * (1 - alpha of s).
void compose_row(QRgb* dst, const QRgb* src, int count, gradient_fill::Mode mode)
{
    if (mode == gradient_fill::Mode::SourceOver)
        pixel_math::source_over_row(dst, src, count);
    else
        pixel_math::screen_row(dst, src, count);
}

} // namespace

namespace gradient_fill {

Mask coverage_mask(QSize device_size, const QPainterPath& shape, const QTransform& to_device)
{
    Mask mask;
    mask.coverage = QImage(device_size.expandedTo(QSize(1, 1)), QImage::Format_Alpha8);
    mask.coverage.fill(0);
    {
        QPainter p(&mask.coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(to_device);
        p.fillPath(shape, Qt::black);
    }
    const int w = mask.coverage.width();
    mask.rows.resize(mask.coverage.height());
    for (int y = 0; y < mask.coverage.height(); ++y) {
        const uchar* c = mask.coverage.constScanLine(y);
        Mask::Row& row = mask.rows[y];
        int begin = 0, end = w;
        while (begin < end && c[begin] == 0)
            ++begin;
        while (end > begin && c[end - 1] == 0)
            --end;
        row.begin = begin;
        row.end = end;
        // The longest run of full cover.
        for (int x = begin; x < end;) {
            if (c[x] != 255) {
                ++x;
                continue;
            }
            int run_end = x;
            while (run_end < end && c[run_end] == 255)
                ++run_end;
            if (run_end - x > row.solid_end - row.solid_begin) {
                row.solid_begin = x;
                row.solid_end = run_end;
            }
            x = run_end;
        }
    }
    return mask;
}

void fill(QImage& target, const Mask& mask, const QLinearGradient& gradient, const QTransform& to_device,
          double opacity, Mode mode, const QList<QRect>& limits)
{
    if (mask.coverage.size() != target.size() || mask.coverage.format() != QImage::Format_Alpha8 ||
        mask.rows.size() != target.height() || opacity <= 0.0)
        return;
    bool invertible = false;
    const QTransform from_device = to_device.inverted(&invertible);
    if (!invertible)
        return;
    if (target.format() != QImage::Format_ARGB32_Premultiplied)
        target.convertTo(QImage::Format_ARGB32_Premultiplied);

    const QGradient::Spread spread = gradient.spread();
    const bool pad = spread != QGradient::ReflectSpread && spread != QGradient::RepeatSpread;
    const Table& table = cached_table(gradient.stops(), std::min(1.0, opacity), spread);
    // The entries that colour anything; past them a padded gradient leaves
    // the picture as it is, so each row is walked only where it can change.
    const int lo = table.lo, hi = table.hi;
    if (lo > hi)
        return;
    const bool banded = pad && (lo > 0 || hi < RAMP - 1);

    // The position along the gradient of a pixel's centre.
    const QPointF start = gradient.start(), along = gradient.finalStop() - start;
    const double length2 = along.x() * along.x() + along.y() * along.y();
    const auto position = [&](double x, double y) {
        if (length2 <= 0.0)
            return 0.0; // a gradient of no length is its first colour everywhere
        const QPointF p = from_device.map(QPointF(x, y)) - start;
        return (p.x() * along.x() + p.y() * along.y()) / length2;
    };
    const bool affine = to_device.isAffine();
    const double u00 = position(0.5, 0.5);
    const double ux = position(1.5, 0.5) - u00, uy = position(0.5, 1.5) - u00;

    // Positions in 16.16 fixed point of table steps, rounded to the nearest entry.
    constexpr double STEPS = (RAMP - 1) * 65536.0;
    const auto fixed = [](double u) { return qint64(std::floor(u * STEPS + 32768.0)); };
    const qint64 step = qint64(std::floor(ux * STEPS + 0.5));
    const auto entry = [&table, pad](qint64 at) {
        const int i = int(at >> 16);
        return table.entries[std::size_t(pad ? std::clamp(i, 0, RAMP - 1) : i & (2 * RAMP - 1))];
    };

    const int w = target.width(), h = target.height();
    std::vector<QRgb> src(static_cast<std::size_t>(w));
    const QList<QRect> areas = limits.isEmpty() ? QList<QRect>{QRect(0, 0, w, h)} : limits;
    for (const QRect& limit : areas) {
        const QRect area = limit & QRect(0, 0, w, h);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const Mask::Row& cover_row = mask.rows.at(y);
            const double row_u = u00 + uy * y;
            // pixels x0 .. x1 - 1
            int x0 = std::max(cover_row.begin, area.left()), x1 = std::min(cover_row.end, area.right() + 1);
            if (banded && affine) {
                // The pixels whose entry lies in lo..hi, with a pixel to spare.
                const double ua = (lo - 0.5) / (RAMP - 1), ub = (hi + 0.5) / (RAMP - 1);
                if (std::abs(ux) < 1e-12) {
                    if (row_u < ua || row_u >= ub)
                        continue;
                } else {
                    const double xa = (ua - row_u) / ux, xb = (ub - row_u) / ux;
                    x0 = std::max(x0, int(std::floor(std::min(xa, xb))) - 1);
                    x1 = std::min(x1, int(std::ceil(std::max(xa, xb))) + 2);
                }
            }
            if (x0 >= x1)
                continue;
            const uchar* cover = mask.coverage.constScanLine(y);
            // The row's source pixels: the table's colour through the coverage,
            // without the coverage over the run the shape covers whole.
            const int solid0 = std::clamp(cover_row.solid_begin, x0, x1);
            const int solid1 = std::clamp(cover_row.solid_end, solid0, x1);
            const auto edge = [&](int from, int to) {
                for (int x = from; x < to; ++x) {
                    const qint64 at = affine ? fixed(row_u + ux * x) : fixed(position(x + 0.5, y + 0.5));
                    src[std::size_t(x)] = byte_mul(entry(at), cover[x]);
                }
            };
            edge(x0, solid0);
            if (affine)
                pixel_math::ramp_row(src.data() + solid0, table.entries.data(), fixed(row_u + ux * solid0), step,
                                     solid1 - solid0, pad);
            else
                edge(solid0, solid1);
            edge(solid1, x1);
            compose_row(reinterpret_cast<QRgb*>(target.scanLine(y)) + x0, src.data() + x0, x1 - x0, mode);
        }
    }
}

void compose(QImage& target, const QImage& source, const QRect& limit)
{
    if (source.size() != target.size() || source.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    if (target.format() != QImage::Format_ARGB32_Premultiplied)
        target.convertTo(QImage::Format_ARGB32_Premultiplied);
    const QRect area = limit.isNull() ? target.rect() : limit & target.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        compose_row(reinterpret_cast<QRgb*>(target.scanLine(y)) + area.left(),
                    reinterpret_cast<const QRgb*>(source.constScanLine(y)) + area.left(), area.width(), Mode::SourceOver);
}

} // namespace gradient_fill
