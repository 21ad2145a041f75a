#pragma once
// OutputPortAttIEditorExtensions: the output-port attenuation window, the
// form with the editor-window protocol. The first binding binds the form's
// phase switches and levels and then runs postInitialize; binding again to
// the same memory API does nothing, and binding to another one first drops
// what the last postInitialize made. The window keeps no per-window state:
// it opens in output mode every time.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/portatt/outputportatt.h"

class OutputPortAttIEditorExtensions : public OutputPortAtt, public CStatelessWindowExtensions {
    Q_OBJECT

public:
    explicit OutputPortAttIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent = nullptr,
                                            const char* name = nullptr, Qt::WindowFlags fl = {});
    ~OutputPortAttIEditorExtensions() override;

    // The bound memory API.
    IMemAPI* memapi() const override;

protected:
    HResult bindWindow(IMemAPI& api) override;
    void onPostInitialize(IMemAPI& api) override;
};
