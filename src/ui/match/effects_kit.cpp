/*
 * Plays short visual effects over the match screen as sprites on a see-through layer. An effect
 * fills in a sprite, hands it to add() and lets animate() alter the shared copy over time, call
 * refresh() and, unless told otherwise, remove it at the end. refresh() compares each sprite with
 * the state last recorded for it and repaints only the areas that changed, so altering a sprite
 * without a refresh() asks for no repaint. Some effects work on widgets instead, and the hit-stop
 * slows the world's pacer. Step functions receive progress from 0 to 1 and multiply it by the
 * length to get seconds.
 */
#include "ui/match/effects_kit.h"

#include "ui/cards/card_motion.h"
#include "ui/region_paint.h"

#include "core/base/pacer.h"
#include "core/world.h"

#include <QEasingCurve>
#include <QGraphicsColorizeEffect>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>
#include <optional>

namespace {

constexpr double PI = 3.14159265358979323846;

// Only the input is clamped. OutBack still returns more than 1 on its way and InBack less than 0,
// which gives the pops their overshoot.
double ease(QEasingCurve::Type t, double x) { return QEasingCurve(t).valueForProgress(std::clamp(x, 0.0, 1.0)); }

// Progress of a sub-span [a, b] of a timeline at x, clamped to 0..1.
double span(double x, double a, double b) { return b <= a ? 1.0 : std::clamp((x - a) / (b - a), 0.0, 1.0); }

// Moves each channel the fraction f of its way to white and keeps the alpha: with f = 0.2 a
// channel of 0.5 becomes 0.6 and one of 0 becomes 0.2.
QColor lighten(const QColor& c, double f)
{
    return QColor::fromRgbF(std::min(1.0, c.redF() + (1 - c.redF()) * f), std::min(1.0, c.greenF() + (1 - c.greenF()) * f),
                            std::min(1.0, c.blueF() + (1 - c.blueF()) * f), c.alphaF());
}

} // namespace

// ---- Layer -------------------------------------------------------------------

EffectsLayer::EffectsLayer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EffectsLayer"));
    // Clicks fall through to the match screen until set_blocking() takes this attribute away.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

// Stores a copy of the sprite, so later changes must go through the returned pointer, not through
// the argument.
EffectsLayer::SpritePtr EffectsLayer::add(const Sprite& s)
{
    auto p = std::make_shared<Sprite>(s);
    // upper_bound places the newcomer behind those of equal z in the list; painted later, it lies
    // on top of them.
    auto it = std::upper_bound(_sprites.begin(), _sprites.end(), p,
                               [](const SpritePtr& a, const SpritePtr& b) { return a->z < b->z; });
    _sprites.insert(it, p);
    const Drawn now = drawn(*p);
    // The recorded state is what refresh() compares with, so a sprite that does not change after
    // this costs no second repaint.
    _drawn.insert(p.get(), now);
    update(now.bounds);
    return p;
}

void EffectsLayer::remove(const SpritePtr& s)
{
    // A null pointer or a sprite that has already been removed ends here, so removing twice does
    // nothing.
    if (!s || !_sprites.removeAll(s))
        return;
    // Both caches are keyed by the sprite's address, which a later sprite may be given, so their
    // entries must go with it.
    _texts.remove(s.get());
    // The sprite may have moved since the last refresh(), so the area recorded for it and the area
    // it has now are both repainted.
    update(_drawn.take(s.get()).bounds | sprite_bounds(*s));
}

void EffectsLayer::refresh()
{
    // A sprite that changed is repainted where it was and where it is; one
    // that holds still costs nothing.
    QList<QRect> dirty;
    for (const SpritePtr& s : std::as_const(_sprites)) {
        Drawn& was = _drawn[s.get()];
        const Drawn now = drawn(*s);
        if (now == was)
            continue;
        // The union also covers fading out: a sprite whose opacity reaches 0 has empty bounds now,
        // and its old bounds wipe it from the screen.
        dirty += was.bounds | now.bounds;
        was = now;
    }
    if (!dirty.isEmpty())
        update(region_paint::united(dirty));
}

// Collects the values whose change calls for a repaint; a new field that alters the picture has to
// join them. The position is listed beside the bounds because a move by a fraction of a pixel can
// leave the rounded bounds as they were. A pixmap is compared by its cache key, not by its pixels.
EffectsLayer::Drawn EffectsLayer::drawn(const Sprite& s) const
{
    return {sprite_bounds(s), s.pos,  s.opacity,      s.scale,     s.rotation,
            s.size,           s.outline, s.color.rgba(), s.text, s.pixmap.isNull() ? 0 : s.pixmap.cacheKey()};
}

// Must cover all that paintEvent() draws for the sprite, since both the repaint requests and the
// skipping of untouched sprites rest on it. Too small a box would leave trails behind a moving
// sprite.
QRect EffectsLayer::sprite_bounds(const Sprite& s) const
{
    if (s.opacity <= 0.0)
        return {};
    if (s.kind == Sprite::Tint || s.kind == Sprite::Vignette)
        return rect();
    // The sprite's own box about its position, then placed as paintEvent
    // places it; a few pixels more for smoothed edges.
    QRectF box;
    switch (s.kind) {
    case Sprite::Text: {
        // The same font settings as in paint_text(); a change to one needs the other, or the
        // letters outgrow their box.
        QFont f = font();
        f.setBold(true);
        f.setPixelSize(std::max(1, int(s.size)));
        const QFontMetricsF fm(f);
        // Half the outline lies outside the letters, and a quarter of the line height is added for
        // glyphs that reach past their advance. An outline of 8 and a line height of 40 give a pad
        // of 14.
        const double w = fm.horizontalAdvance(s.text), pad = s.outline / 2.0 + fm.height() * 0.25;
        box = QRectF(-w / 2.0, fm.ascent() / 2.5 - fm.ascent(), w, fm.height()).adjusted(-pad, -pad, pad, pad);
        break;
    }
    case Sprite::Image: {
        const QSizeF size = s.pixmap.deviceIndependentSize();
        box = QRectF(QPointF(-size.width() / 2.0, -size.height() / 2.0), size);
        break;
    }
    case Sprite::Ring:
        // Half of the 2 px pen falls outside the circle; 1.5 px on each side covers it.
        box = QRectF(-s.size / 2 - 1.5, -s.size / 2 - 1.5, s.size + 3, s.size + 3);
        break;
    default:
        box = QRectF(-s.size / 2, -s.size / 2, s.size, s.size);
        break;
    }
    QTransform t;
    // The same order as in paintEvent(): the box is scaled, then turned about its own centre, then
    // moved to its position.
    t.translate(s.pos.x(), s.pos.y());
    t.rotate(s.rotation);
    t.scale(s.scale, s.scale);
    return t.mapRect(box).toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
}

// Counts the effects that want the clicks, so of two overlapping blockers the first to end does
// not open the screen for the other. A surplus call with false stops at 0. Each call with true
// needs one with false.
void EffectsLayer::set_blocking(bool on)
{
    _blockers = std::max(0, _blockers + (on ? 1 : -1));
    setAttribute(Qt::WA_TransparentForMouseEvents, _blockers == 0);
}

void EffectsLayer::paintEvent(QPaintEvent* event)
{
    // _suspended is set while the kill zoom takes its picture of the screen, which must not
    // contain this layer.
    if (_sprites.isEmpty() || _suspended)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRegion asked = event->region();
    for (const SpritePtr& s : std::as_const(_sprites)) {
        // Sprites outside the asked region are left out, so a small effect does not redraw the
        // others.
        if (s->opacity <= 0.0 || !asked.intersects(sprite_bounds(*s)))
            continue;
        p.save();
        p.setOpacity(std::clamp(s->opacity, 0.0, 1.0));
        switch (s->kind) {
        case Sprite::Tint:
            region_paint::fill(p, asked, s->color);
            break;
        case Sprite::Vignette: {
            // Clear centre, red edges (horizontal distance stretched by 1.2).
            const QPointF c = rect().center();
            // The radius is that of a point 0.6 of the width and half the height from the centre,
            // so the corners lie just inside it.
            const double r = std::hypot(width() * 0.6, height() * 0.5);
            QRadialGradient g(c, r);
            const double soft = 0.55;
            // With soft = 0.55 the stops fall at 0.225, still clear, and at 0.855, full red. The
            // sprite's scale serves as strength here: 0.5 gives an alpha of 127.
            g.setColorAt(std::clamp(0.5 - 0.5 * soft, 0.0, 1.0), QColor(0xD9, 0x0D, 0x0D, 0));
            g.setColorAt(std::clamp(0.5 + 0.1 * soft, 0.0, 1.0) + 0.3, QColor(0xD9, 0x0D, 0x0D, int(255 * s->scale)));
            p.fillRect(rect(), g);
            break;
        }
        default: {
            p.translate(s->pos);
            p.rotate(s->rotation);
            p.scale(s->scale, s->scale);
            if (s->kind == Sprite::Text) {
                paint_text(p, *s);
            } else if (s->kind == Sprite::Image) {
                const QSizeF size = s->pixmap.deviceIndependentSize();
                p.drawPixmap(QPointF(-size.width() / 2.0, -size.height() / 2.0), s->pixmap);
            } else if (s->kind == Sprite::Ring) {
                p.setPen(QPen(s->color, 2));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QPointF(0, 0), s->size / 2, s->size / 2);
            } else if (s->kind == Sprite::Star) {
                QPainterPath star;
                const double r = s->size / 2;
                // Eight points, 45 degrees apart, alternate between the full radius and 35 % of
                // it, which makes four spikes. A size of 16 has tips at 8 and notches at 2.8.
                for (int i = 0; i < 8; ++i) {
                    const double a = i * PI / 4;
                    const double rr = i % 2 ? r * 0.35 : r;
                    const QPointF pt(std::cos(a) * rr, std::sin(a) * rr);
                    i ? star.lineTo(pt) : star.moveTo(pt);
                }
                star.closeSubpath();
                p.setPen(Qt::NoPen);
                p.setBrush(s->color);
                p.drawPath(star);
            } else {
                QRadialGradient g(QPointF(0, 0), s->size / 2);
                g.setColorAt(0, s->color);
                // The rim has the same colour with no alpha, so the disc fades out without a hard
                // edge or a change of hue.
                QColor edge = s->color;
                edge.setAlpha(0);
                g.setColorAt(1, edge);
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.drawEllipse(QPointF(0, 0), s->size / 2, s->size / 2);
            }
            break;
        }
        }
        p.restore();
    }
}

void EffectsLayer::paint_text(QPainter& p, const Sprite& s)
{
    // The outline is a wide stroke of the letters' outlines, which costs far
    // more than the rest of the layer. A text that stands still, unturned,
    // at full size and opacity (a title in its hold) is drawn from a picture
    // of itself, made at the same fraction of a pixel, once it has stood
    // still for two paints; the screen repaints under it often.
    const qreal dpr = devicePixelRatioF();
    // The picture is made of opaque, unscaled letters, so it can stand in for them only when
    // nothing but a shift is applied.
    const bool still = s.rotation == 0.0 && s.scale == 1.0 && s.opacity >= 1.0
                       && p.worldTransform().type() <= QTransform::TxTranslate;
    // Where the sprite's origin falls, in device pixels.
    const QPointF at = p.worldTransform().map(QPointF(0, 0)) * dpr;
    const auto place = [&at, dpr](const TextPicture& t) {
        return (QPointF(std::floor(at.x()), std::floor(at.y())) + QPointF(t.offset)) / dpr;
    };
    // The same text at another fraction of a pixel has differently smoothed edges, so the fraction
    // is part of the key.
    const QPointF fraction(at.x() - std::floor(at.x()), at.y() - std::floor(at.y()));
    TextPicture& kept = _texts[&s];
    const TextPicture::Key key{s.text, font(), s.size, s.outline, s.color.rgba(), fraction, dpr};
    if (still && key == kept.key && !kept.picture.isNull()) {
        // place() gives a position in the layer's own coordinates, so the shift to the sprite must
        // go first. paintEvent() restores the painter after each sprite.
        p.resetTransform();
        p.drawImage(place(kept), kept.picture);
        return;
    }
    // The first still paint finds another key and only stores its own; the second finds it equal
    // and makes the picture; the third draws from it.
    const bool make = still && key == kept.key;
    // A moving text clears the key, so it needs two still paints again before a picture is made.
    kept.key = still ? key : TextPicture::Key{};
    kept.picture = {};
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(std::max(1, int(s.size)));
    QPainterPath path;
    const QFontMetricsF fm(f);
    // The text is centred across, with its baseline 1/2.5 of the ascent below the origin: an
    // ascent of 40 puts the baseline at 16 and the top at -24. sprite_bounds() uses the same
    // figures.
    path.addText(-fm.horizontalAdvance(s.text) / 2.0, fm.ascent() / 2.5, f, s.text);
    const auto draw = [&path, &s](QPainter& q) {
        // The stroke goes first, so that the fill covers its inner half and the letters keep their
        // full weight.
        if (s.outline > 0) {
            q.setPen(QPen(QColor(0, 0, 0, 230), s.outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            q.setBrush(Qt::NoBrush);
            q.drawPath(path);
        }
        q.setPen(Qt::NoPen);
        q.setBrush(s.color);
        q.drawPath(path);
    };
    if (!make) {
        draw(p);
        return;
    }
    // The picture covers the letters and their outline; its corner lies on a
    // whole pixel, the letters at the same fraction as on the screen.
    const double pad = s.outline / 2.0 + 2.0;
    const QRectF box = path.boundingRect().adjusted(-pad, -pad, pad, pad);
    // Rounds down to the whole pixel that holds the box's corner. At a ratio of 1, a left edge of
    // -10.5 and a fraction of 0.25 give -10.25, hence -11; the painter below then shifts by 11.25
    // and the edge falls at 0.75 inside the picture.
    const QPoint corner(int(std::floor(box.left() * dpr + fraction.x())), int(std::floor(box.top() * dpr + fraction.y())));
    const QSize size(int(std::ceil(box.right() * dpr + fraction.x())) - corner.x() + 1,
                     int(std::ceil(box.bottom() * dpr + fraction.y())) - corner.y() + 1);
    kept.picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
    kept.picture.fill(Qt::transparent);
    {
        QPainter q(&kept.picture);
        q.setRenderHint(QPainter::Antialiasing);
        q.translate(fraction.x() - corner.x(), fraction.y() - corner.y());
        q.scale(dpr, dpr);
        draw(q);
    }
    // Set only after painting: the painter above scales by the ratio itself, and an image that
    // already carried it would be scaled twice.
    kept.picture.setDevicePixelRatio(dpr);
    kept.offset = corner;
    p.resetTransform();
    p.drawImage(place(kept), kept.picture);
}

// ---- Kit ---------------------------------------------------------------------

const QMap<QString, QString> EffectsKit::_PHASE_SUBTITLES = {
    {QStringLiteral("SURGE PHASE"), QStringLiteral("Power floods the wires.")},
    {QStringLiteral("COMBAT PHASE"), QStringLiteral("The yard runs red.")},
    {QStringLiteral("VICTORY"), QStringLiteral("The Salvage Yard pays its winner in rust.")},
    {QStringLiteral("DEFEAT"), QStringLiteral("The yard takes another.")},
};

EffectsKit::EffectsKit(World* world, EffectsLayer* layer, QObject* parent) : QObject(parent), _world(world), _layer(layer) {}

EffectsKit::~EffectsKit()
{
    // A hit-stop still holding the world at a tenth of its speed ends with
    // the screen; its own guard finds the scale already restored.
    if (_hit_stops > 0 && _world && _world->pacer)
        _world->pacer->set_time_scale(1.0);
}

// Grows by 2 px for each point between the limits: 1 damage gives 16, 5 give 24, and from 9 on it
// stays at 32.
int EffectsKit::damage_number_size(int damage) { return std::clamp(14 + 2 * damage, 16, 32); }
// 5 damage starts at 2.0; from 15 on the start stays at 3.0.
double EffectsKit::damage_number_start_scale(int damage) { return 1.5 + std::min(1.5, 0.1 * damage); }
// The limits keep a small hit visible and a big one from covering the screen: 1 or 2 give 0.25, 5
// give 0.5, 8 or more give 0.8.
double EffectsKit::damage_vignette_peak(int amount) { return std::clamp(0.1 * amount, 0.25, 0.8); }

// Runs step with progress from 0 to 1 and repaints after each call. The list of sprites serves
// only for the removal at the end, so a step must capture the sprites it changes. With
// remove_at_end false the sprite's fate is the caller's affair. Without a layer step is not called
// at all.
void EffectsKit::animate(const QList<EffectsLayer::SpritePtr>& sprites, double seconds, std::function<void(double)> step,
                         bool remove_at_end)
{
    if (!_layer)
        return;
    auto* anim = new QVariantAnimation(this);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(std::max(1, int(seconds * 1000)));
    // The layer can be destroyed while the animation, a child of the kit, still runs; the guarded
    // pointer turns null then.
    QPointer<EffectsLayer> layer = _layer;
    connect(anim, &QVariantAnimation::valueChanged, this, [layer, step](const QVariant& v) {
        step(v.toDouble());
        if (layer)
            layer->refresh();
    });
    connect(anim, &QVariantAnimation::finished, this, [layer, sprites, remove_at_end] {
        if (layer && remove_at_end)
            for (const auto& s : sprites)
                layer->remove(s);
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// The text drifts and fades on the same curve, so it is nearly gone early: at 1.45 s, halfway
// through the rise, OutQuart has reached 0.94, which leaves it 47 px up at an opacity of 0.06.
void EffectsKit::_spawn_floating_text(const QString& text, QPointF pos, const QColor& color, int size)
{
    if (!_layer)
        return;
    EffectsLayer::Sprite s;
    s.kind = EffectsLayer::Sprite::Text;
    s.text = text;
    s.pos = pos;
    s.color = color;
    s.size = floating_text_size(size);
    s.outline = 8;
    s.scale = 2.0;
    s.z = 10;
    auto sp = _layer->add(s);
    const QPointF start = pos;
    // Pops from 2.0 to 1.2 in 0.2 s, holds 0.5 s, rises 50 px in 1.5 s while fading.
    animate({sp}, 2.2, [sp, start](double t) {
        const double x = t * 2.2;
        sp->scale = 2.0 - 0.8 * ease(QEasingCurve::OutBack, span(x, 0, 0.2));
        const double r = ease(QEasingCurve::OutQuart, span(x, 0.7, 2.2));
        sp->pos = start - QPointF(0, 50 * r);
        sp->opacity = 1.0 - r;
    });
}

// A hit of 5 starts at twice its size, settles to 1.0 within 0.15 s, stands until 0.45 s, then
// rises 40 px and fades evenly until 1.25 s. Zero or negative damage shows nothing.
void EffectsKit::_spawn_damage_number(int damage, QPointF pos, const QColor& color)
{
    if (damage <= 0 || !_layer)
        return;
    EffectsLayer::Sprite s;
    s.kind = EffectsLayer::Sprite::Text;
    s.text = QStringLiteral("-") + QString::number(damage);
    s.pos = pos;
    s.color = color;
    s.size = damage_number_size(damage);
    s.outline = 6;
    // Above the floating texts and particles, which use 10.
    s.z = 12;
    const double s0 = damage_number_start_scale(damage);
    s.scale = s0;
    auto sp = _layer->add(s);
    const QPointF start = pos;
    animate({sp}, 1.25, [sp, start, s0](double t) {
        const double x = t * 1.25;
        sp->scale = s0 - (s0 - 1.0) * ease(QEasingCurve::OutBack, span(x, 0, 0.15));
        const double r = span(x, 0.45, 1.25);
        sp->pos = start - QPointF(0, 40 * r);
        sp->opacity = 1.0 - r;
    });
}

void EffectsKit::_spawn_flash_impact(QPointF centre, const QColor& base)
{
    if (!_layer)
        return;
    // Pushes the colour towards white: a channel of 0 becomes 0.5, and from a third upwards it is
    // full.
    auto ch = [](double c) { return std::min(1.5 * c + 0.5, 1.0); };
    EffectsLayer::Sprite s;
    s.kind = EffectsLayer::Sprite::Circle;
    s.pos = centre;
    s.color = QColor::fromRgbF(ch(base.redF()), ch(base.greenF()), ch(base.blueF()), 0.8);
    s.size = 160;
    // The disc of 160 px starts about 26 px wide and reaches 72 px after 0.08 s; the fade takes
    // the whole 0.2 s.
    s.scale = 0.16;
    s.z = 20;
    auto sp = _layer->add(s);
    animate({sp}, 0.2, [sp](double t) {
        sp->scale = 0.16 + (0.45 - 0.16) * span(t * 0.2, 0, 0.08);
        sp->opacity = 1.0 - t;
    });
}

// Adds a particle that stands still; the caller has to animate it, which also gets it removed.
// Kinds other than "star" become circles, and "smoke" is at least 16 px wide. Returns null without
// a layer.
EffectsLayer::SpritePtr EffectsKit::_make_particle(QPointF pos, const QColor& color, QSizeF size, const QString& kind)
{
    if (!_layer)
        return {};
    EffectsLayer::Sprite s;
    s.kind = kind == QStringLiteral("star") ? EffectsLayer::Sprite::Star : EffectsLayer::Sprite::Circle;
    if (kind == QStringLiteral("smoke")) {
        s.kind = EffectsLayer::Sprite::Circle;
        size = QSizeF(16, 16).expandedTo(size);
    }
    s.pos = pos;
    s.color = color;
    s.size = std::max(size.width(), size.height());
    s.z = 10;
    return _layer->add(s);
}

// Throws count particles from the centre in random directions, each to a random distance between
// dmin and dmax. They start fast, slow down, shrink to a fifth and fade.
void EffectsKit::burst(QPointF centre, const QColor& color, int count, double size, double dmin, double dmax,
                       double seconds, const QString& kind, double bias)
{
    RandomSource& rng = _world->rng;
    for (int i = 0; i < count; ++i) {
        auto sp = _make_particle(centre, color, {size, size}, kind);
        if (!sp)
            return;
        const double a = rng.randf() * 2 * PI;
        const double d = dmin + rng.randf() * (dmax - dmin);
        // bias shifts the target by a multiple of the distance; y grows downwards, so a negative
        // one lifts. A distance of 50 straight to the right with a bias of -1 ends 50 px right and
        // 50 px up.
        const QPointF to = centre + QPointF(std::cos(a) * d, std::sin(a) * d + bias * d);
        animate({sp}, seconds, [sp, centre, to](double t) {
            const double e = ease(QEasingCurve::OutQuart, t);
            sp->pos = centre + (to - centre) * e;
            sp->opacity = 1.0 - t;
            sp->scale = 1.0 - 0.8 * t;
        });
    }
}

// Plays a card's death on a picture of its face, so the card's widget is not touched here. Zoom,
// edge flash, text and the shrinking face are common to both kinds; poison then adds its bubbles
// and returns, while other deaths go on to stars, a flash, the faction's particles and smoke.
void EffectsKit::_animate_death(const QPixmap& face, QRectF rect, const QString& faction, const QColor& faction_color,
                                bool poison)
{
    if (!_layer)
        return;
    const QPointF c = rect.center();
    const QColor colour = poison ? QColor(0x4D, 0xE6, 0x26) : faction_color;
    _camera_zoom_on_kill();
    QColor edge = poison ? QColor(0x33, 0xCC, 0x1A) : colour;
    // The low alpha caps the flash at 12 %, since the sprite's opacity is multiplied with it.
    edge.setAlphaF(0.12);
    _screen_edge_flash(edge);
    _spawn_floating_text(poison ? QStringLiteral("POISONED") : QStringLiteral("DESTROYED"), c - QPointF(0, 20),
                         poison ? QColor(0x4D, 0xFF, 0x26) : QColor(0xFF, 0x4D, 0x33), 18);

    EffectsLayer::Sprite s;
    s.kind = EffectsLayer::Sprite::Image;
    s.pixmap = face;
    s.pos = c;
    s.z = 9;
    auto sp = _layer->add(s);
    const double total = poison ? 0.86 : 0.90;
    // Points into the world, which therefore has to outlive the animation.
    RandomSource* rng = &_world->rng;
    animate({sp}, total, [sp, c, total, poison, rng](double t) {
        const double x = t * total;
        // For the first quarter of a second the face jumps up to 6 px either way on each frame,
        // then snaps back to its centre.
        if (x < 0.25)
            sp->pos = c + QPointF(rng->randf() * 12 - 6, rng->randf() * 12 - 6);
        else
            sp->pos = c;
        // The face rests after the shake, swells, then shrinks. Poison swells from 0.49 to 0.56 s
        // and is gone at 0.86 s; other deaths swell from 0.45 to 0.53 s and are gone at 0.90 s.
        const double swell_end = poison ? 0.25 + 0.24 + 0.07 : 0.25 + 0.2 + 0.08;
        const double shrink = span(x, swell_end, total);
        const double swell = span(x, swell_end - (poison ? 0.07 : 0.08), swell_end);
        // The two factors do not overlap in time: shrinking starts when the swell is complete. An
        // ordinary death thus goes from 1.0 to 1.1 and ends at 1.1 * 0.05 = 0.055. InBack dips
        // below 0 first, so the face grows a little more before it collapses.
        sp->scale = (1.0 + (poison ? 0.15 : 0.1) * swell) * (1.0 - 0.95 * ease(QEasingCurve::InBack, shrink));
        sp->opacity = 1.0 - shrink;
    });

    if (poison) {
        for (int i = 0; i < 10; ++i) {
            auto p = _make_particle(c, colour, {5, 5});
            // Each bubble drifts 12 to 40 px to the right and 30 to 70 px up.
            const QPointF to = c + QPointF(12 + _world->rng.randf() * 28, -(30 + _world->rng.randf() * 40));
            animate({p}, 0.5, [p, c, to](double t) {
                p->pos = c + (to - c) * t;
                p->opacity = 1.0 - t;
            });
        }
        return;
    }
    burst(c, lighten(colour, 0.2), 6, 8, 15, 40, 0.3, QStringLiteral("star"));
    _spawn_flash_impact(c, colour);
    // The fields follow the arguments of burst(), and the table below fills them by position, so
    // their order must not change alone.
    struct Row { int count; QColor color; double dmin, dmax, secs, bias; QString kind; };
    static const QMap<QString, Row> rows = {
        {QStringLiteral("The Pack"), {16, QColor(0xE6, 0x4D, 0x1A), 46, 91, 0.45, -0.5, QStringLiteral("star")}},
        {QStringLiteral("Rigs"), {12, QColor(0x99, 0x99, 0x99), 39, 72, 0.5, 0, QStringLiteral("star")}},
        {QStringLiteral("The Grove"), {14, QColor(0x4D, 0xCC, 0x33), 52, 104, 0.7, -1.0, QStringLiteral("circle")}},
        {QStringLiteral("Syndicate"), {8, QColor(0xFF, 0xD9, 0x33), 39, 78, 0.55, 1.0, QStringLiteral("circle")}},
        {QStringLiteral("The Parish"), {8, QColor(0x4D, 0x80, 0xFF), 33, 65, 0.5, 0, QStringLiteral("circle")}},
        {QStringLiteral("The Thaw"), {14, QColor(0x80, 0xD9, 0xFF), 39, 78, 0.5, 0, QStringLiteral("star")}},
        {QStringLiteral("The Hive"), {12, QColor(0x99, 0x4D, 0xCC), 33, 65, 0.4, 0, QStringLiteral("smoke")}},
        {QStringLiteral("The Drift"), {14, QColor(0xFF, 0xF2, 0x33), 52, 104, 0.35, 0, QStringLiteral("star")}},
        {QStringLiteral("The Apothecaries"), {8, QColor(0xCC, 0x33, 0xCC, 178), 10, 20, 0.55, -1.0, QStringLiteral("smoke")}},
    };
    // A faction without a row gets eight circles in the colour passed in. Those with a row use the
    // row's own colour here, while the stars and the flash keep the passed one.
    const Row row = rows.value(faction, Row{8, colour, 26, 59, 0.55, 0, QStringLiteral("circle")});
    burst(c, row.color, row.count, 13, row.dmin, row.dmax, row.secs, row.kind, row.bias);
    // Five grey smoke puffs that swell, rise and fade.
    for (int i = 0; i < 5; ++i) {
        const QPointF at = c + QPointF(_world->rng.randf() * 16 - 8, _world->rng.randf() * 10 - 5);
        auto p = _make_particle(at, QColor(0x66, 0x66, 0x66, 115), {16, 16}, QStringLiteral("smoke"));
        const double rise = 20 + _world->rng.randf() * 19;
        animate({p}, 0.65, [p, at, rise](double t) {
            // A puff grows from 16 px to 3.5 times that, 56 px, by 0.6 s.
            p->scale = 1.0 + 2.5 * span(t * 0.65, 0, 0.6);
            p->pos = at - QPointF(0, rise * t);
            p->opacity = 1.0 - t;
        });
    }
}

// Shakes the widget six times, 0.04 s away and 0.03 s at rest, 0.42 s in all. The resting place is
// read once at the start and returned to in each round, so the unit must stand where it belongs
// when this is called.
QCoro::Task<> EffectsKit::_shiver_unit(QWidget* unit)
{
    if (!unit)
        co_return;
    QPointer<QWidget> u(unit);
    const QPoint rest = unit->pos();
    for (int i = 0; i < 6 && u; ++i) {
        u->move(rest + QPoint(_world->rng.randi_range(-4, 4), _world->rng.randi_range(-3, 3)));
        co_await _world->pacer->wait(0.04, Pacer::Scale::Unscaled, QStringLiteral("shiver"));
        // The widget can be destroyed during a wait, so the guarded pointer is tested before each
        // further move.
        if (!u)
            co_return;
        u->move(rest);
        co_await _world->pacer->wait(0.03, Pacer::Scale::Unscaled, QStringLiteral("shiver"));
    }
}

// Colours the card white at full strength and lets the colour drain away in 0.35 s. The animation
// is the card's child and goes with it.
void EffectsKit::_flash_white(QWidget* card)
{
    if (!card)
        return;
    auto* fx = new QGraphicsColorizeEffect(card);
    fx->setColor(Qt::white);
    fx->setStrength(1.0);
    // The card takes ownership of the effect and deletes the one it had before, which is why the
    // animation holds the effect through a guarded pointer.
    card->setGraphicsEffect(fx);
    auto* anim = new QVariantAnimation(card);
    anim->setStartValue(1.0);
    anim->setEndValue(0.0);
    anim->setDuration(350);
    QPointer<QWidget> c(card);
    QPointer<QGraphicsColorizeEffect> e(fx);
    connect(anim, &QVariantAnimation::valueChanged, card, [e](const QVariant& v) {
        if (e)
            e->setStrength(v.toDouble());
    });
    connect(anim, &QVariantAnimation::finished, card, [c] {
        if (c)
            c->setGraphicsEffect(nullptr);
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void EffectsKit::_punch_label(QWidget* label)
{
    // Widgets cannot scale; the punch swells the label's font and back in 0.2 s.
    if (!label)
        return;
    // Each step is reckoned from this font, not from the label's current one, so the swelling does
    // not build up from frame to frame.
    const QFont base = label->font();
    auto* anim = new QVariantAnimation(label);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(200);
    QPointer<QWidget> l(label);
    connect(anim, &QVariantAnimation::valueChanged, label, [l, base](const QVariant& v) {
        if (!l)
            return;
        const double t = v.toDouble();
        // Rises to 1.3 at the halfway point and falls back in a straight line: a font of 20 px
        // reaches 26 px after 0.1 s.
        const double s = 1.0 + 0.3 * (t < 0.5 ? t * 2 : (1 - t) * 2);
        QFont f = base;
        // A font set in points reports a pixel size of -1; it is scaled in points instead.
        if (base.pixelSize() > 0)
            f.setPixelSize(std::max(1, int(base.pixelSize() * s)));
        else
            f.setPointSizeF(base.pointSizeF() * s);
        l->setFont(f);
    });
    connect(anim, &QVariantAnimation::finished, label, [l, base] {
        if (l)
            l->setFont(base);
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// Hands the kit over as a guarded pointer and the world as a plain one, so that what follows the
// wait does not depend on this object still existing.
QCoro::Task<> EffectsKit::_hit_stop(double duration)
{
    return _hit_stop_body(QPointer<EffectsKit>(this), _world, duration);
}

QCoro::Task<> EffectsKit::_hit_stop_body(QPointer<EffectsKit> self, World* world, double duration)
{
    // The first hit-stop slows the world; the guard puts the scale back on
    // every way out of this wait. An overlapping one rides on it.
    std::optional<Pacer::TimeScaleGuard> guard;
    if (self->_hit_stops == 0)
        guard.emplace(world->pacer, 0.1);
    // The destructor reads this count to tell whether the world's speed may still need restoring.
    ++self->_hit_stops;
    // Unscaled, because at a tenth of the speed a scaled wait of 0.1 s would last a whole second.
    co_await world->pacer->wait(duration, Pacer::Scale::Unscaled, QStringLiteral("hit_stop"));
    // The kit may have been destroyed during the wait; its counter is gone with it.
    if (self)
        --self->_hit_stops;
}

// Hides the face and bounces a picture of it on the layer: from one scale to the peak in up_ms,
// then to 1.0 in down_ms. Nothing happens unless the face is visible and has its CardMotions.
void EffectsKit::bounce_face(QWidget* face, const QPixmap& picture, QPointF centre, double from, double peak,
                             int up_ms, int down_ms)
{
    CardMotions* m = CardMotions::of(face);
    if (!_layer || !m || !face->isVisible())
        return;
    static const char* const kBounce = "ovn_landing_bounce";
    if (auto* old = face->property(kBounce).value<QVariantAnimation*>())
        old->stop(); // deleted; the new bounce takes over the hidden face
    EffectsLayer::Sprite s;
    s.kind = EffectsLayer::Sprite::Image;
    s.pixmap = picture;
    s.pos = centre;
    s.scale = from;
    s.z = 8;
    auto sp = _layer->add(s);
    // Set after the older bounce was stopped; from here on the picture stands in for the face.
    m->set_motion_opacity(0.0);
    const int total = up_ms + down_ms;
    // The animation belongs to the face's row, not to the layer its reports
    // go to: deleted with the layer, it would report to a layer half gone.
    auto* anim = new QVariantAnimation(face->parentWidget());
    anim->setObjectName(QStringLiteral("LandingBounce"));
    anim->setStartValue(0.0);
    anim->setEndValue(double(total));
    anim->setDuration(total);
    QPointer<EffectsLayer> layer = _layer;
    QPointer<QWidget> guard(face);
    connect(anim, &QVariantAnimation::valueChanged, _layer, [sp, layer, from, peak, up_ms, down_ms](const QVariant& v) {
        const double ms = v.toDouble();
        QEasingCurve up(QEasingCurve::OutBack);
        // Less than Qt's default of about 1.7, so the picture goes only slightly past the peak.
        up.setOvershoot(1.2);
        // With a peak of 1.2 and 100 ms each way, 150 ms is halfway down: OutQuad gives 0.75, and
        // the scale is 1.2 - 0.2 * 0.75 = 1.05.
        sp->scale = ms < up_ms ? from + (peak - from) * up.valueForProgress(ms / up_ms)
                               : peak + (1.0 - peak) * ease(QEasingCurve::OutQuad, (ms - up_ms) / down_ms);
        if (layer)
            layer->refresh();
    });
    // Stopped by a newer bounce, the picture goes and the face stays hidden
    // for the newer one; at the end the face shows again.
    connect(anim, &QAbstractAnimation::stateChanged, _layer,
            [sp, layer](QAbstractAnimation::State now, QAbstractAnimation::State) {
                if (now == QAbstractAnimation::Stopped && layer)
                    layer->remove(sp);
            });
    connect(anim, &QVariantAnimation::finished, _layer, [guard, anim] {
        // Only the animation still recorded on the face may show it again; otherwise a newer
        // bounce has it hidden.
        if (!guard || guard->property(kBounce).value<QVariantAnimation*>() != anim)
            return;
        guard->setProperty(kBounce, QVariant());
        if (CardMotions* f = CardMotions::of(guard))
            f->set_motion_opacity(1.0);
    });
    // Recorded before the start, so that the next bounce can find this one and stop it.
    face->setProperty(kBounce, QVariant::fromValue(anim));
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void EffectsKit::_camera_zoom_on_kill()
{
    // The whole screen swells to 1.02 about its centre in 0.06 s and comes
    // back in 0.15 s. A widget tree cannot scale, so a picture of the screen
    // under this layer, taken afresh each frame of the zoom, is drawn scaled
    // at the bottom of the layer; the other effects stay on top of it. A
    // kill during a zoom starts it over.
    QWidget* screen = _layer ? _layer->parentWidget() : nullptr;
    if (!screen || !screen->isVisible())
        return;
    if (!_zoom) {
        EffectsLayer::Sprite s;
        s.kind = EffectsLayer::Sprite::Image;
        // Far below the other effects, because the picture covers the whole screen and would hide
        // what lies under it.
        s.z = -1000;
        _zoom = _layer->add(s);
    }
    auto sp = _zoom;
    // Each kill takes a new number. Steps of an earlier zoom still running see that theirs is out
    // of date and return, so only the latest moves the shared sprite.
    const int gen = ++_zoom_gen;
    QPointer<EffectsLayer> layer = _layer;
    QPointer<QWidget> target = screen;
    const auto step = [this, sp, gen, layer, target](double t) {
        if (!layer || !target || gen != _zoom_gen)
            return;
        const double x = t * 0.21;
        sp->scale = x < 0.06 ? 1.0 + 0.02 * ease(QEasingCurve::OutQuad, x / 0.06)
                             : 1.0 + 0.02 * (1.0 - ease(QEasingCurve::InOutQuad, span(x, 0.06, 0.21)));
        sp->pos = QPointF(target->width() / 2.0, target->height() / 2.0);
        // Grabbing the screen also paints its children, this layer among them. Without the
        // suspension each picture would contain the one before it and all effects twice.
        layer->set_suspended(true);
        sp->pixmap = target->grab();
        layer->set_suspended(false);
        sp->opacity = t < 1.0 ? 1.0 : 0.0;
        // The last step drops the sprite, so the next kill makes a new one.
        if (t >= 1.0 && _zoom == sp) {
            layer->remove(sp);
            _zoom.reset();
        }
    };
    // Run once at once, so the sprite has its picture before the animation starts.
    step(0.0);
    // No sprites are handed over, since the last step does the removal itself.
    animate({}, 0.21, step, false);
}

// One sprite serves all flashes. It is made at the first one and stays in the layer at opacity 0
// between them, where it is neither painted nor given any bounds.
void EffectsKit::_screen_edge_flash(const QColor& color)
{
    if (!_layer)
        return;
    if (!_edge_flash)
        _edge_flash = add_screen_tint(Qt::white, 50);
    auto sp = _edge_flash;
    sp->color = color;
    sp->opacity = 1.0;
    animate({sp}, 0.2, [sp](double t) { sp->opacity = 1.0 - t; }, false);
}

// The strength travels in the sprite's scale, which paintEvent() turns into the alpha of the
// edges. It climbs to its peak in 0.08 s and drains in the half second after; an amount of 5 peaks
// at 0.5.
void EffectsKit::_damage_vignette(int amount)
{
    if (amount <= 0 || !_layer)
        return;
    EffectsLayer::Sprite s;
    s.kind = EffectsLayer::Sprite::Vignette;
    s.scale = 0.0;
    s.z = 50;
    auto sp = _layer->add(s);
    const double peak = damage_vignette_peak(amount);
    animate({sp}, 0.58, [sp, peak](double t) {
        const double x = t * 0.58;
        sp->scale = x < 0.08 ? peak * x / 0.08 : peak * (1.0 - ease(QEasingCurve::OutSine, span(x, 0.08, 0.58)));
    });
}

// Darkens the screen behind a title and a subtitle, blocks clicks, and returns when they have
// faded. The caller can therefore await it before going on.
QCoro::Task<> EffectsKit::_show_combat_overlay(QString title, QString subtitle, QColor color, double duration)
{
    QPointer<EffectsKit> self(this);
    World* world = _world;
    if (_layer) {
        auto d = add_screen_tint(QColor(0, 0, 0, 178), 70);
        const QPointF mid(_layer->width() / 2.0, _layer->height() / 2.0);
        EffectsLayer::Sprite t;
        t.kind = EffectsLayer::Sprite::Text;
        t.text = title;
        t.color = color;
        t.size = 48;
        t.outline = 6;
        t.pos = mid - QPointF(0, 18);
        t.z = 71;
        auto ts = _layer->add(t);
        EffectsLayer::Sprite st;
        st.kind = EffectsLayer::Sprite::Text;
        st.text = subtitle;
        st.color = QColor(0xCC, 0xC7, 0xB3);
        st.size = 20;
        st.outline = 3;
        st.pos = mid + QPointF(0, 35);
        st.z = 71;
        auto ss = _layer->add(st);
        _layer->set_blocking(true);
        // duration is the time at full strength; 0.3 s to appear and 0.3 s to vanish come on top.
        // A duration of 1.0 takes 1.6 s, with the fade-out from 1.3 s.
        const double total = duration + 0.6;
        QPointer<EffectsLayer> layer = _layer;
        animate({d, ts, ss}, total, [d, ts, ss, total](double p) {
            const double x = p * total;
            const double a = x < 0.3 ? x / 0.3 : (x > total - 0.3 ? (total - x) / 0.3 : 1.0);
            d->opacity = ts->opacity = ss->opacity = a;
            ts->scale = 0.5 + 0.5 * ease(QEasingCurve::OutBack, span(x, 0, 0.3));
        });
        co_await world->pacer->wait(total, Pacer::Scale::Unscaled, QStringLiteral("combat_overlay"));
        // Gives back the block taken above. A layer destroyed during the wait has no count left to
        // lower.
        if (layer)
            layer->set_blocking(false);
        co_return;
    }
    // Without a layer the wait is just as long, so the pace of the match does not depend on
    // whether effects are shown.
    co_await world->pacer->wait(duration + 0.6, Pacer::Scale::Unscaled, QStringLiteral("combat_overlay"));
}

// The banner starts 40 px above the top edge, drops to y = 45 within 0.3 s, going a little past it
// first, stands until 1.3 s and fades by 1.8 s.
void EffectsKit::_show_round_banner(int number)
{
    if (!_layer)
        return;
    EffectsLayer::Sprite t;
    t.kind = EffectsLayer::Sprite::Text;
    t.text = QStringLiteral("Round ") + QString::number(number);
    t.color = QColor(0xE6, 0xCC, 0x99);
    t.size = 42;
    t.outline = 4;
    const double cx = _layer->width() / 2.0;
    t.pos = QPointF(cx, -40);
    t.z = 55;
    auto sp = _layer->add(t);
    animate({sp}, 1.8, [sp, cx](double p) {
        const double x = p * 1.8;
        sp->pos = QPointF(cx, -40 + 85 * ease(QEasingCurve::OutBack, span(x, 0, 0.3)));
        sp->opacity = 1.0 - span(x, 1.3, 1.8);
    });
}

// Covers the whole layer with one colour. The colour's alpha and the opacity multiply: 178 at an
// opacity of 0.5 shows as 89. The callers test for a layer first, as this does not, and the tint
// stays until it is removed.
EffectsLayer::SpritePtr EffectsKit::add_screen_tint(const QColor& color, int z, double opacity)
{
    EffectsLayer::Sprite s;
    s.kind = EffectsLayer::Sprite::Tint;
    s.color = color;
    s.opacity = opacity;
    s.z = z;
    return _layer->add(s);
}

// A golden tint of about a quarter strength: full after 0.08 s, gone at 0.48 s.
void EffectsKit::_flash_upgrade()
{
    if (!_layer)
        return;
    auto sp = add_screen_tint(QColor(0xFF, 0xD9, 0x33, 64), 15);
    animate({sp}, 0.48, [sp](double t) {
        const double x = t * 0.48;
        sp->opacity = x < 0.08 ? x / 0.08 : 1.0 - ease(QEasingCurve::OutSine, span(x, 0.08, 0.48));
    });
}

// A golden tint rises in 0.15 s and fades over the next second, while thirty stars around the
// centre climb and fade at their own pace.
void EffectsKit::_victory_effect()
{
    if (!_layer)
        return;
    auto sp = add_screen_tint(QColor(0xFF, 0xD9, 0x33, 77), 40);
    animate({sp}, 1.15, [sp](double t) {
        const double x = t * 1.15;
        sp->opacity = x < 0.15 ? x / 0.15 : 1.0 - span(x, 0.15, 1.15);
    });
    const QPointF c(_layer->width() / 2.0, _layer->height() / 2.0);
    RandomSource& rng = _world->rng;
    for (int i = 0; i < 30; ++i) {
        // Taking the larger of two draws favours the bigger stars.
        const int size = std::max(rng.randi_range(6, 12), rng.randi_range(6, 12));
        const QPointF at = c + QPointF(rng.randf() * 400 - 200, rng.randf() * 150 - 50);
        // Only the green channel varies, from 0.7 to 0.95, which spreads the stars from orange
        // gold to yellow.
        auto p = _make_particle(at, QColor::fromRgbF(1.0, 0.7 + rng.randf() * 0.25, 0.1, 0.9), {double(size), double(size)},
                                QStringLiteral("star"));
        p->z = 41;
        const double rise = 150 + rng.randf() * 250;
        // Each star takes 1.5 to 2.5 s for a climb of 150 to 400 px, so they do not vanish
        // together.
        const double secs = 1.5 + rng.randf();
        animate({p}, secs, [p, at, rise](double t) {
            p->pos = at - QPointF(0, rise * ease(QEasingCurve::OutSine, t));
            p->opacity = 1.0 - t;
        });
    }
}

// The dark red tint fades in over half a second and is not removed at the end, so the screen stays
// tinted.
void EffectsKit::_defeat_effect()
{
    if (!_layer)
        return;
    auto sp = add_screen_tint(QColor(0x80, 0, 0, 51), 39);
    animate({sp}, 0.5, [sp](double t) { sp->opacity = t; }, false);
}
