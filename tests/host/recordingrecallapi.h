#pragma once
// A memory API whose total recall only records how it was called and then
// waits, on the caller's thread, until the test lets it end (with a failure
// code or without) or the host cancels it. Like the real recall called off
// the GUI thread it reports its progress to the host's handler, answers its
// result, ends a cancelled recall with 0x80000007 and no final report, and
// takes no notice of a cancel before its task exists.

#include "host/recallselection.h"
#include "tests/parambind/stubmemapixtnd.h"

#include <QMutex>
#include <QWaitCondition>

#include <optional>
#include <thread>

class RecordingRecallAPI : public StubMemAPIxtnd {
public:
    struct Call {
        bool toConsole = false;
        unsigned int what = 0;
        std::optional<RecallSelection> selection; // as the recall saw it when it began
        std::thread::id thread;
        bool withDialog = false;
    };

    HResult MAPI_totalRecallEx(void* map, bool toConsole, unsigned int what, IMPClientProgressHandler* progress,
                               long*, QProgressDialog* dialog) override
    {
        QMutexLocker locker(&m_lock);
        Call call;
        call.toConsole = toConsole;
        call.what = what;
        if (map)
            call.selection = *static_cast<const RecallSelection*>(map);
        call.thread = std::this_thread::get_id();
        call.withDialog = dialog != nullptr;
        m_calls.append(call);
        m_running = true;
        m_cancelled = false;
        m_ignoredCancels = m_cancelsToIgnore;
        m_end.reset();
        locker.unlock();
        if (progress)
            progress->progress(nullptr, 3, 10, u"Receiving Prologue...[143:1:1]");
        locker.relock();
        m_taskExists = true;
        m_changed.wakeAll();
        while (!m_cancelled && !m_end)
            m_changed.wait(&m_lock);
        const bool cancelled = m_cancelled;
        const std::optional<End> end = m_end;
        m_taskExists = false;
        locker.unlock();
        HResult answer = kCancelled;
        if (!cancelled && end) {
            answer = end->failure;
            if (progress && end->report) {
                progress->progress(nullptr, 10, 10,
                                   end->failure == kOk ? u"Operation succeeded [1 secs]" : u"Failure [-666] [1 secs]");
                if (end->failure != kOk)
                    progress->progressError(nullptr, end->failure);
            }
        }
        locker.relock();
        m_running = false;
        ++m_returned;
        m_changed.wakeAll();
        return answer;
    }

    void MAPI_cancelRecall() override
    {
        QMutexLocker locker(&m_lock);
        ++m_cancelCalls;
        if (!m_taskExists)
            return;
        if (m_ignoredCancels > 0) {
            --m_ignoredCancels;
            return;
        }
        m_cancelled = true;
        m_changed.wakeAll();
    }

    HResult MAPI_translateErrorCode(long code, QString* text) override
    {
        if (text)
            *text = code == -666 ? QStringLiteral("console busy starting up") : QString::number(code);
        return kOk;
    }

    // Lets the running recall end: failure kOk for success; without report
    // the progress handler hears nothing of the end.
    void end(HResult failure = kOk, bool report = true)
    {
        QMutexLocker locker(&m_lock);
        m_end = End {failure, report};
        m_changed.wakeAll();
    }
    // The next recall takes no notice of this many cancels once its task exists.
    void ignoreCancels(int count)
    {
        QMutexLocker locker(&m_lock);
        m_cancelsToIgnore = count;
    }

    bool running() const
    {
        QMutexLocker locker(&m_lock);
        return m_running && m_taskExists;
    }
    int returned() const
    {
        QMutexLocker locker(&m_lock);
        return m_returned;
    }
    int cancelCalls() const
    {
        QMutexLocker locker(&m_lock);
        return m_cancelCalls;
    }
    QList<Call> calls() const
    {
        QMutexLocker locker(&m_lock);
        return m_calls;
    }

private:
    struct End {
        HResult failure;
        bool report;
    };
    mutable QMutex m_lock;
    QWaitCondition m_changed;
    QList<Call> m_calls;
    bool m_running = false;
    bool m_taskExists = false;
    bool m_cancelled = false;
    int m_cancelsToIgnore = 0;
    int m_ignoredCancels = 0;
    int m_returned = 0;
    int m_cancelCalls = 0;
    std::optional<End> m_end;
};
