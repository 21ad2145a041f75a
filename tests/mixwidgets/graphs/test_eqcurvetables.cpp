// The generated display curves: table sizes and sharing, the values the
// calculation relies on at the centre and the far end, and curves that end
// where their values have fallen to about one unit.

#include "mixwidgets/graphs/eqcurvetables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <set>

namespace {

using namespace NS_EqCurves;

// The value of a curve at a grid index (symmetric: c0 .. 240; one-sided:
// 0 .. L-1).
int at(const std::int16_t* curve, int index)
{
    return curve[0] == kKindSymmetric ? curve[2 + index - curve[1]] : curve[2 + index];
}

int lastIndex(const std::int16_t* curve) { return curve[0] == kKindSymmetric ? kCentreIndex : curve[1] - 1; }

template <std::size_t N>
int distinct(const std::int16_t* const (&table)[N], std::size_t from = 0, std::size_t to = N)
{
    std::set<const std::int16_t*> curves;
    for (std::size_t i = from; i < to; ++i) {
        if (table[i])
            curves.insert(table[i]);
    }
    return static_cast<int>(curves.size());
}

TEST(EqCurveTables, SizesAndSharedCurves)
{
    EXPECT_EQ(std::size(_peq_table), 2136u);
    EXPECT_EQ(distinct(_peq_table), 1080);
    EXPECT_EQ(std::size(_bpf_parallel_table), 89u);
    EXPECT_EQ(distinct(_bpf_parallel_table), 45);
    EXPECT_EQ(std::size(_notch_table), 113u);
    EXPECT_EQ(distinct(_notch_table), 57);
    EXPECT_EQ(std::size(_hpf_table), 178u);
    EXPECT_EQ(distinct(_hpf_table, 0, 89), 1);
    EXPECT_EQ(distinct(_hpf_table, 89, 178), 45);
    EXPECT_EQ(std::size(_low_shelving_table), 36u);
    EXPECT_EQ(distinct(_low_shelving_table), 36);
    EXPECT_EQ(std::size(_low_shelving2_table), 37u);
    EXPECT_EQ(distinct(_low_shelving2_table), 36);
    EXPECT_EQ(_low_shelving2_table[36], nullptr);

    // Odd rows share the curves of the row before; even rows have their own.
    for (int row = 1; row < kQRows; row += 2) {
        for (int step = 0; step < kPeqGainSteps; ++step)
            EXPECT_EQ(_peq_table[row * 24 + step], _peq_table[(row - 1) * 24 + step]) << row;
        EXPECT_EQ(_bpf_parallel_table[row], _bpf_parallel_table[row - 1]) << row;
        EXPECT_EQ(_hpf_table[89 + row], _hpf_table[89 + row - 1]) << row;
    }
    for (int row = 1; row < kNotchRows; row += 2)
        EXPECT_EQ(_notch_table[row], _notch_table[row - 1]) << row;
}

TEST(EqCurveTables, CentreAndFarValues)
{
    for (int row = 0; row < kQRows; ++row) {
        for (int step = 0; step < kPeqGainSteps; ++step) {
            const std::int16_t* bell = _peq_table[row * 24 + step];
            ASSERT_EQ(bell[0], kKindSymmetric);
            EXPECT_EQ(at(bell, 240), (step + 1) * 512) << row << " " << step;
        }
        EXPECT_EQ(at(_bpf_parallel_table[row], 240), 512) << row;
        const std::int16_t* pass = _hpf_table[89 + row];
        ASSERT_EQ(pass[0], kKindOneSided);
        EXPECT_EQ(at(pass, 0), -30719) << row;
    }
    for (int row = 0; row < kNotchRows; ++row)
        EXPECT_EQ(at(_notch_table[row], 240), -32768) << row;
    EXPECT_EQ(at(_hpf_table[0], 0), -32768);
    // The pass-filter row: Q 0.70, so the corner lies 3.1 dB down.
    EXPECT_EQ(at(_hpf_table[89 + kPassFilterRow], 240), -1586);
    // The Q-independent high-pass is a Butterworth: 3.0 dB down at the corner.
    EXPECT_EQ(at(_hpf_table[0], 240), -1541);

    for (int step = 0; step < kShelfGainSteps; ++step) {
        for (const std::int16_t* shelf : {_low_shelving_table[step], _low_shelving2_table[step]}) {
            ASSERT_EQ(shelf[0], kKindOneSided);
            EXPECT_EQ(at(shelf, 0), (step + 1) * 256) << step;
            // Half the shelf's gain at the corner.
            EXPECT_NEAR(at(shelf, 240), (step + 1) * 128, 1) << step;
        }
    }
}

TEST(EqCurveTables, CurvesEndAtAboutOneUnitAndNarrowWithQ)
{
    auto checkEnd = [](const std::int16_t* curve, const char* what, int entry) {
        const int endIndex = curve[0] == kKindSymmetric ? curve[1] : lastIndex(curve);
        const int end = std::abs(at(curve, endIndex));
        // A curve cut at the edge of the grid may still be above one unit.
        if (curve[0] == kKindSymmetric && curve[1] == 0)
            EXPECT_GE(end, 1) << what << " " << entry;
        else
            EXPECT_TRUE(end >= 1 && end <= 2) << what << " " << entry << ": ends at " << end;
    };
    for (int i = 0; i < 2136; ++i)
        checkEnd(_peq_table[i], "peaking", i);
    for (int i = 0; i < 89; ++i)
        checkEnd(_bpf_parallel_table[i], "band-pass", i);
    for (int i = 0; i < 113; ++i)
        checkEnd(_notch_table[i], "notch", i);
    for (int i = 0; i < 178; ++i)
        checkEnd(_hpf_table[i], "high-pass", i);
    for (int i = 0; i < 36; ++i) {
        checkEnd(_low_shelving_table[i], "shelf", i);
        checkEnd(_low_shelving2_table[i], "shelf 2", i);
    }
    // Higher rows are higher Q: every bell is at most as wide as the one a
    // row below, and the widest and narrowest rows differ.
    for (int step = 0; step < kPeqGainSteps; ++step) {
        for (int row = 2; row < kQRows; row += 2)
            EXPECT_GE(_peq_table[row * 24 + step][1], _peq_table[(row - 2) * 24 + step][1]) << row << " " << step;
        EXPECT_LT(_peq_table[step][1], _peq_table[88 * 24 + step][1]);
    }
    for (int row = 2; row < kNotchRows; row += 2)
        EXPECT_GE(_notch_table[row][1], _notch_table[row - 2][1]) << row;
}

TEST(EqCurveTables, BellsFallAwayFromTheCentreAndPassFiltersRiseToUnity)
{
    const std::int16_t* bell = _peq_table[40 * 24 + 11]; // Q 1.0, 12 dB
    for (int i = bell[1]; i < 240; ++i)
        EXPECT_LE(at(bell, i), at(bell, i + 1)) << i;
    // One octave from a Q 1.0 bell of 12 dB: the analogue bell's 3.96 dB.
    EXPECT_NEAR(at(bell, 240 - 24) / 512.0, 3.96, 0.01);
    // The Butterworth high-pass: -12 dB an octave below the corner (-12.3),
    // -0.26 dB an octave above.
    EXPECT_NEAR(at(_hpf_table[0], 240 - 24) / 512.0, -12.30, 0.01);
    EXPECT_NEAR(at(_hpf_table[0], 240 + 24) / 512.0, -0.26, 0.01);
}

} // namespace
