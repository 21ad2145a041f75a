// The protection switches: which channels a scene recall leaves alone
// (recall safe, per scene and in the setup), which outputs are isolated,
// which channels are safe from solo and which faders take part in tracking
// recall. A paired channel follows its partner; the counters of recall-safe
// channels that the windows read follow every change, and switching
// tracking on takes the snapshot of the fader that later offsets are
// measured from.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/factory_procs.h"
#include "mixcore/memory/procs/recallsafe_counters.h"
#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_jobs.h"
#include "mixcore/memory/procs/related_shared.h"

#include <array>

using namespace relaccess;
using namespace relid;

namespace {

constexpr std::int32_t kWholeChannel = 0x01;
constexpr std::int32_t kOutputMixSends = 0x40; // may stand beside the whole-channel bit on outputs

// Choosing a single group leaves whole-channel mode; choosing whole-channel
// clears the groups. Outputs keep their mix sends beside the whole channel.
std::int32_t wholeChannelFixUp(CElement** elements, const ElemParamRec* rec, bool output)
{
    const std::int32_t v = rec->value;
    const std::int32_t others = output ? ~(kWholeChannel | kOutputMixSends) : ~kWholeChannel;
    if ((v & kWholeChannel) == 0 || (v & others) == 0)
        return v;
    if (stored(elements, rec->element, rec->channel, rec->parameter) & kWholeChannel)
        return v & ~kWholeChannel;
    return output ? v & (kWholeChannel | kOutputMixSends) : kWholeChannel;
}

// The pair element of each kind of recall-safe, isolated or tracked channel.
std::uint32_t pairOfScene(std::uint32_t e)
{
    switch (e) {
    case kSceneRecallSafeIn: return kInputPair;
    case kSceneRecallSafeMix: return kMixPair;
    case kSceneRecallSafeMatrix: return kMatrixPair;
    case kSceneRecallSafeStereo: return kStereoPair;
    default: return 0;
    }
}

std::uint32_t pairOfSetup(std::uint32_t e)
{
    switch (e) {
    case kSetupRecallSafeIn: return kInputPair;
    case kSetupRecallSafeMix: return kMixPair;
    case kSetupRecallSafeMatrix: return kMatrixPair;
    case kSetupRecallSafeStereo: return kStereoPair;
    default: return 0;
    }
}

// The count rule: counter 0 follows kRecallSafeOn, the others the mode bits,
// each by the step (2 when the partner channel followed). Counter writes carry
// the write's flags, so that a change from the console is not sent back to it.
template <std::size_t N>
void RecallSafeProcCommon(CElement** elements, const ElemParamRec* rec, unsigned long flags, std::int32_t step,
                          std::uint32_t counter, std::uint32_t counterParameter, const std::array<int, N>& bits)
{
    const auto add = [&](std::uint32_t k, std::int32_t d) {
        relatedStore(elements, counter, k, counterParameter, stored(elements, counter, k, counterParameter) + d,
                     flags);
    };
    const std::int32_t v = rec->value;
    if (rec->parameter == kRecallSafeOn) {
        add(0, v != 0 ? step : -step);
    } else if (rec->parameter == kRecallSafeMode) {
        const std::int32_t changed = v ^ stored(elements, rec->element, rec->channel, rec->parameter);
        for (std::size_t b = 0; b < N; ++b) {
            const std::int32_t mask = 1 << b;
            if (bits[b] >= 0 && (changed & mask) != 0)
                add(static_cast<std::uint32_t>(bits[b]), (v & mask) != 0 ? step : -step);
        }
    }
}

std::int32_t stepOf(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t pairElement)
{
    return PairJob(elements, rec, flags, pairElement, kPair) != 0 ? 2 : 1;
}

template <std::size_t N>
std::int32_t sceneRule(CElement** elements, ElemParamRec* rec, unsigned long flags, bool output,
                       std::uint32_t counterParameter, const std::array<int, N>& bits)
{
    rec->value = wholeChannelFixUp(elements, rec, output);
    const std::int32_t step = stepOf(elements, rec, flags, pairOfScene(rec->element));
    RecallSafeProcCommon(elements, rec, flags, step, kBackupNumSelectiveRecall, counterParameter, bits);
    return 1;
}

// The setup rule: as the scene rule, and when a pair partner took a value
// whose whole-channel bit differs from what it held, every counter is rebuilt.
template <std::size_t N>
std::int32_t setupRule(CElement** elements, ElemParamRec* rec, unsigned long flags, bool output,
                       std::uint32_t counterParameter, const std::array<int, N>& bits)
{
    rec->value = wholeChannelFixUp(elements, rec, output);
    const std::int32_t partner = stored(elements, rec->element, rec->channel ^ 1, rec->parameter);
    const std::int32_t step = stepOf(elements, rec, flags, pairOfSetup(rec->element));
    const bool recount = step == 2 && ((rec->value ^ partner) & kWholeChannel) != 0;
    RecallSafeProcCommon(elements, rec, flags, step, kBackupNumRecallSafe, counterParameter, bits);
    if (recount) {
        relatedStore(elements, rec->element, rec->channel, rec->parameter, rec->value, flags);
        RecallSafeInitialProc(elements);
        const std::uint32_t counters = channels(elements, kBackupNumRecallSafe);
        for (std::uint32_t k = 0; k < counters; ++k) {
            mark(elements, kBackupNumRecallSafe, k, kActiveNumInput, flags);
            mark(elements, kBackupNumRecallSafe, k, kActiveNumOutput, flags);
        }
    }
    return 1;
}

// Solo safe: the pair element, the on switch and its heard-on backup of each kind.
struct SoloSafeKind {
    std::uint32_t element;
    std::uint32_t pair;
    std::uint32_t on;
    std::uint32_t backupOn;
};
constexpr SoloSafeKind kSoloSafeKinds[] = {
    {kSetupSoloSafeInput, kInputPair, kInputOn, kBackupActiveInputOn},
    {kSetupSoloSafeMix, kMixPair, kMixOn, kBackupActiveMixOn},
    {kSetupSoloSafeMatrix, kMatrixPair, kMatrixOn, kBackupActiveMatrixOn},
    {kSetupSoloSafeStereo, kStereoPair, kStereoOn, kBackupActiveStereoOn},
};

// Tracking recall: the pair element (none for the DCAs), the fader and its tracking copy.
struct TrackingKind {
    std::uint32_t element;
    std::uint32_t pair;
    std::uint32_t fader;
    std::uint32_t copy;
};
constexpr TrackingKind kTrackingKinds[] = {
    {kSetupTrackingRecallIn, kInputPair, kInputFader, kBackupTrackingInputFader},
    {kSetupTrackingRecallMix, kMixPair, kMixFader, kBackupTrackingMixFader},
    {kSetupTrackingRecallMatrix, kMatrixPair, kMatrixFader, kBackupTrackingMatrixFader},
    {kSetupTrackingRecallStereo, kStereoPair, kStereoFader, kBackupTrackingStereoFader},
    {kSetupTrackingRecallDCA, kNoPairElement, kDCAFader, kBackupTrackingDCAFader},
};

template <typename Kind, std::size_t N>
const Kind* kindOf(const Kind (&kinds)[N], std::uint32_t e)
{
    for (const Kind& k : kinds)
        if (k.element == e)
            return &k;
    return nullptr;
}

} // namespace

std::int32_t RecallSafeMasterProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter != kRecallSafeMode)
        return 1;
    const std::int32_t on = rec->value != 0 ? 1 : 0;
    for (std::uint32_t e = kSceneRecallSafeIn; e <= kSceneRecallSafeStereo; ++e) {
        for (std::uint32_t c = 0; c < channels(elements, e); ++c) {
            relatedStore(elements, e, c, kRecallSafeOn, on, flags);
            relatedStore(elements, e, c, kRecallSafeMode, kWholeChannel, flags);
        }
    }
    for (std::uint32_t e = kSceneRecallSafeEffect; e <= kSceneRecallSafeMIDIRemote; ++e)
        for (std::uint32_t c = 0; c < channels(elements, e); ++c)
            relatedStore(elements, e, c, kRecallSafeOn, on, flags);
    SelectiveRecallInitialProc(elements);
    return 1;
}

std::int32_t RecallSafeInProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    return sceneRule(elements, rec, flags, false, kActiveNumInput, recallsafe::kInputModeCounter);
}

std::int32_t RecallSafeOutProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->element < kSceneRecallSafeMix || rec->element > kSceneRecallSafeStereo)
        return 1;
    return sceneRule(elements, rec, flags, true, kActiveNumOutput, recallsafe::kOutputModeCounter);
}

std::int32_t RecallSafeEffectProc(CElement**, ElemParamRec*, unsigned long)
{
    return 1;
}

std::int32_t RecallSafeGEQProc(CElement**, ElemParamRec*, unsigned long)
{
    return 1;
}

std::int32_t SetupRecallSafeHAProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::int32_t count = stored(elements, kBackupNumRecallSafe, kHeadAmpCounter, kActiveNumInput);
    relatedStore(elements, kBackupNumRecallSafe, kHeadAmpCounter, kActiveNumInput,
                 count + (rec->value != 0 ? 1 : -1), flags);
    return 1;
}

std::int32_t SetupRecallSafeInProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    return setupRule(elements, rec, flags, false, kActiveNumInput, recallsafe::kInputModeCounter);
}

std::int32_t SetupRecallSafeOutProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->element < kSetupRecallSafeMix || rec->element > kSetupRecallSafeStereo)
        return 1;
    return setupRule(elements, rec, flags, true, kActiveNumOutput, recallsafe::kOutputModeCounter);
}

// Isolation counters are rebuilt at power-on only; a change here moves the partner.
std::int32_t OutputIsolateMixProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    PairJob(elements, rec, flags, kMixPair, kPair);
    return 1;
}

std::int32_t OutputIsolateMatrixProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    PairJob(elements, rec, flags, kMatrixPair, kPair);
    return 1;
}

std::int32_t OutputIsolateStereoProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    PairJob(elements, rec, flags, kStereoPair, kPair);
    return 1;
}

std::int32_t SetupSoloSafeProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const SoloSafeKind* kind = kindOf(kSoloSafeKinds, rec->element);
    if (!kind)
        return 1;
    const std::uint32_t c = rec->channel;
    const CElement* pair = element(elements, kind->pair);
    if (pair && (c ^ 1) < channels(elements, rec->element) && pair->GetIndCurrentParam(c, kPair, false) != 0) {
        relatedStore(elements, rec->element, c ^ 1, rec->parameter, rec->value, flags);
        SetActiveOn(elements, kind->on, kind->backupOn, c ^ 1, flags);
    }
    relatedStore(elements, rec->element, c, rec->parameter, rec->value, flags);
    SetActiveOn(elements, kind->on, kind->backupOn, c, flags);
    return 1;
}

std::int32_t TrackingRecallProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const TrackingKind* kind = kindOf(kTrackingKinds, rec->element);
    if (!kind)
        return 0;
    const std::uint32_t c = rec->channel;
    const bool pairedChannel = kind->pair != kNoPairElement && paired(elements, kind->pair, c);
    if (rec->parameter == kTrackingOn && rec->value == 1) {
        if (stored(elements, kSetupTrackingRecallMaster, 0, kTrackingOffsetLock) == 0) {
            relatedStore(elements, rec->element, c, kTrackingOffset, 0, flags);
            if (pairedChannel)
                relatedStore(elements, rec->element, c ^ 1, kTrackingOffset, 0, flags);
        }
        relatedStore(elements, kind->copy, c, kFader, stored(elements, kind->fader, c, kFader), flags);
        if (pairedChannel)
            relatedStore(elements, kind->copy, c ^ 1, kFader, stored(elements, kind->fader, c ^ 1, kFader), flags);
    }
    if (kind->pair != kNoPairElement)
        PairJob(elements, rec, flags, kind->pair, kPair);
    return 1;
}
