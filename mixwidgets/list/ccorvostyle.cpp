#include "mixwidgets/list/ccorvostyle.h"

#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/list/listcolumnlayout.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionHeader>

CCorvoStyle::CCorvoStyle(CListWidge* list, const QColor& background, const QColor& border, const QColor& text)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))),
      m_list(list),
      m_background(background),
      m_text(text),
      m_border(border)
{
    blockSignals(true);
}

int CCorvoStyle::sectionContaining(const QHeaderView* header, const QRect& rect)
{
    if (!header)
        return -1;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        const QRect section(header->sectionViewportPosition(i), 0, header->sectionSize(i), header->height());
        if (section.contains(rect))
            return i;
    }
    return -1;
}

void CCorvoStyle::drawCorvoGradient(QPainter* painter, int x, int y, int w, int h, bool, bool, bool) const
{
    painter->fillRect(QRect(x, y, w + 3, h + 3), m_background);
}

void CCorvoStyle::drawCorvoFrame(QPainter* painter, int x, int y, int w, int h, const QHeaderView* header) const
{
    painter->setPen(QPen(m_border, m_borderWidth));
    const int section = sectionContaining(header, QRect(x, y, w, h));
    if (section >= 0 && m_list && m_list->ColumnDivide(section))
        painter->drawLine(x + w - 1, y, x + w - 1, y + h);
    // The bottom border, on the section's last pixel row so that it shows.
    painter->drawLine(x, y + h - 1, x + w, y + h - 1);
}

void CCorvoStyle::drawCorvoButton(QPainter* painter, int x, int y, int w, int h, bool sunken, bool raised,
                                  bool pressed, const QHeaderView* header) const
{
    drawCorvoGradient(painter, x, y, w, h, sunken, raised, pressed);
    drawCorvoFrame(painter, x, y, w, h, header);
}

void CCorvoStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    const auto* header = qobject_cast<const QHeaderView*>(widget);
    switch (element) {
    case CE_HeaderSection: {
        const QRect r = option->rect;
        painter->save();
        drawCorvoButton(painter, r.x(), r.y(), r.width(), r.height(), option->state & State_Sunken,
                        option->state & State_Raised, option->state & State_On, header);
        painter->restore();
        return;
    }
    case CE_HeaderEmptyArea:
        painter->fillRect(option->rect, m_background);
        return;
    case CE_HeaderLabel: {
        if (!header || !m_list)
            return;
        const QRect r = option->rect;
        const int c = sectionContaining(header, r);
        if (c < 0)
            return;
        painter->save();
        painter->setPen(m_text);
        const QString upper = m_list->getColumnText(c, 0, false);
        if (!upper.isEmpty()) {
            const int align = Qt::AlignTop | (m_list->TitleCentred(c, c + 1) ? Qt::AlignHCenter : Qt::AlignLeft);
            painter->drawText(r, align, upper);
        }
        const QStringList subs = NSListLayout::entries(m_list->getSubWidths(static_cast<unsigned>(c)), QLatin1Char(':'));
        int x = r.left();
        for (int j = 0; j < subs.size(); ++j) {
            const QString lower = m_list->getColumnText(c, j, true);
            if (!lower.isEmpty()) {
                const QRect where = subs.size() == 1 ? r : QRect(x, r.top(), r.width(), r.height());
                painter->drawText(where, Qt::AlignBottom | Qt::AlignLeft, lower);
            }
            x += NSListLayout::subColumnWidth(subs[j], false);
        }
        painter->restore();
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void CCorvoStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    // The header shows no sort indicator.
    if (element == PE_IndicatorHeaderArrow && qobject_cast<const QHeaderView*>(widget))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
