// The library row by kind: the columns each library's rows get, the drag
// state of the output-channel library's entry 0, the refusal of a double
// click on a read-only or protected entry, the sub-column a double click
// acts on, the cell rectangles handed to the elements, and the library file
// marked modified by a change of a file row.

#include "tests/plugins/liblist/liblisttestsupport.h"

#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/popup/cpopup.h"
#include "plugins/liblist/citemelemdate.h"
#include "plugins/liblist/citemelemid.h"
#include "plugins/liblist/citemelemmidi.h"
#include "plugins/liblist/citemelempix.h"
#include "plugins/liblist/citemelempixgroup.h"
#include "plugins/liblist/citemelempixno.h"
#include "plugins/liblist/citemelemsring.h"
#include "plugins/liblist/citemelemstringno.h"
#include "plugins/liblist/citemelemvalue.h"
#include "plugins/liblist/clibtemplatelistitem.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <typeinfo>

using namespace LibListTest;

namespace {

// Library kinds as the tests number them: 0 is the scene memory, 4 the output-channel library and
// 5 the input EQ library, out of the twelve kinds 0 to 11.
constexpr int kScene = 0;
constexpr int kOutputChannel = 4;
constexpr int kInputEQ = 5;

// The dialogs of a list, recorded instead of shown.
struct Boxes {
    // Each critical dialog lands here as "title/text", so a test compares the whole sequence, for
    // example "Error/Read only or Protected".
    QStringList shown;
    void attach(CListWidge& list)
    {
        // The list's dialogs are copied, only the critical hook is replaced, and the set is handed
        // back, so every other dialog keeps its current handler.
        CListUserDialogs dialogs = list.userDialogs();
        dialogs.critical = [this](QWidget*, const QString& title, const QString& text) { shown << title + '/' + text; };
        list.setUserDialogs(dialogs);
    }
};

// A library file that counts the times it was marked modified.
struct FileStatus : CLibFileStatus {
    // One change of a file row is expected to call updateStatus exactly once, so a test compares
    // this count with 1 or 0.
    int updates = 0;
    void updateStatus() override { ++updates; }
};

// A list of one kind with rows over entries of every library.
struct KindList : RowList {
    explicit KindList(int kind)
    {
        // All twelve kinds are registered with the fake memory API, so every kind the tests use
        // has a library.
        api.kinds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        list.reset(LibListHarness::makeList(nullptr, kind));
    }
    CLibTemplateListItem* make(int number, int kind, bool dragEnabled = true)
    {
        // The kind is set before Init because the columns Init builds depend on it: 30 for a scene
        // row and 3 for the others.
        auto* r = new CLibTemplateListItem(number, list.get(), &api, dragEnabled);
        r->setKind(kind);
        r->Init(number);
        list->insertItem(r);
        return r;
    }
    // Shows the list wide enough for every column of a scene row.
    bool show(int width = 2200)
    {
        // The default width of 2200 fits every column of a scene row; 200 pixels of height leaves
        // room for a row.
        list->resize(width, 200);
        list->show();
        // Cell rectangles and global positions only mean something once the list is on screen, so
        // callers assert this result.
        return QTest::qWaitForWindowExposed(list.get());
    }
    // The global position x pixels into a list column of a row.
    QPoint at(CLibTemplateListItem* row, int listColumn, int x) const
    {
        // Sub-column -1 asks for the whole cell; the point sits x pixels from its left edge at
        // mid-height and is mapped to global coordinates, which is what doubleClicked takes.
        const QRect whole = list->cellRect(row, listColumn, -1);
        return list->mapToGlobal(QPoint(whole.left() + x, whole.center().y()));
    }
};

} // namespace

TEST(LibTemplateRow, ColumnsByKind)
{
    // Every kind gets table A, made of the number, the title and the protect picture; a scene row
    // adds 27 more, columns 3 to 29.
    for (int kind = 0; kind < 12; ++kind) {
        KindList l(kind);
        l.validEntry(7, QStringLiteral("Entry"), kind);
        CLibTemplateListItem* row = l.make(7, kind);
        EXPECT_EQ(row->columnCount(), kind == kScene ? 30 : 3) << "kind " << kind;
        // Table A, every library.
        EXPECT_NE(dynamic_cast<CItemElemId*>(row->column(0)), nullptr);
        auto* title = dynamic_cast<CItemElemSring*>(row->column(1));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->propertyName(), QStringLiteral("lib_title"));
        auto* protect = dynamic_cast<CItemElemPix*>(row->column(2));
        ASSERT_NE(protect, nullptr);
        EXPECT_EQ(protect->propertyName(), QStringLiteral("None;lib_protect;lib_read_only"));
        EXPECT_EQ(protect->getPixFiles(), LibListHarness::protectPictures());
    }
    // Without an entry object the row gets no column.
    KindList l(kInputEQ);
    // Entry 9 was never given to the API, so Init finds no entry object and builds nothing.
    EXPECT_EQ(l.make(9, kInputEQ)->columnCount(), 0);
}

TEST(LibTemplateRow, TheSceneColumns)
{
    KindList l(kScene);
    l.validEntry(5, QStringLiteral("Scene"), kScene);
    CLibTemplateListItem* row = l.make(5, kScene);
    // Each expected column is given by its exact dynamic type, its property string and its table
    // id; GPI columns 17 to 26 follow the pattern of 16 and 27 and are left out.
    struct Expected {
        int column;
        const std::type_info& type;
        const char* property;
        int table;
    };
    const Expected expected[] = {
        {3, typeid(CItemElemPixGroup), "None;lib_recallsafeonoff", 0},
        {4, typeid(CItemElemStringVariable), "lib_in_patch_num;lib_in_patch_string", 256},
        {5, typeid(CItemElemPix), "None;lib_in_patch_on", 0},
        {6, typeid(CItemElemStringVariable), "lib_out_patch_num;lib_out_patch_string", 256},
        {7, typeid(CItemElemPix), "None;lib_out_patch_on", 0},
        {8, typeid(CItemElemStringVariable), "lib_ha_patch_num;lib_ha_patch_string", 257},
        {9, typeid(CItemElemPix), "None;lib_ha_patch_on", 0},
        {10, typeid(CItemElemSring), "lib_comment", 0},
        {11, typeid(CItemElemDate), "lib_data_time", 0},
        {12, typeid(CItemElemMidi), "lib_midi_msg", 20},
        {13, typeid(CItemElemPix), "None;lib_tx_on", 0},
        {14, typeid(CItemElemPix), "None;lib_midi_delay_enable", 0},
        {15, typeid(CItemElemValue), "lib_midi_delay", 0},
        {16, typeid(CItemElemPixNo), "lib_gpi_0", 0},
        {27, typeid(CItemElemPixNo), "lib_gpi_11", 0},
        {28, typeid(CItemElemStringNo), "lib_remote;lib_remote_string", 258},
        {29, typeid(CItemElemStringNo), "lib_transport;lib_transport_string", 259},
    };
    for (const Expected& e : expected) {
        CBaseListItemElem* element = row->column(e.column);
        ASSERT_NE(element, nullptr) << e.column;
        // typeid of the dereferenced polymorphic element gives its dynamic type, so a subclass of
        // the expected class fails here, where dynamic_cast would have let it through.
        EXPECT_EQ(typeid(*element), e.type) << e.column;
        EXPECT_EQ(element->propertyName(), QLatin1String(e.property)) << e.column;
        EXPECT_EQ(element->tableId(), e.table) << e.column;
    }
    const struct {
        int column;
        QStringList pictures;
    } pictures[] = {
        {3, {"scne_bak_blank_big.png", "scne_bak_safe.png", "scne_bak_recall.png"}},
        {5, {"scne_bak_blank_big.png", "scne_bak_link.png"}},
        {13, {"scne_bak_blank_big.png", "scene_bak_tx.png"}},
        {14, {"scene_bak_post.png", "scene_bak_interval.png"}},
        {27, {"scne_bak_empty.png", "scne_bak_gpi_002.png", "scne_bak_gpi_003.png", "scne_bak_gpi_004.png",
              "scne_bak_gpi_005.png"}},
    };
    // The picture files each element holds, in the order given.
    for (const auto& p : pictures)
        EXPECT_EQ(static_cast<CItemElemPix*>(row->column(p.column))->getPixFiles(), p.pictures) << p.column;
}

TEST(LibTemplateRow, NumbersAndDragging)
{
    const struct {
        int kind;
        int number;
        const char* text;
        bool dragged;
    } cases[] = {
        {kInputEQ, 7, "007", true},
        {kInputEQ, 123, "123", true},
        {kScene, 500, "500", true},
        {kScene, 0, "000", true},
        {kOutputChannel, 0, "000", false}, // the only entry that is never dragged
        {kOutputChannel, 1, "001", true},
    };
    // Three-digit, zero-padded numbers: 7 gives "007" and 0 gives "000". Only entry 0 of the
    // output-channel library refuses dragging.
    for (const auto& c : cases) {
        KindList l(c.kind);
        l.validEntry(c.number, QStringLiteral("Entry"), c.kind);
        CLibTemplateListItem* row = l.make(c.number, c.kind);
        EXPECT_EQ(row->getText(0, 0), QLatin1String(c.text)) << c.kind << "/" << c.number;
        EXPECT_EQ(row->dragEnabled(), c.dragged) << c.kind << "/" << c.number;
        // A creator that does not allow dragging keeps it off.
        EXPECT_FALSE(l.make(c.number, c.kind, false)->dragEnabled());
    }
}

TEST(LibTemplateRow, ADoubleClickOnAReadOnlyOrProtectedEntryIsRefused)
{
    const struct {
        const char* what;
        bool valid;
        bool readOnly;
        bool protect;
        bool box;
    } cases[] = {
        {"read-only with data", true, true, false, true},
        {"protected with data", true, false, true, true},
        {"read-only without data", false, true, false, false},
        {"protected without data", false, false, true, false},
        {"without data", false, false, false, false},
    };
    // The box only appears when the entry has data and is read-only or protected. In every case
    // the double click is refused, no editor shows and nothing is written.
    for (const auto& c : cases) {
        KindList l(kInputEQ);
        Boxes boxes;
        boxes.attach(*l.list);
        FakeEntry& e = l.validEntry(3, QStringLiteral("Entry"), kInputEQ);
        e.preset("lib_valid", c.valid);
        e.preset("lib_read_only", c.readOnly);
        e.preset("lib_protect", c.protect);
        CLibTemplateListItem* row = l.make(3, kInputEQ);
        ASSERT_TRUE(l.show(400));
        // Writes made while the row was built and painted are dropped so that only those caused by
        // the double click count.
        e.writes.clear();
        EXPECT_FALSE(row->doubleClicked(1, l.at(row, 1, 10))) << c.what;
        EXPECT_EQ(boxes.shown, c.box ? QStringList{"Error/Read only or Protected"} : QStringList()) << c.what;
        // The name editor may never have been created, so a null editor passes as well as a hidden
        // one.
        EXPECT_FALSE(l.list->nameEditor() && l.list->nameEditor()->isVisible()) << c.what;
        EXPECT_TRUE(e.writes.isEmpty()) << c.what;
    }
}

TEST(LibTemplateRow, ReadOnlySinceTheLastPaintIsRefused)
{
    KindList l(kInputEQ);
    Boxes boxes;
    boxes.attach(*l.list);
    FakeEntry& e = l.validEntry(3, QStringLiteral("Entry"), kInputEQ);
    CLibTemplateListItem* row = l.make(3, kInputEQ);
    ASSERT_TRUE(l.show(400));
    // The protect state is read again at the click, not taken from the last paint: the flag
    // changes after this repaint and the click is still refused.
    l.list->viewport()->repaint(); // the protect column painted as not read-only
    e.preset("lib_read_only", true);
    EXPECT_FALSE(row->doubleClicked(1, l.at(row, 1, 10)));
    EXPECT_EQ(boxes.shown, QStringList{"Error/Read only or Protected"});
}

TEST(LibTemplateRow, ADividedColumnActsOnTheSubColumnUnderThePointer)
{
    KindList l(kScene);
    FakeEntry& e = l.validEntry(5, QStringLiteral("Scene"), kScene);
    CLibTemplateListItem* row = l.make(5, kScene);
    ASSERT_TRUE(l.show());
    // List column 12 shows the row's element columns 16 to 27. The pointer picks sub-column x /
    // 20, so 45 gives 2 (lib_gpi_2) and 239 gives 11. Past the 240 pixels, 270 falls back to
    // sub-column 0.
    constexpr int kGpiColumn = 12; // twelve sub-columns of 20 pixels
    const struct {
        const char* what;
        int x;
        const char* written;
    } cases[] = {
        {"the first GPI", 5, "lib_gpi_0"},
        {"the third GPI", 2 * 20 + 5, "lib_gpi_2"},
        {"the last GPI", 11 * 20 + 19, "lib_gpi_11"},
        {"right of every GPI: the first", 12 * 20 + 30, "lib_gpi_0"},
    };
    for (const auto& c : cases) {
        e.writes.clear();
        // Only the last write is checked, since one double click may write more than one property.
        EXPECT_TRUE(row->doubleClicked(kGpiColumn, l.at(row, kGpiColumn, c.x))) << c.what;
        ASSERT_FALSE(e.writes.isEmpty()) << c.what;
        EXPECT_EQ(e.writes.last().first, QByteArray(c.written)) << c.what;
    }
    // A list column for which the row has no element: nothing.
    EXPECT_FALSE(row->doubleClicked(40, l.at(row, 1, 5)));
}

TEST(LibTemplateRow, AnExpandedSubColumnIsHitWithItsExpandedWidth)
{
    KindList l(kScene);
    FakeEntry& e = l.validEntry(5, QStringLiteral("Scene"), kScene);
    e.preset("lib_in_patch_num", 3);
    CLibTemplateListItem* row = l.make(5, kScene);
    ASSERT_TRUE(l.show());
    // Normally the number is 48 pixels wide and the link switch 36, so x = 60 falls on the switch
    // (48 ≤ 60 < 84). Expanded, the number spans 140 pixels and takes x = 60.
    constexpr int kInputLinkColumn = 4; // "48.6?140.6:36.3": the number, then the link switch
    // Normal widths: 60 pixels in is the link switch.
    e.writes.clear();
    EXPECT_TRUE(row->doubleClicked(kInputLinkColumn, l.at(row, kInputLinkColumn, 60)));
    ASSERT_FALSE(e.writes.isEmpty());
    EXPECT_EQ(e.writes.last().first, QByteArray("lib_in_patch_on"));

    // Expanded in this row, the number reaches 140 pixels: the pop-up of
    // the number opens, over a cell of the number's normal width.
    row->setExpanded(kInputLinkColumn, 0, true);
    e.writes.clear();
    EXPECT_TRUE(row->doubleClicked(kInputLinkColumn, l.at(row, kInputLinkColumn, 60)));
    // Opening the number's pop-up writes nothing; the write only follows a choice in the pop-up.
    EXPECT_TRUE(e.writes.isEmpty());
    ASSERT_NE(l.list->popup(), nullptr);
    EXPECT_TRUE(l.list->popup()->isVisible());
    const QRect whole = row->getMyItemRect(kInputLinkColumn);
    // The rectangles handed to the elements keep the normal widths even while the number is
    // expanded: 48 for the number, then 36 starting at left + 48.
    EXPECT_EQ(row->getMyItemRect(kInputLinkColumn, 0), QRect(whole.left(), whole.top(), 48, whole.height()));
    EXPECT_EQ(row->getMyItemRect(kInputLinkColumn, 1), QRect(whole.left() + 48, whole.top(), 36, whole.height()));
}

TEST(LibTemplateRow, CellRectangles)
{
    KindList l(kInputEQ);
    l.list->setColTitles(QStringLiteral("No.;EMPTY;TITLE; "));
    // Column 0 is 35 pixels and column 1 has no width. The list is 120 wide, so only part of
    // column 2 (115 pixels) fits unscrolled.
    l.list->setColSizes(QStringLiteral("35.3;0;115.0;36.0"));
    l.validEntry(3, QStringLiteral("Entry"), kInputEQ);
    CLibTemplateListItem* row = l.make(3, kInputEQ);
    ASSERT_TRUE(l.show(120));
    const QRect empty(0, 0, 0, 0);
    // Both forms are 0 by 0, so this one value stands for every "no rectangle" answer below.
    EXPECT_EQ(empty, QRect(QPoint(0, 0), QPoint(-1, -1)));
    EXPECT_EQ(row->getMyItemRect(0), empty) << "the first column, not scrolled";
    EXPECT_EQ(row->getMyItemRect(1), empty) << "a column without width";
    // In the coordinates of the list, where its editors go.
    EXPECT_EQ(row->getMyItemRect(2), l.list->cellRect(row, 2, -1));
    EXPECT_EQ(row->getMyItemRect(2).width(), 115);

    // Scrolled so that the title starts at the viewport's left edge: it
    // still has its rectangle.
    l.list->horizontalScrollBar()->setValue(35);
    ASSERT_EQ(l.list->columnViewportPosition(2), 0);
    const QRect title = row->getMyItemRect(2);
    EXPECT_TRUE(title.isValid());
    EXPECT_EQ(title.left(), l.list->viewport()->mapTo(l.list.get(), QPoint(0, 0)).x());
    EXPECT_TRUE(row->getMyItemRect(0).isValid()) << "the first column scrolled";

    // A row outside a list has no rectangle.
    CLibTemplateListItem orphan(3, nullptr, &l.api);
    EXPECT_EQ(orphan.getMyItemRect(2), empty);
}

TEST(LibTemplateRow, ChangesOfAFileRowMarkTheFileModified)
{
    const struct {
        const char* what;
        std::function<void(CLibTemplateListItem&, const QPoint&)> change;
    } changes[] = {
        {"setBuffer", [](CLibTemplateListItem& r, const QPoint&) { r.setBuffer(QByteArray(4, 'x')); }},
        {"setBufferAll", [](CLibTemplateListItem& r, const QPoint&) { r.setBufferAll(QByteArray(4, 'x')); }},
        {"a title edited", [](CLibTemplateListItem& r, const QPoint& at) { ASSERT_TRUE(r.doubleClicked(1, at)); }},
    };
    // Each change runs on a row with a library file and on one without; only the first must count
    // exactly one update.
    for (const auto& c : changes)
        for (bool fileRow : {true, false}) {
            KindList l(kInputEQ);
            l.validEntry(3, QStringLiteral("Entry"), kInputEQ);
            CLibTemplateListItem* row = l.make(3, kInputEQ);
            FileStatus file;
            if (fileRow)
                row->setDocument(&file);
            ASSERT_TRUE(l.show(400));
            c.change(*row, l.at(row, 1, 10));
            EXPECT_EQ(file.updates, fileRow ? 1 : 0) << c.what;
        }
    // A double click that changes nothing marks nothing.
    KindList l(kInputEQ);
    l.validEntry(3, QStringLiteral("Entry"), kInputEQ);
    CLibTemplateListItem* row = l.make(3, kInputEQ);
    FileStatus file;
    row->setDocument(&file);
    ASSERT_TRUE(l.show(400));
    // A double click on the number column changes nothing and is refused, so no update is counted.
    EXPECT_FALSE(row->doubleClicked(0, l.at(row, 0, 10)));
    EXPECT_EQ(file.updates, 0);
}
