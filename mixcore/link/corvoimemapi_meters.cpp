// Meter and time-code subscriptions of bound values. Every subscription is
// kept per bound value and meter, so that an unbalanced "off" (or a second
// "on") cannot upset the group usage or the count of meters in use, and a
// bound value that goes away leaves its meters.

#include "mixcore/link/corvoimemapi.h"

#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/tmeterobserverproxy.h"
#include "parambind/tmemproxybasic.h"
#include "platform/deskutil/nsutilities.h"

#include <QCoreApplication>

using namespace NS_SyncUtil;

namespace {
const char* const kTriggerSignal = SIGNAL(trigger(const quint8*,int,quint32));
const char* const kProcessSlot = SLOT(process(const quint8*,int,quint32));
} // namespace

// Reads the count under the API lock, so it agrees with changes made by changeMeterUsers and
// leaveMeter.
int CorvoIMemAPI::meterUsers() const
{
    Locker locker(*this);
    return m_meterUsers;
}

// Clamps the count at zero and returns the new value; callers treat a result of 1 as the first
// meter user and 0 as the last.
int CorvoIMemAPI::changeMeterUsers(int delta)
{
    Locker locker(*this);
    m_meterUsers += delta;
    if (m_meterUsers < 0)
        m_meterUsers = 0;
    return m_meterUsers;
}

// Subscriptions are kept per receiver and meter index, and only a new subscription changes the
// group usage and the user count. A repeated "on" just reconnects, and an "off" for an
// unsubscribed pair does nothing.
HResult CorvoIMemAPI::MAPI_reqMeterData(bool on, TMemProxyBasic* proxy, short element, short parameter,
                                        short channel) const
{
    auto* self = const_cast<CorvoIMemAPI*>(this);
    Locker locker(*this);
    // A kOk answer means the API is closing down, so no meter is served.
    if (MAPI_closingDown(false) == kOk)
        return kFailure;
    // The observer is made on the first request and starts in the level-meter state the
    // preferences hold.
    if (!m_meterObserver) {
        self->m_meterObserver = new TMeterObserverProxy(self);
        m_meterObserver->setState(Pref::levelMeterOn(MAPI_prefs()));
    }
    CMeterObserverElement* meter = m_meterObserver->channelProxy(element, parameter, channel);
    QObject* receiver = proxy ? dynamic_cast<QObject*>(proxy) : nullptr;
    if (!meter || !receiver)
        return kFailure;

    const int index = TMeterObserverProxy::meterIndex(element, parameter, channel);
    const quint32 key = TMeterObserverProxy::groupKey(element, parameter, channel);
    // Disconnected in both cases: an "off" stops delivery here, and an "on" reconnects below with
    // UniqueConnection, so the receiver never gets each trigger twice.
    QObject::disconnect(meter, kTriggerSignal, receiver, kProcessSlot);
    const bool subscribed = m_meterSubscriptions.contains(receiver, index);
    if (!on) {
        if (subscribed)
            self->leaveMeter(receiver, index, key);
        return kOk;
    }
    if (!subscribed) {
        // The destroyed hook is made once per receiver, on its first meter. Using the observer as
        // context ties the hook to the observer's lifetime.
        if (!m_meterSubscriptions.contains(receiver)) {
            // A bound value that goes away leaves its meters.
            QObject::connect(receiver, &QObject::destroyed, m_meterObserver,
                             [self](QObject* gone) { self->leaveAllMeters(gone); });
        }
        self->m_meterSubscriptions.insert(receiver, index);
        const int usage = m_meterObserver->changeGroupUsage(key, 1);
        // For example, the very first subscription makes users 1 and usage 1: the observer is
        // registered and a full request is posted. A second meter in the same group makes usage 2,
        // so nothing is posted. A first meter in another group gets usage 1 there, so only that
        // group is requested.
        if (self->changeMeterUsers(1) == 1) {
            self->MAPI_registerObserver(nullptr, kMeterObserverKey, m_meterObserver);
            m_meterObserver->postMeterRequest();
            m_meterObserver->updateMeter();
        } else if (usage == 1) {
            m_meterObserver->postMeterRequest(key);
        }
    }
    QObject::connect(meter, kTriggerSignal, receiver, kProcessSlot,
                     Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
    return kOk;
}

void CorvoIMemAPI::leaveMeter(QObject* receiver, int index, quint32 key)
{
    Locker locker(*this);
    // Guards against unbalanced "off" calls and against running after leaveAllMeters has already
    // removed the pair.
    if (!m_meterSubscriptions.contains(receiver, index))
        return;
    m_meterSubscriptions.remove(receiver, index);
    if (m_meterObserver)
        m_meterObserver->changeGroupUsage(key, -1);
    if (changeMeterUsers(-1) == 0)
        MAPI_unregisterObserver(nullptr, kMeterObserverKey);
}

void CorvoIMemAPI::leaveAllMeters(QObject* receiver)
{
    Locker locker(*this);
    // The indices are copied first because leaveMeter removes entries from the multi-map while the
    // loop runs.
    const QList<int> indices = m_meterSubscriptions.values(receiver);
    for (int index : indices)
        leaveMeter(receiver, index, meterKeyOfIndex(index));
}

// Inverts the meter index: groups lie consecutively from their base, parameter by parameter. For
// example, with base 100 and 8 channels, index 119 gives offset 19, which is parameter 2 and
// channel 3. An index outside every group gives 0.
quint32 CorvoIMemAPI::meterKeyOfIndex(int index)
{
    // The group, parameter and channel of a meter index.
    const auto groups = meterGroups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const TMeterGroup& group = groups[g];
        const int count = group.channels * group.parameters;
        if (index >= group.base && index < group.base + count) {
            const int offset = index - group.base;
            return meterGroupKey(int(g), offset / group.channels, offset % group.channels);
        }
    }
    return 0;
}

HResult CorvoIMemAPI::MAPI_setLevelMeter(bool on)
{
    Locker locker(*this);
    if (!m_meterObserver)
        return kFailure;
    m_meterObserver->setState(on);
    return kOk;
}

void CorvoIMemAPI::suspendMetering(bool suspend)
{
    Locker locker(*this);
    if (m_meterObserver)
        m_meterObserver->suspend(suspend);
}

void CorvoIMemAPI::deleteMeterObserver()
{
    Locker locker(*this);
    // The observer is taken out first, so calls made during teardown see no observer.
    TMeterObserverProxy* observer = std::exchange(m_meterObserver, nullptr);
    if (!observer)
        return;
    MAPI_unregisterObserver(nullptr, kMeterObserverKey);
    // The destroyed hooks are dropped so that no later receiver destruction runs leaveAllMeters
    // against the cleared state.
    for (auto it = m_meterSubscriptions.cbegin(); it != m_meterSubscriptions.cend(); ++it)
        QObject::disconnect(it.key(), &QObject::destroyed, observer, nullptr);
    m_meterSubscriptions.clear();
    m_meterUsers = 0;
    if (NS_Utilities::mainThreadRunning() || !QCoreApplication::instance()) {
        delete observer;
    } else {
        // Its timers belong to the GUI thread; it sends nothing more.
        observer->detach();
        observer->deleteLater();
    }
}

HResult CorvoIMemAPI::MAPI_reqTimeCodeCounter(bool on, TMemProxyBasic* proxy) const
{
    auto* self = const_cast<CorvoIMemAPI*>(this);
    Locker locker(*this);
    // Unregistering and removing first keeps repeated "on" calls from duplicating the proxy. A
    // null proxy is registered but never listed.
    self->MAPI_unregisterObserver(proxy, kTimeCodeObserverKey);
    self->m_timeCodeUsers.removeAll(proxy);
    if (on) {
        self->MAPI_registerObserver(proxy, kTimeCodeObserverKey, nullptr);
        if (proxy)
            self->m_timeCodeUsers.append(proxy);
    } else if (!m_timeCodeUsers.isEmpty()) {
        // Others still follow the time code: the console goes on sending it.
        return kOk;
    }
    QByteArray bytes;
    // An "on" always sends a request; an "off" sends one only once no listed user remains.
    if (encodeTimeCodeRequest(bytes, deviceNumber(), on) != kLinkOk)
        return kFailure;
    return MAPI_writeMIDI(bytes.constData(), int(bytes.size()));
}
