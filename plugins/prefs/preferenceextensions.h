#pragma once
// PreferenceExtensions: the preference window with the editor-window
// protocol. Binding it first connects the companion's signals and makes the
// battery and system-version notifiers, then assigns the window, which
// binds every control and both notifiers. The window saves nothing and is
// not modal.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/prefs/preference.h"

class PreferenceExtensions : public Preference, public CStatelessWindowExtensions {
    Q_OBJECT

public:
    explicit PreferenceExtensions(IGenericEditorPluginInterface* owner, QWidget* parent = nullptr,
                                  const char* name = nullptr, Qt::WindowFlags fl = {});
    ~PreferenceExtensions() override;

    IMemAPI* memapi() const override;

protected:
    HResult bindWindow(IMemAPI& api) override;
};
