// The EQ gain calculation: the response of a whole parametric EQ (series and
// parallel summing) on the selected-channel graph's 190 columns and the
// widest 571, and the graphic EQ's update after one band moved.

#include "mixwidgets/graphs/eqgain.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Builds ten slots: eight filter bands plus two flat unity paths at slots 4 and 9, all switched on
// with order 1.
T_EQ_DATASET eightBands(bool parallel)
{
    T_EQ_DATASET set {};
    set.absolute = 1;
    const int frequencies[8] = {40, 90, 150, 210, 50, 110, 170, 230};
    for (int i = 0; i < 10; ++i) {
        T_EQ_BAND& b = set.bands[i];
        b.on = 1;
        b.order = 1;
        if (i == 4 || i == 9) { // the direct path of each half
            b.type = NS_EqGain::eFlat;
            b.unity = 1;
        } else {
            // Skipping the flat slot 4 makes slots 5 to 8 use bands 4 to 7 and the second half of
            // the frequency table.
            const int band = i < 4 ? i : i - 1;
            b.type = parallel ? NS_EqGain::eBandPassParallel : NS_EqGain::ePeaking;
            // Gains alternate in sign and grow by 150 per band: band 0 is +300, band 1 is -450,
            // band 7 is -1350.
            b.gain = (band % 2 ? -1 : 1) * (300 + 150 * band);
            b.frequency = static_cast<std::uint16_t>(frequencies[band]);
            b.qRow = static_cast<std::uint8_t>(20 + 6 * band);
        }
        // In parallel mode slots 0 to 4 share group 0 and slots 5 to 9 group 1; in series mode
        // every slot is its own group.
        b.group = static_cast<std::uint8_t>(parallel ? (i < 5 ? 0 : 1) : i);
    }
    set.count = 10;
    return set;
}

void calcEqGain(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    T_EQ_DATASET set = eightBands(state.range(1) != 0);
    std::vector<std::int32_t> values(n);
    T_EQ_GAIN_BUFFER buffer {values.data(), n, 0, 254};
    for (auto _ : state) {
        Calc_EQGain(&buffer, &set);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(calcEqGain)->ArgNames({"columns", "parallel"})->Args({190, 0})->Args({190, 1})->Args({571, 0})->Args({571, 1});

void calcGeqGainOneBand(benchmark::State& state)
{
    std::vector<std::int32_t> values(271);
    T_EQ_GAIN_BUFFER buffer {values.data(), 271, 0, 254};
    T_GEQ_DATASET geq {};
    geq.bandCount = 31;
    for (int i = 0; i < 31; ++i)
        geq.bandGain[i] = (i % 7 - 3) * 200;
    T_GEQ_DATASET saved {};
    // An untimed first call with the last argument 1 runs before the loop, so the timed calls,
    // with 0, start from the buffer and saved set it left.
    Calc_GEQGain(&buffer, &saved, &geq, 1);
    int step = 0;
    for (auto _ : state) {
        // Band 15 flips between +900 and -900, so each timed call sees that one band changed since
        // the previous call.
        geq.bandGain[15] = (step++ % 2) ? 900 : -900;
        benchmark::DoNotOptimize(Calc_GEQGain(&buffer, &saved, &geq, 0));
    }
}
BENCHMARK(calcGeqGainOneBand);

} // namespace

BENCHMARK_MAIN();
