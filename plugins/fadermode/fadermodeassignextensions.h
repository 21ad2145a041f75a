#pragma once
// FaderModeAssignExtensions: the fader-mode assign window, the form with the
// editor-window protocol. Binding shows the fixed pop-ups' values, then
// gives each cell its address, its channel-list shaping and its pair-mode
// notifier, and follows the memory API's online state.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/fadermode/fadermodeassign.h"

class FaderModeAssignExtensions : public FaderModeAssign, public CStatelessWindowExtensions {
    Q_OBJECT

public:
    FaderModeAssignExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent = nullptr,
                              const char* name = nullptr, Qt::WindowFlags fl = {});
    ~FaderModeAssignExtensions() override;

    // The bound memory API.
    IMemAPI* memapi() const override;

protected:
    // Binds the cells.
    void onPostInitialize(IMemAPI& api) override;
};
