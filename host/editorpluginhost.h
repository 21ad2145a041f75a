#pragma once
// The host's hold on the editor plug-ins: loads every module of the plug-in
// folder, drives the editor plug-in protocol (factory, interface query,
// initialisation, editor descriptions), makes and binds editor windows on
// request and takes everything down again in order.

#include "host/editorinfo.h"
#include "host/selectiverecallrequest.h"
#include "platform/host/editorplugin.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class HostClientServices;
class QLibrary;

class EditorPluginHost {
public:
    // Receives one line for each plug-in that is skipped and each protocol
    // failure.
    using LogFunction = std::function<void(const QString& line)>;
    // More editors than this in one plug-in are a malformed count.
    static constexpr long kMaxEditors = 1024;

    explicit EditorPluginHost(LogFunction log = {});
    ~EditorPluginHost();
    EditorPluginHost(const EditorPluginHost&) = delete;
    EditorPluginHost& operator=(const EditorPluginHost&) = delete;

    // The plug-in folder next to the program.
    static QString defaultDirectory(const QString& applicationDirectory);

    // What GP_initialize hands every plug-in loaded from now on, and what
    // the windows are bound to. Either may be null.
    void setContext(IMemAPI* api, IClientServices* services);

    // Loads every module of the folder, in file-name order; answers how many
    // plug-ins were taken. A missing folder loads nothing.
    int loadDirectory(const QString& directory);
    // Loads one module; false (with a log line) when it is skipped.
    bool loadPlugin(const QString& path);

    // The editors of all loaded plug-ins, in load and editor order.
    const QList<EditorInfo>& editors() const { return m_editors; }
    int pluginCount() const { return int(m_plugins.size()); }
    bool hasEditor(const QUuid& editor) const;
    // Every line logged so far.
    const QStringList& messages() const { return m_messages; }

    // How the host's selective bulk reception dialog starts its recall.
    void setSelectiveRecallStarter(SelectiveRecallRequest::Starter starter)
    {
        m_selectiveRecallStarter = std::move(starter);
    }

    // Makes a new window of the editor: GP_create with the sub-identifier,
    // GP_extension, EX_postInitialize with the memory API, GP_selectSubId.
    // The window is neither placed nor shown.
    HResult createWindow(const QUuid& editor, int subId, QWidget** window);
    // EX_execute of a window made here: a modal dialog runs; a modeless
    // window answers 0x80000001 and is then shown by the host.
    HResult executeWindow(QWidget* window);
    // The IEditorExtensions part of a window this host opened, or null.
    IEditorExtensions* extensionsOf(QWidget* window) const;
    // GP_selectSubId of the plug-in that made the window; 0x80000008 for a
    // window not made here.
    HResult selectSubId(QWidget* window, int subId);
    // Makes the client services open and run editors through this host.
    void attach(HostClientServices& services);
    // Opens an editor through the client services, as a menu does.
    HResult openEditor(const QUuid& editor, int subId, QWidget** window = nullptr);

    // Deletes the windows still open, then GP_terminate, the final Release
    // and the unloading of each plug-in. Safe to call twice.
    void shutdown();

private:
    struct Plugin;
    struct Window {
        QPointer<QWidget> window;
        Plugin* plugin = nullptr;
    };

    void log(const QString& line);
    // Runs the marshalled calls still queued for the GUI thread.
    void deliverMarshalledCalls();
    Plugin* pluginFor(const QUuid& editor) const;
    void registerWindowControl(const Plugin& plugin, const QList<EditorInfo>& editors);

    LogFunction m_log;
    IMemAPI* m_api = nullptr;
    IClientServices* m_services = nullptr;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
    QList<EditorInfo> m_editors;
    QList<Window> m_windows;
    QStringList m_messages;
    QList<QByteArray> m_registeredCodes;
    SelectiveRecallRequest::Starter m_selectiveRecallStarter;
};
