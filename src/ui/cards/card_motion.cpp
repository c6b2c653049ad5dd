#include "ui/cards/card_motion.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>

CardMotions* CardMotions::of(QWidget* view) { return dynamic_cast<CardMotions*>(view); }

namespace card_motion {

namespace {

// The row's own slide (ZoneView) keeps its running animation under this
// property, and a newer layout stops it; the entrance registers there too.
const char* const kSlide = "ovn_row_slide";
const char* const kPulse = "ovn_frozen_pulse";
const char* const kEntranceTo = "ovn_entrance_to";

// A motion's animation belongs to the face's parent, never to the face: an
// animation deleted with its face would report its end to a face that is
// half gone. Its reports reach the face only while the face lives.
QVariantAnimation* make_animation(QWidget* view, const QString& name, int duration_ms)
{
    auto* a = new QVariantAnimation(view->parentWidget());
    a->setObjectName(name);
    a->setStartValue(0.0);
    a->setEndValue(double(duration_ms));
    a->setDuration(duration_ms);
    return a;
}

// Runs `done` on the face when the animation stops, finished or stopped.
template <typename Fn>
void when_stopped(QVariantAnimation* a, QWidget* view, Fn done)
{
    QObject::connect(a, &QAbstractAnimation::stateChanged, view,
                     [done](QAbstractAnimation::State now, QAbstractAnimation::State) {
                         if (now == QAbstractAnimation::Stopped)
                             done();
                     });
}

QEasingCurve slight_overshoot()
{
    QEasingCurve c(QEasingCurve::OutBack);
    c.setOvershoot(1.2);
    return c;
}

} // namespace

HoverLift::HoverLift(QObject* owner, std::function<void()> moved) : _owner(owner), _moved(std::move(moved)) {}

HoverLift::~HoverLift() { stop(); }

void HoverLift::stop()
{
    // A move still under way ends where it is and reports no further step
    // (it deletes itself once stopped).
    if (_anim) {
        _anim->disconnect();
        _anim->stop();
    }
}

bool HoverLift::moving() const { return _anim && _anim->state() == QAbstractAnimation::Running; }

void HoverLift::raise(double pointer_x, double width)
{
    _raised = true;
    const double half = width / 2.0;
    const double offset = half > 0 ? std::clamp((pointer_x - half) / half, -1.0, 1.0) : 0.0;
    move_to(SCALE, LIFT, offset * MAX_TILT, RAISE_MS, true);
}

void HoverLift::lower()
{
    _raised = false;
    move_to(1.0, 0.0, 0.0, LOWER_MS, false);
}

void HoverLift::move_to(double scale, double lift, double tilt, int ms, bool overshoot)
{
    stop();
    auto* a = new QVariantAnimation(_owner);
    a->setObjectName(QStringLiteral("HoverLift"));
    a->setStartValue(0.0);
    a->setEndValue(1.0);
    a->setDuration(ms);
    if (overshoot)
        a->setEasingCurve(slight_overshoot());
    // From wherever the face is now; the tilt does not overshoot.
    const double s0 = _scale, l0 = _lift, t0 = _tilt;
    QObject::connect(a, &QVariantAnimation::valueChanged, a, [this, s0, l0, t0, scale, lift, tilt](const QVariant& v) {
        const double k = v.toDouble();
        _scale = s0 + (scale - s0) * k;
        _lift = l0 + (lift - l0) * k;
        _tilt = t0 + (tilt - t0) * std::clamp(k, 0.0, 1.0);
        _moved();
    });
    _anim = a;
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

QTransform HoverLift::transform(QPointF corner, double fit) const
{
    QTransform t;
    t.translate(corner.x(), corner.y() - _lift);
    t.rotateRadians(_tilt);
    t.scale(fit * _scale, fit * _scale);
    return t;
}

QVariantAnimation* play_entrance(QWidget* view, QPoint to, int delay_ms)
{
    CardMotions* m = CardMotions::of(view);
    if (!m)
        return nullptr;
    // A slide under way (the row closing up, or an earlier entrance) has
    // the face on its way: the place it was going to is the place.
    if (auto* running = view->property(kSlide).value<QVariantAnimation*>()) {
        const QVariant target = running->property(kEntranceTo);
        to = target.isValid() ? target.toPoint() : running->endValue().toPointF().toPoint();
        running->stop();
        running->deleteLater();
    }
    const int total = delay_ms + 200;
    auto* anim = make_animation(view, QStringLiteral("ShopEntrance"), total);
    anim->setProperty(kEntranceTo, to);
    QPointer<QWidget> guard(view);
    const auto step = [guard, m, to, delay_ms](double ms) {
        if (!guard)
            return;
        const double fade = std::clamp((ms - delay_ms) / 150.0, 0.0, 1.0);
        const double slide = slight_overshoot().valueForProgress(std::clamp((ms - delay_ms) / 200.0, 0.0, 1.0));
        m->set_motion_opacity(fade);
        guard->move(to.x(), int(std::lround(to.y() - 20.0 * (1.0 - slide))));
    };
    QObject::connect(anim, &QVariantAnimation::valueChanged, view, [step](const QVariant& v) { step(v.toDouble()); });
    // However it ends (finished, or stopped by a newer layout), the face shows fully.
    when_stopped(anim, view, [guard, m, anim] {
        m->set_motion_opacity(1.0);
        if (guard->property(kSlide).value<QVariantAnimation*>() == anim)
            guard->setProperty(kSlide, QVariant());
    });
    view->setProperty(kSlide, QVariant::fromValue(anim));
    step(0.0);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
    return anim;
}

void set_frozen(QWidget* view, bool on)
{
    CardMotions* m = CardMotions::of(view);
    if (!m)
        return;
    auto* pulse = view->property(kPulse).value<QVariantAnimation*>();
    if (!on) {
        if (pulse) {
            view->setProperty(kPulse, QVariant());
            pulse->stop();
            pulse->deleteLater();
        }
        m->set_frozen_marks(false);
        m->set_motion_opacity(1.0);
        return;
    }
    m->set_frozen_marks(true);
    if (pulse)
        return;
    // One cycle: 1.0 to 0.7 in 0.8 s and back in 0.8 s, sine in and out.
    pulse = make_animation(view, QStringLiteral("FrozenPulse"), 1600);
    pulse->setLoopCount(-1);
    QObject::connect(pulse, &QVariantAnimation::valueChanged, view, [m](const QVariant& v) {
        const double ms = v.toDouble();
        const double half = ms < 800 ? ms / 800.0 : (1600.0 - ms) / 800.0;
        m->set_motion_opacity(1.0 - 0.3 * QEasingCurve(QEasingCurve::InOutSine).valueForProgress(half));
    });
    // A face that goes (bought, sold, the row rolled) takes its pulse along.
    QObject::connect(view, &QObject::destroyed, pulse, [pulse] {
        pulse->stop();
        pulse->deleteLater();
    });
    view->setProperty(kPulse, QVariant::fromValue(pulse));
    pulse->start();
}

void paint_frost(QPainter& p, const QRectF& card)
{
    // A cold wash from the bottom and a few frost crystals at the corners.
    p.save();
    QLinearGradient g(card.topLeft(), card.bottomLeft());
    g.setColorAt(0.0, QColor(150, 210, 255, 40));
    g.setColorAt(1.0, QColor(210, 240, 255, 120));
    p.fillRect(card, g);
    p.setPen(QPen(QColor(220, 245, 255, 170), 1.2));
    const auto crystal = [&p](QPointF c, double r) {
        for (int i = 0; i < 3; ++i) {
            const double a = i * M_PI / 3.0;
            const QPointF d(std::cos(a) * r, std::sin(a) * r);
            p.drawLine(c - d, c + d);
        }
    };
    crystal(card.topLeft() + QPointF(14, 14), 8);
    crystal(card.topRight() + QPointF(-16, 22), 6);
    crystal(card.bottomLeft() + QPointF(18, -20), 7);
    crystal(card.bottomRight() + QPointF(-14, -14), 9);
    p.restore();
}

void paint_frozen_label(QPainter& p, const QRectF& card, double pixel_size)
{
    p.save();
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(std::max(1, int(std::lround(pixel_size))));
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(f);
    p.setOpacity(p.opacity() * 0.95);
    p.setPen(QColor(0x80, 0xD9, 0xFF));
    p.drawText(card, Qt::AlignCenter, QStringLiteral("FROZEN"));
    p.restore();
}

} // namespace card_motion
