#pragma once
// The geometry of surround-linked panners: the partner of a channel takes a
// mirrored or rotated copy of its panner, chosen by the pattern link.

#include <cstdint>

// One channel's panner, signed bytes in this order.
struct SurrParams {
    std::int8_t direction;
    std::int8_t pattern;
    std::int8_t x;
    std::int8_t y;
    std::int8_t width;
    std::int8_t depth;
    std::int8_t offsetX;
    std::int8_t offsetY;
};

// The partner's X and Y for the written channel's panner (channel is the
// written channel: its parity decides patterns 6 and 7). A pattern above 7
// leaves the target unchanged.
void SurroudXYSet(unsigned long channel, SurrParams source, SurrParams* target);
// The partner's width, depth and offsets.
void SurroudWDOffsetXYSet(unsigned long channel, SurrParams source, SurrParams* target);
// The partner's direction.
void SurroudDirectionSet(SurrParams source, SurrParams* target);
