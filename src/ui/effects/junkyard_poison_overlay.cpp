/*
 * An endless animation swings `glow_opacity`, and its setter repaints the whole glow at that
 * strength. Ticks are independent of the pulse: `spawn_tick` only works out a place and hands the
 * number to another widget.
 */
#include "ui/effects/junkyard_poison_overlay.h"

#include "ui/effects/junkyard_damage_number.h"

#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

JunkyardPoisonOverlay::JunkyardPoisonOverlay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JunkyardPoisonOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _pulse = new QSequentialAnimationGroup(this);
    // Half a period in milliseconds: 2.0 s gives 1000. The first leg runs from the initial 1.0 to
    // 1.0, so the glow holds for a second before its first dip.
    const int half = int(PULSE_PERIOD * 500.0);
    for (const double to : {1.0, 0.6}) {
        auto* a = new QPropertyAnimation(this, "glow_opacity");
        a->setEndValue(to);
        a->setDuration(half);
        a->setEasingCurve(QEasingCurve::InOutSine);
        _pulse->addAnimation(a);
    }
    _pulse->setLoopCount(-1);
    _pulse->start();
}

void JunkyardPoisonOverlay::set_glow_opacity(double o)
{
    _glow = o;
    update();
}

JunkyardDamageNumber* JunkyardPoisonOverlay::spawn_tick(int value)
{
    // The window's root outlives the overlay; a top-level overlay has none.
    QWidget* root = window() != this ? window() : parentWidget();
    // An overlay that is its own window and has no parent can't throw a number; the caller gets
    // null.
    if (!root)
        return nullptr;
    const QPointF at = mapTo(root, QPoint(width() / 2, 0));
    return JunkyardDamageNumber::spawn(root, at, value, TICK_COLOR, TICK_FONT_SIZE);
}

void JunkyardPoisonOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(_glow);
    // Drawn in by 1 so the 2-wide outline isn't cut off at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(r, 8, 8);
    // Glow: sickly green rising from the edges toward the middle.
    QRadialGradient g(r.center(), 0.7 * std::max(r.width(), r.height()));
    g.setColorAt(0.35, QColor(90, 220, 60, 0));
    g.setColorAt(0.8, QColor(110, 230, 70, 70));
    g.setColorAt(1.0, QColor(140, 255, 90, 150));
    p.fillPath(shape, g);
    p.setPen(QPen(QColor(140, 240, 90, 200), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}
