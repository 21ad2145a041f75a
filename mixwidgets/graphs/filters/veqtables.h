#pragma once
// The tables of the vintage-EQ model (CVEQ): the range, converter kind and
// default of each of its 37 effect parameters, and the frequency steps that
// its frequency parameters take in memory.

#include <array>

namespace NS_VEQ {

// The converter between a memory value and an effect value (VEQParam).
enum EConverterKind { kLinear = 0, kLog = 1, kNull = 2, kFreqTable = 3 };

struct TEffectParameter {
    float min;
    float max;
    int kind; // EConverterKind
    float defaultValue;
};

inline constexpr int kEffectParameters = 37;
extern const std::array<TEffectParameter, kEffectParameters> kEffectParameterTable;

// Memory values 0 .. 136 of a frequency parameter, in Hz.
inline constexpr int kFrequencySteps = 137;
extern const std::array<double, kFrequencySteps> kFrequencyTable;

} // namespace NS_VEQ
