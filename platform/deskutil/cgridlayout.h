#pragma once
// NS_Utilities::CGridLayout: builds a grid of cells that a subclass makes one
// at a time. The caller sets the fields, then createGroup() makes a group
// widget at the origin and asks createWidget() for every cell in order; the
// cells are children of the group, so hiding the group hides the grid. The
// layout object may go once the group is built: only the widgets remain.

#include <QObject>
#include <QPoint>

class QWidget;

namespace NS_Utilities {

class CGridLayout : public QObject {
    Q_OBJECT

public:
    explicit CGridLayout(QObject* parent = nullptr, const char* name = nullptr);
    ~CGridLayout() override;

    // Fields, in the order callers set them, read by createGroup().
    QPoint origin;         // the group's place in its parent
    int firstCell = 0;     // where this grid's cells start: b of every cell
    int cellCount = 0;     // cells to make
    int columns = 1;       // cells in a row (below 1: one)
    int hGap = 0;          // pixels between the cells of a row
    int vGap = 0;          // pixels between one row's cells and the next row
    int firstNumber = 1;   // a of the first cell; a counts up by one a cell
    QPoint secondPoint;    // kept for the callers that set it; no use here
    // Horizontal: cells go along rows of `columns` cells. Vertical: cells go
    // down columns of `columns` cells, hGap between the columns and vGap
    // between the cells of a column.
    Qt::Orientation fill = Qt::Horizontal;

    // Makes the group widget (a child of parent, or with a null parent of
    // the layout's parent object when that is a widget) at the origin, then
    // calls createWidget once per cell k = 0 .. cellCount - 1 with the group,
    // the cell's position in the group, a = firstNumber + k and b = firstCell.
    // Positions run along rows of `columns` cells: the first cell of a row at
    // x 0; each next cell at the x the factory left in the position plus the
    // cell's width plus hGap; each row starts vGap below the tallest cell of
    // the row above, its height counted from the y the factory left (so a
    // factory that moves the position down leaves that much more room under
    // its cell). The group takes the size of its cells. Answers the group.
    QWidget* createGroup(QWidget* parent);

    // Makes one cell under parent at position (which it may move; the x it
    // leaves there places the next cell of the row, the y the next row) and
    // answers its widget, or null for a cell that takes no room. The base
    // makes nothing.
    virtual QWidget* createWidget(QWidget* parent, QPoint& position, int a, int b);

private:
    void fillRows(QWidget* group);
    void fillColumns(QWidget* group);

signals:
    // Each cell the factory made, once, in the order of the cells.
    void widgetCreated(QWidget* cell);
};

} // namespace NS_Utilities
