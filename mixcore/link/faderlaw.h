#pragma once
// The fader law: a fader parameter holds a position 0 to 1023, and its
// travel on screen (5046 units) runs through four linear segments, so that
// the range around 0 dB gets more room than the ends.
//
//   position   0 to  123: travel 2u
//   position 124 to  423: travel 6u - 492
//   position 424 to  623: travel 3u + 777
//   position 624 to 1023: travel 6u - 1092
//
// Also the fader-to-level table that the memory's fader procedures use.

#include <array>
#include <cstdint>

// The full travel of a fader in units.
inline constexpr int kFaderTravel = 5046;
// The finest fraction of a unit the reverse law takes.
inline constexpr std::uint32_t kFaderTravelScale = 16384;
// The last fader position.
inline constexpr int kFaderMaxPosition = 1023;

// The travel of a position; positions outside 0 to 1023 are taken as the
// nearer end.
std::int16_t FadPointToLinear(std::int16_t position);

// The nearest position of a travel given in units of 1/16384; 1023 at and
// above the full travel.
std::uint16_t LinearToFadPoint(std::uint32_t scaledTravel);

// The pixel offset of a position on a fader of `pixels` pixels.
std::uint8_t ViewFadPointCalc(std::uint16_t position, std::uint8_t pixels);

// The position of a pixel offset on a fader of `pixels` pixels; 0 for a
// fader without pixels.
std::uint16_t DragFadIntDatCalc(std::uint8_t offset, std::uint8_t pixels);

// The position of a fade from `start` to `target` that began at `startTime`
// and lasts `duration`, at the time `now`.
std::uint16_t NextFadPointCalc(std::uint16_t target, std::uint16_t start, long startTime, long duration, long now);

// The level of every fader position in hundredths of a decibel; -32768 is
// no signal (position 0), 823 is 0 dB and 1023 is +10 dB.
extern const std::array<std::int16_t, kFaderMaxPosition + 1> fad_p10dB;

// The same table as the memory takes it (SetFadDBTable).
const std::uint16_t* fad_p10dBTable();
