// The library entry row: its number and order, the entry object it finds
// through the memory API at every call, the entry data it reads and writes
// by property name, and what it does without an entry object.

#include "tests/plugins/liblist/liblisttestsupport.h"

#include "plugins/liblist/citemelemid.h"

#include <gtest/gtest.h>

using namespace LibListTest;
using LibListHarness::HarnessRow;

TEST(LibListRow, NumbersAndOrder)
{
    RowList l;
    for (int n : {3, 1, 2})
        l.validEntry(n);
    HarnessRow* three = l.row(3);
    HarnessRow* one = l.row(1);
    HarnessRow* two = l.row(2);
    EXPECT_EQ(one->getItemNo(), 1);
    EXPECT_EQ(three->getItemNo(), 3);

    // A placeholder row built with -1 keeps -1, even with elements.
    l.validEntry(7);
    auto* placeholder = new HarnessRow(-1, l.list.get(), &l.api);
    placeholder->setKind(5);
    placeholder->Init(7);
    placeholder->dummy = true;
    EXPECT_EQ(placeholder->columnCount(), 3);
    EXPECT_EQ(placeholder->getItemNo(), -1);

    // A row without a number column: -1, before every numbered row.
    auto* unnumbered = new HarnessRow(9, l.list.get(), &l.api);
    EXPECT_EQ(unnumbered->columnCount(), 0);
    EXPECT_EQ(unnumbered->getItemNo(), -1);
    EXPECT_EQ(unnumbered->compare(one, 0, true), -1);
    EXPECT_EQ(one->compare(unnumbered, 0, true), 1);
    EXPECT_EQ(one->compare(one, 0, true), 0);
    // Another kind of list item compares equal.
    QTreeWidgetItem stranger;
    EXPECT_EQ(one->compare(&stranger, 0, true), 0);

    // Sorting orders the rows by entry number whatever the column and the
    // direction asked for (the column is ignored).
    for (int column = 0; column < 4; ++column) {
        l.list->sortItems(column, Qt::AscendingOrder);
        QList<int> numbers;
        for (CListWidgeItem* row : l.list->rows())
            numbers << row->getItemNo();
        EXPECT_EQ(numbers, (QList<int> {-1, -1, 1, 2, 3})) << "column " << column;
    }
    EXPECT_EQ(two->compare(three, 1, false), -1);
}

TEST(LibListRow, TheEntryObjectIsLookedUpAtEveryCall)
{
    RowList l;
    FakeEntry& entry = l.validEntry(4, QStringLiteral("Kick"));
    HarnessRow* row = l.row(4);
    EXPECT_EQ(row->getLibInfo(), &entry);
    const int before = l.api.lookups;
    EXPECT_EQ(row->getText(1, 0), QStringLiteral("Kick"));
    EXPECT_GT(l.api.lookups, before);

    // The row keeps no copy: a change of the entry shows at once.
    entry.preset("lib_title", QStringLiteral("Snare"));
    EXPECT_EQ(row->getText(1, 0), QStringLiteral("Snare"));

    // A failed lookup forgets the object; number -1 answers the object of
    // the last successful lookup without asking.
    EXPECT_EQ(row->getLibInfo(5), nullptr);
    EXPECT_EQ(row->getLibInfo(4), &entry);
    const int lookups = l.api.lookups;
    EXPECT_EQ(row->getLibInfo(-1), nullptr);
    EXPECT_EQ(l.api.lookups, lookups);
}

TEST(LibListRow, LibraryLimits)
{
    RowList l;
    l.api.limits = {1, 128, 40, 1024, 45};
    l.validEntry(1);
    HarnessRow scratch(0, nullptr, &l.api);
    scratch.setKind(5);
    // Entry 0 is below the library's first number: the limits still come.
    EXPECT_EQ(scratch.getMaxNo(0), 128);
    EXPECT_EQ(scratch.getMinNo(0), 1);
    EXPECT_EQ(scratch.getMaxReadOnly(1), 40);
    EXPECT_EQ(scratch.entryNumber(), 1);
    EXPECT_EQ(scratch.libData().userReadOnlyMax, 45);
    // A kind without library.
    scratch.setKind(11);
    EXPECT_EQ(scratch.getMaxNo(0), 0);
    EXPECT_EQ(scratch.getMinNo(0), 0);
    EXPECT_EQ(scratch.getMaxReadOnly(0), 0);
}

TEST(LibListRow, EntryDataByPropertyName)
{
    RowList l;
    FakeEntry& e = l.validEntry(12);
    const char* const names[] = {"lib_buffer", "lib_buffer_all", "lib_buffer_plugin1", "lib_buffer_plugin2",
                                 "lib_buffer_plugin3", "lib_buffer_plugin4"};
    for (const char* name : names)
        e.preset(name, QByteArray(name));
    HarnessRow* row = l.row(12);

    const struct {
        const char* what;
        std::function<bool(QByteArray&)> get;
        std::function<void(const QByteArray&)> set;
        const char* property;
    } cases[] = {
        {"buffer", [&](QByteArray& b) { return row->getBuffer(b); }, [&](const QByteArray& b) { row->setBuffer(b); },
         "lib_buffer"},
        {"whole entry", [&](QByteArray& b) { return row->getBufferAll(b); },
         [&](const QByteArray& b) { row->setBufferAll(b); }, "lib_buffer_all"},
        {"slot 0", [&](QByteArray& b) { return row->getBufferPlugin(0, b); },
         [&](const QByteArray& b) { row->setBufferPlugin(0, b); }, "lib_buffer_plugin1"},
        {"slot 3", [&](QByteArray& b) { return row->getBufferPlugin(3, b); },
         [&](const QByteArray& b) { row->setBufferPlugin(3, b); }, "lib_buffer_plugin4"},
    };
    for (const auto& c : cases) {
        QByteArray bytes;
        EXPECT_TRUE(c.get(bytes)) << c.what;
        EXPECT_EQ(bytes, QByteArray(c.property)) << c.what;
        e.writes.clear();
        c.set(QByteArray("new"));
        ASSERT_EQ(e.writes.size(), 1) << c.what;
        EXPECT_EQ(e.writes[0].first, QByteArray(c.property)) << c.what;
        EXPECT_EQ(e.writes[0].second.toByteArray(), QByteArray("new")) << c.what;

        // An entry without such data gives an empty array: false, the
        // output untouched.
        e.preset(c.property, QByteArray());
        bytes = "kept";
        EXPECT_FALSE(c.get(bytes)) << c.what;
        EXPECT_EQ(bytes, QByteArray("kept")) << c.what;
    }
    // Slots beyond 0 to 3 read and write nothing.
    e.writes.clear();
    QByteArray bytes = "kept";
    EXPECT_FALSE(row->getBufferPlugin(4, bytes));
    EXPECT_FALSE(row->getBufferPlugin(-1, bytes));
    row->setBufferPlugin(4, "x");
    EXPECT_EQ(bytes, QByteArray("kept"));
    EXPECT_TRUE(e.writes.isEmpty());
}

TEST(LibListRow, TruthValues)
{
    const struct {
        const char* what;
        QVariant value; // invalid: the entry has no such property
        bool expected;
    } cases[] = {
        {"yes", true, true},
        {"no", false, false},
        {"no value", QVariant(), false},
    };
    for (const auto& c : cases) {
        RowList l;
        FakeEntry& e = l.api.entry(5, 3);
        if (c.value.isValid()) {
            e.preset("lib_valid", c.value);
            e.preset("lib_has_undo", c.value);
        }
        HarnessRow* row = l.row(3);
        EXPECT_EQ(row->isValid(), c.expected) << c.what;
        EXPECT_EQ(row->hasUndo(), c.expected) << c.what;
    }
}

TEST(LibListRow, EntryOperationsWriteTheirProperties)
{
    RowList l;
    FakeEntry& e = l.validEntry(20);
    HarnessRow* row = l.row(20);
    const struct {
        const char* what;
        std::function<QString()> run;
        QList<QByteArray> written;
    } cases[] = {
        {"store", [&] { return row->Store(); }, {"lib_store"}},
        {"recall", [&] { return row->Recall(); }, {"lib_recall_lib"}},
        {"clear", [&] { return row->Clear(); }, {"lib_clear"}},
        {"undo", [&] { row->Undo(); return QString(); }, {"lib_undo"}},
        {"clear undo", [&] { row->goClearUndo(); return QString(); }, {"lib_clear_undo"}},
    };
    for (const auto& c : cases) {
        e.writes.clear();
        EXPECT_TRUE(c.run().isEmpty()) << c.what;
        EXPECT_EQ(e.written(), c.written) << c.what;
        EXPECT_EQ(e.writes.value(0).second, QVariant(1)) << c.what;
    }
    // Store and recall answer the memory API's message.
    e.preset("lib_recallstoreerr", QStringLiteral("Protected."));
    EXPECT_EQ(row->Store(), QStringLiteral("Protected."));
    EXPECT_EQ(row->Recall(), QStringLiteral("Protected."));

    // Protect turns the flag over, as 1 or 0.
    e.writes.clear();
    e.preset("lib_protect", false);
    EXPECT_TRUE(row->Protect().isEmpty());
    EXPECT_TRUE(row->Protect().isEmpty());
    ASSERT_EQ(e.writes.size(), 2);
    EXPECT_EQ(e.writes[0], FakeEntry::Write("lib_protect", 1));
    EXPECT_EQ(e.writes[1], FakeEntry::Write("lib_protect", 0));
}

TEST(LibListRow, WithoutEntryObjectNothingIsTouched)
{
    RowList l;
    // A kind without library, and a number without entry.
    HarnessRow* noLibrary = l.row(3, 11);
    HarnessRow* noEntry = l.row(300, 5);
    for (HarnessRow* row : {noLibrary, noEntry}) {
        EXPECT_EQ(row->getLibInfo(), nullptr);
        EXPECT_EQ(row->columnCount(), 0);
        EXPECT_EQ(row->Store(), QStringLiteral("Not available."));
        EXPECT_EQ(row->Recall(), QStringLiteral("Not available."));
        EXPECT_TRUE(row->Clear().isEmpty());
        EXPECT_TRUE(row->Protect().isEmpty());
        row->Undo();
        row->goClearUndo();
        QByteArray bytes = "kept";
        EXPECT_FALSE(row->getBuffer(bytes));
        EXPECT_FALSE(row->getBufferAll(bytes));
        EXPECT_FALSE(row->getBufferPlugin(0, bytes));
        row->setBuffer("x");
        row->setBufferAll("x");
        row->setBufferPlugin(1, "x");
        EXPECT_EQ(bytes, QByteArray("kept"));
        EXPECT_FALSE(row->isValid());
        EXPECT_FALSE(row->hasUndo());
        EXPECT_FALSE(row->isReadOnly());
        EXPECT_FALSE(row->isProtect());
        EXPECT_TRUE(row->getText(1, 0).isNull());
        EXPECT_TRUE(row->getPixmap(2, false).isNull());
        EXPECT_FALSE(row->isText(1, 0));
        row->setVal(1, QStringLiteral("x"));
        row->setVal(1, 2, 3);
    }
    // Without memory API at all.
    HarnessRow orphan(5, nullptr, nullptr);
    orphan.setKind(5);
    orphan.Init(5);
    EXPECT_EQ(orphan.getLibInfo(5), nullptr);
    EXPECT_EQ(orphan.Store(), QStringLiteral("Not available."));
    EXPECT_EQ(orphan.getMaxNo(5), 0);
}

TEST(LibListRow, LibraryNames)
{
    const struct {
        int kind;
        const char* name;
    } cases[] = {
        {0, "Scene Memory"},          {1, "Input Patch Library"}, {2, "Output Patch Library"},
        {3, "Input Channel Library"}, {4, "Output Channel Library"}, {5, "Input EQ Library"},
        {6, "Output EQ Library"},     {7, "Gate Library"},        {8, "Comp Library"},
        {9, "GEQ Library"},           {10, "Effect Library"},     {11, "HA Library"},
        {-1, ""},                     {12, ""},
    };
    for (const auto& c : cases) {
        HarnessRow row(1, nullptr, nullptr);
        row.setKind(c.kind);
        EXPECT_EQ(row.getMyLibName(), QLatin1String(c.name)) << c.kind;
    }
}

TEST(LibListRow, CellsGoToTheElementOfTheColumn)
{
    RowList l;
    FakeEntry& e = l.validEntry(7, QStringLiteral("Lead"));
    HarnessRow* row = l.row(7);
    EXPECT_TRUE(row->isText(0, 0));
    EXPECT_TRUE(row->isText(1, 0));
    EXPECT_FALSE(row->isText(2, 0));
    EXPECT_FALSE(row->isText(3, 0)); // no element
    EXPECT_EQ(row->getText(0, 0), QStringLiteral("007"));
    EXPECT_EQ(row->getText(1, 0), QStringLiteral("Lead"));
    // A picture column gives no text; a column without element neither.
    EXPECT_TRUE(row->getText(2, 0).isNull());
    EXPECT_TRUE(row->getText(3, 0).isNull());
    EXPECT_FALSE(row->getPixmap(2, false).isNull());
    EXPECT_TRUE(row->getPixmap(3, false).isNull());

    e.writes.clear();
    row->setVal(1, QStringLiteral("Bass"));
    row->setVal(1, 5, 9);
    row->setVal(3, QStringLiteral("nowhere"));
    ASSERT_EQ(e.writes.size(), 2);
    EXPECT_EQ(e.writes[0], FakeEntry::Write("lib_title", QStringLiteral("Bass")));
    EXPECT_EQ(e.writes[1], FakeEntry::Write("lib_title", 5));

    // Another entry number: the number column and the entry follow.
    FakeEntry& other = l.validEntry(8, QStringLiteral("Other"));
    row->setItemNo(8);
    EXPECT_EQ(row->getItemNo(), 8);
    EXPECT_EQ(row->getText(0, 0), QStringLiteral("008"));
    EXPECT_EQ(row->getLibInfo(), &other);
    EXPECT_EQ(row->getText(1, 0), QStringLiteral("Other"));
}
