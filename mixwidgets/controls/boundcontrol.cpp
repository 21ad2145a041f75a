/*
 * Helpers that bound controls call to reach the memory API through their TMemProxy base: a
 * reachability test, a guarded write with a later read-back, and a display-text lookup.
 */
#include "mixwidgets/controls/boundcontrol.h"

#include <QPixmap>

namespace NS_Controls {

bool canReach(const TMemProxy& proxy)
{
    return proxy.memAPIReady() && proxy.memAPI();
}

bool writeValue(TMemProxy& proxy, int value)
{
    if (!canReach(proxy) || proxy.isSilent())
        return false;
    IMemAPI* api = proxy.memAPI();
    // The write carries every dirty flag the API reports, so each dirty set sees the change.
    const unsigned int flags = api->MAPI_dirtyAllFlags(nullptr);
    api->MAPI_setIndParam(proxy.element, proxy.parameter, proxy.channel, value, flags, IMemAPI::ePostToConsole);
    return true;
}

int readBack(const TMemProxy& proxy, int fallback)
{
    if (!canReach(proxy))
        return fallback;
    return proxy.memAPI()->MAPI_getIndParam(proxy.element, proxy.parameter, proxy.channel, false, nullptr);
}

QString displayText(const TMemProxy& proxy, int tableId, int value, QPixmap* picture, int flag, short element,
                    short parameter)
{
    QString text;
    if (IMemAPI* api = proxy.memAPI()) {
        // The channel is shifted by the start of the control's range, and the sum is the index the
        // display table is asked for.
        const short index = static_cast<short>(proxy.channel + proxy.start);
        api->MAPI_getDisplayStringForValue(index, tableId, &text, picture, value, flag, element, parameter);
    }
    return text;
}

} // namespace NS_Controls
