/*
 * Fills a memory's libraries with generated but valid data through a Side, a set of three
 * callables for limits, read and write. This lets the same fill run against the editor's memory
 * API or the test console's own store. fillLibraries collects the library kinds from the mapping
 * table and fetches their limits. It then optionally replaces each channel's current data with a
 * factory preset, writes stored entries built from that current data, and finally writes seeded
 * slot-card blocks. Each write's outcome goes through note, which lists successes and keeps the
 * first failure code while the fill carries on.
 */
#include "testconsole/libraryfill.h"

#include "mixcore/library/libkinds.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/plugin.h"
#include "mixcore/memory/collections/imagecodec.h"
#include "mixcore/memory/memutil.h"
#include "testconsole/testconsole.h"

#include <QObject>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace LibraryFill {
namespace {

constexpr int kPluginKind = LibKindTable::kPluginKindNumber;
constexpr int kVariantOffset = int(CLibraryBase::kVariantOffset);
// The most bytes one block of library data may take (a scene).
constexpr int kLargestData = 64 * 1024;

bool isPlugin(int kind)
{
    return kind == kPluginKind;
}

int pluginSlot(int recordKind)
{
    // Record kind 0xF1 maps to slot 0 and each following record kind to the next slot; consoleSide
    // refuses slots outside the slot count.
    return recordKind - 0xF1;
}

bool wanted(const Options& options, int kind)
{
    // A null kinds filter accepts every kind.
    return !options.kinds || options.kinds(kind);
}

// The rows of a library kind that carry current data (one per column).
QList<const TCAT_ID_Plus_LibKind*> currentDataRows(int kind)
{
    QList<const TCAT_ID_Plus_LibKind*> rows;
    // The mapping table ends at the row whose record kind is kEndRecordKind. Rows without current
    // data are left out, so a kind that has none yields an empty list.
    for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row)
        if (row->kindNumber == kind && row->currentDataCount > 0)
            rows.append(row);
    return rows;
}

// A valid image (a column's data, its checksum in the last word of its
// size) with a title; false when the image is too short to be one.
bool retitle(QByteArray& image, const char* title)
{
    // Images shorter than the minimum size are refused before any byte changes.
    if (image.size() < qsizetype(CCollectionBase::kMinImageSize))
        return false;
    auto* bytes = reinterpret_cast<std::uint8_t*>(image.data());
    // Copies exactly kTitleSize bytes, so the title buffer must hold that many; fillEntries pads
    // its title with zeros.
    std::memcpy(bytes, title, CLibraryBase::kTitleSize);
    const auto size = static_cast<std::uint32_t>(image.size());
    // The checksum goes in the last whole 32-bit word: a 1030-byte image has 1030 & ~3 = 1028, so
    // the checksum sits at offset 1024.
    imagecodec::writeU32(bytes + (size & ~3u) - 4, mem_CalcCheckSumLong(bytes, size));
    return true;
}

void note(Result& result, std::int32_t code, int kind, int index)
{
    // A successful write is listed. After a failure only the first code is kept; later failures
    // appear neither in written nor as the failure.
    if (code == 0)
        result.written.append({kind, index});
    else if (result.failure == 0)
        result.failure = code;
}

// The current data of every channel of a library with factory presets
// becomes one of its column's presets.
void fillCurrentData(const Side& side, const Options& options, int kind, const IMemAPI::TLibData& info, Result& result)
{
    // Only libraries with factory presets take part: readOnlyMax 0 means none, and lowest above
    // readOnlyMax leaves an empty range.
    if (info.readOnlyMax == 0 || info.lowest > info.readOnlyMax)
        return;
    const int presets = info.readOnlyMax - info.lowest + 1;
    for (const TCAT_ID_Plus_LibKind* row : currentDataRows(kind)) {
        for (int channel = 0; channel < row->currentDataCount; ++channel) {
            const int index = row->currentDataIndex + channel;
            // A preset reads in the column of the library's last current-data
            // access, at the entry size: read it just after its column's
            // current data, and keep that column's size.
            const QByteArray current = side.read(kind, index);
            if (current.size() <= kVariantOffset)
                continue;
            // Example: lowest 1 and readOnlyMax 10 give ten presets. With seed 1, channel 2 picks
            // (1 + 14) % 10 = 5, which is preset 6. Channels step by 7, so neighbouring channels
            // get different presets unless there are one or seven presets.
            const int preset = info.lowest + int((options.seed + std::uint32_t(channel) * 7u) % std::uint32_t(presets));
            // The preset is cut to the length of the current data. It is used only when it is at
            // least that long and has the same variant byte, so a preset of another variant never
            // replaces a channel.
            QByteArray image = side.read(kind, preset).left(current.size());
            if (image.size() != current.size() || image[kVariantOffset] != current[kVariantOffset])
                continue;
            note(result, side.write(kind, index, image), kind, index);
        }
    }
}

void fillEntries(const Side& side, const Options& options, int kind, const IMemAPI::TLibData& info, Result& result)
{
    const QList<const TCAT_ID_Plus_LibKind*> rows = currentDataRows(kind);
    if (rows.isEmpty())
        return;
    const int first = firstFilledEntry(kind, info);
    // A negative entriesPerLibrary fills up to the highest entry. Otherwise the range is capped at
    // highest: a first entry of 21 with 3 entries gives 21 to 23.
    const int last = options.entriesPerLibrary < 0 ? int(info.highest)
                                                   : std::min(int(info.highest), first + options.entriesPerLibrary - 1);
    for (int n = first; n <= last; ++n) {
        const auto pick = std::uint32_t(n) + options.seed;
        // pick spreads the entries over columns and channels. With seed 1, entry 5 gives pick 6,
        // which selects row 0 of two rows and channel 78 % currentDataCount.
        const TCAT_ID_Plus_LibKind* row = rows[qsizetype(pick % std::uint32_t(rows.size()))];
        const int channel = int((pick * 13u) % std::uint32_t(row->currentDataCount));
        QByteArray image = side.read(kind, row->currentDataIndex + channel);
        char title[CLibraryBase::kTitleSize + 1] = {};
        // The title buffer starts zeroed, and snprintf truncates to kTitleSize characters. Seed 1,
        // kind 3 and entry 5 give "Fill 0001 03.005".
        std::snprintf(title, sizeof title, "Fill %04x %02u.%03u", options.seed & 0xFFFFu, unsigned(kind) % 100u,
                      unsigned(n) % 1000u);
        // Current data that is missing or too short records kNotAvailable for this entry, and the
        // loop moves on.
        if (!retitle(image, title)) {
            note(result, MemResult::kNotAvailable, kind, n);
            continue;
        }
        note(result, side.write(kind, n, image), kind, n);
    }
}

void fillSlotCards(const Side& side, const Options& options, const TCAT_ID_Plus_LibKind& row, Result& result)
{
    IMemAPI::TLibData info;
    if (!side.limits(kPluginKind, row.recordKind, info))
        return;
    const int first = firstFilledEntry(kPluginKind, info);
    const int last = options.entriesPerLibrary < 0 ? int(info.highest)
                                                   : std::min(int(info.highest), first + options.entriesPerLibrary - 1);
    for (int index = first; index <= last; ++index) {
        QByteArray block(qsizetype(CPlugin::kBlockSize), '\0');
        // Each block's generator starts from the seed and the index, so blocks differ between
        // indexes and between seeds. Every byte is the top byte of one linear congruential step.
        std::uint32_t x = options.seed * 2654435761u + std::uint32_t(index) * 40503u + 1u;
        for (char& c : block) {
            x = x * 1664525u + 1013904223u;
            c = char(x >> 24);
        }
        note(result, side.write(kPluginKind, index, block), kPluginKind, index);
    }
}

} // namespace

int firstFilledEntry(int kind, const IMemAPI::TLibData& info)
{
    // The higher of the two read-only maxima bounds the protected entries. Slot-card limits count
    // read-only entries from the slot's base, so slot 2 with lowest 1024 and readOnlyMax 1 starts
    // at 1025. Other libraries start one above the maximum and no lower than lowest, e.g. 21 for a
    // maximum of 20.
    const int readOnly = std::max(int(info.readOnlyMax), int(info.userReadOnlyMax));
    if (isPlugin(kind))
        return int(info.lowest) + std::max(readOnly, 1);
    return std::max(int(info.lowest), readOnly + 1);
}

Result fillLibraries(const Side& side, const Options& options)
{
    Result result;
    QList<int> kinds;
    // Each wanted kind is taken once, even when several rows share it. Slot-card kinds are left to
    // the last pass, and negative kind numbers are skipped.
    for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row)
        if (row->kindNumber >= 0 && !isPlugin(row->kindNumber) && !kinds.contains(row->kindNumber)
            && wanted(options, row->kindNumber))
            kinds.append(row->kindNumber);

    // Current data first: the stored entries are made from it.
    QVector<IMemAPI::TLibData> limits(kinds.size());
    for (qsizetype k = 0; k < kinds.size(); ++k) {
        const TCAT_ID_Plus_LibKind* row = findLibInfo(static_cast<unsigned short>(kinds[k]));
        // A kind without a table row or limits is passed to note as kNotAvailable with index -1,
        // and is marked -1 so the entry pass skips it.
        if (!row || !side.limits(kinds[k], row->recordKind, limits[k])) {
            note(result, MemResult::kNotAvailable, kinds[k], -1);
            kinds[k] = -1;
            continue;
        }
        if (options.currentData)
            fillCurrentData(side, options, kinds[k], limits[k], result);
    }
    // Entries are written only after all current data is set, so they copy the presets just
    // filled. An entry count of zero also turns off slot cards.
    if (options.entriesPerLibrary != 0) {
        for (qsizetype k = 0; k < kinds.size(); ++k)
            if (kinds[k] >= 0)
                fillEntries(side, options, kinds[k], limits[k], result);
    }
    if (options.slotCards && options.entriesPerLibrary != 0 && wanted(options, kPluginKind)) {
        for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row)
            if (isPlugin(row->kindNumber))
                fillSlotCards(side, options, *row, result);
    }
    return result;
}

Side editorSide(IMemAPI& api)
{
    Side side;
    // Each callable holds a reference to api, so api must outlive the returned Side.
    side.limits = [&api](int kind, int recordKind, IMemAPI::TLibData& info) {
        return api.MAPI_getLibInfo(kind, 0, nullptr, &info, false, static_cast<unsigned char>(recordKind)) == kOk;
    };
    side.read = [&api](int kind, int index) {
        // A stored entry without valid data reads as its stale bytes: none.
        if (kind >= 0 && !isPlugin(kind)) {
            IMemAPI::TLibData info;
            QObject* entry = nullptr;
            if (api.MAPI_getLibInfo(kind, 0, nullptr, &info, false, 0) == kOk && index <= int(info.highest)
                && (api.MAPI_getLibInfo(kind, static_cast<short>(index), &entry, nullptr, false, 0) != kOk || !entry
                    || !entry->property("lib_valid").toBool()))
                return QByteArray();
        }
        std::vector<unsigned char> buffer(kLargestData);
        int written = 0;
        // A read that fails, or reports a length outside 1 to kLargestData bytes, yields an empty
        // array.
        if (api.MAPI_getLibData(true, kind, static_cast<short>(index), 0, buffer.data(), int(buffer.size()), &written)
                != kOk
            || written <= 0 || written > int(buffer.size()))
            return QByteArray();
        return QByteArray(reinterpret_cast<const char*>(buffer.data()), written);
    };
    side.write = [&api](int kind, int index, const QByteArray& data) {
        return std::int32_t(api.MAPI_setLibData(kind, static_cast<short>(index), 0,
                                                reinterpret_cast<const unsigned char*>(data.constData()),
                                                int(data.size()), true));
    };
    return side;
}

Side consoleSide(TestConsole& console)
{
    Side side;
    side.limits = [&console](int kind, int recordKind, IMemAPI::TLibData& info) {
        info = {};
        if (isPlugin(kind)) {
            const int slot = pluginSlot(recordKind);
            if (slot < 0 || slot >= int(CPlugin::kSlots))
                return false;
            // Slot-card limits are built from constants rather than read: slot n starts at n * 512
            // and covers kScenes entries. Entry 1 is read-only, so the fill starts at the slot's
            // second scene.
            info.lowest = static_cast<unsigned short>(slot * 512);
            info.highest = static_cast<unsigned short>(info.lowest + CPlugin::kScenes - 1);
            info.readOnlyMax = 1;
            info.dataSize = CPlugin::kBlockSize;
            return true;
        }
        // The callback copies the library's limits while consoleLibrary grants access to it; the
        // result is false when the console does not return kOk.
        return console.consoleLibrary(kind, [&info](CLibraryBase& library) {
                   info.lowest = static_cast<unsigned short>(library.GetLibNumMin());
                   info.highest = static_cast<unsigned short>(library.GetLibNumMax());
                   info.readOnlyMax = static_cast<unsigned short>(library.GetReadOnlyMax());
                   info.userReadOnlyMax = library.GetUserReadOnlyMax();
                   info.dataSize = library.GetDataSize();
                   return MemResult::kOk;
               })
            == MemResult::kOk;
    };
    // Reads and writes go straight to the console and, like limits, keep a reference to it.
    side.read = [&console](int kind, int index) { return console.consoleLibraryData(kind, index); };
    side.write = [&console](int kind, int index, const QByteArray& data) {
        return console.setConsoleLibraryData(kind, index, data);
    };
    return side;
}

} // namespace LibraryFill
