#pragma once
// TObserverKeys: the observer keys under which a bound value that follows
// several parameters (a channel range, the parts of a name) registered
// itself, so that it leaves exactly those again.

#include "parambind/imemapi.h"
#include "parambind/observerkey.h"
#include "parambind/tmemproxybasic.h"

#include <QList>

class TObserverKeys {
public:
    // Registers the value under the key of the address at its memory API and
    // remembers the key; nothing for an address beyond the key's bits or a
    // value without a memory API.
    void enter(TMemProxyBasic* value, int element, int parameter, int channel)
    {
        IMemAPI* api = value->memAPI();
        if (!api || !observerKeyFits(element, parameter, channel))
            return;
        const quint32 key = observerKey(static_cast<quint32>(element), static_cast<quint32>(parameter),
                                        static_cast<quint32>(channel));
        api->MAPI_registerObserver(value, key, nullptr);
        m_keys.append(key);
    }

    // Unregisters the value under every remembered key (when it still has a
    // memory API) and forgets them.
    void leave(TMemProxyBasic* value)
    {
        if (IMemAPI* api = value->memAPI()) {
            for (quint32 key : std::as_const(m_keys))
                api->MAPI_unregisterObserver(value, key);
        }
        m_keys.clear();
    }

private:
    QList<quint32> m_keys;
};
