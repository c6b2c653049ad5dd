/*
 * Makes all random choices once in the constructor; after that only elapsed time changes what is
 * drawn. A timer reads the clock, updates elapsed time and opacity and asks for a repaint, and
 * paintEvent shifts the bands by band_offset and draws the dots over them. The widget deletes
 * itself at the end, so it must be created with new.
 */
#include "ui/effects/glitch_transition.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>

namespace {
double uniform(QRandomGenerator* r, double lo, double hi) { return lo + (hi - lo) * r->generateDouble(); }

// The two jumps take 0.1 s of the 0.15 s hold, so the bands rest for 0.05 s before the fade.
constexpr double kJumpSeconds = 0.05;
constexpr double kHoldSeconds = 0.15;
constexpr double kFadeSeconds = 0.08;
} // namespace

GlitchTransition::GlitchTransition(QWidget* parent, QRandomGenerator* random) : QWidget(parent)
{
    setObjectName(QStringLiteral("GlitchTransition"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    QRandomGenerator* r = random ? random : QRandomGenerator::global();
    const QSize size = parent ? parent->size() : QSize(1280, 720);
    setGeometry(QRect(QPoint(0, 0), size));

    const double band_h = size.height() / double(BAND_COUNT);
    const QColor palette[4] = {QColor::fromRgbF(0, 1, 1, 0.3f), QColor::fromRgbF(1, 0, 1, 0.25f),
                               QColor::fromRgbF(1, 1, 1, 0.2f), QColor::fromRgbF(0, 0, 0, 0.5f)};
    for (int i = 0; i < BAND_COUNT; ++i) {
        Band b;
        // At a height of 720 each slot is 60 px and its band 18 to 60 px, which leaves gaps. The
        // extra 40 px of width cover both edges at rest.
        b.rect = QRectF(uniform(r, -20.0, 0.0), i * band_h, size.width() + 40.0, band_h * uniform(r, 0.3, 1.0));
        b.color = palette[r->bounded(4)];
        b.jump1 = uniform(r, -30.0, 30.0);
        b.jump2 = uniform(r, -15.0, 15.0);
        _bands.append(b);
    }
    for (int i = 0; i < DOT_COUNT; ++i) {
        _dots.append(QRectF(uniform(r, 0.0, size.width()), uniform(r, 0.0, size.height()), uniform(r, 2.0, 8.0),
                            uniform(r, 1.0, 3.0)));
        _dot_alpha.append(uniform(r, 0.1, 0.4));
    }

    // Driven by its own wall clock, so a slowed match does not stretch it.
    _clock.start();
    auto* tick = new QTimer(this);
    tick->setInterval(16);
    connect(tick, &QTimer::timeout, this, [this, tick] {
        _elapsed = _clock.elapsed() / 1000.0;
        // At 0.19 s this gives 1 - 0.04 / 0.08 = 0.5; max keeps a late tick from going below 0.
        _opacity = _elapsed <= kHoldSeconds ? 1.0 : std::max(0.0, 1.0 - (_elapsed - kHoldSeconds) / kFadeSeconds);
        update();
        if (_elapsed >= kHoldSeconds + kFadeSeconds) {
            tick->stop();
            deleteLater();
        }
    });
    tick->start();
    show();
    raise();
}

double GlitchTransition::band_offset(const Band& band, double seconds) const
{
    // Two quick slides, 0.05 s each: out to the first jump, then to the second.
    if (seconds <= 0.0)
        return 0.0;
    if (seconds < kJumpSeconds)
        return band.jump1 * seconds / kJumpSeconds;
    // With jumps of 20 and -10 the offset is 10 at 0.025 s, 5 at 0.075 s and -10 from 0.1 s on.
    if (seconds < 2 * kJumpSeconds)
        return band.jump1 + (band.jump2 - band.jump1) * (seconds - kJumpSeconds) / kJumpSeconds;
    return band.jump2;
}

void GlitchTransition::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Multiplies with each colour's own alpha, so bands and dots fade together.
    p.setOpacity(_opacity);
    p.setPen(Qt::NoPen);
    for (const Band& b : std::as_const(_bands))
        p.fillRect(b.rect.translated(band_offset(b, _elapsed), 0.0), b.color);
    for (qsizetype i = 0; i < _dots.size(); ++i)
        p.fillRect(_dots.at(i), QColor::fromRgbF(1, 1, 1, float(_dot_alpha.at(i))));
}
