// The console's side of the bulk transfer: it answers a bulk request with
// the entry's blocks and takes the editor's blocks, acknowledging each
// ("RBulkPkt", and "RBulkRcv" with its result for the last). With its codec
// active (kCodecActive) the blocks carry the Fast Sync flag byte.
//
// stand-in: the entries live in a table of their own, keyed by bulk letter
// and index, and not in the console's libraries: the console memory does not
// yet turn a library entry into the image the editor exchanges.

#include "testconsole/testconsole.h"

#include "mixcore/library/libkinds.h"
#include "mixcore/link/coding/bulkcoding.h"
#include "platform/synccompressor/zlibsynccompressor.h"

using namespace NS_SyncUtil;

namespace {

constexpr int kCodec = 398;
constexpr int kCodecActive = 1;
// The console's answer to a block it could not read.
constexpr std::int32_t kBadBlock = 23;

QByteArray kindNameOfLetter(std::uint8_t letter)
{
    for (const TCAT_ID_Plus_LibKind* row = libMappings(); row && row->recordKind != LibKindTable::kEndRecordKind;
         ++row)
        if (row->bulkType == letter)
            return QByteArray(row->consoleKindName, 8);
    return {};
}

} // namespace

void TestConsole::setBulkEntry(std::uint8_t letter, int index, const QByteArray& data)
{
    std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
    m_bulkEntries.insert({letter, index}, data);
}

QByteArray TestConsole::bulkEntry(std::uint8_t letter, int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
    return m_bulkEntries.value({letter, index});
}

int TestConsole::bulkEntryCount()
{
    std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
    return int(m_bulkEntries.size());
}

void TestConsole::dropNextBulkBlocks(int n)
{
    std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
    m_dropBulkBlocks = n;
}

bool TestConsole::fastSyncActive()
{
    return m_compressor && m_memory.value(kCodec, kCodecActive, 0) != 0;
}

void TestConsole::answerBulkRequest(const TMessageView& view)
{
    TBulkRequest request;
    if (decodeBulkRequest(view, request) != kLinkOk) {
        ++m_refused;
        return;
    }
    const auto found = m_bulkEntries.constFind({request.letter, request.index});
    // An entry the console does not have is not answered: the editor's wait
    // runs out.
    if (found == m_bulkEntries.constEnd() || found->isEmpty())
        return;
    const QByteArray& data = *found;
    const int blocks = int((data.size() + kBulkBlockData - 1) / kBulkBlockData);
    if (blocks > kMaxBulkBlocks)
        return;
    const bool fast = fastSyncActive();
    for (int k = 0; k < blocks; ++k) {
        QByteArray bytes = data.mid(qsizetype(k) * kBulkBlockData, kBulkBlockData);
        if (fast)
            bytes = fastSyncBlockData(bytes, m_compressor);
        QByteArray block;
        if (encodeBulkBlock(block, m_device.load(), request.letter, request.index, blocks - 1, k,
                            std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      std::size_t(bytes.size())))
            != kLinkOk)
            return;
        if (m_dropBulkBlocks > 0) {
            --m_dropBulkBlocks;
            continue;
        }
        reply(block);
    }
}

void TestConsole::receiveBulkBlock(const TMessageView& view)
{
    TBulkBlock block;
    const std::int32_t decoded = decodeBulkBlock(view, block);
    // The fields of a block with a bad checksum are still where they are:
    // its index is read to answer it.
    if (decoded != kLinkOk && decoded != kLinkBadChecksum) {
        ++m_refused;
        return;
    }
    if (decoded == kLinkBadChecksum && view.body.size() >= 7) {
        block.letter = view.body[3];
        block.index = std::uint16_t((view.body[4] << 7) | view.body[5]);
    }
    const QByteArray kind = kindNameOfLetter(block.letter);
    if (kind.isEmpty()) {
        ++m_refused;
        return;
    }
    const std::pair<int, int> key {block.letter, block.index};
    TFunctionMsg ack;
    ack.kind = kind;
    ack.pairs = {block.index};
    QByteArray bytes;
    std::int32_t result = decoded == kLinkOk ? 0 : kBadBlock;
    if (result == 0) {
        const QByteArray unpacked = unpackBulkData(block.packed);
        if (fastSyncActive()) {
            if (!readFastSyncBlockData(unpacked, m_compressor, bytes))
                result = kBadBlock;
        } else {
            bytes = unpacked;
        }
    }
    // A block out of order starts the entry again only as its first block.
    if (result == 0 && block.block == 0)
        m_bulkPending.remove(key);
    if (result == 0 && block.block != 0 && !m_bulkPending.contains(key))
        result = kBadBlock;
    if (result != 0) {
        m_bulkPending.remove(key);
        ack.name = "RBulkRcv";
        ack.result = result;
    } else if (block.block < block.lastBlock) {
        m_bulkPending[key].append(bytes);
        ack.name = "RBulkPkt";
        ack.bytes = {block.block, block.lastBlock};
    } else {
        m_bulkEntries.insert(key, m_bulkPending.take(key) + bytes);
        ack.name = "RBulkRcv";
    }
    QByteArray answer;
    if (encodeFunction(answer, m_device.load(), TSender::Console, ack) == kLinkOk)
        reply(answer);
}

TestConsoleFunctions::BulkEntries TestConsole::bulkEntries()
{
    const auto letterOf = [](const QByteArray& kindName) -> int {
        const TCAT_ID_Plus_LibKind* row = kindName.size() == 8 ? findLibInfo(kindName.constData()) : nullptr;
        return row ? row->bulkType : -1;
    };
    TestConsoleFunctions::BulkEntries entries;
    entries.has = [this, letterOf](const QByteArray& kindName, int number) {
        std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
        const auto found = m_bulkEntries.constFind({letterOf(kindName), number});
        return found != m_bulkEntries.constEnd() && !found->isEmpty();
    };
    entries.clear = [this, letterOf](const QByteArray& kindName, int number) {
        std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
        m_bulkEntries.remove({letterOf(kindName), number});
    };
    return entries;
}
