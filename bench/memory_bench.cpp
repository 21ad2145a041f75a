// The cost of the mixer memory's everyday operations on the console's own
// table set: a parameter write that changes the value and reaches one
// registered change callback, reads, and dirty marking.
#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/mixermemory.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Elements and parameters used below.
constexpr std::uint32_t kInputOn = 37;
constexpr std::uint32_t kInputFader = 39;  // kFader 0: u16, related procedure InputFaderProc
constexpr std::uint32_t kInputAtt = 40;    // kAtt 1: s16 with an exception procedure
constexpr std::uint32_t kDCAName = 113;    // kNameShort 0: four characters, no procedures
constexpr std::uint32_t kSetupPreference = 146;
constexpr std::uint32_t kFlags = 0x1FFF;

std::uint64_t gCallbacks = 0;
std::uint64_t gValueCallbacks = 0;

void countingCallback(CallbackParams params)
{
    ++gCallbacks;
    if (params.kind == CallbackKind::kValue)
        ++gValueCallbacks;
    benchmark::DoNotOptimize(params.data[0]);
}

// One memory for the whole run, built as the editor builds it.
struct Memory {
    Memory()
    {
        if (memory->Initialize(builtinTableGlobal(), blocks->global(), 1, nullptr, 0) != 0) {
            std::fprintf(stderr, "the memory could not be built\n");
            std::abort();
        }
        memory->SetCallbackProc(kFlags, countingCallback);
    }
    CElement* element(std::uint32_t e) const { return memory->GetElement(e); }

    std::unique_ptr<MemoryBlocks> blocks = allocateMemoryBlocks();
    std::unique_ptr<CMixerMemory> memory = std::make_unique<CMixerMemory>();
};

Memory& mem()
{
    static Memory m;
    return m;
}

void reportCallbacks(benchmark::State& state, std::uint64_t callbacks, std::uint64_t valueCallbacks)
{
    const auto ops = static_cast<double>(state.iterations());
    state.counters["callbacks/op"] = static_cast<double>(callbacks) / ops;
    state.counters["value_callbacks/op"] = static_cast<double>(valueCallbacks) / ops;
}

// A write that changes the value each time, so it stores, marks and
// announces: the editor's path for a moved control.
void writeChanging(benchmark::State& state, std::uint32_t e, std::uint32_t parameter, std::int32_t a, std::int32_t b)
{
    CElement* element = mem().element(e);
    const std::uint32_t channel = static_cast<std::uint32_t>(state.range(0));
    const std::uint64_t callbacks = gCallbacks;
    const std::uint64_t valueCallbacks = gValueCallbacks;
    std::int64_t refused = 0;
    // Start with the value not held, so that every write changes it.
    bool flip = element->GetIndParam(channel, parameter) == a;
    for (auto _ : state) {
        flip = !flip;
        const std::int32_t code = element->SetIndParamAndDirty(channel, parameter, flip ? a : b, kFlags);
        refused += code != 0;
        benchmark::DoNotOptimize(code);
    }
    reportCallbacks(state, gCallbacks - callbacks, gValueCallbacks - valueCallbacks);
    state.counters["refused/op"] = static_cast<double>(refused) / static_cast<double>(state.iterations());
}

void BM_WriteFader(benchmark::State& state)
{
    writeChanging(state, kInputFader, 0, 600, 823);
}
BENCHMARK(BM_WriteFader)->Arg(0)->Arg(63);

void BM_WriteAttenuator(benchmark::State& state)
{
    writeChanging(state, kInputAtt, 1, -100, -200);
}
BENCHMARK(BM_WriteAttenuator)->Arg(5);

void BM_WriteName(benchmark::State& state)
{
    writeChanging(state, kDCAName, 0, 0x44434131, 0x44434132); // "DCA1", "DCA2"
}
BENCHMARK(BM_WriteName)->Arg(7);

void BM_WriteSetupBit(benchmark::State& state)
{
    writeChanging(state, kSetupPreference, 0, 0, 1);
}
BENCHMARK(BM_WriteSetupBit)->Arg(10);

// A write of the value already held: answered -4 without storing.
void BM_WriteSameValue(benchmark::State& state)
{
    CElement* element = mem().element(kInputFader);
    element->SetIndParamAndDirty(3, 0, 700, kFlags);
    for (auto _ : state)
        benchmark::DoNotOptimize(element->SetIndParamAndDirty(3, 0, 700, kFlags));
}
BENCHMARK(BM_WriteSameValue);

// The same changing write with the callbacks switched off, to show the
// share of the announcements.
void BM_WriteFaderCallbacksOff(benchmark::State& state)
{
    mem().memory->SetCallbackEnable(false);
    writeChanging(state, kInputFader, 0, 600, 823);
    mem().memory->SetCallbackEnable(true);
}
BENCHMARK(BM_WriteFaderCallbacksOff)->Arg(0);

void BM_ReadChecked(benchmark::State& state)
{
    CElement* element = mem().element(kInputFader);
    std::uint32_t channel = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(element->GetIndParam(channel, 0));
        channel = (channel + 1) & 63;
    }
}
BENCHMARK(BM_ReadChecked);

void BM_ReadRaw(benchmark::State& state)
{
    CElement* element = mem().element(kInputFader);
    std::uint32_t channel = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(element->GetIndParamCore(channel, 0, kPreviewStateAuto));
        channel = (channel + 1) & 63;
    }
}
BENCHMARK(BM_ReadRaw);

void BM_ReadBit(benchmark::State& state)
{
    CElement* element = mem().element(kInputOn);
    std::uint32_t channel = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(element->GetIndParam(channel, 0));
        channel = (channel + 1) & 63;
    }
}
BENCHMARK(BM_ReadBit);

// Marking one parameter dirty (announces kind 27 to the callback).
void BM_MarkDirty(benchmark::State& state)
{
    CElement* element = mem().element(kInputFader);
    const std::uint64_t callbacks = gCallbacks;
    std::uint32_t channel = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(element->SetIndParamDirty(channel, 0, kFlags));
        channel = (channel + 1) & 63;
    }
    reportCallbacks(state, gCallbacks - callbacks, 0);
}
BENCHMARK(BM_MarkDirty);

// Marking one console flag and taking it back with a test-and-clear, as the
// console link does for every queued parameter (callbacks off, so this is
// the flag work alone; compare with BM_MarkDirty for the announcement).
void BM_MarkAndTakeDirty(benchmark::State& state)
{
    CElement* element = mem().element(kInputFader);
    mem().memory->SetCallbackEnable(false);
    std::uint32_t channel = 0;
    std::int64_t taken = 0;
    for (auto _ : state) {
        element->SetIndParamDirty(channel, 0, 0x20);
        taken += element->GetIndParamDirty(channel, 0, 0x20, true);
        channel = (channel + 1) & 63;
    }
    mem().memory->SetCallbackEnable(true);
    state.counters["taken/op"] = static_cast<double>(taken) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MarkAndTakeDirty);

void BM_ElementDirtyQuery(benchmark::State& state)
{
    CElement* element = mem().element(kInputFader);
    for (auto _ : state)
        benchmark::DoNotOptimize(element->GetElementDirty(0x20));
}
BENCHMARK(BM_ElementDirtyQuery);

void BM_ActiveOn(benchmark::State& state)
{
    CElement** elements = mem().memory->GetElements();
    std::uint32_t channel = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mem_GetActiveOn(elements, kInputOn, channel));
        channel = (channel + 1) & 63;
    }
}
BENCHMARK(BM_ActiveOn);

} // namespace

BENCHMARK_MAIN();
