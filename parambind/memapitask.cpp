#include "parambind/memapitask.h"

#include "parambind/imemapi.h"
#include "parambind/imemapixtnd.h"
#include "parambind/tobserverproxy.h"
#include "platform/deskutil/nsutilities.h"

#include <QMutexLocker>

MemAPITask::MemAPITask(IMemAPI* api)
    : m_api(api)
{
}

MemAPITask::~MemAPITask() = default;

void MemAPITask::alert(bool force) const
{
    m_wakeCount.fetch_add(1);
    if (force)
        m_forceWakeCount.fetch_add(1);
    // The counters are raised before the lock is taken, and the worker looks
    // at them under the lock before it waits, so no request is lost.
    QMutexLocker locker(&m_waitLock);
    if (force || m_sleeping)
        m_wake.wakeAll();
}

void MemAPITask::requestTermination()
{
    m_terminate.store(1);
    alert(true);
    alert(true);
    QMutexLocker locker(&m_waitLock);
    m_scanEnded.wakeAll();
}

bool MemAPITask::sendPending() const
{
    if (QThread::currentThread() == this)
        return false;
    // A scan counted from now on walks the elements after the count: it
    // finds every mark made before.
    const int begun = m_scans.load();
    alert(true);
    QMutexLocker locker(&m_waitLock);
    while (!scanServed(*this, begun)) {
        if (m_ended || terminationRequested() || !isRunning())
            return false;
        m_scanEnded.wait(&m_waitLock);
    }
    return true;
}

bool MemAPITask::waitForRequest()
{
    QMutexLocker locker(&m_waitLock);
    if (terminationRequested())
        return false;
    if (m_forceWakeCount.load() == 0) {
        if (m_idle) {
            // Nothing happened in the last slice: sleep until someone
            // alerts (a request that came meanwhile is taken at once).
            if (m_wakeCount.load() == 0) {
                m_sleeping = true;
                m_wake.wait(&m_waitLock);
                m_sleeping = false;
            }
        } else {
            // Changes keep coming: let them gather for one slice.
            m_wake.wait(&m_waitLock, kSliceMs);
        }
    }
    return !terminationRequested();
}

void MemAPITask::run()
{
    scanOnRequest();
    QMutexLocker locker(&m_waitLock);
    m_ended = true;
    m_scanEnded.wakeAll();
}

void MemAPITask::scanOnRequest()
{
    if (!m_api)
        return;
    const int elements = m_api->MAPI_getNumElements(nullptr);
    while (waitForRequest()) {
        if (!wakeRequest() && !forceWakeRequest()) {
            m_idle = true;
            continue;
        }
        m_idle = false;
        m_scans.fetch_add(1);
        scanCounted();
        // Requests that arrive during the scan are seen by the next one.
        m_wakeCount.fetch_sub(m_wakeCount.load());
        m_forceWakeCount.fetch_sub(m_forceWakeCount.load());
        scanBegins();
        for (int pass = 0; pass < 2 && !terminationRequested(); ++pass) {
            for (int element = 0; element < elements && !terminationRequested(); ++element)
                processSingleElement(element);
        }
        m_finishedScans.fetch_add(1);
        {
            QMutexLocker locker(&m_waitLock);
            m_scanEnded.wakeAll();
        }
        // What the port refused goes out in the next round, one slice later.
        if (m_unsentKept) {
            m_unsentKept = false;
            alert(false);
        }
    }
}

bool MemAPITask::isSleeping() const
{
    QMutexLocker locker(&m_waitLock);
    return m_sleeping;
}

bool MemAPITask::lockApi() const
{
    while (m_api->MAPI_tryLock() != kOk) {
        if (terminationRequested())
            return false;
        NS_Utilities::milisecondDelay(kLockRetryMs);
    }
    if (terminationRequested()) {
        m_api->MAPI_lock(false);
        return false;
    }
    return true;
}

void MemAPITask::takeMarked()
{
    if (!m_api)
        return;
    const int elements = m_api->MAPI_getNumElements(nullptr);
    for (int element = 0; element < elements && !terminationRequested(); ++element)
        processSingleElement(element);
}

void MemAPITask::processSingleElement(int element)
{
    if (!m_api || terminationRequested())
        return;
    const unsigned int editorFlag = m_api->MAPI_lcdFlags(nullptr);
    const unsigned int consoleFlag = m_api->MAPI_dkxFlags(nullptr);

    if (!lockApi())
        return;
    // Each set is asked on its own: a set of flags answers for its first set
    // only, and a change kept for the console is marked for the console alone.
    const bool dirty = m_api->MAPI_getElementDirty(static_cast<short>(element), editorFlag) == kOk
        || m_api->MAPI_getElementDirty(static_cast<short>(element), consoleFlag) == kOk;
    m_api->MAPI_lock(false);
    if (!dirty)
        return;

    // The shape of the element is fixed while the memory exists: no lock.
    const int parameters = m_api->MAPI_getNumParams(static_cast<short>(element), nullptr);
    const int channels = m_api->MAPI_getNumChannels(static_cast<short>(element), nullptr);
    const bool wholeChannel = m_api->MAPI_isPostAllIndexParam(static_cast<short>(element)) == kOk;
    const auto e = static_cast<short>(element);

    for (int channel = 0; channel < channels && !terminationRequested(); ++channel) {
        const auto c = static_cast<short>(channel);
        for (int parameter = 0; parameter < parameters && !terminationRequested(); ++parameter) {
            if (!lockApi())
                return;
            const auto p = static_cast<short>(parameter);
            const bool toConsole = m_api->MAPI_getIndParamDirty(e, p, c, consoleFlag, true) == kOk;
            const bool toEditor = m_api->MAPI_getIndParamDirty(e, p, c, editorFlag, true) == kOk;
            if (toConsole || toEditor)
                alertProxy(element, parameter, channel);
            const bool send = toConsole && !terminationRequested();
            ConsoleChange change {e, p, c, {p}, 0, {}};
            if (send) {
                if (wholeChannel) {
                    // The channel leaves as one message with every
                    // parameter's present value: the console marks of the
                    // others go with it.
                    change.parameter = kWholeChannel;
                    for (short other = 0; other < parameters; ++other)
                        if (other != p && m_api->MAPI_getIndParamDirty(e, other, c, consoleFlag, true) == kOk)
                            change.marked.append(other);
                }
                takeConsoleChange(change);
            }
            m_api->MAPI_lock(false);
            if (send && sendConsoleChange(change) != kOk)
                keepUnsent(change);
        }
    }
}

void MemAPITask::takeConsoleChange(ConsoleChange& change)
{
    if (change.parameter != kWholeChannel)
        m_api->MAPI_getIndParamDirectMemAPI(change.value, change.element, change.parameter, change.channel);
}

HResult MemAPITask::sendConsoleChange(const ConsoleChange& change)
{
    // The whole channel is read and sent at once.
    if (change.parameter == kWholeChannel)
        return m_api->MAPI_postCurrentParamChangeMIDImsg(change.element, kWholeChannel, change.channel);
    return m_api->MAPI_postParamChangeMIDImsg(change.element, change.parameter, change.channel, change.value);
}

void MemAPITask::keepUnsent(const ConsoleChange& change)
{
    constexpr unsigned int kFullyOnline = 3;
    if ((m_api->MAPI_online() & kFullyOnline) != kFullyOnline || change.marked.isEmpty())
        return;
    IMemAPIxtnd* xtnd = m_api->MAPI_xtndInterface(nullptr);
    if (!xtnd || !lockApi())
        return;
    const unsigned int consoleFlag = m_api->MAPI_dkxFlags(nullptr);
    for (short parameter : change.marked)
        xtnd->MAPI_markIndParamDirty(change.element, parameter, change.channel, consoleFlag);
    m_api->MAPI_lock(false);
    m_unsentKept = true;
}

bool MemAPITask::alertProxy(int element, int parameter, int channel)
{
    return refreshObservers(m_api, element, parameter, channel);
}

bool MemAPITask::refreshObservers(IMemAPI* api, int element, int parameter, int channel)
{
    if (!api)
        return false;
    if (api->MAPI_lock(true) != kOk)
        return false;
    bool activated = false;
    // MAPI_blocked answers 0 while notifications are suspended.
    if (api->MAPI_blocked() != kOk)
        activated = TObserverProxy::activateParameter(api, element, parameter, channel);
    api->MAPI_lock(false);
    return activated;
}
