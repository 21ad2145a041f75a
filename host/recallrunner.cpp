#include "host/recallrunner.h"

#include "parambind/imemapixtnd.h"

#include <QMetaObject>

#include <chrono>

namespace {
// The memory API's cancel reaches only a recall whose task exists; one asked
// for in the moment the task is being made is asked for again.
constexpr auto kCancelRepeat = std::chrono::milliseconds(100);
} // namespace

RecallRunner::RecallRunner(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<RecallRunner::Outcome>();
    connect(&m_progress, &HostProgressHandler::progressed, this, &RecallRunner::progressed);
}

RecallRunner::~RecallRunner()
{
    stop();
}

bool RecallRunner::start(bool toConsole, const std::optional<RecallSelection>& selection)
{
    if (!m_api || m_running)
        return false;
    joinThreads();
    m_running = true;
    m_cancelRequested = false;
    m_toConsole = toConsole;
    m_selection = selection ? std::make_unique<RecallSelection>(*selection) : nullptr;
    m_progress.clearError();
    {
        std::lock_guard<std::mutex> guard(m_doneLock);
        m_done = false;
    }
    IMemAPI* api = m_api;
    IMemAPIxtnd* extended = api->MAPI_xtndInterface(nullptr);
    void* map = m_selection.get();
    const quint64 generation = ++m_generation;
    m_recall = std::thread([this, api, extended, map, toConsole, generation] {
        // Never set: the recall is cancelled through MAPI_cancelRecall.
        long cancelWord = 0;
        // Off the GUI thread the call returns when the recall is over, with
        // its result. The flags come from the preferences (Fast Sync, the
        // plug-in slots); the progress goes to the handler, not to a dialog.
        const HResult call = extended
                                 ? extended->MAPI_totalRecallEx(map, toConsole, 0, &m_progress, &cancelWord, nullptr)
                                 : api->MAPI_totalRecall(map, toConsole, 0, &m_progress, &cancelWord);
        {
            std::lock_guard<std::mutex> guard(m_doneLock);
            m_done = true;
        }
        m_doneChanged.notify_all();
        QMetaObject::invokeMethod(
            this, [this, call, generation] { recallEnded(generation, call); }, Qt::QueuedConnection);
    });
    emit runningChanged(true);
    return true;
}

void RecallRunner::cancel()
{
    if (!m_running || m_cancelRequested)
        return;
    m_cancelRequested = true;
    IMemAPI* api = m_api;
    // The memory API's cancel waits for the recall's thread: never on the
    // GUI thread.
    m_canceller = std::thread([this, api] {
        std::unique_lock<std::mutex> lock(m_doneLock);
        while (!m_done) {
            lock.unlock();
            api->MAPI_cancelRecall();
            lock.lock();
            m_doneChanged.wait_for(lock, kCancelRepeat, [this] { return m_done; });
        }
    });
}

void RecallRunner::recallEnded(quint64 generation, HResult call)
{
    if (!m_running || generation != m_generation)
        return; // stopped at the end of the host
    joinThreads();
    m_running = false;
    Outcome outcome;
    outcome.toConsole = m_toConsole;
    outcome.selective = m_selection != nullptr;
    outcome.cancelled = m_cancelRequested;
    // The call answers the recall's result; the progress handler hears of a
    // failure too.
    outcome.failure = call != kOk ? call : m_progress.lastError();
    if (outcome.failure == kCancelled || outcome.failure == kUserCancelled)
        outcome.cancelled = true;
    m_selection.reset();
    emit runningChanged(false);
    emit finished(outcome);
}

void RecallRunner::stop()
{
    if (!m_running) {
        joinThreads();
        return;
    }
    cancel();
    joinThreads();
    m_running = false;
    m_selection.reset();
    emit runningChanged(false);
}

void RecallRunner::joinThreads()
{
    if (m_recall.joinable())
        m_recall.join();
    if (m_canceller.joinable())
        m_canceller.join();
}
