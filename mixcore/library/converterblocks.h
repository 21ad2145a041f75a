#pragma once
// The tools of the layout converters: a record seen through the block map of
// its layout, the copy of every block that two layouts both hold, and the
// finish of a converted record. Nothing reads or writes past the sizes the
// records are handed in with.

#include "mixcore/library/layoutblocks.h"

#include <cstddef>
#include <cstdint>

namespace converter {

// The block map of a layout; null when none was generated.
const LayoutBlocks* layoutBlocksOf(unsigned kind, unsigned version);

// A record of a layout: values read and written by element, parameter and channel.
class BlockRecord {
public:
    BlockRecord(const LayoutBlocks* map, std::uint8_t* data, std::size_t size)
        : m_map(map), m_data(data), m_size(size)
    {
    }
    BlockRecord(const LayoutBlocks* map, const std::uint8_t* data, std::size_t size)
        : m_map(map), m_data(const_cast<std::uint8_t*>(data)), m_size(size)
    {
    }

    const LayoutBlock* find(std::uint16_t element, std::uint16_t param) const;
    // False (value 0) for a value the record does not hold.
    bool get(std::uint16_t element, std::uint16_t param, std::uint16_t channel, std::int32_t& value) const;
    bool set(std::uint16_t element, std::uint16_t param, std::uint16_t channel, std::int32_t value);
    // Sets every value of a block.
    void fill(std::uint16_t element, std::uint16_t param, std::int32_t value);
    std::uint16_t count(std::uint16_t element, std::uint16_t param) const;

    const LayoutBlocks* map() const { return m_map; }
    std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    bool holds(const LayoutBlock& block, std::uint16_t channel) const;

    const LayoutBlocks* m_map;
    std::uint8_t* m_data;
    std::size_t m_size;
};

// Copies the title, the attribute and extra bytes, and every value of every
// block both layouts hold (the first channels of a block that grew, widened
// by the kinds); the destination's other bytes stay as they are.
void copyCommonBlocks(const BlockRecord& from, BlockRecord& to);
// Writes the layout version into the header and the checksum into the last word.
void finishRecord(std::uint8_t* record, std::size_t size, std::uint16_t version);
// Pairs the balances of a stereo-pairable output element: channel 2k + 1
// takes the value of channel 2k for every pair.
void pairBalances(BlockRecord& record, std::uint16_t element, std::uint16_t param);

} // namespace converter
