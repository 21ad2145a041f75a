/*
 * Maps library parts onto console channel numbers and back through one table, searched linearly in
 * both directions; a row whose first and last are equal is a part with a single number.
 */
#include "mixcore/library/libchannels.h"

namespace LibChannels {
namespace {

struct ChannelRange {
    int kind;
    int part;
    int first;
    int last;
};

// A library's parts on the console's channel numbering.
constexpr ChannelRange kChannelRanges[] = {
    {0, 0, 512, 512},   {1, 0, 512, 512},   {2, 0, 512, 512},   {3, 0, 0, 63},       {4, 0, 256, 279},
    {4, 1, 512, 519},   {4, 2, 1024, 1027}, {5, 0, 0, 63},      {6, 0, 256, 279},    {6, 1, 512, 519},
    {6, 2, 1024, 1027}, {6, 3, 1280, 1299}, {7, 0, 0, 63},      {8, 0, 0, 63},       {8, 1, 256, 279},
    {8, 2, 512, 519},   {8, 3, 1024, 1027}, {9, 0, 0, 19},      {10, 0, 0, 7},       {11, 0, 512, 512},
};

} // namespace

int consoleNumber(int kind, int part, int index)
{
    for (const ChannelRange& row : kChannelRanges) {
        if (row.kind == kind && row.part == part)
            return row.first == row.last ? row.first : row.first + index;
    }
    return index;
}

void partAndIndex(int kind, int number, int& part, int& index)
{
    for (const ChannelRange& row : kChannelRanges) {
        if (row.kind == kind && row.first <= number && number <= row.last) {
            part = row.part;
            // For kind 6, number 1290 lies in the row from 1280 to 1299, giving part 3 and index
            // 10.
            index = row.first == row.last ? 0 : number - row.first;
            return;
        }
    }
    // Mirrors consoleNumber's fallback, which returns the index itself as the number.
    part = number;
    index = 0;
}

} // namespace LibChannels
