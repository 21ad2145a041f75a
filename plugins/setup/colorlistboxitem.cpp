/*
 * Draws each entry of the system-colour list as a full-width row. The swatch comes from
 * SystemSetup::systemColors(), indexed by the entry's row.
 */
#include "plugins/setup/colorlistboxitem.h"

#include "plugins/setup/systemsetup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyle>

QSize colorListBoxItem::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Uses the viewport's width, so the entry spans the visible list; without a view it falls back
    // to the option rectangle's width.
    const int width = view ? view->viewport()->width() : option.rect.width();
    return {width, kHeight};
}

void colorListBoxItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect rect = option.rect;
    // The painter is shared by all entries, so its state is saved here and restored at the end.
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(rect, option.palette.brush(QPalette::Highlight));
    const auto& colors = SystemSetup::systemColors();
    // A row outside the colour table gets no swatch, only the highlight and the focus frame.
    if (index.row() >= 0 && index.row() < int(colors.size()))
        painter->fillRect(rect.adjusted(kInset, kInset, -kInset, -kInset), colors[std::size_t(index.row())]);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies the common style fields (state, palette, rect, widget) into the focus option
        // before its own fields are set.
        focus.QStyleOption::operator=(option);
        focus.rect = rect;
        focus.backgroundColor = option.palette.color(QPalette::Base);
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
}
