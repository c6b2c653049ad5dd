#include "ui/widgets/box_frame.h"

#include <QPainter>

BoxFrame::BoxFrame(QWidget* parent) : QFrame(parent) {}

void BoxFrame::set_box(const Box& box)
{
    if (box == _box)
        return;
    _box = box;
    // The border takes its width from the contents, as a styled frame's does.
    const int w = std::max(0, box.border_width);
    setContentsMargins(w, w, w, w);
    update();
}

void BoxFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect());
    const double w = std::max(0, _box.border_width);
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
