#pragma once
// The memory API's own rules for single parameters: the numbers it names,
// the trigger parameters, the overridden limits and defaults, the
// alternative defaults and the selectable effect types.

#include <cstdint>
#include <optional>
#include <span>

namespace paramrules {

// Elements.
inline constexpr int kInputComp = 45;
inline constexpr int kInputEQ = 48;
inline constexpr int kMixFader = 62;
inline constexpr int kMixComp = 65;
inline constexpr int kMixEQ = 67;
inline constexpr int kMatrixFader = 81;
inline constexpr int kMatrixComp = 84;
inline constexpr int kMatrixEQ = 86;
inline constexpr int kStereoComp = 98;
inline constexpr int kStereoEQ = 100;
inline constexpr int kGEQ = 115;
inline constexpr int kPEQ = 116;
inline constexpr int kEffect = 118;
inline constexpr int kPatchInInput = 125;
inline constexpr int kKA316 = 145;
inline constexpr int kSetupUserDefine = 166;
inline constexpr int kSetupCue = 206;
inline constexpr int kSetupCueInput = 207;
inline constexpr int kSetupDIOCascade = 197;
inline constexpr int kSetupVSCOn = 271;
inline constexpr int kBackupKeySelect = 287;
inline constexpr int kBackupLibrary = 302;
inline constexpr int kBackupCurrentFs = 312;
inline constexpr int kBackupEffect = 318;
inline constexpr int kBackupOutTrimParam = 321;
inline constexpr int kCodec = 398;
inline constexpr int kConsoleInfo = 399;

// Parameters.
inline constexpr int kCompType = 3;
inline constexpr int kCompKnee = 8;
inline constexpr int kEQFlat = 0;
inline constexpr int kGEQFlat = 2;
inline constexpr int kGEQGain1 = 4;
inline constexpr int kGEQGain31 = 34;
inline constexpr int kEffectType = 10;
inline constexpr int kEffectParam1 = 11;
inline constexpr int kEffectParam32 = 42;
inline constexpr int kCueDigitalLevel = 14;
inline constexpr int kVSCOn = 0;
inline constexpr int kKeySelectPreview = 42;
inline constexpr int kKeySelectEff = 35;
inline constexpr int kLibEditFlag = 2;
inline constexpr int kCurrentFs = 0;
inline constexpr int kEffectPlayFlag = 2;
inline constexpr int kEffectRecFlag = 3;
inline constexpr int kEffectVUAdjust = 45;
inline constexpr int kPatchIn = 0;
inline constexpr int kDIOMemSyncStart = 9;
inline constexpr int kPair = 0; // of a pair element: whether the channel is paired

// The channel count that the memory API reports for kSetupCueInput.
inline constexpr int kSetupCueInputChannels = 64;
// The channel count MAPI_maxAllChannels reports.
inline constexpr int kMaxAllChannels = 100;
// The number of effect units (channels of kEffect).
inline constexpr int kEffectUnits = 8;

// The value that every alternative default holds.
inline constexpr std::int32_t kAlternativeDefault = 823;

struct AltDefault {
    std::int16_t element;
    std::int16_t parameter;
    std::int32_t value;
};
// The 46 alternative defaults, in search order.
std::span<const AltDefault> alternativeDefaults();
// The alternative default of (element, parameter); none when not in the table.
std::optional<std::int32_t> alternativeDefault(int element, int parameter);

// Parameters whose value is sent negated (1 for a stored 0, else 0): the
// flat keys of the equalisers and the output trim reset.
bool isTriggerParameter(int element, int parameter);
// The flat keys of the channel equalisers, whose writes flush the undo lists.
bool flushesUndo(int element, int parameter);
// Compressor knees limited to 5 while the compressor type is 0 or 1.
bool hasLimitedKnee(int element, int parameter);
// The element's own maximum overridden (kEffectVUAdjust: 20).
std::optional<std::int32_t> maximumOverride(int element, int parameter);
// The descriptor's default overridden (the mix and matrix faders, the cue's
// digital level: 0).
std::optional<std::int32_t> defaultOverride(int element, int parameter);
// Writes that are compared with the stored value read as raw (kSetupUserDefine).
inline bool isComparedWithOriginal(int element) { return element == kSetupUserDefine; }

// The sampling frequency of a frequency code (0 to 3); 48000 for any other code.
int frequencyOfCode(std::int32_t code);

// The 55 selectable effect type numbers, in list order.
std::span<const int> selectableEffectTypes();

} // namespace paramrules
