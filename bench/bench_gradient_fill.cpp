// The card sheens laid on by hand, on a card-sized picture: the foil over
// the whole face (as each of its steps lays it), and the holo sweep over
// the band of rows one of its steps crosses.

#include "bench_main.h"
#include "ui/cards/gradient_fill.h"

#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int WIDTH = 168, HEIGHT = 232;

QPainterPath card_shape()
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(4, 4, WIDTH - 8, HEIGHT - 8), 12, 12);
    return shape;
}

QImage face()
{
    QImage img(WIDTH, HEIGHT, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(card_shape(), QColor(70, 50, 40));
    return img;
}

QLinearGradient foil(double phase)
{
    QLinearGradient g(QPointF(0, 0), QPointF(WIDTH, HEIGHT));
    g.setSpread(QGradient::ReflectSpread);
    for (int i = 0; i <= 6; ++i)
        g.setColorAt(std::fmod(i / 6.0 + phase * 0.2, 1.0), i % 2 ? QColor(212, 165, 74, 115) : QColor(224, 144, 96, 90));
    return g;
}

QLinearGradient sweep(double phase)
{
    const double x = -80 + phase * (WIDTH + 160);
    QLinearGradient g(QPointF(x - 40, 0), QPointF(x + 40, 60));
    g.setColorAt(0.0, Qt::transparent);
    g.setColorAt(0.5, QColor(255, 240, 200, 140));
    g.setColorAt(1.0, Qt::transparent);
    return g;
}

// Arg 0: the foil over the whole face in screen mode, its phase stepping
// as the loop steps it (a new table each step); arg 1: the holo sweep over
// the whole face, source over.
void BM_GradientFill(benchmark::State& state)
{
    const bool is_foil = state.range(0) == 0;
    const QImage base = face();
    const gradient_fill::Mask mask = gradient_fill::coverage_mask(base.size(), card_shape(), QTransform());
    QImage target = base;
    int step = 0;
    for (auto _ : state) {
        const double phase = (step++ % 36) / 36.0;
        if (is_foil)
            gradient_fill::fill(target, mask, foil(phase), QTransform(), 1.0, gradient_fill::Mode::Screen);
        else
            gradient_fill::fill(target, mask, sweep(phase), QTransform(), 1.0, gradient_fill::Mode::SourceOver);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
}
BENCHMARK(BM_GradientFill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

OVN_BENCHMARK_MAIN()
