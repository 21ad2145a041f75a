// The time-code counter plug-in as the host loads it: the built module's
// editor description and window, its binding, and the whole road in the
// running host: Windows > Timecode Counter opens it (offline too), the test
// console's time code shows in it, looking sends nothing, and the console's
// window key opens and closes it while window control from the console is
// on. The window is kept as a picture (at scale 1 and, in a second run, at
// scale 2).

#include "tests/plugins/common/forwardingmemapi.h"
#include "tests/plugins/common/meterhosttest.h"
#include "tests/plugins/common/plugintestsupport.h"

#include "host/preferencestore.h"
#include "mixwidgets/meters/ctimedisplay.h"

#include <QImage>

namespace {

using namespace PluginTest;
using namespace MeterHostTest;

// The editor id that the module's single description must report.
const QUuid kTimecodeEditor(QStringLiteral("{7CD35050-AFA6-4723-B3B2-135BA13485BA}"));
// Element of the console's time-code event settings; the end-to-end test writes 0 to the
// frame-rate parameter below before it sends a time code.
constexpr short kSetupTCEventParams = 242;
constexpr short kTCEventFrameRate = 5;

class TimecodePlugin : public AddOnTest {
protected:
    // Loads the module whose path the build passes in RX8C_TIMECODE_PLUGIN; each test reaches it
    // through the fixture's addOn.
    TimecodePlugin() : AddOnTest(QStringLiteral(RX8C_TIMECODE_PLUGIN)) {}
};

TEST_F(TimecodePlugin, DescribesTheCounterUnderWindowsWithItsShortcutAndWindowCode)
{
    long error = -1;
    EXPECT_EQ(addOn->GP_editorCount(&error), 1);
    // Editor numbers start at 1, so the one editor the module has is number 1.
    TGP_Information* info = addOn->GP_inforamtion(1, &error);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(info->editorId(), kTimecodeEditor);
    EXPECT_EQ(*info->title, QStringLiteral("Timecode Counter"));
    ASSERT_NE(info->shortcut, nullptr);
    EXPECT_EQ(*info->shortcut, QStringLiteral("Ctrl+7"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Timecode Counter"));
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, 701);
    EXPECT_EQ(info->flags, 0x8100);
    EXPECT_STREQ(info->winCtrlName, "TCCOUNT_");
    // The description handed out above goes back to the module that made it.
    EXPECT_EQ(addOn->GP_releaseInformation(info), kOk);

    // 0 and 2 lie on either side of the only valid editor number, and both must fail for
    // description and creation alike, with kFailure left in error.
    for (int editor : {0, 2}) {
        error = -1;
        EXPECT_EQ(addOn->GP_inforamtion(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure) << editor;
        error = -1;
        EXPECT_EQ(addOn->GP_create(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure) << editor;
    }
}

TEST_F(TimecodePlugin, BeforeAnyTimeCodeShowsZeroesInGreenOnBlackAtTheDisplaysSize)
{
    QWidget* made = open(false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectName(), QStringLiteral("TimeDisplay"));
    EXPECT_EQ(made->windowTitle(), QStringLiteral("Timecode Counter"));
    EXPECT_EQ(made->parentWidget(), nullptr);
    EXPECT_TRUE(made->testAttribute(Qt::WA_DeleteOnClose));
    // The same check is made through the extensions of the window just opened and through the
    // module.
    ASSERT_NO_FATAL_FAILURE(expectModelessWindow(extensions(), addOn, kOk));

    auto* display = child<CTimeDisplay>("timedisplay");
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->namedAddress(), QStringLiteral("00kSetupLocTimeMMC"));
    EXPECT_EQ(display->font().pointSize(), 48);
    made->show();
    // The display's text and the window's size are read only after the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(made));
    EXPECT_EQ(display->text(), QStringLiteral("00:00:00.00"));
    // The window takes the display's size and keeps it.
    EXPECT_EQ(made->size(), display->sizeHint());
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(made->minimumSize(), made->maximumSize());

    // Black behind green figures.
    const QImage picture = made->grab().toImage();
    // A pixel just inside the corner samples the background, away from the figures.
    EXPECT_EQ(QColor(picture.pixel(1, 1)), QColor(0, 0, 0));
    // The scan stops at the first pure green pixel, since one is enough to show that the figures
    // are drawn in green.
    bool green = false;
    for (int y = 0; y < picture.height() && !green; ++y)
        for (int x = 0; x < picture.width() && !green; ++x)
            green = QColor(picture.pixel(x, y)) == QColor(0, 255, 0);
    EXPECT_TRUE(green);
}

// Counts the windows assigned to it.
class CountingMemAPI : public ForwardingMemAPI {
public:
    using ForwardingMemAPI::ForwardingMemAPI;
    // Each call is counted and then forwarded, so the window is still really bound to the
    // session's API.
    HResult MAPI_assignServer(QObject* window, int channel) const override
    {
        ++assigned;
        return ForwardingMemAPI::MAPI_assignServer(window, channel);
    }
    // The counter is mutable because the override it is raised in is const.
    mutable int assigned = 0;
};

TEST_F(TimecodePlugin, BindingTwiceWithTheSameMemoryApiBindsOnce)
{
    IMemAPI* api = programSession().api();
    ASSERT_NE(api, nullptr);
    CountingMemAPI counting(*api);
    ASSERT_NE(open(false), nullptr);
    auto* display = child<CTimeDisplay>("timedisplay");
    ASSERT_NE(display, nullptr);
    // The second call with the same API must not assign the window again, so the count stays at 1.
    EXPECT_EQ(extensions()->EX_postInitialize(&counting), kOk);
    EXPECT_EQ(extensions()->EX_postInitialize(&counting), kOk);
    EXPECT_EQ(counting.assigned, 1);
    EXPECT_TRUE(display->followsTimeCode());
    // The window is deleted before counting, the API it was bound to, leaves scope.
    delete window.data();
}

class TimecodeEndToEnd : public ::testing::Test {
protected:
    // The host is stopped after every test, even one that ended early on a failed assertion.
    void TearDown() override { host.stop(); }
    TestConsoleHost host;
};

TEST_F(TimecodeEndToEnd, TheWindowsMenuOpensTheCounterWhichShowsTheConsolesTimeCode)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    TestConsole& console = *host.console;
    // The test waits until the host's memory holds the frame-rate value before it sends 1, 2, 3
    // and 4, which the display then shows as 01:02:03.04.
    ASSERT_TRUE(console.changeOnConsole(kSetupTCEventParams, kTCEventFrameRate, 0, 0));
    ASSERT_TRUE(TestWait::waitUntil([&] { return host.memory(kSetupTCEventParams, kTCEventFrameRate, 0) == 0; }));
    ASSERT_TRUE(console.streams().setTimeCode(1, 2, 3, 4));

    MainWindow* main = host.session()->mainWindow();
    QAction* entry = menuEntry(main->windowsMenu(), {QStringLiteral("Timecode Counter")});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+7")));
    // The console's count of changes is taken before the menu entry is triggered, so that only
    // changes caused by opening and watching the counter are compared afterwards.
    const int before = console.receivedCount();
    entry->trigger();
    QWidget* window = visibleWidget(QStringLiteral("TimeDisplay"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* display = window->findChild<CTimeDisplay*>(QStringLiteral("timedisplay"));
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(TestWait::waitUntil([&] { return display->text() == QStringLiteral("01:02:03.04"); }))
        << display->text().toStdString();
    EXPECT_TRUE(console.streams().timeCodeRunning());
    // The exposed window is kept as the picture named timecode.
    keep(window, QStringLiteral("timecode"));
    // Looking changed nothing on the console.
    EXPECT_EQ(changesReceived(console, before), QStringList {});
}

TEST_F(TimecodeEndToEnd, TheConsolesWindowKeyTogglesTheCounterWhileWindowControlIsOn)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    TestConsole& console = *host.console;
    // The key under Test Console > Window Keys.
    auto* keys = host.session()->mainWindow()->findChild<QMenu*>(QStringLiteral("testConsoleWindowKeys"));
    ASSERT_NE(keys, nullptr);
    QAction* key = menuEntry(keys, {QStringLiteral("TCCOUNT_")});
    auto* ignored = keys->findChild<QAction*>(QStringLiteral("testConsoleWindowKeysIgnored"));
    ASSERT_TRUE(key && ignored);
    // An ASSERT inside a lambda only leaves the lambda, so each call is wrapped in
    // ASSERT_NO_FATAL_FAILURE.
    const auto pressKey = [&] {
        key->trigger();
        ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    };
    const auto counterShown = [] { return visibleWidget(QStringLiteral("TimeDisplay")) != nullptr; };

    // Window control from the console is off until System Setup turns it
    // on: the keys' menu says the editor ignores them, and it does.
    emit keys->aboutToShow();
    EXPECT_TRUE(ignored->isVisible());
    ASSERT_NO_FATAL_FAILURE(pressKey());
    // Nothing is expected to appear, so there is no condition to wait for; a fixed pause gives a
    // wrongly opened window time to show.
    QTest::qWait(200);
    EXPECT_FALSE(counterShown());

    // The preference stands in for System Setup turning window control on.
    host.session()->preferences()->PQ_setValue(Pref::ObeyWindowControl, 1);
    emit keys->aboutToShow();
    EXPECT_FALSE(ignored->isVisible());
    ASSERT_NO_FATAL_FAILURE(pressKey());
    ASSERT_TRUE(TestWait::waitUntil(counterShown));
    EXPECT_EQ(visibleWidget(QStringLiteral("TimeDisplay"))->windowTitle(), QStringLiteral("Timecode Counter"));
    // The counter in front: the key again closes it.
    ASSERT_NO_FATAL_FAILURE(pressKey());
    // The window closes asynchronously, so the test waits until it is gone rather than checking at
    // once.
    EXPECT_TRUE(TestWait::waitUntil([&] { return !counterShown(); }));
}

TEST(TimecodeOffline, TheWindowsMenuOpensTheCounterAtZero)
{
    // The offline host has no console, so the counter opens with the zero time.
    OfflineHost host;
    QAction* entry = menuEntry(host.session().mainWindow()->windowsMenu(), {QStringLiteral("Timecode Counter")});
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QWidget* window = visibleWidget(QStringLiteral("TimeDisplay"));
    ASSERT_NE(window, nullptr);
    auto* display = window->findChild<CTimeDisplay*>(QStringLiteral("timedisplay"));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->text(), QStringLiteral("00:00:00.00"));
}

} // namespace
