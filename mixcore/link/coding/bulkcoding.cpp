/*
 * Encodes and decodes bulk-block and bulk-request messages, and adds or strips the Fast Sync flag
 * byte. encodeBulkBlock clamps the block fields, packs the data 8-to-7 into a TBulkBlock and hands
 * it to encodeBulkBlockPacked. That function writes the block through TByteWriter and computes the
 * checksum over the bytes from offset 6. decodeBulkBlock checks the length, model byte, block
 * numbers and checksum, then keeps the packed bytes as they are; unpackBulkData later turns them
 * back into 8-bit data. fastSyncBlockData and readFastSyncBlockData wrap a block's bytes in a flag
 * byte, compressing through ISyncCompressor when that makes them shorter.
 */
#include "mixcore/link/coding/bulkcoding.h"

#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/msgio.h"
#include "platform/host/hostinterfaces.h"

namespace NS_SyncUtil {
namespace {

// F0 7D 0n 2A and the byte count before 0B; the counted span starts there.
constexpr qsizetype kCountedStart = 6;
// 0B, letter, index (2), last block number, block number.
constexpr int kBlockHeadBytes = 6;

} // namespace

std::int32_t encodeBulkBlock(QByteArray& out, int device, std::uint8_t letter, int index, int lastBlock, int block,
                             std::span<const std::uint8_t> data)
{
    // Data that is too long is refused before any packing, and out is emptied.
    if (data.size() > static_cast<std::size_t>(kMaxBulkBlockBytes)) {
        out.clear();
        return kLinkRefused;
    }
    TBulkBlock b;
    b.letter = letter;
    // Out-of-range values become all-ones instead of wrapping. Without this, block 256 would cast
    // to 0 and pass; as 0xFF it is above any valid last block number and is refused.
    b.index = static_cast<std::uint16_t>(index < 0 || index > kMaxPair ? 0xFFFF : index);
    b.lastBlock = static_cast<std::uint8_t>(lastBlock < 0 || lastBlock > 0xFF ? 0xFF : lastBlock);
    b.block = static_cast<std::uint8_t>(block < 0 || block > 0xFF ? 0xFF : block);
    b.packed.resize(packedLength(static_cast<int>(data.size())));
    convert8to7(data.data(), static_cast<int>(data.size()), reinterpret_cast<std::uint8_t*>(b.packed.data()));
    return encodeBulkBlockPacked(out, device, b);
}

std::int32_t encodeBulkBlockPacked(QByteArray& out, int device, const TBulkBlock& block)
{
    TByteWriter w(out);
    // Writing goes on after refuse(); the answer comes from w.finish().
    if (block.lastBlock >= kMaxBulkBlocks || block.block > block.lastBlock
        || block.packed.size() > packedLength(kMaxBulkBlockBytes))
        w.refuse();
    w.head(kClassBulkBlock, device);
    // 0B through the last packed byte: 100 packed bytes give a count of 106.
    w.pair(static_cast<int>(block.packed.size()) + kBlockHeadBytes);
    w.raw(kModelByte);
    w.byte(block.letter);
    w.pair(block.index);
    w.byte(block.lastBlock);
    w.byte(block.block);
    w.data(asBytes(block.packed));
    // From the model byte through the packed data; the checksum is written after them and before
    // F7.
    const int counted = static_cast<int>(w.size() - kCountedStart);
    w.raw(calcChecksum(w.at(kCountedStart), counted));
    w.end();
    return w.finish();
}

std::int32_t decodeBulkBlock(const TMessageView& view, TBulkBlock& out)
{
    if (view.msgClass != kClassBulkBlock)
        return kLinkWrongClass;
    TByteReader r(view.body);
    std::uint16_t count = 0;
    if (!r.pair(count))
        return kLinkMalformedBulk;
    // The counted span, then the checksum; F7 is not part of the body.
    if (r.remaining() != static_cast<std::size_t>(count) + 1 || count < kBlockHeadBytes
        || count - kBlockHeadBytes > packedLength(kMaxBulkBlockBytes))
        return kLinkMalformedBulk;
    // The counted span is taken before the field reads advance r.
    const auto counted = r.rest().first(count);
    const std::uint8_t checksum = r.rest()[count];
    TBulkBlock b;
    std::uint8_t model = 0;
    // These reads are not checked: the count is at least 6, so all six head bytes are present.
    r.byte(model);
    if (model != kModelByte)
        return kLinkMalformedBulk;
    r.byte(b.letter);
    r.pair(b.index);
    r.byte(b.lastBlock);
    r.byte(b.block);
    if (b.lastBlock >= kMaxBulkBlocks || b.block > b.lastBlock)
        return kLinkMalformedBulk;
    // The checksum is tested only after the structural checks, so a malformed block is never
    // reported as a bad checksum.
    if (calcChecksum(counted.data(), static_cast<int>(counted.size())) != checksum)
        return kLinkBadChecksum;
    // Kept packed as on the wire; unpackBulkData can later unpack several blocks' data joined
    // together.
    b.packed = toByteArray(counted.subspan(kBlockHeadBytes));
    out = std::move(b);
    return kLinkOk;
}

QByteArray unpackBulkData(const QByteArray& packed)
{
    QByteArray data = packed;
    // Unpacks in place in the copy; the answer is the 8-bit length, and truncate drops the
    // leftover tail.
    const int n = convert7to8(reinterpret_cast<std::uint8_t*>(data.data()), static_cast<int>(data.size()), nullptr);
    data.truncate(n);
    return data;
}

QByteArray fastSyncBlockData(const QByteArray& bytes, ISyncCompressor* compressor)
{
    // Bytes of 64 or fewer, or no compressor, always go out raw with flag 00.
    if (bytes.size() > kFastSyncSmallBlock && compressor) {
        unsigned int room = 0;
        if (compressor->bound(static_cast<unsigned int>(bytes.size()), &room) == 0 && room > 0) {
            QByteArray packed(static_cast<qsizetype>(room), '\0');
            unsigned int length = room;
            // The stream is used only when it is strictly shorter: 200 bytes that compress to 210
            // go out as 00 and the 200 bytes, 201 in all.
            if (compressor->pack(bytes.constData(), static_cast<unsigned int>(bytes.size()), packed.data(), &length) == 0
                && length < static_cast<unsigned int>(bytes.size()) && length <= room) {
                packed.truncate(static_cast<qsizetype>(length));
                return QByteArray(1, '\1') + packed;
            }
        }
    }
    return QByteArray(1, '\0') + bytes;
}

bool readFastSyncBlockData(const QByteArray& block, ISyncCompressor* compressor, QByteArray& out)
{
    out.clear();
    if (block.isEmpty())
        return false;
    // Only 00 means raw; any other flag is read as compressed.
    if (block.at(0) == 0) {
        out = block.mid(1);
        return true;
    }
    if (!compressor)
        return false;
    // Fixed output buffer; written carries its size in and the length actually produced out.
    QByteArray unpacked(static_cast<qsizetype>(kFastSyncMaxUnpacked), '\0');
    unsigned int written = kFastSyncMaxUnpacked;
    if (compressor->unpack(block.constData() + 1, static_cast<unsigned int>(block.size() - 1), unpacked.data(),
                           &written)
            != 0
        || written > kFastSyncMaxUnpacked)
        return false;
    unpacked.truncate(static_cast<qsizetype>(written));
    out = unpacked;
    return true;
}

std::int32_t encodeBulkRequest(QByteArray& out, int device, std::uint8_t letter, int index)
{
    TByteWriter w(out);
    // The letter goes into the head's type byte, and decodeBulkRequest reads it back from
    // view.type.
    w.head(kClassBulkRequest, device, letter);
    w.pair(index);
    w.end();
    return w.finish();
}

std::int32_t decodeBulkRequest(const TMessageView& view, TBulkRequest& out)
{
    if (view.msgClass != kClassBulkRequest)
        return kLinkWrongClass;
    TByteReader r(view.body);
    TBulkRequest q;
    q.letter = view.type;
    // The body must be exactly the two index bytes.
    if (!r.pair(q.index) || !r.atEnd())
        return kLinkBadLength;
    out = q;
    return kLinkOk;
}

} // namespace NS_SyncUtil
