#include "ui/region_paint.h"

#include <QList>
#include <algorithm>
#include <vector>

namespace region_paint {

namespace {
int floor_div(int v, int d) { return v >= 0 ? v / d : (v - d + 1) / d; }
} // namespace

QList<QRect> pieces(const QRegion& region)
{
    QList<QRect> out;
    for (const QRect& r : region)
        for (int y = r.top(); y <= r.bottom(); y += PIECE_ROWS)
            out.append(QRect(r.left(), y, r.width(), std::min(PIECE_ROWS, r.bottom() + 1 - y)));
    return out;
}

QRegion snapped(const QRegion& region, int cell)
{
    if (cell <= 1 || region.isEmpty())
        return region;
    // Mark the cells the region touches, then hand the region one rectangle
    // per run of marked cells in a row (QRegion merges them at once, where
    // adding rectangle by rectangle would cost a merge each).
    const QRect box = region.boundingRect();
    const int cx0 = floor_div(box.left(), cell), cy0 = floor_div(box.top(), cell);
    const int cols = floor_div(box.right(), cell) - cx0 + 1, rows = floor_div(box.bottom(), cell) - cy0 + 1;
    std::vector<char> marked(std::size_t(cols) * std::size_t(rows), 0);
    for (const QRect& r : region)
        for (int cy = floor_div(r.top(), cell) - cy0; cy <= floor_div(r.bottom(), cell) - cy0; ++cy)
            for (int cx = floor_div(r.left(), cell) - cx0; cx <= floor_div(r.right(), cell) - cx0; ++cx)
                marked[std::size_t(cy) * std::size_t(cols) + std::size_t(cx)] = 1;
    QList<QRect> runs;
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < cols;) {
            if (!marked[std::size_t(cy) * std::size_t(cols) + std::size_t(cx)]) {
                ++cx;
                continue;
            }
            const int start = cx;
            while (cx < cols && marked[std::size_t(cy) * std::size_t(cols) + std::size_t(cx)])
                ++cx;
            runs.append(QRect((cx0 + start) * cell, (cy0 + cy) * cell, (cx - start) * cell, cell));
        }
    QRegion out;
    out.setRects(runs.constData(), int(runs.size()));
    return out;
}

} // namespace region_paint
