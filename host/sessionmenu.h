#pragma once
// The session entries of the File menu: New Session, Open Session..., Save
// Session and Save Session As... (".VTE", "Editor File"), carried out by the
// memory API's session document; the main window's title names the session
// and marks it while it has unsaved changes; and the question before a
// session with unsaved changes is dropped on quitting.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class IMemAPI;
class MainWindow;
class QAction;

namespace NS_Utilities {
class TDocuSaveLoad;
}

class SessionMenu : public QObject {
    Q_OBJECT
public:
    using DocumentFunction = std::function<NS_Utilities::TDocuSaveLoad*()>;
    using MemApiFunction = std::function<IMemAPI*()>;

    // The session file's document kind.
    static constexpr int kSessionKind = 0;

    // How often the title follows the document's name and unsaved mark.
    static constexpr int kRefreshMs = 100;

    // Adds the entries before the File menu's last entry (Quit) and watches
    // the window's closing; document gives the session document, null while
    // there is none (the entries are then disabled), and memApi the memory
    // API whose document it is (null or none: not told). Owned by the
    // window; delete it before the document goes.
    SessionMenu(MainWindow* window, DocumentFunction document, MemApiFunction memApi = {});
    ~SessionMenu() override;

    QAction* newAction() const { return m_new; }
    QAction* openAction() const { return m_open; }
    QAction* saveAction() const { return m_save; }
    QAction* saveAsAction() const { return m_saveAs; }

    // Brings the title and the entries up to date with the document.
    void refresh();
    // Offers to save a session with unsaved changes: true when it may be
    // dropped (saved, discarded, or nothing to save). The document asks
    // about its library files with unsaved changes first.
    bool mayDiscard();
    // Whether the program may end: the session as mayDiscard asks, then
    // every editor window with unsaved work of its own, as a new session
    // closes them (a library page whose file was let go with the session is
    // not asked again). A window that keeps its work keeps the session as
    // it was too, its unsaved changes marked.
    bool mayQuit();

    // The window title for a session name (empty: untitled).
    static QString title(const QString& documentName);

protected:
    // Closing the main window (quitting) asks first (mayQuit).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The memory API's document; null while there is none.
    NS_Utilities::TDocuSaveLoad* document() const { return m_document ? m_document() : nullptr; }
    void newSession();
    void openSession();
    void saveSession();
    void saveSessionAs();

    QPointer<MainWindow> m_window;
    DocumentFunction m_document;
    MemApiFunction m_memApi;
    QAction* m_new = nullptr;
    QAction* m_open = nullptr;
    QAction* m_save = nullptr;
    QAction* m_saveAs = nullptr;
    QAction* m_separator = nullptr;
    QTimer m_refresh;
};
