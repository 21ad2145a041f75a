// The per-sample arithmetic of the filter models, in nanoseconds per sample
// (the "ns/sample" counter): FILTER cascades, the peaking band's cal_cut,
// cal_boost and dlyupdate_bpf, and the vintage-EQ model's DoProcess per
// stereo frame in both topologies.

#include "mixwidgets/graphs/filters/cveq.h"
#include "mixwidgets/graphs/filters/filter.h"
#include "mixwidgets/graphs/filters/filter2peq.h"
#include "mixwidgets/graphs/filters/veqtables.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kBlock = 1024;

// A 997 Hz sine of amplitude 0.5 at 48 kHz plus a slower sine of amplitude 0.1, so the input
// always stays below 0.6 in magnitude.
std::vector<double> signal()
{
    std::vector<double> x(kBlock);
    for (int i = 0; i < kBlock; ++i)
        x[i] = 0.5 * std::sin(2.0 * std::numbers::pi * 997.0 * i / 48000.0) + 0.1 * std::sin(0.37 * i);
    return x;
}

// Counts the block's samples per iteration as a rate and inverts it, giving seconds per sample; at
// 2 µs per 1024-sample iteration it shows about 1.95 ns.
void perSample(benchmark::State& state, long samples)
{
    state.counters["ns/sample"] = benchmark::Counter(static_cast<double>(samples),
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

void filterCal(benchmark::State& state)
{
    FILTER filter;
    // The benchmark argument is the first parameter, so the filter is set up once for each order
    // 1, 2, 3, 4 and 8, at 2000 Hz and 48 kHz.
    filter.setCoefLPFChev(state.range(0), 2000.0, 1.0, 48000.0);
    const std::vector<double> x = signal();
    for (auto _ : state) {
        for (double v : x)
            benchmark::DoNotOptimize(filter.cal(v));
    }
    perSample(state, kBlock);
}
BENCHMARK(filterCal)->ArgName("order")->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(8);

FILTER2PEQ& band(double gain)
{
    // One static instance serves all three peaking benchmarks; each call sets its coefficients for
    // the requested gain on that same object.
    static FILTER2PEQ peq;
    peq.setCoefBPF_C(1000.0, 48000.0, 2.0, gain);
    return peq;
}

void peqCalCut(benchmark::State& state)
{
    FILTER2PEQ& peq = band(-6.0);
    // cal_cut takes no input, so eight updates with 0 to 0.7 put non-zero values into its state
    // before timing.
    for (int i = 0; i < 8; ++i)
        peq.dlyupdate_bpf(0.1 * i);
    for (auto _ : state) {
        for (int i = 0; i < kBlock; ++i) {
            benchmark::DoNotOptimize(peq); // the state may have changed
            benchmark::DoNotOptimize(peq.cal_cut());
        }
    }
    perSample(state, kBlock);
}
BENCHMARK(peqCalCut);

void peqCalBoost(benchmark::State& state)
{
    FILTER2PEQ& peq = band(6.0);
    const std::vector<double> x = signal();
    for (auto _ : state) {
        for (double v : x) {
            benchmark::DoNotOptimize(peq);
            benchmark::DoNotOptimize(peq.cal_boost(v));
        }
    }
    perSample(state, kBlock);
}
BENCHMARK(peqCalBoost);

void peqDlyUpdate(benchmark::State& state)
{
    FILTER2PEQ& peq = band(6.0);
    const std::vector<double> x = signal();
    for (auto _ : state) {
        // Only the delay update is timed here; the object goes to DoNotOptimize once per block so
        // the updates are kept.
        for (double v : x)
            peq.dlyupdate_bpf(v);
        benchmark::DoNotOptimize(peq);
    }
    perSample(state, kBlock);
}
BENCHMARK(peqDlyUpdate);

// One stereo frame through the whole equalizer: band 1 a shelf, two cut and
// two boost bands, band 6 a shelf.
void veqDoProcess(benchmark::State& state)
{
    CVEQ model;
    // Every parameter first takes its table default so the run does not depend on the model's
    // initial values; the six settings below then override single indices.
    for (int i = 0; i < NS_VEQ::kEffectParameters; ++i)
        model.setParameter(i, NS_VEQ::kEffectParameterTable[i].defaultValue);
    const struct {
        long index;
        float value;
    } settings[] = {{5, 3}, {8, -6}, {12, 4}, {16, -3}, {20, 5}, {25, 2}};
    for (const auto& s : settings)
        model.setParameter(s.index, s.value);
    // Parameter 0 takes the benchmark's analog argument, 0 or 1, after the other settings.
    model.setParameter(0, static_cast<float>(state.range(0)));
    std::vector<float> in(kBlock);
    const std::vector<double> x = signal();
    for (int i = 0; i < kBlock; ++i)
        in[i] = static_cast<float>(x[i]);
    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock);
    // Both channels read the same mono block; only the outputs are separate.
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {left.data(), right.data()};
    for (auto _ : state) {
        model.DoProcess(inputs, outputs, kBlock);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    perSample(state, kBlock);
}
BENCHMARK(veqDoProcess)->ArgName("analog")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
