#pragma once
// OutputPatchIEditorExtensions: the output patch window. One patch grid of
// 43 sources (24 mixes, 8 matrices, 4 stereo outputs, monitor L/R/C,
// talkback, oscillator, cue L/R) by 110 destinations (24 OMNI outputs, the
// 16 outputs of each of 4 slots, the two inputs of each of 8 effect units,
// 6 2TR outputs). Every destination has one source: a click makes the row
// the column's source, a click on a lit cell clears it; the host's
// preferences 5 and 13 may have the window ask first. Effect inputs take
// only the mixes, and those of units the effect rack does not offer are
// masked. The row header shows the sources with their short names and
// follows the grid's cursor.
//
// The window is made unbound and bound by EX_postInitialize; another memory
// API later takes the place of the first (its grid addresses and notifier
// are dropped first). GUI thread only.

#include "parambind/imemapi.h"
#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/common/patchlabels.h"
#include "plugins/common/patchwindow.h"
#include "plugins/outpatch/o_patch.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <array>

class CGrid;
class CPatchEditor;
class CSimpleNotifier;
class outputPatchRowHeader;

class OutputPatchIEditorExtensions : public O_Patch, public CStatelessWindowExtensions {
    Q_OBJECT

public:
    static constexpr int kRows = 43;
    static constexpr int kColumns = 110;
    // The first row of the fixed sources (monitor, talkback, oscillator,
    // cue), which use the alternative value offsets.
    static constexpr int kFirstFixedSourceRow = 36;

    // The destinations by column, in the grid's order: OMNI outputs, slot
    // outputs, effect inputs, 2TR outputs (translated into numbers at the
    // first binding; ended by an entry without name) ...
    static IMemAPI::TSymbolQuery outputSymbols[5];
    // ... with channels, parameters per channel and the value offsets.
    static NSPatchCommon::TSymbolInfo outputSymbolInfo[4];
    // The masked effect inputs by the number of active effect units (0-8).
    static const std::array<QString, 9> outputFxMasks;
    // The sources of rows 36-42.
    static const std::array<QString, 7> extraChannels;
    static const QString kDisabledRects;
    static const QString kCueMasks[2];

    // name: the grid's object name.
    OutputPatchIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent = nullptr,
                                 const char* name = nullptr, Qt::WindowFlags fl = {});
    ~OutputPatchIEditorExtensions() override;

    CPatchEditor* patchEditor() const { return m_editor; }
    CGrid* grid() const;
    // The row-header cells, in row order.
    QList<QWidget*> rowHeaders() const;
    // The row whose header shows selected; -1 for none.
    int selectedRow() const { return m_rows.selectedRow(); }
    // The notifier of the number of active effect units; null while unbound.
    CSimpleNotifier* effectUnitsNotifier() const;

public slots:
    // Before the grid writes a patch change (its aboutToChangeValue): asks
    // when the preferences say so and cancels the change unless the answer
    // is Yes. row: the source row; column: the destination column; newValue:
    // the value about to be written.
    void confirmPatch(CGrid* grid, int row, int column, int newValue);
    // The row header shows the cursor's row selected.
    void cursorMoved(int column, int row);
    // The keyboard cursor's cell stays in view.
    void kbCursorMoved(int column, int row);
    // Collects the row-header cells as the layout makes them.
    void onRowHeaderCreate(QWidget* cell);
    // Masks the effect inputs of the units the rack does not offer; counts
    // outside 0..8 change nothing.
    void slotUpdateEffectNums(int count);

protected:
    // The grid takes the keyboard focus while the mouse is over it, when
    // this window is the host's active editor.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Binds the row headers, the effect-rack notifier, the controls and the
    // grid's 110 destination addresses; an earlier binding's addresses and
    // notifier go first.
    HResult bindWindow(IMemAPI& api) override;

private:

    CPatchEditor* m_editor = nullptr;
    outputPatchRowHeader* m_rowHeader = nullptr;
    NSPatchCommon::CPatchRowSelection m_rows {nullptr};
    QPointer<CSimpleNotifier> m_effectUnits;
};
