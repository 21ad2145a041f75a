// The host with the real console-model library, which the build puts next
// to the test program.
#include "host/hostsession.h"
#include "host/mainwindow.h"
#include "testconsole/testconsole.h"

#include "tests/common/waituntil.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TestWait::waitUntil;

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

    QTemporaryDir m_config;
    QByteArray m_oldConfig;
};

TEST_F(HostSessionTest, OfflineTheLinkShowsOffline)
{
    HostSession session(HostOptions {});
    session.start();
    ASSERT_TRUE(session.hasMemApi());
    // Offline nothing can move the link.
    QCoreApplication::processEvents();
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
    // The console keeps quiet until the test lets it speak.
    QObject::connect(&session, &HostSession::testConsoleCreated, [](TestConsole* console) {
        console->setSignOfLifeInterval(0);
        console->setSilent(true);
    });
    session.start();
    ASSERT_TRUE(session.hasMemApi());
    TestConsole* console = session.testConsole();
    ASSERT_NE(console, nullptr);

    // A console is attached and has said nothing: the link waits, and only
    // the console can change that.
    QCoreApplication::processEvents();
    EXPECT_EQ(session.mainWindow()->linkState(), LinkState::Waiting);

    // The console's sign of life brings the link up.
    console->setSilent(false);
    console->setSignOfLifeInterval(1);
    EXPECT_TRUE(waitUntil([&session] { return session.mainWindow()->linkState() == LinkState::Online; }))
        << int(session.mainWindow()->linkState());

    // A console message reaches the memory API; a message for another
    // device and garbage must not hurt.
    const int delivered = console->deliveredCount();
    console->inject(QByteArray::fromHex("f07d102a0b7ff7"));
    console->inject(QByteArray::fromHex("f07d172a0b7ff7"));
    console->inject(QByteArray::fromHex("f0f7"));
    ASSERT_TRUE(console->waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_GE(console->deliveredCount(), delivered + 3);
    EXPECT_EQ(session.mainWindow()->linkState(), LinkState::Online);

    session.shutdown();
    EXPECT_EQ(session.testConsole(), nullptr);
}

} // namespace
