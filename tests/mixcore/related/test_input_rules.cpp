// The input channel rules through the memory's write path: pans and pan
// modes, faders with their backups, cue release and tracking offsets, pairs,
// gangs, the EQ flat key, the gate, the DCA counters and the LCR indicator.
#include "relatedfixture.h"

#include "mixcore/memory/procs/related_ids.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace reltest;
using namespace relid;

namespace {

// Parameter indices within the input gate element that the gate pairing test seeds directly; they
// are defined here rather than taken from related_ids.h.
constexpr std::uint32_t kGateOn = 0, kGateAttack = 8;
// Indices of the band 2 gain and the band 1 Q inside kInputEQ. kEQ1Q is the one value the EQ flat
// key must leave alone.
constexpr std::uint32_t kEQ2G = 14, kEQ1Q = 8;

// Reads all kMixPanCount send pans of input c in send order, so a whole row can be checked with
// one vector comparison.
std::vector<std::int32_t> sendPans(Memory& m, std::uint32_t c)
{
    std::vector<std::int32_t> pans;
    for (std::uint32_t q = 0; q < kMixPanCount; ++q)
        pans.push_back(m.get(kInputToMixPan, c, q));
    return pans;
}

// Channels 4 and 5 act as a pan pair here. Writing pan mode 3 to channel 4 alone must set the mode
// on both channels and their backups. It also centres both channel pans and every send pan,
// including the 17 seeded at send 3. Going back to mode 0 does not restore the seeded 20 and -10.
TEST(InputPan, EqualPansThenIndependentSpreadThePairHardLeftAndRight)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kInputPan, 4, kChannelPan, 20);
    m.put(kInputPan, 5, kChannelPan, -10);
    m.put(kInputToMixPan, 4, 3, 17);

    ASSERT_EQ(m.write(kInputPan, 4, kPanMode, 3), 0);
    for (std::uint32_t c : {4u, 5u}) {
        EXPECT_EQ(m.get(kInputPan, c, kPanMode), 3) << c;
        EXPECT_EQ(m.get(kBackupInputPan, c, kPanMode), 3) << c;
        EXPECT_EQ(m.get(kInputPan, c, kChannelPan), 0) << c;
        EXPECT_EQ(m.get(kBackupInputPan, c, kChannelPan), 0) << c;
        EXPECT_EQ(sendPans(m, c), std::vector<std::int32_t>(kMixPanCount, 0)) << c;
    }

    // Switching to independent spreads the pair instead: channel 4 goes to -63 and channel 5 to
    // 63. Both backups and all send pans take the same values, and channel 5's mode follows back
    // to 0.
    ASSERT_EQ(m.write(kInputPan, 4, kPanMode, 0), 0);
    EXPECT_EQ(m.get(kInputPan, 4, kChannelPan), -63);
    EXPECT_EQ(m.get(kInputPan, 5, kChannelPan), 63);
    EXPECT_EQ(m.get(kBackupInputPan, 4, kChannelPan), -63);
    EXPECT_EQ(m.get(kBackupInputPan, 5, kChannelPan), 63);
    EXPECT_EQ(sendPans(m, 4), std::vector<std::int32_t>(kMixPanCount, -63));
    EXPECT_EQ(sendPans(m, 5), std::vector<std::int32_t>(kMixPanCount, 63));
    EXPECT_EQ(m.get(kInputPan, 5, kPanMode), 0);
}

TEST(InputPan, ThePanModeGangsThePartnerAndTheBackupsFollow)
{
    // own and partner are the pans expected on channels 4 and 5 after written goes to channel 4.
    // Traced from 10 and 20: relative 30 is a change of +20, so the partner goes to 40. Reverse
    // subtracts the same +20 and gives 0. Relative 60 is +50, but the partner can only reach 63
    // (+43), so both moves are cut to +43 and channel 4 stops at 53. Reverse -63 is -73, which
    // would push the partner to 93, so neither pan moves.
    struct Case {
        std::int32_t mode;
        std::int32_t written;
        std::int32_t own;
        std::int32_t partner;
    };
    // Channel 4 at 10 and channel 5 at 20 before channel 4 is moved.
    const Case cases[] = {
        {0, 30, 30, 20},  // independent
        {1, 30, 30, 40},  // relative
        {2, 30, 30, 0},   // reverse
        {3, 30, 30, 30},  // equal
        {1, 60, 53, 63},  // relative, cut where the partner meets its end
        {2, -63, 10, 20}, // reverse beyond the partner's end: nothing moves
    };
    // A fresh Memory for each case, so no pan or backup from an earlier case carries over.
    for (const Case& c : cases) {
        Memory m;
        ASSERT_TRUE(m.ok());
        for (std::uint32_t ch : {4u, 5u})
            m.put(kInputPan, ch, kPanMode, c.mode);
        m.put(kInputPan, 4, kChannelPan, 10);
        m.put(kInputPan, 5, kChannelPan, 20);
        EXPECT_EQ(m.write(kInputPan, 4, kChannelPan, c.written), 0) << "mode " << c.mode;
        EXPECT_EQ(m.get(kInputPan, 4, kChannelPan), c.own) << "mode " << c.mode << " to " << c.written;
        EXPECT_EQ(m.get(kInputPan, 5, kChannelPan), c.partner) << "mode " << c.mode << " to " << c.written;
        EXPECT_EQ(m.get(kBackupInputPan, 4, kChannelPan), c.own) << "mode " << c.mode;
        // In independent mode only the partner's live pan is checked; its backup is not compared.
        if (c.mode != 0)
            EXPECT_EQ(m.get(kBackupInputPan, 5, kChannelPan), c.partner) << "mode " << c.mode;
    }
}

// Mixes 1 and 2 are fixed and input 2 has its follow-pan switch on. Writing pan 25 must store the
// value, mark it for the editor, copy it to the backup and lead the send pans.
TEST(InputPan, APanStoresItsBackupAndLeadsTheFollowingSendPans)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kMixType, 0, kMixTypeFix, 1); // mixes 1 and 2 fixed: pan k = 0 follows kFixedMixPan
    m.put(kMixType, 1, kMixTypeFix, 1);
    m.put(kInputToMix, 2, kFollowPan, 1);
    m.put(kInputToMixPan, 2, 0, 7);
    // Clearing the marks first lets the dirty check below see only what this write marked.
    m.clearDirty();
    ASSERT_EQ(m.write(kInputPan, 2, kChannelPan, 25), 0) << "the pan procedure stores the value itself";
    EXPECT_EQ(m.get(kInputPan, 2, kChannelPan), 25);
    EXPECT_TRUE(m.dirty(kInputPan, 2, kChannelPan, DirtyFlag::kEditor));
    EXPECT_EQ(m.get(kBackupInputPan, 2, kChannelPan), 25);
    // Every send pan takes 25 except send pan 0, which belongs to the fixed mixes 1 and 2 and
    // keeps its seeded 7.
    std::vector<std::int32_t> expected(kMixPanCount, 25);
    expected[0] = 7;
    EXPECT_EQ(sendPans(m, 2), expected);
    EXPECT_EQ(m.get(kInputPan, 3, kChannelPan), 0) << "pan mode 0 leaves the partner";
}

// With channel 6 paired, a fader write of 700 reaches channel 7 and both backups. Channel 8 is
// unpaired, so its neighbour 9 stays 0, but 8's own backup still follows.
TEST(InputFader, TheBackupAndAPairedPartnerFollow)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kInputPair, 6, kPair, 1);
    ASSERT_EQ(m.write(kInputFader, 6, kFader, 700), 0);
    for (std::uint32_t c : {6u, 7u}) {
        EXPECT_EQ(m.get(kInputFader, c, kFader), 700) << c;
        EXPECT_EQ(m.get(kBackupInputFader, c, kFader), 700) << c;
    }
    ASSERT_EQ(m.write(kInputFader, 8, kFader, 300), 0);
    EXPECT_EQ(m.get(kInputFader, 9, kFader), 0) << "unpaired";
    EXPECT_EQ(m.get(kBackupInputFader, 8, kFader), 300);
}

// Fader cue release is on and input 5's cue is on. Opening its fader clears that cue on the live
// image but leaves it 1 while the preview is active.
TEST(InputFader, OpeningTheFaderReleasesItsCueExceptInPreview)
{
    for (const bool preview : {false, true}) {
        Memory m;
        ASSERT_TRUE(m.ok());
        // In preview the values below are those of the previewed image.
        if (preview)
            m.e(kBackupKeySelect)->SetIndParamCore(0, kKeySelectPreview, 1, kPreviewStateCurrent);
        m.put(kSetupCue, 0, kFaderCueRelease, 1);
        m.put(kSetupCueInput, 5, kCueOn, 1);
        m.put(kSetupCue, 0, kCueActive, 2);
        ASSERT_EQ(m.write(kInputFader, 5, kFader, 500), 0);
        EXPECT_EQ(m.get(kSetupCueInput, 5, kCueOn), preview ? 1 : 0) << (preview ? "in preview" : "live");
    }
}

// A level table of 0.1 dB per position around 0 dB at 823; closed at position 0.
const std::uint16_t* levelTable()
{
    // The table is built once, on the first call. Position p holds (p - 823) * 10 in 0.01 dB, so
    // 883 gives 600 (+6 dB), 818 gives -50 and 623 gives -2000. Position 0 holds 0x8000, the most
    // negative int16.
    static const std::array<std::uint16_t, 1024> table = [] {
        std::array<std::uint16_t, 1024> t{};
        t[0] = 0x8000;
        for (int p = 1; p < 1024; ++p)
            t[p] = static_cast<std::uint16_t>(static_cast<std::int16_t>((p - 823) * 10));
        return t;
    }();
    return table.data();
}

// The expected offset is the fader level minus the tracking fader level, in 0.1 dB, kept within
// -150 to 150. For 883 over 823 that is (600 - 0) / 10 = 60. For 823 over 623 it is 200, cut to
// 150. A closed fader over 823 gives the floor of -150, and both closed gives 0. Channel 3, paired
// with 2, must get the same offset.
TEST(InputFader, TheTrackingOffsetIsTheLevelAboveTheTrackingFader)
{
    struct Case {
        const char* what;
        std::int32_t trackingFader;
        std::int32_t fader;
        std::int32_t offset;
    };
    const Case cases[] = {
        {"+6 dB", 823, 883, 60},
        {"+20 dB is cut to +15 dB", 623, 823, 150},
        {"-0.5 dB", 823, 818, -5},
        {"closed with a tracking fader", 823, 0, -150},
        {"closed with a closed tracking fader", 0, 0, 0},
    };
    for (const Case& c : cases) {
        Memory m;
        ASSERT_TRUE(m.ok());
        // The level table is installed on element 0. Without it the offset is left alone, as the
        // next test shows.
        m.e(0)->SetFadDBTable(levelTable());
        m.put(kInputPair, 2, kPair, 1);
        m.put(kSetupTrackingRecallIn, 2, kTrackingOn, 1);
        m.put(kBackupTrackingInputFader, 2, kFader, c.trackingFader);
        // The fader starts at 400, which no case writes, so every write is a real change of value.
        m.put(kInputFader, 2, kFader, 400);
        // Both offsets start at 33, a value no case expects, so a missed update on either channel
        // shows.
        m.put(kSetupTrackingRecallIn, 2, kTrackingOffset, 33);
        m.put(kSetupTrackingRecallIn, 3, kTrackingOffset, 33);
        ASSERT_EQ(m.write(kInputFader, 2, kFader, c.fader), 0) << c.what;
        EXPECT_EQ(m.get(kSetupTrackingRecallIn, 2, kTrackingOffset), c.offset) << c.what;
        EXPECT_EQ(m.get(kSetupTrackingRecallIn, 3, kTrackingOffset), c.offset) << c.what << ": the partner";
    }
}

// Each case removes one condition: the master offset lock is on, tracking is off for channel 2, or
// there is no level table. The same write of 883 over 823 would otherwise give 60, but the offset
// must keep its seeded 33.
TEST(InputFader, TheTrackingOffsetHoldsWhenLockedOffOrWithoutATable)
{
    const struct {
        const char* what;
        bool lock, on, table;
    } cases[] = {{"locked", true, true, true}, {"tracking off", false, false, true}, {"no table", false, true, false}};
    for (const auto& c : cases) {
        Memory m;
        ASSERT_TRUE(m.ok());
        if (c.table)
            m.e(0)->SetFadDBTable(levelTable());
        m.put(kSetupTrackingRecallMaster, 0, kTrackingOffsetLock, c.lock ? 1 : 0);
        m.put(kSetupTrackingRecallIn, 2, kTrackingOn, c.on ? 1 : 0);
        m.put(kBackupTrackingInputFader, 2, kFader, 823);
        m.put(kSetupTrackingRecallIn, 2, kTrackingOffset, 33);
        ASSERT_EQ(m.write(kInputFader, 2, kFader, 883), 0) << c.what;
        EXPECT_EQ(m.get(kSetupTrackingRecallIn, 2, kTrackingOffset), 33) << c.what;
    }
}

// Channel 6 is paired with 7. Its on switch reaches the partner, and the active-on backups of both
// channels are recomputed to 0. The stereo send is copied to the partner too. Unpaired channel 9
// still reads 1, so channels start switched on.
TEST(InputChannel, PairedSwitchesFollowAndTheHeardOnBackupsAreRecomputed)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kInputPair, 6, kPair, 1);
    ASSERT_EQ(m.write(kInputOn, 6, kChannelOn, 0), 0);
    EXPECT_EQ(m.get(kInputOn, 7, kChannelOn), 0);
    EXPECT_EQ(m.get(kBackupActiveInputOn, 6, kChannelOn), 0);
    EXPECT_EQ(m.get(kBackupActiveInputOn, 7, kChannelOn), 0);
    ASSERT_EQ(m.write(kInputToStereo, 6, 0, 0), 0);
    EXPECT_EQ(m.get(kInputToStereo, 7, 0), 0) << "copied by the pair job";
    ASSERT_EQ(m.write(kInputOn, 8, kChannelOn, 0), 0);
    EXPECT_EQ(m.get(kInputOn, 9, kChannelOn), 1) << "unpaired";
}

// Ganging is a switch that spreads itself to the partner: writing it on channel 4 sets it on 5. A
// ganged value then moves the partner by the same change, not to the same value. Channel 4 goes
// from 0 to -200, so 5 goes from -100 to -300. Delay goes from 0 to 1000, so channel 11 goes from
// 500 to 1500.
TEST(InputChannel, GangedAttenuatorsAndDelaysMoveTogether)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    ASSERT_EQ(m.write(kInputAttenuator, 4, kAttGang, 1), 0);
    EXPECT_EQ(m.get(kInputAttenuator, 5, kAttGang), 1);
    m.put(kInputAttenuator, 5, kAtt, -100);
    ASSERT_EQ(m.write(kInputAttenuator, 4, kAtt, -200), 0);
    EXPECT_EQ(m.get(kInputAttenuator, 4, kAtt), -200);
    EXPECT_EQ(m.get(kInputAttenuator, 5, kAtt), -300) << "the same change";

    ASSERT_EQ(m.write(kInputDelay, 10, kDelayGang, 1), 0);
    EXPECT_EQ(m.get(kInputDelay, 11, kDelayGang), 1);
    m.put(kInputDelay, 11, kDelayTime, 500);
    ASSERT_EQ(m.write(kInputDelay, 10, kDelayTime, 1000), 0);
    EXPECT_EQ(m.get(kInputDelay, 11, kDelayTime), 1500);
    // The pair, not the gang, is what carries the delay on switch to channel 11, so it is set just
    // before that write.
    m.put(kInputPair, 10, kPair, 1);
    ASSERT_EQ(m.write(kInputDelay, 10, kDelayOn, 1), 0);
    EXPECT_EQ(m.get(kInputDelay, 11, kDelayOn), 1) << "a paired channel's delay switch follows";
}

// Link group 1 is enabled for EQ, and channels 10, 11 and 20 carry EQ link 1. Channels 30 and 31
// are a pair, and channel 40 is in neither. Each of these channels is seeded with filter switches
// on, every band gain at 60 and band 1 Q at 12.
TEST(InputChannel, EQFlatClearsTheFiltersAndGainsOfTheChannelItsGroupAndPair)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kSceneInputLink, 0, kLinkEnableEQ, 0x01); // link group 1 enabled
    m.put(kInputPair, 30, kPair, 1);
    const std::uint32_t touched[] = {10, 11, 20, 30, 31, 40};
    for (std::uint32_t c : touched) {
        m.put(kInputHPF, c, kEQHPFOn, 1);
        m.put(kInputEQ, c, kEQ1HPFOn, 1);
        m.put(kInputEQ, c, kEQ4LPFOn, 1);
        // Steps through the four band gains, kEQBandStep apart, from band 1 to band 4.
        for (std::uint32_t g = kEQ1G; g <= kEQ4G; g += kEQBandStep)
            m.put(kInputEQ, c, g, 60);
        m.put(kInputEQ, c, kEQ1Q, 12);
    }
    for (std::uint32_t c : {10u, 11u, 20u})
        m.put(kInputEQLink, c, 0, 1);

    // Channel 10 in a link group, channel 30 in a pair; channel 40 in neither.
    EXPECT_EQ(m.write(kInputEQ, 10, kEQFlat, 1), MemResult::kSameParam) << "the key itself is not stored";
    // Flattening channel 30 must also reach its partner 31 through the pair.
    EXPECT_EQ(m.write(kInputEQ, 30, kEQFlat, 1), MemResult::kSameParam);
    EXPECT_EQ(m.get(kInputEQ, 10, kEQFlat), 0);
    for (std::uint32_t c : touched) {
        // Only channel 40 must keep its seeded 1 and 60; every other channel has its filters and
        // gains cleared to 0.
        const std::int32_t flat = c == 40 ? 1 : 0;
        EXPECT_EQ(m.get(kInputHPF, c, kEQHPFOn), flat) << c;
        EXPECT_EQ(m.get(kInputEQ, c, kEQ1HPFOn), flat) << c;
        EXPECT_EQ(m.get(kInputEQ, c, kEQ4LPFOn), flat) << c;
        EXPECT_EQ(m.get(kInputEQ, c, kEQ2G), flat ? 60 : 0) << c;
        EXPECT_EQ(m.get(kInputEQ, c, kEQ4G), flat ? 60 : 0) << c;
        EXPECT_EQ(m.get(kInputEQ, c, kEQ1Q), 12) << c << ": only filters and gains";
    }
}

// Channels 12 and 13 share a gate link. Writing gate type 1 on channel 12 copies the type to 13
// and lifts a threshold below -540 to -540 on both: -600 becomes -540, while -500 stays.
TEST(InputChannel, TheDuckerGateKeepsItsThresholdAboveItsFloor)
{
    for (const std::int32_t threshold : {-600, -500}) {
        Memory m;
        ASSERT_TRUE(m.ok());
        m.put(kInputGate, 12, kGateThreshold, threshold);
        m.put(kInputGate, 13, kGateThreshold, threshold);
        m.put(kInputGate, 12, kGateLink, 1);
        ASSERT_EQ(m.write(kInputGate, 12, kGateType, 1), 0);
        const std::int32_t expected = threshold < -540 ? -540 : threshold;
        EXPECT_EQ(m.get(kInputGate, 12, kGateThreshold), expected) << threshold;
        EXPECT_EQ(m.get(kInputGate, 13, kGateThreshold), expected) << threshold << ": linked partner";
        EXPECT_EQ(m.get(kInputGate, 13, kGateType), 1) << "the gate link copies the change";
    }
}

// Pairing the gate of channel 14 sets partner 15's pair switch. It copies the gate switch, the
// attack of 77 and the key-in cue from 14 to 15.
TEST(InputChannel, PairingTheGateCopiesItsSettingsAndTheKeyInCue)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kInputGate, 14, kGateOn, 1);
    m.put(kInputGate, 14, kGateAttack, 77);
    m.put(kSetupCueKeyIn, 14, kCueOn, 1);
    ASSERT_EQ(m.write(kInputGatePair, 14, kPair, 1), 0);
    EXPECT_EQ(m.get(kInputGate, 15, kGateOn), 1);
    EXPECT_EQ(m.get(kInputGate, 15, kGateAttack), 77);
    EXPECT_EQ(m.get(kSetupCueKeyIn, 15, kCueOn), 1);
    EXPECT_EQ(m.get(kInputGatePair, 15, kPair), 1);
}

// Bit n of a DCA mask counts toward kDCAAssignNum instance n. Inputs 9 and 30 hold bit 0, and
// input 2 writes 0x05 (bits 0 and 2), giving counts 3, 0 and 1 for DCAs 0, 1 and 2. After pairing
// 2 with 3 and writing 0x04, input 2 drops bit 0, leaving 9 and 30 (2). Inputs 2 and 3 both count
// for bit 2 (2).
TEST(InputChannel, DCACountsCountEveryAssignedInput)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kInputDCA, 9, kDCAAssign, 0x01);
    m.put(kInputDCA, 30, kDCAAssign, 0x01);
    ASSERT_EQ(m.write(kInputDCA, 2, kDCAAssign, 0x05), 0);
    EXPECT_EQ(m.get(kDCAAssignNum, 0, kDCAAssignIn), 3);
    EXPECT_EQ(m.get(kDCAAssignNum, 2, kDCAAssignIn), 1);
    EXPECT_EQ(m.get(kDCAAssignNum, 1, kDCAAssignIn), 0);

    m.put(kInputPair, 2, kPair, 1);
    ASSERT_EQ(m.write(kInputDCA, 2, kDCAAssign, 0x04), 0);
    EXPECT_EQ(m.get(kInputDCA, 3, kDCAAssign), 0x04) << "the paired partner";
    EXPECT_EQ(m.get(kDCAAssignNum, 0, kDCAAssignIn), 2);
    EXPECT_EQ(m.get(kDCAAssignNum, 2, kDCAAssignIn), 2);
}

// The input LCR indicator is recounted over all inputs. It stays 1 after channel 7 turns off
// because channel 9 is still on, and drops to 0 only when the last one turns off.
TEST(InputChannel, TheLCRIndicatorStaysOnWhileAnyInputHasLCR)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    ASSERT_EQ(m.write(kInputLCR, 7, kLCROn, 1), 0);
    EXPECT_EQ(m.get(kBackupIndicator, kIndicatorInputLCR, 0), 1);
    ASSERT_EQ(m.write(kInputLCR, 9, kLCROn, 1), 0);
    ASSERT_EQ(m.write(kInputLCR, 7, kLCROn, 0), 0);
    EXPECT_EQ(m.get(kBackupIndicator, kIndicatorInputLCR, 0), 1) << "channel 9 still has it";
    ASSERT_EQ(m.write(kInputLCR, 9, kLCROn, 0), 0);
    EXPECT_EQ(m.get(kBackupIndicator, kIndicatorInputLCR, 0), 0);
}

} // namespace
