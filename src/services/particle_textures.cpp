/*
 * Each image is computed pixel by pixel: coverage turns a position into a shape strength from 0 to
 * 1, and make scales the colour's alpha by it. The public functions differ only in the kind they
 * hand to make, which looks in the shared cache first and draws only on a miss. The cache has no
 * lock, so calls must not overlap across threads.
 */
#include "services/particle_textures.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

enum class Kind { SoftCircle, StarSpark, SmokePuff };

QHash<QString, QImage>& cache()
{
    static QHash<QString, QImage> c;
    return c;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double smoothstep(double t) { return t * t * (3.0 - 2.0 * t); }

// t in [0, 1] for the pixel with whole indices (x, y) of an n x n image.
double coverage(Kind kind, int x, int y, int n)
{
    const double c = n / 2.0;
    const double r = n / 2.0;
    // The half pixel measures from pixel centres, which keeps the shape symmetric: with n = 16, x
    // = 0 gives -7.5 and x = 15 gives 7.5.
    const double px = x + 0.5 - c;
    const double py = y + 0.5 - c;
    switch (kind) {
    case Kind::SoftCircle: {
        const double d = std::hypot(px, py);
        return smoothstep(clamp01(1.0 - d / r));
    }
    case Kind::StarSpark: {
        const double ax = std::abs(px) / r;
        const double ay = std::abs(py) / r;
        const double d = std::hypot(px, py) / r;
        const double star = std::min(ax + ay, 1.0);
        // Zero on both axes and growing towards the diagonals, which leaves four rays. Half way
        // out on an axis t is 0.65, on a diagonal 0.4.
        const double cross = std::min(2.5 * std::min(ax, ay), 1.0);
        const double t = clamp01(1.0 - std::min(0.7 * star + 0.3 * cross, 1.2 * d));
        return t * t;
    }
    case Kind::SmokePuff: {
        const double d = std::hypot(px, py) / r;
        // Built from the pixel indices, not random numbers, so a given size repeats exactly.
        const double noise = 0.15 * std::sin(7.3 * x + 3.7 * y) + 0.1 * std::sin(2.1 * x - 5.9 * y);
        return smoothstep(clamp01(1.0 - (d + noise))) * 0.8;
    }
    }
    return 0.0;
}

QImage make(Kind kind, int size, const QColor& color)
{
    const int n = std::max(size, 1);
    // An opaque white soft circle of size 16 gets the key "0:16:ffffffff".
    const QString key = QStringLiteral("%1:%2:%3").arg(int(kind)).arg(n).arg(color.rgba(), 8, 16, QLatin1Char('0'));
    auto it = cache().constFind(key);
    if (it != cache().constEnd())
        return it.value();
    // Straight (not premultiplied) alpha, so each pixel keeps the colour's
    // channels and only its alpha follows the shape.
    QImage img(n, n, QImage::Format_ARGB32);
    for (int y = 0; y < n; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < n; ++x) {
            const double a = color.alphaF() * coverage(kind, x, y, n);
            line[x] = qRgba(color.red(), color.green(), color.blue(), int(std::lround(a * 255.0)));
        }
    }
    cache().insert(key, img);
    return img;
}

} // namespace

QImage ParticleTextures::soft_circle(int size, const QColor& color) { return make(Kind::SoftCircle, size, color); }
QImage ParticleTextures::star_spark(int size, const QColor& color) { return make(Kind::StarSpark, size, color); }
QImage ParticleTextures::smoke_puff(int size, const QColor& color) { return make(Kind::SmokePuff, size, color); }
int ParticleTextures::cache_size() { return int(cache().size()); }
