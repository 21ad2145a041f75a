// The procedures of the patch, channel, EQ and HA libraries.
#include "tests/mixcore/libprocs/libprocfixture.h"

using namespace libproctest;

namespace {

// Parameter 1 of a scene link element holds the linked entry as its number plus one, so recalling
// entry 12 leaves 13 in it.
inline constexpr std::uint32_t kLinkNo = 1;
// Parameters of the input pan element: 0 is read as the pan mode and 1 as the channel's pan
// position.
inline constexpr std::uint32_t kPanMode = 0;
inline constexpr std::uint32_t kChannelPan = 1;

} // namespace

TEST(PatchProcs, RecallingAnInputPatchMovesTheScenesLink)
{
    Fixture m;
    ASSERT_EQ(m.store(LibKind::kInPatch, 12), 0);
    // The link starts at 0, so the 13 read afterwards can only come from the recall.
    m.put(kSceneInPatchLink, 0, kLinkNo, 0);
    ASSERT_EQ(m.library(LibKind::kInPatch)->Recall(0, 0, 12, kAll, false, false), 0);
    EXPECT_EQ(m.get(kSceneInPatchLink, 0, kLinkNo), 13);
}

TEST(PatchProcs, EffectDestinationIsTheFirstPatchPointFedByTheOutput)
{
    struct Case {
        std::int32_t source;
        std::uint32_t side;
    };
    // Sources 123 and 124 are the two outputs checked, and each is expected on its own side (0 or
    // 1) of channel 1 of the backup effect destination.
    for (const Case c : {Case{123, 0}, Case{124, 1}}) {
        Fixture m;
        // Clearing all 64 input patch points leaves only points 3 and 9 fed by the source.
        for (std::uint32_t ch = 0; ch < 64; ++ch)
            m.put(kPatchInInput, ch, 0, 0);
        m.put(kPatchInInput, 3, 0, c.source);
        m.put(kPatchInInput, 9, 0, c.source); // a later point fed by the same output
        SetEffectDst(m.elements());
        // Point 3 is found first and stored as 4, its number plus one; point 9, fed by the same
        // output, does not replace it.
        EXPECT_EQ(m.get(kBackupEffectDst, 1, c.side), 4) << c.source;
        // c.side ^ 1 is the other side, which must stay 0.
        EXPECT_EQ(m.get(kBackupEffectDst, 1, c.side ^ 1u), 0) << c.source;
    }
}

TEST(ChannelProcs, RecallOntoOneChannelOfAPairKeepsThePartnerAndTheStoredLink)
{
    struct Case {
        const char* what;
        std::int32_t storedLink;
        std::int32_t currentLink;
    };
    // Each case makes the stored entry and the live channel differ in their comp link, once in
    // each direction.
    const Case cases[] = {{"entry linked, channel not", 1, 0}, {"channel linked, entry not", 0, 1}};
    for (const Case& c : cases) {
        Fixture m;
        CLibraryBase* channels = m.library(LibKind::kInputChannel);
        // The comp link is set on channel 4 before the store, so entry 7 holds the case's
        // storedLink.
        m.put(kInputCompLink, 4, 0, c.storedLink);
        ASSERT_EQ(channels->Store(0, 4, 7, kAll, false, false), 0) << c.what;
        for (const std::uint32_t ch : {4u, 5u}) {
            // Channels 4 and 5 become a pair only after the store, with the current link and pan
            // mode 2, so the recall onto channel 4 meets a partner whose data differs from the
            // entry.
            m.put(kInputPair, ch, 0, 1);
            m.put(kInputCompLink, ch, 0, c.currentLink);
            m.put(kInputPan, ch, kPanMode, 2);
        }
        // A fader value on partner 5 that the recall must leave alone.
        m.put(kInputFader, 5, 0, 321);
        ASSERT_EQ(channels->Recall(0, 4, 7, kAll, false, false), 0) << c.what;

        std::int32_t inEntry = -1;
        // Reads the comp link from entry 7 itself, to show that the recall did not rewrite the
        // entry.
        ASSERT_EQ(channels->ExtractIndParam(7, kInputCompLink, 0, 0, &inEntry), 0);
        EXPECT_EQ(inEntry, c.storedLink) << c.what << ": the entry keeps its link";
        EXPECT_EQ(m.get(kInputCompLink, 4, 0), c.storedLink) << c.what;
        EXPECT_EQ(m.get(kInputCompLink, 5, 0), c.currentLink) << c.what << ": the partner is untouched";
        EXPECT_EQ(m.get(kInputFader, 5, 0), 321) << c.what;
        // The pan mode set after the store survives the recall instead of being taken from the
        // entry.
        EXPECT_EQ(m.get(kInputPan, 4, kPanMode), 2) << c.what << ": the pan mode stays";
    }
}

TEST(ChannelProcs, TheInitialEntryPansAPairHardAndOpensNoFixedMix)
{
    Fixture m;
    for (const std::uint32_t ch : {2u, 3u})
        m.put(kInputPair, ch, 0, 1);
    // Mix 1 is made fixed (type 1) and mix 2 variable (type 0); parameter 3 of channel 2's send is
    // the one the test names as the send to mix 1.
    m.put(kMixType, 0, 0, 1); // mix 1 fixed
    m.put(kMixType, 1, 0, 0); // mix 2 variable
    // Entry 0 is the initial entry; recalling it onto channel 2 covers the pair 2 and 3.
    ASSERT_EQ(m.library(LibKind::kInputChannel)->Recall(0, 2, 0, kAll, false, false), 0);
    const CElement* pan = m.element(kInputPan);
    // The first channel of the pair goes to its pan minimum and its partner to its maximum, each
    // checked against its own channel's range.
    EXPECT_EQ(m.get(kInputPan, 2, kChannelPan), pan->GetIndParamMin(kChannelPan, 2));
    EXPECT_EQ(m.get(kInputPan, 3, kChannelPan), pan->GetIndParamMax(kChannelPan, 3));
    EXPECT_EQ(m.get(kInputToMix, 2, 3), 0) << "send to the fixed mix 1";
}

TEST(EQProcs, AFourBandRecordInAnEightBandEQResetsTheUpperBands)
{
    constexpr std::uint32_t kEQ5Type = 23;
    constexpr std::uint32_t kEQ5Q = 28;
    // Variant 1 is read as a four-band record and resets band 5; variant 0 keeps the current
    // values.
    for (const std::uint16_t storedVariant : {1, 0}) {
        Fixture m;
        CElement* eq = m.element(kMixEQ);
        // The defaults are checked first so that the values 1 and 30 written next differ from them
        // and a reset can be seen.
        ASSERT_EQ(eq->GetIndParamDefault(2, kEQ5Type), 0);
        ASSERT_EQ(eq->GetIndParamDefault(2, kEQ5Q), 23);
        m.put(kMixEQ, 2, kEQ5Type, 1);
        m.put(kMixEQ, 2, kEQ5Q, 30);
        // Channel 2 and entry 5, with the stored variant as the record's last field.
        LibParamRec rec{0, 2, 5, nullptr, storedVariant};
        OutEQPostRecallProc(m.elements(), &rec, kAll, false, true);
        const bool reset = storedVariant == 1;
        EXPECT_EQ(m.get(kMixEQ, 2, kEQ5Type), reset ? 0 : 1);
        EXPECT_EQ(m.get(kMixEQ, 2, kEQ5Q), reset ? 23 : 30);
    }
}

TEST(HAProcs, SixDecibelUnitsRoundTheirGainsUp)
{
    Fixture m;
    // Unit type 2 is set on channel 0 only; channel 1 keeps another type and serves as the
    // control.
    m.put(kSetupKA316Type, 0, 0, 2);
    m.put(kKA316, 0, 5, 7);  // gain 1
    m.put(kKA316, 0, 6, 12); // gain 2
    m.put(kKA316, 1, 5, 7);  // another unit type
    LibParamRec rec{0, 0, 3, nullptr};
    // Pre-recall and then post-recall for entry 3, in that order.
    HAPreRecallProc(m.elements(), &rec, kAll, false, true);
    HAPostRecallProc(m.elements(), &rec, kAll, false, true);
    // Gain 7 is raised to 12 while 12 stays 12, so a gain between steps goes up.
    EXPECT_EQ(m.get(kKA316, 0, 5), 12);
    EXPECT_EQ(m.get(kKA316, 0, 6), 12);
    EXPECT_EQ(m.get(kKA316, 1, 5), 7);
    // The scene's HA link follows the recalled entry: entry 3 gives 4.
    EXPECT_EQ(m.get(kSceneHALink, 0, kLinkNo), 4);
}

// The one-channel EQ and effect-unit collections have the channel sent to
// the console again after their data is set, when the data is for the
// console; data that came from it (without the console's flag) is not sent
// back.
TEST(CollectionProcs, AChannelEQOrAnEffectUnitIsSentAgainOnlyWhenItsDataIsForTheConsole)
{
    // Bit 0x20 of the flags; kAll without it, 0x1FDF, is the flag set of data that came from the
    // console.
    constexpr std::uint32_t kConsoleFlag = 0x20;
    constexpr std::uint32_t kEQOn = 2;
    constexpr std::uint32_t kTitle1 = 0;
    using PostRecall = std::int32_t (*)(CElement**, LibParamRec*, unsigned long, bool, bool);
    const struct {
        const char* what;
        PostRecall proc;
        std::uint32_t element;
        std::uint32_t parameter;
    } cases[] = {
        {"input EQ", InEQColPostRecallProc, kInputEQ, kEQOn},
        {"mix EQ", MixEQColPostRecallProc, kMixEQ, kEQOn},
        {"matrix EQ", MatrixEQColPostRecallProc, kMatrixEQ, kEQOn},
        {"stereo EQ", StereoEQColPostRecallProc, kStereoEQ, kEQOn},
        {"effect unit", EffectColPostRecallProc, kEffect, kTitle1},
    };
    for (const auto& c : cases) {
        for (const std::uint32_t flags : {kAll, kAll & ~kConsoleFlag}) {
            Fixture m;
            CElement* e = m.element(c.element);
            // Nothing is dirty for the console before the procedure runs, so a dirty flag
            // afterwards can only come from the procedure.
            ASSERT_FALSE(e->GetIndParamDirty(3, c.parameter, kConsoleFlag, false)) << c.what;
            // Entry -1 with channel 3 makes the procedure act on current data set on channel 3
            // rather than on a recalled entry.
            LibParamRec rec{0, 3, -1, nullptr};
            c.proc(m.elements(), &rec, flags, false, false);
            // The channel must be dirty exactly when the console's flag was among the flags.
            EXPECT_EQ(e->GetIndParamDirty(3, c.parameter, kConsoleFlag, false), (flags & kConsoleFlag) != 0)
                << c.what << ", flags " << std::hex << flags;
        }
    }
}
