#pragma once
// CPairedListWidge: a library list that works together with one partner
// list. Both show the same entries in the same order, each with some of the
// columns; the k-th rows of the two lists are the same library slot. The
// pair shares selection, current row, drop marks, drag start row, editing
// state, repaints and focus behaviour, and takes insertion drags from either
// list.

#include "mixwidgets/list/clistwidge.h"

#include <QPointer>

#include <map>

class CPairedListWidge : public CListWidge {
    Q_OBJECT
public:
    explicit CPairedListWidge(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPairedListWidge() override;

    // Links the list with its partner: pairs the k-th visible row of this
    // list with the k-th visible row of the partner and connects this list's
    // selection change to the partner's slotSelectionChanged(). The pages
    // call it on both lists, each with the other.
    void setPair(CPairedListWidge* partner);
    CPairedListWidge* partner() const { return m_partner; }
    // The partner's row at the same position; null when there is none.
    CListWidgeItem* partnerRow(const CListWidgeItem* row) const;

    void repaintItem_Polymorphic(QTreeWidgetItem* row) const override;
    void setEditing(bool editing) override;
    void setDragStartItem(CListWidgeItem* row) override;
    void forgetRow(CListWidgeItem* row) override;
    // The drop, after which the partner's drag start row is cleared too.
    void handleDrop(const QMimeData* data, const QObject* source) override;

public slots:
    // Mirrors the partner's selection onto the paired rows, then runs the
    // list's own button update.
    void slotSelectionChanged();
    void slotClicked(QTreeWidgetItem* row);
    void clearSelection() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool isOwnDragSource(const QObject* source) const override;
    bool isAllowInsert(const QObject* source, bool copyAction, CListWidgeItem* target) const override;
    void UpdatePointers(int which, CListWidgeItem* row, CListWidgeItem::enum_DragInsertReplace value) override;
    bool isShiftStop(const CListWidgeItem* source, const CListWidgeItem* stop) const override;

private:
    // Forgets the pairing with the other list's rows (the partner goes).
    void partnerGone();

    QPointer<CPairedListWidge> m_partner;
    std::map<const CListWidgeItem*, CListWidgeItem*> m_pairs;
};
