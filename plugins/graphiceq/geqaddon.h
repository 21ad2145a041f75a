#pragma once
// GEQAddOn: the add-on of the graphic-EQ plug-in. Editors 1 to 20 and 22
// are locked views of the graphic-EQ window, each keeping its own unit;
// editor 21 is the view that follows the editor's selected GEQ unit;
// editor 23 is the modal linking dialog that a window's link button opens.
// The add-on keeps the host's client services (the library button and the
// link button open editors through them), not the memory API.

#include "plugins/common/ceditoraddon.h"

class IClientServices;

class GEQAddOn : public CEditorAddOn {
public:
    // 0C7E9F91-94A8-4EE9-A1F8-934524DF27D8
    static const Vx_GUID guid;
    static constexpr int kActiveUnitEditor = 21;
    static constexpr int kLinkingEditor = 23;

    GEQAddOn();

    // The window's IEditorExtensions part, error word 0; null and 0x80000008
    // for none.
    IEditorExtensions* GP_extension(QWidget* window, long* error) override;
    // Sub-identifiers 1 to 20 select units 0 to 19 of a graphic-EQ window;
    // 0x80000008 for any other, a null window or another window.
    HResult GP_selectSubId(QWidget* window, int subId) override;

protected:
    // Editors 1 to 22: a new graphic-EQ window (locked except editor 21)
    // whose link button opens the linking dialog; editor 23: a new linking
    // dialog.
    QWidget* createWindow(int editor) override;
};
