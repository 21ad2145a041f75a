// Fuzz target for the reception of a library entry in bulk blocks. The first
// input byte sets the reception up (bit 0: the console's codec is active, so
// blocks are Fast Sync blocks; bits 1-2: the bulk letter; bits 3-4: the
// entry index; bit 5: every bulk block gets its byte count and checksum
// worked out afresh, so that changed blocks reach the collecting and Fast
// Sync unpacking behind the checks); the rest is a run of messages from the
// console, each ending with F7, offered to the handler one by one as the
// memory API offers bulk blocks (from the maker byte on; a leading F0 is not
// part of it).
//
// Whatever arrives: the entry is handed on at most once, never empty and
// never larger than its blocks can carry; the blocks are taken in order,
// counting 1 to N with one N for the whole entry, the entry follows the last
// of them, and nothing is taken once the reception has ended.
#include "mixcore/link/bulkreceive.h"
#include "mixcore/link/coding/bulkcoding.h"
#include "mixcore/link/coding/nssyncutil.h"
#include "mixcore/link/corvoimemapi.h"
#include "platform/synccompressor/zlibsynccompressor.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uint8_t kLetters[] = {'M', 'G', 'N', 'q'};
constexpr std::uint16_t kIndices[] = {1, 7, 501, 0};
constexpr short kCodec = 398;
constexpr short kCodecActive = 1;

struct Harness {
    Harness()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "bulkreceive_fuzz";
            static char* argv[] = {name, nullptr};
            app = new QCoreApplication(argc, argv);
        }
        api = CorvoIMemAPI::Create();
        if (!api) {
            std::fprintf(stderr, "bulk receive fuzz: no memory API\n");
            std::abort();
        }
        compressor = new ZlibSyncCompressor;
    }
    QCoreApplication* app = nullptr;
    CorvoIMemAPI* api = nullptr;
    ZlibSyncCompressor* compressor = nullptr;
};

Harness& harness()
{
    // Kept for the whole run: the memory API is made once.
    static Harness* h = new Harness;
    return *h;
}

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "bulk receive fuzz: %s\n", what);
        std::abort();
    }
}

// A bulk block offered from the maker byte to F7 (7D 0n 2A, byte count (2),
// the counted bytes from 0B on, checksum, F7) with the byte count and the
// checksum that its bytes need.
void seal(std::uint8_t* message, std::size_t length)
{
    constexpr std::size_t kCountAt = 3;
    constexpr std::size_t kCountedAt = 5;
    if (length < kCountedAt + 2 || (message[1] >> 4) != NS_SyncUtil::kClassBulkBlock)
        return;
    const std::size_t counted = length - kCountedAt - 2;
    if (counted > std::size_t(NS_SyncUtil::kMaxPair))
        return;
    message[kCountAt] = std::uint8_t(counted >> 7);
    message[kCountAt + 1] = std::uint8_t(counted & 0x7F);
    message[length - 2] = NS_SyncUtil::calcChecksum(message + kCountedAt, int(counted));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Harness& h = harness();
    const std::uint8_t setup = data[0];
    const bool fast = setup & 1;
    const std::uint8_t letter = kLetters[(setup >> 1) & 3];
    const std::uint16_t index = kIndices[(setup >> 3) & 3];
    h.api->MAPI_setIndParam(kCodec, kCodecActive, 0, fast ? 1 : 0, 0, IMemAPI::ePostNone);

    int applied = 0;
    int taken = 0;      // blocks taken
    int blocks = -1;    // the number of blocks the entry announced
    bool ended = false; // the last block was taken
    TBulkRcvResponseHandler handler(
        *h.api, QStringLiteral("%1:%2:%3"), index, letter, 0, h.compressor,
        [&](const QString& text, bool last) {
            check(!ended, "a block was taken after the entry's last");
            const QStringList fields = text.split(QLatin1Char(':'));
            check(fields.size() == 3 && fields[0].toInt() == index, "progress text");
            const int number = fields[1].toInt();
            const int count = fields[2].toInt();
            check(blocks < 0 || count == blocks, "the block count changed within the entry");
            blocks = count;
            check(number == ++taken && number <= count && count <= NS_SyncUtil::kMaxBulkBlocks,
                  "blocks taken out of order");
            check(last == (number == count), "last block");
            ended = last;
        },
        [&](const QByteArray& entry) {
            check(ended && ++applied == 1, "the entry was handed on without its last block, or twice");
            check(!entry.isEmpty(), "an empty entry was handed on");
            check(entry.size() <= blocks * int(NS_SyncUtil::kFastSyncMaxUnpacked), "entry larger than its blocks");
            return 0L;
        });
    // The wait ends at once (no message, no time): the handler's own ending
    // is seen through what it hands on, and every block is still read.
    handler.wait(nullptr, 0, 0);

    // The messages in a buffer of exactly their size, so that any over-read shows.
    std::vector<std::uint8_t> bytes(data, data + size);
    std::size_t begin = 1;
    for (std::size_t i = 1; i < size; ++i) {
        if (bytes[i] != 0xF7)
            continue;
        std::size_t from = begin;
        if (bytes[from] == 0xF0 && from < i)
            ++from;
        if (setup & 0x20)
            seal(bytes.data() + from, i + 1 - from);
        handler.match(bytes.data() + from, static_cast<int>(i + 1 - from));
        begin = i + 1;
    }
    if (begin < size) // a message cut short, without its F7
        handler.match(bytes.data() + begin, static_cast<int>(size - begin));
    return 0;
}
