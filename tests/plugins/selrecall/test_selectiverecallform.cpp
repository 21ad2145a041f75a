// The selective-recall window compiled into the test and bound to the real
// memory API with the test console: what exists before and after binding,
// the rows, labels and addresses, the selection mode behind its question,
// the set-all and clear-all commands with their one undo step, the whole
// channel rule of the memory, the pair mode, a second binding, the switches
// of the units the active effect units take, and that looking writes
// nothing.

#include "tests/plugins/safety/safegridtest.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/questionbox.h"
#include "parambind/csimplenotifier.h"
#include "plugins/common/formbuilder.h"
#include "plugins/selrecall/selectiverecalladdon.h"
#include "plugins/selrecall/selectiverecallieditorextensions.h"
#include "tests/common/questionanswer.h"
#include "tests/parambind/fakehost.h"
#include "tests/plugins/common/forwardingmemapi.h"

#include <QLabel>
#include <QMap>
#include <QScrollArea>
#include <QSignalSpy>

#include <memory>

namespace {

using namespace SafetyTest;

constexpr short kSetupPairMode = SafetyTest::kSetupPairMode;
constexpr short kNameInputChannel = 132;

// The selection mode at SAFE, the master switch off, every scene mark off
// and every mode the whole channel, the pair mode off, every effect unit
// active, and an empty undo history.
void resetSceneMarks()
{
    // Writing the mode also sets every mark of the scene.
    writeIfDifferent(kSceneRecallSafeMaster, kRecallSafeMode, 0, 0);
    writeIfDifferent(kSceneRecallSafeMaster, kRecallSafeOn, 0, 0);
    clearSceneMarks();
    writeIfDifferent(kSetupPairMode, 0, 0, 0);
    writeIfDifferent(kNumActiveFx, 0, 0, 8);
    api().MAPI_flushUndoBuffers();
}

// The grid masks the ball's outside; its middle is the picture's.
bool showsBall(const CGrid& grid, const char* picture)
{
    const QImage ball = grid.ballImg().toImage();
    const QImage expected = NS_Form::picture(picture).toImage();
    const QPoint middle(expected.width() / 2, expected.height() / 2);
    return !ball.isNull() && ball.size() == expected.size() && ball.pixelColor(middle) == expected.pixelColor(middle);
}

class SelectiveRecallFormTest : public SafeGridWindowTest<SelectiveRecallIEditorExtensions, SelectiveRecallAddOn> {
protected:
    void resetMemory() override { resetSceneMarks(); }
    void afterTest() override
    {
        NS_Utilities::setQuestionFunction({});
        resetSceneMarks();
    }
    void bindAndShow() { SafeGridWindowTest::bindAndShow(api()); }
    using SafeGridWindowTest::inputSwitch;
    COnOffButton* inputSwitch(int row) { return inputSwitch("chsafe_onoff_", row); }
};

TEST_F(SelectiveRecallFormTest, RowWidgetsAndGridAddressesComeWithTheBinding)
{
    EXPECT_EQ(window->objectName(), QStringLiteral("SelectiveRecall"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Selective Recall Safe Editor"));
    EXPECT_EQ(window->size(), QSize(802, 557));
    EXPECT_EQ(window->background->minimumSize(), QSize(800, 555));
    EXPECT_EQ(window->background->maximumSize(), QSize(800, 555));

    // Unbound: no row widgets, no grid address, no ball.
    EXPECT_EQ(window->findChild<COnOffButton*>(QStringLiteral("chsafe_onoff_1")), nullptr);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("input_ch_1")), nullptr);
    EXPECT_EQ(window->inputScrollView(), nullptr);
    for (CGrid* grid : {window->input_safe_cGrid, window->output_safe_cGrid}) {
        EXPECT_TRUE(grid->namedAddress().isEmpty());
        EXPECT_TRUE(grid->ballImg().isNull());
    }
    // The fixed buttons are there, with their addresses.
    const struct {
        const char* name;
        QRect geometry;
        const char* address;
    } fixed[] = {
        {"selective_recall_enable", {116, 19, 63, 16}, "00kSceneRecallSafeMaster/kRecallSafeOn"},
        {"selection_mode_safe", {299, 19, 87, 16}, "00kSceneRecallSafeMaster/kRecallSafeMode"},
        {"selection_mode_recall", {389, 19, 87, 16}, "00kSceneRecallSafeMaster/kRecallSafeMode"},
        {"geq_11", {658, 193, 37, 11}, "0AkSceneRecallSafeGEQ/kRecallSafeOn"},
        {"geq_20", {697, 253, 37, 11}, "13kSceneRecallSafeGEQ/kRecallSafeOn"},
        {"dca_name", {619, 244, 37, 20}, "01kSceneRecallSafeMuteMaster/kRecallSafeOn"},
        {"plugin_1", {0, 67, 16, 16}, "04kSceneRecallSafeMIDIRemote/kRecallSafeOn"},
        {"input_set_all_ch_safe_onoff", {100, 519, 41, 11}, ""},
        {"input_clr_all_ch_safe_onoff", {100, 534, 41, 11}, ""},
        {"input_set_all_on", {173, 519, 13, 11}, ""},
        {"input_set_all_fader", {263, 519, 13, 11}, ""},
        {"output_set_all_all", {448, 519, 28, 11}, ""},
        {"output_set_all_on", {477, 519, 13, 11}, ""},
        {"output_clr_all_chtomix", {574, 534, 13, 11}, ""},
        {"other_clr_all", {754, 534, 35, 11}, ""},
    };
    for (const auto& f : fixed) {
        auto* button = child<COnOffButton>(window.get(), QLatin1String(f.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->geometry(), f.geometry) << f.name;
        EXPECT_EQ(button->namedAddress(), QLatin1String(f.address)) << f.name;
    }
    // GEQ 11 to 20 on channels 0A to 13.
    for (int k = 11; k <= 20; ++k)
        EXPECT_EQ(window->geqButton(k - 1)->namedAddress(),
                  QString::asprintf("%02XkSceneRecallSafeGEQ/kRecallSafeOn", k - 1))
            << k;
    EXPECT_EQ(window->otherSafeButtons().size(), 46);
    EXPECT_EQ(window->setClearButtons().size(), 40);

    bind(api());
    const struct {
        int row;
        int top;
    } tops[] = {{0, 1}, {3, 46}, {4, 63}, {35, 542}, {63, 976}};
    for (const auto& t : tops) {
        EXPECT_EQ(SelectiveRecall::getButtonPos(t.row), t.top) << t.row;
        EXPECT_EQ((t.row < 36 ? outputSwitch(t.row) : inputSwitch(t.row))->y(), t.top) << t.row;
        EXPECT_EQ(window->input_safe_cGrid->y() + window->input_safe_cGrid->cellTop(t.row), t.top) << t.row;
    }
    EXPECT_EQ(inputSwitch(0)->geometry(), QRect(89, 1, 41, 13));
    EXPECT_EQ(inputSwitch(0)->maximumSize(), QSize(41, 13));
    EXPECT_EQ(outputSwitch(0)->geometry(), QRect(89, 1, 20, 13));
    // Bound to the scene's elements (the address text is parsed by now).
    const struct {
        COnOffButton* button;
        short element;
        short channel;
    } switches[] = {
        {inputSwitch(10), kSceneRecallSafeIn, 10},
        {outputSwitch(9), kSceneRecallSafeMix, 9},
        {outputSwitch(31), kSceneRecallSafeMatrix, 7},
        {outputSwitch(34), kSceneRecallSafeStereo, 2},
    };
    for (const auto& s : switches) {
        EXPECT_EQ(s.button->ownAddress().element, s.element) << s.button->objectName().toStdString();
        EXPECT_EQ(s.button->ownAddress().parameter, kRecallSafeOn);
        EXPECT_EQ(s.button->ownAddress().channel, s.channel) << s.button->objectName().toStdString();
    }
    EXPECT_EQ(window->inputChSafeButtons().size(), 64);
    EXPECT_EQ(window->outputChSafeButtons().size(), 36);
    EXPECT_NE(window->input_labels_frame->findChild<CNameEditor*>(QStringLiteral("name_edit_64")), nullptr);

    ASSERT_EQ(window->outputLabels().size(), 36);
    EXPECT_EQ(window->outputLabels()[9]->text(), QStringLiteral("MIX10"));
    EXPECT_EQ(window->outputLabels()[31]->text(), QStringLiteral("MTRX8"));
    ASSERT_EQ(window->inputLabels().size(), 64);
    EXPECT_EQ(window->inputLabels()[0]->text(), QStringLiteral("CH 1"));
    EXPECT_EQ(window->inputLabels()[63]->text(), QStringLiteral("FXRTN4R"));

    // The grids on the scene's mode parameters: 64 input channels; 24 mixes,
    // 8 matrices and 4 stereo outputs.
    const struct {
        CGrid* grid;
        QList<std::pair<short, int>> ranges;
    } grids[] = {{window->input_safe_cGrid, {{kSceneRecallSafeIn, 64}}},
                 {window->output_safe_cGrid,
                  {{kSceneRecallSafeMix, 24}, {kSceneRecallSafeMatrix, 8}, {kSceneRecallSafeStereo, 4}}}};
    for (const auto& g : grids) {
        const IMemAPI::TCompleteAddress& parsed = g.grid->parsedAddress();
        ASSERT_EQ(parsed.count, g.ranges.size());
        for (int i = 0; i < parsed.count; ++i) {
            EXPECT_EQ(parsed.addresses[i].element, g.ranges[i].first) << i;
            EXPECT_EQ(parsed.addresses[i].parameter, kRecallSafeMode) << i;
            EXPECT_EQ(parsed.addresses[i].count, g.ranges[i].second) << i;
        }
    }
    ASSERT_NE(window->inputScrollView(), nullptr);
    EXPECT_EQ(window->inputScrollView()->size(), QSize(297, 370));
    EXPECT_EQ(window->outputScrollView()->size(), QSize(268, 371));
    // The selection mode is SAFE: green balls.
    EXPECT_TRUE(showsBall(*window->input_safe_cGrid, "tarso_recl_bal_green.png"));
    EXPECT_TRUE(showsBall(*window->output_safe_cGrid, "tarso_recl_bal_green.png"));
}

TEST_F(SelectiveRecallFormTest, TheSelectionModeChangesOnlyAfterTheQuestionAndTheButtonThatIsOnStaysOn)
{
    bindAndShow();
    COnOffButton* safe = window->selection_mode_safe;
    COnOffButton* recall = window->selection_mode_recall;
    EXPECT_TRUE(safe->isChecked());
    EXPECT_FALSE(recall->isChecked());

    // The button that is on asks nothing, writes nothing and stays on.
    int questions = 0;
    NS_Utilities::setQuestionFunction([&](QWidget*, const QString&, const QString&) {
        ++questions;
        return true;
    });
    const int settled = sentUpToMarker(1);
    const int marker = sentUpToMarker(0) - settled;
    QSignalSpy clicks(safe, &QAbstractButton::clicked);
    QTest::mouseClick(safe, Qt::LeftButton);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(safe->isChecked());
    EXPECT_FALSE(recall->isChecked());
    EXPECT_EQ(sentUpToMarker(1) - settled - marker, marker);
    NS_Utilities::setQuestionFunction({});

    // The other asks; Cancel writes nothing and leaves both buttons.
    TestDialogs::QuestionAnswer cancel;
    cancel.answerNext(QMessageBox::Cancel);
    click("selection_mode_recall");
    ASSERT_TRUE(cancel.asked);
    EXPECT_EQ(cancel.caption, QStringLiteral("Confirm"));
    EXPECT_EQ(cancel.text, QStringLiteral("Change SELECTION MODE?"));
    EXPECT_EQ(cancel.defaultButton, QMessageBox::Cancel);
    EXPECT_EQ(cancel.escapeButton, QMessageBox::Cancel);
    EXPECT_EQ(value(kSceneRecallSafeMaster, kRecallSafeMode, 0), 0);
    EXPECT_TRUE(safe->isChecked());
    EXPECT_FALSE(recall->isChecked());

    // Ok writes the mode; the memory switches every scene mark on (RECALL)
    // and makes every mode the whole channel, and the window shows it.
    write(kSceneRecallSafeIn, kRecallSafeMode, 5, 0x10);
    api().MAPI_flushUndoBuffers();
    const struct {
        const char* button;
        int mode;
        const char* ball;
    } modes[] = {{"selection_mode_recall", 1, "tarso_recl_bal_blue.png"},
                 {"selection_mode_safe", 0, "tarso_recl_bal_green.png"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.button);
        TestDialogs::QuestionAnswer ok;
        ok.answerNext(QMessageBox::Ok);
        click(m.button);
        ASSERT_TRUE(ok.asked);
        EXPECT_EQ(value(kSceneRecallSafeMaster, kRecallSafeMode, 0), m.mode);
        EXPECT_TRUE(consoleHolds(kSceneRecallSafeMaster, kRecallSafeMode, 0, m.mode));
        for (const Marks& marks : kMarks) {
            for (short c = 0; c < marks.channels; ++c) {
                EXPECT_EQ(value(marks.scene, kRecallSafeOn, c), m.mode) << marks.scene << "/" << c;
                if (marks.mode)
                    EXPECT_EQ(value(marks.scene, kRecallSafeMode, c), 1) << marks.scene << "/" << c;
            }
        }
        // "dca_name" is on while its parameter is 0.
        COnOffButton* dcaName = window->otherSafeButtons()[8];
        EXPECT_TRUE(TestWait::waitUntil([&] {
            return inputSwitch(63)->isChecked() == (m.mode == 1) && outputSwitch(35)->isChecked() == (m.mode == 1)
                && dcaName->isChecked() == (m.mode == 0);
        }));
        EXPECT_EQ(recall->isChecked(), m.mode == 1);
        EXPECT_EQ(safe->isChecked(), m.mode == 0);
        EXPECT_TRUE(showsBall(*window->input_safe_cGrid, m.ball));
        EXPECT_TRUE(showsBall(*window->output_safe_cGrid, m.ball));
        EXPECT_EQ(window->input_safe_cGrid->valueAt(5, 4), 0);
        EXPECT_EQ(window->input_safe_cGrid->valueAt(5, 0), 1);
    }
    // The mode and the master switch make no undo step.
    EXPECT_FALSE(undoOnce());
    click("selective_recall_enable");
    EXPECT_EQ(value(kSceneRecallSafeMaster, kRecallSafeOn, 0), 1);
    EXPECT_TRUE(consoleHolds(kSceneRecallSafeMaster, kRecallSafeOn, 0, 1));
    EXPECT_FALSE(undoOnce());

    // A mode the balls have no colour for keeps them.
    window->slotRecallSafeModeChange(2);
    EXPECT_TRUE(showsBall(*window->input_safe_cGrid, "tarso_recl_bal_green.png"));
}

TEST_F(SelectiveRecallFormTest, EachGridColumnSetsTheFieldItStandsUnderAsOneUndoStep)
{
    bindAndShow();
    // The button, the mode bit of its column, the rows it leaves alone.
    const GridColumn columns[] = {
        {"input_set_all_on", true, 0x02, -1, -1},     // ATT
        {"input_set_all_eq", true, 0x08, 56, 63},     // GATE
        {"input_set_all_gate", true, 0x10, 56, 63},   // COMP
        {"input_set_all_comp", true, 0x40, 56, 63},   // DELAY
        {"input_set_all_fader", true, 0x200, -1, -1}, // ON
        {"output_set_all_on", false, 0x02, -1, -1},   // EQ
        {"output_set_all_fader", false, 0x80, -1, -1}, // ON
        {"output_set_all_tomatrix", false, 0x20, 24, 31},
        {"output_set_all_chtomix", false, 0x40, 24, 35},
    };
    for (const GridColumn& c : columns) {
        expectColumnSetAsOneUndoStep(kSceneModes, c, [&] {
            const auto [element, channel] = modeAddress(kSceneModes, c.input, 0);
            EXPECT_TRUE(consoleHolds(element, kRecallSafeMode, channel, c.bit));
        });
        // Its clear button clears the same field.
        const auto [element, channel] = modeAddress(kSceneModes, c.input, 0);
        write(element, kRecallSafeMode, channel, c.bit | 0x04);
        QByteArray clear(c.button);
        clear.replace("_set_", "_clr_");
        click(clear.constData());
        EXPECT_EQ(value(element, kRecallSafeMode, channel), 0x04);
    }
    // The channel switch columns.
    click("input_set_all_ch_safe_onoff");
    for (short c = 0; c < 64; ++c)
        EXPECT_EQ(value(kSceneRecallSafeIn, kRecallSafeOn, c), 1) << c;
    click("output_set_all_ch_safe_onoff");
    EXPECT_EQ(value(kSceneRecallSafeStereo, kRecallSafeOn, 3), 1);
    click("output_clr_all_ch_safe_onoff");
    EXPECT_EQ(value(kSceneRecallSafeMix, kRecallSafeOn, 0), 0);
}

TEST_F(SelectiveRecallFormTest, SetAllAndClearAllOfTheOtherSwitchesAreOneUndoStepEach)
{
    bindAndShow();
    const struct {
        short element;
        short channels;
    } others[] = {{kSceneRecallSafeDCA, 8},        {kSceneRecallSafeEffect, 8},     {kSceneRecallSafeGEQ, 20},
                  {kSceneRecallSafeMIDIRemote, 8}, {kSceneRecallSafeMuteMaster, 2}};
    const auto isDcaName = [](short element, short c) { return element == kSceneRecallSafeMuteMaster && c == 1; };
    // A mixed start: a few switches on, the DCA names off (their
    // parameter 1).
    const struct {
        short element;
        short channel;
    } onAtStart[] = {{kSceneRecallSafeDCA, 2}, {kSceneRecallSafeGEQ, 19}, {kSceneRecallSafeMIDIRemote, 5},
                     {kSceneRecallSafeMuteMaster, 1}};
    for (const auto& s : onAtStart)
        write(s.element, kRecallSafeOn, s.channel, 1);
    QMap<std::pair<short, short>, int> before;
    for (const auto& o : others)
        for (short c = 0; c < o.channels; ++c)
            before[{o.element, c}] = value(o.element, kRecallSafeOn, c);
    api().MAPI_flushUndoBuffers();

    // Set all: every switch on; the DCA names write 0.
    click("other_set_all");
    for (COnOffButton* button : window->otherSafeButtons())
        EXPECT_TRUE(button->isChecked()) << button->objectName().toStdString();
    for (const auto& o : others)
        for (short c = 0; c < o.channels; ++c)
            EXPECT_EQ(value(o.element, kRecallSafeOn, c), isDcaName(o.element, c) ? 0 : 1) << o.element << "/" << c;
    EXPECT_TRUE(consoleHolds(kSceneRecallSafeMuteMaster, kRecallSafeOn, 1, 0));
    EXPECT_TRUE(consoleHolds(kSceneRecallSafeGEQ, kRecallSafeOn, 0, 1));
    // One undo brings back all 46.
    ASSERT_TRUE(undoOnce());
    for (const auto& o : others)
        for (short c = 0; c < o.channels; ++c)
            EXPECT_EQ(value(o.element, kRecallSafeOn, c), (before[{o.element, c}])) << o.element << "/" << c;
    EXPECT_FALSE(undoOnce());

    // Clear all: 0 everywhere, the DCA names 1.
    click("other_clr_all");
    for (const auto& o : others)
        for (short c = 0; c < o.channels; ++c)
            EXPECT_EQ(value(o.element, kRecallSafeOn, c), isDcaName(o.element, c) ? 1 : 0) << o.element << "/" << c;
    ASSERT_TRUE(undoOnce());
    EXPECT_EQ(value(kSceneRecallSafeDCA, kRecallSafeOn, 2), 1);
}

TEST_F(SelectiveRecallFormTest, GridClicksKeepTheWholeChannelRuleAndThePairModeRenamesTheRows)
{
    bind(api());
    CGrid& input = *window->input_safe_cGrid;
    QList<int> written;
    QObject::connect(&input, &CGrid::aboutToChangeValue, [&](CGrid*, int, int, int v) { written.append(v); });

    // Row 2's GATE while the whole channel is marked: the window writes 9,
    // the memory keeps the group alone.
    ASSERT_EQ(value(kSceneRecallSafeIn, kRecallSafeMode, 2), 1);
    clickCell(input, 3, 2);
    EXPECT_EQ(written, QList<int> {9});
    EXPECT_EQ(value(kSceneRecallSafeIn, kRecallSafeMode, 2), 8);
    EXPECT_TRUE(consoleHolds(kSceneRecallSafeIn, kRecallSafeMode, 2, 8));
    EXPECT_EQ(input.valueAt(2, 3), 1);
    EXPECT_EQ(input.valueAt(2, 0), 0);
    // The effect returns' GATE takes no click.
    written.clear();
    clickCell(input, 3, 60);
    EXPECT_TRUE(written.isEmpty());

    // A change on the console shows in the grid.
    ASSERT_TRUE(session().console().changeOnConsole(kSceneRecallSafeMix, kRecallSafeMode, 4, 0x80));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->output_safe_cGrid->valueAt(4, 5) == 1; }));

    // The console's pair mode renames the 64 rows; each stays on its channel.
    ASSERT_TRUE(session().console().changeOnConsole(kSetupPairMode, 0, 0, 1));
    ASSERT_TRUE(TestWait::waitUntil([&] { return window->inputLabels()[1]->text() == QLatin1String("CH25"); }));
    const char* paired[] = {"CH 1", "CH25", "CH 2", "CH26"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(window->inputLabels()[row]->text(), QLatin1String(paired[row])) << row;
    EXPECT_EQ(window->inputLabels().size(), 64);
    for (int row : {1, 2, 63})
        EXPECT_EQ(inputSwitch(row)->ownAddress().channel, row) << row;
    ASSERT_TRUE(session().console().changeOnConsole(kSetupPairMode, 0, 0, 0));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->inputLabels()[1]->text() == QLatin1String("CH 2"); }));

    // Short names reach the memory.
    auto* editor = child<CNameEditor>(window->input_labels_frame, QStringLiteral("name_edit_3"));
    editor->setText(QStringLiteral("Vx"));
    emit editor->returnPressed();
    EXPECT_EQ(value(kNameInputChannel, 0, 2), ('V' << 24) | ('x' << 16) | (' ' << 8) | ' ');
    write(kNameInputChannel, 0, 2, 0x20202020);
}

TEST_F(SelectiveRecallFormTest, BindingAgainToAnotherMemoryApiMakesNoSecondSetOfWidgetsOrNotifiers)
{
    bind(api());
    // The pair mode, 64 input and 36 output repaint notifiers, the mode.
    const int notifiers = notifierCount();
    EXPECT_EQ(notifiers, 102);
    EXPECT_EQ(inputLabelCount(), 64);
    const auto switchCount = [&] { return int(window->findChildren<COnOffButton*>(QStringLiteral("chsafe_onoff_1")).size()); };
    EXPECT_EQ(switchCount(), 2);
    bind(api());
    EXPECT_EQ(notifierCount(), notifiers);

    ForwardingMemAPI other(api());
    write(kSceneRecallSafeMaster, kRecallSafeMode, 0, 1);
    bind(other);
    EXPECT_EQ(window->memapi(), &other);
    EXPECT_EQ(notifierCount(), notifiers);
    EXPECT_EQ(inputLabelCount(), 64);
    EXPECT_EQ(window->inputLabels().size(), 64);
    EXPECT_EQ(switchCount(), 2);
    EXPECT_EQ(window->inputChSafeButtons().size(), 64);
    // The window follows and edits through the new binding.
    EXPECT_TRUE(TestWait::waitUntil([&] { return showsBall(*window->input_safe_cGrid, "tarso_recl_bal_blue.png"); }));
    QTest::mouseClick(inputSwitch(7), Qt::LeftButton);
    EXPECT_EQ(value(kSceneRecallSafeIn, kRecallSafeOn, 7), 0);
    write(kSceneRecallSafeMaster, kRecallSafeMode, 0, 0);
    EXPECT_TRUE(TestWait::waitUntil([&] { return showsBall(*window->output_safe_cGrid, "tarso_recl_bal_green.png"); }));
    write(kSetupPairMode, 0, 0, 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->inputLabels()[1]->text() == QLatin1String("CH25"); }));
    window.reset();
}

TEST_F(SelectiveRecallFormTest, RowsMadeBeforeAMemoryApiAreBoundWhenOneComes)
{
    // Without a memory API: the rows, unnamed input labels, no notifiers.
    window->postInitialize(-1);
    ASSERT_EQ(window->inputLabels().size(), 64);
    EXPECT_TRUE(window->inputLabels()[0]->text().isEmpty());
    EXPECT_EQ(notifierCount(), 0);
    EXPECT_TRUE(window->input_safe_cGrid->ballImg().isNull());

    bind(api());
    EXPECT_EQ(notifierCount(), 102);
    EXPECT_EQ(inputLabelCount(), 64);
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->inputLabels()[0]->text() == QLatin1String("CH 1"); }));
    EXPECT_TRUE(showsBall(*window->input_safe_cGrid, "tarso_recl_bal_green.png"));
    QTest::mouseClick(inputSwitch(4), Qt::LeftButton);
    EXPECT_EQ(value(kSceneRecallSafeIn, kRecallSafeOn, 4), 1);
}

TEST_F(SelectiveRecallFormTest, EffectAndUpperGeqSwitchesFollowTheActiveEffectUnitsWhenAsked)
{
    bind(api());
    // Nothing drives the availability: after binding every switch is shown.
    write(kNumActiveFx, 0, 0, 3);
    for (int k = 0; k < 20; ++k)
        EXPECT_FALSE(window->geqButton(k)->isHidden()) << k;
    for (int k = 0; k < 8; ++k)
        EXPECT_FALSE(window->effectButton(k)->isHidden()) << k;

    expectUnitSwitchesFollowTheActiveEffectUnits("kSceneRecallSafe");
    write(kNumActiveFx, 0, 0, 3);
    window->numActiveFxChanged(0);
    QTest::mouseClick(window->geqButton(16), Qt::LeftButton);
    EXPECT_EQ(value(kSceneRecallSafeGEQ, kRecallSafeOn, 16), 1);
}

TEST_F(SelectiveRecallFormTest, LookingWritesNothing)
{
    write(kSceneRecallSafeIn, kRecallSafeMode, 1, 0x06);
    api().MAPI_flushUndoBuffers();
    const int settled = sentUpToMarker(1);
    const int marker = sentUpToMarker(0) - settled;

    bindAndShow();
    CGrid& input = *window->input_safe_cGrid;
    for (int row : {0, 10, 40, 63})
        QTest::mouseMove(&input, cellCentre(input, 2, row));
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(&input, Qt::Key_Down);
    window->inputCursorMoved(0, 5);
    window->outputCursorMoved(0, 30);
    QTest::qWait(50);

    EXPECT_EQ(sentUpToMarker(1) - settled - marker, marker);
    EXPECT_EQ(value(kSceneRecallSafeIn, kRecallSafeMode, 1), 0x06);
    EXPECT_FALSE(undoOnce());
}

} // namespace
