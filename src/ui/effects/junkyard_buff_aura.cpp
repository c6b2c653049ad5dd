#include "ui/effects/junkyard_buff_aura.h"

#include "ui/region_paint.h"

#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <algorithm>
#include <cmath>

namespace {

constexpr double PULSE_GROWTH = 0.04;

// The border pictures, shared by every aura of one size and colour.
struct PictureKey
{
    QSize size;
    qreal dpr = 1.0;
    QRgb color = 0;
    int level = 0;
    bool operator==(const PictureKey&) const = default;
};

size_t qHash(const PictureKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.size.width(), k.size.height(), k.dpr, k.color, k.level);
}

QHash<PictureKey, QImage>& pictures()
{
    static QHash<PictureKey, QImage> kept;
    return kept;
}

} // namespace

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
    up->setEndValue(1.0 + PULSE_GROWTH);
    up->setDuration(half);
    up->setEasingCurve(QEasingCurve::InOutSine);
    auto* down = new QPropertyAnimation(this, "pulse");
    down->setStartValue(1.0 + PULSE_GROWTH);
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

int JunkyardBuffAura::level_of(double pulse)
{
    const double t = std::clamp((pulse - 1.0) / PULSE_GROWTH, 0.0, 1.0);
    return int(std::lround(t * (PULSE_LEVELS - 1)));
}

void JunkyardBuffAura::set_pulse(double s)
{
    const int before = level_of(_pulse), after = level_of(s);
    _pulse = s;
    if (before != after)
        update(border_region(before) + border_region(after));
}

QRectF JunkyardBuffAura::border_rect(int level) const
{
    // Scaled about the centre; the widget leaves room for the 4 % growth.
    const QRectF full = QRectF(rect());
    const QSizeF base = full.size() / (1.0 + PULSE_GROWTH);
    const double scale = 1.0 + PULSE_GROWTH * level / (PULSE_LEVELS - 1);
    QRectF r(QPointF(0, 0), base * scale);
    r.moveCenter(full.center());
    return r;
}

QRegion JunkyardBuffAura::border_region(int level) const
{
    // The strokes reach 3 px outside the rectangle (the glow) and 2 px
    // inside it (the line), a pixel more each way for the smoothing.
    const QRect outer = border_rect(level).adjusted(-4, -4, 4, 4).toAlignedRect() & rect();
    const QRect inner = border_rect(level).adjusted(4, 4, -4, -4).toRect();
    return QRegion(outer) - QRegion(inner);
}

void JunkyardBuffAura::paint_border(QPainter& p, int level) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = border_rect(level);
    p.setPen(QPen(_color, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
    // A soft outer glow in the same colour.
    QColor glow = _color;
    glow.setAlphaF(glow.alphaF() * 0.3f);
    p.setPen(QPen(glow, 4));
    p.drawRoundedRect(r.adjusted(-1, -1, 1, 1), 5, 5);
}

const QImage& JunkyardBuffAura::picture(int level) const
{
    const qreal dpr = devicePixelRatioF();
    const PictureKey key{size(), dpr, _color.rgba(), level};
    QHash<PictureKey, QImage>& kept = pictures();
    auto it = kept.find(key);
    if (it != kept.end())
        return *it;
    // Auras come in a few sizes and one colour: a bound that only a run of
    // resizes reaches.
    if (kept.size() > 8 * PULSE_LEVELS)
        kept.clear();
    QImage img(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    {
        QPainter q(&img);
        paint_border(q, level);
    }
    return *kept.insert(key, img);
}

void JunkyardBuffAura::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    if (dpr != std::floor(dpr)) {
        // At a fractional scale a picture's pixels would not line up with
        // the screen's: drawn as it is.
        paint_border(p, pulse_level());
        return;
    }
    region_paint::lay_on(p, picture(pulse_level()), event->region());
}
