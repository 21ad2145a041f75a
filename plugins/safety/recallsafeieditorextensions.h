#pragma once
// RecallSafeIEditorExtensions: the recall-safe window, the form with the
// editor-window protocol. Binding runs the form's postInitialize (its
// notifiers and input labels) and then binds the whole window, so that every
// control follows the console memory. The window keeps no per-window state
// and is modeless.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/safety/recallsafe.h"

class RecallSafeIEditorExtensions : public RecallSafe, public CEditorWindowExtensions {
    Q_OBJECT

public:
    // owner: the add-on that made the window (not counted).
    explicit RecallSafeIEditorExtensions(IGenericEditorPluginInterface* owner, QWidget* parent = nullptr,
                                         const char* name = nullptr, Qt::WindowFlags fl = {});
    ~RecallSafeIEditorExtensions() override;

    // The memory API handed to EX_postInitialize; null before.
    IMemAPI* memapi() const override;
    // The owner as the recall-safety add-on, or null.
    RecallSafeAddOn* owner() const override;

protected:
    // postInitialize(-1), then MAPI_assignServer(window, 0).
    HResult bindWindow(IMemAPI& api) override;
};
