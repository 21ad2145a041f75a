// The whole road: the host runs online with its test console and lists
// "MATRIX" under Windows; opened through the host's client services the
// window edits the console with undo and follows it, a double click on a
// strip's label opens the selected channel at the strip's matrix, the
// console's window key opens and closes the window, the session keeps its
// collapsed layers, and the window is kept as pictures beside the test build.

#include "tests/plugins/common/layerwindowendtoend.h"

#include "host/memapihost.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/chotspotlabel.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/graphs/ccompositeaux.h"
#include "platform/deskutil/layerbase.h"
#include "tests/plugins/common/windowpicture.h"

#include <QTest>

namespace {

const QUuid kMatrixEditor(QStringLiteral("{A10B8F09-8960-4E7F-998D-EC4BE8E35FC5}"));
const QUuid kSelectedChannel(QStringLiteral("{95304B36-33F5-4803-B8D7-8DFFC9E2C22B}"));

constexpr short kMixToMatrixLevel = 71;
constexpr short kMatrixOn = 79;
constexpr short kMatrixFader = 81;
constexpr short kStereoToMatrixLevel = 104;

class MatrixEndToEnd : public PluginTest::LayerWindowEndToEnd {
protected:
    MatrixEndToEnd() : LayerWindowEndToEnd(kMatrixEditor, QStringLiteral("MATRIX")) {}
};

TEST_F(MatrixEndToEnd, OpenedThroughTheClientServicesTheStripsEditTheConsoleWithUndo)
{
    ASSERT_NE(windowsMenuEntry(QStringLiteral("MATRIX")), nullptr) << "no MATRIX under Windows";
    QWidget* window = openThroughServices();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(layerWindow(), window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // Strip 3's on switch writes matrix 3 (channel 2) and reaches the console;
    // undo takes it back on both sides.
    COnOffButton* on = control<COnOffButton>(3, "onButton");
    ASSERT_NE(on, nullptr);
    const int before = host.memory(kMatrixOn, 0, 2);
    const int received = host.console->receivedCount();
    QTest::mouseClick(on, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    EXPECT_EQ(host.memory(kMatrixOn, 0, 2), before ? 0 : 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kMatrixOn, 0, 2) == (before ? 0 : 1); }));
    EXPECT_GT(host.console->receivedCount(), received);
    EXPECT_EQ(host.memory(kMatrixOn, 0, 3), host.console->consoleValue(kMatrixOn, 0, 3));
    ASSERT_EQ(host.session()->memApiHost()->undo(), kOk);
    EXPECT_EQ(host.memory(kMatrixOn, 0, 2), before);
    EXPECT_TRUE(TestWait::waitUntil([&] { return on->isChecked() == (before == 1); }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kMatrixOn, 0, 2) == before; }));

    // A console change of matrix 1's fader shows in strip 1.
    ASSERT_TRUE(host.console->changeOnConsole(kMatrixFader, 0, 0, 700));
    EXPECT_TRUE(TestWait::waitUntil([&] { return control<CFader>(1, "fader")->value() == 700; }));

    // A plain double click on strip 5's label opens the selected channel's
    // main view at channel 88 + 4; with Control held its second view.
    CHotspotLabel* label = control<CHotspotLabel>(5, "chIndex_Display");
    ASSERT_NE(label, nullptr);
    QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
    QList<QWidget*> opened = windows(QStringLiteral("Selected Channel"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->property(HostClientServices::kEditorProperty).value<QUuid>(), kSelectedChannel);
    EXPECT_EQ(opened.first()->property(HostClientServices::kSubIdProperty).toInt(), 1);
    EXPECT_EQ(opened.first()->property("channel").toInt(), 92);
    QTest::mouseDClick(label, Qt::LeftButton, Qt::ControlModifier, label->rect().center());
    opened = windows(QStringLiteral("Selected Channel [Locked]"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->property(HostClientServices::kSubIdProperty).toInt(), 2);
    EXPECT_EQ(opened.first()->property("channel").toInt(), 92);
}

TEST_F(MatrixEndToEnd, TheWindowKeyOpensAndClosesItAndTheSessionKeepsTheStereoSendsCollapsed)
{
    ASSERT_TRUE(host.console->streams().sendWindowControl("MATRIX__", 0));
    ASSERT_TRUE(TestWait::waitUntil([&] { return layerWindow() != nullptr; }));
    ASSERT_TRUE(host.console->streams().sendWindowControl("MATRIX__", 0));
    ASSERT_TRUE(TestWait::waitUntil([&] { return layerWindow() == nullptr; }));

    ASSERT_NE(openThroughServices(), nullptr);
    auto* layers = dynamic_cast<layerBase*>(layerWindow());
    ASSERT_NE(layers, nullptr);
    layers->modifyLayer(6, true);
    const QByteArray session = savedSession();
    layerWindow()->parentWidget()->close();
    ASSERT_TRUE(TestWait::waitUntil([&] { return layerWindow() == nullptr; }));

    loadSession(session);
    ASSERT_NE(layerWindow(), nullptr);
    auto* restored = dynamic_cast<layerBase*>(layerWindow());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getVisibility(), 0xFFFFFFFFu & ~(1u << 6));
    EXPECT_TRUE(TestWait::waitUntil([&] {
        return control<CCompositeAux>(4, "Stereo") && control<CCompositeAux>(4, "Stereo")->isHidden();
    }));
    EXPECT_EQ(control<CHotspotLabel>(4, "chIndex_Display")->y(), 215);
}

TEST_F(MatrixEndToEnd, PicturesOfTheWindowWithAndWithoutItsSends)
{
    QWidget* window = openThroughServices();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // A lived-in console: levels, sends, switches, names.
    const int levels[8] = {823, 640, 760, 500, 823, 300, 700, 0};
    for (short m = 0; m < 8; ++m) {
        write(kMatrixFader, 0, m, levels[m]);
        write(kMatrixOn, 0, m, m == 5 ? 0 : 1);
        for (short n = 0; n < 24; ++n)
            write(kMixToMatrixLevel, m, n, 150 + 37 * ((n + 5 * m) % 22));
        for (short n = 0; n < 4; ++n)
            write(kStereoToMatrixLevel, m, n, 300 + 100 * ((n + m) % 5));
    }
    ASSERT_TRUE(TestWait::waitUntil([&] { return control<CFader>(8, "fader")->value() == 0; }));
    ASSERT_TRUE(sendsSettled(8, {"CompositeAux", "Stereo"}));
    ASSERT_NO_FATAL_FAILURE(PluginTest::saveWindowPicture(*window, QSize(314, 649), QStringLiteral(RX8C_ARTEFACT_DIR),
                                                          QStringLiteral("matrix")));

    // The sends of MIX 1-24 collapsed: the window shrinks by their composite.
    auto* layers = dynamic_cast<layerBase*>(window);
    ASSERT_NE(layers, nullptr);
    for (int n = 0; n <= 5; ++n)
        layers->modifyLayer(n, true);
    EXPECT_EQ(control<CCompositeAux>(1, "CompositeAux")->height(), 0);
    EXPECT_EQ(window->height(), 649 - 215);
    ASSERT_TRUE(sendsSettled(8, {"CompositeAux", "Stereo"}));
    ASSERT_NO_FATAL_FAILURE(PluginTest::saveWindowPicture(*window, QSize(314, 649 - 215), QStringLiteral(RX8C_ARTEFACT_DIR),
                                                          QStringLiteral("matrix_sends_collapsed")));
}

} // namespace
