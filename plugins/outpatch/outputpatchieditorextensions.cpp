#include "plugins/outpatch/outputpatchieditorextensions.h"

#include "mixwidgets/grid/cgrid.h"
#include "parambind/csimplenotifier.h"
#include "platform/host/hostinterfaces.h"
#include "plugins/common/cpatchaddon.h"
#include "plugins/common/cpatcheditor.h"
#include "plugins/common/gridscrollview.h"
#include "plugins/common/patchconfirmations.h"
#include "plugins/common/patchrowheader.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>

using NSPatchCommon::displayText;

namespace {

// The table of a destination's name (output ports).
constexpr int kPortTable = 25;
// The table of a source row's name: row + 64 is MIX1 .. ST BR.
constexpr int kChannelNameTable = 23;
constexpr int kFirstOutputChannel = 64;

// The destination blocks of the columns, and which ports they are.
constexpr NSPatchCommon::TDestinationBlock kDestinations[] = {
    {0, 24, NSPatchCommon::EPatchPort::OMNIOut},
    {24, 64, NSPatchCommon::EPatchPort::SlotOut},
    {88, 16, NSPatchCommon::EPatchPort::EffectIn},
    {104, 6, NSPatchCommon::EPatchPort::D2trOut},
};

// The row-header layout: one column of 43 cells 2 pixels apart, numbered from
// 1. The origin places the group where the editor puts it anyway (the editor
// moves the group with the grid's contents position); the second point is
// kept, unused.
void setRowHeaderLayout(NS_Utilities::CGridLayout& layout)
{
    layout.origin = QPoint(0, -1);
    layout.firstCell = 0;
    layout.cellCount = OutputPatchIEditorExtensions::kRows;
    layout.columns = 1;
    layout.hGap = 2;
    layout.vGap = 2;
    layout.firstNumber = 1;
    layout.secondPoint = QPoint(1, 5);
}

} // namespace

OutputPatchIEditorExtensions::OutputPatchIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                           const char* name, Qt::WindowFlags fl)
    : O_Patch(parent, name, fl)
    , CStatelessWindowExtensions(this, addOn)
{
    auto* siteLayout = new QGridLayout(patchSite);
    siteLayout->setContentsMargins(0, 0, 0, 0);

    m_rowHeader = new outputPatchRowHeader(patchSite);
    m_rows = NSPatchCommon::CPatchRowSelection(m_rowHeader);
    setRowHeaderLayout(*m_rowHeader);
    connect(m_rowHeader, SIGNAL(widgetCreated(QWidget*)), this, SLOT(onRowHeaderCreate(QWidget*)));

    m_editor = new CPatchEditor(patchSite, name, QStringLiteral("FEkPatchInInput/kPatchIn"), kRows, kColumns,
                                QStringLiteral("rx8c_ptch_bak_output_corner.png"),
                                QStringLiteral("rx8c2_optch_upperframe.png"),
                                QStringLiteral("rx8c_ptch_bak_output_row_headings.png"),
                                QStringLiteral("rx8c_ptch_bal_blue.png"), QStringLiteral("2224"), QString(),
                                m_rowHeader, nullptr, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded);

    CGrid* grid = m_editor->grid();
    if (!grid)
        return;
    grid->installEventFilter(this);
    grid->setDisabledRects(kDisabledRects);
    for (const QString& mask : kCueMasks)
        grid->setMaskedRects(mask);
    // Talkback (row 39) writes 192 and the oscillator (row 40) 191, the
    // other way round from their rows; a destination's 191 and 192 read back
    // exchanged. (The grid swaps channels by its first pair, values by its
    // second.)
    grid->swapChannels(39, 40, 192, 191);
    connect(grid, SIGNAL(cursorMoved(int,int)), this, SLOT(cursorMoved(int,int)));
    connect(grid, SIGNAL(kbCursorMoved(int,int)), this, SLOT(kbCursorMoved(int,int)));
    connect(grid, SIGNAL(aboutToChangeValue(CGrid*,int,int,int)), this, SLOT(confirmPatch(CGrid*,int,int,int)));
    setFocusProxy(grid);
}

OutputPatchIEditorExtensions::~OutputPatchIEditorExtensions()
{
    m_rows.forgetCells();
}

CGrid* OutputPatchIEditorExtensions::grid() const
{
    return m_editor ? m_editor->grid() : nullptr;
}

QList<QWidget*> OutputPatchIEditorExtensions::rowHeaders() const
{
    return m_rows.cells();
}

CSimpleNotifier* OutputPatchIEditorExtensions::effectUnitsNotifier() const
{
    return m_effectUnits;
}

HResult OutputPatchIEditorExtensions::bindWindow(IMemAPI& api)
{
    // A binding to an earlier memory API leaves nothing behind: its grid
    // addresses and its notifier go before the new ones are made.
    delete m_effectUnits.data();
    CGrid* patchGrid = grid();
    if (patchGrid)
        patchGrid->clearAddresses();
    if (!m_editor)
        return kOk;

    if (outputSymbols[0].element == -1)
        api.MAPI_translateSymbolicNames(outputSymbols);
    m_editor->postInitialise(&api, false);
    m_effectUnits = CSimpleNotifier::Create(api, this, QStringLiteral("00kNumActiveFx/kActiveFx"), -1,
                                            SLOT(slotUpdateEffectNums(int)));
    const HResult bound = CStatelessWindowExtensions::bindWindow(api);
    if (patchGrid) {
        NSPatchCommon::connectMultiAddressGrid(patchGrid, outputSymbols, outputSymbolInfo, 4);
        patchGrid->setAltChannelThreshold(kFirstFixedSourceRow);
        patchGrid->update();
    }
    return bound;
}

void OutputPatchIEditorExtensions::slotUpdateEffectNums(int count)
{
    CGrid* patchGrid = grid();
    if (!patchGrid || count < 0 || count >= int(outputFxMasks.size()))
        return;
    patchGrid->clearMaskedRects(false);
    if (!outputFxMasks[std::size_t(count)].isEmpty())
        patchGrid->setMaskedRects(outputFxMasks[std::size_t(count)]);
    for (const QString& mask : kCueMasks)
        patchGrid->setMaskedRects(mask);
    patchGrid->update();
}

void OutputPatchIEditorExtensions::confirmPatch(CGrid* patchGrid, int row, int column, int newValue)
{
    IMemAPI* api = boundMemApi();
    const NSPatchCommon::TPatchQuestionPrefs asking = NSPatchCommon::patchQuestionPrefs(api);
    if (!patchGrid || !asking.any())
        return;

    const QString destination = displayText(api, row, kPortTable, column + 1);
    // Below 0 exactly when the output patch feeds the destination nothing.
    const int current = patchGrid->getValue(column, true);
    const NSPatchCommon::TPortFeed feed = NSPatchCommon::destinationFeed(api, kDestinations, column, row).feed;
    QString requested = QStringLiteral("NONE");
    if (newValue != 0) {
        requested = row >= kFirstFixedSourceRow ? extraChannels[std::size_t(row - kFirstFixedSourceRow)]
                                                : displayText(api, row, kChannelNameTable, row + kFirstOutputChannel);
    }
    // With only the takeover preference: a source replaced, or the input
    // patch's source taken over.
    if (!NSPatchCommon::asksBeforeGridPatch(asking, current, newValue, feed.source))
        return;

    const QString text = QStringLiteral("Change Patch?\n[%1] : %2 -> %3").arg(destination, feed.name, requested);
    NSPatchCommon::askPatchChange(this, patchGrid, text);
}

void OutputPatchIEditorExtensions::cursorMoved(int, int row)
{
    m_rows.moveTo(row);
}

void OutputPatchIEditorExtensions::kbCursorMoved(int column, int row)
{
    NS_Form::showGridCursor(sender(), {{grid(), m_editor->scrollView()}}, column, row);
}

void OutputPatchIEditorExtensions::onRowHeaderCreate(QWidget* cell)
{
    m_rows.add(cell);
}

bool OutputPatchIEditorExtensions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid())
        NSPatchCommon::followMouseFocus(this, "O_Patch", CPatchAddOn::servicesOf(addOn()), grid(), event);
    return O_Patch::eventFilter(watched, event);
}
