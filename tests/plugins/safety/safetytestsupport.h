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
    // The output isolation dialog's parameters.
    kSetupOutputIsolateMix = 275,
    kSetupOutputIsolateMatrix = 276,
    kSetupOutputIsolateStereo = 277,
    kNameMixModule = 140,
    kNameMatrixModule = 141,
    kNameStereoOutModule = 142,
    kMixPair = 28,
    kMatrixPair = 76,
    kStereoPair = 90,
    kPatchOutEffectSrc = 137,
    kPatchOutGEQSrc = 138,
    kNumActiveFx = 117,
    // The selective-recall marks of the current scene.
    kSceneRecallSafeIn = 6,
    kSceneRecallSafeMix = 7,
    kSceneRecallSafeMatrix = 8,
    kSceneRecallSafeStereo = 9,
    kSceneRecallSafeEffect = 10,
    kSceneRecallSafeGEQ = 11,
    kSceneRecallSafeDCA = 12,
    kSceneRecallSafeMuteMaster = 13,
    kSceneRecallSafeMIDIRemote = 14,
};
constexpr short kIsolateOn = 0;
constexpr short kIsolateMode = 1;
constexpr short kNameShort = 0;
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

// The element and channel of an output row's kind: mix rows 0 to 23, matrix
// rows 24 to 31, stereo rows 32 to 35.
struct OutputRow {
    short isolate;
    short name;
    short pair;
    short channel;
};
inline OutputRow outputRow(int row)
{
    if (row < 24)
        return {kSetupOutputIsolateMix, kNameMixModule, kMixPair, short(row)};
    if (row < 32)
        return {kSetupOutputIsolateMatrix, kNameMatrixModule, kMatrixPair, short(row - 24)};
    return {kSetupOutputIsolateStereo, kNameStereoOutModule, kStereoPair, short(row - 32)};
}

inline void writeIfDifferent(short element, short parameter, short channel, int v)
{
    if (value(element, parameter, channel) != v)
        write(element, parameter, channel, v);
}

// The scene-side elements (the current scene's selective-recall marks) and
// their setup-side counterparts, with their channels and whether they carry
// a mode.
struct Marks {
    short scene;
    short setup;
    short channels;
    bool mode;
};
constexpr Marks kMarks[] = {
    {kSceneRecallSafeIn, kSetupRecallSafeIn, 64, true},
    {kSceneRecallSafeMix, kSetupRecallSafeMix, 24, true},
    {kSceneRecallSafeMatrix, kSetupRecallSafeMatrix, 8, true},
    {kSceneRecallSafeStereo, kSetupRecallSafeStereo, 4, true},
    {kSceneRecallSafeEffect, kSetupRecallSafeEffect, 8, false},
    {kSceneRecallSafeGEQ, kSetupRecallSafeGEQ, 20, false},
    {kSceneRecallSafeDCA, kSetupRecallSafeDCA, 8, false},
    {kSceneRecallSafeMuteMaster, kSetupRecallSafeMuteMaster, 2, false},
    {kSceneRecallSafeMIDIRemote, kSetupRecallSafeMIDIRemote, 8, false},
};

// Every scene mark off and every scene mode at its default (the whole
// channel).
inline void clearSceneMarks()
{
    for (const Marks& m : kMarks) {
        for (short c = 0; c < m.channels; ++c) {
            writeIfDifferent(m.scene, kRecallSafeOn, c, 0);
            if (m.mode)
                writeIfDifferent(m.scene, kRecallSafeMode, c, 1);
        }
    }
}

// Every output unpaired, not isolated, isolating the whole channel and with
// a blank short name; no GEQ or effect unit fed from an output; an empty
// undo history.
inline void clearIsolationMemory()
{
    for (int row = 0; row < 36; ++row) {
        const OutputRow r = outputRow(row);
        writeIfDifferent(r.pair, 0, r.channel, 0);
        writeIfDifferent(r.isolate, kIsolateOn, r.channel, 0);
        writeIfDifferent(r.isolate, kIsolateMode, r.channel, 1);
        writeIfDifferent(r.name, kNameShort, r.channel, 0x20202020);
    }
    for (short unit = 0; unit < 20; ++unit)
        writeIfDifferent(kPatchOutGEQSrc, 0, unit, 0);
    for (short unit = 0; unit < 8; ++unit) {
        writeIfDifferent(kPatchOutEffectSrc, 0, unit, 0);
        writeIfDifferent(kPatchOutEffectSrc, 1, unit, 0);
    }
    api().MAPI_flushUndoBuffers();
}

} // namespace SafetyTest
