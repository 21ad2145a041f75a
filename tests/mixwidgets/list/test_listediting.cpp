// In-place editing of cells: names, numbers and choices.

#include "listtestrows.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/popup/cpopup.h"
#include "mixwidgets/popup/cpopupitem.h"

#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Takes the number of a number entry.
class NumberReceiver : public QObject {
    Q_OBJECT
public:
    // Every number received, in the order it arrived.
    QList<double> numbers;
public slots:
    void acceptNum(double number) { numbers << number; }
};

struct EditList {
    ListFixture f;
    QWidget window;
    // The window is the parent and deletes the list; the list sits in a layout so it takes the
    // window's size.
    CListWidge* list = new CListWidge(&window);
    COnOffButton store;

    EditList()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        f.fillList(*list, 30);
        // The list is given the store button; the tests expect it to be disabled while an editor
        // or pop-up is open and enabled again afterwards.
        list->setStore(&store);
        window.resize(320, 200);
    }
    bool showActive()
    {
        window.show();
        window.activateWindow();
        // Key clicks need an active window with focus, so the tests assert on this result before
        // typing.
        return QTest::qWaitForWindowActive(&window);
    }
    // Opens the name editor over column 1 of row n.
    CNameEditor* edit(int n)
    {
        CListWidgeItem* row = list->rowOfNumber(n);
        // The row is made current and selected before the editor opens over it.
        list->setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect);
        QString text = row->getText(1, 0);
        QRect cell = list->cellRect(row, 1, 0);
        // The editor starts with the cell's current text, column 1, sub-column 0.
        list->doEditBox(row, 1, text, cell, 16);
        return list->nameEditor();
    }
};

} // namespace

TEST(ListEditing, NameEditCommitsOrAborts)
{
    const struct {
        const char* name;
        const char* typed; // replaces the text; null keeps it
        int key;
        // Whether the fake library log should receive a "name" line for row 3.
        bool written;
    } cases[] = {
        {"Return commits", "Vocals", Qt::Key_Return, true},
        {"Escape aborts", "Vocals", Qt::Key_Escape, false},
        {"unchanged text is not written", nullptr, Qt::Key_Return, false},
    };
    for (const auto& c : cases) {
        EditList e;
        ASSERT_TRUE(e.showActive());
        e.list->setFocus();
        // The undo data sits on entry 9, not on the edited row 3; it is checked after each case.
        e.f.library.entries[9].hasUndo = true;
        CNameEditor* editor = e.edit(3);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->objectName(), QStringLiteral("Edit"));
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text(), QStringLiteral("E3"));
        EXPECT_TRUE(e.list->isEditing());
        EXPECT_FALSE(e.store.isEnabled()) << c.name;
        if (c.typed) {
            editor->selectAll();
            QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        }
        // The int key from the table is cast to Qt::Key for keyClick.
        QTest::keyClick(editor, Qt::Key(c.key));
        EXPECT_FALSE(editor->isVisible()) << c.name;
        EXPECT_FALSE(e.list->isEditing()) << c.name;
        EXPECT_TRUE(e.store.isEnabled()) << c.name;
        // The log line gives row 3, column 1 and the new text.
        EXPECT_EQ(e.f.library.log.contains(QStringLiteral("name 3 1 Vocals")), c.written) << c.name;
        // Undo data is discarded only when a name was written.
        EXPECT_EQ(e.f.library.entries[9].hasUndo, !c.written) << c.name;
    }
}

TEST(ListEditing, ScrollingAcceptsTheNameEdit)
{
    EditList e;
    ASSERT_TRUE(e.showActive());
    CNameEditor* editor = e.edit(2);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Keys"));
    // Moving the scroll bar accepts the open edit instead of discarding it, writing "Keys" for row
    // 2.
    e.list->verticalScrollBar()->setValue(48);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(e.f.library.log.contains(QStringLiteral("name 2 1 Keys")));
    EXPECT_FALSE(e.list->isEditing());
}

TEST(ListEditing, NumberEntryGoesToTheReceiverAndEnds)
{
    EditList e;
    ASSERT_TRUE(e.showActive());
    NumberReceiver receiver;
    CListWidgeItem* row = e.list->rowOfNumber(4);
    QRect cell = e.list->cellRect(row, 1, 0);
    // An empty format string shows the text as given.
    e.list->doNumEditBox(row, &receiver, QStringLiteral("2.5"), QString(), cell);
    QWidget* frame = e.list->numberEntryFrame();
    ASSERT_NE(frame, nullptr);
    auto* field = frame->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("2.5"));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("7.5"));
    // Return sends the typed value to acceptNum and closes the frame, leaving the row selected.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(receiver.numbers, QList<double>{7.5});
    EXPECT_EQ(e.list->numberEntryFrame(), nullptr);
    EXPECT_TRUE(row->isSelected());

    // Scrolling asks the field to accept what is typed.
    e.list->doNumEditBox(row, &receiver, QStringLiteral("1.0"), QStringLiteral("%.2f"), cell);
    field = e.list->numberEntryFrame()->findChild<QLineEdit*>();
    EXPECT_EQ(field->text(), QStringLiteral("1.00"));
    // As with the name editor, scrolling accepts what the field holds, here 1.0.
    e.list->verticalScrollBar()->setValue(24);
    EXPECT_EQ(receiver.numbers, (QList<double>{7.5, 1.0}));
    EXPECT_EQ(e.list->numberEntryFrame(), nullptr);
}

TEST(ListEditing, ChoiceFromAStringTable)
{
    EditList e;
    ASSERT_TRUE(e.showActive());
    CListWidgeItem* row = e.list->rowOfNumber(5);
    QRect cell = e.list->cellRect(row, 1, 0);

    // Without a memory API nothing opens.
    e.list->doPopup(row, 1, 0, cell, 77, nullptr, 9, QSize(30, 12), QString(), nullptr);
    EXPECT_EQ(e.list->popup(), nullptr);
    EXPECT_FALSE(e.list->isEditing());

    // Counts the calls to prepare, which receives the pop-up before it is shown.
    struct Hook : CListWidge::PreparePopup {
        int calls = 0;
        void prepare(CPopup*) override { ++calls; }
    } hook;
    e.list->doPopup(row, 1, 2, cell, 77, &e.f.api, 9, QSize(30, 12), QString(), &hook);
    CPopup* popup = e.list->popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parent(), e.list);
    EXPECT_EQ(hook.calls, 1);
    EXPECT_TRUE(e.list->isEditing());
    EXPECT_FALSE(e.store.isEnabled());
    // The value argument 2 becomes the marked choice.
    EXPECT_EQ(popup->currentSelection(), 2);
    // With an empty group text the override is {3}; the later "2;1" gives {2,1}, one number for
    // each part between semicolons.
    EXPECT_EQ(popup->getGroupOverride(), (std::vector<quint16>{3}));

    popup->setSelection(1);
    // Accepting writes row 5, column 1, the chosen item 1, then the 9 that was passed to doPopup.
    e.list->popupDoneUpd(true);
    EXPECT_TRUE(e.f.library.log.contains(QStringLiteral("choice 5 1 1 9")));
    EXPECT_FALSE(e.list->isEditing());
    EXPECT_FALSE(popup->isVisible());

    // Closing without a choice writes nothing.
    e.f.library.log.clear();
    // The earlier popup pointer is still used here, so the list reuses the same pop-up object when
    // it opens again.
    e.list->doPopup(row, 1, 0, cell, 77, &e.f.api, 9, QSize(30, 12), QStringLiteral("2;1"), nullptr);
    EXPECT_EQ(popup->getGroupOverride(), (std::vector<quint16>{2, 1}));
    e.list->popupDoneUpd(false);
    EXPECT_TRUE(e.f.library.log.isEmpty());
}

// What the pop-up marks as current when it opens: the current value's choice,
// on the first opening too and after another table was open, counted after
// the preparation removed choices; nothing for a value that is not among the
// choices.
TEST(ListEditing, ChoiceMarksTheCurrentValue)
{
    struct RemoveOneAndTwo : CListWidge::PreparePopup {
        // Removing items 1 and 2 from table 78, which holds 0–4, leaves 0, 3 and 4: value 3 is
        // then at position 1 with raw value 3, value 1 is gone, and 5 is past the end.
        void prepare(CPopup* popup) override { popup->removeMenuRange(1, 2); }
    };
    struct Case {
        const char* name;
        int table;
        bool removing;
        int value;
        int position; // -1: nothing marked
        int raw;      // checked when a position is marked
    };
    const Case cases[] = {
        {"plain table", 77, false, 2, 2, 2},
        {"first choice", 77, false, 0, 0, 0},
        {"after removed choices", 78, true, 3, 1, 3},
        {"removed value", 78, true, 1, -1, 0},
        {"beyond the table (a console-only code)", 77, false, 0x100, -1, 0},
        {"beyond the choices left", 78, true, 5, -1, 0},
        {"negative", 77, false, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditList e;
        // Table 78 holds five choices, "0" to "4".
        e.f.api.tables.insert(78, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4")});
        ASSERT_TRUE(e.showActive());
        CListWidgeItem* row = e.list->rowOfNumber(5);
        QRect cell = e.list->cellRect(row, 1, 0);
        RemoveOneAndTwo removing;
        const auto open = [&](int table, bool remove, int value) {
            e.list->doPopup(row, 1, value, cell, table, &e.f.api, 9, QSize(30, 12), QString(),
                            remove ? &removing : nullptr);
        };
        const auto check = [&](const char* when) {
            SCOPED_TRACE(when);
            CPopup* popup = e.list->popup();
            ASSERT_NE(popup, nullptr);
            ASSERT_NE(popup->PopupItem(), nullptr);
            EXPECT_EQ(popup->currentSelection(), c.position);
            EXPECT_EQ(popup->PopupItem()->selectedItem(), c.position);
            if (c.position >= 0)
                EXPECT_EQ(popup->currentRawSelection(), c.raw);
        };
        open(c.table, c.removing, c.value);
        check("first opening");
        e.list->popupDoneUpd(false);
        // Opens the other table in between, with the removing preparation only when that other
        // table is 78, then closes it without a choice.
        open(c.table == 77 ? 78 : 77, c.table == 77, 0);
        e.list->popupDoneUpd(false);
        open(c.table, c.removing, c.value);
        check("after the other table");
        e.list->popupDoneUpd(false);
        // Every pop-up was closed with false, so nothing was written.
        EXPECT_TRUE(e.f.library.log.isEmpty());
    }
}

#include "test_listediting.moc"
