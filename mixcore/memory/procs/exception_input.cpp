// The input channels: the fixed stereo-input and effect-return channels,
// pairs, the channel pan, the input patch and the input recall safe.
#include "mixcore/memory/element.h"
#include "mixcore/memory/procs/exception_access.h"
#include "mixcore/memory/procs/exception_ids.h"
#include "mixcore/memory/procs/exception_procs.h"
#include "mixcore/memory/routing/patchrouting.h"

using namespace excid;

namespace {

constexpr std::uint32_t kFirstFixedInput = 56;   // stereo-input and effect-return channels
constexpr std::uint32_t kFirstStereoInput = 48;  // channels that stay paired
constexpr std::int32_t kAttMinimum = -540;       // parameters of these minima move in steps of 10
constexpr std::int32_t kLevelMinimum = -720;
constexpr std::uint32_t kFixedInputSafeBits = 0x08 | 0x10 | 0x40; // recall-safe modes these channels lack

} // namespace

// The stereo-input and effect-return channels keep the processing defaults;
// attenuator-like levels move in steps of 10.
std::int32_t FxReturnExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    const CElement* e = exc::Element(elements, rec->element);
    if (!e)
        return MemResult::kOk;
    if (rec->channel >= kFirstFixedInput && rec->value != e->GetIndParamDefault(rec->channel, rec->parameter))
        return MemResult::kOutOfRange;
    const std::int32_t minimum = e->GetIndParamMin(rec->parameter, 0);
    if (minimum == kAttMinimum || minimum == kLevelMinimum)
        return Mul10ExceptionProc(elements, rec, dirty);
    return MemResult::kOk;
}

std::int32_t InputPairExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    return (rec->channel >= kFirstStereoInput && rec->value == 0) ? MemResult::kOutOfRange : MemResult::kOk;
}

std::int32_t InputCompPairExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    if (const std::int32_t code = FxReturnExceptionProc(elements, rec, dirty))
        return code;
    if (rec->value == 0 && exc::Value(elements, kInputPair, rec->channel, 0) == 1)
        return MemResult::kNotAvailable;
    return MemResult::kOk;
}

// The channel pan is stored by the pan's related procedure (which also moves
// the partner and the send pans), run with the memory's recalling switch on;
// the switch is restored afterwards.
std::int32_t InputPanExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    CElement* own = exc::Element(elements, rec->element);
    if (!own)
        return MemResult::kOk;
    CElement* memory = elements[0];
    const bool recalling = memory->GetRecalling();
    memory->SetRecalling(true);
    own->DoRelatedProc(rec->element, rec->channel, rec->parameter, rec->value, static_cast<std::uint32_t>(dirty));
    memory->SetRecalling(recalling);
    return MemResult::kStoredByProc;
}

std::int32_t BackupPanExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (exc::PairGroupOn(elements))
        rec->element = kInputPan;
    return MemResult::kOk;
}

// GEQ returns are not offered as channel inputs.
std::int32_t InPatchInExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    if (rec->value >= 137 && rec->value <= 148)
        return MemResult::kOutOfRange;
    return InPatchExceptionProc(elements, rec, dirty);
}

std::int32_t PatchInInsertExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (const std::int32_t code = patchrouting::GEQInsertExceptionProcSub(elements, rec, dirty))
        return code;
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    if (const std::int32_t code = FxReturnExceptionProc(elements, rec, dirty))
        return code;
    return InPatchExceptionProc(elements, rec, dirty);
}

std::int32_t RecallSafeInExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (exc::PairGroupOn(elements) && rec->channel >= kFirstFixedInput)
        rec->value = static_cast<std::int32_t>(static_cast<std::uint32_t>(rec->value) & ~kFixedInputSafeBits);
    return MemResult::kOk;
}
