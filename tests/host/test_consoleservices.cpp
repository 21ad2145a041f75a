// The running host against its test console: the console's warnings in the
// status bar, its window keys opening and closing editor windows, and meter
// levels and the time code reaching bound values.
#include "host/editorpluginhost.h"
#include "host/hostsession.h"
#include "host/mainwindow.h"
#include "host/memapihost.h"
#include "testconsole/testconsole.h"
#include "tests/common/waituntil.h"
#include "tests/parambind/recordingvalue.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class HostConsoleServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // XDG_CONFIG_HOME is saved and pointed at a temporary folder, so the session reads the
        // preferences written here rather than the user's; TearDown restores it.
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        // The console may open windows; the meters are on.
        QDir(m_config.path()).mkpath(QStringLiteral("rx8c-editor"));
        QFile prefs(m_config.filePath(QStringLiteral("rx8c-editor/preferences.ini")));
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        // The file is written before the session exists, so it is already in place when the
        // session starts.
        prefs.write("[preferences]\n10=1\n22=1\n");
        prefs.close();

        HostOptions options;
        options.console = HostOptions::Console::Test;
        session = std::make_unique<HostSession>(options);
        session->start();
        ASSERT_TRUE(session->hasMemApi());
        // The console says it is alive: the link comes up.
        session->testConsole()->inject(QByteArray::fromHex("F07D102A0B7FF7"));
        // Every test needs the link up; online word 3 is what the test waits for before using any
        // service.
        ASSERT_TRUE(TestWait::waitUntil([&] { return session->memApiHost()->onlineWord() == 3u; }));
    }
    void TearDown() override
    {
        // The session is shut down before it is destroyed, and the environment is restored last.
        session->shutdown();
        session.reset();
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    IMemAPI* api() const { return session->memApiHost()->memApi(); }
    TestConsole& console() const { return *session->testConsole(); }
    QStatusBar* bar() const { return session->mainWindow()->statusBar(); }
    QStringList openWindows() const
    {
        QStringList names;
        // Hidden subwindows are skipped, so a window that was closed but kept does not count as
        // open. Each window is named by its widget's objectName.
        for (QMdiSubWindow* sub : session->mainWindow()->workspace()->subWindowList())
            if (sub->widget() && !sub->isHidden())
                names << sub->widget()->objectName();
        return names;
    }

    QTemporaryDir m_config;
    QByteArray m_oldConfig;
    std::unique_ptr<HostSession> session;
};

TEST_F(HostConsoleServicesTest, TheConsolesAlarmShowsRedInTheStatusBar)
{
    // The alarm of the Test Console menu.
    auto* alarm = session->mainWindow()->findChild<QAction*>(QStringLiteral("testConsoleWarning5"));
    ASSERT_NE(alarm, nullptr);
    alarm->trigger();
    ASSERT_TRUE(TestWait::waitUntil([&] { return !bar()->isHidden() && !bar()->currentMessage().isEmpty(); }));
    EXPECT_EQ(bar()->currentMessage(), QStringLiteral("Word clock unlocked"));
    // The alarm uses red text on a black status bar.
    EXPECT_EQ(bar()->palette().color(QPalette::WindowText), QColor(247, 8, 33));
    EXPECT_EQ(bar()->palette().color(QPalette::Window), QColor(0, 0, 0));
    // A menu's status tip (even an empty one, on hovering) leaves it there.
    QStatusTipEvent tip(QString {});
    QCoreApplication::sendEvent(session->mainWindow(), &tip);
    EXPECT_EQ(bar()->currentMessage(), QStringLiteral("Word clock unlocked"));

    // The picture, at both scales.
    MainWindow* window = session->mainWindow();
    // A fixed size keeps the pictures the same from run to run.
    window->resize(800, 480);
    window->show();
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int scale : {1, 2}) {
        QPixmap picture(window->size() * scale);
        picture.setDevicePixelRatio(scale);
        window->render(&picture);
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/host-console-alarm@%1.png").arg(scale)));
    }
}

TEST_F(HostConsoleServicesTest, TheConsolesWindowKeyOpensAndClosesAnEditor)
{
    // The test editor plugin must be loaded first, or the window key would have no window to open.
    ASSERT_TRUE(session->editorPlugins()->loadPlugin(QStringLiteral(RX8C_TEST_EDITOR_PLUGIN)));
    session->mainWindow()->show();
    // The same key, sent twice, toggles: the first opens TestWindow1 and the second closes it
    // again.
    ASSERT_TRUE(console().streams().sendWindowControl("TEST_MN_", 0));
    ASSERT_TRUE(TestWait::waitUntil([&] { return openWindows() == QStringList {QStringLiteral("TestWindow1")}; }));
    ASSERT_TRUE(console().streams().sendWindowControl("TEST_MN_", 0));
    ASSERT_TRUE(TestWait::waitUntil([&] { return openWindows().isEmpty(); }));
}

TEST_F(HostConsoleServicesTest, MeterLevelsAndTheTimeCodeReachBoundValues)
{
    RecordingValue meter;
    RecordingValue counter;
    // Mix bus 1's meter and the time-code counter.
    ASSERT_EQ(api()->MAPI_reqMeterData(true, &meter, 379, 0, 0), kOk);
    ASSERT_EQ(api()->MAPI_reqTimeCodeCounter(true, &counter), kOk);
    // The meter must deliver at least three levels with a nonzero first value. The counter must
    // then advance by more than two calls from where it stood.
    ASSERT_TRUE(TestWait::waitUntil([&] { return meter.calls() >= 3 && meter.last()[0] != 0; }));
    const int frames = counter.calls();
    ASSERT_TRUE(TestWait::waitUntil([&] { return counter.calls() > frames + 2; }));
    // While it is subscribed, the console meters at least one group.
    EXPECT_NE(console().streams().meteredGroups(), QList<std::uint32_t> {});

    EXPECT_EQ(api()->MAPI_reqMeterData(false, &meter, 379, 0, 0), kOk);
    EXPECT_EQ(api()->MAPI_reqTimeCodeCounter(false, &counter), kOk);
    // Unsubscribing with false must stop the console's time code, which is awaited because it ends
    // asynchronously.
    ASSERT_TRUE(TestWait::waitUntil([&] { return !console().streams().timeCodeRunning(); }));
}

} // namespace
