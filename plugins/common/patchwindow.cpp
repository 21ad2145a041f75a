/*
 * Builds the parts that the patch windows share and the helpers they call around a grid edit. A
 * form calls buildLibraryGroup and buildPatchSite while it is built. CPatchRowSelection holds
 * guarded cell pointers and recolours one row at a time through setRowHeaderColour, taking the
 * unselected colours from the header's kind. Before a write, a grid reads patchQuestionPrefs,
 * finds what feeds the destination with destinationFeed, decides with asksBeforeGridPatch and then
 * calls askPatchChange, whose answer becomes the grid's cancel flag. followMouseFocus moves the
 * keyboard focus between the grid and the host's active window.
 */
#include "plugins/common/patchwindow.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/questionbox.h"
#include "mixwidgets/grid/cgrid.h"
#include "parambind/imemapi.h"
#include "platform/host/hostinterfaces.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/patchlabels.h"
#include "plugins/common/patchrowheader.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>

namespace NSPatchCommon {

namespace {

constexpr QSize kSetupGroup(73, 31);
constexpr QRect kLibraryButton(11, 8, 52, 15);

} // namespace

QFrame* buildLibraryGroup(QWidget* form, COnOffButton*& button)
{
    QFrame* group = NS_Form::pictureFrame(form, "setupGroup", "rx8c_ptch_bak_output_setup.png", kSetupGroup);
    button = NS_Form::pictureButton(group, "libraryButton", "rx8c_ptch_nsw_library.png", 3, kLibraryButton);
    // A push button: it acts on release and springs back.
    button->setCheckable(false);
    button->setOnStateTrigger(COnOffButton::buttonRelease);
    return group;
}

QFrame* buildPatchSite(QWidget* form)
{
    auto* site = new QFrame(form);
    site->setObjectName(QStringLiteral("patchSite"));
    site->setFrameShape(QFrame::NoFrame);
    site->setFrameShadow(QFrame::Plain);
    site->setLineWidth(0);
    return site;
}

CPatchRowSelection::CPatchRowSelection(CPatchRowHeader* header)
    : m_header(header)
{
}

void CPatchRowSelection::add(QWidget* cell)
{
    if (cell)
        m_cells.append(cell);
}

QList<QWidget*> CPatchRowSelection::cells() const
{
    QList<QWidget*> cells;
    for (const QPointer<QWidget>& cell : m_cells)
        cells.append(cell.data());
    return cells;
}

// Rows here count from 0 but the header counts from 1, hence row + 1; without a header the input
// kind's label colour is used. Answers false for a row without a live cell, so moveTo can record
// -1 instead.
bool CPatchRowSelection::colour(int row, bool selected)
{
    if (row < 0 || row >= m_cells.size() || !m_cells.at(row))
        return false;
    const QColor text = selected ? kSelectedRowText
                                 : (m_header ? m_header->labelTextColour(row + 1) : QColor(167, 207, 211));
    setRowHeaderColour(m_cells.at(row), text, selected ? kSelectedRowBackground : kRowLabelBackground, true);
    return true;
}

void CPatchRowSelection::moveTo(int row)
{
    if (row == m_selected)
        return;
    // The old row is uncoloured first; for -1 or a dead cell colour does nothing. Moving from row
    // 2 to row 5 with four cells unselects row 2 and leaves m_selected at -1.
    colour(m_selected, false);
    m_selected = colour(row, true) ? row : -1;
}

void CPatchRowSelection::clear()
{
    colour(m_selected, false);
    m_selected = -1;
}

TPatchQuestionPrefs patchQuestionPrefs(IMemAPI* api)
{
    IPrefsQuery* prefs = api ? api->MAPI_prefs() : nullptr;
    if (!prefs)
        return {};
    TPatchQuestionPrefs asking;
    asking.always = prefs->PQ_value(Pref::ConfirmPatchChange).toBool();
    asking.takeover = prefs->PQ_value(Pref::ConfirmPatchTakeover).toBool();
    return asking;
}

TDestinationFeed destinationFeed(IMemAPI* api, std::span<const TDestinationBlock> blocks, int column,
                                 int textChannel)
{
    for (const TDestinationBlock& block : blocks) {
        // Blocks are tried in order and the first holding the column wins; portFeed gets the
        // column's offset within the block, so column 10 in a block starting at 8 asks for port 2.
        if (column >= block.firstColumn && column < block.firstColumn + block.count)
            return {block.port, portFeed(api, block.port, column - block.firstColumn, textChannel)};
    }
    return {};
}

bool asksBeforeGridPatch(const TPatchQuestionPrefs& asking, int current, int newValue, int fedSource)
{
    if (asking.always)
        return true;
    if (!asking.takeover)
        return false;
    // With takeover alone, current 3 and newValue 0 answers false, since clearing the grid's own
    // source asks nothing; current -1 with fedSource 7 answers true.
    return (current >= 0 && newValue != 0) || (current < 0 && fedSource != 0);
}

QString displayText(IMemAPI* api, int channel, int table, int value)
{
    QString text;
    if (api)
        api->MAPI_getDisplayStringForValue(static_cast<short>(channel), table, &text, nullptr, value, 0, 0, 0);
    return text;
}

void askPatchChange(QWidget* window, CGrid* grid, const QString& text)
{
    const QPointer<QWidget> self(window);
    const QPointer<CGrid> guardedGrid(grid);
    const bool yes = NS_Utilities::askQuestion(window ? window->parentWidget() : nullptr,
                                               QCoreApplication::translate("NSPatchCommon", "Confirmation"), text);
    // The window may have closed while the question was open.
    if (!self || !guardedGrid)
        return;
    // No sets the grid's cancel flag and Yes clears it, so one answer never carries over into the
    // next change.
    guardedGrid->setChangeOperationCancelled(!yes);
    guardedGrid->setFocus();
}

void followMouseFocus(QWidget* window, const char* formClass, IClientServices* services, CGrid* grid,
                      QEvent* event)
{
    const bool enter = event->type() == QEvent::Enter;
    if (!grid || !services || (!enter && event->type() != QEvent::Leave) || !QApplication::focusWidget())
        return;
    QWidget* active = nullptr;
    if (services->CS_activeWidget(&active) != kOk || !active)
        return;
    // The host answers the editor window itself, or a frame around it.
    QWidget* form = active->inherits(formClass) ? active : nullptr;
    if (!form) {
        for (QWidget* child : active->findChildren<QWidget*>()) {
            if (child->inherits(formClass)) {
                form = child;
                break;
            }
        }
    }
    // While another editor window is active the focus stays where it is. Focus is moved only when
    // the target does not already hold it.
    if (form != window)
        return;
    if (enter && !grid->hasFocus())
        grid->setFocus();
    else if (!enter && !active->hasFocus())
        active->setFocus();
}

} // namespace NSPatchCommon
