#pragma once
// Patch routing: each destination's source is held by a pair of elements,
// the input-patch library's and the output-patch library's. A number
// written into the wrong element of the pair is moved to the other one, and
// both libraries' locks and the isolation of the outputs concerned are
// consulted. The source procedures themselves are table entries
// (exception_procs.h).

#include "mixcore/memory/memtypes.h"

#include <cstdint>

class CElement;

namespace patchrouting {

// The lock rules of both patch libraries for a change from old to new in
// one numbering: the input patch's when either number is input-side, then
// (when that passed) the output patch's when either is output-side. The
// effect-source numbering also tests the insert isolation of the effect.
std::int32_t GetCheckIOErrorFromPatches16(CElement** elements, ElemParamRec* rec, unsigned long dirty,
                                          std::int32_t oldNumber, std::int32_t newNumber);
std::int32_t GetCheckIOErrorFromPatches17(CElement** elements, ElemParamRec* rec, unsigned long dirty,
                                          std::int32_t oldNumber, std::int32_t newNumber);
std::int32_t GetCheckIOErrorFromPatches18(CElement** elements, ElemParamRec* rec, unsigned long dirty,
                                          std::int32_t oldNumber, std::int32_t newNumber);

// A GEQ used as an insert: for an insert-return number of a GEQ unit
// (137-148: unit n - 137; 159-166: unit n - 147) the unit's own source is
// checked for isolation and lock; other numbers give 0.
std::int32_t GEQInsertExceptionProcSub(CElement** elements, const ElemParamRec* rec, unsigned long dirty);

// The insert isolation of the output whose insert feeds a GEQ (57-92).
std::int32_t OutGEQSrcExceptionProcSub(CElement** elements, std::int32_t number);

} // namespace patchrouting
