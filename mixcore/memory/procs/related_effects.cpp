// The effect units, the GEQ units and the patch elements that say where
// effects, GEQs and the digital two-track outputs take their signal from.
// Linked GEQs stay equal, GEQ gains stay inside the unit's limit type, a GEQ
// is wired into the insert of the channel it is patched from, the backup
// copies of the sources stay current, and only one element of each source
// pair holds a number.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/computed_limits.h"
#include "mixcore/memory/procs/effectranges.h"
#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_jobs.h"
#include "mixcore/memory/procs/related_linkinfo.h"
#include "mixcore/memory/procs/related_patch.h"
#include "mixcore/memory/routing/patchnumbering.h"

#include <algorithm>

using namespace relaccess;
using namespace relid;

namespace {

// The other element of a source pair (129/137, 130/138, 131/139); 0 for none.
std::uint32_t partnerOf(std::uint32_t sourceElement)
{
    patchrouting::SourcePair pair{};
    if (!patchrouting::SourcePairOf(sourceElement, &pair))
        return 0;
    return pair.inputSide == sourceElement ? pair.outputSide : pair.inputSide;
}

// The partner element takes 0 for the same unit and parameter, except while a
// linked scene recall carries both patches whole.
void clearPartner(CElement** elements, const ElemParamRec* rec, unsigned long flags)
{
    if (InOutPatchLinkedSceneRecalling(elements))
        return;
    relatedStore(elements, partnerOf(rec->element), rec->channel, rec->parameter, 0, flags);
}

// A backup source follows the unit's present source, except that clearing
// one side while the other still feeds the unit leaves the backup as it is
// (read before the partner is cleared).
bool backupFollows(CElement** elements, const ElemParamRec* rec)
{
    return rec->value != 0 || stored(elements, partnerOf(rec->element), rec->channel, rec->parameter) == 0;
}

// Where a GEQ source number (numbering 18) feeds the GEQ from: the insert
// return of the fed channel (A) and its insert switch (B); the fed channel is
// the number less the base, in A and in B.
struct GEQWiring {
    std::uint32_t insertReturn;
    std::uint32_t returnBase;
    std::uint32_t insertSwitch;
    std::uint32_t switchBase;
};
constexpr GEQWiring kGEQWiring[] = {
    {kPatchInInsertInput, 1, kInputInsert, 1},                 // 1 to 56: input channels
    {kPatchOutInsertInput, 57, kMixInsert, 57},                // 57 to 80: mixes
    {kPatchOutInsertInput, 57, kMatrixInsert, 81},             // 81 to 88: matrices
    {kPatchOutInsertInput, 57, kStereoInsert, 89},             // 89 to 92: stereo
    {kPatchMonitorInsertInput, 93, kSetupMonitorInsert, 93},   // 93 and above: monitor
};

std::uint32_t GetGEQOffsetTableIndex(std::int32_t number)
{
    if (number <= 56)
        return 0;
    if (number <= 80)
        return 1;
    if (number <= 88)
        return 2;
    return number <= 92 ? 3 : 4;
}

// Writes one side of the wiring: the related procedure of the target runs for
// the value first, then the value is stored. Channels the element lacks are skipped.
void wire(CElement** elements, std::uint32_t target, std::int32_t channel, std::int32_t v, unsigned long flags)
{
    if (channel < 0 || static_cast<std::uint32_t>(channel) >= channels(elements, target))
        return;
    const auto c = static_cast<std::uint32_t>(channel);
    const std::int32_t value = runRelated(elements, target, c, kPatchSource, v, flags);
    relatedStore(elements, target, c, kPatchSource, value, flags);
}

// GEQ source number n in, or out of, the insert of the channel it names.
void connectGEQ(CElement** elements, std::int32_t number, std::int32_t returnNumber, unsigned long flags)
{
    const GEQWiring& w = kGEQWiring[GetGEQOffsetTableIndex(number)];
    wire(elements, w.insertReturn, number - static_cast<std::int32_t>(w.returnBase), returnNumber, flags);
    if (!IsIOPatchRecalling(elements))
        wire(elements, w.insertSwitch, number - static_cast<std::int32_t>(w.switchBase), returnNumber != 0 ? 1 : 0,
             flags);
}

// The partner element of a GEQ source takes 0, or is marked when it already holds 0.
void clearOrMarkPartner(CElement** elements, const ElemParamRec* rec, unsigned long flags)
{
    if (InOutPatchLinkedSceneRecalling(elements))
        return;
    const std::uint32_t partner = partnerOf(rec->element);
    if (stored(elements, partner, rec->channel, rec->parameter) != 0)
        relatedStore(elements, partner, rec->channel, rec->parameter, 0, flags);
    else
        mark(elements, partner, rec->channel, rec->parameter, flags);
}

// Companion parameters of the effect types whose values travel in pairs:
// writing the first parameter of a row marks the second.
struct Companion {
    std::int32_t type;
    std::uint32_t written;
    std::uint32_t marked;
};
constexpr Companion kCompanions[] = {
    {7, 11, 12},  {7, 12, 11},  {9, 11, 12},  {9, 12, 11},  {10, 11, 12}, {10, 12, 11}, {10, 13, 14},
    {10, 14, 13}, {10, 15, 16}, {10, 16, 15}, {10, 17, 18}, {10, 18, 17}, {21, 12, 13}, {21, 13, 12},
    {39, 16, 17}, {39, 17, 16}, {41, 16, 17}, {41, 17, 16}, {41, 18, 19}, {41, 19, 18}, {41, 20, 21},
    {41, 21, 20},
};

} // namespace

std::int32_t D2trSrcProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    relatedStore(elements, rec->element, rec->channel, rec->parameter, rec->value, flags);
    clearPartner(elements, rec, flags);
    UpdatePatchAssignNumber(elements);
    return 1;
}

std::int32_t EffectSrcProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (backupFollows(elements, rec))
        relatedStore(elements, kBackupEffectSrc, rec->channel, rec->parameter, rec->value, flags);
    relatedStore(elements, rec->element, rec->channel, rec->parameter, rec->value, flags);
    clearPartner(elements, rec, flags);
    UpdatePatchAssignNumber(elements);
    return 1;
}

std::int32_t GEQSrcProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    GEQSrcUpdateScope rewiring(elements);
    const std::uint32_t unit = rec->channel;
    const std::int32_t old = stored(elements, rec->element, unit, rec->parameter);
    const std::int32_t v = rec->value;
    const bool backupToo = backupFollows(elements, rec);

    if (old != 0)
        connectGEQ(elements, old, 0, flags);
    if (v != 0) {
        // No other GEQ keeps this insert as its source.
        const std::uint32_t units = channels(elements, kBackupGEQSrc);
        for (std::uint32_t u = 0; u < units; ++u) {
            if (stored(elements, kBackupGEQSrc, u, kPatchSource) == v) {
                relatedStore(elements, kBackupGEQSrc, u, kPatchSource, 0, flags);
                break;
            }
        }
    }
    clearOrMarkPartner(elements, rec, flags);
    if (v != 0)
        connectGEQ(elements, v, patchrouting::GEQReturnOf(unit), flags);
    if (backupToo)
        relatedStore(elements, kBackupGEQSrc, unit, kPatchSource, v, flags);

    // Stored before the recount, so that the count sees the new source.
    relatedStore(elements, rec->element, unit, rec->parameter, v, flags);
    rewiring.end();
    SetPatchAssignOutIfGEQChange(elements);
    return 1;
}

std::int32_t GEQProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t unit = rec->channel;
    switch (rec->parameter) {
    case kGEQLink: {
        if (rec->value != 0) {
            LinkOnJob(elements, rec, flags, &gPEQLinkInfo);
            LinkOnJob(elements, rec, flags, &gGEQLinkInfo);
            return 1;
        }
        // Leaving a group dissolves it.
        const std::int32_t group = stored(elements, kGEQ, unit, kGEQLink);
        const std::uint32_t units = channels(elements, kGEQ);
        for (std::uint32_t u = 0; group != 0 && u < units; ++u)
            if (u != unit && stored(elements, kGEQ, u, kGEQLink) == group)
                relatedStore(elements, kGEQ, u, kGEQLink, 0, flags);
        return 1;
    }
    case kGEQFlat: {
        // A key: every gain of the unit and of its link group goes to 0, the key stays 0.
        auto recalling = recallingScope(elements, false);
        for (std::uint32_t p = kGEQGain1; p <= kGEQGain31; ++p) {
            relatedStore(elements, kGEQ, unit, p, 0, flags);
            ElemParamRec gain{rec->element, unit, p, 0};
            LinkJob(elements, &gain, flags, &gGEQLinkInfo);
        }
        return 0;
    }
    case kGEQLimitType: {
        LinkJob(elements, rec, flags, &gGEQLinkInfo);
        const std::int32_t lowest = limits::GEQGainLimit(rec->value, false);
        const std::int32_t highest = limits::GEQGainLimit(rec->value, true);
        for (std::uint32_t p = kGEQGain1; p <= kGEQGain31; ++p) {
            const std::int32_t g = stored(elements, kGEQ, unit, p);
            const std::int32_t bounded = std::clamp(g, lowest, highest);
            if (bounded == g)
                continue;
            relatedStore(elements, kGEQ, unit, p, bounded, flags);
            ElemParamRec gain{rec->element, unit, p, bounded};
            LinkJob(elements, &gain, flags, &gGEQLinkInfo);
        }
        return 1;
    }
    default:
        LinkJob(elements, rec, flags, &gGEQLinkInfo);
        return 1;
    }
}

std::int32_t GEQPEQProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (stored(elements, kGEQ, rec->channel, kGEQLink) != 0)
        relatedStore(elements, rec->element, rec->channel ^ 1, rec->parameter, rec->value, flags);
    return 1;
}

std::int32_t EffectProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t unit = rec->channel;
    const std::uint32_t p = rec->parameter;
    if (p <= kTitle4) {
        for (std::uint32_t title = kTitle1; title <= kTitle4; ++title)
            if (title != p)
                mark(elements, rec->element, unit, title, flags);
        return 1;
    }
    if (p == kEffectType) {
        // Every stored parameter is brought into the range of the type the unit
        // changes to, so that the unit never holds a value its type cannot show.
        const std::uint16_t* maxima =
            rec->value >= 0 ? effectranges::row(static_cast<unsigned>(rec->value)) : nullptr;
        if (!maxima)
            return 1;
        for (std::uint32_t q = kEffectParam1; q <= kEffectParam32; ++q) {
            const std::int32_t maximum = maxima[q - kEffectParam1];
            if (stored(elements, rec->element, unit, q) > maximum)
                relatedStore(elements, rec->element, unit, q, maximum, flags);
        }
        return 1;
    }
    const std::int32_t type = stored(elements, rec->element, unit, kEffectType);
    for (const Companion& c : kCompanions)
        if (c.type == type && c.written == p)
            mark(elements, rec->element, unit, c.marked, flags);
    return 1;
}
