#pragma once
// The scroll views of the group assign windows: a section's channel header
// and grid scroll sideways together inside a view that takes their place in
// the section's row, while the controls beside them (names, switches, clear
// buttons) stay where they are; the keyboard cursor of a grid is kept in
// view as it moves.

#include <QList>

#include <initializer_list>
#include <utility>

class CGrid;
class QBoxLayout;
class QObject;
class QScrollArea;
class QWidget;

namespace NS_Form {

// Puts the content into a new scroll view (a child of the content's parent,
// named after the content with "_view") that takes the content's place in
// the row layout, the following widgets after it in list order; the content
// is fixed to width x height and the view never grows wider than it. The
// view has no frame, no vertical scroll bar and always its horizontal one,
// directly under the content. Answers the view.
QScrollArea* insertScrollView(QBoxLayout* rowLayout, int width, int height, QWidget* content,
                              const QList<QWidget*>& following);

// The grid that sent a cursor move selects its view from the pairs; the
// view then shows the centre of cell (column x, row y) with margins of twice
// the cell's width and height. Any other sender is ignored.
void showGridCursor(const QObject* sender, std::initializer_list<std::pair<CGrid*, QScrollArea*>> views, int x,
                    int y);

} // namespace NS_Form

// Sets the named toolkit property of the target to the value of the same
// property of the source.
void copyProperty(const char* name, const QObject* source, QObject* target);
