#pragma once
// TimeDisplayIEditorExtensions: the time-code counter window with the
// editor-window protocol. Binding it binds the display, which then follows
// the console's time code; the window keeps no per-window state and is not
// modal.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/timecode/timedisplay.h"

class TimeDisplayIEditorExtensions : public TimeDisplay, public CEditorWindowExtensions {
    Q_OBJECT

public:
    explicit TimeDisplayIEditorExtensions(IGenericEditorPluginInterface* plugin, QWidget* parent = nullptr,
                                          const char* name = nullptr, Qt::WindowFlags fl = {});
    ~TimeDisplayIEditorExtensions() override;

    IMemAPI* memapi() const override;
};
