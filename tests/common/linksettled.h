#pragma once
// The barrier for "the traffic of earlier writes has settled": what the
// editor marked for the console has been sent by the worker and delivered,
// and the console took no change in a pass of the event loop long enough for
// the windows' short timers (which may write) to run. A slow worker or a late
// delivery thread makes it wait longer, never answer early.

#include "parambind/imemapi.h"
#include "tests/common/workerscan.h"
#include "testconsole/testconsole.h"

#include <QTest>

namespace TestWait {

inline bool linkSettled(IMemAPI& api, TestConsole& console)
{
    return waitUntil([&] {
        const int before = console.storedChanges();
        QTest::qWait(150);
        return waitForWorkerScan(api.MAPI_memApiTaskObject(nullptr))
            && console.waitUntilDelivered(kDeadlineMs) && console.storedChanges() == before;
    });
}

} // namespace TestWait
