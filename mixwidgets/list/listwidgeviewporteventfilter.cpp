/*
 * Filters mouse events on a library list's viewport. It swallows events over empty space and over
 * dummy rows, and turns a left press and release on the same dummy row of a centred list into the
 * list's clickedSlot.
 */
#include "mixwidgets/list/listwidgeviewporteventfilter.h"

#include "mixwidgets/list/clistwidge.h"

#include <QMouseEvent>

ListWidgeViewportEventFilter::ListWidgeViewportEventFilter(CListWidge* list) : QObject(list), m_list(list) {}

bool ListWidgeViewportEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // m_list turns null once the list is destroyed, and events on other watched objects pass
        // unchanged.
        if (!m_list || watched != m_list->viewport())
            break;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        CListWidgeItem* row = m_list->rowAt(mouse->position().toPoint());
        const bool leftOnDummy = row && row->dummy && m_list->bDoCentreSel() && mouse->button() == Qt::LeftButton;
        if (event->type() == QEvent::MouseButtonPress) {
            // Remembered only for a left press in centred mode; any other press forgets it.
            m_pressedDummy = leftOnDummy ? row : nullptr;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // A release counts as a click only on the same dummy row that took the press.
            const bool click = leftOnDummy && row == m_pressedDummy;
            m_pressedDummy = nullptr;
            if (click) {
                m_list->clickedSlot(row);
                return true;
            }
        }
        // All other mouse events reach the list only over a proper row.
        if (!row || row->dummy)
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
