// Output isolation: isolated outputs keep their settings during library recalls.
#include "builtinmemory.h"

#include "mixcore/memory/routing/outputisolation.h"

#include <gtest/gtest.h>

using namespace exctest;

namespace {

constexpr std::uint32_t kMixIso = 275, kMatrixIso = 276, kStereoIso = 277;

// Isolation master on, every output released; isolate() picks outputs.
class Isolation : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.set(274, 0, 0, 1);
        for (auto [element, channels] : {std::pair{kMixIso, 24u}, {kMatrixIso, 8u}, {kStereoIso, 4u}})
            for (std::uint32_t c = 0; c < channels; ++c)
                m.set(element, c, 0, 0);
    }
    void isolate(std::uint32_t element, std::uint32_t channel, std::int32_t mode)
    {
        m.set(element, channel, 0, 1);
        m.set(element, channel, 1, mode);
    }
    BuiltInMemory m;
};

TEST_F(Isolation, ByCategoryOnlyDuringARecall)
{
    isolate(kMixIso, 2, 0x008);
    EXPECT_EQ(m.run(62, 2, 0, 500).code, 0); // direct edits pass
    m.recall(0, true);
    EXPECT_EQ(m.write(62, 2, 0, 500), -18);
    EXPECT_EQ(m.run(58, 2, 2, 10).code, -18); // fade time: same category
    EXPECT_EQ(m.run(67, 2, 9, 10).code, 0);   // EQ is not isolated
    EXPECT_EQ(m.run(62, 3, 0, 500).code, 0);  // the next mix is not
    isolate(kMixIso, 2, 0x001);               // the whole output
    for (auto [element, parameter] : {std::pair{67u, 9u}, {65u, 3u}, {68u, 2u}, {60u, 0u}, {59u, 0u}, {73u, 1u}})
        EXPECT_EQ(m.run(element, 2, parameter, 1).code, -18) << element;
    m.recall(0, false);
    EXPECT_EQ(m.write(62, 2, 0, 500), 0);
    EXPECT_EQ(m.get(62, 2, 0), 500);
}

TEST_F(Isolation, PatchLibraryRecallsCountAndTheMasterSwitchDecides)
{
    isolate(kMatrixIso, 5, 0x004);
    m.recall(2, true);
    EXPECT_EQ(m.run(84, 5, 0, 1).code, -18);
    m.set(274, 0, 0, 0);
    EXPECT_EQ(m.run(84, 5, 0, 1).code, 0);
}

TEST_F(Isolation, OutputsNamedByOtherElements)
{
    m.recall(0, true);
    struct Case {
        std::uint32_t isoElement, isoChannel;
        std::int32_t mode;
        std::uint32_t element, channel, parameter;
        std::int32_t value;
    };
    static constexpr Case kLocked[] = {
        {kMixIso, 3, 0x001, 28, 2, 0, 1},        // kMixPair: both mixes of the pair
        {kMixIso, 3, 0x040, 55, 0, 1, 10},       // send pan to mixes 3/4
        {kMixIso, 2, 0x040, 54, 0, 9, 0},        // kMix3On
        {kMixIso, 2, 0x040, 54, 0, 11, 100},     // kMix3Level
        {kStereoIso, 0, 0x020, 102, 0, 0, 1},    // stereo 1's send to the matrices
        {kStereoIso, 2, 0x001, 24, 0, 0, 1},     // centre bus control is stereo output 3
        {kMatrixIso, 1, 0x200, 133, 25, 0, 3},   // insert return of matrix 2
        {kMixIso, 7, 0x008, 334, 7, 0, 100},     // backup fader of mix 8
        {kStereoIso, 0, 0x001, 94, 0, 0, 10},    // balance
        {kStereoIso, 1, 0x002, 99, 1, 0, 2},     // EQ link
        {kMixIso, 9, 0x004, 63, 9, 0, 1},        // compressor pair
        {kMatrixIso, 0, 0x080, 79, 0, 0, 0},     // channel on
        {kMixIso, 1, 0x001, 75, 1, 0, 0x40},     // DCA
    };
    for (const Case& c : kLocked) {
        SetUp();
        m.recall(0, true);
        isolate(c.isoElement, c.isoChannel, c.mode);
        EXPECT_EQ(m.run(c.element, c.channel, c.parameter, c.value).code, -18) << "element " << c.element;
    }
}

TEST_F(Isolation, UnitsInsertedIntoIsolatedOutputs)
{
    m.set(138, 3, 0, 61);  // GEQ unit 3 on the insert of mix 5
    m.set(137, 1, 1, 106); // effect unit 1, second input: insert of matrix 2
    m.recall(1, true);
    isolate(kMixIso, 4, 0x200);
    isolate(kMatrixIso, 1, 0x200);
    EXPECT_EQ(m.run(115, 3, 10, 20).code, -18);
    EXPECT_EQ(m.run(116, 3, 1, 1).code, -18);
    EXPECT_EQ(m.run(114, 3, 0, 1).code, -18);
    EXPECT_EQ(m.run(118, 1, 9, 10).code, -18);
    EXPECT_EQ(m.run(115, 2, 10, 20).code, 0);
    EXPECT_EQ(m.run(118, 0, 9, 10).code, 0);
}

TEST_F(Isolation, ActiveEffectsFollowTheIsolatedUnits)
{
    m.recall(0, true);
    EXPECT_EQ(m.run(117, 0, 0, 3).code, 0);
    m.set(138, 17, 0, 57); // GEQ unit 17 on the insert of mix 1
    isolate(kMixIso, 0, 0x200);
    EXPECT_EQ(m.run(117, 0, 0, 3).code, -18); // at most 19 - 17 = 2
    EXPECT_EQ(m.run(117, 0, 0, 2).code, 0);
    m.set(137, 1, 0, 81); // effect unit 1 on the insert of mix 1
    EXPECT_EQ(m.run(117, 0, 0, 1).code, -18); // at least 2
    EXPECT_EQ(m.run(117, 0, 0, 2).code, 0);
}

TEST_F(Isolation, InsertReturnsOfIsolatedOutputs)
{
    m.recall(0, true);
    isolate(kMixIso, 4, 0x200);
    EXPECT_EQ(m.run(133, 4, 0, 3).code, -18);
    // A GEQ return shared with an isolated output's insert.
    m.set(133, 4, 0, 140);
    EXPECT_EQ(m.run(133, 10, 0, 140).code, -18);
    EXPECT_EQ(m.run(133, 10, 0, 141).code, 0);
}

TEST_F(Isolation, PatchSourcesOfIsolatedOutputs)
{
    m.recall(0, true);
    isolate(kMixIso, 4, 0x100);
    // Slot output 1 fed by mix 5's direct output keeps it.
    m.set(136, 0, 0, 5);
    EXPECT_EQ(m.run(136, 0, 0, 6).code, -18);
    EXPECT_EQ(m.run(128, 0, 0, 40).code, -18);
    // A new destination of the isolated output gets no source instead.
    const Outcome out = m.run(136, 0, 1, 5);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.rec.value, 0);
}

// A GEQ fed from an input channel is not fed by any output: its source may
// change whatever the outputs of the same number are.
TEST_F(Isolation, InputSideSourcesNameNoOutput)
{
    m.recall(0, true);
    isolate(kMixIso, 4, 0x101);
    isolate(kMatrixIso, 0, 0x101);
    m.set(130, 0, 0, 5);
    EXPECT_EQ(m.run(130, 0, 0, 10).code, 0);
    m.set(129, 2, 0, 25); // effect input from input channel 1
    EXPECT_EQ(m.run(129, 2, 0, 30).code, 0);
    // An output insert feeding the GEQ is tested.
    m.set(130, 1, 0, 0);
    m.set(138, 1, 0, 61); // insert of mix 5
    isolate(kMixIso, 4, 0x200);
    EXPECT_EQ(m.run(130, 1, 0, 10).code, -18);
}

} // namespace
