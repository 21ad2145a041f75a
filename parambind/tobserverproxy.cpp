#include "parambind/tobserverproxy.h"

#include "guiserver/cappserver.h"
#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "parambind/imemapi.h"
#include "parambind/tmemproxybasic.h"
#include "parambind/vx_guard.h"

#include <QCoreApplication>

TObserverProxy::TObserverProxy() = default;

TObserverProxy::~TObserverProxy() = default;

void TObserverProxy::activate(const quint8* bytes)
{
    emit trigger(bytes, 0, 0);
}

bool TObserverProxy::event(QEvent* event)
{
    if (event->type() == kDataEventType) {
        // A plain user event of the same type carries no data word.
        const auto* dataEvent = dynamic_cast<const DataEvent*>(event);
        const quintptr data = dataEvent ? dataEvent->data() : 0;
        const quint8 bytes[2] = {static_cast<quint8>((data >> 8) & 0xFF), static_cast<quint8>(data & 0xFF)};
        emit trigger(bytes, 0, 0);
        return true;
    }
    // Deferred deletion, queued calls and thread moves still need the
    // toolkit's own handling.
    return QObject::event(event);
}

bool TObserverProxy::activateKey(const IMemAPI* api, quint32 key, const quint8* bytes)
{
    if (!api)
        return false;
    // Every activation runs under the API lock, so a value that disconnects
    // under that lock is not called afterwards.
    const bool locked = api->MAPI_lock(true) == kOk;
    TObserverProxy* proxy = api->MAPI_findObserver(key, nullptr);
    if (proxy)
        proxy->activate(bytes);
    if (locked)
        api->MAPI_lock(false);
    return proxy != nullptr;
}

bool TObserverProxy::activateParameter(const IMemAPI* api, int element, int parameter, int channel)
{
    if (!observerKeyFits(element, parameter, channel))
        return false;
    return activateKey(api,
                       observerKey(static_cast<quint32>(element), static_cast<quint32>(parameter),
                                   static_cast<quint32>(channel)));
}

HResult MAPI_postObserverEvent(IMemAPI* api, TMemProxyBasic* value)
{
    if (!api || !value)
        return kOk;
    const bool locked = api->MAPI_lock(true) == kOk;
    if (api->MAPI_closingDown(false) != kOk && value->pendingRefreshCount() <= 0) {
        // Only a value that is a toolkit object can be refreshed, and only
        // while there is a GUI thread to run the refresh; otherwise the
        // counter would stay raised and the value would never refresh again.
        QObject* object = dynamic_cast<QObject*>(value);
        QCoreApplication* app = QCoreApplication::instance();
        if (object && app && CAppServer::s_marshallDispatcher) {
            value->addPendingRefresh(1);
            auto* guard = new Vx_Guard(object, value->memAPI() ? value->memAPI() : api, value);
            if (guard->thread() != app->thread())
                guard->moveToThread(app->thread());
            Vx_Guard::queue(guard);
        }
    }
    if (locked)
        api->MAPI_lock(false);
    return kOk;
}
