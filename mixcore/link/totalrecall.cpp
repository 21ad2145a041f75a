// Starting, cancelling and ending a total recall. The recall runs on the
// task's thread; the GUI thread only starts it and handles its end, and is
// never blocked or re-entered while it runs. Lock order: the recall-task
// lock before the API lock, in every path (start, cancel, reset, shutdown).

#include "mixcore/link/corvoimemapi.h"

#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/totalrecalltask.h"
#include "platform/deskutil/nsutilities.h"
#include "platform/host/hostinterfaces.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QPointer>
#include <QProgressDialog>
#include <QRecursiveMutex>

namespace {

// How long a cancel waits for the recall's thread.
constexpr int kCancelWaitMs = 10000;
// A cancel ends the reply wait in progress again at this pace, in case the
// task was between two waits when it was told to stop.
constexpr int kCancelSliceMs = 20;
// How often a caller that waits for the end looks at its cancel word.
constexpr int kCancelWordPollMs = 10;

unsigned int flagsFromPreferences(IPrefsQuery* prefs, unsigned int flags)
{
    if (!prefs)
        return flags;
    const auto on = [prefs](int id) { return prefs->PQ_value(id).toInt() != 0; };
    if (on(Pref::FastSyncA) && on(Pref::FastSyncB))
        flags |= TTotalRecallTask::kFastSyncWanted;
    for (int slot = 0; slot < 4; ++slot) {
        if (!on(Pref::SyncSlot1 + slot))
            flags |= TTotalRecallTask::kLeaveOutSlot1 << slot;
    }
    return flags;
}

// Cancels the task with the code and ends its reply wait; waits for its
// thread up to the limit.
void cancelTask(const CorvoIMemAPI& api, TTotalRecallTask& task, long code, int limitMs)
{
    task.terminate(code);
    QDeadlineTimer deadline(limitMs);
    do {
        api.abortResponseHandler();
    } while (!task.wait(QDeadlineTimer(std::min<qint64>(kCancelSliceMs, deadline.remainingTime())))
             && !deadline.hasExpired());
}

} // namespace

HResult CorvoIMemAPI::MAPI_totalRecall(void* selection, bool toConsole, unsigned int what,
                                       IMPClientProgressHandler* progress, long* cancelWord)
{
    return MAPI_totalRecallEx(selection, toConsole, what, progress, cancelWord, nullptr);
}

HResult CorvoIMemAPI::MAPI_totalRecallEx(void* selection, bool toConsole, unsigned int what,
                                         IMPClientProgressHandler* progress, long* cancelWord, QProgressDialog* dialog)
{
    if (!m_recallTaskLock || !m_memory)
        return kFailure;
    const bool onGui = NS_Utilities::mainThreadRunning();
    TTotalRecallTask* task = nullptr;
    {
        QMutexLocker<QRecursiveMutex> recallLocker(m_recallTaskLock);
        if (m_recallTask) {
            // One recall at a time; one that has ended is cleared away first.
            if (!m_recallTask->isFinished() || m_recallTask->callerWaits)
                return kFailure;
            concludeRecall(m_recallTask, true);
        }
        suspendMetering(true);
        IClientServices* services = MAPI_cs();
        IUnknown* context = services ? services->CS_syncContext() : nullptr;
        const unsigned int flags = flagsFromPreferences(MAPI_prefs(), what);
        task = new TTotalRecallTask(static_cast<const TSelection*>(selection), this, toConsole, flags, progress,
                                    deviceNumber(), context, m_recallSetup);
        m_recallTask = task;
        task->callerWaits = !onGui;
        // The end is handled on the GUI thread (the task lives there).
        QObject::connect(task, &QThread::finished, task, [this, task] {
            if (task->concluded.load())
                return;
            QMutexLocker<QRecursiveMutex> locker(m_recallTaskLock);
            concludeRecall(task, true);
        });
        if (dialog && onGui) {
            task->dialog = dialog;
            QObject::connect(dialog, &QProgressDialog::canceled, task, [this, task, progress] {
                if (task->isFinished() || task->terminated())
                    return;
                if (progress)
                    progress->progressError(nullptr, kUserCancelled);
                QMutexLocker<QRecursiveMutex> locker(m_recallTaskLock);
                cancelTask(*this, *task, kUserCancelled, kCancelWaitMs);
            });
            dialog->setWindowModality(Qt::ApplicationModal);
            dialog->show();
        }
        // On the GUI thread the call returns at once, so the caller's cancel
        // word is looked at only now: the recall owns its cancel state from
        // here on (MAPI_cancelRecall and the dialog's Cancel reach it), and a
        // word that goes away with the caller's frame is never read again.
        if (cancelWord && onGui && *cancelWord != 0)
            task->terminate(*cancelWord);
        task->start();
    }
    if (onGui)
        return kOk;

    // Another thread waits for the end and handles it itself.
    bool cancelled = false;
    while (!task->wait(QDeadlineTimer(kCancelWordPollMs))) {
        if (!cancelled && cancelWord && *cancelWord != 0) {
            cancelled = true;
            QMutexLocker<QRecursiveMutex> locker(m_recallTaskLock);
            cancelTask(*this, *task, *cancelWord, kCancelWaitMs);
        }
    }
    QMutexLocker<QRecursiveMutex> recallLocker(m_recallTaskLock);
    task->callerWaits = false;
    concludeRecall(task, true);
    return HResult(m_lastRecallResult);
}

void CorvoIMemAPI::MAPI_cancelRecall()
{
    if (!m_recallTaskLock)
        return;
    QMutexLocker<QRecursiveMutex> locker(m_recallTaskLock);
    if (m_recallTask && !m_recallTask->isFinished())
        cancelTask(*this, *m_recallTask, kCancelled, kCancelWaitMs);
}

void CorvoIMemAPI::concludeRecall(TTotalRecallTask* task, bool notify)
{
    // A recall whose starter waits for it is concluded by the starter (or
    // by the destruction, which never runs beside a call in progress).
    if (!task || (notify && task->callerWaits) || task->concluded.exchange(true))
        return;
    // Results travel as 32-bit codes, whichever way they were widened.
    const long result = HResult(task->error());
    m_lastRecallResult = result;
    if (m_recallTask == task)
        m_recallTask = nullptr;
    if (notify) {
        // A full receive leaves no library undo that refers to the old entries.
        // (Current data alone leaves the stored entries, and their undo, alone.)
        if (!task->toConsole() && !task->hasSelection() && !(task->flags() & TTotalRecallTask::kCurrentDataOnly))
            clearAllLibUndo();
        // A whole recall either way leaves nothing the console lacks.
        if (result == 0 && !task->hasSelection() && !(task->flags() & TTotalRecallTask::kCurrentDataOnly))
            clearUnsentChanges();
        // One cut short by another console left the editor and the console
        // it began with apart: the user is asked once a console answers.
        if (result == TTotalRecallTask::kConsoleChanged)
            noteUnsentChanges(task->sendAs().generation);
        if (QProgressDialog* dialog = qobject_cast<QProgressDialog*>(task->dialog.data()))
            dialog->hide();
        suspendMetering(false);
        if (CorvoIMemAPIQObject* qself = companion()) {
            qself->emit_synchronized();
            if (NS_Utilities::mainThreadRunning())
                emit qself->recallFinished(result);
            else
                QMetaObject::invokeMethod(qself, [qself, result] { emit qself->recallFinished(result); },
                                          Qt::QueuedConnection);
        }
    }
    // The task's own slot may be running: it goes once the GUI thread is
    // back in its event loop, or at once during destruction.
    if (!notify && NS_Utilities::mainThreadRunning())
        delete task;
    else
        task->deleteLater();
}

void CorvoIMemAPI::endRecallForAnotherConsole()
{
    // Tried only: a caller may hold the API lock (a session loaded with
    // another device number associates again), which must not wait for the
    // recall-task lock. Without it the recall ends all the same, at its next
    // message, which the port's gate refuses; only its reply wait in
    // progress runs to its limit.
    if (!m_recallTaskLock || !m_recallTaskLock->tryLock())
        return;
    if (m_recallTask && !m_recallTask->isFinished()) {
        m_recallTask->consoleChanged();
        // A reply it awaits would come from the console before, or not at all.
        abortResponseHandler();
    }
    m_recallTaskLock->unlock();
}

void CorvoIMemAPI::endRecallTask(bool notify)
{
    if (!m_recallTaskLock)
        return;
    QMutexLocker<QRecursiveMutex> locker(m_recallTaskLock);
    TTotalRecallTask* task = m_recallTask;
    if (!task)
        return;
    if (!task->isFinished())
        cancelTask(*this, *task, kCancelled, kCancelWaitMs);
    // The memory is never freed under a running recall.
    task->wait();
    // A starter that waits for the end concludes the recall (and deletes
    // its task) itself, once it gets the recall-task lock; only when the
    // memory API goes away is the task taken from it (no call is then in
    // progress).
    if (notify && task->callerWaits)
        return;
    task->callerWaits = false;
    concludeRecall(task, notify);
}

void CorvoIMemAPI::setRecallSetup(const TTotalRecallSetup& setup)
{
    if (!m_recallTaskLock)
        return;
    QMutexLocker<QRecursiveMutex> locker(m_recallTaskLock);
    m_recallSetup = setup;
}

long CorvoIMemAPI::lastRecallResult() const
{
    if (!m_recallTaskLock)
        return 0;
    QMutexLocker<QRecursiveMutex> locker(m_recallTaskLock);
    return m_lastRecallResult;
}
