// Keys, focus, clicks and the centred selection of the library list.

#include "listtestrows.h"

#include "mixwidgets/controls/conoffbutton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Item numbers of the selected rows in selectedRows() order; empty when nothing is selected.
QList<int> selectedNumbers(const CListWidge& list)
{
    QList<int> out;
    for (CListWidgeItem* row : list.selectedRows())
        out << row->getItemNo();
    return out;
}

// A list of rows 1..n between a dummy row -1 above and a dummy row 10000
// below, in a shown and active window with a line edit beside it.
struct PaddedList {
    // Declared first so it is destroyed last: members go in reverse order, so the window, and the
    // rows its lists own, are gone before the library the rows point to.
    ListFixture f;
    QWidget window;
    CListWidge* list = new CListWidge(&window);
    CListWidge* other = new CListWidge(&window);
    QLineEdit* elsewhere = new QLineEdit(&window);

    // Only list gets rows; other stays empty and serves as the Tab target. The dummy flags are set
    // before insertion, and the tests take rows().first() as row -1 and rows().last() as row
    // 10000.
    explicit PaddedList(int n, bool centred = false)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(other);
        layout->addWidget(elsewhere);
        list->setDoCentreSel(centred);
        f.library.fill(n);
        list->setUserDialogs(f.dialogs.functions());
        list->setColSizes(QStringLiteral("35.3;115.6"));
        auto* bottom = new FakeRow(10000, list, &f.library);
        bottom->dummy = true;
        for (int i = n; i >= 1; --i)
            list->insertItem(new FakeRow(i, list, &f.library));
        auto* top = new FakeRow(-1, list, &f.library);
        top->dummy = true;
        list->insertItem(top);
        list->insertItem(bottom);
        window.resize(320, 600);
    }

    // Key, focus and click handling need a shown, active window; qWaitForWindowActive returns
    // false if the window does not become active in time, and the tests assert on that.
    bool showActive()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Sends only a KeyPress, synchronously and straight to list, whatever has the focus; no
    // release follows.
    void key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &press);
    }
};

} // namespace

TEST(ListKeys, HomeEndPageAndArrowsSkipDummyRows)
{
    PaddedList p(5);
    ASSERT_TRUE(p.showActive());
    p.list->setFocus();

    // Without a selection Home and End still work; Page keys do nothing.
    p.key(Qt::Key_PageDown);
    EXPECT_TRUE(selectedNumbers(*p.list).isEmpty());

    // The steps run in order on one list, so each expectation starts from the previous selection:
    // from row 2, PageDown reaches 5, the last proper row, and PageUp returns to 1.
    const struct {
        int key;
        QList<int> selected;
    } steps[] = {
        {Qt::Key_End, {5}},   {Qt::Key_Down, {5}},  // the row below is a dummy row
        {Qt::Key_Home, {1}},  {Qt::Key_Up, {1}},    // likewise above
        {Qt::Key_Down, {2}},  {Qt::Key_PageDown, {5}}, // stops before the dummy row
        {Qt::Key_PageUp, {1}},
    };
    for (const auto& s : steps) {
        p.key(s.key);
        EXPECT_EQ(selectedNumbers(*p.list), s.selected) << "key " << s.key;
    }
    // The current item ends on row 1 too, so key moves carry it along with the selection.
    EXPECT_EQ(CListWidge::asRow(p.list->currentItem())->getItemNo(), 1);
}

TEST(ListKeys, SpaceGoesToTheParentAndTabToTheLinkedList)
{
    PaddedList p(3);
    ASSERT_TRUE(p.showActive());
    p.list->setFocus();
    // Accepted beforehand so that isAccepted() being false afterwards shows the list ignored
    // Space, leaving it to the parent.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    space.accept();
    QCoreApplication::sendEvent(p.list, &space);
    EXPECT_FALSE(space.isAccepted());

    p.list->linkedList = p.other;
    QTest::keyClick(p.list, Qt::Key_Tab);
    EXPECT_TRUE(p.other->hasFocus());
}

TEST(ListFocus, SelectionIsShownOnlyWhileTheListHasTheFocus)
{
    PaddedList p(4);
    COnOffButton store;
    p.list->setStore(&store);
    ASSERT_TRUE(p.showActive());
    p.list->setFocus();
    QCoreApplication::processEvents();
    p.list->setRowSelected(p.list->rowOfNumber(2), true);
    p.list->setRowSelected(p.list->rowOfNumber(3), true);
    p.list->announceSelectionChange();
    EXPECT_TRUE(store.isEnabled());

    p.elsewhere->setFocus();
    QCoreApplication::processEvents();
    // Losing the focus empties the shown selection and disables Store; a Tab back brings rows 2
    // and 3 back and enables Store again.
    EXPECT_TRUE(selectedNumbers(*p.list).isEmpty());
    EXPECT_FALSE(store.isEnabled());

    p.list->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(selectedNumbers(*p.list), (QList<int>{2, 3}));
    EXPECT_TRUE(store.isEnabled());

    // A selection cleared in between is not brought back.
    p.elsewhere->setFocus();
    p.list->clearSelection();
    p.list->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(selectedNumbers(*p.list).isEmpty());
}

TEST(ListClicks, RowHandlesTheClickAndButtonsFollow)
{
    PaddedList p(3);
    ASSERT_TRUE(p.showActive());
    // qOverload<> picks the selectionChanged overload without arguments; at least one emission is
    // needed, not exactly one.
    QSignalSpy announced(p.list, qOverload<>(&CListWidge::selectionChanged));
    CListWidgeItem* row = p.list->rowOfNumber(2);
    const QPoint centre = p.list->visualItemRect(row).center();
    QTest::mouseClick(p.list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    // The click must reach row 2's own handling, seen in the fake library's log, and also select
    // row 2.
    EXPECT_TRUE(p.f.library.log.contains(QStringLiteral("clicked 2 1")));
    EXPECT_GE(announced.count(), 1);
    EXPECT_EQ(selectedNumbers(*p.list), QList<int>{2});

    // Clicks on a dummy row never reach the list.
    p.f.library.log.clear();
    // The top dummy row; after its click both the log and the selection of row 2 stay as they
    // were.
    const QPoint dummy = p.list->visualItemRect(p.list->rows().first()).center();
    QTest::mouseClick(p.list->viewport(), Qt::LeftButton, Qt::NoModifier, dummy);
    EXPECT_TRUE(p.f.library.log.isEmpty());
    EXPECT_EQ(selectedNumbers(*p.list), QList<int>{2});

    QTest::mouseDClick(p.list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(p.f.library.log.contains(QStringLiteral("double 2 1")));
}

TEST(ListCentred, DummyRowsLeadToTheNearestProperRow)
{
    PaddedList p(6, true);
    ASSERT_TRUE(p.showActive());
    CListWidgeItem* top = p.list->rows().first();
    CListWidgeItem* bottom = p.list->rows().last();
    ASSERT_TRUE(top->dummy);
    // Called directly, without mouse events or scrolling: the top dummy row leads to row 1, the
    // bottom one to row 6.
    p.list->clickedSlot(top);
    EXPECT_EQ(selectedNumbers(*p.list), QList<int>{1});
    p.list->clickedSlot(bottom);
    EXPECT_EQ(selectedNumbers(*p.list), QList<int>{6});

    // Steps of the selection stop before a dummy row.
    p.list->scrollByItems(2);
    // From row 6, +2 lands on 4, so positive counts go towards lower numbers; -3 from 4 would pass
    // 6 onto the dummy row, so the whole step is refused and 4 stays rather than stopping at 6; -2
    // then reaches 6.
    EXPECT_EQ(selectedNumbers(*p.list), QList<int>{4});
    p.list->scrollByItems(-3);
    EXPECT_EQ(selectedNumbers(*p.list), QList<int>{4});
    p.list->scrollByItems(-2);
    EXPECT_EQ(selectedNumbers(*p.list), QList<int>{6});

    // A scroll request from outside moves the selection one row.
    p.list->setContentsPos(0, p.list->contentsY() - 50);
    // Scrolling the contents 50 pixels up moves the selection from row 6 to row 5.
    EXPECT_EQ(selectedNumbers(*p.list), QList<int>{5});
}

TEST(ListCentred, AClickOnADummyRowSelectsTheNearestProperRow)
{
    PaddedList p(6, true);
    ASSERT_TRUE(p.showActive());
    CListWidgeItem* top = p.list->rows().first();
    CListWidgeItem* bottom = p.list->rows().last();
    // Scrolls the row into view and requires a non-empty rect so the click lands on it; an ASSERT
    // here only leaves the lambda, and the test goes on with the failure recorded.
    const auto click = [&](CListWidgeItem* row, Qt::MouseButton button = Qt::LeftButton) {
        p.list->scrollToItem(row);
        const QRect rect = p.list->visualItemRect(row);
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(p.list->viewport(), button, Qt::NoModifier, rect.center());
    };
    click(bottom);
    EXPECT_EQ(selectedNumbers(*p.list), QList<int>{6});
    click(top);
    EXPECT_EQ(selectedNumbers(*p.list), QList<int>{1});
    // The right button, and a press that ends elsewhere, are no clicks.
    click(bottom, Qt::RightButton);
    EXPECT_EQ(selectedNumbers(*p.list), QList<int>{1});
    p.list->scrollToItem(bottom);
    QTest::mousePress(p.list->viewport(), Qt::LeftButton, Qt::NoModifier, p.list->visualItemRect(bottom).center());
    QTest::mouseRelease(p.list->viewport(), Qt::LeftButton, Qt::NoModifier,
                        p.list->visualItemRect(p.list->rowOfNumber(6)).center());
    EXPECT_EQ(selectedNumbers(*p.list), QList<int>{1});
}
