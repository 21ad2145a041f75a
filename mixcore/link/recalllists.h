#pragma once
// The parameter lists of the total recall: the console information it reads
// first, and the prologue and epilogue of setup parameters it exchanges
// around the library transfer. Records as in the online state's lists (127
// for every parameter or channel; the end record's element has the top bit
// set).

#include "mixcore/link/onlinestate.h"

#include <cstdint>
#include <vector>

class IMemAPI;

namespace RecallLists {

// kCodec: kCodecType, kCodecActive; kConsoleInfo: kStartupSyncStatus,
// kLoadingStatus.
const TPrePostParams* consoleInformation();
const TPrePostParams* prologue();
const TPrePostParams* epilogue();

// A library whose data a selective receive takes: its kind and the undo it
// keeps (the bits of LibUndo).
struct ReceivedLibrary {
    int kind;
    std::uint32_t undo;
};

// What of a library's status its data does not carry, on the library's
// channel: the entry it is on (selected, and last stored or recalled), its
// edit marks, its undo (the numbers of the undo it keeps) and its current
// title; for the effect library also every unit's name and last entry, for
// the libraries a scene links the scene's link number to them; for each of
// the libraries, with the end record. A selective receive reads it for the
// libraries it receives data of, as the full receive's epilogue reads every
// library's.
std::vector<TPrePostParams> libraryStatus(const std::vector<ReceivedLibrary>& libraries);

// Records in a list (without the end record).
int recordCount(const TPrePostParams* list);

// The (parameter, channel) addresses a list names, as its queries walk
// them; an all-channel record counts one channel when oneChannel is set.
int countJobs(const IMemAPI& api, const TPrePostParams* list, bool oneChannel);

} // namespace RecallLists
