// The scene's post-store and post-recall procedures and the jobs of the
// post-recall: fader tracking, cue release by fader, linked libraries,
// indicators and cue pairs.
#include "mixcore/memory/procs/libprocs.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/memory/procs/deliverfilters.h"
#include "mixcore/memory/procs/factory_procs.h"
#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_services.h"

using namespace relid;
using namespace relaccess;

namespace {

inline constexpr std::uint32_t kLinkNo = 1;      // of the scene link elements
inline constexpr std::uint32_t kLibEditFlag = 2; // of kBackupLibrary
inline constexpr std::uint32_t kIndicator = 0;   // of kBackupIndicator
inline constexpr std::uint32_t kPrefInputFaderUnity = 20; // channel of kSetupPreference
inline constexpr std::uint32_t kFadeLevelOn = 0; // of the fade elements
inline constexpr std::uint32_t kFadeStartOffset = 1;
inline constexpr std::uint32_t kFadeTime = 2;
// Highest fader position; the dB table is read at positions 0 to 1023.
inline constexpr std::int32_t kFaderTop = 1023;

// The scene links: link element, library kind (also its status channel).
struct SceneLink {
    std::uint32_t element;
    std::uint32_t kind;
};

// The linked libraries are handled in this order: input patch, output patch, then HA.
constexpr SceneLink kSceneLinks[3] = {
    {kSceneInPatchLink, LibKind::kInPatch},
    {kSceneOutPatchLink, LibKind::kOutPatch},
    {kSceneHALink, LibKind::kHA},
};

// The callback a failed linked recall raises.
inline constexpr std::uint32_t kLinkedRecallFailed = 42;

// Any nonzero value of the switch counts as on.
bool trackingMasterOn(CElement** elements) { return stored(elements, kSetupTrackingRecallMaster, 0, kTrackingOn) != 0; }

// Marks parameters 0 and 1 of every channel of kBackupNumSelectiveRecall with the caller's flags.
void markSelectiveRecallCounts(CElement** elements, unsigned long flags)
{
    for (std::uint32_t c = 0; c < channels(elements, kBackupNumSelectiveRecall); ++c) {
        mark(elements, kBackupNumSelectiveRecall, c, 0, flags); // kActiveNumInput
        mark(elements, kBackupNumSelectiveRecall, c, 1, flags); // kActiveNumOutput
    }
}

// Walks every channel of the five tracking references with the running index k.
template <typename Visit>
void walkTrackingReferences(CElement** elements, Visit visit)
{
    // k keeps counting across all five types in kProcChannelTypes order. This gives each reference
    // channel a flat index into the scene library's tracking references. Example: if type 0 has 48
    // channels, channel 0 of type 1 gets k = 48.
    std::uint16_t k = 0;
    for (std::uint32_t j = 0; j < 5; ++j)
        for (std::uint32_t c = 0; c < channels(elements, kProcChannelTypes[j].reference); ++c, ++k)
            visit(kProcChannelTypes[j], c, k);
}

// Recalls, or undoes, each linked library whose link is on and holds a number. Callbacks of the
// scene library stay off throughout.
void recallLinkedLibraries(CElement** elements, const LibParamRec* rec, unsigned long flags, bool undo)
{
    CLibraryBase* scenes = ProcLibrary(elements, LibKind::kScene);
    CMixerMemory* m = mixer(elements);
    // Saved so the scene library's callback state after this function matches the state before it.
    const bool enabled = scenes ? scenes->GetCallbackEnable() : false;
    if (scenes)
        scenes->SetCallbackEnable(false);
    for (const SceneLink& link : kSceneLinks) {
        CLibraryBase* target = ProcLibrary(elements, link.kind);
        if (!target)
            continue;
        const std::int32_t on = stored(elements, link.element, 0, kLinkOn);
        const std::int32_t number = stored(elements, link.element, 0, kLinkNo);
        if (on != 0 && number != 0) {
            // The link holds entry + 1, so number 5 recalls entry 4.
            const auto n = static_cast<std::uint16_t>(number - 1);
            std::int32_t result = 0;
            if (undo) {
                result = target->RecallUndo(static_cast<std::uint32_t>(flags), false);
            } else {
                const bool force = elements[0]->GetForceCurrent();
                // When the first element reports force current, 0x8000 is added to the entry
                // passed to Recall.
                result = target->Recall(0, 0, static_cast<std::uint16_t>(force ? n + 0x8000 : n),
                                        static_cast<std::uint32_t>(flags), false, false);
            }
            // A nonzero result is announced with the library kind, the entry tried, the result and
            // the scene entry. The loop then goes on with the next link.
            if (result != 0 && m)
                m->Announce(kLinkedRecallFailed, static_cast<std::uint32_t>(flags),
                            {link.kind, n, static_cast<std::uint32_t>(result),
                             static_cast<std::uint16_t>(rec->entry)});
        } else {
            // A link that is off or holds 0 makes the target copy its recall undo buffer for the
            // record's variant and bank instead.
            target->CopyRecallUndoBuffer(rec->variant, rec->bank, undo, static_cast<std::uint32_t>(flags));
        }
    }
    // After a recall, but not an undo, each library whose link is on gets its edit flag cleared,
    // with the kind serving as channel. Only the on switch is checked here, not the number.
    if (!undo)
        for (const SceneLink& link : kSceneLinks)
            if (stored(elements, link.element, 0, kLinkOn) != 0)
                relatedStore(elements, kBackupLibrary, link.kind, kLibEditFlag, 0, flags);
    if (scenes)
        scenes->SetCallbackEnable(enabled);
}

// True at the first channel with a nonzero parameter; false when the element has no channels.
bool anyOn(CElement** elements, std::uint32_t element, std::uint32_t parameter)
{
    for (std::uint32_t c = 0; c < channels(elements, element); ++c)
        if (stored(elements, element, c, parameter) != 0)
            return true;
    return false;
}

} // namespace

// Binary search of an ascending table over positions 0 to 1023. It returns the exact position on a
// match and 1023 above the top value. Otherwise it returns the largest position whose value lies
// below the level, or -1 below table[0]. Example: with table[10] = -300 and table[11] = -280,
// level -290 ends with high = 10.
std::int32_t SerachFromFaderTable(const std::int16_t* table, long level)
{
    if (level > table[kFaderTop])
        return kFaderTop;
    std::int32_t low = 0;
    std::int32_t high = kFaderTop;
    while (low <= high) {
        const std::int32_t middle = (low + high) / 2;
        if (table[middle] == level)
            return middle;
        if (table[middle] < level)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return high; // the largest position below the level, -1 below the first
}

// For each tracked channel, shifts the fader by its tracking offset and records the level before
// the offset as the reference. rec must not be null. Its channel and value are overwritten per
// channel, so they end with the last tracked channel's values. Types 5 and above, null elements or
// a missing table change nothing.
void TrackingFaderJob(CElement** elements, ElemParamRec* rec, unsigned long type, unsigned long flags)
{
    if (type >= 5 || !elements || !elements[0])
        return;
    const auto* table = reinterpret_cast<const std::int16_t*>(elements[0]->GetFadDBTable());
    if (!table)
        return;
    const ProcChannelType& t = kProcChannelTypes[type];
    const bool master = trackingMasterOn(elements);
    for (std::uint32_t c = 0; c < channels(elements, t.tracking); ++c) {
        // Only a switch value of exactly 1 counts as tracking here.
        if (stored(elements, t.tracking, c, kTrackingOn) != 1)
            continue;
        rec->channel = c;
        rec->value = stored(elements, t.fader, c, kFader);
        const std::int32_t v = rec->value;
        if (master && SceneDeliverFilter(elements, t.fader, kFader, c, 0) && v != 0) {
            // The stored offset times 10 is added to the table value. Example: offset 3 at
            // position 600 searches for table[600] + 30. The result is the largest position at or
            // below that value, so the fader never lands above the target.
            const std::int32_t d = stored(elements, t.tracking, c, kTrackingOffset) * 10;
            if (d != 0 && v >= 0 && v <= kFaderTop) {
                const std::int32_t p = SerachFromFaderTable(table, table[v] + d);
                // p equals v when the offset moves less than one step, and p is -1 when the target
                // lies below table[0]. In both cases the fader stays put.
                if (p != v && p >= 0) {
                    relatedStore(elements, t.fader, c, kFader, p, flags);
                    // Compared with the reference before the store below overwrites it. Landing on
                    // the earlier reference clears the fader's dirty state for this channel.
                    if (p == stored(elements, t.reference, c, kFader))
                        if (CElement* fader = element(elements, t.fader))
                            fader->ResetIndParamDirty(c, kFader, 1);
                }
            }
        }
        // The reference holds the level as recalled, before the offset.
        relatedStore(elements, t.reference, c, kFader, v, flags);
    }
}

// Turns the cue off through runRelated for each channel with cue on and a fader not at 0. A
// channel is spared only when its fade has level on, a nonzero time and a nonzero start offset,
// all three. The channel count comes from the fader element, and the cue and fade elements are
// read at the same channel.
void FaderCueReleaseJob(CElement** elements, unsigned long type, unsigned long flags)
{
    if (type >= 5)
        return;
    const ProcChannelType& t = kProcChannelTypes[type];
    for (std::uint32_t c = 0; c < channels(elements, t.fader); ++c) {
        if (stored(elements, t.cue, c, kCueOn) == 0 || stored(elements, t.fader, c, kFader) == 0)
            continue;
        const bool fades = stored(elements, t.fade, c, kFadeLevelOn) != 0 && stored(elements, t.fade, c, kFadeTime) != 0
                           && stored(elements, t.fade, c, kFadeStartOffset) != 0;
        if (!fades)
            runRelated(elements, t.cue, c, kCueOn, 0, flags);
    }
}

// For each cue channel with cue on and a nonzero pair flag, switches on the cue of partner c ^ 1:
// channel 4 pairs with 5, and 5 with 4. Channels beyond the pair element's count use the pair
// parameter's default. Cues are only turned on here, never off. A partner past the cue element's
// channels is skipped.
void CopyCueOnToAnother(CElement** elements, unsigned long cueElement, unsigned long pairElement, unsigned long flags)
{
    const auto cue = static_cast<std::uint32_t>(cueElement);
    const auto pair = static_cast<std::uint32_t>(pairElement);
    const CElement* pairs = element(elements, pair);
    if (!pairs)
        return;
    const std::uint32_t pairChannels = pairs->GetChannels();
    for (std::uint32_t c = 0; c < channels(elements, cue); ++c) {
        const std::int32_t paired = c < pairChannels ? stored(elements, pair, c, kPair) : pairs->GetIndParamDefault(kPair);
        if (stored(elements, cue, c, kCueOn) != 0 && paired != 0 && (c ^ 1u) < channels(elements, cue))
            fullWrite(elements, cue, c ^ 1u, kCueOn, 1, flags);
    }
}

// Returns 0 at once on a null elements array, first element or record. Otherwise the numbered
// steps run in order. Only the current-data-set case of step 1 leaves early.
std::int32_t ScenePostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall)
{
    if (!elements || !elements[0] || !rec)
        return 0;
    // 1. Current data set without a recall.
    if (isCurrentDataSet(rec, recall)) {
        SelectiveRecallInitialProc(elements);
        markSelectiveRecallCounts(elements, flags);
        return 0;
    }
    // 2. Active copies of the on switches; pairs may follow again (but
    // not while the memory initialises: its reset keeps pairs and groups
    // off until its own procedures have run).
    relatedServices().setActiveOn(elements, static_cast<std::uint32_t>(flags));
    if (!elements[0]->GetInitializing())
        elements[0]->SetGroupPairEnable(true);

    // 3. Scene 0 with the preference "input faders to 0 dB".
    if (rec->entry == 0 && stored(elements, kSetupPreference, kPrefInputFaderUnity, kPreference) == 1)
        for (std::uint32_t c = 0; c < channels(elements, kInputFader); ++c)
            relatedStore(elements, kInputFader, c, kFader, kNominalLevel, flags);

    // 4, 5. Fader tracking and the tracking references.
    CLibraryBase* scenes = ProcLibrary(elements, LibKind::kScene);
    // Outside undo, each type's tracking job runs first with a fresh record. With tracking master
    // on, channels the scene filter blocks then take reference k from the scene library; passing
    // channels keep the reference the job wrote. An undo takes every reference from the library
    // and runs no jobs.
    if (!undo) {
        for (std::uint32_t j = 0; j < 5; ++j) {
            ElemParamRec job{};
            job.element = kProcChannelTypes[j].fader;
            TrackingFaderJob(elements, &job, j, flags);
        }
        if (trackingMasterOn(elements) && scenes)
            walkTrackingReferences(elements, [&](const ProcChannelType& t, std::uint32_t c, std::uint16_t k) {
                if (!SceneDeliverFilter(elements, t.fader, kFader, c, 0))
                    relatedStore(elements, t.reference, c, kFader, scenes->GetIndTrackingRef(k), flags);
            });
    } else if (scenes) {
        walkTrackingReferences(elements, [&](const ProcChannelType& t, std::uint32_t c, std::uint16_t k) {
            relatedStore(elements, t.reference, c, kFader, scenes->GetIndTrackingRef(k), flags);
        });
    }

    // 6. Without tracking and without the offset lock the offsets are cleared.
    if (!trackingMasterOn(elements) && stored(elements, kSetupTrackingRecallMaster, 0, kTrackingOffsetLock) == 0)
        for (const ProcChannelType& t : kProcChannelTypes)
            for (std::uint32_t c = 0; c < channels(elements, t.tracking); ++c)
                relatedStore(elements, t.tracking, c, kTrackingOffset, 0, flags);

    // 7. Cue release by fader.
    if (stored(elements, kBackupKeySelect, 0, kKeySelectPreview) == 0
        && stored(elements, kSetupCue, 0, kFaderCueRelease) != 0)
        for (std::uint32_t j = 0; j < 5; ++j)
            FaderCueReleaseJob(elements, j, flags);

    // 8-10. Linked libraries.
    recallLinkedLibraries(elements, rec, flags, undo);

    // 11. Selective recall counts.
    SelectiveRecallInitialProc(elements);
    // Runs after the linked libraries have been handled; step 1 makes the same two calls on its
    // early path.
    markSelectiveRecallCounts(elements, flags);

    // 12. LCR indicators, written once with the final value.
    relatedStore(elements, kBackupIndicator, kIndicatorInputLCR, kIndicator, anyOn(elements, kInputLCR, kLCROn) ? 1 : 0,
                 flags);
    // Each indicator is 1 when any channel of the matching LCR element has LCR on, and 0
    // otherwise.
    relatedStore(elements, kBackupIndicator, kIndicatorMixLCR, kIndicator, anyOn(elements, kMixLCR, kLCROn) ? 1 : 0,
                 flags);

    // 13. Cue pairs.
    if (stored(elements, kSetupCue, 0, kCueLast) == 0) {
        // Reached only when kCueLast is 0. Only active values 1, 2 and 4 copy cues to pairs, and 4
        // covers mix, matrix and stereo together. Any other value leaves the cues as they are.
        switch (stored(elements, kSetupCue, 0, kCueActive)) {
        case 1:
            CopyCueOnToAnother(elements, kSetupCueKeyIn, kInputGatePair, flags);
            break;
        case 2:
            CopyCueOnToAnother(elements, kSetupCueInput, kInputPair, flags);
            break;
        case 4:
            CopyCueOnToAnother(elements, kSetupCueMix, kMixPair, flags);
            CopyCueOnToAnother(elements, kSetupCueMatrix, kMatrixPair, flags);
            CopyCueOnToAnother(elements, kSetupCueStereo, kStereoPair, flags);
            break;
        default:
            break;
        }
    }

    // 14. The remote layers go out again.
    const std::uint32_t exception = scenes ? scenes->GetRecallDirtyFlagException() : 0;
    // The bits of the scene library's recall dirty flag exception are removed from the flags
    // first. Without a scene library the flags pass whole. Absent remote elements are skipped.
    for (const std::uint32_t remote : {kRemoteOn, kRemoteFader, kRemoteEncoderOn, kRemoteEncoder})
        if (CElement* e = element(elements, remote))
            e->SetElementDirty(static_cast<std::uint32_t>(flags) & ~exception);

    // 15. Every deliver mask clear again.
    ClearDeliverMaskAll(elements);
    return 0;
}

// Acts only on entry 500: an edit undo status of 1 for the scene library is reset to 0. Other
// values and entries change nothing.
std::int32_t ScenePostStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags)
{
    if (!rec || rec->entry != 500)
        return 0;
    if (stored(elements, kBackupLibrary, LibKind::kScene, kLibEditUndoStatus) == 1)
        fullWrite(elements, kBackupLibrary, LibKind::kScene, kLibEditUndoStatus, 0, flags);
    return 0;
}
