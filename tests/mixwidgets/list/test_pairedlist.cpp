// Paired lists: one library shown in two lists side by side.

#include "listtestrows.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/list/cpairedlistwidge.h"
#include "tests/common/waituntil.h"

#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Same helper as for the single list: selected item numbers in selectedRows() order.
QList<int> selectedNumbers(const CListWidge& list)
{
    QList<int> out;
    for (CListWidgeItem* row : list.selectedRows())
        out << row->getItemNo();
    return out;
}

// Two paired lists over the same slots 1..n, and a line edit beside them.
struct Pair {
    // Declared first so the library outlives the rows, which the window's lists own and delete.
    ListFixture f;
    QWidget window;
    CPairedListWidge* left = new CPairedListWidge(&window, "left");
    CPairedListWidge* right = new CPairedListWidge(&window, "right");
    QLineEdit* elsewhere = new QLineEdit(&window);
    COnOffButton leftStore;
    COnOffButton rightStore;

    explicit Pair(int n = 8)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(left);
        layout->addWidget(right);
        layout->addWidget(elsewhere);
        // The left list is filled by the fixture; the right list gets the same rows 1..n by hand,
        // also built with the fixture's api.
        f.fillList(*left, n);
        right->setUserDialogs(f.dialogs.functions());
        right->setColSizes(QStringLiteral("40;60"));
        for (int i = n; i >= 1; --i)
            right->insertItem(new FakeRow(i, right, &f.library, &f.api));
        // Pairing is set in both directions, each list pointing at the other.
        left->setPair(right);
        right->setPair(left);
        left->setStore(&leftStore);
        right->setStore(&rightStore);
        // The height grows with n: 576 pixels for the default 8 rows, 720 for 10.
        window.resize(320, 3 * 24 * n);
    }
    bool showActive()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

TEST(PairedList, SelectionIsMirroredAndBothButtonsFollow)
{
    Pair p;
    ASSERT_TRUE(p.showActive());
    p.left->setFocus();
    // Selecting row 3 on the left selects row 3 on the right, and each list's Store button follows
    // its own selection.
    p.left->setCurrentItem(p.left->rowOfNumber(3), 0, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(selectedNumbers(*p.right), QList<int>{3});
    EXPECT_TRUE(p.leftStore.isEnabled());
    EXPECT_TRUE(p.rightStore.isEnabled());

    // A selection of several rows made in the other list.
    p.right->setCurrentItem(p.right->rowOfNumber(5), 0, QItemSelectionModel::ClearAndSelect);
    // Select adds row 6 to row 5, and both rows show on the left too.
    p.right->setCurrentItem(p.right->rowOfNumber(6), 0, QItemSelectionModel::Select);
    EXPECT_EQ(selectedNumbers(*p.left), (QList<int>{5, 6}));
    EXPECT_EQ(selectedNumbers(*p.right), (QList<int>{5, 6}));

    // Clearing one clears both.
    p.right->clearSelection();
    EXPECT_TRUE(selectedNumbers(*p.left).isEmpty());
    EXPECT_FALSE(p.leftStore.isEnabled());
}

TEST(PairedList, FocusBetweenThePairKeepsTheSelection)
{
    Pair p;
    ASSERT_TRUE(p.showActive());
    p.left->setFocus();
    QCoreApplication::processEvents();
    p.left->setCurrentItem(p.left->rowOfNumber(2), 0, QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(selectedNumbers(*p.right), QList<int>{2});

    // Moving the focus within the pair keeps row 2 selected in both; only leaving the pair clears
    // both, and a Tab back restores both.
    p.right->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(selectedNumbers(*p.left), QList<int>{2});
    EXPECT_EQ(selectedNumbers(*p.right), QList<int>{2});

    p.elsewhere->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(selectedNumbers(*p.left).isEmpty());
    EXPECT_TRUE(selectedNumbers(*p.right).isEmpty());

    p.left->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(selectedNumbers(*p.left), QList<int>{2});
    EXPECT_EQ(selectedNumbers(*p.right), QList<int>{2});

    // Once restored, a later change of the selection is not undone by focus
    // coming back from the partner.
    p.left->setCurrentItem(p.left->rowOfNumber(4), 0, QItemSelectionModel::ClearAndSelect);
    p.right->setFocus();
    p.left->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(selectedNumbers(*p.left), QList<int>{4});
}

TEST(PairedList, EditingClicksAndDropMarksGoToBoth)
{
    Pair p;
    ASSERT_TRUE(p.showActive());
    p.left->setCurrentItem(p.left->rowOfNumber(1), 0, QItemSelectionModel::ClearAndSelect);
    ASSERT_TRUE(p.rightStore.isEnabled());
    p.left->setEditing(true);
    // The editing state goes to the partner too, and with it both Store buttons are disabled.
    EXPECT_TRUE(p.right->isEditing());
    EXPECT_FALSE(p.leftStore.isEnabled());
    EXPECT_FALSE(p.rightStore.isEnabled());
    p.left->setEditing(false);

    // A click on the left makes the partner's row with the same number current.
    p.left->slotClicked(p.left->rowOfNumber(6));
    EXPECT_EQ(p.right->currentItem(), p.right->rowOfNumber(6));

    p.left->clearSelection();
    p.left->setRowSelected(p.left->rowOfNumber(2), true);
    // No drag is run, so the test owns the mime data; building it also marks row 2 as the drag
    // start in the partner.
    std::unique_ptr<QMimeData> data(p.left->makeDragData());
    EXPECT_EQ(p.right->dragStartItem(), p.right->rowOfNumber(2));
    const QRect r = p.left->visualItemRect(p.left->rowOfNumber(5));
    // One pixel above the bottom edge of row 5 means a drop below it; the partner marks both sides
    // of the gap, row 5 below and row 6 above, and handleDragLeave clears both marks.
    p.left->handleDragMove(QPoint(r.center().x(), r.bottom() - 1), data.get(), p.left, false);
    EXPECT_EQ(p.right->rowOfNumber(5)->dragLocation(), CListWidgeItem::DragInsertBelow);
    EXPECT_EQ(p.right->rowOfNumber(6)->dragLocation(), CListWidgeItem::DragInsertAbove);
    p.left->handleDragLeave();
    EXPECT_EQ(p.right->rowOfNumber(5)->dragLocation(), CListWidgeItem::DragNone);
    EXPECT_EQ(p.right->rowOfNumber(6)->dragLocation(), CListWidgeItem::DragNone);
}

TEST(PairedList, RowsDraggedInOneListAreInsertedInTheOther)
{
    Pair p(10);
    ASSERT_TRUE(p.showActive());
    p.left->clearSelection();
    p.left->setRowSelected(p.left->rowOfNumber(2), true);
    p.left->setRowSelected(p.left->rowOfNumber(3), true);
    bool move = false;
    // makeDragData reports through the flag that the rows would be moved.
    std::unique_ptr<QMimeData> data(p.left->makeDragData(&move));
    ASSERT_TRUE(move);
    const QRect r = p.right->visualItemRect(p.right->rowOfNumber(6));
    EXPECT_TRUE(p.right->handleDragMove(QPoint(r.center().x(), r.bottom() - 1), data.get(), p.left, false));
    EXPECT_EQ(p.right->rowOfNumber(6)->dragLocation(), CListWidgeItem::DragInsertBelow);
    p.right->handleDrop(data.get(), p.left);
    // Rows 2 and 3 leave their place between 1 and 4 and go in after 6, in the same order in both
    // lists; afterwards the drag start is forgotten.
    EXPECT_EQ(p.f.order(*p.right), (QList<int>{1, 4, 5, 6, 2, 3, 7, 8, 9, 10}));
    EXPECT_EQ(p.f.order(*p.left), (QList<int>{1, 4, 5, 6, 2, 3, 7, 8, 9, 10}));
    EXPECT_EQ(p.left->dragStartItem(), nullptr);
}

TEST(PairedList, RowsThatGoAreForgottenByBoth)
{
    Pair p(3);
    CListWidgeItem* gone = p.right->rowOfNumber(2);
    // partnerRow gives the same-numbered row in the other list until that row is deleted; then it
    // gives null, and selecting row 2 on the left mirrors nothing.
    EXPECT_EQ(p.left->partnerRow(p.left->rowOfNumber(2)), gone);
    delete gone;
    EXPECT_EQ(p.left->partnerRow(p.left->rowOfNumber(2)), nullptr);
    p.left->setRowSelected(p.left->rowOfNumber(2), true);
    p.left->announceSelectionChange();
    EXPECT_EQ(selectedNumbers(*p.right), QList<int>{});
}

// A drag that ends without a drop leaves its start row marked; a list that
// loses the focus forgets it, in both lists of a pair and wherever the focus
// goes, so that no row keeps refusing drops.
TEST(PairedList, LosingTheFocusForgetsWhereACancelledDragStarted)
{
    // The focus moves either to the partner list or out of the pair.
    const struct {
        const char* to;
    } cases[] = {{"partner"}, {"elsewhere"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        Pair p;
        ASSERT_TRUE(p.showActive());
        p.left->setFocus();
        // The test waits for the focus to arrive before going on.
        ASSERT_TRUE(TestWait::waitUntil([&] { return p.left->hasFocus(); }));
        p.left->clearSelection();
        p.left->setRowSelected(p.left->rowOfNumber(2), true);
        std::unique_ptr<QMimeData> data(p.left->makeDragData());
        ASSERT_EQ(p.left->dragStartItem(), p.left->rowOfNumber(2));
        ASSERT_EQ(p.right->dragStartItem(), p.right->rowOfNumber(2));

        // The static_cast gives the two pointer types of the conditional, paired list and line
        // edit, a common type.
        QWidget* next = std::string(c.to) == "partner" ? static_cast<QWidget*>(p.right) : p.elsewhere;
        next->setFocus();
        ASSERT_TRUE(TestWait::waitUntil([&] { return next->hasFocus(); }));
        EXPECT_EQ(p.left->dragStartItem(), nullptr);
        EXPECT_EQ(p.right->dragStartItem(), nullptr);
        // The row where the drag began takes a later drop again.
        const QRect r = p.left->visualItemRect(p.left->rowOfNumber(2));
        // A drag over the row where the cancelled drag began is accepted again.
        EXPECT_TRUE(p.left->handleDragMove(r.center(), data.get(), p.left, false));
    }

    // A paired list without a partner yet forgets it too.
    ListFixture f;
    QWidget window;
    // There is no layout here: the line edit is moved to y 300, below the 200-pixel-high list, so
    // the two do not overlap.
    auto* alone = new CPairedListWidge(&window, "alone");
    auto* other = new QLineEdit(&window);
    other->move(0, 300);
    f.fillList(*alone, 4);
    alone->resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    alone->setFocus();
    ASSERT_TRUE(TestWait::waitUntil([&] { return alone->hasFocus(); }));
    alone->setRowSelected(alone->rowOfNumber(3), true);
    std::unique_ptr<QMimeData> data(alone->makeDragData());
    ASSERT_EQ(alone->dragStartItem(), alone->rowOfNumber(3));
    other->setFocus();
    ASSERT_TRUE(TestWait::waitUntil([&] { return other->hasFocus(); }));
    EXPECT_EQ(alone->dragStartItem(), nullptr);
}
