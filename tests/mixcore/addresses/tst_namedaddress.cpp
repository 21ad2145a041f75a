// The named-address grammar on its own: codes, splitting, range building
// with a small name table, range choice and code resolution.

#include "mixcore/link/namedaddress.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace NS_NamedAddress;
using Range = IMemAPI::TSingleAddress;

namespace {

// A name table of a few elements with fixed channel counts.
class FakeContext : public INamedAddressContext {
public:
    bool lookup(const std::string& element, const std::string* parameter, int& elementNumber,
                int& parameterNumber) const override
    {
        const auto e = kElements.find(element);
        if (e == kElements.end())
            return false;
        elementNumber = e->second;
        if (!parameter) {
            parameterNumber = 0;
            return true;
        }
        const auto p = kParameters.find(*parameter);
        if (p == kParameters.end())
            return false;
        parameterNumber = p->second;
        return true;
    }
    int channelCount(int element) const override { return element == 39 ? 48 : element == 62 ? 24 : 8; }
    int parameterMaximum(int, int parameter) const override { return parameter + 100; }

    const std::map<std::string, int> kElements {{"kIn", 39}, {"kMix", 62}, {"kMtx", 81}, {"kKey", 287}};
    const std::map<std::string, int> kParameters {{"kA", 0}, {"kB", 5}, {"kSel", 15}, {"kLast", 30}, {"kOver", 31}};
};

std::string name(std::size_t length)
{
    return std::string(length, 'n');
}

void expectRange(const Range& r, int element, int channel, int parameter, int start, int count)
{
    EXPECT_EQ(r.element, element);
    EXPECT_EQ(r.channel, channel);
    EXPECT_EQ(r.parameter, parameter);
    EXPECT_EQ(r.start, start);
    EXPECT_EQ(r.count, count);
}

} // namespace

TEST(NamedAddressCodes, TwoCharactersMakeOneByte)
{
    struct Case {
        const char* text;
        int code;
    };
    const Case cases[] = {
        {"00", 0},   {"18", 24},  {"0F", 15}, {"0f", 15}, {"fe", -2}, {"FE", -2}, {"F9", -7}, {"FB", -5},
        {"F0", -16}, {"EF", 239}, {"FF", -1}, {"F6", -10},
        // The second character is OR-ed in whole: "G" counts 16.
        {"0G", 16},  {"1G", 16},
        // A blank first counts 0; a blank second makes the code negative.
        {" 5", 5},   {"5 ", -16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeByte(c.text[0], c.text[1]), c.code) << c.text;
}

TEST(NamedAddressSplit, HeadAndTails)
{
    const auto ranges = splitNamedAddress("FEkIn/kA;18FEkMix/@kB;08F9kMtx");
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].code, -2);
    EXPECT_EQ(ranges[0].element, "kIn");
    EXPECT_EQ(ranges[0].parameter, std::optional<std::string>("kA"));
    EXPECT_EQ(ranges[0].prefix, EPrefix::eNone);
    EXPECT_EQ(ranges[1].count, 24);
    EXPECT_EQ(ranges[1].code, -2);
    EXPECT_EQ(ranges[1].element, "kMix");
    // A prefix after the "/" of a tail is skipped and means nothing.
    EXPECT_EQ(ranges[1].parameter, std::optional<std::string>("kB"));
    EXPECT_EQ(ranges[1].prefix, EPrefix::eNone);
    EXPECT_EQ(ranges[2].count, 8);
    EXPECT_EQ(ranges[2].code, -7);
    EXPECT_FALSE(ranges[2].parameter.has_value());
}

TEST(NamedAddressSplit, HeadPrefixes)
{
    EXPECT_EQ(splitNamedAddress("FEkMix/@kB")[0].prefix, EPrefix::eRelative);
    EXPECT_EQ(splitNamedAddress("FEkMix/#kB")[0].prefix, EPrefix::eEveryPosition);
    EXPECT_EQ(splitNamedAddress("FEkMix/#kB")[0].parameter, std::optional<std::string>("kB"));
}

TEST(NamedAddressSplit, EdgesOfTheText)
{
    struct Case {
        std::string text;
        std::size_t ranges;
    };
    const Case cases[] = {
        {"", 0},
        {"F", 0},                                  // fewer than two characters
        {"FE", 1},                                 // a code and an empty element name
        {"00kIn;", 1},                             // a closing ";" starts no tail
        {"00kIn;18FE", 2},                         // a tail without a name
        {"00kIn;1", 0},                            // a tail cut inside its count
        {"00kIn;18F", 0},                          // ... or inside its code
        {std::string("00kIn\0;18FEkMix", 15), 1},  // the text ends at its NUL
        {std::string("F\0kIn", 5), 0},             // one character before the NUL
        {"00kIn/kA/kB", 0},                        // "/kB" is read as a tail cut short
        {"00kIn/kA/kBxx", 2},                      // ... or as count "/k", code "Bx"
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitNamedAddress(c.text).size(), c.ranges) << c.text;
}

TEST(NamedAddressSplit, LimitsRefuseTheWholeAddress)
{
    std::string sixteen = "00kIn";
    for (int i = 1; i < kMaxRanges; ++i)
        sixteen += ";01FEkIn";
    EXPECT_EQ(splitNamedAddress(sixteen).size(), 16u);
    EXPECT_TRUE(splitNamedAddress(sixteen + ";01FEkIn").empty());

    EXPECT_EQ(splitNamedAddress("00" + name(kMaxNameLength)).size(), 1u);
    EXPECT_TRUE(splitNamedAddress("00" + name(kMaxNameLength + 1)).empty());
    EXPECT_TRUE(splitNamedAddress("00kIn/" + name(kMaxNameLength + 1)).empty());
    EXPECT_TRUE(splitNamedAddress("00kIn;01FE" + name(kMaxNameLength + 1)).empty());
}

TEST(NamedAddressBuild, StartsAreRunningSumsOfCounts)
{
    FakeContext context;
    const auto ranges = parseNamedAddress("FEkIn/kA;18FEkMix/kA;08FEkMtx/kB;04FEkMtx/kA", context);
    ASSERT_EQ(ranges.size(), 4u);
    expectRange(ranges[0], 39, -2, 0, 0, 48);
    expectRange(ranges[1], 62, -2, 0, 48, 24);
    expectRange(ranges[2], 81, -2, 5, 72, 8);
    expectRange(ranges[3], 81, -2, 0, 80, 4);
}

// An address that names a parameter somewhere addresses that parameter: a
// range of it without a parameter name resolves to nothing for its
// channels, yet keeps its place in the counts. An address without any
// parameter name addresses whole elements.
TEST(NamedAddressBuild, RangesWithoutAParameterResolveToNothingWhereTheAddressNamesOne)
{
    struct Expected {
        int element, channel, parameter, start, count;
    };
    struct Case {
        const char* text;
        std::vector<Expected> ranges;
    };
    constexpr int kNothing = kNothingElement;
    const Case cases[] = {
        // Element-only addresses: the element's first parameter.
        {"FCkMix", {{62, -4, 0, 0, 24}}},
        {"FEkIn;18FEkMix;08FEkMtx", {{39, -2, 0, 0, 48}, {62, -2, 0, 48, 24}, {81, -2, 0, 72, 8}}},
        // A parameter missing for the head's and a tail's kind.
        {"FEkIn;18FEkMix/kB;08FEkMtx;04FEkMix/kB",
         {{kNothing, -2, 0, 0, 48}, {62, -2, 5, 48, 24}, {kNothing, -2, 0, 72, 8}, {62, -2, 5, 80, 4}}},
        // Tails without a name or with an unknown one, and no parameter.
        {"FEkIn/kA;18FE;08FEkNone", {{39, -2, 0, 0, 48}, {kNothing, -2, 0, 48, 24}, {kNothing, -2, 0, 72, 8}}},
        // An unknown head still counts 48; the key-select head takes no
        // parameter maximum and keeps its code.
        {"FEkNone;18FEkMix/kB", {{kNothing, -2, 0, 0, 48}, {62, -2, 5, 48, 24}}},
        {"F6kKey;01FEkMix/kSel", {{kNothing, -10, 0, 0, 8}, {62, -2, 15, 8, 1}}},
    };
    FakeContext context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto ranges = parseNamedAddress(c.text, context);
        ASSERT_EQ(ranges.size(), c.ranges.size());
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            const Expected& e = c.ranges[i];
            expectRange(ranges[i], e.element, e.channel, e.parameter, e.start, e.count);
        }
    }

    // Chosen for a position of its channels, such a range resolves its
    // channel but never makes a ready address.
    const auto ranges = parseNamedAddress("FEkIn;18FEkMix/kB;08FEkMtx;04FEkMix/kB", context);
    for (int position : {3, 75}) {
        const int chosen = chooseRange(ranges.data(), static_cast<int>(ranges.size()), position);
        ASSERT_EQ(chosen, position < 48 ? 0 : 2);
        const Range resolved = resolveRange(ranges[static_cast<std::size_t>(chosen)], position);
        EXPECT_EQ(resolved.element, kNothingElement);
        EXPECT_EQ(resolved.channel, 3);
    }
}

TEST(NamedAddressBuild, HeadVariants)
{
    struct Case {
        const char* text;
        int element, channel, parameter, count;
    };
    const Case cases[] = {
        {"00kMix/kB", 62, 0, 5, 24},
        {"FEkMix/@kB", 62, -2, -6, 24},     // -p - 1
        {"FEkMix/#kB", 62, -2, -1006, 24},  // -p - 1001
        {"FEkMix/@kA", 62, -2, -1, 24},
        {"FEkNone/kA", 0, -2, 0, 48},       // unknown element
        {"FEkMix/kNone", 0, -2, 0, 48},     // unknown parameter
        {"FEkMix/", 0, -2, 0, 48},          // an empty parameter name is unknown
        {"FEkMix", 62, -2, 0, 24},          // no parameter name: the first
        // The key-select element with a plain parameter 15 to 30 counts the
        // parameter's maximum, and code F6 becomes FE.
        {"F6kKey/kSel", 287, -2, 15, 115},
        {"00kKey/kLast", 287, 0, 30, 130},
        {"F6kKey/kOver", 287, -10, 31, 8},
        {"F6kKey/@kSel", 287, -10, -16, 8},
    };
    FakeContext context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto ranges = parseNamedAddress(c.text, context);
        ASSERT_EQ(ranges.size(), 1u);
        expectRange(ranges[0], c.element, c.channel, c.parameter, 0, c.count);
    }
}

TEST(NamedAddressBuild, TailsTakeNoPrefixAndUnknownNamesGiveElementZero)
{
    FakeContext context;
    const auto ranges = parseNamedAddress("FEkMix/kA;04FEkMix/#kB;02FE/kA;03FEkNone/kA", context);
    ASSERT_EQ(ranges.size(), 4u);
    expectRange(ranges[1], 62, -2, 5, 24, 4);
    expectRange(ranges[2], 0, -2, 0, 28, 2);
    expectRange(ranges[3], 0, -2, 0, 30, 3);
}

TEST(NamedAddressChoice, FirstFittingRange)
{
    const Range fader[] = {
        {{39, -2, 0}, 0, 48},
        {{62, -2, 0}, 48, 24},
        {{81, -2, 0}, 72, 8},
    };
    const Range fixedHead[] = {{{287, 0, 15}, 0, 8}};
    const Range allChannels[] = {{{5, -1, 3}, 0, 8}};
    const Range relative[] = {{{5, -2, -6}, 0, 8}};
    const Range everyPosition[] = {{{5, -2, -1006}, 0, 8}};
    const Range emptyTail[] = {{{5, -2, 0}, 0, 2}, {{6, -2, 0}, 2, 0}, {{7, -2, 0}, 2, 3}};

    struct Case {
        const Range* ranges;
        int count;
        int position;
        int chosen;
    };
    const Case cases[] = {
        {fader, 3, 0, 0},           {fader, 3, 47, 0},        {fader, 3, 48, 1},
        {fader, 3, 71, 1},          {fader, 3, 79, 2},        {fader, 3, 80, -1},
        {fixedHead, 1, 500, 0},     {allChannels, 1, 500, 0}, {relative, 1, 7, 0},
        {relative, 1, 8, -1},       {everyPosition, 1, 500, 0}, {emptyTail, 3, 2, 2},
        {nullptr, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseRange(c.ranges, c.count, c.position), c.chosen) << "position " << c.position;
}

TEST(NamedAddressResolve, CodesBecomeChannels)
{
    struct Case {
        int code;
        int start;
        int position;
        int channel;
    };
    const Case cases[] = {
        {-2, 48, 50, 2},  {-3, 0, 4, 5},    {-4, 0, 1, 49},   {-5, 0, 0, 49}, {-6, 0, 2, 58},
        {-7, 10, 12, 59}, {-1, 0, 9, -1},   {7, 0, 30, 7},    {239, 0, 3, 239},
        {-10, 0, 3, -10}, // no rule: stays a code, so the address never becomes ready
    };
    for (const Case& c : cases) {
        const Range range {{5, static_cast<std::int16_t>(c.code), 2}, static_cast<std::int16_t>(c.start), 8};
        const Range resolved = resolveRange(range, c.position);
        EXPECT_EQ(resolved.channel, c.channel) << "code " << c.code;
        EXPECT_EQ(resolved.element, 5);
        EXPECT_EQ(resolved.parameter, 2);
    }
}

TEST(NamedAddressResolve, RelativeParametersFollowThePosition)
{
    const Range at {{62, -2, -6}, 0, 24};     // "@p", p = 5
    const Range every {{62, -2, -1006}, 0, 24}; // "#p", p = 5
    EXPECT_EQ(resolveRange(at, 3).parameter, 8);
    EXPECT_EQ(resolveRange(every, 3).parameter, 8);
    EXPECT_EQ(resolveRange(every, 3).channel, 3);
    // Beyond the 16-bit range nothing becomes ready.
    EXPECT_EQ(resolveRange(at, 40000).parameter, -1);
    EXPECT_EQ(resolveRange(at, 40000).channel, -1);
}

TEST(NamedAddressSymbols, SplitsQueryTexts)
{
    std::string element;
    std::optional<std::string> parameter;
    ASSERT_TRUE(splitSymbol("kMix/kB;rest", element, parameter));
    EXPECT_EQ(element, "kMix");
    EXPECT_EQ(parameter, std::optional<std::string>("kB"));
    ASSERT_TRUE(splitSymbol("kMix;kB", element, parameter));
    EXPECT_EQ(element, "kMix");
    EXPECT_FALSE(parameter.has_value());
    EXPECT_FALSE(splitSymbol(nullptr, element, parameter));
    EXPECT_FALSE(splitSymbol(name(kMaxNameLength + 1).c_str(), element, parameter));
    EXPECT_FALSE(splitSymbol(("kMix/" + name(kMaxNameLength + 1)).c_str(), element, parameter));
    EXPECT_TRUE(splitSymbol((name(kMaxNameLength) + "/" + name(kMaxNameLength)).c_str(), element, parameter));
}
