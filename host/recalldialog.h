#pragma once
// The progress display of a total or selective recall: what moves and in
// which direction, the progress with the recall's own text, and a Cancel
// button that becomes Close once the recall is over. It is application-modal
// but never runs an event loop of its own: it is shown and then driven by
// the recall's signals, so the GUI thread goes on as usual and nothing else
// can be started while it is up.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

class RecallDialog : public QDialog {
    Q_OBJECT
public:
    // entries: what a selective recall moves, one line each (empty for a
    // total recall).
    RecallDialog(bool toConsole, bool selective, const QStringList& entries, QWidget* parent = nullptr);

    void setProgress(int done, int total, const QString& text);
    // The recall is over: the final text shows and Cancel becomes Close.
    void setFinished(const QString& text, bool failed);
    bool isFinished() const { return m_finished; }

    QLabel* summaryLabel() const { return m_summary; }
    QLabel* statusLabel() const { return m_status; }
    QListWidget* entryList() const { return m_entries; }
    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* button() const { return m_button; }

signals:
    void cancelRequested();

public slots:
    // Escape or the window's close button: cancels while the recall runs,
    // closes once it is over.
    void reject() override;

private:
    QLabel* m_summary = nullptr;
    QListWidget* m_entries = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_button = nullptr;
    bool m_finished = false;
};
