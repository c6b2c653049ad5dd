#pragma once
// Painting a repaint region cheaply. Qt's raster engine hands every draw of
// more than about a hundred spans to its worker threads and waits for them,
// which costs several times the draw itself: a translucent fill or a smoothed
// picture taller than a hundred rows, and under a region of several
// rectangles even a plain copy (it then goes span by span, one a row). Drawn
// piece by piece, in bands lower than that, each clipped to a rectangle,
// every draw stays a simple one done at once.

#include "ui/pixel_math.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <type_traits>

namespace region_paint {

// Rows per piece: below the height at which Qt hands a draw to its threads.
inline constexpr int PIECE_ROWS = 64;

// The rectangles of `region` with the slivers its bands cut them into
// joined again where they line up: the same pixels in fewer rectangles.
QList<QRect> columns(const QRegion& region);

// The rows of a piece on a screen of `dpr` device pixels a pixel: what
// counts for Qt's threads is device rows, PIECE_ROWS of them.
inline int piece_rows(qreal dpr) { return std::max(8, int(PIECE_ROWS / (dpr > 0 ? dpr : 1.0))); }

// The pieces a repaint of `region` is drawn in: its rectangles (joined as
// `columns` joins them), each cut into bands of at most `piece_rows(dpr)`.
QList<QRect> pieces(const QRegion& region, qreal dpr = 1.0);

// The device pixels a pixel of what `p` paints on.
inline qreal device_ratio(const QPainter& p) { return p.device() ? p.device()->devicePixelRatioF() : 1.0; }

// Fills what `region` holds with `brush`, piece by piece: a veil over a whole
// screen, filled at once under a repaint of scattered pieces, goes through
// Qt's worker threads span by span.
void fill(QPainter& p, const QRegion& region, const QBrush& brush);

// Whether `t` only moves by whole pixels.
inline bool moves_by_whole_pixels(const QTransform& t)
{
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

// The image a painter draws on, for a caller that writes its pixels by hand:
// the window's backing store (or an image a widget is rendered into) when
// the painter is a raster one that only moves by whole pixels and draws
// plainly (source over, full opacity, no clip of its own). `offset` takes
// the painter's coordinates to the image's. Null where that does not hold
// (a pixmap, a scaled screen, a printer): the caller then paints as usual.
// A hand-written pixel must lie inside the repaint region: the painter's
// clip does not guard it.
struct DirectTarget
{
    QImage* image = nullptr;
    QPoint offset;
    // Device pixels per pixel of the painter's, along each side: 1 but from
    // direct_target_at_whole_scale. `offset` is in device pixels.
    int scale = 1;
    // What the painter may draw on, in its own coordinates (the repaint
    // region): the hand-written rows never leave it.
    QRegion clip;
    explicit operator bool() const { return image != nullptr; }
    // Whether a picture is better laid on by hand than by the painter: under
    // a repaint of several rectangles the painter goes span by span, at
    // several times the cost of the hand-written rows. Under one rectangle
    // the painter's own eight-pixel rows beat the four-pixel ones, so that
    // holds there only where ours run eight a step too.
    bool by_hand() const { return image != nullptr && (clip.rectCount() > 1 || pixel_math::wide_rows()); }
};
DirectTarget direct_target(QPainter& p);
// The same for a caller that writes only inside `confined`, a rectangle the
// painter's own clip (a piece it was clipped to) holds whole.
DirectTarget direct_target(QPainter& p, const QRect& confined);

// The same, and also where the painter scales by a whole number k with its
// offset on the grid of k device pixels (a screen of two device pixels a
// pixel, whose backing store is drawn on that way): `scale` is then k, each
// pixel of the painter's a block of k by k device pixels. Only the calls
// that write such blocks take it: copy_rows, darken_rows and, for pictures
// of k device pixels a pixel, blend_rows below.
DirectTarget direct_target_at_whole_scale(QPainter& p, const QRect& confined = QRect());

// Copies `from` (an opaque picture of 32 bits a pixel whose corner lies at
// `from_origin` in the painter's coordinates) into `to` inside `region`:
// plain rows, no painter. On a scaled target each pixel fills its block, as
// the painter draws a picture scaled without smoothing.
void copy_rows(const DirectTarget& to, const QImage& from, QPoint from_origin, const QRegion& region);

// Darkens `to` inside `region` by `alpha` (8 bits a pixel, its corner at the
// painter's origin), as the painter lays black of that alpha on by source
// over; on a scaled target each alpha darkens its block.
void darken_rows(const DirectTarget& to, const QImage& alpha, const QRegion& region);

// Lays `picture` (premultiplied, 32 bits a pixel, at as many device pixels
// a pixel as the target, its corner at `origin` in the painter's
// coordinates) over `to` inside `region`, as the painter's source over would.
void blend_rows(const DirectTarget& to, const QImage& picture, QPoint origin, const QRegion& region);

// Lays a kept picture (premultiplied, its corner at the painter's origin)
// on inside `region`: by hand where that is better (`DirectTarget::by_hand`)
// and the picture has as many device pixels a pixel as the screen, else
// piece by piece by the painter.
void lay_on(QPainter& p, const QImage& picture, const QRegion& region);

// The largest rectangle found of fully opaque pixels of `picture` (32 bits
// a pixel) about its middle, in the picture's logical pixels: every pixel
// inside it has alpha 255. Empty when the middle is not opaque.
QRectF opaque_core(const QImage& picture);

// The whole pixels that `t` lays `r` (a picture's opaque core, in logical
// pixels) over wholly: exactly `r` moved when `t` moves by whole pixels, a
// pixel less round it (the smoothed edge) when it scales or moves by a
// fraction; empty when it turns.
QRect inside_mapped(const QTransform& t, const QRectF& r);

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
    for (const QRect& piece : pieces(region, device_ratio(p))) {
        p.save();
        p.setClipRect(piece);
        draw(piece);
        p.restore();
    }
}

// Lays `pic` (a kept picture, its border transparent) moved by `t` over
// `region` by hand, where `t` moves it by whole pixels, the picture has as
// many device pixels a pixel as the screen and the painter draws plainly on
// an image (see `direct_target_at_whole_scale`; `confined` as there). False
// where it cannot: then nothing was drawn.
template <class Picture>
bool lay_on_moved(QPainter& p, const QTransform& t, const Picture& pic, const QRegion& region,
                  const QRect& confined = QRect())
{
    if (!moves_by_whole_pixels(t))
        return false;
    QImage image;
    if constexpr (std::is_same_v<Picture, QImage>)
        image = pic;
    else
        image = pic.toImage();
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    p.save();
    p.resetTransform();
    const DirectTarget to = direct_target_at_whole_scale(p, confined);
    p.restore();
    if (!to || pic.devicePixelRatio() != to.scale)
        return false;
    blend_rows(to, image, QPoint(int(t.dx()), int(t.dy())), region);
    return true;
}

// A kept picture (a card face painted once) drawn under transform `t` into
// `piece`, the part of the widget being repainted, as plain copies of just
// that part: at once when `t` moves it by whole pixels, else (a breath, a
// punch, a hover) scaled in bands lower than PIECE_ROWS, and turned whole
// but clipped band by band. The picture's border must be transparent.
template <class Picture>
void draw_moved(QPainter& p, const QTransform& t, const Picture& pic, const QRect& piece)
{
    const qreal pic_dpr = pic.devicePixelRatio();
    const QRectF pic_rect(QPointF(0, 0), QSizeF(pic.size()) / pic_dpr);
    const QRect target = t.mapRect(pic_rect).toAlignedRect() & piece;
    if (target.isEmpty())
        return;
    // Moved by whole pixels, at the screen's own device pixels a pixel: laid
    // on by hand where the painter draws plainly on an image, always, for
    // the painter's way goes through the clip to the piece, set anew for
    // each piece.
    if (lay_on_moved(p, t, pic, QRegion(target), piece))
        return;
    const auto copy = [&p, &pic](const QRectF& to, const QRectF& from_logical, qreal dpr) {
        const QRectF from(from_logical.topLeft() * dpr, from_logical.size() * dpr);
        if constexpr (std::is_same_v<Picture, QImage>)
            p.drawImage(to, pic, from);
        else
            p.drawPixmap(to, pic, from);
    };
    p.save();
    p.resetTransform();
    // The picture's border is its transparent margin, so smoothing the
    // rectangle's edges changes nothing; without it a row is one span, not three.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (t.type() <= QTransform::TxScale) {
        const QTransform back = t.inverted();
        const int band = moves_by_whole_pixels(t) ? target.height() : piece_rows(device_ratio(p));
        for (int y = target.top(); y <= target.bottom(); y += band) {
            const QRectF to(target.left(), y, target.width(), std::min(band, target.bottom() + 1 - y));
            copy(to, back.mapRect(to), pic_dpr);
        }
    } else {
        // Turned (the hover tilt): the whole picture, clipped band by band.
        const int band = 24;
        for (int y = target.top(); y <= target.bottom(); y += band) {
            p.setClipRect(QRect(target.left(), y, target.width(), band), Qt::IntersectClip);
            p.setTransform(t);
            copy(pic_rect, pic_rect, pic_dpr);
            p.resetTransform();
            p.setClipRect(piece);
        }
    }
    p.restore();
}

// A region is cut into bands wherever any of its rectangles starts or ends,
// and every rectangle crossing such a row is cut in two. The widgets that
// repaint a little every frame (the faces' sweeps, the particles' cells)
// break their repaints at multiples of this many of the window's rows, so
// the window's repaint region keeps to few bands and rectangles.
inline constexpr int SCREEN_ROW_GRID = 16;

// `v` divided by `d` (positive), rounded down, negatives included.
inline int floor_div(int v, int d) { return v >= 0 ? v / d : (v - d + 1) / d; }

// The largest multiple of `cell` at or below `v`.
inline int floor_to_grid(int v, int cell) { return floor_div(v, cell) * cell; }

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
