#pragma once
// Finding the editor window of a control, to which the dial, the slider and
// the text slider give the keyboard focus after a wheel step.

#include <QWidget>

// w itself or its nearest ancestor (following parent widgets) that is a T,
// or null.
template <class T>
QWidget* rootObjectOfClass(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (dynamic_cast<T*>(p))
            return p;
    }
    return nullptr;
}

namespace NS_Controls {
// The editor window that holds w (w itself or its nearest ancestor that is
// an IEditorExtensions), or null outside an editor window.
QWidget* editorWindowOf(QWidget* w);
// Gives the editor window of w the keyboard focus, when there is one.
void focusEditorWindow(QWidget* w);
} // namespace NS_Controls
