#pragma once
// What the fader-mode assign tests share: the parameters the window shows
// and the clearing of them in the program's memory API (one session with the
// test console for the whole test program); the helpers of every
// assign-window test come with it.

#include "tests/plugins/common/assigntestsupport.h"
#include "tests/plugins/common/shortname.h"

namespace FaderTest {

using namespace PluginTest;

// Element numbers.
enum Element : short {
    kDCAName = 113,
    kNameInputChannel = 132,
    kNameMixModule = 140,
    kNameMatrixModule = 141,
    kSetupPairMode = 148,
    kSetupDCAAssign = 157,
    kSetupMonitor = 267,
};

// Parameters of kSetupDCAAssign (a bank a channel) and kSetupMonitor.
enum Parameter : short {
    kDCAAssign1 = 0,
    kMachineAssign = 8,
    kInputChAssign = 9,
    kStinFxrtnAssign = 10,
    kSTAAssign = 14,
    kSTBAssign = 15,
};

constexpr int kBanks = 6;
constexpr int kFaders = 8;

// Cell i's value: bank i / 8, fader i % 8 + 1.
inline int cellValue(int cell)
{
    return value(kSetupDCAAssign, short(kDCAAssign1 + cell % kFaders), short(cell / kFaders));
}

inline void writeCell(int cell, int v)
{
    write(kSetupDCAAssign, short(kDCAAssign1 + cell % kFaders), short(cell / kFaders), v);
}

// Every cell "STAY", every bank and stereo choice on its first entry,
// unpaired inputs: each test starts from the same memory.
inline void clearFaderMemory()
{
    auto reset = [](short element, short parameter, short channel) {
        if (value(element, parameter, channel) != 0)
            write(element, parameter, channel, 0);
    };
    for (short bank = 0; bank < kBanks; ++bank)
        for (short parameter = kDCAAssign1; parameter <= kStinFxrtnAssign; ++parameter)
            reset(kSetupDCAAssign, parameter, bank);
    reset(kSetupMonitor, kSTAAssign, 0);
    reset(kSetupMonitor, kSTBAssign, 0);
    reset(kSetupPairMode, 0, 0);
}

} // namespace FaderTest
