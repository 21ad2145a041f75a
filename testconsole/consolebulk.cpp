// The console's side of the bulk transfer: it answers a bulk request with
// the entry's blocks and takes the editor's blocks, acknowledging each
// ("RBulkPkt", and "RBulkRcv" with its result for the last). With its codec
// active (kCodecActive) the blocks carry the Fast Sync flag byte. The entries
// are the console's own library data: the bulk letter names the library
// kind, the index the entry, current data or slot-card block, as the memory
// API addresses them, or a card slot's current data (slot * 512 + 501).

#include "testconsole/testconsole.h"

#include "mixcore/library/libkinds.h"
#include "mixcore/library/libraryentrydata.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/plugin.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/link/coding/bulkcoding.h"
#include "platform/synccompressor/zlibsynccompressor.h"

#include <algorithm>

using namespace NS_SyncUtil;

namespace {

constexpr int kCodec = 398;
constexpr int kCodecActive = 1;
// The console's answer to a block it could not read.
constexpr std::int32_t kBadBlock = 23;

const TCAT_ID_Plus_LibKind* rowOfLetter(std::uint8_t letter)
{
    for (const TCAT_ID_Plus_LibKind* row = libMappings(); row && row->recordKind != LibKindTable::kEndRecordKind;
         ++row)
        if (row->bulkType == letter)
            return row;
    return nullptr;
}

// The card slot whose current data a slot-card index names (the index one
// above the slot's highest scene); -1 for a stored block or another kind.
int currentCardSlot(int kind, int index)
{
    if (kind != LibraryEntryData::kPluginKind || index < 0)
        return -1;
    const auto u = unsigned(index);
    const unsigned slot = u / LibraryEntryData::kPluginIndexStride;
    return slot < CPlugin::kSlots && u % LibraryEntryData::kPluginIndexStride == CPlugin::kScenes ? int(slot) : -1;
}

// The data of a kind and index in the memory; empty when there is none (a
// stored library entry that holds no data counts as none).
QByteArray readData(const TestConsoleMemory& memory, int kind, int index)
{
    const CMixerMemory* mixer = memory.mixer();
    if (!mixer)
        return {};
    if (const int slot = currentCardSlot(kind, index); slot >= 0)
        return memory.currentCardData(slot);
    int size = 0;
    if (kind == LibraryEntryData::kPluginKind) {
        size = int(CPlugin::kBlockSize);
    } else if (LibraryEntryData::read(*mixer, memory.plugins(), true, kind, index, nullptr, 0, &size) != 0
               || size <= 0) {
        return {};
    }
    // A column's current data is read through a buffer of the library's
    // entry size, whichever column's size it has.
    int room = size;
    if (CLibraryBase* library = LibraryEntryData::libraryOf(*mixer, kind)) {
        if (index >= 0 && std::uint32_t(index) <= library->GetLibNumMax()
            && library->HasValidData(std::uint16_t(index), false) == 0)
            return {};
        room = std::max(room, int(library->GetDataSize()));
    }
    QByteArray data(room, '\0');
    if (LibraryEntryData::read(*mixer, memory.plugins(), true, kind, index,
                               reinterpret_cast<unsigned char*>(data.data()), room, &size)
        != 0)
        return {};
    return data.left(size);
}

std::int32_t writeData(TestConsoleMemory& memory, int kind, int index, const QByteArray& data)
{
    if (!memory.mixer())
        return MemResult::kNotAvailable;
    // A slot's current data goes to the card; like a library's current
    // data, none stores nothing.
    if (const int slot = currentCardSlot(kind, index); slot >= 0) {
        if (data.isEmpty())
            return MemResult::kOk;
        return memory.setCurrentCardData(slot, data) ? MemResult::kOk : MemResult::kWrongDataSize;
    }
    return LibraryEntryData::write(*memory.mixer(), memory.plugins(), kind, index,
                                   reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()), 0,
                                   true);
}

} // namespace

QByteArray TestConsole::consoleLibraryData(int kind, int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
    return readData(m_memory, kind, index);
}

std::int32_t TestConsole::setConsoleLibraryData(int kind, int index, const QByteArray& data)
{
    std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
    return writeData(m_memory, kind, index, data);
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
    const TCAT_ID_Plus_LibKind* row = rowOfLetter(request.letter);
    // An entry the console does not have is not answered: the editor's wait
    // runs out.
    const QByteArray data = row ? readData(m_memory, row->kindNumber, request.index) : QByteArray();
    if (data.isEmpty())
        return;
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
    const TCAT_ID_Plus_LibKind* row = rowOfLetter(block.letter);
    if (!row) {
        ++m_refused;
        return;
    }
    const std::pair<int, int> key {block.letter, block.index};
    TFunctionMsg ack;
    ack.kind = QByteArray(row->consoleKindName, 8);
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
        // The whole entry goes into the console's memory; the console
        // answers with the memory's result.
        ack.name = "RBulkRcv";
        const QByteArray entry = m_bulkPending.take(key) + bytes;
        ack.result = writeData(m_memory, row->kindNumber, block.index, entry);
    }
    QByteArray answer;
    if (encodeFunction(answer, m_device.load(), TSender::Console, ack) == kLinkOk)
        reply(answer);
}
