// The main window opens within the available area of its screen, frame
// included, at any scale: on a screen smaller than the size the host starts
// with it is made smaller, and one reaching out of the area is moved in.
// The host's window is checked on the test's screen (the offscreen screen,
// narrower than that size), and again on a 1600 x 1000 screen at scale 2
// (ctest host_main_window_at_scale_2). A window manager that frames the
// window only after it was shown has its frame kept within the area too.
#include "host/linkstateindicator.h"
#include "host/mainwindow.h"
#include "tests/host/testconsolehost.h"

#include <QCoreApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class MainWindowPlacement : public testing::Test {
protected:
    void TearDown() override { host.stop(); }

    TestConsoleHost host;
};

TEST_F(MainWindowPlacement, TheHostsMainWindowOpensWithinTheAvailableArea)
{
    ASSERT_NO_FATAL_FAILURE(host.startOffline());
    MainWindow* window = host.session()->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect area = window->screen()->availableGeometry();
    SCOPED_TRACE("available " + text(area) + " at scale " + qgetenv("QT_SCALE_FACTOR").toStdString());
    EXPECT_TRUE(area.contains(window->frameGeometry())) << text(window->frameGeometry());
    // The link state in the corner of the menu bar shows.
    const LinkStateIndicator* indicator = window->linkIndicator();
    const QRect shown(indicator->mapToGlobal(QPoint()), indicator->size());
    EXPECT_TRUE(area.contains(shown)) << text(shown);
}

TEST(MainWindowPlacementTable, AWantedGeometryIsKeptWithinTheArea)
{
    // A frame with a title bar; a 1600 x 1000 screen at scale 1 and 2, and
    // the screen to its right with a panel along its top.
    const QMargins frame(2, 22, 2, 2);
    const QRect scale1(0, 0, 1600, 1000);
    const QRect scale2(0, 0, 800, 500);
    const QRect right(1600, 40, 1600, 960);
    const struct {
        const char* what;
        QRect wanted;
        QRect area;
        QRect kept;
    } cases[] = {
        {"the first size at scale 1", {0, 0, 1024, 720}, scale1, {2, 22, 1024, 720}},
        {"the first size at scale 2", {0, 0, 1024, 720}, scale2, {2, 22, 796, 476}},
        {"inside", {100, 100, 800, 600}, scale1, {100, 100, 800, 600}},
        {"out to the right and below", {1200, 800, 800, 600}, scale1, {798, 398, 800, 600}},
        {"out to the left and above", {-300, -50, 800, 600}, scale1, {2, 22, 800, 600}},
        {"larger, at scale 2", {-100, -100, 2000, 1200}, scale2, {2, 22, 796, 476}},
        {"larger, placed to the right", {400, 300, 1024, 720}, scale2, {2, 22, 796, 476}},
        {"on the right-hand screen, inside", {1700, 100, 1024, 720}, right, {1700, 100, 1024, 720}},
        {"on the right-hand screen, under the panel", {1700, 0, 1024, 720}, right, {1700, 62, 1024, 720}},
        {"on the left-hand screen, for the right-hand one", {100, 100, 1024, 720}, right, {1602, 100, 1024, 720}},
        {"no room", {10, 10, 1024, 720}, {0, 0, 4, 24}, {10, 10, 1024, 720}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(MainWindow::keptOnScreen(c.wanted, frame, c.area)), text(c.kept)) << c.what;
}

// A window manager that frames the window after the showing and before the
// window is on the screen, as one that reparents its windows does: the frame
// has no margins at the showing, and has them once the window is exposed.
class FramedOnceShown : public MainWindow {
public:
    explicit FramedOnceShown(const QMargins& frame)
        : m_frame(frame)
    {
    }

    QRect outer() const { return geometry().marginsAdded(m_frame); }

protected:
    void showEvent(QShowEvent* event) override
    {
        MainWindow::showEvent(event);
        m_framed = true;
    }
    QMargins windowFrameMargins() const override { return m_framed ? m_frame : QMargins(); }

private:
    QMargins m_frame;
    bool m_framed = false;
};

// A frame with a title bar; the test's screen may be narrower than the
// window's first size, or both narrower and lower.
const QMargins laterFrame(2, 20, 2, 6);

TEST(MainWindowPlacementFramedLater, TheFrameIsKeptWithinTheAreaOnceKnown)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    SCOPED_TRACE("available " + text(area) + " at scale " + qgetenv("QT_SCALE_FACTOR").toStdString());
    const QPoint corner = area.topLeft() + QPoint(laterFrame.left(), laterFrame.top());
    const QSize small(400, 300);
    const QPoint inside = area.topLeft() + QPoint(100, 100);
    const QPoint lowerRight = area.bottomRight() - QPoint(small.width() - 1, small.height() - 1);
    const struct {
        const char* what;
        QRect wanted; // none: the first size, where the window system puts it
        QRect kept;
    } cases[] = {
        {"the first size, as large as the area leaves inside the frame", {},
         {corner, QSize(1024, 720).boundedTo(area.marginsRemoved(laterFrame).size())}},
        {"the title bar above the top edge", {area.topLeft(), small}, {corner, small}},
        {"the frame out to the right and below", {lowerRight, small},
         {lowerRight - QPoint(laterFrame.right(), laterFrame.bottom()), small}},
        {"a window that fits stays", {inside, small}, {inside, small}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FramedOnceShown window(laterFrame);
        if (!c.wanted.isNull())
            window.setGeometry(c.wanted);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        EXPECT_EQ(text(window.geometry()), text(c.kept));
        EXPECT_TRUE(area.contains(window.outer())) << text(window.outer());
    }
}

TEST(MainWindowPlacementFramedLater, AWindowTheUserMovedIsLeftWhereItIs)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    FramedOnceShown window(laterFrame);
    window.setGeometry(QRect(area.topLeft() + QPoint(100, 100), QSize(400, 300)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Dragged partly out of the area, then hidden and shown again.
    const QRect moved(area.bottomRight() - QPoint(100, 100), QSize(400, 300));
    window.setGeometry(moved);
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    EXPECT_EQ(text(window.geometry()), text(moved));
}

} // namespace
