#include "mixwidgets/controls/chotspotlabel.h"

#include "mixwidgets/controls/widgetutilities.h"

#include <QMouseEvent>

CHotspotLabel::CHotspotLabel(QWidget* parent, const char*) : CLabelDisplay(parent, nullptr) {}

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
        int state = 0;
        const Qt::KeyboardModifiers m = event->modifiers();
        if (m & Qt::ShiftModifier)
            state |= NS_Utilities::kShiftButton;
        if (m & Qt::ControlModifier)
            state |= NS_Utilities::kControlButton;
        if (m & Qt::AltModifier)
            state |= NS_Utilities::kAltButton;
        emit hotspotDoubleClicked();
        emit hotspotDoubleClicked(state);
    }
}
