#pragma once
// The reply waits of a total recall and the way it reaches the editor's
// library entries. The memory API keeps one for the recalls it starts; tests
// shorten the waits.

#include "mixcore/link/bulktransfer.h"

class TRecallLibraryAccess;

struct TTotalRecallSetup {
    int consoleInfoMs = 300; // per address of the console information
    int listMs = 5000;       // per address of the initial list, prologue and epilogue
    int usageMs = 5000;      // per usage query
    int codecSettleMs = 50;  // after the codec was switched
    TBulkTransfer::Timing bulk;
    // Null: the memory API's own library calls.
    TRecallLibraryAccess* access = nullptr;
};
