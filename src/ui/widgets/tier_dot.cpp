/*
 * Draws a round gem from a grade and two colours. The setter stores the values and asks for a
 * repaint, and the paint event passes them to a static painter that needs no widget of its own.
 */
#include "ui/widgets/tier_dot.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

TierDot::TierDot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TierDot"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TierDot::set_tier_data(const QString& grade, const QColor& ring, const QColor& inner)
{
    _grade = grade;
    _ring = ring;
    _inner = inner;
    update();
}

QColor TierDot::highlight_color(const QString& grade, const QColor& inner)
{
    if (grade != QStringLiteral("matte"))
        return Qt::white;
    // Moves a channel three tenths of the way to full: 0.5 becomes 0.65, and 1.0 stays 1.0, so the
    // result cannot leave the range.
    const auto toward_white = [](float c) { return c + (1.0f - c) * 0.3f; };
    return QColor::fromRgbF(toward_white(inner.redF()), toward_white(inner.greenF()), toward_white(inner.blueF()));
}

void TierDot::paint_gem(QPainter& p, const QRectF& rect, const QString& grade, const QColor& ring,
                        const QColor& inner)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const QPointF c = rect.center();
    const double r = rect.width() / 2.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(inner);
    p.drawEllipse(c, r, r);
    p.setBrush(highlight_color(grade, inner));
    p.drawEllipse(QPointF(c.x() - 0.4 * r, c.y() - 0.5 * r), 0.45 * r, 0.45 * r);
    // The rim: 32 segments, one pixel wide.
    QPainterPath rim;
    // Half a pixel inwards, so that the outer edge of the one-pixel pen ends at the disc's radius.
    const double rr = r - 0.5;
    // The step at 32 returns to the starting angle, which closes the outline.
    for (int i = 0; i <= 32; ++i) {
        const double a = 2.0 * M_PI * i / 32.0;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        i == 0 ? rim.moveTo(pt) : rim.lineTo(pt);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ring, 1.0));
    p.drawPath(rim);
    p.restore();
}

void TierDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint_gem(p, QRectF(rect()), _grade, _ring, _inner);
}
