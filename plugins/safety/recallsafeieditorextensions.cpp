/*
 * Joins the recall-safe form to the editor-window protocol. The form is built first, then the
 * window extensions over it; binding runs the form's postInitialize before the base binding, so
 * the binding finds every notifier and label already made.
 */
#include "plugins/safety/recallsafeieditorextensions.h"

#include "plugins/safety/recallsafeaddon.h"

RecallSafeIEditorExtensions::RecallSafeIEditorExtensions(IGenericEditorPluginInterface* owner, QWidget* parent,
                                                         const char* name, Qt::WindowFlags fl)
    : RecallSafe(parent, name, fl)
    , CEditorWindowExtensions(this, owner)
{
}

RecallSafeIEditorExtensions::~RecallSafeIEditorExtensions() = default;

IMemAPI* RecallSafeIEditorExtensions::memapi() const
{
    return boundMemApi();
}

RecallSafeAddOn* RecallSafeIEditorExtensions::owner() const
{
    // Null when the add-on behind the window is not a RecallSafeAddOn.
    return dynamic_cast<RecallSafeAddOn*>(addOn());
}

HResult RecallSafeIEditorExtensions::bindWindow(IMemAPI& api)
{
    postInitialize(-1);
    return CEditorWindowExtensions::bindWindow(api);
}
