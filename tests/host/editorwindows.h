#pragma once
// Finding editor windows as the user does: the host's entry under
// Windows > All Editors, and the shown window of an editor by its name.

#include "host/hostsession.h"
#include "host/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QString>
#include <QWidget>

namespace TestEditors {

// The entry of the editor with the title (mnemonics left out); null when
// the host lists none.
inline QAction* allEditorsEntry(HostSession& session, const QString& title)
{
    for (QAction* action : session.mainWindow()->allEditorsMenu()->actions())
        if (action->text().remove(QLatin1Char('&')) == title)
            return action;
    return nullptr;
}

// The visible widget of that object name; null when none shows.
inline QWidget* shownWidget(const QString& name)
{
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

} // namespace TestEditors
