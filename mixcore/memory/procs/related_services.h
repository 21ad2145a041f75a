#pragma once
// Services of the libraries and of the initial procedures that the related
// machinery and the pair operations call, gathered in one replaceable set so
// that the library side can install its own and tests can watch the calls.
//
// Defaults: a stored library entry is located, the preview markers are kept
// and the scene undo is dropped by the libraries; the backup on-states are
// recomputed from the on switches as heard; the patch use is recounted by the
// two counting procedures of the initial procedures.

#include <cstdint>

class CElement;

struct RelatedServices {
    // The address of a stored library entry's record (GetIndLibAddress): 0 and the
    // address, or the library's code.
    std::int32_t (*libraryEntryAddress)(CElement** elements, std::uint32_t kind, std::uint16_t entry,
                                        std::uint8_t** address);
    // Recomputes the backup on-states after a pair change (SetActiveOn).
    void (*setActiveOn)(CElement** elements, std::uint32_t flags);
    // The two counting procedures of the patch use (output side, then input side).
    void (*patchAssignOutCount)(CElement** elements);
    void (*patchAssignInCount)(CElement** elements);
    // The scene library's preview markers: cleared when a scene preview
    // begins (SetStoredWhilePreview, SetStoreUndoWhilePreview and
    // SetEditFuncWhilePreview with false), and whether a scene was stored, or
    // its store undone, while previewing (GetStoredWhilePreview).
    void (*clearScenePreviewMarkers)(CElement** elements);
    bool (*sceneStoredWhilePreview)(CElement** elements);
    // The scene library drops its store, recall and edit undo (ClearStoreUndo,
    // ClearRecallUndo, ClearEditUndo) when a cascade memory synchronisation ends.
    void (*clearSceneUndo)(CElement** elements);
};

// The services in use; every entry is set.
const RelatedServices& relatedServices();
// Installs services (null entries take the default) and answers the previous set.
RelatedServices installRelatedServices(const RelatedServices& services);
RelatedServices defaultRelatedServices();

// The default SetActiveOn: every channel's backup on-state (kBackupActiveInputOn
// ... kBackupActiveStereoOn) := 1 when the channel is on as heard, else 0; while
// the memory previews a scene, the on switch itself. Related stores with the flags.
void RelatedSetActiveOn(CElement** elements, std::uint32_t flags);
