// The selective-recall plug-in as the host sees it: the built module driven
// through its factory, its add-on and its window's editor interface, and the
// whole road through the host's plug-in loader and client services to the
// test console, beside an open recall-safe window, with pictures of the
// window kept beside the test build.

#include "tests/plugins/safety/safegridendtoend.h"

#include "mixcore/link/coding/functioncoding.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/grid/cgrid.h"
#include "mixwidgets/picturekit/cpicturekit.h"
#include "platform/host/editorplugin.h"
#include "tests/common/questionanswer.h"
#include "tests/parambind/fakehost.h"
#include "tests/plugins/common/pluginhosttest.h"

#include <QDir>
#include <QPixmap>

namespace {

using namespace SafetyTest;

const QUuid kSelectiveRecallEditor(0x1083A0FA, 0xFFEB, 0x4388, 0x84, 0xC3, 0xF1, 0xAF, 0x1A, 0x1B, 0xB9, 0x6D);
const QUuid kRecallSafeEditor(0x6DB05177, 0x93B1, 0x4D19, 0xB4, 0xB0, 0x8D, 0x8B, 0x12, 0x60, 0xAC, 0x5E);

class SelRecallPluginTest : public PluginTest::AddOnTest {
protected:
    SelRecallPluginTest()
        : AddOnTest(QStringLiteral(RX8C_SELRECALL_PLUGIN))
    {
    }
};

TEST_F(SelRecallPluginTest, DescribesOneEditorWithoutMenuPath)
{
    // The flag word 0x80000000, whose upper half the record keeps.
    PluginTest::expectOneEditor(addOn, {.editor = kSelectiveRecallEditor,
                                        .title = QStringLiteral("SelectiveRecall Editor"),
                                        .menuGroup = 2900,
                                        .menuOrder = 2900,
                                        .flags = 0x8000});
    for (int editor : {0, 2}) {
        long error = kOk;
        EXPECT_EQ(addOn->GP_create(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure) << editor;
    }
    EXPECT_EQ(addOn->GP_selectSubId(nullptr, 1), kNotImplemented);
    EXPECT_EQ(addOn->GP_queryInterface(kSelectiveRecallEditor), nullptr);
}

TEST_F(SelRecallPluginTest, TheEditorIsAModelessWindowThatKeepsNoState)
{
    expectModelessSafeGridWindow(addOn, "SelectiveRecall", "Selective Recall Safe Editor", QSize(802, 557));
}

// A library function as the console sends it when it was worked there.
NS_SyncUtil::TFunctionMsg sceneFunction(const char* name, std::uint16_t scene)
{
    NS_SyncUtil::TFunctionMsg f;
    f.name = name;
    f.kind = "SCENE___";
    f.pairs = {scene, 0};
    return f;
}

// The grid masks the ball's outside; its middle is the picture's.
bool showsBall(const CGrid& grid, const char* picture)
{
    const QImage ball = grid.ballImg().toImage();
    const QImage expected = CPictureKit::picture(QLatin1String(picture)).toImage();
    const QPoint middle(expected.width() / 2, expected.height() / 2);
    return !ball.isNull() && ball.size() == expected.size() && ball.pixelColor(middle) == expected.pixelColor(middle);
}

void resetSceneMarks()
{
    writeIfDifferent(kSceneRecallSafeMaster, kRecallSafeMode, 0, 0);
    clearSceneMarks();
    api().MAPI_flushUndoBuffers();
}

TEST(SelRecallEndToEnd, OpenedThroughTheHostTheWindowEditsTheConsoleAndFollowsItsChangesAndRecalls)
{
    ASSERT_NE(session().api(), nullptr);
    resetSceneMarks();

    PluginTest::PluginHost host;
    ASSERT_TRUE(host.load(api(), QStringLiteral(RX8C_SELRECALL_PLUGIN))) << host.logged.join('\n').toStdString();
    ASSERT_TRUE(host.plugins.loadPlugin(QStringLiteral(RX8C_SAFETY_PLUGIN))) << host.logged.join('\n').toStdString();
    ASSERT_TRUE(host.plugins.hasEditor(kSelectiveRecallEditor));
    host.main.resize(1000, 700);
    host.main.show();

    // The recall-safe window is open beside it.
    QWidget* recallSafe = nullptr;
    ASSERT_EQ(host.services.CS_startWidget(&kRecallSafeEditor, 1, &recallSafe, 0, 1), kOk);
    ASSERT_NE(recallSafe, nullptr);
    QWidget* window = openThroughHost(host, kSelectiveRecallEditor, "SelectiveRecall");
    ASSERT_NE(window, nullptr);

    // A click reaches the memory and the console.
    expectFirstInputSwitchReachesTheConsole(*window, kSceneRecallSafeIn);
    auto* labels = window->findChild<QWidget*>(QStringLiteral("input_labels_frame"));
    ASSERT_NE(labels, nullptr);

    // The console's selection mode RECALL turns both grids blue.
    auto* input = window->findChild<CGrid*>(QStringLiteral("input_safe_cGrid"));
    auto* output = window->findChild<CGrid*>(QStringLiteral("output_safe_cGrid"));
    ASSERT_NE(input, nullptr);
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(showsBall(*input, "tarso_recl_bal_green.png"));
    ASSERT_TRUE(session().console().changeOnConsole(kSceneRecallSafeMaster, kRecallSafeMode, 0, 1));
    EXPECT_TRUE(TestWait::waitUntil([&] { return showsBall(*input, "tarso_recl_bal_blue.png"); }));
    EXPECT_TRUE(showsBall(*output, "tarso_recl_bal_blue.png"));
    ASSERT_TRUE(session().console().changeOnConsole(kSceneRecallSafeMaster, kRecallSafeMode, 0, 0));
    EXPECT_TRUE(TestWait::waitUntil([&] { return showsBall(*output, "tarso_recl_bal_green.png"); }));

    // Switching the mode here decides whether the recall-safe window can
    // paste: only in SAFE.
    auto* paste = recallSafe->findChild<COnOffButton*>(QStringLiteral("paste"));
    auto* recall = window->findChild<COnOffButton*>(QStringLiteral("selection_mode_recall"));
    auto* safe = window->findChild<COnOffButton*>(QStringLiteral("selection_mode_safe"));
    ASSERT_NE(paste, nullptr);
    ASSERT_NE(recall, nullptr);
    ASSERT_NE(safe, nullptr);
    EXPECT_TRUE(TestWait::waitUntil([&] { return paste->isEnabled(); }));
    // Named members, not a structured binding: clang 14 lets no lambda
    // capture a structured binding.
    struct ModeStep {
        COnOffButton* button;
        int mode;
    };
    for (const ModeStep& step : {ModeStep {recall, 1}, ModeStep {safe, 0}}) {
        COnOffButton* const button = step.button;
        const int mode = step.mode;
        TestDialogs::QuestionAnswer ok;
        ok.answerNext(QMessageBox::Ok);
        ASSERT_TRUE(TestWait::waitUntil([&] { return !button->isClicked(); }));
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(ok.asked);
        EXPECT_TRUE(consoleHolds(kSceneRecallSafeMaster, kRecallSafeMode, 0, mode));
        EXPECT_TRUE(TestWait::waitUntil([&] { return paste->isEnabled() == (mode == 0); })) << mode;
    }

    // A scene recall on the console brings back the marks the scene holds.
    constexpr std::uint16_t kScene = 97;
    write(kSceneRecallSafeIn, kRecallSafeOn, 10, 1);
    write(kSceneRecallSafeIn, kRecallSafeMode, 10, 0x10);
    ASSERT_TRUE(consoleHolds(kSceneRecallSafeIn, kRecallSafeMode, 10, 0x10));
    ASSERT_EQ(session().console().libraryChangeOnConsole(sceneFunction("LibStr__", kScene)), 0);
    ASSERT_TRUE(session().console().changeOnConsole(kSceneRecallSafeIn, kRecallSafeOn, 10, 0));
    ASSERT_TRUE(session().console().changeOnConsole(kSceneRecallSafeIn, kRecallSafeMode, 10, 1));
    auto* eleventh = labels->findChild<COnOffButton*>(QStringLiteral("chsafe_onoff_11"));
    ASSERT_NE(eleventh, nullptr);
    ASSERT_TRUE(TestWait::waitUntil([&] { return !eleventh->isChecked() && input->valueAt(10, 0) == 1; }));
    ASSERT_EQ(session().console().libraryChangeOnConsole(sceneFunction("LibRcl__", kScene)), 0);
    EXPECT_TRUE(TestWait::waitUntil([&] { return eleventh->isChecked(); }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return input->valueAt(10, 4) == 1 && input->valueAt(10, 0) == 0; }));
    EXPECT_EQ(value(kSceneRecallSafeIn, kRecallSafeMode, 10), 0x10);

    // A lived-in state for the pictures.
    writeAll({
        {kSceneRecallSafeIn, kRecallSafeOn, 1, 1},       {kSceneRecallSafeIn, kRecallSafeMode, 1, 0x06},
        {kSceneRecallSafeIn, kRecallSafeMode, 4, 0x280}, {kSceneRecallSafeIn, kRecallSafeMode, 6, 0x18},
        {kSceneRecallSafeMix, kRecallSafeOn, 0, 1},      {kSceneRecallSafeMix, kRecallSafeMode, 2, 0x30},
        {kSceneRecallSafeMix, kRecallSafeMode, 3, 0x41}, {kSceneRecallSafeDCA, kRecallSafeOn, 1, 1},
        {kSceneRecallSafeGEQ, kRecallSafeOn, 4, 1},      {kSceneRecallSafeEffect, kRecallSafeOn, 2, 1},
        {kSceneRecallSafeMIDIRemote, kRecallSafeOn, 1, 1}, {kSceneRecallSafeMIDIRemote, kRecallSafeOn, 6, 1},
        {kSceneRecallSafeMaster, kRecallSafeOn, 0, 1},
    });
    QTest::mouseMove(input, PluginTest::cellCentre(*input, 2, 4));
    ASSERT_TRUE(TestWait::waitUntil([&] { return input->valueAt(4, 7) == 1; }));
    keepPictures(*window, QSize(802, 557), QStringLiteral(RX8C_ARTEFACT_DIR), QStringLiteral("selectiverecall"));
    host.plugins.shutdown();
    writeIfDifferent(kSceneRecallSafeMaster, kRecallSafeOn, 0, 0);
    resetSceneMarks();
}

} // namespace
