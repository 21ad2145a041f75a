// The patch points (input channels, insert returns) and the OMNI and slot
// output sources. A patch change keeps the effect destinations, the GEQ
// sources, the inserts that take a GEQ and the uniqueness of a GEQ output
// consistent; an OMNI or slot output takes its source from the input patch
// or from the output patch, never both.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_patch.h"
#include "mixcore/memory/routing/patchnumbering.h"

using namespace relaccess;
using namespace relid;
using patchrouting::GEQUnitOfReturn;

namespace {

// The insert a patch point returns into, and the GEQ source elements of its
// side: the insert element and channel, the GEQ source element of this side,
// the point's code as a GEQ source (numbering 18) and the other side's element.
struct InsGEQRec {
    std::uint32_t insertElement = 0;
    std::uint32_t insertChannel = 0;
    std::uint32_t thisSide = 0;
    std::int32_t code = 0;
    std::uint32_t otherSide = 0;
};

constexpr std::uint32_t kOutputMixes = 24;
constexpr std::uint32_t kOutputMatrixEnd = 32;

InsGEQRec GetInsGEQRec(std::uint32_t patchElement, std::uint32_t c)
{
    const auto code = static_cast<std::int32_t>(c);
    switch (patchElement) {
    case kPatchInInsertInput: return {kInputInsert, c, kPatchInGEQSrc, code + 1, kPatchOutGEQSrc};
    case kPatchOutInsertInput:
        if (c < kOutputMixes)
            return {kMixInsert, c, kPatchOutGEQSrc, code + 57, kPatchInGEQSrc};
        if (c < kOutputMatrixEnd)
            return {kMatrixInsert, c - kOutputMixes, kPatchOutGEQSrc, code + 57, kPatchInGEQSrc};
        return {kStereoInsert, c - kOutputMatrixEnd, kPatchOutGEQSrc, code + 57, kPatchInGEQSrc};
    case kPatchMonitorInsertInput: return {kSetupMonitorInsert, c, kPatchOutGEQSrc, code + 93, kPatchInGEQSrc};
    default: return {};
    }
}

// An insert switched by its own related procedure, then stored.
void switchInsert(CElement** elements, const InsGEQRec& ins, std::int32_t on, unsigned long flags)
{
    if (ins.insertElement == 0 || ins.insertChannel >= channels(elements, ins.insertElement))
        return;
    runRelated(elements, ins.insertElement, ins.insertChannel, kInsertOn, on, flags);
    relatedStore(elements, ins.insertElement, ins.insertChannel, kInsertOn, on, flags);
}

// Every unit of both GEQ source elements whose source is the code loses it.
void ResetSameGEQSource(CElement** elements, std::int32_t code, unsigned long flags)
{
    for (std::uint32_t e : {kPatchInGEQSrc, kPatchOutGEQSrc}) {
        const std::uint32_t units = channels(elements, e);
        for (std::uint32_t u = 0; u < units; ++u)
            if (stored(elements, e, u, kPatchSource) == code)
                relatedStore(elements, e, u, kPatchSource, 0, flags);
    }
}

// The patch points that an effect output can feed, in search order.
constexpr std::uint32_t kPatchPoints[] = {kPatchInInput, kPatchInInsertInput, kPatchOutInsertInput,
                                          kPatchMonitorInsertInput};
// The insert returns, which a GEQ output can feed.
constexpr std::uint32_t kInsertReturns[] = {kPatchInInsertInput, kPatchOutInsertInput, kPatchMonitorInsertInput};

// The destination number of the first patch point that uses the source, 0 for none.
std::int32_t firstDestinationOf(CElement** elements, std::int32_t source)
{
    for (std::uint32_t e : kPatchPoints) {
        const std::uint32_t count = channels(elements, e);
        for (std::uint32_t c = 0; c < count; ++c)
            if (stored(elements, e, c, kPatchSource) == source)
                return patchrouting::EffectDstDataOf(e, c);
    }
    return 0;
}

// The effect destinations follow the patch: their change is not marked in
// the dirty set that edit flags hold back (0x04).
constexpr unsigned long kEditFlagSet = 0x04;

void setEffectDestination(CElement** elements, std::int32_t source, std::int32_t destination, unsigned long flags)
{
    relatedStore(elements, kBackupEffectDst, patchrouting::EffectUnitOf(source), patchrouting::EffectSideOf(source),
                 destination, flags & ~kEditFlagSet);
}

// The first unit of kBackupGEQSrc that holds the code loses it.
void releaseBackupGEQSource(CElement** elements, std::int32_t code, unsigned long flags)
{
    const std::uint32_t units = channels(elements, kBackupGEQSrc);
    for (std::uint32_t u = 0; u < units; ++u) {
        if (stored(elements, kBackupGEQSrc, u, kPatchSource) == code) {
            relatedStore(elements, kBackupGEQSrc, u, kPatchSource, 0, flags);
            return;
        }
    }
}

// 1 while the memory is recalling; otherwise the patch use is recounted.
std::int32_t OutSrcProcCommon(CElement** elements)
{
    const CElement* memory = element(elements, 0);
    if (memory && memory->GetRecalling())
        return 1;
    return UpdatePatchAssignNumber(elements);
}

std::int32_t outSrcProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    relatedStore(elements, rec->element, rec->channel, rec->parameter, rec->value, flags);
    patchrouting::SourcePair pair{};
    if (!InOutPatchLinkedSceneRecalling(elements) && patchrouting::SourcePairOf(rec->element, &pair)) {
        const std::uint32_t twin = pair.inputSide == rec->element ? pair.outputSide : pair.inputSide;
        relatedStore(elements, twin, rec->channel, rec->parameter, 0, flags);
    }
    return OutSrcProcCommon(elements);
}

} // namespace

std::int32_t PatchAssignInProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    GEQSrcUpdateScope rewiring(elements);
    const std::uint32_t e = rec->element;
    const std::uint32_t c = rec->channel;
    const std::int32_t old = stored(elements, e, c, kPatchSource);
    const std::int32_t v = rec->value;
    const InsGEQRec ins = GetInsGEQRec(e, c);

    // The GEQ that fed this point leaves its insert.
    if (const std::int32_t g = GEQUnitOfReturn(old); g >= 0) {
        if (!IsIOPatchRecalling(elements))
            switchInsert(elements, ins, 0, flags);
        if (ins.thisSide != 0) {
            relatedStore(elements, ins.thisSide, static_cast<std::uint32_t>(g), kPatchSource, 0, flags);
            relatedStore(elements, kBackupGEQSrc, static_cast<std::uint32_t>(g), kPatchSource, 0, flags);
        }
    }
    // The effect output that fed this point now reaches the next point that uses it.
    if (patchrouting::kEffectOutputs.contains(old)) {
        relatedStore(elements, e, c, kPatchSource, v, flags);
        setEffectDestination(elements, old, firstDestinationOf(elements, old), flags);
    }
    if (patchrouting::kEffectOutputs.contains(v))
        setEffectDestination(elements, v, patchrouting::EffectDstDataOf(e, c), flags);

    if (const std::int32_t g = GEQUnitOfReturn(v); g >= 0) {
        const auto unit = static_cast<std::uint32_t>(g);
        if (ins.code != 0)
            releaseBackupGEQSource(elements, ins.code, flags);
        if (!IsIOPatchRecalling(elements))
            switchInsert(elements, ins, 1, flags);
        if (ins.thisSide != 0) {
            ResetSameGEQSource(elements, ins.code, flags);
            if (!InOutPatchLinkedSceneRecalling(elements))
                relatedStore(elements, ins.otherSide, unit, kPatchSource, 0, flags);
            relatedStore(elements, ins.thisSide, unit, kPatchSource, ins.code, flags);
            relatedStore(elements, kBackupGEQSrc, unit, kPatchSource, ins.code, flags);
        }
        // A GEQ output feeds one insert return only.
        const bool switching = !IsIOPatchRecallingOrSetting(elements);
        for (std::uint32_t r : kInsertReturns) {
            const std::uint32_t count = channels(elements, r);
            for (std::uint32_t ch = 0; ch < count; ++ch) {
                if ((r == e && ch == c) || stored(elements, r, ch, kPatchSource) != v)
                    continue;
                relatedStore(elements, r, ch, kPatchSource, 0, flags);
                if (switching)
                    switchInsert(elements, GetInsGEQRec(r, ch), 0, flags);
            }
        }
    }

    relatedStore(elements, e, c, kPatchSource, v, flags);
    rewiring.end();
    SetPatchAssignOutIfGEQChange(elements);
    return 1;
}

std::int32_t OMNIOutSrcProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    return outSrcProc(elements, rec, flags);
}

std::int32_t SlotOutSrcProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    return outSrcProc(elements, rec, flags);
}
