// Recalls in the running host against the test console: the Console menu
// follows the link, and a library entry the console unstores brings up the
// selective bulk reception dialog through the memory API's hand-over.

#include "host/consolerecall.h"
#include "host/mainwindow.h"
#include "host/recalldialog.h"
#include "tests/host/testconsolehost.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

using TestWait::waitUntil;

// "LibUnStr" for a library kind and entry, as the console sends it.
QByteArray unstore(const char* kind, int entry)
{
    QByteArray m = QByteArray::fromHex("F07D102A0B00") + "LibUnStr" + kind;
    m.append(char((entry >> 7) & 0x7F)).append(char(entry & 0x7F));
    m.append(char(0)).append(char(0));
    return m + QByteArray::fromHex("F7");
}

class HostRecallTest : public testing::Test {
protected:
    void TearDown() override { host.stop(); }
    ConsoleRecall* recall() const { return host.session()->consoleRecall(); }

    TestConsoleHost host;
};

TEST_F(HostRecallTest, OfflineTheConsoleMenuOffersNoRecall)
{
    ASSERT_NO_FATAL_FAILURE(host.startOffline());
    ASSERT_NE(recall(), nullptr);
    EXPECT_EQ(host.session()->mainWindow()->menuBar()->findChild<QMenu*>(QStringLiteral("consoleMenu")),
              recall()->menu());
    EXPECT_FALSE(recall()->fromConsoleAction()->isEnabled());
    EXPECT_FALSE(recall()->toConsoleAction()->isEnabled());
}

TEST_F(HostRecallTest, AnEntryUnstoredOnTheConsoleIsOfferedForSelectiveReception)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    EXPECT_TRUE(waitUntil([&] { return recall()->fromConsoleAction()->isEnabled(); }));
    host.console->inject(unstore("SCENE___", 3));
    // The hand-over follows 1500 ms after the request.
    ASSERT_TRUE(waitUntil([&] { return recall()->dialog() != nullptr; }));
    RecallDialog* dialog = recall()->dialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Selective Bulk Reception"));
    ASSERT_EQ(dialog->entryList()->count(), 1);
    EXPECT_EQ(dialog->entryList()->item(0)->text(), QStringLiteral("Scene 3"));
    EXPECT_TRUE(waitUntil([&] { return !recall()->runner().isRunning(); }));
}

TEST_F(HostRecallTest, TheTestConsolesLinkCanRunAtMidiSpeed)
{
    ASSERT_NO_FATAL_FAILURE(host.start({}, {QStringLiteral("--midi-speed")}));
    EXPECT_EQ(host.console->linkSpeed(), TestConsole::LinkSpeed::Midi);
    auto* speed = host.session()->mainWindow()->findChild<QAction*>(QStringLiteral("testConsoleMidiSpeed"));
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(speed->isChecked());
    speed->trigger();
    EXPECT_EQ(host.console->linkSpeed(), TestConsole::LinkSpeed::Full);
}

} // namespace
