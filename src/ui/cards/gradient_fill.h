#pragma once
// Linear gradients laid over a premultiplied picture by hand, for the card
// sheens that move every frame. Qt's painter composes a gradient in screen
// mode through its slow generic path and hands every fill taller than about
// a hundred rows to its worker threads; a card's few tens of thousands of
// pixels are cheaper done here, in one pass on the painting thread. The
// result matches a QPainter fill of the same shape within rounding.

#include <QImage>
#include <QList>
#include <QLinearGradient>
#include <QPainterPath>
#include <QTransform>

namespace gradient_fill {

enum class Mode { SourceOver, Screen };

// A shape's antialiased coverage (0..255) over a picture, and each row's
// covered pixels: the mask the fills below are laid through.
struct Mask
{
    struct Row
    {
        int begin = 0, end = 0;             // the pixels with any cover
        int solid_begin = 0, solid_end = 0; // the longest run covered whole
    };
    QImage coverage; // 8-bit alpha
    QList<Row> rows;
    bool isNull() const { return coverage.isNull(); }
};

// The mask of a shape over a picture of `device_size` pixels, `to_device`
// mapping the shape's coordinates to those pixels.
Mask coverage_mask(QSize device_size, const QPainterPath& shape, const QTransform& to_device);

// Fills the picture through the mask with the gradient, given in the
// shape's coordinates and mapped by `to_device`, at the opacity, composed
// as the mode says: what QPainter::fillPath of the mask's shape does with
// the same gradient, opacity and composition mode. The picture is made
// premultiplied ARGB first if it is not; a mask of another size fills
// nothing. `limits` keep the fill to those parts of the picture (they must
// not overlap); none fills all of it.
void fill(QImage& target, const Mask& mask, const QLinearGradient& gradient, const QTransform& to_device,
          double opacity, Mode mode, const QList<QRect>& limits = {});

// Draws a premultiplied picture of the same size over the target, pixel
// for pixel (source-over), within `limit` if one is given; a picture of
// another size or format draws nothing.
void compose(QImage& target, const QImage& source, const QRect& limit = {});

} // namespace gradient_fill
