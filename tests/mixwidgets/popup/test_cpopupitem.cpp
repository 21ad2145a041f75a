// The choice grid a pop-up opens: choosing with the mouse and the keyboard,
// closing, and where the grid is placed.

#include "mixwidgets/popup/cpopupitem.h"
#include "mixwidgets/popup/cpopuplabel.h"
#include "tests/mixwidgets/popup/popuptestapi.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// Fixture over PopupFixture whose helpers open the grid the way a user does, flush the grid's
// deferred deletion, and send keys straight to the grid.
class PopupGridTest : public PopupFixture {
protected:
    // Opens the grid as a press on the button does.
    CPopupItem* open()
    {
        // The grid opens on the press alone, so no release is sent here. The return is whatever
        // grid the button holds afterwards, and every test checks it with ASSERT before using it.
        QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(5, 5));
        return popup->PopupItem();
    }
    // Lets deferred deletions run.
    static void settle()
    {
        // Deferred deletions are sent explicitly before the general processing, so a closed grid
        // is already gone when settle returns, as the QPointer checks after each call expect.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // keyClick delivers the press and the release to the grid widget itself, so the grid's own key
    // handling runs whichever widget has focus.
    static void key(CPopupItem* grid, Qt::Key k) { QTest::keyClick(grid, k); }
};

} // namespace

// Checks a full mouse choice: the bound value 0 opens with cell 0 Selected, and clicking cell 1
// writes 1, shows "B", closes with a choice and deletes the grid.
TEST_F(PopupGridTest, ClickOnANameWritesClosesAndTellsTheButton)
{
    popup->setLabels(QStringLiteral("A;B;C"));
    bind(0);
    // The spies are connected before open() so that the aboutToShow sent by the opening press is
    // counted.
    QSignalSpy shown(popup, SIGNAL(aboutToShow()));
    QSignalSpy closed(popup, SIGNAL(closePopup(bool)));
    // A QPointer reads as null once the grid is deleted, which lets the test check the deletion
    // after settle() without touching freed memory.
    QPointer<CPopupItem> grid = open();
    ASSERT_TRUE(grid);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->selectedItem(), 0);
    EXPECT_EQ(grid->cell(0)->look(), CPopupLabel::Selected);
    // The grid opens under the button.
    EXPECT_EQ(grid->pos(), popup->mapToGlobal(QPoint(0, popup->height() - 1)));

    QTest::mouseClick(grid->cell(1), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(writtenValues(), std::vector<int>({1}));
    EXPECT_EQ(popup->text(), QStringLiteral("B"));
    ASSERT_EQ(closed.count(), 1);
    // true marks a close that made a choice; the Escape and cancel paths below expect false.
    EXPECT_TRUE(closed.at(0).at(0).toBool());
    EXPECT_FALSE(popup->isDown()) << "the grid's release ends the press";
    // Until the deferred deletion runs, the grid still exists; only after settle() are both the
    // QPointer and the button's PopupItem null.
    settle();
    EXPECT_FALSE(grid);
    EXPECT_EQ(popup->PopupItem(), nullptr);
}

// Both ways of closing without a choice report closePopup(false), write nothing and leave the
// selection at the bound value 2.
TEST_F(PopupGridTest, EscapeAndCancelCloseWithoutAChoice)
{
    popup->setLabels(QStringLiteral("A;B;C"));
    bind(2);
    QSignalSpy closed(popup, SIGNAL(closePopup(bool)));
    QPointer<CPopupItem> grid = open();
    ASSERT_TRUE(grid);
    key(grid, Qt::Key_Escape);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_FALSE(closed.at(0).at(0).toBool());
    settle();
    EXPECT_FALSE(grid) << "a grid closed by the toolkit goes as well";

    // A fresh grid is opened because the one closed by Escape has been deleted.
    grid = open();
    ASSERT_TRUE(grid);
    // cancel answers true only when it closed an open grid, so the second call returns false and
    // sends no further closePopup, which keeps the count at 2.
    EXPECT_TRUE(popup->cancel());
    EXPECT_FALSE(popup->cancel()) << "only one close";
    EXPECT_EQ(closed.count(), 2);
    settle();
    EXPECT_FALSE(grid);
    EXPECT_TRUE(api.writes.empty());
    EXPECT_EQ(popup->currentSelection(), 2);
}

TEST_F(PopupGridTest, KeyboardMovesThroughTheGridAndChooses)
{
    // Six names in three columns: rows 0 1 2 / 3 4 5.
    popup->setLabels(QStringLiteral("A;B;C;D;E;F"));
    popup->setColumnsCount(3);
    popup->setGrouping(false);
    bind(0);
    CPopupItem* grid = open();
    ASSERT_TRUE(grid);

    const struct {
        Qt::Key key;
        int highlighted;
    } steps[] = {
        {Qt::Key_Up, 5},    // above the top of column 0: the last row of the last column
        {Qt::Key_Down, 0},  // below the last row of the last column: row 0 of column 0
        {Qt::Key_Down, 3},
        {Qt::Key_Down, 1},  // next column
        {Qt::Key_Left, 0},
        {Qt::Key_Left, 5},  // from 0 to the last
        {Qt::Key_Right, 0}, // from the last to 0
        {Qt::Key_Right, 1},
        {Qt::Key_Up, 3},    // above row 0 of column 1: last row of column 0
    };
    // Each key must move the highlight to the expected cell and give that cell the Hover look.
    // With six names in three columns, Down from 3 leaves the bottom row and goes on to row 0 of
    // the next column, cell 1.
    for (const auto& s : steps) {
        key(grid, s.key);
        EXPECT_EQ(grid->highlightedItem(), s.highlighted) << s.key;
        EXPECT_EQ(grid->cell(s.highlighted)->look(), CPopupLabel::Hover);
    }
    // Moving the highlight never writes; only a commit key such as Return does.
    EXPECT_TRUE(api.writes.empty());
    QSignalSpy closed(popup, SIGNAL(closePopup(bool)));
    // Return commits the highlighted cell 3, the last one reached above, so the value 3 is written
    // and "D" is shown.
    key(grid, Qt::Key_Return);
    EXPECT_EQ(writtenValues(), std::vector<int>({3}));
    EXPECT_EQ(popup->text(), QStringLiteral("D"));
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed.at(0).at(0).toBool());
    settle();
}

TEST_F(PopupGridTest, EmptyCellsAreSkippedOnlyWithinTheRowCount)
{
    // 13 names in 12 columns: rows of 7 and 6; column 11 is empty.
    QStringList names;
    for (int i = 0; i < 13; ++i)
        names << QStringLiteral("N%1").arg(i);
    popup->setLabels(names.join(QLatin1Char(';')));
    bind(0);
    CPopupItem* grid = open();
    ASSERT_TRUE(grid);
    // grid() holds one entry per row, so 13 names in 12 columns must give two rows.
    ASSERT_EQ(grid->grid().size(), 2u);
    EXPECT_EQ(grid->nextDown(0), 7);
    EXPECT_EQ(grid->nextDown(12), 6) << "column 6 has no second row: on to row 0 of column 6";
    EXPECT_EQ(grid->nextUp(0), -1) << "two steps meet only the empty column 11";
    EXPECT_EQ(grid->nextUp(7), 0);
    // Cells of the second row sit below those of the first.
    EXPECT_GT(grid->cell(7)->y(), grid->cell(0)->y());
    EXPECT_EQ(grid->cell(7)->x(), grid->cell(0)->x());
    EXPECT_EQ(grid->cell(0)->size(), QSize(37, 16));
    // The grid is closed and flushed here so that it does not outlive the test's fixture.
    popup->cancel();
    settle();
}

TEST_F(PopupGridTest, NamesThatOccurTwiceChooseTheFirstButOpeningChangesNothing)
{
    popup->setLabels(QStringLiteral("X;Y;X"));
    bind(2);
    CPopupItem* grid = open();
    ASSERT_TRUE(grid);
    // Opening with the second "X" as the current value writes nothing.
    EXPECT_TRUE(api.writes.empty());
    EXPECT_EQ(grid->cell(2)->look(), CPopupLabel::Selected);
    EXPECT_EQ(popup->currentSelection(), 2);

    // Choosing it takes the first "X".
    QTest::mouseClick(grid->cell(2), Qt::LeftButton, {}, QPoint(3, 3));
    // Choosing the second "X" writes 0, because the chosen name resolves to its first position in
    // the list; the selection then follows to 0.
    EXPECT_EQ(writtenValues(), std::vector<int>({0}));
    EXPECT_EQ(popup->currentSelection(), 0);
    settle();
}

TEST_F(PopupGridTest, DisabledNamesCannotBeChosenAndTheMapIsClearedAtEachOpening)
{
    popup->setLabels(QStringLiteral("A;B;C"));
    bind(0);
    // Disables cell 0 before the grid exists; the check at the first opening expects this setting
    // to be forgotten.
    popup->setItemEnabled(0, false, 3, true);
    int openings = 0;
    // The handler runs at every opening, but only the first one disables cell 1. Because it runs
    // after the opening has cleared the map, that setting is still in effect once the grid is
    // shown.
    QObject::connect(popup, &CPopup::aboutToShow, popup, [&] {
        if (++openings == 1)
            popup->setItemEnabled(1, false, 1, false);
    });
    CPopupItem* grid = open();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->cell(0)->isEnabled()) << "set before the opening: forgotten";
    EXPECT_FALSE(grid->cell(1)->isEnabled());
    // Neither a click on the disabled cell 1 nor Space on it once highlighted chooses it: no write
    // is made and the grid stays open. The highlight can still land on the disabled cell.
    QTest::mouseClick(grid->cell(1), Qt::LeftButton, {}, QPoint(3, 3));
    key(grid, Qt::Key_Right);
    ASSERT_EQ(grid->highlightedItem(), 1);
    key(grid, Qt::Key_Space);
    EXPECT_TRUE(api.writes.empty());
    EXPECT_TRUE(grid->isVisible());
    popup->cancel();
    settle();

    // At the second opening the map is cleared again and the handler disables nothing, so cell 1
    // is enabled.
    grid = open();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->cell(1)->isEnabled());
    popup->cancel();
    settle();
}

TEST_F(PopupGridTest, ValueChangedWhileOpenMovesTheSelectedCell)
{
    popup->setLabels(QStringLiteral("A;B;C"));
    bind(0);
    CPopupItem* grid = open();
    ASSERT_TRUE(grid);
    // A value arriving while the grid is open moves the Selected look from cell 0 to cell 2
    // without closing the grid.
    consoleChange(2);
    EXPECT_EQ(grid->selectedItem(), 2);
    EXPECT_EQ(grid->cell(2)->look(), CPopupLabel::Selected);
    EXPECT_EQ(grid->cell(0)->look(), CPopupLabel::Normal);
    popup->cancel();
    settle();
}

TEST_F(PopupGridTest, GridWiderThanTheScreenStartsAtItsLeftEdge)
{
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("N%1").arg(i);
    popup->setLabels(names.join(QLatin1Char(';')));
    // Forty columns of 60-pixel cells make the grid wider than the available area of its screen.
    // When that happens, the grid's frame starts at the area's left edge instead of under the
    // button.
    popup->setColumnsCount(40);
    popup->setLabelSize(QSize(60, 16));
    bind(0);
    CPopupItem* grid = open();
    ASSERT_TRUE(grid);
    const QRect area = QGuiApplication::screenAt(grid->pos())->availableGeometry();
    ASSERT_GT(grid->width(), area.width());
    EXPECT_EQ(grid->frameGeometry().left(), area.left());
    popup->cancel();
    settle();
}

// With the focus rectangle enabled, Space on the focused button opens the grid just as a press
// does. The grid then takes Down, Right and Enter.
TEST_F(PopupGridTest, SpaceOnAFocusedButtonOpensTheGrid)
{
    popup->setLabels(QStringLiteral("A;B;C"));
    popup->setEnableFocusRect(true);
    bind(0);
    window.activateWindow();
    popup->setFocus();
    QTest::keyClick(popup, Qt::Key_Space);
    QPointer<CPopupItem> grid = popup->PopupItem();
    ASSERT_TRUE(grid);
    key(grid, Qt::Key_Down); // one row: on to row 0 of the next column
    EXPECT_EQ(grid->highlightedItem(), 1);
    key(grid, Qt::Key_Right);
    // Enter commits as Return does: Right moved the highlight from 1 to 2, so 2 is written.
    key(grid, Qt::Key_Enter);
    EXPECT_EQ(writtenValues(), std::vector<int>({2}));
    settle();
    EXPECT_FALSE(grid);
    // The close that followed the keyboard choice leaves the button released.
    EXPECT_FALSE(popup->isDown());
}
