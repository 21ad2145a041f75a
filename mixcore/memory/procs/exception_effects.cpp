// Effects, GEQs and PEQs: insert isolation of the units, effect types, the
// pairing of GEQ units across a cascade insert and the gain steps.
#include "mixcore/memory/element.h"
#include "mixcore/memory/procs/exception_access.h"
#include "mixcore/memory/procs/exception_ids.h"
#include "mixcore/memory/procs/exception_procs.h"
#include "mixcore/memory/routing/outputisolation.h"

using namespace excid;
using outputisolation::InsertIsolateProcSub;

namespace {

constexpr std::uint32_t kGEQUnits = 20;
constexpr std::uint32_t kFirstActiveFxGEQ = 12; // GEQ units 12-19 can hold active effects
constexpr std::uint32_t kEffectUnits = 8;
constexpr std::int32_t kMaxActiveFx = 8;

bool IsPEQGain(std::uint32_t parameter)
{
    switch (parameter) {
    case 10: case 14: case 18: case 22: case 30: case 34: case 38: case 42:
        return true;
    default:
        return false;
    }
}

// A GEQ unit fed from the insert of a mix or stereo output whose parameters
// are linked over the cascade.
bool GEQOnCascadedInsert(CElement** elements, std::uint32_t unit)
{
    const std::int32_t source = exc::Value(elements, kPatchOutGEQSrc, unit, 0);
    if (source >= 57 && source <= 80)
        return exc::Value(elements, kSetupDIOCascadeParamLinkMix, static_cast<std::uint32_t>(source - 57), 0) != 0;
    if (source >= 89 && source <= 92)
        return exc::Value(elements, kSetupDIOCascadeParamLinkSt, static_cast<std::uint32_t>(source - 89), 0) != 0;
    return false;
}

// A linked pair of GEQ units of which only the partner sits on a cascaded
// insert: the write goes to the partner (whose procedures then run). True
// when the write was handed over; code is its answer (-19 when stored).
bool GEQPairing(CElement** elements, const ElemParamRec* rec, unsigned long dirty, std::int32_t* code)
{
    const std::uint32_t unit = rec->channel;
    const std::uint32_t partner = unit ^ 1u;
    if (unit >= kGEQUnits || GEQOnCascadedInsert(elements, unit))
        return false;
    const std::int32_t link = exc::Value(elements, kGEQ, unit, kGEQLink);
    if (link == 0 || link != exc::Value(elements, kGEQ, partner, kGEQLink) || !GEQOnCascadedInsert(elements, partner))
        return false;
    CElement* e = exc::Element(elements, rec->element);
    if (!e)
        return false;
    const std::int32_t answer = e->SetIndParamAndDirty(partner, rec->parameter, rec->value,
                                                       static_cast<std::uint32_t>(dirty), kPreviewStateAuto);
    *code = answer == MemResult::kOk ? MemResult::kStoredByProc : answer;
    return true;
}

} // namespace

std::int32_t EffectExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (const std::int32_t code = InsertIsolateProcSub(elements, rec, outputisolation::kEffectInsertTables))
        return code;
    if (rec->parameter == kEffectType)
        return EffectTypeExceptionProc(elements, rec, dirty);
    return MemResult::kOk;
}

// Effect types 0-42, 49 and 58-62 are available; the add-on types 52-57
// only when installed; the others not.
std::int32_t EffectTypeExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    const std::int32_t type = rec->value;
    if ((type >= 0 && type <= 42) || type == 49 || (type >= 58 && type <= 62))
        return MemResult::kOk;
    if (type >= 52 && type <= 57) {
        return exc::Value(elements, kEffectAddOnEnable, static_cast<std::uint32_t>(type), 0) != 0
                   ? MemResult::kOk
                   : exc::kEffectNotInstalled;
    }
    return MemResult::kEffectNotAvailable;
}

// Add-on availability is set only by writes that carry no editor or console flags.
std::int32_t EffectAddOnExceptionProc(CElement** elements, ElemParamRec*, unsigned long dirty)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    return (dirty & ~0x3ul) != 0 ? MemResult::kNotAvailable : MemResult::kOk;
}

std::int32_t GEQExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    std::int32_t code = 0;
    if (rec->parameter != kGEQLink && GEQPairing(elements, rec, dirty, &code))
        return code;
    if (const std::int32_t isolated = InsertIsolateProcSub(elements, rec, outputisolation::kGEQInsertTables))
        return isolated;
    if (rec->parameter >= kGEQGainFirst && rec->parameter <= kGEQGainLast)
        return GainExceptionProc(elements, rec, dirty);
    return MemResult::kOk;
}

std::int32_t PEQExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    std::int32_t code = 0;
    if (GEQPairing(elements, rec, dirty, &code))
        return code;
    if (const std::int32_t isolated = InsertIsolateProcSub(elements, rec, outputisolation::kGEQInsertTables))
        return isolated;
    if (IsPEQGain(rec->parameter))
        return GainExceptionProc(elements, rec, dirty);
    return MemResult::kOk;
}

std::int32_t GeqPeqExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    return InsertIsolateProcSub(elements, rec, outputisolation::kGEQInsertTables);
}

// An active effect occupies one of the last GEQ units: while outputs are
// isolated, the isolated GEQ and effect units fix how many effects may be
// active.
std::int32_t NumActiveFxExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (exc::Value(elements, kSetupOutputIsolate, 0, 0) != 1)
        return MemResult::kOk;
    std::int32_t highest = kMaxActiveFx;
    for (std::uint32_t u = kFirstActiveFxGEQ; u < kGEQUnits; ++u) {
        const ElemParamRec unit{kGEQ, u, 0, 0};
        if (InsertIsolateProcSub(elements, &unit, outputisolation::kGEQInsertTables) == MemResult::kLocked)
            highest = static_cast<std::int32_t>(kGEQUnits - 1 - u);
    }
    std::int32_t lowest = 0;
    for (std::uint32_t u = 0; u < kEffectUnits; ++u) {
        const ElemParamRec unit{kEffect, u, 0, 0};
        if (InsertIsolateProcSub(elements, &unit, outputisolation::kEffectInsertTables) == MemResult::kLocked)
            lowest = static_cast<std::int32_t>(u + 1);
    }
    return (rec->value > highest || rec->value < lowest) ? MemResult::kLocked : MemResult::kOk;
}
