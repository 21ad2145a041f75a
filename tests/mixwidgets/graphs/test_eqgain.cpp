// The EQ gain calculation: series and parallel summing, the curve walks of
// each band type, the quantised gain steps, buffers it cannot walk, and the
// incremental graphic-EQ update against a full recomputation.

#include "mixwidgets/graphs/eqcurvetables.h"
#include "mixwidgets/graphs/eqgain.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace NS_EqGain;

// A response buffer of exactly n values (so that a write beyond them is
// caught), one frequency-index step per column by default.
struct Buffer {
    std::vector<std::int32_t> values;
    T_EQ_GAIN_BUFFER b {};

    explicit Buffer(int n = 255, int first = 0, int last = 254, std::int32_t fill = 0) : values(n, fill)
    {
        b.values = values.data();
        b.n = n;
        b.first = static_cast<std::uint16_t>(first);
        b.last = static_cast<std::uint16_t>(last);
    }
};

T_EQ_BAND band(std::uint8_t type, int gain, int frequency, int qRow = 40, std::uint8_t group = 0)
{
    T_EQ_BAND r {};
    r.group = group;
    r.type = type;
    r.gain = gain;
    r.frequency = static_cast<std::uint16_t>(frequency);
    r.qRow = static_cast<std::uint8_t>(qRow);
    r.order = 1;
    r.on = 1;
    return r;
}

// A set with one record per group (series summing).
T_EQ_DATASET series(std::initializer_list<T_EQ_BAND> bands)
{
    T_EQ_DATASET set {};
    set.absolute = 1;
    for (T_EQ_BAND r : bands) {
        r.group = set.count;
        set.bands[set.count++] = r;
    }
    return set;
}

std::vector<std::int32_t> response(T_EQ_DATASET set, Buffer buffer = Buffer())
{
    EXPECT_EQ(Calc_EQGain(&buffer.b, &set), 1);
    return buffer.values;
}

TEST(EqGain, EmptySetUnknownTypeAndFlatBuffers)
{
    Buffer buffer(190, 0, 254, 77);
    T_EQ_DATASET empty {};
    EXPECT_EQ(Calc_EQGain(&buffer.b, &empty), 1);
    EXPECT_EQ(buffer.values, std::vector<std::int32_t>(190, 0));

    // A type above 7 ends the calculation; the groups before it stay.
    T_EQ_DATASET set = series({band(ePeaking, 600, 120), band(8, 600, 60), band(ePeaking, 600, 200)});
    Buffer stopped;
    EXPECT_EQ(Calc_EQGain(&stopped.b, &set), 0);
    EXPECT_EQ(stopped.values, response(series({band(ePeaking, 600, 120)})));

    // Buffers that cannot be walked stay flat (one value; no index range;
    // a falling range; more values than the scratch holds).
    const T_EQ_DATASET bell = series({band(ePeaking, 1200, 100)});
    for (const auto& [n, first, last] : {std::tuple {1, 0, 254}, {190, 100, 100}, {190, 200, 10}, {572, 0, 254}}) {
        Buffer flat(n, first, last, 5);
        T_EQ_DATASET copy = bell;
        EXPECT_EQ(Calc_EQGain(&flat.b, &copy), 1) << n << " " << first << " " << last;
        EXPECT_EQ(flat.values, std::vector<std::int32_t>(n, 0)) << n << " " << first << " " << last;
    }
    EXPECT_EQ(Calc_EQGain(nullptr, &set), 0);
}

TEST(EqGain, PeakingStepsAndScaling)
{
    // Centre values: the step's curve scaled by gain / ((step + 1) x 100).
    const struct {
        int gain;
        int centre;
    } cases[] = {{1, 5}, {100, 512}, {250, 1280}, {-600, -3072}, {2400, 12288},
                 // Beyond 24 dB the last step's curve, scaled up.
                 {3000, 15360}};
    for (const auto& c : cases)
        EXPECT_EQ(response(series({band(ePeaking, c.gain, 120)}))[120], c.centre) << c.gain;

    // 0.01 dB and 1.00 dB share step 0 (Q row 60): the small gain is the
    // large one's curve times 0.01, rounded half up (512 gives 5.12 + 0.5,
    // so 5; 452 gives 5.02, so 5; 279 gives 3.29, so 3; 51 gives 1.01, so 1;
    // 45 gives 0.95, so 0). A column d away from the centre column 120 takes
    // the curve value at index 240 - d, on either side.
    const auto one = response(series({band(ePeaking, 100, 120, 60)}));
    const auto tiny = response(series({band(ePeaking, 1, 120, 60)}));
    const struct {
        int column;
        int one;
        int tiny;
    } columns[] = {{120, 512, 5}, {119, 496, 5}, {121, 496, 5}, {118, 452, 5}, {117, 394, 4}, {116, 334, 3},
                   {115, 279, 3}, {114, 232, 2}, {111, 137, 1}, {109, 100, 1}, {104, 51, 1}, {136, 51, 1},
                   {103, 45, 0}, {137, 45, 0}};
    for (const auto& c : columns) {
        EXPECT_EQ(one[c.column], c.one) << c.column;
        EXPECT_EQ(tiny[c.column], c.tiny) << c.column;
    }

    // A cut is the boost mirrored; bypassed, off and 0 dB bands add nothing.
    const auto boost = response(series({band(ePeaking, 900, 90, 20)}));
    const auto cut = response(series({band(ePeaking, -900, 90, 20)}));
    for (int x = 0; x < 255; ++x)
        EXPECT_EQ(cut[x], -boost[x]) << x;
    T_EQ_BAND bypassed = band(ePeaking, 900, 90);
    bypassed.bypass = 1;
    T_EQ_BAND off = band(ePeaking, 900, 90);
    off.on = 0;
    for (const T_EQ_BAND& silent : {bypassed, off, band(ePeaking, 0, 90)})
        EXPECT_EQ(response(series({silent})), std::vector<std::int32_t>(255, 0));
    // A row beyond the table has no curve.
    Buffer buffer;
    const T_EQ_BAND beyond = band(ePeaking, 900, 90, 89);
    EXPECT_EQ(eqGainPeq(&buffer.b, &beyond, 1), 0);
    EXPECT_EQ(buffer.values, std::vector<std::int32_t>(255, 0));
}

TEST(EqGain, SeriesBandsAddInDecibels)
{
    const auto low = response(series({band(ePeaking, 600, 60)}));
    const auto high = response(series({band(ePeaking, -900, 180, 70)}));
    const auto both = response(series({band(ePeaking, 600, 60), band(ePeaking, -900, 180, 70)}));
    for (int x = 0; x < 255; ++x)
        EXPECT_EQ(both[x], low[x] + high[x]) << x;
}

TEST(EqGain, ShelvesAreQuantisedUpToHalfDecibels)
{
    EXPECT_EQ(response(series({band(eLowShelf, 30, 100)})), response(series({band(eLowShelf, 50, 100)})));
    EXPECT_NE(response(series({band(eLowShelf, 50, 100)})), response(series({band(eLowShelf, 51, 100)})));
    // 18.0 dB is step 35, the last; more takes the last step too.
    const auto top = response(series({band(eLowShelf, 1800, 100)}));
    EXPECT_EQ(top[0], 36 * 256);
    EXPECT_EQ(top, response(series({band(eLowShelf, 1751, 100)})));
    EXPECT_NE(top, response(series({band(eLowShelf, 1750, 100)})));
    EXPECT_EQ(top, response(series({band(eLowShelf, 2400, 100)})));
    // The order chooses the first- or second-order family.
    T_EQ_BAND first = band(eLowShelf, 1200, 100);
    first.order = 0;
    EXPECT_NE(response(series({first})), response(series({band(eLowShelf, 1200, 100)})));
    // A cut shelf mirrors the boost.
    const auto boost = response(series({band(eLowShelf, 900, 100)}));
    const auto cut = response(series({band(eLowShelf, -900, 100)}));
    for (int x = 0; x < 255; ++x)
        EXPECT_EQ(cut[x], -boost[x]) << x;
}

TEST(EqGain, LowPassAndHighShelfMirrorTheirPartners)
{
    const int corner = 127;
    const struct {
        std::uint8_t one;
        std::uint8_t mirrored;
        int gain;
    } pairs[] = {{eHighPass, eLowPass, 0}, {eLowShelf, eHighShelf, 1200}};
    for (const auto& p : pairs) {
        T_EQ_BAND a = band(p.one, p.gain, corner, NS_EqCurves::kPassFilterRow);
        T_EQ_BAND b = band(p.mirrored, p.gain, corner, NS_EqCurves::kPassFilterRow);
        const auto rising = response(series({a}));
        const auto falling = response(series({b}));
        for (int d = 0; d <= 127; ++d)
            EXPECT_EQ(rising[corner + d], falling[corner - d]) << int(p.one) << " " << d;
    }
    // The pass-filter row's corner and far values.
    const auto hpf = response(series({band(eHighPass, 0, corner, NS_EqCurves::kPassFilterRow)}));
    EXPECT_EQ(hpf[corner], -1586);
    EXPECT_EQ(hpf[0], -30719);
    EXPECT_EQ(hpf[254], 0);
}

TEST(EqGain, ColumnsOutsideTheBufferAreNeverWritten)
{
    // A bell below the first index still adds its upper flank, exactly as on
    // a buffer that reaches down to it.
    Buffer wide(201, 0, 200);
    Buffer narrow(101, 100, 200);
    for (std::uint8_t type : {ePeaking, eHighPass, eLowPass, eLowShelf, eHighShelf, eNotch, eBandPassParallel}) {
        const T_EQ_DATASET set = series({band(type, 1200, 80, 60)});
        const auto all = response(set, wide);
        const auto part = response(set, narrow);
        // Symmetric walks reach n - 1 columns from the centre (column -20).
        for (int x = 0; x <= 80; ++x)
            EXPECT_EQ(part[x], all[100 + x]) << int(type) << " " << x;
    }
    // Far outside on either side: nothing written beyond the buffer.
    for (int f : {0, 65535}) {
        Buffer buffer(101, 20000, 20100);
        const auto values = response(series({band(eLowShelf, 1800, f), band(eHighShelf, 1800, f)}), buffer);
        EXPECT_EQ(values.size(), 101u);
    }
}

TEST(EqGain, ParallelGroupsSumLinearDeviations)
{
    T_EQ_DATASET set {};
    set.absolute = 1;
    auto add = [&set](T_EQ_BAND r, std::uint8_t unity) {
        r.group = 0;
        r.unity = unity;
        set.bands[set.count++] = r;
    };
    add(band(eFlat, 0, 0), 1);
    add(band(eBandPassParallel, 600, 120, 40), 0);
    EXPECT_EQ(response(set)[120], 3072); // 1 + (2 - 1) = 2
    add(band(eBandPassParallel, 600, 120, 40), 0);
    EXPECT_EQ(response(set)[120], 4869); // 1 + 2 x (2 - 1) = 3

    // Every member bypassed: the direct path alone, 0 dB.
    for (int i = 1; i < set.count; ++i)
        set.bands[i].bypass = 1;
    EXPECT_EQ(response(set), std::vector<std::int32_t>(255, 0));

    // A sum of exactly 0 (two paths, neither the direct one) is silence.
    T_EQ_DATASET none {};
    none.count = 2;
    none.bands[0] = band(eFlat, 0, 0);
    none.bands[1] = band(eFlat, 0, 0);
    for (std::uint8_t absolute : {0, 1}) {
        none.absolute = absolute;
        EXPECT_EQ(response(none), std::vector<std::int32_t>(255, -65536));
    }

    // A deep cut beyond the linear table: a notch as the only branch.
    T_EQ_DATASET notch {};
    notch.absolute = 1;
    notch.count = 2;
    notch.bands[0] = band(eFlat, 0, 0);
    notch.bands[0].unity = 1;
    notch.bands[1] = band(eNotch, 0, 120, 60);
    const auto deep = response(notch);
    // 1 + (2^-64 - 1): nearly nothing is left at the centre.
    EXPECT_LT(deep[120], -40 * 512);
    EXPECT_EQ(deep[0], 0);
}

TEST(EqGain, GainToLinearTable)
{
    EXPECT_FLOAT_EQ(gainToLinear(0), 1.0f);
    EXPECT_FLOAT_EQ(gainToLinear(600), 2.0f);
    EXPECT_FLOAT_EQ(gainToLinear(1800), 8.0f);
}

TEST(GeqGain, RowsByGain)
{
    const struct {
        int bands;
        int gain;
        int row;
    } cases[] = {{31, 1800, 78}, {31, 1801, 80}, {31, -1801, 80}, {7, 0, 42},  {7, 100, 42},
                 {15, 101, 56},  {15, 350, 56},  {15, 351, 58},   {9, 850, 72}, {31, 1600, 74}};
    for (const auto& c : cases)
        EXPECT_EQ(geqGainRow(c.bands, c.gain), c.row) << c.bands << " " << c.gain;
}

T_GEQ_DATASET geq31()
{
    T_GEQ_DATASET g {};
    g.bandCount = 31;
    for (int i = 0; i < 31; ++i)
        g.bandGain[i] = (i % 5 - 2) * 300;
    g.bandBypass[7] = 1;
    g.hpfFrequency = 20;
    g.lpfFrequency = 230;
    g.notchCount = 2;
    g.notchFrequency[0] = 100;
    g.notchQRow[0] = 80;
    g.notchFrequency[1] = 180;
    g.notchQRow[1] = 100;
    return g;
}

std::vector<std::int32_t> fullGeq(const T_GEQ_DATASET& g)
{
    Buffer buffer(271, 0, 254);
    T_GEQ_DATASET state {};
    EXPECT_EQ(Calc_GEQGain(&buffer.b, &state, &g, 1), 1);
    return buffer.values;
}

TEST(GeqGain, UnchangedInputLeavesTheBuffer)
{
    Buffer buffer(271, 0, 254);
    const T_GEQ_DATASET g = geq31();
    EXPECT_EQ(Calc_GEQGain(&buffer.b, nullptr, &g, 0), 1);
    EXPECT_EQ(buffer.values, fullGeq(g));

    T_GEQ_DATASET state {};
    ASSERT_EQ(Calc_GEQGain(&buffer.b, &state, &g, 1), 1);
    buffer.values[3] += 1; // a mark that a recomputation would remove
    const auto marked = buffer.values;
    EXPECT_EQ(Calc_GEQGain(&buffer.b, &state, &g, 0), 0);
    EXPECT_EQ(buffer.values, marked);

    // Only the extra byte: a change, the buffer as it was.
    T_GEQ_DATASET extra = g;
    extra.extra = 9;
    EXPECT_EQ(Calc_GEQGain(&buffer.b, &state, &extra, 0), 1);
    EXPECT_EQ(buffer.values, marked);
    EXPECT_EQ(state.extra, 9);
}

TEST(GeqGain, IncrementalStepsEqualAFullRecomputation)
{
    Buffer buffer(271, 0, 254);
    T_GEQ_DATASET state {};
    T_GEQ_DATASET g = geq31();
    ASSERT_EQ(Calc_GEQGain(&buffer.b, &state, &g, 1), 1);

    const std::vector<std::pair<const char*, void (*)(T_GEQ_DATASET&)>> steps = {
        {"band gain", [](T_GEQ_DATASET& d) { d.bandGain[4] = 1750; }},
        {"band bypass", [](T_GEQ_DATASET& d) { d.bandBypass[7] = 0; }},
        {"high-pass", [](T_GEQ_DATASET& d) { d.hpfFrequency = 60; }},
        {"low-pass bypass", [](T_GEQ_DATASET& d) { d.lpfBypass = 1; }},
        {"notch moved", [](T_GEQ_DATASET& d) { d.notchFrequency[0] = 120; }},
        // Two notches, then one: the removed notch leaves the buffer.
        {"notch removed", [](T_GEQ_DATASET& d) { d.notchCount = 1; }},
        // And back: it is put in again with its old values.
        {"notch restored", [](T_GEQ_DATASET& d) { d.notchCount = 2; }},
        {"two more notches", [](T_GEQ_DATASET& d) {
             d.notchCount = 4;
             d.notchFrequency[3] = 60;
             d.notchQRow[3] = 112;
         }},
        {"no notches", [](T_GEQ_DATASET& d) { d.notchCount = 0; }},
    };
    for (const auto& [name, change] : steps) {
        change(g);
        EXPECT_EQ(Calc_GEQGain(&buffer.b, &state, &g, 0), 1) << name;
        EXPECT_EQ(buffer.values, fullGeq(g)) << name;
    }

    // Another band count recomputes in full.
    g.bandCount = 15;
    EXPECT_EQ(Calc_GEQGain(&buffer.b, &state, &g, 0), 1);
    EXPECT_EQ(buffer.values, fullGeq(g));
}

} // namespace
