#pragma once
// A user's pointer on a grid: the centre of a cell, a click there, a move of
// the pointer over the grid without a button held.

#include "mixwidgets/grid/cgrid.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QTest>

namespace TestGrid {

// The centre of a cell (column, row), in the grid's own pixels.
inline QPoint cellCentre(const CGrid& grid, int column, int row)
{
    QRect cell;
    grid.index2PixelRect(QPoint(column, row), cell);
    return cell.center();
}

inline void clickCell(CGrid& grid, int column, int row)
{
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, cellCentre(grid, column, row));
}

// The grid follows the pointer: its cursor moves to the cell under it.
inline void moveMouse(CGrid& grid, QPoint at)
{
    QMouseEvent event(QEvent::MouseMove, at, grid.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &event);
}

} // namespace TestGrid
