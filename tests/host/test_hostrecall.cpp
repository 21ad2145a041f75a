// Recalls in the running host against the test console and the real recall
// of the memory API: the Console menu follows the link; a total recall from
// the menu runs to its end, or stops when cancelled or when the host ends; a
// library entry the console unstores, or refuses to store, brings up the
// selective bulk reception dialog through the memory API's hand-over.

#include "host/consolerecall.h"
#include "host/mainwindow.h"
#include "host/recalldialog.h"
#include "mixcore/library/librarybase.h"
#include "testconsole/libraryfill.h"
#include "tests/host/testconsolehost.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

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

// The console's kAccess, channel 1: 1 while a synchronisation runs.
constexpr short kAccess = 366;

class HostRecallTest : public testing::Test {
protected:
    void TearDown() override { host.stop(); }
    ConsoleRecall* recall() const { return host.session()->consoleRecall(); }
    // Starts a total recall from the Console menu as the user does.
    void startFromMenu(bool toConsole)
    {
        ASSERT_TRUE(waitUntil([&] { return recall()->fromConsoleAction()->isEnabled(); }));
        (toConsole ? recall()->toConsoleAction() : recall()->fromConsoleAction())->trigger();
        ASSERT_NE(recall()->question(), nullptr);
        recall()->question()->button(QMessageBox::Ok)->click();
        ASSERT_TRUE(recall()->runner().isRunning());
        ASSERT_NE(recall()->dialog(), nullptr);
    }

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

// Both directions succeed with the preferences as they come (no slot-card
// data, no Fast Sync) and with every card slot and Fast Sync.
TEST_F(HostRecallTest, ATotalRecallFromTheMenuSucceedsInBothDirections)
{
    const QByteArray preferences[] = {{}, "[preferences]\n14=1\n15=1\n18=1\n19=1\n20=1\n21=1\n"};
    for (const QByteArray& prefs : preferences) {
        SCOPED_TRACE(prefs.isEmpty() ? "no preferences" : "every card slot, Fast Sync");
        ASSERT_NO_FATAL_FAILURE(host.start(prefs));
        for (bool toConsole : {false, true}) {
            SCOPED_TRACE(toConsole ? "to the console" : "from the console");
            host.console->clearReceived();
            ASSERT_NO_FATAL_FAILURE(startFromMenu(toConsole));
            RecallDialog* dialog = recall()->dialog();
            ASSERT_TRUE(waitUntil([&] { return dialog->isFinished(); }));
            // The console was told of the synchronisation and of its end, and
            // heard the prologue's first request.
            EXPECT_EQ(host.console->consoleValue(kAccess, 0, 1), 0);
            EXPECT_TRUE(host.console->received().contains(QByteArray::fromHex("F07D302A0B08010101F7")));
            EXPECT_TRUE(dialog->statusLabel()->text().startsWith(QStringLiteral("Operation succeeded [")))
                << dialog->statusLabel()->text().toStdString();
            EXPECT_TRUE(recall()->fromConsoleAction()->isEnabled());
            dialog->button()->click();
            ASSERT_TRUE(waitUntil([&] { return recall()->dialog() == nullptr; }));
        }
        host.stop();
    }
}

// A console that has fallen silent keeps the recall waiting for replies:
// Cancel ends it at once, and so does the end of the host.
TEST_F(HostRecallTest, ARecallWaitingForTheConsoleStopsOnCancelAndWhenTheHostEnds)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    host.console->setSilent(true);
    ASSERT_NO_FATAL_FAILURE(startFromMenu(false));
    RecallDialog* dialog = recall()->dialog();
    dialog->button()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->isFinished(); }));
    EXPECT_EQ(dialog->statusLabel()->text(), QStringLiteral("Cancelled."));
    dialog->button()->click();
    ASSERT_TRUE(waitUntil([&] { return recall()->dialog() == nullptr; }));

    host.console->setSilent(false);
    ASSERT_NO_FATAL_FAILURE(startFromMenu(true));
    host.console->setSilent(true);
    host.stop();
}

TEST_F(HostRecallTest, AnEntryUnstoredOnTheConsoleIsOfferedForSelectiveReception)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    EXPECT_TRUE(waitUntil([&] { return recall()->fromConsoleAction()->isEnabled(); }));
    LibraryFill::Options scenes;
    scenes.kinds = [](int kind) { return kind == 0; };
    scenes.currentData = false;
    scenes.slotCards = false;
    const LibraryFill::Result filled = LibraryFill::fillLibraries(LibraryFill::consoleSide(*host.console), scenes);
    ASSERT_EQ(filled.failure, 0);
    const int scene = filled.written.at(0).index;
    const LibraryFill::Side editor = LibraryFill::editorSide(*host.api);
    ASSERT_NE(editor.read(0, scene), host.console->consoleLibraryData(0, scene));
    host.console->inject(unstore("SCENE___", scene));
    // The hand-over follows 1500 ms after the request.
    ASSERT_TRUE(waitUntil([&] { return recall()->dialog() != nullptr; }));
    RecallDialog* dialog = recall()->dialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Selective Bulk Reception"));
    ASSERT_EQ(dialog->entryList()->count(), 1);
    EXPECT_EQ(dialog->entryList()->item(0)->text(), QStringLiteral("Scene %1").arg(scene));
    EXPECT_TRUE(waitUntil([&] { return !recall()->runner().isRunning(); }));
    EXPECT_EQ(editor.read(0, scene), host.console->consoleLibraryData(0, scene)) << "the console's scene came in";
}

// A scene protected on the console alone, stored again from the editor: the
// console keeps its scene, the main window's warning line tells why, and the
// selective bulk reception brings the console's scene back into the editor.
TEST_F(HostRecallTest, AStoreTheConsoleRefusesIsToldAndTheConsolesSceneComesBack)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    EXPECT_TRUE(waitUntil([&] { return recall()->fromConsoleAction()->isEnabled(); }));
    constexpr int kScene = 5;
    QObject* scene = nullptr;
    ASSERT_EQ(host.api->MAPI_getLibInfo(0, kScene, &scene, nullptr, false, 0), kOk);
    ASSERT_NE(scene, nullptr);
    scene->setProperty("lib_store", true);
    ASSERT_TRUE(waitUntil([&] { return !host.console->consoleLibraryData(0, kScene).isEmpty(); }));
    ASSERT_EQ(host.console->consoleLibrary(0, [](CLibraryBase& l) { return l.SetProtect(kScene, true, 0x1FFF); }), 0);
    const QByteArray consoleScene = host.console->consoleLibraryData(0, kScene);

    // A fader moved, and the scene stored over in the editor.
    constexpr short kInputFader = 39;
    ASSERT_EQ(host.api->MAPI_setIndParam(kInputFader, 0, 0, 163, host.api->MAPI_dirtyAllFlags(nullptr),
                                         IMemAPI::ePostToConsole),
              kOk);
    scene->setProperty("lib_store", true);
    QStatusBar* bar = host.session()->mainWindow()->statusBar();
    EXPECT_TRUE(waitUntil([&] {
        return bar->isVisible()
            && bar->currentMessage() == QStringLiteral("The console refused the store of Scene 5: Protected error. (-11)");
    })) << bar->currentMessage().toStdString();

    ASSERT_TRUE(waitUntil([&] { return recall()->dialog() != nullptr; }));
    RecallDialog* dialog = recall()->dialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Selective Bulk Reception"));
    ASSERT_EQ(dialog->entryList()->count(), 1);
    EXPECT_EQ(dialog->entryList()->item(0)->text(), QStringLiteral("Scene 5"));
    EXPECT_TRUE(waitUntil([&] { return !recall()->runner().isRunning(); }));
    EXPECT_EQ(host.console->consoleLibraryData(0, kScene), consoleScene) << "the console kept its scene";
    EXPECT_EQ(LibraryFill::editorSide(*host.api).read(0, kScene), consoleScene) << "the console's scene came in";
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

// The Test Console menu lets the console fall silent for a while. A DCA
// fader moved right then leaves, but the console never takes it; once the
// editor has found the console not responding and the console answers
// again, the user is asked to synchronise.
TEST_F(HostRecallTest, AFaderMovedAsTheTestConsoleFallsSilentIsAskedAboutOnceItAnswers)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    auto* silence = host.session()->mainWindow()->findChild<QAction*>(QStringLiteral("testConsoleSilence"));
    ASSERT_NE(silence, nullptr);
    constexpr short kDCAFader = 111;
    const int before = host.console->consoleValue(kDCAFader, 0, 0);
    silence->trigger();
    EXPECT_TRUE(host.console->isSilent());
    EXPECT_FALSE(silence->isEnabled());
    // What the console sent before it fell silent has arrived: the fader
    // leaves after its last message.
    ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
    ASSERT_EQ(host.api->MAPI_setIndParam(kDCAFader, 0, 0, before + 5, 0x1FFF, IMemAPI::ePostToConsole), kOk);
    ASSERT_TRUE(waitUntil([&] { return host.console->receivedCount() > 0 && host.api->MAPI_online() != 3u; }))
        << "found not responding";

    QString asked;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    poll.start(10);
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty(); })) << "asked once the console answers again";
    EXPECT_EQ(asked, QStringLiteral("In Editor, Changed while Console Offline or Not Responding.\nPlease Re-Synchronize."));
    EXPECT_FALSE(host.console->isSilent());
    EXPECT_TRUE(silence->isEnabled());
    EXPECT_EQ(host.console->consoleValue(kDCAFader, 0, 0), before) << "the console never took the fader";
}

} // namespace
