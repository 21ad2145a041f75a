#pragma once
// The store and recall procedures of the libraries and collections: the
// four procedure tables, the scene's pre- and post-recall procedures with
// the deliver masks, and the procedures of the other libraries.

#include "mixcore/memory/collections/libparamrec.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/tableglobal.h"

#include <array>
#include <cstdint>

class CElement;
class CLibraryBase;

// The tables, indexed by the columns' procedure numbers. Slot 0 holds an
// empty procedure; a column index of 0 selects none.
extern const std::array<StoreProc, 10> gPreStoreProcTable;
extern const std::array<StoreProc, 4> gPostStoreProcTable;
extern const std::array<RecallProc, 8> gPreRecallProcTable;
extern const std::array<RecallProc, 16> gPostRecallProcTable;

// The entry number of a record whose current data was set (no entry).
inline constexpr std::uint16_t kLibCurrentEntry = 65535;
inline bool isCurrentDataSet(const LibParamRec* rec, bool recall)
{
    return static_cast<std::uint16_t>(rec->entry) == kLibCurrentEntry && !recall;
}

// The five channel types the tracking and cue jobs walk (0 input, 1 mix,
// 2 matrix, 3 stereo, 4 DCA): the tracking switch and offset, the fader,
// the tracking reference, the cue and the fade element of each.
struct ProcChannelType {
    std::uint32_t tracking;
    std::uint32_t fader;
    std::uint32_t reference;
    std::uint32_t cue;
    std::uint32_t fade;
};
extern const ProcChannelType kProcChannelTypes[5];

// A library of the memory by kind; null when there is none.
CLibraryBase* ProcLibrary(CElement** elements, unsigned kind);
// The flags of a value a procedure derives with flags of its own: those
// flags, with the console's only when the operation that caused it carries
// them. A store or recall the console made, it derived there itself, so
// nothing of it is sent back.
unsigned long DerivedFlags(unsigned long own, unsigned long flags);
// The flags a scene link number follows a recall with: the caller's while
// the memory initialises, else all but the console's own while a scene is
// previewed, and all otherwise (through DerivedFlags).
unsigned long LinkNumberFlags(CElement** elements, unsigned long flags);

// Scene post-recall and its jobs.
std::int32_t ScenePostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
std::int32_t ScenePostStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags);
// The fader tracking of one channel type (0 input, 1 mix, 2 matrix, 3 stereo, 4 DCA).
void TrackingFaderJob(CElement** elements, ElemParamRec* rec, unsigned long type, unsigned long flags);
// The fader position of a level in hundredths of a decibel: the position
// of an equal level, else the largest one below it; 1023 above the table.
std::int32_t SerachFromFaderTable(const std::int16_t* table, long level);
void FaderCueReleaseJob(CElement** elements, unsigned long type, unsigned long flags);
void CopyCueOnToAnother(CElement** elements, unsigned long cueElement, unsigned long pairElement, unsigned long flags);

// Scene pre-recall and the deliver masks.
std::int32_t ScenePreRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall);
void SetDeliverMaskAll(CElement** elements);
void ClearDeliverMaskAll(CElement** elements);
void AdjustDeliverMask(CElement** elements, unsigned long flags, LibParamRec* rec);
