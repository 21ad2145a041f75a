/*
 * Shows a button's names as a grid of CPopupLabel cells in a pop-up window and reports the chosen
 * position back to the button. NS_PopupGrid turns the group sizes into m_grid, which holds rows of
 * label positions where a negative number marks an empty slot; m_cells maps each position to its
 * cell. popup() places the window below the button and keeps it on screen. A click, or a chosen
 * key, goes through CPopupLabel::customPressed to customClose, which confirms the choice with the
 * button and then closes the window. The window deletes itself after any close, so a new grid is
 * built for each opening.
 */
#include "mixwidgets/popup/cpopupitem.h"

#include "mixwidgets/popup/cpopup.h"
#include "mixwidgets/popup/cpopuplabel.h"
#include "platform/deskutil/nsutilities.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

// Without a button m_selected is -1, so no cell starts with the selected look.
CPopupItem::CPopupItem(CPopup* button, QStringList& labels, QWidget* parent)
    : QLabel(parent, Qt::Popup | Qt::WindowStaysOnTopHint)
    , m_selected(button ? button->currentSelection() : -1)
    , m_labels(labels)
    , m_button(button)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);

    const int columns = button ? button->columnsCount() : 1;
    // Without a button the names form one column, grouped with the defaults from initGrouping.
    m_grid = NS_PopupGrid::layoutRows(initGrouping(), columns);

    auto* layout = new QGridLayout(this);
    if (button) {
        const int margin = button->cellMargin();
        layout->setContentsMargins(margin, margin, margin, margin);
        layout->setSpacing(button->cellSpacing());
    }
    // One slot per name, null until placed, so cell() can answer for any position, including names
    // the grid leaves out.
    m_cells.assign(static_cast<std::size_t>(m_labels.size()), nullptr);
    for (std::size_t row = 0; row < m_grid.size(); ++row) {
        for (std::size_t column = 0; column < m_grid[row].size(); ++column) {
            const int position = m_grid[row][column];
            // Grid slots that are negative or past the name list stay empty in the layout.
            if (position < 0 || position >= m_labels.size())
                continue;
            CPopupLabel* cell = createLabel(m_labels.at(position));
            cell->setPosition(position);
            cell->setEnabled(!button || button->isItemEnabled(position));
            layout->addWidget(cell, static_cast<int>(row), static_cast<int>(column));
            m_cells[static_cast<std::size_t>(position)] = cell;
            // Only the look: taking it as a choice here would change the
            // value on opening when an earlier cell carries the same name.
            if (position == m_selected)
                cell->setSelectedPalette();
        }
    }
    // Sizes the window to the fixed-size cells and the margins just set.
    adjustSize();
}

CPopupItem::~CPopupItem() = default;

CPopupLabel* CPopupItem::cell(int position) const
{
    if (position < 0 || position >= static_cast<int>(m_cells.size()))
        return nullptr;
    return m_cells[static_cast<std::size_t>(position)];
}

std::vector<int> CPopupItem::initGrouping() const
{
    if (!m_button)
        return NS_PopupGrid::groupSizes(m_labels, false, 1, {});
    return NS_PopupGrid::groupSizes(m_labels, m_button->grouping(), m_button->groupMatchCnt(),
                                    m_button->getGroupOverride());
}

int CPopupItem::countLabels(int first) const
{
    return NS_PopupGrid::countLabels(m_labels, first, m_button ? m_button->groupMatchCnt() : 1);
}

CPopupLabel* CPopupItem::createLabel(const QString& text)
{
    auto* cell = new CPopupLabel(this);
    cell->ensurePolished();
    if (m_button) {
        cell->setFixedSize(m_button->labelSize());
        cell->setFont(m_button->font());
    }
    cell->setText(text);
    connect(cell, SIGNAL(clicked()), cell, SLOT(customPressed()));
    cell->show();
    return cell;
}

// ---------------------------------------------------------------- opening

QPoint CPopupItem::anchor() const
{
    if (!m_button)
        return pos();
    // Global point at the button's bottom-left, one pixel up, so the grid overlaps the button's
    // last pixel row.
    return m_button->mapToGlobal(QPoint(0, m_button->height() - 1));
}

void CPopupItem::popup()
{
    move(anchor());
    // The selection may have changed through setSelectedItem since construction, so every cell's
    // palette is set again.
    for (CPopupLabel* c : m_cells) {
        if (!c)
            continue;
        if (c->position() == m_selected)
            c->setSelectedPalette();
        else
            c->setNormalPalette();
    }
    adjustPositionToRect();
}

void CPopupItem::adjustPositionToRect()
{
    // Shown before measuring so that frameGeometry describes the window as it is placed.
    show();
    const QPoint at = anchor();
    move(at);
    QScreen* screen = QGuiApplication::screenAt(at);
    // Falls back from the screen under the anchor to the button's screen, then the primary one;
    // with no screen at all the window stays at the anchor.
    if (!screen)
        screen = m_button ? m_button->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect placed = frameGeometry();
    // Moved only when part of the frame lies outside the available area.
    if (!area.contains(placed))
        move(NS_Utilities::keptInside(placed, area).topLeft());
}

// ---------------------------------------------------------------- choosing

void CPopupItem::setPopupParent(CPopup* button) { m_button = button; }
CPopup* CPopupItem::getPopupParent() { return m_button.data(); }
void CPopupItem::setSelectedItem(int position) { m_selected = position; }

void CPopupItem::applyPopupItemLabel(CPopupLabel* chosen)
{
    if (!chosen)
        return;
    chosen->setSelectedPalette();
    // Names that occur twice always choose the first of them.
    const int position = static_cast<int>(m_labels.indexOf(chosen->text()));
    m_selected = position;
    if (CPopup* button = m_button.data())
        button->setSelectionConfirm(position);
}

void CPopupItem::customClose(CPopupLabel* chosen, bool apply)
{
    // The button's handling of the choice may destroy this grid; the guard keeps cancelClose from
    // running on a deleted object.
    const QPointer<CPopupItem> self(this);
    if (apply)
        applyPopupItemLabel(chosen);
    if (self)
        cancelClose();
}

void CPopupItem::cancelClose()
{
    // close() runs only while the main thread runs; deleteLater is queued in every case.
    if (NS_Utilities::mainThreadRunning())
        close();
    deleteLater();
}

void CPopupItem::updateSelected(int position)
{
    if (CPopupLabel* old = cell(m_selected))
        old->setNormalPalette();
    if (CPopupLabel* now = cell(position))
        now->setSelectedPalette();
    m_selected = position;
}

void CPopupItem::closeEvent(QCloseEvent* event)
{
    event->accept();
    // m_closed makes the button get the release event once, even when the window is closed twice.
    if (!m_closed) {
        m_closed = true;
        // The button leaves its pressed state and tells that the grid closed.
        if (CPopup* button = m_button.data()) {
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), button->mapToGlobal(QPointF(0, 0)),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(button, &release);
        }
    }
    // A grid closed by the toolkit (a click outside, Escape) goes as well.
    deleteLater();
}

// ---------------------------------------------------------------- keyboard

void CPopupItem::highlight(int position)
{
    // popPalette returns the old cell to the look it had before the hover, so a selected cell that
    // loses the highlight shows as selected again.
    if (CPopupLabel* old = cell(m_highlighted))
        old->popPalette();
    if (CPopupLabel* now = cell(position))
        now->setHoverPalette();
    m_highlighted = position;
}

void CPopupItem::setHighlightedItem(QWidget* widget)
{
    if (auto* entered = qobject_cast<CPopupLabel*>(widget))
        highlight(entered->position());
}

int CPopupItem::nextLeft(int position) const
{
    const int count = static_cast<int>(m_labels.size());
    if (count == 0)
        return -1;
    // Moving left from position 0, or from outside the list, wraps to the last name: with 5 names,
    // 0 gives 4.
    if (position <= 0 || position > count)
        return count - 1;
    return position - 1;
}

int CPopupItem::nextRight(int position) const
{
    const int count = static_cast<int>(m_labels.size());
    if (count == 0)
        return -1;
    // Moving right from the last name, or from -1, wraps to 0.
    if (position < 0 || position >= count - 1)
        return 0;
    return position + 1;
}

int CPopupItem::nextUp(int position) const { return nextVertical(position, -1); }
int CPopupItem::nextDown(int position) const { return nextVertical(position, 1); }

void CPopupItem::findGridPos(int position, QPoint& columnRow) const
{
    int column = 0;
    int row = 0;
    NS_PopupGrid::findGridPos(m_grid, position, column, row);
    columnRow = QPoint(column, row);
}

int CPopupItem::nextVertical(int position, int direction) const
{
    const int rows = static_cast<int>(m_grid.size());
    // Every row is read with the first row's column count, so rows are expected to be equally
    // wide.
    if (rows == 0 || m_grid.front().empty())
        return -1;
    const int columns = static_cast<int>(m_grid.front().size());
    QPoint at;
    findGridPos(position, at);
    int column = at.x();
    int row = at.y();
    // Walks at most as many steps as there are rows; going down from row 2 of 3 in column 0
    // continues at row 0 of column 1, and going up from row 0 continues at the bottom of the
    // column before.
    for (int step = 0; step < rows; ++step) {
        row += direction;
        if (row < 0) {
            column = column == 0 ? columns - 1 : column - 1;
            row = rows - 1;
        } else if (row >= rows) {
            column = column == columns - 1 ? 0 : column + 1;
            row = 0;
        }
        const int found = m_grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        // Empty (negative) slots are stepped over.
        if (found >= 0)
            return found;
    }
    return -1;
}

void CPopupItem::keyPressEvent(QKeyEvent* event)
{
    // Starts from the selected position while no cell is highlighted, so Return with nothing
    // highlighted chooses the current value again.
    const int start = m_highlighted >= 0 ? m_highlighted : m_selected;
    int target = -1;
    bool choose = false;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        target = start;
        choose = true;
        break;
    case Qt::Key_Left:
        target = nextLeft(start);
        break;
    case Qt::Key_Right:
        target = nextRight(start);
        break;
    case Qt::Key_Up:
        target = nextUp(start);
        break;
    case Qt::Key_Down:
        target = nextDown(start);
        break;
    default:
        // The toolkit's handling: Escape closes the pop-up.
        QWidget::keyPressEvent(event);
        return;
    }
    const QPointer<CPopupItem> self(this);
    if (target >= 0 && target < m_labels.size()) {
        highlight(target);
        if (choose) {
            if (CPopupLabel* chosen = cell(target))
                chosen->click();
        }
    }
    if (self)
        QWidget::keyPressEvent(event);
}
