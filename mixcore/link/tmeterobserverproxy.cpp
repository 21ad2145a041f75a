/*
 * Turns the console's meter messages into per-meter values and keeps the console sending the
 * groups in use. Bound meters get a CMeterObserverElement from channelProxy and count request keys
 * through changeGroupUsage. postMeterRequest sends one selector per key in use and re-arms a
 * single-shot keep-alive timer. activateData checks each message's length against its selector,
 * then decodeGroup, or activateAll for the all-meters message, feeds two-byte levels to the
 * elements under the API lock. The GUI-thread updateMeter tick makes each dirty element emit and
 * return to rest; the setup notifiers for peak hold and meter points drive signals every element
 * is connected to.
 */
#include "mixcore/link/tmeterobserverproxy.h"

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/memory/data/elementids.h"
#include "parambind/csimplenotifier.h"
#include "platform/deskutil/nsutilities.h"

#include <QCoreApplication>
#include <QTimer>

using namespace NS_SyncUtil;

namespace {

// Group numbers are element ids counted from kMeterInputRaw, so that element is group 0.
constexpr int kFirstMeterElement = int(ElementId::kMeterInputRaw);
constexpr int kInputGroup = int(ElementId::kMeterInputRaw) - kFirstMeterElement;
constexpr int kMixGroup = int(ElementId::kMeterMixRaw) - kFirstMeterElement;
constexpr int kMatrixGroup = int(ElementId::kMeterMatrixRaw) - kFirstMeterElement;
constexpr int kStereoGroup = int(ElementId::kMeterStereoRaw) - kFirstMeterElement;
constexpr int kCueGroup = int(ElementId::kMeterCueRaw) - kFirstMeterElement;
constexpr int kMonitorGroup = int(ElementId::kMeterMonitorRaw) - kFirstMeterElement;
constexpr int kEffectGroup = int(ElementId::kMeterEffectRaw) - kFirstMeterElement;
// Ties the clip element to the kClipGroup that decodeGroup's clip branch tests, so the two cannot
// drift apart.
static_assert(int(ElementId::kMeterSigmaClip) - kFirstMeterElement == kClipGroup);

// Gain-reduction meters: input compressor and gate (kMeterInCompGR,
// kMeterInGateGR), output compressor (kMeterOutCompGR), the effects'
// kMeterGR1 to kMeterGR8.
constexpr int kInCompGR = 10;
constexpr int kInGateGR = 14;
constexpr int kOutCompGR = 10;
// Effect parameters 4 to 11 inclusive are the eight effect gain-reduction meters.
constexpr int kFirstEffectGR = 4;
constexpr int kLastEffectGR = 11;

// Channel bytes of a single-group message: from channel 0 with one, two or
// eight values per meter.
constexpr quint8 kEveryChannel = 0x7F;
// decodeGroup turns these into a step of 2 or 8 two-byte units between values; any other channel
// byte is taken as the first channel.
constexpr quint8 kEverySecond = 0x7E;
constexpr quint8 kEveryEighth = 0x7D;

// A set clip lamp.
constexpr quint8 kClipOn[2] = {0x1F, 0x7F};
// activate reads two bytes, so a clip lamp is fed through the same path as a level: off reads as
// value 0.
constexpr quint8 kClipOff[2] = {0x00, 0x00};
// Four bytes of seven bits each (shifts 21, 14, 7, 0) give one bit field per clip parameter, of
// which the low 24 bits are read.
constexpr int kClipBytes = 4;
constexpr int kClipChannels = 24;

// The sections of the all-meters message, in order: a group, a range of
// parameters (one section each), the channel byte and the two-byte units
// the section's data takes. A section reads on into the data that follows
// it where its meters are interleaved with the next sections'.
struct AllMetersSection {
    int group;
    int firstParameter;
    int lastParameter;
    quint8 channelByte;
    int units;
};
// activateAll makes one decodeGroup call per parameter of an entry and moves its start by 2 ×
// units bytes per call. The first entry makes seven calls at byte offsets 0, 128, ..., 768, ending
// at 896.
constexpr AllMetersSection kAllMeters[] = {
    {0, 0, 6, kEveryChannel, 64},
    {0, 7, 15, kEveryChannel, 56},
    {1, 0, 11, kEveryChannel, 24},
    {2, 0, 11, kEveryChannel, 8},
    {3, 0, 11, kEveryChannel, 4},
    {4, 0, 1, kEveryChannel, 2},
    {5, 0, 2, kEveryChannel, 4},
    {9, 0, 1, kEveryChannel, 1},
    {10, 0, 1, kEveryChannel, 1},
    {11, 0, 1, kEveryChannel, 20},
    {12, 0, 0, kEveryChannel, 32},
    {13, 0, 0, kEverySecond, 1},
    {13, 1, 1, kEverySecond, 15},
    {13, 2, 2, kEverySecond, 1},
    {13, 3, 3, kEverySecond, 15},
    {13, 4, 10, kEveryEighth, 1},
    {13, 11, 11, kEveryEighth, 57},
    {13, 12, 18, kEveryEighth, 1},
    {13, 19, 19, kEveryEighth, 57},
};
// The clip lamps close the message: five bit fields.
constexpr int kAllMetersLevelUnits = 1636;

// Setup addresses watched by the constructor's CSimpleNotifiers.
const char* const kPeakHoldAddress = "00kSetupMeterSetup/kMeterSetupPeakHold";
const char* const kInputPointAddress = "00kSetupMeterSetup/kMeterSetupInpPoint";
const char* const kOutputPointAddress = "00kSetupMeterSetup/kMeterSetupOutPoint";

std::uint16_t twoBytes(const quint8* value)
{
    // High byte first: {0x12, 0x34} gives 0x1234.
    return std::uint16_t(value[0] << 8 | value[1]);
}

const TMeterGroup* groupOf(int element)
{
    // Null for anything outside the meter elements, which meterIndex uses to reject non-meter
    // addresses.
    const int group = element - kFirstMeterElement;
    if (group < 0 || group >= kMeterGroupCount)
        return nullptr;
    return &meterGroups()[std::size_t(group)];
}

} // namespace

// ---------------------------------------------------------------------------
// One meter

CMeterObserverElement::CMeterObserverElement(IMemAPI* api, bool gainReduction)
    : m_gainReduction(gainReduction ? 1 : 0)
    , m_api(api)
{
    // A fresh meter shows its rest value with no hold.
    m_current = restValue();
}

void CMeterObserverElement::activate(const quint8* value)
{
    // A null pointer is ignored, so a decoder can pass whatever the table holds.
    if (value)
        updateParam(value);
}

void CMeterObserverElement::updateParam(const quint8* value)
{
    const std::uint16_t v = twoBytes(value);
    // The lock is released only when MAPI_lock(true) returned kOk; otherwise the update runs
    // without it.
    const bool locked = m_api && m_api->MAPI_lock(true) == kOk;
    if (m_gainReduction) {
        // The deepest reduction since the last update wins.
        if (!m_received || v < m_current) {
            m_current = v;
            m_dirty = 1;
        }
    } else {
        // Plain meters keep the maximum: 0x0100 then 0x0080 leaves 0x0100.
        if (!m_received || v > m_current) {
            m_current = v;
            m_dirty = 1;
        }
        // The hold only rises, and falls only through peakHoldChange(0) or initMeter.
        if (m_peakHold && v > m_hold) {
            m_hold = v;
            m_dirty = 1;
        }
    }
    // Marks the current value as received, so later values in this interval are compared rather
    // than copied.
    m_received = 1;
    if (locked)
        m_api->MAPI_lock(false);
}

void CMeterObserverElement::emitParam()
{
    quint8 bytes[4];
    {
        // The bytes are copied and the meter reset under the lock; trigger is emitted after
        // release, so connected slots run without the API lock.
        const bool locked = m_api && m_api->MAPI_lock(true) == kOk;
        bytes[0] = quint8(m_current >> 8);
        bytes[1] = quint8(m_current & 0xFF);
        bytes[2] = quint8(m_hold >> 8);
        bytes[3] = quint8(m_hold & 0xFF);
        // The hold survives the emit; only the current value returns to rest for the next
        // interval.
        m_current = restValue();
        m_received = 0;
        m_dirty = 0;
        if (locked)
            m_api->MAPI_lock(false);
    }
    emit trigger(bytes, 0, 0);
}

void CMeterObserverElement::initMeter()
{
    // Takes no lock itself; resetMeter and positionChange call it while holding the lock. Dirty
    // makes the next tick show the reset.
    m_current = restValue();
    m_hold = 0;
    m_dirty = 1;
}

void CMeterObserverElement::setDirty()
{
    m_dirty = 1;
}

std::array<quint8, 4> CMeterObserverElement::value() const
{
    // Read under the lock so value and hold come from one state.
    const bool locked = m_api && m_api->MAPI_lock(true) == kOk;
    const std::array<quint8, 4> out {quint8(m_current >> 8), quint8(m_current & 0xFF), quint8(m_hold >> 8),
                                     quint8(m_hold & 0xFF)};
    if (locked)
        m_api->MAPI_lock(false);
    return out;
}

bool CMeterObserverElement::isDirty() const
{
    return m_dirty != 0;
}

void CMeterObserverElement::peakHoldChange(int on)
{
    const bool locked = m_api && m_api->MAPI_lock(true) == kOk;
    m_peakHold = on != 0 ? 1 : 0;
    // Switching peak hold off clears the hold; dirty makes the next tick show it.
    if (!m_peakHold)
        m_hold = 0;
    m_dirty = 1;
    if (locked)
        m_api->MAPI_lock(false);
}

void CMeterObserverElement::positionChange(int position)
{
    const bool locked = m_api && m_api->MAPI_lock(true) == kOk;
    // An unchanged point leaves the meter as it is; any change restarts value and hold.
    if (position != m_point) {
        m_point = position;
        initMeter();
    }
    if (locked)
        m_api->MAPI_lock(false);
}

void CMeterObserverElement::resetMeter()
{
    const bool locked = m_api && m_api->MAPI_lock(true) == kOk;
    initMeter();
    if (locked)
        m_api->MAPI_lock(false);
}

void CMeterObserverElement::updateMeter()
{
    // Clean meters stay silent on a tick.
    if (m_dirty)
        emitParam();
}

// ---------------------------------------------------------------------------
// The proxy

TMeterObserverProxy::TMeterObserverProxy(CorvoIMemAPI* api)
    : m_api(api)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Moves the proxy to the application's thread so its timers and slots run there.
    if (app && thread() != app->thread())
        moveToThread(app->thread());
    // Without an API nothing is bound, and createElement later returns null.
    if (!api)
        return;
    // Going online or offline resets every meter through handleResetMeter.
    api->MAPI_signalSlot(SIGNAL(onlineChanged(bool)), this, SLOT(handleResetMeter(bool)), true);
    // Bound at position 0 at once; each reports its current value once.
    m_peakHoldNotifier = CSimpleNotifier::Create(*api, this, QString::fromLatin1(kPeakHoldAddress), 0,
                                                 SLOT(handlePeakHoldChanged(int)));
    m_inputPointNotifier = CSimpleNotifier::Create(*api, this, QString::fromLatin1(kInputPointAddress), 0,
                                                   SLOT(handleMeterPointChanged(int)));
    m_outputPointNotifier = CSimpleNotifier::Create(*api, this, QString::fromLatin1(kOutputPointAddress), 0,
                                                    SLOT(handleMeterPointChanged(int)));
}

TMeterObserverProxy::~TMeterObserverProxy()
{
    // The stop is sent while m_api is still set; the raised suspend count then keeps
    // meteringActive false during teardown.
    if (meteringActive())
        postMeterStopRequest();
    ++m_suspend;
    // Cleared before the timers go, so any late call to sendSelector or createElement finds no
    // API.
    m_api.store(nullptr);
    delete m_requestTimer;
    m_requestTimer = nullptr;
    delete m_updateTimer;
    m_updateTimer = nullptr;
    delete m_pointTimer;
    m_pointTimer = nullptr;
    delete m_cuePointNotifier;
    delete m_peakHoldNotifier;
    delete m_inputPointNotifier;
    delete m_outputPointNotifier;
    m_cuePointNotifier = m_peakHoldNotifier = m_inputPointNotifier = m_outputPointNotifier = nullptr;
    for (CMeterObserverElement*& meter : m_meters) {
        delete meter;
        meter = nullptr;
    }
}

void TMeterObserverProxy::detach()
{
    m_api.store(nullptr);
}

int TMeterObserverProxy::meterIndex(int element, int parameter, int channel)
{
    const TMeterGroup* group = groupOf(element);
    if (!group || parameter < 0 || parameter >= group->parameters || channel < 0 || channel >= group->channels)
        return -1;
    // Meters of a group are laid out parameter by parameter, each with all its channels. With base
    // 100 and 8 channels, parameter 2, channel 3 gives 100 + 16 + 3 = 119.
    return group->base + group->channels * parameter + channel;
}

quint32 TMeterObserverProxy::groupKey(int element, int parameter, int channel)
{
    return meterGroupKey(element - kFirstMeterElement, parameter, channel);
}

CMeterObserverElement* TMeterObserverProxy::meter(int index) const
{
    // Out-of-range indices give null instead of reading past the array.
    return index >= 0 && index < kMeterCount ? m_meters[std::size_t(index)] : nullptr;
}

CMeterObserverElement* TMeterObserverProxy::channelProxy(int element, int parameter, int channel)
{
    const int index = meterIndex(element, parameter, channel);
    if (index < 0)
        return nullptr;
    CMeterObserverElement*& meter = m_meters[std::size_t(index)];
    // An existing meter is marked dirty so a newly bound meter gets a value at the next tick.
    if (meter)
        meter->setDirty();
    else
        meter = createElement(element, parameter);
    return meter;
}

CMeterObserverElement* TMeterObserverProxy::createElement(int element, int parameter)
{
    CorvoIMemAPI* api = m_api.load();
    if (!api)
        return nullptr;
    // The point decides which meter-point signal the meter follows; effect and other groups follow
    // none.
    enum class Point { None, Input, Output, Cue };
    Point point = Point::None;
    bool gainReduction = false;
    switch (element - kFirstMeterElement) {
    case kInputGroup:
        point = Point::Input;
        gainReduction = parameter == kInCompGR || parameter == kInGateGR;
        break;
    case kMixGroup:
    case kMatrixGroup:
    case kStereoGroup:
        point = Point::Output;
        gainReduction = parameter == kOutCompGR;
        break;
    case kMonitorGroup:
        point = Point::Output;
        break;
    case kCueGroup:
        point = Point::Cue;
        break;
    case kEffectGroup:
        gainReduction = parameter >= kFirstEffectGR && parameter <= kLastEffectGR;
        break;
    default:
        break;
    }
    auto* meter = new CMeterObserverElement(api, gainReduction);
    // Kept on the proxy's thread so the connected slots run where the proxy's signals come from.
    if (meter->thread() != thread())
        meter->moveToThread(thread());
    connect(this, SIGNAL(meterUpdate()), meter, SLOT(updateMeter()));
    connect(this, SIGNAL(meterReset()), meter, SLOT(resetMeter()));
    connect(this, SIGNAL(peakHoldChanged(int)), meter, SLOT(peakHoldChange(int)));
    // A new meter takes the current peak hold and point at once instead of waiting for the next
    // change signal.
    meter->peakHoldChange(notifierValue(m_peakHoldNotifier));
    switch (point) {
    case Point::Input:
        connect(this, SIGNAL(inpPointChanged(int)), meter, SLOT(positionChange(int)));
        meter->positionChange(notifierValue(m_inputPointNotifier));
        break;
    case Point::Output:
        connect(this, SIGNAL(outPointChanged(int)), meter, SLOT(positionChange(int)));
        meter->positionChange(notifierValue(m_outputPointNotifier));
        break;
    case Point::Cue:
        // Cue meters follow a point only when a cue notifier exists.
        if (m_cuePointNotifier) {
            connect(this, SIGNAL(cuePointChanged(int)), meter, SLOT(positionChange(int)));
            meter->positionChange(notifierValue(m_cuePointNotifier));
        }
        break;
    case Point::None:
        break;
    }
    return meter;
}

int TMeterObserverProxy::notifierValue(CSimpleNotifier* notifier) const
{
    if (!notifier)
        return 0;
    const int value = notifier->getValue();
    // A notifier without a value counts as 0, like a missing notifier.
    return value == CSimpleNotifier::kNoValue ? 0 : value;
}

int TMeterObserverProxy::changeGroupUsage(quint32 key, int delta)
{
    // operator[] adds an unknown key at 0; the clamp keeps extra releases at 0 (usage 1, delta −2
    // gives 0). Keys stay in the map at 0.
    int& usage = m_groupUsage[key];
    usage += delta;
    if (usage < 0)
        usage = 0;
    return usage;
}

int TMeterObserverProxy::groupUsage(quint32 key) const
{
    // value() does not insert, unlike changeGroupUsage.
    return m_groupUsage.value(key, 0);
}

// ---------------------------------------------------------------------------
// Requests

bool TMeterObserverProxy::meteringActive() const
{
    return m_levelOn != 0 && m_suspend == 0;
}

bool TMeterObserverProxy::sendSelector(const std::array<std::uint8_t, 5>& selector) const
{
    CorvoIMemAPI* api = m_api.load();
    if (!api)
        return false;
    QByteArray bytes;
    // When encoding fails, nothing is written.
    if (encodeMeterRequest(bytes, api->deviceNumber(), selector) != kLinkOk)
        return false;
    return api->MAPI_writeMIDI(bytes.constData(), int(bytes.size())) == kOk;
}

void TMeterObserverProxy::postMeterRequest()
{
    CorvoIMemAPI* api = m_api.load();
    if (!api)
        return;
    api->MAPI_lock(true);
    // Requests go out only with metering active and at least one meter user.
    if (meteringActive() && api->meterUsers() > 0) {
        for (auto it = m_groupUsage.cbegin(); it != m_groupUsage.cend(); ++it) {
            // Keys whose usage fell to 0 are skipped, so the console stops sending those groups
            // once the keep-alive lapses.
            if (it.value() > 0)
                sendSelector(meterSelectorForKey(it.key()));
        }
        // The single-shot timer runs this slot again, so requests repeat every m_keepAliveMs while
        // the conditions hold.
        startMeterRequestTimer();
    }
    api->MAPI_lock(false);
}

void TMeterObserverProxy::postMeterRequest(quint32 key)
{
    CorvoIMemAPI* api = m_api.load();
    if (!api)
        return;
    api->MAPI_lock(true);
    if (meteringActive() && api->meterUsers() > 0)
        sendSelector(meterSelectorForKey(key));
    api->MAPI_lock(false);
}

bool TMeterObserverProxy::postMeterRequestAll()
{
    // Not gated on meteringActive or meter users.
    return sendSelector(meterSelectorAll());
}

void TMeterObserverProxy::postMeterStopRequest()
{
    sendSelector(meterSelectorStop());
}

QTimer* TMeterObserverProxy::ownTimer(QTimer*& timer, const char* slot)
{
    if (!timer) {
        timer = new QTimer(this);
        // Single-shot, so every run must restart its timer; a timer keeps the slot it got when
        // first made.
        timer->setSingleShot(true);
        connect(timer, SIGNAL(timeout()), this, slot);
    }
    return timer;
}

bool TMeterObserverProxy::onGuiThreadElsePost(std::atomic<int>& posted, void (*bridge)(QObject*))
{
    if (NS_Utilities::mainThreadRunning()) {
        // Clearing the flag on the GUI thread lets a later call from another thread post again.
        posted.store(0);
        return true;
    }
    // One call on its way is enough.
    if (!posted.exchange(1))
        CMarshallDispatcher::post(new TMarshallEvent(this, bridge));
    return false;
}

void TMeterObserverProxy::startMeterRequestTimer()
{
    CorvoIMemAPI* api = m_api.load();
    // Off the GUI thread this only posts the bridge, which calls back here on the GUI thread.
    if (!api || api->meterUsers() <= 0 || !onGuiThreadElsePost(m_timerPosted, &startMeterRequestTimer_bridge))
        return;
    QTimer* timer = ownTimer(m_requestTimer, SLOT(postMeterRequest()));
    // A running timer is left alone, so repeated calls do not push the next request back.
    if (!timer->isActive())
        timer->start(m_keepAliveMs);
}

void TMeterObserverProxy::startMeterRequestTimer_bridge(QObject* target)
{
    // The cast ignores a target that is not a proxy.
    if (auto* proxy = qobject_cast<TMeterObserverProxy*>(target))
        proxy->startMeterRequestTimer();
}

bool TMeterObserverProxy::keepAliveActive() const
{
    return m_requestTimer && m_requestTimer->isActive();
}

void TMeterObserverProxy::setIntervals(int keepAliveMs, int updateMs, int pointDebounceMs)
{
    if (keepAliveMs >= 1)
        m_keepAliveMs = keepAliveMs;
    if (updateMs >= 1)
        m_updateMs = updateMs;
    if (pointDebounceMs >= 1)
        m_pointDebounceMs = pointDebounceMs;
    // A running keep-alive picks up a new interval at once; the other timers pick theirs up at
    // their next start.
    if (keepAliveMs >= 1 && m_requestTimer && m_requestTimer->isActive())
        m_requestTimer->start(m_keepAliveMs);
}

// ---------------------------------------------------------------------------
// State

void TMeterObserverProxy::setState(bool on)
{
    CorvoIMemAPI* api = m_api.load();
    // Only a change of meteringActive acts. Turning on while suspended changes nothing, and
    // without an API the flag changes but nothing is sent.
    const bool wasActive = meteringActive();
    m_levelOn = on ? 1 : 0;
    if (meteringActive() == wasActive || !api)
        return;
    if (meteringActive()) {
        postMeterRequest();
    } else {
        postMeterStopRequest();
        // Every connected meter runs resetMeter.
        emit meterReset();
    }
}

void TMeterObserverProxy::suspend(bool suspend)
{
    if (suspend) {
        // Only the suspend that ends active metering sends the stop; nested suspends are just
        // counted.
        if (meteringActive())
            postMeterStopRequest();
        ++m_suspend;
    } else if (m_suspend > 0) {
        --m_suspend;
        if (meteringActive())
            postMeterRequest();
    }
}

void TMeterObserverProxy::handleResetMeter(bool online)
{
    const int flag = online ? 1 : 0;
    // m_online starts at 1, so a first report of online does nothing.
    if (flag == m_online)
        return;
    m_online = flag;
    emit meterReset();
}

void TMeterObserverProxy::handlePeakHoldChanged(int)
{
    // The signal's argument is ignored; the value is read from the notifier.
    emit peakHoldChanged(notifierValue(m_peakHoldNotifier));
}

// Each call restarts the single-shot timer, so changeMeterPoint runs once, m_pointDebounceMs after
// the last change.
void TMeterObserverProxy::handleMeterPointChanged(int)
{
    // A burst of changes gives one change of the meters.
    ownTimer(m_pointTimer, SLOT(changeMeterPoint()))->start(m_pointDebounceMs);
}

void TMeterObserverProxy::changeMeterPoint()
{
    // The input and output notifiers exist only when an API was given at construction.
    if (!m_inputPointNotifier || !m_outputPointNotifier)
        return;
    emit inpPointChanged(notifierValue(m_inputPointNotifier));
    emit outPointChanged(notifierValue(m_outputPointNotifier));
    if (m_cuePointNotifier)
        emit cuePointChanged(notifierValue(m_cuePointNotifier));
}

// ---------------------------------------------------------------------------
// Display updates

void TMeterObserverProxy::updateMeter()
{
    CorvoIMemAPI* api = m_api.load();
    // The same gating as the keep-alive: with no meter users the method returns before restarting
    // its timer, which ends the chain.
    if (!api || api->meterUsers() <= 0 || !onGuiThreadElsePost(m_updatePosted, &updateMeter_bridge))
        return;
    // Reaches every element's updateMeter; the timer is then restarted, so however often this runs
    // there is one pending tick.
    emit meterUpdate();
    // One chain of updates, however often this runs.
    ownTimer(m_updateTimer, SLOT(updateMeter()))->start(m_updateMs);
}

void TMeterObserverProxy::updateMeter_bridge(QObject* target)
{
    if (auto* proxy = qobject_cast<TMeterObserverProxy*>(target))
        proxy->updateMeter();
}

// ---------------------------------------------------------------------------
// Incoming levels

void TMeterObserverProxy::activate(const quint8*)
{
    // Without the message's length nothing can be read safely.
}

void TMeterObserverProxy::activateData(std::span<const quint8> body)
{
    // Only m_levelOn is checked, not the suspend count; three selector bytes must come before the
    // levels.
    if (!m_levelOn || !m_api.load() || body.size() < 3)
        return;
    const quint8 group = body[0];
    const quint8 parameter = body[1];
    const quint8 channel = body[2];
    const std::span<const quint8> levels = body.subspan(3);
    if (group == kMeterSelectAll) {
        // The all-meters message must have zero parameter and channel bytes and the exact full
        // length.
        if (parameter == 0 && channel == 0 && levels.size() == std::size_t(kMeterAllLevelBytes))
            activateAll(levels);
        return;
    }
    // Rejected before meterGroups() is indexed.
    if (group >= kMeterGroupCount)
        return;
    // The levels must end exactly where the selector says.
    const int expected = meterLevelBytes(group, parameter, channel);
    // A negative expectation marks a selector the coder does not know.
    if (expected < 0 || levels.size() != std::size_t(expected))
        return;
    decodeGroup(group, parameter, channel, levels);
}

void TMeterObserverProxy::decodeGroup(int group, int parameterByte, int channelByte, std::span<const quint8> data)
{
    const TMeterGroup& g = meterGroups()[std::size_t(group)];
    int firstParameter = 0;
    int lastParameter = -1;
    // A parameter byte is either all parameters or one in range; anything else leaves the range
    // empty.
    if (parameterByte == kMeterAllParameters) {
        lastParameter = g.parameters - 1;
    } else if (parameterByte < g.parameters) {
        firstParameter = lastParameter = parameterByte;
    }
    if (lastParameter < firstParameter)
        return;

    // Clip bits: bit c of each parameter's field is channel c.
    if (group == kClipGroup) {
        std::size_t at = 0;
        for (int p = firstParameter; p <= lastParameter; ++p, at += kClipBytes) {
            if (at + kClipBytes > data.size())
                return;
            // Bytes 00 00 00 05 give bits 0b101: channels 0 and 2 lit, the rest off.
            const std::uint32_t bits = std::uint32_t(data[at]) << 21 | std::uint32_t(data[at + 1]) << 14
                | std::uint32_t(data[at + 2]) << 7 | std::uint32_t(data[at + 3]);
            for (int c = 0; c < kClipChannels && c < g.channels; ++c) {
                if (CMeterObserverElement* m = m_meters[std::size_t(g.base + g.channels * p + c)])
                    m->activate((bits >> c) & 1u ? kClipOn : kClipOff);
            }
        }
        return;
    }

    int first = 0;
    int stride = 1;
    switch (channelByte) {
    case kEveryChannel:
        break;
    case kEverySecond:
        stride = 2;
        break;
    case kEveryEighth:
        stride = 8;
        break;
    default:
        first = channelByte;
        break;
    }
    std::size_t at = 0;
    // Values go channel by channel, each channel with every selected parameter. Each value moves 2
    // × stride bytes, so with step 8 one parameter is read at offsets 0, 16, 32 and so on,
    // skipping units that belong to other sections.
    for (int c = first; c < g.channels; ++c) {
        for (int p = firstParameter; p <= lastParameter; ++p) {
            // Stops where the data ends; the caller has already checked the message's total
            // length.
            if (at + 2 > data.size())
                return;
            if (CMeterObserverElement* m = m_meters[std::size_t(g.base + g.channels * p + c)])
                m->activate(&data[at]);
            at += std::size_t(2 * stride);
        }
    }
}

void TMeterObserverProxy::activateAll(std::span<const quint8> levels)
{
    // Byte offset of the current section within the level part.
    std::size_t start = 0;
    for (const AllMetersSection& s : kAllMeters) {
        for (int p = s.firstParameter; p <= s.lastParameter; ++p) {
            // Each section reads on to the end of the levels where its
            // meters interleave with the following sections'.
            decodeGroup(s.group, p, s.channelByte, levels.first(std::size_t(2 * kAllMetersLevelUnits)).subspan(start));
            start += std::size_t(2 * s.units);
        }
    }
    // The clip fields start right after the 3272 level bytes.
    decodeGroup(kClipGroup, kMeterAllParameters, kEveryChannel, levels.subspan(std::size_t(2 * kAllMetersLevelUnits)));
}
