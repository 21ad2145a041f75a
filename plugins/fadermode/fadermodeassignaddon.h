#pragma once
// FaderModeAssignAddOn: the add-on of the fader-mode assign plug-in. One
// editor, the modeless "Fader Mode Assign" window under Windows > Utility;
// the add-on keeps neither the memory API nor the client services. The
// window's pictures load by name from the picture kit, which the widget
// library registers when it is loaded.

#include "plugins/common/ceditoraddon.h"

class FaderModeAssignAddOn : public CEditorAddOn {
public:
    // C82E581C-517A-41AC-B262-E70026AB3837
    static const Vx_GUID guid;

    FaderModeAssignAddOn();

protected:
    // A FaderModeAssignExtensions named "FaderModeAssign", for any editor
    // number the host asks for.
    QWidget* createWindow(int editor) override;
};
