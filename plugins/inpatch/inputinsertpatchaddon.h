#pragma once
// InputInsertPatchAddOn: the add-on of the input insert patch plug-in. One
// editor, the modeless "Input Insert Patch" window; the add-on keeps the
// client services, which the window's library button and its focus handling
// use.

#include "plugins/common/ceditoraddon.h"

class InputInsertPatchAddOn : public CEditorAddOn {
public:
    // D7B66394-322B-490E-A063-C88AE1E4D36F
    static const Vx_GUID guid;

    InputInsertPatchAddOn();

    // Keeps the client services; 0.
    HResult GP_initialize(IMemAPI* api, IClientServices* services) override;
    IClientServices* clientServices() const { return m_services; }

protected:
    // Editor 1: an InputInsertPatchIEditorExtensions whose library button
    // opens the input patch page of the library manager.
    QWidget* createWindow(int editor) override;

private:
    IClientServices* m_services = nullptr;
};
