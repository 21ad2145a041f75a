/*
 * Constructs three small widgets that each take an optional Latin-1 object name, and paints CFrame
 * as a rounded rectangle. CFrame's setters ignore unchanged values and roundness above
 * kMaxRoundness, and otherwise schedule a repaint. paintEvent uses the plain QFrame drawing while
 * both roundness values are zero.
 */
#include "mixwidgets/controls/csmallwidgets.h"

#include <QPainter>

CTabWidget::CTabWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QTabWidget(parent)
{
    // Empty flags keep the flags QTabWidget was built with; only nonzero flags replace them.
    if (flags)
        setWindowFlags(flags);
    if (name)
        setObjectName(QString::fromLatin1(name));
}

CTransLabel::CTransLabel(QWidget* parent, const char* name)
    : QLabel(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // No background of its own: the parent's background shows through.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
}

CFrame::CFrame(QWidget* parent, const char* name)
    : QFrame(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void CFrame::setxRnd(uint roundness)
{
    // Roundness is a percentage under Qt::RelativeSize in drawRoundedRect, hence the cap.
    if (roundness == m_xRnd || roundness > kMaxRoundness)
        return;
    m_xRnd = roundness;
    update();
}

void CFrame::setyRnd(uint roundness)
{
    if (roundness == m_yRnd || roundness > kMaxRoundness)
        return;
    m_yRnd = roundness;
    update();
}

void CFrame::setinsideColor(const QColor& colour)
{
    if (colour == m_insideColor)
        return;
    m_insideColor = colour;
    update();
}

void CFrame::paintEvent(QPaintEvent* event)
{
    if (m_xRnd == 0 && m_yRnd == 0) {
        QFrame::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The stroke is centred on the rectangle's edge, so the rectangle shrinks by the line width
    // and moves by half of it to keep the line inside frameRect; w = 3 makes it 3 pixels smaller
    // and shifted by 1.
    const int w = lineWidth();
    const int h = w / 2;
    QRect r = frameRect();
    r.setSize(r.size() - QSize(w, w));
    if (h > 0)
        r.translate(h, h);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::WindowText), w, Qt::SolidLine);
    // A zero-width QPen still draws a one-pixel cosmetic line, so zero width means no outline.
    if (w == 0)
        pen = QPen(Qt::NoPen);
    painter.setPen(pen);
    // An invalid inside colour, the default, leaves the inside unfilled.
    painter.setBrush(m_insideColor.isValid() ? QBrush(m_insideColor, Qt::SolidPattern) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(r, m_xRnd, m_yRnd, Qt::RelativeSize);
}
