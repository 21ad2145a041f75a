// The commands of the recall-safe window against the real memory API and the
// test console: the set-all and clear-all buttons with their one undo step,
// the paste of the current scene's selective-recall marks behind its
// question, and the switches of the units that the active effect units take.

#include "tests/plugins/safety/safegridtest.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "plugins/safety/recallsafeaddon.h"
#include "plugins/safety/recallsafeieditorextensions.h"
#include "tests/common/questionanswer.h"
#include "tests/parambind/fakehost.h"
#include "tests/plugins/common/forwardingmemapi.h"

#include <QTimer>

#include <memory>

namespace {

using namespace SafetyTest;

// The memory API over the session's memory that records what the window
// itself writes through it (its bound controls write through the session's
// memory API).
class RecordingMemAPI : public ForwardingMemAPI {
public:
    using ForwardingMemAPI::ForwardingMemAPI;

    struct Write {
        short element;
        short parameter;
        short channel;
        int value;
        friend bool operator==(const Write&, const Write&) = default;
    };
    QList<Write> writes;

    HResult MAPI_setIndParam(short element, short parameter, short channel, int value, unsigned int dirty,
                             EPostAction post) override
    {
        writes.append({element, parameter, channel, value});
        return ForwardingMemAPI::MAPI_setIndParam(element, parameter, channel, value, dirty, post);
    }
};

class RecallSafeCommandsTest : public SafeGridWindowTest<RecallSafeIEditorExtensions, RecallSafeAddOn> {
protected:
    void SetUp() override
    {
        SafeGridWindowTest::SetUp();
        ASSERT_EQ(window->EX_postInitialize(&recording), kOk);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        recording.writes.clear();
    }
    void resetMemory() override
    {
        clearSafeMemory();
        clearSceneMarks();
        writeIfDifferent(kNumActiveFx, 0, 0, 8);
        api().MAPI_flushUndoBuffers();
    }
    void afterTest() override { resetMemory(); }

    RecordingMemAPI recording {api()};
};

TEST_F(RecallSafeCommandsTest, GridColumnsSetTheirBitOutsideTheDisabledCellsAsOneUndoStep)
{
    const GridColumn columns[] = {
        {"input_set_all_att", true, 0x02, -1, -1},
        {"input_set_all_gate", true, 0x08, 56, 63},
        {"input_set_all_comp", true, 0x10, 56, 63},
        {"input_set_all_delay", true, 0x40, 56, 63},
        {"input_set_all_mixsend", true, 0x80, -1, -1},
        {"output_set_all_tomatrix", false, 0x20, 24, 31},
        {"output_set_all_chtomix", false, 0x40, 24, 35},
        {"output_set_all_on", false, 0x80, -1, -1},
    };
    for (const GridColumn& c : columns) {
        // The head-amplifier switches are never touched by a grid command.
        expectColumnSetAsOneUndoStep(kSetupModes, c, [] { EXPECT_EQ(value(kSetupRecallSafeHA, kRecallSafeOn, 72), 0); });
    }
}

TEST_F(RecallSafeCommandsTest, SetAllOnAllKeepsTheMemorysWholeChannelRule)
{
    write(kSetupRecallSafeIn, kRecallSafeMode, 0, 4);
    write(kSetupRecallSafeMix, kRecallSafeMode, 1, 2);
    write(kSetupRecallSafeMix, kRecallSafeMode, 2, 66);
    write(kSetupRecallSafeIn, kRecallSafeMode, 5, 0x280);
    api().MAPI_flushUndoBuffers();
    click("input_set_all_all");
    click("output_set_all_all");
    // The window writes mode | 1; the memory keeps 1 on an input and
    // (mode | 1) AND 65 on an output.
    EXPECT_EQ(value(kSetupRecallSafeIn, kRecallSafeMode, 0), 1);
    EXPECT_EQ(value(kSetupRecallSafeIn, kRecallSafeMode, 5), 1);
    EXPECT_EQ(value(kSetupRecallSafeMix, kRecallSafeMode, 1), 1);
    EXPECT_EQ(value(kSetupRecallSafeMix, kRecallSafeMode, 2), 65);
    ASSERT_TRUE(undoOnce());
    EXPECT_EQ(value(kSetupRecallSafeMix, kRecallSafeMode, 1), 2);
    EXPECT_EQ(value(kSetupRecallSafeMix, kRecallSafeMode, 2), 66);
    ASSERT_TRUE(undoOnce());
    EXPECT_EQ(value(kSetupRecallSafeIn, kRecallSafeMode, 0), 4);
    EXPECT_EQ(value(kSetupRecallSafeIn, kRecallSafeMode, 5), 0x280);
}

TEST_F(RecallSafeCommandsTest, SwitchListsAreSwitchedAsOneUndoStep)
{
    // The 46 other switches: "dca_name" is on while its parameter is 0.
    const struct {
        short element;
        short channels;
    } others[] = {{kSetupRecallSafeDCA, 8},        {kSetupRecallSafeEffect, 8},     {kSetupRecallSafeGEQ, 20},
                  {kSetupRecallSafeMIDIRemote, 8}, {kSetupRecallSafeMuteMaster, 2}};
    const auto expectOthers = [&](int on) {
        for (const auto& o : others) {
            for (short c = 0; c < o.channels; ++c) {
                const bool dcaName = o.element == kSetupRecallSafeMuteMaster && c == 1;
                EXPECT_EQ(value(o.element, kRecallSafeOn, c), dcaName ? 1 - on : on) << o.element << "/" << c;
            }
        }
    };
    click("other_set_all");
    expectOthers(1);
    api().MAPI_flushUndoBuffers();
    click("other_clr_all");
    expectOthers(0);
    ASSERT_TRUE(undoOnce());
    expectOthers(1);
    EXPECT_FALSE(undoOnce());

    // The head-amplifier column: the 120 port rows, never channels 64 to 71.
    click("input_set_all_ha_safe_onoff");
    for (short c = 0; c < 128; ++c)
        EXPECT_EQ(value(kSetupRecallSafeHA, kRecallSafeOn, c), c >= 64 && c < 72 ? 0 : 1) << c;
    click("output_set_all_ch_safe_onoff");
    EXPECT_EQ(value(kSetupRecallSafeStereo, kRecallSafeOn, 3), 1);
    click("output_clr_all_ch_safe_onoff");
    EXPECT_EQ(value(kSetupRecallSafeMix, kRecallSafeOn, 0), 0);
}

TEST_F(RecallSafeCommandsTest, SetAllOnAListAlreadyOnWritesNothingYetMakesAnUndoStep)
{
    click("input_set_all_ch_safe_onoff");
    for (short c = 0; c < 64; ++c)
        ASSERT_EQ(value(kSetupRecallSafeIn, kRecallSafeOn, c), 1) << c;
    api().MAPI_flushUndoBuffers();

    // What one marker write costs, once everything sent before it is in.
    const int settled = sentUpToMarker(1);
    const int marker = sentUpToMarker(0) - settled;
    click("input_set_all_ch_safe_onoff");
    EXPECT_EQ(sentUpToMarker(1) - settled - marker, marker);
    // The step holds the values as they were: all on.
    ASSERT_TRUE(undoOnce());
    EXPECT_EQ(value(kSetupRecallSafeIn, kRecallSafeOn, 63), 1);
}

TEST_F(RecallSafeCommandsTest, PasteCopiesTheScenesMarksAfterTheQuestionAsOneUndoStep)
{
    // "paste" follows the selection mode on the console: enabled in SAFE.
    ASSERT_TRUE(session().console().changeOnConsole(kSceneRecallSafeMaster, kRecallSafeMode, 0, 1));
    EXPECT_TRUE(TestWait::waitUntil([&] { return !window->paste->isEnabled(); }));
    ASSERT_TRUE(session().console().changeOnConsole(kSceneRecallSafeMaster, kRecallSafeMode, 0, 0));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->paste->isEnabled(); }));

    const struct {
        short element;
        short parameter;
        short channel;
        int v;
    } scene[] = {
        {kSceneRecallSafeIn, kRecallSafeOn, 0, 1},      {kSceneRecallSafeIn, kRecallSafeMode, 0, 768},
        {kSceneRecallSafeIn, kRecallSafeMode, 63, 0x0C}, {kSceneRecallSafeMix, kRecallSafeMode, 3, 0x30},
        {kSceneRecallSafeStereo, kRecallSafeOn, 3, 1},  {kSceneRecallSafeDCA, kRecallSafeOn, 2, 1},
        {kSceneRecallSafeMuteMaster, kRecallSafeOn, 1, 1}, {kSceneRecallSafeGEQ, kRecallSafeOn, 19, 1},
        {kSceneRecallSafeEffect, kRecallSafeOn, 7, 1},  {kSceneRecallSafeMIDIRemote, kRecallSafeOn, 5, 1},
    };
    for (const auto& s : scene)
        write(s.element, s.parameter, s.channel, s.v);
    // Not pasted: the head amplifiers, the isolation and the safe-key mode.
    write(kSetupRecallSafeHA, kRecallSafeOn, 72, 1);
    write(kSetupOutputIsolate, 0, 0, 1);
    write(kSetupPreferenceByte, 0, kSafeKeyModeChannel, 1);
    api().MAPI_flushUndoBuffers();

    TestDialogs::QuestionAnswer cancel;
    cancel.answerNext(QMessageBox::Cancel);
    QTest::mouseClick(window->paste, Qt::LeftButton);
    ASSERT_TRUE(cancel.asked);
    EXPECT_EQ(cancel.caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(cancel.text, QStringLiteral("Paste SELECTIVE RECALL Parameters to RECALL SAFE?"));
    EXPECT_EQ(cancel.defaultButton, QMessageBox::Cancel);
    EXPECT_EQ(cancel.escapeButton, QMessageBox::Cancel);
    EXPECT_TRUE(recording.writes.isEmpty());
    EXPECT_EQ(value(kSetupRecallSafeIn, kRecallSafeMode, 0), 1);

    TestDialogs::QuestionAnswer ok;
    ok.answerNext(QMessageBox::Ok);
    QTest::mouseClick(window->paste, Qt::LeftButton);
    ASSERT_TRUE(ok.asked);

    // The order of the copy: inputs, mixes, matrices, stereo outputs
    // (switch then mode), DCAs, mute master 1, GEQs, effects, MIDI remotes,
    // mute master 2.
    QList<RecordingMemAPI::Write> expected;
    const auto copy = [&](short from, short to, short first, short last, bool mode) {
        for (short c = first; c <= last; ++c) {
            expected.append({to, kRecallSafeOn, c, value(from, kRecallSafeOn, c)});
            if (mode)
                expected.append({to, kRecallSafeMode, c, value(from, kRecallSafeMode, c)});
        }
    };
    copy(6, 251, 0, 63, true);
    copy(7, 252, 0, 23, true);
    copy(8, 253, 0, 7, true);
    copy(9, 254, 0, 3, true);
    copy(12, 257, 0, 7, false);
    copy(13, 258, 0, 0, false);
    copy(11, 256, 0, 19, false);
    copy(10, 255, 0, 7, false);
    copy(14, 259, 0, 7, false);
    copy(13, 258, 1, 1, false);
    ASSERT_EQ(expected.size(), 246);
    EXPECT_EQ(recording.writes, expected);

    EXPECT_EQ(value(kSetupRecallSafeIn, kRecallSafeMode, 0), 768);
    EXPECT_EQ(value(kSetupRecallSafeIn, kRecallSafeOn, 0), 1);
    EXPECT_EQ(value(kSetupRecallSafeMix, kRecallSafeMode, 3), 0x30);
    EXPECT_EQ(value(kSetupRecallSafeMuteMaster, kRecallSafeOn, 1), 1);
    EXPECT_EQ(value(kSetupRecallSafeMIDIRemote, kRecallSafeOn, 5), 1);
    EXPECT_TRUE(consoleHolds(kSetupRecallSafeGEQ, kRecallSafeOn, 19, 1));
    EXPECT_EQ(value(kSetupRecallSafeHA, kRecallSafeOn, 72), 1);
    EXPECT_EQ(value(kSetupOutputIsolate, 0, 0), 1);
    EXPECT_EQ(value(kSetupPreferenceByte, 0, kSafeKeyModeChannel), 1);
    // The window shows the new marks.
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->inputChSafeButtons()[0]->isChecked(); }));

    // One undo takes the whole paste back.
    ASSERT_TRUE(undoOnce());
    EXPECT_EQ(value(kSetupRecallSafeIn, kRecallSafeMode, 0), 1);
    EXPECT_EQ(value(kSetupRecallSafeIn, kRecallSafeOn, 0), 0);
    EXPECT_EQ(value(kSetupRecallSafeMix, kRecallSafeMode, 3), 1);
    EXPECT_EQ(value(kSetupRecallSafeMuteMaster, kRecallSafeOn, 1), 0);
    EXPECT_FALSE(undoOnce());
}

TEST_F(RecallSafeCommandsTest, EffectAndUpperGeqSwitchesFollowTheActiveEffectUnits)
{
    expectUnitSwitchesFollowTheActiveEffectUnits("kSetupRecallSafe");
    // A bound switch writes its unit.
    write(kNumActiveFx, 0, 0, 3);
    window->numActiveFxChanged(0);
    QTest::mouseClick(window->geqButton(16), Qt::LeftButton);
    EXPECT_EQ(value(kSetupRecallSafeGEQ, kRecallSafeOn, 16), 1);
    QTest::mouseClick(window->effectButton(2), Qt::LeftButton);
    EXPECT_EQ(value(kSetupRecallSafeEffect, kRecallSafeOn, 2), 1);
}

} // namespace
