/*
 * Finds a widget's editor window as its nearest IEditorExtensions ancestor and gives that window
 * the keyboard focus.
 */
#include "mixwidgets/controls/rootobjectofclass.h"

#include "platform/host/editorplugin.h"

namespace NS_Controls {

QWidget* editorWindowOf(QWidget* w)
{
    return rootObjectOfClass<IEditorExtensions>(w);
}

void focusEditorWindow(QWidget* w)
{
    if (QWidget* window = editorWindowOf(w))
        window->setFocus(Qt::OtherFocusReason);
}

} // namespace NS_Controls
