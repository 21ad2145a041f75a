#include "platform/deskutil/cgridlayout.h"

#include <QWidget>

#include <algorithm>

namespace NS_Utilities {

CGridLayout::CGridLayout(QObject* parent, const char* name)
    : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

CGridLayout::~CGridLayout() = default;

QWidget* CGridLayout::createWidget(QWidget*, QPoint&, int, int)
{
    return nullptr;
}

QWidget* CGridLayout::createGroup(QWidget* parent)
{
    if (!parent)
        parent = qobject_cast<QWidget*>(this->parent());
    auto* group = new QWidget(parent);
    group->move(origin);

    if (fill == Qt::Vertical)
        fillColumns(group);
    else
        fillRows(group);

    const QRect cells = group->childrenRect();
    if (!cells.isEmpty())
        group->resize(std::max(cells.right() + 1, 0), std::max(cells.bottom() + 1, 0));
    // Shown with its parent; a group without a parent is left to its caller.
    if (parent)
        group->show();
    return group;
}

void CGridLayout::fillRows(QWidget* group)
{
    const int perRow = std::max(columns, 1);
    int x = 0;
    int rowTop = 0;
    // The lowest bottom of the row's cells, counted from the y each factory
    // call left in the position.
    int rowBottom = 0;
    for (int k = 0; k < cellCount; ++k) {
        if (k > 0 && k % perRow == 0) {
            rowTop = rowBottom + vGap;
            x = 0;
        }
        if (k % perRow == 0)
            rowBottom = rowTop;
        QPoint position(x, rowTop);
        QWidget* cell = createWidget(group, position, firstNumber + k, firstCell);
        const int width = cell ? cell->width() : 0;
        rowBottom = std::max(rowBottom, position.y() + (cell ? cell->height() : 0));
        x = position.x() + width + hGap;
        if (cell)
            emit widgetCreated(cell);
    }
}

void CGridLayout::fillColumns(QWidget* group)
{
    const int perColumn = std::max(columns, 1);
    int y = 0;
    int columnLeft = 0;
    // The rightmost edge of the column's cells, counted from the x each
    // factory call left in the position.
    int columnRight = 0;
    for (int k = 0; k < cellCount; ++k) {
        if (k > 0 && k % perColumn == 0) {
            columnLeft = columnRight + hGap;
            y = 0;
        }
        if (k % perColumn == 0)
            columnRight = columnLeft;
        QPoint position(columnLeft, y);
        QWidget* cell = createWidget(group, position, firstNumber + k, firstCell);
        const int height = cell ? cell->height() : 0;
        columnRight = std::max(columnRight, position.x() + (cell ? cell->width() : 0));
        y = position.y() + height + vGap;
        if (cell)
            emit widgetCreated(cell);
    }
}

} // namespace NS_Utilities
