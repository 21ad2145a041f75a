/*
 * Saves and loads documents of registered kinds, each an extension with its type text, indexed in
 * registration order. Saving streams the whole document into memory through DSL_saveViaStream and
 * hands it to writeFileWhole; loading settles any unsaved changes, lets DSL_loadTest vet the file,
 * rewinds, and reads it through DSL_loadViaStream. Both leave a reason in m_failureText for
 * reportFailure, which shows a box unless the result is success or an abort. adoptFile makes a
 * written or applied file the document's name, kind and working folder, and the dirty, saved and
 * changes-let-go flags record how the document on screen stands against that file.
 */
#include "platform/deskutil/tdocusaveload.h"

#include "platform/deskutil/filewrite.h"
#include "platform/deskutil/nsutilities.h"
#include "platform/deskutil/savefiledialog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringList>

#include <cmath>

namespace NS_Utilities {

TDocuSaveLoad::TDocuSaveLoad()
    : m_workingFolder(DSL_defaultWorkingDirectory())
{
}

TDocuSaveLoad::~TDocuSaveLoad() = default;

QString TDocuSaveLoad::DSL_moduleName() const
{
    return QCoreApplication::applicationName();
}

void TDocuSaveLoad::DSL_newSession() {}

HResult TDocuSaveLoad::DSL_save(QWidget* parent, int kind)
{
    if (!validKind(kind))
        return kFailure;
    // Saves in place only when this kind last loaded or saved the document under a name; after an
    // erase (kind -1) or for another kind the user picks a file.
    if (m_documentSaved && m_documentKindOfName == kind && !m_documentName.isEmpty())
        return reportFailure(parent, kind, m_documentName, true, DSL_saveFile(kind, m_documentName));
    return DSL_saveAs(parent, kind);
}

HResult TDocuSaveLoad::DSL_okToLoad(QWidget*, int kind, QIODevice& file)
{
    if (!file.isReadable())
        return kFailure;
    QDataStream stream(&file);
    prepare(stream);
    const HResult r = DSL_loadTest(stream, kind);
    // Rewinds what the test read so DSL_loadFile's stream starts at the first byte; a device that
    // cannot seek back fails the load.
    if (!file.seek(0))
        return kFailure;
    // Any result but kOk, a cancel included, becomes kFailure.
    return r == kOk ? kOk : kFailure;
}

HResult TDocuSaveLoad::DSL_load(QWidget* parent, int kind)
{
    if (!validKind(kind))
        return kFailure;
    // A dirty document is settled first: Cancel or a failed save returns here, before any file
    // dialog opens.
    HResult r = DSL_discardCurrentDocument(parent, kind);
    if (r != kOk)
        return r;
    m_loadedInPart = false;
    const QString path = DSL_chooseFile(parent, kind, false);
    // A cancelled dialog gives kCancelled, which reportFailure leaves silent through aborted().
    r = path.isEmpty() ? kCancelled : DSL_loadFile(parent, kind, path);
    // No file took the document's place: changes let go for it stay (marked
    // before the failure is shown).
    if (r != kOk && !m_loadedInPart)
        DSL_keepCurrentDocument();
    return reportFailure(parent, kind, path, false, r);
}

HResult TDocuSaveLoad::DSL_saveAs(QWidget* parent, int kind)
{
    if (!validKind(kind))
        return kFailure;
    const QString chosen = DSL_chooseFile(parent, kind, true);
    if (chosen.isEmpty())
        return kCancelled;
    // "a1" becomes "a1.VTE" for extension ".VTE", while "show.vte" stays as typed; a name already
    // ending with it is not extended twice.
    const QString path = withExtension(chosen, DSL_extension(kind));
    return reportFailure(parent, kind, path, true, DSL_saveFile(kind, path));
}

bool TDocuSaveLoad::DSL_documentDirty() const
{
    return m_documentDirty;
}

bool TDocuSaveLoad::DSL_documentSaved() const
{
    return m_documentSaved;
}

HResult TDocuSaveLoad::DSL_saveViaStream(QDataStream&, int)
{
    return kNotImplemented;
}

HResult TDocuSaveLoad::DSL_loadViaStream(QDataStream&, int)
{
    return kNotImplemented;
}

HResult TDocuSaveLoad::DSL_loadTest(QDataStream&, int)
{
    return kOk;
}

void TDocuSaveLoad::DSL_keepCurrentDocument()
{
    // Only a Discard answer sets m_changesLetGo, so only then is the document marked dirty again;
    // clearing the flag makes a second call do nothing.
    if (m_changesLetGo)
        m_documentDirty = true;
    m_changesLetGo = false;
}

void TDocuSaveLoad::DSL_eraseCurrentDocument(int)
{
    m_changesLetGo = false;
    m_documentDirty = false;
    m_documentSaved = false;
    m_documentName.clear();
    m_documentName2.clear();
    // -1 matches no kind, so the next DSL_save goes through Save As.
    m_documentKindOfName = -1;
}

void TDocuSaveLoad::DSL_updateDocumentStatus(QString& name)
{
    m_documentName = name;
    m_documentDirty = false;
    m_documentSaved = true;
}

const char* TDocuSaveLoad::DSL_hostAppName() const
{
    return "";
}

QString TDocuSaveLoad::DSL_documentKind(int kind) const
{
    return validKind(kind) ? m_kinds[kind].typeText : QString();
}

int TDocuSaveLoad::DSL_registerExtension(const QString& extension, const QString& typeText)
{
    // Nothing checks for duplicates: the same extension registered twice becomes two kinds.
    m_kinds.append({extension, typeText});
    return DSL_kindCount() - 1;
}

QString TDocuSaveLoad::DSL_extension(int kind) const
{
    return validKind(kind) ? m_kinds[kind].extension : QString();
}

HResult TDocuSaveLoad::DSL_discardCurrentDocument(QWidget* parent, int kind)
{
    // Cleared first, so a Discard answered at an earlier question is not taken for this one's.
    m_changesLetGo = false;
    if (!DSL_documentDirty())
        return kOk;
    switch (DSL_askDiscard(parent, kind)) {
    case DiscardAnswer::Save: {
        // Saved as what it was loaded or saved as, else as the asked kind.
        const int saveKind = validKind(m_documentKindOfName) ? m_documentKindOfName : kind;
        // A cancelled Save As dialog returns kCancelled here and stops the caller as Cancel would.
        const HResult r = DSL_save(parent, saveKind);
        if (r != kOk)
            return r;
        m_documentDirty = false;
        return kOk;
    }
    case DiscardAnswer::Discard:
        m_documentDirty = false;
        // Remembered so DSL_keepCurrentDocument can mark the changes dirty again when no file
        // replaces them.
        m_changesLetGo = true;
        return kOk;
    case DiscardAnswer::Cancel:
        break;
    }
    return kCancelled;
}

bool TDocuSaveLoad::DSL_checkFileFormat(const float& version, const QVariant& record) const
{
    const QStringList parts = record.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts[0] != QLatin1String("Version"))
        return false;
    bool ok = false;
    // C locale, so a dot parses the same under every user locale; empty fields were skipped, so
    // "Version;;2.3" still reads.
    const float found = QLocale::c().toFloat(parts[1], &ok);
    if (!ok || !std::isfinite(found) || found < 0)
        return false;
    // Same whole number and not newer: against 2.3, "2.0" and "2.3" pass while "2.31", "1.9" and
    // "3.0" fail; the 0.0001 allows a small float difference.
    return std::floor(found) == std::floor(version) && found <= version + 0.0001f;
}

HResult TDocuSaveLoad::DSL_loadFile(QWidget* parent, int kind, const QString& path)
{
    if (!validKind(kind))
        return kFailure;
    m_failureText.clear();
    // m_loadReplaced is read only after DSL_loadViaStream and decides whether a failed read still
    // adopts the file; left false, a failed read leaves the document's name alone.
    m_loadReplaced = false;
    m_loadedInPart = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_failureText = file.errorString() + QLatin1Char('.');
        return kFailure;
    }
    HResult r = DSL_okToLoad(parent, kind, file);
    if (r != kOk) {
        if (m_failureText.isEmpty())
            m_failureText = QObject::tr("The file is not of the kind \"%1\".").arg(DSL_documentKind(kind));
        return r;
    }
    QDataStream stream(&file);
    prepare(stream);
    r = DSL_loadViaStream(stream, kind);
    if (r == kOk && stream.status() != QDataStream::Ok)
        r = kFailure; // the file ended early or holds a bad value
    if (r != kOk && m_failureText.isEmpty())
        m_failureText = QObject::tr("The file ends early or is damaged.");
    if (r != kOk && !m_loadReplaced)
        return r; // nothing of the file was applied
    // Also after a partial read: the file then names the document although not all of it was read.
    adoptFile(kind, path);
    if (r != kOk) {
        // The document holds only part of the file: it is not the file as
        // it stands on disk.
        m_loadedInPart = true;
        DSL_setDocumentDirty(true);
    }
    return r;
}

HResult TDocuSaveLoad::DSL_saveFile(int kind, const QString& path)
{
    if (!validKind(kind) || path.isEmpty())
        return kFailure;
    m_failureText.clear();
    // The document is put together first and written whole: nothing reaches
    // the disk when it cannot be made, and the old file stays as it was when
    // the disk takes less than all of it.
    QByteArray bytes;
    {
        // The block ends the stream and buffer before the bytes are used below.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        prepare(stream);
        HResult r = DSL_saveViaStream(stream, kind);
        if (r == kOk && stream.status() != QDataStream::Ok)
            r = kFailure;
        if (r != kOk) {
            if (m_failureText.isEmpty())
                m_failureText = QObject::tr("The document's data could not be put together.");
            return r;
        }
    }
    QString why;
    // why holds the system's reason, e.g. "No space left on device", kept as "No space left on
    // device."; on failure the document's name and flags stay as they were.
    if (!writeFileWhole(path, bytes, &why)) {
        m_failureText = why + QLatin1Char('.');
        return kFailure;
    }
    adoptFile(kind, path);
    return kOk;
}

QString TDocuSaveLoad::DSL_defaultWorkingDirectory()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Some platforms name no Documents folder; the home folder stands in.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

TDocuSaveLoad::DiscardAnswer TDocuSaveLoad::DSL_askDiscard(QWidget* parent, int)
{
    const QString name = m_documentName.isEmpty() ? QObject::tr("The current document")
                                                  : QObject::tr("The document \"%1\"").arg(QFileInfo(m_documentName).fileName());
    // Save is the default; any answer but Save or Discard, closing the box included, counts as
    // Cancel.
    const auto answer = QMessageBox::question(
        parent, QString::fromUtf8(DSL_hostAppName()),
        QObject::tr("%1 has unsaved changes.\nDo you want to save them?").arg(name),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return DiscardAnswer::Save;
    if (answer == QMessageBox::Discard)
        return DiscardAnswer::Discard;
    return DiscardAnswer::Cancel;
}

QString TDocuSaveLoad::DSL_chooseFile(QWidget* parent, int kind, bool forSaving)
{
    // Kind text "Show" with ".VTE" gives the filter "Show (*.VTE)".
    const QString filter = QStringLiteral("%1 (*%2)").arg(DSL_documentKind(kind), DSL_extension(kind));
    // A folder that does not exist (yet) would be taken for a file name in
    // its parent: the dialogs open in the nearest folder that does, with no
    // name offered.
    QString start = nearestFolder(m_workingFolder);
    // Save As of the document's own kind offers its file; another kind gets only the folder, so no
    // name with another kind's extension is offered.
    if (forSaving && m_documentSaved && m_documentKindOfName == kind && !m_documentName.isEmpty())
        start = m_documentName;
    if (forSaving)
        return SaveFileDialog::choose(parent, QObject::tr("Save %1").arg(DSL_documentKind(kind)), start, filter,
                                      DSL_extension(kind));
    return QFileDialog::getOpenFileName(parent, QObject::tr("Open %1").arg(DSL_documentKind(kind)), start, filter);
}

void TDocuSaveLoad::DSL_reportFailure(QWidget* parent, int, const QString& path, bool saving, HResult)
{
    // The reason follows in words (the failure text); the code is no news
    // to the user.
    QString text = saving ? QObject::tr("The file \"%1\" could not be saved.")
                          : QObject::tr("The file \"%1\" could not be loaded.");
    // The file is the document now; the failure text tells what of it is
    // missing.
    if (!saving && m_loadedInPart)
        text = QObject::tr("The file \"%1\" was opened, but not all of it could be loaded.");
    QString message = text.arg(QDir::toNativeSeparators(path));
    if (!m_failureText.isEmpty())
        message += QLatin1Char('\n') + m_failureText;
    QMessageBox::warning(parent, QString::fromUtf8(DSL_hostAppName()), message);
}

QString TDocuSaveLoad::nearestFolder(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    // Climbs parents until one is a folder: with "/home/u/gone/deeper" missing from "gone" down,
    // the answer is "/home/u"; a path naming a file yields its folder.
    QFileInfo info(QDir::cleanPath(QDir(folder).absolutePath()));
    while (!info.isDir()) {
        const QString parent = info.absolutePath();
        // A path that is its own parent is the top: the root is answered then.
        if (parent == info.absoluteFilePath())
            return QDir::rootPath();
        info = QFileInfo(parent);
    }
    return info.absoluteFilePath();
}

void TDocuSaveLoad::prepare(QDataStream& stream)
{
    // Fixed stream version and byte order, so a file reads back the same on any platform.
    stream.setVersion(kStreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
}

void TDocuSaveLoad::adoptFile(int kind, const QString& path)
{
    const QFileInfo info(path);
    // Absolute, so a later change of the working directory does not change which file DSL_save
    // writes.
    QString name = info.absoluteFilePath();
    // A file now stands in the document's place, so changes let go earlier are not revived by
    // DSL_keepCurrentDocument.
    m_changesLetGo = false;
    DSL_updateDocumentStatus(name);
    m_documentKindOfName = kind;
    m_workingFolder = info.absolutePath();
}

HResult TDocuSaveLoad::reportFailure(QWidget* parent, int kind, const QString& path, bool saving, HResult result)
{
    // Success and user aborts show no box; the result passes through unchanged.
    if (result != kOk && !aborted(result))
        DSL_reportFailure(parent, kind, path, saving, result);
    return result;
}

} // namespace NS_Utilities
