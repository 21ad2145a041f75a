#pragma once
// Bulk blocks (class 0n) and bulk requests (class 2n).
//
// Block: F0 7D 0n 2A, byte count (2), 0B, letter, index (2), last block
// number, block number, packed data, checksum, F7. The byte count is the
// number of bytes from 0B through the last packed byte (packed length + 6);
// the checksum covers the same span.
// Request: F0 7D 2n 2A 0B letter index (2) F7.

#include "mixcore/link/coding/messageview.h"

#include <QByteArray>
#include <cstdint>
#include <span>

class ISyncCompressor;

namespace NS_SyncUtil {

// Data bytes of one block of an entry, and with the Fast Sync flag byte.
inline constexpr int kBulkBlockData = 3556;
inline constexpr int kMaxBulkBlockBytes = kBulkBlockData + 1;
// Blocks of one transfer.
inline constexpr int kMaxBulkBlocks = 127;

struct TBulkBlock {
    std::uint8_t letter = 0;    // bulk letter of the library kind
    std::uint16_t index = 0;    // entry number within the kind
    std::uint8_t lastBlock = 0; // number of blocks - 1
    std::uint8_t block = 0;     // 0 for the first block
    QByteArray packed;          // the block's bytes after 8-to-7 packing, as on the wire
    bool operator==(const TBulkBlock&) const = default;
};

struct TBulkRequest {
    std::uint8_t letter = 0;
    std::uint16_t index = 0;
    bool operator==(const TBulkRequest&) const = default;
};

// Packs data (at most kMaxBulkBlockBytes bytes) into one block. Refuses a
// letter above 7F, an index above 16383, a last block number above 126, a
// block number above the last, longer data, or a device above 7.
std::int32_t encodeBulkBlock(QByteArray& out, int device, std::uint8_t letter, int index, int lastBlock, int block,
                             std::span<const std::uint8_t> data);
// The same with data that is packed already (every byte below 80).
std::int32_t encodeBulkBlockPacked(QByteArray& out, int device, const TBulkBlock& block);

// Reads a block. Refuses another class (kLinkWrongClass); a byte count that
// is missing or does not match the bytes present, a model byte other than
// 0B, block fields cut short, a block number above the last, a last block
// number above 126 or more packed data than a block of kMaxBulkBlockBytes
// makes (kLinkMalformedBulk); a checksum that does not match
// (kLinkBadChecksum).
std::int32_t decodeBulkBlock(const TMessageView& view, TBulkBlock& out);

// Unpacks a block's (or several blocks' collected) packed data.
QByteArray unpackBulkData(const QByteArray& packed);

// Fast Sync (the console's codec active): a block's bytes before packing are
// a flag byte and the bytes: 00 and the bytes as they are, or 01 and the
// compressor's stream when the bytes are more than 64 and the stream is
// shorter.
inline constexpr int kFastSyncSmallBlock = 64;
inline constexpr unsigned int kFastSyncMaxUnpacked = 4096;
QByteArray fastSyncBlockData(const QByteArray& bytes, ISyncCompressor* compressor);
// Reads such a block back; false for an empty block, a compressed one
// without a compressor, or a stream the compressor refuses (at most
// kFastSyncMaxUnpacked bytes come out).
bool readFastSyncBlockData(const QByteArray& block, ISyncCompressor* compressor, QByteArray& out);

std::int32_t encodeBulkRequest(QByteArray& out, int device, std::uint8_t letter, int index);
// Refuses another class (kLinkWrongClass) or a body other than the two index bytes (kLinkBadLength).
std::int32_t decodeBulkRequest(const TMessageView& view, TBulkRequest& out);

} // namespace NS_SyncUtil
