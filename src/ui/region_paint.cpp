#include "ui/region_paint.h"

#include "ui/pixel_math.h"

#include <QHash>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace region_paint {

DirectTarget direct_target(QPainter& p) { return direct_target(p, QRect()); }

namespace {

// The image a raster painter draws on plainly (see direct_target), or null.
QImage* plain_image(QPainter& p, const QRect& confined)
{
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster
        || (p.hasClipping() && (confined.isNull() || !p.clipBoundingRect().contains(QRectF(confined))))
        || p.opacity() != 1.0
        || p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    return image;
}

} // namespace

DirectTarget direct_target(QPainter& p, const QRect& confined)
{
    QImage* image = plain_image(p, confined);
    const QTransform t = p.deviceTransform();
    if (!image || !moves_by_whole_pixels(t))
        return {};
    const QPoint offset(int(t.dx()), int(t.dy()));
    const QRegion system = p.paintEngine()->systemClip();
    return {image, offset, 1, (system.isEmpty() ? QRegion(image->rect()) : system).translated(-offset)};
}

DirectTarget direct_target_at_whole_scale(QPainter& p, const QRect& confined)
{
    const QTransform t = p.deviceTransform();
    if (moves_by_whole_pixels(t))
        return direct_target(p, confined);
    QImage* image = plain_image(p, confined);
    const qreal k = t.m11();
    if (!image || t.type() != QTransform::TxScale || t.m22() != k || k < 2.0 || k > 8.0 || k != std::floor(k)
        || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return {};
    const int scale = int(k);
    const QPoint offset(int(t.dx()), int(t.dy()));
    // Whole blocks only: the offset, the image and every piece of the
    // repaint lie on the grid of blocks, so each pixel of the painter's is
    // a block the hand-written rows fill whole or not at all.
    const auto on_grid = [scale](const QRect& r) {
        return r.x() % scale == 0 && r.y() % scale == 0 && r.width() % scale == 0 && r.height() % scale == 0;
    };
    if (!on_grid(QRect(offset, image->size())))
        return {};
    const QRegion system = p.paintEngine()->systemClip();
    QList<QRect> pieces;
    for (const QRect& r : (system.isEmpty() ? QRegion(image->rect()) : system).translated(-offset)) {
        if (!on_grid(r))
            return {};
        pieces.append(QRect(r.x() / scale, r.y() / scale, r.width() / scale, r.height() / scale));
    }
    QRegion clip;
    clip.setRects(pieces.constData(), int(pieces.size()));
    return {image, offset, scale, clip};
}

namespace {

// Asks for the first bytes of each of `rows` rows of a source and a target
// before they are read: a repaint of scattered cells reads a few dozen
// bytes a row from pictures long out of the caches, and waiting for each
// row in turn costs more than the arithmetic on it.
void prefetch_rows(const uchar* from, qsizetype from_stride, uchar* into, qsizetype into_stride, int rows)
{
#if defined(__GNUC__)
    for (int y = 0; y < rows; ++y) {
        __builtin_prefetch(from + y * from_stride);
        __builtin_prefetch(into + y * into_stride, 1);
    }
#else
    (void)from, (void)from_stride, (void)into, (void)into_stride, (void)rows;
#endif
}

// Calls `rows(into, into_stride, from, from_stride, count, height)` for
// each rectangle of device pixels of `region` (inside what the painter may
// draw on) where `from`, its corner at `origin`, lies on `to`: its first
// row on each picture, their strides in bytes, its width and height; `from`
// has as many device pixels a pixel as the target.
template <class Rows>
void each_rect(const DirectTarget& to, const QImage& from, QPoint origin, const QRegion& region, Rows rows)
{
    Q_ASSERT(from.depth() == 32);
    const int k = to.scale;
    uchar* base = to.image->bits();
    const qsizetype stride = to.image->bytesPerLine();
    const QRect into = to.image->rect();
    const QRect source = QRect(origin * k + to.offset, from.size());
    for (const QRect& r : region & to.clip) {
        const QRect dst = QRect(r.topLeft() * k + to.offset, r.size() * k) & source & into;
        if (dst.isEmpty())
            continue;
        const QPoint at = dst.topLeft() - source.topLeft();
        const uchar* const from_first = from.constScanLine(at.y()) + at.x() * qsizetype(sizeof(QRgb));
        uchar* const into_first = base + dst.top() * stride + dst.left() * qsizetype(sizeof(QRgb));
        prefetch_rows(from_first, from.bytesPerLine(), into_first, stride, dst.height());
        rows(reinterpret_cast<QRgb*>(into_first), stride, reinterpret_cast<const QRgb*>(from_first), from.bytesPerLine(),
             dst.width(), dst.height());
    }
}

// Calls `row(into, y, x0, count)` for each row of `region` (inside what the
// painter may draw on and within `bounds`, both in its coordinates) on a
// scaled target, `into` a device row through the blocks of pixels x0 .. x0 +
// count - 1 of row y: for each of the blocks' device rows, or, `Copied`,
// for the first one only, the others then copied from it.
template <bool Copied, class Row>
void each_block_row(const DirectTarget& to, const QRect& bounds, const QRegion& region, Row row)
{
    const int k = to.scale;
    uchar* base = to.image->bits();
    const qsizetype stride = to.image->bytesPerLine();
    const QRect inside(-to.offset / k, to.image->size() / k);
    for (const QRect& piece : region & to.clip) {
        const QRect r = piece & bounds & inside;
        if (r.isEmpty())
            continue;
        const std::size_t bytes = std::size_t(r.width()) * std::size_t(k) * sizeof(QRgb);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            uchar* first = base + (y * k + to.offset.y()) * stride + (r.left() * k + to.offset.x()) * qsizetype(sizeof(QRgb));
            row(reinterpret_cast<QRgb*>(first), y, r.left(), r.width());
            for (int j = 1; j < k; ++j) {
                if constexpr (Copied)
                    std::memcpy(first + j * stride, first, bytes);
                else
                    row(reinterpret_cast<QRgb*>(first + j * stride), y, r.left(), r.width());
            }
        }
    }
}

} // namespace

void copy_rows(const DirectTarget& to, const QImage& from, QPoint from_origin, const QRegion& region)
{
    if (to.scale == 1) {
        each_rect(to, from, from_origin, region,
                  [](QRgb* into, qsizetype into_stride, const QRgb* row, qsizetype from_stride, int count, int height) {
                      for (int y = 0; y < height; ++y)
                          std::memcpy(reinterpret_cast<uchar*>(into) + y * into_stride,
                                      reinterpret_cast<const uchar*>(row) + y * from_stride,
                                      std::size_t(count) * sizeof(QRgb));
                  });
        return;
    }
    Q_ASSERT(from.depth() == 32);
    const int k = to.scale;
    each_block_row<true>(to, QRect(from_origin, from.size()), region, [&](QRgb* into, int y, int x0, int count) {
        const QRgb* src = reinterpret_cast<const QRgb*>(from.constScanLine(y - from_origin.y())) + (x0 - from_origin.x());
        if (k == 2) { // the common case, in a loop the compiler widens
            for (int i = 0; i < count; ++i)
                into[2 * i] = into[2 * i + 1] = src[i];
            return;
        }
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < k; ++j)
                *into++ = src[i];
    });
}

void darken_rows(const DirectTarget& to, const QImage& alpha, const QRegion& region)
{
    Q_ASSERT(alpha.format() == QImage::Format_Alpha8);
    const int k = to.scale;
    if (k == 1) {
        uchar* const base = to.image->bits();
        const qsizetype stride = to.image->bytesPerLine();
        const QRect inside = to.image->rect().translated(-to.offset) & alpha.rect();
        for (const QRect& piece : region & to.clip) {
            const QRect r = piece & inside;
            if (r.isEmpty())
                continue;
            const uchar* const alphas = alpha.constScanLine(r.top()) + r.left();
            uchar* const first = base + (r.top() + to.offset.y()) * stride + (r.left() + to.offset.x()) * qsizetype(sizeof(QRgb));
            prefetch_rows(alphas, alpha.bytesPerLine(), first, stride, r.height());
            pixel_math::darken_rect(reinterpret_cast<QRgb*>(first), stride, alphas, alpha.bytesPerLine(), r.width(), r.height());
        }
        return;
    }
    // Each row's alphas repeated across their blocks, once for the blocks'
    // device rows, which each darken what they hold.
    std::vector<uchar> blocks;
    QRect blocks_of;
    each_block_row<false>(to, alpha.rect(), region, [&](QRgb* into, int y, int x0, int count) {
        if (const QRect row(x0, y, count, 1); row != blocks_of) {
            blocks.resize(std::size_t(count) * std::size_t(k));
            const uchar* a = alpha.constScanLine(y) + x0;
            uchar* b = blocks.data();
            for (int i = 0; i < count; ++i)
                for (int j = 0; j < k; ++j)
                    *b++ = a[i];
            blocks_of = row;
        }
        pixel_math::darken_row(into, blocks.data(), count * k);
    });
}

void blend_rows(const DirectTarget& to, const QImage& picture, QPoint origin, const QRegion& region)
{
    Q_ASSERT(picture.format() == QImage::Format_ARGB32_Premultiplied);
    Q_ASSERT(picture.devicePixelRatio() == to.scale);
    each_rect(to, picture, origin, region, pixel_math::source_over_rect);
}

void lay_on(QPainter& p, const QImage& picture, const QRegion& region)
{
    const qreal dpr = picture.devicePixelRatio();
    if (const DirectTarget to = direct_target_at_whole_scale(p); to.by_hand() && dpr == to.scale) {
        blend_rows(to, picture, QPoint(0, 0), region);
        return;
    }
    for (const QRect& r : pieces(region, device_ratio(p)))
        p.drawImage(r, picture, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}

QRectF opaque_core(const QImage& picture)
{
    if (picture.isNull() || picture.depth() != 32)
        return {};
    const qreal dpr = picture.devicePixelRatio();
    if (!picture.hasAlphaChannel())
        return QRectF(QPointF(0, 0), QSizeF(picture.size()) / dpr);
    // Each row's run of opaque pixels through the middle column.
    const int w = picture.width(), h = picture.height(), mid = w / 2;
    std::vector<std::pair<int, int>> runs(std::size_t(h), {0, -1});
    int widest = 0;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        if (qAlpha(line[mid]) != 255)
            continue;
        int l = mid, r = mid;
        while (l > 0 && qAlpha(line[l - 1]) == 255)
            --l;
        while (r < w - 1 && qAlpha(line[r + 1]) == 255)
            ++r;
        runs[std::size_t(y)] = {l, r};
        widest = std::max(widest, r - l + 1);
    }
    // Of each block of rows whose runs are nearly the widest (rounded
    // corners narrow the first and last few), the rectangle all of its runs
    // hold; the largest one.
    QRect best;
    const int enough = std::max(1, widest - widest / 10);
    for (int y = 0; y < h;) {
        if (runs[std::size_t(y)].second - runs[std::size_t(y)].first + 1 < enough) {
            ++y;
            continue;
        }
        int left = runs[std::size_t(y)].first, right = runs[std::size_t(y)].second, end = y;
        while (end < h && runs[std::size_t(end)].second - runs[std::size_t(end)].first + 1 >= enough) {
            left = std::max(left, runs[std::size_t(end)].first);
            right = std::min(right, runs[std::size_t(end)].second);
            ++end;
        }
        const QRect block(QPoint(left, y), QPoint(right, end - 1));
        if (right >= left && qint64(block.width()) * block.height() > qint64(best.width()) * best.height())
            best = block;
        y = end;
    }
    return best.isEmpty() ? QRectF() : QRectF(QPointF(best.topLeft()) / dpr, QSizeF(best.size()) / dpr);
}

QRect inside_mapped(const QTransform& t, const QRectF& r)
{
    if (r.isEmpty() || t.type() > QTransform::TxScale)
        return {};
    const QRectF m = t.mapRect(r);
    const bool whole = moves_by_whole_pixels(t) && r.left() == std::floor(r.left()) && r.top() == std::floor(r.top())
                       && r.right() == std::floor(r.right()) && r.bottom() == std::floor(r.bottom());
    const int spare = whole ? 0 : 1;
    const QRect out(QPoint(int(std::ceil(m.left())) + spare, int(std::ceil(m.top())) + spare),
                    QPoint(int(std::floor(m.right())) - 1 - spare, int(std::floor(m.bottom())) - 1 - spare));
    return out.isValid() ? out : QRect();
}

QList<QRect> columns(const QRegion& region)
{
    // A region keeps its rectangles in bands: wherever any rectangle starts
    // or ends, every rectangle beside it is cut there too, so a few scattered
    // pieces become many slivers. Slivers with the same left and right edges,
    // one right below the other, are joined again.
    QList<QRect> out;
    out.reserve(region.rectCount());
    QHash<quint64, qsizetype> open; // left and right edges -> the rectangle they end
    for (const QRect& r : region) {
        const quint64 key = (quint64(quint32(r.left())) << 32) | quint32(r.right());
        const auto it = open.constFind(key);
        if (it != open.cend() && out[*it].bottom() + 1 == r.top()) {
            out[*it].setBottom(r.bottom());
            continue;
        }
        open.insert(key, out.size());
        out.append(r);
    }
    return out;
}

QList<QRect> pieces(const QRegion& region, qreal dpr)
{
    const int rows = piece_rows(dpr);
    QList<QRect> out;
    for (const QRect& r : columns(region))
        for (int y = r.top(); y <= r.bottom(); y += rows)
            out.append(QRect(r.left(), y, r.width(), std::min(rows, r.bottom() + 1 - y)));
    return out;
}

void fill(QPainter& p, const QRegion& region, const QBrush& brush)
{
    for (const QRect& piece : pieces(region, device_ratio(p)))
        p.fillRect(piece, brush);
}

QRegion snapped(const QList<QRect>& rects, int cell, const QList<QRect>& hidden)
{
    QRect box;
    for (const QRect& r : rects)
        box |= r;
    if (box.isEmpty())
        return {};
    cell = std::max(1, cell);
    // Mark the cells the rectangles touch, clear those a hidden rectangle
    // covers whole, then hand the region one rectangle per run of marked
    // cells in a row (QRegion merges them at once, where adding rectangle by
    // rectangle would cost a merge each).
    const int cx0 = floor_div(box.left(), cell), cy0 = floor_div(box.top(), cell);
    const int cols = floor_div(box.right(), cell) - cx0 + 1, rows = floor_div(box.bottom(), cell) - cy0 + 1;
    std::vector<char> marked(std::size_t(cols) * std::size_t(rows), 0);
    const auto at = [cols](int cx, int cy) { return std::size_t(cy) * std::size_t(cols) + std::size_t(cx); };
    for (const QRect& r : rects) {
        if (r.isEmpty())
            continue;
        for (int cy = floor_div(r.top(), cell) - cy0; cy <= floor_div(r.bottom(), cell) - cy0; ++cy)
            for (int cx = floor_div(r.left(), cell) - cx0; cx <= floor_div(r.right(), cell) - cx0; ++cx)
                marked[at(cx, cy)] = 1;
    }
    for (const QRect& h : hidden) {
        // The cells wholly inside: from the first cell starting at or after
        // the left edge to the last one ending at or before the right edge.
        const int first_x = std::max(floor_div(h.left() + cell - 1, cell) - cx0, 0);
        const int last_x = std::min(floor_div(h.right() + 1, cell) - 1 - cx0, cols - 1);
        const int first_y = std::max(floor_div(h.top() + cell - 1, cell) - cy0, 0);
        const int last_y = std::min(floor_div(h.bottom() + 1, cell) - 1 - cy0, rows - 1);
        for (int cy = first_y; cy <= last_y; ++cy)
            for (int cx = first_x; cx <= last_x; ++cx)
                marked[at(cx, cy)] = 0;
    }
    QList<QRect> runs;
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < cols;) {
            if (!marked[at(cx, cy)]) {
                ++cx;
                continue;
            }
            const int start = cx;
            while (cx < cols && marked[at(cx, cy)])
                ++cx;
            runs.append(QRect((cx0 + start) * cell, (cy0 + cy) * cell, (cx - start) * cell, cell));
        }
    QRegion out;
    out.setRects(runs.constData(), int(runs.size()));
    return out;
}

QRegion united(const QList<QRect>& rects)
{
    QList<QRegion> level;
    level.reserve(rects.size());
    for (const QRect& r : rects)
        if (!r.isEmpty())
            level.append(QRegion(r));
    while (level.size() > 1) {
        QList<QRegion> next;
        next.reserve((level.size() + 1) / 2);
        for (qsizetype i = 0; i + 1 < level.size(); i += 2)
            next.append(level.at(i).united(level.at(i + 1)));
        if (level.size() % 2)
            next.append(level.last());
        level = std::move(next);
    }
    return level.isEmpty() ? QRegion() : level.first();
}

} // namespace region_paint
