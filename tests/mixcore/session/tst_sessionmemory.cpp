// A session of the real memory: every library entry, the current data of the
// rows that carry it (the current scene among them), the selected effect
// unit and the key selections come back after the memory was reset; a
// record that does not fit its library is refused and named.

#include "sessiontestsupport.h"

#include "mixcore/library/libids.h"
#include "mixcore/library/libkinds.h"
#include "mixcore/library/smtcoder.h"

#include <QBuffer>
#include <QDataStream>
#include <QMap>

#include <cstring>
#include <vector>

namespace {

using Snapshot = QMap<QPair<int, int>, QByteArray>;

class SessionWithTheMemory : public CompanionTest {
protected:
    static bool isLibrary(int kind) { return kind >= 0 && kind < 12; }
    static bool isPlugin(int kind) { return kind == LibKindTable::kPluginKindNumber; }

    QByteArray read(bool current, int kind, int index, unsigned long size)
    {
        std::vector<unsigned char> buffer(size);
        int written = 0;
        if (api->MAPI_getLibData(current, kind, short(index), 0, buffer.data(), int(size), &written) != kOk)
            return {};
        return QByteArray(reinterpret_cast<const char*>(buffer.data()), qsizetype(size));
    }

    // Fills every user entry with the library's current data (data the
    // library accepts), each with its own first byte where that is accepted.
    void fillEveryEntry()
    {
        for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row) {
            const int kind = row->kindNumber;
            if (!(row->transferMask & 0x09) || !(isLibrary(kind) || isPlugin(kind)))
                continue;
            IMemAPI::TLibData info;
            ASSERT_EQ(api->MAPI_getLibInfo(kind, 0, nullptr, &info, false, static_cast<unsigned char>(row->recordKind)), kOk);
            const QByteArray data = isPlugin(kind) ? QByteArray(1272, '\x11')
                                                   : read(true, kind, row->currentDataIndex, info.dataSize);
            const int first = info.lowest + info.readOnlyMax + (isLibrary(kind) && info.lowest == 0 ? 1 : 0);
            for (int n = first; n <= info.highest; ++n) {
                const int index = int(row->indexBase) + n - info.lowest;
                api->MAPI_setLibData(kind, short(index), 0, reinterpret_cast<const unsigned char*>(data.constData()),
                                     int(data.size()), true);
            }
        }
    }

    Snapshot snapshot()
    {
        Snapshot all;
        for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row) {
            const int kind = row->kindNumber;
            if (!(row->transferMask & 0x09))
                continue;
            IMemAPI::TLibData info;
            if (api->MAPI_getLibInfo(kind, 0, nullptr, &info, false, static_cast<unsigned char>(row->recordKind)) != kOk)
                continue;
            if (isLibrary(kind) || isPlugin(kind))
                for (int n = info.lowest; n <= info.highest; ++n) {
                    const int index = int(row->indexBase) + n - info.lowest;
                    all.insert({kind, index}, read(false, kind, index, info.dataSize));
                }
            if ((row->transferMask & 0x08) && !isPlugin(kind))
                for (int k = 0; k < row->currentDataCount; ++k)
                    all.insert({kind, -1 - (row->currentDataIndex + k)},
                               read(true, kind, row->currentDataIndex + k, info.dataSize));
        }
        return all;
    }
};

TEST_F(SessionWithTheMemory, EveryLibraryEntryAndTheCurrentDataComeBack)
{
    IMemAPI::TLibData probe;
    if (api->MAPI_getLibInfo(0, 0, nullptr, &probe, false, 0x10) == kNotImplemented)
        GTEST_SKIP() << "the memory API offers no library access yet";

    ASSERT_NO_FATAL_FAILURE(fillEveryEntry());
    api->MAPI_setCurrentEffectUnit(5, IMemAPI::ePostNone);
    write(libid::kBackupKeySelect, libid::kKeySelectSelCh, 0, 7);
    write(libid::kBackupKeySelect, libid::kKeySelectGEQ, 0, 2);
    const Snapshot saved = snapshot();

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        out.setVersion(QDataStream::Qt_3_3);
        ASSERT_EQ(companion()->DSL_saveViaStream(out, 0), kOk);
    }
    companion()->DSL_eraseCurrentDocument(0);
    ASSERT_NE(snapshot(), saved); // the reset took something away
    ASSERT_NE(api->MAPI_selectedEffectUnit(nullptr), 5);

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_3_3);
    ASSERT_EQ(companion()->DSL_loadViaStream(in, 0), kOk);
    const Snapshot loaded = snapshot();
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        EXPECT_EQ(loaded.value(it.key()), it.value()) << "kind " << it.key().first << " index " << it.key().second;
    EXPECT_EQ(api->MAPI_selectedEffectUnit(nullptr), 5);
    EXPECT_EQ(value(libid::kBackupKeySelect, libid::kKeySelectSelCh, 0), 7);
    EXPECT_EQ(value(libid::kBackupKeySelect, libid::kKeySelectGEQ, 0), 2);
}

// The bytes of a session of the filled memory, taken once from a save by an
// earlier writer: a faster writer must write the same file. (A change of the
// memory's defaults or of its library data changes them too; then take them
// again from a writer known to be right.)
TEST_F(SessionWithTheMemory, ASavedSessionOfTheFilledMemoryKeepsItsBytes)
{
    ASSERT_NO_FATAL_FAILURE(fillEveryEntry());
    api->MAPI_setCurrentEffectUnit(2, IMemAPI::ePostNone);
    write(libid::kBackupKeySelect, libid::kKeySelectSelCh, 0, 9);
    write(libid::kBackupKeySelect, libid::kKeySelectGEQ, 0, 3);

    const QByteArray bytes = savedSessionFile(*companion());
    EXPECT_EQ(bytes.size(), 10870622);
    EXPECT_EQ(sha256Hex(bytes), "0a36b78fac4a7ea4b1377ad7f3c1680fd537bd88cc5803ed355b6192aa496828");
}

TEST_F(SessionWithTheMemory, AConsoleFileRecordThatDoesNotFitItsLibraryIsRefusedAndNamed)
{
    constexpr int kGate = 7;
    constexpr unsigned char kGateRecord = 50;
    ASSERT_NO_FATAL_FAILURE(fillEveryEntry());
    const QByteArray gate = read(false, kGate, 45, 32);
    ASSERT_FALSE(gate.isEmpty());
    api->MAPI_setLibData(kGate, 46, 0, nullptr, 0, true);
    api->MAPI_setLibData(kGate, 47, 0, nullptr, 0, true);
    ASSERT_FALSE(api->hasValidData(kGate, 46));

    // A gate record of 39 bytes, then a sound one.
    const QByteArray spoilt = gate + QByteArray(7, '\x5A');
    CSmtDataEncoder encoder;
    encoder.Start(ConsoleImage::kTitle, static_cast<unsigned long>(std::strlen(ConsoleImage::kTitle)), 0);
    encoder.SetData(kGateRecord, 46, spoilt.constData(), static_cast<unsigned long>(spoilt.size()));
    encoder.SetData(kGateRecord, 47, gate.constData(), static_cast<unsigned long>(gate.size()));
    unsigned long length = 0;
    const unsigned char* bytes = encoder.End(&length);
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(bytes), qsizetype(length));
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);

    EXPECT_EQ(companion()->DSL_loadViaStream(in, 1), -6);
    EXPECT_FALSE(api->hasValidData(kGate, 46)) << "nothing of the spoilt record is stored";
    EXPECT_TRUE(api->hasValidData(kGate, 47)) << "the records after it are loaded";
    const QString why = companion()->DSL_failureText();
    EXPECT_TRUE(why.contains("Gate Library entry 46")) << why.toStdString();
    EXPECT_TRUE(why.contains("Data size error.")) << why.toStdString();
}

} // namespace
