// The entry objects of the console side: action properties, titles, the
// undo list, data transfer, and the fields of a scene.
#include "libaccesstest.h"

#include <QDateTime>
#include <QVariant>

namespace {

using namespace libid;

// Fixture for the console-side entry objects; each test starts with channel 4 selected, a channel
// the input-EQ library fits.
struct EntryObjects : LibAccessTest {
    void SetUp() override
    {
        // Base setup runs first so the library helpers exist before the channel is set.
        LibAccessTest::SetUp();
        set(kBackupKeySelect, kKeySelectSelCh, 0, 4);
    }
    // Two distinct stored states of an input-EQ entry.
    CCorvoLibInfoBase* storedEQ(unsigned short number)
    {
        // Stores through the entry's action property and expects no error text.
        CCorvoLibInfoBase* entry = consoleEntry(LibKind::kInputEQ, number);
        entry->setProperty("lib_store", true);
        EXPECT_TRUE(entry->property("lib_recallstoreerr").toString().isNull());
        return entry;
    }
};

TEST_F(EntryObjects, AnyWriteOfAnActionPropertyActs)
{
    // Entry 45 starts empty.
    CCorvoLibInfoBase* entry = consoleEntry(LibKind::kInputEQ, 45);
    EXPECT_FALSE(entry->property("lib_valid").toBool());
    // Writing false still stores: the write itself is the action, not its value.
    EXPECT_TRUE(entry->setProperty("lib_store", false));
    EXPECT_TRUE(entry->property("lib_valid").toBool());
    EXPECT_TRUE(entry->property("lib_recallstoreerr").toString().isNull());
    // Reading the action property back gives false after the store.
    EXPECT_FALSE(entry->property("lib_store").toBool());

    // A clear acts likewise on a false write and leaves the entry empty.
    entry->setProperty("lib_clear", false);
    EXPECT_FALSE(entry->property("lib_valid").toBool());
    EXPECT_FALSE(entry->property("lib_clear").toBool());
}

TEST_F(EntryObjects, AFailedActionLeavesItsWordsAndNoData)
{
    // Entry 1 is a read-only preset.
    CCorvoLibInfoBase* preset = consoleEntry(LibKind::kInputEQ, 1);
    preset->setProperty("lib_store", true);
    // The store fails and leaves the read-only text as the error.
    EXPECT_EQ(preset->property("lib_recallstoreerr").toString(), QStringLiteral("Read only."));
    EXPECT_TRUE(preset->property("lib_read_only").toBool());
    EXPECT_FALSE(consoleEntry(LibKind::kInputEQ, 45)->property("lib_read_only").toBool());
}

TEST_F(EntryObjects, TitlesAreSixteenCharactersAndTheirChangesUndoAndRedo)
{
    CCorvoLibInfoBase* entry = storedEQ(45);
    // Titles are cut to sixteen characters.
    entry->setProperty("lib_title", QStringLiteral("Kick drum with a long name"));
    EXPECT_EQ(entry->property("lib_title").toString(), QStringLiteral("Kick drum with a"));
    // Clearing the undo list makes the next title change the only thing to undo.
    entry->setProperty("lib_clear_undo", true);

    entry->setProperty("lib_title", QStringLiteral("Snare"));
    // Shorter titles are padded with spaces to sixteen.
    EXPECT_EQ(entry->property("lib_title").toString(), QStringLiteral("Snare           "));
    EXPECT_TRUE(entry->property("lib_has_undo").toBool());
    // Undo toggles: the first write goes back to the long title, the second brings the short one
    // back, the third goes back again.
    entry->setProperty("lib_undo", true);
    EXPECT_EQ(entry->property("lib_title").toString(), QStringLiteral("Kick drum with a"));
    entry->setProperty("lib_undo", true);
    EXPECT_EQ(entry->property("lib_title").toString(), QStringLiteral("Snare           "));
    entry->setProperty("lib_undo", true);
    EXPECT_EQ(entry->property("lib_title").toString(), QStringLiteral("Kick drum with a"));
}

TEST_F(EntryObjects, UndoingAStoreIntoAnEmptyEntryEmptiesItAndRedoRestoresIt)
{
    CCorvoLibInfoBase* entry = consoleEntry(LibKind::kInputEQ, 45);
    // Storing into empty entry 45 leaves an undo step that can empty it again.
    entry->setProperty("lib_store", true);
    const QByteArray stored = entry->property("lib_buffer").toByteArray();
    ASSERT_FALSE(stored.isEmpty());

    // The first undo returns to empty; the second brings back the stored bytes unchanged.
    entry->setProperty("lib_undo", true);
    EXPECT_FALSE(entry->property("lib_valid").toBool());
    EXPECT_TRUE(entry->property("lib_buffer").toByteArray().isEmpty());
    entry->setProperty("lib_undo", true);
    EXPECT_TRUE(entry->property("lib_valid").toBool());
    EXPECT_EQ(entry->property("lib_buffer").toByteArray(), stored);
}

TEST_F(EntryObjects, SeveralChangesUndoNewestFirstAndRedoOldestFirst)
{
    CCorvoLibInfoBase* entry = storedEQ(45);
    entry->setProperty("lib_title", QStringLiteral("One"));
    // Clearing undo here makes the state titled "One" the point an undo returns to.
    entry->setProperty("lib_clear_undo", true);
    const QByteArray first = entry->property("lib_buffer").toByteArray();

    // Two changes, title and protection, with no clear of the undo list between them.
    entry->setProperty("lib_title", QStringLiteral("Two"));
    entry->setProperty("lib_protect", true);
    const QByteArray second = entry->property("lib_buffer").toByteArray();
    ASSERT_TRUE(entry->property("lib_protect").toBool());

    // One undo goes back past both changes, to the first buffer with protection off; a second undo
    // brings both changes back together.
    entry->setProperty("lib_undo", true);
    EXPECT_EQ(entry->property("lib_buffer").toByteArray(), first);
    EXPECT_FALSE(entry->property("lib_protect").toBool());
    entry->setProperty("lib_undo", true);
    EXPECT_EQ(entry->property("lib_buffer").toByteArray(), second);
    EXPECT_TRUE(entry->property("lib_protect").toBool());
}

TEST_F(EntryObjects, ClearingTheUndoListLeavesNothingToUndo)
{
    CCorvoLibInfoBase* entry = storedEQ(45);
    // After a store, reading lib_undo reports that there is something to undo.
    EXPECT_TRUE(entry->property("lib_undo").toBool());
    entry->setProperty("lib_clear_undo", true);
    // After clearing, both undo reads are false and the clear property itself reads false.
    EXPECT_FALSE(entry->property("lib_has_undo").toBool());
    EXPECT_FALSE(entry->property("lib_undo").toBool());
    EXPECT_FALSE(entry->property("lib_clear_undo").toBool());
    // An undo with an empty list changes nothing; the stored entry stays valid.
    entry->setProperty("lib_undo", true);
    EXPECT_TRUE(entry->property("lib_valid").toBool());
}

TEST_F(EntryObjects, EmptyBuffersClearTheEntryAndEmptyPlugInBuffersOnlyTheirSlot)
{
    // A scene entry, the kind that has plug-in slots.
    CCorvoLibInfo* scene = consoleScene(5);
    scene->setProperty("lib_store", true);
    ASSERT_TRUE(scene->property("lib_valid").toBool());
    const auto data = pattern(9);
    const QByteArray block(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));

    // The plug-in properties count from 1: lib_buffer_plugin3 is slot 2.
    scene->setProperty("lib_buffer_plugin3", block);
    EXPECT_EQ(pluginBlock(2, 5), data);
    EXPECT_EQ(scene->property("lib_buffer_plugin3").toByteArray(), block);
    scene->setProperty("lib_buffer_plugin2", block);

    // An empty buffer for lib_buffer_plugin2 clears only slot 1; the scene stays valid and slot 2
    // keeps its data.
    scene->setProperty("lib_buffer_plugin2", QByteArray());
    EXPECT_TRUE(scene->property("lib_valid").toBool());
    EXPECT_NE(pluginBlock(1, 5), data);
    EXPECT_EQ(pluginBlock(2, 5), data);

    // An empty whole-entry buffer clears the scene itself.
    scene->setProperty("lib_buffer_all", QByteArray());
    EXPECT_FALSE(scene->property("lib_valid").toBool());
}

TEST_F(EntryObjects, AWholeEntryMovesBetweenEntryObjects)
{
    CCorvoLibInfoBase* from = storedEQ(45);
    from->setProperty("lib_title", QStringLiteral("Vocal"));
    CCorvoLibInfoBase* to = consoleEntry(LibKind::kInputEQ, 46);
    // The whole image of entry 45, title included, is written into empty entry 46.
    to->setProperty("lib_buffer_all", from->property("lib_buffer_all"));
    EXPECT_TRUE(to->property("lib_recallstoreerr").toString().isNull());
    EXPECT_EQ(to->property("lib_title").toString(), QStringLiteral("Vocal           "));
    EXPECT_EQ(to->property("lib_buffer").toByteArray(), from->property("lib_buffer").toByteArray());

    // A main buffer of the wrong size is refused with an error text, and the entry keeps its
    // title.
    to->setProperty("lib_buffer", QByteArray("short"));
    EXPECT_FALSE(to->property("lib_recallstoreerr").toString().isNull());
    EXPECT_EQ(to->property("lib_title").toString(), QStringLiteral("Vocal           "));
}

TEST_F(EntryObjects, WithoutAnAccessorEverythingReadsEmptyAndNothingHappens)
{
    // An entry built with no accessor, for index 5.
    CCorvoLibInfo entry(api, nullptr, 5, api->apiLock());
    entry.setProperty("lib_store", true);
    entry.setProperty("lib_title", QStringLiteral("x"));
    // Reads give null or false, and the store and title writes reach nothing.
    EXPECT_TRUE(entry.property("lib_title").toString().isNull());
    EXPECT_FALSE(entry.property("lib_valid").toBool());
    EXPECT_FALSE(entry.property("lib_has_undo").toBool());
    EXPECT_TRUE(entry.property("lib_recallstoreerr").toString().isNull());
    // The index is still kept and reported.
    EXPECT_EQ(entry.property("lib_index_buffer").toInt(), 5);
    EXPECT_EQ(entry.property("lib_in_patch_num").toInt(), 0);
    // Scene 5 of the library stayed empty.
    EXPECT_FALSE(hasData(LibKind::kScene, 5));
}

// ---------------------------------------------------------------- scene fields

struct SceneEntry : EntryObjects {
    void SetUp() override
    {
        // Each scene test starts from a stored scene 5.
        EntryObjects::SetUp();
        scene = consoleScene(5);
        scene->setProperty("lib_store", true);
        ASSERT_TRUE(scene->property("lib_valid").toBool());
    }
    // Reads the date of scene 5 straight from the library, not through the entry object.
    QDateTime stored() const
    {
        DateTimeRecord r{};
        library(LibKind::kScene)->GetDateTime(5, &r);
        return ILibAccessor::fromDateTimeRecord(r);
    }
    // Puts an old date on the scene, so that a stamp shows.
    void backdate() const
    {
        // In the record's own counting this is 1 January 2001, well before any current moment.
        const DateTimeRecord old{1, 0, 0, 0, 0, 0};
        library(LibKind::kScene)->SetDateTime(5, &old, 0x1FFF);
    }
    // True when moment lies from one second before `before` to one second after now, allowing for
    // whole-second dates.
    static bool isNow(const QDateTime& moment, const QDateTime& before)
    {
        return moment >= before.addSecs(-1) && moment <= QDateTime::currentDateTime().addSecs(1);
    }
    CCorvoLibInfo* scene = nullptr;
};

TEST_F(SceneEntry, AStoredSceneCarriesTheMomentOfItsStore)
{
    // The stored date lies between five seconds before the check and now.
    EXPECT_TRUE(isNow(scene->property("lib_data_time").toDateTime(), QDateTime::currentDateTime().addSecs(-5)));
}

TEST_F(SceneEntry, LinksAreEntryNumbersAndWritingOneStampsTheScene)
{
    // -1 stands for no link; it reads back as -1 and the linked title as null.
    scene->setProperty("lib_in_patch_num", -1);
    EXPECT_EQ(scene->property("lib_in_patch_num").toInt(), -1);
    EXPECT_TRUE(scene->property("lib_in_patch_string").toString().isNull());

    scene->setProperty("lib_in_patch_on", true);
    backdate();
    const QDateTime before = QDateTime::currentDateTime();
    // The property uses the entry number and the library holds it one higher, so 4 is stored as 5;
    // the write also stamps the scene with the current time.
    scene->setProperty("lib_in_patch_num", 4);
    unsigned short linked = 0;
    bool on = false;
    library(LibKind::kScene)->GetInPatch(5, &linked, &on);
    EXPECT_EQ(linked, 5);
    EXPECT_TRUE(on);
    EXPECT_EQ(scene->property("lib_in_patch_num").toInt(), 4);
    EXPECT_TRUE(isNow(stored(), before));

    // The out-patch switch and the HA patch number read back what was written.
    scene->setProperty("lib_out_patch_on", false);
    EXPECT_FALSE(scene->property("lib_out_patch_on").toBool());
    scene->setProperty("lib_ha_patch_num", 2);
    EXPECT_EQ(scene->property("lib_ha_patch_num").toInt(), 2);
}

TEST_F(SceneEntry, ALinkedPatchGivesItsTitleAndFollowsTheScenesProtection)
{
    auto patches = consoleAccessor(LibKind::kInPatch);
    // Patch entry 4 is stored and titled so the scene can show its title.
    ASSERT_EQ(patches->Store(4, 0x1FFF), kOk);
    ASSERT_EQ(patches->SetTitle(4, "Stage Box       ", 0x1FFF), kOk);
    scene->setProperty("lib_in_patch_num", 4);
    // The scene reports the linked patch's title.
    EXPECT_EQ(scene->property("lib_in_patch_string").toString(), QStringLiteral("Stage Box       "));

    // The patch entry as the library pages get it from the memory API.
    QObject* patch = nullptr;
    // The patch entry object as the memory API hands it out.
    ASSERT_EQ(api->MAPI_getLibInfo(int(LibKind::kInPatch), 4, &patch, nullptr, false, 0), kOk);
    ASSERT_NE(patch, nullptr);
    EXPECT_FALSE(patch->property("lib_protect").toBool());
    // With the scene protected, the patch reads protected only while the link-protect preference
    // is on.
    scene->setProperty("lib_protect", true);
    set(kSetupPreference, kPreference, kPreferenceLinkProtect, 1);
    EXPECT_TRUE(patch->property("lib_protect").toBool());
    set(kSetupPreference, kPreference, kPreferenceLinkProtect, 0);
    EXPECT_FALSE(patch->property("lib_protect").toBool());
}

TEST_F(SceneEntry, AFailedFieldWriteLeavesTheDateAlone)
{
    backdate();
    const QDateTime old = stored();
    scene->setProperty("lib_in_patch_num", 200); // past the input-patch library
    // The refused link left the backdated date in place, and an error text is set.
    EXPECT_EQ(stored(), old);
    EXPECT_FALSE(scene->property("lib_recallstoreerr").toString().isNull());
}

TEST_F(SceneEntry, CommentsAreThirtyTwoCharacters)
{
    // Comments are cut to thirty-two characters.
    scene->setProperty("lib_comment", QStringLiteral("A comment of forty characters in length"));
    EXPECT_EQ(scene->property("lib_comment").toString(), QStringLiteral("A comment of forty characters in"));
    scene->setProperty("lib_comment", QStringLiteral("Intro"));
    // Shorter comments are padded with spaces to thirty-two.
    EXPECT_EQ(scene->property("lib_comment").toString(), QStringLiteral("Intro").leftJustified(32, ' '));
}

TEST_F(SceneEntry, AMIDIMessageIsFortyBytesAndAShortOneIsFilledWithZeros)
{
    QByteArray message;
    for (int i = 0; i < 25; ++i) // 25 entries, high byte first: a zero high byte and a byte value each
        message.append('\0').append(char(0x90 + i % 16));
    // Fifty bytes, twenty-five two-byte entries.
    ASSERT_EQ(message.size(), 50);
    scene->setProperty("lib_midi_msg", message);
    // Only the first forty bytes, twenty entries, are kept.
    EXPECT_EQ(scene->property("lib_midi_msg").toByteArray(), message.left(40));
    unsigned short words[20] = {};
    bool transmit = true;
    library(LibKind::kScene)->GetMIDIMessage(5, words, &transmit);
    // Each two-byte pair becomes one word in the library: word 0 is 0x90 and word 19 is 0x90 + 3.
    EXPECT_EQ(words[0], 0x90);
    EXPECT_EQ(words[19], 0x90 + 19 % 16);

    const QByteArray programChange = QByteArray::fromHex("00c00005"); // the entries 0xC0 and 5
    scene->setProperty("lib_midi_msg", programChange);
    // A four-byte message is padded with zeros to forty.
    EXPECT_EQ(scene->property("lib_midi_msg").toByteArray(), programChange + QByteArray(36, '\0'));

    // Turning the transmit switch on does not change the message.
    scene->setProperty("lib_tx_on", true);
    EXPECT_TRUE(scene->property("lib_tx_on").toBool());
    EXPECT_EQ(scene->property("lib_midi_msg").toByteArray().left(4), programChange);

    // Codes beyond a byte keep their high byte in front: the end entry 0x103.
    scene->setProperty("lib_midi_msg", QByteArray::fromHex("00b00103"));
    library(LibKind::kScene)->GetMIDIMessage(5, words, &transmit);
    EXPECT_EQ(words[0], 0xB0);
    // The high byte is kept, so the second word is 0x103 rather than 0x03.
    EXPECT_EQ(words[1], 0x103);
}

TEST_F(SceneEntry, TheTransmitSwitchKeepsTheStoredEvent)
{
    // The event changes in the library after the object last read it.
    scene->property("lib_midi_msg");
    std::uint16_t words[20] = {0xB0, 0x07, 0x7F, 0x103};
    // The library then gets a different event with transmit off.
    library(LibKind::kScene)->SetMIDIMessage(5, words, false, 0x1FFF);
    scene->setProperty("lib_tx_on", true);
    std::uint16_t after[20] = {};
    bool transmit = false;
    library(LibKind::kScene)->GetMIDIMessage(5, after, &transmit);
    // Switching transmit on writes only the switch; the library's newer event stays.
    EXPECT_TRUE(transmit);
    EXPECT_EQ(after[1], 0x07);
    EXPECT_EQ(after[3], 0x103);
}

TEST_F(SceneEntry, RemoteAndTransportEachKeepTheOther)
{
    const struct {
        const char* property;
        int value;
        unsigned char remote;
        unsigned char transport;
    } cases[] = {{"lib_transport", 3, 1, 3}, {"lib_remote", 2, 2, 1}};
    for (const auto& c : cases) {
        // The library changes after the object last read it.
        scene->property("lib_remote");
        // Remote and transport are both set to 1 in the library.
        library(LibKind::kScene)->SetRemoteTransport(5, 1, 1, 0x1FFF);
        scene->setProperty(c.property, c.value);
        unsigned char remote = 0;
        unsigned char transport = 0;
        library(LibKind::kScene)->GetRemoteTransport(5, &remote, &transport);
        EXPECT_EQ(remote, c.remote) << c.property;
        EXPECT_EQ(transport, c.transport) << c.property;
    }
}

TEST_F(SceneEntry, GPIOutputsAreBytesAndOtherValuesAreRefused)
{
    // GPI output 11 round-trips through the property and the library.
    scene->setProperty("lib_gpi_11", 1);
    EXPECT_EQ(scene->property("lib_gpi_11").toInt(), 1);
    unsigned char value = 0;
    library(LibKind::kScene)->GetGPIOutControl(5, 11, &value);
    EXPECT_EQ(value, 1);

    const int before = scene->property("lib_gpi_5").toInt();
    // 300 does not fit a byte, so the write is refused and the value stays.
    scene->setProperty("lib_gpi_5", 300);
    EXPECT_EQ(scene->property("lib_gpi_5").toInt(), before);
}

TEST_F(SceneEntry, TheTransportTextNeedsARemoteKind)
{
    // With remote 0 the transport number is still kept, but neither value has a text.
    scene->setProperty("lib_remote", 0);
    scene->setProperty("lib_transport", 2);
    EXPECT_EQ(scene->property("lib_transport").toInt(), 2);
    EXPECT_TRUE(scene->property("lib_transport_string").toString().isNull());
    EXPECT_TRUE(scene->property("lib_remote_string").toString().isNull());

    // With remote 1 both texts appear, "MMC" and, for transport 2, "PLAY(LOCATE 1)".
    scene->setProperty("lib_remote", 1);
    EXPECT_EQ(scene->property("lib_remote").toInt(), 1);
    EXPECT_EQ(scene->property("lib_transport").toInt(), 2);
    EXPECT_EQ(scene->property("lib_remote_string").toString(), QStringLiteral("MMC"));
    EXPECT_EQ(scene->property("lib_transport_string").toString(), QStringLiteral("PLAY(LOCATE 1)"));
}

TEST_F(SceneEntry, TheDelayAndItsSwitchKeepEachOther)
{
    // Setting the delay keeps the switch, and clearing the switch keeps the delay.
    scene->setProperty("lib_midi_delay_enable", true);
    scene->setProperty("lib_midi_delay", 20);
    EXPECT_EQ(scene->property("lib_midi_delay").toInt(), 20);
    EXPECT_TRUE(scene->property("lib_midi_delay_enable").toBool());
    scene->setProperty("lib_midi_delay_enable", false);
    EXPECT_EQ(scene->property("lib_midi_delay").toInt(), 20);
    EXPECT_FALSE(scene->property("lib_midi_delay_enable").toBool());
}

TEST_F(SceneEntry, AFieldChangeUndoesWithTheWholeScene)
{
    // Clearing undo first makes the comment change the only one to undo.
    scene->setProperty("lib_clear_undo", true);
    const QByteArray before = scene->property("lib_buffer").toByteArray();
    scene->setProperty("lib_comment", QStringLiteral("Changed"));
    // Undoing the comment change restores the whole scene buffer.
    scene->setProperty("lib_undo", true);
    EXPECT_EQ(scene->property("lib_buffer").toByteArray(), before);
}

TEST_F(SceneEntry, ARecallCanBeUndone)
{
    // Scene 6, stored under the title "Second", becomes the last scene.
    CCorvoLibInfo* other = consoleScene(6);
    library(LibKind::kScene)->SetCurrentTitle("Second          ", 0x1FFF);
    other->setProperty("lib_store", true);
    // Recalling scene 5 makes it the last scene.
    scene->setProperty("lib_recall_lib", true);
    EXPECT_TRUE(scene->property("lib_recallstoreerr").toString().isNull());
    EXPECT_EQ(get(kBackupLibrary, LibStatus::kLibLast, LibKind::kScene), 5);
    // Undoing the recall makes scene 6 the last one again.
    scene->setProperty("lib_undo", true);
    EXPECT_EQ(get(kBackupLibrary, LibStatus::kLibLast, LibKind::kScene), 6);
}

} // namespace
