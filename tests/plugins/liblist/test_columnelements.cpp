// The column elements of a library row: the base's reads and writes by
// property name, the number column and the text columns with their in-place
// editor.

#include "tests/plugins/liblist/liblisttestsupport.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "plugins/liblist/citemelemid.h"
#include "plugins/liblist/citemelemsring.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace LibListTest;
using LibListHarness::HarnessRow;

namespace {

// An element of the base with nothing of its own.
class PlainElem : public CBaseListItemElem {
public:
    using CBaseListItemElem::CBaseListItemElem;
    // The element answers text for any column and never opens anything on a double click, so these
    // tests reach only what the base element does with its property name.
    bool isText(int) const override { return true; }
    bool doubleClicked(CListWidgeItem&, CListWidge&, QRect&, IMemAPI*, const QPoint&) override { return false; }
};

} // namespace

// CItemElemId shows its number through a printf-style format; a format that would read anything
// but one integer shows the bare number instead, as in the last two cases.
TEST(LibListColumns, TheNumberColumn)
{
    const struct {
        const char* format;
        int number;
        const char* shown;
    } cases[] = {
        {"%03d", 7, "007"},
        {"%03d", 123, "123"},
        {"%03d", 500, "500"},
        {"No.%d", 12, "No.12"},
        // Formats that would read more than one number show it plainly.
        {"%s", 7, "7"},
        {"%d %d", 7, "7"},
    };
    // A fresh RowList for each case, so no entry, row or recorded write carries over from the case
    // before.
    for (const auto& c : cases) {
        RowList l;
        FakeEntry& e = l.validEntry(1);
        HarnessRow* row = l.row(1);
        CItemElemId id(0, *row, c.number, QString(), QLatin1String(c.format));
        EXPECT_EQ(id.getId(), c.number) << c.format;
        // Empty until setId.
        EXPECT_TRUE(id.getText(0).isEmpty()) << c.format;
        // getId already answers the number given to the constructor, but the text comes only from
        // setId, which formats the number it is given.
        id.setId(c.number);
        EXPECT_EQ(id.getText(0), QLatin1String(c.shown)) << c.format;
        EXPECT_TRUE(id.isText(0));

        // A double click changes nothing.
        e.writes.clear();
        // An arbitrary cell: the number column refuses the double click whatever the cell, and the
        // entry records no write.
        QRect cell(10, 10, 35, 20);
        EXPECT_FALSE(id.doubleClicked(*row, *l.list, cell, &l.api, QPoint()));
        EXPECT_TRUE(e.writes.isEmpty());
        EXPECT_EQ(id.getText(0), QLatin1String(c.shown));
    }
}

// CItemElemSring reads its text from the entry property it is named after. The substitute shows
// only for a stored null text. A stored empty text shows as empty. So do a missing property and a
// column out of use.
TEST(LibListColumns, TheTextColumns)
{
    const struct {
        const char* what;
        const char* property;
        QString substitute;
        QVariant value; // invalid: the entry has no such property
        bool inUse;
        QString shown;
    } cases[] = {
        {"title", "lib_title", "[NO DATA!]", QStringLiteral("Vocal"), true, "Vocal"},
        {"no title", "lib_title", "[NO DATA!]", QString(), true, "[NO DATA!]"},
        {"an empty stored title", "lib_title", "[NO DATA!]", QStringLiteral(""), true, ""},
        {"a title that is not there", "lib_title", "[NO DATA!]", QVariant(), true, ""},
        {"out of use", "lib_title", "[NO DATA!]", QStringLiteral("Vocal"), false, ""},
        {"comment", "lib_comment", QString(), QStringLiteral("Act 2"), true, "Act 2"},
        {"no comment", "lib_comment", QString(), QString(), true, ""},
    };
    for (const auto& c : cases) {
        RowList l;
        FakeEntry& e = l.validEntry(1);
        // Presetting an invalid QVariant removes the dynamic property, so the "not there" case has
        // no lib_title even though validEntry set one.
        if (c.value.isValid())
            e.preset(c.property, c.value);
        else
            e.preset(c.property, QVariant());
        HarnessRow* row = l.row(1);
        // Column 1 of the row with a length of 16. The substitute comes from the case and the
        // match text is null, so no stored text is ever replaced by matching.
        CItemElemSring text(1, *row, QLatin1String(c.property), 16, c.substitute, QString(), QString());
        text.setInUse(c.inUse);
        EXPECT_EQ(text.getText(0), c.shown) << c.what;
        // The same text for every argument.
        for (int sub : {1, 5, -1})
            EXPECT_EQ(text.getText(sub), text.getText(0)) << c.what;
        EXPECT_TRUE(text.isText(0));
        EXPECT_TRUE(text.isText(3));
    }
}

// A stored text equal to the match text ("----") is shown as the substitute; any other stored text
// is shown as it is.
TEST(LibListColumns, AMatchTextIsReplaced)
{
    RowList l;
    FakeEntry& e = l.validEntry(1, QStringLiteral("----"));
    HarnessRow* row = l.row(1);
    CItemElemSring text(1, *row, QStringLiteral("lib_title"), 16, QStringLiteral("(empty)"), QStringLiteral("----"),
                        QString());
    EXPECT_EQ(text.getText(0), QStringLiteral("(empty)"));
    e.preset("lib_title", QStringLiteral("Pad"));
    EXPECT_EQ(text.getText(0), QStringLiteral("Pad"));
    // A null match text matches no stored text, empty or not.
    e.preset("lib_title", QStringLiteral(""));
    EXPECT_EQ(text.getText(0), QString());
}

// No entry was made for number 50, so the memory API's lookup fails and the row has no entry
// object to read or write.
TEST(LibListColumns, WithoutEntryObject)
{
    RowList l;
    HarnessRow* row = l.row(50); // no entry 50
    ASSERT_EQ(row->getLibInfo(), nullptr);
    CItemElemSring title(1, *row, QStringLiteral("lib_title"), 16, QStringLiteral("[NO DATA!]"), QString(), QString());
    QString text = QStringLiteral("before");
    // The read answers false yet still fills in the substitute, so the cell shows "[NO DATA!]" for
    // a missing entry.
    EXPECT_FALSE(title.getMemVal(text));
    EXPECT_EQ(text, QStringLiteral("[NO DATA!]"));

    // The base reads answer false and leave their argument; writes refuse.
    PlainElem plain(4, *row, QStringLiteral("lib_gpi_0"));
    int value = 3;
    EXPECT_FALSE(plain.getMemVal(value));
    EXPECT_EQ(value, 3);
    text = QStringLiteral("before");
    EXPECT_FALSE(plain.getMemVal(text));
    EXPECT_EQ(text, QStringLiteral("before"));
    EXPECT_FALSE(plain.setMemVal(5));
    EXPECT_FALSE(plain.setMemVal(QStringLiteral("x")));
    // With no entry these writes have nothing to reach; they are called only to show that they
    // return quietly.
    plain.setVal(5, 0);
    plain.setVal(QStringLiteral("x"));
    EXPECT_TRUE(plain.getPixmap(false).isNull());
    EXPECT_TRUE(plain.getPixmap(true).isNull());
}

// Reads convert the stored value. The integer 3 reads as the text "3", and the text "MMC" does not
// read as a number. A failed read leaves the caller's variable as it was.
TEST(LibListColumns, BaseReadsAndWrites)
{
    RowList l;
    FakeEntry& e = l.validEntry(1);
    e.preset("lib_gpi_0", 3);
    e.preset("lib_remote", QStringLiteral("MMC"));
    HarnessRow* row = l.row(1);

    PlainElem number(4, *row, QStringLiteral("lib_gpi_0"));
    int value = -5;
    EXPECT_TRUE(number.getMemVal(value));
    EXPECT_EQ(value, 3);
    QString text;
    EXPECT_TRUE(number.getMemVal(text));
    EXPECT_EQ(text, QStringLiteral("3"));

    // A text that is no number, and a property that is not there.
    PlainElem notNumber(5, *row, QStringLiteral("lib_remote"));
    value = -5;
    EXPECT_FALSE(notNumber.getMemVal(value));
    EXPECT_EQ(value, -5);
    PlainElem missing(6, *row, QStringLiteral("lib_nothing"));
    EXPECT_FALSE(missing.getMemVal(value));
    text = QStringLiteral("kept");
    EXPECT_FALSE(missing.getMemVal(text));
    EXPECT_EQ(text, QStringLiteral("kept"));
    // No property at all.
    PlainElem none(7, *row, QString());
    EXPECT_FALSE(none.getMemVal(text));
    EXPECT_FALSE(none.setMemVal(1));

    // setVal(int, int) writes its first argument, setVal(text) the text.
    e.writes.clear();
    // The second argument is ignored. FakeEntry records each write from its
    // dynamic-property-change event, together with the value read back.
    number.setVal(4, 11);
    number.setVal(QStringLiteral("2"));
    ASSERT_EQ(e.writes.size(), 2);
    EXPECT_EQ(e.writes[0], FakeEntry::Write("lib_gpi_0", 4));
    EXPECT_EQ(e.writes[1], FakeEntry::Write("lib_gpi_0", QStringLiteral("2")));

    // In use is the element's own flag; dataUpdate does nothing.
    EXPECT_TRUE(number.inUse());
    number.setInUse(false);
    EXPECT_FALSE(number.inUse());
    e.writes.clear();
    number.dataUpdate(9);
    EXPECT_TRUE(e.writes.isEmpty());
}

// A double click opens the list's single name editor over the cell. The editor is limited to the
// column's length and seeded with the stored text. Return writes the text, cut to that length, and
// hides the editor.
TEST(LibListColumns, TheEditorTakesTheColumnsLength)
{
    const struct {
        const char* property;
        int maxLength;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"lib_title", 16, "A title much longer than sixteen", "A title much lon"},
        {"lib_comment", 32, "A comment that is longer than thirty-two letters", "A comment that is longer than th"},
    };
    for (const auto& c : cases) {
        RowList l;
        FakeEntry& e = l.validEntry(1, QStringLiteral("Old"));
        e.preset("lib_comment", QStringLiteral("Old"));
        // The list is shown and made the active window before the double click, so the editor
        // opens on a visible, active window and receives the key clicks.
        l.list->resize(400, 200);
        l.list->show();
        l.list->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(l.list.get()));
        HarnessRow* row = l.row(1);
        auto* text = new CItemElemSring(1, *row, QLatin1String(c.property), c.maxLength, QString(), QString(),
                                        QString());
        // The element becomes the row's column 1, which is what lets cellRect(row, 1, 0) find its
        // cell.
        row->addColumn(1, text);
        l.list->setFocus();
        QRect cell = l.list->cellRect(row, 1, 0);
        EXPECT_TRUE(text->doubleClicked(*row, *l.list, cell, &l.api, QPoint()));
        CNameEditor* editor = l.list->nameEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->maxLength(), c.maxLength);
        EXPECT_EQ(editor->text(), QStringLiteral("Old"));
        EXPECT_EQ(editor->geometry().topLeft(), cell.topLeft());

        // What the user types is cut at the length and written on Return.
        e.writes.clear();
        // Selecting all makes the typed text replace "Old" rather than be inserted into it.
        editor->selectAll();
        QTest::keyClicks(editor, QLatin1String(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_FALSE(e.writes.isEmpty()) << c.property;
        EXPECT_EQ(e.writes.last(), FakeEntry::Write(c.property, QLatin1String(c.stored)));
        EXPECT_FALSE(editor->isVisible());
    }
}
