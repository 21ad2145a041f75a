/*
 * Holds the fixed source-number tables of the three numberings and the conversions built on them.
 * NumberingOfElement picks the numbering of a patch-source element. IsInputSide and IsOutputSide
 * split that numbering's numbers by its input-side range. GetElementAndChForParamInRange uses the
 * numbering's patch or insert table to turn an output-side number into the isolation element and
 * channel of the output it names. SourcePairOf links the two elements that hold one destination's
 * source, and the two effect-destination functions convert between a destination number and a
 * patch point.
 */
#include "mixcore/memory/routing/patchnumbering.h"

#include "mixcore/memory/procs/exception_ids.h"

namespace patchrouting {

const PatchRangeTable kPatch17{1, 24, 25, 32, 33, 36};
const PatchRangeTable kInsert17{149, 172, 173, 180, 181, 184};
// Numbering 16 has patch numbers only for the mixes (1-24); its matrix and stereo ranges are
// marked absent.
const PatchRangeTable kPatch16{1, 24, 255, 255, 255, 255};
const PatchRangeTable kInsert16{81, 104, 105, 112, 113, 116};
const PatchRangeTable kInsert18{57, 80, 81, 88, 89, 92};

// The input side 25-80 lies between the patch numbers (1-24) and the insert numbers (81-116), so
// both tables fall on the output side.
const PatchNumbering kNumbering16{16, {25, 80}, &kPatch16, &kInsert16, {117, 119}};
const PatchNumbering kNumbering17{17, {37, 148}, &kPatch17, &kInsert17, {185, 192}};
// Numbering 18 has no patch table; its insert numbers 57-92 follow right after the input side
// 1-56.
const PatchNumbering kNumbering18{18, {1, 56}, nullptr, &kInsert18, {93, 95}};

const PatchNumbering* NumberingOfElement(std::uint32_t element)
{
    switch (element) {
    case excid::kPatchInOMNIOutSrc:
    case excid::kPatchInSlotOutSrc:
    case excid::kPatchInD2trSrc:
    case excid::kPatchOutOMNIOutSrc:
    case excid::kPatchOutSlotOutSrc:
    case excid::kPatchOutD2trSrc:
        return &kNumbering17;
    case excid::kPatchInEffectSrc:
    case excid::kPatchOutEffectSrc:
        return &kNumbering16;
    case excid::kPatchInGEQSrc:
    case excid::kPatchOutGEQSrc:
        return &kNumbering18;
    default:
        return nullptr;
    }
}

bool IsInputSide(const PatchNumbering& numbering, std::int32_t number)
{
    // 0 means no source, so it is on neither side.
    return number != 0 && numbering.inputSide.contains(number);
}

bool IsOutputSide(const PatchNumbering& numbering, std::int32_t number)
{
    // Every nonzero number outside the input-side range counts here, even one that no table
    // covers.
    return number != 0 && !numbering.inputSide.contains(number);
}

bool GetElementAndChForParamInRange(std::int32_t number, const PatchRangeTable* table, std::uint32_t* element,
                                    std::uint32_t* channel)
{
    *element = 0;
    *channel = 0;
    if (!table)
        return false;
    // The ranges are tried in mix, matrix, stereo order, and the first hit wins; e.g. 175 in
    // kInsert17 falls in matrix 173-180, which gives kSetupOutputIsolateMatrix, channel 2.
    const struct {
        std::uint8_t min, max;
        std::uint32_t isolation;
    } ranges[] = {{table->mixMin, table->mixMax, excid::kSetupOutputIsolateMix},
                  {table->matrixMin, table->matrixMax, excid::kSetupOutputIsolateMatrix},
                  {table->stereoMin, table->stereoMax, excid::kSetupOutputIsolateStereo}};
    for (const auto& r : ranges) {
        // Without this skip, an absent range would match the number 255.
        if (r.min == 255 && r.max == 255)
            continue;
        if (number >= r.min && number <= r.max) {
            *element = r.isolation;
            *channel = static_cast<std::uint32_t>(number - r.min);
            return true;
        }
    }
    return false;
}

bool SourcePairOf(std::uint32_t element, SourcePair* pair)
{
    static constexpr SourcePair kPairs[] = {
        {excid::kPatchInOMNIOutSrc, excid::kPatchOutOMNIOutSrc},
        {excid::kPatchInSlotOutSrc, excid::kPatchOutSlotOutSrc},
        {excid::kPatchInEffectSrc, excid::kPatchOutEffectSrc},
        {excid::kPatchInGEQSrc, excid::kPatchOutGEQSrc},
        {excid::kPatchInD2trSrc, excid::kPatchOutD2trSrc},
    };
    for (const SourcePair& p : kPairs) {
        // Either element of a pair finds the same pair, so a caller gets the partner from
        // whichever side it starts.
        if (p.inputSide == element || p.outputSide == element) {
            *pair = p;
            return true;
        }
    }
    return false;
}

bool GetChElemFromEffectDstData(std::int32_t destination, std::uint32_t* channel, std::uint32_t* element)
{
    *channel = 0;
    *element = 0;
    if (destination <= 0)
        return false;
    const auto n = static_cast<std::uint32_t>(destination);
    // E.g. 130 is past 120 and not past 156, so it gives kPatchOutInsertInput, channel 9.
    if (n <= 64) {
        *element = excid::kPatchInInput;
        *channel = n - 1;
    } else if (n <= 120) {
        *element = excid::kPatchInInsertInput;
        *channel = n - 65;
    } else if (n <= 156) {
        *element = excid::kPatchOutInsertInput;
        *channel = n - 121;
    } else {
        *element = excid::kPatchMonitorInsertInput;
        *channel = n - 157;
    }
    return true;
}

std::int32_t EffectDstDataOf(std::uint32_t element, std::uint32_t channel)
{
    const auto n = static_cast<std::int32_t>(channel);
    // E.g. kPatchOutInsertInput channel 9 gives 9 + 121 = 130, the reverse of the trace above.
    switch (element) {
    case excid::kPatchInInput: return n + 1;
    case excid::kPatchInInsertInput: return n + 65;
    case excid::kPatchOutInsertInput: return n + 121;
    case excid::kPatchMonitorInsertInput: return n + 157;
    default: return 0;
    }
}

} // namespace patchrouting
