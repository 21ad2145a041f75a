#pragma once
// The observer key: the one 32-bit number that names one parameter of one
// channel in the memory API's observer registry.

#include <cstdint>

// Element shifted left by 22 bits, OR parameter shifted left by 11 bits, OR
// channel. Nothing is masked: the memory's limits keep the element below
// 1024 and parameter and channel below 2048 (see observerKeyFits).
constexpr std::uint32_t observerKey(std::uint32_t element, std::uint32_t parameter, std::uint32_t channel)
{
    return (element << 22) | (parameter << 11) | channel;
}

// True when a resolved address (all parts 0 or more) fits the key's bits, so
// that no two addresses share a key.
constexpr bool observerKeyFits(int element, int parameter, int channel)
{
    return element >= 0 && element < 1024 && parameter >= 0 && parameter < 2048 && channel >= 0
        && channel < 2048;
}

// The reserved key of the meter data. Its proxy belongs to the meter owner and
// is the only one that leaves the registry again on unregistration.
inline constexpr std::uint32_t kMeterObserverKey = 0xBEAFDEAD;
// The reserved key of the time-code counter.
inline constexpr std::uint32_t kTimeCodeObserverKey = 0xDEADBEEF;

static_assert(observerKey(1, 2, 3) == 0x00401003u);
