// Parameter writes of the memory API, the wake-up of the background worker
// and the refresh of observers.

#include "mixcore/link/corvoimemapi.h"

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixcore/effects/effectdisp.h"
#include "mixcore/effects/fxformat.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/linkworker.h"
#include "mixcore/link/paramrules.h"
#include "mixcore/memory/element.h"
#include "parambind/memapitask.h"

#include <QRecursiveMutex>
#include <QThread>
#include <QtGlobal>

using namespace paramrules;

namespace {

// An editor's value of an effect parameter that the unit's type does not show.
constexpr HResult kNoEffectPosition = -108;

bool isEffectParameter(int element, int parameter)
{
    return element == kEffect && parameter > kEffectType && parameter <= kEffectParam32;
}

// Parameters that the editor writes only to notify (the effect recorder's
// play and record keys): nothing is stored or marked.
bool isNotifyOnly(int element, int parameter)
{
    return element == kBackupEffect && (parameter == kEffectPlayFlag || parameter == kEffectRecFlag);
}

// How many of channels a and b of a pair element have their pair switch on.
int pairSwitchesOn(const CElement& pair, int a, int b)
{
    int on = 0;
    for (int channel : {a, b})
        on += pair.GetIndParamCore(static_cast<std::uint32_t>(channel), kPair, kPreviewStateAuto) != 0 ? 1 : 0;
    return on;
}

} // namespace

// ---------------------------------------------------------------------------
// The worker

MemAPITask* CorvoIMemAPI::MAPI_memApiTaskObject(long* result) const
{
    Locker locker(*this);
    if (!m_task && apiLock() && m_memory) {
        auto* self = const_cast<CorvoIMemAPI*>(this);
        std::lock_guard<std::mutex> guard(m_workerUse);
        self->m_task = new TLinkWorker(*self);
        self->m_task->start();
    }
    setResult(result, m_task ? kOk : kFailure);
    return m_task;
}

void CorvoIMemAPI::stopWorker()
{
    if (!m_task)
        return;
    m_task->requestTermination();
    // Every loop of the worker and every lock attempt looks at the request,
    // so it ends within one parameter's work. It is never killed: that could
    // leave the API lock held.
    if (!m_task->wait(10000)) {
        qWarning("The memory API's worker did not end within 10 s; still waiting.");
        m_task->wait();
    }
    // A wait in sendPending has seen the end and lets go.
    std::lock_guard<std::mutex> guard(m_workerUse);
    delete m_task;
    m_task = nullptr;
}

void CorvoIMemAPI::sendPendingChanges()
{
    std::lock_guard<std::mutex> guard(m_workerUse);
    if (m_task)
        m_task->sendPending();
}

bool CorvoIMemAPI::lockForWorker() const
{
    QRecursiveMutex* lock = apiLock();
    if (!lock)
        return false;
    const bool onWorker = m_task && QThread::currentThread() == m_task;
    while (!lock->tryLock()) {
        if (onWorker && m_task->terminationRequested())
            return false;
        QThread::msleep(MemAPITask::kLockRetryMs);
    }
    return true;
}

void CorvoIMemAPI::refreshParameter(int element, int parameter, int channel) const
{
    MemAPITask::refreshObservers(const_cast<CorvoIMemAPI*>(this), element, parameter, channel);
}

void CorvoIMemAPI::notifyTaskObject(short element, bool direct)
{
    Locker locker(*this);
    if (MAPI_closingDown(false) == kOk)
        return;
    if (m_task) {
        m_task->alert(false);
        return;
    }
    if (direct) {
        notifyTaskObject_bridge(MAPI_qself(), element);
        if (m_task)
            m_task->alert(false);
        return;
    }
    CMarshallDispatcher::post(new TMarshallEvent(MAPI_qself(), &CorvoIMemAPI::notifyTaskObject_bridge, element));
}

void CorvoIMemAPI::notifyTaskObject_bridge(QObject* target, int)
{
    auto* companion = qobject_cast<CorvoIMemAPIQObject*>(target);
    CorvoIMemAPI* api = companion ? companion->api() : nullptr;
    if (!api)
        return;
    if (MemAPITask* task = api->MAPI_memApiTaskObject(nullptr))
        task->alert(false);
}

void CorvoIMemAPI::trigerMemAPITask(short element, short parameter, short channel)
{
    if (MAPI_closingDown(false) == kOk)
        return;
    // One hold of the API lock for the whole notification: the steps below
    // take it again only as nested holds, which cost no atomic operation.
    Locker locker(*this);
    // The worker is made at once in the writing thread: a creation posted to
    // the GUI thread would leave this first change unsent until that thread
    // runs its events. The observers are refreshed first and the worker is
    // woken last, so that it finds the API lock free once the writer ends.
    if (MAPI_memApiTaskObject(nullptr))
        refreshParameter(element, parameter, channel);
    notifyTaskObject(element, true);
}

void CorvoIMemAPI::triggerMemAPITask_bridge(QObject* target, int element, int parameter, int channel)
{
    auto* companion = qobject_cast<CorvoIMemAPIQObject*>(target);
    if (CorvoIMemAPI* api = companion ? companion->api() : nullptr)
        api->trigerMemAPITask(static_cast<short>(element), static_cast<short>(parameter),
                              static_cast<short>(channel));
}

// ---------------------------------------------------------------------------
// Writes

HResult CorvoIMemAPI::MAPI_setIndParam(short element, short parameter, short channel, int value, unsigned int dirty,
                                       EPostAction post)
{
    if (!validAddress(element, parameter, channel))
        return kFailure;
    // Only the addressed parameter goes to the console, and only when asked.
    dirty &= ~MAPI_dkxFlags(nullptr);
    if (flushesUndo(element, parameter))
        MAPI_flushUndoBuffers();

    HResult result = kOk;
    {
        // The store and the notification run in one hold of the API lock.
        // The worker is woken last of all, so it finds the lock free as soon
        // as this write gives it back.
        Locker locker(*this);
        CElement* e = paramElement(element);
        if (!e)
            return kFailure;
        const auto c = static_cast<std::uint32_t>(channel);
        const auto p = static_cast<std::uint32_t>(parameter);

        // A trigger (a flat or reset key) acts every time it is pressed, also
        // when its stored value does not change.
        const bool trigger = isTriggerParameter(element, parameter);
        if (!trigger
            && MAPI_getIndParam(element, parameter, channel, isComparedWithOriginal(element), nullptr) == value)
            return kOk;

        if (element != kBackupKeySelect && element != kConsoleInfo)
            markSessionModified();

        const bool viaEffect = element == kEffect
            && setFxParam(element, parameter, channel, value, dirty | MAPI_dkxFlags(nullptr));
        if (!isNotifyOnly(element, parameter)) {
            if (!viaEffect)
                result = e->SetIndParamAndDirty(c, p, value, dirty, kPreviewStateAuto);
            if (trigger && result == MemResult::kSameParam)
                result = kOk;
            if (post == ePostToConsole)
                e->SetIndParamDirty(c, p, dirty | MAPI_dkxFlags(nullptr));
        }

        if (MAPI_ignoreIntermediateChanges() != kOk) {
            if (MAPI_suspended() == kOk) {
                CMarshallDispatcher::post(new TMarshallEvent(
                    MAPI_qself(), &CorvoIMemAPI::triggerMemAPITask_bridge, element, parameter, channel));
            } else {
                trigerMemAPITask(element, parameter, channel);
            }
        }
    }
    return result;
}

HResult CorvoIMemAPI::MAPI_setIndParamAndDirty(short element, short parameter, short channel, int value,
                                               unsigned int dirty)
{
    // A negative channel marks a value from the console.
    const bool fromConsole = channel < 0;
    if (fromConsole)
        channel = static_cast<short>(~channel);
    if (!validAddress(element, parameter, channel))
        return kFailure;
    if (flushesUndo(element, parameter))
        MAPI_flushUndoBuffers();

    Locker locker(*this);
    CElement* e = paramElement(element);
    if (!e)
        return kFailure;
    const bool marks = element != kBackupKeySelect && element != kCodec;

    // An editor's value of an effect parameter is stored through the display
    // position of the unit's effect type; a console value is stored as it comes.
    const bool viaEffect = !fromConsole && isEffectParameter(element, parameter);
    HResult result = kOk;
    int position = 0;
    bool hasSecond = false;
    if (viaEffect) {
        CEffectDisp* display = effects();
        if (!display || !fxPosition(element, parameter, channel, position, hasSecond))
            return kNoEffectPosition;
        if (marks)
            markSessionModified();
        if (display->SetParam(channel, position, value, dirty) == FxResult::kSuccess)
            display->SetParamDirty(channel, position, dirty);
    } else {
        result = e->SetIndParamAndDirty(static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(parameter),
                                        value, dirty, kPreviewStateAuto);
        if (result != kOk && result != MemResult::kSameParam)
            return result;
        // Only a value that changed changes the session: the console's
        // answers to the editor's requests, and its changes that bring the
        // value the memory holds already, leave it as it was.
        if (marks && result == kOk)
            markSessionModified();
    }

    MAPI_memApiTaskObject(nullptr);
    const bool relatedRan = e->GetGroupPairEnable();
    if (!relatedRan) {
        // The library edit indicator is refreshed at once.
        const unsigned int editor = MAPI_lcdFlags(nullptr);
        if (MAPI_getIndParamDirty(kBackupLibrary, kLibEditFlag, 0, editor, false) == kOk) {
            MAPI_getIndParamDirty(kBackupLibrary, kLibEditFlag, 0, editor, true);
            refreshParameter(kBackupLibrary, kLibEditFlag, 0);
        }
    }
    if (isEffectParameter(element, parameter)
        && fxPosition(element, parameter, channel, position, hasSecond)) {
        // The observers of the value the position shows, and of its second half.
        FX_MEMAPI_ADR shown{};
        const int type = MAPI_getIndParam(kEffect, kEffectType, channel, false, nullptr) & 0xFF;
        fx_cnvDispToAdrOfs(static_cast<unsigned char>(type), static_cast<unsigned char>(position), &shown);
        refreshParameter(kEffect, shown.parameter, channel);
        if (hasSecond)
            refreshParameter(kEffect, shown.parameter + 1, channel);
    } else {
        refreshParameter(element, parameter, channel);
    }
    if (relatedRan) {
        // Related changes ran: the worker finds and sends them.
        notifyTaskObject(element, true);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Pairs

HResult CorvoIMemAPI::MAPI_pairCopy(short element, int a, int b, bool reset)
{
    HResult result = kFailure;
    {
        Locker locker(*this);
        CElement* e = paramElement(element);
        if (!e || a < 0 || b < 0)
            return kFailure;
        // A pair made is an edit of the session, as a value written is.
        // Copying the settings of a pair that stands already changes
        // nothing; a reset sets them back whatever they were.
        const bool made = reset || pairSwitchesOn(*e, a, b) < 2;
        result = e->PairCopy(static_cast<std::uint32_t>(element), static_cast<std::uint32_t>(a),
                             static_cast<std::uint32_t>(b), reset, MAPI_dirtyAllFlags(nullptr));
        if (result == kOk && a != b && made)
            markSessionModified();
        if (m_task)
            m_task->alert(true);
    }
    return result;
}

HResult CorvoIMemAPI::MAPI_pairBreak(short element, int a, int b)
{
    HResult result = kFailure;
    {
        Locker locker(*this);
        CElement* e = paramElement(element);
        if (!e || a < 0 || b < 0)
            return kFailure;
        // Breaking channels that are not paired changes nothing.
        const bool stood = pairSwitchesOn(*e, a, b) > 0;
        result = e->PairBreak(static_cast<std::uint32_t>(element), static_cast<std::uint32_t>(a),
                              static_cast<std::uint32_t>(b), MAPI_dirtyAllFlags(nullptr));
        if (result == kOk && a != b && stood)
            markSessionModified();
        if (MemAPITask* task = MAPI_memApiTaskObject(nullptr))
            task->alert(true);
    }
    return result;
}
