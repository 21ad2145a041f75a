// The host's Edit menu over the memory API's undo history, and the link
// state following the companion's signals.

#include "host/hostsession.h"
#include "host/mainwindow.h"
#include "host/memapihost.h"
#include "tests/common/waituntil.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestWait::waitUntil;

// The menu bar is checked by its visible texts, mnemonics included, so renaming a menu or moving
// its ampersand fails this comparison as surely as reordering the menus.
TEST(HostEditMenu, SitsBetweenFileAndWindowsWithUndoAndRedo)
{
    MainWindow window;
    QStringList titles;
    for (QAction* action : window.menuBar()->actions())
        titles.append(action->text());
    EXPECT_EQ(titles, (QStringList {"&File", "&Edit", "&Windows", "&Help"}));

    QAction* undo = window.undoAction();
    QAction* redo = window.redoAction();
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    // The Edit menu must hold exactly these two actions in this order; a separator or any further
    // entry changes the list and fails the check.
    EXPECT_EQ(window.editMenu()->actions(), (QList<QAction*> {undo, redo}));
    EXPECT_EQ(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // The first flag enables undo and the second redo, as the two checks after it show.
    window.setUndoRedoEnabled(true, false);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    int undos = 0;
    int redos = 0;
    QObject::connect(&window, &MainWindow::undoRequested, [&] { ++undos; });
    QObject::connect(&window, &MainWindow::redoRequested, [&] { ++redos; });
    undo->trigger();
    redo->trigger(); // disabled: nothing
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(redos, 0);
}

// The fixture points XDG_CONFIG_HOME at a fresh temporary directory for each test, so anything
// that finds its configuration through that variable starts from an empty one, and TearDown puts
// the earlier value back.
class HostSessionEditMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    QTemporaryDir m_config;
    QByteArray m_oldConfig;
};

// A record of the input fader of channel 0 with the given value.
QBuffer* faderRecord(qint32 value)
{
    // Bytes 0–1 are channel 0, bytes 2–3 element 0x27 (39, the input fader) and bytes 4–5
    // parameter 0; the value goes into bytes 6–9 big-endian, so 823 (0x337) gives 00 00 03 37.
    auto* record = new QBuffer;
    QByteArray bytes = QByteArray::fromHex("00000027000000000000");
    bytes[6] = char((value >> 24) & 0xFF);
    bytes[7] = char((value >> 16) & 0xFF);
    bytes[8] = char((value >> 8) & 0xFF);
    bytes[9] = char(value & 0xFF);
    record->setData(bytes);
    return record;
}

TEST_F(HostSessionEditMenu, UndoAndRedoFollowTheHistory)
{
    HostSession session(HostOptions {});
    session.start();
    ASSERT_TRUE(session.hasMemApi());
    MainWindow* window = session.mainWindow();
    IMemAPI* api = session.memApiHost()->memApi();
    QAction* undo = window->undoAction();
    QAction* redo = window->redoAction();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // The fader now holds 300 while the pushed record holds 823, so an undo brings back 823 and
    // the redo that follows brings back 300.
    api->MAPI_setIndParam(39, 0, 0, 300, 0x1FFF, IMemAPI::ePostNone);
    ASSERT_EQ(api->MAPI_pushUndoObject(faderRecord(823)), kOk);
    // The memory API tells the host through the companion's signal.
    ASSERT_TRUE(waitUntil([&] { return undo->isEnabled(); }));
    EXPECT_FALSE(redo->isEnabled());

    // Unlike the push, a triggered undo leaves both actions already updated when trigger returns,
    // so they are checked straight away without waiting.
    undo->trigger();
    EXPECT_EQ(api->MAPI_getIndParam(39, 0, 0, false, nullptr), 823);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());

    redo->trigger();
    EXPECT_EQ(api->MAPI_getIndParam(39, 0, 0, false, nullptr), 300);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // Opening the menu asks again.
    api->MAPI_flushUndoBuffers();
    // After the flush nothing is awaited; emitting aboutToShow makes the window ask the memory API
    // again, and only that turns undo off.
    emit window->editMenu()->aboutToShow();
    EXPECT_FALSE(undo->isEnabled());
    session.shutdown();
}

TEST_F(HostSessionEditMenu, TheLinkStateFollowsTheCompanionAtOnce)
{
    HostOptions options;
    options.console = HostOptions::Console::Test;
    HostSession session(options);
    session.start();
    ASSERT_TRUE(session.hasMemApi());
    MemApiHost* host = session.memApiHost();
    unsigned int reported = host->onlineWord();
    QObject::connect(host, &MemApiHost::onlineWordChanged, [&](unsigned int word) { reported = word; });
    EXPECT_EQ(reported & 2u, 0u);
    // Delivered on the GUI thread here, so the companion's signal comes
    // inside the call, before any service tick.
    host->deliverMIDI(QByteArray::fromHex("f07d102a0b7ff7"));
    // The word 3 has both bit 1 and bit 2 set: the link is enabled and the console has answered.
    EXPECT_EQ(reported, 3u);
    EXPECT_EQ(session.mainWindow()->linkState(), LinkState::Online);
    session.shutdown();
}

} // namespace
