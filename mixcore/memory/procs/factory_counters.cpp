// The initial procedures that summarise the setup in counters: isolated
// outputs, recall-safe and selective-recall channels, and how often each
// patch source is used.
#include "mixcore/memory/procs/factory_procs.h"

#include "mixcore/memory/element.h"
#include "mixcore/memory/procs/computed_access.h"
#include "mixcore/memory/procs/computed_ids.h"
#include "mixcore/memory/procs/recallsafe_counters.h"
#include "mixcore/memory/procs/related_patch.h"

#include <algorithm>
#include <array>
#include <initializer_list>

using namespace procid;
using procaccess::read;
using procaccess::store;

namespace {

// Every count in this file is stored with these power-on flags.
constexpr std::uint32_t kPowerOnFlags = DirtyFlag::kPowerOn;

using recallsafe::kInputModeCounter;
using recallsafe::kOutputModeCounter;

using Counters = std::array<std::int32_t, 12>;

// For each channel of each source, counter 0 rises when recall safe is on. Each set bit b of the
// mode adds one to counters[byBit[b]], and a negative byBit entry ignores that bit. For example,
// mode 0b101 with byBit {1, -1, 3} raises counters 1 and 3.
template <std::size_t N>
void countSafe(CElement** elements, std::initializer_list<std::uint32_t> sources, const std::array<int, N>& byBit,
               Counters& counters)
{
    for (std::uint32_t element : sources) {
        const std::uint32_t channels = procaccess::channelsOf(elements, element);
        for (std::uint32_t c = 0; c < channels; ++c) {
            if (read(elements, element, c, kRecallSafeOn) != 0)
                ++counters[0];
            const std::int32_t mode = read(elements, element, c, kRecallSafeMode);
            for (std::size_t b = 0; b < N; ++b)
                if (byBit[b] >= 0 && ((mode >> b) & 1))
                    ++counters[static_cast<std::size_t>(byBit[b])];
        }
    }
}

// Counter k is stored on channel k of the given parameter, for k from 0 through 11.
void storeCounters(CElement** elements, std::uint32_t target, std::uint32_t parameter, const Counters& counters)
{
    for (std::uint32_t k = 0; k < counters.size(); ++k)
        store(elements, target, k, parameter, counters[k], kPowerOnFlags);
}

// The recall-safe (or selective-recall) counters of the inputs and of the
// outputs; the head-amp count (counter 10 of the inputs) only where given.
void countRecallSafe(CElement** elements, std::uint32_t target, std::uint32_t inputs, std::uint32_t headAmps,
                     std::initializer_list<std::uint32_t> outputs)
{
    Counters counters{};
    countSafe(elements, {inputs}, kInputModeCounter, counters);
    // A headAmps value of 0 means no head-amp element. Otherwise only its recall-safe-on channels
    // are counted, and they go into counter 10.
    if (headAmps != 0) {
        const std::uint32_t channels = procaccess::channelsOf(elements, headAmps);
        for (std::uint32_t c = 0; c < channels; ++c)
            if (read(elements, headAmps, c, kRecallSafeOn) != 0)
                ++counters[10];
    }
    // Input counts and output counts go to different parameters of the same target element.
    storeCounters(elements, target, kActiveNumInput, counters);

    // The reset keeps input counts out of the output totals.
    counters.fill(0);
    countSafe(elements, outputs, kOutputModeCounter, counters);
    storeCounters(elements, target, kActiveNumOutput, counters);
}

// Patch sources are counted in 256 counters; a count is stored as far as the
// target parameter reaches (a byte).
using SourceCounters = std::array<std::int32_t, 256>;

// Sources outside 0 to 255, negative ones included, are not counted.
void count(SourceCounters& counters, std::int32_t source)
{
    if (source >= 0 && source < static_cast<std::int32_t>(counters.size()))
        ++counters[static_cast<std::size_t>(source)];
}

void storeSourceCounters(CElement** elements, std::uint32_t target, const SourceCounters& counters)
{
    const CElement* e = procaccess::element(elements, target);
    if (!e)
        return;
    // Only as many counters are stored as the target has channels, up to at most 256.
    const std::uint32_t n = std::min<std::uint32_t>(e->GetChannels(), static_cast<std::uint32_t>(counters.size()));
    // Each count is clamped to this maximum. For example, with a maximum of 255, a source used 300
    // times is stored as 255.
    const std::int32_t most = e->GetIndParamMaxCore(0);
    for (std::uint32_t c = 0; c < n; ++c)
        store(elements, target, c, 0, std::min(counters[c], most), kPowerOnFlags);
}

// The output-patch sources; effect and GEQ sources are first converted into
// the common output-source numbering.
struct OutCountRec {
    std::uint32_t element;
    // A null convert means the source is counted as read.
    std::uint32_t (*convert)(std::uint32_t);
};

// Both the input-side and output-side patches for slot, effect, GEQ, D2tr and OMNI sources are
// counted together.
constexpr OutCountRec kOutCount[] = {
    {kPatchInSlotOutSrc, nullptr},  {kPatchInEffectSrc, ConvertTBL16ToTBL17},
    {kPatchInGEQSrc, ConvertTBL18ToTBL17}, {kPatchInD2trSrc, nullptr},
    {kPatchInOMNIOutSrc, nullptr},  {kPatchOutOMNIOutSrc, nullptr},
    {kPatchOutSlotOutSrc, nullptr}, {kPatchOutEffectSrc, ConvertTBL16ToTBL17},
    {kPatchOutGEQSrc, ConvertTBL18ToTBL17}, {kPatchOutD2trSrc, nullptr},
};

} // namespace

// Counter 0 counts isolated outputs, counter 1 + b the outputs whose mode has bit b.
void IsolateInitialProc(CElement** elements)
{
    // Counter 0 counts isolate-on channels, and counters 1 to 10 count mode bits 0 to 9; higher
    // mode bits are ignored.
    std::array<std::int32_t, 11> counters{};
    for (std::uint32_t element : {kSetupOutputIsolateMix, kSetupOutputIsolateMatrix, kSetupOutputIsolateStereo}) {
        const std::uint32_t channels = procaccess::channelsOf(elements, element);
        for (std::uint32_t c = 0; c < channels; ++c) {
            if (read(elements, element, c, kIsolateOn) != 0)
                ++counters[0];
            const std::int32_t mode = read(elements, element, c, kIsolateMode);
            for (std::size_t b = 0; b < 10; ++b)
                if ((mode >> b) & 1)
                    ++counters[1 + b];
        }
    }
    // Each counter k goes to channel k, parameter 0, of kBackupNumIsolate.
    for (std::uint32_t k = 0; k < counters.size(); ++k)
        store(elements, kBackupNumIsolate, k, 0, counters[k], kPowerOnFlags);
}

void RecallSafeInitialProc(CElement** elements)
{
    // This path passes the head-amp recall-safe element, so counter 10 of the inputs counts
    // head-amp units.
    countRecallSafe(elements, kBackupNumRecallSafe, kSetupRecallSafeIn, kSetupRecallSafeHA,
                    {kSetupRecallSafeMix, kSetupRecallSafeMatrix, kSetupRecallSafeStereo});
}

void SelectiveRecallInitialProc(CElement** elements)
{
    // Passes 0 for head amps, so counter 10 of the selective-recall inputs stays zero.
    countRecallSafe(elements, kBackupNumSelectiveRecall, kSceneRecallSafeIn, 0,
                    {kSceneRecallSafeMix, kSceneRecallSafeMatrix, kSceneRecallSafeStereo});
}

void PatchAssignInInitialProc(CElement** elements)
{
    SourceCounters counters{};
    // Only parameter 0 of each channel of these four input-side patches is counted.
    for (std::uint32_t element : {kPatchInInput, kPatchInInsertInput, kPatchOutInsertInput, kPatchMonitorInsertInput}) {
        const std::uint32_t channels = procaccess::channelsOf(elements, element);
        for (std::uint32_t c = 0; c < channels; ++c)
            count(counters, read(elements, element, c, 0));
    }
    storeSourceCounters(elements, kBackupPatchAssignIn, counters);
}

void PatchAssignOutInitialProc(CElement** elements)
{
    SourceCounters counters{};
    // Unlike the input side, every parameter of every channel is counted here, and elements that
    // are absent are skipped.
    for (const OutCountRec& row : kOutCount) {
        const CElement* e = procaccess::element(elements, row.element);
        if (!e)
            continue;
        for (std::uint32_t c = 0; c < e->GetChannels(); ++c) {
            for (std::uint32_t p = 0; p < e->GetNumParams(); ++p) {
                // Each source is converted, where a converter is given, before it is counted, so
                // effect and GEQ sources land on the common output-source numbers.
                const auto source = static_cast<std::uint32_t>(read(elements, row.element, c, p));
                count(counters, static_cast<std::int32_t>(row.convert ? row.convert(source) : source));
            }
        }
    }
    storeSourceCounters(elements, kBackupPatchAssignOut, counters);
}
