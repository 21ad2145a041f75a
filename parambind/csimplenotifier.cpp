/*
 * Mirrors one parameter of an IMemAPI as an int and reports its changes through valueChanged and
 * valueChangedObj. Create picks or makes the notifier, connects it to the receiver's slot and sets
 * its address, then assigns it a server position when one is given. Values coming in pass through
 * process, processValue and clipWithinRange into setValue. setValue stores the value and writes it
 * back when the notifier is active, ready and not silent, then emits. getValue reads the current
 * value from the API. CValueRangeProxy adds a range with stepping, and CSimpleNotifierRange
 * registers one key per channel over a run of channels.
 */
#include "parambind/csimplenotifier.h"

#include "parambind/tmemsilenthelper.h"

#include <algorithm>
#include <cstring>

namespace {

// Connects the notifier's signal that suits the slot's signature.
void connectToSlot(CSimpleNotifier* notifier, QObject* receiver, const char* slot)
{
    // A null or empty slot leaves the notifier unconnected.
    if (!slot || !*slot)
        return;
    // The signal is chosen by the slot's text, e.g. a slot taking (int,CSimpleNotifier*) gets
    // valueChangedObj.
    if (std::strstr(slot, "CSimpleNotifier"))
        QObject::connect(notifier, SIGNAL(valueChangedObj(int,CSimpleNotifier*)), receiver, slot);
    else
        QObject::connect(notifier, SIGNAL(valueChanged(int)), receiver, slot);
}

// The notifier to use: the given one, or a new child of the receiver. A
// missing receiver becomes the notifier's parent; with a receiver, the user
// data is stored and the slot connected.
CSimpleNotifier* prepareNotifier(QObject*& receiver, CSimpleNotifier* notifier, const char* slot, void* userData)
{
    // With neither a notifier nor a receiver, nothing is created and Create answers null.
    if (!notifier) {
        if (!receiver)
            return nullptr;
        notifier = new CSimpleNotifier(receiver);
    }
    // A given notifier without a receiver stands in for it with its parent. A parentless notifier
    // then gets no user data and no connection.
    if (!receiver)
        receiver = notifier->parent();
    if (receiver) {
        notifier->setUserData(userData);
        connectToSlot(notifier, receiver, slot);
    }
    return notifier;
}

} // namespace

CSimpleNotifier::CSimpleNotifier(QObject* parent, const char* name)
    : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

CSimpleNotifier::~CSimpleNotifier()
{
    leaveOwnKey();
}

CSimpleNotifier* CSimpleNotifier::Create(IMemAPI& api, QObject* receiver, const QString& namedAddress, int position,
                                         const char* slot, CSimpleNotifier* notifier, void* userData)
{
    notifier = prepareNotifier(receiver, notifier, slot, userData);
    if (!notifier)
        return nullptr;
    // This overload sets the named address and assigns a position only when a receiver is known.
    // The address overload below does both regardless.
    if (receiver) {
        notifier->setNamedAddress(namedAddress);
        // A negative position skips the server assignment.
        if (position >= 0)
            api.MAPI_assignServer(notifier, position);
    }
    return notifier;
}

CSimpleNotifier* CSimpleNotifier::Create(IMemAPI& api, QObject* receiver, const IMemAPI::TSingleAddress* address,
                                         int position, const char* slot, CSimpleNotifier* notifier, void* userData)
{
    notifier = prepareNotifier(receiver, notifier, slot, userData);
    if (!notifier)
        return nullptr;
    // A null address leaves the notifier's address as it was.
    if (address)
        notifier->setMemAPIaddress(address->element, address->parameter, address->channel);
    if (position >= 0)
        api.MAPI_assignServer(notifier, position);
    return notifier;
}

void CSimpleNotifier::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!memAPIReady() || !api)
        return;
    // The registration runs with the helper in scope and operation 0.
    TMemSilentHelper silent(silentCounter(), 0);
    api->MAPI_registerObserver(this, proxyKey(), nullptr);
}

QString CSimpleNotifier::namedAddress() const
{
    // The accessors and setters down to setNumDefaultKind pass straight to the TMemProxy base.
    return TMemProxy::namedAddress();
}

bool CSimpleNotifier::isUndoEnable() const
{
    return TMemProxy::isUndoEnable();
}

int CSimpleNotifier::numDefaultKind() const
{
    return TMemProxy::numDefaultKind();
}

void CSimpleNotifier::setNamedAddress(const QString& text)
{
    TMemProxy::setNamedAddress(text);
}

void CSimpleNotifier::setUndoEnable(bool enable)
{
    TMemProxy::setUndoEnable(enable);
}

void CSimpleNotifier::setNumDefaultKind(int kind)
{
    TMemProxy::setNumDefaultKind(kind);
}

void CSimpleNotifier::applyConnection(int position)
{
    // A notifier with neither a parsed nor a named address marks itself connected when the API is
    // ready, before the base applies the position.
    if (!isConnected() && parsedAddress().count == 0 && TMemProxy::namedAddress().isEmpty() && memAPIReady()
        && memAPI())
        setConnected(true);
    TMemProxy::applyConnection(position);
}

void CSimpleNotifier::process(const quint8* data, int operation, quint32)
{
    IMemAPI* api = memAPI();
    if (!memAPIReady() || !api)
        return;
    // The base class is always active, so only an override of inActiveMode can drop values here.
    if (onGuiThread() && !inActiveMode())
        return;
    // A notifier has no alternative default: operation 4 keeps the value.
    const int shown = operation == eResetAltDefault ? eRefresh : operation;
    int value = 0;
    if (!processValue(data, shown, value))
        return;
    // The helper is held across setValue, which checks isSilent() before writing back.
    TMemSilentHelper silent(silentCounter(), operation);
    setValue(clipWithinRange(value));
}

void CSimpleNotifier::setValue(int value)
{
    // Off the GUI thread nothing is stored or emitted, so values that process receives there are
    // dropped.
    if (!onGuiThread())
        return;
    // m_forceSetValue takes the write path even when the value is unchanged.
    if (value != m_value || m_forceSetValue) {
        m_value = value;
        // Reported below, once: the refresh that the write itself causes
        // has nothing more to report.
        m_reported = value;
        IMemAPI* api = memAPI();
        if (inActiveMode() && api && memAPIReady() && !isSilent())
            api->MAPI_setIndParam(element, parameter, channel, value, api->MAPI_dirtyAllFlags(nullptr),
                                  IMemAPI::ePostToConsole);
        triggerValueChanged();
    } else if (visibilityChanged() || value != m_reported || m_alwaysUpdate) {
        // A read (getValue) may have taken the value in already; the
        // receivers still have to hear of it.
        triggerValueChanged();
    }
}

int CSimpleNotifier::getValue() const
{
    IMemAPI* api = memAPI();
    // Reading replaces the stored value with the API's, even though the method is const.
    if (inActiveMode() && memAPIReady() && api)
        m_value = api->MAPI_getIndParam(element, parameter, channel, false, nullptr);
    return m_value;
}

void CSimpleNotifier::triggerValueChanged()
{
    // The value is copied first, so both signals carry the same number even if a receiver of the
    // first one changes m_value.
    const int value = m_value;
    m_reported = value;
    emit valueChanged(value);
    emit valueChangedObj(value, this);
}

int CSimpleNotifier::clipWithinRange(int value) const
{
    // The base class clips nothing.
    return value;
}

bool CSimpleNotifier::inActiveMode() const
{
    return true;
}

bool CSimpleNotifier::visibilityChanged()
{
    IMemAPI* api = memAPI();
    if (!inActiveMode() || !api || !memAPIReady() || isSilent())
        return false;
    bool enabled = true;
    bool shown = true;
    // A failed query leaves the last seen state untouched and reports no change.
    if (api->MAPI_getIndParamEditState(element, parameter, channel, enabled, shown) != kOk)
        return false;
    const qint32 newEnabled = enabled ? 1 : 0;
    const qint32 newShown = shown ? 1 : 0;
    if (newEnabled == m_lastEnabled && newShown == m_lastShown)
        return false;
    m_lastEnabled = newEnabled;
    m_lastShown = newShown;
    return true;
}

// CValueRangeProxy

CValueRangeProxy::CValueRangeProxy(QObject* parent, const char* name)
    : CSimpleNotifier(parent, name)
{
}

CValueRangeProxy::~CValueRangeProxy()
{
    leaveOwnKey();
}

void CValueRangeProxy::connectMemAPI()
{
    CSimpleNotifier::connectMemAPI();
    IMemAPI* api = memAPI();
    // The API's limits are read only while setRange has not been called, and they are read for
    // channel 0 whatever the proxy's channel.
    if (memAPIReady() && api && !m_rangeSet) {
        m_minimum = api->MAPI_getIndParamMin(element, parameter, 0, nullptr);
        m_maximum = api->MAPI_getIndParamMax(element, parameter, 0, nullptr);
    }
}

int CValueRangeProxy::clipWithinRange(int value) const
{
    // For example, with a range of 0 to 9, 12 becomes 9 and −3 becomes 0. If the minimum is above
    // the maximum, the answer is always the maximum.
    return std::min(std::max(value, m_minimum), m_maximum);
}

bool CValueRangeProxy::inActiveMode() const
{
    return m_activeMode != 0;
}

void CValueRangeProxy::incValue()
{
    // Steps from the value held within the range, so that a proxy that has
    // seen no value yet starts at an end of the range.
    const int value = clipWithinRange(getValue());
    // For example, with a range of 0 to 9, 9 wraps to 0 when looping and otherwise stays, with no
    // setValue.
    if (value < m_maximum)
        setValue(value + 1);
    else if (m_loop)
        setValue(m_minimum);
}

void CValueRangeProxy::decValue()
{
    const int value = clipWithinRange(getValue());
    if (value > m_minimum)
        setValue(value - 1);
    else if (m_loop)
        setValue(m_maximum);
}

void CValueRangeProxy::setRange(int l, int r)
{
    // r is exclusive, so setRange(0, 10) gives 0 to 9; the flag stops connectMemAPI from replacing
    // the range.
    m_rangeSet = 1;
    m_minimum = l;
    m_maximum = r - 1;
}

// CSimpleNotifierRange

CSimpleNotifierRange::CSimpleNotifierRange(QObject* parent, const char* name, int channelCount)
    : CSimpleNotifier(parent, name)
    , m_channelCount(channelCount)
{
}

CSimpleNotifierRange::~CSimpleNotifierRange()
{
    m_registeredKeys.leave(this);
    leaveOwnKey();
}

void CSimpleNotifierRange::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!memAPIReady() || !api)
        return;
    TMemSilentHelper silent(silentCounter(), 0);
    // A connection replaces the registrations of the one before.
    m_registeredKeys.leave(this);
    // Channels are entered from the highest down, e.g. channel 4 with count 3 enters 6, 5 and 4. A
    // count of 0 or less enters none.
    for (int c = channel + m_channelCount - 1; c >= channel; --c)
        m_registeredKeys.enter(this, element, parameter, c);
}

void CSimpleNotifierRange::disconnectMemAPI()
{
    // Keys are left only when connected and the API is ready, but the connected flag is cleared in
    // every case.
    if (isConnected() && memAPIReady() && memAPI()) {
        TMemSilentHelper silent(silentCounter(), 0);
        m_registeredKeys.leave(this);
    }
    setConnected(false);
}
