#pragma once
// The host's side of total and selective recalls: the "Console" menu with
// "Total recall" in both directions, the question before a recall replaces
// one side's memory, the progress dialog, and the recall's thread. Only one
// recall runs at a time; while it runs, the menu entries are disabled and the
// application-modal progress dialog keeps every other command out. Without
// a console that answers, the entries are disabled.

#include "host/mainwindow.h"
#include "host/recalldialog.h"
#include "host/recallrunner.h"

#include <QMenu>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>

class IMemAPI;
class QAction;

class ConsoleRecall : public QObject {
    Q_OBJECT
public:
    explicit ConsoleRecall(MainWindow* window, QObject* parent = nullptr);
    ~ConsoleRecall() override;

    void setMemApi(IMemAPI* api);
    // The memory API's online word: both bits set means the console answers.
    void setOnlineWord(unsigned int word);

    QMenu* menu() const { return m_menu; }
    QAction* fromConsoleAction() const { return m_fromConsole; }
    QAction* toConsoleAction() const { return m_toConsole; }
    // The question before a total recall, or the progress dialog; null when none is up.
    QMessageBox* question() const { return m_question; }
    RecallDialog* dialog() const { return m_dialog; }
    RecallRunner& runner() { return m_runner; }

    // Asks whether the memory of the receiving side may be replaced, and
    // runs the total recall when the user agrees. The question does not wait
    // in an event loop of its own.
    void askForTotalRecall(bool toConsole);
    // Runs a total recall at once.
    bool startTotalRecall(bool toConsole);
    // Runs a selective recall of the entries at once (the selective bulk
    // reception dialog), showing one line of entries for each entry; false
    // when it cannot start (no console, or a recall runs).
    bool startSelectiveRecall(const RecallSelection& selection, bool upload, const QStringList& entries);

    // The end of the host: a running recall is cancelled and waited for, the
    // dialogs close.
    void shutdown();

private:
    bool start(bool toConsole, const std::optional<RecallSelection>& selection, const QStringList& entries);
    void finished(const RecallRunner::Outcome& outcome);
    void updateActions();
    bool canStart() const;
    QString codeText(HResult code) const;

    QPointer<MainWindow> m_window;
    QPointer<QMenu> m_menu;
    QAction* m_fromConsole = nullptr;
    QAction* m_toConsole = nullptr;
    QPointer<QMessageBox> m_question;
    QPointer<RecallDialog> m_dialog;
    RecallRunner m_runner;
    IMemAPI* m_api = nullptr;
    unsigned int m_onlineWord = 0;
    QString m_lastText;
};
