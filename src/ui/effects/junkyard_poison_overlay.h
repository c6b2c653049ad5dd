#pragma once
// A pulsing green glow over a card (its opacity swings between 0.6 and 1.0
// over `PULSE_PERIOD`) that can throw tick numbers from the middle of its
// top edge. The numbers go to the window the overlay is in, so they outlive it.

#include <QColor>
#include <QWidget>

class JunkyardDamageNumber;
class QSequentialAnimationGroup;

class JunkyardPoisonOverlay : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double glow_opacity READ glow_opacity WRITE set_glow_opacity)
public:
    static constexpr double PULSE_PERIOD = 2.0;
    static inline const QColor TICK_COLOR = QColor::fromRgbF(0.612f, 0.902f, 0.314f, 1.0f);
    static constexpr int TICK_FONT_SIZE = 28;

    explicit JunkyardPoisonOverlay(QWidget* parent = nullptr);

    JunkyardDamageNumber* spawn_tick(int value = -1);

    double glow_opacity() const { return _glow; }
    void set_glow_opacity(double o);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _glow = 1.0;
    QSequentialAnimationGroup* _pulse = nullptr;
};
