#pragma once
// colorListBoxItem: how an entry of the "System Color" list is drawn. Each
// entry is as wide as the list and 16 high and shows the system colour of
// its own row as a swatch inset by 4 on every side; the selected entry is
// first filled with the list's highlight colour, and the current entry gets
// the style's focus rectangle.

#include <QStyledItemDelegate>

class colorListBoxItem : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kHeight = 16;
    static constexpr int kInset = 4;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
