#pragma once
// OutputPortAttIEditorExtensions: the output-port attenuation window, the
// form with the editor-window protocol. The first binding binds the form's
// phase switches and levels and then runs postInitialize; binding again to
// the same memory API does nothing, and binding to another one first drops
// what the last postInitialize made.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/portatt/outputportatt.h"

class OutputPortAttIEditorExtensions : public OutputPortAtt, public CEditorWindowExtensions {
    Q_OBJECT

public:
    explicit OutputPortAttIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent = nullptr,
                                            const char* name = nullptr, Qt::WindowFlags fl = {});
    ~OutputPortAttIEditorExtensions() override;

    // The bound memory API.
    IMemAPI* memapi() const override;

    // The window keeps no private data and opens in output mode every time:
    // both answer 0x80000008.
    HResult ppd_save(QVariant* state) override;
    HResult ppd_load(const QVariant* state) override;

protected:
    HResult bindWindow(IMemAPI& api) override;
    void onPostInitialize(IMemAPI& api) override;
};
