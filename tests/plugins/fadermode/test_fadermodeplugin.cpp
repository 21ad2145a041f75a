// The fader-mode assign plug-in as the host sees it: the built module is
// loaded and driven through its exported factory, its add-on and its
// window's editor interface; windows are bound to the real memory API with
// the test console attached, and the clear questions are answered in the
// modal question box itself.

#include "tests/plugins/fadermode/fadertestsupport.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/popup/cpopup.h"
#include "platform/host/editorplugin.h"

#include <QFrame>
#include <QLabel>
#include <QMessageBox>

namespace {

using namespace FaderTest;

// The editor id that expectOneEditor compares with the one entry the add-on describes.
const QUuid kFaderModeEditor(0xC82E581C, 0x517A, 0x41AC, 0xB2, 0x62, 0xE7, 0x00, 0x26, 0xAB, 0x38, 0x37);

class FaderModePluginTest : public PluginTest::AssignWindowTest {
protected:
    FaderModePluginTest()
        : AssignWindowTest(QStringLiteral(RX8C_FADERMODE_PLUGIN), clearFaderMemory)
    {
    }

    // The cells' frames in the order they were made.
    QList<QFrame*> cells() { return window->findChildren<QFrame*>(QStringLiteral("baseFrame")); }
    // Maps the widget's origin into the window and keeps its size, so nested widgets such as a
    // cell's frame compare directly with window coordinates.
    QRect inWindow(QWidget* widget) { return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()); }
};

TEST_F(FaderModePluginTest, DescribesOneModelessEditorUnderUtilityAndMakesItForAnyIndex)
{
    PluginTest::expectOneEditor(addOn, {kFaderModeEditor, QStringLiteral("Fader Mode Assign"),
                                        QStringLiteral("&Windows[/]Utility[/]Fader Mode Assign"), 300, 1302, 0x8000});

    // Index 1 comes last, so the window kept for the checks below is the one made for index 1; the
    // windows made for indexes 2 and 0 are deleted at once.
    for (int editor : {2, 0, 1}) {
        // Starting at -1 means the kOk check below only passes if GP_create wrote the error
        // itself.
        long error = -1;
        QWidget* made = addOn->GP_create(editor, &error);
        ASSERT_NE(made, nullptr) << editor;
        EXPECT_EQ(error, kOk);
        if (editor != 1) {
            delete made;
            continue;
        }
        window = made;
    }
    EXPECT_EQ(window->objectName(), QStringLiteral("FaderModeAssign"));
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Fader Mode Assign"));
    // Equal minimum, maximum and current sizes mean the window cannot be resized.
    EXPECT_EQ(window->minimumSize(), QSize(832, 365));
    EXPECT_EQ(window->maximumSize(), QSize(832, 365));
    EXPECT_EQ(window->size(), QSize(832, 365));
    PluginTest::expectModelessWindow(extensions(), addOn, kNotImplemented);
}

TEST_F(FaderModePluginTest, FixedWidgetsAndTheFortyEightCellsSitWhereTheFormPutsThem)
{
    ASSERT_NE(open(false), nullptr);
    const struct {
        const char* name;
        QRect geometry;
    } widgets[] = {
        {"clearAllBtn", {771, 25, 52, 15}},       {"clearBankGroup", {771, 53, 52, 225}},
        {"clearBankABtn", {771, 53, 52, 15}},     {"clearBankFBtn", {771, 263, 52, 15}},
        {"popupMachineId1", {30, 47, 42, 26}},    {"popupMachineId6", {30, 257, 42, 26}},
        {"popupInput1", {89, 47, 42, 26}},        {"popupInput4", {89, 173, 42, 26}},
        {"popupStinFxrtn1", {697, 47, 62, 26}},   {"popupStinFxrtn6", {697, 257, 62, 26}},
        {"popupStereoA", {697, 308, 62, 11}},     {"popupStereoB", {697, 330, 62, 11}},
    };
    // A missing name stops the test at once; a wrong position is reported with the widget's name.
    for (const auto& w : widgets) {
        auto* widget = child<QWidget>(w.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(inWindow(widget), w.geometry) << w.name;
    }
    const struct {
        const char* name;
        const char* address;
        QStringList entries;
    } popups[] = {
        {"popupMachineId3", "02kSetupDCAAssign/kMachineAssign", {"STAY", "#1", "#2", "#3"}},
        {"popupInput6", "05kSetupDCAAssign/kInputChAssign", {"STAY", "1-24", "25-48"}},
        {"popupStinFxrtn1", "00kSetupDCAAssign/kStinFxrtnAssign",
         {"STAY", "STIN", "FXRTN", "#1 STIN", "#1 FXRTN", "#2 STIN", "#2 FXRTN", "#3 STIN", "#3 FXRTN"}},
        {"popupStereoA", "00kSetupMonitor/kSTAAssign", {"ST A", "MONITOR", "CUE"}},
        {"popupStereoB", "00kSetupMonitor/kSTBAssign", {"ST B", "MONITOR", "CUE"}},
    };
    // Each pop-up must address its memory by the named address and offer exactly these labels in
    // this order.
    for (const auto& p : popups) {
        auto* popup = child<CPopup>(p.name);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->namedAddress(), QString::fromLatin1(p.address)) << p.name;
        EXPECT_EQ(popup->labelList(), p.entries) << p.name;
    }
    EXPECT_EQ(child<CPopup>("popupStinFxrtn2")->getGroupOverride(), (std::vector<quint16> {1, 2, 2, 2, 2}));

    // The check below depends on the frames coming back in the order they were made: row by row,
    // eight to a row.
    const QList<QFrame*> frames = cells();
    ASSERT_EQ(frames.size(), 48);
    for (int i = 0; i < 48; ++i) {
        QFrame* frame = frames.at(i);
        // Cell i sits at column i % 8 and row i / 8, with a 67-pixel column pitch and a 42-pixel
        // row pitch; for example, cell 9 is column 1, row 1, so it sits at (148 + 67, 46 + 42) =
        // (215, 88).
        EXPECT_EQ(inWindow(frame), QRect(148 + 67 * (i % 8), 46 + 42 * (i / 8), 64, 28)) << "cell " << i;
        auto* popup = frame->findChild<CPopup*>();
        auto* label = frame->findChild<QLabel*>();
        ASSERT_TRUE(popup && label) << "cell " << i;
        EXPECT_EQ(popup->geometry(), QRect(1, 1, 62, 11));
        EXPECT_EQ(label->geometry(), QRect(1, 16, 62, 11));
    }
    // Cells level with their bank's row of pop-ups.
    EXPECT_EQ(inWindow(frames.at(47)).topLeft(), QPoint(617, 256));
    // Cell 47 is column 7, row 5, at (617, 256), one pixel above popupMachineId6 at y 257; row 0
    // likewise sits at 46, against 47 for its pop-ups.
    EXPECT_EQ(inWindow(frames.at(9)).topLeft(), QPoint(215, 88));
}

TEST_F(FaderModePluginTest, ClearingBankCAsksAndYesClearsOnlyItsCellsAndChoices)
{
    ASSERT_NE(open(true), nullptr);
    std::vector<ClearedWord> words;
    for (short fader = 0; fader < kFaders; ++fader) {
        // Bank C's cells start at 66 + fader, so fader 0 goes from 66 to 1, and every fader's
        // value really changes.
        words.push_back({kSetupDCAAssign, 2, 66 + fader, 1, short(kDCAAssign1 + fader)});
        // Bank B and bank D keep theirs.
        words.push_back({kSetupDCAAssign, 1, 3 + fader, 3 + fader, short(kDCAAssign1 + fader)});
        words.push_back({kSetupDCAAssign, 3, 100, 100, short(kDCAAssign1 + fader)});
    }
    // Bank C's machine, input and STIN/FXRTN choices go to 0, while bank B's and bank D's choices
    // and both stereo assigns stay as they were.
    const ClearedWord choices[] = {
        {kSetupDCAAssign, 2, 2, 0, kMachineAssign}, {kSetupDCAAssign, 2, 1, 0, kInputChAssign},
        {kSetupDCAAssign, 2, 8, 0, kStinFxrtnAssign}, {kSetupDCAAssign, 1, 3, 3, kMachineAssign},
        {kSetupDCAAssign, 3, 2, 2, kStinFxrtnAssign}, {kSetupMonitor, 0, 1, 1, kSTAAssign},
        {kSetupMonitor, 0, 2, 2, kSTBAssign},
    };
    words.insert(words.end(), std::begin(choices), std::end(choices));
    auto* clear = child<COnOffButton>("clearBankCBtn");
    ASSERT_NE(clear, nullptr);
    expectConfirmedClear(*clear, words, QStringLiteral("Clear Bank-C Assigns?"), {}, {},
                         {.caption = QStringLiteral("Confirmation"), .oneUndoStep = false});
}

TEST_F(FaderModePluginTest, ClearAllAsksAndOnClearBanksWritesNothing)
{
    ASSERT_NE(open(true), nullptr);
    // Sets every cell to 1, with bank (cell / kFaders) as the channel and fader (cell % kFaders)
    // as the parameter.
    for (int cell = 0; cell < 48; ++cell)
        writeCell(cell, 1);
    auto* clearAll = child<COnOffButton>("clearAllBtn");
    ASSERT_NE(clearAll, nullptr);

    // The answer is armed before the click because the question box is modal and runs inside the
    // click.
    QuestionAnswer yes;
    yes.answerNext(QMessageBox::Yes);
    // Everything written before has reached the console.
    for (int cell = 0; cell < 48; ++cell)
        ASSERT_TRUE(consoleHolds(kSetupDCAAssign, short(cell % kFaders), short(cell / kFaders), 1)) << cell;
    write(kSetupMonitor, kSTAAssign, 0, 1);
    ASSERT_TRUE(consoleHolds(kSetupMonitor, kSTAAssign, 0, 1));
    // The count taken here, before the clear, lets the later check prove that the clear itself
    // stored no change.
    const int stored = session().console().storedChanges();
    QTest::mouseClick(clearAll, Qt::LeftButton);
    ASSERT_TRUE(yes.asked);
    EXPECT_EQ(yes.caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(yes.text, QStringLiteral("Clear All Assignments?"));
    // With No as both the default and the escape button, pressing Enter or Esc in the box leaves
    // the assigns as they are.
    EXPECT_EQ(yes.defaultButton, QMessageBox::No);
    EXPECT_EQ(yes.escapeButton, QMessageBox::No);
    // The one change after the clear is the only one the console stores.
    write(kSetupMonitor, kSTAAssign, 0, 2);
    ASSERT_TRUE(consoleHolds(kSetupMonitor, kSTAAssign, 0, 2));
    EXPECT_EQ(session().console().storedChanges(), stored + 1);
    EXPECT_EQ(value(kSetupMonitor, kSTAAssign, 0), 2);
}

} // namespace
