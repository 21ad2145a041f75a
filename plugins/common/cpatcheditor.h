#pragma once
// CPatchEditor: one patch grid with its headers. A corner picture, a column
// header strip, a column of row-header cells and a bound CGrid in a scroll
// view; the headers follow the grid when it scrolls. A patch grid shows one
// console channel or source per row and one destination or source per
// column; a ball in a cell marks a patch.
//
// The editor binds nothing itself: the grid binds through its named address
// when the window is assigned to the memory API, the window adds its own
// addresses, remaps and masks, and the row headers bind their name fields
// when postInitialise hands them the memory API.
//
// The editor is a plain object, a child of the widget it is built in; every
// widget it makes is a child of that widget or of one of its frames, so the
// toolkit deletes them with it. GUI thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <Qt>

class CGrid;
class IMemAPI;
class QFrame;
class QScrollArea;
class QScrollBar;
class QWidget;

namespace NS_Utilities {
class CGridLayout;
}

class CPatchEditor : public QObject {
    Q_OBJECT

public:
    // parent: the widget the editor is built in (a null parent builds
    // nothing); name and namedAddress: the grid's; rows and columns of the
    // grid; the corner, column-header, row-header and ball pictures by name
    // (a null name leaves that part out); the row and column line patterns
    // (see setGridLines); the cell builders of the row and column headers
    // (either may be null; not owned); the horizontal and vertical scroll-bar
    // modes. The horizontal mode only decides whether the row header gets a
    // spacer under it for the horizontal scroll bar (none when AlwaysOff);
    // the scroll view keeps an automatic horizontal bar either way. The
    // vertical bar is automatic unless the vertical mode is AlwaysOff.
    CPatchEditor(QWidget* parent, const char* name, const QString& namedAddress, unsigned short rows,
                 unsigned short columns, const QString& cornerImage, const QString& columnHeaderImage,
                 const QString& rowHeaderImage, const QString& ballImage, const QString& rowLines,
                 const QString& columnLines, NS_Utilities::CGridLayout* rowHeaderLayout,
                 NS_Utilities::CGridLayout* columnHeaderLayout, Qt::ScrollBarPolicy horizontalMode,
                 Qt::ScrollBarPolicy verticalMode);
    ~CPatchEditor() override;

    // Builds the widgets: a main frame in the parent (added to the parent's
    // layout when it has one) with a grid layout of the corner, the column
    // header, the row header and the scroll view, in that order, row by row
    // over two columns, or one column without a row header.
    void Initialise(const char* name, const QString& namedAddress, const QString& cornerImage,
                    const QString& columnHeaderImage, const QString& rowHeaderImage, const QString& ballImage,
                    const QString& rowLines, const QString& columnLines, Qt::ScrollBarPolicy horizontalMode,
                    Qt::ScrollBarPolicy verticalMode);

    // A patch grid of rows (its channels) by columns (its fields) in the
    // parent: one source value per channel, fixed size, click focus, the ball
    // picture in a patched cell, bound through the named address.
    CGrid* createGrid(QWidget* parent, const char* name, const QString& namedAddress, const QString& ballImage,
                      int columns, int rows, const QString& rowLines, const QString& columnLines);

    // The line widths after count rows (widths false) or columns (widths
    // true) from a repeated pattern of digits: "2224" gives 2, 2, 2, 4, 2,
    // ... Nothing for a null grid or an empty pattern (the grid's own lines
    // stay).
    static void setGridLines(CGrid* grid, const QString& pattern, unsigned short count, bool widths);

    // Hands the memory API to the row and column headers of the kind
    // (inputPatchRowHeader when input is true, else outputPatchRowHeader),
    // which bind their name fields. Nothing for a null memory API.
    void postInitialise(IMemAPI* api, bool input);

    // The parts; null when not built.
    CGrid* grid() const;
    QScrollArea* scrollView() const;
    QWidget* mainFrame() const;
    QWidget* columnHeaderGroup() const;
    QWidget* rowHeaderGroup() const;
    // The frame under the row header that stands beside the horizontal
    // scroll bar; null when there is none.
    QFrame* spacer() const;
    // The horizontal scroll bar whose showing and hiding the spacer follows;
    // null when none is watched.
    QScrollBar* watchedScrollBar() const;
    unsigned short rows() const { return m_rows; }
    unsigned short columns() const { return m_columns; }

public slots:
    // The grid's contents position is (x, y): the column header moves to
    // -x, the row header to -y.
    void scroll(int x, int y);

protected:
    // The spacer shows and hides with the watched scroll bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void followScrollBars();

private:
    QWidget* buildHeader(QWidget* mainFrame, bool column, const QString& image,
                         NS_Utilities::CGridLayout* layout, QWidget** inner);

    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_columnHeaderGroup;
    QPointer<QWidget> m_rowHeaderGroup;
    QPointer<CGrid> m_grid;
    QPointer<QScrollArea> m_scrollView;
    QPointer<NS_Utilities::CGridLayout> m_rowHeaderLayout;
    QPointer<NS_Utilities::CGridLayout> m_columnHeaderLayout;
    unsigned short m_rows;
    unsigned short m_columns;
    QPointer<QScrollBar> m_watchedBar;
    QPointer<QFrame> m_spacer;
    QPointer<QWidget> m_mainFrame;
};
