#pragma once
// The page that the group assign windows (mute groups, DCA groups) lay out
// alike: the window 550 high and 530 to 1117 wide on its colour, holding one
// page; on the page the input section's title over its row, a divider across
// the page, then the output section's title over its row. Each row is a
// horizontal box (the controls beside the grid, the grid, the clear buttons)
// that the form fills. The first column indents the titles to the grids;
// width beyond the minimum goes to the rows' scroll views.
//
// A form builds its page in creation order:
//
//   TAssignPage page = makeAssignPage(this, "X_Layout", colour);
//   addSectionTitle(page, eInput, inputTitleName, inputTitlePicture);
//   ... build the input row on page.page ...;  addSectionRow(page, eInput, row);
//   addDivider(page, dividerName, dividerPicture);
//   addSectionTitle(page, eOutput, ...);  ... ;  addSectionRow(page, eOutput, row);
//   finishAssignPage(page, leftColumnWidth);

#include <QColor>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace NS_Form {

struct TAssignPage {
    QWidget* window = nullptr;
    QGridLayout* windowLayout = nullptr;
    QWidget* page = nullptr;
    QGridLayout* pageLayout = nullptr;
};

enum EAssignSection { eInput, eOutput };

// The window's size limits and colour, its grid layout (margin 11, spacing
// 6) named windowLayout, and its page (same colour, grid layout "pageLayout"
// of margin 11 and spacing 6), not yet laid into the window.
TAssignPage makeAssignPage(QWidget* window, const char* windowLayout, const QColor& colour);
// The section's title picture, left and bottom aligned over the grid
// columns of the section's title row.
QLabel* addSectionTitle(const TAssignPage& page, EAssignSection section, const char* name, const char* picture);
// The section's row of widgets, across the page's first four columns.
void addSectionRow(const TAssignPage& page, EAssignSection section, QHBoxLayout* row);
// The 8-pixel divider between the sections, drawn for the widest window and
// cut to the page's width.
QLabel* addDivider(const TAssignPage& page, const char* name, const char* picture);
// The spacers (some air above the input title, between the sections and
// before the output title; the first column as wide as the controls left of
// the grids, less the spacing; the last row takes the rest of the height; a
// last column closes the rows at the widest window), then the page into the
// window.
void finishAssignPage(const TAssignPage& page, int leftColumnWidth);
// A row of a section: a horizontal box without margins or spacing.
QHBoxLayout* sectionRow(const char* name);

} // namespace NS_Form
