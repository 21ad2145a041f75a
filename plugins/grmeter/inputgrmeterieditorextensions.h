#pragma once
// inputGRMeterIEditorExtensions: the gain-reduction meter window with the
// editor-window protocol. Binding it binds the pair-state rows, watches
// every channel's fader (the strips' level labels) and restores the
// plug-in's mode by switching through the other one, so that the window
// ends in the remembered mode with all 56 meters bound to its sources. The
// window keeps no per-window state (ppd answers 0x80000008) and is not
// modal.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/grmeter/inputgrmeter.h"

class CSimpleNotifier;

class inputGRMeterIEditorExtensions : public inputGRMeter, public CStatelessWindowExtensions {
    Q_OBJECT

public:
    explicit inputGRMeterIEditorExtensions(IGenericEditorPluginInterface* plugin, QWidget* parent = nullptr,
                                           const char* name = nullptr, Qt::WindowFlags fl = {});
    ~inputGRMeterIEditorExtensions() override;

    IMemAPI* memapi() const override;

public slots:
    // Shows the fader level in the strip label the notifier carries.
    void handle_faderValueChange(int value, CSimpleNotifier* notifier);

protected:
    void onPostInitialize(IMemAPI& api) override;
};
