#include "mixcore/memory/procs/related_services.h"

#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/procs/factory_procs.h"
#include "mixcore/memory/procs/related_access.h"

using namespace relaccess;

namespace {

std::int32_t noEntryAddress(CElement**, std::uint32_t, std::uint16_t, std::uint8_t** address)
{
    if (address)
        *address = nullptr;
    return MemResult::kNotAvailable;
}

// Stand-in until the scene library keeps its preview markers: nothing to
// clear, and no scene counts as stored while previewing.
void noPreviewMarkers(CElement**) {}
bool notStoredWhilePreview(CElement**) { return false; }

// Stand-in until the scene library keeps its undo buffers (the library
// operations ClearStoreUndo, ClearRecallUndo and ClearEditUndo): nothing to drop.
void noSceneUndo(CElement**) {}

RelatedServices& current()
{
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
    const bool preview = elements[0]->IsPreviewState();
    for (const ActiveOnPair& pair : kActiveOnPairs) {
        CElement* on = element(elements, pair.on);
        CElement* backup = element(elements, pair.backup);
        if (!on || !backup)
            continue;
        for (std::uint32_t c = 0; c < backup->GetChannels(); ++c) {
            const std::int32_t v = preview ? on->GetIndParam(c, 0, false, kPreviewStateAuto)
                                           : (mem_GetActiveOn(elements, pair.on, c) ? 1 : 0);
            relatedStore(elements, pair.backup, c, 0, v, flags);
        }
    }
}

RelatedServices defaultRelatedServices()
{
    return RelatedServices{noEntryAddress,           RelatedSetActiveOn, PatchAssignOutInitialProc,
                           PatchAssignInInitialProc, noPreviewMarkers,   notStoredWhilePreview,
                           noSceneUndo};
}

const RelatedServices& relatedServices() { return current(); }

RelatedServices installRelatedServices(const RelatedServices& services)
{
    const RelatedServices previous = current();
    const RelatedServices defaults = defaultRelatedServices();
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
