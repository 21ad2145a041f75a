#pragma once
// The host around an editor plug-in in its tests: a main window whose client
// services open the editors of the modules its loader loaded, the host
// program running offline, and the windows and menu entries of a running
// host.

#include "host/clientservices.h"
#include "host/commandline.h"
#include "host/editorpluginhost.h"
#include "host/hostsession.h"
#include "host/mainwindow.h"
#include "mixwidgets/tabs/cdkxtabwidget.h"
#include "parambind/imemapi.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace PluginTest {

// What the loader reports is kept in logged. Call plugins.shutdown() before
// the memory API goes.
struct PluginHost {
    MainWindow main;
    HostClientServices services {&main};
    QStringList logged;
    EditorPluginHost plugins {[this](const QString& line) { logged.append(line); }};

    bool load(IMemAPI& api, const QString& module)
    {
        plugins.setContext(&api, &services);
        plugins.attach(services);
        return plugins.loadPlugin(module);
    }
};

// The host program, started offline with a preference folder of its own;
// the test program's preference folder is back when it goes.
class OfflineHost {
public:
    OfflineHost()
        : m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        m_session = std::make_unique<HostSession>(HostOptions {});
        m_session->start();
    }
    ~OfflineHost()
    {
        m_session.reset();
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    OfflineHost(const OfflineHost&) = delete;
    OfflineHost& operator=(const OfflineHost&) = delete;

    HostSession& session() { return *m_session; }

private:
    QTemporaryDir m_config;
    QByteArray m_oldConfig;
    std::unique_ptr<HostSession> m_session;
};

// The visible widget of that object name, or null.
inline QWidget* visibleWidget(const QString& name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// The entry of that title under Windows > All Editors, or null; titles gets
// every title listed there.
inline QAction* allEditorsEntry(MainWindow& main, const QString& title, QStringList* titles = nullptr)
{
    QAction* entry = nullptr;
    for (QAction* a : main.allEditorsMenu()->actions()) {
        const QString text = a->text().remove(QLatin1Char('&'));
        if (titles)
            titles->append(text);
        if (text == title)
            entry = a;
    }
    return entry;
}

// The tab the shown Library window (the library manager) shows; -1 while it
// shows none, or when no Library window shows.
inline int libraryWindowTab()
{
    QWidget* manager = visibleWidget(QStringLiteral("Library Window"));
    auto* tabs = manager ? manager->findChild<CDKXTabWidget*>(QStringLiteral("libTab")) : nullptr;
    return tabs ? tabs->tabId() : -1;
}

// The entry at the end of a menu path under the menu (titles without their
// "&"), or null.
inline QAction* menuEntry(QMenu* menu, const QStringList& path)
{
    if (!menu || path.isEmpty())
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().remove(QLatin1Char('&')) != path.first())
            continue;
        if (path.size() == 1)
            return action;
        return menuEntry(action->menu(), path.mid(1));
    }
    return nullptr;
}

} // namespace PluginTest
