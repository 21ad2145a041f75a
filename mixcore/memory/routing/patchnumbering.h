#pragma once
// The three patch-source numberings of the console and the destinations of
// the effect outputs.
//
// Every patch-source parameter holds a source number in one numbering; 0
// means no source. A number is input-side (kept by the input-patch
// library's element of a source pair) or output-side (kept by the
// output-patch library's element). Output-side numbers are "patch" numbers
// (an output's direct output) or "insert" numbers (an output's insert send),
// each covering mix 1-24, matrix 1-8 and stereo 1-4 in that order.
//
//   numbering 17  OMNI out, slot out and two-track out sources
//   numbering 16  effect input sources
//   numbering 18  GEQ input sources

#include <cstdint>

namespace patchrouting {

// A look-up table of output numbers: mix, matrix and stereo each as
// (minimum, maximum); an absent range is written 255 to 255.
struct PatchRangeTable {
    std::uint8_t mixMin, mixMax;
    std::uint8_t matrixMin, matrixMax;
    std::uint8_t stereoMin, stereoMax;
};

struct NumberRange {
    std::uint16_t first;
    std::uint16_t last;
    bool contains(std::int32_t n) const { return n >= first && n <= last; }
};

// One numbering: its input-side range, its output patch and insert tables
// and the numbers not usable while the memory shows the preview.
struct PatchNumbering {
    unsigned id; // 16, 17 or 18
    NumberRange inputSide;
    const PatchRangeTable* patch; // nullptr: the numbering has no patch numbers
    const PatchRangeTable* insert;
    NumberRange notInPreview;
};

extern const PatchRangeTable kPatch17;
extern const PatchRangeTable kInsert17;
extern const PatchRangeTable kPatch16;
extern const PatchRangeTable kInsert16;
extern const PatchRangeTable kInsert18;

extern const PatchNumbering kNumbering16;
extern const PatchNumbering kNumbering17;
extern const PatchNumbering kNumbering18;

// The numbering of a patch-source element (127-131, 135-139), nullptr for others.
const PatchNumbering* NumberingOfElement(std::uint32_t element);

// True for a nonzero number on the input side of the numbering.
bool IsInputSide(const PatchNumbering& numbering, std::int32_t number);
// True for a nonzero number that is not input-side.
bool IsOutputSide(const PatchNumbering& numbering, std::int32_t number);

// Finds the output that a number names in a range table: the isolation
// element (275 mix, 276 matrix, 277 stereo) and the output channel.
// False (element 0) when the table is absent or no range holds the number.
bool GetElementAndChForParamInRange(std::int32_t number, const PatchRangeTable* table, std::uint32_t* element,
                                    std::uint32_t* channel);

// The source pairs: input-side element and output-side element holding one
// destination's source.
struct SourcePair {
    std::uint32_t inputSide;
    std::uint32_t outputSide;
};
// The pair an element belongs to; false for an element outside the pairs.
bool SourcePairOf(std::uint32_t element, SourcePair* pair);

// The OMNI outputs use numbering 17 with other sides: 37 to 92 are refused,
// 93 to 148 are input-side (element 127), everything else output-side (135).
inline constexpr NumberRange kOMNIRefused{37, 92};
inline constexpr NumberRange kOMNIInputSide{93, 148};

// Effect destinations: 0 none; 1-64 kPatchInInput channel n - 1; 65-120
// kPatchInInsertInput channel n - 65; 121-156 kPatchOutInsertInput channel
// n - 121; 157 and above kPatchMonitorInsertInput channel n - 157.
// False for 0 (and for a negative number).
bool GetChElemFromEffectDstData(std::int32_t destination, std::uint32_t* channel, std::uint32_t* element);
// The destination number of a patch point (the inverse of the above): the
// channel plus the base of its element; 0 for an element that is no patch point.
std::int32_t EffectDstDataOf(std::uint32_t element, std::uint32_t channel);

// Sources of the input and insert patches (kPatchInInput ... kPatchMonitorInsertInput):
// 121 to 136 are the outputs of the eight effect units, left for odd and right
// for even numbers; 137 to 148 return GEQ units 0 to 11, 159 to 166 units 12 to 19.
inline constexpr NumberRange kEffectOutputs{121, 136};
// The effect unit of an effect output (number in kEffectOutputs) and its side (0 left, 1 right).
inline constexpr std::uint32_t EffectUnitOf(std::int32_t number) { return static_cast<std::uint32_t>(number - 121) / 2; }
inline constexpr std::uint32_t EffectSideOf(std::int32_t number) { return static_cast<std::uint32_t>(number - 121) & 1; }
// The GEQ unit that a source number returns, -1 for a number that returns none.
inline constexpr std::int32_t GEQUnitOfReturn(std::int32_t number)
{
    if (number >= 137 && number <= 148)
        return number - 137;
    if (number >= 159 && number <= 166)
        return number - 147;
    return -1;
}
// The source number by which GEQ unit u (0 to 19) returns.
inline constexpr std::int32_t GEQReturnOf(std::uint32_t unit)
{
    return static_cast<std::int32_t>(unit <= 11 ? 137 + unit : 147 + unit);
}

} // namespace patchrouting
