// The limit procedures, by table index.
#include "mixcore/memory/procs/proctables.h"

const MinMaxProc gMinMaxProcTable[ProcTableSize::kMinMax] = {};
