// The console-side accessor on the console's memory API: scene stores with
// their linked libraries and slot-card data, whole-entry images, and the
// operations the console side does not offer.
#include "libaccesstest.h"

#include "mixcore/libaccess/libentryimage.h"

#include <QDateTime>

namespace {

using namespace libid;

// Fixture that adds two readers of scene state on top of the shared library test helpers.
struct ConsoleAccessor : LibAccessTest {
    // The scene last stored or recalled.
    int lastScene() const { return get(kBackupLibrary, LibStatus::kLibLast, LibKind::kScene); }
    // Returns the input-patch link of a scene as the library stores it, which the tests below
    // compare with an entry index plus one, and writes the scene's link switch into on.
    unsigned short sceneInPatch(unsigned short scene, bool* on) const
    {
        unsigned short linked = 0;
        library(LibKind::kScene)->GetInPatch(scene, &linked, on);
        return linked;
    }
};

TEST_F(ConsoleAccessor, AnUneditedValidPatchIsLinkedAsItIsAndKeepsTheLinkSwitch)
{
    // The last input patch is asserted to hold data; with the edit flags cleared it counts as
    // unedited, so the store should link it rather than write a new patch.
    const int last = get(kBackupLibrary, LibStatus::kLibLast, LibKind::kInPatch);
    ASSERT_TRUE(hasData(LibKind::kInPatch, static_cast<unsigned short>(last)));
    set(kBackupLibrary, LibStatus::kLibEditFlagAll, LibKind::kInPatch, 0);
    set(kSceneInPatchLink, kLinkOn, 0, 0);
    // Recorded so the test can show afterwards that no new patch entry was written.
    const unsigned short lowestFree = library(LibKind::kInPatch)->GetLeastAvailableLibIndex();

    auto scenes = consoleAccessor(LibKind::kScene);
    ASSERT_EQ(scenes->Store(5, 0x1FFF), kOk);
    EXPECT_TRUE(scenes->getRecallStoreError().isNull());
    // Starts true so the test sees the store's own value written back as false.
    bool on = true;
    // The link is one above the entry index: with last patch 10 the scene holds 11.
    EXPECT_EQ(sceneInPatch(5, &on), last + 1);
    EXPECT_FALSE(on);
    EXPECT_FALSE(hasData(LibKind::kInPatch, lowestFree));
}

TEST_F(ConsoleAccessor, AnEditedPatchIsStoredIntoTheLowestFreeEntryWithTheScenesTitle)
{
    // A title padded to sixteen characters, which the new patch entry must take over.
    library(LibKind::kScene)->SetCurrentTitle("Act One         ", 0x1FFF);
    set(kBackupLibrary, LibStatus::kLibEditFlagAll, LibKind::kInPatch, 1);
    set(kSceneInPatchLink, kLinkOn, 0, 0);
    // The entry the store is expected to fill; it is asserted empty first so the later check
    // proves the store wrote it.
    const unsigned short free = library(LibKind::kInPatch)->GetLeastAvailableLibIndex();
    ASSERT_FALSE(hasData(LibKind::kInPatch, free));

    ASSERT_EQ(consoleAccessor(LibKind::kScene)->Store(5, 0x1FFF), kOk);
    EXPECT_TRUE(hasData(LibKind::kInPatch, free));
    // Sixteen title characters plus the terminating zero.
    char title[17] = {};
    library(LibKind::kInPatch)->GetTitle(free, title);
    EXPECT_STREQ(title, "Act One         ");
    bool on = false;
    // Linked as index plus one, and with the switch on since a new patch was written.
    EXPECT_EQ(sceneInPatch(5, &on), free + 1);
    EXPECT_TRUE(on);
}

TEST_F(ConsoleAccessor, OfflineASceneStoreTakesTheSlotCardDataOfTheLastScene)
{
    auto scenes = consoleAccessor(LibKind::kScene);
    // Storing scene 3 first makes it the last scene, the source of the slot data for the next
    // offline store.
    ASSERT_EQ(scenes->Store(3, 0x1FFF), kOk);
    ASSERT_EQ(lastScene(), 3);
    const auto data = pattern(11);
    // Writes the pattern into slot 2 of scene 3; a return of zero is success.
    ASSERT_EQ(plugins()->SetData(2, 3, data.data(), data.size(), true), 0);

    ASSERT_EQ(scenes->Store(7, 0x1FFF), kOk);
    // Both the changed slot and the untouched slot 0 of scene 7 come from scene 3.
    EXPECT_EQ(pluginBlock(2, 7), data);
    EXPECT_EQ(pluginBlock(0, 7), pluginBlock(0, 3));
}

TEST_F(ConsoleAccessor, OnlineASceneStoreLeavesTheSlotCardDataAlone)
{
    auto scenes = consoleAccessor(LibKind::kScene);
    ASSERT_EQ(scenes->Store(3, 0x1FFF), kOk);
    const auto data = pattern(11);
    ASSERT_EQ(plugins()->SetData(2, 3, data.data(), data.size(), true), 0);
    // Slot 2 of scene 7 as it was before the store, the value it must keep while online.
    const auto before = pluginBlock(2, 7);
    // Calls the StdIMemAPI version of the setter directly to mark the console online.
    api->StdIMemAPI::MAPI_setOnline(3);

    ASSERT_EQ(scenes->Store(7, 0x1FFF), kOk);
    EXPECT_EQ(pluginBlock(2, 7), before);
    // Back offline so the shared state matches the other tests.
    api->StdIMemAPI::MAPI_setOnline(0);
}

TEST_F(ConsoleAccessor, AWholeSceneMovesAsOneImage)
{
    auto scenes = consoleAccessor(LibKind::kScene);
    ASSERT_EQ(scenes->Store(3, 0x1FFF), kOk);
    const auto data = pattern(5);
    ASSERT_EQ(plugins()->SetData(1, 3, data.data(), data.size(), true), 0);

    // GetDataAll allocates the image and hands it to the caller, who frees it with delete[] after
    // writing it back.
    unsigned char* image = nullptr;
    int size = 0;
    ASSERT_EQ(scenes->GetDataAll(3, &image, size), kOk);
    LibEntryImage::RecordMap records;
    ASSERT_TRUE(LibEntryImage::decode(image, static_cast<unsigned>(size), records));
    // One main record plus one record per plug-in slot: categories 16 and 0xF1 to 0xF4.
    ASSERT_EQ(records.size(), 5u);
    // The map is ordered by category, so the first key is the main record and the last the fourth
    // slot.
    EXPECT_EQ(records.begin()->first, 16);
    EXPECT_EQ(records.rbegin()->first, 0xF4);
    // Slot 1 appears under category 0xF2, the slot number plus 0xF1.
    EXPECT_EQ(records[0xF2], QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));

    // Writing the image into scene 9 must reproduce both the main data and the slot data of scene
    // 3.
    ASSERT_EQ(scenes->SetDataAll(9, image, static_cast<unsigned>(size), 0x1FFF, true), kOk);
    delete[] image;
    EXPECT_EQ(entryBytes(LibKind::kScene, 9), entryBytes(LibKind::kScene, 3));
    EXPECT_EQ(pluginBlock(1, 9), data);
}

TEST_F(ConsoleAccessor, ASceneImageThatCannotBeWrittenWholeFails)
{
    auto scenes = consoleAccessor(LibKind::kScene);
    ASSERT_EQ(scenes->Store(3, 0x1FFF), kOk);
    unsigned char* main = nullptr;
    int size = 0;
    // The main record alone, taken to build well-formed images by hand.
    ASSERT_EQ(scenes->GetData(3, &main, size), kOk);
    const QByteArray mainRecord(reinterpret_cast<const char*>(main), size);
    delete[] main;

    // Encodes the given records and writes them into scene 9, returning the result code.
    auto write = [&](const LibEntryImage::RecordMap& records) {
        const QByteArray image = LibEntryImage::encode(records);
        return scenes->SetDataAll(9, reinterpret_cast<const unsigned char*>(image.constData()),
                                  static_cast<unsigned>(image.size()), 0x1FFF, true);
    };
    // Without the main record nothing is written.
    EXPECT_EQ(write({{0xF1, QByteArray(1272, '\1')}}), kFailure);
    // The refused image left scene 9 empty and its slot 0 without the 1272 bytes of ones.
    EXPECT_FALSE(hasData(LibKind::kScene, 9));
    EXPECT_NE(pluginBlock(0, 9), std::vector<unsigned char>(1272, 1));
    // A plug-in record of the wrong size is refused and reported.
    EXPECT_EQ(write({{16, mainRecord}, {0xF1, QByteArray(1000, '\1')}}), kFailure);
    // Slot 0 of scene 9 took none of the short record's ones.
    EXPECT_NE(pluginBlock(0, 9)[0], 1);
    // A garbled image.
    const unsigned char garbled[] = {0, 0, 0, 1, 16, 0xFF, 0, 0, 0};
    // A malformed image is refused and scene 10 gets no data.
    EXPECT_EQ(scenes->SetDataAll(10, garbled, sizeof garbled, 0x1FFF, true), kFailure);
    EXPECT_FALSE(hasData(LibKind::kScene, 10));
}

TEST_F(ConsoleAccessor, APlugInReadThatFailsHandsOutNothing)
{
    auto scenes = consoleAccessor(LibKind::kScene);
    unsigned char* data = nullptr;
    int size = 0;
    // Slot 4 lies past the four slots, so the read fails and the pointer stays null.
    EXPECT_EQ(scenes->GetDataPlugin(3, 4, &data, size), kFailure);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(scenes->GetDataPlugin(3, 3, &data, size), kOk);
    // A slot read gives the fixed 1272-byte slot size; the caller frees the buffer.
    EXPECT_EQ(size, 1272);
    delete[] data;
}

TEST_F(ConsoleAccessor, DatesOfTheReadOnlySceneAndOfOtherKindsAreRefused)
{
    auto scenes = consoleAccessor(LibKind::kScene);
    ASSERT_EQ(scenes->Store(3, 0x1FFF), kOk);
    // Whole seconds, since the stored record keeps nothing finer.
    const QDateTime moment(QDate(2007, 6, 15), QTime(20, 30, 5));
    QDateTime read;
    // Scene 0 is refused both ways; a stored scene such as 3 round-trips its date.
    EXPECT_EQ(scenes->SetDateTime(0, &moment, 0), kFailure);
    EXPECT_EQ(scenes->GetDateTime(0, &read), kFailure);
    EXPECT_EQ(scenes->SetDateTime(3, &moment, 0), kOk);
    EXPECT_EQ(scenes->GetDateTime(3, &read), kOk);
    EXPECT_EQ(read, moment);
    // An input EQ entry refuses a date write.
    EXPECT_EQ(consoleAccessor(LibKind::kInputEQ)->SetDateTime(45, &moment, 0), kFailure);
    // These two recalls fail on this side even for a stored scene.
    EXPECT_EQ(scenes->RecallDCAParams(3, 1, 0x1FFF), kFailure);
    EXPECT_EQ(scenes->RecallMuteMasterParam(3, 1, 0x1FFF), kFailure);
    // This accessor reports itself as not the file side.
    EXPECT_FALSE(scenes->getFileSide());
}

TEST_F(ConsoleAccessor, ASceneIsClearedThroughTheListAndOtherKindsPlainly)
{
    auto scenes = consoleAccessor(LibKind::kScene);
    ASSERT_EQ(scenes->Store(3, 0x1FFF), kOk);
    // Clearing a scene records kClear as the scene library's undo status.
    EXPECT_EQ(scenes->Clear(3), kOk);
    EXPECT_FALSE(hasData(LibKind::kScene, 3));
    EXPECT_EQ(get(kBackupLibrary, LibStatus::kLibEditUndoStatus, LibKind::kScene), LibEdit::kClear);

    auto eqs = consoleAccessor(LibKind::kInputEQ);
    set(kBackupKeySelect, kKeySelectSelCh, 0, 4);
    ASSERT_EQ(eqs->Store(45, 0x1FFF), kOk);
    EXPECT_EQ(eqs->Clear(45), kOk);
    EXPECT_FALSE(hasData(LibKind::kInputEQ, 45));
    // Entry 1 is read-only, so clearing it fails with the text of result code -5.
    EXPECT_EQ(eqs->Clear(1), kFailure);
    EXPECT_EQ(eqs->getRecallStoreError(), QStringLiteral("Read only."));
}

TEST_F(ConsoleAccessor, ARecallOfAnEntryMakesItTheLastOne)
{
    auto eqs = consoleAccessor(LibKind::kInputEQ);
    set(kBackupKeySelect, kKeySelectSelCh, 0, 4);
    ASSERT_EQ(eqs->Store(45, 0x1FFF), kOk);
    // A recall sets the library's last entry to the recalled number.
    EXPECT_EQ(eqs->Recall(45, 0x1FFF), kOk);
    EXPECT_EQ(get(kBackupLibrary, LibStatus::kLibLast, LibKind::kInputEQ), 45);
    // Entry 300 is refused and leaves an error text behind.
    EXPECT_EQ(eqs->Recall(300, 0x1FFF), kFailure);
    EXPECT_FALSE(eqs->getRecallStoreError().isNull());
}

} // namespace
