#pragma once
// The limit procedures: each answers the minimum (maximum false) or the
// maximum (maximum true) of the parameter the record names, for the record's
// channel. The record arrives with the descriptor's bound as its value.

#include "mixcore/memory/memtypes.h"

#include <cstdint>

class CElement;

namespace limits {

// The descriptor's bound of the record's parameter (the static minimum or maximum).
std::int32_t staticBound(CElement** elements, const ElemParamRec* rec, bool maximum);

// Undo numbers: the library's number range when it supports the undo kind
// (1 store, 2 recall, 4 clear, 8 edit), else its lowest number twice.
std::int32_t UndoMinMaxProc(CElement** elements, std::uint16_t kind, std::uint32_t channel, bool maximum);

// Channel strips.
std::int32_t CompMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t EffParamMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t GEQMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
// The GEQ gain range of a limit type (the bounds GEQMinMaxProc answers).
std::int32_t GEQGainLimit(std::int32_t limitType, bool maximum);
std::int32_t GateThresholdMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);

// Library status.
std::int32_t ClearUndoMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t EditUndoMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t LibExtraMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t LibNumMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t LibVersionMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t RecallUndoChMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t RecallUndoMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t RecallUndoVariantMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t StoreUndoMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);

// Setup.
std::int32_t ActiveNumInputMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t CascadeInPortSelMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t CascadeToMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t ExcludeMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t FaderStartMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t FormInMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t FormOutMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t GPIInputMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t LocTime422MinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t PrefByteMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t PrefMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t UserDefineMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);

// Network bridge.
std::int32_t NXBCueNowLastMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t NXBInPortMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t NXBMatrixSelChMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t NXBMonListMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t NXBMoniPortMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t NXBNowLastMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t NXBOutPortMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t NXBParamMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t NXBPropertyMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);

// Dates and times.
std::int32_t DateTimeMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t TCEventTimeMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);
std::int32_t TCStatusMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum);

} // namespace limits
