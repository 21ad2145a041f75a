// The file-side accessor: one entry held apart from the mixer memory,
// filled from the current data, from records and images from outside (a
// console file among them), and written back into the console's libraries.
#include "libaccesstest.h"

#include "mixcore/libaccess/clibaccessfile.h"
#include "mixcore/libaccess/libentryimage.h"
#include "mixcore/library/smtcoder.h"
#include "tests/mixcore/collections/collectiontest.h"

#include <QDateTime>
#include <QVariant>

#include <cstring>

namespace {

using namespace libid;

// Before every test the backup key-select channel is set to 4 through the memory API; the
// failed-store test shows that with channel 60 the gate store is refused, so the stores here rely
// on this choice.
struct FileAccessor : LibAccessTest {
    void SetUp() override
    {
        LibAccessTest::SetUp();
        set(kBackupKeySelect, kKeySelectSelCh, 0, 4);
    }
    // Each file accessor holds its own single entry apart from the console's library.
    std::unique_ptr<CLibAccessFile> fileAccessor(unsigned kind) const
    {
        return std::make_unique<CLibAccessFile>(api, int(kind), library(kind), plugins());
    }
    // Reads the whole entry image at number 0 into a buffer that the caller must delete[]; an
    // empty entry yields four zero bytes.
    static QByteArray image(CLibAccessFile& file)
    {
        unsigned char* data = nullptr;
        int size = 0;
        file.GetDataAll(0, &data, size);
        const QByteArray out(reinterpret_cast<const char*>(data), size);
        delete[] data;
        return out;
    }
    // Any failure returns an empty array, so a failed read and an empty record look alike to
    // callers.
    static QByteArray mainRecord(ILibAccessor& accessor, unsigned short number = 0)
    {
        unsigned char* data = nullptr;
        int size = 0;
        if (accessor.GetData(number, &data, size) != kOk)
            return QByteArray();
        const QByteArray out(reinterpret_cast<const char*>(data), size);
        delete[] data;
        return out;
    }
    // Writes a whole image with flags 0x1FFF and the final flag set to true.
    static HResult setAll(ILibAccessor& accessor, const QByteArray& bytes, unsigned short number = 0)
    {
        return accessor.SetDataAll(number, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   static_cast<unsigned>(bytes.size()), 0x1FFF, true);
    }
    // The current data of a kind as the file side collects them.
    QByteArray current(unsigned kind) const
    {
        // A throwaway file accessor collects the data, so no accessor the test holds is touched.
        auto collector = fileAccessor(kind);
        unsigned char* data = nullptr;
        unsigned int size = 0;
        EXPECT_EQ(collector->goGetCurrentData(&data, &size), kOk);
        const QByteArray out(reinterpret_cast<const char*>(data), qsizetype(size));
        delete[] data;
        return out;
    }
};

TEST_F(FileAccessor, AnEmptyEntryReadsAsNoDataAndRefusesFields)
{
    auto file = fileAccessor(LibKind::kScene);
    // An empty entry is an image of four zero bytes, the same size checked again after the refused
    // field writes.
    EXPECT_EQ(image(*file).toHex(), QByteArray("00000000"));
    bool valid = true;
    EXPECT_EQ(file->HasValidData(0, valid), kOk);
    EXPECT_FALSE(valid);
    char title[17] = {};
    EXPECT_EQ(file->GetTitle(0, title), kOk);
    EXPECT_STREQ(title, "[   No Data!   ]");
    unsigned short protect = 0;
    // Unlike the title, which reads as a placeholder, the protect flag of an empty entry is a
    // failure.
    EXPECT_EQ(file->GetProtect(0, &protect), kFailure);

    // A field written into an empty entry would make a record of zeros that counts as data.
    EXPECT_EQ(file->SetTitle(0, "Zeros           ", 0x1FFF), kFailure);
    EXPECT_EQ(file->SetInPatch(0, 3, true, 0), kFailure);
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(file->SetDateTime(0, &now, 0), kFailure);
    EXPECT_EQ(file->HasValidData(0, valid), kOk);
    EXPECT_FALSE(valid);
    // Still four bytes, so none of the refused writes left a record behind.
    EXPECT_EQ(image(*file).size(), 4);
    EXPECT_TRUE(file->getFileSide());
}

TEST_F(FileAccessor, AStoreTakesTheCurrentDataAndTheLastScenesSlotCardData)
{
    // The console stores scene 3 first; the file-side Store below takes its slot-card data from
    // that scene, not from the number 77 it is given.
    ASSERT_EQ(consoleAccessor(LibKind::kScene)->Store(3, 0x1FFF), kOk);
    const auto data = pattern(21);
    // The plug-in store reports success with 0.
    ASSERT_EQ(plugins()->SetData(3, 3, data.data(), data.size(), true), 0);
    library(LibKind::kScene)->SetCurrentTitle("From the desk   ", 0x1FFF);

    auto file = fileAccessor(LibKind::kScene);
    ASSERT_EQ(file->Store(77, 0x1FFF), kOk);
    // A null error string means the store raised no error.
    EXPECT_TRUE(file->getRecallStoreError().isNull());
    char title[17] = {};
    EXPECT_EQ(file->GetTitle(0, title), kOk);
    EXPECT_STREQ(title, "From the desk   ");
    unsigned char* block = nullptr;
    int size = 0;
    ASSERT_EQ(file->GetDataPlugin(0, 3, &block, size), kOk);
    EXPECT_EQ(std::vector<unsigned char>(block, block + size), data);
    // The returned block belongs to the caller.
    delete[] block;

    // Fields of an entry with data are written into its record.
    EXPECT_EQ(file->SetTitle(0, "Renamed         ", 0x1FFF), kOk);
    EXPECT_EQ(file->SetInPatch(0, 4, true, 0), kOk);
    unsigned short linked = 0;
    bool on = false;
    EXPECT_EQ(file->GetInPatch(0, &linked, &on), kOk);
    EXPECT_EQ(linked, 4);
    EXPECT_TRUE(on);
    const QDateTime moment(QDate(2007, 6, 15), QTime(20, 30, 5));
    QDateTime read;
    EXPECT_EQ(file->SetDateTime(0, &moment, 0), kOk);
    EXPECT_EQ(file->GetDateTime(0, &read), kOk);
    EXPECT_EQ(read, moment);
    EXPECT_EQ(file->SetProtect(0, true, 0), kOk);
    unsigned short protect = 0;
    EXPECT_EQ(file->GetProtect(0, &protect), kOk);
    EXPECT_EQ(protect, 1);

    // The held scene goes into the console's library as it is.
    ASSERT_EQ(setAll(*consoleAccessor(LibKind::kScene), image(*file), 9), kOk);
    EXPECT_EQ(mainRecord(*consoleAccessor(LibKind::kScene), 9), mainRecord(*file));
    EXPECT_EQ(pluginBlock(3, 9), data);
}

TEST_F(FileAccessor, AFailedStoreLeavesTheEntryAsItWas)
{
    // Written straight into the element, with no procedure, so the key-select change is seen by
    // the next store.
    put(kBackupKeySelect, kKeySelectSelCh, 0, 60);
    auto gate = fileAccessor(LibKind::kGate);
    EXPECT_EQ(gate->Store(0, 0x1FFF), kFailure);
    EXPECT_EQ(gate->getRecallStoreError(), QStringLiteral("Different Kinds of Data"));
    // Starts true so that false proves HasValidData wrote it.
    bool valid = true;
    gate->HasValidData(0, valid);
    EXPECT_FALSE(valid);

    put(kBackupKeySelect, kKeySelectSelCh, 0, 4);
    ASSERT_EQ(gate->Store(0, 0x1FFF), kOk);
    const QByteArray held = mainRecord(*gate);
    put(kBackupKeySelect, kKeySelectSelCh, 0, 60);
    // A second failed store keeps the record held by the earlier good store.
    EXPECT_EQ(gate->Store(0, 0x1FFF), kFailure);
    EXPECT_EQ(mainRecord(*gate), held);
    // PrepareForundo reports the failure too: there is nothing to undo with.
    EXPECT_EQ(gate->PrepareForundo(), kFailure);
    // Without a snapshot, StoreUndo fails as well.
    EXPECT_EQ(gate->StoreUndo(0x1FFF), kFailure);
}

TEST_F(FileAccessor, TheRecordSizeIsColumnZerosWhateverTheNumber)
{
    // A library whose columns differ in size shows which column was asked.
    unsigned kind = LibKind::kCount;
    for (unsigned k = 0; k < LibKind::kCount && kind == LibKind::kCount; ++k)
        for (std::uint16_t column = 1; column < library(k)->GetNumVariant(); ++column)
            if (library(k)->GetDataSize(column) != library(k)->GetDataSize(0))
                kind = k;
    ASSERT_LT(kind, LibKind::kCount);
    auto file = fileAccessor(kind);
    // Numbers 0 to 3 all report column 0's size.
    for (unsigned short number = 0; number < 4; ++number) {
        unsigned int size = 0;
        EXPECT_EQ(file->GetSize(number, &size), kOk);
        EXPECT_EQ(size, library(kind)->GetDataSize(0)) << kind << " " << number;
    }
}

TEST_F(FileAccessor, RecallAndTheUndosDeliverTheirRecordsIntoTheCurrentData)
{
    auto file = fileAccessor(LibKind::kInputEQ);
    auto console = consoleAccessor(LibKind::kInputEQ);
    // Taken before the file store, so it is the data the file entry will hold.
    const QByteArray first = current(LibKind::kInputEQ);
    ASSERT_EQ(file->Store(0, 0x1FFF), kOk);
    ASSERT_EQ(console->Recall(2, 0x1FFF), kOk);
    const QByteArray preset = current(LibKind::kInputEQ);
    // The preset must differ from the first data, or the later comparisons could not tell the two
    // apart.
    ASSERT_NE(preset, first);

    // The snapshot taken here is the preset data now current.
    EXPECT_EQ(file->PrepareForundo(), kOk);
    // The number is not checked: the single held entry is delivered even for 12345.
    EXPECT_EQ(file->Recall(12345, 0x1FFF), kOk);
    EXPECT_EQ(current(LibKind::kInputEQ), first);
    // Every undo delivers the snapshot, which stays for the next one.
    EXPECT_EQ(file->RecallUndo(0x1FFF, true), kOk);
    EXPECT_EQ(current(LibKind::kInputEQ), preset);
    // Recalling the held entry again, then StoreUndo, also puts the snapshot back, so the preset
    // is current once more.
    ASSERT_EQ(file->Recall(0, 0x1FFF), kOk);
    EXPECT_EQ(file->StoreUndo(0x1FFF), kOk);
    EXPECT_EQ(current(LibKind::kInputEQ), preset);
    EXPECT_EQ(file->ClearUndo(0x1FFF), kOk);

    EXPECT_EQ(file->Clear(0), kOk);
    // After Clear there is nothing to recall, so Recall fails.
    EXPECT_EQ(file->Recall(0, 0x1FFF), kFailure);
}

TEST_F(FileAccessor, RecordsFromOutsideAreCheckedBeforeTheyAreKept)
{
    auto file = fileAccessor(LibKind::kScene);
    ASSERT_EQ(file->Store(0, 0x1FFF), kOk);
    const QByteArray held = image(*file);
    const QByteArray main = mainRecord(*file);
    // 1272 bytes is the size accepted for a plug-in record in the images below; 1271 is refused,
    // and the direct SetDataPlugin with 1000 fails.
    const QByteArray block(1272, '\x5');

    QByteArray badChecksum = main;
    // One bit flipped at byte 40 makes the record fail its checksum.
    badChecksum[40] = char(badChecksum[40] ^ 0x01);
    const QByteArray shortRecord = main.left(10);
    EXPECT_EQ(file->SetData(0, reinterpret_cast<const unsigned char*>(badChecksum.constData()),
                            static_cast<unsigned>(badChecksum.size()), 0, true),
              kFailure);
    EXPECT_EQ(file->SetData(0, reinterpret_cast<const unsigned char*>(shortRecord.constData()),
                            static_cast<unsigned>(shortRecord.size()), 0, true),
              kFailure);
    EXPECT_EQ(file->SetDataPlugin(0, 1, reinterpret_cast<const unsigned char*>(block.constData()), 1000, 0, true),
              kFailure);

    struct Case {
        const char* what;
        LibEntryImage::RecordMap records;
    };
    // Key 16 carries the scene's main record, 0xF1 and 0xF2 the first two plug-in slots, and 55 a
    // record of another library.
    const Case cases[] = {
        {"a main record with a wrong checksum", {{16, badChecksum}}},
        {"a cut main record", {{16, shortRecord}}},
        {"a plug-in record of the wrong size", {{16, main}, {0xF2, block.left(1271)}}},
        {"a record of another library", {{16, main}, {55, main}}},
        {"plug-in records without a main record", {{0xF1, block}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setAll(*file, LibEntryImage::encode(c.records)), kFailure) << c.what;
        // Each refused image leaves the held image byte for byte as it was.
        EXPECT_EQ(image(*file), held) << c.what;
    }
    // An image cut by one byte is refused too.
    EXPECT_EQ(setAll(*file, held.left(held.size() - 1)), kFailure);
    EXPECT_EQ(image(*file), held);

    // A whole image without a slot leaves that slot empty; an empty image empties the entry.
    ASSERT_EQ(setAll(*file, LibEntryImage::encode({{16, main}, {0xF1, block}})), kOk);
    unsigned char* data = nullptr;
    int size = 0;
    EXPECT_EQ(file->GetDataPlugin(0, 1, &data, size), kFailure);
    ASSERT_EQ(file->GetDataPlugin(0, 0, &data, size), kOk);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data), size), block);
    delete[] data;
    // An image with no records is accepted and empties the entry.
    ASSERT_EQ(setAll(*file, LibEntryImage::encode({})), kOk);
    bool valid = true;
    file->HasValidData(0, valid);
    EXPECT_FALSE(valid);
}

TEST_F(FileAccessor, AnInputEQEntryHasNoDateAndAnEmptyPlugInSlotGoesAlone)
{
    auto eq = fileAccessor(LibKind::kInputEQ);
    ASSERT_EQ(eq->Store(0, 0x1FFF), kOk);
    const QByteArray held = image(*eq);
    const QDateTime now = QDateTime::currentDateTime();
    // The call succeeds, yet the image is unchanged, because an input EQ entry stores no date.
    EXPECT_EQ(eq->SetDateTime(0, &now, 0), kOk);
    EXPECT_EQ(image(*eq), held);

    auto scene = fileAccessor(LibKind::kScene);
    ASSERT_EQ(scene->Store(0, 0x1FFF), kOk);
    // Clearing slot 2 leaves slot 3 and the entry itself valid.
    EXPECT_EQ(scene->ClearPlugin(0, 2, 0x1FFF), kOk);
    unsigned char* data = nullptr;
    int size = 0;
    EXPECT_EQ(scene->GetDataPlugin(0, 2, &data, size), kFailure);
    EXPECT_EQ(scene->GetDataPlugin(0, 3, &data, size), kOk);
    delete[] data;
    bool valid = false;
    scene->HasValidData(0, valid);
    EXPECT_TRUE(valid);
}

// A scene written into a console file and read back, as the library pages
// load a file's entries, reaches the console's library unchanged.
TEST_F(FileAccessor, ASceneFromAConsoleFileReachesTheLibraryUnchanged)
{
    auto console = consoleAccessor(LibKind::kScene);
    library(LibKind::kScene)->SetCurrentTitle("On file         ", 0x1FFF);
    ASSERT_EQ(console->Store(3, 0x1FFF), kOk);
    const auto data = pattern(33);
    ASSERT_EQ(plugins()->SetData(1, 3, data.data(), data.size(), true), 0);

    CSmtDataEncoder encoder;
    // Start and the encoder's other calls report success with 1, or with the count of bytes taken.
    ASSERT_EQ(encoder.Start(kSmtFileTitle, std::strlen(kSmtFileTitle), SmtCategory::kSceneFile), 1);
    const QByteArray main = mainRecord(*console, 3);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_EQ(encoder.SetData(SmtCategory::kScene, 3, main.constData(), static_cast<unsigned long>(main.size())),
              static_cast<unsigned long>(main.size()));
    // All four slots are written under index 3, including those never set, so the decoder sees one
    // main record and four blocks, five in all.
    for (unsigned short slot = 0; slot < 4; ++slot) {
        const auto block = pluginBlock(slot, 3);
        ASSERT_EQ(encoder.SetData(static_cast<unsigned char>(SmtCategory::kPluginSlot1 + slot), 3, block.data(),
                                  static_cast<unsigned long>(block.size())),
                  block.size());
    }
    unsigned long length = 0;
    const unsigned char* fileImage = encoder.End(&length);
    ASSERT_NE(fileImage, nullptr);
    const QByteArray onDisk(reinterpret_cast<const char*>(fileImage), qsizetype(length));

    auto file = fileAccessor(LibKind::kScene);
    CSmtDataDecoder decoder;
    char title[kSmtTitleSize] = {};
    ASSERT_EQ(decoder.Start(title, onDisk.constData(), static_cast<unsigned long>(onDisk.size()), 0), 1);
    unsigned short category = 0;
    short index = 0;
    unsigned long recordLength = 0;
    int records = 0;
    // GetData returns null after the last record; slot records map to slot numbers by their offset
    // from kPluginSlot1.
    while (const unsigned char* record = decoder.GetData(&category, &index, &recordLength)) {
        ++records;
        EXPECT_EQ(index, 3);
        if (category == SmtCategory::kScene)
            EXPECT_EQ(file->SetData(0, record, static_cast<unsigned>(recordLength), 0x1FFF, true), kOk);
        else
            EXPECT_EQ(file->SetDataPlugin(0, static_cast<unsigned short>(category - SmtCategory::kPluginSlot1), record,
                                          static_cast<unsigned>(recordLength), 0x1FFF, true),
                      kOk);
    }
    EXPECT_EQ(records, 5);

    ASSERT_EQ(setAll(*console, image(*file), 9), kOk);
    // The whole library entry 9 must equal entry 3 byte for byte, not just the main record.
    EXPECT_EQ(entryBytes(LibKind::kScene, 9), entryBytes(LibKind::kScene, 3));
    EXPECT_EQ(pluginBlock(1, 9), data);
}

// ---------------------------------------------------------------- file-side entry objects

TEST_F(FileAccessor, AFileSideEntryObjectRecallsWithoutUndoAndKeepsEmptyEntriesEmpty)
{
    // The file accessor is released to the entry, and the entry is kept in objects for deletion.
    auto* entry = new CCorvoLibInfo(api, fileAccessor(LibKind::kScene).release(), 4, api->apiLock());
    objects.emplace_back(entry);
    // Naming an empty entry is ignored: the title still reads as the placeholder.
    entry->setProperty("lib_title", QStringLiteral("Nothing here"));
    EXPECT_FALSE(entry->property("lib_valid").toBool());
    EXPECT_EQ(entry->property("lib_title").toString(), QStringLiteral("[   No Data!   ]"));
    EXPECT_EQ(entry->property("lib_buffer_all").toByteArray(), QByteArray());

    // Storing fills the entry from the current data.
    entry->setProperty("lib_store", true);
    ASSERT_TRUE(entry->property("lib_valid").toBool());
    entry->setProperty("lib_clear_undo", true);
    entry->setProperty("lib_recall_lib", true);
    EXPECT_TRUE(entry->property("lib_recallstoreerr").toString().isNull());
    // A file-side recall keeps no undo after the undo was cleared.
    EXPECT_FALSE(entry->property("lib_has_undo").toBool());
    EXPECT_FALSE(entry->property("lib_read_only").toBool());

    entry->setProperty("lib_title", QStringLiteral("Now named"));
    // The title is padded with spaces to sixteen characters.
    EXPECT_EQ(entry->property("lib_title").toString(), QStringLiteral("Now named       "));
    entry->setProperty("lib_in_patch_num", 6);
    EXPECT_EQ(entry->property("lib_in_patch_num").toInt(), 6);
    EXPECT_TRUE(entry->property("lib_data_time").toDateTime().isValid());
}

// A record from outside is checked as the entry would take it (an older
// layout converted), and the check changes nothing; a record the entry
// refuses leaves it as it was, with nothing to undo.
TEST_F(FileAccessor, AFileSideEntryObjectChecksARecordAsItWouldTakeIt)
{
    // The current input EQ data serve as a well-formed input EQ record.
    const QByteArray eq = current(LibKind::kInputEQ);
    QByteArray damaged = eq;
    damaged[40] = char(damaged[40] ^ 0x01);
    // An input patch record of the older layout: zeros under its title and
    // version 0, signed.
    std::vector<std::uint8_t> older(508, 0);
    std::memcpy(older.data(), "Older patch     ", 16);
    // Signs the record with the collection test helper, so it passes the check as a signed record
    // of the older layout.
    colltest::sign(older);
    const QByteArray olderPatch(reinterpret_cast<const char*>(older.data()), qsizetype(older.size()));
    const struct {
        const char* what;
        unsigned kind;
        QByteArray record;
        bool taken;
    } cases[] = {
        {"an input EQ record", LibKind::kInputEQ, eq, true},
        {"one byte changed", LibKind::kInputEQ, damaged, false},
        {"cut short", LibKind::kInputEQ, eq.left(eq.size() - 4), false},
        {"of another library", LibKind::kGate, eq, false},
        {"an input patch record of the older layout", LibKind::kInPatch, olderPatch, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* entry = new CCorvoLibInfoBase(api, fileAccessor(c.kind).release(), 4, api->apiLock());
        objects.emplace_back(entry);
        // Starts opposite to the expected answer, so a pass shows invokeMethod set it.
        bool accepted = !c.taken;
        ASSERT_TRUE(QMetaObject::invokeMethod(entry, "lib_check_buffer", Qt::DirectConnection,
                                              Q_RETURN_ARG(bool, accepted), Q_ARG(QByteArray, c.record)));
        EXPECT_EQ(accepted, c.taken);
        EXPECT_FALSE(entry->property("lib_valid").toBool()) << "the check writes nothing";

        // Taking the record for real makes the entry valid and leaves an undo, only when the check
        // accepted it.
        entry->setProperty("lib_buffer", c.record);
        EXPECT_EQ(entry->property("lib_valid").toBool(), c.taken);
        EXPECT_EQ(entry->property("lib_has_undo").toBool(), c.taken);
        // A taken record reads back at column 0's size, so the 508-byte older patch comes back in
        // the current size.
        if (c.taken)
            EXPECT_EQ(entry->property("lib_buffer").toByteArray().size(), qsizetype(library(c.kind)->GetDataSize(0)));
    }
    // A console-side entry does not check records apart from taking them.
    bool accepted = true;
    // Entry 45 on the console side answers false even for a well-formed input EQ record.
    ASSERT_TRUE(QMetaObject::invokeMethod(consoleEntry(LibKind::kInputEQ, 45), "lib_check_buffer",
                                          Qt::DirectConnection, Q_RETURN_ARG(bool, accepted), Q_ARG(QByteArray, eq)));
    EXPECT_FALSE(accepted);
}

} // namespace
