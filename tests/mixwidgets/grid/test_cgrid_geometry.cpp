// The grid without a memory API: size texts, bit order, rectangle texts,
// the field-range mapping, geometry and the keyboard cursor.

#include "mixwidgets/grid/cgrid.h"
#include "mixwidgets/grid/cgrid_pd.h"
#include "mixwidgets/grid/trange.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> columnSizes(const CGrid& g)
{
    std::vector<int> v;
    for (int c = 0; c < g.cols(); ++c)
        v.push_back(g.cellWidth(c));
    return v;
}

std::vector<int> columnLines(const CGrid& g)
{
    std::vector<int> v;
    for (int c = 0; c < g.cols(); ++c)
        v.push_back(g.gridWidth(c));
    return v;
}

// Each case sets four columns and one size text. Cell widths outside 2..50 fall back to 13. Line
// widths outside 1..14 fall back to 1: "0,14,15,3" gives 1 for 0 and for 15. Entries past the
// text's end also take the fallback.
TEST(GridSizes, SizeTextsFallBackOutsideTheirRanges)
{
    const struct {
        const char* text;
        bool lines; // gridWidths instead of cellWidths
        std::vector<int> expected;
    } cases[] = {
        {"13,,60", false, {13, 13, 13, 13}},      // empty, out of range, missing
        {"5, 2 ,51,1", false, {5, 2, 13, 13}},    // 2 and 50 are the limits
        {"50,49,x,7px", false, {50, 49, 13, 7}}, // no digits reads 0; leading digits count
        {"0,14,15,3", true, {1, 14, 1, 3}},
        {"", true, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        CGrid g;
        g.setVerCount(4);
        if (c.lines)
            g.setGridWidths(QString::fromLatin1(c.text));
        else
            g.setCellWidths(QString::fromLatin1(c.text));
        // Columns are read one by one, so the check shows which entries fell back.
        EXPECT_EQ(c.lines ? columnLines(g) : columnSizes(g), c.expected) << c.text;
        // The getter returns the text exactly as set, even where entries fell back, so a form
        // reads back what it wrote.
        EXPECT_EQ(c.lines ? g.gridWidths() : g.cellWidths(), QString::fromLatin1(c.text));
    }
}

// With no size text set, columns alternate line widths 1 and 2, and every row has a 2-pixel line,
// as the expected vectors show.
TEST(GridSizes, CountsUseTheDefaultStyleUntilASizeTextIsSet)
{
    CGrid g;
    g.setVerCount(4);
    g.setHorCount(2);
    EXPECT_EQ(columnLines(g), (std::vector<int> {1, 2, 1, 2}));
    EXPECT_EQ(g.gridHeight(0), 2);
    EXPECT_EQ(g.gridHeight(1), 2);
    // 13+1, 13+2, 13+1, then the last cell: its line lies outside.
    EXPECT_EQ(g.gridWidth(), 14 + 15 + 14 + 13);
    // The first row is 13 plus its 2-pixel line, then the last row adds only its 13-pixel cell.
    EXPECT_EQ(g.gridHeight(), 15 + 13);
    EXPECT_EQ(g.size(), QSize(g.gridWidth(), g.gridHeight()));

    // Explicit line widths make the later count change keep these four values instead of restyling
    // them.
    g.setGridWidths(QStringLiteral("3,3,3,3"));
    g.setVerCount(6); // explicit sizes: new columns get {13, 1}, the rest stays
    EXPECT_EQ(columnLines(g), (std::vector<int> {3, 3, 3, 3, 1, 1}));
}

// A cell's pixels start after the previous cell and its line. cellLeft(1) is 10+1, cellRight(1) is
// 11+20 and cellLeft(2) is 31+2.
TEST(GridSizes, CellEdgesAndPixelLookup)
{
    CGrid g;
    g.setVerCount(3);
    g.setHorCount(2);
    g.setCellWidths(QStringLiteral("10,20,30"));
    g.setGridWidths(QStringLiteral("1,2,3"));
    EXPECT_EQ(g.cellLeft(1), 11);
    EXPECT_EQ(g.cellRight(1), 31);
    EXPECT_EQ(g.cellLeft(2), 33);
    const struct {
        int x;
        int column;
    } lookups[] = {{0, 0}, {9, 0}, {10, 1}, {30, 1}, {31, 2}, {62, 2}, {63, 3}, {500, 3}};
    for (const auto& l : lookups)
        EXPECT_EQ(g.pixelToIndexX(l.x), l.column) << l.x;
    QRect r;
    g.index2PixelRect(QPoint(1, 1), r);
    EXPECT_EQ(r.left(), 11);
    EXPECT_EQ(r.right(), 31);
    EXPECT_EQ(r.top(), g.cellTop(1));
    EXPECT_EQ(r.bottom(), g.cellBottom(1));
}

// Size texts and disabled rectangles are set on an empty axis as well, to show that empty grids
// tolerate them.
TEST(GridSizes, ZeroRowsOrColumnsGiveAnEmptyGrid)
{
    const struct {
        int rows;
        int cols;
    } cases[] = {{0, 5}, {5, 0}, {0, 0}};
    for (const auto& c : cases) {
        CGrid g;
        g.setHorCount(c.rows);
        g.setVerCount(c.cols);
        g.setCellWidths(QStringLiteral("20,20"));
        g.setDisabledRects(QStringLiteral("(0,0,2,2)"));
        EXPECT_EQ(g.gridWidth(), c.cols ? 21 + 22 + 14 + 15 + 13 : 0);
        EXPECT_EQ(g.gridHeight(), c.rows ? 4 * 15 + 13 : 0);
        // When one count is zero, the widget's extent along the other axis is also zero.
        if (!c.rows || !c.cols)
            EXPECT_EQ(c.cols ? g.height() : g.width(), 0);
        EXPECT_EQ(g.pixelToIndexX(3), 0);
        // Past the last row the lookup gives the row count, which is 0 when there are no rows.
        EXPECT_EQ(g.pixelToIndexY(1000), c.rows);
        g.moveLineCursor(3, 3);
        // The cursor reaches (3,3) on axes that have cells and stays at 0 on an empty axis.
        EXPECT_EQ(g.cursorCell(), QPoint(c.cols ? 3 : 0, c.rows ? 3 : 0));
        g.connectionChange(0, 0, true); // no cell, no memory API: nothing
        g.resize(40, 40);
        EXPECT_FALSE(g.grab().isNull()); // paints without reading past the tables
    }
}

// Values outside 2..13 become 3 rather than being clamped, so 1 and 14 both read 3.
TEST(GridSizes, CursorThicknessKeepsTwoToThirteen)
{
    const struct {
        int value;
        int expected;
    } cases[] = {{1, 3}, {14, 3}, {2, 2}, {13, 13}, {-5, 3}};
    for (const auto& c : cases) {
        CGrid g;
        g.setCursorThickness(c.value);
        EXPECT_EQ(g.cursorThickness(), c.expected) << c.value;
        EXPECT_EQ(g.property("cursorThickness").toInt(), c.expected);
    }
}

// The block covers channels 0..63. The list after the colon gives, by position, the bit for field
// 0, 1, 2 and so on, so field 5 takes bit 6 and field 6 takes bit 5.
TEST(GridBitOrder, BlocksMapFieldsToBits)
{
    CGrid g;
    g.setBitOrder(QStringLiteral("0,63:0,1,2,3,4,6,5,9,7"));
    const struct {
        int channel;
        int field;
        quint32 mask;
    } cases[] = {
        {0, 4, 1u << 4}, {0, 5, 1u << 6}, {17, 6, 1u << 5}, {63, 7, 1u << 9}, {63, 8, 1u << 7},
        {5, 9, 1u << 9},   // unlisted fields keep their own bit
        {64, 5, 1u << 5},  // outside the block: identity
        {0, 31, 1u << 31}, // the top bit of the word
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.getMemApiBitMask(c.channel, c.field), c.mask) << c.channel << "/" << c.field;
    EXPECT_EQ(g.bitOrder(), QStringLiteral("0,63:0,1,2,3,4,6,5,9,7"));
}

TEST(GridBitOrder, FirstMatchingBlockWinsAndMalformedBlocksAreSkipped)
{
    const struct {
        const char* text;
        int blocks;
    } cases[] = {
        {"5:1,0", 0},           // one number before the colon
        {"0,63", 0},            // no colon
        {"0,3:1,0:2", 0},       // two colons
        {"a,b:1,0", 0},         // not a number pair
        {"0,3,5:1,0", 0},       // three channel numbers
        {" 0 , 3 : 1 , 0 ;", 1}, // blanks anywhere are removed
        {"0,3:1,0;;4,7:2", 2},  // empty blocks are skipped
    };
    for (const auto& c : cases) {
        std::vector<CBitOrderBlock*> blocks;
        // The parser allocates each block it accepts and hands ownership to the caller, hence the
        // deletes below.
        NS_Grid::parseBitOrder(QString::fromLatin1(c.text), blocks);
        EXPECT_EQ(static_cast<int>(blocks.size()), c.blocks) << c.text;
        for (auto* b : blocks)
            delete b;
    }
    CGrid g;
    g.setBitOrder(QStringLiteral("0,3:1,0"));
    g.setBitOrder(QStringLiteral("0,7:5"));   // blocks accumulate; the earlier wins on 0..3
    EXPECT_EQ(g.getMemApiBitMask(2, 0), 1u << 1);
    EXPECT_EQ(g.getMemApiBitMask(5, 0), 1u << 5);
}

TEST(GridBitOrder, LongAndOutOfRangeListsStayInTheWord)
{
    // 40 numbers: 31 down to 0, then 8 more that have no place.
    QString text = QStringLiteral("0,0:");
    for (int k = 0; k < 40; ++k)
        text += QString::number(k < 32 ? 31 - k : 1) + QLatin1Char(',');
    std::vector<CBitOrderBlock*> blocks;
    NS_Grid::parseBitOrder(text, blocks);
    ASSERT_EQ(blocks.size(), 1u);
    // Only 32 positions are checked: the block keeps the first 32 numbers and drops the rest.
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(blocks[0]->order[static_cast<std::size_t>(k)], 31 - k);
    delete blocks[0];

    CGrid g;
    g.setBitOrder(QStringLiteral("0,0:40,1,-3,x"));
    EXPECT_EQ(g.getMemApiBitMask(0, 0), 1u << 0); // above 31: the field's own place
    EXPECT_EQ(g.getMemApiBitMask(0, 1), 1u << 1);
    // A negative number and the non-number "x" also leave fields 2 and 3 on their own bits.
    EXPECT_EQ(g.getMemApiBitMask(0, 2), 1u << 2);
    EXPECT_EQ(g.getMemApiBitMask(0, 3), 1u << 3);
}

// With no bit order, every expected mask fits bit = (start − 1 + field) & 63, with a bit given
// only for 0..31. For example, start 7 and field 0 give bit 6, and start 1 and field 64 give 64 &
// 63 = 0.
TEST(GridBitOrder, BitNumbersOutsideTheWordGiveNoBit)
{
    const struct {
        int start;
        int field;
        quint32 mask;
    } cases[] = {
        {1, 31, 1u << 31}, {1, 32, 0}, {33, 0, 0}, {0, 0, 0} /* bit 63 */, {7, 0, 1u << 6}, {1, 64, 1u << 0} /* 64 & 63 */,
        {1, -1, 0},
    };
    for (const auto& c : cases) {
        CGrid g;
        g.setGroupIndexStart(c.start);
        EXPECT_EQ(g.getMemApiBitMask(0, c.field), c.mask) << c.start << "/" << c.field;
    }
}

// A rectangle is (column, row, width, height). "(0,24,8,1)" disables columns 0..7 of row 24. Any
// other count of numbers, missing parentheses or trailing text drops that rectangle, and a
// following valid one still applies.
TEST(GridRects, DisabledRectanglesTakeFourNumbersInParentheses)
{
    const struct {
        const char* text;
        std::vector<QPoint> disabled; // (column, row)
        std::vector<QPoint> enabled;
    } cases[] = {
        {"(0,24,8,1)", {{0, 24}, {7, 24}}, {{8, 24}, {0, 23}, {0, 25}}},
        {" ( 1 , 2 , 3 , 4 ) ", {{1, 2}, {3, 5}}, {{0, 2}, {4, 2}, {1, 6}}},
        {"(1,2,3)", {}, {{1, 2}}},
        {"1,2,3,4", {}, {{1, 2}}},
        {"(1,2,3,4,5)", {}, {{1, 2}}},
        {"(1,2,3,4)x", {}, {{1, 2}}},
        {"(1,2,3)2;(5,5,1,1)", {{5, 5}}, {{1, 2}, {6, 5}}},
    };
    for (const auto& c : cases) {
        CGrid g;
        g.setVerCount(16);
        g.setHorCount(32);
        g.setDisabledRects(QString::fromLatin1(c.text));
        for (const QPoint& p : c.disabled)
            EXPECT_TRUE(g.isCellDisabled(p.y(), p.x())) << c.text << " " << p.x() << "," << p.y();
        for (const QPoint& p : c.enabled)
            EXPECT_FALSE(g.isCellDisabled(p.y(), p.x())) << c.text << " " << p.x() << "," << p.y();
    }
    CGrid g;
    g.setDisabledRects(QStringLiteral("(0,0,1,1)"));
    g.setDisabledRects(QStringLiteral("(2,2,1,1)")); // rectangles accumulate
    EXPECT_TRUE(g.isCellDisabled(0, 0));
    EXPECT_TRUE(g.isCellDisabled(2, 2));
}

// removeRange takes a first and a last value, stored as start and count. Lookups skip the removed
// values in order. With 2..3 and 6 removed, 2 maps to 4, 4 maps to 7 and 10 maps to 13.
TEST(GridRange, RemovedRangesShiftFieldValuesInOrder)
{
    TRange r;
    EXPECT_EQ(r.lookupValue(7), 7);
    r.removeRange(2, 3); // {2, 2}
    r.removeRange(5, 4); // count 0: nothing
    EXPECT_EQ(r.ranges().size(), 1u);
    r.removeRange(6, 6); // {6, 1}
    const struct {
        quint16 in;
        quint16 out;
    } cases[] = {{0, 0}, {1, 1}, {2, 4}, {3, 5}, {4, 7}, {10, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(r.lookupValue(c.in), c.out) << c.in;

    CGrid g;
    EXPECT_EQ(g.fieldToValue(3), 3);
    // This removes 147 values, 0..146, so field 3 maps to 3+147 = 150.
    g.removeFieldRange(0, 146);
    EXPECT_EQ(g.fieldToValue(3), 150);
}

// Across, channels run along the columns (verCount) and fields down the rows (horCount). The index
// getters take (row, column), and ChannelsDown swaps the two roles.
TEST(GridModel, ChannelsAndFieldsFollowTheOrientation)
{
    CGrid g;
    g.setHorCount(8);
    g.setVerCount(16);
    EXPECT_EQ(g.orientation(), CGrid::ChannelsAcross);
    EXPECT_EQ(g.channels(), 16);
    EXPECT_EQ(g.fields(), 8);
    EXPECT_EQ(g.getChannelIndex(2, 5), 5);
    EXPECT_EQ(g.getFieldIndex(2, 5), 2);
    EXPECT_EQ(g.getGridRow(5, 2), 2);
    g.setProperty("orientation", QVariant::fromValue(CGrid::ChannelsDown));
    EXPECT_EQ(g.orientation(), CGrid::ChannelsDown);
    EXPECT_EQ(g.channels(), 8);
    EXPECT_EQ(g.getChannelIndex(2, 5), 2);
    EXPECT_EQ(g.getGridCol(2, 5), 5);
}

TEST(GridModel, OffsetsSwapsAndRemapsWithoutAMemoryAPI)
{
    CGrid g;
    // With no memory API, reads give 0 or -1, writes fail, and appendAddress records no offset.
    EXPECT_EQ(g.valueAt(0, 0), 0);
    EXPECT_EQ(g.getValue(0, false), -1);
    EXPECT_EQ(g.setBitParam(1, 0, 0, 1), kFailure);
    EXPECT_EQ(g.getBitParam(1, 0, 0), 0);
    g.appendAddress(51, 0, 0, 1, 2); // needs a memory API: nothing
    EXPECT_EQ(g.lookup_multiAddressModeOffset(51, 0, false), 0);

    // The first pair swaps when the flag is true and the second pair when it is false. 191 with
    // false passes through unchanged.
    g.swapChannels(191, 192, 7, 9);
    EXPECT_EQ(g.remapSwapValues(191, true), 192u);
    EXPECT_EQ(g.remapSwapValues(192, true), 191u);
    EXPECT_EQ(g.remapSwapValues(9, false), 7u);
    EXPECT_EQ(g.remapSwapValues(191, false), 191u);
    // 148..155 (count 8) shift onto 158..165, leaving 147 and 156 unchanged. A later call with
    // false adds a map, and one with true drops the earlier maps.
    g.setRemapParams(148, 158, 8, false);
    g.setRemapParams(10, 20, 1, false);
    EXPECT_EQ(g.remapParams(150), 160u);
    EXPECT_EQ(g.remapParams(155), 165u);
    EXPECT_EQ(g.remapParams(156), 156u);
    EXPECT_EQ(g.remapParams(147), 147u);
    EXPECT_EQ(g.remapParams(10), 20u);
    g.setRemapParams(1, 2, 1, true); // clears the earlier maps
    EXPECT_EQ(g.remapParams(150), 150u);
}

// Four columns and three rows bound the cursor to x 0..3 and y 0..2.
TEST(GridCursor, ArrowKeysMoveAndClampTheCursor)
{
    CGrid g;
    g.setVerCount(4);
    g.setHorCount(3);
    QSignalSpy kb(&g, &CGrid::kbCursorMoved);
    QSignalSpy moved(&g, &CGrid::cursorMoved);
    const struct {
        Qt::Key key;
        QPoint cell; // (column, row)
    } steps[] = {
        {Qt::Key_Left, {0, 0}}, {Qt::Key_Up, {0, 0}},   {Qt::Key_Right, {1, 0}}, {Qt::Key_Right, {2, 0}},
        {Qt::Key_Right, {3, 0}}, {Qt::Key_Right, {3, 0}}, {Qt::Key_Down, {3, 1}}, {Qt::Key_Down, {3, 2}},
        {Qt::Key_Down, {3, 2}}, {Qt::Key_Left, {2, 2}},
    };
    int n = 0;
    for (const auto& s : steps) {
        QTest::keyClick(&g, s.key);
        ++n;
        // Both signals fire on every arrow key, even when the cursor is clamped and does not move.
        // kbCursorMoved carries (column, row).
        EXPECT_EQ(g.cursorCell(), s.cell);
        ASSERT_EQ(kb.count(), n);
        EXPECT_EQ(kb.last().at(0).toInt(), s.cell.x());
        EXPECT_EQ(kb.last().at(1).toInt(), s.cell.y());
        EXPECT_EQ(moved.count(), n);
    }
    EXPECT_TRUE(g.keyboardCursor());
    QTest::keyClick(&g, Qt::Key_A); // other keys: nothing
    EXPECT_EQ(kb.count(), n);
}

// Each property must accept its value through setProperty and return it unchanged, as forms set
// them by name.
TEST(GridProperties, EveryPropertyIsReadableAndWritableByName)
{
    CGrid g;
    const struct {
        const char* name;
        QVariant value;
    } props[] = {
        {"horCount", 8},
        {"verCount", 16},
        {"groupIndexStart", 3},
        {"cellWidths", QStringLiteral("12,12")},
        {"cellHeights", QStringLiteral("11")},
        {"gridWidths", QStringLiteral("1,2")},
        {"gridHeights", QStringLiteral("2")},
        {"bitOrder", QStringLiteral("0,3:1,0")},
        {"disabledRects", QStringLiteral("(0,0,1,1)")},
        {"cursorThickness", 5},
        {"valueAsBitMask", false},
        {"namedAddress", QStringLiteral("FEkInputMute/kMuteAssign")},
        {"undoEnable", true},
        {"numDefaultKind", 2},
        {"cursorLineColor", QColor(1, 2, 3)},
        {"gridLineColor", QColor(4, 5, 6)},
        {"multiMode", true},
    };
    for (const auto& p : props) {
        ASSERT_TRUE(g.setProperty(p.name, p.value)) << p.name;
        EXPECT_EQ(g.property(p.name), p.value) << p.name;
    }
    // The defaults of a new grid.
    CGrid fresh;
    EXPECT_EQ(fresh.cursorLineColor(), QColor(Qt::red));
    EXPECT_EQ(fresh.gridLineColor(), QColor(58, 58, 71));
    EXPECT_FALSE(fresh.isUndoEnable());
    EXPECT_EQ(fresh.numDefaultKind(), 0);
    EXPECT_EQ(fresh.focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(fresh.hasMouseTracking());
    // A new grid has 16 rows and 16 columns before any count is set.
    EXPECT_EQ(fresh.rows(), 16);
    EXPECT_EQ(fresh.cols(), 16);
    // The slots the forms reach by name.
    for (const char* slot : {"setAllChannelsForField(int,bool)", "setAllFieldsForChannel(int,int)", "clearAll()",
                             "setOrientation(GridOrientation)", "process(const quint8*,int,quint32)",
                             "setCursorThickness(int)", "onAutoUpdate()", "onUpdate()"})
        EXPECT_GE(g.metaObject()->indexOfSlot(slot), 0) << slot;
    for (const char* signal : {"patchUpdated(int,int,bool)", "cursorMoved(int,int)", "kbCursorMoved(int,int)",
                               "aboutToChangeValue(CGrid*,int,int,int)", "cursorOff()"})
        EXPECT_GE(g.metaObject()->indexOfSignal(signal), 0) << signal;
}

} // namespace
