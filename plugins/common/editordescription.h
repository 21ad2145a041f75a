#pragma once
// Editor descriptions as data: what a plug-in states about each of its
// editors, and the making of the TGP_Information record the host reads.

#include "platform/deskutil/vx_guid.h"
#include "platform/host/editorplugin.h"

#include <cstdint>

// One editor of a plug-in. Null texts are left out of the record (no
// shortcut, no menu entry, no window code); the numbers default to the
// record's own defaults.
struct EditorDescription {
    const char* title = nullptr;
    // As "Ctrl+3".
    const char* shortcut = nullptr;
    // Levels joined by "[/]", "&" before a mnemonic letter.
    const char* menuPath = nullptr;
    std::uint16_t menuGroup = kEditorMenuDefault;
    std::uint16_t menuOrder = kEditorMenuDefault;
    std::uint16_t flags = kEditorFlagsDefault;
    // The console's eight-character window code; longer texts are cut.
    const char* winCtrlName = nullptr;
    std::uint32_t hostWord60 = 0;
};

// A new record with the record's defaults and the editor identifier.
TGP_Information* newEditorInformation(const Vx_GUID& editorGuid);
// A new record filled from the description; its strings are allocated for it.
TGP_Information* newEditorInformation(const Vx_GUID& editorGuid, const EditorDescription& description);
// Frees the strings (each pointer cleared first) and then the record.
// 0x80000008 for a null record.
HResult deleteEditorInformation(TGP_Information* info);
