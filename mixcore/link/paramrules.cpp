/*
 * Holds the memory API's fixed per-parameter rules as constant tables and answers lookups on them
 * by linear search. Each function keeps no state and reads only its own table or constants, so
 * calls may come in any order.
 */
#include "mixcore/link/paramrules.h"

#include <array>

namespace paramrules {
namespace {

constexpr std::int32_t kAlt = kAlternativeDefault;

// Counted out, 4 faders, 8 stereo-to-matrix levels, the DCA fader, 24 input-to-mix levels
// (parameters 5 to 5 + 3 × 23 = 74), 8 mix-to-matrix levels and the cue level make the 46 entries.
constexpr std::array<AltDefault, 46> kAltDefaults {{
    {39, 0, kAlt},  // kInputFader
    {62, 0, kAlt},  // kMixFader
    {81, 0, kAlt},  // kMatrixFader
    {95, 0, kAlt},  // kStereoFader
    {104, 0, kAlt}, {104, 1, kAlt}, {104, 2, kAlt}, {104, 3, kAlt}, // kStereoToMatrixLevel
    {104, 4, kAlt}, {104, 5, kAlt}, {104, 6, kAlt}, {104, 7, kAlt},
    {111, 0, kAlt}, // kDCAFader
    // kInputToMix: kMix1Level to kMix24Level, every third parameter from 5.
    {54, 5, kAlt},  {54, 8, kAlt},  {54, 11, kAlt}, {54, 14, kAlt}, {54, 17, kAlt}, {54, 20, kAlt},
    {54, 23, kAlt}, {54, 26, kAlt}, {54, 29, kAlt}, {54, 32, kAlt}, {54, 35, kAlt}, {54, 38, kAlt},
    {54, 41, kAlt}, {54, 44, kAlt}, {54, 47, kAlt}, {54, 50, kAlt}, {54, 53, kAlt}, {54, 56, kAlt},
    {54, 59, kAlt}, {54, 62, kAlt}, {54, 65, kAlt}, {54, 68, kAlt}, {54, 71, kAlt}, {54, 74, kAlt},
    {71, 0, kAlt}, {71, 1, kAlt}, {71, 2, kAlt}, {71, 3, kAlt}, // kMixToMatrixLevel
    {71, 4, kAlt}, {71, 5, kAlt}, {71, 6, kAlt}, {71, 7, kAlt},
    {206, 14, kAlt}, // kSetupCue, kCueDigitalLevel
}};

struct Address {
    int element;
    int parameter;
};

// The keys: the memory never stores them (each reads 0 between presses), so
// every press is written and goes to the console as 1.
constexpr std::array<Address, 8> kTriggers {{
    {kInputEQ, kEQFlat},
    {kMixEQ, kEQFlat},
    {kMatrixEQ, kEQFlat},
    {kStereoEQ, kEQFlat},
    {kPEQ, kEQFlat},
    {kGEQ, kGEQFlat},
    {kBackupOutTrimParam, 1}, // kOutPortTrimInit
    {kSetupDIOCascade, kDIOMemSyncStart},
}};

// Types 0 to 42 are followed by twelve more that are not in ascending order; callers get this list
// order unchanged.
constexpr std::array<int, 55> kSelectableEffectTypes {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
    40, 41, 42, 49, 61, 58, 59, 60, 52, 53, 54, 55, 56, 57, 62,
};

constexpr std::array<int, 4> kFrequencies {44100, 48000, 88200, 96000};

} // namespace

std::span<const AltDefault> alternativeDefaults()
{
    return kAltDefaults;
}

// The first entry matching both fields wins; since every entry holds kAlternativeDefault, any hit
// returns 823.
std::optional<std::int32_t> alternativeDefault(int element, int parameter)
{
    for (const AltDefault& d : kAltDefaults)
        if (d.element == element && d.parameter == parameter)
            return d.value;
    return std::nullopt;
}

bool isTriggerParameter(int element, int parameter)
{
    for (const Address& a : kTriggers)
        if (a.element == element && a.parameter == parameter)
            return true;
    return false;
}

// The PEQ and GEQ flat keys are trigger parameters too, but their writes do not flush the undo
// lists.
bool flushesUndo(int element, int parameter)
{
    return parameter == kEQFlat
        && (element == kInputEQ || element == kMixEQ || element == kMatrixEQ || element == kStereoEQ);
}

bool hasLimitedKnee(int element, int parameter)
{
    return parameter == kCompKnee && (element == kInputComp || element == kMatrixComp || element == kStereoComp);
}

std::optional<std::int32_t> maximumOverride(int element, int parameter)
{
    if (element == kBackupEffect && parameter == kEffectVUAdjust)
        return 20;
    return std::nullopt;
}

// For the two faders the override covers every parameter of the element; for the cue it covers
// only its digital level.
std::optional<std::int32_t> defaultOverride(int element, int parameter)
{
    if (element == kMixFader || element == kMatrixFader)
        return 0;
    if (element == kSetupCue && parameter == kCueDigitalLevel)
        return 0;
    return std::nullopt;
}

// The code indexes kFrequencies directly: code 2 gives 88200, while -1 or 4 fall back to 48000.
int frequencyOfCode(std::int32_t code)
{
    return code >= 0 && code < static_cast<std::int32_t>(kFrequencies.size()) ? kFrequencies[code] : 48000;
}

std::span<const int> selectableEffectTypes()
{
    return kSelectableEffectTypes;
}

} // namespace paramrules
