// Copy/paste records, silent scopes and the clipboard that carries records
// between windows.

#include "boundtestapi.h"
#include "testcontrols.h"

#include "parambind/tmemsilenthelper.h"
#include "parambind/tparamclipboard.h"
#include "parambind/tparaminfo.h"

#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text)
{
    // Lets expected bytes be written with blanks between them. The blanks are removed before the
    // text is decoded from hexadecimal.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QDataStream& pinned(QDataStream& stream)
{
    // Pinning the version and byte order makes the expected bytes below independent of the running
    // Qt's stream defaults.
    stream.setVersion(QDataStream::Qt_3_3);
    stream.setByteOrder(QDataStream::BigEndian);
    return stream;
}

TEST(ParamRecord, StreamsChannelElementParameterThenValue)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    TParamInfo record;
    record.element = 39;
    record.parameter = 0;
    record.channel = 5;
    record.value = -32768;
    TParamInfoWriter writer(record, &pinned(out));
    // Ten bytes in total: 00 05 is channel 5, 00 27 is element 39, 00 00 is parameter 0, and FF FF
    // 80 00 is the 32-bit value -32768. The writer streams the record in its constructor.
    EXPECT_EQ(bytes, hex("00 05 00 27 00 00 FF FF 80 00"));

    QDataStream in(bytes);
    TParamInfoReader reader(&pinned(in));
    ASSERT_TRUE(reader.isValid());
    // Reading the bytes back gives a record equal to the one written, field for field.
    EXPECT_EQ(static_cast<TParamInfo>(reader), record);
}

TEST(ParamRecord, WriterTakesTheBoundValuesAddressAndParameterUnlessGiven)
{
    TestControl value;
    value.setMemAPIaddress(39, 7, 5);
    struct Case {
        short parameter;
        const char* bytes;
    };
    // -1 keeps the parameter the control is bound to (7), while 3 and 0 replace it, so 0 counts as
    // a real parameter. The value 0x102 appears as 00 00 01 02 in every case.
    for (const Case& c : {Case {-1, "00 05 00 27 00 07 00 00 01 02"}, Case {3, "00 05 00 27 00 03 00 00 01 02"},
                          Case {0, "00 05 00 27 00 00 00 00 01 02"}}) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        TParamInfoWriter(value, 0x102, &pinned(out), c.parameter);
        EXPECT_EQ(bytes, hex(c.bytes)) << "parameter argument " << c.parameter;
    }
}

TEST(ParamRecord, RecordsReadBackInOrderAndAShortOneIsInvalid)
{
    // Two whole ten-byte records are followed by four bytes, too few for a third.
    const QByteArray bytes = hex("00 01 00 02 00 03 00 00 00 04"
                                 "FF FF 01 91 00 22 7F FF FF FF"
                                 "00 09 00 09");
    QDataStream in(bytes);
    pinned(in);
    // The readers share one stream and consume records in the order they are constructed.
    TParamInfoReader first(&in);
    TParamInfoReader second(&in);
    TParamInfoReader third(&in);
    ASSERT_TRUE(first.isValid());
    ASSERT_TRUE(second.isValid());
    EXPECT_EQ(first.channel, 1);
    EXPECT_EQ(first.element, 2);
    EXPECT_EQ(first.parameter, 3);
    EXPECT_EQ(first.value, 4);
    // FF FF reads back as -1, so the channel is a signed 16-bit field. 01 91 reads as 401.
    EXPECT_EQ(second.channel, -1);
    EXPECT_EQ(second.element, 401);
    EXPECT_EQ(second.parameter, 34);
    EXPECT_EQ(second.value, 0x7FFFFFFF);
    EXPECT_FALSE(third.isValid());
    // A reader without a stream is invalid and reads nothing.
    EXPECT_FALSE(TParamInfoReader(nullptr).isValid());
}

TEST(SilentScope, RaisesOnlyForRefreshesAndNests)
{
    unsigned char counter = 0;
    {
        // Only kind 0 raises the counter. Inside the inner block, kinds 1 and 2 leave it alone, so
        // three scopes give 2, not 4.
        TMemSilentHelper outer(counter, 0);
        EXPECT_EQ(counter, 1);
        {
            TMemSilentHelper inner(counter, 0);
            TMemSilentHelper reset(counter, 1);
            TMemSilentHelper paste(counter, 2);
            EXPECT_EQ(counter, 2);
        }
        EXPECT_EQ(counter, 1); // still silent until the outermost scope ends
    }
    EXPECT_EQ(counter, 0);

    counter = 0xFF; // a counter at its top never wraps to "not silent"
    {
        TMemSilentHelper scope(counter, 0);
        // At 0xFF the counter is not raised, and the end of the scope leaves it at 0xFF instead of
        // lowering it.
        EXPECT_EQ(counter, 0xFF);
    }
    EXPECT_EQ(counter, 0xFF);
}

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three sources at element 61, parameter 0 and channels 0 to 2 hold 100 to 102. Three
        // targets at channels 8 to 10 hold 0. The system clipboard is cleared before and after
        // each test, so no test sees another test's contents.
        QGuiApplication::clipboard()->clear();
        for (int c = 0; c < 3; ++c) {
            sources[c].setMemAPIaddress(61, 0, static_cast<short>(c));
            targets[c].setMemAPIaddress(61, 0, static_cast<short>(c + 8));
            sources[c].setMemAPI(&api);
            targets[c].setMemAPI(&api);
            api.store(61, 0, c, 100 + c);
            api.store(61, 0, c + 8, 0);
        }
    }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    QList<TMemProxy*> list(TestControl* values, int n)
    {
        QList<TMemProxy*> result;
        for (int i = 0; i < n; ++i)
            result.append(&values[i]);
        return result;
    }

    BoundTestAPI api;
    TestControl sources[3];
    TestControl targets[3];
};

TEST_F(Clipboard, CopyPutsTheRecordsUnderTheEditorsOwnTypeAndPasteWritesThem)
{
    ASSERT_EQ(TParamClipboard::copyToClipboard(list(sources, 3)), kOk);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Three ten-byte records in list order, one per source: channel c, element 61 (00 3D),
    // parameter 0, value 100 + c (00 64 for the first).
    EXPECT_EQ(data->data(QString::fromLatin1(TParamClipboard::kMimeType)),
              hex("00 00 00 3D 00 00 00 00 00 64 00 01 00 3D 00 00 00 00 00 65 00 02 00 3D 00 00 00 00 00 66"));
    EXPECT_TRUE(TParamClipboard::canPaste());

    ASSERT_EQ(TParamClipboard::pasteFromClipboard(list(targets, 3)), kOk);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(api.stored(61, 0, c + 8), 100 + c);
        EXPECT_EQ(targets[c].shown, 100 + c);
    }
    // One undo step holding the targets' values before the paste.
    ASSERT_EQ(api.undoSteps.size(), 1);
    // The undo step records the targets' channels 8, 9 and 10 (00 08 to 00 0A) with their old
    // value 0, in the same record format as a copy.
    EXPECT_EQ(api.undoSteps.first(),
              hex("00 08 00 3D 00 00 00 00 00 00 00 09 00 3D 00 00 00 00 00 00 00 0A 00 3D 00 00 00 00 00 00"));
}

TEST_F(Clipboard, MalformedOrForeignContentsPasteNothing)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // A record is ten bytes, so empty, nine-byte and eleven-byte contents are all rejected. Direct
    // pasting reports an invalid argument, canPaste refuses, and pasting from the clipboard fails.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"one byte short", hex("00 08 00 3D 00 00 00 00 00")},
        {"one byte over", hex("00 08 00 3D 00 00 00 00 00 01 00")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TParamClipboard::pasteRecords(c.bytes, list(targets, 1)), kInvalidArg) << c.what;
        QGuiApplication::clipboard()->setMimeData(TParamClipboard::mimeData(c.bytes));
        EXPECT_FALSE(TParamClipboard::canPaste()) << c.what;
        EXPECT_EQ(TParamClipboard::pasteFromClipboard(list(targets, 1)), kFailure) << c.what;
    }
    // Plain text is not under the editor's MIME type, so it is refused even when it spells record
    // bytes.
    QGuiApplication::clipboard()->setText(QStringLiteral("00 08 00 3D"));
    EXPECT_FALSE(TParamClipboard::canPaste());
    EXPECT_EQ(TParamClipboard::pasteFromClipboard(list(targets, 1)), kFailure);

    EXPECT_TRUE(api.writes.empty());
    EXPECT_TRUE(api.undoSteps.empty());
}

TEST_F(Clipboard, ValuesBeyondTheRecordsAndUnrelatedParametersStayAsTheyAre)
{
    // Two records for three targets: the third reads nothing whole.
    const QByteArray two = TParamClipboard::copyRecords(list(sources, 2));
    // Two records make twenty bytes, ten per record.
    ASSERT_EQ(two.size(), 20);
    TestControl other;
    other.setMemAPI(&api);
    other.setMemAPIaddress(61, 1, 9); // another parameter: not interchangeable
    api.store(61, 1, 9, 7);
    // The middle target is bound to parameter 1, so the second record, which is for parameter 0,
    // does not fit it. The third target has no record left to read.
    QList<TMemProxy*> values {&targets[0], &other, &targets[2]};
    ASSERT_EQ(TParamClipboard::pasteRecords(two, values, false), kOk);
    EXPECT_EQ(api.stored(61, 0, 8), 100);
    EXPECT_EQ(api.stored(61, 1, 9), 7);
    EXPECT_EQ(other.shown, 7); // shown again, unchanged
    EXPECT_EQ(api.stored(61, 0, 10), 0);
    // Only the first target is written. The other target is shown again without a write.
    EXPECT_EQ(api.writes.size(), 1u);
}

TEST(ClipboardRecords, EncodeAndDecodeAreInverse)
{
    // The second record keeps zeros everywhere except element 1, as its last ten bytes show.
    QList<TParamInfo> records(2);
    records[0].element = 115;
    records[0].parameter = 34;
    records[0].channel = 3;
    records[0].value = -1;
    records[1].element = 1;
    const QByteArray bytes = TParamClipboard::encodeRecords(records);
    // Each record is big-endian channel, element, parameter, value: first 3, 115, 34, -1, then 0,
    // 1, 0, 0.
    EXPECT_EQ(bytes, hex("00 03 00 73 00 22 FF FF FF FF 00 00 00 01 00 00 00 00 00 00"));
    bool ok = false;
    // Decoding gives back an equal list and reports success through ok.
    EXPECT_EQ(TParamClipboard::decodeRecords(bytes, &ok), records);
    EXPECT_TRUE(ok);
}

} // namespace
