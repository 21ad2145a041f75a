// Channel labels and the name a channel shows under each naming mode.
#include "builtinmemory.h"

#include "mixcore/memory/memutil.h"

#include <set>
#include <string>

namespace {

using utiltest::Write;

// Unpacks a label most significant byte first: pack("Kick") puts 'K' in bits 24 to 31, and text
// turns it back into "Kick". A zero byte stays in the string as a NUL character.
std::string text(std::uint32_t packed)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8)
        s += static_cast<char>(packed >> shift & 0xFF);
    return s;
}

// The array size of 5 accepts exactly four characters plus the terminator. Each character goes
// through uint8_t first, so a byte with its high bit set is not sign-extended into the upper
// bytes.
constexpr std::uint32_t pack(const char (&s)[5])
{
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16)
        | (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint8_t(s[3]);
}

TEST(ChannelLabels, InputPatchSourcesRunThroughTheWholeList)
{
    struct Case {
        unsigned source;
        const char* label;
    };
    // The cases sit at the ends of each run of the list. For example, 9 is still "AD 9" while 10
    // becomes "AD10", and 48 is the last AD source before 49, "AD1L".
    const Case cases[] = {
        {0, "NONE"},   {1, "AD 1"},   {9, "AD 9"},   {10, "AD10"},  {48, "AD48"},  {49, "AD1L"},  {56, "AD4R"},
        {57, "S1 1"},  {72, "S116"},  {73, "S2 1"},  {120, "S416"}, {121, "FX1L"}, {136, "FX8R"}, {137, "GEQ1"},
        {145, "GEQ9"}, {146, "GEQA"}, {148, "GEQC"}, {149, "2D1L"}, {154, "2D3R"}, {155, "2A1L"}, {158, "2A2R"},
        {159, "GEQD"}, {166, "GEQK"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(mem_InputPatchSourceLabel(c.source)), c.label) << c.source;
    // 167 is one past the last source and gives 0.
    EXPECT_EQ(mem_InputPatchSourceLabel(167), 0u);

    std::set<std::uint32_t> labels;
    for (unsigned s = 0; s < 167; ++s)
        labels.insert(mem_InputPatchSourceLabel(s));
    // A set of 167 distinct values proves no two sources share a label.
    EXPECT_EQ(labels.size(), 167u); // every source has its own label
}

TEST(ChannelLabels, InputAndOutputLabels)
{
    struct Case {
        std::uint32_t label;
        const char* expected;
    };
    const Case cases[] = {
        {mem_InputChannelLabel(0), "CH 1"},   {mem_InputChannelLabel(47), "CH48"}, {mem_InputChannelLabel(48), "ST1L"},
        {mem_InputChannelLabel(55), "ST4R"},  {mem_InputChannelLabel(56), "FX1L"}, {mem_InputChannelLabel(63), "FX4R"},
        {mem_OutputChannelLabel(0), "MX 1"},  {mem_OutputChannelLabel(23), "MX24"}, {mem_OutputChannelLabel(24), "MT 1"},
        {mem_OutputChannelLabel(31), "MT 8"}, {mem_OutputChannelLabel(32), "STAL"}, {mem_OutputChannelLabel(35), "STBR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.label), c.expected);
    // 64 inputs (0 to 63) and 36 outputs (0 to 35); one past either end gives 0.
    EXPECT_EQ(mem_InputChannelLabel(64), 0u);
    EXPECT_EQ(mem_OutputChannelLabel(36), 0u);
    // The labels are the channels' factory names (the inputs' from the input
    // patch factory image).
    for (unsigned ch = 0; ch < 100; ++ch) {
        // The fifth byte is zero-initialized, so the comparison below always finds a terminator
        // after four characters.
        signed char name[5] = {};
        ASSERT_EQ(mem_GetChannelName(static_cast<unsigned short>(ch), name, true, true), 0);
        // Channels 0 to 63 are inputs. Channel ch maps to output ch - 64, so the loop's 100
        // channels cover all 36 outputs.
        const std::uint32_t label = ch < 64 ? mem_InputChannelLabel(ch) : mem_OutputChannelLabel(ch - 64);
        EXPECT_EQ(text(label), reinterpret_cast<const char*>(name)) << ch;
    }
}

class DisplayName : public utiltest::BuiltinMemory {
protected:
    // Cases set the mode every time, because the memory keeps it from one case to the next.
    void mode(std::int32_t m) const { store({147, 4, 0, m}); } // kSetupPreferenceByte channel 4
};

TEST_F(DisplayName, ByNamingMode)
{
    // Patch sources 1, 0, 57 and 158 are the ones the first label test maps to "AD 1", "NONE", "S1
    // 1" and "2A2R".
    store({{125, 5, 0, 1},   {125, 6, 0, 0},   {125, 7, 0, 57},  {125, 63, 0, 158},
           {132, 2, 0, pack("Kick")}, {140, 3, 0, pack("Bus4")}, {141, 0, 0, pack("Mtx1")},
           {142, 3, 0, pack("StBR")}, {113, 7, 0, pack("Drum")}});
    struct Case {
        std::int32_t mode;
        unsigned short channel;
        const char* name;
        // Which element and channel the name was read from.
        ElemParamRec source; // element 0: none
    };
    // Trace: in mode 1, channel 5 reads patch source 1 from element 125 channel 5 and shows "AD
    // 1". Outputs and DCAs keep their mode-0 label and report no source. In mode 2, channel 67 is
    // output 3 and reads element 140 channel 3, "Bus4".
    const Case cases[] = {
        {0, 0, "CH 1", {}},  {0, 47, "CH48", {}},  {0, 48, "ST1L", {}},  {0, 63, "FX4R", {}},
        {0, 64, "MX 1", {}}, {0, 87, "MX24", {}},  {0, 88, "MT 1", {}},  {0, 95, "MT 8", {}},
        {0, 96, "STAL", {}}, {0, 99, "STBR", {}},  {0, 100, "DCA1", {}}, {0, 107, "DCA8", {}},
        {0, 2, "CH 3", {}},  // the user name does not show in mode 0
        {1, 5, "AD 1", {125, 5, 0, 0}},   {1, 6, "NONE", {125, 6, 0, 0}},   {1, 7, "S1 1", {125, 7, 0, 0}},
        {1, 63, "2A2R", {125, 63, 0, 0}}, {1, 64, "MX 1", {}},              {1, 103, "DCA4", {}},
        {2, 2, "Kick", {132, 2, 0, 0}},   {2, 3, "    ", {132, 3, 0, 0}},   {2, 67, "Bus4", {140, 3, 0, 0}},
        {2, 88, "Mtx1", {141, 0, 0, 0}},  {2, 99, "StBR", {142, 3, 0, 0}},  {2, 107, "Drum", {113, 7, 0, 0}},
    };
    for (const Case& c : cases) {
        mode(c.mode);
        std::uint32_t name = 0;
        // Pre-filled with 9s so the checks prove that the call writes every field, including
        // parameter and value, which end up 0.
        ElemParamRec source{9, 9, 9, 9};
        EXPECT_EQ(mem_GetChannelDisplayName(elements(), c.channel, &name, &source), 0);
        EXPECT_EQ(text(name), c.name) << "mode " << c.mode << " channel " << c.channel;
        EXPECT_EQ(source.element, c.source.element) << "mode " << c.mode << " channel " << c.channel;
        EXPECT_EQ(source.channel, c.source.channel) << "mode " << c.mode << " channel " << c.channel;
        EXPECT_EQ(source.parameter, 0u);
        EXPECT_EQ(source.value, 0);
    }
}

TEST_F(DisplayName, ChannelPastTheDCAsGivesBlanks)
{
    mode(0);
    std::uint32_t name = 0;
    ElemParamRec source{1, 2, 3, 4};
    // DCAs are channels 100 to 107, so 108 is the first channel past them. The call returns -1,
    // fills the name with four spaces and clears the source's element and channel.
    EXPECT_EQ(mem_GetChannelDisplayName(elements(), 108, &name, &source), -1);
    EXPECT_EQ(text(name), "    ");
    EXPECT_EQ(source.element, 0u);
    EXPECT_EQ(source.channel, 0u);
    // A null element array or a null name pointer also gives -1.
    EXPECT_EQ(mem_GetChannelDisplayName(nullptr, 0, &name, nullptr), -1);
    EXPECT_EQ(mem_GetChannelDisplayName(elements(), 0, nullptr, &source), -1);
}

} // namespace
