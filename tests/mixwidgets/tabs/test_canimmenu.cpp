/*
 * Tests for a widget that animates between a closed and an open picture by sliding the move
 * picture down over the closed one. The tests call the animProc slot by hand instead of waiting
 * for the timer, except in the last test. Each step moves the position two rows, and a run stops
 * once the position passes the closed picture's height. startAnimation opens from closed and
 * closes from open, and stateChanged reports the start and the end of each run. showMenu(true)
 * comes at the end of an opening and showMenu(false) at the start of a closing, while setOpen
 * jumps straight to either end.
 */
#include "mixwidgets/tabs/canimmenu.h"
#include "tests/common/waituntil.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns a picture of the given size filled with one colour.
QPixmap solid(int w, int h, const QColor& colour)
{
    QPixmap pixmap(w, h);
    pixmap.fill(colour);
    return pixmap;
}

// The move picture: its upper half yellow, its lower half green.
QPixmap twoBands(int w, int h)
{
    // The lower band starts at h / 2 and is h - h / 2 rows high, so an odd height is covered too.
    QPixmap pixmap(w, h);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, w, h / 2, Qt::yellow);
    painter.fillRect(0, h / 2, w, h - h / 2, Qt::green);
    return pixmap;
}

// Fixture that gives each test 40x100 pictures: red when closed, yellow over green while moving,
// and blue when open.
class AnimMenuTest : public ::testing::Test {
protected:
    // The name "menu" is passed to the constructor, but the first test shows that a given name
    // does not become the object name.
    CAnimMenu menu {nullptr, "menu"};
    // The spies are members, so they record every signal from construction on, including any sent
    // while SetUp sets the pictures.
    QSignalSpy states {&menu, SIGNAL(stateChanged(AnimWindowStatus))};
    QSignalSpy shows {&menu, SIGNAL(showMenu(bool))};

    void SetUp() override
    {
        menu.setCloseImage(solid(40, 100, Qt::red));
        menu.setMoveImage(twoBands(40, 100));
        menu.setOpenImage(solid(40, 100, Qt::blue));
    }
    // Runs animation steps by hand until the timer stops; answers how many.
    int runSteps(int limit = 1000)
    {
        int steps = 0;
        while (menu.isAnimating() && steps < limit) {
            QMetaObject::invokeMethod(&menu, "animProc");
            ++steps;
        }
        return steps;
    }
    // Unlike runSteps, this calls animProc even when the timer is stopped, which lets a test check
    // that such a call does nothing.
    void step(int n)
    {
        for (int i = 0; i < n; ++i)
            QMetaObject::invokeMethod(&menu, "animProc");
    }
    QList<int> stateList() const
    {
        QList<int> list;
        for (const QList<QVariant>& args : states)
            list << args.at(0).toInt();
        return list;
    }
    // Renders the widget and reads the pixel at column 20 of row y.
    QColor shownAt(int y) { return menu.grab().toImage().pixelColor(20, y); }
};

} // namespace

TEST(AnimMenu, StartsClosedWithoutANameAndTakesThePictureSizes)
{
    CAnimMenu menu(nullptr, "given");
    EXPECT_TRUE(menu.objectName().isEmpty());
    EXPECT_EQ(menu.animStatus(), CAnimMenu::AnimClosed);
    EXPECT_EQ(menu.position(), 0);
    EXPECT_FALSE(menu.isAnimating());
    EXPECT_TRUE(menu.testAttribute(Qt::WA_OpaquePaintEvent));

    const QSize before = menu.size();
    // Each non-null picture that is set fixes the widget to that picture's size. The last one
    // wins, and the minimum and maximum sizes stay equal.
    menu.setProperty("closeImage", QPixmap()); // a null picture fixes nothing
    EXPECT_EQ(menu.size(), before);
    menu.setProperty("closeImage", solid(40, 100, Qt::red));
    EXPECT_EQ(menu.size(), QSize(40, 100));
    menu.setProperty("moveImage", solid(30, 80, Qt::green));
    EXPECT_EQ(menu.size(), QSize(30, 80));
    menu.setProperty("openImage", solid(50, 120, Qt::blue));
    EXPECT_EQ(menu.size(), QSize(50, 120));
    EXPECT_EQ(menu.minimumSize(), menu.maximumSize());

    // Each slot and signal is looked up by its full signature, which the by-name calls and the
    // SIGNAL-based spies depend on.
    for (const char* slot : {"setCloseImage(QPixmap)", "setMoveImage(QPixmap)", "setOpenImage(QPixmap)",
                             "startAnimation()", "setOpen(bool)", "animProc()"})
        EXPECT_GE(menu.metaObject()->indexOfSlot(slot), 0) << slot;
    EXPECT_GE(menu.metaObject()->indexOfSignal("stateChanged(AnimWindowStatus)"), 0);
    EXPECT_GE(menu.metaObject()->indexOfSignal("showMenu(bool)"), 0);
}

TEST_F(AnimMenuTest, OpeningAHundredRowFrameTakesFiftyOneStepsAndClosingAsMany)
{
    menu.startAnimation();
    EXPECT_TRUE(menu.isAnimating());
    EXPECT_EQ(menu.animStatus(), CAnimMenu::AnimOpening);
    EXPECT_TRUE(shows.isEmpty()); // opening announces the menu only at the end
    // From 0, two rows per step reach 100 after 50 steps. The 51st step takes the position to 102,
    // past the height of 100, and the run ends there.
    EXPECT_EQ(runSteps(), 51);
    EXPECT_EQ(menu.position(), 102); // not clamped
    EXPECT_EQ(menu.animStatus(), CAnimMenu::AnimOpen);
    EXPECT_EQ(stateList(), QList<int>({CAnimMenu::AnimOpening, CAnimMenu::AnimOpen}));
    ASSERT_EQ(shows.size(), 1);
    EXPECT_TRUE(shows.at(0).at(0).toBool());
    // A step with the timer stopped does nothing.
    step(1);
    EXPECT_EQ(menu.position(), 102);

    // Closing announces the hiding at its start.
    states.clear();
    shows.clear();
    menu.startAnimation();
    EXPECT_EQ(menu.animStatus(), CAnimMenu::AnimClosing);
    ASSERT_EQ(shows.size(), 1);
    EXPECT_FALSE(shows.at(0).at(0).toBool());
    // Closing steps back down by two rows from 102, which reaches 0 after 51 steps. Only the
    // hiding signal sent at the start is seen.
    EXPECT_EQ(runSteps(), 51);
    EXPECT_EQ(menu.position(), 0);
    EXPECT_EQ(menu.animStatus(), CAnimMenu::AnimClosed);
    EXPECT_EQ(stateList(), QList<int>({CAnimMenu::AnimClosing, CAnimMenu::AnimClosed}));
    EXPECT_EQ(shows.size(), 1);
}

TEST_F(AnimMenuTest, StartingAgainOnTheWayKeepsTheDirection)
{
    menu.startAnimation();
    step(3);
    // Three steps of two rows each give 6.
    EXPECT_EQ(menu.position(), 6);
    states.clear();
    // A second start while opening keeps opening and sends no new state; the next step goes on
    // from 6 to 8.
    menu.startAnimation();
    EXPECT_EQ(menu.animStatus(), CAnimMenu::AnimOpening);
    EXPECT_TRUE(states.isEmpty());
    step(1);
    EXPECT_EQ(menu.position(), 8);
    EXPECT_TRUE(shows.isEmpty());
}

TEST_F(AnimMenuTest, SetOpenJumpsWithoutAnimation)
{
    // setOpen sends both the state and the showMenu signal at once for each jump.
    menu.setOpen(true);
    EXPECT_EQ(menu.animStatus(), CAnimMenu::AnimOpen);
    EXPECT_EQ(menu.position(), 100); // the closed picture's height
    EXPECT_FALSE(menu.isAnimating());
    menu.setOpen(false);
    EXPECT_EQ(menu.animStatus(), CAnimMenu::AnimClosed);
    EXPECT_EQ(menu.position(), 0);
    EXPECT_EQ(stateList(), QList<int>({CAnimMenu::AnimOpen, CAnimMenu::AnimClosed}));
    ASSERT_EQ(shows.size(), 2);
    EXPECT_TRUE(shows.at(0).at(0).toBool());
    EXPECT_FALSE(shows.at(1).at(0).toBool());
}

TEST_F(AnimMenuTest, PaintsTheSlidingPictureOverTheClosedOne)
{
    EXPECT_EQ(shownAt(50), QColor(Qt::red)); // closed
    menu.startAnimation();
    // At position 30, the move picture's rows 70 to 99, all green, cover rows 0 to 29, and the
    // closed picture shows below them.
    step(15); // position 30: the lowest 30 rows of the move picture on top
    EXPECT_EQ(shownAt(0), QColor(Qt::green));
    EXPECT_EQ(shownAt(29), QColor(Qt::green));
    EXPECT_EQ(shownAt(30), QColor(Qt::red));
    EXPECT_EQ(shownAt(99), QColor(Qt::red));
    // At position 70, the move picture's rows 30 to 99 are shown: yellow rows 30 to 49 appear at 0
    // to 19, and green from 20 on.
    step(20); // position 70: rows 30 to 99 of the move picture
    EXPECT_EQ(shownAt(0), QColor(Qt::yellow));
    EXPECT_EQ(shownAt(19), QColor(Qt::yellow));
    EXPECT_EQ(shownAt(20), QColor(Qt::green));
    EXPECT_EQ(shownAt(69), QColor(Qt::green));
    EXPECT_EQ(shownAt(70), QColor(Qt::red));
    runSteps();
    EXPECT_EQ(shownAt(50), QColor(Qt::blue)); // open
    menu.setOpen(false);
    EXPECT_EQ(shownAt(50), QColor(Qt::red));
}

TEST(AnimMenuTiming, TheTimerRunsTheAnimationToItsEnd)
{
    CAnimMenu menu;
    // With a height of 20, the run ends at 22 after 11 steps, this time driven by the timer.
    menu.setCloseImage(solid(10, 20, Qt::red)); // 11 steps of 20 ms
    QSignalSpy shows(&menu, SIGNAL(showMenu(bool)));
    menu.startAnimation();
    // Waits for the showMenu(true) that ends the opening, up to the test deadline.
    ASSERT_TRUE(shows.wait(TestWait::kDeadlineMs));
    EXPECT_TRUE(shows.last().at(0).toBool());
    EXPECT_EQ(menu.animStatus(), CAnimMenu::AnimOpen);
    EXPECT_EQ(menu.position(), 22);
    EXPECT_FALSE(menu.isAnimating());

    menu.startAnimation();
    // This spy is created after startAnimation has already sent AnimClosing, so the first state it
    // records is the closing's end, AnimClosed.
    QSignalSpy states(&menu, SIGNAL(stateChanged(AnimWindowStatus)));
    ASSERT_TRUE(states.wait(TestWait::kDeadlineMs));
    EXPECT_EQ(states.last().at(0).toInt(), int(CAnimMenu::AnimClosed));
    EXPECT_EQ(menu.position(), 0);
}
