// The factory values after a factory reset of the built-in memory.
#include "builtinmemory.h"

#include "mixcore/memory/memprocs.h"

#include <gtest/gtest.h>

#include <vector>

using namespace computedtest;

namespace {

// Each test starts from the built-in memory, which must have been built with result 0, and then
// gets a factory reset, so every test reads freshly set factory values.
struct FactoryReset : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(m.built, 0);
        m.memory->PowerOnReset(true);
    }
    // The parameter defaults to 0 because most checks read elements that have one parameter per
    // channel.
    std::int32_t get(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter = 0) const
    {
        return m.e(element)->GetIndParam(channel, parameter);
    }
    BuiltInMemory m;
};

TEST_F(FactoryReset, OMNIOutputsCarrySources1To24)
{
    // Output c carries source c + 1, so output 0 carries 1 and output 23 carries 24.
    for (std::uint32_t c = 0; c < 24; ++c)
        EXPECT_EQ(get(135, c), static_cast<std::int32_t>(c + 1)) << c;
    // Factory values are marked for the editors and the console.
    EXPECT_TRUE(m.e(135)->GetIndParamDirty(0, 0, 0x20, false));
    EXPECT_TRUE(m.e(135)->GetIndParamDirty(23, 0, 0x02, false));
}

TEST_F(FactoryReset, PortNamesAreNumbered)
{
    struct Case {
        std::uint32_t element, channel;
        const char* name;
    };
    // A number below 10 is padded with a space to keep names four characters long ("AD 9",
    // "AD10"); element 187 restarts at "S2 1" on channel 16 because each slot has 16 channels, and
    // stereo pairs alternate L and R, so channel 5 of element 188 is pair 3, right ("2D3R").
    const Case cases[] = {
        {186, 0, "AD 1"},  {186, 8, "AD 9"},  {186, 9, "AD10"},  {186, 19, "AD20"}, {186, 47, "AD48"},
        {186, 48, "ST1L"}, {186, 49, "ST1R"}, {186, 55, "ST4R"}, {187, 0, "S1 1"},  {187, 8, "S1 9"},
        {187, 9, "S110"},  {187, 15, "S116"}, {187, 16, "S2 1"}, {187, 63, "S416"}, {190, 0, "S1 1"},
        {190, 31, "S216"}, {188, 0, "2D1L"},  {188, 5, "2D3R"},  {191, 3, "2D2R"},  {189, 0, "2A1L"},
        {189, 3, "2A2R"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameOf(get(c.element, c.channel)), c.name) << c.element << "/" << c.channel;
}

TEST_F(FactoryReset, SetupTablesTakeTheirFactoryPatterns)
{
    const std::vector<std::int32_t> prefs = {1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0,
                                             0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0};
    for (std::uint32_t c = 0; c < prefs.size(); ++c)
        EXPECT_EQ(get(146, c), prefs[c]) << "preference " << c;
    const std::int32_t prefBytes[] = {1, 1, 5, 2, 2, 0, 0, 0};
    for (std::uint32_t c = 0; c < 8; ++c)
        EXPECT_EQ(get(147, c), prefBytes[c]) << "preference byte " << c;

    for (std::uint32_t c = 0; c <= 120; ++c) {
        // The rule traces as follows: channel 0 gives 0; 1 to 48 gives c + 56 (1 → 57, 48 → 104);
        // 49 to 56 gives c itself; 57 to 104 gives c − 56 (57 → 1, 104 → 48); 105 to 120 gives 0.
        const std::int32_t expected = c == 0 ? 0 : c <= 48 ? c + 56 : c <= 56 ? c : c <= 104 ? c - 56 : 0;
        EXPECT_EQ(get(272, c), expected) << "sound-check channel " << c;
    }

    // Row p holds the factory values of parameter p over channels 0 to 7: four, six and seven
    // increasing entries, followed by zeros.
    const std::int32_t surround[3][8] = {{0, 1, 2, 3, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 0}};
    for (std::uint32_t p = 0; p < 3; ++p)
        for (std::uint32_t c = 0; c < 8; ++c)
            EXPECT_EQ(get(247, c, p), surround[p][c]) << p << "/" << c;

    for (std::uint32_t c = 0; c < 32; ++c) {
        const bool on = c <= 11 || c == 24 || c == 25 || c == 28 || c == 29;
        EXPECT_EQ(get(198, c, 2), on ? 1 : 0) << "cascade input " << c;
    }
    for (std::uint32_t e : {150u, 151u, 152u, 153u})
        EXPECT_EQ(get(e, 0), 1) << e;
    for (std::uint32_t p = 4; p <= 14; ++p)
        EXPECT_EQ(get(328, 0, p), 0) << p;
}

TEST_F(FactoryReset, LibraryStatusStartsAtEachLibrarysLowestNumber)
{
    for (std::uint32_t c = 0; c < 19; ++c) {
        // Channels 5 to 8 and 10 start at 1, every other channel at 0; parameters 0 and 1 share
        // that start, while parameters 2 and 13 start at 0.
        const std::int32_t lowest = (c >= 5 && c <= 8) || c == 10 ? 1 : 0;
        EXPECT_EQ(get(302, c, 0), lowest) << c;
        EXPECT_EQ(get(302, c, 1), lowest) << c;
        EXPECT_EQ(get(302, c, 2), 0) << c;
        EXPECT_EQ(get(302, c, 13), 0) << c;
    }
}

// A factory reset leaves no library marked as edited; a restart keeps the marks.
TEST_F(FactoryReset, LibraryEditFlags)
{
    // Parameter 2 of channel 3 is the edit mark that is set here, and the factory reset that
    // follows must clear it again.
    m.e(302)->SetIndParamAndDirty(3, 2, 1, 0x1FFF);
    m.memory->PowerOnReset(true);
    for (std::uint32_t c = 0; c < 19; ++c)
        EXPECT_EQ(get(302, c, 2), 0) << c;

    m.e(302)->SetIndParamAndDirty(3, 2, 1, 0x1FFF);
    // A restart runs the initial procedure with the memory flagged as initializing; channel 3
    // keeps its mark and channel 4, never marked, stays 0.
    m.memory->SetInitializing(true);
    mem_InitialProc(m.elements());
    m.memory->SetInitializing(false);
    EXPECT_EQ(get(302, 3, 2), 1);
    EXPECT_EQ(get(302, 4, 2), 0);
}

} // namespace
