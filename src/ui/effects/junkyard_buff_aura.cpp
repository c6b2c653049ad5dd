#include "ui/effects/junkyard_buff_aura.h"

#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

JunkyardBuffAura::JunkyardBuffAura(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JunkyardBuffAura"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _delta = new QLabel(this);
    _delta->setObjectName(QStringLiteral("DeltaLabel"));
    _delta->setTextFormat(Qt::PlainText);
    _delta->clear();

    _anim = new QSequentialAnimationGroup(this);
    const int half = int(pulse_period * 500.0);
    auto* up = new QPropertyAnimation(this, "pulse");
    up->setStartValue(1.0);
    up->setEndValue(1.04);
    up->setDuration(half);
    up->setEasingCurve(QEasingCurve::InOutSine);
    auto* down = new QPropertyAnimation(this, "pulse");
    down->setStartValue(1.04);
    down->setEndValue(1.0);
    down->setDuration(half);
    down->setEasingCurve(QEasingCurve::InOutSine);
    _anim->addAnimation(up);
    _anim->addAnimation(down);
    _anim->setLoopCount(-1);
    _anim->start();
}

void JunkyardBuffAura::set_buff_color(const QColor& color)
{
    _color = color;
    update();
}

void JunkyardBuffAura::set_delta_label(const QString& text) { _delta->setText(text); }

void JunkyardBuffAura::set_pulse(double s)
{
    _pulse = s;
    update();
}

void JunkyardBuffAura::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaled about the centre; the widget leaves room for the 4 % growth.
    const QRectF full = QRectF(rect());
    const QSizeF base = full.size() / 1.04;
    QRectF r(QPointF(0, 0), base * _pulse);
    r.moveCenter(full.center());
    p.setPen(QPen(_color, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
    // A soft outer glow in the same colour.
    QColor glow = _color;
    glow.setAlphaF(glow.alphaF() * 0.3f);
    p.setPen(QPen(glow, 4));
    p.drawRoundedRect(r.adjusted(-1, -1, 1, 1), 5, 5);
}
