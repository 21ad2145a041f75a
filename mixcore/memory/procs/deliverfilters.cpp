// The deliver-filter procedures, by table index.
#include "mixcore/memory/procs/proctables.h"

const DeliverFilter gDeliverFilterTable[ProcTableSize::kDeliverFilter] = {};
