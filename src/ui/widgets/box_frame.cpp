#include "ui/widgets/box_frame.h"
#include <QPaintEvent>
#include <QPainter>

BoxFrame::BoxFrame(QWidget* parent) : QFrame(parent) {}

void BoxFrame::set_box(const Box& box)
{
    if (box == _box)
        return;
    _box = box;
    // The border takes its width from the contents, as a styled frame's does.
    const int w = std::max(0, box.border_width);
    const auto side = [&box, w](Qt::Edge e) { return box.edges.testFlag(e) ? w : 0; };
    setContentsMargins(side(Qt::LeftEdge), side(Qt::TopEdge), side(Qt::RightEdge), side(Qt::BottomEdge));
    update();
}

void BoxFrame::paintEvent(QPaintEvent* event)
{
    // The box is drawn once per size and look: a translucent rounded box as
    // tall as the bar is otherwise filled through Qt's worker threads each
    // time (see region_paint).
    _picture.draw(this, event->region(), _box, [this](QPainter& p) { paint_box(p); });
}

void BoxFrame::paint_box(QPainter& p)
{
    const QRectF outer = QRectF(rect());
    const double w = std::max(0, _box.border_width);
    if (_box.edges != (Qt::TopEdge | Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge)) {
        // Square corners, the border laid over the background side by side.
        p.fillRect(rect(), _box.background);
        const int bw = int(w);
        if (bw <= 0)
            return;
        if (_box.edges.testFlag(Qt::LeftEdge))
            p.fillRect(QRect(0, 0, bw, height()), _box.border);
        if (_box.edges.testFlag(Qt::RightEdge))
            p.fillRect(QRect(width() - bw, 0, bw, height()), _box.border);
        if (_box.edges.testFlag(Qt::TopEdge))
            p.fillRect(QRect(0, 0, width(), bw), _box.border);
        if (_box.edges.testFlag(Qt::BottomEdge))
            p.fillRect(QRect(0, height() - bw, width(), bw), _box.border);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    // The background reaches under the border, and the border is laid over
    // it along the inside of the outer edge.
    p.setPen(Qt::NoPen);
    p.setBrush(_box.background);
    p.drawRoundedRect(outer, _box.radius, _box.radius);
    if (w > 0 && _box.border.alpha() > 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(_box.border, w));
        const double r = std::max(0.0, _box.radius - w / 2);
        p.drawRoundedRect(outer.adjusted(w / 2, w / 2, -w / 2, -w / 2), r, r);
    }
}
