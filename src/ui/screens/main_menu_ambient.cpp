/*
 * Moves and paints two mouse-transparent particle layers, rising no higher in cost than the
 * rectangles that changed. Each layer's advance() ages its particles, gathers the rectangles they
 * left and now cover, adds new particles by its own clock and asks for a repaint of the united
 * region. paintEvent() then only reads that state and skips particles outside the clip. The embers
 * live in a fixed ring of slots and share sprites made once in the constructor, while the twinkles
 * are a growing and shrinking list in which each spark owns its image. Both bounds() functions
 * must cover whatever paintEvent() can draw, or stale pixels stay behind.
 */
#include "ui/screens/main_menu_ambient.h"

#include "core/base/random_source.h"
#include "services/particle_textures.h"
#include "ui/region_paint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>
#include <numbers>

namespace {

// One sprite is made per step, and an ember's age picks the sprite by index, so this sets how
// smooth the fade looks.
constexpr int kRampSteps = 24;
constexpr int kSpriteSize = 12;

double lerp(double a, double b, double t) { return a + (b - a) * t; }
double uniform(RandomSource* rng, double lo, double hi) { return lo + (hi - lo) * rng->randf(); }

} // namespace

// ---- embers ----

QColor EmberParticles::color_at(double t)
{
    struct Stop
    {
        double at;
        double r, g, b, a;
    };
    // The stops must rise from 0 to 1, as the search takes the first one at or past t and blends
    // from its predecessor.
    static const Stop stops[] = {{0.0, 1.0, 0.55, 0.1, 0.7},
                                 {0.35, 0.95, 0.4, 0.08, 0.6},
                                 {0.7, 0.7, 0.25, 0.05, 0.35},
                                 {1.0, 0.4, 0.15, 0.03, 0.0}};
    t = std::clamp(t, 0.0, 1.0);
    for (int i = 1; i < 4; ++i)
        if (t <= stops[i].at) {
            // For t = 0.5 the pair is 0.35 and 0.7, so k is about 0.43 and the alpha about 0.49.
            const Stop& a = stops[i - 1];
            const Stop& b = stops[i];
            const double k = (t - a.at) / (b.at - a.at);
            return QColor::fromRgbF(float(lerp(a.r, b.r, k)), float(lerp(a.g, b.g, k)), float(lerp(a.b, b.b, k)),
                                    float(lerp(a.a, b.a, k)));
        }
    // After the clamp a number is caught by the last stop at the latest; this end colour is left
    // for a t that compares with nothing, such as NaN.
    return QColor::fromRgbF(0.4f, 0.15f, 0.03f, 0.0f);
}

EmberParticles::EmberParticles(RandomSource* rng, QWidget* parent) : QWidget(parent), _rng(rng)
{
    setObjectName(QStringLiteral("EmberParticles"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    _embers.resize(AMOUNT);
    for (int i = 0; i < kRampSteps; ++i) {
        // Dividing by one less than the step count makes the first sprite exactly t = 0 and the
        // last exactly t = 1.
        const QColor c = color_at(double(i) / (kRampSteps - 1));
        QImage dot = ParticleTextures::soft_circle(kSpriteSize, QColor(c.red(), c.green(), c.blue()));
        // The ramp's alpha is laid into the sprite, so painting needs no opacity change.
        QImage faded(dot.size(), QImage::Format_ARGB32_Premultiplied);
        faded.fill(Qt::transparent);
        QPainter p(&faded);
        p.setOpacity(c.alphaF());
        p.drawImage(0, 0, dot);
        p.end();
        _sprites.append(faded);
    }
}

int EmberParticles::alive() const
{
    int n = 0;
    for (const Ember& e : _embers)
        n += e.live ? 1 : 0;
    return n;
}

void EmberParticles::emit_one(Ember& e)
{
    // Only the starting x follows the widget's width; speed and size follow _scale, so set_scale()
    // affects embers emitted afterwards.
    const double k = width() / 1280.0;
    e.live = true;
    e.age = 0.0;
    e.pos = QPointF((640.0 + uniform(_rng, -640.0, 640.0)) * k, -20.0 + uniform(_rng, -4.0, 4.0));
    // 90 degrees is straight down, since y grows downwards in widget coordinates.
    const double angle = (90.0 + uniform(_rng, -35.0, 35.0)) * std::numbers::pi / 180.0;
    const double speed = uniform(_rng, 14.0, 30.0);
    e.vel = QPointF(std::cos(angle) * speed, std::sin(angle) * speed) * _scale;
    e.scale = uniform(_rng, 1.5, 3.5) * _scale;
}

QRect EmberParticles::bounds(const Ember& e) const
{
    // paintEvent() draws a square 3.2 times the scale wide, so half of that plus one pixel covers
    // its soft edge. A scale of 3.5 draws 11.2 px and gives r = 6.6.
    const double r = e.scale * 1.6 + 1.0;
    return QRectF(e.pos.x() - r, e.pos.y() - r, 2 * r, 2 * r).toAlignedRect();
}

void EmberParticles::advance(double delta)
{
    if (delta <= 0.0)
        return;
    QList<QRect> dirty;
    for (Ember& e : _embers) {
        if (!e.live)
            continue;
        const QRect was = bounds(e);
        e.age += delta;
        if (e.age >= LIFETIME) {
            e.live = false;
            // The last place is still marked, so the dead ember is wiped from the screen.
            dirty += was;
            continue;
        }
        e.vel.ry() += 22.0 * _scale * delta;
        e.pos += e.vel * delta;
        // An ember moves a pixel or two a frame: where it was and where it
        // is now make one rectangle, half as many for the union below.
        dirty += was.united(bounds(e));
    }
    // One ember every lifetime / amount seconds, each slot in turn.
    _emit_clock += delta;
    // 7.0 s over 80 slots is one ember every 0.0875 s, so the ring comes back to a slot just as
    // its ember's life ends. A slot that is still live is simply overwritten, its old place being
    // already in the dirty list.
    const double every = LIFETIME / AMOUNT;
    // The remainder stays on the clock, which keeps the rate even at any frame rate; a long frame
    // emits several embers at once.
    while (_emit_clock >= every) {
        _emit_clock -= every;
        Ember& e = _embers[_next];
        _next = (_next + 1) % AMOUNT;
        emit_one(e);
        dirty += bounds(e);
    }
    // A hidden widget keeps simulating but asks for no repaint.
    if (!dirty.isEmpty() && isVisible())
        update(region_paint::united(dirty)); // the places embers were and are, exactly
}

void EmberParticles::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect clip = event->rect();
    for (const Ember& e : _embers) {
        if (!e.live)
            continue;
        const QRect r = bounds(e);
        if (!r.intersects(clip))
            continue;
        // Rounds to the nearest sprite: at 3.5 s, half of 23 is 11.5, and adding 0.5 gives step
        // 12.
        const int step = std::clamp(int(e.age / LIFETIME * (kRampSteps - 1) + 0.5), 0, kRampSteps - 1);
        const double d = e.scale * 3.2;
        p.drawImage(QRectF(e.pos.x() - d / 2, e.pos.y() - d / 2, d, d), _sprites[step]);
    }
}

// ---- twinkles ----

double TwinkleLayer::Spark::opacity() const
{
    // Rises to the peak over t_in, holds it during t_scale, then falls to zero over t_out. With a
    // peak of 0.8 and times of 0.3, 0.3 and 0.5, age 0.15 gives 0.4 and so does age 0.85.
    if (age < t_in)
        return peak * age / t_in;
    if (age < t_in + t_scale)
        return peak;
    return peak * std::max(0.0, 1.0 - (age - t_in - t_scale) / t_out);
}

QSizeF TwinkleLayer::Spark::scale() const
{
    // The size stays at 0.8 while the spark brightens, moves to sx and sy during t_scale, and
    // keeps them through the fade.
    const double k = age < t_in ? 0.0 : std::min(1.0, (age - t_in) / t_scale);
    return {lerp(0.8, sx, k), lerp(0.8, sy, k)};
}

TwinkleLayer::TwinkleLayer(RandomSource* rng, QWidget* parent) : QWidget(parent), _rng(rng)
{
    setObjectName(QStringLiteral("Twinkles"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TwinkleLayer::spawn()
{
    Spark s;
    s.size = int(_rng->randi_range(6, 14) * _scale);
    s.centre = QPointF(width() * uniform(_rng, 0.05, 0.95), height() * uniform(_rng, 0.65, 0.95));
    s.tint = QColor::fromRgbF(float(uniform(_rng, 0.3, 0.6)), float(uniform(_rng, 0.85, 1.0)),
                              float(uniform(_rng, 0.9, 1.0)));
    // Tinted here, not through the texture cache: every spark has its own
    // colour and the cache keeps what it makes for the whole run.
    s.image = ParticleTextures::star_spark(s.size, Qt::white).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // SourceIn keeps the star's alpha and replaces its colour. The block ends the painter
        // before the spark and its image are copied into the list.
        QPainter tint(&s.image);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(s.image.rect(), s.tint);
    }
    s.peak = uniform(_rng, 0.6, 1.0);
    s.t_in = uniform(_rng, 0.2, 0.4);
    s.sx = uniform(_rng, 0.8, 1.2);
    s.sy = uniform(_rng, 0.8, 1.2);
    s.t_scale = uniform(_rng, 0.2, 0.4);
    s.t_out = uniform(_rng, 0.4, 0.7);
    _sparks.append(s);
}

QRect TwinkleLayer::bounds(const Spark& s) const
{
    // 1.2 is the largest sx or sy that spawn() can draw, so one rectangle fits the spark at every
    // age. A size of 10 gives a half-width of 7.
    const double half = s.size * 1.2 / 2 + 1;
    return QRectF(s.centre.x() - half, s.centre.y() - half, 2 * half, 2 * half).toAlignedRect();
}

void TwinkleLayer::advance(double delta)
{
    if (delta <= 0.0)
        return;
    QList<QRect> dirty;
    // Walking backwards means a removal shifts only sparks already visited. The bounds are taken
    // first because the reference is invalid once its spark is removed.
    for (qsizetype i = _sparks.size() - 1; i >= 0; --i) {
        Spark& s = _sparks[i];
        s.age += delta;
        dirty += bounds(s);
        if (s.age >= s.t_in + s.t_scale + s.t_out)
            _sparks.removeAt(i);
    }
    _clock += delta;
    while (_clock >= INTERVAL) {
        _clock -= INTERVAL;
        spawn();
        dirty += bounds(_sparks.last());
    }
    if (!dirty.isEmpty() && isVisible())
        update(region_paint::united(dirty));
}

void TwinkleLayer::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect clip = event->rect();
    for (const Spark& s : std::as_const(_sparks)) {
        if (!bounds(s).intersects(clip))
            continue;
        const QSizeF k = s.scale();
        const double w = s.size * k.width();
        const double h = s.size * k.height();
        p.setOpacity(s.opacity());
        p.drawImage(QRectF(s.centre.x() - w / 2, s.centre.y() - h / 2, w, h), s.image);
    }
}
