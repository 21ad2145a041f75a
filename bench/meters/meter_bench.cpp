// Level meters at the console's rate: every 50 ms the console sends the
// levels of every meter group and channel (127 messages), the editor decodes
// them on its MIDI thread and ten times a second hands the changed meters to
// 100 bar meters shown in a window on the GUI thread, which draw what
// changed. Reported: the GUI thread's busy share, the MIDI thread's cost per
// burst, and what reached the bar meters.
#include "bench/common/guibench.h"

#include "guiserver/cmarshalldispatcher.h"
#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixwidgets/meters/cmeter.h"
#include "mixwidgets/picturekit/cpicturekit.h"

#include <QWidget>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace NS_SyncUtil;

namespace {

// A bar meter of the input meter window that counts the levels it receives.
class BoundMeter : public CMeter {
public:
    explicit BoundMeter(QWidget* parent) : CMeter(parent)
    {
        setMeterImage(CPictureKit::picture(QStringLiteral("rx8c_metr_lmt_levelmeter.png")));
        setMeterBgndImage(CPictureKit::picture(QStringLiteral("rx8c_metr_bak_meter.png")));
    }
    long deliveries = 0;
    void process(const quint8* data, int op, quint32 extra) override
    {
        if (data)
            ++deliveries;
        CMeter::process(data, op, extra);
    }
};

constexpr int kMeterElement = 378;
constexpr int kObservers = 100;
constexpr int kBurstMs = 50;

// Every request key of every group: what the console sends while all are
// asked for.
std::vector<QByteArray> everyGroupMessage(int round)
{
    std::vector<QByteArray> messages;
    const auto groups = meterGroups();
    for (int g = 0; g < kMeterGroupCount; ++g) {
        const TMeterGroup& group = groups[std::size_t(g)];
        for (int p = 0; p < group.parameters; ++p) {
            for (int first = 0; first < (g == 0 ? group.channels : 1); first += 24) {
                TMeterData data;
                data.group = std::uint8_t(g);
                data.parameter = std::uint8_t(p);
                data.channel = std::uint8_t(first);
                const int bytes = meterLevelBytes(g, p, first);
                if (bytes <= 0)
                    continue;
                for (int i = 0; i < bytes; ++i)
                    data.levels.append(char((i * 13 + round * 7 + p) & 0x1F));
                QByteArray m;
                if (encodeMeterData(m, 0, data) == kLinkOk)
                    messages.push_back(m);
            }
        }
    }
    return messages;
}

struct MeterEditor {
    MeterEditor()
    {
        CMarshallDispatcher::ensureInstance();
        api = CorvoIMemAPI::Create();
        api->MAPI_associate(&proxy, nullptr, 0, nullptr);
        api->StdIMemAPI::MAPI_setOnline(3);
        // One hundred meters spread over the groups, parameters and channels,
        // side by side in a window.
        const auto groups = meterGroups();
        window = std::make_unique<QWidget>();
        for (int i = 0; i < kObservers; ++i) {
            const int g = i % kMeterGroupCount;
            const TMeterGroup& group = groups[std::size_t(g)];
            auto* meter = new BoundMeter(window.get());
            meter->move(5 + 13 * (i % 50), 5 + 130 * (i / 50));
            api->MAPI_reqMeterData(true, meter, short(kMeterElement + g), short((i / kMeterGroupCount) % group.parameters),
                                   short((i * 7) % group.channels));
            meters.push_back(meter);
        }
        window->resize(660, 270);
        window->show();
    }
    ~MeterEditor()
    {
        window.reset();
        meters.clear();
        api->Release();
        QCoreApplication::sendPostedEvents();
    }
    long deliveries() const
    {
        long total = 0;
        for (const auto& m : meters)
            total += m->deliveries;
        return total;
    }

    GuiBench::NullProxy proxy;
    CorvoIMemAPI* api = nullptr;
    std::unique_ptr<QWidget> window;
    std::vector<BoundMeter*> meters;
};

// One burst of every group's levels read on the calling thread.
void BM_MeterBurstRead(benchmark::State& state)
{
    MeterEditor editor;
    const std::vector<QByteArray> burst = everyGroupMessage(0);
    for (auto _ : state) {
        for (const QByteArray& m : burst)
            editor.api->MAPI_readMIDI(m.constData(), int(m.size()), false, false);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(burst.size()));
    state.counters["messages_per_burst"] = double(burst.size());
}
BENCHMARK(BM_MeterBurstRead)->Unit(benchmark::kMicrosecond);

// The console's stream for five seconds into the running editor.
void BM_MeterStreamGuiShare(benchmark::State& state)
{
    constexpr int kSeconds = 5;
    for (auto _ : state) {
        MeterEditor editor;
        std::vector<std::vector<QByteArray>> rounds;
        for (int r = 0; r < 4; ++r)
            rounds.push_back(everyGroupMessage(r));
        GuiBench::runEventsFor(200); // the meters' first display tick
        const long before = editor.deliveries();

        std::atomic<bool> stop {false};
        double midiCpu = 0;
        long bursts = 0;
        std::thread midi([&] {
            const double start = GuiBench::threadCpuSeconds();
            auto next = std::chrono::steady_clock::now();
            while (!stop.load()) {
                for (const QByteArray& m : rounds[std::size_t(bursts % 4)])
                    editor.api->MAPI_readMIDI(m.constData(), int(m.size()), false, false);
                ++bursts;
                next += std::chrono::milliseconds(kBurstMs);
                std::this_thread::sleep_until(next);
            }
            midiCpu = GuiBench::threadCpuSeconds() - start;
        });
        const GuiBench::GuiRun run = GuiBench::runMeasured(kSeconds * 1000);
        const double seconds = run.seconds;
        stop.store(true);
        midi.join();
        GuiBench::runEventsFor(50);

        state.SetIterationTime(seconds);
        state.counters["gui_busy_pct"] = run.busyPercent();
        state.counters["midi_busy_pct"] = 100.0 * midiCpu / seconds;
        state.counters["midi_us_per_burst"] = bursts ? 1e6 * midiCpu / double(bursts) : 0;
        state.counters["bursts_per_s"] = double(bursts) / seconds;
        state.counters["meter_updates_per_s"] = double(editor.deliveries() - before) / seconds;
    }
}
BENCHMARK(BM_MeterStreamGuiShare)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return GuiBench::main(argc, argv);
}
