#pragma once
// RecallSafeAddOn: the add-on of the recall-safety plug-in. Two editors:
// editor 1 the modeless recall-safe window, editor 2 the modal output
// isolation dialog that the recall-safe window opens. The add-on keeps the
// host's client services (the recall-safe window opens editor 2 through
// them), not the memory API; no window is locked to a channel.

#include "plugins/common/ceditoraddon.h"

class RecallSafeAddOn : public CEditorAddOn {
public:
    // 6DB05177-93B1-4D19-B4B0-8D8B1260AC5E
    static const Vx_GUID guid;

    RecallSafeAddOn();

    // Keeps the client services; 0.
    HResult GP_initialize(IMemAPI* api, IClientServices* services) override;
    // The window's IEditorExtensions part, null for a null or foreign widget;
    // the error word is 0 in every case.
    IEditorExtensions* GP_extension(QWidget* window, long* error) override;

    // The client services handed to GP_initialize; null before.
    IClientServices* clientServices() const { return m_services; }

protected:
    // Editor 1: a new RecallSafeIEditorExtensions owned by this add-on;
    // editor 2: a new OutputIsolationSetupIEditorExtensions.
    QWidget* createWindow(int editor) override;

private:
    IClientServices* m_services = nullptr;
};
