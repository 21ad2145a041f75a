/*
 * Gives the about dialog the editor-window calls: fixing its size after setup, running it modally,
 * and answering no module.
 */
#include "plugins/aboutbox/aboutieditorextensions.h"

#include <QLayout>

AboutIEditorExtensions::AboutIEditorExtensions(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : About(parent, name, modal, fl)
    , CEditorWindowExtensions(this, nullptr)
{
}

AboutIEditorExtensions::~AboutIEditorExtensions() = default;

HResult AboutIEditorExtensions::EX_postInitialize(IMemAPI*)
{
    // The current size becomes both minimum and maximum, and a layout, if there is one, is held to
    // that fixed size too.
    setFixedSize(size());
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    return kOk;
}

HResult AboutIEditorExtensions::EX_execute()
{
    // With delete-on-close the dialog may be gone when exec returns.
    exec();
    return kOk;
}

HResult AboutIEditorExtensions::EX_module(IGenericEditorPluginInterface** out)
{
    // The out pointer is cleared before the failure, so callers don't read a stale interface.
    if (out)
        *out = nullptr;
    return kFailure;
}

void AboutIEditorExtensions::performSyncAgain()
{
}
