// Mouse and keyboard input on a bound grid, and repaints after changes made
// on the console.

#include "gridsession.h"

#include "mixwidgets/grid/cgrid.h"

#include <QEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Counts the paint events of one widget, and those that showed a given cell
// set.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(CGrid* g) : m_grid(g) { g->installEventFilter(this); }
    int count = 0;
    // The cell (column, row) to look at while painting; paints that showed
    // it set are counted apart.
    QPoint watched {-1, -1};
    int showingSet = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++count;
            if (watched.x() >= 0 && m_grid->valueAt(watched.y(), watched.x()) == 1)
                ++showingSet;
        }
        return false;
    }

private:
    CGrid* m_grid;
};

// Runs the events until a timer of the grid's gathering delay, started now,
// has run: every gathering started before it has ended by then.
void passAutoUpdateDelay(QObject* context)
{
    bool ran = false;
    QTimer::singleShot(CGrid::kAutoUpdateDelayMs, context, [&ran] { ran = true; });
    ASSERT_TRUE(TestWait::waitUntil([&ran] { return ran; }));
    QCoreApplication::sendPostedEvents();
}

// The binding's own refreshes are done: the window is on screen, the worker
// has been through what it marked, a repaint the binding gathered has been
// asked for, and all of it is painted now.
void settle(IMemAPI* api, CGrid* g)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g->window()));
    ASSERT_TRUE(TestWait::waitForWorkerScan(api->MAPI_memApiTaskObject(nullptr)));
    passAutoUpdateDelay(g);
    g->repaint();
}

TEST_F(GridOnConsole, OnlyALeftClickOnOneEnabledCellToggles)
{
    const struct {
        const char* name;
        QPoint press;   // (column, row)
        QPoint release;
        Qt::MouseButton button;
        int word; // channel 4's word afterwards, from 0
    } cases[] = {
        {"left click", {4, 2}, {4, 2}, Qt::LeftButton, 0b100},
        {"released on another cell", {4, 2}, {4, 3}, Qt::LeftButton, 0},
        {"released on another channel", {4, 2}, {5, 2}, Qt::LeftButton, 0},
        {"right click", {4, 2}, {4, 2}, Qt::RightButton, 0},
        {"disabled cell", {4, 6}, {4, 6}, Qt::LeftButton, 0},
    };
    for (const auto& c : cases) {
        window = std::make_unique<QWidget>();
        CGrid* g = makeGrid(QStringLiteral("FEkInputMute/kMuteAssign"), 8, 16,
                            [](CGrid& grid) { grid.setDisabledRects(QStringLiteral("(0,6,16,1)")); });
        write(kInputMute, kMuteAssign, 4, 0);
        write(kInputMute, kMuteAssign, 5, 0);
        QSignalSpy updated(g, &CGrid::patchUpdated);
        QTest::mousePress(g, c.button, {}, centre(*g, c.press.x(), c.press.y()));
        QTest::mouseRelease(g, c.button, {}, centre(*g, c.release.x(), c.release.y()));
        EXPECT_EQ(read(kInputMute, kMuteAssign, 4), c.word) << c.name;
        EXPECT_EQ(read(kInputMute, kMuteAssign, 5), 0) << c.name;
        EXPECT_EQ(updated.count(), c.word ? 1 : 0) << c.name;
    }
}

TEST_F(GridOnConsole, AReleaseWithoutItsPressTogglesNothing)
{
    CGrid* g = makeMuteGrid();
    write(kInputMute, kMuteAssign, 0, 0);
    QTest::mouseClick(g, Qt::LeftButton, {}, centre(*g, 0, 0));
    EXPECT_EQ(read(kInputMute, kMuteAssign, 0), 1);
    QTest::mouseRelease(g, Qt::LeftButton, {}, centre(*g, 0, 0)); // a second release alone
    EXPECT_EQ(read(kInputMute, kMuteAssign, 0), 1);
}

TEST_F(GridOnConsole, KeysMoveTheCursorAndToggleItsCell)
{
    CGrid* g = makeMuteGrid();
    write(kInputMute, kMuteAssign, 2, 0);
    QSignalSpy kb(g, &CGrid::kbCursorMoved);
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
        QTest::keyClick(g, k);
    ASSERT_EQ(kb.count(), 3);
    EXPECT_EQ(kb.last().at(0).toInt(), 2);
    EXPECT_EQ(kb.last().at(1).toInt(), 1);
    const struct {
        Qt::Key key;
        int word;
    } toggles[] = {{Qt::Key_Space, 0b10}, {Qt::Key_Return, 0}, {Qt::Key_Enter, 0b10}};
    for (const auto& t : toggles) {
        QTest::keyClick(g, t.key);
        EXPECT_EQ(read(kInputMute, kMuteAssign, 2), t.word) << t.key;
    }
}

TEST_F(GridOnConsole, TheMouseMovesTheCursorAndLeavingHidesIt)
{
    CGrid* g = makeMuteGrid();
    QSignalSpy moved(g, &CGrid::cursorMoved);
    QSignalSpy off(g, &CGrid::cursorOff);
    QTest::mouseMove(g, centre(*g, 6, 3));
    ASSERT_TRUE(TestWait::waitUntil([&] { return moved.count() > 0; }));
    EXPECT_EQ(g->cursorCell(), QPoint(6, 3));
    EXPECT_EQ(moved.last().at(0).toInt(), 6);
    EXPECT_EQ(moved.last().at(1).toInt(), 3);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(g, &leave);
    EXPECT_FALSE(g->isCursorVisible());
    EXPECT_EQ(off.count(), 1);
}

TEST_F(GridOnConsole, AConsoleChangeRepaintsWithinOneRefresh)
{
    const struct {
        const char* name;
        bool autoUpdates;
        short channel; // changed on the console
    } cases[] = {
        {"the grid's own channel", false, 0},
        {"another channel with change notifiers", true, 9},
    };
    for (const auto& c : cases) {
        window = std::make_unique<QWidget>();
        write(kInputMute, kMuteAssign, c.channel, 0);
        CGrid* g = makeGrid(QStringLiteral("FEkInputMute/kMuteAssign"), 8, 16,
                            [&](CGrid& grid) { grid.setAutoUpdates(c.autoUpdates); });
        PaintCounter paints(g);
        ASSERT_TRUE(TestWait::waitUntil([&] { return paints.count > 0; })) << c.name;
        settle(api, g);
        ASSERT_EQ(g->valueAt(3, c.channel), 0);
        // Only a paint after the change can show the cell set.
        paints.watched = QPoint(c.channel, 3);
        ASSERT_TRUE(s_session->console().changeOnConsole(kInputMute, kMuteAssign, c.channel, 0b1000)) << c.name;
        EXPECT_TRUE(TestWait::waitUntil([&] { return paints.showingSet > 0; }))
            << c.name << ": no repaint after the console's change";
        EXPECT_EQ(g->valueAt(3, c.channel), 1) << c.name;
    }
}

TEST_F(GridOnConsole, ChangeNotifiersCoalesceIntoOneRepaint)
{
    CGrid* g = makeGrid(QStringLiteral("FEkInputMute/kMuteAssign"), 8, 16,
                        [](CGrid& grid) { grid.setAutoUpdates(true); });
    PaintCounter paints(g);
    settle(api, g);
    const int before = paints.count;
    for (int i = 0; i < 5; ++i)
        g->onAutoUpdate();
    // Every repaint the five asked for has been asked of the toolkit once
    // the gathering delay has passed; then it paints.
    passAutoUpdateDelay(g);
    ASSERT_TRUE(TestWait::waitUntil([&] { return paints.count > before; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, before + 1);
}

} // namespace
