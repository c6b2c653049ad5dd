#pragma once
// The shop motions of a card face, shared by the unit face and the spell
// face: the row entrance (fade in while sliding down) and the frozen shop's
// look (tint, frost, "FROZEN") with its opacity pulse. A face takes part by
// implementing CardMotions; the animations are named ("ShopEntrance",
// "FrozenPulse") so tools can find and pose them. Nothing runs once a motion has ended; only
// the pulse loops, for as long as the shop stays frozen.

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QTransform>
#include <functional>

class QObject;
class QPainter;
class QVariantAnimation;
class QWidget;

class CardMotions
{
public:
    virtual ~CardMotions() = default;
    // An opacity on top of the face's own (entrance, frozen pulse, and 0
    // while a picture of it bounces over the screen).
    virtual void set_motion_opacity(double opacity) = 0;
    virtual double motion_opacity() const = 0;
    // The frozen shop's tint, frost and label, without the pulse.
    virtual void set_frozen_marks(bool on) = 0;
    virtual bool frozen_marks() const = 0;
    // The part of the widget its face, as it is drawn now, covers with
    // opaque pixels (whatever lies under it there never shows); empty where
    // that is not known, or the face is faded, turned or not yet painted.
    virtual QRect opaque_face() const { return {}; }

    static CardMotions* of(QWidget* view);
};

namespace card_motion {

// The hover lift of a card face, the same on the unit face and the spell
// face. The face pivots at its top-left corner: raised, it grows to 1.05
// times, rises 6 px and turns toward the pointer's side by up to 0.04 rad
// over 0.12 s with a slight overshoot; lowered, it returns over 0.1 s. Each
// move is one animation ("HoverLift") that ends with it, so a face at rest,
// raised or not, runs nothing.
class HoverLift
{
public:
    static constexpr double SCALE = 1.05;
    static constexpr double LIFT = 6.0;
    static constexpr double MAX_TILT = 0.04;
    static constexpr int RAISE_MS = 120;
    static constexpr int LOWER_MS = 100;
    // The room a card view keeps around its face for the lift (and a unit
    // face's punch and glow), so that every kind of card stands alike in a zone.
    static constexpr int ROOM = 8;

    // `owner` holds the animations; `moved` runs after each of their steps.
    HoverLift(QObject* owner, std::function<void()> moved);
    ~HoverLift();
    HoverLift(const HoverLift&) = delete;
    HoverLift& operator=(const HoverLift&) = delete;

    // Toward the raised pose, turned by the pointer's offset from the middle
    // of `width` (over half of it, at most 1 either way).
    void raise(double pointer_x, double width);
    void lower();
    bool raised() const { return _raised; }
    bool moving() const;

    double scale() const { return _scale; }
    double lift() const { return _lift; }
    double tilt() const { return _tilt; }
    // A face whose top-left corner rests at `corner`, lifted, turned and
    // grown, drawn at `fit` times its own size.
    QTransform transform(QPointF corner, double fit) const;

private:
    void move_to(double scale, double lift, double tilt, int ms, bool overshoot);
    void stop();

    QObject* _owner;
    std::function<void()> _moved;
    double _scale = 1.0;
    double _lift = 0.0;
    double _tilt = 0.0;
    bool _raised = false;
    QPointer<QVariantAnimation> _anim;
};

// The frozen shop's tint, multiplied into a card's colours.
inline const QColor FROZEN_TINT{0xB3, 0xD9, 0xFF};

// The row entrance: the face starts transparent and 20 px above `to`;
// after `delay_ms` it fades in over 0.15 s while sliding down to `to` over
// 0.2 s with a slight overshoot. A newer layout of the row that moves the
// face stops it (through the row's slide property) and the face shows fully.
QVariantAnimation* play_entrance(QWidget* view, QPoint to, int delay_ms);

// The frozen look on or off: tint, frost and label, and the pulse of the
// face's opacity between 1.0 and 0.7, 0.8 s each way (sine), which stops
// when the look goes.
void set_frozen(QWidget* view, bool on);

// The frost and the centred "FROZEN" label (11 px, #80D9FF at 0.95) over a
// card's rectangle, in the painter's current coordinates.
void paint_frost(QPainter& p, const QRectF& card);
// `pixel_size` in the painter's coordinates.
void paint_frozen_label(QPainter& p, const QRectF& card, double pixel_size = 11.0);

} // namespace card_motion
