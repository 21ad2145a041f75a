// Quantised steps and the head-amp units: values that change only in whole
// steps from the stored value, and the head-amp rules.
#include "mixcore/memory/element.h"
#include "mixcore/memory/procs/exception_access.h"
#include "mixcore/memory/procs/exception_ids.h"
#include "mixcore/memory/procs/exception_procs.h"

#include <iterator>

using namespace excid;

namespace {

constexpr std::int32_t kGainStep = 5;
constexpr std::int32_t kAttStep = 10;
constexpr std::int32_t kHeadAmpGainStep = 6;
constexpr std::int32_t kHeadAmpSteppedType = 2;
constexpr std::uint32_t kHeadAmpFixedChannel = 8;

} // namespace

std::int32_t GainExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (exc::PairGroupOn(elements))
        exc::StepRecord(elements, rec, kGainStep);
    return MemResult::kOk;
}

std::int32_t Mul10ExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (exc::PairGroupOn(elements))
        exc::StepRecord(elements, rec, kAttStep);
    return MemResult::kOk;
}

// A head-amp unit's settings: channel 8 keeps its defaults; while a head-amp
// library entry is recalled, a unit whose port no longer matches the set-up
// is left alone (-4).
std::int32_t KA316ExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    if (rec->channel == kHeadAmpFixedChannel) {
        const CElement* e = exc::Element(elements, rec->element);
        const std::int32_t def = e ? e->GetIndParamDefault(rec->channel, rec->parameter) : 0;
        return rec->value == def ? MemResult::kOk : MemResult::kNotAvailable;
    }
    std::uint16_t number = 0;
    if (exc::LibRecalling(elements, kHeadAmpLibrary, &number) && number != 0
        && exc::Value(elements, kKA316Setup, rec->channel, 0) != exc::Value(elements, kSetupKA316, rec->channel, 0))
        return MemResult::kSameParam;
    return MemResult::kOk;
}

// Gains of a type-2 unit move in steps of 6; a recalled gain is rounded
// down to a step.
std::int32_t KA316GainExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    if (const std::int32_t code = KA316ExceptionProc(elements, rec, dirty))
        return code;
    if (exc::Value(elements, kSetupKA316Type, rec->channel, 0) != kHeadAmpSteppedType)
        return MemResult::kOk;
    if (exc::LibRecalling(elements, kHeadAmpLibrary)) {
        rec->value = rec->value < kHeadAmpGainStep ? 0 : rec->value / kHeadAmpGainStep * kHeadAmpGainStep;
        return MemResult::kOk;
    }
    exc::StepRecord(elements, rec, kHeadAmpGainStep);
    return MemResult::kOk;
}

std::int32_t KA316HostIDExceptionProc(CElement**, ElemParamRec*, unsigned long)
{
    return MemResult::kOk;
}

// Time-code times hold hours, minutes, seconds and frames from the top byte
// down; a frames byte past the frame rate's count becomes the last frame.
std::int32_t TimeCodeExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    static constexpr std::uint32_t kFrames[] = {30, 30, 29, 29, 25, 24};
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    const std::int32_t rate = exc::Value(elements, kSetupTCEventParams, 0, kTCEventFrameRate);
    if (rate < 0 || rate >= static_cast<std::int32_t>(std::size(kFrames)))
        return MemResult::kOk;
    const std::uint32_t count = kFrames[rate];
    auto time = static_cast<std::uint32_t>(rec->value);
    if ((time & 0xFF) >= count)
        time = (time & ~0xFFu) | (count - 1);
    rec->value = static_cast<std::int32_t>(time);
    return MemResult::kOk;
}
