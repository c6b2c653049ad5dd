#pragma once
// Painting a repaint region cheaply. Qt's raster engine hands every draw of
// more than about a hundred spans to its worker threads and waits for them,
// which costs several times the draw itself: a translucent fill or a smoothed
// picture taller than a hundred rows, and under a region of several
// rectangles even a plain copy (it then goes span by span, one a row). Drawn
// piece by piece, in bands lower than that, each clipped to a rectangle,
// every draw stays a simple one done at once.

#include <QList>
#include <QPainter>
#include <QRegion>

namespace region_paint {

// Rows per piece: below the height at which Qt hands a draw to its threads.
inline constexpr int PIECE_ROWS = 64;

// The pieces a repaint of `region` is drawn in: its rectangles, each cut
// into bands of at most PIECE_ROWS rows.
QList<QRect> pieces(const QRegion& region);

// Calls `draw(piece)` once per piece of `region`, the painter clipped to
// the piece (unclipped when the region is one low rectangle). The painter's
// state is restored after each piece.
template <class Draw>
void for_each_piece(QPainter& p, const QRegion& region, Draw draw)
{
    if (region.rectCount() == 1 && region.boundingRect().height() <= PIECE_ROWS) {
        draw(region.boundingRect());
        return;
    }
    for (const QRect& piece : pieces(region)) {
        p.save();
        p.setClipRect(piece);
        draw(piece);
        p.restore();
    }
}

// Rectangles snapped outwards to a grid of `cell` pixels, as one region: a
// repaint of many small scattered rectangles (drifting motes) becomes one of
// a few cells. Cells wholly inside one of `hidden` (where something opaque
// covers them) are left out.
QRegion snapped(const QList<QRect>& rects, int cell, const QList<QRect>& hidden = {});

// The union of the rectangles, exactly, merged pairwise in a balanced tree:
// adding a few hundred overlapping rectangles to a region one by one costs
// a merge of the whole region each time.
QRegion united(const QList<QRect>& rects);

} // namespace region_paint
