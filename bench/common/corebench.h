#pragma once
// main() of the benchmarks that need no windows: a non-graphical application
// (for queued calls and posted events) around Google Benchmark.

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace CoreBench {

inline int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace CoreBench
