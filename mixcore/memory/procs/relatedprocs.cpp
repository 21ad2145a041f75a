// The related-change procedures, by table index.
#include "mixcore/memory/procs/proctables.h"

const RelatedProc gRelatedProcTable[ProcTableSize::kRelated] = {};
