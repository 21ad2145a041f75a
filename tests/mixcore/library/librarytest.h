#pragma once
// The console's memory built over the built-in tables and brought to its
// power-on state, with helpers to reach its libraries, their status and
// their entries.

#include "tests/mixcore/collections/collectiontest.h"

#include "mixcore/library/librarybase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace libtest {

using colltest::Announcements;

inline constexpr std::uint32_t kAll = 0x1FFF;
inline constexpr std::uint32_t kFromConsole = 0x1FDF;
inline constexpr std::uint32_t kBackupLibrary = 302;
inline constexpr std::uint32_t kBackupLibraryTitle = 291;
inline constexpr std::uint32_t kBackupLibraryExtra = 294;
inline constexpr std::uint32_t kBackupKeySelect = 287;
inline constexpr std::uint32_t kKeySelectPreview = 42;

struct Memory : colltest::Memory {
    using colltest::Memory::Memory;
    CLibraryBase* library(unsigned kind) const { return memory->GetLibrary(kind); }
    CLibraryBase* scenes() const { return library(LibKind::kScene); }
    // A parameter of the library status element on a library's channel.
    std::int32_t status(unsigned kind, std::uint32_t param) const
    {
        return element(kBackupLibrary)->GetIndParamCore(kind, param, kPreviewStateAuto);
    }
    // A stored value of the current image, written without any procedure.
    void put(std::uint32_t e, std::uint32_t channel, std::uint32_t param, std::int32_t value) const
    {
        element(e)->SetIndParamCore(channel, param, value, kPreviewStateCurrent);
    }
    std::int32_t get(std::uint32_t e, std::uint32_t channel, std::uint32_t param) const
    {
        return element(e)->GetIndParamCore(channel, param, kPreviewStateAuto);
    }
    // A whole entry as the library hands it out.
    std::vector<std::uint8_t> entry(unsigned kind, std::uint16_t number) const
    {
        std::vector<std::uint8_t> out(library(kind)->GetDataSize());
        library(kind)->GetData(number, out.data(), static_cast<std::uint32_t>(out.size()));
        return out;
    }
    std::string title(unsigned kind, std::uint16_t number) const
    {
        char t[17] = {};
        library(kind)->GetTitle(number, t);
        return t;
    }
    // Stores the current data of a single-channel library into an entry.
    std::int32_t store(unsigned kind, std::uint16_t number, std::uint32_t flags = kAll) const
    {
        return library(kind)->Store(0, 0, number, flags, false, false);
    }
    void preview(bool on) const { put(kBackupKeySelect, 0, kKeySelectPreview, on ? 1 : 0); }
};

// The announcements of one kind recorded since the log was cleared.
inline std::vector<CallbackParams> announced(std::uint32_t kind)
{
    std::vector<CallbackParams> out;
    for (const CallbackParams& p : Announcements::log())
        if (p.kind == kind)
            out.push_back(p);
    return out;
}

} // namespace libtest
