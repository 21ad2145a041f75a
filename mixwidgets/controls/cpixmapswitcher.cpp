/*
 * Implements a QLabel that shows one row of a vertically stacked image strip at a time.
 * updateDimensions sizes the label to one cell. setCurrentImage moves to another row and emits
 * indexChanged, and toggleImage steps through the rows cyclically. In palette mode the row becomes
 * the background brush of the palette; otherwise paintEvent cuts the row from the strip on every
 * paint. In tabbed mode, a click inside m_tabArea selects the row under the pointer.
 */
#include "mixwidgets/controls/cpixmapswitcher.h"

#include "mixwidgets/controls/widgetutilities.h"
#include "platform/deskutil/nsutilities.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

CPixmapSwitcher::CPixmapSwitcher(QWidget* parent, const char* name) : QLabel(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setScaledContents(false);
}

void CPixmapSwitcher::setCombinedImage(const QPixmap& image)
{
    m_strip = image;
    NS_Utilities::geometry_change<CPixmapSwitcher>(this);
}

void CPixmapSwitcher::setnSubImages(int rows)
{
    m_rows = rows;
    updateDimensions();
}

void CPixmapSwitcher::setnImageCategories(int columns)
{
    m_columns = columns;
    updateDimensions();
}

void CPixmapSwitcher::setUsesPalleteBitmap(bool on)
{
    m_palette = on;
    updateDimensions();
}

void CPixmapSwitcher::updateDimensions()
{
    // Counts below 1 leave the size alone rather than divide by them. The
    // size is logical, whatever the strip's device-pixel ratio.
    const QSize strip = m_strip.deviceIndependentSize().toSize();
    if (strip.width() > 0 && m_rows > 0 && m_columns > 0)
        setFixedSize(strip.width() / m_columns, strip.height() / m_rows);
}

void CPixmapSwitcher::setCurrentImage(int n)
{
    // A negative index would be used as a source offset: it is ignored.
    if (n < 0 || n >= m_rows || n == m_current)
        return;
    // The index is stored and emitted even when a zero-size strip leaves the palette unchanged.
    m_current = n;
    if (m_palette) {
        const QSize strip = m_strip.deviceIndependentSize().toSize();
        const QSize cell(strip.width(), strip.height() / m_rows);
        if (cell.width() > 0 && cell.height() > 0) {
            const qreal dpr = m_strip.devicePixelRatio();
            QPixmap image((QSizeF(cell) * dpr).toSize());
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            NS_Utilities::drawPartialPixmap(painter, QPoint(0, n), m_strip, QSize(1, m_rows));
            painter.end();
            QPalette p = palette();
            p.setBrush(backgroundRole(), QBrush(image));
            setPalette(p);
            // The palette brush is painted by auto-fill, since the paint event does not draw the
            // image in this mode.
            setAutoFillBackground(true);
        }
    } else {
        update();
    }
    emit indexChanged(n);
}

void CPixmapSwitcher::toggleImage()
{
    if (m_rows < 1)
        return;
    // Example: with 3 rows, index 2 wraps to 0.
    setCurrentImage(m_current + 1 < m_rows ? m_current + 1 : 0);
}

void CPixmapSwitcher::toggleVisible() { setVisible(isHidden()); }

bool CPixmapSwitcher::event(QEvent* e)
{
    if (e->type() == QEvent::Polish) {
        const bool result = QLabel::event(e);
        // The fixed size is recomputed after QLabel's polish, from the strip, rows and columns as
        // they stand then.
        updateDimensions();
        return result;
    }
    return QLabel::event(e);
}

void CPixmapSwitcher::paintEvent(QPaintEvent* e)
{
    if (m_palette) {
        // QFrame's handler draws only the frame: the image comes from the palette brush, and
        // QLabel's text or pixmap is skipped.
        QFrame::paintEvent(e);
        return;
    }
    if (m_strip.width() <= 0 || m_rows < 1)
        return;
    // Rows n * c to n * c + c - 1 of the strip, full width; cut in the
    // strip's own pixels and drawn at the logical size.
    QPainter painter(this);
    NS_Utilities::drawPartialPixmap(painter, QPoint(0, m_current), m_strip, QSize(1, m_rows));
}

void CPixmapSwitcher::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // Strict comparisons leave points on the edges of the area outside it.
    if (m_tabbed && m_rows > 0 && p.x() > m_tabArea.left() && p.x() < m_tabArea.right() &&
        p.y() > m_tabArea.top() && p.y() < m_tabArea.bottom()) {
        // Example: a 90-wide area with 3 rows gives w = 30, so a click 65 px from the left edge
        // selects row 2. The 0.1 floor keeps an empty area from dividing by zero.
        const float w = qMax(0.1f, static_cast<float>(m_tabArea.width()) / static_cast<float>(m_rows));
        setCurrentImage(static_cast<int>(static_cast<float>(p.x() - m_tabArea.left()) / w));
    }
    // The press reaches QLabel whether or not it chose a row.
    QLabel::mousePressEvent(e);
}
