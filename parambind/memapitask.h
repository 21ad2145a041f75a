#pragma once
// MemAPITask: the memory API's background worker. Writers mark parameters
// dirty and alert the worker; it finds the marked parameters, refreshes their
// observers and sends the console-side changes to the console, so that no
// writer ever waits for the MIDI output.
//
// The worker takes the API lock only with MAPI_tryLock (retrying after 1 ms)
// and holds it for one element check or one parameter at a time. A change
// for the console is taken under the lock (its mark cleared and the value it
// carries read, in one hold) and sent after releasing it; a memory API that
// orders its messages to the console gives the change its place among them
// when it is taken (takeConsoleChange, sendConsoleChange).
//
// Waking: a forced alert wakes the worker at once. A plain alert wakes an
// idle worker at once; while the worker is busy with a run of changes, plain
// alerts are merged and seen at the end of the current 80 ms slice at the
// latest. An idle worker sleeps without any time limit.
//
// A message that makes the console read its current memory (a library store)
// must not overtake the changes marked before it: sendPending has the worker
// send them first, or takeMarked takes them at once in the calling thread.

#include "platform/host/com.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <QByteArray>
#include <QList>

#include <atomic>

class IMemAPI;

class MemAPITask : public QThread {
    Q_OBJECT

public:
    // The longest the worker waits before it looks at plain alerts again.
    static constexpr int kSliceMs = 80;
    // The pause between two attempts to take the API lock.
    static constexpr int kLockRetryMs = 1;

    // All counters and the termination flag 0; the thread is not started.
    explicit MemAPITask(IMemAPI* api);
    // The thread must have ended before.
    ~MemAPITask() override;

    MemAPITask(const MemAPITask&) = delete;
    MemAPITask& operator=(const MemAPITask&) = delete;

    // Sets the termination flag and wakes the worker; every loop and every
    // lock retry checks the flag, so the thread ends within one parameter's
    // work.
    virtual void requestTermination();
    // Refreshes and sends what is dirty in one element (any thread, but the
    // worker is the one that calls it). An element sent as a whole channel
    // goes as one message per channel, taken with the first console mark
    // found in the channel and carrying every parameter's present value.
    virtual void processSingleElement(int element);
    // Takes every change marked for the console now, in the calling thread,
    // as a scan does (one pass). Call with the API lock held, so that nothing
    // is marked meanwhile.
    void takeMarked();

    // Asks for a scan; force wakes the worker at once.
    void alert(bool force) const;
    // Has every change marked for the console before this call sent: wakes
    // the worker and waits until a scan that took that alert has ended
    // (scanServed; a scan already walking may have passed the element). False when
    // the worker does not run or ends meanwhile. Call from another thread,
    // without the API lock (the scan needs it).
    bool sendPending() const;
    // Refreshes the observers of one parameter at once, in the calling
    // thread, unless notifications are suspended. Answers whether an
    // observer was activated.
    bool alertProxy(int element, int parameter, int channel);
    // A plain or forced scan request is pending.
    bool wakeRequest() const { return m_wakeCount.load() > 0; }
    bool forceWakeRequest() const { return m_forceWakeCount.load() > 0; }
    bool terminationRequested() const { return m_terminate.load() != 0; }

    // The observer refresh of alertProxy for any memory API: under the API
    // lock (taken recursively), unless notifications are suspended, the
    // observer of (element, parameter, channel) is activated without message
    // bytes. False for a null memory API, a suspended one or an address
    // without an observer.
    static bool refreshObservers(IMemAPI* api, int element, int parameter, int channel);

    // Scans begun and scans finished so far (for tests and traces). A scan
    // is counted before it takes the requests that woke it, and walks the
    // elements after that: once the finished count exceeds the begun count
    // read at some moment (and an alert follows that moment), everything
    // marked dirty before it has been refreshed and sent; and after an alert
    // either the request is still pending or a scan has been counted.
    int scanCount() const { return m_scans.load(); }
    int finishedScanCount() const { return m_finishedScans.load(); }
    // Whether a wait that read the begun count (begun) and then alerted has
    // been served: a scan that took its requests after the alert has ended.
    // That is a scan counted after the read, or the scan that was counted
    // just before it and took the alert with its requests: then nothing is
    // pending and every scan counted so far has ended. Task: MemAPITask, or
    // anything with its counters and request flags.
    template <class Task>
    static bool scanServed(const Task& task, int begun)
    {
        if (task.finishedScanCount() > begun)
            return true;
        if (task.wakeRequest() || task.forceWakeRequest())
            return false;
        // Read in this order: the scan that took the alert was counted
        // before the requests went, and the finished count only grows.
        const int scans = task.scanCount();
        return task.finishedScanCount() >= scans;
    }
    // The worker sleeps without a time limit: only an alert wakes it.
    bool isSleeping() const;

protected:
    // The parameter field of a whole-channel message.
    static constexpr short kWholeChannel = 127;

    // A change for the console: taken under the API lock right after its
    // console marks were cleared, and sent once the worker has let go of the
    // lock.
    struct ConsoleChange {
        short element = 0;
        // kWholeChannel for an element sent as a whole channel.
        short parameter = 0;
        short channel = 0;
        // The parameters whose console marks it took: marked again when the
        // port refuses it while the link is up.
        QList<short> marked;
        // One parameter's value as the memory held it when taken.
        int value = 0;
        // What a memory API that orders its messages made of it when taken:
        // the message to write, or nothing when its own sender took it over,
        // and its count of the consoles and sessions its link has served.
        QByteArray message;
        unsigned generation = 0;
    };
    // Under the API lock. Here: one parameter's value is read.
    virtual void takeConsoleChange(ConsoleChange& change);
    // Without the API lock. Here: MAPI_postParamChangeMIDImsg with the value
    // read, or MAPI_postCurrentParamChangeMIDImsg for a whole channel.
    virtual HResult sendConsoleChange(const ConsoleChange& change);
    // After a send that failed (sendConsoleChange answered an error), without
    // the API lock. Here: while the link is fully up, the parameters are
    // marked for the console again, so that the next round (one slice later)
    // sends them once more; the lock is taken as every lock of the worker
    // is, and given up when the worker is asked to end. Offline nothing is
    // kept: the next synchronisation brings the console up to date.
    virtual void keepUnsent(const ConsoleChange& change);

    void run() override;
    // The worker has counted a scan and is about to take the requests that
    // woke it. Nothing here; a test may step in at this moment.
    virtual void scanCounted() {}
    // A scan has taken its requests and is about to walk the elements,
    // without the API lock. Nothing here; a memory API whose messages to the
    // console wait for their turn sends those of the worker here.
    virtual void scanBegins() {}

private:
    // Takes the API lock with MAPI_tryLock, sleeping 1 ms between attempts;
    // false when termination was requested meanwhile (the lock is not held).
    bool lockApi() const;
    // Waits for the next scan request; false when the worker is to end.
    bool waitForRequest();
    // The worker's loop: a scan for every request until termination.
    void scanOnRequest();
    IMemAPI* m_api;
    mutable QMutex m_waitLock;
    mutable QWaitCondition m_wake;
    // Woken (under m_waitLock) when a scan has ended and when the worker ends.
    mutable QWaitCondition m_scanEnded;
    // Under m_waitLock: run has returned.
    bool m_ended = false;
    // Under m_waitLock: the worker waits without a time limit.
    mutable bool m_sleeping = false;
    // Whether the last slice brought no request (the worker then sleeps).
    bool m_idle = true;
    std::atomic<int> m_terminate {0};
    mutable std::atomic<int> m_wakeCount {0};
    mutable std::atomic<int> m_forceWakeCount {0};
    std::atomic<int> m_scans {0};
    std::atomic<int> m_finishedScans {0};
    // A refused change waits for the next round.
    bool m_unsentKept = false;
};
