#pragma once
// Element and parameter numbers that the effect functions read and write.

#include <mixcore/memory/data/elementids.h>

#include <cstdint>

namespace fxid {

using ElementId::kBackupCurrentFs;   // 312
using ElementId::kBackupEffect;      // 318
using ElementId::kBackupKeySelect;   // 287
using ElementId::kEffect;            // 118
using ElementId::kEffectAddOnEnable; // 278

// kEffect, one channel per unit.
inline constexpr std::uint32_t kEffectBPM = 4;
inline constexpr std::uint32_t kEffectBypass = 6;
inline constexpr std::uint32_t kEffectUtility = 7;
inline constexpr std::uint32_t kEffectReserved = 8;
inline constexpr std::uint32_t kEffectMix = 9;
inline constexpr std::uint32_t kEffectType = 10;
inline constexpr std::uint32_t kEffectParam1 = 11; // main offset k is parameter 11 + k
inline constexpr std::uint32_t kEffectParam32 = 42;
// kBackupEffect, one channel per unit.
inline constexpr std::uint32_t kEffectMidiClkFlag = 0;
inline constexpr std::uint32_t kEffectPlayFlag = 2;
inline constexpr std::uint32_t kEffectPanTrig = 5;
inline constexpr std::uint32_t kEffectGRSelect = 6;
inline constexpr std::uint32_t kEffectTempoBasePrm1 = 10;
inline constexpr std::uint32_t kEffectTempoBaseBPM = 42;
// kBackupCurrentFs, channel 0.
inline constexpr std::uint32_t kCurrentFs = 0;
// kBackupKeySelect, channel 0.
inline constexpr std::uint32_t kKeySelectEffLink = 45;
// kEffectAddOnEnable, channel = effect type.
inline constexpr std::uint32_t kAddOnEnable = 0;

inline constexpr unsigned kUnits = 8;
inline constexpr std::uint32_t kAllFlags = 0x1FFF;
inline constexpr std::uint32_t kNoConsoleFlags = 0x1FDF; // all flags but the console-send flag 0x20

} // namespace fxid
