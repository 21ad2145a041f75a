#pragma once
// EQ gain calculation: the magnitude response of a parametric or graphic EQ
// for display, one value per pixel column, computed by walking precomputed
// curves (eqcurvetables.h) instead of evaluating filters.
//
// Units: gains in 0.01 dB; frequency indexes in 1/24-octave steps (8 = 20 Hz,
// 248 = 20 kHz, twice the console's semitone frequency parameter); response
// values in 1/512 dB.
//
// The calculation keeps shared scratch buffers and its own graphic-EQ state:
// call it from one thread at a time (the GUI thread).

#include <cstdint>

extern "C" {

// The response buffer, owned by the caller. Value i stands for frequency
// index first + i x (last - first) / (n - 1).
struct T_EQ_GAIN_BUFFER {
    std::int32_t* values; // n response values, 1/512 dB
    std::int32_t n;       // number of values, at most 571
    std::uint16_t first;  // frequency index of value 0
    std::uint16_t last;   // frequency index of value n - 1
};

// One band of a parametric EQ.
struct T_EQ_BAND {
    std::uint8_t group;      // 0 .. 15; the records of a group are consecutive
    std::uint8_t type;       // 0 .. 7, see EEqBandType
    std::int32_t gain;       // 0.01 dB
    std::uint16_t frequency; // centre or corner frequency index
    std::uint8_t qRow;       // 0 .. 88 (notches 0 .. 112)
    std::uint8_t order;      // 0 or 1: high-pass family and shelf table
    std::uint8_t unity;      // 1: carries the direct path of a parallel group
    std::uint8_t on;         // 0: adds nothing
    std::uint8_t bypass;     // 1: adds nothing
};

// A parametric EQ.
struct T_EQ_DATASET {
    std::uint8_t count;    // band records in use, 0 .. 16
    std::uint8_t absolute; // 1: a non-positive parallel sum is taken by its magnitude
    T_EQ_BAND bands[16];
};

// A graphic EQ, and the saved state of its last calculation.
struct T_GEQ_DATASET {
    std::uint8_t bandCount;   // 7, 15, anything else 31 bands
    std::uint8_t notchCount;  // notches in use, 0 .. 4
    std::uint8_t bandBypass[31];
    std::int32_t bandGain[31]; // 0.01 dB
    std::uint16_t notchFrequency[4];
    std::uint8_t notchQRow[4];
    std::uint8_t notchBypass[4];
    std::uint16_t hpfFrequency;
    std::uint16_t lpfFrequency;
    std::uint8_t hpfBypass;
    std::uint8_t lpfBypass;
    std::uint8_t extra;       // a change of it alone counts as a change
};

// Fills values 0 .. n-1 with the response of the set. Answers 1, or 0 when a
// record's type exceeds 7 (the values then hold the groups finished before
// it). A buffer of fewer than 2 or more than 571 values, or whose last index
// does not lie above its first, is left flat (all 0).
int Calc_EQGain(T_EQ_GAIN_BUFFER* buffer, T_EQ_DATASET* set);

// Brings the buffer from the response of state to that of geq and copies geq
// into state. A null state means the calculation's own zeroed state and a
// full recomputation; full = 1 forces one. Answers 1 when anything changed,
// else 0 (the buffer then untouched).
int Calc_GEQGain(T_EQ_GAIN_BUFFER* buffer, T_GEQ_DATASET* state, const T_GEQ_DATASET* geq, int full);

} // extern "C"

namespace NS_EqGain {

enum EEqBandType : std::uint8_t {
    eFlat = 0,
    ePeaking = 1,
    eHighPass = 2,
    eLowPass = 3,
    eHighShelf = 4,
    eLowShelf = 5,
    eNotch = 6,
    eBandPassParallel = 7,
};

inline constexpr int kMaxPoints = 571;
inline constexpr int kMaxBands = 16;

// The band gain functions: add (direction 1) or subtract (any other
// direction) the band's curve into the buffer. Answer 0 when the band's
// curve does not exist (a table entry that is null or beyond the table),
// else 1. eqGainLowShelf ignores the direction and applies the curve with
// the sign of the gain.
using TBandGainFunction = int (*)(T_EQ_GAIN_BUFFER*, const T_EQ_BAND*, int direction);
int eqGainFlat(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction);
int eqGainPeq(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction);
int eqGainHpf(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction);
int eqGainLpf(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction);
int eqGainHighShelf(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction);
int eqGainLowShelf(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction);
int eqGainNotch(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction);
int eqGainBpfParallel(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction);

// The gain functions by band type (0 .. 7).
extern const TBandGainFunction eqBandGainTable[8];

// The Q row of a graphic-EQ bell of the given band count code (7, 15, else
// 31 bands) and gain (0.01 dB).
int geqGainRow(int bandCount, int gain);

// 2^(c / 600) for c = 0 .. 1800: the linear factor of c x 0.01 dB.
float gainToLinear(int c);

// True when the buffer's geometry can be walked: a values array, 2 .. 571
// values and last above first.
bool walkable(const T_EQ_GAIN_BUFFER& buffer);

} // namespace NS_EqGain
