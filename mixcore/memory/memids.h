#pragma once
// Element and parameter numbers that the memory itself relies on.

#include <cstdint>

namespace memid {
inline constexpr std::uint32_t kNumModules = 0;
inline constexpr std::uint32_t kSceneDateTime = 2;
inline constexpr std::uint32_t kSceneInPatchLink = 15;
inline constexpr std::uint32_t kSceneOutPatchLink = 16;
inline constexpr std::uint32_t kSceneHALink = 17;
inline constexpr std::uint32_t kGEQ = 115;
inline constexpr std::uint32_t kEffect = 118;
inline constexpr std::uint32_t kSceneReserved = 124;
inline constexpr std::uint32_t kPatchInInput = 125;
inline constexpr std::uint32_t kPatchInInsertInput = 126;
inline constexpr std::uint32_t kPatchOutInsertInput = 133;
inline constexpr std::uint32_t kPatchMonitorInsertInput = 134;
inline constexpr std::uint32_t kKA316Host = 143;
inline constexpr std::uint32_t kKA316Setup = 144;
inline constexpr std::uint32_t kKA316 = 145;
inline constexpr std::uint32_t kSetupVSCOn = 271;
inline constexpr std::uint32_t kSetupVSCTable = 272;
inline constexpr std::uint32_t kBackupKeySelect = 287;
inline constexpr std::uint32_t kBackupLibrary = 302;

// Parameters.
inline constexpr std::uint32_t kKeySelectPreview = 42; // of kBackupKeySelect
inline constexpr std::uint32_t kLibEditFlag = 2;       // of kBackupLibrary
inline constexpr std::uint32_t kLibUndoStatus = 4;     // of kBackupLibrary
inline constexpr std::uint32_t kGEQFlat = 2;           // of kGEQ
} // namespace memid
