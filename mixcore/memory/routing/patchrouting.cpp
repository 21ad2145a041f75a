// Patch routing: the source procedures of the patch elements, the OMNI
// outputs, the effect and GEQ source backups and the effect destinations.
#include "mixcore/memory/routing/patchrouting.h"

#include "mixcore/memory/element.h"
#include "mixcore/memory/procs/exception_access.h"
#include "mixcore/memory/procs/exception_ids.h"
#include "mixcore/memory/procs/exception_procs.h"
#include "mixcore/memory/routing/outputisolation.h"
#include "mixcore/memory/routing/patchnumbering.h"

#include <initializer_list>

using namespace excid;

namespace patchrouting {

namespace {

using CheckIOFn = std::int32_t (*)(CElement**, ElemParamRec*, unsigned long, std::int32_t, std::int32_t);

// The input-patch lock runs first and the output-patch lock second, and the first nonzero code is
// returned. E.g. in numbering 16, a change from 30 (input side 25-80) to 5 (output side) runs both
// locks, then the effect insert isolation.
std::int32_t CheckIO(CElement** elements, ElemParamRec* rec, unsigned long dirty, const PatchNumbering& numbering,
                     std::int32_t oldNumber, std::int32_t newNumber)
{
    if (IsInputSide(numbering, oldNumber) || IsInputSide(numbering, newNumber)) {
        if (const std::int32_t code = InPatchExceptionProc(elements, rec, dirty))
            return code;
    }
    if (IsOutputSide(numbering, oldNumber) || IsOutputSide(numbering, newNumber)) {
        if (const std::int32_t code = OutPatchExceptionProc(elements, rec, dirty))
            return code;
        // For the effect numbering, the insert isolation result is the final answer on the
        // output-side path, whether it is 0 or not.
        if (numbering.id == 16)
            return outputisolation::InsertIsolateProcSub(elements, rec, outputisolation::kEffectInsertTables);
    }
    return MemResult::kOk;
}

// The source leaves the own element of the pair: its related procedure runs
// for the change to 0, 0 is stored there, and the write goes to the partner.
void MoveToPartner(CElement** elements, ElemParamRec* rec, unsigned long dirty, std::uint32_t partner)
{
    // With no element for the record, nothing is cleared, but the record is still retargeted.
    if (CElement* own = exc::Element(elements, rec->element)) {
        // The related procedure sees the change to 0 before 0 is stored in the own element.
        own->DoRelatedProc(rec->element, rec->channel, rec->parameter, 0, static_cast<std::uint32_t>(dirty));
        own->SetRelatedParam(rec->element, rec->channel, rec->parameter, 0, static_cast<std::uint32_t>(dirty));
    }
    // Only the element changes; the value stays, so the record now names the partner with the same
    // number.
    rec->element = partner;
}

CheckIOFn CheckIOFor(const PatchNumbering& numbering)
{
    switch (numbering.id) {
    case 16:
        return GetCheckIOErrorFromPatches16;
    case 18:
        return GetCheckIOErrorFromPatches18;
    default:
        // Numbering 17 and any id other than 16 or 18 use the numbering-17 rules.
        return GetCheckIOErrorFromPatches17;
    }
}

// The input-side element of a source pair (128, 129, 130, 131).
std::int32_t InputSideSourceProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    SourcePair pair{};
    const PatchNumbering* numbering = NumberingOfElement(rec->element);
    // An element that has no numbering or no pair passes with no checks.
    if (!numbering || !SourcePairOf(rec->element, &pair))
        return MemResult::kOk;

    if (const std::int32_t code = outputisolation::InPatchIsolateSub(elements, rec))
        return code;
    if (const std::int32_t code = outputisolation::OutInsertIsolateSub(elements, rec))
        return code;
    // The GEQ source may currently sit in the output-side element, so the insert isolation is also
    // tested on the number stored there.
    if (rec->element == kPatchInGEQSrc) {
        ElemParamRec outSide{kPatchOutGEQSrc, rec->channel, rec->parameter,
                             exc::Value(elements, kPatchOutGEQSrc, rec->channel, rec->parameter)};
        if (const std::int32_t code = outputisolation::OutInsertIsolateSub(elements, &outSide))
            return code;
    } else if (const std::int32_t code = outputisolation::OutPatchIsolateSub(elements, rec)) {
        return code;
    }

    // Without the pair group there are no lock checks and no move, and the value stays in this
    // element.
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    // Only one element of the pair holds the source, so when this one holds 0, the old number is
    // read from the partner; e.g. input side 0 and output side 5 give old 5, which brings in the
    // output-patch lock.
    std::int32_t old = exc::Value(elements, rec->element, rec->channel, rec->parameter);
    if (old == 0)
        old = exc::Value(elements, pair.outputSide, rec->channel, rec->parameter);
    if (const std::int32_t code = CheckIOFor(*numbering)(elements, rec, dirty, old, rec->value))
        return code;
    // 0 and input-side numbers stay here. E.g. in numbering 17, the value 10 (output patch, mix
    // channel 9) written to kPatchInSlotOutSrc is outside 37-148, so it moves to
    // kPatchOutSlotOutSrc.
    if (rec->value == 0 || IsInputSide(*numbering, rec->value))
        return MemResult::kOk;
    MoveToPartner(elements, rec, dirty, pair.outputSide);
    return MemResult::kOk;
}

// The output-side element of a source pair (136, 137, 138, 139).
std::int32_t OutputSideSourceProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    SourcePair pair{};
    const PatchNumbering* numbering = NumberingOfElement(rec->element);
    if (!numbering || !SourcePairOf(rec->element, &pair))
        return MemResult::kOk;

    // The GEQ output side tests the insert isolation of both the new number and the stored number;
    // only numbers 57-92 are tested.
    if (rec->element == kPatchOutGEQSrc) {
        if (const std::int32_t code = OutGEQSrcExceptionProcSub(elements, rec->value))
            return code;
        const std::int32_t stored = exc::Value(elements, rec->element, rec->channel, rec->parameter);
        if (const std::int32_t code = OutGEQSrcExceptionProcSub(elements, stored))
            return code;
    } else {
        if (const std::int32_t code = outputisolation::OutInsertIsolateSub(elements, rec))
            return code;
        if (const std::int32_t code = outputisolation::OutPatchIsolateSub(elements, rec))
            return code;
    }

    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    std::int32_t old = exc::Value(elements, rec->element, rec->channel, rec->parameter);
    // Preview is checked against this element's stored value before that value is replaced by the
    // partner's; e.g. in numbering 16, a new or old number 117-119 gives kNotAvailable.
    if (exc::InPreview(elements)
        && (numbering->notInPreview.contains(rec->value) || numbering->notInPreview.contains(old)))
        return MemResult::kNotAvailable;
    if (old == 0)
        old = exc::Value(elements, pair.inputSide, rec->channel, rec->parameter);
    if (const std::int32_t code = CheckIOFor(*numbering)(elements, rec, dirty, old, rec->value))
        return code;
    // Here 0 stays in the output-side element, while the input-side procedure keeps 0 in its own
    // element.
    if (IsInputSide(*numbering, rec->value))
        MoveToPartner(elements, rec, dirty, pair.inputSide);
    return MemResult::kOk;
}

bool IsOMNIOutputSide(std::int32_t n)
{
    // These are the kPatch17 and kInsert17 numbers (1-36, 149-184) plus 185-192.
    return (n >= 1 && n <= 36) || (n >= 149 && n <= 192);
}

// A backup copy of a source forwards the write to the patch element that
// holds the source now; the patch's own procedures route it from there.
std::int32_t ForwardToPatch(CElement** elements, const ElemParamRec* rec, unsigned long dirty, std::uint32_t target)
{
    CElement* patch = exc::Element(elements, target);
    // With no target element, nothing is written and kOutOfRange is returned.
    if (!patch)
        return MemResult::kOutOfRange;
    const std::int32_t code = patch->SetIndParamAndDirty(rec->channel, rec->parameter, rec->value,
                                                         static_cast<std::uint32_t>(dirty), kPreviewStateAuto);
    // A successful store becomes kStoredByProc; any other code is passed through unchanged.
    return code == MemResult::kOk ? MemResult::kStoredByProc : code;
}

} // namespace

std::int32_t GetCheckIOErrorFromPatches16(CElement** elements, ElemParamRec* rec, unsigned long dirty,
                                          std::int32_t oldNumber, std::int32_t newNumber)
{
    return CheckIO(elements, rec, dirty, kNumbering16, oldNumber, newNumber);
}

std::int32_t GetCheckIOErrorFromPatches17(CElement** elements, ElemParamRec* rec, unsigned long dirty,
                                          std::int32_t oldNumber, std::int32_t newNumber)
{
    return CheckIO(elements, rec, dirty, kNumbering17, oldNumber, newNumber);
}

std::int32_t GetCheckIOErrorFromPatches18(CElement** elements, ElemParamRec* rec, unsigned long dirty,
                                          std::int32_t oldNumber, std::int32_t newNumber)
{
    return CheckIO(elements, rec, dirty, kNumbering18, oldNumber, newNumber);
}

std::int32_t GEQInsertExceptionProcSub(CElement** elements, const ElemParamRec* rec, unsigned long dirty)
{
    // E.g. 160 lies in 159-166, which gives unit 13; 100 returns no unit and passes.
    const std::int32_t unit = GEQUnitOfReturn(rec->value);
    if (unit < 0)
        return MemResult::kOk;
    const auto u = static_cast<std::uint32_t>(unit);
    // The record carries the unit's currently stored source, so the output-side procedure checks
    // that source unchanged.
    ElemParamRec source{kPatchOutGEQSrc, u, 0, exc::Value(elements, kPatchOutGEQSrc, u, 0)};
    return OutGEQSrcExceptionProc(elements, &source, dirty);
}

std::int32_t OutGEQSrcExceptionProcSub(CElement** elements, std::int32_t number)
{
    // 57-92 are the insert numbers of numbering 18; e.g. 60 becomes kPatchOutInsertInput, channel
    // 3.
    if (number < 57 || number > 92)
        return MemResult::kOk;
    ElemParamRec insert{kPatchOutInsertInput, static_cast<std::uint32_t>(number - 57), 0, 0};
    return outputisolation::OutInsertIsolateSub(elements, &insert);
}

} // namespace patchrouting

using namespace patchrouting;

// The input-side wrappers differ only in the element that their table entry serves.
std::int32_t InSlotOutSrcExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    return InputSideSourceProc(elements, rec, dirty);
}

std::int32_t InD2trSrcExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    return InputSideSourceProc(elements, rec, dirty);
}

std::int32_t InEffectSrcExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    return InputSideSourceProc(elements, rec, dirty);
}

std::int32_t InGEQSrcExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    return InputSideSourceProc(elements, rec, dirty);
}

// The output-side wrappers all share the same body.
std::int32_t OutSlotOutSrcExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    return OutputSideSourceProc(elements, rec, dirty);
}

std::int32_t OutD2trSrcExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    return OutputSideSourceProc(elements, rec, dirty);
}

std::int32_t OutEffectSrcExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    return OutputSideSourceProc(elements, rec, dirty);
}

std::int32_t OutGEQSrcExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    return OutputSideSourceProc(elements, rec, dirty);
}

// OMNI outputs: 37 to 92 are not offered; 93 to 148 are input-side.
std::int32_t InOMNIOutSrcExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    // Both isolation tests and the input-patch lock come before the refused-range test, so a
    // locked library reports its own code ahead of kNotAvailable.
    if (const std::int32_t code = outputisolation::InPatchIsolateSub(elements, rec))
        return code;
    if (const std::int32_t code = outputisolation::OutPatchIsolateSub(elements, rec))
        return code;
    if (const std::int32_t code = InPatchExceptionProc(elements, rec, dirty))
        return code;
    if (kOMNIRefused.contains(rec->value))
        return MemResult::kNotAvailable;
    // A number that is not output-side stays in the input element, and the output-patch lock is
    // asked only when the partner held an output-side source that this write takes away.
    if (!IsOMNIOutputSide(rec->value)) {
        if (IsOMNIOutputSide(exc::Value(elements, kPatchOutOMNIOutSrc, rec->channel, rec->parameter)))
            return OutPatchExceptionProc(elements, rec, dirty);
        return MemResult::kOk;
    }
    if (const std::int32_t code = OutPatchExceptionProc(elements, rec, dirty))
        return code;
    // E.g. the value 20 is output-side: it passes the output-patch lock, then moves to
    // kPatchOutOMNIOutSrc.
    MoveToPartner(elements, rec, dirty, kPatchOutOMNIOutSrc);
    return MemResult::kOk;
}

std::int32_t OutOMNIOutSrcExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (const std::int32_t code = outputisolation::OutInsertIsolateSub(elements, rec))
        return code;
    if (const std::int32_t code = outputisolation::OutPatchIsolateSub(elements, rec))
        return code;
    if (const std::int32_t code = OutPatchExceptionProc(elements, rec, dirty))
        return code;
    if (kOMNIRefused.contains(rec->value))
        return MemResult::kNotAvailable;
    // 0 and every number outside 93-148 stay in the output element; the input-patch lock runs only
    // when the partner held an input-side number.
    if (!kOMNIInputSide.contains(rec->value)) {
        if (kOMNIInputSide.contains(exc::Value(elements, kPatchInOMNIOutSrc, rec->channel, rec->parameter)))
            return InPatchExceptionProc(elements, rec, dirty);
        return MemResult::kOk;
    }
    if (const std::int32_t code = InPatchExceptionProc(elements, rec, dirty))
        return code;
    // E.g. the value 100 is input-side: it passes the input-patch lock, then moves to
    // kPatchInOMNIOutSrc.
    MoveToPartner(elements, rec, dirty, kPatchInOMNIOutSrc);
    return MemResult::kOk;
}

std::int32_t EffectSrcExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    const std::int32_t present = exc::Value(elements, kBackupEffectSrc, rec->channel, rec->parameter);
    // The backup's current number, not the new one, picks the target; e.g. a stored 5 goes to
    // kPatchOutEffectSrc, and a stored 0 goes to kPatchInEffectSrc.
    const bool outputSide = present != 0 && !kNumbering16.inputSide.contains(present);
    return ForwardToPatch(elements, rec, dirty, outputSide ? kPatchOutEffectSrc : kPatchInEffectSrc);
}

std::int32_t GEQSrcExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    const std::int32_t present = exc::Value(elements, kBackupGEQSrc, rec->channel, rec->parameter);
    // Every stored number up to 56, 0 included, goes to the input element; anything above goes to
    // the output element.
    return ForwardToPatch(elements, rec, dirty, present > kNumbering18.inputSide.last ? kPatchOutGEQSrc
                                                                                      : kPatchInGEQSrc);
}

// An effect output's destination changes: the libraries of the patch points
// it leaves and reaches decide.
std::int32_t EffectDstExceptionProc(CElement** elements, ElemParamRec* rec, unsigned long dirty)
{
    if (!exc::PairGroupOn(elements))
        return MemResult::kOk;
    const std::int32_t old = exc::Value(elements, kBackupEffectDst, rec->channel, rec->parameter);
    // The old destination is checked before the new one, and the first nonzero code stops the
    // loop, so the new one goes unchecked when the old one fails; 0 is skipped.
    for (const std::int32_t number : {old, rec->value}) {
        std::uint32_t channel = 0;
        std::uint32_t element = 0;
        if (!GetChElemFromEffectDstData(number, &channel, &element))
            continue;
        ElemParamRec point{element, channel, 0, number};
        // E.g. old 70 is kPatchInInsertInput channel 5, which the input-patch lock checks; new 130
        // is kPatchOutInsertInput channel 9, which the output-patch lock checks.
        const std::int32_t code = (element == kPatchInInput || element == kPatchInInsertInput)
                                      ? InPatchExceptionProc(elements, &point, dirty)
                                      : OutPatchExceptionProc(elements, &point, dirty);
        if (code)
            return code;
    }
    return MemResult::kOk;
}
