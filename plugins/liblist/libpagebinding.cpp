/*
 * Keeps a page window's signal connection, protect-mark notifier and refresh timer. release undoes
 * the first two before a rebinding, and countChange and refreshed bracket each burst of changes.
 */
#include "plugins/liblist/libpagebinding.h"

#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"

#include <QString>
#include <QTimer>

namespace {

// These are Qt's encoded signal and slot signatures, with the leading 2 and 1 that SIGNAL() and
// SLOT() add.
const char* const kLibAttrSignal = "2libAttrChanged(int,int,int)";
const char* const kLibAttrSlot = "1handle_libAttrChanged(int,int,int)";
// Channel 14 of the console's preferences: the protect marks of the lists.
const char* const kProtectMarkAddress = "0EkSetupPreference/kPreference";
constexpr int kProtectMarkIndex = 14;

} // namespace

LibPageBinding::LibPageBinding(QObject* window)
    : m_window(window)
{
}

void LibPageBinding::connectAttributes(IMemAPI& api)
{
    // The API is remembered only when the connect call returns 0, so release disconnects only that
    // one.
    if (api.MAPI_signalSlot(kLibAttrSignal, m_window, kLibAttrSlot, true) == 0)
        m_connected = &api;
}

void LibPageBinding::watchProtectMarks(IMemAPI& api)
{
    m_protectMarks = CSimpleNotifier::Create(api, m_window, QString::fromLatin1(kProtectMarkAddress),
                                             kProtectMarkIndex, "1handle_updateProtectMark(int)");
}

void LibPageBinding::release()
{
    if (m_connected)
        m_connected->MAPI_signalSlot(kLibAttrSignal, m_window, kLibAttrSlot, false);
    m_connected = nullptr;
    delete m_protectMarks.data();
}

void LibPageBinding::countChange()
{
    // Three changes in a burst count 1, 2 and 3 with a single timer start; once refreshed() resets
    // the count, the next change starts the timer again.
    if (++m_pending != 1)
        return;
    if (!m_timer) {
        m_timer = new QTimer(m_window);
        m_timer->setObjectName(QString::fromLatin1("refreshTimer"));
        m_timer->setSingleShot(true);
        // Never early: the repaint comes the full delay after the first change.
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setInterval(kRefreshDelayMs);
        QObject::connect(m_timer, SIGNAL(timeout()), m_window, SLOT(post_triggerUpdate()));
    }
    m_timer->start();
}
