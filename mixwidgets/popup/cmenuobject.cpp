/*
 * Implements a QMenu that opens under a widget and, when it hides for any reason, sends that
 * widget one synthetic left-button release at its origin. popup keeps the widget in a guarded
 * pointer, and sendRelease clears it before sending, so a second hide sends nothing. Releases
 * outside the menu's rectangle are swallowed, so the menu stays open.
 */
#include "mixwidgets/popup/cmenuobject.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>

CMenuObject::CMenuObject(QWidget* parent, const char* name)
    : QMenu(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setMouseTracking(true);
}

void CMenuObject::popup(QWidget* widget)
{
    m_widget = widget;
    if (!widget) {
        show();
        setFocus();
        return;
    }
    // Placed at height - 1, so the menu overlaps the widget's bottom row by one pixel.
    QMenu::popup(widget->mapToGlobal(QPoint(0, widget->height() - 1)));
}

QAction* CMenuObject::itemOf(int id) const
{
    const QList<QAction*> items = actions();
    for (QAction* item : items) {
        // The id lives in each action's data; data that is not a number converts to 0, so id 0
        // also matches such actions.
        if (item->data().toInt() == id)
            return item;
    }
    return nullptr;
}

void CMenuObject::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the menu leaves it open.
    if (!rect().contains(event->position().toPoint()))
        return;
    QMenu::mouseReleaseEvent(event);
}

void CMenuObject::closeEvent(QCloseEvent* event)
{
    event->accept();
    QMenu::closeEvent(event);
}

void CMenuObject::hideEvent(QHideEvent* event)
{
    QMenu::hideEvent(event);
    // The menu closes by hiding: a choice, Escape or a click outside.
    sendRelease();
}

void CMenuObject::sendRelease()
{
    QWidget* widget = m_widget.data();
    if (!widget)
        return;
    m_widget = nullptr;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), widget->mapToGlobal(QPointF(0, 0)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}
