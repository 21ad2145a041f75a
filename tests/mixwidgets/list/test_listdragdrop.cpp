// Drag and drop of rows: copies onto rows, moves between rows, refusals and
// drag data that comes from outside.

#include "listtestrows.h"

#include "mixwidgets/list/clistwidgedrag.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class Where { Replace, Above, Below };

// A shown list of rows 1..n.
struct DragList {
    ListFixture f;
    CListWidge list;

    // The default of ten rows matches the ten numbers expected in the move cases; processEvents
    // lets the shown list lay out its rows so that visualItemRect returns real positions.
    explicit DragList(int n = 10)
    {
        f.fillList(list, n);
        list.show();
        QCoreApplication::processEvents();
    }
    // rowOfNumber finds a row by its item number, not by its position, so numbers stay valid after
    // rows have been moved.
    CListWidgeItem* row(int n) const { return list.rowOfNumber(n); }
    void select(std::initializer_list<int> numbers)
    {
        // Clearing first matters when a test drags more than once, so rows picked for an earlier
        // drag do not join the new one.
        list.clearSelection();
        for (int n : numbers)
            list.setRowSelected(row(n), true);
    }
    // A point over a row: its middle, or its upper or lower band.
    QPoint at(int n, Where where) const
    {
        // The rectangle is in viewport coordinates. Above and Below stay one pixel inside the
        // row's top and bottom edges, so the point still lies on row n but in its edge band, while
        // Replace uses the centre.
        const QRect r = list.visualItemRect(row(n));
        switch (where) {
        case Where::Above:
            return QPoint(r.center().x(), r.top() + 1);
        case Where::Below:
            return QPoint(r.center().x(), r.bottom() - 1);
        default:
            return r.center();
        }
    }
    // Drags the selection from this list (as a move when it may be one) and
    // drops it at a row.
    bool dragTo(int n, Where where, const QObject* source = nullptr)
    {
        // makeDragData writes through this pointer whether the drag may be a move; it stays false
        // unless the list says otherwise.
        bool move = false;
        std::unique_ptr<QMimeData> data(list.makeDragData(&move));
        // Null data means the list refused to start the drag, for example because a selected row
        // has dragging disabled, and the caller can assert on the false result.
        if (!data)
            return false;
        // By default the list itself is passed as the drag source, so the drop counts as a drag
        // within the list.
        const QObject* from = source ? source : &list;
        // The last argument is true for a copy, which is why it is the negation of move. The hover
        // comes before the drop, as in a real drag, so the drop marks it sets are in place when
        // handleDrop runs.
        list.handleDragMove(at(n, where), data.get(), from, !move);
        list.handleDrop(data.get(), from);
        // True only says that drag data was made, not that the drop changed anything; the refusal
        // cases rely on this.
        return true;
    }
};

} // namespace

TEST(ListDrop, MovesShiftTheRowsBetween)
{
    const struct {
        const char* name;
        std::initializer_list<int> dragged;
        int target;
        Where where;
        // order holds the expected item numbers from top to bottom. For "2 and 3 below 6", taking
        // 2 and 3 out leaves 1,4,5,6,7…, and putting them after 6 gives 1,4,5,6,2,3,7,8,9,10. The
        // last case drops 4–6 above 7, which is where the block already sits, so nothing moves.
        QList<int> order;
    } cases[] = {
        {"2 and 3 below 6", {2, 3}, 6, Where::Below, {1, 4, 5, 6, 2, 3, 7, 8, 9, 10}},
        {"7 and 8 above 3", {7, 8}, 3, Where::Above, {1, 2, 7, 8, 3, 4, 5, 6, 9, 10}},
        {"1 below 10", {1}, 10, Where::Below, {2, 3, 4, 5, 6, 7, 8, 9, 10, 1}},
        {"9 and 10 above 1", {9, 10}, 1, Where::Above, {9, 10, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"4 to 6 above 7 (no change)", {4, 5, 6}, 7, Where::Above, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        // A fresh list for each case, so no order, mark or dialog carries over from the one
        // before.
        DragList d;
        d.select(c.dragged);
        ASSERT_TRUE(d.dragTo(c.target, c.where)) << c.name;
        EXPECT_EQ(d.f.order(d.list), c.order) << c.name;
        // After a finished drop no row keeps a drop mark and no drag start row is remembered, even
        // when the move left the order as it was.
        EXPECT_EQ(d.list.dropMark(0), nullptr) << c.name;
        EXPECT_EQ(d.list.dragStartItem(), nullptr) << c.name;
        EXPECT_TRUE(d.f.dialogs.errors.isEmpty()) << c.name;
    }
}

TEST(ListDrop, ReplaceCopiesOntoRowsAndSelectsThem)
{
    DragList d;
    // Entries are indexed by item number. order reports an invalid entry as 0, which is why
    // position 3 already shows 0 before the drop.
    d.f.library.entries[3].valid = false; // an empty source clears its target
    // A protected source does not stop a copy.
    d.f.library.entries[2].isProtected = true;
    d.select({2, 3});
    ASSERT_TRUE(d.dragTo(7, Where::Replace));
    // Rows 2 and 3 are copied onto 7 and 8: row 7 now shows 2, and row 8 shows 0 because its
    // source, entry 3, is empty. Both sources stay where they were.
    EXPECT_EQ(d.f.order(d.list), (QList<int>{1, 2, 0, 4, 5, 6, 2, 0, 9, 10}));
    // The copied protected entry arrives unprotected.
    EXPECT_FALSE(d.f.library.entries[7].isProtected);
    EXPECT_TRUE(d.f.library.entries[2].isProtected);
    // Only the first target row ends up selected, not the whole range that was copied onto.
    QList<int> selected;
    for (CListWidgeItem* row : d.list.selectedRows())
        selected << row->getItemNo();
    EXPECT_EQ(selected, QList<int>{7});
}

TEST(ListDrag, ProtectedRowForcesACopyWithReplaceMarksOnly)
{
    DragList d;
    d.f.library.entries[3].isProtected = true;
    d.select({2, 3});
    // Starting from true lets the check below show that makeDragData itself turned the drag into a
    // copy.
    bool move = true;
    std::unique_ptr<QMimeData> data(d.list.makeDragData(&move));
    ASSERT_TRUE(data);
    EXPECT_FALSE(move);
    // The format carries the content type after the colon, -1 for this list, in the same form
    // CListWidgeDrag gives as its first format in EncodingRoundTrips.
    EXPECT_TRUE(data->hasFormat(QStringLiteral("rx8c_type:-1")));
    // The drag start row is the first selected row, here 2.
    EXPECT_EQ(d.list.dragStartItem(), d.row(2));

    // A copy shows no insertion band, even at a row's edge.
    EXPECT_TRUE(d.list.handleDragMove(d.at(6, Where::Below), data.get(), &d.list, true));
    EXPECT_EQ(d.list.dropMark(0), d.row(6));
    EXPECT_EQ(d.row(6)->dragLocation(), CListWidgeItem::DragReplace);

    // The drag start row takes no mark.
    EXPECT_FALSE(d.list.handleDragMove(d.at(2, Where::Replace), data.get(), &d.list, true));
    EXPECT_EQ(d.list.dropMark(0), nullptr);
    EXPECT_EQ(d.row(6)->dragLocation(), CListWidgeItem::DragNone);

    // Moves are switched off: a plain selection drags as a copy too.
    d.list.setDragMoveAllowed(false);
    d.select({4});
    std::unique_ptr<QMimeData> copy(d.list.makeDragData(&move));
    EXPECT_FALSE(move);

    // A row that may not be dragged forbids the whole drag.
    d.row(5)->setDragEnabled(false);
    d.select({4, 5});
    // A refused drag returns null, so nothing needs to be freed here.
    EXPECT_EQ(d.list.makeDragData(&move), nullptr);
}

TEST(ListDrag, InsertionMarksPairTheRowsAroundTheLine)
{
    DragList d;
    d.select({2});
    // Calling it without the pointer does not ask whether a move is allowed; the hover below
    // passes false, so it is handled as a move.
    std::unique_ptr<QMimeData> data(d.list.makeDragData());
    // A move in the lower band of row 5 marks the line between 5 and 6 from both sides:
    // dropMark(0) is the row above the line and dropMark(1) the row below.
    d.list.handleDragMove(d.at(5, Where::Below), data.get(), &d.list, false);
    EXPECT_EQ(d.list.dropMark(0), d.row(5));
    EXPECT_EQ(d.list.dropMark(1), d.row(6));
    EXPECT_EQ(d.row(5)->dragLocation(), CListWidgeItem::DragInsertBelow);
    EXPECT_EQ(d.row(6)->dragLocation(), CListWidgeItem::DragInsertAbove);
    // The same line seen from the row below changes nothing.
    d.list.handleDragMove(d.at(6, Where::Above), data.get(), &d.list, false);
    EXPECT_EQ(d.list.dropMark(0), d.row(5));
    // Leaving the list clears the location on both marked rows.
    d.list.handleDragLeave();
    EXPECT_EQ(d.row(5)->dragLocation(), CListWidgeItem::DragNone);
    EXPECT_EQ(d.row(6)->dragLocation(), CListWidgeItem::DragNone);
}

TEST(ListDrop, RefusalsChangeNothing)
{
    const struct {
        const char* name;
        std::initializer_list<int> dragged;
        int target;
        Where where;
        std::function<void(DragList&)> setup;
        const char* error; // expected error box, or empty
        // The expected confirmation question, in the same "title|text" form as error, or empty
        // when no question may be asked.
        const char* question;
    } cases[] = {
        {"separated rows", {2, 4}, 7, Where::Below, nullptr,
         "Error|Unsupported Operation: Separated rows cannot be inserted.", ""},
        {"protected row in the way", {2, 3}, 6, Where::Replace,
         [](DragList& d) { d.f.library.entries[7].isProtected = true; }, "Error|(7) Is Read only or Protected", ""},
        {"read-only target", {2}, 8, Where::Replace, [](DragList& d) { d.f.library.entries[8].readOnly = true; },
         "Error|(8) Is Read only or Protected", ""},
        {"protected row in the shifted range", {2, 3}, 7, Where::Below,
         [](DragList& d) { d.f.library.entries[5].isProtected = true; }, "Error|(5) Is Read only or Protected", ""},
        {"into the dragged block", {3, 4, 5}, 5, Where::Above, nullptr, "", ""},
        {"drag-copy rule refuses", {2}, 6, Where::Replace,
         [](DragList& d) {
             struct No : CListWidge::OperationAllowPred {
                 // A predicate that always answers false makes the list refuse every copy by drag,
                 // silently.
                 bool isAllowed() const override { return false; }
             };
             d.list.setDragCopyAllowPred(new No);
         },
         "", ""},
        {"too many rows, answered No", {2, 3, 4}, 9, Where::Replace,
         [](DragList& d) {
             // With this preference set, copying three rows onto row 9, where only 9 and 10 exist,
             // asks first; the queued answer false is the No that cancels.
             d.f.api.prefs.values[6] = true;
             d.f.dialogs.answers = {false};
         },
         "", "Confirmation|Too many rows are selected. \nStore anyway?"},
    };
    for (const auto& c : cases) {
        DragList d;
        // Row 1 gets undo data so the check at the end can show that a refused drop leaves it
        // alone.
        d.f.library.entries[1].hasUndo = true;
        if (c.setup)
            c.setup(d);
        d.select(c.dragged);
        // The order is taken before the drag so that each refusal can be compared with it.
        const QList<int> before = d.f.order(d.list);
        ASSERT_TRUE(d.dragTo(c.target, c.where)) << c.name;
        EXPECT_EQ(d.f.order(d.list), before) << c.name;
        // The fake library logs every write; no entry containing "set" means nothing was stored.
        EXPECT_FALSE(d.f.library.log.join(QLatin1Char(',')).contains(QLatin1String("set"))) << c.name;
        EXPECT_EQ(d.f.dialogs.errors.join(QLatin1Char(';')), QString::fromLatin1(c.error)) << c.name;
        EXPECT_EQ(d.f.dialogs.questions.join(QLatin1Char(';')), QString::fromLatin1(c.question)) << c.name;
        // Undo data stays when nothing was dropped.
        EXPECT_TRUE(d.f.library.entries[1].hasUndo) << c.name;
    }
}

TEST(ListDrop, TooManyRowsAnsweredYesFillsToTheEnd)
{
    DragList d;
    // No answer is queued here, and the test expects the store to go ahead after the question.
    d.f.api.prefs.values[6] = true;
    d.select({2, 3, 4});
    ASSERT_TRUE(d.dragTo(9, Where::Replace));
    EXPECT_EQ(d.f.dialogs.questions, QStringList{QStringLiteral("Confirmation|Too many rows are selected. \nStore anyway?")});
    // Rows 2 and 3 fill 9 and 10; row 4 has no slot left and is dropped, because there is no row
    // 11.
    EXPECT_EQ(d.f.order(d.list), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 2, 3}));

    // One row asks for its slot, several for several slots.
    d.f.dialogs.questions.clear();
    d.select({5});
    ASSERT_TRUE(d.dragTo(1, Where::Replace));
    d.select({5, 6});
    ASSERT_TRUE(d.dragTo(1, Where::Replace));
    // A single source row asks about its one target, shown as a three-digit number; two rows ask
    // about multiple locations.
    EXPECT_EQ(d.f.dialogs.questions, (QStringList{QStringLiteral("Confirmation|Store to Scene #001?"),
                                                  QStringLiteral("Confirmation|Store to multiple locations")}));
}

TEST(ListDrop, RowsFromAnotherListAreCopiedByTheirData)
{
    // Two independent fixtures, each a list of rows 1–4 with its own library.
    DragList source(4);
    DragList target(4);
    // Source entry 2 carries the data "E42", so the result can show that the target takes the data
    // and not the item number.
    source.f.library.entries[2].data = "E42";
    source.select({1, 2});
    std::unique_ptr<QMimeData> data(source.list.makeDragData());
    ASSERT_TRUE(data);
    // The source list is passed as the origin, so the target treats the rows as coming from
    // outside.
    target.list.handleDragMove(target.at(3, Where::Replace), data.get(), &source.list, false);
    target.list.handleDrop(data.get(), &source.list);
    // Target rows 3 and 4 take the data of source entries 1 and 2, which order reports as 1 and
    // 42.
    EXPECT_EQ(target.f.order(target.list), (QList<int>{1, 2, 1, 42}));

    // A list of another content type takes nothing.
    target.list.setContentType(5);
    EXPECT_FALSE(target.list.handleDragMove(target.at(1, Where::Replace), data.get(), &source.list, false));
}

TEST(ListDrop, MalformedOrForeignDragDataIsRefused)
{
    const QString format = QStringLiteral("rx8c_type:-1");
    // A well-formed buffer: a reference block of kind -1 naming row 2, followed by one entry
    // buffer "-E99".
    const QByteArray entry = CListWidgeDrag::encode({CListWidgeDrag::encodeReferences(-1, {2}), QByteArray("-E99")});
    // Kind 7 does not match this list's content type -1.
    QByteArray wrongKind = CListWidgeDrag::encode({CListWidgeDrag::encodeReferences(7, {2}), QByteArray("-E99")});
    // Two references but only one entry buffer.
    QByteArray countMismatch =
        CListWidgeDrag::encode({CListWidgeDrag::encodeReferences(-1, {2, 3}), QByteArray("-E99")});
    QByteArray runsPastEnd = entry;
    runsPastEnd[0] = char(0x70); // the first length reaches past the data
    // The valid data with its last two bytes cut off.
    const QByteArray truncated = entry.left(entry.size() - 2);
    // Four zero bytes appended after otherwise valid data.
    QByteArray zeroLength = entry;
    zeroLength.append(QByteArray(4, '\0'));
    // Row 77 does not exist in a four-row list.
    const QByteArray unknownRow =
        CListWidgeDrag::encode({CListWidgeDrag::encodeReferences(-1, {77}), QByteArray("-E99")});

    const struct {
        const char* name;
        QByteArray bytes;
        // Passes the list itself as drag source. Only the row-77 case uses it, so that its
        // reference is looked up in this list.
        bool fromThisList;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"length past the end", runsPastEnd, false},
        {"truncated", truncated, false},
        {"three stray bytes", QByteArray("abc"), false},
        {"zero-length buffer", zeroLength, false},
        {"reference of another kind", wrongKind, false},
        {"references and entries differ", countMismatch, false},
        {"row of this list that does not exist", unknownRow, true},
        {"references only", CListWidgeDrag::encode({CListWidgeDrag::encodeReferences(-1, {2})}), false},
    };
    for (const auto& c : cases) {
        // A fresh four-row list for each case; a refusal must leave the order, the library log and
        // the drop marks untouched.
        DragList d(4);
        QMimeData data;
        data.setData(format, c.bytes);
        const QList<int> before = d.f.order(d.list);
        d.list.handleDragMove(d.at(3, Where::Replace), &data, c.fromThisList ? &d.list : nullptr, false);
        d.list.handleDrop(&data, c.fromThisList ? &d.list : nullptr);
        EXPECT_EQ(d.f.order(d.list), before) << c.name;
        EXPECT_TRUE(d.f.library.log.isEmpty()) << c.name;
        EXPECT_EQ(d.list.dropMark(0), nullptr) << c.name;
    }

    // The well-formed data from outside is taken.
    DragList d(4);
    QMimeData data;
    data.setData(format, entry);
    d.list.handleDragMove(d.at(3, Where::Replace), &data, nullptr, false);
    d.list.handleDrop(&data, nullptr);
    // Data from outside with no source object is taken by its entry: row 3 receives "-E99", which
    // order reports as 99.
    EXPECT_EQ(d.f.order(d.list), (QList<int>{1, 2, 99, 4}));
}

TEST(ListDragData, EncodingRoundTrips)
{
    // Three buffers: a reference block of kind 3 naming rows 4 and 5, a plain entry, and a
    // one-byte empty slot marker.
    const QList<QByteArray> buffers{CListWidgeDrag::encodeReferences(3, {4, 5}), QByteArray("-abc"),
                                    QByteArray(1, CListWidgeDrag::kEmptySlot)};
    CListWidgeDrag drag(3, buffers);
    // The object offers a single format, so asking for index 1 gives an empty string.
    EXPECT_EQ(drag.format(0), QStringLiteral("rx8c_type:3"));
    EXPECT_EQ(drag.format(1), QString());
    QList<QByteArray> out;
    ASSERT_TRUE(CListWidgeDrag::decodeData(&drag, out, 3));
    EXPECT_EQ(out, buffers);
    // Decoding asks for the content type, and type 4 does not match the 3 the data was made with.
    EXPECT_FALSE(CListWidgeDrag::decodeData(&drag, out, 4));
    QList<int> numbers;
    ASSERT_TRUE(CListWidgeDrag::decodeReferences(out.first(), 3, numbers));
    EXPECT_EQ(numbers, (QList<int>{4, 5}));
    EXPECT_TRUE(CListWidgeDrag::isEmptySlot(out[2]));
    EXPECT_FALSE(CListWidgeDrag::isEmptySlot(out[1]));
}

TEST(ListDrag, HoldingTheDragAboveTheRowsScrollsUp)
{
    // Forty rows in a list 200 pixels high leave room to scroll, and the bar starts at 200 so
    // there is room to scroll up.
    DragList d(40);
    d.list.resize(300, 200);
    QCoreApplication::processEvents();
    d.list.verticalScrollBar()->setValue(200);
    d.select({30});
    std::unique_ptr<QMimeData> data(d.list.makeDragData());
    const QRect area = d.list.viewport()->geometry();
    // Just above the rows, where the header is.
    d.list.handleDragMove(QPoint(area.center().x(), -5), data.get(), &d.list, false);
    EXPECT_TRUE(d.list.isAutoScrolling());
    // One timer step moves the bar from 200 to 160.
    d.list.scrollTimerDone();
    EXPECT_EQ(d.list.verticalScrollBar()->value(), 160);
    // Hovering back over a row stops the scrolling.
    d.list.handleDragMove(d.at(9, Where::Replace), data.get(), &d.list, false);
    EXPECT_FALSE(d.list.isAutoScrolling());
    d.list.handleDragLeave();
}
