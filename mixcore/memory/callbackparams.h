#pragma once
// The record that every change announcement of the memory carries.

#include <cstdint>

class CMixerMemory;

struct CallbackParams {
    std::uint32_t kind;       // what changed (0-57, 62)
    CMixerMemory* memory;     // the memory that announces
    std::uint32_t data[5];    // data of the kind; words a kind does not name are 0
    std::uint32_t mask;       // the flag word of the announcement
    std::uint32_t mode;       // the secondary-instance word: 0 but in a secondary memory
};

using MemCallback = void (*)(CallbackParams params);

// Announcement kinds raised by the memory itself.
namespace CallbackKind {
inline constexpr std::uint32_t kChannelCopy = 24;
inline constexpr std::uint32_t kChannelPaste = 25;
inline constexpr std::uint32_t kPair = 26;
inline constexpr std::uint32_t kDirty = 27;
inline constexpr std::uint32_t kValue = 28;
inline constexpr std::uint32_t kDirtyForAnother = 30;
inline constexpr std::uint32_t kGroupPairEnable = 32;
inline constexpr std::uint32_t kPairBreak = 36;
inline constexpr std::uint32_t kCollectionData = 37;
inline constexpr std::uint32_t kLocked = 44;
inline constexpr std::uint32_t kChannelMove = 55;
inline constexpr std::uint32_t kSelectedMachine = 56;
} // namespace CallbackKind
