#pragma once
// The counters of recall-safe channels (kBackupNumSelectiveRecall for the
// scene, kBackupNumRecallSafe for the setup): counter 0 counts the channels
// whose kRecallSafeOn is set, the others the channels whose mode has a given
// bit. Counter 10 of the inputs counts the head-amp switches.

#include <array>

namespace recallsafe {

// The counter raised by each bit of a mode; -1 counts nothing (input bit 8).
inline constexpr std::array<int, 10> kInputModeCounter = {1, 2, 3, 4, 5, 6, 7, 9, -1, 11};
inline constexpr std::array<int, 8> kOutputModeCounter = {1, 3, 5, 6, 7, 8, 9, 11};

} // namespace recallsafe
