/*
 * Turns presses and double clicks inside the hot rectangle into signals. Presses outside it, or
 * with other buttons, are dropped and never reach the base label.
 */
#include "mixwidgets/controls/chotspotlabel.h"

#include "mixwidgets/controls/widgetutilities.h"

#include <QMouseEvent>

CHotspotLabel::CHotspotLabel(QWidget* parent, const char*) : CLabelDisplay(parent, nullptr) {}

// Edges don't count: for QRect(0,0,10,10), right() is 9, so x must be 1 to 8.
bool CHotspotLabel::strictlyInside(const QPoint& p) const
{
    return p.x() > m_hotSpot.left() && p.x() < m_hotSpot.right() && p.y() > m_hotSpot.top() &&
           p.y() < m_hotSpot.bottom();
}

void CHotspotLabel::mousePressEvent(QMouseEvent* event)
{
    if ((event->button() & m_hotButtons) && strictlyInside(event->position().toPoint()))
        emit hotspotClicked();
}

void CHotspotLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && strictlyInside(event->position().toPoint())) {
        const int state = NS_Utilities::buttonState(event->modifiers());
        emit hotspotDoubleClicked();
        emit hotspotDoubleClicked(state);
    }
}
