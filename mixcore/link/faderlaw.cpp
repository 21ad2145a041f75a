/*
 * Computes the fader law from tables of linear segments. travelOf maps a position to screen
 * travel, and LinearToFadPoint maps a travel back to the nearest position. The pixel, drag and
 * fade helpers go through these two, so drags and fades move evenly in travel. The level table is
 * built at compile time and checked at three points.
 */
#include "mixcore/link/faderlaw.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// One linear segment of the travel: positions first..last move `step` units
// each, starting at travel `firstTravel`.
struct TravelSegment {
    int first;
    int last;
    int step;
    int firstTravel;
};

// Each firstTravel is the previous segment's last travel plus its own step (246 + 6 = 252, 2046 +
// 3 = 2049, 2646 + 6 = 2652), and 1023 ends at 2652 + 6 * 399 = 5046.
constexpr TravelSegment kTravelSegments[] = {
    {0, 123, 2, 0},
    {124, 423, 6, 252},
    {424, 623, 3, 2049},
    {624, 1023, 6, 2652},
};

// One linear run of the level table: positions first..last rise `step`
// hundredths of a decibel each from `firstLevel`.
struct LevelSegment {
    int first;
    int last;
    int firstLevel;
    int step;
};

constexpr std::int16_t kNoSignal = std::numeric_limits<std::int16_t>::min();

// Neighbouring runs share an end position and agree on it: 15 is -9600 from both sides. Position
// 823 gets -2000 + 5 * 400 = 0.
constexpr LevelSegment kLevelSegments[] = {
    {1, 15, -13800, 300},  // 3 dB
    {15, 33, -9600, 100},  // 1 dB
    {33, 223, -7800, 20},  // 0.2 dB
    {223, 423, -4000, 10}, // 0.1 dB
    {423, 1023, -2000, 5}, // 0.05 dB
};

constexpr std::array<std::int16_t, kFaderMaxPosition + 1> makeLevelTable()
{
    std::array<std::int16_t, kFaderMaxPosition + 1> table {};
    table[0] = kNoSignal;
    for (const LevelSegment& segment : kLevelSegments)
        for (int u = segment.first; u <= segment.last; ++u)
            table[static_cast<std::size_t>(u)] = static_cast<std::int16_t>(segment.firstLevel
                                                                           + segment.step * (u - segment.first));
    return table;
}

int travelOf(int position)
{
    position = std::clamp(position, 0, kFaderMaxPosition);
    for (const TravelSegment& segment : kTravelSegments)
        if (position <= segment.last)
            return segment.firstTravel + segment.step * (position - segment.first);
    return kFaderTravel;
}

} // namespace

const std::array<std::int16_t, kFaderMaxPosition + 1> fad_p10dB = makeLevelTable();

static_assert(makeLevelTable()[823] == 0 && makeLevelTable()[1023] == 1000 && makeLevelTable()[123] == -6000);

const std::uint16_t* fad_p10dBTable()
{
    return reinterpret_cast<const std::uint16_t*>(fad_p10dB.data());
}

std::int16_t FadPointToLinear(std::int16_t position)
{
    return static_cast<std::int16_t>(travelOf(position));
}

std::uint16_t LinearToFadPoint(std::uint32_t scaledTravel)
{
    const std::uint64_t t = scaledTravel;
    constexpr std::uint64_t scale = kFaderTravelScale;
    if (t >= static_cast<std::uint64_t>(kFaderTravel) * scale)
        return kFaderMaxPosition;
    // Each segment takes the travels from half a step before its first
    // position on and rounds to its nearest position; in doubled units the
    // half step stays whole.
    const std::int64_t doubled = static_cast<std::int64_t>(t) * 2;
    // Searching from the last segment down finds the highest segment whose rounding start is at or
    // below the travel, and the first segment takes everything below. Example: 250 units meet the
    // second segment (doubled 500 against 498) and give 124 at travel 252, which is nearer than
    // 123 at 246.
    for (int i = static_cast<int>(std::size(kTravelSegments)) - 1; i >= 0; --i) {
        const TravelSegment& segment = kTravelSegments[i];
        const std::int64_t threshold = (2LL * segment.firstTravel - segment.step) * static_cast<std::int64_t>(scale);
        if (doubled < threshold && i > 0)
            continue;
        const std::int64_t steps = std::max<std::int64_t>(doubled - threshold, 0)
            / (2LL * segment.step * static_cast<std::int64_t>(scale));
        // The min keeps a travel just below a segment's rounding start on the previous segment's
        // last position: 248.9 units give 124 steps in the first segment, cut to 123.
        return static_cast<std::uint16_t>(std::min<std::int64_t>(segment.first + steps, segment.last));
    }
    return 0;
}

std::uint8_t ViewFadPointCalc(std::uint16_t position, std::uint8_t pixels)
{
    const int travel = travelOf(position);
    if (travel > kFaderTravel - 1)
        return pixels;
    // Any travel below 5046, times pixels + 1 and divided by 5046, stays under pixels + 1, so the
    // result is 0 to pixels. Position 823 (travel 3846) on 100 pixels gives 76.
    return static_cast<std::uint8_t>(travel * (pixels + 1) / kFaderTravel);
}

std::uint16_t DragFadIntDatCalc(std::uint8_t offset, std::uint8_t pixels)
{
    if (pixels == 0)
        return 0;
    // The ratio is taken in 1/1024 units, and times 16 gives the 1/16384 units of
    // LinearToFadPoint. Offset 50 of 100 pixels gives 2523 units, position 582.
    const std::uint64_t scaled = (std::uint64_t {offset} * kFaderTravel * 1024 / pixels) * 16;
    return LinearToFadPoint(static_cast<std::uint32_t>(
        std::min<std::uint64_t>(scaled, std::numeric_limits<std::uint32_t>::max())));
}

std::uint16_t NextFadPointCalc(std::uint16_t target, std::uint16_t start, long startTime, long duration, long now)
{
    const long long elapsed = std::max(0LL, static_cast<long long>(now) - startTime);
    if (duration <= 0 || duration <= elapsed)
        return target;
    // The fade runs linearly in travel, not in position: halfway from 0 to 1023 reaches travel
    // 2523, position 582. A clock that went back counts as no time elapsed.
    const long long fraction = elapsed * static_cast<long long>(kFaderTravelScale) / duration;
    const long long from = travelOf(start);
    const long long to = travelOf(target);
    const long long scaled = from * kFaderTravelScale + fraction * (to - from);
    return LinearToFadPoint(static_cast<std::uint32_t>(std::max(0LL, scaled)));
}
