/*
 * Holds the two procedure tables and runs each over the element array in table order, every
 * procedure getting the same array. The factory run finishes by writing 0 to every library's edit
 * flag; the initial run reads the flags first and writes the saved values back after all its
 * procedures, so whatever a procedure changed there is undone.
 */
#include "mixcore/memory/memprocs.h"

#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/procs/computed_access.h"
#include "mixcore/memory/procs/computed_ids.h"
#include "mixcore/memory/procs/factory_procs.h"

#include <array>

// The table order is the order the procedures run in, so moving an entry changes which procedure
// sees which other's writes.
const MemTableProc gFactoryProcTable[kFactoryProcCount] = {
    BackupInputPanFactoryProc,  // 0
    BackupLibraryFactoryProc,   // 1
    OMNIOutSrcFactoryProc,      // 2
    OperationLockFactoryProc,   // 3
    PasteFilterFactoryProc,     // 4
    PhantomMasterFactoryProc,   // 5
    PortNameFactoryProc,        // 6
    PrefByteFactoryProc,        // 7
    PrefFactoryProc,            // 8
    SetupDIOCascadeFactoryProc, // 9
    SetupDIOCascadeIOFactProc,  // 10
    SurrBusAssignFactoryProc,   // 11
    VSCTableFactoryProc,        // 12
};

const MemTableProc gInitialProcTable[kInitialProcCount] = {
    KA316HostInitialProc,       // 0
    KA316InitialProc,           // 1
    ActiveInputOnInitialProc,   // 2
    ActiveMatrixOnInitialProc,  // 3
    ActiveMixOnInitialProc,     // 4
    ActiveStereoOnInitialProc,  // 5
    BackupKeySelectInitialProc, // 6
    BackupLibraryInitialProc,   // 7
    DCAFaderInitialProc,        // 8
    DIOCascadeOnInitialProc,    // 9
    EffectGEQInitialProc,       // 10
    FileAccessInitialProc,      // 11
    IndicatorInitialProc,       // 12
    InputFaderInitialProc,      // 13
    InputPanInitialProc,        // 14
    IsolateInitialProc,         // 15
    LibraryTitleInitialProc,    // 16
    LibraryVersionInitialProc,  // 17
    MatrixFaderInitialProc,     // 18
    MixFaderInitialProc,        // 19
    PCCardInitialProc,          // 20
    PatchAssignInInitialProc,   // 21
    PatchAssignOutInitialProc,  // 22
    PhantomMasterInitialProc,   // 23
    PropagateInitialProc,       // 24
    RecallSafeInitialProc,      // 25
    SelectiveRecallInitialProc, // 26
    StereoFaderInitialProc,     // 27
    TCEventInitialProc,         // 28
    UserDefineBankInitialProc,  // 29
};

void mem_FactoryProc(CElement** elements)
{
    // Nothing runs when the array has no mixer behind it, and the edit flags are left as they are
    // too.
    if (!procaccess::mixerOf(elements))
        return;
    for (MemTableProc proc : gFactoryProcTable)
        proc(elements);
    // After a factory reset no library counts as edited.
    const std::uint32_t libraries = procaccess::channelsOf(elements, procid::kBackupLibrary);
    for (std::uint32_t c = 0; c < libraries; ++c)
        procaccess::store(elements, procid::kBackupLibrary, c, procid::kLibEditFlag, 0, DirtyFlag::kAll);
}

void mem_InitialProc(CElement** elements)
{
    if (!procaccess::mixerOf(elements))
        return;
    // The initial procedures never leave a library marked as edited that was not before.
    std::array<std::int32_t, procid::kLibraryCount> edited{};
    for (std::uint32_t c = 0; c < edited.size(); ++c)
        edited[c] = procaccess::read(elements, procid::kBackupLibrary, c, procid::kLibEditFlag) != 0 ? 1 : 0;
    for (MemTableProc proc : gInitialProcTable)
        proc(elements);
    // Written even where unchanged, with DirtyFlag::kAll.
    for (std::uint32_t c = 0; c < edited.size(); ++c)
        procaccess::store(elements, procid::kBackupLibrary, c, procid::kLibEditFlag, edited[c], DirtyFlag::kAll);
}
