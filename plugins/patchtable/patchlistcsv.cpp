// The patch list's export and import of the nine name and patch CSV files.

#include "plugins/patchtable/patchlist.h"

#include "parambind/imemapi.h"
#include "parambind/imemapixtnd.h"
#include "parambind/namecsvfile.h"
#include "platform/deskutil/tdocusaveload.h"
#include "plugins/patchtable/export_confirm.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include <array>

namespace {

// The files, in the order they are written and read: the file name and the
// memory API's CSV kind. A file is read whole, not cut to the size of the
// text the editor writes of its kind: names longer than four characters and
// longer source fields make a valid file longer than that.
struct CSVFileType {
    // File name relative to the chosen folder.
    const char* file;
    // The kind passed to NameCSVFile. The kinds do not follow the array order: DCAName.csv, kind
    // 3, comes last.
    unsigned short kind;
};
// An entry's index is the type used by filePath, saveConfirmation and writeCSVFile. The questions,
// the export and the import all go through the files in this order.
constexpr std::array<CSVFileType, 9> kCSVFiles {{
    {"InName.csv", 0},
    {"StName.csv", 1},
    {"FxName.csv", 2},
    {"InPatch.csv", 4},
    {"OutPatch.csv", 5},
    {"MixName.csv", 18},
    {"MtxName.csv", 19},
    {"StMName.csv", 20},
    {"DCAName.csv", 3},
}};

// Passed through tr where it is used, so the title is translated when shown.
const char* const kMessageTitle = "Patch List";

// Every caller here loops over types 0-8, so no range check is made.
QString filePath(const QString& folder, int type)
{
    return folder + QLatin1Char('/') + QLatin1String(kCSVFiles[std::size_t(type)].file);
}

// Guards the virtual entry points, which can be called with any type.
bool validType(int type)
{
    return type >= 0 && type < int(kCSVFiles.size());
}

// A null API gives null, so callers need only one test.
IMemAPIxtnd* extendedInterface(IMemAPI* api)
{
    return api ? api->MAPI_xtndInterface(nullptr) : nullptr;
}

} // namespace

// The start folder is the last folder chosen in the same direction, else the one from the other
// direction, if it is absolute and exists. Otherwise it is the default working directory, or home
// when that is missing. Example: a first import after an export to a folder that still exists
// starts in that folder.
QString PatchList::chooseFolder(bool import)
{
    const QString candidates[2] = {import ? m_lastImportFolder : m_lastExportFolder,
                                   import ? m_lastExportFolder : m_lastImportFolder};
    QString start = NS_Utilities::TDocuSaveLoad::DSL_defaultWorkingDirectory();
    if (!QFileInfo::exists(start))
        start = QDir::homePath();
    for (const QString& folder : candidates) {
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo::exists(folder)) {
            start = folder;
            break;
        }
    }
    QFileDialog chooser(this,
                        import ? tr("Choose a folder where CSV files are located.")
                               : tr("Choose a folder where CSV files are saved."),
                        start);
    chooser.setObjectName(import ? QStringLiteral("Import CSV Files") : QStringLiteral("Export CSV Files"));
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly, true);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // The modal loop of exec can delete this form; the guard turns that into a cancelled choice.
    const QPointer<PatchList> self(this);
    if (chooser.exec() != QDialog::Accepted || !self)
        return QString();
    const QStringList chosen = chooser.selectedFiles();
    // A null string means no folder; the callers test isNull, not isEmpty.
    return chosen.isEmpty() ? QString() : chosen.first();
}

void PatchList::importEvent()
{
    const QString folder = chooseFolder(true);
    if (folder.isNull())
        return;
    // Remembered only after a folder was chosen, so a cancel keeps the old start folder.
    m_lastImportFolder = folder;
    loadCSVFile(folder);
}

void PatchList::exportEvent()
{
    const QString folder = chooseFolder(false);
    if (folder.isNull())
        return;
    m_lastExportFolder = folder;
    saveCSVFile(folder);
}

// Each present file is loaded on its own, so one bad file does not stop the rest. The failures and
// their reasons are shown together in a single warning.
void PatchList::loadCSVFile(const QString& folder)
{
    IMemAPIxtnd* api = extendedInterface(memapi());
    if (!api)
        return;
    QStringList rejected;
    QStringList reasons;
    for (int type = 0; type < int(kCSVFiles.size()); ++type) {
        const QString path = filePath(folder, type);
        // A file that is not there is no fault: the set may be partial.
        if (!QFileInfo::exists(path))
            continue;
        QString error;
        const CSVFileType& file = kCSVFiles[std::size_t(type)];
        if (!NameCSVFile::load(*api, file.kind, path, &error)) {
            rejected << QString::fromLatin1(file.file);
            reasons << error;
        }
    }
    if (rejected.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, tr(kMessageTitle),
                    tr("These files were not imported: %1.").arg(rejected.join(QStringLiteral(", "))),
                    QMessageBox::Ok, this);
    box.setInformativeText(reasons.join(QLatin1Char('\n')));
    box.exec();
}

// Answers work as follows: Cancel stops asking and writing but still reports the files already
// tried; No skips this file; Yes to All writes it and every later file without asking; any other
// answer writes it. Example: No, then Yes to All, leaves the first existing file alone and
// overwrites every later one.
void PatchList::saveCSVFile(const QString& folder)
{
    if (!memapi())
        return;
    m_notSaved.clear();
    m_notSavedWhy.clear();
    bool overwriteAll = false;
    for (int type = 0; type < int(kCSVFiles.size()); ++type) {
        QFile file(filePath(folder, type));
        if (file.exists() && !overwriteAll) {
            const QPointer<PatchList> self(this);
            const int answer = saveConfirmation(folder, type);
            // The form is gone, so return at once without the report.
            if (!self)
                return;
            if (answer == export_confirm::Cancel)
                break;
            if (answer == export_confirm::No)
                continue;
            if (answer == export_confirm::YesToAll)
                overwriteAll = true;
        }
        writeCSVFile(type, file);
    }
    reportNotSaved();
}

// The lists are copied and cleared before the box is shown, so the next export starts with empty
// lists.
void PatchList::reportNotSaved()
{
    const QStringList files = m_notSaved;
    const QStringList reasons = m_notSavedWhy;
    m_notSaved.clear();
    m_notSavedWhy.clear();
    if (files.isEmpty())
        return;
    // One file: its full path, and why without the name said above. More
    // (a full disk fails them all): their names, and each one's reason.
    QString text;
    QString details;
    if (files.size() == 1) {
        text = tr("Document \"%1\" not saved.").arg(files.first());
        // Example: the reason "X not saved: disk full" gives "disk full"; a reason without that
        // marker is shown whole.
        details = reasons.first().section(QStringLiteral("not saved: "), 1);
        if (details.isEmpty())
            details = reasons.first();
    } else {
        QStringList names;
        for (const QString& path : files)
            names << QFileInfo(path).fileName();
        text = tr("These files were not saved: %1.").arg(names.join(QStringLiteral(", ")));
        details = reasons.join(QLatin1Char('\n'));
    }
    QMessageBox box(QMessageBox::Critical, tr(kMessageTitle), text, QMessageBox::Ok, this);
    box.setInformativeText(details);
    box.exec();
}

// The dialog has no parent and is not deleted on close, so it outlives exec. If it is destroyed
// while open, the guard turns that into Cancel; otherwise it is deleted later, after the answer is
// read.
int PatchList::saveConfirmation(QString folder, int type)
{
    if (!validType(type))
        return export_confirm::Cancel;
    QPointer<export_confirm> dialog = new export_confirm(nullptr, nullptr, false, {});
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    // Not a translated text: the names in it are the user's.
    dialog->setQuestion(QStringLiteral("The file %1/%3 already exists.\nDo you want to overwrite it?")
                            .arg(folder, QLatin1String(kCSVFiles[std::size_t(type)].file)));
    const int answer = dialog->exec();
    if (!dialog)
        return export_confirm::Cancel;
    dialog->deleteLater();
    return answer;
}

// The file is never opened here; only its name is passed to NameCSVFile. A failure joins
// m_notSaved, which saveCSVFile reports once at the end. An early -1 for a missing API, a bad type
// or an empty name is not recorded.
int PatchList::writeCSVFile(int type, QFile& file)
{
    IMemAPIxtnd* api = extendedInterface(memapi());
    if (!api || !validType(type) || file.fileName().isEmpty())
        return -1;
    QString error;
    if (NameCSVFile::save(*api, kCSVFiles[std::size_t(type)].kind, file.fileName(), &error))
        return 0;
    m_notSaved << file.fileName();
    m_notSavedWhy << error;
    return -1;
}
