/*
 * Gives each list row its look and cell painting. A row built with a number joins the front of its
 * list and takes the list's row height. A row built from another row copies that row's look and
 * goes under the same parent. On destruction a row is handed to its list's forgetRow while the
 * list still exists. paintCell fills the background, then splits the column into sub-columns using
 * the list's colon-separated width string. Each sub-column gets grid lines and either text or a
 * picture for the real column the list maps it to, and the drop mark is drawn last. The setters
 * store the colours, line thickness, height and expanded flags that paintCell reads.
 */
#include "mixwidgets/list/clistwidgeitem.h"

#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/list/listcolumnlayout.h"

#include <QPainter>
#include <QPalette>
#include <QPolygon>

CListWidgeItem::CListWidgeItem(int number, CListWidge* list)
    : QTreeWidgetItem(QTreeWidgetItem::UserType), m_list(list)
{
    // Without a list the row stays outside any view and keeps the default height of 24.
    itemNumber = number;
    // Rows may not be dragged until the page says so.
    setFlags(flags() & ~Qt::ItemIsDragEnabled);
    if (list) {
        m_height = list->iRowHeight();
        list->insertTopLevelItem(0, this);
    }
}

CListWidgeItem::CListWidgeItem(const CListWidgeItem* other)
    : QTreeWidgetItem(QTreeWidgetItem::UserType)
{
    setFlags(flags() & ~Qt::ItemIsDragEnabled);
    // A null source gives a bare row with no list and the default look, so its destructor has
    // nothing to tell.
    if (!other)
        return;
    m_list = other->m_list;
    copySettings(*other);
    if (QTreeWidgetItem* parent = other->parent())
        parent->addChild(this);
}

CListWidgeItem::~CListWidgeItem()
{
    // m_list is a QPointer, so a row that outlives its list skips forgetRow.
    if (m_list)
        m_list->forgetRow(this);
}

CListWidgeItem& CListWidgeItem::operator=(CListWidgeItem& other)
{
    if (&other != this)
        copySettings(other);
    return *this;
}

// The list pointer, flags, expanded flags and drop mark are not copied, so assignment leaves the
// target's place in its tree and its own state alone.
void CListWidgeItem::copySettings(const CListWidgeItem& other)
{
    m_normText = other.m_normText;
    m_normBack = other.m_normBack;
    m_selText = other.m_selText;
    m_selBack = other.m_selBack;
    m_horiLines = other.m_horiLines;
    m_vertLines = other.m_vertLines;
    m_lineThick = other.m_lineThick;
    m_height = other.m_height;
    hideGrid = other.hideGrid;
    dummy = other.dummy;
}

bool CListWidgeItem::doubleClicked(int, const QPoint&)
{
    return false;
}

bool CListWidgeItem::clicked(int, const QPoint&)
{
    return false;
}

void CListWidgeItem::setNorm(const QColor& text, const QColor& background)
{
    m_normText = text;
    m_normBack = background;
}

void CListWidgeItem::setSelectedCol(const QColor& text, const QColor& background)
{
    m_selText = text;
    m_selBack = background;
}

void CListWidgeItem::setHeight(int height)
{
    // Heights below 1 are raised to 1, so 0 or -5 both give 1. An unchanged height returns before
    // notifying the view.
    if (height < 1)
        height = 1;
    if (height == m_height)
        return;
    m_height = height;
    // Tells the view that the row's size changed.
    emitDataChanged();
}

void CListWidgeItem::setDragEnabled(bool enabled)
{
    // Only the drag bit changes; every other item flag is kept.
    setFlags(enabled ? flags() | Qt::ItemIsDragEnabled : flags() & ~Qt::ItemIsDragEnabled);
}

bool CListWidgeItem::dragEnabled() const
{
    return flags() & Qt::ItemIsDragEnabled;
}

void CListWidgeItem::setExpanded(int column, int sub, bool expanded)
{
    // insert replaces any flag already stored for the same column and sub-column pair.
    m_expanded.insert({column, sub}, expanded);
}

bool CListWidgeItem::getExpanded(int column, int sub) const
{
    return m_expanded.value({column, sub}, false);
}

void CListWidgeItem::drawMyBackground(QPainter& painter, const QBrush& brush, const QRect& rect)
{
    painter.fillRect(rect, brush);
}

void CListWidgeItem::drawMySurround(double, QPainter& painter, int left, int top, int right, int bottom)
{
    // Only the right and bottom edges are drawn, each inset by the thickness. With t = 2 and right
    // = 100 the vertical line sits at x = 98. Because each sub-column draws just its own right
    // edge, neighbouring sub-columns never draw the same edge twice.
    const int t = m_lineThick;
    painter.setPen(QPen(m_vertLines, t));
    painter.drawLine(right - t, top, right - t, bottom);
    painter.setPen(QPen(m_horiLines, t));
    painter.drawLine(left, bottom - t, right, bottom - t);
}

void CListWidgeItem::AddReplaceGraphic(QPainter* painter, int, int top, int right, int bottom)
{
    // The triangle points right. Its tip is at right - 1, halfway down. Its base runs along x =
    // right - 5, from 4 px below the top to 4 px above the bottom.
    const QPolygon triangle({QPoint(right - 5, top + 4), QPoint(right - 1, top + (bottom - top) / 2),
                             QPoint(right - 5, bottom - 4)});
    painter->setPen(QPen(m_selBack, 1));
    painter->setBrush(m_selBack);
    painter->drawPolygon(triangle);
    // The brush is reset so that later drawing with this painter is not filled.
    painter->setBrush(Qt::NoBrush);
}

void CListWidgeItem::AddInsertPrevGraphic(int column, QPainter* painter, int, int, int width, int)
{
    // Column 0 gets a short 2-px diagonal into the top right corner. Every other column gets a
    // 1-px line along the top edge, so the mark spans the row.
    if (column == 0) {
        painter->setPen(QPen(m_selBack, 2));
        painter->drawLine(width - 5, 5, width, 0);
    } else {
        painter->setPen(QPen(m_selBack, 1));
        painter->drawLine(0, 0, width, 0);
    }
}

void CListWidgeItem::AddInsertPostGraphic(int column, QPainter* painter, int, int, int width, int height)
{
    // This is the insert-above mark moved to the bottom. With height 24 and thickness 1, y0 is 24.
    const int y0 = height - m_lineThick + 1;
    if (column == 0) {
        painter->setPen(QPen(m_selBack, 2));
        painter->drawLine(width - 5, y0 - 5, width, y0);
    } else {
        painter->setPen(QPen(m_selBack, 1));
        painter->drawLine(0, y0, width, y0);
    }
}

QString CListWidgeItem::displayText(const QString& text)
{
    QString shown = text;
    shown.replace(QChar(0x20AC), QChar(0x0394));
    return shown;
}

void CListWidgeItem::paintCell(QPainter* painter, const QPalette&, int column, int width, int)
{
    if (!painter)
        return;
    // The row's own height is used for every shape. The palette and the last argument are not
    // read.
    const int h = m_height;
    const bool selected = isSelected();
    drawMyBackground(*painter, QBrush(selected ? m_selBack : m_normBack, Qt::SolidPattern),
                     QRect(QPoint(0, 0), QPoint(width - 1, h - 1)));
    const QPen textPen(selected ? m_selText : m_normText, 0, Qt::SolidLine);

    CListWidge* list = m_list;
    // With no list, or no sub-width string for the column, only the background is painted: no
    // grid, text or drop mark.
    const QString sizes = list ? list->getSubWidths(static_cast<unsigned>(column)) : QString();
    if (sizes.isEmpty())
        return;

    // Each entry gives one sub-column, and its width depends on the row's expanded flag for it.
    // left advances by each width, so the sub-columns sit side by side from x = 0.
    const QStringList subs = NSListLayout::entries(sizes, QLatin1Char(':'));
    int left = 0;
    for (int i = 0; i < subs.size(); ++i) {
        const int w = NSListLayout::subColumnWidth(subs[i], getExpanded(column, i));
        const int right = left + w;
        if (!hideGrid)
            drawMySurround(0.0, *painter, left, 0, right, h);
        if (!dummy) {
            // A left-aligned text rect is shifted right by kTextIndent. With left = 50 and w = 80
            // it spans x 54 to 133; a centred text uses x 50 to 129.
            const bool centred = list->TitleCentred(column, i);
            const int shift = centred ? 0 : kTextIndent;
            const int alignment = centred ? int(Qt::AlignCenter) : int(Qt::AlignVCenter | Qt::AlignLeft);
            // The list maps (column, sub-column) to the real column whose data is asked for.
            // isText and getText always get 0 as their second argument.
            const int real = list->getRealColumn(column, i);
            if (isText(real, 0)) {
                const QString text = getText(real, 0);
                if (!text.isEmpty()) {
                    painter->setPen(textPen);
                    painter->drawText(QRect(QPoint(left + shift, 0), QPoint(right + shift - 1, h - 1)), alignment,
                                      displayText(text));
                }
            } else {
                const QPixmap picture = getPixmap(real, selected);
                if (!picture.isNull()) {
                    // The picture is centred by its device-independent size. A 16×16 picture in a
                    // sub-column 40 wide and 24 high lands at left + 12, y = 4.
                    const QSize size = picture.deviceIndependentSize().toSize();
                    painter->drawPixmap(left + (w - size.width()) / 2, (h - size.height()) / 2, picture);
                }
            }
        }
        left = right;
    }

    // The replace mark is drawn only in column 0. The insert marks are drawn in every column, so
    // their lines cross the whole row.
    switch (m_dropMark) {
    case DragReplace:
        if (column == 0)
            AddReplaceGraphic(painter, 0, 0, width - 1, h - 1);
        break;
    case DragInsertAbove:
        AddInsertPrevGraphic(column, painter, 0, 0, width, h);
        break;
    case DragInsertBelow:
        AddInsertPostGraphic(column, painter, 0, 0, width, h);
        break;
    default:
        break;
    }
}
