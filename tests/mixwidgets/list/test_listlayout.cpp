// Column layout texts, real columns, header titles and the painting of rows.

#include "listtestrows.h"

#include "mixwidgets/list/ccorvostyle.h"
#include "mixwidgets/list/listcolumnlayout.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

TEST(ListLayout, FlagDigitIsReadInDoublePrecision)
{
    const struct {
        const char* text;
        int digit;
    } cases[] = {
        {"35.3", 3},        // single precision would give 2 and lose the centring
        {"115.6", 6},
        {"48.6?140.6", 6},  // read up to the "?"
        {"36.3", 3},
        {"20", 0},
        {"12.1:40", 1},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSListLayout::flagDigit(QString::fromLatin1(c.text)), c.digit) << c.text;
}

TEST(ListLayout, ColumnWidthsAddSubColumnsCollapsedOrExpanded)
{
    const struct {
        const char* entry;
        int expandedSub; // -1 none
        int width;
    } cases[] = {
        {"48.6?140.6:36.3", -1, 84},
        {"48.6?140.6:36.3", 0, 176},
        {"48.6?140.6:36.3", 1, 84}, // the second sub-column has no expanded width
        {"35.3", -1, 35},
        {"115.6", -1, 115},
    };
    for (const auto& c : cases) {
        const int width = NSListLayout::columnWidth(QString::fromLatin1(c.entry),
                                                    [&](int sub) { return sub == c.expandedSub; });
        EXPECT_EQ(width, c.width) << c.entry << " expanded " << c.expandedSub;
    }
}

TEST(ListLayout, ListColumnsFollowSizesAndExpansion)
{
    ListFixture f;
    CListWidge list;
    f.fillList(list, 3);
    list.setColSizes(QStringLiteral("48.6?140.6:36.3;115.6"));
    EXPECT_EQ(list.columnWidth(0), 84);
    EXPECT_EQ(list.columnWidth(1), 115);

    // Expanding sets the state on every row as well as widening the list column.
    list.setExpanded(0, 0, true);
    EXPECT_EQ(list.columnWidth(0), 176);
    EXPECT_TRUE(list.getExpanded(0, 0));
    EXPECT_FALSE(list.getExpanded(0, 1));
    for (CListWidgeItem* row : list.rows())
        EXPECT_TRUE(row->getExpanded(0, 0));
    list.setExpanded(0, 0, false);
    EXPECT_EQ(list.columnWidth(0), 84);
}

TEST(ListLayout, ColumnCountIsTheLargerEntryCount)
{
    CListWidge list;
    list.setColSizes(QStringLiteral("35.3;115.6"));
    list.setColTitles(QStringLiteral("No.;TITLE;COMMENT"));
    // Two size entries but three titles: the count follows the larger, and the column with no size
    // gives an empty sub-width text.
    ASSERT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.headerItem()->text(2), QStringLiteral("COMMENT"));
    EXPECT_EQ(list.getSubWidths(2), QString());
    list.setColTitles(QStringLiteral("No."));
    ASSERT_EQ(list.columnCount(), 2);
    // With fewer titles than size entries, the column with no title is called "New Column".
    EXPECT_EQ(list.headerItem()->text(1), QStringLiteral("New Column"));
}

TEST(ListLayout, TitleFlagsAndTitleLines)
{
    CListWidge list;
    list.setColSizes(QStringLiteral("35.3;115.6;20:20.1:20"));
    list.setColTitles(QStringLiteral("No.;SEL.,RECALL;GPI OUT CONTROL,1:2:3?THREE"));

    // 35.3 is centred and divided, 115.6 divided but not centred, and in "20:20.1:20" only the
    // sub-column 20.1 is centred.
    EXPECT_TRUE(list.TitleCentred(0, 0));
    EXPECT_TRUE(list.ColumnDivide(0));
    EXPECT_FALSE(list.TitleCentred(1, 0));
    EXPECT_TRUE(list.ColumnDivide(1));
    EXPECT_FALSE(list.TitleCentred(2, 0));
    EXPECT_TRUE(list.TitleCentred(2, 1));
    EXPECT_FALSE(list.TitleCentred(2, 7)); // missing entry: the whole text

    const struct {
        int column, sub;
        bool lower;
        const char* text;
    } lines[] = {
        {1, 0, false, "SEL."},  {1, 0, true, "RECALL"}, {0, 0, false, ""},
        {0, 0, true, "No."},    {2, 0, false, "GPI OUT CONTROL"}, {2, 0, true, "1"},
        {2, 1, true, "2"},      {2, 2, true, "3"},      {2, 5, true, ""},
        {7, 0, true, ""},
    };
    for (const auto& l : lines)
        EXPECT_EQ(list.getColumnText(l.column, l.sub, l.lower), QString::fromLatin1(l.text))
            << l.column << "/" << l.sub << " lower " << l.lower;
    list.setExpanded(2, 2, true);
    // The part after "?" is the title of the expanded sub-column.
    EXPECT_EQ(list.getColumnText(2, 2, true), QStringLiteral("THREE"));
}

TEST(ListLayout, RealColumnsCountSubColumnsBefore)
{
    CListWidge list;
    list.setColSizes(QStringLiteral("10;20:30:40;50"));
    const struct {
        int column, sub, real;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {1, 2, 3}, {2, 0, 4}, {5, 1, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(list.getRealColumn(c.column, c.sub), c.real) << c.column << "/" << c.sub;

    // New sizes give new real columns.
    list.setColSizes(QStringLiteral("10:10;50"));
    EXPECT_EQ(list.getRealColumn(1, 0), 2);
}

TEST(ListLayout, TitleWidthIsTheFirstSubColumn)
{
    CListWidge list;
    list.setColSizes(QStringLiteral("48.6?140.6:36.3;115.6"));
    // The integer part of the first sub-column's collapsed width; a column past the entries gives
    // 0.
    EXPECT_EQ(list.getTitleWidth(0), 48);
    EXPECT_EQ(list.getTitleWidth(1), 115);
    EXPECT_EQ(list.getTitleWidth(4), 0);
}

TEST(ListLayout, RowsConstructedOnTheListStandInFront)
{
    FakeLibrary library;
    library.fill(3);
    CListWidge list;
    for (int i = 1; i <= 3; ++i)
        new FakeRow(i, &list, &library);
    QList<int> numbers;
    for (CListWidgeItem* row : list.rows())
        numbers << row->getItemNo();
    // Each row constructed with the list as parent goes to the top, so the rows made 1, 2, 3 are
    // listed 3, 2, 1.
    EXPECT_EQ(numbers, (QList<int>{3, 2, 1}));

    // insertItem leaves a row of the list where it is, and styles it.
    list.setRowHeight(18);
    list.insertItem(list.rows().last());
    EXPECT_EQ(list.rows().last()->getItemNo(), 1);
    EXPECT_EQ(list.rows().last()->height(), 18);
}

namespace {

// Paints column 0 of a row into an image of the column's width.
QImage paintRow(CListWidgeItem* row, int width)
{
    QImage image(width, row->height(), QImage::Format_RGB32);
    // Magenta marks the pixels that paintCell leaves untouched.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    row->paintCell(&painter, QPalette(), 0, width, 0);
    return image;
}

} // namespace

TEST(ListLayout, RowsPaintSubColumnGridAndDropMarks)
{
    ListFixture f;
    CListWidge list;
    f.fillList(list, 2);
    list.setColSizes(QStringLiteral("48.6?140.6:36.3"));
    list.setVertLines(QColor(255, 0, 0));
    list.setHoriLines(QColor(0, 255, 0));
    CListWidgeItem* row = list.rows().first();

    QImage image = paintRow(row, 200);
    // The grid uses the collapsed widths, so the sub-column lines end at x 47 and 83.
    EXPECT_EQ(image.pixelColor(47, 5), QColor(255, 0, 0));   // right edge of 48 pixels
    EXPECT_EQ(image.pixelColor(83, 5), QColor(255, 0, 0));   // 48 + 36
    EXPECT_EQ(image.pixelColor(20, 23), QColor(0, 255, 0));  // bottom line
    row->setExpanded(0, 0, true);
    image = paintRow(row, 200);
    // Expanded, the first sub-column is 140 wide, so its line moves to x 139 and none is drawn at
    // 47.
    EXPECT_EQ(image.pixelColor(139, 5), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(47, 5), QColor(255, 0, 0));

    // The insertion mark is drawn in the selected background colour.
    row->setExpanded(0, 0, false);
    list.setColSelectBack(QColor(0, 0, 255));
    row->setDragLocation(CListWidgeItem::DragInsertAbove);
    image = paintRow(row, 200);
    // An insert-above mark reaches near the right edge, x 197, in the top rows of the cell.
    EXPECT_EQ(image.pixelColor(197, 3), QColor(0, 0, 255));

    // Without a size text only the background is painted.
    list.setColSizes(QString());
    row->setDragLocation(CListWidgeItem::DragReplace);
    image = paintRow(row, 100);
    // With no sizes no grid or mark is drawn, even with a Replace mark set.
    EXPECT_EQ(image.pixelColor(99, 12), row->normBackground());
    EXPECT_EQ(image.pixelColor(0, 23), row->normBackground());
}

TEST(ListLayout, HeaderStyleDrawsTheSectionsAndDividers)
{
    CListWidge list;
    list.setColSizes(QStringLiteral("35.3;40.1"));
    list.setColTitles(QStringLiteral("No.;SEL.,RECALL"));
    list.setColTitle(QColor(10, 20, 30));
    list.setcolTitleBorder(QColor(200, 0, 0));
    list.resize(200, 200);
    list.show();
    QHeaderView* header = list.header();
    const QImage image = header->grab().toImage();
    // Column 0 has a divider at its right edge, column 1 none.
    EXPECT_EQ(image.pixelColor(34, 3), QColor(200, 0, 0));
    EXPECT_EQ(image.pixelColor(74, 3), QColor(10, 20, 30));
    // x 36 lies just past column 0's 35 pixels, so the rectangle falls in section 1.
    EXPECT_EQ(CCorvoStyle::sectionContaining(header, QRect(36, 0, 5, 5)), 1);
}

TEST(ListProperties, FormsSetEveryPropertyAndSetterByName)
{
    CListWidge list;
    const struct {
        const char* property;
        QVariant value;
    } properties[] = {
        {"colTitle", QColor(1, 2, 3)},        {"colTitleBorder", QColor(4, 5, 6)},
        {"colNormText", QColor(7, 8, 9)},     {"colSelectBack", QColor(10, 11, 12)},
        {"colSelectText", QColor(13, 14, 15)}, {"colVertLines", QColor(16, 17, 18)},
        {"colHoriLines", QColor(19, 20, 21)}, {"strColTitles", QStringLiteral("No.;TITLE")},
        {"colourTitleTxt", QColor(22, 23, 24)}, {"strColSizes", QStringLiteral("35.3;115.6")},
        {"iLineThick", 4},                    {"iRowHeight", 18},
        {"bDoCentreSel", true},
    };
    for (const auto& p : properties) {
        // QObject::setProperty returns true only for a declared property, so this checks that each
        // name is a property and also reads back.
        EXPECT_TRUE(list.setProperty(p.property, p.value)) << p.property;
        EXPECT_EQ(list.property(p.property), p.value) << p.property;
    }
    // invokeMethod by name finds only slots and invokable methods, so these checks show the
    // setters can be reached by name.
    EXPECT_TRUE(QMetaObject::invokeMethod(&list, "setcolTitleBorder", Q_ARG(QColor, QColor(9, 9, 9))));
    EXPECT_TRUE(QMetaObject::invokeMethod(&list, "setVertLines", Q_ARG(QColor, QColor(8, 8, 8))));
    EXPECT_TRUE(QMetaObject::invokeMethod(&list, "setContentType", Q_ARG(int, 3)));
    EXPECT_EQ(list.contentType(), 3);
    int real = -1;
    EXPECT_TRUE(QMetaObject::invokeMethod(&list, "getRealColumn", Q_RETURN_ARG(int, real), Q_ARG(int, 1), Q_ARG(int, 0)));
    EXPECT_EQ(real, 1);
    // The signatures are written in normalised form, as indexOfSignal and indexOfSlot expect.
    EXPECT_GE(list.metaObject()->indexOfSignal("stored(CListWidgeItem*)"), 0);
    EXPECT_GE(list.metaObject()->indexOfSignal("storing(CListWidgeItem*)"), 0);
    EXPECT_GE(list.metaObject()->indexOfSlot("numEditDone()"), 0);
    EXPECT_GE(list.metaObject()->indexOfSlot("popupDoneUpd(bool)"), 0);
}
