/*
 * Builds the shared layout of the group assign windows in steps that all write through one
 * TAssignPage. makeAssignPage sizes and colours the window, gives it a grid, and creates an inner
 * page with its own grid. The add functions then put titles, rows and the divider into fixed rows
 * of the page grid. finishAssignPage adds the spacers and only then lays the page into the window,
 * so it must come last.
 */
#include "plugins/common/assignpage.h"

#include "plugins/common/formbuilder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

namespace NS_Form {

namespace {

constexpr QSize kMinimumWindow(530, 550);
constexpr QSize kMaximumWindow(1117, 550);
constexpr int kMargin = 11;
constexpr int kSpacing = 6;

// Rows of the page's grid.
constexpr int kTitleRow[] = {1, 6};
// Indexed by EAssignSection: eInput's row is 2 and eOutput's is 7, with the title rows 1 and 6
// just above. The divider row 4 lies between them, and rows 3 and 5 are left for spacers.
constexpr int kSectionRow[] = {2, 7};
constexpr int kDividerRow = 4;

// Passing owner installs the layout on that widget; the window and the page both get the same
// margin and spacing.
QGridLayout* gridLayout(QWidget* owner, const char* name)
{
    auto* layout = new QGridLayout(owner);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    return layout;
}

} // namespace

TAssignPage makeAssignPage(QWidget* window, const char* windowLayout, const QColor& colour)
{
    TAssignPage parts;
    parts.window = window;
    window->setMinimumSize(kMinimumWindow);
    window->setMaximumSize(kMaximumWindow);
    setBackgroundColour(window, colour);
    parts.windowLayout = gridLayout(window, windowLayout);

    parts.page = new QWidget(window);
    parts.page->setObjectName(QStringLiteral("page"));
    setBackgroundColour(parts.page, colour);
    parts.pageLayout = gridLayout(parts.page, "pageLayout");
    return parts;
}

QLabel* addSectionTitle(const TAssignPage& page, EAssignSection section, const char* name, const char* picture)
{
    QLabel* title = pictureLabel(page.page, name, picture);
    // Starts at column 1, not 0, so the column 0 spacer that finishAssignPage adds in row 6
    // indents the title to the grids.
    page.pageLayout->addWidget(title, kTitleRow[section], 1, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    return title;
}

void addSectionRow(const TAssignPage& page, EAssignSection section, QHBoxLayout* row)
{
    page.pageLayout->addLayout(row, kSectionRow[section], 0, 1, 4);
}

QLabel* addDivider(const TAssignPage& page, const char* name, const char* picture)
{
    QLabel* divider = pictureLabel(page.page, name, picture);
    divider->setFixedHeight(8);
    divider->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    page.pageLayout->addWidget(divider, kDividerRow, 0, 1, 5);
    return divider;
}

void finishAssignPage(const TAssignPage& page, int leftColumnWidth)
{
    QGridLayout* layout = page.pageLayout;
    layout->addItem(new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 2);
    layout->addItem(new QSpacerItem(16, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 2, 4);
    layout->addItem(new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 3, 2);
    layout->addItem(new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 5, 1);
    // Column 0 is leftColumnWidth less the spacing, so with the spacing after it the titles start
    // leftColumnWidth in; for example, 100 gives a 94-pixel spacer.
    layout->addItem(new QSpacerItem(leftColumnWidth - kSpacing, 9, QSizePolicy::Fixed, QSizePolicy::Minimum), 6, 0);
    layout->addItem(new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 3);
    layout->setColumnStretch(3, 1);
    page.windowLayout->addWidget(page.page, 0, 0);
}

QHBoxLayout* sectionRow(const char* name)
{
    auto* row = new QHBoxLayout();
    row->setObjectName(QString::fromLatin1(name));
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

} // namespace NS_Form
