// The console link's byte path: every message leaves through the port's gate
// (writePaced: pacing, then the check against the console the link reaches
// now), every console message enters through MAPI_readMIDI (frame check,
// dispatch, parameter changes stored without echo, sign of life).

#include "mixcore/link/corvoimemapi.h"

#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/link/paramrules.h"
#include "mixcore/link/tmeterobserverproxy.h"
#include "mixcore/memory/element.h"
#include "parambind/memapitask.h"
#include "parambind/observerkey.h"
#include "parambind/tobserverproxy.h"
#include "parambind/tresponsehandler.h"
#include "platform/deskutil/nsutilities.h"

#include <QRecursiveMutex>
#include <QThread>

#include <chrono>
#include <span>
#include <vector>

using namespace NS_SyncUtil;

namespace {

// Quicker sends than this count towards a pause.
constexpr qint64 kQuickSendMs = 30;
// After this many quick sends in a row the sender pauses once.
constexpr int kQuickSendsBeforePause = 48;
constexpr unsigned long kPauseMs = 30;

// The memory's shape, as the reader of a console message needs it.
class ApiCounts : public IElementCounts {
public:
    explicit ApiCounts(const CorvoIMemAPI& api) : m_api(api) {}
    int numElements() const override { return m_api.MAPI_getNumElements(nullptr); }
    int numParams(int element) const override
    {
        return inShort(element) ? m_api.MAPI_getNumParams(static_cast<short>(element), nullptr) : 0;
    }
    int numChannels(int element) const override
    {
        return inShort(element) ? m_api.MAPI_getNumChannels(static_cast<short>(element), nullptr) : 0;
    }

private:
    static bool inShort(int v) { return v >= 0 && v <= 0x7FFF; }
    const CorvoIMemAPI& m_api;
};

// An encoder's answer as the memory API gives it: nothing to send is
// success; a refusal is a failure.
HResult sendEncoded(const CorvoIMemAPI& api, std::int32_t encoded, const QByteArray& bytes)
{
    if (encoded == kLinkNothingToSend)
        return kOk;
    if (encoded != kLinkOk)
        return kFailure;
    return api.MAPI_writeMIDI(bytes.constData(), static_cast<int>(bytes.size()));
}

} // namespace

// ---------------------------------------------------------------------------
// Out

HResult CorvoIMemAPI::MAPI_writeMIDI(const void* bytes, int length) const
{
    return writePaced(bytes, length, nullptr, true, nullptr);
}

HResult CorvoIMemAPI::writeMIDIUnlessPaused(const void* bytes, int length, bool& paused, const TConsoleSend& as) const
{
    paused = false;
    return writePaced(bytes, length, &as, false, &paused);
}

TConsoleSend CorvoIMemAPI::requestNow() const
{
    return TConsoleSend::of(TConsoleSend::Kind::Request, m_functionLink ? m_functionLink->generation() : 0);
}

TConsoleSend CorvoIMemAPI::sendNow() const
{
    const TConsoleSendScope* scope = TConsoleSendScope::current(*this);
    return scope ? scope->what() : requestNow();
}

void CorvoIMemAPI::setIdentity(const LinkIdentity& now)
{
    m_identities.push_back(now);
    m_identity.store(&m_identities.back(), std::memory_order_release);
}

bool CorvoIMemAPI::reaches(unsigned generation) const
{
    const LinkIdentity* reached = nullptr;
    return reaches(generation, reached);
}

bool CorvoIMemAPI::reaches(unsigned generation, const LinkIdentity*& reached) const
{
    if ((MAPI_online() & 3u) != 3u || (m_functionLink && m_functionLink->generation() != generation))
        return false;
    reached = &identity();
    TMIDIProxyInOut* proxy = reached->proxy;
    return proxy && proxy == MAPI_ioProxy(0) && deviceNumber() == reached->device
           && proxy->MP_port(0) == reached->input && proxy->MP_port(1) == reached->output;
}

bool CorvoIMemAPI::onConsolePorts() const
{
    if (!m_consoleHeard.load(std::memory_order_acquire))
        return true;
    const LinkIdentity& heard = identity();
    TMIDIProxyInOut* proxy = MAPI_ioProxy(0);
    return proxy && proxy == heard.proxy && proxy->MP_port(0) == heard.input && proxy->MP_port(1) == heard.output;
}

bool CorvoIMemAPI::consoleIs(unsigned association) const
{
    return association == m_associations.load() && onConsolePorts();
}

HResult CorvoIMemAPI::writePaced(const void* bytes, int length, const TConsoleSend* as, bool mayPause,
                                 bool* paused) const
{
    if (!bytes || length < 1)
        return kFailure;
    TConsoleSendScope* scope = as ? nullptr : TConsoleSendScope::current(*this);
    const TConsoleSend made = as || scope ? TConsoleSend() : requestNow();
    const TConsoleSend& what = as ? *as : scope ? scope->what() : made;

    HResult result = kFailure;
    {
        // Senders on several threads share the pacing state, and their
        // messages leave one after the other. A message of a console or a
        // session the link has left is refused here, also one that waited
        // for the lock or paused: whoever ends a generation passes this
        // lock afterwards (endConsoleWaits), so once that is done nothing
        // of the generation before leaves.
        std::lock_guard<std::mutex> guard(m_sendLock);
        if (reaches(what.generation)) {
            const auto now = [this] {
                if (m_pacing.now)
                    return m_pacing.now();
                return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count());
            };
            bool pause = false;
            if (m_lastSendMs < 0) {
                m_quickSends = 0;
            } else if (now() - m_lastSendMs < kQuickSendMs) {
                // A slower send leaves the count as it is: the pause comes
                // with the 49th quick send since the last pause.
                if (m_quickSends + 1 <= kQuickSendsBeforePause) {
                    ++m_quickSends;
                } else if (!mayPause) {
                    *paused = true;
                    return kOk;
                } else {
                    m_quickSends = 0;
                    pause = true;
                }
            }
            if (pause) {
                if (m_pacing.pause)
                    m_pacing.pause(kPauseMs);
                else
                    NS_Utilities::milisecondDelay(kPauseMs);
            }
            // Asked again after the pause. A proxy that can switch its ports
            // refuses the send itself when it has switched meanwhile.
            const LinkIdentity* reached = nullptr;
            if (reaches(what.generation, reached)) {
                m_lastSendMs = now();
                auto* through = dynamic_cast<IMIDIPortSend*>(reached->proxy);
                const bool sent = through ? through->MP_sendThrough(reached->input, reached->output, length, bytes)
                                          : reached->proxy->MP_send(length, bytes);
                result = sent ? kOk : kFailure;
                // What the user did for the console counts as delivered once
                // the console has answered after it.
                if (sent
                    && (what.kind == TConsoleSend::Kind::Function
                        || (what.kind == TConsoleSend::Kind::Change && isMixElement(what.element))))
                    m_unconfirmed.store(std::uint64_t(what.generation) + 1);
            }
        }
    }
    if (result != kOk) {
        if (scope)
            scope->setRefused();
        const_cast<CorvoIMemAPI*>(this)->notDelivered(what);
    }
    return result;
}

void CorvoIMemAPI::setSendPacing(SendPacing pacing)
{
    std::lock_guard<std::mutex> guard(m_sendLock);
    m_pacing = std::move(pacing);
    m_lastSendMs = -1;
    m_quickSends = 0;
}

HResult CorvoIMemAPI::MAPI_postParamChangeMIDImsg(short element, short parameter, short channel, int value) const
{
    QByteArray bytes;
    const std::int32_t encoded = encodeParamChange(bytes, deviceNumber(), element, parameter, channel, value);
    return sendEncoded(*this, encoded, bytes);
}

HResult CorvoIMemAPI::postParamRequestMIDImsg(short element, short parameter, short channel) const
{
    QByteArray bytes;
    const std::int32_t encoded = encodeParamRequest(bytes, deviceNumber(), element, parameter, channel);
    return sendEncoded(*this, encoded, bytes);
}

HResult CorvoIMemAPI::MAPI_isPostAllIndexParam(short element) const
{
    return element == paramrules::kEffect ? kOk : kFailure;
}

std::int32_t CorvoIMemAPI::encodeCurrentChange(QByteArray& bytes, short element, short parameter, short channel) const
{
    std::uint8_t type = 0;
    int base = 0;
    if (!paramMessageType(element, type, base))
        return kLinkNothingToSend; // no message group
    if (element < 1 || parameter < 0 || channel < 0)
        return kLinkRefused;

    std::vector<std::int32_t> values;
    if (!lockForWorker())
        return kLinkRefused;
    const int count = parameter == kAllParametersField ? MAPI_getNumParams(element, nullptr) : 1;
    values.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        int value = 0;
        const short p = parameter == kAllParametersField ? static_cast<short>(i) : parameter;
        MAPI_getIndParamDirectMemAPI(value, element, p, channel);
        values.push_back(value);
    }
    apiLock()->unlock();

    if (parameter != kAllParametersField)
        return encodeParamChange(bytes, deviceNumber(), element, parameter, channel, values.front());
    return values.empty() ? kLinkRefused : encodeParamChangeAllParams(bytes, deviceNumber(), element, channel, values);
}

HResult CorvoIMemAPI::MAPI_postCurrentParamChangeMIDImsg(short element, short parameter, short channel) const
{
    // The values are read under the lock and leave without it.
    QByteArray bytes;
    const std::int32_t encoded = encodeCurrentChange(bytes, element, parameter, channel);
    return sendEncoded(*this, encoded, bytes);
}

void CorvoIMemAPI::takeChangeForConsole(short element, short parameter, short channel, const QList<short>& marked,
                                        QByteArray& message, unsigned& generation) const
{
    message.clear();
    generation = m_functionLink ? m_functionLink->generation() : 0;
    QByteArray bytes;
    if (encodeCurrentChange(bytes, element, parameter, channel) != kLinkOk)
        return;
    if (!m_functionLink || m_functionLink->takeTurn(bytes, element, channel, marked, generation))
        message = std::move(bytes);
}

HResult CorvoIMemAPI::writeTakenChange(const QByteArray& message, const TConsoleSend& as) const
{
    const HResult result = writePaced(message.constData(), static_cast<int>(message.size()), &as, true, nullptr);
    if (m_functionLink)
        m_functionLink->turnDone();
    return result;
}

bool CorvoIMemAPI::lockWhileCurrent(unsigned generation) const
{
    QRecursiveMutex* lock = apiLock();
    if (!lock || !m_functionLink)
        return false;
    // The worker's thread is its task object.
    const auto* worker = qobject_cast<const MemAPITask*>(QThread::currentThread());
    while (!lock->tryLock()) {
        if ((worker && worker->terminationRequested()) || m_functionLink->generation() != generation)
            return false;
        QThread::msleep(MemAPITask::kLockRetryMs);
    }
    return true;
}

void CorvoIMemAPI::notDelivered(const TConsoleSend& what)
{
    using Kind = TConsoleSend::Kind;
    TFunctionLink* link = m_functionLink;
    if (what.kind == Kind::Request || what.kind == Kind::Transfer || !link || link->sessionEndedSince(what.generation))
        return;
    // The proxy is asked before the lock is taken; under it, whether the
    // generation still holds (a switch of ports meanwhile is refused at the
    // gate again and comes back here).
    if (what.kind == Kind::Change && !what.marked.isEmpty() && reaches(what.generation)
        && MAPI_closingDown(false) != kOk && lockWhileCurrent(what.generation)) {
        // Sent again in the next round.
        const bool again = (MAPI_online() & 3u) == 3u && link->generation() == what.generation;
        if (again) {
            for (const short parameter : what.marked)
                MAPI_markIndParamDirty(what.element, parameter, what.channel, MAPI_dkxFlags(nullptr));
            if (m_task)
                m_task->alert(false);
        }
        apiLock()->unlock();
        if (again)
            return;
    }
    // A session replaced while this waited for the lock.
    if (link->sessionEndedSince(what.generation))
        return;
    if (what.kind == Kind::Function || isMixElement(what.element))
        noteUnsentChanges(what.generation);
}

// ---------------------------------------------------------------------------
// The reply-handler slot

HResult CorvoIMemAPI::MAPI_setIncomingMidiMsgParamChangeHandle(TResponseHandler* handler) const
{
    Locker locker(*this);
    const_cast<CorvoIMemAPI*>(this)->m_incomingHandler = handler;
    return kOk;
}

// ---------------------------------------------------------------------------
// In

HResult CorvoIMemAPI::MAPI_readMIDI(const void* bytes, int length, bool beginsAfterF0, bool ignore)
{
    if (ignore || !bytes || length < 1)
        return kOk;
    // Header, device number, every byte and the closing F7 are checked
    // before anything is read; anything else is not from our console.
    TMessageView view;
    const std::span<const std::uint8_t> message(static_cast<const std::uint8_t*>(bytes),
                                                static_cast<std::size_t>(length));
    const unsigned association = m_associations.load();
    // Asked of the proxy without the API lock.
    const bool onPorts = onConsolePorts();
    if (parseMessage(message, beginsAfterF0, deviceNumber(), view) != kLinkOk)
        return kOk;

    Locker locker(*this);
    // Read for the console the link reached before it went to another one,
    // or come through other ports than those it answered on.
    if (association != m_associations.load() || !onPorts)
        return kOk;
    // The empty message is a sign of life, also while the link is disabled.
    if (isSignOfLife(view)) {
        incomingMidiData();
        return kOk;
    }
    if ((MAPI_online() & 1u) == 0)
        return kOk;

    switch (view.msgClass) {
    case kClassSend:
        dispatchSendClass(view);
        incomingMidiData();
        break;
    case kClassBulkBlock:
        // The registered reply handler gets the whole block, from the maker
        // byte to the closing F7 (the bulk transfer reads its fields).
        if (m_incomingHandler)
            m_incomingHandler->match(view.body.data() - 3, static_cast<int>(view.body.size()) + 4);
        if (view.body.size() > 2 && view.body[2] == kModelByte)
            incomingMidiData();
        break;
    default:
        // Requests are the editor's kinds of message, not the console's.
        break;
    }
    return kOk;
}

void CorvoIMemAPI::dispatchSendClass(const TMessageView& view)
{
    switch (view.type) {
    case kTypeFunction:
        // Offered to the registered reply handler, then applied.
        handleFunctionMessage(view);
        break;
    case kTypeMeter: {
        // Only a message whose level data has the length its selector asks
        // for reaches the meter observer (registered while meters are in use).
        TMeterData meters;
        if (decodeMeterData(view, meters) == kLinkOk) {
            if (auto* observer = qobject_cast<TMeterObserverProxy*>(MAPI_findObserver(kMeterObserverKey, nullptr)))
                observer->activateData(view.body);
        }
        break;
    }
    case kTypeTimeCode: {
        TTimeCode timeCode;
        if (decodeTimeCode(view, timeCode) == kLinkOk)
            TObserverProxy::activateKey(this, kTimeCodeObserverKey, view.body.data());
        break;
    }
    case kTypeWarning:
        processWarningMsg(view);
        break;
    case kTypeSoftwareVersion:
        processSoftwareVersionMsg(view);
        break;
    default:
        // The type bytes of the parameter-message groups.
        if (int base = 0; paramTypeBase(view.type, base))
            processParamChngMsg(view);
        break;
    }
}

int CorvoIMemAPI::processParamChngMsg(const TMessageView& view)
{
    TParamChange change;
    if (decodeParamChange(view, ApiCounts(*this), TSender::Console, change) != kLinkOk || change.allParameters)
        return 0;
    CElement* element = paramElement(change.element);
    if (!element)
        return 0;

    const auto e = static_cast<short>(change.element);
    const auto p = static_cast<short>(change.parameter);
    // The console's key-select preview is never stored; the reply handler
    // still learns of it (below). Nor is a change that may be older than a
    // recall the console has taken: it is read back once that is known. Nor
    // the value of a channel that is older than the editor's own.
    if (!(change.element == paramrules::kBackupKeySelect && change.parameter == paramrules::kKeySelectPreview)) {
        const bool held = heldBackByRecall(change);
        const unsigned int flags = MAPI_dirtyAllFlags(nullptr) & ~MAPI_dkxFlags(nullptr);
        // Related changes run only for the console's VSC switch; the
        // console has made the others itself.
        const bool groupPair = element->GetGroupPairEnable();
        element->SetGroupPairEnable(change.element == paramrules::kSetupVSCOn && change.parameter == paramrules::kVSCOn);
        // An all-channel change carries channels 0 to count - 1 in order.
        for (std::size_t i = 0; i < change.values.size(); ++i) {
            const auto c = static_cast<short>(change.allChannels ? static_cast<int>(i) : change.channel);
            // Asked also of a change held back: an answer held back ends
            // its wait, and is asked for again.
            if (!olderThanEditor(*element, e, p, c, !change.allChannels) && !held)
                MAPI_setIndParamAndDirty(e, p, static_cast<short>(-(c + 1)), change.values[i], flags);
        }
        element->SetGroupPairEnable(groupPair);
    }
    // A reply wait for this address ends (for an all-channel message the
    // channel is 126 or 16509).
    offerToResponseHandler(e, p, static_cast<short>(change.channelField - 1));
    return 1;
}

bool CorvoIMemAPI::heldBackByRecall(const TParamChange& change)
{
    if (!m_functionLink)
        return false;
    // An all-channel change carries channels 0 to count - 1 in order.
    const int first = change.allChannels ? 0 : change.channel;
    const int count = change.allChannels ? static_cast<int>(change.values.size()) : 1;
    return m_functionLink->recallOrder().holdBack(static_cast<short>(change.element),
                                                  static_cast<short>(change.parameter), first, count);
}

bool CorvoIMemAPI::olderThanEditor(CElement& element, short e, short p, short c, bool oneChannel)
{
    if (!m_functionLink || !m_functionLink->readBackAnswers().awaiting())
        return false;
    const bool marked = element.GetIndParamDirty(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(p),
                                                 MAPI_dkxFlags(nullptr), false);
    return m_functionLink->readBackAnswers().olderThanEditor({e, p, c}, oneChannel, marked);
}

int CorvoIMemAPI::processSoftwareVersionMsg(const TMessageView& view)
{
    TSoftwareVersion version;
    if (decodeVersion(view, version) != kLinkOk)
        return 0;
    return storeSoftwareVersion(version.unit, QString::fromLatin1(version.text)) ? 1 : 0;
}

void CorvoIMemAPI::incomingMidiData()
{
    // The first message since the association: the console answers on the
    // proxy's ports of now, which the host may have set after it associated.
    if (!m_consoleHeard.load(std::memory_order_acquire)) {
        const LinkIdentity now = linkIdentity();
        std::lock_guard<std::mutex> guard(m_identityLock);
        if (!m_consoleHeard.load()) {
            if (!(now == identity()))
                setIdentity(now);
            m_consoleHeard.store(true, std::memory_order_release);
        }
    }
    // What left before this message has reached the console.
    if (m_unconfirmed.load(std::memory_order_relaxed) != 0)
        m_unconfirmed.store(0);
    // The console answers: bit 1 of the online word is set, unless the
    // console reports a cascade synchronisation or a file access in progress
    // (then its answers cannot be trusted and bit 1 is cleared). Then the
    // companion's not-responding watch is restarted.
    consoleAnswered();
    companionIncomingMidiData();
}
