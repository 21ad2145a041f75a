#pragma once
// DCAIEditorExtensions: the DCA-group assign window, the form with the
// editor-window protocol. Binding gives every name field its name observer,
// makes every control of the form follow the memory, and one notifier per
// assign word repaints the grid that shows it, whichever window, undo or the
// console changed it.

#include "plugins/common/wordnotifiers.h"
#include "plugins/dcagroup/dca_group_assign.h"

class QObject;

class DCAIEditorExtensions : public DCA_Group_Assign, public NS_Form::CAssignWindowExtensions {
    Q_OBJECT

public:
    DCAIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent = nullptr, const char* name = nullptr,
                         Qt::WindowFlags fl = {});
    ~DCAIEditorExtensions() override;

    // The bound memory API.
    IMemAPI* memapi() const override;

    // The name observers of the current binding.
    int nameObserverCount() const;

protected:
    // Gives every name field its observer (dropping those of an earlier
    // binding), then binds the window's controls.
    HResult bindWindow(IMemAPI& api) override;
};

// Limits the name field to 4 characters and binds it through a new name
// observer to the short name of DCA group `group` ("0%1kDCAName/kNameShort",
// %1 = group - 1); an observer made before for the field is deleted first.
// Nothing for a null field.
void bindDcaNameLabel(QObject* field, int group);
