// What both sides share: result words, categories, the date-time record,
// the entry image and the variant and channel of a store or recall.
#include "libaccesstest.h"

#include "mixcore/libaccess/libentryimage.h"

#include <QDateTime>

namespace {

using namespace libid;

TEST_F(LibAccessTest, LibraryResultsBecomeWordsAndOneFailureCode)
{
    // One library result code and the text the accessor must give for it.
    struct Case {
        short code;
        const char* text;
    };
    // Known codes map to their own text, -12 and -13 share one, and other nonzero codes such as
    // -1, -2 or 4 give the generic text.
    const Case cases[] = {
        {-3, "Not available."},
        {-5, "Read only."},
        {-7, "Different kinds of data."},
        {-11, "Protected."},
        {-12, "Effect is unavailable."},
        {-13, "Effect is unavailable."},
        {-15, "Insufficient memory capacity."},
        {-18, "Read only  or  Protected."},
        {-1, "Unknown Error"},
        {-2, "Unknown Error"},
        {4, "Unknown Error"},
    };
    auto accessor = consoleAccessor(LibKind::kInputEQ);
    for (const Case& c : cases) {
        // The code is returned unchanged; only the stored error text depends on it.
        EXPECT_EQ(accessor->checkForError(c.code), c.code);
        EXPECT_EQ(accessor->getRecallStoreError(), QString::fromLatin1(c.text)) << c.code;
    }
    // Zero is success and leaves the error text null, wiping the text of the last failure.
    EXPECT_EQ(accessor->checkForError(0), 0);
    EXPECT_TRUE(accessor->getRecallStoreError().isNull());
}

TEST_F(LibAccessTest, ConsoleFileCategoriesOfKindsAndSlots)
{
    // Console file category per library kind, indexed by the kind number.
    const unsigned char categories[LibKind::kCount] = {16, 55, 56, 53, 61, 49, 60, 50, 51, 54, 52, 59};
    for (unsigned kind = 0; kind < LibKind::kCount; ++kind)
        EXPECT_EQ(CLibAccessMapi(api, int(kind), nullptr, nullptr).getCatId(), categories[kind]) << kind;
    // Kind numbers outside 0 to 11 give 255.
    EXPECT_EQ(CLibAccessMapi(api, 12, nullptr, nullptr).getCatId(), 255);
    EXPECT_EQ(CLibAccessMapi(api, -1, nullptr, nullptr).getCatId(), 255);

    // Slots 0 to 3 map to 0xF1 to 0xF4; slot 4 is outside and gives 255.
    const unsigned char slotCategories[] = {0xF1, 0xF2, 0xF3, 0xF4, 255};
    for (unsigned short slot = 0; slot < 5; ++slot)
        EXPECT_EQ(ILibAccessor::getPluginCatId(slot), slotCategories[slot]) << slot;
    // The fixed slot size; a slot record of another size, such as 1000 bytes, is refused on write.
    EXPECT_EQ(ILibAccessor::getPluginSize(), 1272u);
}

TEST_F(LibAccessTest, TheDateTimeRecordCountsFromTheYear2000AndFromZero)
{
    // Years count from 2000 and months and days from zero: 1 March 2007 becomes year 7, month 2,
    // day 0.
    const DateTimeRecord r = ILibAccessor::dateTimeRecord(QDateTime(QDate(2007, 3, 1), QTime(13, 45, 59)));
    EXPECT_EQ(r.year, 7);
    EXPECT_EQ(r.month, 2);
    EXPECT_EQ(r.day, 0);
    EXPECT_EQ(r.hour, 13);
    EXPECT_EQ(r.minute, 45);
    EXPECT_EQ(r.second, 59);
    // The year field tops out at 255, reached in 2255.
    EXPECT_EQ(ILibAccessor::dateTimeRecord(QDateTime(QDate(2255, 12, 31), QTime(0, 0))).year, 255);
    // The reverse conversion adds the offsets back.
    EXPECT_EQ(ILibAccessor::fromDateTimeRecord(DateTimeRecord{7, 2, 0, 13, 45, 59}),
              QDateTime(QDate(2007, 3, 1), QTime(13, 45, 59)));
}

TEST(LibEntryImage, RecordsAreWrittenBigEndianInAscendingCategoryOrder)
{
    // Two records, category 0xF1 with payload "C" and category 16 with payload "AB".
    const LibEntryImage::RecordMap records{{0xF1, QByteArray("C")}, {16, QByteArray("AB")}};
    // The image is a four-byte big-endian record count, then per record one category byte, a
    // four-byte big-endian length and the payload; category 16 is written before 0xF1.
    EXPECT_EQ(LibEntryImage::encode(records).toHex(), QByteArray("00000002" "10" "00000002" "4142" "f1" "00000001" "43"));
    // No records give just the zero count.
    EXPECT_EQ(LibEntryImage::encode({}).toHex(), QByteArray("00000000"));

    LibEntryImage::RecordMap decoded;
    // Decoding accepts the records in descending order and yields the same map.
    const QByteArray image = QByteArray::fromHex("00000002" "f1" "00000001" "43" "10" "00000002" "4142");
    ASSERT_TRUE(LibEntryImage::decode(reinterpret_cast<const unsigned char*>(image.constData()),
                                      static_cast<unsigned>(image.size()), decoded));
    EXPECT_EQ(decoded, records);
}

TEST(LibEntryImage, MalformedImagesAreRefusedWhole)
{
    // Each image breaks the format in the one way named beside it.
    const char* const images[] = {
        "",                                   // no count
        "000000",                             // short count
        "00000001",                           // a record promised, none there
        "0000000110000000",                   // a cut record header
        "00000001100000000341",               // a record longer than the image
        "000000011000000001414242",           // bytes after the last record
        "00000002100000000141100000000141",   // one category twice
        "ffffffff10000000014141",             // a count far past the image
        "0000000110ffffffff41",               // a length far past the image
    };
    for (const char* hex : images) {
        const QByteArray image = QByteArray::fromHex(hex);
        // Pre-filled so the test shows a failed decode empties the map rather than leaving old or
        // partial records.
        LibEntryImage::RecordMap decoded{{1, QByteArray("left over")}};
        EXPECT_FALSE(LibEntryImage::decode(reinterpret_cast<const unsigned char*>(image.constData()),
                                           static_cast<unsigned>(image.size()), decoded))
            << hex;
        EXPECT_TRUE(decoded.empty()) << hex;
    }
}

// The selected channel decides the variant; the named key-select parameter gives the channel.
TEST_F(LibAccessTest, TheSelectedChannelChoosesVariantAndChannel)
{
    // One kind with a selected channel, whether it fits, and the variant and channel parameter the
    // accessor must report.
    struct Case {
        unsigned kind;
        int selected;
        bool fits;
        unsigned short variant;
        std::uint32_t channelParam; // 0: channel 0, nothing read
        bool outEQIsPEQ = false;    // the memory API's output-EQ PEQ flag
    };
    // For output channels, selected 63 does not fit, 64 gives variant 0, 90 variant 1 and 97
    // variant 2, each with the channel of the listed key-select parameter.
    const Case cases[] = {
        {LibKind::kScene, 60, true, 0, 0},
        {LibKind::kInPatch, 99, true, 0, 0},
        {LibKind::kHA, 99, true, 0, 0},
        {LibKind::kInputChannel, 60, true, 0, kKeySelectIn},
        {LibKind::kInputChannel, 64, false, 0, 0},
        {LibKind::kInputEQ, 63, true, 0, kKeySelectIn},
        {LibKind::kGate, 55, true, 0, kKeySelectIn},
        {LibKind::kGate, 60, false, 0, 0},
        {LibKind::kOutputChannel, 63, false, 0, 0},
        {LibKind::kOutputChannel, 64, true, 0, kKeySelectMix},
        {LibKind::kOutputChannel, 90, true, 1, kKeySelectMatrix},
        {LibKind::kOutputChannel, 97, true, 2, kKeySelectStereo},
        {LibKind::kOutputEQ, 88, true, 1, kKeySelectMatrix},
        {LibKind::kOutputEQ, 10, false, 0, 0},
        // With the PEQ flag the output EQ is the GEQ-selected channel's PEQ
        // (variant 3), whatever channel is selected.
        {LibKind::kOutputEQ, 10, true, 3, kKeySelectGEQ, true},
        {LibKind::kOutputEQ, 88, true, 3, kKeySelectGEQ, true},
        {LibKind::kComp, 10, true, 0, kKeySelectIn},
        {LibKind::kComp, 70, true, 1, kKeySelectMix},
        {LibKind::kComp, 90, true, 2, kKeySelectMatrix},
        {LibKind::kComp, 99, true, 3, kKeySelectStereo},
        {LibKind::kGEQ, 60, true, 0, kKeySelectGEQ},
        {LibKind::kEffect, 60, true, 0, kKeySelectEff},
    };
    for (const Case& c : cases) {
        // Distinct channels, so that the test sees which one was taken.
        const std::pair<std::uint32_t, int> channels[] = {{kKeySelectIn, 12}, {kKeySelectMix, 5},
                                                          {kKeySelectMatrix, 3}, {kKeySelectStereo, 1},
                                                          {kKeySelectGEQ, 7}, {kKeySelectEff, 2}};
        // The selected channel first, then a distinct value for every key-select channel
        // parameter.
        put(kBackupKeySelect, kKeySelectSelCh, 0, c.selected);
        for (const auto& [param, value] : channels)
            put(kBackupKeySelect, param, 0, value);
        // Confirms the writes took, so a wrong result can be laid on the accessor.
        ASSERT_EQ(get(kBackupKeySelect, kKeySelectSelCh, 0), c.selected);
        for (const auto& [param, value] : channels)
            ASSERT_EQ(get(kBackupKeySelect, param, 0), value) << param;
        // The PEQ flag is written on every pass, so a true from one case does not carry into the
        // next.
        ASSERT_EQ(api->MAPI_setOutEQLibPEQ(c.outEQIsPEQ), kOk);
        auto accessor = consoleAccessor(c.kind);
        // 77 is a sentinel, showing whether the call wrote the outputs.
        unsigned short variant = 77;
        unsigned short channel = 77;
        EXPECT_EQ(accessor->getStoreRecallParams(variant, channel), c.fits) << c.kind << " " << c.selected;
        if (!c.fits) {
            // A kind that does not fit leaves the variant untouched.
            EXPECT_EQ(variant, 77) << c.kind << " " << c.selected;
            continue;
        }
        EXPECT_EQ(variant, c.variant) << c.kind << " " << c.selected;
        // The expected channel is the value written for the case's parameter; a parameter of 0
        // matches none and stays 0. For kComp at 70 the parameter is kKeySelectMix, so the channel
        // is 5.
        int expected = 0;
        for (const auto& [param, value] : channels)
            if (param == c.channelParam)
                expected = value;
        EXPECT_EQ(channel, expected) << c.kind << " " << c.selected;
    }
}

TEST_F(LibAccessTest, AStoreOutsideTheKindsChannelsIsRefusedWithItsOwnWords)
{
    // Channel 60 lies outside the gate's channels, where 55 still fits.
    put(kBackupKeySelect, kKeySelectSelCh, 0, 60);
    auto gate = consoleAccessor(LibKind::kGate);
    EXPECT_EQ(gate->Store(10, 0x1FFF), kFailure);
    // This refusal has its own text, not the text of result code -7.
    EXPECT_EQ(gate->getRecallStoreError(), QStringLiteral("Different Kinds of Data"));
    // The refused store wrote nothing into entry 10.
    EXPECT_FALSE(hasData(LibKind::kGate, 10));
    EXPECT_EQ(gate->Recall(10, 0x1FFF), kFailure);
    EXPECT_EQ(gate->getRecallStoreError(), QStringLiteral("Different Kinds of Data"));
}

} // namespace
