/*
 * Forwards a button's toggle together with the row index fixed at construction.
 */
#include "plugins/safety/safeonoffbuttonsignalbridge.h"

SafeOnOffButtonSignalBridge::SafeOnOffButtonSignalBridge(QObject* parent, int index)
    : QObject(parent)
    , m_index(index)
{
}

void SafeOnOffButtonSignalBridge::slotToggled(bool on)
{
    emit toggled(m_index, on);
}
