// The default procedures, by table index.
#include "mixcore/memory/procs/proctables.h"

const DefaultProc gDefaultProcTable[ProcTableSize::kDefault] = {};
