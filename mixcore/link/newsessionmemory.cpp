/*
 * Builds, once for the run, the memory a new session starts with. A mixer memory is initialised
 * from the built-in tables, and its libraries are written into a console image through an adapter
 * that reads that memory directly. Its element values are then taken into a CElementValues before
 * the temporary memory is disposed. The adapter refuses every write with kFailure and turns the
 * read-only toggles into no-ops. get keeps the result under a mutex; a failed build leaves the
 * kept pointer null, so the next call builds again.
 */
#include "mixcore/link/newsessionmemory.h"

#include "mixcore/library/libids.h"
#include "mixcore/library/libraryentrydata.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/link/consoleimage.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/tableglobal.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// The libraries of a mixer memory that no memory API holds, read as the
// memory API reads its own; nothing is stored into them.
class MemoryConsoleImageLibraries : public ConsoleImageLibraries {
public:
    explicit MemoryConsoleImageLibraries(const CorvoCMixerMemory& memory)
        : m_memory(memory)
    {
    }
    HResult libInfo(int kind, IMemAPI::TLibData* info, unsigned char recordKind) override
    {
        return CorvoIMemAPI::describeLibrary(&m_memory, kind, recordKind, info);
    }
    bool entryBuffer(int kind, short index, unsigned char, QByteArray* data) override
    {
        // The buffer is cleared first, so every failing path and an entry without data both leave
        // it empty.
        data->clear();
        CLibraryBase* library = LibraryEntryData::libraryOf(m_memory, kind);
        if (!library || index < 0)
            return false;
        if (library->HasValidData(static_cast<std::uint16_t>(index), false) == 0)
            return true; // an entry without data is written empty
        int size = 0;
        // The first read, with a null buffer and zero length, only asks for the size; a nonzero
        // status or a size of zero or less fails the entry.
        if (LibraryEntryData::read(m_memory, m_memory.pluginStore(), false, kind, index, nullptr, 0, &size) != 0
            || size <= 0)
            return false;
        data->resize(size);
        // The second read fills the buffer resized to that size, and only a zero status counts as
        // success.
        return LibraryEntryData::read(m_memory, m_memory.pluginStore(), false, kind, index,
                                      reinterpret_cast<unsigned char*>(data->data()), size, &size)
            == 0;
    }
    HResult libData(bool current, int kind, short index, unsigned char* buffer, int length, int* written) override
    {
        // The written count is zeroed before the read, so a caller sees zero if the read does not
        // set it.
        if (written)
            *written = 0;
        return LibraryEntryData::read(m_memory, m_memory.pluginStore(), current, kind, index, buffer, length,
                                      written);
    }
    bool hasValidData(int kind, short index) override { return CorvoIMemAPI::hasValidData(&m_memory, kind, index); }
    // Writes are refused, so nothing is stored into this memory.
    HResult setLibData(int, short, const unsigned char*, int) override { return kFailure; }
    HResult setCurrentTitle(int, short, const unsigned char*, int) override { return kFailure; }
    void cancelUserReadOnly(bool) override {}
    void restoreUserReadOnly(bool) override {}
    int lastScene() override
    {
        // The last scene is the kLibLast parameter of channel 0 of the backup library element, or
        // 0 when that element is absent.
        const CElement* status = m_memory.GetElement(libid::kBackupLibrary);
        return status ? status->GetIndParam(0, LibStatus::kLibLast) : 0;
    }

private:
    const CorvoCMixerMemory& m_memory;
};

std::shared_ptr<const NewSessionMemory> make()
{
    // Built as the memory API's reset builds the memory of a new session
    // (which is also the memory it starts with).
    TableGlobal tables(builtinTableGlobal());
    // The memory is disposed below on every path, whether initialisation and the image write
    // succeed or not; on failure made stays null.
    auto* memory = new CorvoCMixerMemory(nullptr);
    std::shared_ptr<const NewSessionMemory> made;
    if (CorvoCMixerMemory::Initialize(tables, *memory) == 0) {
        MemoryConsoleImageLibraries libraries(*memory);
        QByteArray image;
        if (ConsoleImage::write(libraries, &image) == kOk)
            made = std::make_shared<const NewSessionMemory>(std::move(image), CElementValues(*memory));
    }
    CorvoCMixerMemory::Dispose(memory);
    return made;
}

} // namespace

std::shared_ptr<const NewSessionMemory> NewSessionMemory::get()
{
    // Both statics live for the run; the mutex lets concurrent first calls build only once, and a
    // null result is built again on the next call.
    static QMutex mutex;
    static std::shared_ptr<const NewSessionMemory> made;
    QMutexLocker locker(&mutex);
    if (!made)
        made = make();
    return made;
}
