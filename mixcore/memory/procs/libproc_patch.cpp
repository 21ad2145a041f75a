// The procedures of the patch libraries: the patch elements hold their
// store and recall state between the pre- and post-procedure, the effect
// destinations and the backup sources are derived again, and the scene's
// patch links follow the entry recalled.
#include "mixcore/memory/procs/libprocs_other.h"

#include "mixcore/memory/elementvsc.h"
#include "mixcore/memory/procs/factory_procs.h"
#include "mixcore/memory/procs/libprocs.h"
#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"

using namespace relid;
using namespace relaccess;

namespace {

// Parameter of the scene patch link elements that receives the recalled entry plus one, so a
// stored 0 means no link.
inline constexpr std::uint32_t kLinkNo = 1;
// Combined with the caller's flags through DerivedFlags for every store SetEffectDst makes into
// kBackupEffectDst.
inline constexpr std::uint32_t kEffectDstFlags = 0x1FF7;

struct PatchPair {
    std::uint32_t first;
    std::uint32_t second;
};
// The input library's procedures act on this pair and the output library's on the other. Each flag
// a pre-procedure sets is cleared by the matching post-procedure.
constexpr PatchPair kInPatchElements{kPatchInInput, kPatchInInsertInput};
constexpr PatchPair kOutPatchElements{kPatchOutInsertInput, kPatchMonitorInsertInput};

// dynamic_cast yields null for an element that is not a CElementVSC, and onBoth then skips it.
CElementVSC* patchElement(CElement** elements, std::uint32_t e) { return dynamic_cast<CElementVSC*>(element(elements, e)); }

template <typename Apply>
void onBoth(CElement** elements, const PatchPair& pair, Apply apply)
{
    // Applies the action to the first element, then to the second.
    for (const std::uint32_t e : {pair.first, pair.second})
        if (CElementVSC* p = patchElement(elements, e))
            apply(*p);
}

bool recalledOrEntry(const LibParamRec* rec, bool recall)
{
    // Only the low 16 bits of the entry are compared. A set recall flag makes this true whatever
    // the entry.
    return static_cast<std::uint16_t>(rec->entry) < kLibCurrentEntry || recall;
}

// Ends a recall on both elements by dropping the recalling flag before converting the data. The
// caller's flags reach DataCopyAndConvert only when the VSC switch holds exactly 1; otherwise 0 is
// passed.
void finishRecall(CElement** elements, const PatchPair& pair, unsigned long flags)
{
    const std::int32_t vsc = value(elements, kSetupVSCOn, 0, kVSCOn);
    onBoth(elements, pair, [&](CElementVSC& p) {
        p.SetLibRecalling(false);
        p.DataCopyAndConvert(vsc == 1 ? static_cast<std::uint32_t>(flags) : 0);
    });
}

} // namespace

// Rebuilds the 8 x 2 kBackupEffectDst table from the kPatchSource of every channel of four patch
// elements. A source from 121 to 136 selects a unit and a side, and that slot keeps the patch
// point of the first channel found with it. Example: channel 5 of kPatchInInsertInput with source
// 124 gives unit (124-121)/2 = 1, side 1 because 124 is even, and point 65+5 = 70. Slots no
// channel selects are written as 0, so all 16 slots are rewritten on each call.
void SetEffectDst(CElement** elements, unsigned long flags)
{
    struct Walk {
        std::uint32_t element;
        std::uint32_t firstPoint;
    };
    // The patch points of each element are numbered on from these bases. Each base is at least 1,
    // so 0 in found means empty. Elements earlier in the walk win a shared slot.
    constexpr Walk walks[] = {
        {kPatchInInput, 1}, {kPatchInInsertInput, 65}, {kPatchOutInsertInput, 121}, {kPatchMonitorInsertInput, 157}};
    std::int32_t found[8][2] = {};
    unsigned hits = 0;
    for (const Walk& w : walks) {
        // hits counts the filled slots, so the walk stops early once all 16 are filled.
        for (std::uint32_t c = 0; c < channels(elements, w.element) && hits < 16; ++c) {
            const std::int32_t v = stored(elements, w.element, c, kPatchSource);
            if (v < 121 || v > 136)
                continue;
            const auto unit = static_cast<std::uint32_t>(v - 121) / 2;
            // Odd sources go to side 0 and even ones to side 1: 121 is side 0 and 122 is side 1,
            // both of unit 0.
            const std::uint32_t side = (v & 1) ? 0 : 1;
            if (found[unit][side] == 0) {
                found[unit][side] = static_cast<std::int32_t>(w.firstPoint + c);
                ++hits;
            }
        }
    }
    for (std::uint32_t u = 0; u < 8; ++u)
        for (std::uint32_t s = 0; s < 2; ++s)
            relatedStore(elements, kBackupEffectDst, u, s, found[u][s], DerivedFlags(kEffectDstFlags, flags));
}

// For each parameter and channel of the first element, stores into target the first element's
// value, or the second element's value when the first is 0. Example: first 0 and second 7 stores
// 7; first 3 stores 3. The counts come from the first element alone. Nothing is stored when the
// first element is absent.
void SetBackupSrc(CElement** elements, unsigned long first, unsigned long second, unsigned long target,
                  unsigned long flags)
{
    const auto a = static_cast<std::uint32_t>(first);
    const auto b = static_cast<std::uint32_t>(second);
    const CElement* e = element(elements, a);
    if (!e)
        return;
    for (std::uint32_t p = 0; p < e->GetNumParams(); ++p)
        for (std::uint32_t c = 0; c < e->GetChannels(); ++c) {
            const std::int32_t v = stored(elements, a, c, p);
            relatedStore(elements, static_cast<std::uint32_t>(target), c, p, v != 0 ? v : stored(elements, b, c, p), flags);
        }
}

// Marks both input patch elements as storing until InPatchPostStoreProc clears the flag. Like all
// these procedures, it returns 0.
std::int32_t InPatchPreStoreProc(CElement** elements, LibParamRec*, unsigned long)
{
    onBoth(elements, kInPatchElements, [](CElementVSC& p) { p.SetLibStoreing(true); });
    return 0;
}

// Works as InPatchPreStoreProc does, for the output pair; OutPatchPostStoreProc clears the flag.
std::int32_t OutPatchPreStoreProc(CElement** elements, LibParamRec*, unsigned long)
{
    onBoth(elements, kOutPatchElements, [](CElementVSC& p) { p.SetLibStoreing(true); });
    return 0;
}

std::int32_t InPatchPostStoreProc(CElement** elements, LibParamRec*, unsigned long)
{
    onBoth(elements, kInPatchElements, [](CElementVSC& p) { p.SetLibStoreing(false); });
    return 0;
}

std::int32_t OutPatchPostStoreProc(CElement** elements, LibParamRec*, unsigned long)
{
    onBoth(elements, kOutPatchElements, [](CElementVSC& p) { p.SetLibStoreing(false); });
    return 0;
}

// Sets the recalling flag that finishRecall clears in InPatchPostRecallProc.
std::int32_t InPatchPreRecallProc(CElement** elements, LibParamRec*, unsigned long, bool, bool)
{
    onBoth(elements, kInPatchElements, [](CElementVSC& p) { p.SetLibRecalling(true); });
    return 0;
}

std::int32_t OutPatchPreRecallProc(CElement** elements, LibParamRec*, unsigned long, bool, bool)
{
    onBoth(elements, kOutPatchElements, [](CElementVSC& p) { p.SetLibRecalling(true); });
    return 0;
}

// Returns 0 at once on a null elements array, first element or record, before finishRecall runs.
// Otherwise it rebuilds the effect destinations and backup sources, with the input patch's sources
// taking precedence, and links the scene to the entry.
std::int32_t InPatchPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool, bool recall)
{
    if (!elements || !elements[0] || !rec)
        return 0;
    if (recalledOrEntry(rec, recall)) {
        SetEffectDst(elements, flags);
        SetBackupSrc(elements, kPatchInEffectSrc, kPatchOutEffectSrc, kBackupEffectSrc, flags);
        SetBackupSrc(elements, kPatchInGEQSrc, kPatchOutGEQSrc, kBackupGEQSrc, flags);
        // Entries 0 to 99 are linked as entry + 1. Entry 4 stores 5, which recallLinkedLibraries
        // turns back into entry 4.
        if (rec->entry >= 0 && rec->entry < 100)
            relatedStore(elements, kSceneInPatchLink, 0, kLinkNo, rec->entry + 1, LinkNumberFlags(elements, flags));
    }
    // Runs whether or not the derived data was rebuilt, so the recalling flag is cleared after
    // every guarded call. The output and input assignments are then initialised, in that order.
    finishRecall(elements, kInPatchElements, flags);
    PatchAssignOutInitialProc(elements);
    PatchAssignInInitialProc(elements);
    return 0;
}

// Mirrors InPatchPostRecallProc, but here the output patch's sources take precedence.
std::int32_t OutPatchPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool, bool recall)
{
    if (!elements || !elements[0] || !rec)
        return 0;
    // 1. The output patch's sources win over the input patch's.
    struct Sources {
        std::uint32_t in;
        std::uint32_t out;
    };
    // Example: if channel 3, parameter 0 of kPatchOutEffectSrc holds 5, that channel and parameter
    // of kPatchInEffectSrc is set to 0. The input element is addressed with the output element's
    // counts. D2tr sources are cleared here but get no backup below.
    for (const Sources s : {Sources{kPatchInEffectSrc, kPatchOutEffectSrc}, Sources{kPatchInGEQSrc, kPatchOutGEQSrc},
                            Sources{kPatchInD2trSrc, kPatchOutD2trSrc}}) {
        const CElement* out = element(elements, s.out);
        for (std::uint32_t p = 0; out && p < out->GetNumParams(); ++p)
            for (std::uint32_t c = 0; c < out->GetChannels(); ++c)
                if (stored(elements, s.out, c, p) != 0)
                    relatedStore(elements, s.in, c, p, 0, flags);
    }
    // 2. Derived sources and the scene's link.
    if (recalledOrEntry(rec, recall)) {
        SetEffectDst(elements, flags);
        // The output element is passed first, so its nonzero values win in the backup tables, the
        // reverse of the input procedure.
        SetBackupSrc(elements, kPatchOutEffectSrc, kPatchInEffectSrc, kBackupEffectSrc, flags);
        SetBackupSrc(elements, kPatchOutGEQSrc, kPatchInGEQSrc, kBackupGEQSrc, flags);
        if (rec->entry >= 0 && rec->entry <= 99)
            relatedStore(elements, kSceneOutPatchLink, 0, kLinkNo, rec->entry + 1, LinkNumberFlags(elements, flags));
        // A nonzero stored VSC setting is written again through runRelated with its own value. A 0
        // setting is left alone.
        const std::int32_t vsc = stored(elements, kSetupVSCOn, 0, kVSCOn);
        if (vsc != 0)
            runRelated(elements, kSetupVSCOn, 0, kVSCOn, vsc, flags);
    }
    // 3. The patch elements convert their data again.
    finishRecall(elements, kOutPatchElements, flags);
    // 4. (The GEQ and effect parameters of inserts on mixes and stereo
    // outputs are offered to a cascaded console; this system has none.)
    PatchAssignOutInitialProc(elements);
    // Same assignment order as the input procedure: output first, then input.
    PatchAssignInInitialProc(elements);
    return 0;
}
