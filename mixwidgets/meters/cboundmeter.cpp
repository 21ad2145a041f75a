/*
 * Keeps a meter subscribed to its console meter stream through the memory API. subscribeMeter
 * starts or stops both the stream and the onlineChanged link. leaveMeter stops only the stream,
 * once, before the meter is torn down.
 */
#include "mixwidgets/meters/cboundmeter.h"

#include "parambind/tobserverproxy.h"

CBoundMeter::CBoundMeter(QWidget* parent) : CFixedBackgroundGraph(parent, nullptr) {}

CBoundMeter::~CBoundMeter() { leaveMeter(); }

void CBoundMeter::disconnectMemAPI()
{
    subscribeMeter(false);
    setConnected(false);
}

bool CBoundMeter::subscribeMeter(bool on)
{
    // Nothing is sent unless the address is complete, an API is set and the meter is marked
    // connected.
    if (!canSubscribe() || !isConnected())
        return false;
    IMemAPI* api = memAPI();
    api->MAPI_reqMeterData(on, this, element, parameter, channel);
    api->MAPI_signalSlot(SIGNAL(onlineChanged(bool)), this, SLOT(onlineChange(bool)), on);
    return true;
}

bool CBoundMeter::apiOnline() const
{
    IMemAPI* api = memAPI();
    return api && api->MAPI_online() != 0;
}

void CBoundMeter::leaveMeter()
{
    // The connected mark is cleared even when no cancel could be sent.
    if (canSubscribe() && isConnected())
        memAPI()->MAPI_reqMeterData(false, this, element, parameter, channel);
    setConnected(false);
}

void CBoundMeter::postRefresh()
{
    if (IMemAPI* api = memAPI())
        MAPI_postObserverEvent(api, this);
}
