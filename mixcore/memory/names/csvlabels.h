#pragma once
// The line labels and source texts of the patch name texts, and the records
// that tie each patch element to its lists. Every text is four characters,
// packed as a name parameter holds them (first character in the top byte).

#include <cstdint>
#include <span>

namespace namecsv {

// One patch element of a patch text.
struct PatchRecord {
    std::uint32_t element;
    std::uint16_t legacyChannels; // channels in the older layout; 0 = the element's own count
    std::uint16_t firstParam;
    std::uint16_t lastParam;
    std::span<const std::uint32_t> labels;  // one per channel and parameter, channel by channel
    std::span<const std::uint32_t> sources; // indexed by the parameter value
};

// The thirteen records: 0-5 the input patch, 6-12 the output patch.
std::span<const PatchRecord> patchRecords();

// The source lists by letter: A input patch (167), B output sources (195),
// C effect inputs (120), D graphic EQ inputs (96).
std::span<const std::uint32_t> sourceListA();
std::span<const std::uint32_t> sourceListB();
std::span<const std::uint32_t> sourceListC();
std::span<const std::uint32_t> sourceListD();

} // namespace namecsv
