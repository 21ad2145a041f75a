#include "plugins/common/prmtable17info.h"

namespace PrmTable17Info {

namespace {

// The blocks of source numbers that name a channel, in value order; the
// element holding the channel's short name, and whether the block comes from
// the input channels.
struct TSourceBlock {
    int first;
    int last;
    const char* nameElement;
    bool input;
};

constexpr TSourceBlock kNamedBlocks[] = {
    {1, 24, "kNameMixModule", false},        // mix outputs
    {25, 32, "kNameMatrixModule", false},    // matrix outputs
    {33, 36, "kNameStereoOutModule", false}, // stereo A L, A R, B L, B R
    {37, 92, "kNameInputChannel", true},     // direct outputs of the input channels
    {93, 148, "kNameInputChannel", true},    // insert outputs of the input channels
    {149, 172, "kNameMixModule", false},     // insert outputs of the mixes
    {173, 180, "kNameMatrixModule", false},  // insert outputs of the matrices
    {181, 184, "kNameStereoOutModule", false}, // insert outputs of the stereo outputs
};
// 185 to 192 (monitor inserts and outputs, oscillator, talkback) and 193 to
// 194 (cue) are sources without a name and without an index.

const TSourceBlock* blockOf(int value)
{
    for (const TSourceBlock& block : kNamedBlocks)
        if (value >= block.first && value <= block.last)
            return &block;
    return nullptr;
}

} // namespace

bool isInput(int value)
{
    const TSourceBlock* block = blockOf(value);
    return block && block->input;
}

int valueToCh(int value)
{
    const TSourceBlock* block = blockOf(value);
    return block ? value - block->first : 0;
}

QString shortNameAddress(int value)
{
    const TSourceBlock* block = blockOf(value);
    if (!block)
        return QString();
    return QString::asprintf("%02x%s/kNameShort", valueToCh(value), block->nameElement);
}

} // namespace PrmTable17Info
