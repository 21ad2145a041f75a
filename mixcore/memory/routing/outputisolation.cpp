/*
 * Decides whether a write must be refused because it would change an isolated output while the
 * scene, input patch or output patch library is recalling or setting current data. OutputOf maps a
 * parameter record to the isolation element and channel of the output it affects. IsOutputIsolated
 * then reads that output's isolate switch and mode bits against a category mask. The patch and
 * insert checks translate patch numbers into outputs through patchrouting's range tables before
 * making the same test. Every entry point first asks IsolationActive and returns kOk when it is
 * false; kLocked refuses the write.
 */
#include "mixcore/memory/routing/outputisolation.h"

#include "mixcore/memory/element.h"
#include "mixcore/memory/procs/exception_access.h"
#include "mixcore/memory/procs/exception_ids.h"
#include "mixcore/memory/routing/patchnumbering.h"

#include <algorithm>
#include <iterator>

namespace outputisolation {

using namespace excid;
using patchrouting::PatchRangeTable;

namespace {

// The channel is the number minus the range minimum, as used in InsertIsolateProcSub. Example:
// effect source 106 falls in 105..112, so it names matrix channel 1. Source 113 names stereo
// channel 0.
constexpr PatchRangeIsolateElm kEffectRanges[] = {
    {81, 104, kSetupOutputIsolateMix}, {105, 112, kSetupOutputIsolateMatrix}, {113, 116, kSetupOutputIsolateStereo}};
// Both source parameters of each effect channel are tested, as far as the element actually has
// them.
constexpr ElemIndexRec kEffectSources[] = {{kPatchOutEffectSrc, 0}, {kPatchOutEffectSrc, 1}};
// The same layout shifted down for GEQ sources: 57 names mix 0, 81 names matrix 0, and 92 names
// stereo 3.
constexpr PatchRangeIsolateElm kGEQRanges[] = {
    {57, 80, kSetupOutputIsolateMix}, {81, 88, kSetupOutputIsolateMatrix}, {89, 92, kSetupOutputIsolateStereo}};
// A GEQ channel has one source parameter to test.
constexpr ElemIndexRec kGEQSources[] = {{kPatchOutGEQSrc, 0}};

// The output a record belongs to, for the isolation by category.
struct IsolatedOutput {
    std::uint32_t isolationElement = 0; // 0: the record names no output
    std::uint32_t channel = 0;
    bool pair = false; // both channels of the pair are tested
};

// Pair elements round the channel down to even and set pair, so both halves are tested. Example:
// kMixPair on channel 5 tests mix channels 4 and 5. Records that match no branch return
// isolationElement 0, which the callers treat as nothing to test.
IsolatedOutput OutputOf(const ElemParamRec& rec)
{
    const std::uint32_t e = rec.element;
    const std::uint32_t ch = rec.channel;
    if (e == kSceneCenterBusControl)
        return {kSetupOutputIsolateStereo, 2, false};
    if (e == kMixPair)
        return {kSetupOutputIsolateMix, ch & ~1u, true};
    if (e == kMixType || (e >= kMixOutputFirst && e <= kMixOutputLast) || e == kBackupMixFader)
        return {kSetupOutputIsolateMix, ch, false};
    if (e == kInputToMix) {
        // Parameters below kFirstMixSend are not per-mix sends, so they name no output. Above
        // that, each mix takes three parameters. Example: kFirstMixSend + 7 gives (7 / 3) = mix 2.
        if (rec.parameter < kFirstMixSend)
            return {};
        return {kSetupOutputIsolateMix, (rec.parameter - kFirstMixSend) / 3, false};
    }
    if (e == kInputToMixPan)
        return {kSetupOutputIsolateMix, rec.parameter * 2, true};
    if (e == kMatrixPair)
        return {kSetupOutputIsolateMatrix, ch & ~1u, true};
    if ((e >= kMatrixOutputFirst && e <= kMatrixOutputLast) || e == kBackupMatrixFader)
        return {kSetupOutputIsolateMatrix, ch, false};
    if (e == kStereoPair)
        return {kSetupOutputIsolateStereo, ch & ~1u, true};
    if ((e >= kStereoOutputFirst && e <= kStereoOutputLast) || e == kBackupStereoFader)
        return {kSetupOutputIsolateStereo, ch, false};
    // Insert input channels 0..23 are mixes, 24..31 are matrices 0..7, and 32 up are stereo
    // channels from 0. Example: channel 33 gives stereo 1.
    if (e == kPatchOutInsertInput) {
        if (ch < 24)
            return {kSetupOutputIsolateMix, ch, false};
        if (ch < 32)
            return {kSetupOutputIsolateMatrix, ch - 24, false};
        return {kSetupOutputIsolateStereo, ch - 32, false};
    }
    return {};
}

// True when number names an output in the table that is isolated for mask.
bool NumberIsolated(CElement** elements, std::int32_t number, const PatchRangeTable* table, std::uint32_t mask)
{
    // If the number lies outside every range of the table, the lookup fails and the result is
    // false without reading any isolate switch.
    std::uint32_t element = 0;
    std::uint32_t channel = 0;
    return patchrouting::GetElementAndChForParamInRange(number, table, &element, &channel)
           && IsOutputIsolated(elements, element, channel, mask);
}

bool IsGEQReturn(std::int32_t number)
{
    // A negative unit means the number is not a GEQ return.
    return patchrouting::GEQUnitOfReturn(number) >= 0;
}

} // namespace

// These wrap the arrays with their element counts so that InsertIsolateProcSub can walk them
// without knowing their sizes.
const InsertIsolateTables kEffectInsertTables{kEffectRanges, static_cast<unsigned>(std::size(kEffectRanges)),
                                              kEffectSources, static_cast<unsigned>(std::size(kEffectSources))};
const InsertIsolateTables kGEQInsertTables{kGEQRanges, static_cast<unsigned>(std::size(kGEQRanges)), kGEQSources,
                                           static_cast<unsigned>(std::size(kGEQSources))};

bool IsolationActive(CElement** elements)
{
    // The master switch must read exactly 1. Even then, isolation applies only while one of the
    // three libraries is recalling or setting current data, so a change made by hand always passes
    // here.
    if (exc::Value(elements, kSetupOutputIsolate, 0, 0) != 1)
        return false;
    for (unsigned kind : {kSceneLibrary, kInPatchLibrary, kOutPatchLibrary}) {
        if (exc::LibRecalling(elements, kind) || exc::LibSettingCurrentData(elements, kind))
            return true;
    }
    return false;
}

bool IsOutputIsolated(CElement** elements, std::uint32_t isolationElement, std::uint32_t channel,
                      std::uint32_t mask)
{
    // Zero is the "no output" value from OutputOf, so it never reads an element.
    if (isolationElement == 0)
        return false;
    // Both conditions are needed: the isolate switch must be on, and the mode bits must share at
    // least one bit with the mask. A mode of 0 never isolates.
    return exc::Value(elements, isolationElement, channel, kIsolateOn) == 1
           && (static_cast<std::uint32_t>(exc::Value(elements, isolationElement, channel, kIsolateMode)) & mask) != 0;
}

std::int32_t IsolateExceptionProcSub(CElement** elements, const ElemParamRec* rec, std::uint32_t category)
{
    if (!IsolationActive(elements))
        return MemResult::kOk;
    const IsolatedOutput out = OutputOf(*rec);
    if (out.isolationElement == 0)
        return MemResult::kOk;
    // kWhole is always added, so an output isolated in whole mode refuses every category, and not
    // only the one the caller asked about.
    const std::uint32_t mask = category | Category::kWhole;
    if (IsOutputIsolated(elements, out.isolationElement, out.channel, mask))
        return MemResult::kLocked;
    // For pair records, the odd partner refuses the write too, even when the even channel is not
    // isolated.
    if (out.pair && IsOutputIsolated(elements, out.isolationElement, out.channel + 1, mask))
        return MemResult::kLocked;
    return MemResult::kOk;
}

std::int32_t InsertIsolateProcSub(CElement** elements, const ElemParamRec* rec, const InsertIsolateTables& tables)
{
    if (!IsolationActive(elements) || tables.sourceCount == 0)
        return MemResult::kOk;
    const CElement* first = exc::Element(elements, tables.sources[0].element);
    // The number of sources tested is capped by the first source element's parameter count. For
    // example, if that element has one parameter, only sources[0] is tested even though the effect
    // tables list two. A null element means no source is tested.
    const unsigned count = first ? std::min<unsigned>(first->GetNumParams(), tables.sourceCount) : 0;
    for (unsigned k = 0; k < count; ++k) {
        // Each source is read at the written record's channel, not at a channel the table names.
        const std::int32_t s = exc::Value(elements, tables.sources[k].element, rec->channel, tables.sources[k].parameter);
        for (unsigned r = 0; r < tables.rangeCount; ++r) {
            const PatchRangeIsolateElm& range = tables.ranges[r];
            if (s < range.minimum || s > range.maximum)
                continue;
            const auto channel = static_cast<std::uint32_t>(s - range.minimum);
            if (IsOutputIsolated(elements, range.isolationElement, channel, Category::kInsertTest))
                return MemResult::kLocked;
            // The ranges do not overlap, so the first range that contains the number decides. A
            // source in range on an output that is not isolated moves on to the next source.
            break;
        }
    }
    return MemResult::kOk;
}

// Splits the output index the same way OutputOf splits insert input channels. Example: output 30
// becomes matrix channel 6, and output 35 becomes stereo channel 3.
std::int32_t CheckGEQIsolate(CElement** elements, std::uint32_t output)
{
    std::uint32_t element = kSetupOutputIsolateStereo;
    std::uint32_t channel = output - 32;
    if (output < 24) {
        element = kSetupOutputIsolateMix;
        channel = output;
    } else if (output < 32) {
        element = kSetupOutputIsolateMatrix;
        channel = output - 24;
    }
    return IsOutputIsolated(elements, element, channel, Category::kInsertTest) ? MemResult::kLocked : MemResult::kOk;
}

// A patch source that is an isolated output's direct output stays where it
// is: taking it away is locked, and routing it to a new destination clears
// the new value instead (unless the old source is an isolated insert).
std::int32_t OutPatchIsolateSub(CElement** elements, ElemParamRec* rec)
{
    if (!IsolationActive(elements))
        return MemResult::kOk;
    // Elements without a numbering or without a patch range table are not subject to patch
    // isolation.
    const patchrouting::PatchNumbering* numbering = patchrouting::NumberingOfElement(rec->element);
    if (!numbering || !numbering->patch)
        return MemResult::kOk;
    // The current value has to be read before the write replaces it, since refusing to take the
    // source away depends on it.
    const std::int32_t old = exc::Value(elements, rec->element, rec->channel, rec->parameter);
    if (NumberIsolated(elements, old, numbering->patch, Category::kPatchTest))
        return MemResult::kLocked;
    if (NumberIsolated(elements, rec->value, numbering->patch, Category::kPatchTest)) {
        if (NumberIsolated(elements, old, numbering->insert, Category::kInsertTest))
            return MemResult::kLocked;
        // The result is still kOk, so the write goes ahead with 0 in place of the requested
        // number.
        rec->value = 0;
    }
    return MemResult::kOk;
}

// The same for insert sends; for an output's insert return (element 133)
// the outputs that use the GEQ return and the output itself are tested.
std::int32_t OutInsertIsolateSub(CElement** elements, ElemParamRec* rec)
{
    if (!IsolationActive(elements))
        return MemResult::kOk;
    // An insert return that is a GEQ return can be shared. Every channel that already holds the
    // same value in this parameter is tested, and then the written channel itself is tested. The
    // first isolated one refuses the write.
    if (rec->element == kPatchOutInsertInput) {
        if (IsGEQReturn(rec->value)) {
            const CElement* inserts = exc::Element(elements, kPatchOutInsertInput);
            // A missing element gives zero channels, so only the written channel is tested.
            const std::uint32_t channels = inserts ? inserts->GetChannels() : 0;
            for (std::uint32_t c = 0; c < channels; ++c) {
                if (exc::Value(elements, kPatchOutInsertInput, c, rec->parameter) != rec->value)
                    continue;
                if (const std::int32_t code = CheckGEQIsolate(elements, c))
                    return code;
            }
        }
        return CheckGEQIsolate(elements, rec->channel);
    }
    // From here on, the steps mirror OutPatchIsolateSub with the patch and insert tables swapped,
    // so the insert table is the one guarded first.
    const patchrouting::PatchNumbering* numbering = patchrouting::NumberingOfElement(rec->element);
    if (!numbering)
        return MemResult::kOk;
    const std::int32_t old = exc::Value(elements, rec->element, rec->channel, rec->parameter);
    if (NumberIsolated(elements, old, numbering->insert, Category::kInsertTest))
        return MemResult::kLocked;
    if (NumberIsolated(elements, rec->value, numbering->insert, Category::kInsertTest)) {
        if (NumberIsolated(elements, old, numbering->patch, Category::kPatchTest))
            return MemResult::kLocked;
        rec->value = 0;
    }
    return MemResult::kOk;
}

// Writing an input-side source into an input-side element takes the
// destination away from the output that feeds it now: locked when that
// output is isolated for its patch (a patch number) or insert (an insert
// number). Input-side numbers name no output and are not tested.
std::int32_t InPatchIsolateSub(CElement** elements, const ElemParamRec* rec)
{
    if (!IsolationActive(elements))
        return MemResult::kOk;
    // Each row pairs an input-side source element with its output-side counterpart and the range
    // of written values that triggers the test.
    static constexpr struct {
        std::uint32_t inputSide;
        std::uint32_t outputSide;
        patchrouting::NumberRange range;
    } kRows[] = {
        {kPatchInOMNIOutSrc, kPatchOutOMNIOutSrc, {37, 148}}, {kPatchInSlotOutSrc, kPatchOutSlotOutSrc, {37, 148}},
        {kPatchInD2trSrc, kPatchOutD2trSrc, {37, 148}},       {kPatchInEffectSrc, kPatchOutEffectSrc, {25, 80}},
        {kPatchInGEQSrc, kPatchOutGEQSrc, {1, 56}},
    };
    for (const auto& row : kRows) {
        if (row.inputSide != rec->element)
            continue;
        // A value outside the row's range passes untested. Example: writing 60 to kPatchInGEQSrc
        // is outside 1..56, so the result is kOk.
        if (!row.range.contains(rec->value))
            return MemResult::kOk;
        // The output feeding the destination now is read from the input-side element first. If
        // that reads 0, the output-side element at the same channel and parameter is read instead.
        // If both read 0, nothing feeds the destination, so the write passes.
        std::int32_t cur = exc::Value(elements, row.inputSide, rec->channel, rec->parameter);
        if (cur == 0)
            cur = exc::Value(elements, row.outputSide, rec->channel, rec->parameter);
        if (cur == 0)
            return MemResult::kOk;
        // The input-side element's numbering supplies both tables. The current number is tested as
        // a patch number and then as an insert number.
        const patchrouting::PatchNumbering* numbering = patchrouting::NumberingOfElement(row.inputSide);
        if (NumberIsolated(elements, cur, numbering->patch, Category::kPatchTest)
            || NumberIsolated(elements, cur, numbering->insert, Category::kInsertTest))
            return MemResult::kLocked;
        // The first row whose input side matches the element decides. Elements with no row pass.
        return MemResult::kOk;
    }
    return MemResult::kOk;
}

} // namespace outputisolation
