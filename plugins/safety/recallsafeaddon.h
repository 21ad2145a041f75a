#pragma once
// RecallSafeAddOn: the add-on of the recall-safety plug-in. Two editors:
// editor 1 the modeless recall-safe window, editor 2 the modal output
// isolation dialog that the recall-safe window opens. The add-on keeps the
// host's client services (the recall-safe window opens editor 2 through
// them), not the memory API; no window is locked to a channel.

#include "plugins/common/csafegridaddon.h"

class RecallSafeAddOn : public CSafeGridAddOn {
public:
    // 6DB05177-93B1-4D19-B4B0-8D8B1260AC5E
    static const Vx_GUID guid;

    RecallSafeAddOn();

protected:
    // Editor 1: a new RecallSafeIEditorExtensions owned by this add-on;
    // editor 2: a new OutputIsolationSetupIEditorExtensions.
    QWidget* createWindow(int editor) override;
};
