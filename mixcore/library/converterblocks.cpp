/*
 * Reads and writes record values through a layout's block map, and builds the layout conversions
 * on that. find locates a block by binary search in the map, which is sorted by element and
 * parameter. holds checks that a channel's last byte lies inside the record, so get and set never
 * touch bytes outside it. copyCommonBlocks, fill and pairBalances work only through get and set.
 * finishRecord writes the version and then the checksum over the whole record, so it belongs after
 * every value is written.
 */
#include "mixcore/library/converterblocks.h"

#include "mixcore/memory/collections/imagecodec.h"
#include "mixcore/memory/memutil.h"

#include <algorithm>
#include <cstring>

using namespace imagecodec;

namespace converter {
namespace {

constexpr std::size_t kTitleSize = 16;
constexpr std::size_t kVersionOffset = 16;
constexpr std::size_t kAttributeOffset = 18;
constexpr std::size_t kVariantOffset = 19;

// Orders blocks by element, then parameter, the order the generated maps are sorted in;
// std::lower_bound in find relies on it.
bool before(const LayoutBlock& block, std::pair<std::uint16_t, std::uint16_t> key)
{
    return block.element < key.first || (block.element == key.first && block.param < key.second);
}

} // namespace

const LayoutBlocks* layoutBlocksOf(unsigned kind, unsigned version)
{
    // Linear search; the first map matching both kind and version is returned.
    for (unsigned i = 0; i < gLayoutBlocksCount; ++i)
        if (gLayoutBlocks[i].kind == kind && gLayoutBlocks[i].version == version)
            return &gLayoutBlocks[i];
    return nullptr;
}

const LayoutBlock* BlockRecord::find(std::uint16_t element, std::uint16_t param) const
{
    if (!m_map)
        return nullptr;
    const LayoutBlock* end = m_map->blocks + m_map->count;
    const LayoutBlock* at = std::lower_bound(m_map->blocks, end, std::make_pair(element, param), before);
    // lower_bound yields the first block not before the key, which may belong to another pair, so
    // an exact match is checked.
    return at != end && at->element == element && at->param == param ? at : nullptr;
}

bool BlockRecord::holds(const LayoutBlock& block, std::uint16_t channel) const
{
    if (channel >= block.count || !m_data)
        return false;
    const int bytes = valueBytes(block.kind);
    // Bit blocks pack eight channels per byte. For a 2-byte kind at offset 100, channel 3 ends at
    // 100 + 4 * 2 - 1 = 107, which must be below the size.
    const std::size_t last = bytes == 0 ? block.offset + channel / 8u : block.offset + (channel + 1u) * bytes - 1u;
    return bytes >= 0 && last < m_size;
}

bool BlockRecord::get(std::uint16_t element, std::uint16_t param, std::uint16_t channel, std::int32_t& value) const
{
    value = 0;
    const LayoutBlock* block = find(element, param);
    if (!block || !holds(*block, channel))
        return false;
    if (block->kind == 0)
        value = readBit(m_data + block->offset, channel) ? 1 : 0;
    else
        value = readValue(m_data + block->offset + channel * std::size_t(valueBytes(block->kind)), block->kind);
    return true;
}

bool BlockRecord::set(std::uint16_t element, std::uint16_t param, std::uint16_t channel, std::int32_t value)
{
    const LayoutBlock* block = find(element, param);
    if (!block || !holds(*block, channel))
        return false;
    if (block->kind == 0)
        writeBit(m_data + block->offset, channel, value != 0);
    else
        writeValue(m_data + block->offset + channel * std::size_t(valueBytes(block->kind)), block->kind, value);
    return true;
}

void BlockRecord::fill(std::uint16_t element, std::uint16_t param, std::int32_t value)
{
    // Channels the record does not hold are refused by set and simply skipped.
    for (std::uint16_t c = 0; c < count(element, param); ++c)
        set(element, param, c, value);
}

std::uint16_t BlockRecord::count(std::uint16_t element, std::uint16_t param) const
{
    const LayoutBlock* block = find(element, param);
    return block ? block->count : 0;
}

void copyCommonBlocks(const BlockRecord& from, BlockRecord& to)
{
    // Title bytes: at most 16, and never past the end of either record.
    const std::size_t header = std::min({kTitleSize, from.size(), to.size()});
    std::memcpy(to.data(), from.data(), header);
    for (std::size_t at : {kAttributeOffset, kVariantOffset})
        if (at < from.size() && at < to.size())
            to.data()[at] = from.data()[at];
    if (!to.map())
        return;
    // Walks the destination's map: blocks only the source holds are dropped, and blocks only the
    // destination holds keep their bytes.
    for (std::uint32_t i = 0; i < to.map()->count; ++i) {
        const LayoutBlock& block = to.map()->blocks[i];
        const LayoutBlock* old = from.find(block.element, block.param);
        if (!old)
            continue;
        // A block that grew from 12 to 20 channels gets channels 0 to 11; get and set convert
        // between the two kinds through an int32.
        const std::uint16_t n = std::min(block.count, old->count);
        for (std::uint16_t c = 0; c < n; ++c) {
            std::int32_t value = 0;
            if (from.get(block.element, block.param, c, value))
                to.set(block.element, block.param, c, value);
        }
    }
}

void finishRecord(std::uint8_t* record, std::size_t size, std::uint16_t version)
{
    if (!record || size < kVersionOffset + 2)
        return;
    record[kVersionOffset] = static_cast<std::uint8_t>(version >> 8);
    record[kVersionOffset + 1] = static_cast<std::uint8_t>(version);
    // The checksum goes into the last whole 4-byte word: a size of 1002 puts it at 996. It is
    // computed after the version is written, so the checksum takes in the version.
    if (size >= 8)
        writeU32(record + (size & ~std::size_t(3)) - 4, mem_CalcCheckSumLong(record, size));
}

void pairBalances(BlockRecord& record, std::uint16_t element, std::uint16_t param)
{
    const std::uint16_t n = record.count(element, param);
    // With an odd count the last channel has no partner: for 5 channels, 1 and 3 take 0 and 2, and
    // 4 is left alone.
    for (std::uint16_t c = 0; c + 1 < n; c += 2) {
        std::int32_t value = 0;
        if (record.get(element, param, c, value))
            record.set(element, param, c + 1, value);
    }
}

} // namespace converter
