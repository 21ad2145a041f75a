#pragma once
// Element and parameter numbers that the memory itself relies on. The
// element numbers are the generated ones of the built-in table set.

#include <mixcore/memory/data/elementids.h>

#include <cstdint>

namespace memid {
using namespace ElementId;

// Parameters.
inline constexpr std::uint32_t kKeySelectPreview = 42; // of kBackupKeySelect
inline constexpr std::uint32_t kLibEditFlag = 2;       // of kBackupLibrary
inline constexpr std::uint32_t kLibUndoStatus = 4;     // of kBackupLibrary
inline constexpr std::uint32_t kGEQFlat = 2;           // of kGEQ
} // namespace memid
