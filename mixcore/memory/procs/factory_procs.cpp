// The factory procedures: the console's factory values that the descriptor
// defaults and the factory images do not give. Factory values are marked
// with every dirty flag, so that they reach the editors and the console.
#include "mixcore/memory/procs/factory_procs.h"

#include "mixcore/memory/element.h"
#include "mixcore/memory/procs/computed_access.h"
#include "mixcore/memory/procs/computed_ids.h"

#include <initializer_list>

using namespace procid;
using procaccess::store;

namespace {

constexpr std::uint32_t kFactoryFlags = DirtyFlag::kAll;
// The backup pans are refreshed for the editors only (sets 1 and 4).
constexpr std::uint32_t kBackupPanFlags = 0x12;

void storeChannels(CElement** elements, std::uint32_t element, std::uint32_t parameter,
                   std::initializer_list<std::int32_t> values)
{
    std::uint32_t channel = 0;
    for (std::int32_t value : values)
        store(elements, element, channel++, parameter, value, kFactoryFlags);
}

} // namespace

void BackupInputPanFactoryProc(CElement** elements)
{
    const std::uint32_t channels = procaccess::channelsOf(elements, kBackupInputPan);
    for (std::uint32_t c = 0; c < channels; ++c) {
        for (std::uint32_t p : {kPanMode, kChannelPan})
            store(elements, kBackupInputPan, c, p, procaccess::read(elements, kInputPan, c, p), kBackupPanFlags);
    }
}

void BackupLibraryFactoryProc(CElement** elements)
{
    const CElement* status = procaccess::element(elements, kBackupLibrary);
    if (!status)
        return;
    for (std::uint32_t c = 0; c < status->GetChannels(); ++c) {
        // The lowest number at channel 0 (0); the write's limits raise it
        // to the library's own lowest number.
        for (std::uint32_t p : {kLibNow, kLibLast})
            store(elements, kBackupLibrary, c, p, status->GetIndParamMin(p, 0), kFactoryFlags);
        for (std::uint32_t p : {kLibEditFlag, kLibEditTitleFlag, kLibEditFlagAll})
            store(elements, kBackupLibrary, c, p, 0, kFactoryFlags);
    }
}

// The OMNI outputs 1 to 24 carry sources 1 to 24.
void OMNIOutSrcFactoryProc(CElement** elements)
{
    for (std::uint32_t c = 0; c < 24; ++c)
        store(elements, kPatchOutOMNIOutSrc, c, 0, static_cast<std::int32_t>(c + 1), kFactoryFlags);
}

// Every lock off; the passwords and the console, load and recall locks stay.
void OperationLockFactoryProc(CElement** elements)
{
    for (std::uint32_t p = 4; p <= 14; ++p)
        store(elements, kBackupOperationLock, 0, p, 0, kFactoryFlags);
}

void PasteFilterFactoryProc(CElement** elements)
{
    for (std::uint32_t e : {kSetupPasteFilterIn, kSetupPasteFilterOut, kSetupGlobalPasteFilterIn,
                            kSetupGlobalPasteFilterOut})
        store(elements, e, 0, 0, 1, kFactoryFlags);
}

void PhantomMasterFactoryProc(CElement** elements)
{
    const std::uint32_t channels = procaccess::channelsOf(elements, kBackupPhantomMaster);
    for (std::uint32_t c = 0; c < channels; ++c)
        procaccess::rawStore(elements, kBackupPhantomMaster, c, 0, 0);
}

void PrefByteFactoryProc(CElement** elements)
{
    storeChannels(elements, kSetupPreferenceByte, 0, {1, 1, 5, 2, 2, 0, 0, 0});
}

void PrefFactoryProc(CElement** elements)
{
    storeChannels(elements, kSetupPreference, 0,
                  {1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0,
                   0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0});
}

void SetupDIOCascadeFactoryProc(CElement** elements)
{
    store(elements, kSetupDIOCascade, 0, kDIOMachineID, 0, kFactoryFlags);
}

void SetupDIOCascadeIOFactProc(CElement** elements)
{
    for (std::uint32_t c : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 24u, 25u, 28u, 29u})
        store(elements, kSetupDIOCascadeIO, c, kDIOCascadeInSource, 1, kFactoryFlags);
}

// Surround buses: each format's buses in order, the unused ones on bus 0.
void SurrBusAssignFactoryProc(CElement** elements)
{
    storeChannels(elements, kSetupSurrBusAssign, kSurr31BusAssign, {0, 1, 2, 3, 0, 0, 0, 0});
    storeChannels(elements, kSetupSurrBusAssign, kSurr51BusAssign, {0, 1, 2, 3, 4, 5, 0, 0});
    storeChannels(elements, kSetupSurrBusAssign, kSurr61BusAssign, {0, 1, 2, 3, 4, 5, 6, 0});
}

// The virtual sound-check table swaps the first 48 inputs with the slot
// inputs behind the stereo inputs.
void VSCTableFactoryProc(CElement** elements)
{
    procaccess::rawStore(elements, kSetupVSCTable, 0, 0, 0);
    for (std::uint32_t c = 49; c <= 56; ++c)
        procaccess::rawStore(elements, kSetupVSCTable, c, 0, static_cast<std::int32_t>(c));
    for (std::uint32_t c = 1; c <= 48; ++c)
        store(elements, kSetupVSCTable, c, 0, static_cast<std::int32_t>(c + 56), kFactoryFlags);
    for (std::uint32_t c = 57; c <= 104; ++c)
        store(elements, kSetupVSCTable, c, 0, static_cast<std::int32_t>(c - 56), kFactoryFlags);
    for (std::uint32_t c = 105; c <= 120; ++c)
        store(elements, kSetupVSCTable, c, 0, 0, kFactoryFlags);
}
