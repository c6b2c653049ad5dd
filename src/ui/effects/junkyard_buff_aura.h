#pragma once
// A pulsing coloured border laid over a card while it receives aura
// effects. The pulse scales the border about its centre (1.0 to 1.04 and
// back over `pulse_period`), so it stays centred when the card is resized.
//
// The border is drawn at one of `PULSE_LEVELS` sizes (a third of a pixel or
// so apart on a card), each kept as a picture shared by every aura of that
// size and colour: a step of the pulse repaints only the band the border
// covers before and after it, and only when it reaches another size.

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QWidget>

class QLabel;
class QSequentialAnimationGroup;

class JunkyardBuffAura : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double pulse READ pulse WRITE set_pulse)
public:
    static constexpr int PULSE_LEVELS = 24;
    explicit JunkyardBuffAura(QWidget* parent = nullptr);

    double pulse_period = 1.8;
    void set_buff_color(const QColor& color);
    QColor buff_color() const { return _color; }
    void set_delta_label(const QString& text);

    double pulse() const { return _pulse; }
    void set_pulse(double s);
    // The size the border is drawn at for the pulse now (0 .. PULSE_LEVELS - 1).
    int pulse_level() const { return level_of(_pulse); }
    // The pixels the border covers at a level: what a step repaints.
    QRegion border_region(int level) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static int level_of(double pulse);
    // The border's rectangle at a level, in this widget.
    QRectF border_rect(int level) const;
    // Draws the border at a level: both strokes.
    void paint_border(QPainter& p, int level) const;
    const QImage& picture(int level) const;

    QColor _color = QColor::fromRgbF(0.58f, 0.898f, 0.616f, 1.0f);
    double _pulse = 1.0;
    QLabel* _delta = nullptr;
    QSequentialAnimationGroup* _anim = nullptr;
};
