// The initial procedures that set up backups, converter units, library
// status and indicators. Power-on values carry the flags 0x13: the editors
// learn of them, the console is not sent them (it computes its own).
#include "mixcore/memory/procs/factory_procs.h"

#include "mixcore/memory/collections/libparamrec.h"
#include "mixcore/memory/element.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/procs/computed_access.h"
#include "mixcore/memory/procs/computed_ids.h"

using namespace procid;
using procaccess::read;
using procaccess::store;

namespace {

constexpr std::uint32_t kPowerOnFlags = DirtyFlag::kPowerOn;

constexpr std::int32_t kBlankTitle = 0x20202020; // four blanks

} // namespace

void BackupInitialProcCommon(CElement** elements, std::uint16_t source, std::uint16_t backup)
{
    const CElement* target = procaccess::element(elements, backup);
    if (!target)
        return;
    for (std::uint32_t p = 0; p < target->GetNumParams(); ++p)
        for (std::uint32_t c = 0; c < target->GetChannels(); ++c)
            procaccess::relatedStore(elements, backup, c, p, read(elements, source, c, p), kPowerOnFlags);
}

void BackupInitialProcOn(CElement** elements, std::uint16_t onElement, std::uint16_t backup)
{
    const std::uint32_t channels = procaccess::channelsOf(elements, backup);
    for (std::uint32_t c = 0; c < channels; ++c)
        procaccess::relatedStore(elements, backup, c, kChannelOn, mem_GetActiveOn(elements, onElement, c) ? 1 : 0,
                                 kPowerOnFlags);
}

void KA316HostInitialProc(CElement** elements)
{
    store(elements, kKA316Host, 0, kKA316HostID, 1, kPowerOnFlags);
}

void KA316InitialProc(CElement** elements)
{
    for (std::uint32_t unit = 9; unit <= 15; ++unit) {
        store(elements, kKA316, unit, kKA316Type, 1, kPowerOnFlags);
        store(elements, kSetupKA316Type, unit, kKA316Type, 1, kPowerOnFlags);
    }
    if (const CElement* setup = procaccess::element(elements, kKA316Setup)) {
        for (std::uint32_t p = 0; p < setup->GetNumParams(); ++p)
            for (std::uint32_t unit = 0; unit < setup->GetChannels(); ++unit)
                store(elements, kKA316Setup, unit, p, read(elements, kSetupKA316, unit, p), kPowerOnFlags);
    }
    const std::uint32_t units = procaccess::channelsOf(elements, kKA316);
    for (std::uint32_t unit = 0; unit < units; ++unit)
        store(elements, kKA316, unit, kKA316Type, read(elements, kSetupKA316Type, unit, kKA316Type), kPowerOnFlags);
}

void ActiveInputOnInitialProc(CElement** elements)
{
    BackupInitialProcOn(elements, kInputOn, kBackupActiveInputOn);
}

void ActiveMatrixOnInitialProc(CElement** elements)
{
    BackupInitialProcOn(elements, kMatrixOn, kBackupActiveMatrixOn);
}

void ActiveMixOnInitialProc(CElement** elements)
{
    BackupInitialProcOn(elements, kMixOn, kBackupActiveMixOn);
}

void ActiveStereoOnInitialProc(CElement** elements)
{
    BackupInitialProcOn(elements, kStereoOn, kBackupActiveStereoOn);
}

// The GEQ fader assignment survives a restart only with GEQ auto-restore on.
void BackupKeySelectInitialProc(CElement** elements)
{
    if (read(elements, kBackupKeySelect, 0, kKeySelectGEQAutoRestore) == 0)
        procaccess::relatedStore(elements, kBackupKeySelect, 0, kKeySelectGEQFaderAssign, 0, kPowerOnFlags);
}

void BackupLibraryInitialProc(CElement** elements)
{
    for (std::uint32_t c = 0; c <= 13; ++c)
        store(elements, kBackupLibrary, c, kLibNow, read(elements, kBackupLibrary, c, kLibLast), kPowerOnFlags);
    for (std::uint32_t c = 0; c < kLibraryCount; ++c)
        if (CLibraryBase* library = procaccess::library(elements, c))
            library->SetLibEditFlagAll(kPowerOnFlags);
}

void DCAFaderInitialProc(CElement** elements)
{
    BackupInitialProcCommon(elements, kDCAFader, kBackupDCAFader);
}

void DIOCascadeOnInitialProc(CElement**)
{
}

// Recomputes the effect destinations and the backup effect and GEQ sources
// from the output patch. That is the output-patch library's post-recall
// procedure, which the library procedures provide; until the table set
// carries it there is nothing to run.
// The output patch's post-recall procedure recomputes the effect
// destinations and the backup effect and GEQ sources from the patches; at
// power-on it runs with an all-zero record.
void EffectGEQInitialProc(CElement** elements)
{
    const CElement* first = procaccess::element(elements, 0);
    if (!first || !first->GetMixer())
        return;
    const TableGlobal& tables = first->GetMixer()->GetTables();
    constexpr unsigned kOutPatchPostRecall = 3;
    if (!tables.postRecallProcTable || !tables.postRecallProcTable[kOutPatchPostRecall])
        return;
    LibParamRec record {};
    tables.postRecallProcTable[kOutPatchPostRecall](elements, &record, kPowerOnFlags, false, false);
}

void FileAccessInitialProc(CElement**)
{
}

// Lamp 0 lights while any input uses LCR panning, lamp 1 while any mix does.
void IndicatorInitialProc(CElement** elements)
{
    const std::uint32_t lamps = procaccess::channelsOf(elements, kBackupIndicator);
    for (std::uint32_t c = 0; c < lamps; ++c)
        store(elements, kBackupIndicator, c, 0, 0, kPowerOnFlags);
    const auto anyOn = [elements](std::uint32_t element) {
        const std::uint32_t channels = procaccess::channelsOf(elements, element);
        for (std::uint32_t c = 0; c < channels; ++c)
            if (read(elements, element, c, kLCROn) != 0)
                return true;
        return false;
    };
    if (anyOn(kInputLCR))
        store(elements, kBackupIndicator, 0, 0, 1, kPowerOnFlags);
    if (anyOn(kMixLCR))
        store(elements, kBackupIndicator, 1, 0, 1, kPowerOnFlags);
}

void InputFaderInitialProc(CElement** elements)
{
    BackupInitialProcCommon(elements, kInputFader, kBackupInputFader);
}

void InputPanInitialProc(CElement** elements)
{
    BackupInitialProcCommon(elements, kInputPan, kBackupInputPan);
}

// The titles of the collections' status channels are blank.
void LibraryTitleInitialProc(CElement** elements)
{
    const CElement* titles = procaccess::element(elements, kBackupLibraryTitle);
    if (!titles)
        return;
    for (std::uint32_t c = 12; c <= 31; ++c)
        for (std::uint32_t p = 0; p < 4; ++p)
            store(elements, kBackupLibraryTitle, c, p, kBlankTitle, kPowerOnFlags);
}

// The layout version of every library, then of every collection.
void LibraryVersionInitialProc(CElement** elements)
{
    const CMixerMemory* mixer = procaccess::mixerOf(elements);
    if (!mixer)
        return;
    const std::uint32_t count = mixer->GetLibraryCount() + mixer->GetCollectionCount();
    for (std::uint32_t n = 0; n < count; ++n)
        store(elements, kBackupLibraryVersion, n, 0, static_cast<std::int32_t>(elements[0]->GetLibColVersion(n)),
              kPowerOnFlags);
}

void MatrixFaderInitialProc(CElement** elements)
{
    BackupInitialProcCommon(elements, kMatrixFader, kBackupMatrixFader);
}

void MixFaderInitialProc(CElement** elements)
{
    BackupInitialProcCommon(elements, kMixFader, kBackupMixFader);
}

void PCCardInitialProc(CElement** elements)
{
    procaccess::mark(elements, kBackupPCCard, 0, 0, kPowerOnFlags);
}

void PhantomMasterInitialProc(CElement** elements)
{
    const std::uint32_t channels = procaccess::channelsOf(elements, kBackupPhantomMaster);
    for (std::uint32_t c = 0; c < channels; ++c)
        store(elements, kBackupPhantomMaster, c, 0, 0, kPowerOnFlags);
}

void PropagateInitialProc(CElement**)
{
}

void StereoFaderInitialProc(CElement** elements)
{
    BackupInitialProcCommon(elements, kStereoFader, kBackupStereoFader);
}

// A list with events starts from its first event.
void TCEventInitialProc(CElement** elements)
{
    if (read(elements, kSetupTCEventSetting, 0, kTCEventNumValid) != 0)
        store(elements, kSetupTCEventSetting, 0, kTCEventNext, 0, kPowerOnFlags);
}

// The user-define bank stays as it was stored.
void UserDefineBankInitialProc(CElement**)
{
}
