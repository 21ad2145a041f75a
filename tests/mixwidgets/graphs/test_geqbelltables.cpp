// The generated bells of the graphic-EQ graph: the layout the graph walks,
// the centre values, the first stored index of the narrowest and the widest
// 1 dB bell, and bells that rise towards the centre and narrow from set 7 to
// set 0.

#include "mixwidgets/graphs/geqbelltables.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>

namespace {

using namespace NS_GeqBells;

const std::int16_t* bell(int set, int step) { return _geq_bell_table[set * kGainSteps + step]; }

TEST(GeqBellTable, LayoutAndCentres)
{
    ASSERT_EQ(std::size(_geq_bell_table), 192u);
    std::set<const std::int16_t*> distinct(std::begin(_geq_bell_table), std::end(_geq_bell_table));
    EXPECT_EQ(distinct.size(), 192u);
    for (int set = 0; set < kSets; ++set) {
        for (int step = 0; step < kGainSteps; ++step) {
            SCOPED_TRACE(testing::Message() << "set " << set << " step " << step);
            const std::int16_t* b = bell(set, step);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b[0], 0);
            const int c0 = b[1];
            ASSERT_GT(c0, 0);
            ASSERT_LT(c0, kCentreIndex);
            const int n = kCentreIndex + 1 - c0;
            // Index 270 holds (step + 1) dB; the values fall to 1 at c0.
            EXPECT_EQ(b[2 + n - 1], (step + 1) * 512);
            EXPECT_EQ(b[2], 1);
            for (int i = 1; i < n; ++i)
                EXPECT_GE(b[2 + i], b[2 + i - 1]) << "index " << c0 + i;
        }
    }
}

TEST(GeqBellTable, NarrowestAndWidestSets)
{
    // The 1 dB bells of set 0 and set 7.
    EXPECT_EQ(bell(0, 0)[1], 220);
    EXPECT_EQ(bell(7, 0)[1], 191);
    // Every step: a higher set is wider (starts earlier or at the same index),
    // and a larger bell of one set reaches further.
    for (int step = 0; step < kGainSteps; ++step) {
        for (int set = 1; set < kSets; ++set)
            EXPECT_LE(bell(set, step)[1], bell(set - 1, step)[1]) << set << " " << step;
    }
    for (int set = 0; set < kSets; ++set) {
        for (int step = 1; step < kGainSteps; ++step)
            EXPECT_LE(bell(set, step)[1], bell(set, step - 1)[1]) << set << " " << step;
    }
}

} // namespace
