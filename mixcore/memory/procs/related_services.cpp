/*
 * Keeps one process-wide set of seven service function pointers that the related procedures call
 * instead of reaching the libraries directly. The default entries find the mixer through the first
 * element and ask its library for entry addresses, preview markers and undo clearing. Two default
 * entries recount patch use through the two initial procedures. installRelatedServices swaps the
 * whole set and hands back the old one, so a test can install its own calls and later restore the
 * previous set. RelatedSetActiveOn is the default on-state service and rewrites every backup
 * on-state channel from its on switch.
 */
#include "mixcore/memory/procs/related_services.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/procs/factory_procs.h"
#include "mixcore/memory/procs/related_access.h"

using namespace relaccess;

namespace {

// The record of a stored library entry, as its library locates it.
std::int32_t libraryEntryAddress(CElement** elements, std::uint32_t kind, std::uint16_t entry, std::uint8_t** address)
{
    // The out-pointer is cleared first, so a caller that gets kNotAvailable still sees a null
    // address rather than a stale one.
    if (address)
        *address = nullptr;
    // The mixer is reached only through element 0; a null array or a null first element answers
    // kNotAvailable without touching the libraries.
    const CMixerMemory* mixer = elements && elements[0] ? elements[0]->GetMixer() : nullptr;
    CLibraryBase* library = mixer ? mixer->GetLibrary(kind) : nullptr;
    return library ? library->GetIndLibAddress(entry, address) : MemResult::kNotAvailable;
}

CLibraryBase* sceneLibrary(CElement** elements)
{
    const CMixerMemory* mixer = elements && elements[0] ? elements[0]->GetMixer() : nullptr;
    // Library kind 0 is the scene library for the three preview and undo helpers below, and each
    // of them does nothing when it is absent.
    return mixer ? mixer->GetLibrary(0) : nullptr;
}

// The scene library's preview markers, cleared when a scene preview begins.
void clearPreviewMarkers(CElement** elements)
{
    if (CLibraryBase* scenes = sceneLibrary(elements)) {
        scenes->SetStoredWhilePreview(false);
        scenes->SetStoreUndoWhilePreview(false);
        scenes->SetEditFuncWhilePreview(false);
    }
}

// A scene was stored, or its store undone, while previewing.
bool storedWhilePreview(CElement** elements)
{
    const CLibraryBase* scenes = sceneLibrary(elements);
    return scenes && (scenes->IsStoredWhilePreview() || scenes->IsStoreUndoWhilePreview());
}

// The scene library drops its store, recall and edit undo.
void clearSceneUndo(CElement** elements)
{
    if (CLibraryBase* scenes = sceneLibrary(elements)) {
        scenes->ClearStoreUndo();
        scenes->ClearRecallUndo();
        scenes->ClearEditUndo();
    }
}

RelatedServices& current()
{
    // Built from the defaults on first use, so relatedServices() answers a complete set even
    // before any install.
    static RelatedServices services = defaultRelatedServices();
    return services;
}

// On switch (parameter 0 kChannelOn) and its backup on-state, per channel kind.
struct ActiveOnPair {
    std::uint32_t on;
    std::uint32_t backup;
};
constexpr ActiveOnPair kActiveOnPairs[] = {{37, 339}, {60, 340}, {79, 341}, {93, 342}};

} // namespace

void RelatedSetActiveOn(CElement** elements, std::uint32_t flags)
{
    if (!elements || !elements[0])
        return;
    // The preview state is read once for the whole pass. In preview the on switch's own stored
    // value is copied; otherwise the heard state from mem_GetActiveOn is stored as 1 or 0.
    const bool preview = elements[0]->IsPreviewState();
    for (const ActiveOnPair& pair : kActiveOnPairs) {
        CElement* on = element(elements, pair.on);
        CElement* backup = element(elements, pair.backup);
        // A channel kind whose on or backup element is missing is skipped, and the other kinds are
        // still updated.
        if (!on || !backup)
            continue;
        // The channel count comes from the backup element.
        for (std::uint32_t c = 0; c < backup->GetChannels(); ++c) {
            const std::int32_t v = preview ? on->GetIndParam(c, 0, false, kPreviewStateAuto)
                                           : (mem_GetActiveOn(elements, pair.on, c) ? 1 : 0);
            relatedStore(elements, pair.backup, c, 0, v, flags);
        }
    }
}

RelatedServices defaultRelatedServices()
{
    return RelatedServices{libraryEntryAddress,      RelatedSetActiveOn,  PatchAssignOutInitialProc,
                           PatchAssignInInitialProc, clearPreviewMarkers, storedWhilePreview,
                           clearSceneUndo};
}

const RelatedServices& relatedServices() { return current(); }

RelatedServices installRelatedServices(const RelatedServices& services)
{
    // The old set is kept so the caller can reinstall it.
    const RelatedServices previous = current();
    const RelatedServices defaults = defaultRelatedServices();
    // Each entry left null takes the default, not the entry that was in use. For example, after an
    // earlier install that replaced clearSceneUndo, installing a set that holds only setActiveOn
    // brings clearSceneUndo back to its default.
    RelatedServices next;
    next.libraryEntryAddress = services.libraryEntryAddress ? services.libraryEntryAddress
                                                            : defaults.libraryEntryAddress;
    next.setActiveOn = services.setActiveOn ? services.setActiveOn : defaults.setActiveOn;
    next.patchAssignOutCount = services.patchAssignOutCount ? services.patchAssignOutCount
                                                            : defaults.patchAssignOutCount;
    next.patchAssignInCount = services.patchAssignInCount ? services.patchAssignInCount : defaults.patchAssignInCount;
    next.clearScenePreviewMarkers = services.clearScenePreviewMarkers ? services.clearScenePreviewMarkers
                                                                      : defaults.clearScenePreviewMarkers;
    next.sceneStoredWhilePreview = services.sceneStoredWhilePreview ? services.sceneStoredWhilePreview
                                                                    : defaults.sceneStoredWhilePreview;
    next.clearSceneUndo = services.clearSceneUndo ? services.clearSceneUndo : defaults.clearSceneUndo;
    current() = next;
    return previous;
}
