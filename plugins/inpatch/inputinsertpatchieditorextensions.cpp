/*
 * Builds and drives the input insert patch window. The constructor puts a row header and two
 * CPatchEditor grids into the patch site and routes the grids' cursor, value-change, cursor-off
 * and scroll signals to this window. bindWindow runs after construction: it drops any earlier
 * binding, translates the destination symbols once, binds the insert-out grid's five destination
 * blocks and creates the notifiers for pair mode, effect count and insert sources. Before either
 * grid writes, a confirm slot builds the question from the display tables and hands it to
 * askPatchChange. The two views' vertical bars mirror each other through viewScrolled and scroll.
 */
#include "plugins/inpatch/inputinsertpatchieditorextensions.h"

#include "mixwidgets/grid/cgrid.h"
#include "parambind/csimplenotifier.h"
#include "platform/host/hostinterfaces.h"
#include "plugins/common/cpatchaddon.h"
#include "plugins/common/cpatcheditor.h"
#include "plugins/common/gridscrollview.h"
#include "plugins/common/patchconfirmations.h"
#include "plugins/common/patchrowheader.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

using NSPatchCommon::displayText;

namespace {

// The display tables of the questions' texts.
constexpr int kDestinationTable = 14;
constexpr int kInsertSourceTable = 15;
constexpr int kChannelTable = 18;

// A channel's own insert source.
constexpr short kPatchInInsertInput = 126;

// The insert-in grid's GEQ columns: GEQ k (from 1) at column 135 + k.
constexpr int kFirstGeqSourceColumn = 136;
// With twenty units, GEQ columns run from 136 to 155, the range that confirmPatchInsertInput
// tests.
constexpr int kGeqUnits = 20;

// The insert-out destination blocks by column, and which ports they are.
constexpr NSPatchCommon::TDestinationBlock kDestinations[] = {
    {0, 24, NSPatchCommon::EPatchPort::OMNIOut},  {24, 64, NSPatchCommon::EPatchPort::SlotOut},
    {88, 16, NSPatchCommon::EPatchPort::EffectIn}, {104, 20, NSPatchCommon::EPatchPort::GEQ},
    {124, 6, NSPatchCommon::EPatchPort::D2trOut},
};

const char* const kChangePatch = "Change Patch?\n[%1] : %2 -> %3";
// The two confirm slots fill %4 and %5 differently. The insert-in question names the requested
// source and the GEQ's current feed; the insert-out question names the channel's own insert source
// and the requested channel.
const char* const kAlreadyPatched = "Change Patch?\n[%1] : %2 -> %3\n\n%4 Already Patched to %5";

// The row-header layout: one column of 56 cells 2 pixels apart, numbered
// from 1; the second point is kept, unused.
void setRowHeaderLayout(NS_Utilities::CGridLayout& layout)
{
    layout.origin = QPoint(0, 0);
    layout.firstCell = 0;
    // The header's cell count matches the grids' 56 rows, so each header cell stands beside one
    // channel row.
    layout.cellCount = InputInsertPatchIEditorExtensions::kRows;
    layout.columns = 1;
    layout.hGap = 2;
    layout.vGap = 2;
    layout.firstNumber = 1;
    layout.secondPoint = QPoint(0, 5);
}

void applyMasks(CGrid* grid, const QString& fx, const QString& geq)
{
    // With no grid there is nothing to mask.
    if (!grid)
        return;
    // Masks from the previous count go first, so a smaller set leaves no stale columns; an empty
    // text (count 0) adds nothing.
    grid->clearMaskedRects(false);
    if (!fx.isEmpty())
        grid->setMaskedRects(fx);
    if (!geq.isEmpty())
        grid->setMaskedRects(geq);
    grid->update();
}

} // namespace

InputInsertPatchIEditorExtensions::InputInsertPatchIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                                                     QWidget* parent, const char* name,
                                                                     Qt::WindowFlags fl)
    : II_Patch(parent, name, fl)
    , CStatelessWindowExtensions(this, addOn)
{
    auto* siteLayout = new QHBoxLayout(patchSite);
    siteLayout->setContentsMargins(0, 0, 0, 0);
    siteLayout->setSpacing(10);

    m_rowHeader = new inputPatchRowHeader(patchSite);
    setRowHeaderLayout(*m_rowHeader);
    // m_rows is rebuilt around the new header, replacing the null-header default it had as a
    // member.
    m_rows = NSPatchCommon::CPatchRowSelection(m_rowHeader);
    // Connected before the insert-out editor, which is given m_rowHeader, is built, so every
    // header cell created from then on reaches m_rows.
    connect(m_rowHeader, SIGNAL(widgetCreated(QWidget*)), this, SLOT(onRowHeaderCreate(QWidget*)));

    const QString ball = QStringLiteral("rx8c_ptch_bal_blue.png");
    m_insertOut = new CPatchEditor(patchSite, name, QStringLiteral("FEkPatchInInput/kPatchIn"), kRows,
                                   kInsertOutColumns, QStringLiteral("rx8c_ptch_bak_direct_corner.png"),
                                   QStringLiteral("rx8c2_iiptch_l_upperframe.png"),
                                   QStringLiteral("rx8c_ptch_bak_direct_row_headings.png"), ball,
                                   QStringLiteral("2224"), QString(), m_rowHeader, nullptr, Qt::ScrollBarAsNeeded,
                                   Qt::ScrollBarAlwaysOff);
    // Only the insert-out grid gets the row header and the focus proxy: keyboard focus given to
    // the window passes to this grid.
    if (CGrid* grid = m_insertOut->grid()) {
        grid->installEventFilter(this);
        connect(grid, SIGNAL(cursorMoved(int,int)), this, SLOT(cursorMoved(int,int)));
        connect(grid, SIGNAL(kbCursorMoved(int,int)), this, SLOT(kbCursorMoved(int,int)));
        connect(grid, SIGNAL(aboutToChangeValue(CGrid*,int,int,int)), this,
                SLOT(confirmPatchInsertOutput(CGrid*,int,int,int)));
        setFocusProxy(grid);
    }

    // The insert-in editor has no corner or row-heading pictures and no row header; both of its
    // scroll bars show as needed.
    m_insertIn = new CPatchEditor(patchSite, name, QStringLiteral("FEkPatchInInsertInput/kPatchIn"), kRows,
                                  kInsertInColumns, QString(), QStringLiteral("rx8c2_iiptch_r_upperframe.png"),
                                  QString(), ball, QStringLiteral("2224"), QString(), nullptr, nullptr,
                                  Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded);

    m_insertOutView = m_insertOut->scrollView();
    m_insertInView = m_insertIn->scrollView();
    // Scroll mirroring needs both views; if either is missing, no bar is connected.
    if (m_insertOutView && m_insertInView) {
        connect(m_insertOutView->verticalScrollBar(), SIGNAL(valueChanged(int)), this, SLOT(viewScrolled()));
        connect(m_insertInView->verticalScrollBar(), SIGNAL(valueChanged(int)), this, SLOT(viewScrolled()));
    }
    if (CGrid* grid = m_insertIn->grid()) {
        grid->installEventFilter(this);
        // Column values 148-155 (GEQ 13-20) are written as 158-165, 156-165
        // (the 2TR inputs) as 148-157, before the grid adds 1.
        grid->setRemapParams(148, 158, 8, false);
        grid->setRemapParams(156, 148, 10, false);
        connect(grid, SIGNAL(cursorMoved(int,int)), this, SLOT(cursorMoved(int,int)));
        connect(grid, SIGNAL(kbCursorMoved(int,int)), this, SLOT(kbCursorMoved(int,int)));
        connect(grid, SIGNAL(aboutToChangeValue(CGrid*,int,int,int)), this,
                SLOT(confirmPatchInsertInput(CGrid*,int,int,int)));
        // Only the insert-in grid reports the cursor leaving; the selected row header is then
        // cleared.
        connect(grid, SIGNAL(cursorOff()), this, SLOT(clearSelectedHeader()));
    }
}

InputInsertPatchIEditorExtensions::~InputInsertPatchIEditorExtensions()
{
    // Runs before the base destructors delete the child widgets that hold the header cells.
    m_rows.forgetCells();
}

CGrid* InputInsertPatchIEditorExtensions::insertOutGrid() const
{
    return m_insertOut ? m_insertOut->grid() : nullptr;
}

CGrid* InputInsertPatchIEditorExtensions::insertInGrid() const
{
    return m_insertIn ? m_insertIn->grid() : nullptr;
}

HResult InputInsertPatchIEditorExtensions::bindWindow(IMemAPI& api)
{
    // A binding to an earlier memory API leaves nothing behind: its grid
    // addresses and its notifiers go before the new ones are made.
    for (const QPointer<CSimpleNotifier>& notifier : std::as_const(m_notifiers))
        delete notifier.data();
    m_notifiers.clear();
    m_insertInputs.drop();
    CGrid* outGrid = insertOutGrid();
    if (outGrid)
        outGrid->clearAddresses();
    if (!m_insertOut)
        return kOk;

    // The table is static, so translation happens once per process; element -1 in the first entry
    // marks it as still untranslated.
    if (insertOutSymbols[0].element == -1)
        api.MAPI_translateSymbolicNames(insertOutSymbols);
    m_insertOut->postInitialise(&api, true);
    m_notifiers.append(CSimpleNotifier::Create(api, this, QStringLiteral("00kSetupPairMode/kPairMode"), -1,
                                               SLOT(onVerticalPairModeChange(int))));
    m_notifiers.append(CSimpleNotifier::Create(api, this, QStringLiteral("00kNumActiveFx/kActiveFx"), -1,
                                               SLOT(slotUpdateEffectNums(int))));
    // The base binding runs after the notifiers exist and before the grid addresses are connected;
    // its result is what bindWindow returns.
    const HResult bound = CStatelessWindowExtensions::bindWindow(api);
    if (outGrid) {
        // The five blocks cover 24 + 4 x 16 + 8 x 2 + 20 + 6 = 130 columns, which is the grid's
        // whole width.
        NSPatchCommon::connectMultiAddressGrid(outGrid, insertOutSymbols, insertOutSymbolInfo, kBlocks);
        outGrid->update();
    }
    // The insert-in grid follows only its own cells' parameter; any
    // channel's insert source repaints it.
    static const NS_Form::WatchedWords kInsertInputs[] = {
        {"FEkPatchInInsertInput/kPatchIn", 64, SLOT(repaintInsertIn())},
    };
    // Created last, so the insert-in notifiers of an earlier binding, dropped at the top, are
    // never doubled.
    m_insertInputs.create(api, this, kInsertInputs);
    return bound;
}

void InputInsertPatchIEditorExtensions::repaintInsertIn()
{
    // Does nothing before the insert-in editor has a grid.
    if (CGrid* grid = insertInGrid())
        grid->update();
}

void InputInsertPatchIEditorExtensions::slotUpdateEffectNums(int count)
{
    if (count < 0 || count >= int(insertOutFxMasks.size()))
        return;
    const auto n = std::size_t(count);
    // For example, with count 3 the insert-out grid gets "(94, 0, 10, 56)" for units 4 to 8 and
    // "(121, 0, 3, 56)" for the last three GEQ units; the insert-in grid gets columns 126 to 135
    // and 153 to 155.
    applyMasks(insertOutGrid(), insertOutFxMasks[n], insertOutGeqMasks[n]);
    applyMasks(insertInGrid(), insertInFxMasks[n], insertInGeqMasks[n]);
}

void InputInsertPatchIEditorExtensions::onVerticalPairModeChange(int mode)
{
    // A cell's index in the list is its row; null cells are skipped.
    const QList<QWidget*> cells = m_rows.cells();
    for (int i = 0; i < cells.size(); ++i)
        if (cells.at(i))
            NSPatchCommon::updateChLabels(boundMemApi(), *cells.at(i), i, mode == 1);
}

void InputInsertPatchIEditorExtensions::confirmPatchInsertInput(CGrid* grid, int row, int column, int newValue)
{
    IMemAPI* api = boundMemApi();
    const NSPatchCommon::TPatchQuestionPrefs asking = NSPatchCommon::patchQuestionPrefs(api);
    // With no grid, or with every question preference off, the slot returns before any question is
    // asked.
    if (!grid || !asking.any())
        return;

    // The channel label comes from entry row + 1, so row 0 shows channel 1's text.
    const QString channel = displayText(api, row, kChannelTable, row + 1);
    // A negative current value counts as 0, no source.
    const int current = std::max(grid->getValue(row, false), 0);
    const QString currentSource = displayText(api, row, kInsertSourceTable, current);
    const QString requested = displayText(api, row, kInsertSourceTable, newValue);
    // A GEQ unit takes one source: the one feeding it now, if any.
    NSPatchCommon::TPortFeed geq;
    // The GEQ feed is looked up only when a GEQ column is set to a non-zero value: column 140, for
    // instance, asks about GEQ index 4. Clearing never looks.
    if (column >= kFirstGeqSourceColumn && column < kFirstGeqSourceColumn + kGeqUnits && newValue != 0)
        geq = NSPatchCommon::portFeed(api, NSPatchCommon::EPatchPort::GEQ, column - kFirstGeqSourceColumn, row);
    // Without the always preference, a question is asked only when a present source is replaced by
    // another, or when the GEQ is already fed. Patching an empty cell with a free GEQ asks
    // nothing.
    if (!asking.always && !(current > 0 && newValue != 0) && geq.source <= 0)
        return;

    const QString text = geq.source > 0
        ? QString::fromLatin1(kAlreadyPatched).arg(channel, currentSource, requested, requested, geq.name)
        : QString::fromLatin1(kChangePatch).arg(channel, currentSource, requested);
    NSPatchCommon::askPatchChange(this, grid, text);
}

void InputInsertPatchIEditorExtensions::confirmPatchInsertOutput(CGrid* grid, int row, int column, int newValue)
{
    IMemAPI* api = boundMemApi();
    const NSPatchCommon::TPatchQuestionPrefs asking = NSPatchCommon::patchQuestionPrefs(api);
    if (!grid || !asking.any())
        return;

    // The destination's label is entry column + 1 of the destination table, so column 0 shows the
    // first OMNI output.
    const QString destination = displayText(api, row, kDestinationTable, column + 1);
    // The row of the channel feeding the destination; below 0 when no input
    // channel's insert feeds it.
    const int current = grid->getValue(column, false);
    // kDestinations turns the column into its port and the feed the destination has now.
    const auto [port, feed] = NSPatchCommon::destinationFeed(api, kDestinations, column, row);
    // A GEQ unit patched into the channel's own insert.
    int ownInsert = 0;
    QString ownInsertText = QStringLiteral("NONE");
    if (port == NSPatchCommon::EPatchPort::GEQ && newValue != 0) {
        // The channel's own insert source is read only when a GEQ unit is being patched; a
        // positive value forces the question below.
        ownInsert = api->MAPI_getIndParam(kPatchInInsertInput, 0, static_cast<short>(row), false, nullptr);
        if (ownInsert > 0)
            ownInsertText = displayText(api, row, kInsertSourceTable, ownInsert);
    }
    // Clearing a destination names "NONE" as the new feed.
    const QString requested = newValue != 0 ? displayText(api, row, kChannelTable, row + 1) : QStringLiteral("NONE");
    if (!NSPatchCommon::asksBeforeGridPatch(asking, current, newValue, feed.source) && ownInsert <= 0)
        return;

    const QString text = ownInsert > 0
        ? QString::fromLatin1(kAlreadyPatched).arg(destination, feed.name, requested, ownInsertText, requested)
        : QString::fromLatin1(kChangePatch).arg(destination, feed.name, requested);
    NSPatchCommon::askPatchChange(this, grid, text);
}

void InputInsertPatchIEditorExtensions::cursorMoved(int, int row)
{
    // Only the row is used; the column the cursor is in does not matter to the header.
    m_rows.moveTo(row);
}

void InputInsertPatchIEditorExtensions::clearSelectedHeader()
{
    m_rows.clear();
}

void InputInsertPatchIEditorExtensions::kbCursorMoved(int column, int row)
{
    // The sender decides which grid and view the cursor cell is scrolled into.
    NS_Form::showGridCursor(sender(), {{insertOutGrid(), m_insertOutView}, {insertInGrid(), m_insertInView}},
                            column, row);
}

void InputInsertPatchIEditorExtensions::onRowHeaderCreate(QWidget* cell)
{
    m_rows.add(cell);
}

void InputInsertPatchIEditorExtensions::viewScrolled()
{
    QScrollArea* from = nullptr;
    // The sender tells which bar moved; a sender that is neither bar scrolls nothing.
    if (m_insertOutView && sender() == m_insertOutView->verticalScrollBar())
        from = m_insertOutView;
    else if (m_insertInView && sender() == m_insertInView->verticalScrollBar())
        from = m_insertInView;
    if (from)
        scroll(from, from->verticalScrollBar()->value());
}

void InputInsertPatchIEditorExtensions::scroll(QScrollArea* from, int y)
{
    // The target is whichever view did not move; a from that is neither view selects the
    // insert-out view.
    QScrollArea* other = from == m_insertOutView ? m_insertInView.data() : m_insertOutView.data();
    // The position the other view reports back ends here: no loop.
    if (!other || other->verticalScrollBar()->value() == y)
        return;
    // The view and the insert-out editor's row header follow the bar.
    other->verticalScrollBar()->setValue(y);
}

bool InputInsertPatchIEditorExtensions::eventFilter(QObject* watched, QEvent* event)
{
    // Only the two grids' events go to the focus helper; every event, theirs included, is then
    // passed on to the base filter unchanged.
    if (watched == insertOutGrid() || watched == insertInGrid())
        NSPatchCommon::followMouseFocus(this, "II_Patch", CPatchAddOn::servicesOf(addOn()),
                                        static_cast<CGrid*>(watched), event);
    return II_Patch::eventFilter(watched, event);
}
