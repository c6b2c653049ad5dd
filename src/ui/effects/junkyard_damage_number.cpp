/*
 * Shows one number as a small child widget that animates itself and then goes away. A spawn sizes
 * the widget for its text, places and raises it, and starts three stages run one after another.
 * Each stage drives the opacity, rise and scale properties by name, and their setters repaint or
 * move the widget. Painting builds the glyphs as a path around the widget's centre, so the scale
 * leaves the number centred.
 */
#include "ui/effects/junkyard_damage_number.h"

#include "ui/ui_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace {
QFont number_font(int px)
{
    UITheme::ensure_fonts();
    return UITheme::font(UITheme::font_display, px);
}

// No start value is set, so Qt takes the property's value at the moment the animation starts. That
// lets each stage carry on from where the one before it ended.
QPropertyAnimation* change(QObject* target, const char* property, double to, int ms, QEasingCurve::Type curve)
{
    auto* a = new QPropertyAnimation(target, property);
    a->setEndValue(to);
    a->setDuration(ms);
    a->setEasingCurve(curve);
    return a;
}
} // namespace

JunkyardDamageNumber::JunkyardDamageNumber(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JunkyardDamageNumber"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

JunkyardDamageNumber* JunkyardDamageNumber::spawn(QWidget* parent, QPointF position, int value, const QColor& color,
                                                  int font_size)
{
    auto* n = new JunkyardDamageNumber(parent);
    n->set_value(value, color, font_size);
    n->move(position.toPoint());
    n->show();
    n->raise();
    n->play();
    return n;
}

void JunkyardDamageNumber::set_value(int value, const QColor& color, int font_size)
{
    _text = QString::number(value);
    _color = color;
    _font_size = font_size;
    // Room for the text at its largest (1.3) with its outline.
    const QFontMetrics fm(number_font(font_size));
    // An advance of 100 gives a width of 152, while the text at 1.3 with its scaled outline needs
    // about 137.
    resize(int(fm.horizontalAdvance(_text) * 1.4) + 12, int(fm.height() * 1.4) + 8);
    update();
}

void JunkyardDamageNumber::set_number_opacity(double o)
{
    _opacity = o;
    update();
}

void JunkyardDamageNumber::set_number_scale(double s)
{
    _scale = s;
    update();
}

// Counts from the height `play` recorded, not from the last position, so rounding never adds up
// over the frames.
void JunkyardDamageNumber::set_rise(double r)
{
    _rise = r;
    move(x(), _y0 - int(std::lround(r)));
}

void JunkyardDamageNumber::play()
{
    // A number plays once: the group is kept after the first call and the widget is deleted at its
    // end.
    if (_anim)
        return;
    _y0 = y();
    _opacity = 0.0;
    _scale = 0.6;
    _rise = 0.0;
    _anim = new QSequentialAnimationGroup(this);
    const auto stage = [this](double opacity, double rise, double scale, int ms, QEasingCurve::Type curve) {
        auto* g = new QParallelAnimationGroup;
        // A negative opacity means the stage leaves it alone, as the second one does to stay at
        // 1.0.
        if (opacity >= 0.0)
            g->addAnimation(change(this, "number_opacity", opacity, ms, curve));
        g->addAnimation(change(this, "rise", rise, ms, curve));
        g->addAnimation(change(this, "number_scale", scale, ms, curve));
        _anim->addAnimation(g);
    };
    stage(1.0, 20, 1.3, 120, QEasingCurve::OutCubic);
    stage(-1.0, 40, 1.0, 280, QEasingCurve::OutCubic);
    stage(0.0, 70, 0.9, 500, QEasingCurve::InCubic);
    // A pointer got from `spawn` is good only until the stages end, 900 ms after the start.
    connect(_anim, &QAbstractAnimation::finished, this, &QObject::deleteLater);
    _anim->start();
}

void JunkyardDamageNumber::paintEvent(QPaintEvent*)
{
    if (_opacity <= 0.0 || _text.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(_opacity);
    const QPointF c = QRectF(rect()).center();
    p.translate(c);
    p.scale(_scale, _scale);
    const QFont f = number_font(_font_size);
    const QFontMetricsF fm(f);
    QPainterPath path;
    // Sets the baseline so the line is centred on the origin: ascent 40 and descent 10 put it 15
    // below.
    path.addText(-fm.horizontalAdvance(_text) / 2, (fm.ascent() - fm.descent()) / 2, f, _text);
    p.setPen(QPen(QColor(10, 6, 4, 220), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The outline goes first; the fill then covers its inner half, leaving about 2.5 px around the
    // letters.
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(_color);
    p.drawPath(path);
}
