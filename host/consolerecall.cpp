/*
 * Drives recalls from the user interface. It builds the Console menu with one total-recall action
 * per direction, asks a confirming question, starts the RecallRunner and shows a RecallDialog that
 * the runner's progress signals feed. canStart gates every start: it needs a memory API, an
 * answering online word, no running recall and no open question. updateActions copies that state
 * onto both actions whenever any part of it changes. When the runner finishes, the final text is
 * chosen, preferring the runner's last progress line. shutdown, which the destructor also calls,
 * closes the question, stops the runner and closes the dialog.
 */
#include "host/consolerecall.h"

#include "host/mainwindow.h"
#include "host/recalldialog.h"
#include "parambind/imemapi.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace {
// Both low bits of the online word must be set: a word of 1 gives 1 & 3 = 1, not 3, so recalls
// stay disabled.
constexpr unsigned int kAnswering = 3u;
} // namespace

ConsoleRecall::ConsoleRecall(MainWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
    // canStart reads isRunning, so the entries grey out while a recall runs and come back when it
    // ends.
    connect(&m_runner, &RecallRunner::runningChanged, this, &ConsoleRecall::updateActions);
    // Only non-empty texts are kept, so finished can reuse the last real line. A progress that
    // arrives while no dialog is up still updates m_lastText.
    connect(&m_runner, &RecallRunner::progressed, this, [this](int done, int total, const QString& text) {
        if (!text.isEmpty())
            m_lastText = text;
        if (m_dialog)
            m_dialog->setProgress(done, total, text);
    });
    connect(&m_runner, &RecallRunner::finished, this, &ConsoleRecall::finished);
    // Without a window no menu is built. The start methods still work, and updateActions skips the
    // null actions.
    if (!window)
        return;

    // Before Windows, after Edit.
    m_menu = new QMenu(tr("&Console"), window->menuBar());
    m_menu->setObjectName(QStringLiteral("consoleMenu"));
    // Inserting before the Windows menu's action places Console directly in front of Windows.
    window->menuBar()->insertMenu(window->windowsMenu()->menuAction(), m_menu);
    m_fromConsole = m_menu->addAction(tr("Total recall from the console..."));
    m_fromConsole->setObjectName(QStringLiteral("totalRecallFromConsole"));
    connect(m_fromConsole, &QAction::triggered, this, [this] { askForTotalRecall(false); });
    m_toConsole = m_menu->addAction(tr("Total recall to the console..."));
    m_toConsole->setObjectName(QStringLiteral("totalRecallToConsole"));
    connect(m_toConsole, &QAction::triggered, this, [this] { askForTotalRecall(true); });
    updateActions();
}

ConsoleRecall::~ConsoleRecall()
{
    // shutdown runs first so the recall thread has stopped before the members go. The QPointer
    // reads null if the menu bar already deleted the menu, and deleting null does nothing.
    shutdown();
    delete m_menu.data();
}

void ConsoleRecall::setMemApi(IMemAPI* api)
{
    // The runner is stopped before it is handed a null API.
    if (!api)
        m_runner.stop();
    m_api = api;
    m_runner.setMemApi(api);
    updateActions();
}

void ConsoleRecall::setOnlineWord(unsigned int word)
{
    m_onlineWord = word;
    updateActions();
}

bool ConsoleRecall::canStart() const
{
    return m_api && (m_onlineWord & kAnswering) == kAnswering && !m_runner.isRunning() && !m_question;
}

void ConsoleRecall::updateActions()
{
    const bool enabled = canStart();
    if (m_fromConsole)
        m_fromConsole->setEnabled(enabled);
    if (m_toConsole)
        m_toConsole->setEnabled(enabled);
}

void ConsoleRecall::askForTotalRecall(bool toConsole)
{
    // Checked again, since the method can be called directly and not only from an enabled action.
    if (!canStart())
        return;
    auto* box = new QMessageBox(QMessageBox::Question, tr("Total recall"),
                                toConsole ? tr("Send the editor's whole memory to the console?\n"
                                               "Every parameter and library entry on the console is replaced.")
                                          : tr("Receive the console's whole memory into the editor?\n"
                                               "Every parameter and library entry in the editor is replaced."),
                                QMessageBox::Ok | QMessageBox::Cancel, m_window);
    box->setObjectName(QStringLiteral("totalRecallQuestion"));
    box->setDefaultButton(QMessageBox::Cancel);
    // show() does not block and starts no event loop of its own. The box deletes itself on close,
    // and the QPointer then reads null.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    m_question = box;
    connect(box, &QMessageBox::finished, this, [this, toConsole](int answer) {
        // Cleared before startTotalRecall, whose canStart would otherwise refuse while a question
        // is up.
        m_question = nullptr;
        if (answer == QMessageBox::Ok)
            startTotalRecall(toConsole);
        updateActions();
    });
    // Disables both entries while the question is open.
    updateActions();
    box->show();
}

bool ConsoleRecall::startTotalRecall(bool toConsole)
{
    // No selection means a total recall, and it lists no entries.
    return start(toConsole, std::nullopt, {});
}

bool ConsoleRecall::startSelectiveRecall(const RecallSelection& selection, bool upload, const QStringList& entries)
{
    return start(upload, selection, entries);
}

bool ConsoleRecall::start(bool toConsole, const std::optional<RecallSelection>& selection,
                          const QStringList& entries)
{
    if (!canStart())
        return false;
    // A previous recall's text must not become this recall's final text.
    m_lastText.clear();
    // When the runner refuses, no dialog is made.
    if (!m_runner.start(toConsole, selection))
        return false;
    m_dialog = new RecallDialog(toConsole, selection.has_value(), entries, m_window);
    // Cancel reaches the runner only. The result comes back through finished.
    connect(m_dialog, &RecallDialog::cancelRequested, &m_runner, &RecallRunner::cancel);
    m_dialog->show();
    return true;
}

void ConsoleRecall::finished(const RecallRunner::Outcome& outcome)
{
    QString text;
    // A cancelled recall never counts as failed. A failure without a "Failure [" text of its own
    // gets the translated code, such as "Failure [error code:0x1f]".
    const bool failed = outcome.failure != kOk && !outcome.cancelled;
    if (outcome.cancelled)
        text = tr("Cancelled.");
    else if (failed && m_lastText.startsWith(QLatin1String("Failure [")))
        text = m_lastText; // the recall's own, with what stopped it and the time it took
    else if (failed)
        text = QStringLiteral("Failure [%1]").arg(codeText(outcome.failure));
    else
        text = m_lastText.isEmpty() ? QStringLiteral("Operation succeeded") : m_lastText;
    // With no dialog up, the chosen text is shown nowhere.
    if (!m_dialog)
        return;
    // A selective recall that went well leaves no dialog behind.
    if (outcome.selective && !failed && !outcome.cancelled) {
        m_dialog->setFinished(text, false);
        m_dialog->close();
        return;
    }
    // The failed flag lets the dialog show the text as an error.
    m_dialog->setFinished(text, failed);
}

QString ConsoleRecall::codeText(HResult code) const
{
    QString text;
    if (m_api)
        m_api->MAPI_translateErrorCode(code, &text);
    // The fallback is hexadecimal without padding: a code of 0x1f gives "error code:0x1f".
    return text.isEmpty() ? QStringLiteral("error code:0x%1").arg(quint32(code), 0, 16) : text;
}

void ConsoleRecall::shutdown()
{
    // Closing the question runs its finished handler, which clears m_question.
    if (m_question)
        m_question->close();
    // Waits until the memory API has stopped the recall.
    m_runner.stop();
    if (m_dialog) {
        // A dialog that is still up at shutdown reports "Cancelled." and is not marked failed.
        m_dialog->setFinished(tr("Cancelled."), false);
        m_dialog->close();
    }
}
