// The Fast Sync compressor: the console's stream format, its codec
// identifier, and refusals that leave nothing half-written.

#include "platform/synccompressor/zlibsynccompressor.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

struct Compressor {
    Compressor() = default;
    ~Compressor() { c->Release(); }
    ZlibSyncCompressor* c = new ZlibSyncCompressor;
};

TEST(ZlibSyncCompressor, IsFoundByItsIdentifierAndNamesItsCodec)
{
    Compressor owner;
    void* out = nullptr;
    ASSERT_EQ(owner.c->QueryInterface(CFUUIDBytes::fromUuid(syncCompressorGuid), &out), kOk);
    EXPECT_EQ(out, static_cast<ISyncCompressor*>(owner.c));
    EXPECT_EQ(owner.c->useCount(), 2);
    owner.c->Release();
    EXPECT_EQ(owner.c->QueryInterface(CFUUIDBytes::fromUuid(QUuid::createUuid()), &out), kNoInterface);
    EXPECT_EQ(out, nullptr);

    std::uint32_t id = 0;
    ASSERT_EQ(owner.c->codecId(&id), kOk);
    EXPECT_EQ(id, 0x5A4C4942u); // "ZLIB"
    EXPECT_EQ(kCodecNone, 0x4E4F4E45u);
}

// The stream the console reads: the zlib header, the deflate data and the
// Adler-32 of the bytes.
TEST(ZlibSyncCompressor, PacksToTheStandardStreamAndBack)
{
    Compressor owner;
    unsigned char packed[64];
    unsigned int length = sizeof packed;
    ASSERT_EQ(owner.c->pack("a", 1, packed, &length), kOk);
    // The stream is compared byte for byte with a fixed expected stream, so the packer must write
    // exactly this stream; unpacking it again would not be enough to pass.
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(packed), int(length)), QByteArray::fromHex("789c4b0400006200 62"));

    // A block of a library entry: mostly zeros, as entries are.
    QByteArray block(3556, '\0');
    // Every 97th byte gets the low seven bits of its index and the rest stay zero; for example
    // byte 194 holds 194 & 0x7F = 66.
    for (int i = 0; i < block.size(); i += 97)
        block[i] = char(i & 0x7F);
    unsigned int room = 0;
    // The output buffer is sized from bound for this input size rather than guessed, so pack is
    // never refused for lack of room here.
    ASSERT_EQ(owner.c->bound(unsigned(block.size()), &room), kOk);
    EXPECT_GE(room, unsigned(block.size()));
    QByteArray out(int(room), '\0');
    length = room;
    ASSERT_EQ(owner.c->pack(block.constData(), unsigned(block.size()), out.data(), &length), kOk);
    // The packed block must be under a quarter of 3556 bytes, that is under 889, which the long
    // runs of zeros allow.
    EXPECT_LT(length, unsigned(block.size()) / 4);
    // The 4096-byte buffer is larger than the block, so backLength comes back as the count
    // actually written and left() trims the rest before comparing.
    QByteArray back(4096, '\0');
    unsigned int backLength = unsigned(back.size());
    ASSERT_EQ(owner.c->unpack(out.constData(), length, back.data(), &backLength), kOk);
    EXPECT_EQ(back.left(int(backLength)), block);
}

TEST(ZlibSyncCompressor, RefusesWhatDoesNotFitOrIsNotAStream)
{
    Compressor owner;
    const QByteArray stream = QByteArray::fromHex("789c4b040000620062"); // "a"
    struct Case {
        const char* what;
        QByteArray source;
        unsigned int room;
    };
    const Case cases[] = {
        {"cut short", stream.left(6), 16},
        {"bad check value", QByteArray::fromHex("789c4b040000620063"), 16},
        {"not a stream", QByteArray("plain bytes"), 16},
        {"no room", stream, 0},
    };
    for (const Case& c : cases) {
        unsigned char out[16];
        // length carries the room in and the written count out, so a refusal must leave it at 0 to
        // show nothing was written.
        unsigned int length = c.room;
        EXPECT_NE(owner.c->unpack(c.source.constData(), unsigned(c.source.size()), out, &length), kOk) << c.what;
        EXPECT_EQ(length, 0u) << c.what;
    }
    unsigned char small[4];
    unsigned int length = sizeof small;
    // A zlib stream carries a two-byte header and a four-byte check value, so no packed input fits
    // in four bytes and pack must refuse.
    EXPECT_NE(owner.c->pack("abcdefgh", 8, small, &length), kOk);
    EXPECT_EQ(length, 0u);
}

} // namespace
