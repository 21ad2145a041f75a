#pragma once
// CueSoloIEditorExtensions: the cue/solo window, the form with the
// editor-window protocol. Binding makes every control follow the memory;
// postInitialize then installs the SOLO confirmation and makes the notifiers
// of the cue point and the pairing mode. Binding again to another memory API
// drops the notifiers of the earlier binding first. The window keeps no
// per-window state.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/monitorcue/cuesolo.h"

class CueSoloIEditorExtensions : public CueSolo, public CStatelessWindowExtensions {
    Q_OBJECT

public:
    CueSoloIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent = nullptr,
                             const char* name = nullptr, Qt::WindowFlags fl = {});
    ~CueSoloIEditorExtensions() override;

    // The bound memory API; null before EX_postInitialize.
    IMemAPI* memapi() const override;

protected:
    HResult bindWindow(IMemAPI& api) override;
    void onPostInitialize(IMemAPI& api) override;
};
