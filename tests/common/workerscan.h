#pragma once
// The barrier for "nothing more will happen": waits until the memory API's
// worker has run a whole scan that began after this call. Everything marked
// dirty before the call has then been refreshed and sent to the console, so
// a test may check that something was not sent without waiting for a time.

#include "parambind/memapitask.h"
#include "tests/common/waituntil.h"

namespace TestWait {

// runEvents false: the GUI thread's events wait (refreshes the scan posts
// stay queued).
inline bool waitForWorkerScan(const MemAPITask* task, bool runEvents = true)
{
    if (!task)
        return false;
    const int begun = task->scanCount();
    task->alert(true);
    const auto scanned = [task, begun] { return task->finishedScanCount() > begun; };
    return runEvents ? waitUntil(scanned) : waitWithoutEvents(scanned);
}

} // namespace TestWait
