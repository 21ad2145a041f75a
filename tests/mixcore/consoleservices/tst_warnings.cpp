// The console's warnings in the host's status bar and as a message box.
#include "tests/mixcore/consoleservices/servicesfixture.h"

#include "mixcore/link/warningstatus.h"

#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include <thread>

namespace {

// Reads the main window's status bar; shownText is empty while the bar is hidden, so a hidden bar
// and an empty text can be told apart.
class WarningsTest : public ServicesTest {
protected:
    QStatusBar* bar() const { return window->statusBar(); }
    bool barShown() const { return !bar()->isHidden(); }
    QString shownText() const { return barShown() ? bar()->currentMessage() : QString(); }
    WarningStatus* queue() const { return api->warningStatus(); }
};

TEST_F(WarningsTest, LevelsShowInTheStatusBarInTheirColours)
{
    struct Case {
        int level;
        QColor foreground;
    };
    const QColor white(255, 255, 255);
    const QColor red(247, 8, 33);
    // Each case is more important than the one before, so it shows at once.
    const Case cases[] = {{0, white}, {2, white}, {3, red}, {9, red}};
    for (const Case& c : cases) {
        const QByteArray text = "level " + QByteArray::number(c.level);
        // The arguments are the warning's number, its level, its display time and its text; the
        // key is built from the level first and the number second.
        read(warningMessage(1, c.level, 5, text));
        ASSERT_TRUE(barShown()) << c.level;
        EXPECT_EQ(shownText(), QString::fromLatin1(text));
        // Levels up to 2 show white and levels from 3 up show red, always on black.
        EXPECT_EQ(bar()->palette().color(QPalette::WindowText), c.foreground) << c.level;
        EXPECT_EQ(bar()->palette().color(QPalette::Window), QColor(0, 0, 0)) << c.level;
        EXPECT_EQ(bar()->font().pointSize(), 18);
        EXPECT_EQ(queue()->currentKey(), WarningStatus::keyOf(c.level, 1));
    }
}

TEST_F(WarningsTest, TheBarHidesWhenTheTimeIsUpAndTheNextDueWarningFollows)
{
    // A display time of 1 keeps this warning due for about a second.
    read(warningMessage(1, 2, 1, "first"));
    ASSERT_EQ(shownText(), QStringLiteral("first"));
    // A higher level replaces the shown one at once.
    read(warningMessage(3, 7, 1, "urgent"));
    EXPECT_EQ(shownText(), QStringLiteral("urgent"));
    // Two of one level wait behind it; the higher number goes first.
    read(warningMessage(2, 4, 20, "four-two"));
    // Level 4 is below 7, so both wait; between them the higher number, 9, is shown first.
    read(warningMessage(9, 4, 20, "four-nine"));
    EXPECT_EQ(shownText(), QStringLiteral("urgent"));
    // The urgent warning stays until its second is up, so the test waits for the change.
    ASSERT_TRUE(waitUntil([&] { return shownText() != QStringLiteral("urgent"); }));
    EXPECT_EQ(shownText(), QStringLiteral("four-nine"));
    EXPECT_EQ(queue()->currentKey(), WarningStatus::keyOf(4, 9));
    // "first" was due for a second only: gone by now or shortly.
    ASSERT_TRUE(waitUntil([&] { return !queue()->queuedKeys().contains(WarningStatus::keyOf(2, 1)); }));
    EXPECT_TRUE(queue()->queuedKeys().contains(WarningStatus::keyOf(4, 2)));
}

TEST_F(WarningsTest, TheLastWarningEndingHidesTheBar)
{
    read(warningMessage(4, 5, 1, "short"));
    ASSERT_TRUE(barShown());
    ASSERT_TRUE(waitUntil([&] { return !barShown(); }));
    // A current key of 0 means that nothing is shown.
    EXPECT_EQ(queue()->currentKey(), 0u);
    EXPECT_TRUE(queue()->queuedKeys().isEmpty());
}

TEST_F(WarningsTest, ADisplayTimeOfZeroIsNeverShown)
{
    read(warningMessage(1, 5, 0, "never"));
    EXPECT_FALSE(barShown());
    // A display time of zero is not even queued.
    EXPECT_TRUE(queue()->queuedKeys().isEmpty());
    // Also not behind a shown warning.
    read(warningMessage(2, 1, 5, "shown"));
    read(warningMessage(3, 0, 0, "never either"));
    EXPECT_EQ(shownText(), QStringLiteral("shown"));
    // After the queue is cleaned up, the zero-time warning is absent even though it arrived behind
    // a shown one.
    queue()->cleanUpMessageMap();
    EXPECT_FALSE(queue()->queuedKeys().contains(WarningStatus::keyOf(0, 3)));
}

TEST_F(WarningsTest, LongTextsAreCutAndAnEmptyOneShowsAQuestionMark)
{
    const QByteArray longText(300, 'x');
    read(warningMessage(1, 3, 5, longText));
    // 300 characters are cut to the first 255.
    EXPECT_EQ(shownText(), QString(255, QLatin1Char('x')));
    read(warningMessage(2, 3, 5, QByteArray()));
    EXPECT_EQ(shownText(), QStringLiteral("?"));
}

TEST_F(WarningsTest, TheSameLevelAndNumberReplacesTheShownText)
{
    read(warningMessage(5, 3, 5, "old text"));
    read(warningMessage(5, 3, 5, "new text"));
    EXPECT_EQ(shownText(), QStringLiteral("new text"));
    // The same level and number share one key, so the queue holds a single entry carrying the
    // newer text.
    EXPECT_EQ(queue()->queuedKeys(), QList<unsigned int> {WarningStatus::keyOf(3, 5)});
}

TEST_F(WarningsTest, LevelTenOpensAMessageBoxAndLeavesTheStatusBarAlone)
{
    window->show();
    QString title;
    QString text;
    // The box runs its own loop: a timer reads and closes it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->close();
        }
    });
    // The box blocks in its own loop, so a 10 ms timer finds it as the active modal widget, reads
    // its title and text, and closes it.
    closer.start(10);
    read(warningMessage(7, 10, 5, "Scene memory full"));
    // Level ten goes only to the box, never to the bar or the queue.
    EXPECT_FALSE(barShown());
    ASSERT_TRUE(waitUntil([&] { return !title.isEmpty(); }));
    EXPECT_EQ(title, QStringLiteral("message from RX8CV2"));
    EXPECT_EQ(text, QStringLiteral("Scene memory full"));
    EXPECT_FALSE(barShown());
    EXPECT_TRUE(queue()->queuedKeys().isEmpty());
    // Levels above ten are dropped.
    read(warningMessage(8, 11, 5, "dropped"));
    EXPECT_FALSE(barShown());
    EXPECT_TRUE(queue()->queuedKeys().isEmpty());
}

TEST_F(WarningsTest, MalformedWarningsChangeNothing)
{
    const QByteArray cases[] = {
        // the stated length is one more than the text
        hexMessage("F07D102A0B30000105020004414243F7"),
        // the stated length is one less
        hexMessage("F07D102A0B30000105020002414243F7"),
        // fields cut short
        hexMessage("F07D102A0B30000105F7"),
        hexMessage("F07D102A0B30F7"),
        // a request is no warning
        hexMessage("F07D302A0B30F7"),
    };
    for (const QByteArray& m : cases)
        read(m);
    // Delivering posted calls makes sure that any display the messages might have caused has
    // already run before the check.
    deliverPosted();
    EXPECT_FALSE(barShown());
    EXPECT_TRUE(queue()->queuedKeys().isEmpty());
    // The same warning well formed is shown.
    read(hexMessage("F07D102A0B30000105020003414243F7"));
    EXPECT_EQ(shownText(), QStringLiteral("ABC"));
    EXPECT_EQ(queue()->currentKey(), WarningStatus::keyOf(5, 1));
}

TEST_F(WarningsTest, WarningsFromTheMidiThreadShowOnTheGuiThread)
{
    std::thread midi([&] { read(warningMessage(3, 6, 5, "from the console")); });
    midi.join();
    // The warning reaches the bar through the GUI thread after the reading thread has ended, so
    // the test waits.
    ASSERT_TRUE(waitUntil([&] { return barShown(); }));
    EXPECT_EQ(shownText(), QStringLiteral("from the console"));
}

TEST_F(WarningsTest, WithoutAMainWindowWarningsWaitUnshown)
{
    QMdiArea loose;
    // A workspace outside the main window leaves no status bar to use, so the warning is queued
    // but not shown.
    api->MAPI_setWorkspace(&loose);
    read(warningMessage(3, 6, 5, "nowhere to show"));
    EXPECT_FALSE(barShown());
    EXPECT_EQ(queue()->queuedKeys(), QList<unsigned int> {WarningStatus::keyOf(6, 3)});
    // The main window's workspace is put back before the test ends.
    api->MAPI_setWorkspace(window->workspace());
}

TEST_F(WarningsTest, TheUserInterfaceEventAsksForWarningsOnlyWithAMainWindow)
{
    goOnline();
    const QByteArray request = hexMessage("F07D302A0B30F7");
    // The user-interface event posts the warning request, which goes out once after delivery.
    api->MAPI_uiEvent(0);
    deliverPosted();
    EXPECT_EQ(sent().count(request), 1);

    proxy.clear();
    QMdiArea loose;
    api->MAPI_setWorkspace(&loose);
    api->MAPI_uiEvent(0);
    deliverPosted();
    EXPECT_EQ(sent().count(request), 0);
    // Without a main window, asking for warnings directly still returns kOk but sends nothing.
    EXPECT_EQ(api->requestWarningMessage(), kOk);
    EXPECT_TRUE(sent().isEmpty());
    api->MAPI_setWorkspace(window->workspace());
}

} // namespace
