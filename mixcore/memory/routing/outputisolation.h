#pragma once
// Output isolation: while a scene or patch library is being recalled (or its
// current data set), isolated outputs keep their settings. Each output has
// kIsolateOn and a kIsolateMode mask of the categories it isolates:
//
//   0x001 the whole output   0x002 EQ          0x004 compressor
//   0x008 fader, fade time   0x010 delay       0x020 sends to the matrices
//   0x040 mix sends feeding the output         0x080 channel on
//   0x100 output patch       0x200 insert
//
// The routines answer 0 (allowed) or -18 (locked); the patch-source ones may
// also clear the record's value (the destination loses its source).

#include "mixcore/memory/memtypes.h"

#include <cstdint>

class CElement;

namespace patchrouting {
struct PatchRangeTable;
}

namespace outputisolation {

namespace Category {
inline constexpr std::uint32_t kWhole = 0x001;
inline constexpr std::uint32_t kEQ = 0x002;
inline constexpr std::uint32_t kComp = 0x004;
inline constexpr std::uint32_t kFader = 0x008;
inline constexpr std::uint32_t kDelay = 0x010;
inline constexpr std::uint32_t kToMatrix = 0x020;
inline constexpr std::uint32_t kToMix = 0x040;
inline constexpr std::uint32_t kChannelOn = 0x080;
inline constexpr std::uint32_t kPatch = 0x100;
inline constexpr std::uint32_t kInsert = 0x200;
// What a patch or insert source test asks: the output's patch (or insert) or the whole output.
inline constexpr std::uint32_t kPatchTest = kPatch | kWhole;
inline constexpr std::uint32_t kInsertTest = kInsert | kWhole;
} // namespace Category

// Steps every isolation routine begins with: the master switch kOutputIsolate
// is 1 and the scene, input-patch or output-patch library is recalling or
// setting its current data. Direct edits always pass.
bool IsolationActive(CElement** elements);

// True when output channel of isolation element (275 mix, 276 matrix,
// 277 stereo) has kIsolateOn 1 and kIsolateMode shares a bit with mask.
bool IsOutputIsolated(CElement** elements, std::uint32_t isolationElement, std::uint32_t channel,
                      std::uint32_t mask);

// Isolation of the output that the record's element and channel belong to,
// for a category (the whole-output bit is always included).
std::int32_t IsolateExceptionProcSub(CElement** elements, const ElemParamRec* rec, std::uint32_t category);

// One row of the ranges an insert source number is looked up in.
struct PatchRangeIsolateElm {
    std::uint16_t minimum;
    std::uint16_t maximum;
    std::uint32_t isolationElement;
};
// One source parameter of an effect or GEQ unit.
struct ElemIndexRec {
    std::uint32_t element;
    std::uint32_t parameter;
};
struct InsertIsolateTables {
    const PatchRangeIsolateElm* ranges;
    unsigned rangeCount;
    const ElemIndexRec* sources;
    unsigned sourceCount;
};
extern const InsertIsolateTables kEffectInsertTables;
extern const InsertIsolateTables kGEQInsertTables;

// An effect or GEQ unit (the record channel) fed from the insert of an
// output isolated for its insert (or as a whole) is locked.
std::int32_t InsertIsolateProcSub(CElement** elements, const ElemParamRec* rec, const InsertIsolateTables& tables);

// Isolation of an output insert: output index 0-23 mix, 24-31 matrix
// (index - 24), 32 and above stereo (index - 32); -18 when isolated for 0x201.
std::int32_t CheckGEQIsolate(CElement** elements, std::uint32_t output);

// The patch-source isolation tests (see outputisolation.cpp).
std::int32_t OutPatchIsolateSub(CElement** elements, ElemParamRec* rec);
std::int32_t OutInsertIsolateSub(CElement** elements, ElemParamRec* rec);
std::int32_t InPatchIsolateSub(CElement** elements, const ElemParamRec* rec);

} // namespace outputisolation
