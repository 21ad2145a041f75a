#pragma once
// CListWidgeDelegate: hands the painting of each cell of a library list to
// its row (CListWidgeItem::paintCell) and answers the row's height.

#include <QStyledItemDelegate>

class CListWidge;

class CListWidgeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CListWidgeDelegate(CListWidge* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CListWidge* m_list;
};
