#include "mixcore/library/librarydesc.h"

namespace {

// The twelve libraries: header {lowest, highest}, {read-only maximum,
// columns}, then per column {record version: the highest layout version the
// column reads, which is its own}, {layout version, kind},
// {default record, deliver filter}, {PreStore, PostStore},
// {PreRecall, PostRecall}, {flags, banks, status channel}, {extra size}.
constexpr std::uint32_t column(std::uint32_t layout, std::uint32_t kind, std::uint32_t filter, std::uint32_t preStore,
                               std::uint32_t postStore, std::uint32_t preRecall, std::uint32_t postRecall,
                               std::uint32_t flags, std::uint32_t status, std::uint32_t extra, unsigned word)
{
    switch (word) {
    case 0: return layout;
    case 1: return (layout << 16) | kind;
    case 2: return ((kind + 1) << 16) | filter;
    case 3: return (preStore << 16) | postStore;
    case 4: return (preRecall << 16) | postRecall;
    case 5: return (flags << 24) | (1u << 16) | status;
    default: return extra;
    }
}

#define RX8C_COLUMN(layout, kind, filter, ps, pos, pr, por, flags, status, extra)                                    \
    column(layout, kind, filter, ps, pos, pr, por, flags, status, extra, 0),                                         \
        column(layout, kind, filter, ps, pos, pr, por, flags, status, extra, 1),                                     \
        column(layout, kind, filter, ps, pos, pr, por, flags, status, extra, 2),                                     \
        column(layout, kind, filter, ps, pos, pr, por, flags, status, extra, 3),                                     \
        column(layout, kind, filter, ps, pos, pr, por, flags, status, extra, 4),                                     \
        column(layout, kind, filter, ps, pos, pr, por, flags, status, extra, 5),                                     \
        column(layout, kind, filter, ps, pos, pr, por, flags, status, extra, 6)

constexpr std::uint32_t kLibraries[] = {
    12,
    // 0 scene memory
    (0u << 16) | 500, (0u << 16) | 1, RX8C_COLUMN(2, 0, 1, 0, 1, 1, 1, 0x5D, 0, 0),
    // 1 input patch
    (0u << 16) | 99, (0u << 16) | 1, RX8C_COLUMN(1, 1, 0, 1, 2, 2, 2, 0x11, 1, 0),
    // 2 output patch
    (0u << 16) | 99, (0u << 16) | 1, RX8C_COLUMN(1, 2, 0, 2, 3, 3, 3, 0x11, 2, 0),
    // 3 input channel
    (0u << 16) | 199, (0u << 16) | 1, RX8C_COLUMN(0, 3, 2, 3, 0, 4, 4, 0x02, 3, 20),
    // 4 output channel: mix, matrix, stereo columns
    (0u << 16) | 199, (0u << 16) | 3, RX8C_COLUMN(0, 4, 3, 4, 0, 5, 5, 0x02, 4, 12),
    RX8C_COLUMN(0, 5, 4, 4, 0, 5, 5, 0x02, 4, 12), RX8C_COLUMN(0, 6, 5, 4, 0, 5, 5, 0x02, 4, 12),
    // 5 input EQ
    (1u << 16) | 199, (40u << 16) | 1, RX8C_COLUMN(0, 7, 0, 0, 0, 0, 0, 0, 5, 0),
    // 6 output EQ
    (1u << 16) | 199, (3u << 16) | 4, RX8C_COLUMN(0, 8, 0, 5, 0, 0, 6, 0, 6, 0),
    RX8C_COLUMN(0, 9, 0, 5, 0, 0, 0, 0, 6, 0), RX8C_COLUMN(0, 10, 0, 5, 0, 0, 6, 0, 6, 0),
    RX8C_COLUMN(0, 11, 0, 5, 0, 0, 6, 0, 6, 0),
    // 7 gate
    (1u << 16) | 199, (4u << 16) | 1, RX8C_COLUMN(0, 12, 0, 0, 0, 0, 0, 0, 7, 0),
    // 8 compressor
    (1u << 16) | 199, (36u << 16) | 4, RX8C_COLUMN(0, 13, 0, 6, 0, 0, 0, 0, 8, 0),
    RX8C_COLUMN(0, 14, 0, 6, 0, 0, 0, 0, 8, 0), RX8C_COLUMN(0, 15, 0, 6, 0, 0, 0, 0, 8, 0),
    RX8C_COLUMN(0, 16, 0, 6, 0, 0, 0, 0, 8, 0),
    // 9 GEQ
    (0u << 16) | 199, (0u << 16) | 1, RX8C_COLUMN(0, 17, 0, 0, 0, 0, 0, 0, 9, 0),
    // 10 effect
    (1u << 16) | 199, (55u << 16) | 1, RX8C_COLUMN(0, 18, 0, 7, 0, 0, 7, 0, 10, 0),
    // 11 head amp
    (0u << 16) | 199, (0u << 16) | 1, RX8C_COLUMN(0, 19, 6, 8, 0, 6, 8, 0x10, 11, 16),
};

} // namespace

const std::uint32_t* const gLibraryDesc = kLibraries;
