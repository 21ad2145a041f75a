// Benchmarks of the console link's parameter messages. The project's target:
// the editor absorbs a console flood of 10,000 parameter changes per second
// with CPU to spare, so one MAPI_readMIDI of a parameter change must cost
// well below 100 microseconds.
#include "bench/common/corebench.h"

#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/corvoimemapi.h"
#include "parambind/memapitask.h"
#include "parambind/observerkey.h"
#include "parambind/tmemproxybasic.h"
#include "platform/host/hostinterfaces.h"

#include <QObject>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace NS_SyncUtil;

namespace {

class CountingProxy : public TMIDIProxyInOut {
public:
    QUuid MP_port(int) const override { return QUuid(); }
    HResult MP_setPorts(const QUuid&, const QUuid&, int) override { return kOk; }
    QString MP_portName(int) const override { return QString(); }
    bool MP_send(int, const void*) override
    {
        m_lastSend.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        sends.fetch_add(1, std::memory_order_release);
        return true;
    }
    std::chrono::steady_clock::time_point lastSend() const
    {
        return std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(m_lastSend.load(std::memory_order_relaxed)));
    }
    std::atomic<long> sends {0};

private:
    std::atomic<std::chrono::steady_clock::rep> m_lastSend {0};
};

class Observer : public QObject, public TMemProxyBasic {
    Q_OBJECT
public:
    long refreshes = 0;
public slots:
    void process(const quint8*, int, quint32) override { ++refreshes; }
};

class Counts : public IElementCounts {
public:
    int numElements() const override { return 402; }
    int numParams(int) const override { return 1; }
    int numChannels(int) const override { return 64; }
};

struct Editor {
    Editor()
    {
        api = CorvoIMemAPI::Create();
        api->MAPI_associate(&proxy, nullptr, 0, nullptr);
        // Fully online without the initial synchronisation's requests.
        api->StdIMemAPI::MAPI_setOnline(3);
    }
    ~Editor() { api->Release(); }
    CountingProxy proxy;
    CorvoIMemAPI* api = nullptr;
};

void BM_EncodeParamChange(benchmark::State& state)
{
    QByteArray out;
    std::int32_t v = 0;
    for (auto _ : state) {
        encodeParamChange(out, 0, 39, 0, 3, v++ & 1023);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeParamChange);

void BM_DecodeParamChange(benchmark::State& state)
{
    QByteArray bytes;
    encodeParamChange(bytes, 0, 39, 0, 3, 823);
    const Counts counts;
    for (auto _ : state) {
        TMessageView view;
        TParamChange change;
        parseMessage(bytes, 0, view);
        decodeParamChange(view, counts, TSender::Console, change);
        benchmark::DoNotOptimize(change.values.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeParamChange);

// One console parameter change read into the memory: frame check, decode,
// store, observer refresh (one bound value).
void BM_ReadMIDIParamChange(benchmark::State& state)
{
    Editor editor;
    Observer observer;
    editor.api->MAPI_registerObserver(&observer, observerKey(39, 0, 3), nullptr);
    QByteArray messages[2];
    encodeParamChange(messages[0], 0, 39, 0, 3, 100);
    encodeParamChange(messages[1], 0, 39, 0, 3, 823);
    int i = 0;
    for (auto _ : state) {
        const QByteArray& m = messages[i++ & 1];
        editor.api->MAPI_readMIDI(m.constData(), int(m.size()), false, false);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["refreshes"] = double(observer.refreshes);
    state.counters["sent_back"] = double(editor.proxy.sends.load());
    editor.api->MAPI_unregisterObserver(&observer, observerKey(39, 0, 3));
}
BENCHMARK(BM_ReadMIDIParamChange);

// The editor side of a write: store, mark, refresh, wake the worker (which
// sends in the background).
void BM_SetIndParamCall(benchmark::State& state)
{
    Editor editor;
    int v = 0;
    for (auto _ : state)
        editor.api->MAPI_setIndParam(39, 0, 3, (v++ & 1) ? 100 : 823, 0x1FFF, IMemAPI::ePostToConsole);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIndParamCall);

// For comparison: waking a sleeping thread and seeing its answer, on this
// machine under its current load.
void BM_ThreadWakeBaseline(benchmark::State& state)
{
    std::mutex lock;
    std::condition_variable wake;
    bool request = false;
    bool stop = false;
    std::atomic<long> answers {0};
    std::thread other([&] {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            wake.wait(guard, [&] { return request || stop; });
            if (stop)
                return;
            request = false;
            answers.fetch_add(1, std::memory_order_release);
        }
    });
    for (auto _ : state) {
        state.PauseTiming();
        QThread::msleep(20);
        const long before = answers.load(std::memory_order_acquire);
        state.ResumeTiming();
        {
            std::lock_guard<std::mutex> guard(lock);
            request = true;
        }
        wake.notify_one();
        while (answers.load(std::memory_order_acquire) == before)
            QThread::yieldCurrentThread();
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        stop = true;
    }
    wake.notify_one();
    other.join();
}
BENCHMARK(BM_ThreadWakeBaseline)->UseRealTime()->Iterations(40);

// One scan of the worker over a memory with nothing to send (both passes,
// every element), run on the benchmark's thread.
void BM_WorkerEmptyScan(benchmark::State& state)
{
    Editor editor;
    MemAPITask* task = editor.api->MAPI_memApiTaskObject(nullptr);
    QThread::msleep(50);
    const int elements = editor.api->MAPI_getNumElements(nullptr);
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass)
            for (int e = 0; e < elements; ++e)
                task->processSingleElement(e);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorkerEmptyScan);

// A write to an idle worker until its bytes are at the proxy: the wake-up,
// the scan of the memory, the encoding and the send.
void BM_SetIndParamIdleToProxy(benchmark::State& state)
{
    Editor editor;
    // A first change makes the worker and raises the scene's edit indicator.
    editor.api->MAPI_setIndParam(39, 0, 3, 1, 0x1FFF, IMemAPI::ePostToConsole);
    int v = 0;
    for (auto _ : state) {
        QThread::msleep(200); // the worker falls asleep after an empty slice
        const long before = editor.proxy.sends.load(std::memory_order_acquire);
        const auto start = std::chrono::steady_clock::now();
        editor.api->MAPI_setIndParam(39, 0, 3, (v++ & 1) ? 100 : 823, 0x1FFF, IMemAPI::ePostToConsole);
        while (editor.proxy.sends.load(std::memory_order_acquire) == before)
            QThread::yieldCurrentThread();
        // From the call to the moment the proxy was handed the bytes.
        state.SetIterationTime(std::chrono::duration<double>(editor.proxy.lastSend() - start).count());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIndParamIdleToProxy)->UseManualTime()->Iterations(40);

// A burst of writes to the 64 input faders until all 64 messages are at the
// proxy: one scan finds them all; the send pacing pauses 30 ms once, before
// the 49th quick send.
void BM_SetIndParamBurstToProxy(benchmark::State& state)
{
    Editor editor;
    editor.api->MAPI_setIndParam(39, 0, 0, 1, 0x1FFF, IMemAPI::ePostToConsole);
    int v = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QThread::msleep(200); // a quiet link: the pacing count starts afresh
        const long before = editor.proxy.sends.load(std::memory_order_acquire);
        ++v;
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        for (short c = 0; c < 64; ++c)
            editor.api->MAPI_setIndParam(39, 0, c, 100 + (v & 1) * 100 + c, 0x1FFF, IMemAPI::ePostToConsole);
        while (editor.proxy.sends.load(std::memory_order_acquire) < before + 64)
            QThread::yieldCurrentThread();
        state.SetIterationTime(std::chrono::duration<double>(editor.proxy.lastSend() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_SetIndParamBurstToProxy)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return CoreBench::main(argc, argv);
}

#include "link_bench.moc"
