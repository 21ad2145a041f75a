// The tests' worker barrier: a wait is served by the scan that takes its
// alert, also when that scan was counted just before the wait began, and
// never by a scan that took its requests before the alert. The moment between
// a scan's count and its taking the requests is a few instructions long, too
// short to meet reliably with real threads, so the worker's steps are played
// one at a time.
#include "tests/common/workerscan.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The worker's counters, moved by hand one step at a time.
struct ScriptedWorker {
    int scanCount() const { return scans; }
    int finishedScanCount() const { return finished; }
    bool wakeRequest() const { return wake > 0; }
    bool forceWakeRequest() const { return force > 0; }
    void alert(bool forced) const
    {
        ++wake;
        if (forced)
            ++force;
    }
    mutable int scans = 0;
    mutable int finished = 0;
    mutable int wake = 0;
    mutable int force = 0;
};

// What the worker does in a scan, in its order.
enum class Step { Count, Take, Finish };

struct BarrierCase {
    const char* name;
    // The worker before the wait begins.
    int scans;
    int finished;
    int pending;
    // After the alert: each step, and whether the wait is then served.
    std::vector<std::pair<Step, bool>> steps;
};

TEST(WorkerScanBarrier, ServedExactlyByTheScanThatTakesTheAlert)
{
    const std::vector<BarrierCase> cases = {
        {"idle worker", 0, 0, 0, {{Step::Count, false}, {Step::Take, false}, {Step::Finish, true}}},
        // The scan was counted, and had not taken its requests, when the
        // wait read the count: it takes the alert and no other scan follows.
        {"scan counted, requests not taken", 1, 0, 1, {{Step::Take, false}, {Step::Finish, true}}},
        {"scan counted, nothing pending", 3, 2, 0, {{Step::Take, false}, {Step::Finish, true}}},
        // The scan took its requests before the alert: its end serves
        // nothing, the next scan does.
        {"scan walking",
         1,
         0,
         0,
         {{Step::Finish, false}, {Step::Count, false}, {Step::Take, false}, {Step::Finish, true}}},
    };
    for (const BarrierCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWorker worker;
        worker.scans = c.scans;
        worker.finished = c.finished;
        worker.wake = c.pending;
        const auto served = TestWait::workerScanServed(worker);
        EXPECT_FALSE(served());
        int step = 0;
        for (const auto& [what, expected] : c.steps) {
            switch (what) {
            case Step::Count:
                ++worker.scans;
                break;
            case Step::Take:
                worker.wake = 0;
                worker.force = 0;
                break;
            case Step::Finish:
                ++worker.finished;
                break;
            }
            EXPECT_EQ(served(), expected) << "after step " << step;
            ++step;
        }
    }
}

} // namespace
