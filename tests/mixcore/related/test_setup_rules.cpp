// Setup and operation rules through the memory's write path: MIDI port
// conflicts, learn modes, talkback dimmers, the joystick grab, time-code
// frames, preferences, passwords and momentary keys.
#include "relatedfixture.h"

#include "mixcore/memory/procs/related_ids.h"

#include <gtest/gtest.h>

using namespace reltest;
using namespace relid;

namespace {

// Pairs a terminal with a port number, the two values held under kMIDITerminal and kMIDIPortNum
// for one element and channel, so a case can state each MIDI function's setting as one value.
struct Port {
    std::int32_t terminal, port;
};

// Stores with put, as every test here does for its starting state, so a case may begin from a
// state the rules would not leave behind, such as four functions all on terminal 4, port 1; only
// the single write of each case runs the conflict rules.
void putPort(Memory& m, std::uint32_t e, std::uint32_t c, Port p)
{
    m.put(e, c, kMIDITerminal, p.terminal);
    m.put(e, c, kMIDIPortNum, p.port);
}
// Reads the pair back in the same field order putPort stores it, so a case's expected Port
// compares field by field.
Port port(const Memory& m, std::uint32_t e, std::uint32_t c)
{
    return {m.get(e, c, kMIDITerminal), m.get(e, c, kMIDIPortNum)};
}

TEST(SetupRules, MIDIFunctionsDoNotShareATerminalAndPort)
{
    // Each case gives the starting ports of the five functions (receive, transmit, the two thru
    // channels and the host port), the one write to make, and the ports expected afterwards.
    struct Case {
        const char* what;
        Port rx, tx, thru0, thru1, host;
        std::uint32_t written;
        std::uint32_t writtenChannel;
        std::uint32_t parameter;
        std::int32_t value;
        Port rxAfter, txAfter, thru0After, thru1After, hostAfter;
    };
    // Traced: in the first case transmit's terminal goes from 0 to 2 while its port is 3, so
    // transmit becomes {2,3}, which equals thru 1; thru 1 is cleared, while receive, also {2,3},
    // keeps its place. In the second, the host goes to terminal 1 and receive, on terminal 1 with
    // port 0, is cleared although the host's port is 5. In the fifth, thru 0 becomes {5,2}; thru 1
    // is cleared but receive at {5,2} stays.
    const Case cases[] = {
        {"transmit takes thru 1's terminal and port; receive may share them", {2, 3}, {0, 3}, {0, 0}, {2, 3},
         {0, 0}, kSetupMIDITx, 0, kMIDITerminal, 2, {2, 3}, {2, 3}, {0, 0}, {0, 0}, {0, 0}},
        {"terminal 1 has one port", {1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 5}, kSetupTolvaneHostPort, 0,
         kMIDITerminal, 1, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 5}},
        {"a MIDI channel number resets nothing", {2, 3}, {0, 0}, {0, 0}, {2, 3}, {0, 0}, kSetupMIDIRx, 0, 2, 5,
         {2, 3}, {0, 0}, {0, 0}, {2, 3}, {0, 0}},
        {"thru 1 clears everyone it meets", {4, 1}, {4, 1}, {4, 1}, {0, 1}, {4, 1}, kSetupMIDIThruPort, 1,
         kMIDITerminal, 4, {0, 0}, {0, 0}, {0, 0}, {4, 1}, {0, 0}},
        {"thru 0 meets thru 1 only", {5, 2}, {0, 0}, {0, 2}, {5, 2}, {0, 0}, kSetupMIDIThruPort, 0, kMIDITerminal,
         5, {5, 2}, {0, 0}, {5, 2}, {0, 0}, {0, 0}},
        {"another port on the same terminal is no conflict", {2, 3}, {0, 4}, {0, 0}, {2, 3}, {0, 0},
         kSetupMIDITx, 0, kMIDITerminal, 2, {2, 3}, {2, 4}, {0, 0}, {2, 3}, {0, 0}},
    };
    // A fresh Memory for each case keeps one case's clearing from leaking into the next case's
    // starting ports.
    for (const Case& c : cases) {
        Memory m;
        ASSERT_TRUE(m.ok());
        putPort(m, kSetupMIDIRx, 0, c.rx);
        putPort(m, kSetupMIDITx, 0, c.tx);
        putPort(m, kSetupMIDIThruPort, 0, c.thru0);
        putPort(m, kSetupMIDIThruPort, 1, c.thru1);
        putPort(m, kSetupTolvaneHostPort, 0, c.host);
        // Write returns 0 when it is accepted; other tests here see MemResult::kSameParam for a
        // refused write, so a refusal stops the case before its ports are checked.
        ASSERT_EQ(m.write(c.written, c.writtenChannel, c.parameter, c.value), 0) << c.what;
        // Port has no equality operator, so the lambda compares both fields.
        const auto same = [](Port a, Port b) { return a.terminal == b.terminal && a.port == b.port; };
        EXPECT_TRUE(same(port(m, kSetupMIDIRx, 0), c.rxAfter)) << c.what << ": receive";
        EXPECT_TRUE(same(port(m, kSetupMIDITx, 0), c.txAfter)) << c.what << ": transmit";
        EXPECT_TRUE(same(port(m, kSetupMIDIThruPort, 0), c.thru0After)) << c.what << ": thru 0";
        EXPECT_TRUE(same(port(m, kSetupMIDIThruPort, 1), c.thru1After)) << c.what << ": thru 1";
        EXPECT_TRUE(same(port(m, kSetupTolvaneHostPort, 0), c.hostAfter)) << c.what << ": host";
    }
}

TEST(SetupRules, LearnModesExcludeEachOtherAndTheDimmerSummary)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // kFdLearn names parameter 4 of kSetupRemote; the loop below only expects a 1 where the
    // parameter equals it on layer 1.
    constexpr std::uint32_t kFdLearn = 4;
    // Two other learn switches start on, on layers 0 and 3, so the check shows the write clearing
    // learn switches on other layers and other parameters, not only on its own layer.
    m.put(kSetupRemote, 0, kSetupRemoteOnLearn, 1);
    m.put(kSetupRemote, 3, kSetupRemoteEncLearn, 1);
    ASSERT_EQ(m.write(kSetupRemote, 1, kFdLearn, 1), 0);
    // Walks four layers and every parameter from kSetupRemoteOnLearn through kSetupRemoteEncLearn;
    // exactly one switch may remain on.
    for (std::uint32_t layer = 0; layer < 4; ++layer)
        for (std::uint32_t p = kSetupRemoteOnLearn; p <= kSetupRemoteEncLearn; ++p)
            EXPECT_EQ(m.get(kSetupRemote, layer, p), layer == 1 && p == kFdLearn ? 1 : 0) << layer << "/" << p;

    // Channel 0 of the dimmer reads as a summary of the other channels: it turns 1 when channel 1
    // goes on, stays 1 after channel 1 goes off because channel 3 is still on, and falls to 0 only
    // once channel 3 goes off too.
    ASSERT_EQ(m.write(kSetupTalkbackDimmer, 1, 0, 1), 0);
    ASSERT_EQ(m.write(kSetupTalkbackDimmer, 3, 0, 1), 0);
    EXPECT_EQ(m.get(kSetupTalkbackDimmer, 0, 0), 1);
    ASSERT_EQ(m.write(kSetupTalkbackDimmer, 1, 0, 0), 0);
    EXPECT_EQ(m.get(kSetupTalkbackDimmer, 0, 0), 1);
    ASSERT_EQ(m.write(kSetupTalkbackDimmer, 3, 0, 0), 0);
    EXPECT_EQ(m.get(kSetupTalkbackDimmer, 0, 0), 0);

    // Never latching ends the talkback; in a cascade the talkback switches the dimmer.
    m.put(kSetupTalkback, 0, kTalkbackOn, 1);
    m.put(kSetupTalkbackDimmer, 0, 0, 1);
    // Turning never-latch on clears the talkback switch and, with it, the dimmer summary that was
    // put to 1.
    ASSERT_EQ(m.write(kSetupTalkback, 0, kTalkbackNeverLatch, 1), 0);
    EXPECT_EQ(m.get(kSetupTalkback, 0, kTalkbackOn), 0);
    EXPECT_EQ(m.get(kSetupTalkbackDimmer, 0, 0), 0);
    // Only with cascade type 2 stored does the talkback write below set the dimmer summary.
    m.put(kSetupDIOCascade, 0, kDIOCascadeType, 2);
    ASSERT_EQ(m.write(kSetupTalkback, 0, kTalkbackOn, 1), 0);
    EXPECT_EQ(m.get(kSetupTalkbackDimmer, 0, 0), 1);
}

TEST(SetupRules, AGrabKeyReleasesItsJoystickWhenNoOtherKeyTargetsIt)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // A key with function 19 and parameter 2 of 1 targets joystick 0; a later write of 2 moves key
    // 6 to joystick 1, and 0 follows the selected input.
    m.put(kSetupUserDefine, 4, kUdefFunc, 19);
    m.put(kSetupUserDefine, 4, kUdefParam2, 1); // joystick 0
    // Joystick 0's grab starts at 2; a release shows as 1.
    m.put(kBackupSurrParam, 0, kGrab, 2);
    m.put(kSetupUserDefine, 6, kUdefFunc, 19);
    m.put(kSetupUserDefine, 6, kUdefParam2, 1);
    // Key 4 leaves function 19, but key 6 still targets joystick 0, so the grab must stay.
    ASSERT_EQ(m.write(kSetupUserDefine, 4, kUdefFunc, 3), 0);
    EXPECT_EQ(m.get(kBackupSurrParam, 0, kGrab), 2) << "key 6 still targets joystick 0";

    // Key 6 turns to joystick 1: joystick 0 is free.
    ASSERT_EQ(m.write(kSetupUserDefine, 6, kUdefParam2, 2), 0);
    // With neither key 4 nor key 6 on joystick 0, the grab falls from 2 to 1.
    EXPECT_EQ(m.get(kBackupSurrParam, 0, kGrab), 1);
    // Parameter 2 of 0 follows the selected input's side.
    m.put(kBackupSurrParam, 1, kGrab, 2);
    m.put(kBackupKeySelect, 0, kKeySelectIn, 5);
    ASSERT_EQ(m.write(kSetupUserDefine, 6, kUdefParam2, 0), 0);
    EXPECT_EQ(m.get(kBackupSurrParam, 1, kGrab), 2) << "input 5 is odd: joystick 1 still";
    // Key 6 leaves function 19; no key targets joystick 1, so its grab is released to 1.
    ASSERT_EQ(m.write(kSetupUserDefine, 6, kUdefFunc, 0), 0);
    EXPECT_EQ(m.get(kBackupSurrParam, 1, kGrab), 1);
}

TEST(SetupRules, ANewFrameRateBringsTheEventTimesInsideIt)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kSetupTCEventParams, 0, kTCEventStartTime, 0x0100001C); // 01:00:00:28
    m.put(kSetupTCEventParams, 0, kTCEventOffsetTime, 0x00020317); // 00:02:03:23
    // At 25 frames the start's frame 28 (0x1C) lies outside the second and is brought down to 24
    // (0x18), the last frame, with hours, minutes and seconds kept.
    ASSERT_EQ(m.write(kSetupTCEventParams, 0, kTCEventFrameRate, 4), 0); // 25 frames
    EXPECT_EQ(m.get(kSetupTCEventParams, 0, kTCEventStartTime), 0x01000018);
    // The offset's frame 23 fits both 25 and 24 frames, so neither rate change touches it.
    EXPECT_EQ(m.get(kSetupTCEventParams, 0, kTCEventOffsetTime), 0x00020317);
    ASSERT_EQ(m.write(kSetupTCEventParams, 0, kTCEventFrameRate, 5), 0); // 24 frames
    // At 24 frames the start, now at frame 24, is brought down once more, to 23 (0x17).
    EXPECT_EQ(m.get(kSetupTCEventParams, 0, kTCEventStartTime), 0x01000017);
    EXPECT_EQ(m.get(kSetupTCEventParams, 0, kTCEventOffsetTime), 0x00020317);

    // Events of the list mark their valid switch for the windows.
    m.clearDirty();
    // Both writes are accepted, yet only the one to channel 5 marks kTCEventValid with flag 0x02
    // on its channel; the one to channel 1500 marks nothing there.
    ASSERT_EQ(m.write(kSetupTCEvent, 5, 0, 0x01000000), 0);
    ASSERT_EQ(m.write(kSetupTCEvent, 1500, 0, 0x01000000), 0);
    EXPECT_TRUE(m.dirty(kSetupTCEventValid, 5, kTCEventValid, 0x02));
    EXPECT_FALSE(m.dirty(kSetupTCEventValid, 1500, kTCEventValid, 0x02));
}

TEST(SetupRules, PreferencesMirrorMeterAndLayerSettings)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Peak hold set in the meter setup is copied into the key-select block.
    ASSERT_EQ(m.write(kSetupMeterSetup, 0, kMeterSetupPeakHold, 1), 0);
    EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectPeakHold), 1);
    // Fast fall mirrors both ways: the meter setup write sets the preference, and the preference
    // write clears the meter setup again.
    ASSERT_EQ(m.write(kSetupMeterSetup, 0, kMeterSetupFastFall, 1), 0);
    EXPECT_EQ(m.get(kSetupPreference, kPrefFastFall, kPreference), 1);
    ASSERT_EQ(m.write(kSetupPreference, kPrefFastFall, kPreference, 0), 0);
    EXPECT_EQ(m.get(kSetupMeterSetup, 0, kMeterSetupFastFall), 0);

    // Turning the follow preference on copies the current mix layer, 1, into the meter layer at
    // that moment.
    m.put(kBackupKeySelect, 0, kKeySelectMixLayer, 1);
    ASSERT_EQ(m.write(kSetupPreference, kPrefMeterFollowsMixLayer, kPreference, 1), 0);
    EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectMeterLayer), 1);
    // Likewise turning encoder-follows-mix on copies the selected mix, 7, into the encoder's mix.
    m.put(kBackupKeySelect, 0, kKeySelectMix, 7);
    ASSERT_EQ(m.write(kSetupPreference, kPrefEncoderFollowsMix, kPreference, 1), 0);
    EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectEncMix), 7);

    struct Case {
        std::int32_t mode, left, right;
    };
    // Input layer 1 and stereo layer 0 are set once; the modes then run in order on the same
    // memory, so each mode must fully set both sides, as mode 0 does by putting both back to 0.
    m.put(kBackupKeySelect, 0, kKeySelectInLayer, 1);
    m.put(kBackupKeySelect, 0, kKeySelectStLayer, 0);
    for (const Case c : {Case{1, 1, 0}, Case{2, 0, 1}, Case{0, 0, 0}}) {
        ASSERT_EQ(m.write(kSetupPreferenceByte, kPrefByteMeterLayerMode, kPreference, c.mode), 0) << c.mode;
        EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectLeftMeterLayer), c.left) << c.mode;
        EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectRightMeterLayer), c.right) << c.mode;
    }

    // Writing form 2 copies level 1, here 20, into level 2.
    m.put(kSetupOscSetting, 0, kOscSettingLevel1, 20);
    ASSERT_EQ(m.write(kSetupOscSetting, 0, kOscSettingForm, 2), 0);
    EXPECT_EQ(m.get(kSetupOscSetting, 0, kOscSettingLevel2), 20);
}

TEST(SetupRules, MomentaryKeysAndLinkedSwitches)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // All 111 output trims are put to -5 so the reset below is visible on each port.
    for (std::uint32_t p = 0; p < 111; ++p)
        m.put(kBackupOutTrimLevel, p, kOutPortLevel, -5);
    // The init key is momentary: its write reports kSameParam and the key reads back 0, yet every
    // one of the 111 levels has been reset to 0.
    EXPECT_EQ(m.write(kBackupOutTrimParam, 0, kOutPortTrimInit, 1), MemResult::kSameParam);
    EXPECT_EQ(m.get(kBackupOutTrimParam, 0, kOutPortTrimInit), 0);
    for (std::uint32_t p = 0; p < 111; ++p)
        ASSERT_EQ(m.get(kBackupOutTrimLevel, p, kOutPortLevel), 0) << p;

    // Switching phantom master 12 on also turns on 9 through 15, seven of the sixteen, and leaves
    // 0 through 8 off.
    ASSERT_EQ(m.write(kBackupPhantomMaster, 12, 0, 1), 0);
    for (std::uint32_t c = 0; c < 16; ++c)
        EXPECT_EQ(m.get(kBackupPhantomMaster, c, 0), c >= 9 ? 1 : 0) << c;
    // Switching 3 on does not reach 2.
    ASSERT_EQ(m.write(kBackupPhantomMaster, 3, 0, 1), 0);
    EXPECT_EQ(m.get(kBackupPhantomMaster, 2, 0), 0);

    m.clearDirty();
    // A write to parameter 2 of the operation lock marks parameter 3 dirty with 0x02 and leaves
    // parameter 1 unmarked.
    ASSERT_EQ(m.write(kBackupOperationLock, 0, 2, 0x41424344), 0);
    EXPECT_TRUE(m.dirty(kBackupOperationLock, 0, 3, 0x02));
    EXPECT_FALSE(m.dirty(kBackupOperationLock, 0, 1, 0x02));

    // Changing the remote function puts every locate memory back to its default.
    m.put(kSetupLocTime422, 7, 1, 30);
    ASSERT_EQ(m.write(kSetupRemoteFunc, 0, 0, 1), 0);
    EXPECT_EQ(m.get(kSetupLocTime422, 7, 1), 0);
}

} // namespace
