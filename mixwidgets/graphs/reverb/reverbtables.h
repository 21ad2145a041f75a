#pragma once
// The constant data of the reverb conversions and of the reverb shape model:
// the 61 frequencies and 70 reverb times of the effect's parameter scale, and
// the decay-envelope templates of the hall, room and plate reverbs.

#include <array>
#include <cstdint>
#include <span>

namespace ReverbUtils {

// Frequencies of the parameter scale in Hz, index 0 .. 60 (34 is 1 kHz).
inline constexpr int kFrequencies = 61;
extern const std::array<float, kFrequencies> kFrequencyTable;

// Reverb times of the parameter scale in seconds, index 0 .. 69.
inline constexpr int kReverbTimes = 70;
extern const std::array<float, kReverbTimes> kReverbTimeTable;

// Index ranges of the scale used by the conversions.
inline constexpr short kHpfMax = 52;       // 8 kHz
inline constexpr short kLpfMin = 34;       // 1 kHz
inline constexpr short kLpfMax = 60;       // 20 kHz
inline constexpr short kLowFreqMin = 1;    // 22 Hz
inline constexpr short kLowFreqMax = 59;   // 18 kHz
inline constexpr short kInitDelayMax = 1250; // 125.0 ms

} // namespace ReverbUtils

// The linear rise of an envelope template: its length in samples at 44.1 kHz
// and the amplitude gained per sample.
struct AttackCurve {
    std::int32_t samples;
    double slope;
};

// One release segment of an envelope template, 4000 samples long: the
// amplitude at its start and its natural-log decay per sample (negative).
struct ReleaseCurve {
    std::int32_t amplitude;
    double rate;
};

namespace ReverbUtils {

inline constexpr int kReleaseSegmentSamples = 4000;

// The envelope template of one reverb type and the settings it was made at.
struct EnvelopeTemplate {
    AttackCurve attack;
    std::span<const ReleaseCurve> release;
    short baseRtIndex;
    short baseRoomSize;
    short baseDecay;
};

// Hall (0), room (1) and plate (2).
inline constexpr int kReverbTypes = 3;
extern const std::array<EnvelopeTemplate, kReverbTypes> kEnvelopeTemplates;

} // namespace ReverbUtils
