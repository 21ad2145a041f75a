/*
 * Links this list to one partner list so that selection, current row, drag start row, drop marks,
 * editing state and repaints follow across the pair. setPair fills a map from each visible row
 * here to the partner's row at the same position, and connects this list's selectionChanged to the
 * partner's slotSelectionChanged. Every mirroring method finds rows through partnerRow, so nothing
 * crosses until setPair has run with a partner other than null or the list itself. Calls on the
 * partner go to the CListWidge versions explicitly, so an action mirrored onto the partner is not
 * mirrored back. The destructor and forgetRow keep both maps free of rows that are gone.
 */
#include "mixwidgets/list/cpairedlistwidge.h"

#include <QApplication>
#include <QDropEvent>
#include <QFocusEvent>

CPairedListWidge::CPairedListWidge(QWidget* parent, const char* name) : CListWidge(parent, name)
{
    // A click here goes to slotClicked, which moves the partner's current row.
    connect(this, SIGNAL(clicked(QTreeWidgetItem*)), this, SLOT(slotClicked(QTreeWidgetItem*)));
}

CPairedListWidge::~CPairedListWidge()
{
    // The partner's map holds this list's rows as values, and those rows are about to be deleted,
    // so the partner drops its whole map and its link to this list.
    if (m_partner)
        m_partner->partnerGone();
    m_pairs.clear();
    // The rows go while this list is whole.
    clear();
}

// After this call, partnerRow answers null for every row, so no mirroring reaches the list that is
// going.
void CPairedListWidge::partnerGone()
{
    m_pairs.clear();
    m_partner = nullptr;
}

void CPairedListWidge::setPair(CPairedListWidge* partner)
{
    // Only the previous partner is disconnected, so it stops receiving this list's selection
    // changes.
    if (m_partner)
        disconnect(this, SIGNAL(selectionChanged()), m_partner, SLOT(slotSelectionChanged()));
    m_partner = partner;
    m_pairs.clear();
    // Null or the list itself leaves the list unpaired, with an empty map and no connection.
    if (!partner || partner == this) {
        m_partner = nullptr;
        return;
    }
    const QList<CListWidgeItem*> mine = rows(true);
    const QList<CListWidgeItem*> theirs = partner->rows(true);
    // Rows are paired by position only. With 5 visible rows here and 3 there, rows 0 to 2 are
    // paired and rows 3 and 4 get null from partnerRow. Only this list's map is filled here; the
    // partner's map comes from its own setPair call.
    for (int k = 0; k < mine.size() && k < theirs.size(); ++k)
        m_pairs[mine[k]] = theirs[k];
    connect(this, SIGNAL(selectionChanged()), partner, SLOT(slotSelectionChanged()));
}

CListWidgeItem* CPairedListWidge::partnerRow(const CListWidgeItem* row) const
{
    if (!m_partner)
        return nullptr;
    // A null row, or a row added since the last setPair, is not in the map and gets null.
    const auto found = m_pairs.find(row);
    return found == m_pairs.end() ? nullptr : found->second;
}

void CPairedListWidge::forgetRow(CListWidgeItem* row)
{
    CListWidge::forgetRow(row);
    // Entries are removed on both sides: the key here, and every partner entry whose value is this
    // row.
    m_pairs.erase(row);
    // The partner keeps no pairing with a row that is gone.
    if (m_partner)
        for (auto it = m_partner->m_pairs.begin(); it != m_partner->m_pairs.end();)
            it = it->second == row ? m_partner->m_pairs.erase(it) : std::next(it);
}

// ---------------------------------------------------------------- selection

void CPairedListWidge::slotSelectionChanged()
{
    // Copies the partner row's selection state onto each paired visible row. Only rows that differ
    // are set and repainted. The CListWidge repaint is used so that the repaint does not bounce
    // back to the partner.
    for (CListWidgeItem* row : rows(true)) {
        CListWidgeItem* other = partnerRow(row);
        if (!other)
            continue;
        const bool selected = other->isSelected();
        if (row->isSelected() != selected) {
            setRowSelected(row, selected);
            CListWidge::repaintItem_Polymorphic(row);
        }
    }
    CListWidge::slotSelectionChanged();
}

void CPairedListWidge::slotClicked(QTreeWidgetItem* item)
{
    CListWidgeItem* other = partnerRow(asRow(item));
    if (!other || !m_partner)
        return;
    // NoUpdate moves the partner's current row without changing its selection.
    m_partner->setCurrentItem(other, 0, QItemSelectionModel::NoUpdate);
}

void CPairedListWidge::clearSelection()
{
    // The CListWidge version is used on the partner so that it does not call back here.
    if (m_partner)
        m_partner->CListWidge::clearSelection();
    CListWidge::clearSelection();
}

void CPairedListWidge::repaintItem_Polymorphic(QTreeWidgetItem* item) const
{
    CListWidge::repaintItem_Polymorphic(item);
    if (CListWidgeItem* other = partnerRow(asRow(item)))
        m_partner->CListWidge::repaintItem_Polymorphic(other);
}

void CPairedListWidge::setEditing(bool editing)
{
    CListWidge::setEditing(editing);
    if (m_partner)
        m_partner->CListWidge::setEditing(editing);
}

// ---------------------------------------------------------------- focus

void CPairedListWidge::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    // As the base list does, and wherever the focus goes: the row where a
    // drag started is forgotten in both lists, so that a drag that ended
    // without a drop leaves no row refusing drops.
    CListWidge::setDragStartItem(nullptr);
    if (!m_partner)
        return;
    m_partner->CListWidge::setDragStartItem(nullptr);
    // Focus moving between the two lists of a pair hides nothing.
    QWidget* now = QApplication::focusWidget();
    if (now == m_partner)
        return;
    // Both selections are taken before either is hidden, since hiding one
    // mirrors onto the other.
    rememberSelection();
    m_partner->rememberSelection();
    hideRememberedSelection();
    m_partner->hideRememberedSelection();
}

void CPairedListWidge::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    if (!m_partner)
        return;
    // Both lists get back the selection that focusOutEvent hid in both, with the same focus
    // reason.
    restoreSelectionOnFocusIn(event->reason());
    m_partner->restoreSelectionOnFocusIn(event->reason());
}

// ---------------------------------------------------------------- drag and drop

void CPairedListWidge::setDragStartItem(CListWidgeItem* row)
{
    CListWidge::setDragStartItem(row);
    // A null row has no pair, so clearing the drag start row is not mirrored here. focusOutEvent
    // and handleDrop clear the partner's drag start row themselves.
    if (CListWidgeItem* other = partnerRow(row))
        m_partner->CListWidge::setDragStartItem(other);
}

bool CPairedListWidge::isOwnDragSource(const QObject* source) const
{
    // Drags between the two lists of the pair count as drags from within the list.
    return source && (source == this || (m_partner && source == m_partner));
}

bool CPairedListWidge::isAllowInsert(const QObject* source, bool copyAction, CListWidgeItem* target) const
{
    return isOwnDragSource(source) && !copyAction && target && !target->isReadOnly();
}

// Only drop marks 0 and 1 exist; any other index is ignored. The old row is read before the base
// call replaces it. Its partner row is cleared only when the old row is not still the other mark,
// so a row that holds both marks keeps its partner row's location.
void CPairedListWidge::UpdatePointers(int which, CListWidgeItem* row, CListWidgeItem::enum_DragInsertReplace value)
{
    if (which != 0 && which != 1)
        return;
    CListWidgeItem* old = dropMark(which);
    CListWidgeItem* oldOther = partnerRow(old);
    CListWidge::UpdatePointers(which, row, value);
    if (oldOther && old != dropMark(1 - which)) {
        oldOther->setDragLocation(CListWidgeItem::DragNone);
        m_partner->CListWidge::repaintItem_Polymorphic(oldOther);
    }
    if (CListWidgeItem* other = partnerRow(row)) {
        other->setDragLocation(value);
        m_partner->CListWidge::repaintItem_Polymorphic(other);
    }
}

void CPairedListWidge::handleDrop(const QMimeData* data, const QObject* source)
{
    CListWidge::handleDrop(data, source);
    if (m_partner)
        m_partner->CListWidge::setDragStartItem(nullptr);
}

bool CPairedListWidge::isShiftStop(const CListWidgeItem* source, const CListWidgeItem* stop) const
{
    // True only when source is exactly the partner's row paired with stop. A null or unpaired stop
    // gives false.
    CListWidgeItem* other = partnerRow(stop);
    return other && source == other;
}
