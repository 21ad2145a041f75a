// The whole road: the host runs online with its test console and lists
// "DCA" under Windows; opened through the host's client services the window
// edits the console with undo and follows it (the nominal lamp lights when
// the console sets a DCA fader to 0 dB), the console's window key opens and
// closes the window, and the window is kept as pictures beside the test
// build.

#include "tests/plugins/common/layerwindowendtoend.h"

#include "host/memapihost.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "tests/plugins/common/windowpicture.h"

#include <QTest>

namespace {

const QUuid kDcaEditor(QStringLiteral("{BA017FF8-2A53-42CA-B39C-E56EA927E017}"));

constexpr short kDCAMute = 109;
constexpr short kDCAFader = 111;
constexpr short kSetupCueDCA = 211;
constexpr short kSetupRecallSafeDCA = 257;

class DcaMasterEndToEnd : public PluginTest::LayerWindowEndToEnd {
protected:
    DcaMasterEndToEnd() : LayerWindowEndToEnd(kDcaEditor, QStringLiteral("DCA")) {}
};

TEST_F(DcaMasterEndToEnd, OpenedThroughTheClientServicesTheStripsEditAndFollowTheConsole)
{
    ASSERT_NE(windowsMenuEntry(QStringLiteral("DCA")), nullptr) << "no DCA under Windows";
    // The channel-strip windows in their menu order: ST IN 204, MATRIX 207,
    // DCA 209.
    const QStringList titles = windowsMenuTitles();
    EXPECT_LT(titles.indexOf(QStringLiteral("ST IN")), titles.indexOf(QStringLiteral("MATRIX")));
    EXPECT_LT(titles.indexOf(QStringLiteral("MATRIX")), titles.indexOf(QStringLiteral("DCA")));
    EXPECT_GE(titles.indexOf(QStringLiteral("ST IN")), 0);
    QWidget* window = openThroughServices();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(layerWindow(), window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // Strip 4's mute writes DCA 4 (channel 3) and reaches the console; undo
    // takes it back.
    COnOffButton* mute = control<COnOffButton>(4, "onofMute");
    ASSERT_NE(mute, nullptr);
    const int before = host.memory(kDCAMute, 0, 3);
    QTest::mouseClick(mute, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_EQ(host.memory(kDCAMute, 0, 3), before ? 0 : 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kDCAMute, 0, 3) == (before ? 0 : 1); }));
    ASSERT_EQ(host.session()->memApiHost()->undo(), kOk);
    EXPECT_EQ(host.memory(kDCAMute, 0, 3), before);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kDCAMute, 0, 3) == before; }));

    // The console sets DCA 1's fader to 0 dB: the fader follows and the
    // nominal lamp of strip 1 lights; moved off, it goes dark.
    auto* lamp = control<StateDisplayWidget>(1, "NominalDisplay");
    ASSERT_NE(lamp, nullptr);
    ASSERT_TRUE(host.console->changeOnConsole(kDCAFader, 0, 0, 823));
    EXPECT_TRUE(TestWait::waitUntil([&] { return control<CFader>(1, "fadFader")->value() == 823; }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return lamp->pixmapId(lamp->value()) == 1; }));
    ASSERT_TRUE(host.console->changeOnConsole(kDCAFader, 0, 0, 600));
    EXPECT_TRUE(TestWait::waitUntil([&] { return lamp->pixmapId(lamp->value()) == 0; }));
}

TEST_F(DcaMasterEndToEnd, TheWindowKeyOpensAndClosesIt)
{
    ASSERT_TRUE(host.console->streams().sendWindowControl("DCA_____", 0));
    ASSERT_TRUE(TestWait::waitUntil([&] { return layerWindow() != nullptr; }));
    ASSERT_TRUE(host.console->streams().sendWindowControl("DCA_____", 0));
    ASSERT_TRUE(TestWait::waitUntil([&] { return layerWindow() == nullptr; }));
}

TEST_F(DcaMasterEndToEnd, PicturesOfTheWindow)
{
    QWidget* window = openThroughServices();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const int levels[8] = {823, 640, 760, 500, 823, 300, 700, 0};
    for (short d = 0; d < 8; ++d) {
        write(kDCAFader, 0, d, levels[d]);
        write(kDCAMute, 0, d, d == 3 ? 1 : 0);
        write(kSetupCueDCA, 0, d, d == 6 ? 1 : 0);
        write(kSetupRecallSafeDCA, 0, d, d == 2 ? 1 : 0);
    }
    ASSERT_TRUE(TestWait::waitUntil([&] { return control<CFader>(8, "fadFader")->value() == 0; }));
    ASSERT_TRUE(TestWait::waitUntil([&] { return control<StateDisplayWidget>(3, "RecallSafePixmap")->value() == 1; }));
    ASSERT_NO_FATAL_FAILURE(PluginTest::saveWindowPicture(*window, QSize(314, 265), QStringLiteral(RX8C_ARTEFACT_DIR),
                                                          QStringLiteral("dca")));
}

} // namespace
