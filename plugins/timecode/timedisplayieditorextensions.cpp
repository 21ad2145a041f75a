/*
 * Pairs the counter display with the editor-window protocol. memapi() returns whatever memory API
 * that protocol base has bound.
 */
#include "plugins/timecode/timedisplayieditorextensions.h"

// TimeDisplay comes first in the base list and so is constructed first, which means the this
// pointer handed to CEditorWindowExtensions already refers to a built widget.
TimeDisplayIEditorExtensions::TimeDisplayIEditorExtensions(IGenericEditorPluginInterface* plugin, QWidget* parent,
                                                           const char* name, Qt::WindowFlags fl)
    : TimeDisplay(parent, name, fl)
    , CEditorWindowExtensions(this, plugin)
{
}

TimeDisplayIEditorExtensions::~TimeDisplayIEditorExtensions() = default;

IMemAPI* TimeDisplayIEditorExtensions::memapi() const
{
    return boundMemApi();
}
