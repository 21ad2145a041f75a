#pragma once
// MuteIEditorExtensions: the mute-group assign window, the form with the
// editor-window protocol. Binding makes every control of the form follow
// the memory, and one notifier per assign word repaints the grid that shows
// it, whichever window or the console changed it.

#include "plugins/common/wordnotifiers.h"
#include "plugins/muteassign/mute_group_assign.h"

class MuteIEditorExtensions : public MUTE_Group_Assign, public NS_Form::CAssignWindowExtensions {
    Q_OBJECT

public:
    MuteIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent = nullptr, const char* name = nullptr,
                          Qt::WindowFlags fl = {});
    ~MuteIEditorExtensions() override;

    // The bound memory API.
    IMemAPI* memapi() const override;
};
