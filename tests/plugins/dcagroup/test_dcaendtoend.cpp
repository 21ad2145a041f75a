// The whole road: the host program runs online with its test console, loads
// the plug-ins built next to it, lists the DCA-group assign editor under
// Windows > All Editors (it has no menu path of its own) and opens it from
// there through its client services; a click on a cell reaches the test
// console, and the window is kept as a picture beside the test build.

#include "tests/host/testconsolehost.h"

#include "host/editorpluginhost.h"
#include "host/mainwindow.h"
#include "mixwidgets/grid/cgrid.h"
#include "tests/plugins/common/shortname.h"
#include "tests/plugins/common/windowpicture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRect>
#include <QTest>

namespace {

constexpr short kInputDCA = 52;
constexpr short kMixDCA = 75;
constexpr short kStereoDCA = 108;
constexpr short kDCAName = 113;
constexpr short kDCAAssign = 0;

const QUuid kDcaEditor(0xA0C5F605, 0x06AE, 0x42A5, 0xBC, 0x95, 0x36, 0xF4, 0xEF, 0xB7, 0xD5, 0x63);

class DcaEndToEnd : public ::testing::Test {
protected:
    void TearDown() override { host.stop(); }

    // A write as a control makes it, sent to the console.
    void write(short element, short channel, int value)
    {
        ASSERT_EQ(host.api->MAPI_setIndParam(element, kDCAAssign, channel, value,
                                             host.api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole),
                  kOk);
    }

    TestConsoleHost host;
};

TEST_F(DcaEndToEnd, OpenedFromAllEditorsOnlineTheWindowEditsTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    HostSession* session = host.session();
    ASSERT_TRUE(session->editorPlugins()->hasEditor(kDcaEditor)) << session->editorPlugins()->messages().join('\n').toStdString();

    QAction* entry = nullptr;
    for (QAction* a : session->mainWindow()->allEditorsMenu()->actions())
        if (a->text().remove(QLatin1Char('&')) == QLatin1String("DCA Assign"))
            entry = a;
    ASSERT_NE(entry, nullptr) << "no DCA Assign under Windows > All Editors";
    entry->trigger();
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("DCAMuteGroupAssign") && w->isVisible())
            window = w;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    auto* grid = window->findChild<CGrid*>(QStringLiteral("dcag_in_cGrid"));
    ASSERT_NE(grid, nullptr);
    const int before = host.memory(kInputDCA, kDCAAssign, 5);
    ASSERT_EQ(before & 0x04, 0);
    const int received = host.console->receivedCount();
    QRect cell;
    grid->index2PixelRect(QPoint(5, 2), cell);
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(host.memory(kInputDCA, kDCAAssign, 5), before | 0x04);
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return host.console->consoleValue(kInputDCA, kDCAAssign, 5) == (before | 0x04); }));
    EXPECT_GT(host.console->receivedCount(), received);

    // A lived-in state for the picture: names, input and output assigns.
    const char* const names[] = {"DRUM", "BASS", "GTR", "KEYS", "VOX", "BVOX", "FX", "MAIN"};
    for (short group = 0; group < 8; ++group)
        write(kDCAName, group, PluginTest::packedName(names[group]));
    for (short channel = 0; channel < 16; ++channel)
        write(kInputDCA, channel, 1 << (channel / 2));
    write(kInputDCA, 20, 0x30);
    for (short channel = 0; channel < 6; ++channel)
        write(kMixDCA, channel, channel < 3 ? 0x40 : 0x80);
    write(kStereoDCA, 0, 0xC0);
    QWidget* nameField = window->findChild<QWidget*>(QStringLiteral("dcag_in_name8"));
    ASSERT_NE(nameField, nullptr);
    EXPECT_TRUE(TestWait::waitUntil([&] { return nameField->property("text").toString() == QLatin1String("MAIN"); }));
    ASSERT_NO_FATAL_FAILURE(PluginTest::keepWindowPicture(*window, QSize(682, 550), QStringLiteral(RX8C_ARTEFACT_DIR),
                                                           QStringLiteral("dcagroup.png")));
}

} // namespace
