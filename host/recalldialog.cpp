/*
 * Builds the dialog's widgets once, then lets setProgress and setFinished drive them. reject()
 * turns Escape, the close button and Cancel into a cancel request while the recall runs, and into
 * an ordinary close only after setFinished.
 */
#include "host/recalldialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

RecallDialog::RecallDialog(bool toConsole, bool selective, const QStringList& entries, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("recallDialog"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    if (selective)
        setWindowTitle(toConsole ? tr("Selective Bulk Transmission") : tr("Selective Bulk Reception"));
    else
        setWindowTitle(toConsole ? tr("Total recall to the console") : tr("Total recall from the console"));

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("recallSummary"));
    m_summary->setWordWrap(true);
    if (selective)
        m_summary->setText(toConsole ? tr("Sending %n entries to the console:", nullptr, int(entries.size()))
                                     : tr("Receiving %n entries from the console:", nullptr, int(entries.size())));
    else
        m_summary->setText(toConsole ? tr("Sending the editor's whole memory to the console.")
                                     : tr("Receiving the console's whole memory into the editor."));

    m_entries = new QListWidget(this);
    m_entries->setObjectName(QStringLiteral("recallEntries"));
    m_entries->addItems(entries);
    m_entries->setSelectionMode(QAbstractItemView::NoSelection);
    m_entries->setFocusPolicy(Qt::NoFocus);
    // A total recall has no entries, so the list is hidden rather than shown empty.
    m_entries->setVisible(selective);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("recallProgress"));
    m_bar->setRange(0, 0); // busy until the first report
    m_bar->setMinimumWidth(360);

    m_status = new QLabel(tr("Starting..."), this);
    m_status->setObjectName(QStringLiteral("recallStatus"));
    m_status->setWordWrap(true);
    m_status->setMinimumHeight(m_status->fontMetrics().lineSpacing() * 2);

    auto* buttons = new QDialogButtonBox(this);
    m_button = buttons->addButton(QDialogButtonBox::Cancel);
    m_button->setObjectName(QStringLiteral("recallButton"));
    connect(m_button, &QPushButton::clicked, this, &RecallDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_entries);
    layout->addWidget(m_bar);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
}

void RecallDialog::setProgress(int done, int total, const QString& text)
{
    // Reports still queued after the end would overwrite the final text, so they are dropped.
    if (m_finished)
        return;
    // A report without a total leaves the bar as it is, which stays busy until a real total
    // arrives; done is clamped, so 120 of 100 shows a full bar.
    if (total > 0) {
        m_bar->setRange(0, total);
        m_bar->setValue(qBound(0, done, total));
    }
    if (!text.isEmpty())
        m_status->setText(text);
}

void RecallDialog::setFinished(const QString& text, bool failed)
{
    m_finished = true;
    // A recall that ended before any report leaves the bar busy at 0..0; giving it 0..1 stops the
    // animation and lets success fill it.
    if (m_bar->maximum() == 0)
        m_bar->setRange(0, 1);
    if (!failed)
        m_bar->setValue(m_bar->maximum());
    m_status->setText(text);
    m_button->setText(tr("Close"));
    m_button->setEnabled(true);
}

void RecallDialog::reject()
{
    if (m_finished) {
        QDialog::reject();
        return;
    }
    // Stays up until the recall has stopped.
    m_button->setEnabled(false);
    m_status->setText(tr("Cancelling..."));
    emit cancelRequested();
}
