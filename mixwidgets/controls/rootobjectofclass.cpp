#include "mixwidgets/controls/rootobjectofclass.h"

namespace NS_Controls {
namespace {
std::function<QWidget*(QWidget*)>& finder()
{
    static std::function<QWidget*(QWidget*)> f;
    return f;
}
} // namespace

QWidget* editorWindowOf(QWidget* w)
{
    if (!w)
        return nullptr;
    if (finder())
        return finder()(w);
    return w->window();
}

void setEditorWindowFinder(std::function<QWidget*(QWidget*)> f)
{
    finder() = std::move(f);
}

void focusEditorWindow(QWidget* w)
{
    if (QWidget* window = editorWindowOf(w))
        window->setFocus(Qt::OtherFocusReason);
}
} // namespace NS_Controls
