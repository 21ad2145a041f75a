#pragma once
// Column records of collections and libraries, the version table rows and
// the layouts they name.
//
// A column record is seven words (28 bytes):
//   word 0: bits 31-16 reserved (libraries: record version), 15-0 highest version
//   word 1: bits 31-16 memory (layout) version, 15-0 version-table index (column kind)
//   word 2: bits 31-16 factory-image index into gDefaultTable, 15-0 deliver filter
//   word 3: bits 31-16 PreStore, 15-0 PostStore procedure
//   word 4: bits 31-16 PreRecall, 15-0 PostRecall procedure
//   word 5: bits 31-24 flags, 23-16 banks, 15-0 status channel
//   word 6: extra buffer size in bytes
//
// A layout is a word with the entry count followed by three words per entry:
//   word 0: bits 31-16 element, 15-0 channel count
//   word 1: bits 31-16 first parameter, 15-0 last parameter (inclusive)
//   word 2: bits 31-16 reserved, 15-0 entry flags

#include <cstdint>

namespace ColumnRecord {
inline constexpr unsigned kWords = 7;
inline unsigned highestVersion(const std::uint32_t* r) { return r[0] & 0xFFFF; }
inline unsigned memVersion(const std::uint32_t* r) { return r[1] >> 16; }
inline unsigned versionTableIndex(const std::uint32_t* r) { return r[1] & 0xFFFF; }
inline unsigned factoryImage(const std::uint32_t* r) { return r[2] >> 16; }
inline unsigned deliverFilter(const std::uint32_t* r) { return r[2] & 0xFFFF; }
inline unsigned preStore(const std::uint32_t* r) { return r[3] >> 16; }
inline unsigned postStore(const std::uint32_t* r) { return r[3] & 0xFFFF; }
inline unsigned preRecall(const std::uint32_t* r) { return r[4] >> 16; }
inline unsigned postRecall(const std::uint32_t* r) { return r[4] & 0xFFFF; }
inline unsigned flags(const std::uint32_t* r) { return r[5] >> 24; }
inline unsigned banks(const std::uint32_t* r) { return (r[5] >> 16) & 0xFF; }
inline unsigned statusChannel(const std::uint32_t* r) { return r[5] & 0xFFFF; }
inline std::uint32_t extraSize(const std::uint32_t* r) { return r[6]; }
} // namespace ColumnRecord

namespace LayoutEntry {
inline constexpr unsigned kWords = 3;
inline unsigned element(const std::uint32_t* e) { return e[0] >> 16; }
inline unsigned channels(const std::uint32_t* e) { return e[0] & 0xFFFF; }
inline unsigned firstParam(const std::uint32_t* e) { return e[1] >> 16; }
inline unsigned lastParam(const std::uint32_t* e) { return e[1] & 0xFFFF; }
inline unsigned flags(const std::uint32_t* e) { return e[2] & 0xFFFF; }

inline constexpr unsigned kCollectCurrent = 0x8000;
inline constexpr unsigned kDeliver = 0x4000;
inline constexpr unsigned kChannelModeMask = 0x3800;
inline constexpr unsigned kChannelFromBank = 0x1000;
inline constexpr unsigned kChannelFromStatus = 0x1800;
inline constexpr unsigned kBanked = 0x2000;
inline unsigned channelMode(const std::uint32_t* e) { return flags(e) & kChannelModeMask; }
} // namespace LayoutEntry

// Column flag: the image follows the scene-memory layout.
namespace ColumnFlag {
inline constexpr unsigned kSceneLayout = 0x04;
} // namespace ColumnFlag

// Converts an image of an older layout into the newest one; 0 on success.
using ImageConverter = std::int32_t (*)(const void* source, unsigned long sourceSize, void* destination,
                                        unsigned long destinationSize);

// One row of a per-kind version table: the layout of that version, the
// converter to the newest version (none for the newest) and the record size
// of that version in bytes (0 for the newest, whose size its layout gives).
// An older version without layout or converter is not readable.
struct VersionRow {
    const std::uint32_t* layout;
    ImageConverter converter;
    std::uint32_t recordSize;
};
