// The output channel, pairing and mix type rules through the memory's write path.
#include "relatedfixture.h"

#include "mixcore/memory/procs/related_ids.h"

#include <gtest/gtest.h>

using namespace reltest;
using namespace relid;

namespace {

// Each mix owns three consecutive send parameters from kMixSendOn, in the order kOn, kPos, kLevel.
// So send(6, kLevel) is kMixSendOn + 20.
constexpr std::uint32_t send(std::uint32_t mix, std::uint32_t kind) { return kMixSendOn + 3 * mix + kind; }
constexpr std::uint32_t kOn = 0, kPos = 1, kLevel = 2;
// Q of EQ band 2, seeded at 20. The flat key must leave it there.
constexpr std::uint32_t kEQ2Q = 12;

// Mixes 3 and 4 (indices 2 and 3) are paired, and mix 6 (index 5) is not. Flattening mix 3 must
// clear the filter switches and every band gain on both mixes of the pair, keep Q at 20, and store
// the key back as 0.
TEST(OutputRules, EQFlatZeroesBothMixesOfAPair)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.pair(kMixPair, 2); // mixes 3 and 4
    for (std::uint32_t c : {2u, 3u, 5u}) {
        for (std::uint32_t p : {kEQ1HPFOn, kEQ4LPFOn, kEQ5HPFOn, kEQ8LPFOn})
            m.put(kMixEQ, c, p, 1);
        // The loop skips any index equal to kEQ8LPFOn, so it never overwrites that switch's seeded
        // 1.
        for (std::uint32_t g = kEQ1G; g <= kEQ8G; g += kEQBandStep)
            if (g != kEQ8LPFOn)
                m.put(kMixEQ, c, g, -50);
        m.put(kMixEQ, c, kEQ2Q, 20);
    }
    EXPECT_EQ(m.write(kMixEQ, 2, kEQFlat, 1), MemResult::kSameParam);
    EXPECT_EQ(m.get(kMixEQ, 2, kEQFlat), 0) << "a key, not a state";
    for (std::uint32_t c : {2u, 3u, 5u}) {
        const std::int32_t untouched = c == 5 ? 1 : 0;
        for (std::uint32_t p : {kEQ1HPFOn, kEQ4LPFOn, kEQ5HPFOn, kEQ8LPFOn})
            EXPECT_EQ(m.get(kMixEQ, c, p), untouched) << "mix " << c + 1 << " switch " << p;
        for (std::uint32_t g : {10u, 14u, 18u, 22u, 30u, 34u, 38u, 42u})
            EXPECT_EQ(m.get(kMixEQ, c, g), untouched ? -50 : 0) << "mix " << c + 1 << " gain " << g;
        EXPECT_EQ(m.get(kMixEQ, c, kEQ2Q), 20);
    }
    // A 4-band matrix EQ stops at its fourth band.
    m.put(kMatrixEQ, 1, kEQ4G, 40);
    m.put(kMatrixEQ, 1, kEQ1G, 40);
    EXPECT_EQ(m.write(kMatrixEQ, 1, kEQFlat, 1), MemResult::kSameParam);
    EXPECT_EQ(m.get(kMatrixEQ, 1, kEQ1G), 0);
    EXPECT_EQ(m.get(kMatrixEQ, 1, kEQ4G), 0);
}

// Inputs 0, 9 and 63 send to mixes 7 and 8 at 300, with position 1 on mix 8 and send pan 3 at 22.
// Fixing mix 7 also fixes mix 8 and rewrites every seeded send to nominal level, off and position
// 0. Send pan 3 (mix 6 / 2) goes back to 0.
TEST(OutputRules, TheMixTypeRewritesEveryInputsSendsToThePair)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    for (std::uint32_t i : {0u, 9u, 63u}) {
        m.put(kInputToMix, i, send(6, kLevel), 300);
        m.put(kInputToMix, i, send(7, kLevel), 300);
        m.put(kInputToMix, i, send(7, kPos), 1);
        m.put(kInputToMixPan, i, 3, 22);
    }
    ASSERT_EQ(m.write(kMixType, 6, kMixTypeFix, 1), 0); // mix 7
    EXPECT_EQ(m.get(kMixType, 7, kMixTypeFix), 1) << "mix 8 is fixed with it";
    for (std::uint32_t i : {0u, 9u, 63u}) {
        for (std::uint32_t mix : {6u, 7u}) {
            EXPECT_EQ(m.get(kInputToMix, i, send(mix, kLevel)), kNominalLevel) << "input " << i << " mix " << mix + 1;
            EXPECT_EQ(m.get(kInputToMix, i, send(mix, kOn)), 0) << "input " << i << " mix " << mix + 1;
            EXPECT_EQ(m.get(kInputToMix, i, send(mix, kPos)), 0) << "input " << i << " mix " << mix + 1;
        }
        EXPECT_EQ(m.get(kInputToMixPan, i, 3), 0);
    }

    // Back to variable: sends off at the bottom, a paired input's pans spread.
    m.pair(kInputPair, 8);
    // Writing variable on mix 8 also frees mix 7. Sends drop to level 0 with their switches on.
    // Paired inputs 8 and 9 get send pan 3 spread to -63 and 63, while unpaired input 0 stays 0.
    ASSERT_EQ(m.write(kMixType, 7, kMixTypeFix, 0), 0);
    EXPECT_EQ(m.get(kMixType, 6, kMixTypeFix), 0);
    EXPECT_EQ(m.get(kInputToMix, 9, send(6, kLevel)), 0);
    EXPECT_EQ(m.get(kInputToMix, 9, send(6, kOn)), 1);
    EXPECT_EQ(m.get(kInputToMixPan, 8, 3), -63);
    EXPECT_EQ(m.get(kInputToMixPan, 9, 3), 63);
    EXPECT_EQ(m.get(kInputToMixPan, 0, 3), 0);
}

// Output counts gather mixes and matrices alike. Matrix 3 holds bit 7 and mix 4 writes 0xC0 (bits
// 6 and 7), giving 1 and 2. After pairing mixes 4 and 5 and writing 0x40, bit 6 counts both mixes
// (2) and bit 7 only the matrix (1).
TEST(OutputRules, DCACountsCountEveryAssignedOutput)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kMatrixDCA, 3, kDCAAssign, 0x80);
    ASSERT_EQ(m.write(kMixDCA, 4, kDCAAssign, 0xC0), 0);
    EXPECT_EQ(m.get(kDCAAssignNum, 6, kDCAAssignOut), 1);
    EXPECT_EQ(m.get(kDCAAssignNum, 7, kDCAAssignOut), 2) << "the matrix counts too";

    m.pair(kMixPair, 4);
    ASSERT_EQ(m.write(kMixDCA, 4, kDCAAssign, 0x40), 0);
    EXPECT_EQ(m.get(kMixDCA, 5, kDCAAssign), 0x40) << "mix 6 takes the same mask";
    EXPECT_EQ(m.get(kDCAAssignNum, 6, kDCAAssignOut), 2);
    EXPECT_EQ(m.get(kDCAAssignNum, 7, kDCAAssignOut), 1);
}

// Turning off mix 3 still leaves mix 12 with LCR, so the mix LCR indicator drops only when the
// last mix is turned off.
TEST(OutputRules, TheLastMixWithLCRClearsItsIndicator)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    ASSERT_EQ(m.write(kMixLCR, 3, kLCROn, 1), 0);
    ASSERT_EQ(m.write(kMixLCR, 12, kLCROn, 1), 0);
    EXPECT_EQ(m.get(kBackupIndicator, kIndicatorMixLCR, 0), 1);
    ASSERT_EQ(m.write(kMixLCR, 3, kLCROn, 0), 0);
    EXPECT_EQ(m.get(kBackupIndicator, kIndicatorMixLCR, 0), 1);
    ASSERT_EQ(m.write(kMixLCR, 12, kLCROn, 0), 0);
    EXPECT_EQ(m.get(kBackupIndicator, kIndicatorMixLCR, 0), 0);
}

// No pair is set, yet the compressor link written on stereo 0 reaches stereo 1.
TEST(OutputRules, TheCompressorSideChainLinkIsSharedWithoutAPair)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    ASSERT_EQ(m.write(kStereoComp, 0, kCompLink, 1), 0);
    EXPECT_EQ(m.get(kStereoComp, 1, kCompLink), 1);
}

// Unpairing matrices 0 and 1 clears both pair switches, centres both balances from 20 and ends the
// compressor pair. Unpairing mixes 4 and 5 from mix 5 clears mix 4 and returns input 11's send pan
// 2 (4 / 2) from -30 to 0.
TEST(OutputRules, UnpairingCentresBalancesAndEndsTheDynamicsPair)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.pair(kMatrixPair, 0);
    m.pair(kMatrixCompPair, 0);
    m.put(kMatrixBalance, 0, 0, 20);
    m.put(kMatrixBalance, 1, 0, 20);
    ASSERT_EQ(m.write(kMatrixPair, 0, kPair, 0), 0);
    for (std::uint32_t c : {0u, 1u}) {
        EXPECT_EQ(m.get(kMatrixPair, c, kPair), 0) << c;
        EXPECT_EQ(m.get(kMatrixBalance, c, 0), 0) << c;
        EXPECT_EQ(m.get(kMatrixCompPair, c, kPair), 0) << c;
    }

    m.pair(kMixPair, 4);
    m.put(kInputToMixPan, 11, 2, -30);
    ASSERT_EQ(m.write(kMixPair, 5, kPair, 0), 0);
    EXPECT_EQ(m.get(kMixPair, 4, kPair), 0);
    EXPECT_EQ(m.get(kInputToMixPan, 11, 2), 0) << "the send pans to the mix pair";
}

// Writing the pair switch on either channel of a pair sets the other: input 2 reaches 3, and
// stereo 3 reaches 2.
TEST(OutputRules, PairingSetsThePartnersSwitch)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    ASSERT_EQ(m.write(kInputPair, 2, kPair, 1), 0);
    EXPECT_EQ(m.get(kInputPair, 3, kPair), 1);
    ASSERT_EQ(m.write(kStereoPair, 3, kPair, 1), 0);
    EXPECT_EQ(m.get(kStereoPair, 2, kPair), 1);
}

// Matrices 2 and 3 are paired. The fader write of 640, the on switch written from channel 3 and
// the group mask 0x04 all reach the partner, and the fader and on-switch backups follow. Once
// unpaired, a fader write on matrix 2 leaves 3 at 640.
TEST(OutputRules, PairedOutputsFollowFadersSwitchesAndGroups)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.pair(kMatrixPair, 2);
    ASSERT_EQ(m.write(kMatrixFader, 2, kFader, 640), 0);
    for (std::uint32_t c : {2u, 3u}) {
        EXPECT_EQ(m.get(kMatrixFader, c, kFader), 640) << c;
        EXPECT_EQ(m.get(kBackupMatrixFader, c, kFader), 640) << c;
    }
    ASSERT_EQ(m.write(kMatrixOn, 3, kChannelOn, 0), 0);
    EXPECT_EQ(m.get(kMatrixOn, 2, kChannelOn), 0);
    EXPECT_EQ(m.get(kBackupActiveMatrixOn, 2, kChannelOn), 0);
    EXPECT_EQ(m.get(kBackupActiveMatrixOn, 3, kChannelOn), 0);
    ASSERT_EQ(m.write(kMatrixGroup, 2, 0, 0x04), 0);
    EXPECT_EQ(m.get(kMatrixGroup, 3, 0), 0x04);
    ASSERT_EQ(m.write(kMatrixPair, 2, kPair, 0), 0);
    ASSERT_EQ(m.write(kMatrixFader, 2, kFader, 100), 0);
    EXPECT_EQ(m.get(kMatrixFader, 3, kFader), 640) << "unpaired";
}

// Matrices 4 and 5 are paired, as are mixes 10 and 11. A send of 700 from mix 10 to matrix 5 must
// land on all four mix-to-matrix levels. A send to unpaired matrix 2 must change only mix 10's
// level: neither matrix 3 nor mix 11 moves.
TEST(OutputRules, SendsToAPairedMatrixReachBothMatricesAndThePairedSource)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.pair(kMatrixPair, 4);
    m.pair(kMixPair, 10);
    ASSERT_EQ(m.write(kMixToMatrixLevel, 10, 5, 700), 0);
    for (std::uint32_t mix : {10u, 11u})
        for (std::uint32_t matrix : {4u, 5u})
            EXPECT_EQ(m.get(kMixToMatrixLevel, mix, matrix), 700) << "mix " << mix << " matrix " << matrix;
    ASSERT_EQ(m.write(kMixToMatrixLevel, 10, 2, 300), 0);
    EXPECT_EQ(m.get(kMixToMatrixLevel, 10, 3), 0) << "matrix 3 is not paired";
    EXPECT_EQ(m.get(kMixToMatrixLevel, 11, 2), 0);
}

// Output link group 2 (bit 0x02) is enabled for GEQ, and GEQ units 3 and 7 belong to group 2.
// Flattening PEQ 3 must also clear PEQ 7 and leave unit 8's band 1 gain at 90.
TEST(OutputRules, PEQFlatFollowsTheLinkGroup)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kSceneOutputLink, 0, kLinkEnableGEQ, 0x02); // group 2
    m.put(kGEQ, 3, 0, 2);
    m.put(kGEQ, 7, 0, 2);
    for (std::uint32_t u : {3u, 7u, 8u})
        m.put(kPEQ, u, kEQ1G, 90);
    EXPECT_EQ(m.write(kPEQ, 3, kEQFlat, 1), MemResult::kSameParam);
    EXPECT_EQ(m.get(kPEQ, 3, kEQ1G), 0);
    EXPECT_EQ(m.get(kPEQ, 7, kEQ1G), 0);
    EXPECT_EQ(m.get(kPEQ, 8, kEQ1G), 90);
}

} // namespace
