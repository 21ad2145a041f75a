#pragma once
// OutputPatchAddOn: the add-on of the output patch plug-in. One editor, the
// modeless "Output Patch" window; the add-on keeps the client services,
// which the window's library button and its focus handling use.

#include "plugins/common/cpatchaddon.h"

class OutputPatchAddOn : public CPatchAddOn {
public:
    // 5BDE2640-6FD6-45AB-B501-6A532D9324FF
    static const Vx_GUID guid;

    OutputPatchAddOn();

protected:
    // Editor 1: an OutputPatchIEditorExtensions whose library button opens
    // the output patch page of the library manager.
    QWidget* createWindow(int editor) override;
};
