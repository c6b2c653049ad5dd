#pragma once
// The burst shown when Plating absorbs a hit: a bright flash over the card
// and a steel ring that grows from 0.6 to 1.8 times its size while it fades.
// `play` runs it once (0.45 s) and the ring then frees itself; freeing its
// parent card during the burst takes it along.

#include <QWidget>

class QParallelAnimationGroup;

class JunkyardPlatingRing : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double flash_opacity READ flash_opacity WRITE set_flash_opacity)
    Q_PROPERTY(double ring_opacity READ ring_opacity WRITE set_ring_opacity)
    Q_PROPERTY(double ring_scale READ ring_scale WRITE set_ring_scale)
public:
    explicit JunkyardPlatingRing(QWidget* parent = nullptr);

    void play();
    // The running burst (null before `play`), for stepping it by hand.
    QParallelAnimationGroup* burst() const { return _burst; }

    double flash_opacity() const { return _flash; }
    void set_flash_opacity(double o);
    double ring_opacity() const { return _ring; }
    void set_ring_opacity(double o);
    double ring_scale() const { return _scale; }
    void set_ring_scale(double s);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _flash = 0.0;
    double _ring = 0.0;
    double _scale = 0.6;
    QParallelAnimationGroup* _burst = nullptr;
};
