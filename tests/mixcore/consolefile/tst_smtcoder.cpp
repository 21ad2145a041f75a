// The console-file coder: the exact bytes of files and records, the
// encoder's refusals, the decoder's validation and walk, and its bounds on
// truncated and garbled images.
#include "mixcore/library/smtcoder.h"
#include "tests/mixcore/coding/hexbytes.h"
#include "tests/mixcore/consolefile/imagebytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Copies the finished image out of the encoder. A null answer from End, when nothing was started
// or the start was refused, becomes an empty array, so the hex comparisons still run and show the
// difference.
QByteArray image(CSmtDataEncoder& encoder)
{
    unsigned long length = 0;
    const unsigned char* bytes = encoder.End(&length);
    return bytes ? QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length)) : QByteArray();
}

// One record as the decoder hands it out. The defaulted equality compares category, index and data
// bytes, so whole vectors of records can be checked with one EXPECT_EQ.
struct Record {
    unsigned short category;
    short index;
    QByteArray data;
    bool operator==(const Record&) const = default;
};

// Starts a decoder on the whole image without a title buffer, then collects every record GetData
// yields until it answers null. GetData is called even when Start refused; the validation test
// expects null then. The optional started receives Start's answer, so an empty but sound image can
// be told from a refused one.
std::vector<Record> walk(const QByteArray& bytes, int* started = nullptr)
{
    CSmtDataDecoder decoder;
    const int ok = decoder.Start(0, bytes.constData(), static_cast<unsigned long>(bytes.size()), 0);
    if (started)
        *started = ok;
    std::vector<Record> records;
    unsigned short category = 0;
    short index = 0;
    unsigned long length = 0;
    // The length given back is the record's own size, not its padded size in the image.
    while (const unsigned char* data = decoder.GetData(&category, &index, &length))
        records.push_back({category, index, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length))});
    return records;
}

// A wrapper over SmtCheckImage. Pass why only when the reason is wanted; its text is compared in
// full by SmtCheck.
bool check(const QByteArray& bytes, std::string* why = nullptr)
{
    return SmtCheckImage(bytes.constData(), static_cast<unsigned long>(bytes.size()), why);
}

// An untitled leaf of category 55, number 7, holding a 5-byte record under
// index -2 and an empty record under index 3.
const char* const kLeaf = "01 00 0000 00000008  0100 37 00 0002 0007"
                          "02 00 0000 00000010"
                          "FFFE 0000 00000028  0003 0000 00000036"
                          "03 01 0000 00000006  11 22 33 44 55 00"
                          "03 00 0000 00000000";

// An untitled container of category 0 that received categories 80, 55, 55,
// 80 (two bytes each): three sub-files, 80, 55, 80.
const char* const kContainer = "01 00 0000 00000008  0100 00 80 0003 0000"
                               "02 00 0000 00000018"
                               "0050 0000 00000030  0037 0000 0000005A  0050 0000 00000096"
                               // sub-file 80 at 48
                               "01 00 0000 00000008  0100 50 00 0001 0000  02 00 0000 00000008"
                               "0001 0000 00000050  03 00 0000 00000002 A1 A2"
                               // sub-file 55 at 90
                               "01 00 0000 00000008  0100 37 00 0002 0000  02 00 0000 00000010"
                               "0002 0000 00000082  0003 0000 0000008C"
                               "03 00 0000 00000002 B1 B2  03 00 0000 00000002 C1 C2"
                               // sub-file 80 at 150
                               "01 00 0000 00000008  0100 50 00 0001 0000  02 00 0000 00000008"
                               "0004 0000 000000B6  03 00 0000 00000002 D1 D2";

} // namespace

// The encoder must write the leaf of kLeaf byte for byte. The 5-byte record gets one pad byte in
// the image (the trailing 00 of its 6 data bytes) and still decodes to 5 bytes.
TEST(SmtEncoder, LeafFileWithOddAndEmptyRecords)
{
    CSmtDataEncoder encoder;
    // The two-argument Start gives an untitled image. The 7 shows up as the last field of the file
    // body (0007) and 55 as its category.
    ASSERT_EQ(encoder.Start(7, 55), 1);
    EXPECT_EQ(encoder.SetData(55, -2, hex("1122334455").constData(), 5), 5u);
    EXPECT_EQ(encoder.SetData(55, 3, nullptr, 0), 0u);
    EXPECT_EQ(toHex(image(encoder)), toHex(hex(kLeaf)));

    const auto records = walk(hex(kLeaf));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (Record{55, -2, hex("1122334455")})); // size 5, not the padded 6
    EXPECT_EQ(records[1], (Record{55, 3, QByteArray()}));
}

// A root of category 0 is a container. Each change of category opens a new sub-file, so 80, 55,
// 55, 80 gives three sub-files, and category 80 gets two of them.
TEST(SmtEncoder, ContainerOpensASubFileWheneverTheCategoryChanges)
{
    CSmtDataEncoder encoder;
    ASSERT_EQ(encoder.Start(0, 0), 1);
    EXPECT_EQ(encoder.SetData(80, 1, hex("A1A2").constData(), 2), 2u);
    EXPECT_EQ(encoder.SetData(55, 2, hex("B1B2").constData(), 2), 2u);
    EXPECT_EQ(encoder.SetData(55, 3, hex("C1C2").constData(), 2), 2u);
    EXPECT_EQ(encoder.SetData(80, 4, hex("D1D2").constData(), 2), 2u);
    EXPECT_EQ(toHex(image(encoder)), toHex(hex(kContainer)));

    const std::vector<Record> expected{
        {80, 1, hex("A1A2")}, {55, 2, hex("B1B2")}, {55, 3, hex("C1C2")}, {80, 4, hex("D1D2")}};
    // The walk hands the records back in the order they were given, across sub-file boundaries.
    EXPECT_EQ(walk(hex(kContainer)), expected);
}

// The image assembled into the caller's memory: every byte written (the
// memory starts garbled), the same bytes as the vectors, and refused when the
// memory is too small or nothing was started.
TEST(SmtEncoder, AssemblesIntoTheCallersMemory)
{
    // Fills the memory with 0xEE before End writes into it, so any byte End skips shows as EE in
    // the hex. This form of End answers the length written, or 0 when it refuses.
    const auto into = [](CSmtDataEncoder& encoder, unsigned long long capacity, unsigned long* length) {
        QByteArray bytes(qsizetype(capacity), '\xEE');
        *length = encoder.End(reinterpret_cast<unsigned char*>(bytes.data()), capacity);
        return bytes;
    };
    CSmtDataEncoder encoder;
    // Starts at 1 so that the expected 0 must come from End itself.
    unsigned long length = 1;
    EXPECT_EQ(encoder.Size(), 0u);
    into(encoder, 64, &length);
    EXPECT_EQ(length, 0u) << "no root";

    ASSERT_EQ(encoder.Start(7, 55), 1);
    encoder.SetData(55, -2, hex("1122334455").constData(), 5);
    encoder.SetData(55, 3, nullptr, 0);
    // Size predicts the image's exact length before End. For kLeaf that is 62: header 16, table
    // header 8, two entries 16, the padded record 14, the empty record 8.
    ASSERT_EQ(encoder.Size(), static_cast<unsigned long long>(hex(kLeaf).size()));
    EXPECT_EQ(toHex(into(encoder, encoder.Size(), &length)), toHex(hex(kLeaf)));
    EXPECT_EQ(length, encoder.Size());
    // Size still answers the same after the End above, so the image was kept. One byte less than
    // that is refused outright with 0, not written in part.
    into(encoder, encoder.Size() - 1, &length);
    EXPECT_EQ(length, 0u) << "memory too small";

    // A new Start on the same encoder replaces the leaf, and the container comes out exactly as
    // kContainer.
    ASSERT_EQ(encoder.Start(0, 0), 1);
    for (const auto& [category, index, data] : {std::tuple {80, 1, "A1A2"}, {55, 2, "B1B2"}, {55, 3, "C1C2"},
                                                 {80, 4, "D1D2"}})
        encoder.SetData(static_cast<unsigned char>(category), short(index), hex(data).constData(), 2);
    ASSERT_EQ(encoder.Size(), static_cast<unsigned long long>(hex(kContainer).size()));
    EXPECT_EQ(toHex(into(encoder, encoder.Size(), &length)), toHex(hex(kContainer)));
}

// An empty titled container: 32 title bytes follow the 8-byte body, the header length becomes 40,
// and the entry table header says 0 bytes.
TEST(SmtEncoder, EmptyTitledContainerAndTitleField)
{
    CSmtDataEncoder encoder;
    ASSERT_EQ(encoder.Start(kSmtFileTitle, std::strlen(kSmtFileTitle), 0), 1);
    const QByteArray empty = image(encoder);
    // 22 title characters followed by 10 zero bytes; 0 entries.
    EXPECT_EQ(toHex(empty), toHex(hex("01 00 0000 00000028  0200 00 C0 0000 0000")
                                  + QByteArray("RX8CV2 [OSX, 2.2.5.20]") + QByteArray(10, '\0')
                                  + hex("02 00 0000 00000000")));
    int started = 0;
    // A sound image with no records: Start answers 1 while the walk stays empty, which is why walk
    // reports started.
    EXPECT_TRUE(walk(empty, &started).empty());
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(check(empty));

    // For a title length of 32 and of 40, only the first 32 characters are kept, with no
    // terminating zero. The image is 56 bytes: 16 of header and body, 32 of title, and 8 of empty
    // table header.
    const std::string title40(40, 'T');
    for (const unsigned long length : {32ul, 40ul}) {
        ASSERT_EQ(encoder.Start(title40.c_str(), length, 16), 1);
        const QByteArray titled = image(encoder);
        ASSERT_EQ(titled.size(), 56);
        // The body of a titled leaf of category 16: flag byte 0x40, where the titled container
        // above had 0xC0.
        EXPECT_EQ(titled.mid(8, 8), hex("0200 10 40 0000 0000"));
        EXPECT_EQ(titled.mid(16, 32), QByteArray(32, 'T')) << "no terminating zero";
    }
}

TEST(SmtEncoder, Refusals)
{
    CSmtDataEncoder encoder;
    const char data[2] = {1, 2};
    // Before any Start, SetData answers 0 and End answers null.
    EXPECT_EQ(encoder.SetData(55, 0, data, 2), 0u) << "before any Start";
    EXPECT_EQ(encoder.End(nullptr), nullptr);

    // A refused Start leaves nothing started. SetData and End then refuse too, and End sets the
    // length to 0 (it was 99).
    EXPECT_EQ(encoder.Start(0, 1), 0) << "category 1 is unlisted";
    EXPECT_EQ(encoder.SetData(55, 0, data, 2), 0u);
    unsigned long length = 99;
    EXPECT_EQ(encoder.End(&length), nullptr);
    EXPECT_EQ(length, 0u);

    ASSERT_EQ(encoder.Start(0, 55), 1);
    // With leaf root 55, only category 55 is taken. Leaf 56 and containers 0, 2 and 3 are refused.
    EXPECT_EQ(encoder.SetData(56, 0, data, 2), 0u);
    for (const unsigned char container : {0, 2, 3})
        EXPECT_EQ(encoder.SetData(container, 0, data, 2), 0u);
    EXPECT_EQ(encoder.SetData(55, 0, nullptr, 2), 0u) << "no data for a length";
    EXPECT_EQ(encoder.SetData(55, 0, data, 2), 2u);
    EXPECT_EQ(encoder.SetData(153, 0, data, 2), 0u) << "an unlisted leaf is not the root's category";
    EXPECT_EQ(encoder.Refusals(), 6u) << "every refusal is counted";

    // Under container root 0, container 3 is refused as a sub-file, while unlisted 153 is taken as
    // a leaf sub-file.
    ASSERT_EQ(encoder.Start(0, 0), 1);
    EXPECT_EQ(encoder.SetData(3, 0, data, 2), 0u);
    EXPECT_EQ(encoder.SetData(153, 0, data, 2), 2u) << "unlisted categories count as leaves";
}

// Indices 0..65534 cast to short run 0..32767, then -32768..-2, leaving -1 unused. So the final
// refusal comes from the full table, not from a repeated index.
TEST(SmtEncoder, AFileHoldsAtMost65535Entries)
{
    CSmtDataEncoder encoder;
    ASSERT_EQ(encoder.Start(0, 80), 1);
    const char byte = 7;
    for (unsigned i = 0; i < kSmtMaxEntries; ++i)
        ASSERT_EQ(encoder.SetData(80, static_cast<short>(i), &byte, 1), 1u);
    EXPECT_EQ(encoder.SetData(80, -1, &byte, 1), 0u) << "the one index left";
    const QByteArray full = image(encoder);
    // Bytes 12–13 hold the body's entry count; in kLeaf they read 0002.
    EXPECT_EQ(full.mid(12, 2), hex("FFFF"));
    EXPECT_TRUE(check(full));
    EXPECT_EQ(walk(full).size(), kSmtMaxEntries);
}

// An image holds a record of one category and index once, as the check
// asks: the encoder refuses one it already holds, in the same sub-file or in
// a later one of that category, an empty record too (answer 0, counted), and
// a refused record changes nothing of the image (no sub-file opened for it).
// The same index under another category is another record.
TEST(SmtEncoder, RefusesACategoryAndIndexItAlreadyHolds)
{
    // One SetData call and whether it must be taken.
    struct Given {
        unsigned char category;
        short index;
        const char* data; // hexadecimal, "" for a record of length 0
        bool taken;
    };
    struct Case {
        const char* what;
        unsigned char root;
        std::vector<Given> records;
    };
    const Case cases[] = {
        {"a leaf given an index twice", 59, {{59, 3, "A1", true}, {59, 4, "B1B2", true}, {59, 3, "C1", false}}},
        {"a leaf given an empty record twice", 59, {{59, 3, "", true}, {59, 3, "", false}, {59, 3, "C1", false}}},
        {"a leaf given the current-data index twice", 55, {{55, -2, "A1", true}, {55, -2, "A1", false}}},
        {"a sub-file given an index twice", 0, {{80, 1, "A1", true}, {80, 1, "B1", false}, {80, 2, "C1", true}}},
        {"an index given again after another category", 0,
         {{80, 1, "A1", true}, {55, 1, "B1", true}, {80, 1, "C1", false}, {80, 2, "D1", true}}},
        {"an index of the first of two sub-files of a category", 0,
         {{80, 1, "A1", true}, {55, 1, "B1", true}, {80, 2, "C1", true}, {80, 1, "D1", false}}},
        {"an empty record given again in a later sub-file", 3,
         {{16, 7, "", true}, {241, 7, "", true}, {16, 7, "", false}, {241, 8, "", true}}},
    };
    const auto add = [](CSmtDataEncoder& encoder, const Given& g) {
        const QByteArray data = hex(g.data);
        return encoder.SetData(g.category, g.index, data.isEmpty() ? nullptr : data.constData(),
                               static_cast<unsigned long>(data.size()));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSmtDataEncoder encoder;
        // The refusing image must equal one built from the taken records alone. That proves a
        // refused record leaves no trace, not even a sub-file opened for it.
        CSmtDataEncoder takenOnly; // given the records the first one takes
        ASSERT_EQ(encoder.Start(kSmtFileTitle, std::strlen(kSmtFileTitle), c.root), 1);
        ASSERT_EQ(takenOnly.Start(kSmtFileTitle, std::strlen(kSmtFileTitle), c.root), 1);
        std::vector<Record> taken;
        unsigned long refused = 0;
        for (const Given& g : c.records) {
            const unsigned long length = static_cast<unsigned long>(hex(g.data).size());
            // A taken empty record also answers 0, so only the Refusals count tells it apart from
            // a refusal.
            EXPECT_EQ(add(encoder, g), g.taken ? length : 0u) << int(g.category) << "/" << g.index;
            refused += g.taken ? 0 : 1;
            EXPECT_EQ(encoder.Refusals(), refused) << int(g.category) << "/" << g.index;
            if (g.taken) {
                add(takenOnly, g);
                taken.push_back({g.category, g.index, hex(g.data)});
            }
        }
        // The result must pass the check, walk back to exactly the taken records, and match
        // takenOnly byte for byte.
        const QByteArray bytes = image(encoder);
        std::string why;
        EXPECT_TRUE(check(bytes, &why)) << why;
        EXPECT_EQ(walk(bytes), taken);
        EXPECT_EQ(toHex(bytes), toHex(image(takenOnly)));
    }

    // A new Start begins a new image: what the last one held is taken again.
    CSmtDataEncoder encoder;
    ASSERT_EQ(encoder.Start(0, 59), 1);
    EXPECT_EQ(encoder.SetData(59, 3, "A", 1), 1u);
    EXPECT_EQ(encoder.SetData(59, 3, "A", 1), 0u);
    EXPECT_EQ(encoder.Refusals(), 1u);
    // Start clears both the held category/index pairs and the refusal count, so 59/3 is taken
    // again.
    ASSERT_EQ(encoder.Start(0, 59), 1);
    EXPECT_EQ(encoder.Refusals(), 0u);
    EXPECT_EQ(encoder.SetData(59, 3, "A", 1), 1u);
    EXPECT_EQ(encoder.Refusals(), 0u);
}

TEST(SmtDecoder, TitleBuffer)
{
    CSmtDataEncoder encoder;
    ASSERT_EQ(encoder.Start(kSmtFileTitle, std::strlen(kSmtFileTitle), 3), 1);
    const QByteArray titled = image(encoder);
    // Forty bytes of 'x' around a 32-byte title, so any write past 32 shows.
    char buffer[40];
    std::memset(buffer, 'x', sizeof buffer);
    CSmtDataDecoder decoder;
    ASSERT_EQ(decoder.Start(buffer, titled.constData(), static_cast<unsigned long>(titled.size()), 0), 1);
    EXPECT_EQ(QByteArray(buffer, 32), titled.mid(16, 32));
    EXPECT_EQ(QByteArray(buffer + 32, 8), QByteArray(8, 'x')) << "exactly 32 bytes";

    const QByteArray untitled = hex(kLeaf);
    std::memset(buffer, 'x', sizeof buffer);
    // The untitled leaf leaves every byte of the buffer as 'x'.
    ASSERT_EQ(decoder.Start(7, buffer, untitled.constData(), static_cast<unsigned long>(untitled.size()), 0), 1);
    EXPECT_EQ(QByteArray(buffer, 40), QByteArray(40, 'x'));
}

// Each case patches one field of a fresh kLeaf copy. Start and check must agree, and a refused
// Start leaves GetData answering null. For example, 0x0C is not a whole number of 8-byte entries,
// and 0x100 runs past the 62-byte image.
TEST(SmtDecoder, ValidationOfTheFileHeaders)
{
    struct Case {
        const char* what;
        int offset;      // the byte changed in the leaf image
        const char* bytes;
        bool readable;
    };
    const Case cases[] = {
        {"version 0x0200", 8, "0200", true},
        {"version 0x0201", 8, "0201", false},
        {"type 2 for the file header", 0, "02", false},
        {"header length 16", 4, "00000010", false},
        {"length 8 with flags 0x40", 11, "40", false},
        {"leaf flags on container category 3", 10, "03", false},
        {"container flags on leaf category 16", 10, "1080", false},
        {"an unlisted leaf category 153", 10, "99", true},
        {"entry table header of type 3", 16, "03", false},
        {"entry table length not a multiple of 8", 20, "0000000C", false},
        {"entry table running past the image", 20, "00000100", false},
    };
    for (const Case& c : cases) {
        QByteArray bytes = hex(kLeaf);
        const QByteArray patch = hex(c.bytes);
        bytes.replace(c.offset, patch.size(), patch);
        CSmtDataDecoder decoder;
        EXPECT_EQ(decoder.Start(0, bytes.constData(), static_cast<unsigned long>(bytes.size()), 0), c.readable ? 1 : 0)
            << c.what;
        EXPECT_EQ(check(bytes), c.readable) << c.what;
        if (!c.readable)
            EXPECT_EQ(decoder.GetData(nullptr, nullptr, nullptr), nullptr) << c.what;
    }
}

TEST(SmtDecoder, ContainerRefusals)
{
    struct Case {
        const char* what;
        int offset; // the byte changed in the container image
        const char* bytes;
    };
    // Offsets follow kContainer. Root entries start at 24, each 8 bytes with its offset at +4, so
    // 28 is the first sub-file's offset. Sub-file 80 sits at 48 and its record at 80 (48 + 16 + 8
    // + 8), with the type at +0, the pad flag at +1 and the length at +4. 0xFFF0 lies far past the
    // 192-byte image.
    const Case cases[] = {
        {"first entry names container category 2", 24, "0002"},
        {"a sub-file that is a container", 48 + 10, "0380"},
        {"a sub-file pointing at the root", 28, "00000000"},
        {"a sub-file past the image", 28, "0000FFF0"},
        {"a record of type 1", 80, "01"},
        {"a record with pad flag 2", 80 + 1, "02"},
        {"a record running past the image", 80 + 4, "00001000"},
        {"a second entry naming container 3", 32, "0003"},
    };
    for (const Case& c : cases) {
        QByteArray bytes = hex(kContainer);
        const QByteArray patch = hex(c.bytes);
        bytes.replace(c.offset, patch.size(), patch);
        std::string why;
        EXPECT_FALSE(check(bytes, &why)) << c.what;
        // Every refusal reason must mention the console file.
        EXPECT_NE(why.find("console file"), std::string::npos) << c.what;
        walk(bytes); // never reads outside the image
    }

    // A broken record ends its sub-file; the walk goes on with the next one.
    QByteArray bytes = hex(kContainer);
    // Byte 130 (90 + 40) is the type of sub-file 55's first record. Breaking it drops both B1B2
    // and the sound C1C2 after it, since the whole sub-file ends there, while both records of 80
    // survive.
    bytes[90 + 40] = 1; // the first record of sub-file 55
    const std::vector<Record> rest{{80, 1, hex("A1A2")}, {80, 4, hex("D1D2")}};
    EXPECT_EQ(walk(bytes), rest);
}

// Tables that disagree with the records they name, each made from a sound
// image: the check refuses them and says why (the encoder writes every file
// and record once, one after the other, one entry for each, each entry's
// index once, and counts them in the file's body), and the walk, which
// does not ask, stays inside the image.
TEST(SmtCheck, RefusesATableThatDisagreesWithItsRecords)
{
    using namespace ImageBytes;
    // Sub-file 55 starts at byte 90 of kContainer.
    constexpr qsizetype kSubFile55 = 90;
    struct Case {
        const char* what;
        const char* image;
        void (*damage)(QByteArray&);
        const char* why;
    };
    const Case cases[] = {
        {"a leaf's record named by two entries", kLeaf, [](QByteArray& b) { nameTheTargetOf(b, 0, 1, 0); },
         "the part at byte 40 lies over another one."},
        {"a sub-file's record named by two entries", kContainer,
         [](QByteArray& b) { nameTheTargetOf(b, kSubFile55, 1, 0); }, "the part at byte 130 lies over another one."},
        {"a sub-file named by two entries", kContainer, [](QByteArray& b) { nameTheTargetOf(b, 0, 2, 0); },
         "the part at byte 48 lies over another one."},
        {"a record's length made 0, its data left behind", kContainer,
         [](QByteArray& b) { put32(b, target(b, kSubFile55, 0) + 4, 0); },
         "the bytes from byte 138 to byte 140 belong to no part of it."},
        {"a byte after the last record", kContainer, [](QByteArray& b) { b.append('\0'); },
         "the bytes from byte 192 to its end belong to no part of it."},
        {"the root's table one entry short", kContainer, [](QByteArray& b) { shortenTable(b, 0); },
         "the part at byte 0 counts 3 entries, its table holds 2."},
        {"a sub-file's table one entry short", kContainer, [](QByteArray& b) { shortenTable(b, kSubFile55); },
         "the part at byte 90 counts 2 entries, its table holds 1."},
        {"the root counting one entry fewer than its table holds", kContainer,
         [](QByteArray& b) { countOneEntryFewer(b, 0); }, "the part at byte 0 counts 2 entries, its table holds 3."},
        {"a sub-file counting one entry fewer than its table holds", kContainer,
         [](QByteArray& b) { countOneEntryFewer(b, kSubFile55); },
         "the part at byte 90 counts 1 entries, its table holds 2."},
        {"a leaf counting no entries for its table of two", kLeaf,
         [](QByteArray& b) { put16(b, 12, 0); }, "the part at byte 0 counts 0 entries, its table holds 2."},
        {"a leaf naming an index twice", kLeaf, [](QByteArray& b) { put16(b, entry(b, 0, 1), 0xFFFE); },
         "it holds entry -2 of category 55 twice."},
        {"a sub-file naming an index twice", kContainer, [](QByteArray& b) { put16(b, entry(b, kSubFile55, 1), 2); },
         "it holds entry 2 of category 55 twice."},
        {"a sub-file of another category than its entry names", kContainer,
         [](QByteArray& b) { b[entry(b, 0, 1) + 1] = 0x3B; },
         "the part at byte 90 is not of the category its entry names."},
    };
    // Each case first proves the undamaged image passes, then requires the exact reason after
    // damage. For example, zeroing the length of the record at 130 leaves its 2 data bytes at
    // 138..140 unclaimed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = hex(c.image);
        ASSERT_TRUE(check(bytes));
        c.damage(bytes);
        std::string why;
        EXPECT_FALSE(check(bytes, &why));
        EXPECT_EQ(why, std::string("The console file is damaged: ") + c.why);
        walk(bytes);
    }
}

// Every strict prefix of both images, from 0 bytes up, must be refused by the check with a reason.
TEST(SmtDecoder, EveryTruncationIsRefusedAndReadSafely)
{
    for (const char* text : {kLeaf, kContainer}) {
        const QByteArray whole = hex(text);
        ASSERT_TRUE(check(whole));
        for (int size = 0; size < whole.size(); ++size) {
            // A copy of exactly that size, so that the sanitizer sees every
            // read past it.
            const std::vector<char> cut(whole.constData(), whole.constData() + size);
            std::string why;
            EXPECT_FALSE(SmtCheckImage(cut.data(), static_cast<unsigned long>(cut.size()), &why)) << size;
            EXPECT_FALSE(why.empty());
            CSmtDataDecoder decoder;
            // Start may still accept a prefix the check refuses, so any accepted one is read to
            // the end to show the decoder stays within those bytes.
            if (decoder.Start(0, cut.data(), static_cast<unsigned long>(cut.size()), 0) == 1)
                while (decoder.GetData(nullptr, nullptr, nullptr)) {
                }
        }
    }
}

// Forty records with lengths i*7%23 (i=3 gives 21 bytes, i=4 gives 5). The category changes every
// 4 records, but 16 repeats, so records 4..11 share one sub-file. Multiples of 5 take index -2-i
// (0 gives -2, 5 gives -7), so no index repeats within a category.
TEST(SmtCoder, RoundTripOfATitledContainer)
{
    CSmtDataEncoder encoder;
    ASSERT_EQ(encoder.Start(kSmtFileTitle, std::strlen(kSmtFileTitle), 0), 1);
    std::vector<Record> records;
    const unsigned char categories[] = {80, 16, 16, 241, 242, 243, 244, 59, 96, 112};
    for (unsigned i = 0; i < 40; ++i) {
        QByteArray data;
        for (unsigned b = 0; b < i * 7 % 23; ++b)
            data.append(static_cast<char>(i * 31 + b));
        const unsigned char category = categories[i / 4];
        records.push_back({category, static_cast<short>(i % 5 == 0 ? -2 - int(i) : int(i)), data});
        ASSERT_EQ(encoder.SetData(category, records.back().index, data.constData(), static_cast<unsigned long>(data.size())),
                  static_cast<unsigned long>(data.size()));
    }
    const QByteArray first = image(encoder);
    EXPECT_TRUE(check(first));
    EXPECT_EQ(walk(first), records);

    // Written again from what was read, the image is the same byte for byte.
    CSmtDataEncoder again;
    // The decoder fills these 32 bytes with the title, zero padding included. Re-encoding with
    // that title, the decoded root category and the records in walk order must rebuild the image
    // byte for byte.
    char title[32];
    CSmtDataDecoder decoder;
    ASSERT_EQ(decoder.Start(title, first.constData(), static_cast<unsigned long>(first.size()), 0), 1);
    ASSERT_EQ(again.Start(title, 32, decoder.Category()), 1);
    unsigned short category = 0;
    short index = 0;
    unsigned long length = 0;
    while (const unsigned char* data = decoder.GetData(&category, &index, &length))
        again.SetData(static_cast<unsigned char>(category), index, data, length);
    EXPECT_EQ(image(again), first);
}

TEST(SmtCategory, Table)
{
    int listed = 0;
    int containers = 0;
    // Counts the listed and container categories over all 256 byte values: 30 are listed, and
    // containers are exactly 0, 2 and 3.
    for (unsigned c = 0; c < 256; ++c) {
        listed += SmtCategory::isListed(c);
        containers += SmtCategory::isContainer(c);
    }
    EXPECT_EQ(listed, 30);
    EXPECT_EQ(containers, 3);
    EXPECT_FALSE(SmtCategory::isListed(255));
    for (const unsigned c : {0u, 2u, 3u})
        EXPECT_TRUE(SmtCategory::isContainer(c));
    // Sample categories that are listed and are leaves.
    for (const unsigned c : {16u, 55u, 59u, 68u, 112u, 240u, 244u})
        EXPECT_TRUE(SmtCategory::isListed(c) && !SmtCategory::isContainer(c));
}
