// Making and breaking stereo pairs.
#include "relatedfixture.h"

#include "tests/mixcore/memory/tablebuilder.h"

#include <gtest/gtest.h>

#include <utility>

using namespace reltest;

namespace {

// Record numbers of the elements these tests use. Each parameter is read and written as (element,
// channel, parameter), and kMixToStereoPan is a parameter index within kMixToStereo.
constexpr std::uint32_t kMixPair = 28, kMixType = 29, kInputPair = 30, kInputPan = 38, kInputFader = 39;
constexpr std::uint32_t kInputAttenuator = 40, kInputGatePair = 41, kInputCompPair = 43, kInputComp = 45;
constexpr std::uint32_t kInputEQ = 48, kInputDelay = 49, kInputToMix = 54, kInputToMixPan = 55;
constexpr std::uint32_t kMixBalance = 61, kMixFader = 62, kMixToMatrixLevel = 71, kMixToMatrixPan = 72;
constexpr std::uint32_t kMixToStereo = 73, kMixToStereoPan = 2;
constexpr std::uint32_t kMatrixPair = 76, kSetupGlobalPasteChSelOut = 155, kSetupCueKeyIn = 212;
constexpr std::uint32_t kBackupKeySelect = 287, kKeySelectIn = 16;

// Counts calls to the setActiveOn hook that countingActiveOn installs. It is global, so it
// outlives each Memory, and a test must reset it before the copy it wants to count.
std::uint32_t gActiveOnCalls = 0;
// Holds the flags of the latest setActiveOn call. Each call overwrites it, so it shows the last
// mask only.
std::uint32_t gActiveOnFlags = 0;

// Builds a services set in which only setActiveOn is filled, and that hook records into the two
// globals above. Every other member keeps its value-initialised state.
RelatedServices countingActiveOn()
{
    RelatedServices s{};
    s.setActiveOn = [](CElement**, std::uint32_t flags) {
        ++gActiveOnCalls;
        gActiveOnFlags = flags;
    };
    return s;
}

// Each bad argument set is tried both as a copy and as a break. Whatever code comes back, the
// memory and the announcements must stay as they were.
TEST(PairCopyArguments, OnlyAChannelAndItsPartnerInAPairElement)
{
    struct Case {
        const char* what;
        std::uint32_t element, a, b;
        std::int32_t code;
    };
    // Only the case with the same channel twice expects 0 rather than -1. Even so, it must change
    // nothing and announce nothing, like the refused cases.
    const Case cases[] = {
        {"the same channel twice", kInputPair, 4, 4, 0},
        {"neighbours of two pairs", kInputPair, 5, 6, -1},
        {"channels past the count", kInputPair, 64, 65, -1},
        {"not a pair element", kMixType, 4, 5, -1},
        {"no such element", 5000, 0, 1, -1},
    };
    for (const Case& c : cases) {
        for (bool breaking : {false, true}) {
            // A fresh memory for every case and mode, so that a change made by one run cannot mask
            // another.
            Memory m(relatedOnlyTables());
            ASSERT_TRUE(m.ok());
            // These are known values that a wrongful copy or break would alter: channel 4 is
            // paired, its mix type is 1 and it has a compressor value of 99.
            m.put(kMixType, 4, 0, 1);
            m.put(kInputPair, 4, 0, 1);
            m.put(kInputComp, 4, 7, 99);
            announcements().clear();
            // A break takes no reset flag; both calls pass the same 0x1FFF mask.
            const std::int32_t code = breaking ? m.e(0)->PairBreak(c.element, c.a, c.b, 0x1FFF)
                                               : m.e(0)->PairCopy(c.element, c.a, c.b, false, 0x1FFF);
            EXPECT_EQ(code, c.code) << c.what << (breaking ? " (break)" : " (copy)");
            EXPECT_TRUE(announcements().empty()) << c.what << ": nothing changes";
            EXPECT_EQ(m.get(kMixType, 4, 0), 1) << c.what;
            EXPECT_EQ(m.get(kInputPair, 4, 0), 1) << c.what;
        }
    }
}

TEST(PairCopy, CopiesChannelASettingsToItsPartner)
{
    // Both directions are tried, because either side of the pair may be the source; {5, 4} copies
    // from the odd channel onto the even one.
    for (const auto& [a, b] : {std::pair<std::uint32_t, std::uint32_t>{4, 5}, {5, 4}}) {
        // Reset before the services are installed, so the count at the end belongs to this pass
        // only.
        gActiveOnCalls = 0;
        ServicesScope scope(countingActiveOn());
        Memory m(relatedOnlyTables());
        ASSERT_TRUE(m.ok());
        m.put(kInputComp, a, 7, 99);
        m.put(kInputEQ, a, 10, -50);
        m.put(kInputFader, a, 0, 823);
        m.put(kInputPan, a, 1, -20); // pans are not copied
        announcements().clear();

        // Starts non-zero so that the check below proves PairCopy wrote zero, rather than leaving
        // the value untouched.
        std::uint32_t refused = 77;
        EXPECT_EQ(m.e(0)->PairCopy(kInputPair, a, b, false, 0x1FFF, &refused), 0);
        EXPECT_EQ(refused, 0u);
        EXPECT_EQ(m.get(kInputComp, b, 7), 99);
        EXPECT_EQ(m.get(kInputEQ, b, 10), -50);
        EXPECT_EQ(m.get(kInputFader, b, 0), 823);
        // The partner's pan reads 0 even though the source holds -20, so the pan value was not
        // carried across.
        EXPECT_EQ(m.get(kInputPan, b, 1), 0);
        // The gang and dynamics pair switches join the pair.
        for (const auto& [element, parameter] : {std::pair<std::uint32_t, std::uint32_t>{kInputAttenuator, 0},
                                                 {kInputGatePair, 0}, {kInputCompPair, 0}, {kInputDelay, 1}}) {
            // Each listed switch must read 1 on both channels. The delay switch sits at parameter
            // 1, the others at parameter 0.
            EXPECT_EQ(m.get(element, a, parameter), 1) << element;
            EXPECT_EQ(m.get(element, b, parameter), 1) << element;
        }
        EXPECT_EQ(m.get(kInputPair, a, 0), 1);
        // A copy gives exactly one pair announcement. Its data holds the pair element, a, b and
        // then 0 for a copy without reset (the reset test expects 1 there).
        const auto made = announcementsOf(CallbackKind::kPair);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].data[0], kInputPair);
        EXPECT_EQ(made[0].data[1], a);
        EXPECT_EQ(made[0].data[2], b);
        EXPECT_EQ(made[0].data[3], 0u);
        EXPECT_EQ(made[0].mask, 0x1FFFu);
        // setActiveOn runs once per copy, with the same mask that was passed to PairCopy.
        EXPECT_EQ(gActiveOnCalls, 1u);
        EXPECT_EQ(gActiveOnFlags, 0x1FFFu);
    }
}

// The stereo strip switches the phase of each side of an input pair on its
// own: pairing leaves the partner's phase alone, and a phase switched on one
// side of a pair stays on that side.
TEST(PairCopy, EachSideOfAnInputPairKeepsItsPhase)
{
    constexpr std::uint32_t kInputPhase = 36, kPhase = 0;
    // Uses the full default memory rather than relatedOnlyTables.
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kInputPhase, 4, kPhase, 1);
    ASSERT_EQ(m.e(0)->PairCopy(kInputPair, 4, 5, false, 0x1FFF), 0);
    EXPECT_EQ(m.get(kInputPhase, 5, kPhase), 0) << "pairing copies no phase";
    // Unlike put, write goes through the memory's write path. The partner is written first: if a
    // phase change spread across the pair, writing 0 to channel 4 next would turn channel 5 back
    // to 0.
    m.write(kInputPhase, 5, kPhase, 1);
    m.write(kInputPhase, 4, kPhase, 0);
    EXPECT_EQ(m.get(kInputPhase, 4, kPhase), 0);
    EXPECT_EQ(m.get(kInputPhase, 5, kPhase), 1) << "the partner keeps its phase";
}

TEST(PairCopy, RecomputesTheBackupOnStates)
{
    constexpr std::uint32_t kInputOn = 37, kBackupActiveInputOn = 339;
    Memory m(relatedOnlyTables());
    ASSERT_TRUE(m.ok());
    // Before the copy, channel 9 reads 0 and channel 12 reads 1 although input 12 is off. The copy
    // must recompute these on states (9 to 1, 12 to 0) even though neither channel is part of pair
    // 4/5.
    m.put(kInputOn, 12, 0, 0);
    m.put(kBackupActiveInputOn, 9, 0, 0);
    m.put(kBackupActiveInputOn, 12, 0, 1);
    EXPECT_EQ(m.e(0)->PairCopy(kInputPair, 4, 5, false, 0x1FFF), 0);
    EXPECT_EQ(m.get(kBackupActiveInputOn, 9, 0), 1);
    EXPECT_EQ(m.get(kBackupActiveInputOn, 12, 0), 0);
}

TEST(PairCopy, ResetSpreadsPansAndDefaultsTheRest)
{
    // Both orders are tried: the spread pans depend on whether the mix number is even or odd, not
    // on which mix was the source.
    for (const auto& [a, b] : {std::pair<std::uint32_t, std::uint32_t>{2, 3}, {3, 2}}) {
        Memory m(relatedOnlyTables());
        ASSERT_TRUE(m.ok());
        // Faders and balances are given non-zero values so that the reset to 0 shows on both
        // mixes.
        m.put(kMixFader, 2, 0, 500);
        m.put(kMixFader, 3, 0, 600);
        m.put(kMixType, 2, 0, 1);
        m.put(kMixType, 3, 0, 1);
        m.put(kMixBalance, 2, 0, 20);
        m.put(kMixBalance, 3, 0, 20);
        EXPECT_EQ(m.e(0)->PairCopy(kMixPair, a, b, true, 0x1FFF), 0);
        // With the pair 2/3, mix 2 gets -63 and mix 3 gets 63, whichever of them is a.
        EXPECT_EQ(m.get(kMixToStereo, 2, kMixToStereoPan), -63) << "even mix takes the minimum";
        EXPECT_EQ(m.get(kMixToStereo, 3, kMixToStereoPan), 63) << "odd mix takes the maximum";
        // The balance of a pair is one value on both mixes: a reset centres it.
        EXPECT_EQ(m.get(kMixBalance, 2, 0), 0);
        EXPECT_EQ(m.get(kMixBalance, 3, 0), 0);
        EXPECT_EQ(m.get(kMixFader, 2, 0), 0);
        EXPECT_EQ(m.get(kMixFader, 3, 0), 0);
        EXPECT_EQ(m.get(kMixPair, 2, 0), 1);
        // Parameter 1 of the pair element on the odd mix reads 1 after the reset.
        EXPECT_EQ(m.get(kMixPair, 3, 1), 1) << "kPairFS resets to one";
        EXPECT_EQ(m.get(kMixType, 2, 0), 1) << "the mix type survives the reset";
        const auto made = announcementsOf(CallbackKind::kPair);
        ASSERT_EQ(made.size(), 1u);
        // The fourth data word carries the reset flag, which is 1 here, where the copy test sees
        // 0.
        EXPECT_EQ(made[0].data[3], 1u);
    }
}

TEST(PairCopy, ResetOfAFixedMixPairSendsAtZeroDecibelsSwitchedOff)
{
    for (bool allProcedures : {false, true}) {
        // Runs with the full built-in procedures and with the related ones alone. Parameters 3 and
        // 6 are checked only in the related-only run.
        Memory m(allProcedures ? builtinTableGlobal() : relatedOnlyTables());
        ASSERT_TRUE(m.ok());
        m.put(kMixType, 0, 0, 1);
        m.put(kMixType, 1, 0, 1);
        // A non-default send on input 9 shows that the reset overwrites existing values and does
        // not just fill empty ones.
        m.put(kInputToMix, 9, 5, 100);
        EXPECT_EQ(m.e(0)->PairCopy(kMixPair, 0, 1, true, 0x1FFF), 0);
        // Every one of the 64 inputs must end at 823 on send parameters 5 and 8 after the reset of
        // fixed mixes 0 and 1.
        for (std::uint32_t i = 0; i < 64; ++i) {
            EXPECT_EQ(m.get(kInputToMix, i, 5), 823) << "input " << i;
            EXPECT_EQ(m.get(kInputToMix, i, 8), 823) << "input " << i;
            if (!allProcedures) {
                EXPECT_EQ(m.get(kInputToMix, i, 3), 0) << "input " << i;
                EXPECT_EQ(m.get(kInputToMix, i, 6), 0) << "input " << i;
            }
        }
    }
}

TEST(PairCopy, MixSendsAndThePanOfTheMixPair)
{
    Memory m(relatedOnlyTables());
    ASSERT_TRUE(m.ok());
    constexpr std::uint32_t kFollowPan = 2, kPanMode = 0, kChannelPan = 1, kPan = 1; // mixes 2 and 3
    // Send parameters come in steps of three per mix: 5 + 3·mix and 3 + 3·mix. That is 11 and 9
    // for mix 2, and 14 and 12 for mix 3. The copy must carry 300 from 11 to 14 and 0 from 9 to
    // 12.
    m.put(kInputToMix, 0, 5 + 3 * 2, 300);
    m.put(kInputToMix, 0, 3 + 3 * 2, 0);
    m.put(kInputToMix, 0, kFollowPan, 1);
    m.put(kInputPan, 0, kChannelPan, 30);
    m.put(kInputPan, 2, kPanMode, 3);
    m.put(kInputPan, 2, kChannelPan, -10);
    m.put(kInputToMix, 3, kFollowPan, 1);
    m.put(kInputPan, 3, kChannelPan, 12);
    m.put(kInputPan, 4, kPanMode, 3);
    m.put(kInputToMixPan, 4, kPan, 9);
    // Inputs 6 and 7 form an input pair, so their pans to the mix pair are spread to -63 and 63
    // instead of taken from a source.
    m.put(kInputPair, 6, 0, 1);
    m.put(kInputPair, 7, 0, 1);
    m.put(kInputToMixPan, 8, kPan, 5);

    // The channel sends are copied from mix 2 to mix 3 without a reset.
    m.e(0)->PairCopyChMix(2, 3, false, 0x1FFF);
    EXPECT_EQ(m.get(kInputToMix, 0, 5 + 3 * 3), 300);
    EXPECT_EQ(m.get(kInputToMix, 0, 3 + 3 * 3), 0);
    // The expected pan of each input to the mix pair after the copy, with the reason in each row's
    // comment.
    const std::pair<std::uint32_t, std::int32_t> pans[] = {
        {0, 30},  // follows its pan
        {2, -10}, // pan mode 3 and the partner follows
        {3, 12},  // follows
        {4, 0},   // pan mode 3 alone
        {6, -63}, // paired, even
        {7, 63},  // paired, odd
        {8, 0},   // unpaired
    };
    for (const auto& [input, pan] : pans)
        EXPECT_EQ(m.get(kInputToMixPan, input, kPan), pan) << "input " << input;
}

TEST(PairCopy, PairedMixesSendTheLargerLevelToAMatrixPair)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Mixes 0 and 1 are paired, so their sends to the new matrix pair are handled as one.
    m.put(kMixPair, 0, 0, 1);
    m.put(kMixPair, 1, 0, 1);
    // Mix 0 sends 100 and mix 1 sends 200 to matrix 2. After pairing matrices 2 and 3, all four
    // sends read 200, the larger level.
    m.put(kMixToMatrixLevel, 0, 2, 100);
    m.put(kMixToMatrixLevel, 1, 2, 200);
    // A pan value that the pairing must clear back to 0.
    m.put(kMixToMatrixPan, 0, 1, 20);
    // This test addresses matrix n at channel 24 + n of the paste element. Matrix 2's switch must
    // reach matrix 3.
    m.put(kSetupGlobalPasteChSelOut, 24 + 2, 0, 1);
    EXPECT_EQ(m.e(0)->PairCopy(kMatrixPair, 2, 3, false, 0x1FFF), 0);
    for (std::uint32_t mix : {0u, 1u})
        for (std::uint32_t matrix : {2u, 3u})
            EXPECT_EQ(m.get(kMixToMatrixLevel, mix, matrix), 200) << "mix " << mix << " matrix " << matrix;
    EXPECT_EQ(m.get(kMixToMatrixPan, 0, 1), 0);
    EXPECT_EQ(m.get(kSetupGlobalPasteChSelOut, 24 + 3, 0), 1);
}

// A small memory: element 30 is the input pair element (4 channels), element
// 31 has a main-kind level, a toggle-kind switch and a set-to-one switch.
// Writes of the level to channel 1 are refused.
struct ToggleTables {
    // Builds a table set with two elements. The three parameters of element 31 each carry a
    // different pairCopyKind, so a single copy exercises each kind.
    ToggleTables()
    {
        // Fills the builder up to 30, so that the next added element gets number 30 and the one
        // after it 31.
        builder.fillTo(30);
        testtables::ElementSpec pair;
        pair.channels = 4;
        pair.records = {builder.addParam(testtables::param(0, 1, 0, 0))};
        builder.addElement(pair);
        ParamDesc level = testtables::param(0, 100, 0, 1);
        level.pairCopyKind = 1;
        // Links the level to exception procedure 7, which is bound below, so that writes of the
        // level can be refused.
        level.exceptionProc = 7;
        ParamDesc toggle = testtables::param(0, 1, 1, 0, 3);
        toggle.pairCopyKind = 6;
        ParamDesc one = testtables::param(0, 1, 0, 0);
        one.pairCopyKind = 5;
        testtables::ElementSpec channel;
        channel.channels = 4;
        channel.records = {builder.addParam(level), builder.addParam(toggle), builder.addParam(one)};
        builder.addElement(channel);
        // Refuses any write of the level on channel 1 with kNotAvailable. Any other channel
        // returns 0, so only the partner's level write fails.
        builder.exceptions[7] = [](CElement**, ElemParamRec* rec, unsigned long) -> std::int32_t {
            return rec->channel == 1 ? MemResult::kNotAvailable : 0;
        };
    }
    // The test builds its memory from this builder after the constructor has filled it.
    testtables::TableBuilder builder;
};

TEST(PairCopy, TogglesAreAnnouncedOffThenOnAndRefusalsAreCounted)
{
    ToggleTables t;
    testtables::BuiltMemory built;
    ASSERT_EQ(built.build(t.builder), 0);
    CElement* e = built.element(31);
    // Element 31 gets the value 40 before the copy, so the copy has a non-zero level to write onto
    // channel 1.
    e->SetRelatedParam(31, 0, 0, 40, 0x1FFF);
    announcements().clear();
    // The recording callback is installed after the clear, so only the copy's announcements are
    // captured.
    built.memory->SetCallbackProc(DirtyFlag::kAll, recordAnnouncement);

    std::uint32_t refused = 0;
    // The refused level write does not fail the copy: PairCopy still returns 0 and counts the
    // refusal in refused.
    EXPECT_EQ(e->PairCopy(30, 0, 1, false, 0x1FFF, &refused), 0);
    EXPECT_EQ(refused, 1u) << "the level write to channel 1 was refused";
    // Channel 1's level stays 0, because the exception refused the write.
    EXPECT_EQ(e->GetIndParamCore(1, 0, kPreviewStateAuto), 0);
    EXPECT_EQ(built.element(30)->GetIndParamCore(0, 0, kPreviewStateAuto), 1) << "the pair is made anyway";
    // The set-to-one switch, parameter 2, reads 1 on both channels.
    EXPECT_EQ(e->GetIndParamCore(0, 2, kPreviewStateAuto), 1);
    EXPECT_EQ(e->GetIndParamCore(1, 2, kPreviewStateAuto), 1);

    std::vector<std::pair<std::uint32_t, std::uint32_t>> toggles; // (channel, value)
    // Keeps only the value announcements of element 31, parameter 1 (the toggle), as (channel,
    // value) pairs taken from data[3] and data[0].
    for (const CallbackParams& p : announcementsOf(CallbackKind::kValue))
        if (p.data[1] == 31 && p.data[2] == 1)
            toggles.emplace_back(p.data[3], p.data[0]);
    // The toggle is announced off on both channels first, and only then on on both.
    EXPECT_EQ(toggles, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
}

TEST(PairBreak, ClearsThePairAndItsSwitches)
{
    Memory m(relatedOnlyTables());
    ASSERT_TRUE(m.ok());
    for (std::uint32_t c : {4u, 5u}) {
        m.put(kInputPair, c, 0, 1);
        m.put(kInputAttenuator, c, 0, 1);
        m.put(kInputGatePair, c, 0, 1);
        // The cue key-in is set on both channels, so the check below can show which one keeps it.
        m.put(kSetupCueKeyIn, c, 0, 1);
    }
    // A compressor value on channel 5 shows that the break leaves settings as they are and only
    // clears the pair switches.
    m.put(kInputComp, 5, 7, 99);
    // The backup key select names input 4, which is why channel 4 keeps its key-in cue while
    // channel 5 loses it.
    m.put(kBackupKeySelect, 0, kKeySelectIn, 4);
    announcements().clear();

    EXPECT_EQ(m.e(0)->PairBreak(kInputPair, 4, 5, 0x1FFF), 0);
    for (std::uint32_t c : {4u, 5u}) {
        EXPECT_EQ(m.get(kInputPair, c, 0), 0);
        EXPECT_EQ(m.get(kInputAttenuator, c, 0), 0);
        EXPECT_EQ(m.get(kInputGatePair, c, 0), 0);
    }
    EXPECT_EQ(m.get(kInputComp, 5, 7), 99) << "settings stay";
    EXPECT_EQ(m.get(kSetupCueKeyIn, 4, 0), 1) << "the selected input keeps its key-in cue";
    EXPECT_EQ(m.get(kSetupCueKeyIn, 5, 0), 0);
    const auto broken = announcementsOf(CallbackKind::kPairBreak);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].data[0], kInputPair);
    EXPECT_EQ(broken[0].data[1], 4u);
    EXPECT_EQ(broken[0].data[2], 5u);

    // Channels that were not paired are "broken" all the same.
    announcements().clear();
    // Mixes 6 and 7 were never paired, yet the break still returns 0 and announces once.
    EXPECT_EQ(m.e(0)->PairBreak(kMixPair, 6, 7, 0x1FFF), 0);
    EXPECT_EQ(announcementsOf(CallbackKind::kPairBreak).size(), 1u);
}

} // namespace
