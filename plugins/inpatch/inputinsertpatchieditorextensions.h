#pragma once
// InputInsertPatchIEditorExtensions: the input insert patch window. Two
// patch grids share the 56 input channels as their rows: the insert-out grid
// (left, 130 destinations: 24 OMNI outputs, the 16 outputs of each of 4
// slots, the two inputs of each of 8 effect units, 20 GEQ units, 6 2TR
// outputs) sets which destinations a channel's insert output feeds, each
// destination having one source; the insert-in grid (right, 166 sources)
// sets each channel's insert source. A click on a lit cell clears it. The
// host's preferences 5 and 13 may have the window ask first; effect and GEQ
// columns the effect rack does not offer are masked; both grids scroll
// together vertically and the row header, relabelled in vertical pair mode,
// follows the cursor of either grid.
//
// The window is made unbound and bound by EX_postInitialize; another memory
// API later takes the place of the first (the grid addresses and notifiers
// of the first are dropped first). GUI thread only.

#include "parambind/imemapi.h"
#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/common/patchlabels.h"
#include "plugins/common/patchwindow.h"
#include "plugins/common/wordnotifiers.h"
#include "plugins/inpatch/ii_patch.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <array>

class CGrid;
class CPatchEditor;
class CSimpleNotifier;
class QScrollArea;
class inputPatchRowHeader;

class InputInsertPatchIEditorExtensions : public II_Patch, public CStatelessWindowExtensions {
    Q_OBJECT

public:
    static constexpr int kRows = 56;
    static constexpr int kInsertOutColumns = 130;
    static constexpr int kInsertInColumns = 166;
    static constexpr int kBlocks = 5;

    // The insert-out destinations by column, in the grid's order (translated
    // into numbers at the first binding; ended by an entry without name) ...
    static IMemAPI::TSymbolQuery insertOutSymbols[kBlocks + 1];
    // ... with channels, parameters per channel and the value offsets.
    static NSPatchCommon::TSymbolInfo insertOutSymbolInfo[kBlocks];
    // The masked columns by the number of active effect units (0-8): the
    // effect columns of the units not offered, and the GEQ units the rack's
    // effects take.
    static const std::array<QString, 9> insertOutFxMasks;
    static const std::array<QString, 9> insertInFxMasks;
    static const std::array<QString, 9> insertOutGeqMasks;
    static const std::array<QString, 9> insertInGeqMasks;

    // name: the grids' object name.
    InputInsertPatchIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent = nullptr,
                                      const char* name = nullptr, Qt::WindowFlags fl = {});
    ~InputInsertPatchIEditorExtensions() override;

    CPatchEditor* insertOutEditor() const { return m_insertOut; }
    CPatchEditor* insertInEditor() const { return m_insertIn; }
    CGrid* insertOutGrid() const;
    CGrid* insertInGrid() const;
    // The row-header cells, in row order.
    QList<QWidget*> rowHeaders() const { return m_rows.cells(); }
    // The row whose header shows selected; -1 for none.
    int selectedRow() const { return m_rows.selectedRow(); }

public slots:
    // Before a grid writes a patch change (its aboutToChangeValue): ask
    // when the preferences say so and cancel the change unless the answer is
    // Yes. row: the input channel; column: the grid's column; newValue: the
    // value about to be written (0 clears).
    void confirmPatchInsertOutput(CGrid* grid, int row, int column, int newValue);
    void confirmPatchInsertInput(CGrid* grid, int row, int column, int newValue);
    // The row header shows the cursor's row selected.
    void cursorMoved(int column, int row);
    // The keyboard cursor's cell stays in view.
    void kbCursorMoved(int column, int row);
    // The mouse left the insert-in grid: no row shows selected.
    void clearSelectedHeader();
    // Collects the row-header cells as the layout makes them.
    void onRowHeaderCreate(QWidget* cell);
    // Relabels the rows for vertical pair mode on (1) or off (any other).
    void onVerticalPairModeChange(int mode);
    // Masks the effect and GEQ columns of the units the rack does not
    // offer; counts outside 0..8 change nothing.
    void slotUpdateEffectNums(int count);
    // A channel's insert source changed: the insert-in grid repaints.
    void repaintInsertIn();

protected:
    // A grid takes the keyboard focus while the mouse is over it, when this
    // window is the host's active editor.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Binds the row headers, the notifiers, the controls, the insert-out
    // grid's 130 destination addresses and the insert-in notifiers; an
    // earlier binding's addresses and notifiers go first.
    HResult bindWindow(IMemAPI& api) override;

private slots:
    // One of the views scrolled: the other follows vertically.
    void viewScrolled();

private:
    // The other view takes the vertical position y of the view that moved.
    void scroll(QScrollArea* from, int y);

    CPatchEditor* m_insertOut = nullptr;
    CPatchEditor* m_insertIn = nullptr;
    inputPatchRowHeader* m_rowHeader = nullptr;
    NSPatchCommon::CPatchRowSelection m_rows {nullptr};
    QPointer<QScrollArea> m_insertOutView;
    QPointer<QScrollArea> m_insertInView;
    QList<QPointer<CSimpleNotifier>> m_notifiers;
    NS_Form::WordNotifiers m_insertInputs;
};
