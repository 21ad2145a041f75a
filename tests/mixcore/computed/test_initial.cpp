// The initial procedures on the built-in memory: backups, counters and the
// heard on states.
#include "builtinmemory.h"

#include "mixcore/memory/procs/factory_procs.h"

#include <gtest/gtest.h>

#include <vector>

using namespace computedtest;

namespace {

struct Initial : ::testing::Test {
    void SetUp() override { ASSERT_EQ(m.built, 0); }
    std::int32_t get(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter = 0) const
    {
        return m.e(element)->GetIndParam(channel, parameter);
    }
    // Every channel of an element's parameter to one value.
    void setAll(std::uint32_t element, std::uint32_t parameter, std::int32_t value) const
    {
        for (std::uint32_t c = 0; c < m.e(element)->GetChannels(); ++c)
            m.set(element, c, parameter, value);
    }
    std::vector<std::int32_t> column(std::uint32_t element, std::uint32_t parameter) const
    {
        std::vector<std::int32_t> values;
        for (std::uint32_t c = 0; c < m.e(element)->GetChannels(); ++c)
            values.push_back(m.raw(element, c, parameter));
        return values;
    }
    BuiltInMemory m;
};

TEST_F(Initial, IsolationCounters)
{
    for (std::uint32_t e : {275u, 276u, 277u}) {
        setAll(e, 0, 0);
        setAll(e, 1, 0);
    }
    IsolateInitialProc(m.elements());
    EXPECT_EQ(column(349, 0), std::vector<std::int32_t>(11, 0));

    m.set(275, 2, 0, 1);     // mix 3 isolated
    m.set(275, 2, 1, 0x009); // in mode bits 0 and 3
    m.e(349)->ResetAllParamDirty(0x1FFF);
    IsolateInitialProc(m.elements());
    EXPECT_EQ(column(349, 0), (std::vector<std::int32_t>{1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    // Power-on values go to the editors, not to the console.
    EXPECT_TRUE(m.e(349)->GetIndParamDirty(0, 0, 0x02, false));
    EXPECT_FALSE(m.e(349)->GetIndParamDirty(0, 0, 0x20, false));
}

TEST_F(Initial, RecallSafeAndSelectiveRecallCounters)
{
    for (std::uint32_t e : {250u, 251u, 252u, 253u, 254u, 6u, 7u, 8u, 9u}) {
        setAll(e, 0, 0);
        if (e != 250)
            setAll(e, 1, 0);
    }
    // Input 3 safe with mode bits 8 and 9; input 4 with bits 0 and 7; head amp 5 safe.
    m.set(251, 3, 0, 1);
    m.set(251, 3, 1, 0x300);
    m.set(251, 4, 1, 0x081);
    m.set(250, 5, 0, 1);
    // Mix 1 safe with mode bits 1 and 7; stereo 2 with bit 0.
    m.set(252, 1, 0, 1);
    m.set(252, 1, 1, 0x82);
    m.set(254, 2, 1, 0x01);
    RecallSafeInitialProc(m.elements());
    EXPECT_EQ(column(348, 0), (std::vector<std::int32_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(column(348, 1), (std::vector<std::int32_t>{1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}));

    // The scene's selective recall counts the same way, without head amps.
    m.set(6, 3, 0, 1);
    m.set(6, 3, 1, 0x300);
    m.set(9, 0, 1, 0x04);
    SelectiveRecallInitialProc(m.elements());
    EXPECT_EQ(column(347, 0), (std::vector<std::int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(column(347, 1), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Initial, PatchSourcesAreCountedPerSource)
{
    m.set(125, 0, 0, 5);
    m.set(125, 1, 0, 5);
    m.set(126, 9, 0, 5);
    m.set(134, 2, 0, 166);
    PatchAssignInInitialProc(m.elements());
    EXPECT_EQ(get(343, 5), 3);
    EXPECT_EQ(get(343, 166), 1);
    EXPECT_EQ(get(343, 6), 0);

    // Output sources pass the converters of their numbering first.
    m.set(137, 0, 0, 25); // effect source 25 counts as 93
    m.set(137, 1, 1, 24); // 24 stays 24
    m.set(138, 4, 0, 57); // GEQ source 57 counts as 149
    m.set(127, 0, 0, 24);
    PatchAssignOutInitialProc(m.elements());
    EXPECT_EQ(get(344, 93), 1);
    EXPECT_EQ(get(344, 24), 2);
    EXPECT_EQ(get(344, 149), 1);
    EXPECT_EQ(get(344, 57), 0);
    // 276 unpatched values share source 0: the count stops at what the counter holds.
    EXPECT_EQ(get(344, 0), 255);
}

TEST_F(Initial, BackupsStartEqualToTheScene)
{
    m.set(39, 5, 0, 600);
    m.set(62, 2, 0, 610);
    m.set(38, 7, 0, 2);
    m.set(38, 7, 1, -20);
    m.e(333)->ResetAllParamDirty(0x1FFF);
    InputFaderInitialProc(m.elements());
    MixFaderInitialProc(m.elements());
    InputPanInitialProc(m.elements());
    EXPECT_EQ(m.raw(333, 5, 0), 600);
    EXPECT_EQ(m.raw(334, 2, 0), 610);
    EXPECT_EQ(m.raw(338, 7, 0), 2);
    EXPECT_EQ(m.raw(338, 7, 1), -20);
    EXPECT_TRUE(m.e(333)->GetIndParamDirty(5, 0, 0x02, false));
    EXPECT_FALSE(m.e(333)->GetIndParamDirty(5, 0, 0x20, false));
}

TEST_F(Initial, HeardOnStates)
{
    setAll(37, 0, 1);
    setAll(51, 0, 0);
    setAll(225, 0, 0);
    m.set(37, 3, 0, 0);   // input 4 off
    m.set(51, 4, 0, 0x04); // input 5 in mute group 3
    m.set(27, 2, 0, 1);   // mute group 3 muted
    m.set(51, 6, 0, 0x04); // input 7 in mute group 3 but mute safe
    m.set(225, 6, 0, 1);
    m.set(206, 0, 1, 0);  // solo off
    ActiveInputOnInitialProc(m.elements());
    EXPECT_EQ(m.raw(339, 2, 0), 1);
    EXPECT_EQ(m.raw(339, 3, 0), 0);
    EXPECT_EQ(m.raw(339, 4, 0), 0);
    EXPECT_EQ(m.raw(339, 6, 0), 1);

    // Solo with an input cue: only cued inputs are heard, outputs stay heard.
    m.set(206, 0, 1, 1);
    m.set(206, 0, 4, 2);
    m.set(319, 0, 1, 0);
    setAll(202, 0, 0);
    setAll(207, 0, 0);
    m.set(207, 8, 0, 1);
    m.set(202, 9, 0, 1); // solo safe
    ActiveInputOnInitialProc(m.elements());
    EXPECT_EQ(m.raw(339, 2, 0), 0);
    EXPECT_EQ(m.raw(339, 8, 0), 1);
    EXPECT_EQ(m.raw(339, 9, 0), 1);
    setAll(60, 0, 1);
    ActiveMixOnInitialProc(m.elements());
    EXPECT_EQ(m.raw(340, 0, 0), 1);
}

TEST_F(Initial, KeySelectIndicatorsAndEventList)
{
    m.set(287, 0, 41, 0);
    m.set(287, 0, 40, 7);
    BackupKeySelectInitialProc(m.elements());
    EXPECT_EQ(m.raw(287, 0, 40), 0);
    m.set(287, 0, 41, 1);
    m.set(287, 0, 40, 7);
    BackupKeySelectInitialProc(m.elements());
    EXPECT_EQ(m.raw(287, 0, 40), 7);

    setAll(32, 0, 0);
    setAll(57, 0, 0);
    m.set(32, 11, 0, 1);
    m.set(350, 4, 0, 1);
    IndicatorInitialProc(m.elements());
    EXPECT_EQ(column(350, 0), (std::vector<std::int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    m.set(243, 0, 4, 3);
    m.set(243, 0, 2, 1000);
    TCEventInitialProc(m.elements());
    EXPECT_EQ(m.raw(243, 0, 2), 0);
    m.set(243, 0, 4, 0);
    m.set(243, 0, 2, 1000);
    TCEventInitialProc(m.elements());
    EXPECT_EQ(m.raw(243, 0, 2), 1000);
}

TEST_F(Initial, LibraryStatusAfterStart)
{
    m.set(302, 4, 1, 17);
    BackupLibraryInitialProc(m.elements());
    EXPECT_EQ(m.raw(302, 4, 0), 17);

    LibraryTitleInitialProc(m.elements());
    for (std::uint32_t p = 0; p < 4; ++p)
        EXPECT_EQ(nameOf(m.raw(291, 20, p)), "    ");

    LibraryVersionInitialProc(m.elements());
    for (std::uint32_t n = 0; n < m.memory->GetLibraryCount(); ++n)
        EXPECT_EQ(m.raw(292, n, 0), static_cast<std::int32_t>(m.e(0)->GetLibColVersion(n))) << n;
}

} // namespace
