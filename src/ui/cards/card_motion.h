#pragma once
// The shop motions of a card face, shared by the unit face and the spell
// face: the row entrance (fade in while sliding down) and the frozen shop's
// look (tint, frost, "FROZEN") with its opacity pulse. A face takes part by
// implementing CardMotions; the animations are named ("ShopEntrance",
// "FrozenPulse") so tools can find and pose them. Nothing runs once a motion has ended; only
// the pulse loops, for as long as the shop stays frozen.

#include <QColor>
#include <QPoint>
#include <QRectF>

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

    static CardMotions* of(QWidget* view);
};

namespace card_motion {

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
