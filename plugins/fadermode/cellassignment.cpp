/*
 * Turns a channel-list value into what its fader cell shows. Values from 2 to 425 fall into blocks
 * of 106. The offset within a block picks a range from kOffsets, which gives the kind, the name
 * address and the channel within the range.
 */
#include "plugins/fadermode/cellassignment.h"

#include <array>

namespace FaderMode {

namespace {

constexpr int kBlockSize = 106;
constexpr int kFirstBlockValue = 2;

// The channels of one block by offset: the first offset of each range, its
// kind and the short-name address of its channels.
struct OffsetRange {
    int first;
    int last;
    CellKind kind;
    const char* address;
};

constexpr std::array<OffsetRange, 6> kOffsets {{
    {0, 63, CellKind::Input, "FEkNameInputChannel/kNameShort"},
    {64, 87, CellKind::Output, "FEkNameMixModule/kNameShort"},
    {88, 95, CellKind::Output, "FEkNameMatrixModule/kNameShort"},
    {96, 103, CellKind::Dca, "FEkDCAName/kNameShort"},
    {104, 104, CellKind::Monitor, nullptr},
    {105, 105, CellKind::Cue, nullptr},
}};

} // namespace

CellAssignment cellAssignment(int value)
{
    CellAssignment cell;
    // 0 becomes Stay but, being below 2, still returns before the blocks; 1 and values outside the
    // list stay Unassigned.
    if (value == 0)
        cell.kind = CellKind::Stay;
    if (value < kFirstBlockValue || value >= kChannelListSize)
        return cell;
    // Value 110 gives offset 108 % 106 = 2, input channel 2 of machine #1's block; value 99 gives
    // offset 97, DCA channel 1.
    const int offset = (value - kFirstBlockValue) % kBlockSize;
    for (const OffsetRange& range : kOffsets) {
        if (offset < range.first || offset > range.last)
            continue;
        cell.kind = range.kind;
        if (range.address) {
            cell.nameAddress = QString::fromLatin1(range.address);
            cell.nameChannel = offset - range.first;
        } else {
            cell.fixedText = range.kind == CellKind::Monitor ? QStringLiteral("MONI") : QStringLiteral("CUE");
        }
        return cell;
    }
    return cell;
}

bool showsChannelName(int value)
{
    // Values 2 to 107 (the console's own block), 0, 1 and anything outside the list are shown; 108
    // to 425 are hidden.
    return value < kFirstMachineValue || value >= kChannelListSize;
}

} // namespace FaderMode
