// The whole road: the host runs with the test console ("--console test"),
// lists the input insert patch editor under Windows > All Editors and opens
// it from there through its client services; a click on the insert-out
// grid reaches the console, the console's effect rack masks the columns,
// and the library button asks the host for the library manager's input
// patch page. The window is kept as a picture beside the test build (at the
// device-pixel ratio the test runs at). Offline, the window edits the
// editor's own copy of the console memory.

#include "tests/plugins/common/pluginhosttest.h"
#include "tests/plugins/common/windowpicture.h"
#include "tests/plugins/inpatch/inpatchtestsupport.h"

#include "mixwidgets/controls/conoffbutton.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace InPatchTest;
using PluginTest::allEditorsEntry;

class InPatchEndToEnd : public HostTest {
protected:
    // Opened as the user opens it: Windows > All Editors > InputInsert Editor.
    QWidget* openFromMenu()
    {
        QAction* entry = allEditorsEntry(*host.session()->mainWindow(), QStringLiteral("InputInsert Editor"));
        EXPECT_NE(entry, nullptr) << "no InputInsert Editor under Windows > All Editors";
        if (!entry)
            return nullptr;
        entry->trigger();
        return PluginTest::visibleWidget(QStringLiteral("II_Patch"));
    }
    static CGrid* gridOf(QWidget& window, int columns)
    {
        for (CGrid* grid : window.findChildren<CGrid*>())
            if (grid->cols() == columns)
                return grid;
        return nullptr;
    }
};

TEST_F(InPatchEndToEnd, OpenedFromItsMenuTheWindowPatchesOnTheConsole)
{
    QWidget* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CGrid* out = gridOf(*window, 130);
    CGrid* in = gridOf(*window, 166);
    ASSERT_NE(out, nullptr);
    ASSERT_NE(in, nullptr);

    // CH1's insert to OMNI output 1: kPatchInOMNIOutSrc/kPatchOut channel 0
    // = 93 on the console.
    write(kPatchInOMNIOutSrc, 0, 0, 0);
    ASSERT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kPatchInOMNIOutSrc, 0, 0) == 0; }));
    clickCell(*out, 0, 0);
    EXPECT_EQ(held(0), 93);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kPatchInOMNIOutSrc, 0, 0) == 93; }));

    // The console's effect rack: three units mask the effect columns of
    // units 4-8 and the last three GEQ units in both grids.
    ASSERT_TRUE(host.console->changeOnConsole(kNumActiveFx, 0, 0, 3));
    ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
    const QColor masked(200, 200, 200);
    constexpr int kRow = 30;
    write(kPatchInInsertInput, 0, kRow, 0);
    const auto colour = [&](CGrid& grid, int column) {
        const QImage picture = grid.grab().toImage();
        return picture.pixelColor(cellCentre(grid, column, kRow) * picture.devicePixelRatio());
    };
    EXPECT_TRUE(TestWait::waitUntil([&] { return colour(*out, 94) == masked; }));
    for (int column : {94, 103, 121, 123})
        EXPECT_EQ(colour(*out, column), masked) << column;
    for (int column : {93, 104, 120})
        EXPECT_NE(colour(*out, column), masked) << column;
    for (int column : {126, 135, 153, 155})
        EXPECT_EQ(colour(*in, column), masked) << column;
    for (int column : {125, 136, 152, 156})
        EXPECT_NE(colour(*in, column), masked) << column;

    // The library button asks the host for the input patch page.
    auto* library = window->findChild<COnOffButton*>(QStringLiteral("libraryButton"));
    ASSERT_NE(library, nullptr);
    QTest::mouseClick(library, Qt::LeftButton, {}, QPoint(20, 7));
    // The Library window turns to the INPUT PATCH tab.
    EXPECT_TRUE(TestWait::waitUntil([] { return PluginTest::libraryWindowTab() == 6; }))
        << "the library manager was not asked for";
}

TEST_F(InPatchEndToEnd, APictureOfTheWindowInUse)
{
    QWidget* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    CGrid* out = gridOf(*window, 130);
    ASSERT_NE(out, nullptr);
    // A lived-in patch: inserts of the first channels to OMNI outputs and
    // slot 1, a GEQ in CH3's insert, effect returns in the inserts of CH5
    // and CH6, four effect units, names for a few channels, VSC on.
    for (int channel = 0; channel < 8; ++channel)
        write(kPatchInOMNIOutSrc, 0, short(channel), 93 + channel);
    for (int port = 0; port < 4; ++port)
        write(kPatchInSlotOutSrc, short(port), 0, 101 + port);
    write(kPatchInGEQSrc, 0, 0, 3);
    write(kPatchInInsertInput, 0, 2, 137);
    write(kPatchInInsertInput, 0, 4, 121);
    write(kPatchInInsertInput, 0, 5, 122);
    write(kNumActiveFx, 0, 0, 4);
    write(kNameInputChannel, 0, 0, packed("Kick"));
    write(kNameInputChannel, 0, 1, packed("Snr "));
    write(kNameInputChannel, 0, 2, packed("Vox "));
    write(271, 0, 0, 1);
    moveMouse(*out, cellCentre(*out, 2, 2));

    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    const int ratio = qRound(window->devicePixelRatioF());
    ASSERT_NO_FATAL_FAILURE(PluginTest::keepWindowPicture(*window, QSize(1000, 640), folder,
                                                          QStringLiteral("inputinsertpatch@%1x.png").arg(ratio)));

    // Scrolled to the right in both grids, down to the stereo inputs.
    for (QScrollArea* view : window->findChildren<QScrollArea*>()) {
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    }
    window->repaint();
    const QString scrolled = QStringLiteral("%1/inputinsertpatch-scrolled@%2x.png").arg(folder).arg(ratio);
    EXPECT_TRUE(window->grab().toImage().save(scrolled)) << scrolled.toStdString();
}

TEST(InPatchOffline, FromAllEditorsTheWindowEditsTheEditorsMemory)
{
    TestConsoleHost offline;
    ASSERT_NO_FATAL_FAILURE(offline.startOffline());
    EXPECT_EQ(offline.console, nullptr);
    QAction* entry = allEditorsEntry(*offline.session()->mainWindow(), QStringLiteral("InputInsert Editor"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QWidget* window = PluginTest::visibleWidget(QStringLiteral("II_Patch"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CGrid* in = nullptr;
    for (CGrid* grid : window->findChildren<CGrid*>())
        if (grid->cols() == 166)
            in = grid;
    ASSERT_NE(in, nullptr);
    // Slot 1 input 1 into CH8's insert.
    offline.api->MAPI_setIndParam(kPatchInInsertInput, 0, 7, 0, offline.api->MAPI_dirtyAllFlags(nullptr),
                                  IMemAPI::ePostToConsole);
    clickCell(*in, 56, 7);
    EXPECT_EQ(offline.memory(kPatchInInsertInput, 0, 7), 57);
    offline.stop();
}

} // namespace
