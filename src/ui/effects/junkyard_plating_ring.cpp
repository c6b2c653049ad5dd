/*
 * Three tracks of animation run side by side over three numbers: the flash's opacity, the ring's
 * opacity and the ring's scale. Each setter stores its number and asks for a repaint, and the
 * paint handler draws from the stored numbers alone. The animations reach the setters by property
 * name, so the strings in `play` must match the properties the class declares.
 */
#include "ui/effects/junkyard_plating_ring.h"

#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

JunkyardPlatingRing::JunkyardPlatingRing(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JunkyardPlatingRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void JunkyardPlatingRing::set_flash_opacity(double o)
{
    _flash = o;
    update();
}

void JunkyardPlatingRing::set_ring_opacity(double o)
{
    _ring = o;
    update();
}

void JunkyardPlatingRing::set_ring_scale(double s)
{
    _scale = s;
    update();
}

namespace {
// A change that starts from whatever value the property has when it begins.
QPropertyAnimation* change(QObject* target, const char* property, double to, int ms,
                           QEasingCurve::Type curve = QEasingCurve::Linear)
{
    auto* a = new QPropertyAnimation(target, property);
    a->setEndValue(to);
    a->setDuration(ms);
    a->setEasingCurve(curve);
    return a;
}
} // namespace

void JunkyardPlatingRing::play()
{
    // `_burst` is not cleared when the burst ends, so a second call does nothing, even between the
    // end and the deferred deletion.
    if (_burst)
        return;
    _burst = new QParallelAnimationGroup(this);

    // Made without a parent: adding a sequence to `_burst` hands over its ownership.
    auto* flash = new QSequentialAnimationGroup;
    flash->addAnimation(change(this, "flash_opacity", 1.0, 80));
    flash->addAnimation(change(this, "flash_opacity", 0.0, 170));
    _burst->addAnimation(flash);

    auto* ring = new QSequentialAnimationGroup;
    ring->addAnimation(change(this, "ring_opacity", 1.0, 50));
    ring->addAnimation(change(this, "ring_opacity", 0.0, 400, QEasingCurve::OutCubic));
    _burst->addAnimation(ring);

    // Growth ends at 400 ms while the ring's fade ends at 50 + 400 = 450 ms, so the hoop spends
    // its last 50 ms at full size.
    auto* grow = change(this, "ring_scale", 1.8, 400, QEasingCurve::OutCubic);
    grow->setStartValue(0.6);
    _burst->addAnimation(grow);

    connect(_burst, &QAbstractAnimation::finished, this, &QObject::deleteLater);
    show();
    raise();
    _burst->start();
}

void JunkyardPlatingRing::paintEvent(QPaintEvent*)
{
    if (_flash <= 0.0 && _ring <= 0.0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const QPointF c = r.center();
    // On a card of 100 by 140 the base is 25, so the radius runs from 15 to 45 and the hoop stays
    // inside the card.
    const double base = 0.25 * std::min(r.width(), r.height());

    if (_flash > 0.0) {
        // Flash: a hot white-gold bloom from the middle of the card.
        p.setOpacity(_flash);
        QRadialGradient g(c, 0.6 * std::max(r.width(), r.height()));
        g.setColorAt(0.0, QColor(255, 250, 225, 235));
        g.setColorAt(0.35, QColor(255, 230, 120, 150));
        g.setColorAt(1.0, QColor(255, 210, 80, 0));
        p.fillRect(r, g);
    }
    if (_ring > 0.0) {
        // Ring: a steel hoop with a bright inner edge.
        p.setOpacity(_ring);
        const double rad = base * _scale;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(150, 156, 170, 200), 7));
        p.drawEllipse(c, rad, rad);
        p.setPen(QPen(QColor(255, 236, 160, 255), 2.5));
        p.drawEllipse(c, rad - 2, rad - 2);
    }
}
