// The converters of one bank of user-defined keys and of one fader-mode bank
// of layout 0. Their old records are laid out as the console wrote them,
// with the offsets below (the user keys' third parameter was not aligned).
#include "mixcore/library/converters.h"

#include "mixcore/library/converterblocks.h"

#include <algorithm>
#include <cstring>

using namespace converter;

namespace {

constexpr std::size_t kHeaderTitle = 16;
constexpr std::size_t kAttributeOffset = 18;

// Copies count bytes from the source at one offset to the destination at
// another, as far as both sizes allow.
void copyBytes(const std::uint8_t* source, std::size_t sourceSize, std::size_t from, std::uint8_t* destination,
               std::size_t destinationSize, std::size_t to, std::size_t count)
{
    if (from >= sourceSize || to >= destinationSize)
        return;
    count = std::min({count, sourceSize - from, destinationSize - to});
    std::memmove(destination + to, source + from, count);
}

void copyHeader(const std::uint8_t* source, std::size_t sourceSize, std::uint8_t* destination,
                std::size_t destinationSize)
{
    copyBytes(source, sourceSize, 0, destination, destinationSize, 0, kHeaderTitle);
    copyBytes(source, sourceSize, kAttributeOffset, destination, destinationSize, kAttributeOffset, 2);
}

// One bank of 25 keys.
constexpr std::size_t kKeys = 25;
constexpr std::size_t kOldFunc = 20, kOldParam1 = 45, kOldParam2 = 70;
constexpr std::size_t kNewFunc = 20, kNewParam1 = 45, kNewParam2 = 72, kNewNXBPage = 172;

// One fader-mode bank.
constexpr std::size_t kDCAAssigns = 8;
constexpr std::size_t kOldDCAAssign = 20;
constexpr std::size_t kNewDCAAssign = 20;

} // namespace

std::int32_t UserDefineElements0Converter(const void* source, unsigned long sourceSize, void* destination,
                                          unsigned long destinationSize)
{
    const auto* in = static_cast<const std::uint8_t*>(source);
    auto* out = static_cast<std::uint8_t*>(destination);
    copyHeader(in, sourceSize, out, destinationSize);
    copyBytes(in, sourceSize, kOldFunc, out, destinationSize, kNewFunc, kKeys);
    copyBytes(in, sourceSize, kOldParam1, out, destinationSize, kNewParam1, kKeys);
    copyBytes(in, sourceSize, kOldParam2, out, destinationSize, kNewParam2, kKeys * 4);
    // No NXB page (-1) for every key; the component numbers stay 0 (the destination comes zeroed).
    if (kNewNXBPage + kKeys <= destinationSize)
        std::memset(out + kNewNXBPage, 0xFF, kKeys);
    finishRecord(out, destinationSize, 1);
    return 0;
}

std::int32_t FaderModeElements0Converter(const void* source, unsigned long sourceSize, void* destination,
                                         unsigned long destinationSize)
{
    const auto* in = static_cast<const std::uint8_t*>(source);
    auto* out = static_cast<std::uint8_t*>(destination);
    copyHeader(in, sourceSize, out, destinationSize);
    // The eight assignments widen from an unsigned byte to a signed word; the
    // machine, input-channel and stereo-in/effect-return assignments and the
    // current assignment start at 0 (the destination comes zeroed).
    for (std::size_t d = 0; d < kDCAAssigns; ++d) {
        const std::size_t from = kOldDCAAssign + d;
        const std::size_t to = kNewDCAAssign + 2 * d;
        if (from < sourceSize && to + 1 < destinationSize) {
            out[to] = 0;
            out[to + 1] = in[from];
        }
    }
    finishRecord(out, destinationSize, 1);
    return 0;
}
