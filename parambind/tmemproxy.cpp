/*
 * Gives every bound value its shared behaviour: joining and leaving the memory API's observer
 * registry, sending copy, paste and both resets through the single process callback, and reading
 * or writing its parameter as a double. Copy and paste pass the address of a QDataStream in place
 * of process's byte pointer, and processValue turns it back to read or write one record.
 * processValue is the common first step for single-parameter values: it stops without a ready
 * address or memory API, queues a refresh off the GUI thread, and otherwise yields the value to
 * show. Changing either address disconnects first, so the old key leaves the registry while it can
 * still be computed.
 */
#include "parambind/tmemproxy.h"

#include "parambind/tobserverproxy.h"
#include "parambind/tparaminfo.h"
#include "platform/deskutil/nsutilities.h"

#include <QDataStream>
#include <QWidget>

#include <cmath>
#include <limits>

TMemProxy::TMemProxy()
{
    element = -1;
    channel = -1;
    parameter = -1;
    start = 0;
    count = 0;
}

TMemProxy::~TMemProxy()
{
    freeParsedAddress();
}

TMemProxy* TMemProxy::realMemoryProxy(QMouseEvent*)
{
    return this;
}

void TMemProxy::disconnectMemAPI()
{
    // The connected flag is cleared even when nothing is unregistered, so a later connectMemAPI
    // starts from a clean state.
    if (isConnected() && memAPIReady() && memAPI())
        memAPI()->MAPI_unregisterObserver(this, proxyKey());
    setConnected(false);
}

void TMemProxy::copyParameters(QDataStream& stream, unsigned int extra)
{
    // The stream object's own address travels as the data pointer; processValue gets it back with
    // streamFromData.
    process(dataFromStream(stream), eCopy, extra);
}

void TMemProxy::pasteParameters(const QDataStream& stream, unsigned int extra)
{
    process(dataFromStream(stream), ePaste, extra);
}

void TMemProxy::reset2defaults(unsigned int extra)
{
    // Resets carry no data, so process receives null.
    process(nullptr, eResetDefault, extra);
}

void TMemProxy::reset2AltDefaults(unsigned int extra)
{
    process(nullptr, eResetAltDefault, extra);
}

bool TMemProxy::getInformation(double& value, double& minimum, double& maximum, bool& valid)
{
    // The value needs a memory API to read from as well as a ready address.
    if (!memAPIReady() || !memAPI())
        return false;
    IMemAPI* api = memAPI();
    minimum = api->MAPI_getIndParamMin(element, parameter, channel, nullptr);
    maximum = api->MAPI_getIndParamMax(element, parameter, channel, nullptr);
    value = api->MAPI_getIndParam(element, parameter, channel, false, nullptr);
    valid = true;
    return true;
}

bool TMemProxy::setInformation(const double& number)
{
    if (!memAPIReady())
        return false;
    if (IMemAPI* api = memAPI()) {
        // Truncated toward zero; a number beyond the 32-bit range (or not a
        // number at all) is held at the range's end instead of overflowing.
        const double truncated = std::trunc(number);
        int value = 0;
        // For example, 3.9 gives 3, -3.9 gives -3, 3e10 gives 2147483647 and NaN gives 0.
        if (std::isnan(truncated))
            value = 0;
        else if (truncated >= static_cast<double>(std::numeric_limits<int>::max()))
            value = std::numeric_limits<int>::max();
        else if (truncated <= static_cast<double>(std::numeric_limits<int>::min()))
            value = std::numeric_limits<int>::min();
        else
            value = static_cast<int>(truncated);
        api->MAPI_setIndParam(element, parameter, channel, value, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
    }
    // Only address readiness decides the answer, so it is true even when there is no memory API
    // and nothing was written.
    return true;
}

void TMemProxy::applyConnection(int)
{
    // The dynamic_cast gives null when the mix-in is not carried by a QWidget, so such a value is
    // never shown or hidden.
    QWidget* widget = disableAutoHide() ? nullptr : dynamic_cast<QWidget*>(this);
    if (isConnected()) {
        if (widget)
            widget->show();
        connectMemAPI();
    } else if (widget && !namedAddress().isEmpty()) {
        widget->hide();
    }
}

bool TMemProxy::disableAutoHide() const
{
    return false;
}

QString TMemProxy::namedAddress() const
{
    return m_namedAddress;
}

void TMemProxy::setNamedAddress(const QString& text)
{
    m_namedAddress = text;
    // The old ranges are freed before MAPI_parse writes new ones into m_parsed.
    disconnectMemAPI();
    freeParsedAddress();
    if (IMemAPI* api = memAPI())
        api->MAPI_parse(m_parsed, &m_namedAddress);
}

bool TMemProxy::isUndoEnable() const
{
    return m_undoEnable != 0;
}

void TMemProxy::setUndoEnable(bool enable)
{
    m_undoEnable = enable ? 1 : 0;
}

int TMemProxy::numDefaultKind() const
{
    return m_defaultKind;
}

void TMemProxy::setNumDefaultKind(int kind)
{
    m_defaultKind = kind;
}

bool TMemProxy::disabledUI() const
{
    return m_disabledUI != 0;
}

void TMemProxy::setDisabledUI(bool disabled)
{
    m_disabledUI = disabled ? 1 : 0;
}

void TMemProxy::setMemAPIaddress(short elementArg, short parameterArg, short channelArg)
{
    // proxyKey is computed from the current fields, so unregistering must happen before they
    // change. The value stays unconnected until connectMemAPI runs again.
    disconnectMemAPI();
    element = elementArg;
    parameter = parameterArg;
    // For example, setMemAPIaddress(2, 5, -1) on a value at channel 3 gives address 2/5/3.
    if (channelArg != -1)
        channel = channelArg;
}

bool TMemProxy::memAPIReady() const
{
    return element >= 0 && parameter >= 0 && channel >= 0;
}

void TMemProxy::setWidgetShowState(QWidget* widget)
{
    IMemAPI* api = memAPI();
    if (!widget || !api)
        return;
    bool enabled = true;
    bool shown = true;
    // If the query fails, the widget keeps its state; the initial true values are only
    // placeholders for the outputs.
    if (api->MAPI_getIndParamEditState(element, parameter, channel, enabled, shown) != kOk)
        return;
    if (widget->isEnabled() != enabled)
        widget->setEnabled(enabled);
    widget->setVisible(shown);
}

quint32 TMemProxy::proxyKey() const
{
    // A part of -1 would become 65535 here, so the key means nothing until memAPIReady holds.
    return observerKey(static_cast<quint16>(element), static_cast<quint16>(parameter), static_cast<quint16>(channel));
}

void TMemProxy::freeParsedAddress()
{
    // delete[] on null does nothing, so freeing in setNamedAddress and again in the destructor is
    // harmless.
    delete[] m_parsed.addresses;
    m_parsed.addresses = nullptr;
    m_parsed.count = 0;
}

QDataStream* TMemProxy::streamFromData(const quint8* data)
{
    return reinterpret_cast<QDataStream*>(const_cast<quint8*>(data));
}

const quint8* TMemProxy::dataFromStream(const QDataStream& stream)
{
    return reinterpret_cast<const quint8*>(&stream);
}

bool TMemProxy::onGuiThread()
{
    return NS_Utilities::mainThreadRunning();
}

bool TMemProxy::processValue(const quint8* data, int operation, int& value)
{
    IMemAPI* api = memAPI();
    if (!memAPIReady() || !api)
        return false;
    if (!onGuiThread()) {
        // No value is produced here, so callers must show nothing when the answer is false; the
        // posted event refreshes the value later.
        MAPI_postObserverEvent(api, this);
        return false;
    }
    // The value is read once: copy writes this value, and paste and refresh fall back to it.
    const int current = api->MAPI_getIndParam(element, parameter, channel, false, nullptr);
    value = current;
    switch (operation) {
    case eResetDefault:
        value = api->MAPI_getIndParamDefault(element, parameter, channel, false, nullptr);
        break;
    case ePaste:
        if (QDataStream* stream = streamFromData(data)) {
            // A record cut short (the stream ran out) is no record: the value
            // stays as it is.
            const TParamInfoReader record(stream);
            // The record's parameter is checked against this value's element and parameter; a
            // mismatched or short record leaves the current value.
            if (record.isValid() && api->MAPI_identicalElements(element, parameter, record.parameter, nullptr))
                value = record.value;
        }
        break;
    case eCopy:
        if (QDataStream* stream = streamFromData(data))
            TParamInfoWriter(*this, current, stream, -1);
        break;
    case eResetAltDefault: {
        long code = kOk;
        // Any code other than kOk means there is no alternative default, so the ordinary default
        // is used.
        value = api->MAPI_getIndParamDefault(element, parameter, channel, true, &code);
        if (code != kOk)
            value = api->MAPI_getIndParamDefault(element, parameter, channel, false, nullptr);
        break;
    }
    default:
        break;
    }
    return true;
}

void TMemProxy::leaveOwnKey()
{
    // Unlike disconnectMemAPI, this ignores the connected flag, so a destructor still removes a
    // key registered under a stale flag.
    if (memAPIReady() && memAPI())
        memAPI()->MAPI_unregisterObserver(this, proxyKey());
    setConnected(false);
}
