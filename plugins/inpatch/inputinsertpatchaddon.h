#pragma once
// InputInsertPatchAddOn: the add-on of the input insert patch plug-in. One
// editor, the modeless "Input Insert Patch" window; the add-on keeps the
// client services, which the window's library button and its focus handling
// use.

#include "plugins/common/cpatchaddon.h"

class InputInsertPatchAddOn : public CPatchAddOn {
public:
    // D7B66394-322B-490E-A063-C88AE1E4D36F
    static const Vx_GUID guid;

    InputInsertPatchAddOn();

protected:
    // Editor 1: an InputInsertPatchIEditorExtensions whose library button
    // opens the input patch page of the library manager.
    QWidget* createWindow(int editor) override;
};
