#pragma once
// The main menu's ambient effects: embers drifting down from just above the
// top edge and crystal twinkles sparkling over the lower part of the
// screen. Both advance on the world's frame tick and repaint only the
// places their particles were and are, so a frame costs little beyond the
// particles themselves. Both let the mouse through.

#include <QImage>
#include <QList>
#include <QPointF>
#include <QWidget>

class RandomSource;

// `EmberParticles`: 80 embers of 7.0 s each, emitted evenly from a strip
// 1280 wide (scaled to the screen) 20 px above the top edge, falling within
// 35 degrees of straight down under a gravity of 22, fading from orange to
// a transparent deep red.
class EmberParticles : public QWidget
{
    Q_OBJECT
public:
    static constexpr int AMOUNT = 80;
    static constexpr double LIFETIME = 7.0;

    EmberParticles(RandomSource* rng, QWidget* parent);

    void advance(double delta);
    int alive() const;
    // Sizes grow with the screen (1 at 1280x720).
    void set_scale(double scale) { _scale = scale; }
    // The colour at a point of an ember's life, 0 to 1.
    static QColor color_at(double t);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Ember
    {
        bool live = false;
        double age = 0.0;
        QPointF pos;
        QPointF vel;
        double scale = 1.0;
    };
    void emit_one(Ember& e);
    QRect bounds(const Ember& e) const;

    RandomSource* _rng;
    double _scale = 1.0;
    QList<Ember> _embers;
    double _emit_clock = 0.0;
    int _next = 0;
    QList<QImage> _sprites; // the colour ramp, pre-tinted
};

// The twinkles: every 0.06 s one `star_spark` of 6 to 14 px at a random
// place over 5-95 % of the width and 65-95 % of the height, tinted cyan,
// which brightens, grows or shrinks, fades and is removed.
class TwinkleLayer : public QWidget
{
    Q_OBJECT
public:
    static constexpr double INTERVAL = 0.06;

    TwinkleLayer(RandomSource* rng, QWidget* parent);

    void advance(double delta);
    int alive() const { return int(_sparks.size()); }
    void set_scale(double scale) { _scale = scale; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Spark
    {
        QPointF centre;
        int size = 8;
        QColor tint;
        QImage image; // the star in its tint
        double peak = 1.0;
        double t_in = 0.3, t_scale = 0.3, t_out = 0.5;
        double sx = 1.0, sy = 1.0;
        double age = 0.0;
        double opacity() const;
        QSizeF scale() const;
    };
    void spawn();
    QRect bounds(const Spark& s) const;

    RandomSource* _rng;
    double _scale = 1.0;
    QList<Spark> _sparks;
    double _clock = 0.0;
};
