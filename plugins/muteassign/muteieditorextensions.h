#pragma once
// MuteIEditorExtensions: the mute-group assign window, the form with the
// editor-window protocol. Binding makes every control of the form follow
// the memory, and one notifier per assign word repaints the grid that shows
// it, whichever window or the console changed it.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/common/wordnotifiers.h"
#include "plugins/muteassign/mute_group_assign.h"

class MuteIEditorExtensions : public MUTE_Group_Assign, public CStatelessWindowExtensions {
    Q_OBJECT

public:
    MuteIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent = nullptr, const char* name = nullptr,
                          Qt::WindowFlags fl = {});
    ~MuteIEditorExtensions() override;

    // The bound memory API.
    IMemAPI* memapi() const override;


    // The notifiers of the current binding.
    int notifierCount() const;

protected:
    // Drops the notifiers of an earlier binding before the controls are bound
    // to the new memory API.
    HResult bindWindow(IMemAPI& api) override;
    // One notifier for each assign word the grids show.
    void onPostInitialize(IMemAPI& api) override;

private:
    NS_Form::WordNotifiers m_notifiers;
};
