/*
 * Inserts the four session actions into the main window's File menu and polls the session document
 * every kRefreshMs to keep the actions and the window title in step with it. Each action fetches
 * the document again through the document function, forwards to it, then calls refresh. Closing
 * the window passes through the event filter, which lets it close only when mayQuit agrees, first
 * about the session and then about every editor window in the workspace.
 */
#include "host/sessionmenu.h"

#include "host/closequery.h"
#include "host/mainwindow.h"

#include "parambind/imemapi.h"
#include "platform/deskutil/tdocusaveload.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>

SessionMenu::SessionMenu(MainWindow* window, DocumentFunction document, MemApiFunction memApi)
    : QObject(window)
    , m_window(window)
    , m_document(std::move(document))
    , m_memApi(std::move(memApi))
{
    QMenu* file = window->fileMenu();
    const QList<QAction*> existing = file->actions();
    // Every entry goes before what is now the last action; with an empty menu, before is null and
    // the entries are appended.
    QAction* before = existing.isEmpty() ? nullptr : existing.last();

    const auto make = [&](const QString& text, const char* name, QKeySequence::StandardKey key,
                          void (SessionMenu::*slot)()) {
        auto* action = new QAction(text, file);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        // Inserting each action before the same fixed action keeps the four in the order they are
        // made.
        file->insertAction(before, action);
        return action;
    };
    m_new = make(tr("&New Session"), "newSessionAction", QKeySequence::New, &SessionMenu::newSession);
    m_open = make(tr("&Open Session..."), "openSessionAction", QKeySequence::Open, &SessionMenu::openSession);
    m_save = make(tr("&Save Session"), "saveSessionAction", QKeySequence::Save, &SessionMenu::saveSession);
    m_saveAs = make(tr("Save Session &As..."), "saveSessionAsAction", QKeySequence::SaveAs, &SessionMenu::saveSessionAs);
    m_separator = file->insertSeparator(before);
    window->installEventFilter(this);
    connect(&m_refresh, &QTimer::timeout, this, &SessionMenu::refresh);
    m_refresh.start(kRefreshMs);
    // Called once straight away so the title and enabled state are right before the first timer
    // tick.
    refresh();
}

bool SessionMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close && !mayQuit()) {
        event->ignore();
        // Returning true after ignore keeps the close from reaching the window, so it stays open.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

SessionMenu::~SessionMenu()
{
    // The actions belong to the File menu, which may outlive this.
    for (QAction* action : {m_new, m_open, m_save, m_saveAs, m_separator})
        delete action;
}

QString SessionMenu::title(const QString& documentName)
{
    const QString name = documentName.isEmpty() ? tr("Untitled") : QFileInfo(documentName).completeBaseName();
    // For example, "/x/Live Mix.vte" becomes "Live Mix" followed by the [*] placeholder, which Qt
    // shows only while the window is marked modified.
    return QStringLiteral("%1[*] - RX8CV2 Editor").arg(name);
}

void SessionMenu::refresh()
{
    if (!m_window)
        return;
    NS_Utilities::TDocuSaveLoad* document = this->document();
    for (QAction* action : {m_new, m_open, m_save, m_saveAs})
        action->setEnabled(document != nullptr);
    if (!document) {
        m_window->setWindowTitle(QStringLiteral("RX8CV2 Editor"));
        m_window->setWindowModified(false);
        return;
    }
    // A document that was never saved is titled Untitled, even if it already has a name.
    const QString wanted = title(document->DSL_documentSaved() ? document->DSL_documentName() : QString());
    // Comparing first keeps the 100 ms poll from setting an unchanged title on every tick.
    if (m_window->windowTitle() != wanted)
        m_window->setWindowTitle(wanted);
    m_window->setWindowModified(document->DSL_documentDirty());
}

bool SessionMenu::mayDiscard()
{
    NS_Utilities::TDocuSaveLoad* document = this->document();
    if (!document)
        return true;
    // Only kOk lets the session go. Refresh follows because answering may have saved the document
    // and changed its name and mark.
    const bool may = document->DSL_discardCurrentDocument(m_window, kSessionKind) == kOk;
    refresh();
    return may;
}

bool SessionMenu::mayQuit()
{
    if (!mayDiscard())
        return false;
    // The library files were asked about with the session: their pages ask
    // nothing more, as when a new session closes them.
    IMemAPI* memApi = m_memApi ? m_memApi() : nullptr;
    // This is set only around the close query and cleared right after it, whatever the answer.
    if (memApi)
        memApi->MAPI_setIgnoreIntermediateChanges(true);
    // Without a window there is no workspace to ask, so the program may end.
    const bool ready = !m_window || NS_CloseQuery::allReadyForClose(m_window->workspace());
    if (memApi)
        memApi->MAPI_setIgnoreIntermediateChanges(false);
    // A window kept its work and the program with it: the session stays as
    // it was, and the next way out asks about it again.
    if (!ready) {
        if (NS_Utilities::TDocuSaveLoad* document = this->document())
            document->DSL_keepCurrentDocument();
        refresh();
    }
    return ready;
}

void SessionMenu::newSession()
{
    if (NS_Utilities::TDocuSaveLoad* document = this->document())
        document->DSL_newSession();
    refresh();
}

void SessionMenu::openSession()
{
    if (NS_Utilities::TDocuSaveLoad* document = this->document())
        document->DSL_load(m_window, kSessionKind);
    refresh();
}

void SessionMenu::saveSession()
{
    if (NS_Utilities::TDocuSaveLoad* document = this->document())
        document->DSL_save(m_window, kSessionKind);
    refresh();
}

void SessionMenu::saveSessionAs()
{
    if (NS_Utilities::TDocuSaveLoad* document = this->document())
        document->DSL_saveAs(m_window, kSessionKind);
    refresh();
}
