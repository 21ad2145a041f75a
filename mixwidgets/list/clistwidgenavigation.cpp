// Keys, focus, clicks and the centred selection of the library list.

#include "mixwidgets/list/clistwidge.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

// ---------------------------------------------------------------- helpers

CListWidgeItem* CListWidge::selectedRow() const
{
    // The current item wins when it is selected and not hidden. Otherwise the first selected row
    // from rows(true) is returned, or null when there is none.
    CListWidgeItem* current = asRow(currentItem());
    if (current && current->isSelected() && !current->isHidden())
        return current;
    for (CListWidgeItem* row : rows(true))
        if (row->isSelected())
            return row;
    return nullptr;
}

// Dummy rows are skipped from the chosen end. The result is null when there are no rows or every
// row is a dummy.
CListWidgeItem* CListWidge::firstProperRow(bool fromTop) const
{
    const QList<CListWidgeItem*> all = rows(true);
    if (fromTop) {
        for (CListWidgeItem* row : all)
            if (!row->dummy)
                return row;
    } else {
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (!(*it)->dummy)
                return *it;
    }
    return nullptr;
}

void CListWidge::makeOnlySelected(CListWidgeItem* row)
{
    if (!row)
        return;
    // ClearAndSelect with Rows makes this row both the current item and the only selected row.
    setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollRowIntoView(row);
}

int CListWidge::contentsY() const
{
    return verticalScrollBar()->value();
}

int CListWidge::visibleHeight() const
{
    return viewport()->height();
}

// ---------------------------------------------------------------- keys

bool CListWidge::event(QEvent* event)
{
    // Tab moves to the other-side list, before the focus chain sees it.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Tab and Alt+Tab go to the base class. Without a linked list, or when the list is
        // linked to itself, Tab follows the normal focus chain. Returning true keeps the base
        // class from moving the focus as well.
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && linkedList && linkedList != this) {
            linkedList->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QTreeWidget::event(event);
}

bool CListWidge::navigationKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
        // A null result from firstProperRow is ignored by makeOnlySelected, yet the key is still
        // consumed.
        makeOnlySelected(firstProperRow(event->key() == Qt::Key_Home));
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        CListWidgeItem* from = selectedRow();
        if (!from)
            return true;
        // The step count is the number of whole rows that fit in the viewport, halved in a centred
        // list, and at least 1. A 240-px view with 24-px rows gives 10 steps, or 5 when centred.
        const int height = qMax(1, from->height());
        int steps = visibleHeight() / height;
        if (m_centreSel)
            steps /= 2;
        steps = qMax(1, steps);
        CListWidgeItem* to = from;
        for (int i = 0; i < steps; ++i) {
            CListWidgeItem* next = event->key() == Qt::Key_PageUp ? rowAbove(to) : rowBelow(to);
            // The walk stops before a dummy row or the end, so the selection lands on the last
            // proper row reached.
            if (!next || next->dummy)
                break;
            to = next;
        }
        makeOnlySelected(to);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        CListWidgeItem* from = selectedRow();
        // With no selection the base class handles Up and Down.
        if (!from)
            return false;
        CListWidgeItem* next = event->key() == Qt::Key_Up ? rowAbove(from) : rowBelow(from);
        // Dummy rows are never stepped onto.
        return next && next->dummy;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The list scrolls sideways.
        horizontalScrollBar()->triggerAction(event->key() == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                                          : QAbstractSlider::SliderSingleStepAdd);
        return true;
    default:
        return false;
    }
}

void CListWidge::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        // Space belongs to the parent widget.
        event->ignore();
        return;
    }
    if (navigationKey(event)) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- focus

void CListWidge::hideSelectionOnFocusOut()
{
    // The selection is saved before it is hidden, so the focus-in can bring it back.
    rememberSelection();
    hideRememberedSelection();
}

void CListWidge::rememberSelection()
{
    m_savedSelection = selectedRows();
}

void CListWidge::hideRememberedSelection()
{
    // Rows are deselected and repainted one by one, then a single announcement follows. The drag
    // start item is reset too.
    for (CListWidgeItem* row : m_savedSelection) {
        setRowSelected(row, false);
        repaintItem_Polymorphic(row);
    }
    announceSelectionChange();
    setDragStartItem(nullptr);
}

void CListWidge::restoreSelectionOnFocusIn(Qt::FocusReason reason)
{
    if (m_savedSelection.isEmpty())
        return;
    // Restored once: the rows are forgotten, so that a later focus-in does
    // not bring back a selection the user has since changed.
    const QList<CListWidgeItem*> saved = m_savedSelection;
    m_savedSelection.clear();
    // Only a focus that did not come from the mouse scrolls the first saved row into view.
    if (reason != Qt::MouseFocusReason && saved.first())
        scrollRowIntoView(saved.first());
    for (CListWidgeItem* row : saved) {
        setRowSelected(row, true);
        repaintItem_Polymorphic(row);
    }
    announceSelectionChange();
}

void CListWidge::focusOutEvent(QFocusEvent* event)
{
    // The base class runs first; then the selection is saved and hidden.
    QTreeWidget::focusOutEvent(event);
    hideSelectionOnFocusOut();
}

void CListWidge::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    restoreSelectionOnFocusIn(event->reason());
}

// ---------------------------------------------------------------- mouse

void CListWidge::mousePressEvent(QMouseEvent* event)
{
    m_pressPosition = event->position().toPoint();
    // A press counts toward a click or drag only for the left button.
    m_pressed = event->button() == Qt::LeftButton;
    m_pressRow = rowAt(m_pressPosition);
    QTreeWidget::mousePressEvent(event);
}

void CListWidge::mouseMoveEvent(QMouseEvent* event)
{
    // buttons() must be exactly the left button; any other combination goes to the base class.
    // While only the left button is held, the base never sees the move, whether or not a drag
    // starts.
    if (event->buttons() == Qt::LeftButton) {
        // A move with the left button held drags the selected rows.
        if (m_pressed
            && (event->position().toPoint() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
            m_pressed = false;
            m_pressRow = nullptr;
            startDrag();
        }
        event->accept();
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CListWidge::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    CListWidgeItem* pressed = m_pressRow;
    const bool wasPressed = m_pressed;
    // The press state is cleared before the base class runs, so no return path leaves it set.
    m_pressed = false;
    m_pressRow = nullptr;
    QTreeWidget::mouseReleaseEvent(event);
    if (!wasPressed || event->button() != Qt::LeftButton)
        return;
    CListWidgeItem* row = rowAt(position);
    // A click needs a left press and release on the same row; pressing on one row and releasing on
    // another emits nothing. The row-only signal fires before the one carrying position and
    // column.
    if (!row || row != pressed)
        return;
    const int column = columnAt(position.x());
    const QPoint global = event->globalPosition().toPoint();
    emit clicked(row);
    emit clicked(row, global, column);
}

void CListWidge::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    // The release that ends a double click is no click.
    m_pressed = false;
    m_pressRow = nullptr;
    // Only a left double click on a row emits, with the global position and the column under the
    // pointer.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint position = event->position().toPoint();
    CListWidgeItem* row = rowAt(position);
    if (!row)
        return;
    emit doubleClicked(row, event->globalPosition().toPoint(), columnAt(position.x()));
}

void CListWidge::clickedSlot(QTreeWidgetItem* item, const QPoint& point, int column)
{
    CListWidgeItem* row = asRow(item);
    // Non-rows, points outside any column and rows now in another tree are ignored. Buttons are
    // disabled before the row reacts, and the announcement follows whether or not the row
    // repainted.
    if (!row || column < 0 || row->treeWidget() != this)
        return;
    disableAllButtons();
    if (row->clicked(column, point))
        repaintItem_Polymorphic(row);
    announceSelectionChange();
}

void CListWidge::doubleClickedSlot(QTreeWidgetItem* item, const QPoint& point, int column)
{
    CListWidgeItem* row = asRow(item);
    if (!row || column < 0 || row->treeWidget() != this)
        return;
    disableAllButtons();
    if (row->doubleClicked(column, point))
        repaintItem_Polymorphic(row);
    announceSelectionChange();
}

void CListWidge::clickedSlot(QTreeWidgetItem* item)
{
    // Both single-argument slots only pass the row on to centreStep.
    centreStep(asRow(item));
}

void CListWidge::slotSelectionChanged(QTreeWidgetItem* item)
{
    centreStep(asRow(item));
}

// ---------------------------------------------------------------- centred selection

void CListWidge::centreStep(CListWidgeItem* row)
{
    // s_centreGuard is static, so any centreStep started during this step, from any list, returns
    // at once.
    if (!row || row->treeWidget() != this || s_centreGuard)
        return;
    s_centreGuard = true;
    if (row->dummy) {
        clearSelection();
        // A top dummy (number -1) walks downward and a bottom dummy walks upward. Each dummy
        // passed is scrolled to the middle, and the first proper row reached becomes the only
        // selection.
        const bool down = row->getItemNo() < 0;
        CListWidgeItem* walk = row;
        while (walk && walk->dummy) {
            scrollToMiddle(walk);
            walk = down ? rowBelow(walk) : rowAbove(walk);
        }
        if (walk) {
            setCurrentItem(walk, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollToMiddle(walk);
        }
    } else {
        scrollToMiddle(row);
    }
    s_centreGuard = false;
}

void CListWidge::scrollToMiddle(const CListWidgeItem* row)
{
    if (!row || row->treeWidget() != this)
        return;
    const int height = qMax(1, row->height());
    const int position = visualItemRect(row).top() + contentsY();
    // delta is the distance from the row's top to the viewport's middle, cut toward zero to whole
    // rows. A row at visual top 200 in a 240-high view with 24-px rows gives (200 - 120) / 24 = 3
    // rows, so 72 px.
    const int delta = ((position - contentsY() - visibleHeight() / 2) / height) * height;
    if (delta == 0)
        return;
    const bool was = m_internalScroll;
    // The flag lets setContentsPos and scrollTo pass this move through, then takes back its
    // earlier value so nested calls keep working.
    m_internalScroll = true;
    verticalScrollBar()->setValue(contentsY() + delta);
    m_internalScroll = was;
}

void CListWidge::scrollByItems(int n)
{
    if (n == 0)
        return;
    CListWidgeItem* from = selectedRow();
    if (!from)
        return;
    CListWidgeItem* to = from;
    for (int i = 0; i < qAbs(n); ++i) {
        // Positive n moves the selection up and negative n moves it down. If the walk meets the
        // end or a dummy, the selection stays as it was.
        to = n > 0 ? rowAbove(to) : rowBelow(to);
        if (!to || to->dummy)
            return;
    }
    setCurrentItem(to, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CListWidge::setContentsPos(int x, int y)
{
    // In a centred list an outside scroll request becomes a one-row selection step: a target above
    // the current position steps up, anything else steps down.
    if (m_centreSel && !m_internalScroll) {
        scrollByItems(y < contentsY() ? 1 : -1);
        return;
    }
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void CListWidge::slotContentsMoving(int, int y)
{
    CListWidgeItem* row = selectedRow();
    // Internal scrolls and lists with no selection are left alone. A nonzero k moves the selection
    // by -k rows and repaints the viewport.
    if (!row || m_internalScroll)
        return;
    const int k = (y - contentsY() / 2) / qMax(1, row->height());
    if (k != 0) {
        scrollByItems(-k);
        viewport()->update();
    }
}

void CListWidge::updateDummyRows()
{
    const QList<CListWidgeItem*> all = rows();
    CListWidgeItem* first = nullptr;
    for (CListWidgeItem* row : all)
        if (!row->dummy) {
            first = row;
            break;
        }
    if (!first && !all.isEmpty())
        first = all.first();
    // The row height comes from the first proper row, else the first row, else the list's row
    // height.
    const int rowHeight = first ? qMax(1, first->height()) : qMax(1, m_rowHeight);
    const int visible = visibleHeight() / rowHeight;
    // Up to half the number of whole rows that fit is shown at each end, and the rest are hidden.
    // A 250-px view with 24-px rows fits 10, so up to 5 top and 5 bottom dummies show. Dummies
    // with any other number are always hidden.
    const int half = visible / 2;
    int shownTop = 0;
    int shownBottom = 0;
    for (CListWidgeItem* row : all) {
        if (!row->dummy)
            continue;
        bool show = false;
        if (row->getItemNo() == -1)
            show = shownTop++ < half;
        else if (row->getItemNo() == 10000)
            show = shownBottom++ < half;
        row->setHidden(!show);
    }
}

void CListWidge::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // Only a centred list recounts its dummies and re-centres its selection after a resize.
    if (!m_centreSel)
        return;
    updateDummyRows();
    if (CListWidgeItem* row = selectedRow())
        scrollToMiddle(row);
}

void CListWidge::wheelEvent(QWheelEvent* event)
{
    if (!m_centreSel) {
        QTreeWidget::wheelEvent(event);
        return;
    }
    const QPoint delta = event->angleDelta();
    // Horizontal or mostly horizontal wheel moves are ignored, so the event can go to the parent.
    // Each vertical wheel event steps the selection one row, however large its delta.
    if (delta.y() == 0 || qAbs(delta.x()) > qAbs(delta.y())) {
        event->ignore();
        return;
    }
    scrollByItems(delta.y() > 0 ? 1 : -1);
    event->accept();
}

void CListWidge::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    // The signal carries both scrollbar values after the base class has scrolled.
    emit contentsMoving(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CListWidge::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // A centred list keeps its selection in the middle itself.
    if (m_centreSel && !m_internalScroll)
        return;
    // An invalid index scrolls nothing.
    if (index.isValid())
        scrollRowIntoView(itemFromIndex(index), hint);
}

void CListWidge::scrollRowIntoView(const QTreeWidgetItem* row, ScrollHint hint)
{
    // The list shows whole rows, whichever cell of one an index names: the
    // toolkit's scrolling to that cell would also move the list sideways,
    // back to its left edge for a hidden column (an extra list hides the
    // number and title that a row's index names), after each edit ended
    // and each time the list took the focus again.
    const QRect shown = row ? visualItemRect(row) : QRect();
    // A null row, or one with an empty visual rect, leaves the scroll position unchanged.
    if (shown.isEmpty())
        return;
    const QRect area = viewport()->rect();
    int shift = 0;
    switch (hint) {
    case EnsureVisible:
        // EnsureVisible aligns the row's top when the row starts above the view or is taller than
        // it. Otherwise it aligns the bottom when the row sticks out below. A 24-px row at y 230
        // to 253 in a 240-high view shifts by 253 - 239 = 14.
        if (shown.top() < area.top() || shown.height() > area.height())
            shift = shown.top() - area.top();
        else if (shown.bottom() > area.bottom())
            shift = shown.bottom() - area.bottom();
        break;
    case PositionAtTop:
        shift = shown.top() - area.top();
        break;
    case PositionAtBottom:
        shift = shown.bottom() - area.bottom();
        break;
    case PositionAtCenter:
        shift = shown.center().y() - area.center().y();
        break;
    }
    // The list scrolls by pixels.
    if (shift != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + shift);
}
