// The host with the real console-model library, which the build puts next
// to the test program.
#include "host/hostsession.h"
#include "host/mainwindow.h"
#include "testconsole/testconsole.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class HostSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session reads and writes its preferences here, not in the
        // user's folder.
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    static void spin(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
    }

    QTemporaryDir m_config;
    QByteArray m_oldConfig;
};

TEST_F(HostSessionTest, OfflineTheLinkShowsOffline)
{
    HostSession session(HostOptions {});
    session.start();
    ASSERT_TRUE(session.hasMemApi());
    spin(3 * HostSession::kServiceIntervalMs);
    EXPECT_EQ(session.mainWindow()->linkState(), LinkState::Offline);
    session.shutdown();
    EXPECT_EQ(session.mainWindow(), nullptr);
    session.shutdown(); // twice is harmless
}

TEST_F(HostSessionTest, TheTestConsoleFeedsTheMemoryApiFromItsOwnThread)
{
    HostOptions options;
    options.console = HostOptions::Console::Test;
    HostSession session(options);
    session.start();
    ASSERT_TRUE(session.hasMemApi());
    ASSERT_NE(session.testConsole(), nullptr);
    spin(3 * HostSession::kServiceIntervalMs);
    // The link is on: waiting for the console, or (on a slow machine) the
    // console's own sign of life has already answered.
    const LinkState state = session.mainWindow()->linkState();
    EXPECT_TRUE(state == LinkState::Waiting || state == LinkState::Online) << int(state);

    // A console message reaches the memory API; a message for another
    // device and garbage must not hurt.
    session.testConsole()->inject(QByteArray::fromHex("f07d102a0b7ff7"));
    session.testConsole()->inject(QByteArray::fromHex("f07d172a0b7ff7"));
    session.testConsole()->inject(QByteArray::fromHex("f0f7"));
    ASSERT_TRUE(session.testConsole()->waitUntilDelivered(5000));
    // The sign of life brings the link up, so the console answers the
    // initial requests as well.
    EXPECT_GE(session.testConsole()->deliveredCount(), 3);
    spin(3 * HostSession::kServiceIntervalMs);

    session.shutdown();
    EXPECT_EQ(session.testConsole(), nullptr);
}

} // namespace
