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

} // namespace patchrouting
