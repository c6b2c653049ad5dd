#pragma once
// The main() of a benchmark program: the Qt application object the game's
// services need, then Google Benchmark's own run.
#include "core/world.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

// A quiet world with a fixed seed, so every run of a benchmark plays the
// same match.
inline World::Options seeded_bench_options(quint64 seed, Pacer::Mode pacer_mode = Pacer::Mode::Instant)
{
    World::Options opt;
    opt.pacer_mode = pacer_mode;
    opt.seeded = true;
    opt.seed = seed;
    opt.mute_log = true;
    return opt;
}

#define OVN_BENCHMARK_MAIN()                                                                                   \
    int main(int argc, char** argv)                                                                            \
    {                                                                                                          \
        QCoreApplication app(argc, argv);                                                                      \
        benchmark::Initialize(&argc, argv);                                                                    \
        benchmark::RunSpecifiedBenchmarks();                                                                   \
        benchmark::Shutdown();                                                                                 \
        return 0;                                                                                              \
    }
