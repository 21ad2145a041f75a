#include "mixcore/link/bulkreceive.h"

#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/paramrules.h"
#include "parambind/imemapi.h"
#include "platform/host/hostinterfaces.h"

using namespace NS_SyncUtil;

namespace {

// The offered bytes run from the maker byte to F7: 7D 0n 2A count(2) 0B
// letter index(2) last block, block, packed data, checksum, F7.
constexpr int kMinOffered = 7;
constexpr int kCountAt = 3;
constexpr int kModelAt = 5;
constexpr int kLetterAt = 6;
constexpr int kIndexAt = 7;
constexpr int kBlockAt = 10;
// Maker, status, product group and the two count bytes come before the
// counted span; checksum and F7 after it.
constexpr int kOutsideCount = 7;
constexpr int kHeadFields = 6;

constexpr short kCodecActive = 1;

} // namespace

TBulkRcvResponseHandler::TBulkRcvResponseHandler(IMemAPI& api, const QString& text, std::uint16_t index,
                                                 std::uint8_t letter, std::int16_t libraryKind,
                                                 ISyncCompressor* compressor, Progress progress, Apply apply)
    : TResponseHandler(api)
    , m_text(text)
    , m_index(index)
    , m_letter(letter)
    , m_kind(libraryKind)
    , m_compressor(compressor)
    , m_progress(std::move(progress))
    , m_apply(std::move(apply))
{
}

bool TBulkRcvResponseHandler::fastSync() const
{
    return m_compressor && memApi().MAPI_getIndParam(paramrules::kCodec, kCodecActive, 0, false, nullptr) != 0;
}

void TBulkRcvResponseHandler::match(const unsigned char* bytes, int length)
{
    if (m_done || !bytes)
        return;
    if (length < kMinOffered) {
        m_done = true;
        msgReceived(kTooShort);
        return;
    }
    if ((bytes[1] >> 4) != kClassBulkBlock || bytes[2] != kProductGroup)
        return;
    const int count = (bytes[kCountAt] << 7) | bytes[kCountAt + 1];
    if (bytes[kModelAt] != kModelByte || count < kHeadFields || length < count + kOutsideCount) {
        m_done = true;
        msgReceived(kMalformed);
        return;
    }
    // Another entry's block, or a block out of place, is not ours: a stray or
    // repeated block does not end the wait.
    const int index = (bytes[kIndexAt] << 7) | bytes[kIndexAt + 1];
    if (index != m_index || bytes[kLetterAt] != m_letter || bytes[kBlockAt] != m_blockCounter)
        return;

    // The whole block is checked (byte count, fields, checksum) before use.
    TMessageView view;
    view.msgClass = kClassBulkBlock;
    view.body = std::span<const std::uint8_t>(bytes + kCountAt, static_cast<std::size_t>(length - kCountAt - 1));
    TBulkBlock block;
    const std::int32_t decoded = decodeBulkBlock(view, block);
    if (decoded != kLinkOk || (m_lastBlock >= 0 && block.lastBlock != m_lastBlock)) {
        m_done = true;
        msgReceived(decoded == kLinkBadChecksum ? kBadChecksum : kMalformed);
        return;
    }
    m_lastBlock = block.lastBlock;

    const bool fast = fastSync();
    if (const long appended = appendBlock(block.packed, fast); appended != 0) {
        m_done = true;
        msgReceived(appended);
        return;
    }
    ++m_blockCounter;
    const bool last = block.block == block.lastBlock;
    if (m_progress)
        m_progress(m_text.arg(m_index).arg(int(block.block) + 1).arg(int(block.lastBlock) + 1), last);
    if (!last)
        return;
    m_done = true;
    const long applied = applyEntry(fast);
    if (applied == 0 && m_next && goOn())
        return;
    msgReceived(applied);
}

bool TBulkRcvResponseHandler::goOn()
{
    bool goesOn = false;
    continueWith([this, &goesOn]() -> std::optional<long> {
        const std::optional<std::uint16_t> next = m_next();
        if (!next)
            return 0;
        m_index = *next;
        m_blockCounter = 0;
        m_lastBlock = -1;
        m_data.clear();
        m_done = false;
        goesOn = true;
        return std::nullopt;
    });
    return goesOn;
}

long TBulkRcvResponseHandler::appendBlock(const QByteArray& packed, bool fast)
{
    if (!fast) {
        // Collected as it came and unpacked at the end.
        m_data.append(packed);
        return 0;
    }
    const QByteArray block = unpackBulkData(packed);
    if (block.isEmpty())
        return kMalformed;
    QByteArray bytes;
    if (!readFastSyncBlockData(block, m_compressor, bytes))
        return kBadChecksum;
    m_data.append(bytes);
    return 0;
}

long TBulkRcvResponseHandler::applyEntry(bool fast)
{
    const QByteArray data = fast ? m_data : unpackBulkData(m_data);
    if (data.isEmpty())
        return kNoData;
    if (m_apply)
        return m_apply(data);
    return memApi().MAPI_setLibData(m_kind, static_cast<short>(m_index), 0,
                                    reinterpret_cast<const unsigned char*>(data.constData()),
                                    static_cast<int>(data.size()), true);
}
