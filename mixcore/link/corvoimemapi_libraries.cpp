// Library access through the memory API: descriptions of the libraries and
// collections, the cached entry objects of library entries (console side and
// file side), raw reads and writes of library data, the library-file marks
// and names, and the user read-only maxima the console imposes.

#include "mixcore/link/corvoimemapi.h"

#include "mixcore/libaccess/ccorvolibinfo.h"
#include "mixcore/libaccess/clibaccessfile.h"
#include "mixcore/libaccess/clibaccessmapi.h"
#include "mixcore/library/libraryentrydata.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/plugin.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/memory/collectionbase.h"
#include "parambind/memapitask.h"
#include "platform/deskutil/nsutilities.h"

#include <QMdiArea>
#include <QMessageBox>
#include <QStringList>

namespace {

using namespace LibraryEntryData;

constexpr std::int32_t kNoLibrary = -108;

// Record kinds of the slot-card rows; each slot's entries start at slot * 512.
constexpr unsigned char kPluginRecordKinds[] = {0xF1, 0xF2, 0xF3, 0xF4};

// The display names of the library files, in the order the question lists them.
struct LibFileName {
    int kind;
    const char* name;
};
constexpr LibFileName kLibFileNames[] = {
    {0, "Scene"},      {3, "Input Channel"}, {4, "Output Channel"}, {7, "Gate"},    {8, "Comp"},  {5, "Input EQ"},
    {6, "Output EQ"},  {1, "Input Patch"},   {2, "Output Patch"},   {10, "Effect"}, {9, "GEQ"},   {11, "HA"},
};

// Sets a library file's mark or name; the kinds past the last library file
// have none.
template <typename T>
HResult setPerLibraryFile(QMap<int, T>& values, int kind, const T& value)
{
    if (kind > 11)
        return kFailure;
    values.insert(kind, value);
    return kOk;
}

bool isLibraryKind(int kind)
{
    return kind >= 0 && kind < kLibraryKinds;
}

// The cache key of an entry object.
unsigned int entryKey(int kind, int index, bool fileSide)
{
    return static_cast<unsigned int>(kind) * 65536u + static_cast<unsigned int>(index) * 4u + (fileSide ? 1u : 0u);
}

} // namespace

// ---------------------------------------------------------------------------
// Descriptions and entry objects

HResult CorvoIMemAPI::describeLibrary(const CMixerMemory* memory, int kind, unsigned char recordKind, TLibData* info)
{
    if (info)
        *info = TLibData();
    if (kind == kPluginKind) {
        if (info) {
            info->readOnlyMax = 1;
            info->dataSize = CPlugin::kBlockSize;
            unsigned slot = 0;
            for (unsigned s = 0; s < std::size(kPluginRecordKinds); ++s)
                if (kPluginRecordKinds[s] == recordKind)
                    slot = s;
            info->lowest = static_cast<unsigned short>(slot * kPluginIndexStride);
            info->highest = static_cast<unsigned short>(slot * kPluginIndexStride + CPlugin::kScenes - 1);
        }
        return kOk;
    }
    if (!memory)
        return kFailure;
    if (kind < 0) {
        const CCollectionBase* collection = collectionOf(*memory, kind);
        if (!collection)
            return kFailure;
        if (info) {
            info->highest = static_cast<unsigned short>(collection->GetNumBanks());
            info->dataSize = collection->GetDataSize();
        }
        return kOk;
    }
    CLibraryBase* library = libraryOf(*memory, kind);
    if (!library)
        return kFailure;
    if (info) {
        info->lowest = static_cast<unsigned short>(library->GetLibNumMin());
        info->highest = static_cast<unsigned short>(library->GetLibNumMax());
        info->readOnlyMax = static_cast<unsigned short>(library->GetReadOnlyMax());
        info->dataSize = library->GetDataSize();
        info->userReadOnlyMax = library->GetUserReadOnlyMax();
    }
    return kOk;
}

HResult CorvoIMemAPI::MAPI_getLibInfo(int kind, short index, QObject** entry, TLibData* info, bool fileSide,
                                      unsigned char recordKind) const
{
    if (entry)
        *entry = nullptr;
    const HResult described = describeLibrary(m_memory, kind, recordKind, info);
    // Entry objects are made for the entries of a library only.
    if (described != kOk || kind == kPluginKind || kind < 0)
        return described;
    if (!entry)
        return kOk;
    CLibraryBase* library = libraryOf(*m_memory, kind);

    // An entry object only for an entry the library has: its number is also
    // part of the cache key.
    if (index < 0 || static_cast<std::uint32_t>(index) < library->GetLibNumMin()
        || static_cast<std::uint32_t>(index) > library->GetLibNumMax())
        return kFailure;
    Locker locker(*this);
    const unsigned int key = entryKey(kind, index, fileSide);
    if (QObject* cached = m_libEntries.value(key)) {
        if (qobject_cast<CCorvoLibInfoBase*>(cached)) {
            *entry = cached;
            return kOk;
        }
    }
    auto* self = const_cast<CorvoIMemAPI*>(this);
    CPlugin* plugins = m_memory->pluginStore();
    ILibAccessor* accessor = fileSide ? static_cast<ILibAccessor*>(new CLibAccessFile(self, kind, library, plugins))
                                      : static_cast<ILibAccessor*>(new CLibAccessMapi(self, kind, library, plugins));
    const auto number = static_cast<unsigned short>(index);
    CCorvoLibInfoBase* object = kind == 0 ? new CCorvoLibInfo(this, accessor, number, apiLock())
                                          : new CCorvoLibInfoBase(this, accessor, number, apiLock());
    delete m_libEntries.value(key); // a stranger under the key is replaced
    m_libEntries.insert(key, object);
    *entry = object;
    return kOk;
}

void CorvoIMemAPI::clearAllLibUndo()
{
    Locker locker(*this);
    // Called directly, not through the property: a load that replaces the
    // session clears every cached entry, thousands after a session save.
    for (QObject* entry : std::as_const(m_libEntries))
        if (auto* info = qobject_cast<CCorvoLibInfoBase*>(entry))
            info->set_lib_clear_undo(true);
}

// ---------------------------------------------------------------------------
// Raw reads and writes

HResult CorvoIMemAPI::MAPI_getLibData(bool current, int kind, short index, short, unsigned char* buffer, int length,
                                      int* written) const
{
    if (written)
        *written = 0;
    if (!m_memory)
        return kFailure;
    return read(*m_memory, m_memory->pluginStore(), current, kind, index, buffer, length, written);
}

HResult CorvoIMemAPI::MAPI_setLibData(int kind, short index, short, const unsigned char* data, int length,
                                      bool fromFile)
{
    Locker locker(*this);
    if (!m_memory)
        return -3;
    // Everything but the console is told: the data came from it or goes to it by other means.
    const unsigned int flags = MAPI_dirtyAllFlags(nullptr) & ~MAPI_dkxFlags(nullptr);
    const HResult result = write(*m_memory, m_memory->pluginStore(), kind, index, data, length, flags, fromFile);
    if (result == kOk) {
        if (MemAPITask* worker = MAPI_memApiTaskObject(nullptr))
            worker->alert(true);
        libraryAttributeChanged(kind, index, 0);
    }
    return result;
}

HResult CorvoIMemAPI::setLibCurrentTitle(int kind, int index, const unsigned char* data, int length)
{
    Locker locker(*this);
    if (!m_memory)
        return -3;
    const unsigned int flags = MAPI_dirtyAllFlags(nullptr) & ~MAPI_dkxFlags(nullptr);
    const HResult result = writeCurrentTitle(*m_memory, kind, index, data, length, flags);
    if (result == kOk) {
        if (MemAPITask* worker = MAPI_memApiTaskObject(nullptr))
            worker->alert(true);
    }
    return result;
}

QByteArray CorvoIMemAPI::copyLibData(bool current, int kind, int index) const
{
    Locker locker(*this);
    if (!m_memory)
        return {};
    CPlugin* plugins = m_memory->pluginStore();
    // A slot-card block has its fixed size; every other block tells its own.
    int size = int(CPlugin::kBlockSize);
    if (kind != kPluginKind && read(*m_memory, plugins, current, kind, index, nullptr, 0, &size) != kOk)
        return {};
    if (size <= 0)
        return {};
    QByteArray data(size, Qt::Uninitialized);
    int written = 0;
    if (read(*m_memory, plugins, current, kind, index, reinterpret_cast<unsigned char*>(data.data()), size, &written)
            != kOk
        || written <= 0 || written > size)
        return {};
    data.truncate(written);
    return data;
}

bool CorvoIMemAPI::hasValidData(int kind, int index)
{
    Locker locker(*this);
    return hasValidData(m_memory, kind, index);
}

bool CorvoIMemAPI::hasValidData(const CMixerMemory* memory, int kind, int index)
{
    if (!memory || index < 0)
        return false;
    // A slot-card entry holds data exactly when the scene of its number does.
    CLibraryBase* library = libraryOf(*memory, kind == kPluginKind ? 0 : kind);
    return library && library->HasValidData(static_cast<std::uint16_t>(index & 0x1FF), false) > 0;
}

HResult CorvoIMemAPI::clear(int kind, int index, unsigned int flags)
{
    Locker locker(*this);
    CLibraryBase* library = m_memory ? libraryOf(*m_memory, kind) : nullptr;
    if (!library || index < 0 || index > 0xFFFF)
        return kNoLibrary;
    const auto number = static_cast<std::uint16_t>(index);
    const std::int32_t unprotected = library->SetProtect(number, false, flags);
    if (unprotected != 0)
        return unprotected;
    return library->Clear(number, flags);
}

// ---------------------------------------------------------------------------
// Library files

HResult CorvoIMemAPI::MAPI_setLibFileDirty(int kind, bool dirty)
{
    return setPerLibraryFile(m_libFileDirty, kind, dirty);
}

bool CorvoIMemAPI::MAPI_libFileDirty(int kind, long* result) const
{
    setResult(result, kOk);
    return m_libFileDirty.value(kind, false);
}

HResult CorvoIMemAPI::MAPI_setLibFileName(int kind, const QString& name)
{
    return setPerLibraryFile(m_libFileName, kind, name);
}

QString CorvoIMemAPI::MAPI_libFileName(int kind, long* result) const
{
    setResult(result, kOk);
    return m_libFileName.value(kind);
}

bool CorvoIMemAPI::canResetLibFile(QWidget* parent)
{
    QStringList names;
    for (const LibFileName& file : kLibFileNames)
        if (m_libFileDirty.value(file.kind, false))
            names << QString::fromLatin1(file.name);
    if (names.isEmpty())
        return true;
    if (!NS_Utilities::cancelPopupWidgets())
        return false;
    QWidget* owner = parent ? parent : MAPI_workspace(nullptr);
    const QString session = QStringLiteral("Current Session");
    const QString text =
        QStringLiteral("Library file has been modified. Close %1 anyway?\n\n(%2)").arg(session, names.join('/'));
    if (QMessageBox::question(owner, session, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    m_libFileDirty.clear();
    return true;
}

// ---------------------------------------------------------------------------
// User read-only maxima and the library flags

int CorvoIMemAPI::getLibUserReadOnlyMax(int kind) const
{
    if (!isLibraryKind(kind))
        return 0;
    Locker locker(*this);
    const CLibraryBase* library = m_memory ? libraryOf(*m_memory, kind) : nullptr;
    return library ? library->GetUserReadOnlyMax() : 0;
}

int CorvoIMemAPI::hasLibUserReadOnlyData(int kind) const
{
    if (!isLibraryKind(kind))
        return 0;
    Locker locker(*this);
    CLibraryBase* library = m_memory ? libraryOf(*m_memory, kind) : nullptr;
    return library && library->GetUserReadOnlyMax() > library->GetReadOnlyMax() ? 1 : 0;
}

int CorvoIMemAPI::MAPI_getLibUserReadOnlyMax() const
{
    return getLibUserReadOnlyMax(0);
}

bool CorvoIMemAPI::MAPI_hasLibUserReadOnlyData() const
{
    return hasLibUserReadOnlyData(0) != 0;
}

void CorvoIMemAPI::cancelLibUserReadOnly(bool quiet)
{
    Locker locker(*this);
    // A second cancel before the restore keeps the maximum saved first.
    if (!m_userReadOnlyMax.contains(0))
        m_userReadOnlyMax.insert(0, getLibUserReadOnlyMax(0));
    setLibUserReadOnlyMax(0, 0, quiet);
}

void CorvoIMemAPI::restoreLibUserReadOnly(bool quiet)
{
    Locker locker(*this);
    const QMap<int, int> saved = std::exchange(m_userReadOnlyMax, {});
    for (auto it = saved.constBegin(); it != saved.constEnd(); ++it)
        setLibUserReadOnlyMax(it.key(), it.value(), quiet);
}

void CorvoIMemAPI::setIgnoreLibUserReadOnlyMaxMsg(bool ignore)
{
    Locker locker(*this);
    m_ignoreReadOnlyMaxMessage = ignore ? 1 : 0;
}

HResult CorvoIMemAPI::MAPI_setUpdateLibUserReadOnlyData(bool update)
{
    Locker locker(*this);
    m_updateLibUserReadOnlyData = update ? 1 : 0;
    return kOk;
}

bool CorvoIMemAPI::isUpdateLibUserReadOnlyData() const
{
    return m_updateLibUserReadOnlyData != 0;
}

bool CorvoIMemAPI::MAPI_isOutEQLibPEQ() const
{
    return m_outEQLibPEQ != 0;
}

HResult CorvoIMemAPI::MAPI_setOutEQLibPEQ(bool peq)
{
    m_outEQLibPEQ = peq ? 1 : 0;
    // The library pages of the output EQ redraw.
    libraryAttributeChanged(6, 0, 0);
    return kOk;
}
