// The whole road: the host runs with the test console ("--console test"),
// lists the output patch editor under Windows > All Editors and opens it
// from there through its client services; a click on a cell reaches the
// console, a patch made on the console lights its cell, and the library
// button asks the host for the library manager's output patch page. The
// window is kept as a picture beside the test build (at the device-pixel
// ratio the test runs at). Offline, the window edits the editor's own copy of
// the console memory.

#include "tests/plugins/common/pluginhosttest.h"
#include "tests/plugins/common/windowpicture.h"
#include "tests/plugins/outpatch/outpatchtestsupport.h"

#include "host/editorpluginhost.h"
#include "mixwidgets/controls/conoffbutton.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace OutPatchTest;
using PluginTest::allEditorsEntry;

class OutPatchEndToEnd : public HostTest {
protected:
    bool consoleHolds(int column, int value)
    {
        const Destination d = destinationOf(column);
        return TestWait::waitUntil(
            [&] { return host.console->consoleValue(d.element, d.parameter, d.channel) == value; });
    }
    // Opened as the user opens it: Windows > All Editors > OutputPatch Editor.
    QWidget* openFromMenu()
    {
        QAction* entry = allEditorsEntry(*host.session()->mainWindow(), QStringLiteral("OutputPatch Editor"));
        EXPECT_NE(entry, nullptr) << "no OutputPatch Editor under Windows > All Editors";
        if (!entry)
            return nullptr;
        entry->trigger();
        return PluginTest::visibleWidget(QStringLiteral("O_Patch"));
    }
};

TEST_F(OutPatchEndToEnd, OpenedFromItsMenuTheWindowPatchesOnTheConsole)
{
    QWidget* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* grid = window->findChild<CGrid*>();
    ASSERT_NE(grid, nullptr);

    // MIX1 to OMNI output 1: kPatchOutOMNIOutSrc/kPatchOut channel 0 = 1
    // (the console's own patch is cleared first).
    write(kPatchOutOMNIOutSrc, 0, 0, 0);
    ASSERT_TRUE(consoleHolds(0, 0));
    ASSERT_EQ(grid->valueAt(0, 0), 0);
    clickCell(*grid, 0, 0);
    EXPECT_EQ(held(0), 1);
    EXPECT_TRUE(consoleHolds(0, 1));

    // MIX3 to OMNI output 6, patched on the console, lights its cell.
    ASSERT_TRUE(host.console->changeOnConsole(kPatchOutOMNIOutSrc, 0, 5, 3));
    ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
    ASSERT_TRUE(TestWait::waitUntil([&] { return held(5) == 3; }));
    EXPECT_EQ(grid->valueAt(2, 5), 1);
    const auto centrePixel = [&] {
        const QImage picture = grid->grab().toImage();
        return picture.pixelColor(cellCentre(*grid, 5, 2) * picture.devicePixelRatio());
    };
    EXPECT_TRUE(TestWait::waitUntil([&] { return centrePixel() != QColor(Qt::white); }))
        << "the ball shows in the cell";

    // The library button asks the host for the output patch page.
    auto* library = window->findChild<COnOffButton*>(QStringLiteral("libraryButton"));
    ASSERT_NE(library, nullptr);
    QTest::mouseClick(library, Qt::LeftButton, {}, QPoint(20, 7));
    // The Library window turns to the OUTPUT PATCH tab.
    EXPECT_TRUE(TestWait::waitUntil([] { return PluginTest::libraryWindowTab() == 7; }))
        << "the library manager was not asked for";
}

TEST_F(OutPatchEndToEnd, APictureOfTheWindowInUse)
{
    QWidget* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    auto* grid = window->findChild<CGrid*>();
    ASSERT_NE(grid, nullptr);
    // A lived-in patch: mixes to the OMNI outputs, matrices to slot 1, the
    // stereo buses to the 2TR outputs, talkback and the oscillator, six
    // effect units with inputs fed by mixes; names for a few sources.
    for (int column = 0; column < 12; ++column)
        write(kPatchOutOMNIOutSrc, 0, short(column), column + 1);
    for (int port = 0; port < 8; ++port)
        write(kPatchOutSlotOutSrc, short(port), 0, 25 + port);
    for (int port = 0; port < 4; ++port)
        write(kPatchOutD2trSrc, 0, short(port), 33 + port);
    write(kPatchOutOMNIOutSrc, 0, 12, 192);
    write(kPatchOutOMNIOutSrc, 0, 13, 191);
    write(kNumActiveFx, 0, 0, 6);
    write(kPatchOutEffectSrc, 0, 0, 13);
    write(kPatchOutEffectSrc, 1, 0, 14);
    write(kPatchOutEffectSrc, 0, 2, 17);
    write(kNameMixModule, 0, 0, packed("Vox1"));
    write(kNameMixModule, 0, 1, packed("Gtr "));
    write(kNameMatrixModule, 0, 0, packed("Hall"));
    moveMouse(*grid, cellCentre(*grid, 4, 3));

    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    const int ratio = qRound(window->devicePixelRatioF());
    ASSERT_NO_FATAL_FAILURE(
        PluginTest::keepWindowPicture(*window, QSize(900, 620), folder, QStringLiteral("outputpatch@%1x.png").arg(ratio)));

    // Scrolled to the far corner: the effect inputs, the 2TR outputs and the
    // fixed sources, the headers following.
    auto* view = window->findChild<QScrollArea*>();
    ASSERT_NE(view, nullptr);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    moveMouse(*grid, cellCentre(*grid, 100, 39));
    window->repaint();
    const QString scrolled =
        QStringLiteral("%1/outputpatch-scrolled@%2x.png").arg(folder).arg(ratio);
    EXPECT_TRUE(window->grab().toImage().save(scrolled)) << scrolled.toStdString();
}

TEST(OutPatchOffline, FromAllEditorsTheWindowEditsTheEditorsMemory)
{
    TestConsoleHost offline;
    ASSERT_NO_FATAL_FAILURE(offline.startOffline());
    EXPECT_EQ(offline.console, nullptr);
    QAction* entry = allEditorsEntry(*offline.session()->mainWindow(), QStringLiteral("OutputPatch Editor"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QWidget* window = PluginTest::visibleWidget(QStringLiteral("O_Patch"));
    ASSERT_NE(window, nullptr);
    // A second choice raises the same window.
    entry->trigger();
    int count = 0;
    for (QWidget* w : QApplication::allWidgets())
        count += w->objectName() == QLatin1String("O_Patch");
    EXPECT_EQ(count, 1);

    auto* grid = window->findChild<CGrid*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // MATRIX 2 to slot 2 output 1.
    clickCell(*grid, 40, 25);
    EXPECT_EQ(offline.memory(kPatchOutSlotOutSrc, 0, 1), 26);
    offline.stop();
}

} // namespace
