/*
 * Draws and sizes the list's cells by handing each index to its CListWidgeItem row; an index that
 * maps to no row falls back to the standard delegate.
 */
#include "mixwidgets/list/clistwidgedelegate.h"

#include "mixwidgets/list/clistwidge.h"

#include <QPainter>

CListWidgeDelegate::CListWidgeDelegate(CListWidge* list) : QStyledItemDelegate(list), m_list(list) {}

void CListWidgeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    CListWidgeItem* row = m_list->rowFromIndex(index);
    if (!row) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    // Moves the origin to the cell's top left and clips to the cell, so the row paints in
    // cell-local coordinates without spilling into neighbours.
    painter->translate(option.rect.topLeft());
    painter->setClipRect(QRect(0, 0, option.rect.width(), option.rect.height()));
    row->paintCell(painter, option.palette, index.column(), option.rect.width(), 0);
    painter->restore();
}

QSize CListWidgeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    CListWidgeItem* row = m_list->rowFromIndex(index);
    if (!row)
        return QStyledItemDelegate::sizeHint(option, index);
    // Width follows the list's current column width, height the row's own height.
    return QSize(m_list->columnWidth(index.column()), row->height());
}
