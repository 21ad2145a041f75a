// The exception procedures, by table index.
#include "mixcore/memory/procs/proctables.h"

const ExceptionProc gExceptionProcTable[ProcTableSize::kException] = {};
