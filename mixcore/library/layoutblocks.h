#pragma once
// Where every value block of a layout lies in a record of that layout: one
// block per parameter (all its channels), at its byte offset, with the
// number of values and the kind they are stored in. Generated from the image
// sheets for the layouts that the converters copy by layout (older versions
// and their kind's current version), sorted by element and parameter.

#include <cstdint>

struct LayoutBlock {
    std::uint16_t element;
    std::uint16_t param;
    std::uint32_t offset;
    std::uint16_t count; // values (channels) in the record
    std::uint8_t kind;   // the stored kind: 0 bits, else bytes per value (bit 7 signed)
};

struct LayoutBlocks {
    std::uint16_t kind;    // the image kind (row of the version table)
    std::uint16_t version; // the layout version
    std::uint32_t size;    // the record size, checksum included
    const LayoutBlock* blocks;
    std::uint32_t count;
};

extern const LayoutBlocks gLayoutBlocks[];
extern const unsigned gLayoutBlocksCount;
