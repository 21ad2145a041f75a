/*
 * Serialises request-and-reply exchanges per memory API and carries each reply from the delivering
 * thread to the waiting one. A process-wide map gives each API one shared Exchange, counted by the
 * handlers that use it. A handler holds that Exchange's timed mutex from construction until
 * finish, and the reply lock with the wait condition hands the code over. finish unlocks both
 * locks, so it has to run on the thread that built the handler.
 */
#include "parambind/tresponsehandler.h"

#include "parambind/imemapi.h"

#include <QDeadlineTimer>

#include <chrono>
#include <map>
#include <mutex>

namespace {

// The turn of one memory API's exchanges: one handler at a time.
struct Exchange {
    // Held by the handler whose exchange is in progress; timed so that a queued handler can give
    // up.
    std::timed_mutex turn;
    // Handlers holding or awaiting this turn; the entry lives while this is above 0.
    int users = 0;
};

std::mutex& exchangesLock()
{
    static std::mutex lock;
    return lock;
}

std::map<const IMemAPI*, Exchange*>& exchanges()
{
    static std::map<const IMemAPI*, Exchange*> map;
    return map;
}

Exchange* useExchange(const IMemAPI* api)
{
    std::lock_guard<std::mutex> guard(exchangesLock());
    // operator[] inserts a null entry for a new API, which is then replaced by a fresh Exchange.
    Exchange*& exchange = exchanges()[api];
    if (!exchange)
        exchange = new Exchange;
    ++exchange->users;
    return exchange;
}

void releaseExchange(const IMemAPI* api, Exchange* exchange)
{
    std::lock_guard<std::mutex> guard(exchangesLock());
    // The last user removes the entry, so a later handler of the same API starts a new one.
    if (--exchange->users == 0) {
        exchanges().erase(api);
        delete exchange;
    }
}

} // namespace

int TResponseHandler::handlerCount(const IMemAPI& api)
{
    std::lock_guard<std::mutex> guard(exchangesLock());
    const auto found = exchanges().find(&api);
    return found == exchanges().end() ? 0 : found->second->users;
}

TResponseHandler::TResponseHandler(IMemAPI& api, int queueLimitMs)
    : QObject(nullptr)
    , m_api(&api)
{
    auto* exchange = useExchange(m_api);
    m_exchange = exchange;
    // A zero or negative limit becomes a single try without waiting.
    if (!exchange->turn.try_lock_for(std::chrono::milliseconds(queueLimitMs > 0 ? queueLimitMs : 0))) {
        // Another exchange kept the slot for too long: this one gives up
        // without sending.
        m_finished = true;
        return;
    }
    m_replyLock.lock();
    m_armed = true;
    m_api->MAPI_setIncomingMidiMsgParamChangeHandle(this);
}

TResponseHandler::~TResponseHandler()
{
    finish();
    // After finish, so the turn is unlocked before the Exchange can be deleted.
    releaseExchange(m_api, static_cast<Exchange*>(m_exchange));
}

void TResponseHandler::finish()
{
    m_finished = true;
    // Not armed means the turn and the reply lock were never taken, so there is nothing to
    // release.
    if (!m_armed)
        return;
    m_armed = false;
    // The reply lock goes first: a delivering thread that is storing a reply
    // holds the API lock, which the unregistration needs.
    m_replyLock.unlock();
    m_api->MAPI_setIncomingMidiMsgParamChangeHandle(nullptr);
    static_cast<Exchange*>(m_exchange)->turn.unlock();
}

long TResponseHandler::wait(const void* message, int length, int limitMs)
{
    return wait(message, length, limitMs, {});
}

long TResponseHandler::wait(const void* message, int length, int limitMs, const std::function<void()>& left)
{
    if (!m_armed) {
        m_finished = true;
        return kNoReply;
    }
    long result = 0;
    // A length below 1 sends nothing and only waits; a null message with a length gives
    // kInvalidArg and skips the wait.
    if (length >= 1)
        result = message ? m_api->MAPI_writeMIDI(message, length) : kInvalidArg;
    if (result == 0) {
        const std::chrono::milliseconds limit(limitMs > 0 ? limitMs : 0);
        m_limitFrom = std::chrono::steady_clock::now();
        if (length >= 1 && left) {
            m_replyLock.unlock();
            left();
            m_replyLock.lock();
        }
        // The condition wait releases the reply lock while asleep. A wake without a reply, or a
        // timeout after continueWith moved m_limitFrom, loops again. For example, with a limit of
        // 500 ms, a step at 400 ms moves the deadline to 900 ms.
        while (!m_answered) {
            // A step taken meanwhile (continueWith) moved the limit on.
            if (!m_wake.wait(&m_replyLock, QDeadlineTimer(m_limitFrom + limit))
                && std::chrono::steady_clock::now() >= m_limitFrom + limit)
                break;
        }
        if (!m_answered)
            result = kNoReply;
    }
    // A reply's code other than 0 wins; without a reply the stored 1460 wins,
    // also over a failed send.
    if (m_result != 0)
        result = m_result;
    finish();
    return result;
}

bool TResponseHandler::continueWith(const std::function<std::optional<long>()>& step)
{
    {
        QMutexLocker<QMutex> locker(&m_replyLock);
        if (m_finished || m_answered)
            return false;
        // step runs under the reply lock, so it cannot race msgReceived or the waiter's check of
        // m_answered.
        const std::optional<long> end = step();
        if (!end) {
            m_limitFrom = std::chrono::steady_clock::now();
            return true;
        }
        m_result = *end;
        m_answered = true;
    }
    // Woken after the lock is released, so the waiter can take the lock at once.
    m_wake.wakeAll();
    return true;
}

void TResponseHandler::match(const unsigned char*, int) {}

void TResponseHandler::match(short, short, short) {}

void TResponseHandler::msgReceived(long code)
{
    msgReceived(code, {});
}

void TResponseHandler::msgReceived(long code, const std::function<void()>& keep)
{
    {
        QMutexLocker<QMutex> locker(&m_replyLock);
        // finish sets m_finished, so a reply that arrives after the wait has returned is dropped.
        if (m_finished)
            return;
        if (keep)
            keep();
        m_result = code;
        m_answered = true;
    }
    m_wake.wakeAll();
}
