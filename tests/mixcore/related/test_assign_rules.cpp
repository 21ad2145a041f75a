// Setup assignments through the memory's write path: DCA banks, GPI inputs,
// the global paste selection, the network bridge and the GPI outputs that
// fader start, the GPI output table and the user keys claim exclusively.
#include "relatedfixture.h"

#include "mixcore/memory/procs/related_ids.h"

#include <gtest/gtest.h>

#include <array>

using namespace reltest;
using namespace relid;

namespace {

// The announcement kind the exclusion tests count; each exclusion write below is expected to raise
// exactly one of it, however many parameters it touched.
constexpr std::uint32_t kRelatedChange = 45;

// Only the DCA bank whose number is stored in the key select reaches the current-assignment
// element. Here bank 3 is on show, which is channel 2.
TEST(AssignmentRules, OnlyTheDCABankOnShowReachesTheCurrentAssignment)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // put stores without running procedures, so setting up the shown bank starts no related work
    // of its own.
    m.put(kBackupKeySelect, 0, kKeySelectDCA, 3); // bank 3 (channel 2) on show
    // Channel 1 is bank 2, which is not on show, so the current assignment keeps its 0.
    ASSERT_EQ(m.write(kSetupDCAAssign, 1, kDCAAssign1, 213), 0);
    EXPECT_EQ(m.get(kSetupDCAAssignCurrent, 0, kDCAAssign1), 0);
    ASSERT_EQ(m.write(kSetupDCAAssign, 2, kDCAAssign1 + 4, 213), 0);
    EXPECT_EQ(m.get(kSetupDCAAssignCurrent, 0, kDCAAssign1 + 4), 213);

    // An input-channel assignment written to the shown bank also moves the input layer key select,
    // here to 1.
    ASSERT_EQ(m.write(kSetupDCAAssign, 2, kInputChAssign, 2), 0);
    EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectInLayer), 1);
    struct Case {
        std::int32_t assign, layer;
    };
    // Traced values: stereo assignments 2 and 4 select layer 1, while 1 and 7 leave it at 0.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{4, 1}, Case{7, 0}}) {
        ASSERT_EQ(m.write(kSetupDCAAssign, 2, kStinFxrtnAssign, c.assign), 0) << c.assign;
        EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectStLayer), c.layer) << c.assign;
    }
}

TEST(AssignmentRules, SmallRules)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // A GPI input's new function starts with parameter 0.
    m.put(kSetupGPIInput, 3, kGPIParam, 40);
    // Changing the function resets the stored parameter from 40 to 0, even though it was put there
    // without procedures.
    ASSERT_EQ(m.write(kSetupGPIInput, 3, kGPIFunc, 2), 0);
    EXPECT_EQ(m.get(kSetupGPIInput, 3, kGPIParam), 0);

    // Global paste selection: paired channels are selected together.
    m.pair(kInputPair, 2);
    ASSERT_EQ(m.write(kSetupGlobalPasteChSelIn, 2, 0, 1), 0);
    EXPECT_EQ(m.get(kSetupGlobalPasteChSelIn, 3, 0), 1);
    // Channel 4 is not paired, so its neighbour 5 stays unselected.
    ASSERT_EQ(m.write(kSetupGlobalPasteChSelIn, 4, 0, 1), 0);
    EXPECT_EQ(m.get(kSetupGlobalPasteChSelIn, 5, 0), 0);
    m.pair(kMatrixPair, 0);
    m.pair(kStereoPair, 2);
    // After the matrix and stereo pairs are set, selecting output channel 24 or 34 is expected to
    // select 25 or 35 as well.
    for (std::uint32_t c : {24u, 34u}) {
        ASSERT_EQ(m.write(kSetupGlobalPasteChSelOut, c, 0, 1), 0) << c;
        EXPECT_EQ(m.get(kSetupGlobalPasteChSelOut, c + 1, 0), 1) << c;
    }
    ASSERT_EQ(m.write(kSetupGlobalPasteChSelOut, 4, 0, 1), 0); // mix 5, not paired
    EXPECT_EQ(m.get(kSetupGlobalPasteChSelOut, 5, 0), 0);

    // The bridge's scene, monitor list and component.
    m.put(kNXBScene, 0, 2, 100); // kNXBMaxNo: the scene numbers of the bridge
    // Writing the last scene number copies it into the current number, within the maximum put just
    // before.
    ASSERT_EQ(m.write(kNXBScene, 0, kNXBLastNo, 12), 0);
    EXPECT_EQ(m.get(kNXBScene, 0, kNXBNowNo), 12);
    m.put(kNXBMonSetup, 0, kNXBMonListMax, 20);
    ASSERT_EQ(m.write(kNXBMonSetup, 0, kNXBMonListLast, 7), 0);
    EXPECT_EQ(m.get(kNXBMonSetup, 0, kNXBMonListNow), 7);
    // A new list maximum resets both the current and the last entry to 0, even though 9 is above
    // the 7 stored.
    ASSERT_EQ(m.write(kNXBMonSetup, 0, kNXBMonListMax, 9), 0);
    EXPECT_EQ(m.get(kNXBMonSetup, 0, kNXBMonListNow), 0);
    EXPECT_EQ(m.get(kNXBMonSetup, 0, kNXBMonListLast), 0);
    ASSERT_EQ(m.get(kNXBSetup, 0, kNXBPage), -1);
    ASSERT_EQ(m.write(kNXBComponent, 0, kNXBType, 4), 0);
    // While the bridge is not connected, the page stays -1 whatever the component type.
    EXPECT_EQ(m.get(kNXBSetup, 0, kNXBPage), -1) << "no page while none is shown";
    m.put(kNXBSetup, 0, 0, 2); // kNXBConnect: connected, so a page may be chosen
    // Once connected, page and component type mirror each other in both directions: page 3 gives
    // type 3, and type 5 gives page 5.
    ASSERT_EQ(m.write(kNXBSetup, 0, kNXBPage, 3), 0);
    EXPECT_EQ(m.get(kNXBComponent, 0, kNXBType), 3);
    ASSERT_EQ(m.write(kNXBComponent, 0, kNXBType, 5), 0);
    EXPECT_EQ(m.get(kNXBSetup, 0, kNXBPage), 5);
}

// Traced cases: input port 5 gives 5, but an output port of 5 gives 6, and input 6 gives 7.
// Otherwise the port is the one whose slot holds card type 19, or 0 when neither does.
TEST(AssignmentRules, TheBridgePortFollowsTheInputAndOutputPorts)
{
    struct Case {
        const char* what;
        std::int32_t in, out;
        std::int32_t card1, card3; // card types in slots 1 and 3
        std::int32_t port;
    };
    const Case cases[] = {
        {"input port 5", 5, 0, 0, 0, 5},
        {"output port 5 wins", 5, 5, 0, 0, 6},
        {"port 6", 6, 0, 0, 0, 7},
        {"a bridge card at the output port", 1, 3, 0, 19, 3},
        {"a bridge card at the input port", 1, 3, 19, 0, 1},
        {"no bridge card", 1, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh memory per case keeps the ports and cards of one case from leaking into the
        // next.
        Memory m;
        ASSERT_TRUE(m.ok());
        // Slot channels 0 and 2 are slots 1 and 3, matching card1 and card3.
        m.put(kBackupDIOSlot, 0, kSlotCardID, c.card1);
        m.put(kBackupDIOSlot, 2, kSlotCardID, c.card3);
        m.put(kNXBSetup, 0, kNXBOutPort, c.out);
        ASSERT_EQ(m.write(kNXBSetup, 0, kNXBInPort, c.in), 0) << c.what;
        EXPECT_EQ(m.get(kNXBSetup, 0, kNXBPort), c.port) << c.what;
    }
}

// The GPI-output exclusion.
struct Fader {
    std::int32_t type, p1, p2;
};
struct Output {
    std::int32_t faderMode, faderCh;
};

void putFader(Memory& m, std::uint32_t d, Fader f)
{
    m.put(kSetupFaderStart, d, kFaderStartType, f.type);
    m.put(kSetupFaderStart, d, kFaderStartParam1, f.p1);
    m.put(kSetupFaderStart, d, kFaderStartParam2, f.p2);
}
Fader fader(const Memory& m, std::uint32_t d)
{
    return {m.get(kSetupFaderStart, d, kFaderStartType), m.get(kSetupFaderStart, d, kFaderStartParam1),
            m.get(kSetupFaderStart, d, kFaderStartParam2)};
}
Output output(const Memory& m, std::uint32_t g)
{
    return {m.get(kSetupGPIOutput, g, kGPIFaderMode), m.get(kSetupGPIOutput, g, kGPIFaderCh)};
}
// These give the EXPECT_TRUE checks a field-by-field comparison. The extra parentheses there keep
// the commas of the braced values out of the macro arguments.
bool operator==(Fader a, Fader b) { return a.type == b.type && a.p1 == b.p1 && a.p2 == b.p2; }
bool operator==(Output a, Output b) { return a.faderMode == b.faderMode && a.faderCh == b.faderCh; }

constexpr std::uint32_t kFaderStartTrigger = 2;

TEST(GPIExclusion, FaderStartClaimsItsOutputsFromEveryoneElse)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    putFader(m, 3, {1, 2, 2});
    putFader(m, 7, {1, 2, 0}); // used output 1 (number 2) before
    m.put(kSetupGPIOutput, 1, kGPIFaderMode, 1);
    m.put(kSetupGPIOutput, 1, kGPIFaderCh, 7);
    announcements().clear();
    // The value written is a number counted from 1, so 4 names fader start 3. The trigger channel
    // goes back to 0 once the exclusion has run.
    ASSERT_EQ(m.write(kBackupExcludeTrigger, kFaderStartTrigger, kTriggerChannel, 4), 0);
    EXPECT_EQ(m.get(kBackupExcludeTrigger, kFaderStartTrigger, kTriggerChannel), 0);
    // Both parameters of fader 3 are 2, so output index 1 takes mode 3 (both signals) for fader
    // number 3. Fader 7, which used that output, is cleared to zeros.
    EXPECT_TRUE((output(m, 1) == Output{3, 3}));
    EXPECT_TRUE((fader(m, 3) == Fader{1, 2, 2}));
    EXPECT_TRUE((fader(m, 7) == Fader{0, 0, 0}));
    EXPECT_EQ(announcementsOf(kRelatedChange).size(), 1u);

    // Two different outputs: the first and the second signal.
    putFader(m, 3, {1, 2, 5});
    ASSERT_EQ(m.write(kBackupExcludeTrigger, kFaderStartTrigger, kTriggerChannel, 4), 0);
    // Parameters 2 and 5 name two outputs: index 1 gets the first signal (mode 1) and index 4 the
    // second (mode 2).
    EXPECT_TRUE((output(m, 1) == Output{1, 3}));
    EXPECT_TRUE((output(m, 4) == Output{2, 3}));

    // No outputs left: the fader is no longer started by GPI, and its outputs are free.
    putFader(m, 3, {1, 0, 0});
    announcements().clear();
    ASSERT_EQ(m.write(kBackupExcludeTrigger, kFaderStartTrigger, kTriggerChannel, 4), 0);
    // With both parameters 0, the fader's type is cleared too, and every output that named it
    // drops back to mode 0.
    EXPECT_TRUE((fader(m, 3) == Fader{0, 0, 0}));
    EXPECT_TRUE((output(m, 1) == Output{0, 0}));
    EXPECT_TRUE((output(m, 4) == Output{0, 0}));
    EXPECT_EQ(announcementsOf(kRelatedChange).size(), 1u) << "outputs lost their fader";
}

TEST(GPIExclusion, AnOutputsFaderSignalIsTakenFromTheOtherOutputs)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    putFader(m, 6, {1, 8, 3}); // output 7 first signal, output 2 second
    m.put(kSetupGPIOutput, 7, kGPIFaderMode, 1);
    m.put(kSetupGPIOutput, 7, kGPIFaderCh, 6);
    m.put(kSetupGPIOutput, 2, kGPIFaderMode, 2);
    m.put(kSetupGPIOutput, 2, kGPIFaderCh, 6);
    // Output 4 becomes fader 6's second signal.
    m.put(kSetupGPIOutput, 4, kGPIFaderMode, 2);
    m.put(kSetupGPIOutput, 4, kGPIFaderCh, 6);
    // Trigger channel 0 is the output side: value 5 names output index 4. Its mode 2 makes it
    // fader 6's second signal, so parameter 2 becomes 5 and output 2 loses its claim.
    ASSERT_EQ(m.write(kBackupExcludeTrigger, 0, kTriggerChannel, 5), 0);
    EXPECT_TRUE((fader(m, 6) == Fader{1, 8, 5}));
    EXPECT_TRUE((output(m, 2) == Output{0, 0}));
    EXPECT_TRUE((output(m, 7) == Output{1, 6}));
    EXPECT_TRUE((output(m, 4) == Output{2, 6}));

    // Output 7 (number 8) takes both signals: every other output of fader 6 goes.
    m.put(kSetupGPIOutput, 7, kGPIFaderMode, 3);
    announcements().clear();
    // Mode 3 on output 7 puts its number 8 in both fader parameters, and output 4 is freed.
    ASSERT_EQ(m.write(kBackupExcludeTrigger, 0, kTriggerChannel, 8), 0);
    EXPECT_TRUE((fader(m, 6) == Fader{1, 8, 8}));
    EXPECT_TRUE((output(m, 4) == Output{0, 0}));
    EXPECT_TRUE((output(m, 7) == Output{3, 6}));
    EXPECT_EQ(announcementsOf(kRelatedChange).size(), 1u);
}

TEST(GPIExclusion, AUserKeyAndAnOutputNameEachOtherAlone)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kSetupGPIOutput, 5, kGPIUdefKey, 10);
    m.put(kSetupGPIOutput, 5, kGPIUdefMode, 1);
    m.put(kSetupGPIOutput, 2, kGPIUdefKey, 10); // another output that named key 10
    m.put(kSetupUserDefine, 30, kUdefFunc, 27); // another key that drove output 5
    m.put(kSetupUserDefine, 30, kUdefParam1, 5);
    // Trigger 1 with value 6 names output index 5. Its key 10, mode 1, is written into user key
    // index 9 as function 27 with parameters 5 and 1. Key 30 and output 2, which claimed the same
    // pair, are cleared.
    ASSERT_EQ(m.write(kBackupExcludeTrigger, 1, kTriggerChannel, 6), 0);
    EXPECT_EQ(m.get(kBackupExcludeTrigger, 1, kTriggerChannel), 0);
    EXPECT_EQ(m.get(kSetupUserDefine, 9, kUdefFunc), 27);
    EXPECT_EQ(m.get(kSetupUserDefine, 9, kUdefParam1), 5);
    EXPECT_EQ(m.get(kSetupUserDefine, 9, kUdefParam2), 1);
    EXPECT_EQ(m.get(kSetupUserDefine, 30, kUdefFunc), 0);
    EXPECT_EQ(m.get(kSetupGPIOutput, 2, kGPIUdefKey), 0);
    EXPECT_EQ(m.get(kSetupGPIOutput, 5, kGPIUdefKey), 10);

    // From the key's side: key 12 (number 13) now drives output 5 in mode 2.
    m.put(kSetupUserDefine, 12, kUdefFunc, 27);
    m.put(kSetupUserDefine, 12, kUdefParam1, 5);
    m.put(kSetupUserDefine, 12, kUdefParam2, 2);
    // Trigger 3 names user key number 13, index 12. Output 5 takes that key and its mode 2, and
    // key index 9, which drove output 5 before, is cleared.
    ASSERT_EQ(m.write(kBackupExcludeTrigger, 3, kTriggerChannel, 13), 0);
    EXPECT_EQ(m.get(kSetupGPIOutput, 5, kGPIUdefKey), 13);
    EXPECT_EQ(m.get(kSetupGPIOutput, 5, kGPIUdefMode), 2);
    EXPECT_EQ(m.get(kSetupUserDefine, 9, kUdefFunc), 0) << "key 10 drove the same output";
    EXPECT_EQ(m.get(kSetupUserDefine, 12, kUdefFunc), 27);
}

} // namespace
