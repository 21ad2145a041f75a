#pragma once
// A short name as the memory keeps it: four characters in one parameter,
// the first in the top byte, a shorter text padded with blanks.

#include <cstdint>
#include <string_view>

namespace PluginTest {

constexpr int packedName(std::string_view text)
{
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < 4; ++i)
        packed = (packed << 8) | std::uint8_t(i < text.size() ? text[i] : ' ');
    return int(packed);
}

} // namespace PluginTest
