/*
 * Holds the checks and counters that the patch procedures share. IsIOPatchRecalling and
 * IsIOPatchRecallingOrSetting read the two patch libraries' state, and UpdatePatchAssignNumber
 * recounts the patch use only when no initialisation, cascade synchronisation, patch recall or
 * setting, or channel move is running. GEQSrcUpdateScope raises a depth counter kept in the mixer
 * memory, and SetPatchAssignOutIfGEQChange recounts only when that depth is back at 0. Nested
 * scopes therefore hold the recount until the outermost one ends.
 */
#include "mixcore/memory/procs/related_patch.h"

#include "mixcore/memory/chcopy.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_services.h"

using namespace relaccess;

bool IsIOPatchRecalling(CElement** elements)
{
    return libraryRecalling(elements, relid::kInPatchLibrary) || libraryRecalling(elements, relid::kOutPatchLibrary);
}

bool IsIOPatchRecallingOrSetting(CElement** elements)
{
    if (IsIOPatchRecalling(elements))
        return true;
    CMixerMemory* memory = mixer(elements);
    if (!memory)
        return false;
    for (std::uint32_t kind : {relid::kInPatchLibrary, relid::kOutPatchLibrary}) {
        // A library that is setting its current data counts as busy, just as a recalling one does.
        if (CLibraryBase* library = memory->GetLibrary(kind); library && library->SettingCurrentData() != 0)
            return true;
    }
    return false;
}

std::int32_t UpdatePatchAssignNumber(CElement** elements)
{
    CMixerMemory* memory = mixer(elements);
    // Each check in turn answers 1 without recounting, so the counters are only rebuilt when
    // nothing is in progress.
    if (!memory || memory->GetInitializing())
        return 1;
    if (value(elements, relid::kSetupDIOCascade, 0, relid::kDIOMemSyncStatus) != 0)
        return 1;
    if (IsIOPatchRecallingOrSetting(elements))
        return 1;
    // Both channel copiers, 0 and 1, are checked; a move on either one holds the recount back.
    for (unsigned i = 0; i < 2; ++i) {
        if (CChCopy* copy = memory->GetChCopy(i); copy && copy->GetIsMoving())
            return 1;
    }
    const RelatedServices& services = relatedServices();
    services.patchAssignOutCount(elements);
    services.patchAssignInCount(elements);
    return 1;
}

bool InOutPatchLinkedSceneRecalling(CElement** elements)
{
    return libraryRecalling(elements, relid::kSceneLibrary)
           && stored(elements, relid::kSceneInPatchLink, 0, relid::kLinkOn) == 1
           && stored(elements, relid::kSceneOutPatchLink, 0, relid::kLinkOn) == 1;
}

GEQSrcUpdateScope::GEQSrcUpdateScope(CElement** elements) : m_elements(elements)
{
    if (CMixerMemory* memory = mixer(elements)) {
        memory->SetGEQSrcUpdateDepth(memory->GetGEQSrcUpdateDepth() + 1);
        // m_raised records the raise, so the destructor and end() lower the depth only if it was
        // raised, and only once.
        m_raised = true;
    }
}

GEQSrcUpdateScope::~GEQSrcUpdateScope() { end(); }

void GEQSrcUpdateScope::end()
{
    if (!m_raised)
        return;
    m_raised = false;
    // The depth is lowered only while it is above 0, so it never wraps below zero.
    if (CMixerMemory* memory = mixer(m_elements); memory && memory->GetGEQSrcUpdateDepth() > 0)
        memory->SetGEQSrcUpdateDepth(memory->GetGEQSrcUpdateDepth() - 1);
}

void SetPatchAssignOutIfGEQChange(CElement** elements)
{
    const CMixerMemory* memory = mixer(elements);
    // The depth is 0 only when no GEQSrcUpdateScope is still open, including nested ones.
    if (memory && memory->GetGEQSrcUpdateDepth() == 0)
        UpdatePatchAssignNumber(elements);
}

bool IsSomeChHasTheData(CElement** elements, std::uint32_t elementIndex, std::uint32_t parameter,
                        std::uint32_t excluded, std::int32_t v)
{
    CElement* e = element(elements, elementIndex);
    // An excluded count larger than the channel count answers false. Example: with 8 channels and
    // 2 excluded, channels 0 to 5 are searched.
    if (!e || excluded > e->GetChannels())
        return false;
    const std::uint32_t end = e->GetChannels() - excluded;
    for (std::uint32_t c = 0; c < end; ++c) {
        if (e->GetIndParamCore(c, parameter, kPreviewStateAuto) == v)
            return true;
    }
    return false;
}

// Numbers up to 24 are kept and higher ones move up by 68. Example: 24 stays 24 and 25 becomes 93.
std::uint32_t ConvertTBL16ToTBL17(std::uint32_t n) { return n <= 24 ? n : n + 68; }

// 0 stays 0 and every other number moves up by 92. Example: 1 becomes 93.
std::uint32_t ConvertTBL18ToTBL17(std::uint32_t n) { return n == 0 ? 0 : n + 92; }
