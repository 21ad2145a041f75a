// A console flood into the running editor: 10,000 parameter changes a second
// for ten seconds, read on the MIDI thread, while a window shows 200 bound
// faders of the changed parameters. Reported: the GUI thread's busy share,
// the largest number of refreshes ever pending for one fader, and the delay
// from a console change to the repaint that shows it.
#include "bench/common/guibench.h"

#include "guiserver/cmarshalldispatcher.h"
#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/picturekit/cpicturekit.h"
#include "platform/deskutil/nsutilities.h"

#include <QWidget>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace NS_SyncUtil;
using Clock = std::chrono::steady_clock;

namespace {

// The parameters the faders show: element, parameter, named address, the
// value range and the number of channels.
struct Target {
    short element;
    short parameter;
    const char* address;
    int low;
    int high;
    int channels;
};
// Three input parameters of 64 channels and one of 8 give 3 × 64 + 8 = 200 addresses, one per
// fader, matching kFaders.
constexpr Target kTargets[] = {
    {39, 0, "kInputFader/kFader", 0, 1023, 64},
    {38, 1, "kInputPan/kChannelPan", -63, 63, 64},
    {40, 1, "kInputAttenuator/kAtt", -960, 240, 64},
    {62, 0, "kMixFader/kFader", 0, 1023, 8},
};
constexpr int kFaders = 200;
constexpr int kChangesPerSecond = 10000;
constexpr int kSeconds = 10;
// The latest changes of one fader's parameter that a repaint can be matched with.
constexpr int kRing = 64;

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// What the console sent to one parameter lately: values and their times.
struct SentRing {
    // Written only by the MIDI thread; next counts every record made, and modulo kRing it picks
    // the slot. At 10,000 changes a second over 200 addresses each ring gets 50 a second, so 64
    // slots hold about 1.3 s.
    std::atomic<std::uint32_t> next {0};
    std::array<std::atomic<int>, kRing> values {};
    std::array<std::atomic<std::int64_t>, kRing> times {};

    void record(int value, std::int64_t at)
    {
        // Time and value are stored before next is raised with release, so a reader that acquires
        // the new count sees both.
        const std::uint32_t slot = next.load(std::memory_order_relaxed) % kRing;
        times[slot].store(at, std::memory_order_relaxed);
        values[slot].store(value, std::memory_order_relaxed);
        next.fetch_add(1, std::memory_order_release);
    }
    // The time the newest change to this value was sent; 0 when not among the latest.
    std::int64_t sentAt(int value) const
    {
        const std::uint32_t end = next.load(std::memory_order_acquire);
        // Walks from the newest record back, at most kRing of them and no more than were made;
        // with end 70 it starts at slot 69 % 64 = 5, and the newest match wins since values
        // repeat.
        for (std::uint32_t i = 0; i < kRing && i < end; ++i) {
            const std::uint32_t slot = (end - 1 - i) % kRing;
            if (values[slot].load(std::memory_order_relaxed) == value)
                return times[slot].load(std::memory_order_relaxed);
        }
        return 0;
    }
};

// A fader that notes what its refresh took from the memory and measures,
// when that is painted, how long ago the console sent it.
class ProbeFader : public CFader {
public:
    ProbeFader(QWidget* parent, IMemAPI* api, const Target& target, short channel, const SentRing& sent,
               std::vector<double>& delays)
        : CFader(parent)
        , m_api(api)
        , m_target(target)
        , m_channel(channel)
        , m_sent(sent)
        , m_delays(delays)
    {
    }
    void process(const quint8* data, int operation, quint32 extra) override
    {
        CFader::process(data, operation, extra);
        // Only refreshes while the main thread runs are counted; the value shown is read back from
        // the memory, not taken from data.
        if (NS_Utilities::mainThreadRunning()) {
            m_shown = m_api->MAPI_getIndParam(m_target.element, m_target.parameter, m_channel, false, nullptr);
            ++refreshes;
        }
    }
    long refreshes = 0;
    long paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        CFader::paintEvent(event);
        ++paints;
        // Repaints that show an already measured value add no sample, so each changed value is
        // timed once, at its first paint.
        if (m_shown == m_measured)
            return;
        m_measured = m_shown;
        // A value no longer in the ring gives 0 and adds no sample; delays are kept in
        // milliseconds.
        if (const std::int64_t sent = m_sent.sentAt(m_shown))
            m_delays.push_back(double(nowNs() - sent) * 1e-6);
    }

private:
    IMemAPI* m_api;
    Target m_target;
    short m_channel;
    const SentRing& m_sent;
    std::vector<double>& m_delays;
    // INT32_MIN lies outside every target range, so the first refresh always counts as a change.
    int m_shown = INT32_MIN;
    int m_measured = INT32_MIN;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The index is p times the size, clamped to the last element: 1.0 yields the maximum, and with
    // 4 values 0.5 picks index 2.
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

void BM_ConsoleFloodWithVisibleFaders(benchmark::State& state)
{
    for (auto _ : state) {
        CMarshallDispatcher::ensureInstance();
        GuiBench::NullProxy proxy;
        CorvoIMemAPI* api = CorvoIMemAPI::Create();
        api->MAPI_associate(&proxy, nullptr, 0, nullptr);
        api->StdIMemAPI::MAPI_setOnline(3);

        struct Address {
            Target target;
            short channel;
        };
        std::vector<Address> addresses;
        for (const Target& t : kTargets)
            for (int c = 0; c < t.channels; ++c)
                addresses.push_back({t, short(c)});
        // One ring per address, indexed like addresses and faders, so fader i reads sent[i].
        std::vector<SentRing> sent(addresses.size());
        std::vector<double> delays;
        // Room for the 100,000 changes of a full run.
        delays.reserve(std::size_t(kChangesPerSecond * kSeconds));

        auto window = std::make_unique<QWidget>();
        window->resize(20 * 28, 10 * 104);
        std::vector<ProbeFader*> faders;
        const QPixmap thumb = CPictureKit::picture(QStringLiteral("rx8c_slch_skb.png"));
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            const Address& a = addresses[i];
            auto* fader = new ProbeFader(window.get(), api, a.target, a.channel, sent[i], delays);
            fader->setThumbImage(thumb);
            // The address is the channel as two hex digits, channel 10 giving 0a, followed by the
            // target's named address.
            fader->setNamedAddress(QStringLiteral("%1%2").arg(a.channel, 2, 16, QLatin1Char('0')).arg(QLatin1String(a.target.address)));
            // Twenty faders 28 px apart per row and rows 104 px apart place all 200 faders in the
            // 560 × 1040 window.
            fader->setGeometry(int(i % 20) * 28, int(i / 20) * 104, 24, 100);
            faders.push_back(fader);
        }
        api->MAPI_assignServer(window.get(), 0);
        window->show();
        // A 300 ms warm-up lets the window show and paint first; the delays from those paints are
        // dropped next.
        GuiBench::runEventsFor(300);
        delays.clear();

        std::atomic<bool> stop {false};
        std::atomic<int> maxPending {0};
        long changes = 0;
        std::thread midi([&] {
            auto next = Clock::now();
            std::uint32_t seq = 0;
            const int perMs = kChangesPerSecond / 1000;
            while (!stop.load()) {
                for (int k = 0; k < perMs; ++k, ++seq) {
                    const std::size_t i = seq % addresses.size();
                    const Address& a = addresses[i];
                    // round counts full passes over the addresses, so each pass sends every fader
                    // a new value, low plus round × 37 modulo the span: round 3 gives a fader 111
                    // and a pan -63 + 111 = 48.
                    const std::uint32_t round = seq / std::uint32_t(addresses.size());
                    const int span = a.target.high - a.target.low + 1;
                    const int value = a.target.low + int((round * 37u) % std::uint32_t(span));
                    QByteArray m;
                    encodeParamChange(m, 0, a.target.element, a.target.parameter, a.channel, value);
                    // The time is taken before the read, so the delay includes decoding and
                    // storing the change.
                    const std::int64_t at = nowNs();
                    api->MAPI_readMIDI(m.constData(), int(m.size()), false, false);
                    sent[i].record(value, at);
                    ++changes;
                }
                next += std::chrono::milliseconds(1);
                // Sleeping until an absolute tick keeps the rate from drifting; when behind, it
                // returns at once and the following ticks catch up.
                std::this_thread::sleep_until(next);
            }
        });
        std::thread sampler([&] {
            while (!stop.load()) {
                for (ProbeFader* f : faders)
                    maxPending.store(std::max(maxPending.load(), f->pendingRefreshCount()));
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });

        // The GUI thread runs its events for ten seconds while the two threads work; its CPU share
        // becomes gui_busy_pct.
        const GuiBench::GuiRun run = GuiBench::runMeasured(kSeconds * 1000);
        const double seconds = run.seconds;
        stop.store(true);
        midi.join();
        sampler.join();

        long refreshes = 0;
        long paints = 0;
        for (ProbeFader* f : faders) {
            refreshes += f->refreshes;
            paints += f->paints;
        }
        state.SetIterationTime(seconds);
        state.counters["changes_per_s"] = double(changes) / seconds;
        state.counters["gui_busy_pct"] = run.busyPercent();
        state.counters["max_pending_refreshes"] = double(maxPending.load());
        state.counters["refreshes_per_s"] = double(refreshes) / seconds;
        state.counters["repaints_per_s"] = double(paints) / seconds;
        state.counters["delay_ms_median"] = percentile(delays, 0.5);
        state.counters["delay_ms_p99"] = percentile(delays, 0.99);
        state.counters["delay_ms_max"] = percentile(delays, 1.0);

        // The window and its faders go before the memory API, since each fader holds the API
        // pointer; posted events are then delivered before anything else runs.
        window.reset();
        api->Release();
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_ConsoleFloodWithVisibleFaders)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return GuiBench::main(argc, argv);
}
