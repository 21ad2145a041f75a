#pragma once
// inputMeterIEditorExtensions: the input meter window with the editor-window
// protocol. Binding it binds the peak-hold switch, the metering-point pop-up
// and the pair-state rows, then watches the metering point (which binds
// every strip to the point's sources now and whenever it changes) and every
// input fader (the strips' level labels). The window keeps no per-window
// state and is not modal.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/inmeter/inputmeter.h"

class CSimpleNotifier;

class inputMeterIEditorExtensions : public inputMeter, public CStatelessWindowExtensions {
    Q_OBJECT

public:
    explicit inputMeterIEditorExtensions(IGenericEditorPluginInterface* plugin, QWidget* parent = nullptr,
                                         const char* name = nullptr, Qt::WindowFlags fl = {});
    ~inputMeterIEditorExtensions() override;

    IMemAPI* memapi() const override;

public slots:
    // Shows the fader level in the strip label the notifier carries.
    void handle_faderValueChange(int value, CSimpleNotifier* notifier);

protected:
    void onPostInitialize(IMemAPI& api) override;
};
