// The session document of the memory API's companion: the session file, the
// console image and the session inside the host's own document.

#include "guiserver/cappserver.h"
#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixcore/library/libids.h"
#include "mixcore/library/smtcoder.h"
#include "mixcore/link/consoleimage.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/sessionfile.h"
#include "platform/deskutil/nsutilities.h"
#include "platform/host/hostinterfaces.h"
#include "platform/host/sessionsectioncheck.h"

#include <QBuffer>
#include <QDataStream>
#include <QMdiArea>
#include <QMutexLocker>
#include <QRecursiveMutex>

#include <string>
#include <vector>

namespace {

constexpr int kSessionFile = 0;
constexpr int kConsoleImage = 1;
constexpr int kHostDocument = 2;
constexpr int kLastLibFileKind = 11; // library files are kept for kinds 0 to 11

bool isSession(int kind) { return kind == kSessionFile || kind == kHostDocument; }

// Whether the host's sections that follow the head would load: each
// service that can check its section reads it without applying it, and the
// stream is put back. A stream that cannot be put back is not looked ahead
// in; each section then still checks itself before it applies anything.
bool sectionsSound(QDataStream& stream, int flag, IPrefsQuery* prefs, IClientServices* services)
{
    QIODevice* device = stream.device();
    if (!device || device->isSequential())
        return true;
    auto* prefsCheck = prefs ? dynamic_cast<ISessionSectionCheck*>(prefs) : nullptr;
    auto* servicesCheck = services ? dynamic_cast<ISessionSectionCheck*>(services) : nullptr;
    // The host's section lies behind the preferences: it is found only by
    // reading them.
    if (prefs && !prefsCheck)
        return true;
    const qint64 start = device->pos();
    bool sound = !prefsCheck || prefsCheck->checkSessionSection(stream, flag);
    if (sound && servicesCheck)
        sound = servicesCheck->checkSessionSection(stream, flag);
    device->seek(start);
    stream.resetStatus();
    return sound;
}

} // namespace

QString CorvoIMemAPIQObject::DSL_moduleName() const
{
    return QLatin1String(SessionFile::kModuleName);
}

const char* CorvoIMemAPIQObject::DSL_hostAppName() const
{
    return SessionFile::kModuleName;
}

QWidget* CorvoIMemAPIQObject::workspaceParent() const
{
    CorvoIMemAPI* memApi = api();
    QMdiArea* workspace = memApi ? memApi->MAPI_workspace(nullptr) : nullptr;
    return workspace ? workspace->parentWidget() : nullptr;
}

// Library files with unsaved changes are asked about before the session goes.
bool CorvoIMemAPIQObject::canResetLibFile(QWidget* parent) const
{
    CorvoIMemAPI* memory = api();
    return !memory || memory->canResetLibFile(parent);
}

// The kinds whose library file is marked unsaved.
QList<int> CorvoIMemAPIQObject::markedLibFiles() const
{
    QList<int> kinds;
    if (CorvoIMemAPI* memory = api())
        for (int kind = 0; kind <= kLastLibFileKind; ++kind)
            if (memory->MAPI_libFileDirty(kind, nullptr))
                kinds << kind;
    return kinds;
}

// Agreeing to drop the library files clears their marks; when the new
// session or the load then does not go through, the pages still hold those
// files, so their marks come back (else the next new session would close
// them unasked).
void CorvoIMemAPIQObject::restoreLibFileMarks(const QList<int>& kinds) const
{
    if (CorvoIMemAPI* memory = api())
        for (int kind : kinds)
            memory->MAPI_setLibFileDirty(kind, true);
}

void CorvoIMemAPIQObject::beginReplacing()
{
    DSL_documentReplaced();
    // An undo would write a value of the memory the file replaces into the
    // file's: the history goes, as at a new session. Nor does anything the
    // link awaited for that memory land in the file's.
    if (CorvoIMemAPI* memApi = api()) {
        memApi->MAPI_flushUndoBuffers();
        memApi->endConsoleWaits(true);
    }
}

void CorvoIMemAPIQObject::postInitialSync()
{
    CMarshallDispatcher::post(new TMarshallEvent(this, &CorvoIMemAPI::doInitialSync_bridge));
}

// ---------------------------------------------------------------------------
// New, load, erase

void CorvoIMemAPIQObject::DSL_newSession()
{
    CorvoIMemAPI* memApi = api();
    if (!memApi)
        return;
    QWidget* parent = workspaceParent();
    const QList<int> marked = markedLibFiles();
    if (!canResetLibFile(parent))
        return;
    memApi->MAPI_setIgnoreIntermediateChanges(true);
    // The library files were asked about already: only the session's own
    // question is left.
    TDocuSaveLoad::DSL_discardCurrentDocument(parent, kSessionFile);
    const bool discarded = !DSL_documentDirty();
    if (discarded)
        DSL_eraseCurrentDocument(1);
    else
        restoreLibFileMarks(marked);
    memApi->MAPI_setIgnoreIntermediateChanges(false);
    if (discarded)
        postInitialSync();
}

HResult CorvoIMemAPIQObject::DSL_discardCurrentDocument(QWidget* parent, int kind)
{
    m_libFilesLetGo.clear();
    const QList<int> marked = markedLibFiles();
    if (!canResetLibFile(parent ? parent : workspaceParent()))
        return kCancelled;
    const HResult result = TDocuSaveLoad::DSL_discardCurrentDocument(parent, kind);
    if (result != kOk)
        restoreLibFileMarks(marked);
    else
        m_libFilesLetGo = marked;
    return result;
}

void CorvoIMemAPIQObject::DSL_keepCurrentDocument()
{
    // The library files are no part of what a load replaces: their marks
    // come back whenever what the session was let go for did not go
    // through.
    restoreLibFileMarks(m_libFilesLetGo);
    m_libFilesLetGo.clear();
    TDocuSaveLoad::DSL_keepCurrentDocument();
}

HResult CorvoIMemAPIQObject::DSL_load(QWidget* parent, int kind)
{
    if (!api())
        return kCancelled;
    // The library files are asked about with the session
    // (DSL_discardCurrentDocument); a load that does not go through keeps
    // them marked (DSL_keepCurrentDocument).
    return TDocuSaveLoad::DSL_load(parent, kind);
}

void CorvoIMemAPIQObject::DSL_eraseCurrentDocument(int resetHost)
{
    CAppServer::PrepareForBusyAction();
    CorvoIMemAPI* memApi = api();
    if (!memApi)
        return;
    IClientServices* services = memApi->MAPI_cs();
    if (onGuiThread() && services)
        services->CS_closeWidget(nullptr);
    {
        // A running recall ends before the API lock is taken: it needs that
        // lock to end. The recall-task lock, taken first and held, keeps a
        // new recall from starting until the memory is reset.
        QMutexLocker<QRecursiveMutex> recallLocker(memApi->recallTaskLock());
        memApi->endRecallTask(true);
        memApi->MAPI_lock(true);
        memApi->reset2defaults(true);
        TDocuSaveLoad::DSL_eraseCurrentDocument(resetHost);
        memApi->MAPI_lock(false);
    }
    if (resetHost == 1 && services)
        services->CS_resetWidgets(0);
}

// ---------------------------------------------------------------------------
// The stream hooks

HResult CorvoIMemAPIQObject::DSL_saveViaStream(QDataStream& stream, int kind)
{
    if (kind == kConsoleImage)
        return saveImage(stream);
    if (isSession(kind))
        return saveSession(stream, kind);
    return kFailure;
}

HResult CorvoIMemAPIQObject::DSL_loadViaStream(QDataStream& stream, int kind)
{
    if (kind == kConsoleImage)
        return loadImage(stream);
    if (isSession(kind))
        return loadSession(stream, kind);
    return kFailure;
}

HResult CorvoIMemAPIQObject::DSL_loadTest(QDataStream& stream, int kind)
{
    if (isSession(kind))
        return kOk;
    if (kind != kConsoleImage)
        return kFailure;
    QIODevice* device = stream.device();
    const QByteArray bytes = device ? device->readAll() : QByteArray();
    if (bytes.isEmpty())
        return kOk;
    CSmtDataDecoder decoder;
    const bool accepted = decoder.Start(0, bytes.constData(), static_cast<unsigned long>(bytes.size()), 0) != 0;
    // A file of one library is no whole console.
    if (accepted && bytes.size() > ConsoleImage::kTopKindOffset && bytes[ConsoleImage::kTopKindOffset] != 0)
        return kFailure;
    return kOk;
}

HResult CorvoIMemAPIQObject::writeImage(QByteArray* image)
{
    CorvoIMemAPI* memApi = api();
    if (!memApi)
        return kFailure;
    if (m_imageLibraries)
        return ConsoleImage::write(*m_imageLibraries, image);
    MemApiConsoleImageLibraries libraries(*memApi);
    memApi->MAPI_lock(true);
    const HResult r = ConsoleImage::write(libraries, image);
    memApi->MAPI_lock(false);
    return r;
}

HResult CorvoIMemAPIQObject::saveImage(QDataStream& stream)
{
    QByteArray image;
    const HResult r = writeImage(&image);
    if (r != kOk)
        return r;
    if (stream.writeRawData(image.constData(), int(image.size())) != int(image.size()))
        return kFailure;
    return kOk;
}

HResult CorvoIMemAPIQObject::loadImage(QDataStream& stream)
{
    CAppServer::PrepareForBusyAction();
    CorvoIMemAPI* memApi = api();
    QIODevice* device = stream.device();
    if (!memApi || !device)
        return kFailure;
    const QByteArray image = device->readAll();
    // Checked whole before anything is stored: a broken image changes nothing.
    std::string why;
    if (!image.isEmpty() && !SmtCheckImage(image.constData(), static_cast<unsigned long>(image.size()), &why)) {
        DSL_setFailureText(tr("The console data are damaged: %1").arg(QString::fromStdString(why)));
        return SessionFile::kBrokenFile;
    }
    MemApiConsoleImageLibraries memoryLibraries(*memApi);
    ConsoleImageLibraries& libraries = m_imageLibraries ? *m_imageLibraries : memoryLibraries;
    // The file replaces all of the session: whatever its records do not
    // bring (none there, or one not loaded, or nothing a record carries,
    // such as the libraries' undo) holds what a new session holds, not what
    // the session before held. The new session's image and values go in
    // first; made before anything changes.
    QByteArray newSession;
    if (libraries.newSessionImage(&newSession) != kOk) {
        DSL_setFailureText(tr("The memory of a new session could not be made."));
        return kFailure;
    }
    beginReplacing();
    ConsoleImage::load(libraries, newSession);
    libraries.takeNewSessionState();
    std::vector<ConsoleImage::RecordFailure> failures;
    const HResult r = ConsoleImage::load(libraries, image, &failures);
    libraries.endUndo();
    // The records before and after a refused one were loaded.
    if (r != kOk)
        DSL_setFailureText(ConsoleImage::notLoadedText(failures));
    postInitialSync();
    return r;
}

HResult CorvoIMemAPIQObject::saveSession(QDataStream& stream, int kind)
{
    CorvoIMemAPI* memApi = api();
    if (!memApi)
        return kFailure;
    const QByteArray version = SessionFile::createVersionInfo();
    stream.writeRawData(version.constData(), int(version.size()));

    // The image goes to the stream as it was assembled, without a copy.
    QByteArray image;
    const HResult imageResult = writeImage(&image);
    if (imageResult != kOk)
        return imageResult;
    stream << quint32(image.size());
    stream.writeRawData(image.constData(), int(image.size()));
    stream << qint32(memApi->MAPI_selectedEffectUnit(nullptr))
           << qint32(memApi->MAPI_getIndParam(libid::kBackupKeySelect, libid::kKeySelectSelCh, 0, false, nullptr))
           << qint32(memApi->MAPI_getIndParam(libid::kBackupKeySelect, libid::kKeySelectGEQ, 0, false, nullptr));

    const int flag = kind == kHostDocument ? 1 : 0;
    HResult prefsResult = kOk;
    if (IPrefsQuery* prefs = memApi->MAPI_prefs())
        prefsResult = prefs->PQ_save(stream, flag);
    HResult hostResult = kOk;
    if (IClientServices* services = memApi->MAPI_cs())
        hostResult = services->CS_saveViaStream(stream);
    // The host section is written after a failed preference section too, but
    // the save still fails: a reader stops before the host section.
    if (hostResult != kOk)
        return hostResult;
    return prefsResult;
}

HResult CorvoIMemAPIQObject::loadSession(QDataStream& stream, int kind)
{
    CorvoIMemAPI* memApi = api();
    if (!memApi)
        return kFailure;
    QString version;
    HResult r = SessionFile::readVersionRecord(stream, &version);
    if (r == SessionFile::kNotThisEditor) {
        DSL_setFailureText(tr("The file is no session of the %1.").arg(DSL_moduleName()));
        return r;
    }
    if (r != kOk) {
        DSL_setFailureText(tr("The file ends inside its version record."));
        return r;
    }
    if (!DSL_checkFileFormat(SessionFile::kVersion, QVariant(version))) {
        DSL_setFailureText(tr("The session was written by a version the editor cannot read (%1).").arg(version));
        return SessionFile::kFormatRefused;
    }
    SessionFile::SessionHead head;
    QString why;
    r = SessionFile::readHeadAfterVersion(stream, &head, &why);
    if (r != kOk) {
        DSL_setFailureText(why);
        return r;
    }
    const int flag = kind == kHostDocument ? 1 : 0;
    if (!sectionsSound(stream, flag, memApi->MAPI_prefs(), memApi->MAPI_cs())) {
        DSL_setFailureText(tr("The preferences or the windows stored in the file are damaged."));
        return SessionFile::kBrokenFile;
    }

    // The file is sound: from here on each part is applied in turn.
    beginReplacing();
    HResult imageResult;
    {
        QBuffer buffer(&head.image);
        buffer.open(QIODevice::ReadOnly);
        QDataStream imageStream(&buffer);
        prepare(imageStream);
        imageResult = DSL_loadViaStream(imageStream, kConsoleImage);
    }
    HResult result = kOk;
    if (IPrefsQuery* prefs = memApi->MAPI_prefs()) {
        result = prefs->PQ_load(stream, flag);
        if (result == kOk)
            result = memApi->MAPI_associate(memApi->MAPI_ioProxy(0), prefs, 0, memApi->MAPI_cs());
    }
    if (result == kOk) {
        if (IClientServices* services = memApi->MAPI_cs())
            result = services->CS_loadViaStream(stream);
    }
    if (result != kOk) {
        // Told after the records of the image that were not loaded.
        const QString restored = tr("The preferences or the windows of the session could not be restored.");
        DSL_setFailureText(DSL_failureText().isEmpty() ? restored : DSL_failureText() + QLatin1Char('\n') + restored);
    }

    // The key selections are applied in every case.
    memApi->MAPI_setCurrentEffectUnit(head.effectUnit, IMemAPI::ePostNone);
    memApi->MAPI_setIndParam(libid::kBackupKeySelect, libid::kKeySelectSelCh, 0, head.selectedChannel, 0x1FFF,
                             IMemAPI::ePostNone);
    memApi->MAPI_setIndParam(libid::kBackupKeySelect, libid::kKeySelectGEQ, 0, head.selectedGEQ, 0x1FFF,
                             IMemAPI::ePostNone);
    return result == kOk ? imageResult : result;
}
