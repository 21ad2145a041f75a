/*
 * Serves the library pages from the mixer memory: each operation checks its pointers, forwards to
 * the kind's CLibraryBase (m_library) or to the plug-in store (m_plugin), and maps the answer
 * through libResult. Writes that succeed mostly end with refresh and wake. A scene store first
 * runs AutoStoreHelper for the input patch, output patch and HA libraries, then stores the scene.
 * When offline, it also copies the slot plug-in records from the entry last stored or recalled.
 * GetDataAll and SetDataAll pack and unpack the main record and the per-slot plug-in records as
 * one LibEntryImage keyed by category id.
 */
#include "mixcore/libaccess/clibaccessmapi.h"

#include "mixcore/libaccess/libentryimage.h"
#include "mixcore/library/libids.h"
#include "mixcore/library/libkinds.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/library/plugin.h"
#include "mixcore/memory/mixermemory.h"
#include "parambind/imemapi.h"
#include "parambind/memapitask.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>

#include <memory>

namespace {

// One parameter address: element, channel, parameter.
struct ParamAddress {
    std::uint16_t element;
    std::uint16_t channel;
    std::uint16_t parameter;
};

// The struct keeps element, channel, parameter, but the memory API takes element, parameter,
// channel, so the last two are swapped here on purpose; the same holds in writeParam.
int readParam(IMemAPI* api, const ParamAddress& a)
{
    return api->MAPI_getIndParam(short(a.element), short(a.parameter), short(a.channel), false, nullptr);
}

// The flags pass through unchanged and the write is always posted to the console.
void writeParam(IMemAPI* api, const ParamAddress& a, int value, unsigned int flags)
{
    api->MAPI_setIndParam(short(a.element), short(a.parameter), short(a.channel), value, flags,
                          IMemAPI::ePostToConsole);
}

// Does nothing when the memory API hands back no task object, so the writes before it stay
// unprocessed by this call.
void processElement(IMemAPI* api, std::uint32_t element)
{
    if (MemAPITask* worker = api->MAPI_memApiTaskObject(nullptr))
        worker->processSingleElement(int(element));
}

} // namespace

// A scene store's store of one linked library (input patch, output patch or
// HA) and the scene's link to the entry stored or kept.
class AutoStoreHelper {
public:
    // m_last and m_edited address the backup library element with the linked kind as channel,
    // reading its kLibLast and kLibEditFlagAll parameters; the link number and link on parameters
    // live on channel 0 of the scene's link element.
    AutoStoreHelper(IMemAPI* api, CLibraryBase* linked, CLibraryBase* scenes, std::uint16_t linkElement,
                    std::uint16_t kind)
        : m_api(api), m_linked(linked), m_scenes(scenes),
          m_last{std::uint16_t(libid::kBackupLibrary), kind, std::uint16_t(LibStatus::kLibLast)},
          m_edited{std::uint16_t(libid::kBackupLibrary), kind, std::uint16_t(LibStatus::kLibEditFlagAll)},
          m_linkOn{linkElement, 0, std::uint16_t(libid::kLinkOn)},
          m_linkNo{linkElement, 0, std::uint16_t(libid::kLinkNo)}, m_kind(kind)
    {
    }

    // The entry to link: the lowest free entry when the current data were
    // edited and one is free within the range of kLibLast, else kLibLast.
    std::uint16_t defaultLibNoToBeStored() const
    {
        // Without a memory API or a linked library the answer is entry 0.
        if (!m_api || !m_linked)
            return 0;
        const auto last = static_cast<std::uint16_t>(readParam(m_api, m_last));
        // max is the highest value the kLibLast parameter accepts, so a free entry above it cannot
        // be linked.
        const auto max = static_cast<std::uint16_t>(
            m_api->MAPI_getIndParamMax(short(m_last.element), short(m_last.parameter), short(m_last.channel), nullptr));
        const std::uint16_t free = m_linked->GetLeastAvailableLibIndex();
        const int edited = readParam(m_api, m_edited);
        // Example: edited 1, free 5, max 99 gives 5; edited 1, free 120, max 99 gives last; edited
        // 0 always gives last whatever is free.
        return edited != 0 && free <= max ? free : last;
    }

    void autoStore(unsigned int flags) const
    {
        if (!m_api || !m_linked || !m_scenes)
            return;
        // Chosen before anything is written, so the title copy and the store below do not change
        // it.
        const std::uint16_t number = defaultLibNoToBeStored();
        const auto last = static_cast<std::uint16_t>(readParam(m_api, m_last));
        int on = 1;
        // The linked library is stored when its current data were edited or the chosen entry holds
        // no data; otherwise the scene only relinks to an entry that already holds data.
        if (readParam(m_api, m_edited) != 0 || !m_linked->HasValidData(number, false)) {
            // The linked entry takes the title being stored.
            for (std::uint32_t p = libid::kTitle1; p <= libid::kTitle4; ++p) {
                const ParamAddress from{std::uint16_t(libid::kBackupLibraryTitle), 0, std::uint16_t(p)};
                const ParamAddress to{std::uint16_t(libid::kBackupLibraryTitle), m_kind, std::uint16_t(p)};
                writeParam(m_api, to, readParam(m_api, from), flags);
            }
            // The title writes are processed before Store runs, so the store sees the new title.
            processElement(m_api, libid::kBackupLibraryTitle);
            // A link must never point at an entry that could not be stored:
            // on failure the scene keeps the link it had.
            if (m_linked->Store(0, 0, number, flags, false, false) != MemResult::kOk)
                return;
        } else if (number == last) {
            // Relinking to the entry last used keeps the scene's present link on state; every
            // other path sets the link on.
            on = readParam(m_api, m_linkOn) != 0 ? 1 : 0;
        }
        // The link parameter is one-based: entry 4 is written as 5.
        writeParam(m_api, m_linkNo, number + 1, flags);
        writeParam(m_api, m_linkOn, on, flags);
        // Both link elements are processed so the new link takes effect before the scene itself is
        // stored.
        processElement(m_api, m_linkNo.element);
        processElement(m_api, m_linkOn.element);
    }

private:
    IMemAPI* m_api;
    CLibraryBase* m_linked;
    CLibraryBase* m_scenes;
    ParamAddress m_last;
    ParamAddress m_edited;
    ParamAddress m_linkOn;
    ParamAddress m_linkNo;
    std::uint16_t m_kind;
};

CLibAccessMapi::CLibAccessMapi(IMemAPI* memApi, int kind, CLibraryBase* library, CPlugin* plugin)
    : ILibAccessor(memApi, kind, library, plugin)
{
}

CLibAccessMapi::~CLibAccessMapi() = default;

// Fails with no library or memory API, or when the store/recall parameters cannot be obtained.
HResult CLibAccessMapi::Store(unsigned short number, unsigned int flags)
{
    if (!m_library || !m_memApi)
        return kFailure;
    unsigned short variant = 0;
    unsigned short channel = 0;
    // Fills the variant and channel handed to the library store.
    if (!storeRecallParamsOrError(variant, channel))
        return kFailure;
    const bool scene = m_kind == int(LibKind::kScene);
    if (scene) {
        struct Link {
            unsigned kind;
            std::uint32_t element;
        };
        // The three linked libraries are auto-stored before the scene, so their link parameters
        // are written before m_library->Store runs.
        static constexpr Link kLinks[] = {{LibKind::kInPatch, libid::kSceneInPatchLink},
                                          {LibKind::kOutPatch, libid::kSceneOutPatchLink},
                                          {LibKind::kHA, libid::kSceneHALink}};
        // With no mixer, each helper gets a null linked library and does nothing.
        CMixerMemory* mixer = m_library->GetMixer();
        for (const Link& link : kLinks) {
            AutoStoreHelper(m_memApi, mixer ? mixer->GetLibrary(link.kind) : nullptr, m_library,
                            std::uint16_t(link.element), std::uint16_t(link.kind))
                .autoStore(flags);
        }
    }
    // Read before the library store, and passed to OfflineStorePlugin as the entry whose plug-in
    // records are copied to the new one.
    const auto last = static_cast<unsigned short>(
        m_memApi->MAPI_getIndParam(short(libid::kBackupLibrary), short(LibStatus::kLibLast), 0, false, nullptr));
    // A failed main store returns before any plug-in copy, refresh or wake.
    if (libResult(m_library->Store(variant, channel, number, flags, false, false)) != kOk)
        return kFailure;
    HResult result = kOk;
    // Unless both low bits of MAPI_online() are set, the scene's plug-in records are copied by
    // OfflineStorePlugin; a failed copy is returned even though the main store is kept.
    if (scene && (m_memApi->MAPI_online() & 3u) != 3u)
        result = OfflineStorePlugin(last, number, flags);
    // Refresh and wake run whenever the main store succeeded, including when the plug-in copy
    // failed.
    refresh();
    wake();
    return result;
}

HResult CLibAccessMapi::Recall(unsigned short number, unsigned int flags)
{
    if (!m_library || !m_memApi)
        return kFailure;
    unsigned short variant = 0;
    unsigned short channel = 0;
    if (!storeRecallParamsOrError(variant, channel))
        return kFailure;
    // The memory API is locked for the whole recall and unlocked on every path that reaches the
    // recall; wake runs only after a successful recall.
    m_memApi->MAPI_lock(true);
    const HResult result = libResult(m_library->Recall(variant, channel, number, flags, false, false));
    if (result == kOk)
        wake();
    m_memApi->MAPI_lock(false);
    return result;
}

HResult CLibAccessMapi::Clear(unsigned short number)
{
    if (!m_library)
        return kFailure;
    // Scenes are cleared through EditClear; other kinds through Clear. Both mark everything dirty.
    if (m_kind == int(LibKind::kScene))
        return libResult(m_library->EditClear(number, true, kAllDirty));
    return libResult(m_library->Clear(number, kAllDirty));
}

HResult CLibAccessMapi::StoreUndo(unsigned int flags)
{
    return m_library ? libResult(m_library->StoreUndo(flags)) : kFailure;
}

HResult CLibAccessMapi::RecallUndo(unsigned int flags, bool force)
{
    if (!m_library)
        return kFailure;
    const HResult result = libResult(m_library->RecallUndo(flags, force));
    if (result == kOk) {
        refresh();
        wake();
    }
    return result;
}

HResult CLibAccessMapi::ClearUndo(unsigned int flags)
{
    return m_library ? libResult(m_library->ClearUndo(flags)) : kFailure;
}

// Nothing is snapshotted on this side; the call always succeeds.
HResult CLibAccessMapi::PrepareForundo()
{
    return kOk;
}

// The entry number is ignored: every entry reports the library's GetDataSize(0).
HResult CLibAccessMapi::GetSize(unsigned short, unsigned int* size)
{
    if (!m_library || !size)
        return kFailure;
    *size = m_library->GetDataSize(0);
    return kOk;
}

// On success *data is a new[] buffer the caller releases with delete[], as GetDataAll does; on
// failure the buffer is freed here and *data and size are untouched.
HResult CLibAccessMapi::GetData(unsigned short number, unsigned char** data, int& size)
{
    unsigned int bytes = 0;
    if (!data || GetSize(number, &bytes) != kOk)
        return kFailure;
    auto copy = std::make_unique<unsigned char[]>(bytes);
    if (libResult(m_library->GetData(number, copy.get(), bytes)) != kOk)
        return kFailure;
    *data = copy.release();
    size = int(bytes);
    return kOk;
}

// Adds setDataFromInternalFileSizeBitMask to the caller's flags; SetDataWithoutBitMask writes with
// the flags exactly as given.
HResult CLibAccessMapi::SetData(unsigned short number, const unsigned char* data, unsigned int size,
                                unsigned int flags, bool force)
{
    const HResult result =
        SetDataWithoutBitMask(number, data, size, flags | setDataFromInternalFileSizeBitMask(), force);
    if (result == kOk) {
        refresh();
        wake();
    }
    return result;
}

HResult CLibAccessMapi::SetDataWithoutBitMask(unsigned short number, const unsigned char* data, unsigned int size,
                                              unsigned int flags, bool force)
{
    if (!m_library || !data)
        return kFailure;
    // A record read at the entry size carries zeros behind a smaller column.
    std::uint32_t fitted = size;
    // fitted can come back smaller than size, and only fitted bytes reach the library.
    if (libResult(m_library->FitRecordToColumn(data, fitted)) != kOk)
        return kFailure;
    return libResult(m_library->SetData(number, data, fitted, flags, force, true));
}

HResult CLibAccessMapi::HasValidData(unsigned short number, bool& valid)
{
    if (!m_library)
        return kFailure;
    // Reports whether the entry holds data; the call itself fails only without a library.
    valid = m_library->HasValidData(number, false) != 0;
    return kOk;
}

HResult CLibAccessMapi::GetDataAll(unsigned short number, unsigned char** data, int& size)
{
    if (!m_library || !data)
        return kFailure;
    unsigned char* main = nullptr;
    int mainSize = 0;
    // The main record is required; without it the whole image fails.
    if (GetData(number, &main, mainSize) != kOk)
        return kFailure;
    LibEntryImage::RecordMap records;
    records[getCatId()] = QByteArray(reinterpret_cast<const char*>(main), mainSize);
    delete[] main;
    if (m_kind == int(LibKind::kScene)) {
        for (unsigned short slot = 0; slot < kPluginSlots; ++slot) {
            unsigned char* record = nullptr;
            int recordSize = 0;
            // A slot that cannot be read is left out of the image rather than failing it.
            if (GetDataPlugin(number, slot, &record, recordSize) != kOk)
                continue;
            records[getPluginCatId(slot)] = QByteArray(reinterpret_cast<const char*>(record), recordSize);
            delete[] record;
        }
    }
    // The encoded image is copied into a new[] buffer the caller must delete[].
    const QByteArray image = LibEntryImage::encode(records);
    *data = new unsigned char[image.size()];
    std::copy(image.cbegin(), image.cend(), reinterpret_cast<char*>(*data));
    size = int(image.size());
    return kOk;
}

HResult CLibAccessMapi::SetDataAll(unsigned short number, const unsigned char* data, unsigned int size,
                                   unsigned int flags, bool force)
{
    if (!m_library || !data || size == 0)
        return kFailure;
    LibEntryImage::RecordMap records;
    // A malformed image or one without the main record's category is refused before anything is
    // written.
    if (!LibEntryImage::decode(data, size, records))
        return kFailure;
    const auto main = records.find(getCatId());
    if (main == records.end())
        return kFailure;
    const auto* mainBytes = reinterpret_cast<const unsigned char*>(main->second.constData());
    const auto mainSize = static_cast<unsigned int>(main->second.size());
    // Kinds other than scene write only the main record; any plug-in records in the image are
    // ignored.
    if (m_kind != int(LibKind::kScene))
        return SetData(number, mainBytes, mainSize, flags, force);

    // For a scene the main record is written first without the size bit mask, then each plug-in
    // record, then the main record again through SetData, which adds the mask and does refresh and
    // wake.
    HResult result = SetDataWithoutBitMask(number, mainBytes, mainSize, flags, force);
    if (result != kOk)
        return result;
    // Every write counts: a plug-in record that could not be written fails the whole.
    for (unsigned short slot = 0; slot < kPluginSlots; ++slot) {
        const auto record = records.find(getPluginCatId(slot));
        // Slots absent from the image are skipped and keep what they held.
        if (record == records.end())
            continue;
        const HResult written =
            SetDataPlugin(number, slot, reinterpret_cast<const unsigned char*>(record->second.constData()),
                          static_cast<unsigned int>(record->second.size()), flags, force);
        // Later failures overwrite earlier ones: if slots 1 and 3 both fail, slot 3's result is
        // returned.
        if (written != kOk)
            result = written;
    }
    const HResult final = SetData(number, mainBytes, mainSize, flags, force);
    // A plug-in failure outranks the final main write's result, though that write still runs.
    return result != kOk ? result : final;
}

HResult CLibAccessMapi::GetDataPlugin(unsigned short number, unsigned short slot, unsigned char** data, int& size)
{
    if (!m_plugin || !data)
        return kFailure;
    // Every plug-in record is kPluginSize bytes; the caller owns the returned buffer.
    auto copy = std::make_unique<unsigned char[]>(kPluginSize);
    if (libResult(m_plugin->GetData(slot, number, copy.get())) != kOk)
        return kFailure;
    *data = copy.release();
    size = int(kPluginSize);
    return kOk;
}

HResult CLibAccessMapi::SetDataPlugin(unsigned short number, unsigned short slot, const unsigned char* data,
                                      unsigned int size, unsigned int, bool force)
{
    if (!m_plugin || !data)
        return kFailure;
    // The store refuses (-6) a record that is not exactly one plug-in record.
    return libResult(m_plugin->SetData(slot, number, data, size, force));
}

HResult CLibAccessMapi::ClearPlugin(unsigned short number, unsigned short slot, unsigned int)
{
    if (!m_plugin)
        return kFailure;
    return libResult(m_plugin->Clear(slot, number));
}

HResult CLibAccessMapi::OfflineStorePlugin(unsigned short from, unsigned short to, unsigned int flags)
{
    HResult result = kOk;
    // Every slot is tried even after one fails; any failure makes the result kFailure.
    for (unsigned short slot = 0; slot < kPluginSlots; ++slot)
        if (CopyDataPluginDirect(from, to, slot, flags, false) != kOk)
            result = kFailure;
    return result;
}

HResult CLibAccessMapi::CopyDataPluginDirect(unsigned short from, unsigned short to, unsigned short slot,
                                             unsigned int flags, bool force)
{
    unsigned char* copy = nullptr;
    int size = 0;
    // A read failure returns before writing, leaving the target slot as it was.
    const HResult read = GetDataPlugin(from, slot, &copy, size);
    if (read != kOk)
        return read;
    const HResult written = SetDataPlugin(to, slot, copy, static_cast<unsigned int>(size), flags, force);
    // The copied buffer is released whatever the write returned.
    delete[] copy;
    return written;
}

HResult CLibAccessMapi::SetTitle(unsigned short number, const char* title, unsigned int)
{
    if (!m_library || !title)
        return kFailure;
    // Caller flags are ignored and everything is marked dirty; refresh and wake follow only a
    // successful write.
    const HResult result = libResult(m_library->SetTitle(number, title, kAllDirty));
    if (result == kOk) {
        refresh();
        wake();
    }
    return result;
}

HResult CLibAccessMapi::GetTitle(unsigned short number, char* title)
{
    if (!m_library || !title)
        return kFailure;
    return libResult(m_library->GetTitle(number, title));
}

HResult CLibAccessMapi::SetProtect(unsigned short number, bool on, unsigned int)
{
    if (!m_library)
        return kFailure;
    // A successful change refreshes but does not wake.
    const HResult result = libResult(m_library->SetProtect(number, on, kAllDirty));
    if (result == kOk)
        refresh();
    return result;
}

HResult CLibAccessMapi::GetProtect(unsigned short number, unsigned short* protect)
{
    if (!m_library || !m_memApi || !protect)
        return kFailure;
    // Patch and HA entries take their protection from the scenes that link them; other kinds use
    // the library's own flag.
    switch (m_kind) {
    case LibKind::kInPatch:
        *protect = parentIsProtected("lib_in_patch_num", number) ? 1 : 0;
        break;
    case LibKind::kOutPatch:
        *protect = parentIsProtected("lib_out_patch_num", number) ? 1 : 0;
        break;
    case LibKind::kHA:
        *protect = parentIsProtected("lib_ha_patch_num", number) ? 1 : 0;
        break;
    default:
        *protect = static_cast<unsigned short>(m_library->GetProtect(number));
        break;
    }
    return kOk;
}

bool CLibAccessMapi::parentIsProtected(const char* property, unsigned short number)
{
    // An empty entry, or the link-protect preference at 0, never counts as protected.
    if (!m_memApi || !m_library || !m_library->HasValidData(number, false))
        return false;
    const int linkProtect = m_memApi->MAPI_getIndParam(short(libid::kSetupPreference), short(libid::kPreference),
                                                       short(libid::kPreferenceLinkProtect), false, nullptr);
    if (linkProtect == 0)
        return false;
    IMemAPI::TLibData scenes;
    if (m_memApi->MAPI_getLibInfo(int(LibKind::kScene), 0, nullptr, &scenes, false, 0) != kOk)
        return false;
    // Scenes are walked from lowest to highest inclusive; scenes whose info cannot be fetched are
    // skipped.
    for (unsigned scene = scenes.lowest; scene <= scenes.highest; ++scene) {
        QObject* entry = nullptr;
        if (m_memApi->MAPI_getLibInfo(int(LibKind::kScene), short(scene), &entry, nullptr, false, 0) != kOk || !entry)
            continue;
        // Matches a protected scene whose link property equals the entry number as given, with no
        // one-based shift.
        if (entry->property("lib_protect").toBool() && entry->property(property).toInt() == int(number))
            return true;
    }
    return false;
}

HResult CLibAccessMapi::IsReadOnly(unsigned short number, bool* readOnly)
{
    if (!m_library || !readOnly)
        return kFailure;
    *readOnly = m_library->IsReadOnly(number);
    return kOk;
}

HResult CLibAccessMapi::IsUserReadOnly(unsigned short number, bool* readOnly)
{
    if (!m_library || !readOnly)
        return kFailure;
    *readOnly = m_library->IsUserReadOnly(number);
    return kOk;
}

HResult CLibAccessMapi::SetInPatch(unsigned short number, unsigned short link, bool on, unsigned int)
{
    // The link and field setters ignore the caller's flags and mark everything dirty.
    return m_library ? libResult(m_library->SetInPatch(number, link, on, kAllDirty)) : kFailure;
}

HResult CLibAccessMapi::GetInPatch(unsigned short number, unsigned short* link, bool* on)
{
    // Only MemResult::kOk maps to kOk; every other library answer becomes kFailure without going
    // through libResult.
    return m_library && m_library->GetInPatch(number, link, on) == MemResult::kOk ? kOk : kFailure;
}

HResult CLibAccessMapi::SetOutPatch(unsigned short number, unsigned short link, bool on, unsigned int)
{
    return m_library ? libResult(m_library->SetOutPatch(number, link, on, kAllDirty)) : kFailure;
}

HResult CLibAccessMapi::GetOutPatch(unsigned short number, unsigned short* link, bool* on)
{
    return m_library && m_library->GetOutPatch(number, link, on) == MemResult::kOk ? kOk : kFailure;
}

HResult CLibAccessMapi::SetHALink(unsigned short number, unsigned short link, bool on, unsigned int)
{
    return m_library ? libResult(m_library->SetHALink(number, link, on, kAllDirty)) : kFailure;
}

HResult CLibAccessMapi::GetHALink(unsigned short number, unsigned short* link, bool* on)
{
    return m_library && m_library->GetHALink(number, link, on) == MemResult::kOk ? kOk : kFailure;
}

HResult CLibAccessMapi::SetComment(unsigned short number, const char* text, unsigned char length, unsigned int)
{
    return m_library && text ? libResult(m_library->SetComment(number, text, length, kAllDirty)) : kFailure;
}

HResult CLibAccessMapi::GetComment(unsigned short number, char* text)
{
    return m_library && text ? libResult(m_library->GetComment(number, text)) : kFailure;
}

HResult CLibAccessMapi::SetMIDIMessage(unsigned short number, const unsigned short* message, bool transmit,
                                       unsigned int flags)
{
    // Unlike most setters here, the MIDI message setter hands the caller's flags to the library.
    return m_library && message ? libResult(m_library->SetMIDIMessage(number, message, transmit, flags)) : kFailure;
}

HResult CLibAccessMapi::GetMIDIMessage(unsigned short number, unsigned short* message, bool* transmit)
{
    return m_library && message ? libResult(m_library->GetMIDIMessage(number, message, transmit)) : kFailure;
}

HResult CLibAccessMapi::SetDateTime(unsigned short number, const QDateTime* dateTime, unsigned int)
{
    // Only scenes take a date and time, and entry 0 is refused; the QDateTime is converted to the
    // library's record form first.
    if (!m_library || !dateTime || number == 0 || m_kind != int(LibKind::kScene))
        return kFailure;
    const DateTimeRecord record = dateTimeRecord(*dateTime);
    return libResult(m_library->SetDateTime(number, &record, kAllDirty));
}

HResult CLibAccessMapi::GetDateTime(unsigned short number, QDateTime* dateTime)
{
    // Any kind may read, but entry 0 is refused; on failure *dateTime is left unchanged.
    if (!m_library || !dateTime || number == 0)
        return kFailure;
    DateTimeRecord record{};
    if (libResult(m_library->GetDateTime(number, &record)) != kOk)
        return kFailure;
    *dateTime = fromDateTimeRecord(record);
    return kOk;
}

HResult CLibAccessMapi::SetGPIOutControl(unsigned short number, unsigned char output, unsigned char value,
                                         unsigned int)
{
    return m_library ? libResult(m_library->SetGPIOutControl(number, output, value, kAllDirty)) : kFailure;
}

HResult CLibAccessMapi::GetGPIOutControl(unsigned short number, unsigned char output, unsigned char* value)
{
    return m_library && m_library->GetGPIOutControl(number, output, value) == MemResult::kOk ? kOk : kFailure;
}

HResult CLibAccessMapi::SetRemoteTransport(unsigned short number, unsigned char remote, unsigned char transport,
                                           unsigned int)
{
    return m_library ? libResult(m_library->SetRemoteTransport(number, remote, transport, kAllDirty)) : kFailure;
}

HResult CLibAccessMapi::GetRemoteTransport(unsigned short number, unsigned char* remote, unsigned char* transport)
{
    return m_library ? libResult(m_library->GetRemoteTransport(number, remote, transport)) : kFailure;
}

HResult CLibAccessMapi::SetRecallSafeMaster(unsigned short number, bool on, unsigned int)
{
    return m_library ? libResult(m_library->SetRecallSafeMaster(number, on, kAllDirty)) : kFailure;
}

HResult CLibAccessMapi::GetRecallSafeMaster(unsigned short number, bool* on, bool* recallOrSafe)
{
    if (!m_library || !on || !recallOrSafe)
        return kFailure;
    const HResult result = libResult(m_library->GetRecallSafeMaster(number, on, recallOrSafe));
    // On failure both outputs are cleared to false so the caller never reads stale values.
    if (result != kOk)
        *on = *recallOrSafe = false;
    return result;
}

// DCA and mute master recalls always fail through this accessor.
HResult CLibAccessMapi::RecallDCAParams(unsigned short, unsigned short, unsigned int)
{
    return kFailure;
}

HResult CLibAccessMapi::RecallMuteMasterParam(unsigned short, unsigned short, unsigned int)
{
    return kFailure;
}

HResult CLibAccessMapi::SetPGMDelay(unsigned short number, unsigned char delay, bool enable, unsigned int flags)
{
    // The PGM delay setter also passes the caller's flags through unchanged.
    return m_library ? libResult(m_library->SetPGMDelay(number, delay, enable, flags)) : kFailure;
}

HResult CLibAccessMapi::GetPGMDelay(unsigned short number, unsigned char* delay, bool* enable)
{
    return m_library ? libResult(m_library->GetPGMDelay(number, delay, enable)) : kFailure;
}
