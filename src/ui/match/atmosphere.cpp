#include "ui/match/atmosphere.h"
#include "ui/match/match_layout.h"
#include "ui/pixel_math.h"
#include "ui/region_paint.h"

#include "core/world.h"
#include "services/colors.h"
#include "services/particle_textures.h"

#include <QCursor>
#include <QDropEvent>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QThreadPool>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double PI = 3.14159265358979323846;

double smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Dark wood planks with grain, knots and nail heads, between two iron bands.
void paint_planks(QPainter& p, QSize size, QRandomGenerator& rng)
{
    const int w = size.width(), h = size.height();
    const int plank_h = 58;
    // Painted clipped to a few rows, the planks elsewhere take their random
    // draws but draw nothing: whatever the clip, each plank comes out the same.
    const QRect area = p.hasClipping() ? p.clipBoundingRect().toAlignedRect() : QRect(QPoint(0, 0), size);
    for (int y = -rng.bounded(plank_h), row = 0; y < h; y += plank_h, ++row) {
        // The grain waves up to about ten pixels past its plank.
        const bool shown = area.intersects(QRect(0, y - 12, w, plank_h + 24));
        const int tone = rng.bounded(-7, 8);
        QLinearGradient g(0, y, 0, y + plank_h);
        g.setColorAt(0.0, QColor(0x32 + tone, 0x23 + tone, 0x17 + tone / 2));
        g.setColorAt(0.5, QColor(0x2a + tone, 0x1d + tone, 0x13 + tone / 2));
        g.setColorAt(1.0, QColor(0x22 + tone, 0x17 + tone, 0x0f + tone / 2));
        if (shown)
            p.fillRect(QRect(0, y, w, plank_h), g);
        // Grain: wavy dark strokes along the plank, a few faint light ones.
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 11; ++i) {
            const double gy = y + 4 + rng.bounded(plank_h - 8);
            const double amp = 1.5 + rng.generateDouble() * 3.5;
            const double freq = 0.006 + rng.generateDouble() * 0.018;
            const double phase = rng.generateDouble() * 6.0;
            QPainterPath path(QPointF(0, gy));
            if (shown)
                for (int x = 0; x <= w; x += 12)
                    path.lineTo(x, gy + amp * std::sin(phase + x * freq) + 0.8 * amp * std::sin(phase * 1.7 + x * freq * 2.3));
            const bool light = rng.bounded(4) == 0;
            p.setPen(QPen(light ? QColor(0x6a, 0x4c, 0x32, 16) : QColor(0x0a, 0x05, 0x02, 26 + rng.bounded(30)),
                          0.6 + rng.generateDouble() * 0.9));
            if (shown)
                p.drawPath(path);
        }
        // Joints between plank lengths, staggered row by row, with nail heads.
        const int length = 380 + rng.bounded(160);
        for (int x = (row % 2) * length / 2 + rng.bounded(60); x < w; x += length) {
            p.fillRect(QRect(x, y, 2, plank_h), QColor(0x0c, 0x07, 0x04, 200));
            for (const int ny : {y + 12, y + plank_h - 14}) {
                for (const int nx : {x - 9, x + 10}) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(0x12, 0x10, 0x0e));
                    p.drawEllipse(QPointF(nx, ny), 3.2, 3.2);
                    p.setBrush(QColor(0x6a, 0x62, 0x58, 160));
                    p.drawEllipse(QPointF(nx - 0.8, ny - 0.8), 1.3, 1.3);
                }
            }
        }
        // A knot now and then.
        if (rng.bounded(2) == 0) {
            const QPointF k(rng.bounded(std::max(1, w)), y + plank_h * (0.3 + 0.4 * rng.generateDouble()));
            QRadialGradient kg(k, 14);
            kg.setColorAt(0, QColor(0x10, 0x08, 0x04, 200));
            kg.setColorAt(1, QColor(0x10, 0x08, 0x04, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(kg);
            p.drawEllipse(k, 22, 9);
        }
        // The seam: a dark gap and a thin light edge under it.
        p.fillRect(QRect(0, y + plank_h - 2, w, 2), QColor(0x08, 0x04, 0x02, 230));
        p.fillRect(QRect(0, y, w, 1), QColor(0x60, 0x46, 0x30, 36));
    }
}

// A riveted iron band across the whole width.
void paint_band(QPainter& p, int y, int height, int width)
{
    QLinearGradient g(0, y, 0, y + height);
    g.setColorAt(0.0, QColor(0x4a, 0x46, 0x42));
    g.setColorAt(0.45, QColor(0x2e, 0x2b, 0x28));
    g.setColorAt(1.0, QColor(0x16, 0x14, 0x12));
    p.fillRect(QRect(0, y, width, height), g);
    p.fillRect(QRect(0, y, width, 1), QColor(0x80, 0x76, 0x6a, 120));
    p.fillRect(QRect(0, y + height - 1, width, 1), QColor(0, 0, 0, 200));
    for (int x = 22; x < width; x += 96) {
        const QPointF c(x, y + height / 2.0);
        QRadialGradient r(c - QPointF(1, 1), 4.5);
        r.setColorAt(0, QColor(0x9a, 0x90, 0x84));
        r.setColorAt(1, QColor(0x24, 0x20, 0x1c));
        p.setPen(Qt::NoPen);
        p.setBrush(r);
        p.drawEllipse(c, 4, 4);
    }
}

// Scorched rust plates, riveted at the corners.
void paint_plates(QPainter& p, QSize size, QRandomGenerator& rng)
{
    const int w = size.width(), h = size.height();
    const int pw = 260, ph = 170;
    for (int y = 0, row = 0; y < h; y += ph, ++row) {
        for (int x = -(row % 2) * pw / 2; x < w; x += pw) {
            const int tone = rng.bounded(-6, 7);
            QLinearGradient g(x, y, x + pw, y + ph);
            g.setColorAt(0, QColor(0x30 + tone, 0x18 + tone / 2, 0x12));
            g.setColorAt(1, QColor(0x1c + tone, 0x0d, 0x0a));
            p.fillRect(QRect(x, y, pw, ph), g);
            for (int i = 0; i < 3; ++i) {
                const QPointF c(x + rng.bounded(pw), y + rng.bounded(ph));
                const double r = 20 + rng.bounded(50);
                QRadialGradient rust(c, r);
                rust.setColorAt(0, QColor(0x7a, 0x30, 0x14, 46));
                rust.setColorAt(1, QColor(0x7a, 0x30, 0x14, 0));
                p.setPen(Qt::NoPen);
                p.setBrush(rust);
                p.drawEllipse(c, r, r);
            }
            p.fillRect(QRect(x, y, pw, 2), QColor(0x05, 0x02, 0x01, 220));
            p.fillRect(QRect(x, y, 2, ph), QColor(0x05, 0x02, 0x01, 220));
            p.fillRect(QRect(x + 2, y + 2, pw - 2, 1), QColor(0x80, 0x50, 0x38, 40));
            for (const QPointF c : {QPointF(x + 12, y + 12), QPointF(x + pw - 12, y + 12), QPointF(x + 12, y + ph - 12),
                                    QPointF(x + pw - 12, y + ph - 12)}) {
                p.setBrush(QColor(0x14, 0x0a, 0x08));
                p.drawEllipse(c, 4, 4);
                p.setBrush(QColor(0x8a, 0x60, 0x50, 150));
                p.drawEllipse(c - QPointF(1, 1), 1.5, 1.5);
            }
        }
    }
}

} // namespace

namespace atmosphere {

QColor theme_tint(const QString& theme, const QColor& accent)
{
    if (theme == QLatin1String("junkyard"))
        return Qt::white;
    const auto mix = [](double c) { return c + (1.0 - c) * 0.8; };
    return QColor::fromRgbF(float(mix(accent.redF())), float(mix(accent.greenF())), float(mix(accent.blueF())));
}

QPointF parallax_target(QPointF pointer, QSizeF screen)
{
    if (screen.width() <= 0 || screen.height() <= 0)
        return {};
    const QPointF half(screen.width() / 2.0, screen.height() / 2.0);
    const double nx = std::clamp((pointer.x() - half.x()) / half.x(), -1.0, 1.0);
    const double ny = std::clamp((pointer.y() - half.y()) / half.y(), -1.0, 1.0);
    return QPointF(-nx, -ny) * _PARALLAX_MAX_OFFSET;
}

QPointF parallax_step(QPointF position, QPointF target, double delta)
{
    const double f = std::clamp(delta * _PARALLAX_LERP_RATE, 0.0, 1.0);
    return position + (target - position) * f;
}

namespace {
// The whole backdrop painted into `img` (the picture's full size), clipped
// to `rows`.
void paint_backdrop_rows(QImage& img, const QRect& rows, bool combat)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rows);
    const QSize size = img.size();
    QRandomGenerator rng(combat ? 0x5eed02u : 0x5eed01u);
    if (combat) {
        paint_plates(p, size, rng);
    } else {
        paint_planks(p, size, rng);
        paint_band(p, 0, 26, size.width());
        paint_band(p, size.height() - 30, 30, size.width());
    }
    // Light falls from above: the top a touch lighter, the floor darker.
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0.0, QColor(255, 220, 170, 10));
    shade.setColorAt(0.5, QColor(0, 0, 0, 0));
    shade.setColorAt(1.0, QColor(0, 0, 0, 90));
    p.fillRect(img.rect(), shade);
}
} // namespace

QImage paint_backdrop(QSize size, bool combat, int strips)
{
    size = size.expandedTo(QSize(1, 1));
    QImage img(size, QImage::Format_RGB32);
    // The wood grain is hundreds of smoothed strokes across the whole width,
    // most of a second's work at 1920x1080 for one thread. The picture is
    // painted in strips at once on the worker threads instead: each paints
    // the whole scene (the same random draws, at the same coordinates) into
    // the picture, clipped to its own rows, so every pixel comes out as one
    // painter would make it.
    QThreadPool* pool = QThreadPool::globalInstance();
    if (strips <= 0)
        strips = std::clamp(pool->maxThreadCount(), 1, 8);
    strips = std::clamp(strips, 1, size.height());
    uchar* bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    const int per_strip = (size.height() + strips - 1) / strips;
    QSemaphore done;
    int started = 0;
    for (int top = 0; top < size.height(); top += per_strip, ++started) {
        const QRect rows(0, top, size.width(), std::min(per_strip, size.height() - top));
        pool->start([bits, stride, rows, size, combat, &done] {
            // A picture of its own over the same pixels: each painter works
            // on its own, in rows no other one touches.
            QImage view(bits, size.width(), size.height(), stride, QImage::Format_RGB32);
            paint_backdrop_rows(view, rows, combat);
            done.release();
        });
    }
    done.acquire(started);
    return img;
}

QImage paint_vignette(QSize size, double intensity, double softness)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // An ellipse through the edges' midpoints is distance 1; the corners are
    // at sqrt(2). The darkening starts at 1 - softness and reaches full
    // intensity at the corners, along a smooth curve.
    const double corner = std::sqrt(2.0);
    const double inner = std::clamp(1.0 - softness, 0.0, corner);
    QRadialGradient g(QPointF(0, 0), corner);
    for (int i = 0; i <= 8; ++i) {
        const double d = inner + (corner - inner) * i / 8.0;
        g.setColorAt(d / corner, QColor(0, 0, 0, int(255 * intensity * smooth(double(i) / 8.0))));
    }
    g.setColorAt(0.0, QColor(0, 0, 0, 0));
    p.translate(img.width() / 2.0, img.height() / 2.0);
    p.scale(img.width() / 2.0, img.height() / 2.0);
    p.fillRect(QRectF(-1, -1, 2, 2), g);
    return img;
}

QRegion vignette_shown_region(const QImage& picture)
{
    // Band by band, the columns about the centre that are transparent in
    // every row of the band are left out; the rest is what darkens.
    QList<QRect> rects;
    const int w = picture.width(), h = picture.height(), mid = w / 2;
    for (int top = 0; top < h; top += region_paint::PIECE_ROWS) {
        const int rows = std::min(region_paint::PIECE_ROWS, h - top);
        int left = -1, right = w; // the clear run lies strictly between them
        bool clear = w > 0;
        for (int y = top; y < top + rows && clear; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            if (qAlpha(line[mid]) != 0) {
                clear = false;
                break;
            }
            int l = mid, r = mid;
            while (l > 0 && qAlpha(line[l - 1]) == 0)
                --l;
            while (r < w - 1 && qAlpha(line[r + 1]) == 0)
                ++r;
            left = std::max(left, l - 1);
            right = std::min(right, r + 1);
        }
        if (!clear) {
            rects.append(QRect(0, top, w, rows));
            continue;
        }
        if (left >= 0)
            rects.append(QRect(0, top, left + 1, rows));
        if (right < w)
            rects.append(QRect(right, top, w - right, rows));
    }
    QRegion out;
    out.setRects(rects.constData(), int(rects.size()));
    return out;
}

QPixmap scanline_tile()
{
    QImage img(4, 3, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    for (int x = 0; x < 4; ++x) {
        img.setPixelColor(x, 2, QColor(0, 0, 0, 70));
        img.setPixelColor(x, 0, QColor(255, 255, 255, 6));
    }
    return QPixmap::fromImage(img);
}

QPixmap drawn_icon(const QString& name, int px, const QColor& color)
{
    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = px;
    if (name == QLatin1String("coin")) {
        // A scrap washer: rim, face and a square hole.
        QRadialGradient g(QPointF(s * 0.38, s * 0.35), s * 0.6);
        g.setColorAt(0, color.lighter(150));
        g.setColorAt(1, color.darker(160));
        p.setPen(QPen(color.darker(220), std::max(1.0, s / 14)));
        p.setBrush(g);
        p.drawEllipse(QRectF(1, 1, s - 2, s - 2));
        p.setPen(QPen(color.lighter(130), std::max(1.0, s / 18)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.6));
        p.setPen(Qt::NoPen);
        p.setBrush(color.darker(260));
        p.drawRect(QRectF(s * 0.4, s * 0.4, s * 0.2, s * 0.2));
    } else if (name == QLatin1String("fight")) {
        // Two crossed blades with their guards and grips.
        p.translate(s / 2, s / 2);
        for (const double angle : {45.0, -45.0}) {
            p.save();
            p.rotate(angle);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            QPainterPath blade;
            blade.moveTo(0, -s * 0.46);
            blade.lineTo(s * 0.06, -s * 0.36);
            blade.lineTo(s * 0.06, s * 0.14);
            blade.lineTo(-s * 0.06, s * 0.14);
            blade.lineTo(-s * 0.06, -s * 0.36);
            blade.closeSubpath();
            p.drawPath(blade);
            p.setBrush(color.darker(150));
            p.drawRect(QRectF(-s * 0.17, s * 0.14, s * 0.34, s * 0.06));
            p.drawRect(QRectF(-s * 0.04, s * 0.2, s * 0.08, s * 0.22));
            p.restore();
        }
    } else if (name == QLatin1String("settings")) {
        // A gear: eight teeth around a ring.
        p.translate(s / 2, s / 2);
        QPainterPath gear;
        const int teeth = 8;
        for (int i = 0; i < teeth * 2; ++i) {
            const double a0 = (i - 0.5) * PI / teeth, a1 = (i + 0.5) * PI / teeth;
            const double r = i % 2 ? s * 0.36 : s * 0.47;
            const QPointF p0(std::cos(a0) * r, std::sin(a0) * r), p1(std::cos(a1) * r, std::sin(a1) * r);
            i ? gear.lineTo(p0) : gear.moveTo(p0);
            gear.lineTo(p1);
        }
        gear.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(QPointF(0, 0), s * 0.15, s * 0.15);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(gear.subtracted(hole));
    }
    return QPixmap::fromImage(img);
}

} // namespace atmosphere

// ---- Particles ----------------------------------------------------------------

AmbientEmitter::AmbientEmitter(const QString& name, const Params& params, quint32 seed, QObject* parent)
    : QObject(parent), _p(params), _rng(seed)
{
    setObjectName(name);
    _particles.resize(std::max(0, _p.amount));
    // Staggered starts, so the emitter sends a steady stream; the timing
    // randomness shifts each start by up to that share of the interval.
    const double interval = _p.lifetime / std::max(1, _p.amount);
    for (int i = 0; i < _particles.size(); ++i) {
        Particle& q = _particles[i];
        respawn(q);
        q.age = -(i * interval) + (_rng.generateDouble() - 0.5) * _p.randomness * interval;
    }
    // Pre-run, so the screen opens already full.
    for (double t = 0; t < _p.preprocess; t += 0.1)
        advance(std::min(0.1, _p.preprocess - t));
}

void AmbientEmitter::set_box(const QRectF& box)
{
    if (box == _box || box.isEmpty())
        return;
    // Keep every particle at the same place relative to the box.
    const QRectF old = _box;
    _box = box;
    for (Particle& q : _particles) {
        const double fx = old.width() > 0 ? (q.pos.x() - old.left()) / old.width() : 0.5;
        const double fy = old.height() > 0 ? (q.pos.y() - old.top()) / old.height() : 0.5;
        q.pos = QPointF(box.left() + fx * box.width(), box.top() + fy * box.height());
        q.drawn = look(q); // the new box is painted whole
    }
}

void AmbientEmitter::respawn(Particle& q)
{
    q.pos = QPointF(_box.left() + _rng.generateDouble() * _box.width(), _box.top() + _rng.generateDouble() * _box.height());
    const double base = std::atan2(_p.direction.y(), _p.direction.x());
    const double a = base + (_rng.generateDouble() * 2.0 - 1.0) * _p.spread_degrees * PI / 180.0;
    const double speed = _p.speed_min + _rng.generateDouble() * (_p.speed_max - _p.speed_min);
    q.vel = QPointF(std::cos(a), std::sin(a)) * speed;
    q.damping = _p.damping_min + _rng.generateDouble() * (_p.damping_max - _p.damping_min);
    q.size = _p.image_px * (_p.scale_min + _rng.generateDouble() * (_p.scale_max - _p.scale_min));
    q.life = _p.lifetime;
    q.age = 0;
}

double AmbientEmitter::strength(const Particle& q) const
{
    if (q.age < 0 || q.life <= 0)
        return 0.0;
    const double t = q.age / q.life;
    double k = 1.0;
    if (t < _p.fade_in_end)
        k = t / _p.fade_in_end;
    else if (t > _p.fade_out_start)
        k = (1.0 - t) / std::max(1e-6, 1.0 - _p.fade_out_start);
    return std::clamp(k, 0.0, 1.0) * _p.alpha;
}

AmbientEmitter::Look AmbientEmitter::look(const Particle& q) const
{
    const double k = strength(q);
    if (k <= 0.004)
        return {};
    const int px = std::max(1, int(std::lround(q.size)));
    // Centred on the particle, at the whole device pixel the painter would
    // round to; the area is the whole pixels the sprite touches (a pixel more
    // round it when a pixel is not a whole number of device pixels, whose
    // edges the painter rounds its own way).
    const qreal dpr = _dpr;
    const int spare = dpr == std::floor(dpr) ? 0 : 1;
    Look l;
    l.px = px;
    const auto place = [&q, dpr, spare, &l](const QImage& sprite, QPointF* corner) {
        *corner = QPointF(qRound((q.pos.x() - sprite.width() / 2.0) * dpr) / dpr,
                          qRound((q.pos.y() - sprite.height() / 2.0) * dpr) / dpr);
        l.area |= QRectF(*corner, QSizeF(sprite.size())).toAlignedRect().adjusted(-spare, -spare, spare, spare);
    };
    place(core_sprite(px), &l.core);
    if (glows())
        place(halo_sprite(px), &l.halo);
    l.weight = int(std::lround(k * 4096.0));
    return l;
}

QList<QRect> AmbientEmitter::advance(double dt, qreal dpr)
{
    _dpr = dpr > 0 ? dpr : 1.0;
    QList<QRect> dirty;
    for (Particle& q : _particles) {
        q.age += dt;
        if (q.age < 0)
            continue;
        if (q.age >= q.life) {
            const double over = q.age - q.life;
            respawn(q);
            q.age = over;
        }
        const double speed = std::hypot(q.vel.x(), q.vel.y());
        if (speed > 0 && q.damping > 0) {
            const double slower = std::max(0.0, speed - q.damping * dt);
            q.vel *= slower / speed;
        }
        q.pos += q.vel * dt;
        // A particle that keeps its whole pixel and its strength draws the
        // same pixels: nothing to repaint for it.
        const Look now = look(q);
        q.drawn_strength = strength(q);
        if (now == q.drawn)
            continue;
        if (!q.drawn.area.isEmpty())
            dirty.append(q.drawn.area);
        if (!now.area.isEmpty())
            dirty.append(now.area);
        q.drawn = now;
    }
    return dirty;
}

const QImage& AmbientEmitter::core_sprite(int px) const
{
    auto it = _cores.find(px);
    if (it != _cores.end())
        return it.value();
    const QColor c = QColor::fromRgbF(float(std::min(1.0, _p.red)), float(std::min(1.0, _p.green)),
                                      float(std::min(1.0, _p.blue)));
    const QImage img = _p.star ? ParticleTextures::star_spark(px, c) : ParticleTextures::soft_circle(px, c);
    return _cores.insert(px, img.convertToFormat(QImage::Format_ARGB32_Premultiplied)).value();
}

const QImage& AmbientEmitter::halo_sprite(int px) const
{
    auto it = _halos.find(px);
    if (it != _halos.end())
        return it.value();
    // The part of the colour above white becomes the glow around the core.
    const auto over = [](double c) { return float(std::clamp(c - 1.0, 0.0, 1.0)); };
    const QColor c = QColor::fromRgbF(over(_p.red), over(_p.green), over(_p.blue));
    return _halos.insert(px, ParticleTextures::soft_circle(px * 2, c).convertToFormat(QImage::Format_ARGB32_Premultiplied))
        .value();
}

const QImage& AmbientEmitter::block_sprite(bool halo, int px, int scale) const
{
    const quint64 key = (quint64(halo) << 48) | (quint64(scale) << 32) | quint32(px);
    auto it = _blocks.find(key);
    if (it != _blocks.end())
        return it.value();
    const QImage& sprite = halo ? halo_sprite(px) : core_sprite(px);
    return _blocks.insert(key, sprite.scaled(sprite.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation))
        .value();
}

void AmbientEmitter::paint(QPainter& p, bool glow, const QRegion& area) const
{
    const bool has_glow = glow && glows();
    const double old_opacity = p.opacity();
    // A repaint of scattered cells: a particle outside all of them is not drawn.
    const QRect bounds = area.boundingRect();
    const bool scattered = area.rectCount() > 1;
    const auto skipped = [&](const Look& l) {
        if (l.area.isEmpty())
            return true;
        if (area.isEmpty())
            return false;
        return !l.area.intersects(bounds) || (scattered && !area.intersects(l.area));
    };
    for (const Particle& q : _particles) {
        if (skipped(q.drawn))
            continue;
        p.setOpacity(old_opacity * q.drawn_strength);
        p.drawImage(q.drawn.core, core_sprite(q.drawn.px));
    }
    if (has_glow) {
        const QPainter::CompositionMode mode = p.compositionMode();
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        for (const Particle& q : _particles) {
            if (skipped(q.drawn))
                continue;
            p.setOpacity(old_opacity * q.drawn_strength * 0.45);
            p.drawImage(q.drawn.halo, halo_sprite(q.drawn.px));
        }
        p.setCompositionMode(mode);
    }
    p.setOpacity(old_opacity);
}

namespace {

// The painter's opacity as a blend's constant alpha (0..255).
inline uint painter_alpha(double opacity)
{
    const int whole = std::clamp(int(std::lround(opacity * 256.0)), 0, 256);
    return whole >= 256 ? 255u : uint(whole * 255) >> 8;
}

// Lays `sprite` with its corner at `corner` on `image`, where the screen's
// pixel (x, y) is the image's (x, y) + `offset`, only inside `clip`.
void blend_sprite(QImage& image, QPoint offset, const QImage& sprite, QPoint corner, const QRect& clip, uint ca, bool plus)
{
    const QRect hit = QRect(corner, sprite.size()) & clip;
    if (hit.isEmpty() || ca == 0)
        return;
    uchar* const base = image.bits();
    const qsizetype stride = image.bytesPerLine();
    pixel_math::blend_rect(reinterpret_cast<QRgb*>(base + (hit.top() + offset.y()) * stride) + (hit.left() + offset.x()),
                           stride,
                           reinterpret_cast<const QRgb*>(sprite.constScanLine(hit.top() - corner.y())) + (hit.left() - corner.x()),
                           sprite.bytesPerLine(), hit.width(), hit.height(), ca, plus);
}

// Calls `each(rect)` for the rectangles of `area` that touch `box`: the
// rectangles lie in bands from the top, so only the bands `box` crosses
// are looked at.
template <class Each>
void for_each_touching(const QRegion& area, const QRect& box, Each each)
{
    const QRect* first = area.begin();
    const QRect* last = area.end();
    first = std::lower_bound(first, last, box.top(), [](const QRect& r, int top) { return r.bottom() < top; });
    for (const QRect* r = first; r != last && r->top() <= box.bottom(); ++r)
        if (r->intersects(box))
            each(*r);
}

} // namespace

void AmbientEmitter::blend_into(QImage& image, const QRegion& area, bool glow, QPoint offset, int scale) const
{
    if (area.isEmpty() || scale < 1)
        return;
    // What of the screen lies on the picture.
    const QRect inside(-offset / scale, image.size() / scale);
    // The same order as `paint`: every core, then every halo over them.
    const auto pass = [&](bool halo) {
        for (const Particle& q : _particles) {
            if (q.drawn.area.isEmpty())
                continue;
            const uint alpha = painter_alpha(halo ? q.drawn_strength * 0.45 : q.drawn_strength);
            const QPointF at = halo ? q.drawn.halo : q.drawn.core;
            if (scale == 1) {
                const QImage& sprite = halo ? halo_sprite(q.drawn.px) : core_sprite(q.drawn.px);
                for_each_touching(area, q.drawn.area, [&](const QRect& r) {
                    blend_sprite(image, offset, sprite, at.toPoint(), r & inside, alpha, halo);
                });
                continue;
            }
            // The corner lies on a whole device pixel; the picture's
            // coordinates from here on.
            const QImage& sprite = block_sprite(halo, q.drawn.px, scale);
            const QPoint corner = QPoint(qRound(at.x() * scale), qRound(at.y() * scale)) + offset;
            for_each_touching(area, q.drawn.area, [&](const QRect& r) {
                const QRect clip = r & inside;
                blend_sprite(image, QPoint(), sprite, corner,
                             QRect(clip.topLeft() * scale + offset, clip.size() * scale), alpha, halo);
            });
        }
    };
    pass(false);
    if (glow && glows())
        pass(true);
}

// ---- Screen layers -----------------------------------------------------------

ScreenLayer::ScreenLayer(Kind kind, const QString& name, QWidget* parent) : QWidget(parent), _kind(kind)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    if (_kind == Kind::Scanlines)
        _tile = atmosphere::scanline_tile();
}

void ScreenLayer::set_vignette(double intensity, double softness)
{
    _intensity = intensity;
    _softness = softness;
    _alpha = {};
    _picture = {};
    update();
}

void ScreenLayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _alpha = {};
    _picture = {};
}

void ScreenLayer::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (_kind == Kind::Scanlines) {
        // Piece by piece, like the vignette below: one tiled fill of the
        // bounding rectangle under a scattered region goes through Qt's
        // worker threads.
        const QBrush tile(_tile);
        for (const QRect& r : region_paint::pieces(event->region(), devicePixelRatioF()))
            p.fillRect(r, tile);
        return;
    }
    if (_alpha.size() != size()) {
        const QImage picture = atmosphere::paint_vignette(size(), _intensity, _softness);
        _shown = atmosphere::vignette_shown_region(picture);
        _alpha = picture.convertToFormat(QImage::Format_Alpha8);
        _picture = {};
    }
    // Only the darkened frame is drawn; the clear centre costs nothing.
    // Under a scattered repaint (the particles' cells) where the painter
    // draws plainly on an image (the window's backing store), the darkening
    // is done by hand from one byte a pixel: it is the last layer over every
    // repaint of the particles, and a picture of four bytes a pixel costs its
    // reads from memory.
    // On a screen of two device pixels a pixel the painter would draw the
    // picture scaled, pixel by pixel through its slow scaling rows; each
    // alpha darkens its block of device pixels by hand instead.
    if (const region_paint::DirectTarget to = region_paint::direct_target_at_whole_scale(p);
        to.scale > 1 || to.by_hand()) {
        region_paint::darken_rows(to, _alpha, event->region() & _shown);
        return;
    }
    // Else a plain copy per rectangle: one copy clipped to a region of many
    // rectangles goes span by span through Qt's worker threads.
    if (_picture.isNull())
        _picture = _alpha.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const QRect& r : region_paint::pieces(event->region() & _shown, devicePixelRatioF()))
        p.drawImage(r.topLeft(), _picture, r);
}

// ---- The pointer --------------------------------------------------------------

void PointerWatch::watch(QWindow* window)
{
    if (window == _window)
        return;
    if (_window)
        _window->removeEventFilter(this);
    _window = window;
    _known = false;
    if (_window)
        _window->installEventFilter(this);
}

QPoint PointerWatch::global_pos() const { return _known && _window ? _global : QCursor::pos(); }

bool PointerWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != _window)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        _global = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
        _known = true;
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        _global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        _known = true;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        _global = _window->mapToGlobal(static_cast<QDropEvent*>(event)->position()).toPoint();
        _known = true;
        break;
    case QEvent::Leave:
    case QEvent::DragLeave:
    case QEvent::Hide:
        // Gone elsewhere: ask the display until the window sees it again.
        _known = false;
        break;
    default:
        break;
    }
    return false;
}

// ---- Tactile buttons ---------------------------------------------------------

TactileButton::TactileButton(const QString& text, QWidget* parent, int side_margin)
    : KeptBoxButton(text, parent), _side(side_margin)
{
    keep_label(true);
    _anim.setParent(this);
    _anim.setStartValue(0.0);
    _anim.setEndValue(1.0);
    connect(&_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const double t = v.toDouble();
        _scale = _from[0] + (_to[0] - _from[0]) * t;
        _offset_y = _from[1] + (_to[1] - _from[1]) * t;
        _squash = _from[2] + (_to[2] - _from[2]) * t;
        update();
    });
}

QSize TactileButton::sizeHint() const { return QPushButton::sizeHint() + QSize(2 * _side, 6); }
QSize TactileButton::minimumSizeHint() const { return QPushButton::minimumSizeHint() + QSize(2 * _side, 6); }

QRect TactileButton::face_rect() const { return rect().adjusted(_side, 1, -_side, -5); }

void TactileButton::set_pulse_scale(double s)
{
    if (qFuzzyCompare(s, _pulse))
        return;
    _pulse = s;
    update();
}

void TactileButton::animate_to(double scale, double offset_y, double squash, int ms, QEasingCurve curve)
{
    _anim.stop();
    _from[0] = _scale;
    _from[1] = _offset_y;
    _from[2] = _squash;
    _to[0] = scale;
    _to[1] = offset_y;
    _to[2] = squash;
    _anim.setDuration(ms);
    _anim.setEasingCurve(curve);
    _anim.start();
}

void TactileButton::play_gold_flash()
{
    if (_gold_anim)
        _gold_anim->stop();
    // Not a child of the button: deleted with it while running, it would
    // report to a button that is half gone. Its reports reach the button
    // only while the button lives.
    auto* a = new QVariantAnimation;
    a->setObjectName(QStringLiteral("GoldFlash"));
    a->setStartValue(1.0);
    a->setEndValue(0.0);
    a->setDuration(300);
    connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _gold = v.toDouble();
        update();
    });
    connect(a, &QVariantAnimation::finished, this, [this] {
        _gold = 0.0;
        update();
    });
    _gold_anim = a;
    _gold = 1.0;
    update();
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

QList<double> TactileButton::look_extra() const { return {_scale, _offset_y, _squash, _pulse, _gold}; }

void TactileButton::paint_live(QPaintEvent*)
{
    if (_gold <= 0.0) {
        paint_button(this);
        return;
    }
    // The flash multiplies the drawn button, channel by channel, by a factor
    // that moves from the gold one back to 1.
    const qreal dpr = devicePixelRatioF();
    QImage img(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    paint_button(&img);
    const int kr = int(std::lround(256 * (1.0 + 1.0 * _gold)));
    const int kg = int(std::lround(256 * (1.0 + 0.5 * _gold)));
    const int kb = int(std::lround(256 * (1.0 - 0.5 * _gold)));
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = line[x];
            const int a = qAlpha(px);
            if (a == 0)
                continue;
            line[x] = qRgba(std::min(a, qRed(px) * kr >> 8), std::min(a, qGreen(px) * kg >> 8),
                            std::min(a, qBlue(px) * kb >> 8), a);
        }
    }
    QPainter p(this);
    p.drawImage(0, 0, img);
}

void TactileButton::paint_button(QPaintDevice* device)
{
    QStylePainter p;
    p.begin(device, this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect face = face_rect();
    const QPointF c = QRectF(face).center();
    const double s = _scale * _pulse;
    QTransform t;
    t.translate(c.x(), c.y() + _offset_y);
    t.scale(s, s * _squash);
    t.translate(-c.x(), -c.y());
    const bool smooth = !qFuzzyCompare(s, 1.0) || !qFuzzyCompare(_squash, 1.0);
    opt.rect = face;
    _bevel.paint(p, this, opt, t, smooth);
}

// ---- Buttons with a kept box ---------------------------------------------

void TactileButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    if (!isEnabled())
        return;
    _hovering = true;
    animate_to(_TACTILE_HOVER_SCALE, _offset_y, _squash, 100, QEasingCurve::Linear);
    ovn::play_sfx(QStringLiteral("ui_hover"), -10.0);
}

void TactileButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    _hovering = false;
    animate_to(1.0, _offset_y, _squash, 100, QEasingCurve::Linear);
}

void TactileButton::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    _rest_offset_y = _offset_y;
    _rest_known = true;
    animate_to(_scale, _offset_y + _TACTILE_DOWN_OFFSET_Y, _TACTILE_DOWN_SCALE_Y, 50, QEasingCurve::Linear);
}

void TactileButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The press's sink is undone before the click runs, so a click that
    // disables the button still springs it back.
    const double rest = _rest_known ? _rest_offset_y : _offset_y - _TACTILE_DOWN_OFFSET_Y;
    _rest_known = false;
    animate_to(_hovering ? _TACTILE_HOVER_SCALE : 1.0, rest, 1.0, 150, QEasingCurve::OutBack);
    ovn::play_sfx(QStringLiteral("ui_heavy_click"), -4.0);
    QPushButton::mouseReleaseEvent(event);
}

// ---- Slot frames -------------------------------------------------------------

SlotFrames::SlotFrames(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void SlotFrames::set_face_height(double height)
{
    const double w = std::round(height * match_layout::FACE_ASPECT) + match_layout::SLOT_EXTRA_W;
    const QSizeF frame(w, std::round(height) + match_layout::SLOT_EXTRA_H);
    if (frame == _frame)
        return;
    _frame = frame;
    _cache = {};
    _bands_size = {};
    update();
}

QList<QRectF> SlotFrames::frame_rects() const
{
    const double total = FRAMES * _frame.width() + (FRAMES - 1) * GAP;
    const double scale = std::min({1.0, width() / total, height() / _frame.height()});
    const double x0 = (width() - total * scale) / 2.0;
    const double y0 = (height() - _frame.height() * scale) / 2.0;
    QList<QRectF> out;
    for (int i = 0; i < FRAMES; ++i)
        out.append(QRectF(x0 + i * (_frame.width() + GAP) * scale, y0, _frame.width() * scale, _frame.height() * scale));
    return out;
}

void SlotFrames::paintEvent(QPaintEvent* event)
{
    if (_cache.size() != size()) {
        // Drawn once per size; a repaint copies only what it needs.
        _cache = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        _cache.fill(Qt::transparent);
        QPainter c(&_cache);
        c.setRenderHint(QPainter::Antialiasing);
        static const QColor copper_lo = Colors::named(QStringLiteral("copper_lo")).isValid()
                                            ? Colors::named(QStringLiteral("copper_lo"))
                                            : QColor(0x6b, 0x3a, 0x1a);
        c.setPen(QPen(copper_lo, 1));
        c.setBrush(Qt::NoBrush);
        for (const QRectF& r : frame_rects())
            c.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    // The frames are thin outlines over nothing: only the bands that hold
    // them are copied, not the empty row between and inside them.
    if (_bands_size != size()) {
        _bands_size = size();
        _bands = {};
        for (const QRectF& r : frame_rects()) {
            const QRect outer = r.toAlignedRect().adjusted(-1, -1, 1, 1);
            _bands += QRegion(outer) - QRegion(outer.adjusted(5, 5, -5, -5));
        }
    }
    QPainter p(this);
    region_paint::lay_on(p, _cache, _bands.intersected(event->region()));
}
