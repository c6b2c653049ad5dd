#pragma once
// A pulsing coloured border laid over a card while it receives aura
// effects. The pulse scales the border about its centre (1.0 to 1.04 and
// back over `pulse_period`), so it stays centred when the card is resized.

#include <QColor>
#include <QWidget>

class QLabel;
class QSequentialAnimationGroup;

class JunkyardBuffAura : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double pulse READ pulse WRITE set_pulse)
public:
    explicit JunkyardBuffAura(QWidget* parent = nullptr);

    double pulse_period = 1.8;
    void set_buff_color(const QColor& color);
    QColor buff_color() const { return _color; }
    void set_delta_label(const QString& text);

    double pulse() const { return _pulse; }
    void set_pulse(double s);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color = QColor::fromRgbF(0.58f, 0.898f, 0.616f, 1.0f);
    double _pulse = 1.0;
    QLabel* _delta = nullptr;
    QSequentialAnimationGroup* _anim = nullptr;
};
