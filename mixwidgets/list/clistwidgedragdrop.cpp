// Drag and drop of library-list rows: a drop onto rows replaces them with the
// dragged entries (a copy into other slots); a drop between rows of the same
// list inserts the dragged entries there and shifts the rows in between (a
// reordering of the slots).

#include "mixwidgets/list/clistwidge.h"

#include "mixwidgets/list/clistwidgedrag.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

namespace {

// At these values a held drag scrolls 40 scroll-bar units every 100 ms.
constexpr int kAutoScrollStep = 40;
constexpr int kAutoScrollPeriodMs = 100;

} // namespace

// ---------------------------------------------------------------- drag side

void CListWidge::setDragStartItem(CListWidgeItem* row)
{
    // m_dragStart is the first non-dummy selected row. handleDragMove refuses it as a drop target.
    m_dragStart = row;
}

QMimeData* CListWidge::makeDragData(bool* move)
{
    // This is reset first so a drag that yields no data leaves no start row behind.
    setDragStartItem(nullptr);
    QList<int> numbers;
    QList<QByteArray> buffers;
    bool copy = false;
    bool forbidden = false;
    bool first = true;
    for (CListWidgeItem* row : selectedRows()) {
        if (row->dummy)
            continue;
        // The start row is set before its data is read, so it stays set even if that row's data
        // turns out to be unreadable.
        if (first) {
            setDragStartItem(row);
            first = false;
        }
        // One read-only or protected row turns the whole drag into a copy.
        if (row->isReadOnly() || row->isProtect())
            copy = true;
        // One row with dragging disabled cancels the whole drag at the check below.
        if (!row->dragEnabled())
            forbidden = true;
        QByteArray buffer;
        if (!row->isValid()) {
            // An invalid row still takes a slot, as the one-byte kEmptySlot buffer. This keeps
            // data buffer i matched with entry number i.
            buffer = QByteArray(1, CListWidgeDrag::kEmptySlot);
        } else if (!row->getBufferAll(buffer) || buffer.isEmpty()) {
            // An entry whose data cannot be read stays out of the drag.
            continue;
        }
        // Numbers and buffers grow together, so after the prepend buffer k+1 holds the data of
        // numbers[k].
        numbers << row->getItemNo();
        buffers << buffer;
    }
    if (buffers.isEmpty() || forbidden)
        return nullptr;
    // The references must be buffer 0, because handleDrop reads them from buffers.first().
    buffers.prepend(CListWidgeDrag::encodeReferences(m_contentType, numbers));
    // A move is offered only when no row forced a copy and the list allows moves.
    if (move)
        *move = !copy && m_dragMoveAllowed;
    return new CListWidgeDrag(m_contentType, buffers);
}

void CListWidge::startDrag()
{
    bool move = false;
    QMimeData* data = makeDragData(&move);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Only the single chosen action is offered to the drag.
    drag->exec(move ? Qt::MoveAction : Qt::CopyAction);
}

void CListWidge::startDrag(Qt::DropActions)
{
    // The actions Qt proposes are ignored. makeDragData's own rule picks move or copy.
    startDrag();
}

// ---------------------------------------------------------------- marks

void CListWidge::UpdatePointers(int which, CListWidgeItem* row, CListWidgeItem::enum_DragInsertReplace value)
{
    // Mark 0 is the row under the cursor, which handleDrop uses as the target. Mark 1 is its
    // neighbour across an insertion line.
    if (which != 0 && which != 1)
        return;
    CListWidgeItem* old = m_marks[which];
    // The other mark may still stand on the old row.
    if (old && old != m_marks[1 - which]) {
        old->setDragLocation(CListWidgeItem::DragNone);
        repaintItem_Polymorphic(old);
    }
    m_marks[which] = row;
    if (row) {
        row->setDragLocation(value);
        repaintItem_Polymorphic(row);
    }
}

void CListWidge::clearMarks()
{
    // Mark 0 is cleared first. If both marks stood on one row, the second call still resets it,
    // because m_marks[0] is already null by then.
    UpdatePointers(0, nullptr, CListWidgeItem::DragNone);
    UpdatePointers(1, nullptr, CListWidgeItem::DragNone);
}

// ---------------------------------------------------------------- hovering

bool CListWidge::isOwnDragSource(const QObject* source) const
{
    // Only this exact widget counts as its own source. Drags from any other list are treated as
    // foreign.
    return source && source == this;
}

bool CListWidge::isAllowInsert(const QObject* source, bool copyAction, CListWidgeItem* target) const
{
    // Insertion needs an own drag in move mode onto a writable row. Every other case can only
    // replace.
    return isOwnDragSource(source) && !copyAction && target && !target->isReadOnly();
}

bool CListWidge::handleDragMove(const QPoint& position, const QMimeData* data, const QObject* source, bool copyAction)
{
    if (!data || !data->hasFormat(dragFormat()))
        return false;
    CListWidgeItem* target = rowAt(position);
    bool accepted = false;
    // No row, the drag's start row or a dummy row clears both marks, and the move is rejected.
    if (target && target != m_dragStart && !target->dummy) {
        accepted = true;
        // Example: a row of height 30 spans y 100 to 129 and gets band 10. Then y 105 inserts
        // above, y 115 replaces and y 125 inserts below. With band 0 the whole row replaces.
        const int band = isAllowInsert(source, copyAction, target) ? target->height() / 3 : 0;
        const QRect rect = visualItemRect(target);
        const int top = rect.top();
        const int bottom = rect.bottom();
        const int y = position.y();
        if (top + band <= y && y <= bottom - band) {
            UpdatePointers(0, target, CListWidgeItem::DragReplace);
            // Mark 1 is dropped when it stands on another row. If it already stands on the target,
            // it is left there.
            if (m_marks[1] != target)
                UpdatePointers(1, nullptr, CListWidgeItem::DragNone);
        } else {
            const bool upper = y < top + band;
            const auto value = upper ? CListWidgeItem::DragInsertAbove : CListWidgeItem::DragInsertBelow;
            const auto neighbourValue = upper ? CListWidgeItem::DragInsertBelow : CListWidgeItem::DragInsertAbove;
            // The neighbour gets the opposite marker, so both rows draw the same line between
            // them.
            CListWidgeItem* neighbour = upper ? rowAbove(target) : rowBelow(target);
            // At the first or last row there is no neighbour, so only the target carries the line.
            if (!neighbour) {
                UpdatePointers(0, target, value);
                UpdatePointers(1, nullptr, CListWidgeItem::DragNone);
            } else if (m_marks[1] != target) {
                UpdatePointers(0, target, value);
                UpdatePointers(1, neighbour, neighbourValue);
            }
        }
    } else {
        clearMarks();
    }
    // Auto-scroll is checked on every move, including moves that were rejected, in widget
    // coordinates.
    doMyAutoScroll(viewport()->mapTo(this, position));
    return accepted;
}

void CListWidge::handleDragLeave()
{
    clearMarks();
    stopAutoScroll();
}

void CListWidge::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && event->mimeData()->hasFormat(dragFormat()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CListWidge::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData() || !event->mimeData()->hasFormat(dragFormat())) {
        event->ignore();
        return;
    }
    // Copy mode feeds isAllowInsert, so a copy drag can only replace.
    const bool copy = event->proposedAction() == Qt::CopyAction;
    if (handleDragMove(event->position().toPoint(), event->mimeData(), event->source(), copy))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CListWidge::dragLeaveEvent(QDragLeaveEvent* event)
{
    handleDragLeave();
    // The event is accepted after the marks and the timer are cleared.
    event->accept();
}

// ---------------------------------------------------------------- auto-scroll

void CListWidge::doMyAutoScroll(const QPoint& position)
{
    const QRect area = viewport()->geometry();
    const int x = position.x();
    const int y = position.y();
    // Example with a viewport top of 20 and bottom of 300: y from 6 to 19 scrolls up, which is the
    // strip above the viewport, and y from 295 to 299 scrolls down. x must lie strictly inside the
    // viewport's width.
    const bool across = area.left() < x && x < area.right();
    bool up = across && area.top() - 15 < y && y < area.top();
    bool down = across && area.bottom() - 6 < y && y < area.bottom();
    // The exact point (0,0) never scrolls.
    if (position == QPoint(0, 0))
        up = down = false;
    if (!up && !down) {
        stopAutoScroll();
        return;
    }
    // Marks are cleared while scrolling because the rows move under the cursor.
    clearMarks();
    m_autoScrollUp = up;
    m_autoScrollDown = down;
    // The timer is made once on first use and then reused.
    if (!m_scrollTimer) {
        m_scrollTimer = new QTimer(this);
        connect(m_scrollTimer, &QTimer::timeout, this, &CListWidge::scrollTimerDone);
    }
    // A running timer is not restarted, so repeated moves do not keep delaying the next step.
    if (!m_scrollTimer->isActive())
        m_scrollTimer->start(kAutoScrollPeriodMs);
}

void CListWidge::stopAutoScroll()
{
    m_autoScrollUp = m_autoScrollDown = false;
    if (m_scrollTimer)
        m_scrollTimer->stop();
}

bool CListWidge::isAutoScrolling() const
{
    return m_scrollTimer && m_scrollTimer->isActive();
}

void CListWidge::scrollTimerDone()
{
    // Up wins when both flags are set. A tick with neither flag set does nothing.
    const int step = m_autoScrollUp ? -kAutoScrollStep : m_autoScrollDown ? kAutoScrollStep : 0;
    if (step == 0)
        return;
    // The flag is restored to its earlier value, not simply cleared, so a call made while it is
    // already set leaves it set.
    const bool was = m_internalScroll;
    m_internalScroll = true;
    verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
    m_internalScroll = was;
}

bool CListWidge::eventFilter(QObject* watched, QEvent* event)
{
    // A drag held over the header scrolls the list up.
    if (watched == header()->viewport() || watched == header()) {
        switch (event->type()) {
        case QEvent::DragEnter: {
            auto* enter = static_cast<QDragEnterEvent*>(event);
            if (enter->mimeData() && enter->mimeData()->hasFormat(dragFormat()))
                enter->accept();
            return true;
        }
        case QEvent::DragMove: {
            auto* move = static_cast<QDragMoveEvent*>(event);
            auto* widget = static_cast<QWidget*>(watched);
            clearMarks();
            // Header coordinates are mapped into the list, where they fall above the viewport's
            // top and so in the upward zone.
            doMyAutoScroll(widget->mapTo(this, move->position().toPoint()));
            move->ignore();
            return true;
        }
        case QEvent::DragLeave:
            stopAutoScroll();
            return true;
        case QEvent::Drop:
            stopAutoScroll();
            event->ignore();
            return true;
        default:
            break;
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- dropping

QList<CListWidgeItem*> CListWidge::resolveDragRows(const QByteArray& references) const
{
    QList<int> numbers;
    // References of another content type or a malformed buffer yield an empty list.
    if (!CListWidgeDrag::decodeReferences(references, m_contentType, numbers))
        return {};
    QList<CListWidgeItem*> dragged;
    for (int number : numbers) {
        CListWidgeItem* row = rowOfNumber(number);
        // One unknown entry number voids the whole result, so callers get either every row or
        // none.
        if (!row)
            return {};
        dragged << row;
    }
    return dragged;
}

void CListWidge::dropEvent(QDropEvent* event)
{
    handleDrop(event->mimeData(), event->source());
    // The proposed action is accepted whether or not handleDrop wrote anything.
    event->acceptProposedAction();
}

void CListWidge::handleDrop(const QMimeData* data, const QObject* source)
{
    stopAutoScroll();
    // The target is whatever mark 0 the last drag move left. Without one, nothing is written, but
    // the cleanup at the end still runs.
    CListWidgeItem* target = m_marks[0];
    QList<QByteArray> buffers;
    if (target && CListWidgeDrag::decodeData(data, buffers, m_contentType)) {
        QList<int> numbers;
        // Example: three dragged rows give four buffers and three numbers.
        const bool wellFormed = buffers.size() >= 2
                                && CListWidgeDrag::decodeReferences(buffers.first(), m_contentType, numbers)
                                && numbers.size() == buffers.size() - 1;
        const bool own = isOwnDragSource(source);
        // Rows are resolved only for this list's own drags. A foreign drag keeps an empty list,
        // which rules out insertion below.
        QList<CListWidgeItem*> dragged;
        if (wellFormed && own)
            dragged = resolveDragRows(buffers.first());
        // A drag from this list must name rows of it, one per entry.
        const bool usable = wellFormed && (!own || dragged.size() == numbers.size());
        if (usable) {
            // Only the data buffers after the references are written.
            const QList<QByteArray> entries = buffers.mid(1);
            const int n = static_cast<int>(entries.size());
            setFocus();
            // self is checked after getDropConfirmatin, which may call ask. A list destroyed
            // meanwhile is then not touched.
            QPointer<CListWidge> self(this);
            switch (target->dragLocation()) {
            case CListWidgeItem::DragReplace:
                if (getDropConfirmatin(source, target, dragged, n, true) && self
                    && (!m_dragCopyPred || m_dragCopyPred->isAllowed())) {
                    // goClearAllUndo runs only once every check has passed, right before the rows
                    // change.
                    goClearAllUndo(true);
                    fillWithItems(target, entries);
                }
                break;
            case CListWidgeItem::DragInsertAbove:
            case CListWidgeItem::DragInsertBelow: {
                const bool above = target->dragLocation() == CListWidgeItem::DragInsertAbove;
                // Example: inserting above row 5 gives upper row 4 and lower row 5. Inserting
                // above the first row gives upper null.
                CListWidgeItem* upper = above ? rowAbove(target) : target;
                CListWidgeItem* lower = above ? target : rowBelow(target);
                if (own && !dragged.isEmpty() && getDropConfirmatin(source, target, dragged, n, false) && self
                    && checkShiftRange(upper, lower, dragged) && (!m_dragMovePred || m_dragMovePred->isAllowed())) {
                    goClearAllUndo(true);
                    makeSpace(upper, lower, dragged, entries);
                }
                break;
            }
            default:
                break;
            }
            if (!self)
                return;
            // Focus is set again on the next event-loop pass as well, if the list still exists.
            QTimer::singleShot(0, this, [self] {
                if (self)
                    self->setFocus();
            });
        }
    }
    // This runs for every drop, applied or not, and leaves no marks and no start row.
    clearMarks();
    setDragStartItem(nullptr);
    announceSelectionChange();
}

bool CListWidge::checkNoProtected(CListWidgeItem* target, int count)
{
    CListWidgeItem* row = target;
    // This checks count rows downward from the target and stops early at the end of the list.
    for (int i = 0; i < count && row; ++i, row = rowBelow(row)) {
        if (row->isReadOnly() || row->isProtect()) {
            showRowError(QStringLiteral("Error"), QString::asprintf("(%d) Is Read only or Protected", row->getItemNo()));
            return false;
        }
    }
    return true;
}

bool CListWidge::checkShiftRange(CListWidgeItem* above, CListWidgeItem* below, const QList<CListWidgeItem*>& dragged)
{
    // Every slot an insertion rewrites must take new data: the rows from
    // the dragged block to the insertion line.
    if (dragged.isEmpty())
        return false;
    // These are tree indices, not entry numbers.
    const int a = above ? indexOfTopLevelItem(above) : -1;
    const int first = indexOfTopLevelItem(dragged.first());
    const int last = indexOfTopLevelItem(dragged.last());
    int from = 0;
    int to = -1;
    // Example, moving down: dragged indices 2 to 3 inserted below index 6 checks indices 2 to 6.
    // Moving up: dragged 4 to 5 inserted above index 1 checks indices 1 to 5. Hidden rows are
    // skipped.
    if (first < a) {
        from = first;
        to = a;
    } else if (below) {
        from = indexOfTopLevelItem(below);
        to = last;
    }
    for (int i = from; i <= to; ++i) {
        CListWidgeItem* row = asRow(topLevelItem(i));
        if (!row || row->isHidden())
            continue;
        if (row->isReadOnly() || row->isProtect()) {
            showRowError(QStringLiteral("Error"), QString::asprintf("(%d) Is Read only or Protected", row->getItemNo()));
            return false;
        }
    }
    return true;
}

bool CListWidge::checkDropLocation(const QObject* source, CListWidgeItem* target,
                                   const QList<CListWidgeItem*>& dragged, bool replace) const
{
    // A foreign drag has no block of this list to land in, so the location checks are skipped.
    if (!isOwnDragSource(source))
        return true;
    if (dragged.isEmpty() || !target)
        return false;
    const int first = dragged.first()->getItemNo();
    const int last = dragged.last()->getItemNo();
    if (first < 0 || last < 0)
        return false;
    // An insertion may not land inside the dragged block.
    if (!replace && last >= target->getItemNo() && !(target->getItemNo() < first))
        return false;
    return true;
}

bool CListWidge::checkInsertValid(const QList<CListWidgeItem*>& dragged)
{
    for (int i = 1; i < dragged.size(); ++i) {
        // Entry numbers must be consecutive. For example, 3, 4, 5 passes and 3, 5 is refused with
        // a message.
        if (dragged[i]->getItemNo() != dragged[i - 1]->getItemNo() + 1) {
            showRowError(QStringLiteral("Error"),
                         QStringLiteral("Unsupported Operation: Separated rows cannot be inserted."));
            return false;
        }
    }
    return true;
}

bool CListWidge::getDropConfirmatin(const QObject* source, CListWidgeItem* target,
                                    const QList<CListWidgeItem*>& dragged, int count, bool replace)
{
    // The order of checks is protection (replace only), then location, then contiguity (insert
    // only), then the question.
    if (count <= 0 || !target)
        return false;
    if (replace && !checkNoProtected(target, count))
        return false;
    if (!checkDropLocation(source, target, dragged, replace))
        return false;
    if (!replace && !checkInsertValid(dragged))
        return false;
    // Insertions never ask. Replacements ask only when confirmationWanted(target, 6) says so.
    if (!confirmationWanted(target, 6) || !replace)
        return true;
    int left = 0;
    // Example: a target second to last with 3 entries gives left 2, which is less than 3, so the
    // warning text is chosen.
    for (CListWidgeItem* row = target; row; row = rowBelow(row))
        ++left;
    QString text;
    if (left < count)
        text = QStringLiteral("Too many rows are selected. \nStore anyway?");
    else if (count == 1)
        text = QString::asprintf("Store to %s #%03d?", target->getMyLibName().toLocal8Bit().constData(),
                                 target->getItemNo());
    else
        text = QStringLiteral("Store to multiple locations");
    return ask(text);
}

// ---------------------------------------------------------------- writing

void CListWidge::fillWithItems(CListWidgeItem* target, const QList<QByteArray>& buffers)
{
    // The selection is cleared first. Each row written with data is then selected, so afterwards
    // the selection is exactly the rows that got data.
    clearSelection();
    // The target must still belong to this list.
    if (!target || target->treeWidget() != this)
        return;
    setCurrentItem(target, 0, QItemSelectionModel::NoUpdate);
    CListWidgeItem* row = target;
    for (const QByteArray& buffer : buffers) {
        // Buffers past the last row are dropped.
        if (!row)
            break;
        if (CListWidgeDrag::isEmptySlot(buffer)) {
            // An empty slot clears only a row that holds data. An empty row stays as it is.
            if (row->isValid()) {
                const QString result = row->Clear();
                if (!result.isEmpty())
                    showRowError(QStringLiteral("Error"), result);
            }
        } else {
            row->setBufferAll(buffer);
            setRowSelected(row, true);
            // A row that reports itself protected after the write has Protect called on it again.
            if (row->isProtect())
                row->Protect();
        }
        repaintItem_Polymorphic(row);
        row = rowBelow(row);
    }
}

void CListWidge::makeSpace(CListWidgeItem* above, CListWidgeItem* below, const QList<CListWidgeItem*>& dragged,
                           const QList<QByteArray>& buffers)
{
    const int n = static_cast<int>(dragged.size());
    if (n == 0)
        return;
    CListWidgeItem* first = dragged.first();
    const int a = above ? above->getItemNo() : -1;
    const int f = first->getItemNo();
    // Example, moving down: dragged rows 2 and 3 (n=2) inserted below 6. The shift copies rows 4
    // to 8 up by two. Rows 5 and 6 are then overwritten with the dragged data, so rows 2 to 4 hold
    // old rows 4 to 6.
    if (f < a) {
        if (above == first)
            return;
        CListWidgeItem* end = above;
        // end walks n rows past the line, stopping at the last row.
        for (int i = 0; i < n; ++i) {
            CListWidgeItem* next = rowBelow(end);
            if (!next)
                break;
            end = next;
        }
        moveItemsUp(first, end, n);
        CListWidgeItem* start = above;
        // start is the row n-1 above the line, so the n entries end directly above it.
        for (int i = 0; i < n - 1; ++i) {
            CListWidgeItem* previous = rowAbove(start);
            if (!previous)
                break;
            start = previous;
        }
        fillWithItems(start, buffers);
    } else if (a < f) {
        CListWidgeItem* last = first;
        for (int i = 0; i < n - 1 && last; ++i)
            last = rowBelow(last);
        if (!last)
            return;
        // The dragged block must reach n rows down from its first row. Otherwise nothing moves.
        moveItemsDown(last, above, n);
        fillWithItems(below, buffers);
    }
}

bool CListWidge::isShiftStop(const CListWidgeItem*, const CListWidgeItem*) const
{
    // It always returns false here, so the shifts end only at their stop row or at the end of the
    // list.
    return false;
}

void CListWidge::moveItemsUp(CListWidgeItem* first, CListWidgeItem* last, int n)
{
    CListWidgeItem* source = first;
    // Each destination takes the data of the row n below it. Copying from the top down reads every
    // source before it is overwritten.
    for (int i = 0; i < n && source; ++i)
        source = rowBelow(source);
    // stop is one past last, so last itself is still copied.
    CListWidgeItem* stop = rowBelow(last);
    CListWidgeItem* destination = first;
    while (source && destination && source != stop && !isShiftStop(source, stop)) {
        copyElemToElem(source, destination);
        source = rowBelow(source);
        destination = rowBelow(destination);
    }
}

void CListWidge::moveItemsDown(CListWidgeItem* last, CListWidgeItem* upTo, int n)
{
    CListWidgeItem* source = last;
    // This is the mirror of moveItemsUp. It copies from the bottom up, so each row takes the data
    // of the row n above it, until the source reaches upTo.
    for (int i = 0; i < n && source; ++i)
        source = rowAbove(source);
    CListWidgeItem* destination = last;
    while (source && destination && source != upTo && !isShiftStop(source, upTo)) {
        copyElemToElem(source, destination);
        source = rowAbove(source);
        destination = rowAbove(destination);
    }
}

void CListWidge::copyElemToElem(CListWidgeItem* source, CListWidgeItem* destination)
{
    if (!source || !destination)
        return;
    // Three outcomes: a source with readable data overwrites the destination, an invalid source
    // clears a valid destination, and otherwise the destination is left as is.
    if (source->isValid()) {
        QByteArray data;
        if (source->getBufferAll(data) && !data.isEmpty()) {
            destination->setBufferAll(data);
            repaintItem_Polymorphic(destination);
        }
    } else if (destination->isValid()) {
        const QString result = destination->Clear();
        if (!result.isEmpty())
            showRowError(QStringLiteral("Error"), result);
        repaintItem_Polymorphic(destination);
    }
}
