#pragma once
// The main() of a benchmark program: the Qt application object the game's
// services need, then Google Benchmark's own run.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#define OVN_BENCHMARK_MAIN()                                                                                   \
    int main(int argc, char** argv)                                                                            \
    {                                                                                                          \
        QCoreApplication app(argc, argv);                                                                      \
        benchmark::Initialize(&argc, argv);                                                                    \
        benchmark::RunSpecifiedBenchmarks();                                                                   \
        benchmark::Shutdown();                                                                                 \
        return 0;                                                                                              \
    }
