// Surround panning: the geometry of the pattern links, and the panner rules
// through the memory's write path.
#include "relatedfixture.h"

#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_surround.h"

#include <gtest/gtest.h>

using namespace reltest;
using namespace relid;

namespace {

// Builds a panner at the given position with the given pattern; the aggregate's order, as the
// tests use it, is direction, pattern, x, y, width, depth and then two offsets, here width and
// depth 63 and offsets 0, with direction 6 by default.
SurrParams panner(std::int8_t pattern, std::int8_t x, std::int8_t y, std::int8_t direction = 6)
{
    return SurrParams{direction, pattern, x, y, 63, 63, 0, 0};
}

// With the source at (30,10), patterns 0 to 5 ignore the channel's parity: 0 copies, 1 negates y,
// 2 negates x, 3 swaps to (10,30), 4 swaps and negates both, 5 negates both. Patterns 6 and 7 turn
// the other way on an odd channel: pattern 6 gives (10,-30) for channel 4 but (-10,30) for channel
// 5, and pattern 7 the reverse.
TEST(SurroundGeometry, PositionsByPatternAndParity)
{
    struct Case {
        std::int8_t pattern;
        unsigned long channel;
        std::int8_t x, y;
    };
    // Source X 30, Y 10.
    const Case cases[] = {
        {0, 4, 30, 10},  {1, 4, 30, -10},  {2, 4, -30, 10}, {3, 4, 10, 30},  {4, 4, -10, -30},
        {5, 4, -30, -10}, {6, 4, 10, -30}, {6, 5, -10, 30}, {7, 4, -10, 30}, {7, 5, 10, -30},
    };
    for (const Case& c : cases) {
        // The target starts at (1,2), a position no case maps to, so a case that left it alone
        // would fail.
        SurrParams target = panner(0, 1, 2);
        SurroudXYSet(c.channel, panner(c.pattern, 30, 10), &target);
        EXPECT_EQ(target.x, c.x) << "pattern " << int(c.pattern) << " channel " << c.channel;
        EXPECT_EQ(target.y, c.y) << "pattern " << int(c.pattern) << " channel " << c.channel;
    }
    SurrParams untouched = panner(0, 1, 2);
    SurroudXYSet(4, panner(8, 30, 10), &untouched);
    EXPECT_EQ(untouched.x, 1) << "a pattern above 7 leaves the target";
    // Negating the largest x, 63, under pattern 2 gives -63, which still fits the int8_t field.
    EXPECT_EQ(-63, [] {
        SurrParams t{};
        SurroudXYSet(0, panner(2, 63, 0), &t);
        return int(t.x);
    }());
}

// Mapping with a channel and then with its partner (channel ^ 1) must give back the source; for
// pattern 6 the source (25,-40) on channel 4 goes to (-40,-25), and channel 5's inverse turns it
// back to (25,-40).
TEST(SurroundGeometry, EveryPatternMapsBackToTheChannelItself)
{
    for (std::int8_t pattern = 0; pattern < 8; ++pattern) {
        for (unsigned long channel : {4ul, 5ul}) {
            // Every field holds a distinct value and the signs differ, so any swapped or wrongly
            // negated field shows.
            SurrParams source{3, pattern, 25, -40, -20, 50, 7, -9};
            SurrParams partner = source;
            SurroudXYSet(channel, source, &partner);
            SurroudWDOffsetXYSet(channel, source, &partner);
            // The return trip starts from a copy of the partner, so fields the functions do not
            // write still hold the source's values.
            SurrParams back = partner;
            SurroudXYSet(channel ^ 1, partner, &back);
            SurroudWDOffsetXYSet(channel ^ 1, partner, &back);
            EXPECT_EQ(back.x, source.x) << "pattern " << int(pattern) << " channel " << channel;
            EXPECT_EQ(back.y, source.y) << "pattern " << int(pattern) << " channel " << channel;
            EXPECT_EQ(back.offsetX, source.offsetX) << "pattern " << int(pattern);
            EXPECT_EQ(back.offsetY, source.offsetY) << "pattern " << int(pattern);
            EXPECT_EQ(back.width, source.width) << "pattern " << int(pattern);
            EXPECT_EQ(back.depth, source.depth) << "pattern " << int(pattern);
        }
    }
}

TEST(SurroundGeometry, WidthDepthAndDirection)
{
    SurrParams target{};
    // Pattern 3 swaps: the source's width 20 and depth 50 arrive as width 50 and depth 20.
    SurroudWDOffsetXYSet(4, SurrParams{6, 3, 0, 0, 20, 50, 0, 0}, &target);
    EXPECT_EQ(target.width, 50) << "pattern 3 swaps width and depth";
    EXPECT_EQ(target.depth, 20);
    SurroudWDOffsetXYSet(4, SurrParams{5, 2, 0, 0, -63, 63, 0, 0}, &target);
    EXPECT_EQ(target.width, 63) << "negated: the direction is 5";
    SurroudWDOffsetXYSet(4, SurrParams{4, 2, 0, 0, -63, 63, 0, 0}, &target);
    EXPECT_EQ(target.width, -63) << "not negated for direction 4";

    // Pattern 1 turns direction 2 into 3 and pattern 3 turns 4 into 5; direction 6 comes out as 6
    // under every pattern from 0 to 7.
    SurroudDirectionSet(SurrParams{2, 1, 0, 0, 0, 0, 0, 0}, &target);
    EXPECT_EQ(target.direction, 3);
    SurroudDirectionSet(SurrParams{4, 3, 0, 0, 0, 0, 0, 0}, &target);
    EXPECT_EQ(target.direction, 5);
    for (std::int8_t pattern = 0; pattern < 8; ++pattern) {
        SurroudDirectionSet(SurrParams{6, pattern, 0, 0, 0, 0, 0, 0}, &target);
        EXPECT_EQ(target.direction, 6) << "pattern " << int(pattern);
    }
}

// Each test gets its own fresh Memory from the fixture; SetUp stops the test if it is not usable.
class SurroundRules : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m.ok()); }
    // Links a stereo pair by putting the link switch and pattern on both c and c ^ 1, without the
    // write rules running.
    void link(std::uint32_t c, std::int32_t pattern)
    {
        for (std::uint32_t ch : {c, c ^ 1}) {
            m.put(kInputSurround, ch, kSurroundLink, 1);
            m.put(kInputSurround, ch, kSurroundPattLink, pattern);
        }
    }
    std::int32_t s(std::uint32_t c, std::uint32_t p) { return m.get(kInputSurround, c, p); }
    Memory m;
};

// Each case links 4 and 5 with a pattern, moves one of them to (30,10), and expects the partner at
// the position that the geometry gives for the moved channel's parity: moving 5 under pattern 6
// gives (-10,30), as for channel 5 in the geometry table.
TEST_F(SurroundRules, ALinkedPartnerFollowsThePositionByItsPattern)
{
    struct Case {
        std::int32_t pattern;
        std::uint32_t moved;
        std::int32_t x, y;
    };
    const Case cases[] = {{2, 4, -30, 10}, {6, 4, 10, -30}, {6, 5, -10, 30}};
    for (const Case& c : cases) {
        link(4, c.pattern);
        for (std::uint32_t ch : {4u, 5u}) {
            // Both positions go back to 0 before each case, so the partner's result comes only
            // from this case's writes; the pattern is relinked over the previous one.
            m.put(kInputSurround, ch, kSurroundX, 0);
            m.put(kInputSurround, ch, kSurroundY, 0);
        }
        // X is written before Y, so the partner is mapped twice; only the mapping of the full
        // (30,10) is checked.
        ASSERT_EQ(m.write(kInputSurround, c.moved, kSurroundX, 30), 0);
        ASSERT_EQ(m.write(kInputSurround, c.moved, kSurroundY, 10), 0);
        EXPECT_EQ(s(c.moved ^ 1, kSurroundX), c.x) << "pattern " << c.pattern << " moving " << c.moved;
        EXPECT_EQ(s(c.moved ^ 1, kSurroundY), c.y) << "pattern " << c.pattern << " moving " << c.moved;
        EXPECT_EQ(s(c.moved, kSurroundX), 30);
    }
    // Unlinked neighbours do not move.
    ASSERT_EQ(m.write(kInputSurround, 20, kSurroundX, 30), 0);
    EXPECT_EQ(s(21, kSurroundX), 0);
}

TEST_F(SurroundRules, LinkingGivesThePartnerTheMappedPanner)
{
    // Only channel 8 holds the pattern and panner before the link; turning its link on fills in 9:
    // pattern 5 negates both, so (12,-20) becomes (-12,20), and direction 2 is kept.
    m.put(kInputSurround, 8, kSurroundPattLink, 5);
    m.put(kInputSurround, 8, kSurroundX, 12);
    m.put(kInputSurround, 8, kSurroundY, -20);
    m.put(kInputSurround, 8, kSurroundDirection, 2);
    ASSERT_EQ(m.write(kInputSurround, 8, kSurroundLink, 1), 0);
    EXPECT_EQ(s(9, kSurroundLink), 1);
    EXPECT_EQ(s(9, kSurroundX), -12);
    EXPECT_EQ(s(9, kSurroundY), 20);
    EXPECT_EQ(s(9, kSurroundDirection), 2);
    // Turning channel 8's link off clears channel 9's as well.
    ASSERT_EQ(m.write(kInputSurround, 8, kSurroundLink, 0), 0);
    EXPECT_EQ(s(9, kSurroundLink), 0);
}

TEST_F(SurroundRules, ADirectionResetsTheShapeAndTheLinkedPartnerFollows)
{
    link(4, 2);
    m.put(kInputSurround, 4, kSurroundOffsetX, 9);
    m.put(kInputSurround, 5, kSurroundX, 17);
    // Direction 5 resets channel 4's width to -63, depth to 63 and offset to 0; the partner takes
    // the same direction and its reset shape mapped by pattern 2, where width comes out negated as
    // 63, while its position stays at 17.
    ASSERT_EQ(m.write(kInputSurround, 4, kSurroundDirection, 5), 0);
    EXPECT_EQ(s(4, kSurroundWidth), -63);
    EXPECT_EQ(s(4, kSurroundDepth), 63);
    EXPECT_EQ(s(4, kSurroundOffsetX), 0);
    EXPECT_EQ(s(5, kSurroundDirection), 5);
    EXPECT_EQ(s(5, kSurroundWidth), 63);
    EXPECT_EQ(s(5, kSurroundDepth), 63);
    EXPECT_EQ(s(5, kSurroundOffsetX), 0);
    EXPECT_EQ(s(5, kSurroundX), 17) << "the partner's position stays";
}

TEST_F(SurroundRules, TheLFESendNeedsASurroundModeWithAnLFEBus)
{
    m.put(kInputPair, 6, kPair, 1);
    m.put(kSceneSurroundMode, 0, kSurroundMode, 1);
    // In surround mode 1 the LFE send is refused with kSameParam and stays 0; in mode 2 it is
    // stored and copied to channel 7, the partner of paired channel 6.
    EXPECT_EQ(m.write(kInputSurround, 6, kSurroundLFE, 500), MemResult::kSameParam);
    EXPECT_EQ(s(6, kSurroundLFE), 0);
    m.put(kSceneSurroundMode, 0, kSurroundMode, 2);
    EXPECT_EQ(m.write(kInputSurround, 6, kSurroundLFE, 500), 0);
    EXPECT_EQ(s(6, kSurroundLFE), 500);
    EXPECT_EQ(s(7, kSurroundLFE), 500) << "copied to the stereo partner";
}

TEST_F(SurroundRules, LinkedDivergencesMoveTogether)
{
    m.put(kInputPair, 10, kPair, 1);
    ASSERT_EQ(m.write(kInputSurround, 10, kSurroundDiv, 70), 0);
    // Before the link the rear divergence keeps 100, the value a fresh memory holds, though the
    // front divergence is now 70.
    EXPECT_EQ(s(10, kSurroundDivRear), 100) << "not linked yet";
    // Turning the link on copies the front 70 into the rear and carries link and rear to channel
    // 11, the paired partner.
    ASSERT_EQ(m.write(kInputSurround, 10, kSurroundDivLink, 1), 0);
    EXPECT_EQ(s(10, kSurroundDivRear), 70);
    EXPECT_EQ(s(11, kSurroundDivLink), 1);
    EXPECT_EQ(s(11, kSurroundDivRear), 70);
    // Once linked, one write of 40 moves front and rear on both channels.
    ASSERT_EQ(m.write(kInputSurround, 10, kSurroundDiv, 40), 0);
    for (std::uint32_t c : {10u, 11u}) {
        EXPECT_EQ(s(c, kSurroundDiv), 40) << c;
        EXPECT_EQ(s(c, kSurroundDivRear), 40) << c;
    }
}

TEST_F(SurroundRules, TheSelectedChannelsPanFollowsItsX)
{
    struct Case {
        const char* what;
        std::int32_t mode;
        std::int32_t selected;
        std::int32_t pan;
    };
    // The pan follows X only with surround mode not 0, the written channel selected and the pan
    // link key on; each case changes one condition and expects the pan to stay 0 when it fails.
    const Case cases[] = {{"selected, surround mode 2", 2, 3, 20},
                          {"surround mode 0", 0, 3, 0},
                          {"another channel selected", 2, 7, 0}};
    for (const Case& c : cases) {
        // A fresh memory per case keeps one case's pan from showing in the next.
        Memory fresh;
        ASSERT_TRUE(fresh.ok());
        fresh.put(kSceneSurroundMode, 0, kSurroundMode, c.mode);
        fresh.put(kBackupKeySelect, 0, kKeySelectSelCh, c.selected);
        fresh.put(kBackupKeySelect, 0, kKeySelectPanLink, 1);
        ASSERT_EQ(fresh.write(kInputSurround, 3, kSurroundX, 20), 0) << c.what;
        EXPECT_EQ(fresh.get(kInputPan, 3, kChannelPan), c.pan) << c.what;
        // The channel pan also reaches kBackupInputPan, showing that the pan was set through its
        // own write rules.
        EXPECT_EQ(fresh.get(kBackupInputPan, 3, kChannelPan), c.pan) << c.what << ": through the pan's own rules";
    }
}

} // namespace
