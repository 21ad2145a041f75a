// The worker barrier (the tests' wait and the worker's own sendPending): a
// wait is served by the scan that takes its alert, also when that scan was
// counted just before the wait began, and never by a scan that took its
// requests before the alert. The moment between a scan's count and its taking
// the requests is a few instructions long, too short to meet reliably with
// real threads, so the worker's steps are played one at a time, or the
// worker lets the wait begin in that moment.
#include "tests/common/workerscan.h"
#include "tests/parambind/testmemapi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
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

// A worker whose first scan lets a wait for the pending changes begin at
// the moment the scan has been counted and has not yet taken the requests
// that woke it: the wait reads that count and alerts, and the scan then takes
// the wait's alert with its own.
class CountedScanTask : public MemAPITask {
public:
    using MemAPITask::MemAPITask;

    std::atomic<int> answer {-1}; // the wait's answer: 1 true, 0 false
    std::thread waiter;

protected:
    void scanCounted() override
    {
        if (m_begun)
            return;
        m_begun = true;
        waiter = std::thread([this] { answer.store(sendPending() ? 1 : 0); });
        // The scan was woken by a plain alert: a forced request is the
        // wait's own.
        while (!forceWakeRequest())
            std::this_thread::yield();
    }

private:
    bool m_begun = false;
};

TEST(WorkerSendPending, AWaitWhoseAlertTheScanJustCountedTakesIsServedByThatScan)
{
    TestMemAPI api;
    CountedScanTask task(&api);
    task.start();
    task.alert(false);
    const bool ended = TestWait::waitUntil([&task] { return task.answer.load() != -1; });
    task.requestTermination();
    task.wait();
    if (task.waiter.joinable())
        task.waiter.join();
    EXPECT_TRUE(ended) << "the wait was never served: the worker slept with it pending";
    EXPECT_EQ(task.answer.load(), 1);
}

} // namespace
