#pragma once
// The procedure tables of the built-in table set. Each table is indexed by
// the procedure index a descriptor names; entry 0 is "none".

#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/tableglobal.h"

extern const MinMaxProc gMinMaxProcTable[ProcTableSize::kMinMax];
extern const DefaultProc gDefaultProcTable[ProcTableSize::kDefault];
extern const RelatedProc gRelatedProcTable[ProcTableSize::kRelated];
extern const ExceptionProc gExceptionProcTable[ProcTableSize::kException];
extern const GetProc gGetProcTable[ProcTableSize::kGet];
extern const DeliverFilter gDeliverFilterTable[ProcTableSize::kDeliverFilter];
