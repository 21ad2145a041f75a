#pragma once
// One run of the host: the preference store, the main window, the client
// services, the connection to the console and the memory API, started and
// taken down in order.

#include "host/commandline.h"
#include "host/linkstate.h"
#include "testconsole/testconsolecontrol.h"

#include <QObject>
#include <QTimer>

#include <memory>

class ConsoleRecall;
class EditorMenus;
class EffectUnitMenu;
class EditorPluginHost;
class HostClientServices;
class HostMidiProxy;
class MainWindow;
class MemApiHost;
class PreferenceStore;
class TestConsole;
class TestConsoleMenu;

class HostSession : public QObject {
    Q_OBJECT
public:
    // How often the memory API's frequent tasks run.
    static constexpr int kServiceIntervalMs = 20;

    explicit HostSession(const HostOptions& options, QObject* parent = nullptr);
    ~HostSession() override;

    // Builds everything. Problems (no console port, no console model) are
    // reported on stderr, one line each, and the host runs without them.
    void start();
    // Takes everything down: the memory API is told that the host is
    // closing, the windows close, the memory API and its factory are
    // released and the library is unloaded. Safe to call twice.
    void shutdown();

    MainWindow* mainWindow() const { return m_window.get(); }
    bool hasMemApi() const;
    // The hold on the memory API; null before start and after shutdown.
    MemApiHost* memApiHost() const { return m_memApi.get(); }
    // The built-in test console once its ports have been chosen (with
    // --console test or in System Setup); null before.
    TestConsole* testConsole() const;
    // The MIDI proxy, present from start to shutdown.
    HostMidiProxy* midiProxy() const { return m_proxy.get(); }
    PreferenceStore* preferences() const { return m_prefs.get(); }
    // The editor plug-ins; null before start and after shutdown.
    EditorPluginHost* editorPlugins() const { return m_plugins.get(); }
    // The services the host gives its plug-ins (they open each other's
    // editors through them); null before start.
    HostClientServices* clientServices() const { return m_services.get(); }
    // Total and selective recalls (the Console menu); null before start and
    // after shutdown.
    ConsoleRecall* consoleRecall() const { return m_recall.get(); }

signals:
    // The built-in test console was made and has no listener yet: a test may
    // set it up before it can say anything.
    void testConsoleCreated(TestConsole* console);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the ports of the command line, or the stored ones.
    void connectConsole();
    // Opens a port pair for good: on success the ports are stored as System
    // Setup stores them.
    void useConsolePorts(const QUuid& input, const QUuid& output, const QString& inputName,
                         const QString& outputName);
    // The Test Console menu, once the test console and the plug-ins are there.
    void buildConsoleMenu();
    void refreshLinkState();
    // Loads the editor plug-ins from the plug-in folder and builds their menus.
    void loadEditorPlugins();
    void serviceTick();
    void updateLinkState(unsigned int onlineWord);
    // Enables Undo and Redo from the memory API's undo history.
    void updateEditMenu();
    void undoRedo(bool undo);

    HostOptions m_options;
    std::unique_ptr<PreferenceStore> m_prefs;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<HostClientServices> m_services;
    std::unique_ptr<HostMidiProxy> m_proxy;
    std::unique_ptr<MemApiHost> m_memApi;
    std::unique_ptr<EditorPluginHost> m_plugins;
    std::unique_ptr<EditorMenus> m_menus;
    std::unique_ptr<EffectUnitMenu> m_effectUnits;
    std::unique_ptr<TestConsoleMenu> m_consoleMenu;
    std::unique_ptr<ConsoleRecall> m_recall;
    QTimer m_serviceTimer;
    LinkState m_derivedLinkState = LinkState::Offline;
    bool m_linkStateKnown = false;
    bool m_started = false;
    bool m_shutDown = false;
};
