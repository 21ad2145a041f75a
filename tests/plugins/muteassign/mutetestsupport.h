#pragma once
// What the mute-group assign tests share: the parameters the window shows,
// the real memory API with the test console (one session for the whole test
// program: windows of every test bind to it) and the clearing of the memory
// the window shows; the helpers of every assign-window test come with it.

#include "parambind/imemapi.h"
#include "tests/plugins/common/assigntestsupport.h"
#include "tests/plugins/common/plugintestsupport.h"

namespace MuteTest {

using namespace PluginTest;

// Element numbers of the parameters the window shows; parameter 0 each.
enum Element : short {
    kSceneMuteMaster = 27,
    kInputMute = 51,
    kMixGroup = 74,
    kMatrixGroup = 88,
    kStereoGroup = 107,
    kSetupPairMode = 148,
    kMuteSafeInput = 225,
    kMuteSafeMix = 226,
    kMuteSafeMatrix = 227,
    kMuteSafeStereo = 228,
};

// The memory API and the test console of the whole program.
inline ConsoleSession& session()
{
    return PluginTest::programSession();
}

inline IMemAPI& api()
{
    return *session().api();
}

// Zero in every channel of the assign words, the masters and the mute-safe
// switches, so that each test starts from the same memory.
inline void clearMuteMemory()
{
    const struct {
        short element;
        short channels;
    } words[] = {{kInputMute, 64},    {kMixGroup, 24},      {kMatrixGroup, 8},     {kStereoGroup, 4},
                 {kSceneMuteMaster, 8}, {kMuteSafeInput, 64}, {kMuteSafeMix, 24},   {kMuteSafeMatrix, 8},
                 {kMuteSafeStereo, 4},  {kSetupPairMode, 1}};
    for (const auto& w : words)
        for (short c = 0; c < w.channels; ++c)
            if (value(w.element, c) != 0)
                write(w.element, c, 0);
}

} // namespace MuteTest
