#pragma once
// The blocks of memory that the console and the editor exchange as a whole
// (the twelve libraries, the slot-card data and the setup, program-change,
// control-change, event-list, user-defined-key, MIDI-remote and fader-mode
// memories), each known by several keys: the eight-character kind name of
// the function messages, the type byte of bulk dumps, the category of the
// console file, the kind number of the memory API and the indexes under
// which its current data travel. One constant table ties the keys together.

#include <cstdint>

struct TCAT_ID_Plus_LibKind {
    std::uint32_t column;          // the library column whose current data the row covers
    std::uint32_t indexBase;       // added to (number - lowest number) to give a stored entry's record index
    const char* displayName;       // shown while the block is exchanged
    std::uint8_t bulkType;         // the type byte of its bulk dumps and requests
    const char* consoleKindName;   // eight characters, no terminator needed
    std::uint16_t recordKind;      // the console-file category; 0x7FFF ends the table
    std::int16_t kindNumber;       // library kind 0 to 11; -1 to -7 the memories; 1965 the slot-card data
    std::int16_t currentDataIndex; // the first index of its current data
    std::int16_t currentDataCount; // consecutive current-data indexes
    std::uint32_t transferMask;    // LibTransfer bits
};

// Which parts of a block take part in which transfer.
namespace LibTransfer {
inline constexpr std::uint32_t kEntriesToFile = 0x01;
inline constexpr std::uint32_t kEntriesInSync = 0x02;
inline constexpr std::uint32_t kCurrentInSync = 0x04; // with kEntriesInSync only
inline constexpr std::uint32_t kCurrentToFile = 0x08;
inline constexpr std::uint32_t kEntriesInSelectiveSync = 0x10;
inline constexpr std::uint32_t kCurrentInSelectiveSync = 0x20;
} // namespace LibTransfer

namespace LibKindTable {
inline constexpr std::uint16_t kEndRecordKind = 0x7FFF;
inline constexpr std::int16_t kPluginKindNumber = 1965;
inline constexpr unsigned kRows = 31;
} // namespace LibKindTable

// The table: 31 rows and the end row.
const TCAT_ID_Plus_LibKind* libMappings();
// The first row whose kind number, taken as an unsigned 16-bit value, is the argument; null when none.
const TCAT_ID_Plus_LibKind* findLibInfo(unsigned short kind);
// The first row whose kind name is the first eight bytes of the argument; null for null or none.
const TCAT_ID_Plus_LibKind* findLibInfo(const char* name);
// The first row of a library kind (negative kinds never match) whose current-data range holds the index.
const TCAT_ID_Plus_LibKind* findLibInfoForCurrentData(unsigned short kind, unsigned short index);
// The change-flag bit of library data written from the editor's file side.
constexpr std::uint32_t setDataFromInternalFileSizeBitMask() { return 0x2000; }
