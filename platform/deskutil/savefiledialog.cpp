#include "platform/deskutil/savefiledialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace NS_Utilities {

QString withExtension(const QString& path, const QString& extension)
{
    if (extension.isEmpty() || path.endsWith(extension, Qt::CaseInsensitive))
        return path;
    return path + extension;
}

SaveFileDialog::SaveFileDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                               const QString& extension)
    : QFileDialog(parent, caption, start, filter)
    , m_extension(extension)
{
    // The replace question below is this dialog's own: a dialog of the
    // desktop would ask about the name typed, before the extension is added.
    setOption(DontUseNativeDialog, true);
    setOption(DontConfirmOverwrite, true);
    setAcceptMode(AcceptSave);
    setFileMode(AnyFile);
    if (extension.startsWith(QLatin1Char('.')))
        setDefaultSuffix(extension.mid(1));
    // The toolkit offers no Save for an empty name (nor for one that is only
    // the extension, a hidden name), and offers it again as the name
    // changes: for a name of blanks it is taken back after the toolkit's
    // own answer to each change.
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr; name && save)
        connect(name, &QLineEdit::textChanged, this, [this, save](const QString& typed) {
            // An empty field is the toolkit's own: with a folder picked in
            // the list, Save opens it.
            if (!typed.isEmpty() && namesNothing(typed))
                save->setEnabled(false);
        });
}

bool SaveFileDialog::namesNothing(const QString& path) const
{
    // Blanks are no name either: "  .VTE" would be a file without one.
    const QString name = QFileInfo(path).fileName().trimmed();
    return name.isEmpty() || (!m_extension.isEmpty() && name.compare(m_extension, Qt::CaseInsensitive) == 0);
}

QString SaveFileDialog::chosenPath() const
{
    if (result() != Accepted)
        return QString();
    const QStringList chosen = selectedFiles();
    return chosen.isEmpty() || chosen.first().isEmpty() ? QString() : withExtension(chosen.first(), m_extension);
}

QString SaveFileDialog::choose(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                               const QString& extension)
{
    // The parent may go while the dialog runs.
    QPointer<SaveFileDialog> dialog = new SaveFileDialog(parent, caption, start, filter, extension);
    const int result = dialog->exec();
    if (!dialog)
        return QString();
    const QString path = result == Accepted ? dialog->chosenPath() : QString();
    delete dialog;
    return path;
}

void SaveFileDialog::accept()
{
    const QStringList chosen = selectedFiles();
    // A folder is entered and a name too long for its folder refused by the
    // dialog itself, which asks nothing (the question is this one's).
    if (chosen.size() == 1 && !chosen.first().isEmpty() && !QFileInfo(chosen.first()).isDir()) {
        // Nothing but the extension (after blanks or not) would be a file
        // without a name: refused as an empty name is, the dialog stays.
        if (namesNothing(chosen.first()))
            return;
        const QFileInfo written(withExtension(chosen.first(), m_extension));
        if (written.exists()) {
            const auto answer = QMessageBox::warning(
                this, windowTitle(), tr("%1 already exists.\nDo you want to replace it?").arg(written.fileName()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return;
        }
    }
    QFileDialog::accept();
}

} // namespace NS_Utilities
