#pragma once
// The barrier for "nothing more will happen": waits until the memory API's
// worker has run a whole scan that took its requests after this call.
// Everything marked dirty before the call has then been refreshed and sent to
// the console, so a test may check that something was not sent without
// waiting for a time.

#include "parambind/memapitask.h"
#include "tests/common/waituntil.h"

namespace TestWait {

// Alerts the worker and answers the condition that holds once a scan has
// served the alert (MemAPITask::scanServed). Task: MemAPITask, or anything
// with its counters, request flags and alert.
template <class Task>
auto workerScanServed(const Task& task)
{
    const int begun = task.scanCount();
    task.alert(true);
    return [&task, begun] { return MemAPITask::scanServed(task, begun); };
}

// runEvents false: the GUI thread's events wait (refreshes the scan posts
// stay queued).
inline bool waitForWorkerScan(const MemAPITask* task, bool runEvents = true, int timeoutMs = kDeadlineMs)
{
    if (!task)
        return false;
    const auto served = workerScanServed(*task);
    return runEvents ? waitUntil(served, timeoutMs) : waitWithoutEvents(served, timeoutMs);
}

} // namespace TestWait
