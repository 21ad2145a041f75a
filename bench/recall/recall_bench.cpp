// A full total recall against the test console: the editor's whole memory to
// the console, then the console's back into the editor, once with the link
// at full speed and once at MIDI speed (31,250 bit/s each way), with Fast
// Sync off and on. The recall runs on a thread of its own, as the host runs
// it, while the GUI thread goes on with its events and the memory API's
// frequent tasks. The editor's own libraries are filled before the recall:
// the current data of every library, kEntries stored entries of each (a
// scene takes several blocks) and kEntries slot-card blocks of each slot.
//
// Figures: the wall time, from the start until the recall has returned and
// the console has taken the editor's last byte off the wire; the editor's
// own CPU time (the process's CPU time without what the test console spends
// handling the editor's messages); the
// bytes each way and their wire time at MIDI speed (the sum of both
// directions: the console answers a message only once it has arrived); the
// pauses the pacing of the editor's sends demands (30 ms after every 49 sends
// that follow each other within 30 ms) and, with Fast Sync, the 50 ms the
// codec is given to settle; the least time the wire and the pacing allow
// (their sum); and at MIDI speed how far the wall time lies over that least
// time (aim: no more than 2 %). The console's signs of life count in that
// least time, though most of them go while the line would be idle; the
// strict least time leaves them out. At MIDI speed the test console's
// delivery thread sleeps until each message to the editor has crossed the
// wire; how late its wakes came in all is reported too. An answer the editor
// sends on that thread as it is handed a message is not held back by them;
// one it sends from another thread (after a wake of its own) is.
#include "bench/common/guibench.h"
#include "mixcore/link/coding/messageview.h"
#include "mixcore/link/corvoimemapi.h"
#include "platform/synccompressor/zlibsynccompressor.h"
#include "testconsole/libraryfill.h"
#include "testconsole/testconsole.h"
#include "tests/parambind/fakehost.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr auto kPacingGap = std::chrono::milliseconds(30);
constexpr int kPacingRun = 48;
constexpr double kPacingPauseSeconds = 0.030;
constexpr double kCodecSettleSeconds = 0.050;

double processCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The test console, with the CPU time it spends on the editor's messages and
// the time of every send of the editor.
class MeteredConsole : public TestConsole {
public:
    bool MP_send(int length, const void* bytes) override
    {
        {
            std::lock_guard<std::mutex> guard(m_sendLock);
            m_sends.push_back(SteadyClock::now());
        }
        const double before = GuiBench::threadCpuSeconds();
        const bool accepted = TestConsole::MP_send(length, bytes);
        // At full speed the console handles the message here, on the
        // editor's thread.
        if (linkSpeed() == LinkSpeed::Full)
            addConsoleCpu(GuiBench::threadCpuSeconds() - before);
        return accepted;
    }
    double consoleCpu() const { return m_consoleCpu.load(); }
    std::vector<SteadyClock::time_point> takeSends()
    {
        std::lock_guard<std::mutex> guard(m_sendLock);
        return std::exchange(m_sends, {});
    }

protected:
    void handleMessage(const QByteArray& message) override
    {
        const double before = GuiBench::threadCpuSeconds();
        TestConsole::handleMessage(message);
        if (linkSpeed() == LinkSpeed::Midi)
            addConsoleCpu(GuiBench::threadCpuSeconds() - before);
    }

private:
    void addConsoleCpu(double seconds)
    {
        double now = m_consoleCpu.load();
        while (!m_consoleCpu.compare_exchange_weak(now, now + seconds)) {
        }
    }
    std::atomic<double> m_consoleCpu {0};
    std::mutex m_sendLock;
    std::vector<SteadyClock::time_point> m_sends;
};

// The pauses the editor's pacing demands for these sends.
int pacingPauses(const std::vector<SteadyClock::time_point>& sends)
{
    int pauses = 0;
    int quick = 0;
    for (std::size_t i = 1; i < sends.size(); ++i) {
        if (sends[i] - sends[i - 1] < kPacingGap && ++quick > kPacingRun) {
            quick = 0;
            ++pauses;
        }
    }
    return pauses;
}

// Stored entries of every library and slot-card blocks of every slot the
// editor holds (made valid by the library fill, with current data from the
// factory presets).
constexpr int kEntries = 8;

// Preferences: every plug-in slot takes part; Fast Sync as asked.
struct Prefs : MapPrefs {
    explicit Prefs(bool fastSync)
    {
        for (int id : {14, 15})
            values.insert(id, fastSync ? 1 : 0);
        for (int id : {18, 19, 20, 21})
            values.insert(id, 1);
    }
};

// A recall's context: the recall holds it while it runs.
class Context : public IUnknown {
public:
    HResult QueryInterface(CFUUIDBytes, void** out) override
    {
        if (out)
            *out = nullptr;
        return kNoInterface;
    }
    long AddRef() override { return ++m_uses; }
    long Release() override { return --m_uses; }

private:
    std::atomic<long> m_uses {1};
};

// Client services that give a recall its context and offer the Fast Sync
// compressor (the recall asks for it only with a context), and nothing else.
class Services : public NullClientServices {
public:
    IUnknown* CS_syncContext() override { return &m_context; }
    IUnknown* CS_queryComponent(const QUuid& id) override
    {
        return id == syncCompressorGuid ? new ZlibSyncCompressor : nullptr;
    }

private:
    Context m_context;
};

class Progress : public IMPClientProgressHandler {
public:
    void progress(void*, int, int, const char16_t* text) override
    {
        if (text)
            last = QString::fromUtf16(text);
    }
    void progressError(void*, HResult code) override { failure.store(code); }
    std::atomic<HResult> failure {kOk};
    QString last; // the recall's last text (on the GUI thread)
};

struct Figures {
    double wall = 0;
    double tail = 0; // from the recall's return to the last byte's arrival
    // How late the test console's delivery thread woke for the messages it
    // handed to the editor.
    double consoleLate = 0;
    double editorCpu = 0;
    qint64 bytesOut = 0;
    qint64 bytesIn = 0;
    qint64 lifeBytesIn = 0; // the console's signs of life among bytesIn
    int pauses = 0;
    double settle = 0;
    int messagesOut = 0;
    HResult call = kOk;
    HResult failure = kOk;

    // Both directions one after the other (the console answers a message
    // only once it has arrived), and the busier direction alone.
    double wireSeconds() const
    {
        return std::chrono::duration<double>(TestConsole::wireTime(bytesOut + bytesIn)).count();
    }
    double busierWireSeconds() const
    {
        return std::chrono::duration<double>(TestConsole::wireTime(std::max(bytesOut, bytesIn))).count();
    }
    double leastSeconds() const { return wireSeconds() + pauses * kPacingPauseSeconds + settle; }
    double strictLeastSeconds() const
    {
        return std::chrono::duration<double>(TestConsole::wireTime(bytesOut + bytesIn - lifeBytesIn)).count()
            + pauses * kPacingPauseSeconds + settle;
    }
};

// The editor online with the test console.
struct Rig {
    explicit Rig(bool midi, bool fast)
        : prefs(fast)
        , fastSync(fast)
    {
        console.setLinkSpeed(midi ? TestConsole::LinkSpeed::Midi : TestConsole::LinkSpeed::Full);
        api = CorvoIMemAPI::Create();
        api->MAPI_associate(&console, &prefs, 0, &services);
        CorvoIMemAPI* memory = api;
        QByteArray life;
        NS_SyncUtil::encodeSignOfLife(life, console.deviceNumber());
        console.setSink([this, memory, life](const QByteArray& m) {
            if (m == life)
                lifeBytes.fetch_add(m.size());
            memory->MAPI_readMIDI(m.constData(), int(m.size()), false, false);
        });
        QObject::connect(&service, &QTimer::timeout, [memory] { memory->MAPI_serviceFrequentTasks(); });
        service.start(20);
        console.setSignOfLifeInterval(50);
        while (api->MAPI_online() != 3u)
            GuiBench::runEventsFor(10);
        // The initial synchronisation has had its answers.
        console.waitUntilDelivered(30000);
        GuiBench::runEventsFor(200);
        // Filled once online: the first synchronisation takes the console's values.
        LibraryFill::Options fill;
        fill.entriesPerLibrary = kEntries;
        filled = LibraryFill::fillLibraries(LibraryFill::editorSide(*api), fill);
        console.takeSends();
    }
    ~Rig()
    {
        service.stop();
        console.setSink(nullptr);
        api->MAPI_closingDown(true);
        api->Release();
        QCoreApplication::sendPostedEvents();
    }

    Figures recall(bool toConsole)
    {
        Figures f;
        Progress progress;
        const qint64 out0 = console.bytesFromEditor();
        const int messages0 = console.receivedCount();
        const qint64 in0 = console.bytesToEditor();
        const qint64 life0 = lifeBytes.load();
        const double consoleCpu0 = console.consoleCpu();
        const auto late0 = console.lateDeliveries();
        const double cpu0 = processCpuSeconds();
        const auto start = SteadyClock::now();
        // The GUI thread only runs the events that come (no polling of its
        // own, which would count as the editor's CPU time).
        QEventLoop loop;
        std::thread thread([&] {
            long cancelWord = 0;
            f.call = api->MAPI_totalRecallEx(nullptr, toConsole, 0, &progress, &cancelWord, nullptr);
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        thread.join();
        // The recall is over when the console has everything: the messages
        // the editor sends without awaiting an answer (the epilogue of a
        // send) may still be on the wire when the recall returns.
        const auto returned = SteadyClock::now();
        f.editorCpu = (processCpuSeconds() - cpu0) - (console.consoleCpu() - consoleCpu0);
        console.waitUntilDelivered(60000);
        const auto end = std::max(returned, console.lastArrivalFromEditor());
        f.wall = std::chrono::duration<double>(end - start).count();
        f.tail = std::chrono::duration<double>(end - returned).count();
        f.consoleLate = std::chrono::duration<double>(console.lateDeliveries() - late0).count();
        f.bytesOut = console.bytesFromEditor() - out0;
        f.bytesIn = console.bytesToEditor() - in0;
        f.lifeBytesIn = lifeBytes.load() - life0;
        f.settle = fastSync ? kCodecSettleSeconds : 0;
        f.pauses = pacingPauses(console.takeSends());
        f.messagesOut = console.receivedCount() - messages0;
        f.failure = progress.failure.load();
        // Once the events posted by the recall have run, its last text.
        GuiBench::runEventsFor(50);
        std::fprintf(stderr, "recall %s: %s\n", toConsole ? "to the console" : "from the console",
                     qPrintable(progress.last));
        return f;
    }

    MeteredConsole console;
    Prefs prefs;
    bool fastSync;
    std::atomic<qint64> lifeBytes {0};
    Services services;
    CorvoIMemAPI* api = nullptr;
    LibraryFill::Result filled;
    QTimer service;
};

void report(benchmark::State& state, const char* prefix, const Figures& f, bool midi)
{
    const std::string p(prefix);
    state.counters[p + "wall_s"] = f.wall;
    state.counters[p + "tail_s"] = f.tail;
    if (midi)
        state.counters[p + "console_late_s"] = f.consoleLate;
    state.counters[p + "editor_cpu_s"] = f.editorCpu;
    state.counters[p + "bytes_out"] = double(f.bytesOut);
    state.counters[p + "bytes_in"] = double(f.bytesIn);
    state.counters[p + "wire_s"] = f.wireSeconds();
    state.counters[p + "wire_busier_s"] = f.busierWireSeconds();
    state.counters[p + "pacing_pauses"] = f.pauses;
    state.counters[p + "messages_out"] = f.messagesOut;
    state.counters[p + "least_s"] = f.leastSeconds();
    state.counters[p + "strict_least_s"] = f.strictLeastSeconds();
    if (midi) {
        state.counters[p + "over_least_pct"] = 100.0 * (f.wall / f.leastSeconds() - 1.0);
        state.counters[p + "over_strict_least_pct"] = 100.0 * (f.wall / f.strictLeastSeconds() - 1.0);
    }
    state.counters[p + "failure"] = double(f.call != kOk ? f.call : f.failure);
}

// Arguments: MIDI speed (0/1), Fast Sync (0/1).
void BM_TotalRecall(benchmark::State& state)
{
    const bool midi = state.range(0) != 0;
    const bool fast = state.range(1) != 0;
    for (auto _ : state) {
        Rig rig(midi, fast);
        if (rig.filled.failure != 0) {
            state.SkipWithError("the editor's libraries could not be filled");
            return;
        }
        state.counters["filled_blocks"] = double(rig.filled.written.size());
        const Figures send = rig.recall(true);
        const Figures receive = rig.recall(false);
        state.SetIterationTime(send.wall + receive.wall);
        report(state, "send_", send, midi);
        report(state, "receive_", receive, midi);
    }
}
BENCHMARK(BM_TotalRecall)
    ->ArgNames({"midi", "fast"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return GuiBench::main(argc, argv);
}
