#pragma once
// The host's client services: windows, the link state and status display,
// the host's section of session files, recall contexts and components.

#include "platform/host/hostinterfaces.h"
#include "platform/host/sessionsectioncheck.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QUuid>
#include <QVariant>
#include <QWidget>

#include <functional>

class IEditorExtensions;
class MainWindow;
class QMdiSubWindow;
class SyncContext;

class HostClientServices : public IClientServices, public ISessionSectionCheck {
public:
    // Makes the window of an editor; filled in by the plug-in loading.
    using EditorOpener = std::function<HResult(const QUuid& editor, int subId, QWidget** window)>;
    // Runs a newly made window that the host is to show (EX_execute): a modal
    // dialog runs and answers its result, a modeless window answers
    // 0x80000001 and is then shown in the workspace.
    using EditorExecutor = std::function<HResult(QWidget* window)>;
    // The IEditorExtensions part of an editor window, or null.
    using EditorExtensionsFinder = std::function<IEditorExtensions*(QWidget* window)>;
    // Readies the MIDI proxy before stored ports are handed to it.
    using PortPreparer = std::function<HResult()>;
    // Turns an open editor window to a sub-identifier (GP_selectSubId of the
    // plug-in that made it).
    using PageSelector = std::function<HResult(QWidget* window, int subId)>;

    // Properties that mark a window with its editor and sub-identifier.
    static constexpr const char* kEditorProperty = "rx8cEditorId";
    static constexpr const char* kSubIdProperty = "rx8cSubId";
    // A sub-identifier above this marks a window that shows itself.
    static constexpr int kSelfShowingSubId = 16383;

    explicit HostClientServices(MainWindow* window);
    ~HostClientServices() override;
    HostClientServices(const HostClientServices&) = delete;
    HostClientServices& operator=(const HostClientServices&) = delete;

    void setEditorOpener(EditorOpener opener) { m_opener = std::move(opener); }
    void setEditorExecutor(EditorExecutor executor) { m_executor = std::move(executor); }
    void setEditorExtensionsFinder(EditorExtensionsFinder finder) { m_extensions = std::move(finder); }
    void setPortPreparer(PortPreparer preparer) { m_preparePorts = std::move(preparer); }
    void setPageSelector(PageSelector selector) { m_selectPage = std::move(selector); }

    // IClientServices. Window operations answer 0x80000008 off the GUI thread;
    // the link state and status may be set from any thread.
    HResult CS_mainWindow(QWidget** holder) override;
    HResult CS_activeWidget(QWidget** window) override;
    // The port preparer's answer; 0x80000008 without one (no MIDI proxy).
    HResult CS_preparePorts() override;
    HResult CS_showHelp(const QString& key) override;
    // The open window of the editor and sub-identifier; the Library window
    // for any of its sub-identifiers (host/librarywindow.h).
    HResult CS_findWidget(const QUuid* editor, int subId, QWidget** window) override;
    // Raises (flag 1) or hands back an open window, or makes, binds and
    // places a new one (shown with flag 1). The Library window and the pages
    // it asks for follow their own rules (host/librarywindow.h).
    HResult CS_startWidget(const QUuid* editor, int subId, QWidget** window, int reserved, int flag) override;
    HResult CS_closeWidget(QWidget* window) override;
    HResult CS_resetWidgets(int reserved) override;
    HResult CS_showLinkState(int state) override;
    HResult CS_showStatus(const QString& text) override;
    // The editor windows in the workspace: editor, sub-identifier, place and
    // the window's own state (ppd_save); loading reopens them and hands each
    // its state back (ppd_load) once it is bound.
    HResult CS_saveViaStream(QDataStream& stream) override;
    HResult CS_loadViaStream(QDataStream& stream) override;
    IUnknown* CS_syncContext() override;
    IUnknown* CS_queryComponent(const QUuid& id) override;
    bool checkSessionSection(QDataStream& stream, int flag) override;

private:
    struct WindowRecord {
        QUuid editor;
        int subId = 0;
        QRect geometry;
        QVariant state;
    };
    // Reads the windows' section; false for a bad or truncated one.
    static bool readSection(QDataStream& stream, QList<WindowRecord>* records);
    bool onGuiThread() const;
    // The editor window, or the workspace frame around it.
    static QWidget* frameOf(QWidget* window);
    // Marks the window with its editor and sub-identifier; an editor window
    // goes into the workspace, where it lies whole when the workspace can
    // hold it.
    void place(QWidget* window, const QUuid& editor, int subId, bool show);
    // Moves a frame that reaches out of the workspace back into it.
    static void keepInside(QMdiSubWindow* frame);
    // Shows the window's frame and makes it the active one.
    void raise(QWidget* window);
    // The window's own state (ppd_save), or an invalid variant.
    QVariant stateOf(QWidget* window) const;

    QPointer<MainWindow> m_window;
    EditorOpener m_opener;
    EditorExecutor m_executor;
    EditorExtensionsFinder m_extensions;
    PortPreparer m_preparePorts;
    PageSelector m_selectPage;
    QList<QPointer<QWidget>> m_windows;
    SyncContext* m_syncContext = nullptr;
};
