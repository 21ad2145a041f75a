// The whole road: the host runs with its test console as "--console test"
// runs it and loads the plug-ins built next to it; Windows > Monitor >
// Cue/Solo opens the window through the host's client services, bound to the
// memory API online; a click on a solo-safe switch reaches the test console,
// the cue meters show the cue signal the console sends; the window is kept
// as a picture beside the test build. Offline, the window edits the editor's
// own copy of the memory.

#include "tests/plugins/monitorcue/cuesolotestsupport.h"

#include "host/hostsession.h"
#include "host/mainwindow.h"
#include "host/memapihost.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/meters/cmeter.h"
#include "tests/common/waituntil.h"
#include "tests/host/testconsolehost.h"
#include "tests/plugins/common/pluginhosttest.h"
#include "tests/plugins/common/windowpicture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

namespace {

using namespace CueTest;
using PluginTest::menuEntry;

QWidget* openWindow(const QString& name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

void save(QWidget* window, const QString& name)
{
    PluginTest::saveWindowPicture(*window, QStringLiteral(RX8C_ARTEFACT_DIR), name);
}

class CueSoloFromMenu : public ::testing::Test {
protected:
    void TearDown() override { host.stop(); }
    int memory(short element, short parameter, short channel = 0) const
    {
        return host.memory(element, parameter, channel);
    }
    void write(short element, short parameter, short channel, int v)
    {
        ASSERT_EQ(host.api->MAPI_setIndParam(element, parameter, channel, v, host.api->MAPI_dirtyAllFlags(nullptr),
                                             IMemAPI::ePostToConsole),
                  kOk);
    }
    bool consoleHolds(short element, short parameter, short channel, int v)
    {
        return TestWait::waitUntil([&] { return host.console->consoleValue(element, parameter, channel) == v; });
    }

    TestConsoleHost host;
};

TEST_F(CueSoloFromMenu, OnlineTheWindowOpensFromTheMonitorMenuAndEditsTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    // The cue signal the console sends: quiet before the cue delay, loud
    // after it.
    TestConsole& console = *host.console;
    for (short channel : {0, 1}) {
        ASSERT_TRUE(console.streams().holdLevel(kCueMeterGroup, kMeterCuePreDelay, channel, 0));
        ASSERT_TRUE(console.streams().holdLevel(kCueMeterGroup, kMeterCuePostDelay, channel, 12000));
    }
    MainWindow* main = host.session()->mainWindow();
    main->resize(760, 560);
    main->show();

    QAction* entry = menuEntry(main->windowsMenu(), {QStringLiteral("Monitor"), QStringLiteral("Cue/Solo")});
    ASSERT_NE(entry, nullptr) << "no Cue/Solo under Windows > Monitor";
    entry->trigger();
    QWidget* window = openWindow(QStringLiteral("CueSolo"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Cue/Solo"));
    EXPECT_EQ(window->size(), QSize(671, 461));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // A second choice raises the same window.
    entry->trigger();
    int windows = 0;
    for (QWidget* w : QApplication::allWidgets())
        windows += w->objectName() == QLatin1String("CueSolo");
    EXPECT_EQ(windows, 1);

    // Input 5 solo safe: channel 4 of the input solo-safe switches, in the
    // editor's memory and on the console.
    auto* input5 = window->findChild<COnOffButton*>(QStringLiteral("setupSoloSafeInput5"));
    ASSERT_NE(input5, nullptr);
    const int received = console.receivedCount();
    QTest::mouseClick(input5, Qt::LeftButton);
    EXPECT_TRUE(input5->isChecked());
    EXPECT_EQ(memory(kSetupSoloSafeInput, 0, 4), 1);
    EXPECT_TRUE(consoleHolds(kSetupSoloSafeInput, 0, 4, 1));
    EXPECT_GT(console.receivedCount(), received);
    EXPECT_EQ(memory(kSetupSoloSafeInput, 0, 3), 0);
    EXPECT_EQ(memory(kSetupSoloSafeInput, 0, 5), 0);

    // A change on the console shows in the window.
    ASSERT_TRUE(console.changeOnConsole(kSetupSoloSafeMix, 0, 10, 1));
    auto* mix11 = window->findChild<COnOffButton*>(QStringLiteral("setupSoloSafeMix11"));
    ASSERT_NE(mix11, nullptr);
    EXPECT_TRUE(TestWait::waitUntil([&] { return mix11->isChecked(); }));

    // The meters show the cue signal before the delay, then after it.
    auto* left = window->findChild<CMeter*>(QStringLiteral("levelMeterL"));
    auto* right = window->findChild<CMeter*>(QStringLiteral("levelMeterR"));
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(TestWait::waitUntil([&] { return left->value() <= 1 && right->value() <= 1; }));
    auto* postDelay = window->findChild<COnOffButton*>(QStringLiteral("cuePointPostDelay"));
    ASSERT_NE(postDelay, nullptr);
    QTest::mouseClick(postDelay, Qt::LeftButton);
    EXPECT_TRUE(consoleHolds(kSetupMeterSetup, kMeterSetupCuePoint, 0, 1));
    EXPECT_TRUE(TestWait::waitUntil([&] { return left->value() > 40 && right->value() > 40; }))
        << left->value() << " " << right->value();

    // A lived-in state for the picture.
    write(kSetupCue, kCueLocInput, 1, 0);
    write(kSetupCue, kCueLocInput, 0, 1);
    write(kSetupCue, kCueLocOutput, 0, 1);
    write(kSetupCue, kMixCueLink, 0, 1);
    write(kSetupCue, kCueTrimInput, 0, 14);
    write(kSetupCueDelay, kDelayOn, 0, 1);
    write(kSetupCueDelay, kDelayTime, 0, 2500);
    for (short channel : {8, 9, 30, 48, 56})
        write(kSetupSoloSafeInput, 0, channel, 1);
    write(kSetupSoloSafeMatrix, 0, 2, 1);
    write(kSetupSoloSafeStereo, 0, 2, 1);
    QCoreApplication::processEvents();
    // The value displays draw at the screen's pixel ratio (this test also
    // runs at 200 %).
    const QList<CLabelDisplay*> displays = window->findChildren<CLabelDisplay*>();
    EXPECT_EQ(displays.size(), 5);
    for (const CLabelDisplay* display : displays) {
        EXPECT_EQ(display->background().devicePixelRatio(), window->devicePixelRatioF())
            << display->objectName().toStdString();
        EXPECT_EQ(display->background().deviceIndependentSize().toSize(), display->size());
    }
    save(window, QStringLiteral("monitorcue"));
    save(main, QStringLiteral("monitorcue-host"));
}

TEST_F(CueSoloFromMenu, OfflineTheWindowOpensFromItsMenuEntryAndEditsTheEditorsMemory)
{
    ASSERT_NO_FATAL_FAILURE(host.startOffline());
    HostSession& session = *host.session();
    IMemAPI* memory = host.api;
    EXPECT_NE(memory->MAPI_online(), 3u);

    QAction* entry =
        menuEntry(session.mainWindow()->windowsMenu(), {QStringLiteral("Monitor"), QStringLiteral("Cue/Solo")});
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QWidget* window = openWindow(QStringLiteral("CueSolo"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* matrix3 = window->findChild<COnOffButton*>(QStringLiteral("setupSoloSafeMatrix3"));
    ASSERT_NE(matrix3, nullptr);
    const int before = memory->MAPI_getIndParam(kSetupSoloSafeMatrix, 0, 2, false, nullptr);
    QTest::mouseClick(matrix3, Qt::LeftButton);
    EXPECT_EQ(memory->MAPI_getIndParam(kSetupSoloSafeMatrix, 0, 2, false, nullptr), before ? 0 : 1);
    EXPECT_EQ(matrix3->isChecked(), !before);
}

} // namespace
