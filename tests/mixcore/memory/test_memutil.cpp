// Memory utilities: checksums, fills, channel numbering and names, error texts.
#include "tablebuilder.h"

#include "mixcore/memory/memutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(MemUtil, CheckSumOfEveryWordButTheLast)
{
    struct Case {
        std::vector<std::uint8_t> image;
        std::uint32_t expected;
    };
    // The checksum is the complement of the sum of big-endian 32-bit words, leaving out the last
    // whole word: {1, x} sums to 1 and gives 0xFFFFFFFE; 0x80000000 twice wraps to 0; 0x100 + 0x2
    // gives ~0x102.
    const Case cases[] = {
        {{0, 0, 0, 1, 0x12, 0x34, 0x56, 0x78}, 0xFFFFFFFE}, // {1, x}
        {{0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFE},
        {{0xAB, 0xCD, 0xEF, 0x01}, 0xFFFFFFFF},             // one word: nothing summed
        {{}, 0xFFFFFFFF},
        {{0x80, 0, 0, 0, 0x80, 0, 0, 0, 9, 9, 9, 9, 7}, 0xFFFFFFFF}, // wraps; the odd byte is ignored
        {{0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0}, ~0x102u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mem_CalcCheckSumLong(c.image.data(), c.image.size()), c.expected) << c.image.size();

    const std::uint8_t words[] = {0x00, 0x01, 0x00, 0x02, 0xAA, 0xBB};
    // The 16-bit form works the same way: 0x0001 + 0x0002, leaving out 0xAABB, sums to 3 and gives
    // 0xFFFC; two bytes are a single word, so nothing is summed.
    EXPECT_EQ(mem_CalcCheckSum(words, sizeof words), 0xFFFCu);
    EXPECT_EQ(mem_CalcCheckSum(words, 2), 0xFFFFu);
}

TEST(MemUtil, FillsAreBigEndianAndStopAtWholeWords)
{
    std::uint8_t block[8];
    std::memset(block, 0xEE, sizeof block);
    // Five bytes hold two whole 16-bit words, so the fifth byte keeps its 0xEE; seven bytes hold
    // only one 32-bit word.
    mem_Fill16(block, 5, 0x1234);
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + 6),
              (std::vector<std::uint8_t>{0x12, 0x34, 0x12, 0x34, 0xEE, 0xEE}));
    std::memset(block, 0xEE, sizeof block);
    mem_Fill32(block, 7, 0xA1B2C3D4);
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + 8),
              (std::vector<std::uint8_t>{0xA1, 0xB2, 0xC3, 0xD4, 0xEE, 0xEE, 0xEE, 0xEE}));
    // Three bytes are less than a word, so nothing is written and the first byte keeps 0xA1.
    mem_Fill32(block, 3, 0);
    EXPECT_EQ(block[0], 0xA1);

    char a[] = "abcdefghij";
    char b[] = "0123456789";
    // Swaps five bytes between the two buffers: "bcdef" and "34567" trade places.
    mem_Exchange(a + 1, b + 3, 5);
    EXPECT_STREQ(a, "a34567ghij");
    EXPECT_STREQ(b, "012bcdef89");
    EXPECT_EQ(mem_EndianSwap16(0x12FE), static_cast<short>(0xFE12));
    EXPECT_EQ(mem_EndianSwap32(0x11223344ul), 0x44332211ul);
}

TEST(MemUtil, ModuleChannels)
{
    struct Case {
        unsigned short channel;
        std::int32_t result;
        unsigned short module;
        unsigned short inModule;
    };
    // Channels 0 to 63 are module 0, 64 to 87 module 1, 88 to 95 module 2 (90 is its third, index
    // 2) and 96 to 99 module 3; 100 is refused with -1.
    const Case cases[] = {{0, 0, 0, 0},  {63, 0, 0, 63}, {64, 0, 1, 0},  {87, 0, 1, 23},
                          {90, 0, 2, 2}, {96, 0, 3, 0},  {99, 0, 3, 3},  {100, -1, 0, 0}};
    for (const Case& c : cases) {
        unsigned short module = 0, inModule = 0;
        EXPECT_EQ(mem_GetModuleCh(c.channel, &module, &inModule), c.result) << c.channel;
        if (c.result == 0) {
            EXPECT_EQ(module, c.module) << c.channel;
            EXPECT_EQ(inModule, c.inModule) << c.channel;
        }
    }
}

TEST(MemUtil, ChannelNames)
{
    struct Case {
        unsigned short channel;
        bool upper;
        const char* expected;
    };
    // Channel, upper-case flag and the four-character name expected; the third argument picks
    // upper or lower case.
    const Case cases[] = {{101, false, "oscl"}, {102, true, "OSCR"}, {64, true, "MX 1"}, {87, false, "mx24"},
                          {88, true, "MT 1"},   {95, true, "MT 8"},  {96, true, "STAL"}, {99, true, "STBR"},
                          {100, true, "TB  "},  {103, true, "DCA1"}, {110, true, "DCA8"}};
    for (const Case& c : cases) {
        signed char name[5] = {};
        EXPECT_EQ(mem_GetChannelName(c.channel, name, c.upper, true), 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(name), c.expected) << c.channel;
    }
    signed char name[6] = {'x', 'x', 'x', 'x', 'x', 0};
    // 111 is past the last named channel: the call returns -1 and clears the first byte.
    EXPECT_EQ(mem_GetChannelName(111, name, true, true), -1);
    EXPECT_EQ(name[0], 0);
    std::memset(name, 'x', 5);
    // With the last argument false no terminating zero is written, so the fifth byte keeps its
    // 'x'.
    EXPECT_EQ(mem_GetChannelName(100, name, false, false), 0);
    EXPECT_EQ(name[4], 'x'); // no terminating zero asked
    EXPECT_EQ(mem_GetChannelName(0, name, true, true), 0);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(name)), 4u);
}

TEST(MemUtil, ErrorTexts)
{
    struct Case {
        short code;
        const char* text;
    };
    // Codes -1 to -12 have texts; 0, -13 and 1 give an empty string, which still overwrites the
    // 'x' fill.
    const Case cases[] = {{-1, "MEM:Out Of Range"},      {-2, "MEM:Invalid Check Sum"}, {-3, "MEM:Not Available"},
                          {-4, "MEM:Same Param"},        {-5, "MEM:Read Only"},         {-6, "MEM:Wrong Data Size"},
                          {-7, "MEM:Different Kind"},    {-8, "MEM:Canceled"},          {-9, "MEM:Wrong Version"},
                          {-10, "MEM:Edit Flag Is Set"}, {-11, "MEM:Protected"},        {-12, "EFF:Not Available"},
                          {0, ""},                       {-13, ""},                     {1, ""}};
    for (const Case& c : cases) {
        signed char buffer[kMemErrorStringSize];
        std::memset(buffer, 'x', sizeof buffer);
        mem_GetErrorString(c.code, buffer);
        EXPECT_STREQ(reinterpret_cast<const char*>(buffer), c.text) << c.code;
        EXPECT_LT(std::strlen(c.text), kMemErrorStringSize);
    }
    char small[8];
    // An 8-byte buffer takes seven characters and a terminator, and the call reports
    // kBufferTooSmall; 15 bytes hold "MEM:Protected" and its zero, and a size of 0 is refused.
    EXPECT_EQ(mem_GetErrorString(-2, small, sizeof small), MemResult::kBufferTooSmall);
    EXPECT_STREQ(small, "MEM:Inv");
    char exact[15];
    EXPECT_EQ(mem_GetErrorString(-11, exact, sizeof exact), 0);
    EXPECT_STREQ(exact, "MEM:Protected");
    EXPECT_EQ(mem_GetErrorString(-11, exact, 0), MemResult::kBufferTooSmall);
}

int gPopups = 0;
signed char popup()
{
    ++gPopups;
    return 0;
}

TEST(MemUtil, PopupHook)
{
    gPopups = 0;
    // The hook runs only while one is set, so only the middle call counts.
    mem_LcdPopupCancel(); // no hook: nothing
    mem_SetLcdPopupCancelProc(popup);
    mem_LcdPopupCancel();
    mem_SetLcdPopupCancelProc(nullptr);
    mem_LcdPopupCancel();
    EXPECT_EQ(gPopups, 1);
}

} // namespace
