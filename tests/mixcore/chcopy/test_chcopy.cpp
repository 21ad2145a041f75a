// Copying a whole channel and pasting it into another, with pairs, gangs,
// mix-bus sends and the paste filters.

#include "tests/mixcore/library/librarytest.h"

#include "mixcore/memory/chcopy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Element numbers passed to the memory's put and get; the notes after some give the parameter
// numbers the tests use.
constexpr std::uint32_t kInputPair = 30;
constexpr std::uint32_t kInputFader = 39;
constexpr std::uint32_t kInputAttenuator = 40; // 0 kAttGang, 1 kAtt
constexpr std::uint32_t kInputDelay = 49;      // 1 kDelayGang, 2 kDelayTime
constexpr std::uint32_t kInputToMix = 54;      // bus b: level 3b + 5
constexpr std::uint32_t kNameInputChannel = 132;
constexpr std::uint32_t kSetupPasteFilterIn = 150;
// The low thirteen bits set; every Copy, Paste and ChMove in this file passes it as the mask.
constexpr std::uint32_t kAll = 0x1FFF;

// Each test gets a fresh memory, and copy is its channel-copy object 0, the one used for copies
// and moves.
struct ChCopyTest : ::testing::Test {
    libtest::Memory m;
    CChCopy* copy = m.memory->GetChCopy(0);

    // Sets the pair flag, parameter 0 of kInputPair, on an even channel and on the odd channel
    // after it.
    void pair(std::uint32_t even)
    {
        m.put(kInputPair, even, 0, 1);
        m.put(kInputPair, even + 1, 0, 1);
    }
    // Stores the four characters, packed into one value, as the input channel's name.
    void name(std::uint32_t channel, const char* four)
    {
        m.put(kNameInputChannel, channel, 0,
              static_cast<std::int32_t>(mem_PackName(four[0], four[1], four[2], four[3])));
    }
};

// Copying the odd channel of pair 4/5 records 4 as the channel and 5 as odd, and it holds both
// names.
TEST_F(ChCopyTest, CopyOfThePairsOddChannelHoldsBothChannels)
{
    pair(4);
    name(4, "KckI");
    name(5, "KckO");
    ASSERT_EQ(copy->Copy(0, 5, false), 0);
    ChCopyInfo info {};
    EXPECT_EQ(copy->HasValidData(&info), 1u);
    EXPECT_EQ(info.kind, 0);
    EXPECT_EQ(info.channel, 4);
    EXPECT_EQ(info.odd, 5);
    EXPECT_EQ(info.paired, 1u);
    char even[5], odd[5];
    copy->GetChNameOnBuffer(even, odd);
    EXPECT_STREQ(even, "KckI");
    EXPECT_STREQ(odd, "KckO");
}

TEST_F(ChCopyTest, ResultCodes)
{
    // Before any copy, both name buffers come back as four spaces.
    char even[5], odd[5];
    copy->GetChNameOnBuffer(even, odd);
    EXPECT_STREQ(even, "    ");
    EXPECT_EQ(copy->Paste(0, 1, kAll, true, false), -3); // nothing copied yet
    // Kind 4 and channel 64 give -1. Pasting into kind 0 what was copied as kind 2 gives -7.
    // Channel 8 of kind 2 gives -1, while channel 3 takes the paste.
    EXPECT_EQ(copy->Copy(4, 0, false), -1);
    EXPECT_EQ(copy->Copy(0, 64, false), -1);
    EXPECT_EQ(copy->Copy(3, 4, false), -1); // four stereo outputs
    ASSERT_EQ(copy->Copy(2, 7, false), 0);
    EXPECT_EQ(copy->Paste(0, 1, kAll, true, false), -7);
    EXPECT_EQ(copy->Paste(2, 8, kAll, true, false), -1);
    EXPECT_EQ(copy->Paste(2, 3, kAll, true, false), 0);
}

// Channels 20 and 21 have their attenuator and delay gang flags on. Pasting channel 10 into 20
// writes the fader, attenuator and delay to 20. Channel 21 keeps its own -50, its 1200 and its
// fader.
TEST_F(ChCopyTest, SinglePasteIntoAGangedPairKeepsThePartnersAttenuatorAndDelay)
{
    m.put(kInputFader, 10, 0, 700);
    m.put(kInputAttenuator, 10, 1, -200);
    m.put(kInputDelay, 10, 2, 4800);
    for (std::uint32_t ch : {20u, 21u}) {
        m.put(kInputAttenuator, ch, 0, 1);
        m.put(kInputDelay, ch, 1, 1);
    }
    m.put(kInputAttenuator, 21, 1, -50);
    m.put(kInputDelay, 21, 2, 1200);
    ASSERT_EQ(copy->Copy(0, 10, false), 0);
    ASSERT_EQ(copy->Paste(0, 20, kAll, true, false), 0);
    EXPECT_EQ(m.get(kInputFader, 20, 0), 700);
    EXPECT_EQ(m.get(kInputAttenuator, 20, 1), -200);
    EXPECT_EQ(m.get(kInputDelay, 20, 2), 4800);
    EXPECT_EQ(m.get(kInputAttenuator, 21, 1), -50);
    EXPECT_EQ(m.get(kInputDelay, 21, 2), 1200);
    for (std::uint32_t ch : {20u, 21u}) {
        EXPECT_EQ(m.get(kInputAttenuator, ch, 0), 1) << ch;
        EXPECT_EQ(m.get(kInputDelay, ch, 1), 1) << ch;
    }
    EXPECT_NE(m.get(kInputFader, 21, 0), 700);
}

// Both channels of the destination pair 30/31 take channel 10's fader of 640, not channel 11's
// 100, and both stay paired.
TEST_F(ChCopyTest, APairedDestinationTakesThePasteOnBothChannels)
{
    pair(30);
    m.put(kInputFader, 10, 0, 640);
    m.put(kInputFader, 11, 0, 100);
    ASSERT_EQ(copy->Copy(0, 10, false), 0);
    ASSERT_EQ(copy->Paste(0, 30, kAll, true, false), 0);
    EXPECT_EQ(m.get(kInputFader, 30, 0), 640);
    EXPECT_EQ(m.get(kInputFader, 31, 0), 640);
    EXPECT_EQ(m.get(kInputPair, 30, 0), 1);
    EXPECT_EQ(m.get(kInputPair, 31, 0), 1);
}

// Each case runs on a fresh memory with exactly one of the 48 paste filter switches on, and passes
// false as Paste's fourth argument. Switch 0 lets the fader and the attenuator through, 6 only the
// fader, 1 only the attenuator, and 8 neither.
TEST_F(ChCopyTest, PasteFilterSwitchesChooseWhatIsPasted)
{
    struct Case {
        const char* what;
        std::uint32_t sw; // the one switch on
        bool fader, attenuator;
    };
    const Case cases[] = {
        {"everything", 0, true, true},
        {"faders", 6, true, false},
        {"attenuator", 1, false, true},
        {"pan", 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        libtest::Memory fresh;
        CChCopy* cc = fresh.memory->GetChCopy(0);
        for (std::uint32_t s = 0; s < 48; ++s)
            fresh.put(kSetupPasteFilterIn, s, 0, s == c.sw ? 1 : 0);
        fresh.put(kInputFader, 2, 0, 555);
        fresh.put(kInputAttenuator, 2, 1, -300);
        ASSERT_EQ(cc->Copy(0, 2, false), 0);
        ASSERT_EQ(cc->Paste(0, 6, kAll, false, false), 0);
        EXPECT_EQ(fresh.get(kInputFader, 6, 0) == 555, c.fader);
        EXPECT_EQ(fresh.get(kInputAttenuator, 6, 1) == -300, c.attenuator);
    }
}

TEST_F(ChCopyTest, AMixBusTakesTheSendsOfEveryInput)
{
    // Bus 2's send level of input 7 is parameter 3 x 2 + 5; bus 5's is 3 x 5 + 5.
    m.put(kInputToMix, 7, 11, 900);
    // Bus 5's send from input 7 starts at 10, so reading 900 after the paste shows it came from
    // bus 2, whose send stays 900.
    m.put(kInputToMix, 7, 20, 10);
    ASSERT_EQ(copy->Copy(1, 2, false), 0);
    ASSERT_EQ(copy->Paste(1, 5, kAll, true, false), 0);
    EXPECT_EQ(m.get(kInputToMix, 7, 20), 900);
    EXPECT_EQ(m.get(kInputToMix, 7, 11), 900);
}

// Pins ChMoveChannels case by case. It gives 0 for the same channel, for channel 64 and for a move
// within one pair. Pairing 2/3 raises a move of channel 3 to 0 from 1 to 2.
TEST_F(ChCopyTest, HowAMoveWouldShiftChannels)
{
    EXPECT_EQ(copy->ChMoveChannels(3, 0), 1);
    EXPECT_EQ(copy->ChMoveChannels(3, 3), 0);
    EXPECT_EQ(copy->ChMoveChannels(64, 0), 0);
    pair(2);
    EXPECT_EQ(copy->ChMoveChannels(3, 0), 2);
    EXPECT_EQ(copy->ChMoveChannels(3, 2), 0); // within one pair
    EXPECT_EQ(copy->ChMoveChannels(10, 12), 1);
}

// ---------------------------------------------------------------------------
// Moving input channels

constexpr std::uint32_t kInputGate = 42;          // 2 kGateKeyIn
constexpr std::uint32_t kPatchInInput = 125;
constexpr std::uint32_t kPatchInOMNIOutSrc = 127;

struct ChMoveTest : ChCopyTest {
    // Unpacks the stored name high byte first into four characters.
    std::string nameOf(std::uint32_t channel) const
    {
        const auto v = static_cast<std::uint32_t>(m.get(kNameInputChannel, channel, 0));
        return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    }
    // Names channels 0 to 7 Ch-A to Ch-H and sets each fader to 100 + channel, giving two marks of
    // where each channel lands.
    void nameFirstEight()
    {
        const char* names[] = {"Ch-A", "Ch-B", "Ch-C", "Ch-D", "Ch-E", "Ch-F", "Ch-G", "Ch-H"};
        for (std::uint32_t c = 0; c < 8; ++c) {
            name(c, names[c]);
            m.put(kInputFader, c, 0, static_cast<std::int32_t>(100 + c));
        }
    }
};

// Moving channel 3 to 0 shifts channels 0 to 2 up by one and leaves channel 4 in place. Its patch
// moves with it, and OMNI out sources naming an insert out are renumbered the same way: 93 + 3
// becomes 93 + 0, and 93 + 1 becomes 93 + 2. Its key-in becomes 0, and the earlier copy is gone.
TEST_F(ChMoveTest, MovingDownShiftsTheChannelsBetweenUp)
{
    nameFirstEight();
    m.put(kPatchInInput, 3, 0, 10);
    m.put(kPatchInOMNIOutSrc, 0, 0, 93 + 3); // an OMNI out takes input 4's insert out
    m.put(kPatchInOMNIOutSrc, 1, 0, 93 + 1);
    m.put(kInputGate, 3, 2, 6);               // a key-in the move cannot keep
    ASSERT_EQ(copy->Copy(0, 7, false), 0);
    ASSERT_EQ(copy->ChMove(3, 0, kAll), 0);
    const char* expected[] = {"Ch-D", "Ch-A", "Ch-B", "Ch-C", "Ch-E"};
    for (std::uint32_t c = 0; c < 5; ++c) {
        EXPECT_EQ(nameOf(c), expected[c]) << c;
        // Fader 103 lands on channel 0, channels 1 to 3 hold 100 + c - 1, and channel 4 keeps 104.
        EXPECT_EQ(m.get(kInputFader, c, 0), 100 + (c == 0 ? 3 : c < 4 ? c - 1 : c)) << c;
    }
    EXPECT_EQ(m.get(kPatchInInput, 0, 0), 10);
    EXPECT_EQ(m.get(kPatchInOMNIOutSrc, 0, 0), 93 + 0);
    EXPECT_EQ(m.get(kPatchInOMNIOutSrc, 1, 0), 93 + 2);
    EXPECT_EQ(m.get(kInputGate, 0, 2), 0);
    EXPECT_EQ(copy->HasValidData(nullptr), 0u); // a move leaves no copy
}

// Moving channel 1 to 4 shifts channels 2 to 4 down by one and puts Ch-B at 4, leaving channel 5
// in place.
TEST_F(ChMoveTest, MovingUpShiftsTheChannelsBetweenDown)
{
    nameFirstEight();
    ASSERT_EQ(copy->ChMove(1, 4, kAll), 0);
    const char* expected[] = {"Ch-A", "Ch-C", "Ch-D", "Ch-E", "Ch-B", "Ch-F"};
    for (std::uint32_t c = 0; c < 6; ++c)
        EXPECT_EQ(nameOf(c), expected[c]) << c;
}

// With pair 0/1, moving channel 3 to 0 moves channels 2 and 3 together to 0 and 1, and the pair
// with its flags lands on 2 and 3. A move from 1 to 0 inside the pair gives -1.
TEST_F(ChMoveTest, APairInTheWayMovesByPairs)
{
    nameFirstEight();
    pair(0);
    EXPECT_EQ(copy->ChMove(1, 0, kAll), -1); // within one pair
    ASSERT_EQ(copy->ChMove(3, 0, kAll), 0);  // pair 2/3 to 0/1
    const char* expected[] = {"Ch-C", "Ch-D", "Ch-A", "Ch-B"};
    for (std::uint32_t c = 0; c < 4; ++c)
        EXPECT_EQ(nameOf(c), expected[c]) << c;
    EXPECT_EQ(m.get(kInputPair, 0, 0), 0);
    EXPECT_EQ(m.get(kInputPair, 1, 0), 0);
    EXPECT_EQ(m.get(kInputPair, 2, 0), 1);
    EXPECT_EQ(m.get(kInputPair, 3, 0), 1);
}

TEST_F(ChMoveTest, TheScratchObjectDoesNotMove)
{
    // Channel-copy object 1 refuses a move with -3.
    EXPECT_EQ(m.memory->GetChCopy(1)->ChMove(3, 0, kAll), -3);
}

} // namespace
