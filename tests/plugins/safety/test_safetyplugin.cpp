// The recall-safety plug-in as the host sees it: the built module driven
// through its factory, its add-on and its window's editor interface, and the
// whole road through the host's plug-in loader and client services to the
// test console, with a picture of the window kept beside the test build.

#include "tests/plugins/safety/safegridendtoend.h"

#include "tests/plugins/common/pluginhosttest.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "platform/host/editorplugin.h"
#include "plugins/common/recallsafecommon.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QAbstractButton>
#include <QTimer>

namespace {

using namespace SafetyTest;

const QUuid kRecallSafeEditor(0x6DB05177, 0x93B1, 0x4D19, 0xB4, 0xB0, 0x8D, 0x8B, 0x12, 0x60, 0xAC, 0x5E);

// The fixture hands AddOnTest the module path the build defines; each test below works through its
// addOn and, where a window is made, its window member.
class SafetyPluginTest : public PluginTest::AddOnTest {
protected:
    SafetyPluginTest()
        : AddOnTest(QStringLiteral(RX8C_SAFETY_PLUGIN))
    {
    }
};

TEST_F(SafetyPluginTest, DescribesTwoEditorsWithoutMenuPaths)
{
    long error = -1;
    // The add-on describes two editors, numbered from 1: editor 1 is the recall-safe window and
    // editor 2 the isolation dialog, both under the same editor id.
    EXPECT_EQ(addOn->GP_editorCount(&error), 2);
    EXPECT_EQ(error, kOk);

    const struct {
        int editor;
        const char* title;
        quint16 flags;
    } editors[] = {{1, "RecallSafe Editor", 0x8000}, {2, "Output Isolation Setup", 0x9400}};
    for (const auto& e : editors) {
        // The error is reset to -1 on each pass, so kOk can only come from the call itself.
        error = -1;
        TGP_Information* info = addOn->GP_inforamtion(e.editor, &error);
        ASSERT_NE(info, nullptr) << e.editor;
        EXPECT_EQ(error, kOk);
        EXPECT_EQ(info->editorId(), kRecallSafeEditor);
        ASSERT_NE(info->title, nullptr);
        EXPECT_EQ(*info->title, QLatin1String(e.title));
        // Neither description carries a shortcut or a menu path, so the host can only list these
        // editors under its generic editor list.
        EXPECT_EQ(info->shortcut, nullptr);
        EXPECT_EQ(info->menuPath, nullptr);
        EXPECT_EQ(info->menuGroup, 2900);
        EXPECT_EQ(info->menuOrder, 2900);
        // The flag word's upper half (0x80000000 and 0x94000000).
        EXPECT_EQ(info->flags, e.flags);
        EXPECT_EQ(info->winCtrlName[0], '\0');
        EXPECT_EQ(addOn->GP_releaseInformation(info), kOk);
    }
    for (int editor : {0, 3}) {
        // The error is preset to kOk here, so kFailure proves that an out-of-range index (0 below
        // the first editor, 3 past the second) writes it as well as returning null.
        error = kOk;
        EXPECT_EQ(addOn->GP_inforamtion(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure) << editor;
        error = kOk;
        EXPECT_EQ(addOn->GP_create(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure) << editor;
    }
    // Releasing a null description is refused rather than ignored.
    EXPECT_EQ(addOn->GP_releaseInformation(nullptr), kFailure);
    EXPECT_EQ(addOn->GP_selectSubId(nullptr, 1), kNotImplemented);
    EXPECT_EQ(addOn->GP_queryInterface(kRecallSafeEditor), nullptr);
}

TEST_F(SafetyPluginTest, EditorOneIsAModelessWindowThatKeepsNoState)
{
    // The same name, title and fixed size that the form test checks for the window built directly.
    expectModelessSafeGridWindow(addOn, "RecallSafe", "Recall Safe Editor", QSize(802, 558));
}

TEST_F(SafetyPluginTest, EditorTwoIsAModalDialogThatRunsInExecute)
{
    long error = -1;
    window = addOn->GP_create(2, &error);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(window->objectName(), QStringLiteral("OutputIsolationSetup"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Output Isolation Setup"));
    EXPECT_EQ(window->size(), QSize(500, 569));
    EXPECT_TRUE(window->isModal());
    IEditorExtensions* extensions = addOn->GP_extension(window, nullptr);
    ASSERT_NE(extensions, nullptr);
    IGenericEditorPluginInterface* owner = addOn;
    // The owner is preset to the add-on, so the check sees EX_module overwrite it with null: the
    // dialog reports no owning module.
    EXPECT_EQ(extensions->EX_module(&owner), kFailure);
    EXPECT_EQ(owner, nullptr);
    QVariant state;
    // The dialog saves no state, unlike the modeless window.
    EXPECT_EQ(extensions->ppd_save(&state), kFailure);

    // EX_execute returns once the dialog is closed, by OK or by Cancel
    // alike, and the dialog goes.
    for (const char* button : {"okButton", "cancelButton"}) {
        SCOPED_TRACE(button);
        // The first pass's dialog is deleted when it closes, so the second pass must create a
        // fresh one.
        if (!window)
            window = addOn->GP_create(2, &error);
        ASSERT_NE(window, nullptr);
        extensions = addOn->GP_extension(window, nullptr);
        ASSERT_NE(extensions, nullptr);
        // The zero-delay timer fires inside EX_execute's own event loop, which is the only way to
        // click the dialog while EX_execute blocks. With the window as its context, the click is
        // dropped if the dialog is already gone.
        QTimer::singleShot(0, window, [this, button] {
            if (auto* b = window->findChild<QAbstractButton*>(QLatin1String(button)))
                QTest::mouseClick(b, Qt::LeftButton);
        });
        EXPECT_EQ(extensions->EX_execute(), kOk);
        // The closed dialog is deleted by a deferred delete; flushing those events lets the null
        // check see it gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

// Output rows run in three blocks: mixes 0-23, matrices 24-31 and stereo outputs 32-35. A row's
// index counts from the start of its block, so row 31 is matrix 31 - 24 = 7, and row 35 is stereo
// 35 - 32 = 3. Rows outside 0-35 give eNoOutput with index -1.
TEST(SafetyRows, OutputRowsMapToMixesMatricesAndStereoOutputs)
{
    using namespace NSRecallSafeCommon;
    const struct {
        int row;
        OutputChType kind;
        int index;
    } rows[] = {{0, eMix, 0},     {23, eMix, 23},     {24, eMatrix, 0},     {31, eMatrix, 7},
                {32, eStereo, 0}, {35, eStereo, 3},   {36, eNoOutput, -1},  {-1, eNoOutput, -1}};
    for (const auto& r : rows) {
        EXPECT_EQ(outputChType(r.row), r.kind) << r.row;
        EXPECT_EQ(outputChIndex(r.row), r.index) << r.row;
    }
    EXPECT_EQ(outputChRowIndexRange(eMix), std::pair(0, 23));
    EXPECT_EQ(outputChRowIndexRange(eMatrix), std::pair(24, 31));
    EXPECT_EQ(outputChRowIndexRange(eStereo), std::pair(32, 35));
    // The kind with value 3 has no block and gets the same (-1, -1) range as a row outside the
    // grid.
    EXPECT_EQ(outputChRowIndexRange(OutputChType(3)), std::pair(-1, -1));
}

TEST(SafetyEndToEnd, OpenedThroughTheHostTheWindowEditsTheConsoleAndShowsItsChanges)
{
    ASSERT_NE(session().api(), nullptr);
    // Clearing the safe memory gives every input channel the whole-channel mode 1, which is why
    // channel 3 shows column 0 set below.
    clearSafeMemory();

    PluginTest::PluginHost host;
    // On a failed load, the host's log is printed with the failure.
    ASSERT_TRUE(host.load(api(), QStringLiteral(RX8C_SAFETY_PLUGIN))) << host.logged.join('\n').toStdString();
    ASSERT_TRUE(host.plugins.hasEditor(kRecallSafeEditor));
    host.main.resize(1000, 700);
    host.main.show();

    QWidget* window = openThroughHost(host, kRecallSafeEditor, "RecallSafe");
    ASSERT_NE(window, nullptr);
    QWidget* active = nullptr;
    // The host's client services now report the opened editor as the active widget.
    EXPECT_EQ(host.services.CS_activeWidget(&active), kOk);
    EXPECT_EQ(active, window);

    // A click reaches the memory and the console.
    expectFirstInputSwitchReachesTheConsole(*window, kSetupRecallSafeIn);

    // A change on the console shows at once: channel 3 keeps ATT only.
    auto* grid = window->findChild<CGrid*>(QStringLiteral("input_safe_cGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->valueAt(3, 0), 1);
    // Mode 2 is bit 1 alone, the ATT group, so once the memory holds it the grid moves channel 3's
    // mark from column 0 to column 1.
    ASSERT_TRUE(session().console().changeOnConsole(kSetupRecallSafeIn, kRecallSafeMode, 3, 2));
    ASSERT_TRUE(TestWait::waitUntil([&] { return value(kSetupRecallSafeIn, kRecallSafeMode, 3) == 2; }));
    EXPECT_EQ(grid->valueAt(3, 1), 1);
    EXPECT_EQ(grid->valueAt(3, 0), 0);

    // A lived-in state for the picture.
    writeAll({
        {kSetupRecallSafeIn, kRecallSafeOn, 1, 1},       {kSetupRecallSafeIn, kRecallSafeMode, 1, 0x06},
        {kSetupRecallSafeIn, kRecallSafeMode, 4, 0x280}, {kSetupRecallSafeIn, kRecallSafeMode, 6, 0x18},
        {kSetupRecallSafeIn, kRecallSafeOn, 9, 1},       {kSetupRecallSafeHA, 0, 72, 1},
        {kSetupRecallSafeHA, 0, 75, 1},                  {kSetupRecallSafeMix, kRecallSafeOn, 0, 1},
        {kSetupRecallSafeMix, kRecallSafeMode, 2, 0x30}, {kSetupRecallSafeMix, kRecallSafeMode, 3, 0x41},
        {kSetupRecallSafeDCA, 0, 1, 1},                  {kSetupRecallSafeGEQ, 0, 4, 1},
        {kSetupRecallSafeEffect, 0, 2, 1},               {kSetupRecallSafeMIDIRemote, 0, 1, 1},
        {kSetupRecallSafeMIDIRemote, 0, 6, 1},           {kSetupOutputIsolate, 0, 0, 1},
        {kSetupPreferenceByte, 0, kSafeKeyModeChannel, 1},
    });
    // Short names: four characters, the first in the top byte.
    const auto name = [](const char (&text)[5]) {
        // Packs four characters into one int, the first in the top byte; the fifth array slot is
        // the terminator and is not read, so shorter names are padded with blanks, as in "Snr ".
        return (text[0] << 24) | (text[1] << 16) | (text[2] << 8) | text[3];
    };
    constexpr short kNameInputChannel = 132;
    constexpr short kNameMixModule = 140;
    write(kNameInputChannel, 0, 0, name("Kick"));
    write(kNameInputChannel, 0, 1, name("Snr "));
    write(kNameInputChannel, 0, 4, name("Vox1"));
    write(kNameMixModule, 0, 0, name("Mon1"));
    // The pointer rests on row 4, so its label highlight appears in the picture. The wait polls
    // for channel 4's mode 0x280 (bits 9 and 7) to reach the grid as column 7, ON, so the picture
    // shows the written state.
    QTest::mouseMove(grid, cellCentre(*grid, 2, 4));
    ASSERT_TRUE(TestWait::waitUntil([&] { return grid->valueAt(4, 7) == 1; }));
    // Keeps a picture of the window at its fixed size in the artefact directory, under the name
    // "recallsafe".
    keepPictures(*window, QSize(802, 558), QStringLiteral(RX8C_ARTEFACT_DIR), QStringLiteral("recallsafe"));

    // The plug-ins are shut down while the host and its window still exist.
    host.plugins.shutdown();
}

TEST(SafetyEndToEnd, TheIsolationDialogOpensFromTheWindowAndWritesOnOk)
{
    ASSERT_NE(session().api(), nullptr);
    clearSafeMemory();
    // The isolation memory is cleared again at the end of this test, so the seeded groups do not
    // reach later tests.
    clearIsolationMemory();
    // A lived-in state for the picture: isolated outputs with their groups,
    // short names, and units fed from outputs.
    const struct {
        short element;
        short parameter;
        short channel;
        int v;
    } settings[] = {
        {kSetupOutputIsolateMix, kIsolateOn, 1, 1},      {kSetupOutputIsolateMix, kIsolateMode, 1, 0x200},
        {kSetupOutputIsolateMix, kIsolateOn, 3, 1},      {kSetupOutputIsolateMix, kIsolateMode, 3, 0x06},
        {kSetupOutputIsolateMatrix, kIsolateOn, 0, 1},   {kSetupOutputIsolateMix, kIsolateMode, 6, 0x98},
        {kNameMixModule, kNameShort, 0, 0x4D6F6E31},     {kNameMixModule, kNameShort, 1, 0x4D6F6E32},
        {kNameMixModule, kNameShort, 3, 0x4946454D},     {kNameMatrixModule, kNameShort, 0, 0x44656C79},
        {kPatchOutGEQSrc, 0, 1, 58},                     {kPatchOutGEQSrc, 0, 4, 81},
        {kPatchOutGEQSrc, 0, 7, 60},                     {kPatchOutEffectSrc, 0, 2, 84},
        {kPatchOutEffectSrc, 1, 5, 82},
    };
    for (const auto& s : settings)
        write(s.element, s.parameter, s.channel, s.v);
    api().MAPI_flushUndoBuffers();

    PluginTest::PluginHost host;
    ASSERT_TRUE(host.load(api(), QStringLiteral(RX8C_SAFETY_PLUGIN))) << host.logged.join('\n').toStdString();
    host.main.resize(1000, 700);
    host.main.show();
    QWidget* window = nullptr;
    // The client services open the recall-safe window (editor 1) directly, without a menu entry.
    ASSERT_EQ(host.services.CS_startWidget(&kRecallSafeEditor, 1, &window, 0, 1), kOk);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.main));
    auto* setup = window->findChild<COnOffButton*>(QStringLiteral("outputIsolateSetup"));
    ASSERT_NE(setup, nullptr);

    // While the dialog runs: "eq" on row 0, a picture, OK.
    QPointer<QWidget> dialog;
    QString title;
    QSize size;
    bool pictured = false;
    // The dialog runs its own modal loop inside the setup button's click, so a 10 ms poll does the
    // work while that click is still pending.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Other modal widgets and a dialog that is not yet visible are skipped until the next
        // tick.
        if (!modal || modal->objectName() != QLatin1String("OutputIsolationSetup") || !modal->isVisible())
            return;
        // The poll stops at once, so the clicks and pictures happen only once.
        poll.stop();
        dialog = modal;
        title = modal->windowTitle();
        size = modal->size();
        auto* grid = modal->findChild<CGrid*>(QStringLiteral("output_safe_cGrid"));
        ASSERT_NE(grid, nullptr);
        // Column 1 on row 0 selects mix 1's EQ group, which leaves its mode at 2 once OK is
        // pressed.
        PluginTest::clickCell(*grid, 1, 0);
        QTest::mouseMove(grid, PluginTest::cellCentre(*grid, 1, 3));
        QCoreApplication::processEvents();
        const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
        pictured = QDir().mkpath(folder);
        // Each picture is drawn at a device pixel ratio of 1 and of 2. The result is combined with
        // the mkpath result, so a failed mkpath or any failed save leaves pictured false.
        for (int scale : {1, 2}) {
            QPixmap picture(modal->size() * scale);
            picture.setDevicePixelRatio(scale);
            modal->render(&picture);
            pictured = picture.save(folder + QStringLiteral("/outputisolation@%1.png").arg(scale)) && pictured;
        }
        // OK closes the dialog, which ends its modal loop and lets the setup click return.
        if (auto* ok = modal->findChild<QAbstractButton*>(QStringLiteral("okButton")))
            QTest::mouseClick(ok, Qt::LeftButton);
    });
    poll.start(10);
    // Runs the dialog and returns once it is closed.
    QTest::mouseClick(setup, Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Output Isolation Setup"));
    EXPECT_EQ(size, QSize(500, 569));
    EXPECT_TRUE(pictured);

    EXPECT_EQ(value(kSetupOutputIsolateMix, kIsolateMode, 0), 2);
    EXPECT_TRUE(consoleHolds(kSetupOutputIsolateMix, kIsolateMode, 0, 2));
    // Mix 4's seeded mode passes through OK unchanged beside the edited row.
    EXPECT_EQ(value(kSetupOutputIsolateMix, kIsolateMode, 3), 0x06);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the deferred deletes, the closed dialog is gone.
    EXPECT_TRUE(dialog.isNull());

    host.plugins.shutdown();
    // Leaves the isolation memory cleared for later tests.
    clearIsolationMemory();
}

} // namespace
