/*
 * Draws the header of the library list. Each section is filled with the background colour and
 * framed at the bottom, plus a right-hand divider when the list's ColumnDivide says so. The labels
 * are laid out by labelLines, which asks the list for the column's titles, centring and sub-column
 * widths, and shrinks each line's font with fittingFont. drawControl sends section, empty-area and
 * label elements here, and everything else to the base style. The colours are read at paint time,
 * so a setter followed by a header repaint is enough.
 */
#include "mixwidgets/list/ccorvostyle.h"

#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/list/listcolumnlayout.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionHeader>

// The proxy wraps a style created by name through QStyleFactory; every element not handled here is
// drawn by that base.
CCorvoStyle::CCorvoStyle(CListWidge* list, const QColor& background, const QColor& border, const QColor& text)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))),
      m_list(list),
      m_background(background),
      m_text(text),
      m_border(border)
{
    blockSignals(true);
}

// A section matches only if its full height rectangle holds the whole given rectangle. A rectangle
// straddling two sections gives -1, and hidden sections are skipped.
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

QList<CCorvoStyle::LabelLine> CCorvoStyle::labelLines(const QHeaderView* header, int c) const
{
    QList<LabelLine> lines;
    // A missing header or list, or a section number outside the header, gives no lines.
    if (!header || !m_list || c < 0 || c >= header->count())
        return lines;
    // The whole section: the base style's label room leaves out margins
    // that the narrow columns cannot spare.
    const QRect section(header->sectionViewportPosition(c), 0, header->sectionSize(c), header->height());
    const auto add = [&](const QString& text, const QRect& room, int alignment) {
        if (text.isEmpty())
            return;
        // The text is pulled in by kLabelIndent from both sides. Its font is shrunk against the
        // room that is left.
        const QRect rect = room.adjusted(kLabelIndent, 0, -kLabelIndent, 0);
        lines.append({text, rect, alignment, fittingFont(header->font(), text, rect.width())});
    };
    const QString upper = m_list->getColumnText(c, 0, false);
    // Top alignment places the title on the upper of the two lines the list sizes the header for.
    add(upper, section, Qt::AlignTop | (m_list->TitleCentred(c, c + 1) ? Qt::AlignHCenter : Qt::AlignLeft));
    // A sub-column's lower line runs on over the sub-columns after it that
    // have none of their own.
    const QStringList subs = NSListLayout::entries(m_list->getSubWidths(static_cast<unsigned>(c)), QLatin1Char(':'));
    QStringList texts;
    QList<int> lefts;
    // Sub-columns start at the section's left and follow each other by their widths. Expanded
    // sub-columns are asked for separately.
    int x = section.left();
    for (int j = 0; j < subs.size(); ++j) {
        texts << m_list->getColumnText(c, j, true);
        lefts << x;
        x += NSListLayout::subColumnWidth(subs[j], m_list->getExpanded(c, j));
    }
    for (int j = 0; j < subs.size(); ++j) {
        int end = j + 1;
        // Example with sub-columns 20, 30 and 25 wide from x = 0 and texts A, empty, C: A gets
        // 0..50, the empty one gets no line, and C runs to the section's end.
        while (end < subs.size() && texts[end].isEmpty())
            ++end;
        // A single sub-column, or the last one with text, runs to the section's right edge rather
        // than ending at its own width.
        const int right = subs.size() == 1 || end == subs.size() ? section.right() + 1 : lefts[end];
        add(texts[j], QRect(lefts[j], section.top(), right - lefts[j], section.height()), Qt::AlignBottom | Qt::AlignLeft);
    }
    return lines;
}

// The font is shrunk in half steps down to 5. If the text is still too wide at that point, size 5
// is returned.
QFont CCorvoStyle::fittingFont(const QFont& font, const QString& text, int width)
{
    constexpr qreal kLeast = 5.0;
    constexpr qreal kStep = 0.5;
    QFont fitted = font;
    // A font set in pixels keeps pixels. qRound can leave a step unchanged: 9 goes to 8.5, which
    // rounds back to 9, and only the next step reaches 8.
    const bool pixels = font.pixelSize() > 0;
    qreal size = pixels ? font.pixelSize() : font.pointSizeF();
    while (QFontMetrics(fitted).horizontalAdvance(text) > width && size - kStep >= kLeast) {
        size -= kStep;
        if (pixels)
            fitted.setPixelSize(qRound(size));
        else
            fitted.setPointSizeF(size);
    }
    return fitted;
}

// The fill is three pixels wider and taller than the given rectangle. The three flags play no
// part.
void CCorvoStyle::drawCorvoGradient(QPainter* painter, int x, int y, int w, int h, bool, bool, bool) const
{
    painter->fillRect(QRect(x, y, w + 3, h + 3), m_background);
}

void CCorvoStyle::drawCorvoFrame(QPainter* painter, int x, int y, int w, int h, const QHeaderView* header) const
{
    painter->setPen(QPen(m_border, m_borderWidth));
    const int section = sectionContaining(header, QRect(x, y, w, h));
    // The divider goes on the section's last pixel column. It is drawn only when the frame's
    // rectangle lies inside a section whose column asks for it.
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
    // Null for any widget that is not a header. The frame and label code copes with that.
    const auto* header = qobject_cast<const QHeaderView*>(widget);
    switch (element) {
    case CE_HeaderSection: {
        const QRect r = option->rect;
        // The painter is saved and restored around the button, whose border pen would otherwise
        // carry over to the next element.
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
        // The label's rectangle has to lie wholly inside one section for the label to be drawn.
        const int c = sectionContaining(header, option->rect);
        if (c < 0)
            return;
        painter->save();
        painter->setPen(m_text);
        for (const LabelLine& line : labelLines(header, c)) {
            painter->setFont(line.font);
            painter->drawText(line.rect, line.alignment, line.text);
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
