// The computed-value procedures, by table index.
#include "mixcore/memory/procs/proctables.h"

const GetProc gGetProcTable[ProcTableSize::kGet] = {};
