// The decoder of the packed factory images, on blocks written bit by bit
// here, and the built-in images.
#include "mixcore/memory/collections/factoryimages.h"
#include "mixcore/memory/collections/lh5decomp.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/tableglobal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// A packed block from its unpacked size and a bit string ('0'/'1', blanks ignored).
std::vector<std::uint8_t> block(std::uint32_t size, const std::string& bits)
{
    // The first four bytes are the unpacked size, big-endian.
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                                  static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)};
    unsigned n = 0;
    std::uint8_t acc = 0;
    for (char c : bits) {
        if (c != '0' && c != '1')
            continue;
        // Bits fill each byte from the most significant end; characters other than '0' and '1' are
        // skipped.
        acc = static_cast<std::uint8_t>((acc << 1) | (c == '1'));
        if (++n == 8) {
            out.push_back(acc);
            acc = 0;
            n = 0;
        }
    }
    if (n)
        out.push_back(static_cast<std::uint8_t>(acc << (8 - n)));
    return out;
}

// 1,500 times 'A': a block of 1,500 codes whose three codes have one symbol each (no bits per code).
const std::string kRunOfA = "0000010111011100"   // 1,500 codes
                            " 00000 00000"       // pre-tree: one symbol
                            " 000000000 001000001" // literals and lengths: only 'A'
                            " 0000 0000";        // positions: only 0

// "   X": a match of 3 at distance 0 before the first byte (three blanks), then 'X'.
const std::string kMatchThenX = "0000000000000010"                  // 2 codes
                                " 00100 000 000 001 00 001"          // pre-tree lengths 0, 0, 1, (no zeros), 1
                                " 100000001"                         // 257 literal-and-length lengths:
                                " 0 001000100 1 0 010010011 1"       // 88 zeros, 1, 167 zeros, 1
                                " 0000 0000"                         // positions: only 0
                                " 1 0";                              // the match, then 'X'

// Records the count of each window hand-out, then forwards it unchanged so the output stays the
// same.
class RecordingDecomp : public CLH5Decomp {
public:
    std::vector<std::size_t> copies;

protected:
    void copy_byte(const std::uint8_t* source, std::uint8_t* target, std::size_t count) override
    {
        copies.push_back(count);
        CLH5Decomp::copy_byte(source, target, count);
    }
};

TEST(Lh5Decomp, WindowIsHandedOutWhenFullAndAtTheEnd)
{
    const auto packed = block(1500, kRunOfA);
    std::vector<std::uint8_t> out(1500, 0);
    RecordingDecomp d;
    // The return value is the number of bytes written.
    ASSERT_EQ(d.Lh5Decomp(packed.data(), packed.size(), out.data(), out.size()), 1500);
    EXPECT_EQ(out, std::vector<std::uint8_t>(1500, 'A'));
    // A window of 1024 bytes is handed out when full, and the remaining 1500 - 1024 = 476 at the
    // end.
    EXPECT_EQ(d.copies, (std::vector<std::size_t>{1024, 476}));
}

TEST(Lh5Decomp, MatchBeforeTheFirstByteCopiesBlanks)
{
    // The stated size is 4, the length of the three blanks plus 'X'.
    const auto packed = block(4, kMatchThenX);
    std::vector<std::uint8_t> out(4, 0);
    CLH5Decomp d;
    ASSERT_EQ(d.Lh5Decomp(packed.data(), packed.size(), out.data(), out.size()), 4);
    EXPECT_EQ(std::string(out.begin(), out.end()), "   X");
    // One decoder unpacks block after block, each afresh.
    ASSERT_EQ(d.Lh5Decomp(packed.data(), packed.size(), out.data(), out.size()), 4);
    EXPECT_EQ(std::string(out.begin(), out.end()), "   X");
}

TEST(Lh5Decomp, SizeZeroWritesNothing)
{
    const auto packed = block(0, "");
    std::uint8_t out[2] = {0xEE, 0xEE};
    CLH5Decomp d;
    // A stated size of 0 with a target of 0 returns 0 and leaves out[0] as it was.
    EXPECT_EQ(d.Lh5Decomp(packed.data(), packed.size(), out, 0), 0);
    EXPECT_EQ(out[0], 0xEE);
}

struct BadBlock {
    const char* what;
    std::vector<std::uint8_t> packed;
    // The target capacity handed to Lh5Decomp, independent of the size stated in the block.
    std::size_t targetSize;
    std::int32_t result;
};

TEST(Lh5Decomp, MalformedBlocksAreRefusedWithoutWriting)
{
    auto cut = [](std::vector<std::uint8_t> v, std::size_t keep) {
        // Keeps the first `keep` bytes; for 10 that is the size word plus six bytes of stream.
        v.resize(keep);
        return v;
    };
    const BadBlock cases[] = {
        {"shorter than the size word", {0, 0, 1}, 16, MemResult::kOutOfRange},
        {"stream cut short", cut(block(4, kMatchThenX), 10), 16, MemResult::kOutOfRange},
        {"size above the target", block(1500, kRunOfA), 1000, MemResult::kBufferTooSmall},
        {"match past the stated size", block(2, kMatchThenX), 16, MemResult::kOutOfRange},
        {"pre-tree count above 19", block(4, "0000000000000010 10100 000"), 16, MemResult::kOutOfRange},
        {"over-subscribed pre-tree", block(4, "0000000000000010 00011 001 001 001 00"), 16, MemResult::kOutOfRange},
        {"incomplete pre-tree", block(4, "0000000000000010 00001 001"), 16, MemResult::kOutOfRange},
        {"code length above 16", block(4, "0000000000000010 00001 111 1111111111 0"), 16, MemResult::kOutOfRange},
        {"single literal symbol out of range",
         block(4, "0000000000000010 00000 00000 000000000 111111101"), 16, MemResult::kOutOfRange},
        {"zero run past the code count",
         block(4, "0000000000000010 00100 000 000 001 00 001 111111101 0 111111111"), 16, MemResult::kOutOfRange},
        {"no codes at all", block(4, ""), 16, MemResult::kOutOfRange},
    };
    for (const BadBlock& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> out(c.targetSize, 0xEE);
        CLH5Decomp d;
        EXPECT_EQ(d.Lh5Decomp(c.packed.data(), c.packed.size(), out.data(), out.size()), c.result);
        // The target must stay all 0xEE, so refused blocks write nothing.
        EXPECT_EQ(out, std::vector<std::uint8_t>(c.targetSize, 0xEE));
    }
}

TEST(FactoryImages, UnpackToTheStatedSizesWithValidHeaders)
{
    const std::map<std::string, std::uint32_t> stated = {
        {"SceneDefault", 15776},  {"InPatchDefault", 540},    {"EQChDefault", 2296},
        {"GEQDefault", 88},       {"EffDefault", 5152},       {"HADefault", 356},
        {"ControlDefault", 5784}, {"MIDIRemoteDefault", 14872}, {"ProgramDefault", 4120},
        {"EQMixDefault", 336},    {"EQPEQDefault", 336},      {"EQStereoDefault", 336},
        {"SetupDefault", 1720},   {"UserDefineDefault", 304}};
    ASSERT_EQ(gPackedImageCount, 14u);
    // This must run before the targets can be compared with the raw images.
    ASSERT_TRUE(mem_UnpackFactoryImages());
    CLH5Decomp d;
    for (unsigned i = 0; i < gPackedImageCount; ++i) {
        const PackedImage& img = gPackedImages[i];
        SCOPED_TRACE(img.name);
        ASSERT_EQ(stated.count(img.name), 1u);
        EXPECT_EQ(img.unpackedSize, stated.at(img.name));
        // img.entry ties the packed image to its slot in gDefaultDataSize and gDefaultTable.
        EXPECT_EQ(gDefaultDataSize[img.entry], img.unpackedSize);
        EXPECT_EQ(gDefaultTable[img.entry], img.target);
        std::vector<std::uint8_t> out(img.unpackedSize);
        ASSERT_EQ(d.Lh5Decomp(img.data, img.size, out.data(), out.size()), std::int32_t(img.unpackedSize));
        const RawImage& raw = gRawPackedImages[i];
        ASSERT_EQ(raw.entry, img.entry);
        // The freshly unpacked bytes and the table's target must both equal the reference for
        // raw.size bytes.
        EXPECT_EQ(0, std::memcmp(out.data(), raw.data, raw.size));
        EXPECT_EQ(0, std::memcmp(img.target, raw.data, raw.size));
        // Every image starts with the title of the factory data.
        EXPECT_EQ(std::string(out.begin(), out.begin() + 16), "Initial Data    ");
    }
}

// The factory channel names lie where the name lookups read them.
TEST(FactoryImages, ChannelNamesAtTheirPlaces)
{
    ASSERT_TRUE(mem_UnpackFactoryImages());
    // Input names are four bytes each from offset 280. Index 47 is "CH48", and the stereo and
    // effect names follow from index 48.
    const auto* in = static_cast<const char*>(gDefaultTable[2]);
    const auto* out = static_cast<const char*>(gDefaultTable[3]);
    ASSERT_EQ(gDefaultDataSize[3], 340u);
    EXPECT_EQ(std::string(in + 280, 4), "CH 1");
    EXPECT_EQ(std::string(in + 280 + 4 * 47, 4), "CH48");
    EXPECT_EQ(std::string(in + 280 + 4 * 48, 4), "ST1L");
    EXPECT_EQ(std::string(in + 280 + 4 * 63, 4), "FX4R");
    EXPECT_EQ(std::string(out + 192, 4), "MX 1");
    EXPECT_EQ(std::string(out + 192 + 4 * 24, 4), "MT 1");
    // Output name 35 occupies 332..335, ending four bytes short of the 340-byte image.
    EXPECT_EQ(std::string(out + 192 + 4 * 35, 4), "STBR");
}

} // namespace
