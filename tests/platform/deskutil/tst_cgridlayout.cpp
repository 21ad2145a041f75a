// The grid builder with the send grids of the selected-channel window as the
// table of cases: cell numbers, the parity of a, places, parents and the
// order of the cells.

#include "platform/deskutil/cgridlayout.h"

#include <QFrame>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A cell factory that makes frames of one size and records each call.
class RecordingLayout : public NS_Utilities::CGridLayout {
public:
    struct Call {
        QWidget* parent;
        QPoint position;
        int a;
        int b;
    };
    using CGridLayout::CGridLayout;

    QSize cellSize {41, 84};
    // Moved onto the position before the cell is made (as a factory may).
    int shiftX = 0;
    std::vector<Call> calls;
    std::vector<QWidget*> cells;

    QWidget* createWidget(QWidget* parent, QPoint& position, int a, int b) override
    {
        calls.push_back({parent, position, a, b});
        position.rx() += shiftX;
        auto* cell = new QFrame(parent);
        cell->setGeometry(QRect(position, cellSize));
        cells.push_back(cell);
        return cell;
    }
};

void setFields(NS_Utilities::CGridLayout& layout, QPoint origin, int first, int count, int columns, int hGap,
               int vGap, int flag)
{
    layout.origin = origin;
    layout.firstCell = first;
    layout.cellCount = count;
    layout.columns = columns;
    layout.hGap = hGap;
    layout.vGap = vGap;
    layout.firstNumber = flag;
    layout.secondPoint = QPoint(0, 0);
}

} // namespace

TEST(CGridLayout, SendGridsNumberPlaceAndParentTheirCells)
{
    const struct {
        int origin_y;
        int first;
        int count;
        int firstSend;
    } grids[] = {{23, 0, 8, 1}, {223, 8, 16, 9}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.first);
        QWidget window;
        auto* layout = new RecordingLayout(&window, "matrixLayout");
        setFields(*layout, QPoint(610, g.origin_y), g.first, g.count, 4, 15, 16, 1);
        std::vector<QWidget*> created;
        QObject::connect(layout, &NS_Utilities::CGridLayout::widgetCreated,
                         [&created](QWidget* cell) { created.push_back(cell); });
        QWidget* group = layout->createGroup(nullptr);

        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->parentWidget(), &window) << "a null parent puts the group into the layout's parent";
        EXPECT_EQ(group->pos(), QPoint(610, g.origin_y));
        ASSERT_EQ(int(layout->calls.size()), g.count);
        EXPECT_EQ(created, layout->cells) << "each cell is reported once, in order";
        for (int k = 0; k < g.count; ++k) {
            const RecordingLayout::Call& call = layout->calls[k];
            const int send = call.a + call.b;
            EXPECT_EQ(send, g.firstSend + k);
            EXPECT_EQ(call.a % 2 == 0, send % 2 == 0) << "a is even exactly for even cells";
            EXPECT_EQ(call.parent, group);
            // Four columns of 41-pixel cells 15 apart, rows 84 high 16 apart.
            EXPECT_EQ(call.position, QPoint((k % 4) * 56, (k / 4) * 100)) << k;
            EXPECT_EQ(layout->cells[k]->mapTo(&window, QPoint(0, 0)), QPoint(610 + (k % 4) * 56, g.origin_y + (k / 4) * 100));
        }
        EXPECT_EQ(group->size(), QSize(3 * 56 + 41, (g.count / 4 - 1) * 100 + 84));

        // The layout may go; the grid stays, and hides as one.
        const std::vector<QWidget*> cells = layout->cells;
        delete layout;
        window.show();
        EXPECT_TRUE(cells.front()->isVisible());
        group->hide();
        for (QWidget* cell : cells)
            EXPECT_FALSE(cell->isVisible());
    }
}

TEST(CGridLayout, TheFactoryPlacesTheNextCellAndTheTallestCellSpacesTheRows)
{
    QWidget window;
    RecordingLayout layout;
    setFields(layout, QPoint(5, 7), 0, 5, 2, 10, 3, 1);
    layout.shiftX = 4;
    QWidget* group = layout.createGroup(&window);
    EXPECT_EQ(group->parentWidget(), &window);
    ASSERT_EQ(layout.calls.size(), 5u);
    // Row 0: x 0, then the x the factory left (4) + 41 + 10.
    EXPECT_EQ(layout.calls[0].position, QPoint(0, 0));
    EXPECT_EQ(layout.calls[1].position, QPoint(55, 0));
    EXPECT_EQ(layout.calls[2].position, QPoint(0, 87));
    EXPECT_EQ(layout.calls[4].position, QPoint(0, 174));

    // Cells of unequal height: the next row starts below the tallest one.
    class Uneven : public NS_Utilities::CGridLayout {
    public:
        std::vector<QPoint> positions;
        QWidget* createWidget(QWidget* parent, QPoint& position, int a, int) override
        {
            positions.push_back(position);
            auto* cell = new QWidget(parent);
            cell->setGeometry(QRect(position, QSize(10, a == 2 ? 30 : 12)));
            return cell;
        }
    } uneven;
    setFields(uneven, QPoint(), 0, 3, 2, 0, 5, 1);
    uneven.createGroup(&window);
    ASSERT_EQ(uneven.positions.size(), 3u);
    EXPECT_EQ(uneven.positions[2], QPoint(0, 35));
}

TEST(CGridLayout, EmptyAndDegenerateGridsStillAnswerAGroup)
{
    QWidget window;
    RecordingLayout none(&window);
    setFields(none, QPoint(1, 2), 0, 0, 4, 0, 0, 1);
    QWidget* group = none.createGroup(nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(none.calls.empty());

    // No columns: one cell a row.
    RecordingLayout column;
    setFields(column, QPoint(), 0, 3, 0, 0, 2, 1);
    column.cellSize = QSize(5, 5);
    column.createGroup(&window);
    ASSERT_EQ(column.calls.size(), 3u);
    EXPECT_EQ(column.calls[2].position, QPoint(0, 14));

    // The base makes no cells and reports none.
    NS_Utilities::CGridLayout base(&window);
    setFields(base, QPoint(), 0, 4, 2, 0, 0, 1);
    QSignalSpy created(&base, &NS_Utilities::CGridLayout::widgetCreated);
    QWidget* empty = base.createGroup(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(created.count(), 0);
}

TEST(CGridLayout, ADownwardMoveOfTheFactoryLowersTheNextRow)
{
    // One column of 13-pixel cells 2 apart whose factory leaves 2 pixels more
    // after every fourth cell, as a header beside a grid with a wider line
    // after every fourth row does.
    class Header : public NS_Utilities::CGridLayout {
    public:
        std::vector<int> tops;
        QWidget* createWidget(QWidget* parent, QPoint& position, int row, int) override
        {
            tops.push_back(position.y());
            auto* cell = new QWidget(parent);
            cell->setGeometry(QRect(position, QSize(120, 13)));
            if (row % 4 == 0)
                position.ry() += 2;
            return cell;
        }
    } header;
    setFields(header, QPoint(), 0, 9, 1, 2, 2, 1);
    QWidget window;
    QWidget* group = header.createGroup(&window);
    EXPECT_EQ(header.tops, (std::vector<int> {0, 15, 30, 45, 62, 77, 92, 107, 124}));
    EXPECT_EQ(group->height(), 124 + 13);
}

// Filled by columns, as the patch list fills its input (64 cells from 0) and
// output (43 cells from 64) panels: 24 cells to a column, 2 pixels between
// cells, 12 between columns, so the columns hold 24/24/16 and 24/19 cells.
TEST(CGridLayout, FilledByColumnsTheCellsGoDownwardsThenRight)
{
    const struct {
        int first;
        int count;
        int width;
        std::vector<int> perColumn;
    } grids[] = {{0, 64, 128, {24, 24, 16}}, {64, 43, 136, {24, 19}}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.first);
        QWidget frame;
        RecordingLayout layout(&frame);
        setFields(layout, QPoint(1, 1), g.first, g.count, 24, 12, 2, 1);
        layout.fill = Qt::Vertical;
        layout.cellSize = QSize(g.width, 16);
        std::vector<QWidget*> created;
        QObject::connect(&layout, &NS_Utilities::CGridLayout::widgetCreated,
                         [&created](QWidget* cell) { created.push_back(cell); });
        QWidget* group = layout.createGroup(&frame);
        ASSERT_EQ(int(layout.calls.size()), g.count);
        EXPECT_EQ(created, layout.cells) << "each cell is reported once, in order";

        std::vector<int> perColumn;
        for (int k = 0; k < g.count; ++k) {
            const RecordingLayout::Call& call = layout.calls[std::size_t(k)];
            const int column = k / 24;
            EXPECT_EQ(call.position, QPoint(column * (g.width + 12), (k % 24) * 18)) << k;
            EXPECT_EQ(call.a, k + 1);
            EXPECT_EQ(call.b, g.first);
            if (int(perColumn.size()) <= column)
                perColumn.push_back(0);
            ++perColumn.back();
        }
        EXPECT_EQ(perColumn, g.perColumn);
        const int columns = int(g.perColumn.size());
        EXPECT_EQ(group->geometry(),
                  QRect(1, 1, columns * g.width + (columns - 1) * 12, 24 * 16 + 23 * 2));
    }
}
