#pragma once
// What the patch grid windows share around their CPatchEditors: the setup
// group with the library button and the patch site of their forms, the row
// selection that follows a grid's cursor in the row header, the question
// asked before a grid writes a patch change, and the grid that takes the
// keyboard focus while the mouse is over it in the host's active editor.
// GUI thread only.

#include "plugins/common/patchconfirmations.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>
#include <span>

class CGrid;
class COnOffButton;
class CPatchRowHeader;
class IClientServices;
class IMemAPI;
class QEvent;
class QFrame;
class QWidget;

namespace NSPatchCommon {

// A selected row label: blue text on light grey; unselected labels keep
// their kind's text colour on the header's dark ground.
inline const QColor kSelectedRowText {51, 102, 214};
inline const QColor kSelectedRowBackground {204, 204, 204};
inline const QColor kRowLabelBackground {31, 32, 42};

// The form's "setupGroup" (73 x 31 on its panel picture) holding the push
// button "libraryButton" at 11, 8, 52 x 15, which acts on release. Answers
// the group; the button is given in button.
QFrame* buildLibraryGroup(QWidget* form, COnOffButton*& button);
// The form's "patchSite": a plain frame without lines, the patch editors'
// parent.
QFrame* buildPatchSite(QWidget* form);

// The row-header cells of a patch window, in row order, and the row shown
// selected: the cursor's row, or -1 for none.
class CPatchRowSelection {
public:
    explicit CPatchRowSelection(CPatchRowHeader* header);

    // Appends a cell the header's layout made; null cells are not taken.
    void add(QWidget* cell);
    QList<QWidget*> cells() const;
    int selectedRow() const { return m_selected; }
    // The cursor is on row: the selected row's cell goes back to its
    // colours and row's cell shows selected. Off the cells nothing stays
    // selected.
    void moveTo(int row);
    // Unselects the selected row's cell and forgets the row, so that the
    // cursor coming back to the same row selects it again.
    void clear();
    void forgetCells() { m_cells.clear(); }

private:
    bool colour(int row, bool selected);

    QPointer<CPatchRowHeader> m_header;
    QList<QPointer<QWidget>> m_cells;
    int m_selected = -1;
};

// Whether to ask before a patch change: the host's preferences 5 (before
// every change) and 13 (before a change that replaces or takes over a
// patch), read in this order at every change. Both off without a memory API
// or a preference store.
struct TPatchQuestionPrefs {
    bool always = false;
    bool takeover = false;
    bool any() const { return always || takeover; }
};
TPatchQuestionPrefs patchQuestionPrefs(IMemAPI* api);

// A block of a patch grid's destination columns: the first column, how many
// columns, and the kind of port they stand for (port k of the kind at
// column firstColumn + k).
struct TDestinationBlock {
    int firstColumn;
    int count;
    EPatchPort port;
};

// The destination of a grid column among the window's blocks: the kind of
// port, and the source feeding that port named as textChannel sees it
// (portFeed). A column of no block has no kind and nothing feeding it.
struct TDestinationFeed {
    std::optional<EPatchPort> port;
    TPortFeed feed;
};
TDestinationFeed destinationFeed(IMemAPI* api, std::span<const TDestinationBlock> blocks, int column,
                                 int textChannel);

// Whether a patch grid asks before it writes newValue into a destination:
// always while preference 5 is on; with preference 13 alone when the grid's
// own source of the destination is replaced (current, the grid's source, is
// 0 or more and a new one is set) or when the destination has no source in
// the grid (current below 0) but the other patch feeds it (fedSource not 0).
bool asksBeforeGridPatch(const TPatchQuestionPrefs& asking, int current, int newValue, int fedSource);

// A display table's text of a value as the channel sees it; empty without a
// memory API.
QString displayText(IMemAPI* api, int channel, int table, int value);

// Asks "Confirmation" with text (Yes, or the default No) over the window's
// parent widget before the grid writes a patch change; the grid writes
// nothing unless the answer is Yes. When the window or the grid died while
// the question was open the answer is dropped; else the grid gets the
// keyboard focus back.
void askPatchChange(QWidget* window, CGrid* grid, const QString& text);

// For Enter and Leave events of the grid, while some widget has the
// keyboard focus: when the host's active editor window is (or holds as its
// first descendant inheriting formClass) this window, the grid takes the
// focus on Enter and the active window takes it back on Leave. A failing
// query or no active window leaves the focus alone.
void followMouseFocus(QWidget* window, const char* formClass, IClientServices* services, CGrid* grid,
                      QEvent* event);

} // namespace NSPatchCommon
