#pragma once
// Finding the editor window of a control, to which the controls give the
// keyboard focus after a wheel step.

#include <QWidget>

#include <functional>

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
// The editor window of a widget. Until the editor-window interface is
// registered through setEditorWindowFinder, the widget's top-level window.
QWidget* editorWindowOf(QWidget* w);
void setEditorWindowFinder(std::function<QWidget*(QWidget*)> finder);
// Gives the editor window of w the keyboard focus, when there is one.
void focusEditorWindow(QWidget* w);
} // namespace NS_Controls
