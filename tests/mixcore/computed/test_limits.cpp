// The limit procedures on the built-in table set: each case arranges the
// values a range depends on and reads the parameter's minimum and maximum.
#include "builtinmemory.h"

#include "mixcore/library/librarybase.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace computedtest;

namespace {

struct Arrange {
    std::uint32_t element, channel, parameter;
    std::int32_t value;
};

struct LimitCase {
    const char* what;
    std::vector<Arrange> setup;
    std::uint32_t element, parameter, channel;
    std::int32_t minimum, maximum;
};

// The unsigned word converted to int32_t, so the expected maximum compares as the signed value
// GetIndParamMinMax writes.
constexpr auto kUdef22Max = static_cast<std::int32_t>(0xC5E7D1B3u);
// The next two words lie on either side of kUdef22Max, below and above it, whether read as
// unsigned or signed; the read test stores them as function 22's second argument.
constexpr auto kHighWord = static_cast<std::int32_t>(0xC0000000u);
constexpr auto kHigherWord = static_cast<std::int32_t>(0xD0000000u);

// Cases run in order on one shared BuiltInMemory, and nothing is reset between them, so an earlier
// setup persists. A case that depends on a setting sets it itself: "bridge monitor port, in port
// 6" first sets 197/0/7 back to 0 because "bridge out port, cascade type 6" left it at 6. Cases
// with an empty setup read whatever the memory holds at that point.
const std::vector<LimitCase> kCases = {
    // GEQ gains by the unit's limit type (kGEQGain5 of unit 3).
    {"GEQ type 0", {{115, 3, 3, 0}}, 115, 8, 3, -150, 150},
    {"GEQ type 1", {{115, 3, 3, 1}}, 115, 8, 3, -120, 120},
    {"GEQ type 2", {{115, 3, 3, 2}}, 115, 8, 3, -60, 60},
    {"GEQ type 3", {{115, 3, 3, 3}}, 115, 8, 3, -240, 0},
    // Days count from 0 by month and year; the other channels have fixed ranges.
    {"February 2024", {{2, 0, 0, 24}, {2, 1, 0, 1}}, 2, 0, 2, 0, 28},
    {"February 2100", {{2, 0, 0, 100}, {2, 1, 0, 1}}, 2, 0, 2, 0, 27},
    {"February 2000", {{2, 0, 0, 0}, {2, 1, 0, 1}}, 2, 0, 2, 0, 28},
    {"January", {{2, 0, 0, 23}, {2, 1, 0, 0}}, 2, 0, 2, 0, 30},
    {"April", {{2, 0, 0, 23}, {2, 1, 0, 3}}, 2, 0, 2, 0, 29},
    {"year", {}, 2, 0, 0, 0, 255},
    {"month", {}, 2, 0, 1, 0, 11},
    {"hour", {}, 2, 0, 3, 0, 23},
    {"second", {}, 2, 0, 5, 0, 59},
    // Time-code event times: 23:59:59 and the last frame of the rate.
    {"offset, 25 frames", {{242, 0, 5, 4}}, 242, 6, 0, 0, 0x173B3B18},
    {"start, 30 frames", {{242, 0, 5, 0}}, 242, 7, 0, 0, 0x173B3B1D},
    {"start, 24 frames", {{242, 0, 5, 5}}, 242, 7, 0, 0, 0x173B3B17},
    {"TC status", {}, 242, 4, 0, 0, 1},
    // Compressors: knee 5 for types 0 and 1, ratio 14 for types 2 and 3.
    {"input knee, type 0", {{45, 0, 3, 0}}, 45, 8, 0, 0, 5},
    {"input knee, type 1", {{45, 0, 3, 1}}, 45, 8, 0, 0, 5},
    {"input knee, type 2", {{45, 0, 3, 2}}, 45, 8, 0, 0, 89},
    {"input ratio, type 0", {{45, 0, 3, 0}}, 45, 6, 0, 0, 15},
    {"input ratio, type 3", {{45, 0, 3, 3}}, 45, 6, 0, 0, 14},
    {"mix knee, type 1", {{65, 4, 3, 1}}, 65, 8, 4, 0, 5},
    {"stereo ratio, type 2", {{98, 3, 3, 2}}, 98, 6, 3, 0, 14},
    // Gate threshold by gate type.
    {"gate type 0", {{42, 9, 7, 0}}, 42, 12, 9, -720, 0},
    {"gate type 1", {{42, 9, 7, 1}}, 42, 12, 9, -540, 0},
    // Effect parameters by the unit's effect type.
    {"hall reverb parameter 1", {{118, 2, 10, 0}}, 118, 11, 2, 0, 5000},
    {"hall reverb parameter 2", {{118, 2, 10, 0}}, 118, 12, 2, 0, 83},
    {"hall reverb parameter 14", {{118, 2, 10, 0}}, 118, 24, 2, 0, 159},
    {"hall reverb parameter 15", {{118, 2, 10, 0}}, 118, 25, 2, 0, 0},
    {"de-esser parameter 1", {{118, 2, 10, 62}}, 118, 11, 2, 0, 540},
    {"de-esser parameter 4", {{118, 2, 10, 62}}, 118, 14, 2, 0, 44},
    {"de-esser parameter 32", {{118, 2, 10, 62}}, 118, 42, 2, 0, 0},
    // User-defined keys by function f and first argument a.
    {"f 1: argument 1", {{166, 7, 0, 1}}, 166, 1, 7, 0, 2},
    {"f 1, a 2", {{166, 7, 0, 1}, {166, 7, 1, 2}}, 166, 2, 7, 0, 500},
    {"f 1, a 1", {{166, 7, 0, 1}, {166, 7, 1, 1}}, 166, 2, 7, 0, 0},
    {"f 3", {{166, 7, 0, 3}, {166, 7, 1, 4}}, 166, 2, 7, 0, 200},
    {"f 7, a 0", {{166, 7, 0, 7}, {166, 7, 1, 0}}, 166, 2, 7, 1, 199},
    {"f 21, a 2", {{166, 7, 0, 21}, {166, 7, 1, 2}}, 166, 2, 7, 0, 0x7A7A7A7A},
    {"f 21, a 3", {{166, 7, 0, 21}, {166, 7, 1, 3}}, 166, 2, 7, 0, 19},
    {"f 22: argument 1 within a byte", {{166, 7, 0, 22}}, 166, 1, 7, 0, 255},
    {"f 22", {{166, 7, 0, 22}, {166, 7, 1, 0}}, 166, 2, 7, 0, kUdef22Max},
    {"f 25, a 1", {{166, 7, 0, 25}, {166, 7, 1, 1}}, 166, 2, 7, 0, 127},
    {"f 26, a 30", {{166, 7, 0, 26}, {166, 7, 1, 30}}, 166, 2, 7, 0, 127},
    {"f 26, a 20", {{166, 7, 0, 26}, {166, 7, 1, 20}}, 166, 2, 7, 0, 0},
    {"f 28, a 13", {{166, 7, 0, 28}, {166, 7, 1, 13}}, 166, 2, 7, 0, 7},
    {"f 34, a 1", {{166, 7, 0, 34}, {166, 7, 1, 1}}, 166, 2, 7, 0, 11},
    // Library status: undo numbers by the library's undo support.
    {"store undo, scenes", {}, 302, 5, 0, 0, 500},
    {"store undo, input patch (none)", {}, 302, 5, 1, 0, 0},
    {"store undo, input EQ (none)", {}, 302, 5, 5, 1, 1},
    {"store undo, collection", {}, 302, 5, 12, 0, 0},
    {"recall undo, input patch", {}, 302, 6, 1, 0, 99},
    {"recall undo, head amp", {}, 302, 6, 11, 0, 199},
    {"recall undo, input channel (none)", {}, 302, 6, 3, 0, 0},
    {"edit undo, scenes", {}, 302, 12, 0, 0, 500},
    {"clear undo, scenes (none)", {}, 302, 9, 0, 0, 0},
    {"recall undo channel without recall undo", {}, 302, 7, 3, 0, 0},
    {"recall undo variant without recall undo", {}, 302, 8, 4, 0, 0},
    {"library numbers, scenes", {}, 302, 0, 0, 0, 500},
    {"library numbers, output patch", {}, 302, 1, 2, 0, 99},
    {"library numbers, input EQ", {}, 302, 0, 5, 1, 199},
    {"library numbers, GEQ", {}, 302, 0, 9, 0, 199},
    {"library numbers, collection", {}, 302, 0, 12, 0, 0},
    {"library extra 4", {}, 294, 0, 4, 0, 2},
    {"library extra 8", {}, 294, 0, 8, 0, 3},
    {"library extra 0", {}, 294, 0, 0, 0, 0},
    // Setup.
    {"recall-safe inputs", {}, 348, 0, 3, 0, 64},
    {"recall-safe head amps", {}, 348, 0, 10, 0, 120},
    {"cascade port from 3", {{197, 0, 2, 3}}, 197, 4, 0, 2, 4},
    {"cascade port from 4", {{197, 0, 2, 4}}, 197, 4, 0, 1, 1},
    {"cascade port from 0", {{197, 0, 2, 0}}, 197, 4, 0, 0, 4},
    {"cascade port from 2", {{197, 0, 2, 2}}, 197, 4, 0, 0, 0},
    {"cascade to, source 0", {{197, 0, 5, 0}}, 197, 3, 0, 0, 1},
    {"cascade to, source 2", {{197, 0, 5, 2}}, 197, 3, 0, 0, 0},
    {"exclude GPI", {}, 367, 0, 1, 0, 12},
    {"exclude fader start", {}, 367, 0, 2, 0, 56},
    {"exclude user key", {}, 367, 0, 3, 0, 100},
    {"fader start 1, type 1", {{164, 4, 0, 1}}, 164, 1, 4, 0, 12},
    {"fader start 1, type 2", {{164, 4, 0, 2}}, 164, 1, 4, 0, 127},
    {"fader start 1, type 3", {{164, 4, 0, 3}}, 164, 1, 4, 0, 1},
    {"fader start 1, type 0", {{164, 4, 0, 0}}, 164, 1, 4, 0, 0},
    {"fader start 2, type 1", {{164, 4, 0, 1}}, 164, 2, 4, 0, 12},
    {"fader start 2, type 2", {{164, 4, 0, 2}}, 164, 2, 4, 0, 0},
    {"slot format in, enable 1", {{307, 1, 74, 1}}, 193, 0, 1, 0, 0},
    {"slot format in, enable 2", {{307, 1, 74, 2}}, 193, 0, 1, 1, 1},
    {"slot format in, enable 3", {{307, 1, 74, 3}}, 193, 0, 1, 0, 1},
    {"slot format in, enable 6", {{307, 1, 74, 6}}, 193, 0, 1, 1, 2},
    {"slot format in, enable 0", {{307, 1, 74, 0}}, 193, 0, 1, 0, 2},
    {"slot format out, enable 4", {{307, 1, 75, 4}}, 193, 1, 1, 2, 2},
    {"GPI input function 3", {{160, 2, 1, 3}}, 160, 2, 2, 0, 97},
    {"GPI input function 1", {{160, 2, 1, 1}}, 160, 2, 2, 0, 10},
    {"GPI input function 11", {{160, 2, 1, 11}}, 160, 2, 2, 0, 0},
    {"locate frame, remote on", {{169, 0, 0, 1}}, 176, 3, 0, 0, 74},
    {"locate hour, remote on", {{169, 0, 0, 1}}, 176, 0, 0, 0, 99},
    {"locate frame, remote off", {{169, 0, 0, 0}}, 176, 3, 0, 0, 29},
    {"preference byte 2", {}, 147, 0, 2, 0, 7},
    {"preference byte 6", {}, 147, 0, 6, 0, 3},
    {"preference byte 7", {}, 147, 0, 7, 0, 1},
    {"preference byte 0", {}, 147, 0, 0, 0, 2},
    {"preference 22 held off", {}, 146, 0, 22, 0, 0},
    {"preference 21", {}, 146, 0, 21, 0, 1},
    // Network bridge.
    {"bridge in port, cascade type 4", {{197, 0, 7, 4}}, 354, 1, 0, 0, 4},
    {"bridge in port, cascade type 1", {{197, 0, 7, 1}}, 354, 1, 0, 0, 6},
    {"bridge out port, cascade type 6", {{197, 0, 7, 6}}, 354, 8, 0, 0, 4},
    {"bridge monitor port, in port 3", {{354, 0, 1, 3}}, 354, 9, 0, 0, 24},
    {"bridge monitor port, in port 6", {{197, 0, 7, 0}, {354, 0, 1, 6}}, 354, 9, 0, 0, 48},
    {"bridge monitor port, in port 0", {{354, 0, 1, 0}}, 354, 9, 0, 0, 0},
    {"bridge cue, 10 cues", {{354, 0, 6, 10}}, 354, 4, 0, 0, 9},
    {"bridge cue, none", {{354, 0, 6, 0}}, 354, 5, 0, 0, 0},
    {"bridge scenes, 5", {{355, 0, 2, 5}}, 355, 0, 0, 0, 4},
    {"bridge components, 7", {{356, 0, 2, 7}}, 356, 1, 0, 0, 6},
    {"bridge matrix, 20", {{393, 0, 2, 20}}, 393, 0, 0, 0, 20},
    {"bridge matrix, 127", {{393, 0, 2, 127}}, 393, 0, 0, 0, 127},
    {"bridge monitor list, 3", {{395, 0, 6, 3}}, 395, 4, 0, 0, 2},
    {"bridge engine parameter", {}, 358, 0, 5, INT_MIN, INT_MAX},
    {"bridge component property", {}, 357, 1, 0, 0, 255},
};

// For each case, the setup is applied, then the paired getter and both single-bound getters are
// read, and all three must give the case's range.
TEST(ComputedLimits, RangesFollowTheSettingsTheyDependOn)
{
    BuiltInMemory m;
    // ASSERT_EQ returns from the test on failure, so no case runs unless built is 0.
    ASSERT_EQ(m.built, 0);
    for (const LimitCase& c : kCases) {
        // Each Arrange is written in list order, so a later entry can depend on an earlier one, as
        // "f 1, a 2" sets the function before its argument.
        for (const Arrange& a : c.setup)
            m.set(a.element, a.channel, a.parameter, a.value);
        // Minimum starts above maximum, at 1 and -1. No case expects that pair, so a call that
        // leaves either output untouched fails every case.
        std::int32_t minimum = 1;
        std::int32_t maximum = -1;
        // The arguments are parameter then channel, which is why LimitCase stores parameter before
        // channel. The "GEQ type 0" case reads parameter 8 of channel 3 after setting channel 3's
        // parameter 3 to 0.
        m.e(c.element)->GetIndParamMinMax(&minimum, &maximum, c.parameter, c.channel);
        EXPECT_EQ(minimum, c.minimum) << c.what;
        EXPECT_EQ(maximum, c.maximum) << c.what;
        // The single-bound getters must agree with the paired one for the same parameter and
        // channel.
        EXPECT_EQ(m.e(c.element)->GetIndParamMin(c.parameter, c.channel), c.minimum) << c.what;
        EXPECT_EQ(m.e(c.element)->GetIndParamMax(c.parameter, c.channel), c.maximum) << c.what;
    }
}

// A stored value outside the range reads as the default; inside it reads itself.
TEST(ComputedLimits, ReadsCheckStoredValuesAgainstTheDynamicRange)
{
    BuiltInMemory m;
    ASSERT_EQ(m.built, 0);
    // The setup is written first, then stored, then stored is read back. accepted says whether the
    // read must return the stored value unchanged.
    struct Case {
        const char* what;
        std::vector<Arrange> setup;
        Arrange stored;
        bool accepted;
    };
    // Each pair brackets a bound from kCases. February 2100 allows 0 to 27, so day index 28 is
    // refused there but accepted for 2024 and 2000. At 25 frames the limit is 0x173B3B18, so one
    // more in the low byte is refused.
    const std::vector<Case> cases = {
        {"day 29 of February 2024", {{2, 0, 0, 24}, {2, 1, 0, 1}}, {2, 2, 0, 28}, true},
        {"day 29 of February 2100", {{2, 0, 0, 100}, {2, 1, 0, 1}}, {2, 2, 0, 28}, false},
        {"day 29 of February 2000", {{2, 0, 0, 0}, {2, 1, 0, 1}}, {2, 2, 0, 28}, true},
        {"GEQ -24 dB, type 3", {{115, 4, 3, 3}}, {115, 4, 8, -240}, true},
        {"GEQ +0.5 dB, type 3", {{115, 4, 3, 3}}, {115, 4, 8, 5}, false},
        {"GEQ +6 dB, type 2", {{115, 4, 3, 2}}, {115, 4, 8, 60}, true},
        {"GEQ +6.5 dB, type 2", {{115, 4, 3, 2}}, {115, 4, 8, 65}, false},
        {"23:59:59:24 at 25 frames", {{242, 0, 5, 4}}, {242, 0, 6, 0x173B3B18}, true},
        {"23:59:59:25 at 25 frames", {{242, 0, 5, 4}}, {242, 0, 6, 0x173B3B19}, false},
        // The second argument of function 22 is an unsigned word.
        {"f 22 argument 0xC0000000", {{166, 9, 0, 22}, {166, 9, 1, 0}}, {166, 9, 2, kHighWord}, true},
        {"f 22 argument 0xD0000000", {{166, 9, 0, 22}, {166, 9, 1, 0}}, {166, 9, 2, kHigherWord}, false},
        {"knee 5 with type 1", {{45, 6, 3, 1}}, {45, 6, 8, 5}, true},
        {"knee 6 with type 1", {{45, 6, 3, 1}}, {45, 6, 8, 6}, false},
        {"recall-safe count 120 on channel 10", {}, {348, 10, 0, 120}, true},
        {"recall-safe count 120 on channel 9", {}, {348, 9, 0, 120}, false},
        {"engine parameter -5", {}, {358, 3, 0, -5}, true},
    };
    // These cases also share one memory and keep their setups; each one sets the values its own
    // range depends on.
    for (const Case& c : cases) {
        for (const Arrange& a : c.setup)
            m.set(a.element, a.channel, a.parameter, a.value);
        // The stored value is written after its setup, so the range it is checked against is the
        // one those settings give.
        m.set(c.stored.element, c.stored.channel, c.stored.parameter, c.stored.value);
        const std::int32_t read = m.e(c.stored.element)->GetIndParam(c.stored.channel, c.stored.parameter);
        // A refused value only has to read differently. The test does not fix which value the read
        // returns in its place.
        if (c.accepted)
            EXPECT_EQ(read, c.stored.value) << c.what;
        else
            EXPECT_NE(read, c.stored.value) << c.what;
    }
}

// SetIndParamAndDirty takes channel, parameter, value and mask, the reverse of GetIndParamMinMax's
// parameter-then-channel order. The expectations show it returning 0 even when the value is
// clamped, so the clamped result is read back raw.
TEST(ComputedLimits, WritesClampIntoTheDynamicRange)
{
    BuiltInMemory m;
    ASSERT_EQ(m.built, 0);
    // The same settings as the "f 1, a 2" limit case give 0 to 500, so the write of 900 lands at
    // the maximum, 500.
    m.set(166, 3, 0, 1); // function 1, first argument 2: second argument up to 500
    m.set(166, 3, 1, 2);
    m.set(166, 3, 2, 0);
    EXPECT_EQ(m.e(166)->SetIndParamAndDirty(3, 2, 900, 0x1FFF), 0);
    EXPECT_EQ(m.raw(166, 3, 2), 500);

    // The same setting as "fader start 1, type 3" gives parameter 1 a range of 0 to 1, so the
    // write of 40 is clamped to 1.
    m.set(164, 0, 0, 3); // fader start type 3: first argument up to 1
    EXPECT_EQ(m.e(164)->SetIndParamAndDirty(0, 1, 40, 0x1FFF), 0);
    EXPECT_EQ(m.raw(164, 0, 1), 1);
}

// Channel n of element 292 must range from 0 up to the version element 0 reports for library or
// collection n.
TEST(ComputedLimits, LibraryVersionsReachTheCurrentVersion)
{
    BuiltInMemory m;
    ASSERT_EQ(m.built, 0);
    // Libraries and collections share one numbering here: the count covers both kinds.
    const std::uint32_t count = m.memory->GetLibraryCount() + m.memory->GetCollectionCount();
    // The loop also stops at element 292's channel count, so indices beyond either limit are not
    // checked.
    for (std::uint32_t n = 0; n < count && n < m.e(292)->GetChannels(); ++n) {
        EXPECT_EQ(m.e(292)->GetIndParamMin(0, n), 0) << n;
        EXPECT_EQ(m.e(292)->GetIndParamMax(0, n), static_cast<std::int32_t>(m.e(0)->GetLibColVersion(n))) << n;
    }
}

} // namespace
