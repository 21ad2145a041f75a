#include "mixcore/link/functionlink.h"

#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/elementcallback.h"
#include "mixcore/link/functionlibrary.h"
#include "mixcore/link/functiontables.h"
#include "mixcore/link/recallentrynames.h"
#include "mixcore/link/warningstatus.h"
#include "parambind/memapitask.h"
#include "parambind/tresponsehandler.h"

#include <QBitArray>
#include <QThread>

#include <chrono>

using ConsoleFunctions::TFunctionRequest;

namespace {

// A reply wait ended by stop() or by a cancelled total recall.
constexpr std::int32_t kAborted = static_cast<std::int32_t>(0x80000007u);

} // namespace

TFunctionLink::TFunctionLink(CorvoIMemAPI& api)
    : m_api(api)
{
    m_readBackAnswers.setLimit(std::chrono::milliseconds(kReplyLimitMs));
}

TFunctionLink::~TFunctionLink()
{
    stop();
}

int TFunctionLink::replyLimitMs() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_replyLimitMs;
}

void TFunctionLink::setReplyLimitMs(int milliseconds)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (milliseconds >= 1) {
        m_replyLimitMs = milliseconds;
        m_readBackAnswers.setLimit(std::chrono::milliseconds(milliseconds));
    }
}

std::int32_t TFunctionLink::post(TFunctionRequest request)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stopped || request.bytes.isEmpty())
            return static_cast<std::int32_t>(0x80000008u);
    }
    // The console stores what its current memory holds: what was marked for
    // it before the store goes first.
    if (request.reply == TFunctionRequest::Reply::Store) {
        setTakingAhead(true);
        m_api.takeMarkedChanges();
        setTakingAhead(false);
    }
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_stopped)
        return static_cast<std::int32_t>(0x80000008u);
    // A recall's request belongs to the generation its order was opened in.
    if (request.reply != TFunctionRequest::Reply::RecallOrder)
        request.generation = generation();
    if (request.reply == TFunctionRequest::Reply::None && m_queue.empty() && !m_turnTaken && !m_awaitingReply) {
        // Nothing before it: it leaves at once. What is posted meanwhile
        // (also from inside the send) queues behind it.
        m_turnTaken = true;
        lock.unlock();
        std::int32_t result = 0;
        {
            // What the port's gate refuses goes to the memory API's decision.
            TConsoleSendScope as(m_api, sendOf(request));
            result = m_api.MAPI_writeMIDI(request.bytes.constData(), static_cast<int>(request.bytes.size()));
        }
        lock.lock();
        m_turnTaken = false;
        lock.unlock();
        m_changed.notify_all();
        return result;
    }
    m_queue.push_back({std::move(request), false, 0, 0, {}});
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    lock.unlock();
    m_changed.notify_all();
    return 0;
}

bool TFunctionLink::takeTurn(const QByteArray& message, short element, short channel, const QList<short>& marked,
                             unsigned changeGeneration)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Once stopped nothing is ordered any more.
    if (m_stopped || (!m_takingAhead && m_queue.empty() && !m_turnTaken)) {
        m_turnTaken = !m_stopped;
        return true;
    }
    TFunctionRequest request;
    request.bytes = message;
    request.generation = changeGeneration;
    m_queue.push_back({std::move(request), true, element, channel, marked});
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    lock.unlock();
    m_changed.notify_all();
    return false;
}

void TFunctionLink::setTakingAhead(bool on)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_takingAhead = on;
}

void TFunctionLink::turnDone()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_turnTaken = false;
    // Only what waits for the turn is woken: a change that left at once
    // leaves the sender asleep.
    if (m_queue.empty() && m_idleWaiters == 0)
        return;
    writeChangesAtHead(lock);
    lock.unlock();
    m_changed.notify_all();
}

void TFunctionLink::writeWaitingChanges()
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_queue.empty())
        return;
    writeChangesAtHead(lock);
    lock.unlock();
    m_changed.notify_all();
}

void TFunctionLink::writeChange(const Outgoing& change)
{
    // The port's gate refuses one taken for a console or a session the link
    // has left since, and hands it to the memory API's decision.
    TConsoleSendScope as(m_api, sendOf(change));
    m_api.MAPI_writeMIDI(change.request.bytes.constData(), static_cast<int>(change.request.bytes.size()));
}

TConsoleSend TFunctionLink::sendOf(const ConsoleFunctions::TFunctionRequest& request)
{
    return TConsoleSend::of(TConsoleSend::Kind::Function, request.generation);
}

TConsoleSend TFunctionLink::sendOf(const Outgoing& item)
{
    if (!item.change)
        return sendOf(item.request);
    return TConsoleSend::change(item.request.generation, item.element, item.channel, item.marked);
}

void TFunctionLink::writeChangesAtHead(std::unique_lock<std::mutex>& lock)
{
    while (!m_stopped && !m_turnTaken && !m_queue.empty() && m_queue.front().change) {
        const Outgoing change = std::move(m_queue.front());
        m_queue.pop_front();
        m_turnTaken = true;
        lock.unlock();
        writeChange(change);
        lock.lock();
        m_turnTaken = false;
    }
}

void TFunctionLink::messageLeft()
{
    std::unique_lock<std::mutex> lock(m_lock);
    // The turn goes on: a function message behind waits for the reply, the
    // parameter changes before the next one leave now.
    m_turnTaken = false;
    m_awaitingReply = true;
    writeChangesAtHead(lock);
    lock.unlock();
    m_changed.notify_all();
}

void TFunctionLink::run()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_senderThread = QThread::currentThread();
    for (;;) {
        // One message at a time, also with a direct send.
        m_changed.wait(lock, [&] { return m_stopped || (!m_queue.empty() && !m_turnTaken); });
        if (m_stopped)
            return;
        const Outgoing item = std::move(m_queue.front());
        m_queue.pop_front();
        m_turnTaken = true;
        m_senderBusy = true;
        m_replyWait = !item.change && item.request.reply != TFunctionRequest::Reply::None;
        lock.unlock();
        if (item.change) {
            writeChange(item);
        } else {
            // Every function handed over here is something the user did for
            // the console; the read-only maximum request behind a recall
            // stands for that recall (its answer tells that the console took
            // it). One the port's gate or the port refuses (handed over
            // before the link went offline or to another console, or before
            // the session it was made in went) goes to the memory API's
            // decision from there; so does one that left but whose
            // confirmation can no longer come because its generation ended
            // meanwhile. A reply that says the console did not do it, or
            // none within the limit, is reported (functionNotDone).
            const TFunctionRequest& request = item.request;
            TConsoleSendScope as(m_api, sendOf(item));
            const std::int32_t result = ConsoleFunctions::performFunctionRequest(&m_api, request, this);
            if (result != 0 && !as.refused()) {
                if (request.generation != generation())
                    m_api.notDelivered(as.what());
                else if (result != kAborted)
                    m_api.functionNotDone(request, result);
            }
        }
        lock.lock();
        // A message whose reply was awaited gave the turn on when it left.
        if (m_awaitingReply)
            m_awaitingReply = false;
        else
            m_turnTaken = false;
        m_senderBusy = false;
        m_replyWait = false;
        m_changed.notify_all();
    }
}

void TFunctionLink::stop()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_stopped = true;
    m_queue.clear();
    m_changed.notify_all();
    // A reply wait in progress ends at once; the wait may still be about to
    // begin, so the abort is repeated until the sender is done.
    while (m_senderBusy) {
        lock.unlock();
        m_api.abortResponseHandler();
        lock.lock();
        m_changed.wait_for(lock, std::chrono::milliseconds(5), [&] { return !m_senderBusy; });
    }
    lock.unlock();
    if (m_thread.joinable())
        m_thread.join();
}

unsigned TFunctionLink::openRecall(std::vector<TRecallCrossing::Recalled> recalled)
{
    std::lock_guard<std::mutex> guard(m_awaitLock);
    m_recallOrder.open();
    m_recallCrossing.open(std::move(recalled));
    return generation();
}

TFunctionLink::Released TFunctionLink::closeRecall(unsigned recallGeneration)
{
    std::lock_guard<std::mutex> guard(m_awaitLock);
    if (recallGeneration != generation())
        return {};
    Released released {m_recallCrossing.close(), m_recallOrder.close()};
    if (!released.held.empty())
        m_readBackAnswers.asking(released.held);
    return released;
}

void TFunctionLink::endAwaited(bool sessionReplaced)
{
    {
        std::lock_guard<std::mutex> guard(m_awaitLock);
        // The session first: whoever sees the new generation sees it.
        if (sessionReplaced)
            m_sessionFrom.store(generation() + 1, std::memory_order_release);
        m_generation.fetch_add(1, std::memory_order_acq_rel);
        m_recallOrder.end(sessionReplaced, std::chrono::milliseconds(replyLimitMs()));
        m_recallCrossing.end();
        m_readBackAnswers.end();
    }
    QThread* sender = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_senderBusy && m_replyWait)
            sender = m_senderThread;
    }
    // Only the sender's own wait: another exchange (a total recall) ends by
    // its own rules.
    if (sender)
        m_api.abortReplyWaitOf(sender);
}

bool TFunctionLink::waitUntilIdle(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    ++m_idleWaiters;
    const bool idle = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0),
                                         [&] { return m_queue.empty() && !m_turnTaken && !m_senderBusy; });
    --m_idleWaiters;
    return idle;
}

void TFunctionLink::setLibraryProvider(LibraryProvider provider)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_provider = std::move(provider);
}

TFunctionLibrary* TFunctionLink::providedLibrary(int kind) const
{
    LibraryProvider provider;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        provider = m_provider;
    }
    return provider ? provider(kind) : nullptr;
}

TFunctionLink::Neighbours TFunctionLink::neighbours() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_neighbours;
}

void TFunctionLink::setNeighbours(Neighbours neighbours)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_neighbours = std::move(neighbours);
}

// ---------------------------------------------------------------------------
// The memory API's side

void CorvoIMemAPI::attachConsoleLink()
{
    if (!m_memory)
        return;
    // Every change but the ones meant only for the console.
    m_memory->SetCallbackProc(MAPI_dirtyAllFlags(nullptr) & ~MAPI_dkxFlags(nullptr), rx8c_callback);
    if (m_functionLink && !m_functionLink->namesRegistered) {
        ConsoleFunctions::register_function_handlers();
        m_functionLink->namesRegistered = true;
    }
}

void CorvoIMemAPI::detachConsoleLink()
{
    if (m_functionLink && m_functionLink->namesRegistered) {
        ConsoleFunctions::unregister_function_handlers();
        m_functionLink->namesRegistered = false;
    }
}

void CorvoIMemAPI::abortReplyWaitOf(const QThread* thread) const
{
    Locker locker(*this);
    if (m_incomingHandler && m_incomingHandler->thread() == thread)
        abortResponseHandler();
}

void CorvoIMemAPI::takeMarkedChanges()
{
    Locker locker(*this);
    MemAPITask* task = MAPI_memApiTaskObject(nullptr);
    if (!task)
        return;
    task->takeMarked();
    // What the sender cannot write now (it awaits a reply) the worker does.
    task->alert(true);
}

void CorvoIMemAPI::functionNotDone(const TFunctionRequest& request, std::int32_t result)
{
    using Reply = TFunctionRequest::Reply;
    const char* operation = request.reply == Reply::Store     ? "store"
                            : request.reply == Reply::Clear   ? "clear"
                            : request.reply != Reply::Protect ? nullptr
                            : request.protect                 ? "protection"
                                                              : "unprotection";
    int kind = -1;
    if (!operation || !ConsoleFunctions::libKindOfName(request.kindName, kind) || kind < 0
        || kind >= ConsoleFunctions::kLibraryKinds || MAPI_closingDown(false) == kOk)
        return;
    const int number = request.number;

    // The editor's entry is made the console's again. A refused protection
    // changed nothing but the flag, and the console refuses it only for an
    // entry it holds no data in, which cannot be read back: the flag is put
    // back. Otherwise the entry is read back from the console, as for an
    // entry the console reports out of step.
    if (request.reply == Reply::Protect && result != TResponseHandler::kNoReply) {
        const unsigned int shownOnly = MAPI_dirtyAllFlags(nullptr) & ~MAPI_dkxFlags(nullptr);
        libraryOperation(kind, [&](TFunctionLibrary& library) {
            return library.SetProtect(static_cast<std::uint16_t>(number), !request.protect, shownOnly);
        });
    } else {
        pushSelectiveRecall(kind, number);
    }

    QBitArray entry(number + 1);
    entry.setBit(number);
    const QStringList names = RecallEntryNames::describe({{kind, entry}});
    QString reason;
    MAPI_translateErrorCode(result, &reason);
    const QString format = result == TResponseHandler::kNoReply
        ? QStringLiteral("The console did not answer the %1 of %2: %3")
        : QStringLiteral("The console refused the %1 of %2: %3");
    const QString text = format.arg(QString::fromLatin1(operation), names.value(0), reason);
    Locker locker(*this);
    if (m_warnings)
        m_warnings->pushMessage(text, WarningStatus::kLibraryNotDoneNumber, WarningStatus::kLibraryNotDoneLevel,
                                WarningStatus::kLibraryNotDoneMs);
}
