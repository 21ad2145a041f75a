// The memory API's operations that the companion carries out: the host's
// service tick, user-interface events, the sampling-frequency notifier,
// software versions and the console-message hand-over to the watchdog.

#include "mixcore/link/corvoimemapi.h"

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "parambind/csimplenotifier.h"
#include "platform/deskutil/nsutilities.h"

#include <QCoreApplication>

#include <utility>

namespace {

// The console's current sampling frequency.
const char* const kCurrentFsAddress = "00kBackupCurrentFs/kCurrentFs";

// User-interface event 0 on the GUI thread: the time to show what the
// console has queued for the user.
void uiEvent_bridge(QObject* target)
{
    auto* qself = qobject_cast<CorvoIMemAPIQObject*>(target);
    CorvoIMemAPI* api = qself ? qself->api() : nullptr;
    if (!api)
        return;
    api->requestWarningMessage();
    api->checkConfirmSync();
}

} // namespace

HResult CorvoIMemAPI::MAPI_serviceFrequentTasks()
{
    if (CorvoIMemAPIQObject* qself = companion())
        qself->emit_frequentServiceEvent();
    return kOk;
}

HResult CorvoIMemAPI::MAPI_uiEvent(unsigned int event)
{
    if (event != 0 || MAPI_closingDown(false) == kOk)
        return kOk;
    if (CorvoIMemAPIQObject* qself = companion())
        CMarshallDispatcher::post(new TMarshallEvent(qself, &uiEvent_bridge));
    return kOk;
}

CSimpleNotifier* CorvoIMemAPI::MAPI_fsNotifier(long* result) const
{
    Locker locker(*this);
    auto* self = const_cast<CorvoIMemAPI*>(this);
    CorvoIMemAPIQObject* qself = companion();
    if (!m_fsNotifier && qself) {
        // A change of the sampling frequency empties the undo history and
        // refreshes every bound value.
        CSimpleNotifier* notifier = CSimpleNotifier::Create(*self, qself, QString::fromLatin1(kCurrentFsAddress), 0,
                                                            SLOT(doKillUndo(int)));
        if (notifier)
            QObject::connect(notifier, SIGNAL(valueChanged(int)), qself, SLOT(doFrequencyChangedNotifications(int)));
        self->m_fsNotifier = notifier;
    }
    setResult(result, kOk);
    return m_fsNotifier;
}

void CorvoIMemAPI::deleteFsNotifier()
{
    CSimpleNotifier* notifier = std::exchange(m_fsNotifier, nullptr);
    if (!notifier)
        return;
    // A toolkit object of the GUI thread goes there.
    if (NS_Utilities::mainThreadRunning() || !QCoreApplication::instance())
        delete notifier;
    else
        notifier->deleteLater();
}

HResult CorvoIMemAPI::MAPI_getSoftwareVersion(unsigned int unit, QString* text)
{
    Locker locker(*this);
    CorvoIMemAPIQObject* qself = companion();
    return qself && qself->getSoftwareVersion(unit, text) ? kOk : kFailure;
}

bool CorvoIMemAPI::storeSoftwareVersion(unsigned int unit, const QString& text)
{
    CorvoIMemAPIQObject* qself = companion();
    return qself && qself->setSoftwareVersion(unit, text);
}

void CorvoIMemAPI::companionIncomingMidiData()
{
    if (CorvoIMemAPIQObject* qself = companion())
        qself->incomingMidiData();
}
