/*
 * Lays a frost picture over its parent and changes only the opacity it is drawn at. Applying and
 * removing each stop the fade under way and start another on the same property, whose setter asks
 * for a repaint. Painting rebuilds the cached picture when the size, pixel ratio or clear rect
 * differs from what it was made for, and otherwise just draws it.
 */
#include "ui/effects/junkyard_frost_overlay.h"

#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRandomGenerator>
#include <QSequentialAnimationGroup>
#include <QtMath>

JunkyardFrostOverlay::JunkyardFrostOverlay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JunkyardFrostOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void JunkyardFrostOverlay::set_overlay_opacity(double o)
{
    _opacity = o;
    update();
}

namespace {
// Without a start value the fade begins at the opacity showing when it starts. A removal that
// interrupts the entry at 0.4 therefore goes from 0.4 to 0 with no jump.
QPropertyAnimation* fade(QObject* target, double to, double seconds)
{
    auto* a = new QPropertyAnimation(target, "overlay_opacity");
    a->setEndValue(to);
    a->setDuration(int(seconds * 1000.0));
    return a;
}
} // namespace

void JunkyardFrostOverlay::apply()
{
    if (_applied)
        return;
    _applied = true;
    // Two fades on one property would fight over it. The stopped one also deletes itself, since it
    // was started with DeleteWhenStopped.
    if (_anim)
        _anim->stop();
    auto* seq = new QSequentialAnimationGroup(this);
    // The opacity overshoots to 0.9 before it settles; the group takes ownership of the three
    // fades.
    seq->addAnimation(fade(this, 0.4, 0.15));
    seq->addAnimation(fade(this, 0.9, 0.2));
    seq->addAnimation(fade(this, 0.75, 0.15));
    _anim = seq;
    seq->start(QAbstractAnimation::DeleteWhenStopped);
}

void JunkyardFrostOverlay::remove()
{
    if (!_applied)
        return;
    _applied = false;
    if (_anim)
        _anim->stop();
    auto* a = fade(this, 0.0, REMOVE_DURATION);
    // This fade has no group to own it, so the overlay does, and it cannot outlive its target.
    a->setParent(this);
    _anim = a;
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void JunkyardFrostOverlay::set_clear_rect(const QRectF& r)
{
    if (r == _clear)
        return;
    _clear = r;
    update();
}

void JunkyardFrostOverlay::paintEvent(QPaintEvent*)
{
    if (_opacity <= 0.0 || size().isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    // The picture is measured in device pixels: a 100 by 140 overlay at a ratio of 2 needs 200 by
    // 280.
    if (_picture.isNull() || _picture.size() != size() * dpr || _picture.devicePixelRatio() != dpr ||
        _picture_clear != _clear) {
        QImage img(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::transparent);
        {
            // The painter must be finished before the image is moved into the pixmap, hence the
            // inner scope.
            QPainter q(&img);
            paint_picture(q);
        }
        _picture = QPixmap::fromImage(std::move(img));
        _picture_clear = _clear;
    }
    QPainter p(this);
    p.setOpacity(_opacity);
    p.drawPixmap(0, 0, _picture);
}

void JunkyardFrostOverlay::paint_picture(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath clip;
    clip.addRoundedRect(r, 8, 8);
    p.setClipPath(clip);

    // Cold wash, thicker toward the edges.
    QRadialGradient wash(r.center(), r.width() * 0.75);
    wash.setColorAt(0.0, QColor(170, 220, 255, 30));
    wash.setColorAt(0.7, QColor(190, 230, 255, 70));
    wash.setColorAt(1.0, QColor(225, 245, 255, 150));
    p.fillRect(r, wash);

    // Rime spikes from the four edges, the same for every frame.
    QRandomGenerator rng(0xF205);
    p.setPen(QPen(QColor(235, 248, 255, 210), 1.2));
    // The edges take turns, so each gets 11 spikes. The order of the random draws (place, tilt,
    // length) is part of the look: one more draw would change every later spike.
    for (int i = 0; i < 44; ++i) {
        const int edge = i % 4;
        const double t = rng.generateDouble();
        QPointF start;
        double angle;
        switch (edge) {
        case 0: start = {r.left() + t * r.width(), r.top()}; angle = M_PI / 2; break;
        case 1: start = {r.right(), r.top() + t * r.height()}; angle = M_PI; break;
        case 2: start = {r.left() + t * r.width(), r.bottom()}; angle = -M_PI / 2; break;
        default: start = {r.left(), r.top() + t * r.height()}; angle = 0; break;
        }
        // Tilts the spike by up to 0.45 radians either way from pointing straight inward.
        angle += (rng.generateDouble() - 0.5) * 0.9;
        // Lengths run from 8 to 26; the two side twigs start halfway along and are 35 % as long,
        // so at most 9.1.
        const double len = 8 + rng.generateDouble() * 18;
        const QPointF end(start.x() + std::cos(angle) * len, start.y() + std::sin(angle) * len);
        p.drawLine(start, end);
        const QPointF mid = (start + end) / 2;
        p.drawLine(mid, QPointF(mid.x() + std::cos(angle + 0.7) * len * 0.35,
                                mid.y() + std::sin(angle + 0.7) * len * 0.35));
        p.drawLine(mid, QPointF(mid.x() + std::cos(angle - 0.7) * len * 0.35,
                                mid.y() + std::sin(angle - 0.7) * len * 0.35));
    }
    // With the clip still on, the outer half of the border's stroke would be cut away, as the clip
    // follows the same outline.
    p.setClipping(false);
    p.setPen(QPen(QColor(200, 235, 255, 230), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 8, 8);

    if (!_clear.isEmpty()) {
        // The clear window: frost wiped away, edged with a thin rim of ice.
        const double radius = _clear.height() / 2;
        QPainterPath window;
        window.addRoundedRect(_clear, radius, radius);
        // Clear mode makes the pixels transparent instead of painting black, so the card shows
        // through. It comes after the wash, spikes and border in order to wipe them all.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(window, Qt::black);
        // Back to normal drawing, or the rim would erase too.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(QPen(QColor(220, 242, 255, 200), 1.5));
        p.drawPath(window);
    }
}
