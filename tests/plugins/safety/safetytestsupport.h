#pragma once
// What the recall-safety tests share: the parameters the recall-safe window
// shows and a memory in which each test starts alike, over the session of
// the plug-in tests.

#include "tests/plugins/common/plugintestsession.h"

namespace SafetyTest {

// Element numbers of the memory model.
enum Element : short {
    kSceneRecallSafeMaster = 5,
    kPatchInInput = 125,
    kSetupPreferenceByte = 147,
    kSetupPairMode = 148,
    kSetupRecallSafeHA = 250,
    kSetupRecallSafeIn = 251,
    kSetupRecallSafeMix = 252,
    kSetupRecallSafeMatrix = 253,
    kSetupRecallSafeStereo = 254,
    kSetupRecallSafeEffect = 255,
    kSetupRecallSafeGEQ = 256,
    kSetupRecallSafeDCA = 257,
    kSetupRecallSafeMuteMaster = 258,
    kSetupRecallSafeMIDIRemote = 259,
    kSetupOutputIsolate = 274,
};
// Parameters of the recall-safe elements.
constexpr short kRecallSafeOn = 0;
constexpr short kRecallSafeMode = 1;
// The channel of kSetupPreferenceByte that holds the safe-key mode.
constexpr short kSafeKeyModeChannel = 7;

using PluginTest::api;
using PluginTest::cellCentre;
using PluginTest::clickCell;
using PluginTest::consoleHolds;
using PluginTest::session;
using PluginTest::value;
using PluginTest::write;

// Every recall-safe switch off, every mode at its default (the whole
// channel), the safe-key mode, the isolation and the pair mode at 0, so that
// each test starts from the same memory.
inline void clearSafeMemory()
{
    for (short element = kSetupRecallSafeHA; element <= kSetupRecallSafeMIDIRemote; ++element) {
        const int channels = api().MAPI_getNumChannels(element, nullptr);
        for (short c = 0; c < channels; ++c) {
            if (value(element, kRecallSafeOn, c) != 0)
                write(element, kRecallSafeOn, c, 0);
            if (element >= kSetupRecallSafeIn && element <= kSetupRecallSafeStereo
                && value(element, kRecallSafeMode, c) != 1)
                write(element, kRecallSafeMode, c, 1);
        }
    }
    for (const auto& [element, channel] : {std::pair {kSetupPreferenceByte, kSafeKeyModeChannel},
                                           std::pair {kSetupOutputIsolate, short(0)}, std::pair {kSetupPairMode, short(0)},
                                           std::pair {kSceneRecallSafeMaster, short(0)}}) {
        const short parameter = element == kSceneRecallSafeMaster ? kRecallSafeMode : 0;
        if (value(element, parameter, channel) != 0)
            write(element, parameter, channel, 0);
    }
}

} // namespace SafetyTest
