// The extras of a scene, of the current scene and of stored scenes, and the
// same fields read and written inside a record outside the library.
#include "librarytest.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace libtest;

namespace {

// These are element numbers of the current scene's extras, read through m.get and m.element to see
// whether a library call reached them.
constexpr std::uint32_t kSceneComment = 1, kSceneDateTime = 2, kSceneRecallSafeMaster = 5, kSceneGPIOut = 21;
constexpr std::uint32_t kSceneInPatchLink = 15;

// The fixture stores scene 5 so that it has data. The log is cleared after the store, so each
// test's announced() sees only announcements from its own calls.
struct SceneExtras : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(m.store(0, 5), 0);
        Announcements::log().clear();
        m.memory->SetCallbackProc(kAll, Announcements::record);
    }
    Memory m;
    CLibraryBase* scenes = m.scenes();
};

TEST_F(SceneExtras, LinksAreCheckedAgainstTheLinkedLibrary)
{
    // An in-patch link is accepted up to 100 and refused at 101; an HA link is accepted up to 200
    // and refused at 201. The last write, link 0 with the link off, is what GetInPatch reads back.
    EXPECT_EQ(scenes->SetInPatch(5, 100, true, kAll), 0);
    EXPECT_EQ(scenes->SetInPatch(5, 101, true, kAll), MemResult::kOutOfRange);
    EXPECT_EQ(scenes->SetInPatch(5, 0, false, kAll), 0);
    EXPECT_EQ(scenes->SetHALink(5, 200, true, kAll), 0);
    EXPECT_EQ(scenes->SetHALink(5, 201, true, kAll), MemResult::kOutOfRange);
    std::uint16_t linked = 99;
    bool on = true;
    ASSERT_EQ(scenes->GetInPatch(5, &linked, &on), 0);
    EXPECT_EQ(linked, 0);
    EXPECT_FALSE(on);
    // Library kind 3 is refused by GetLinkedLibrary, while kHA returns the link set above.
    EXPECT_EQ(scenes->GetLinkedLibrary(3, 5, &linked, &on), MemResult::kOutOfRange);
    ASSERT_EQ(scenes->GetLinkedLibrary(LibKind::kHA, 5, &linked, &on), 0);
    EXPECT_EQ(linked, 200);
    EXPECT_TRUE(on);
    // The single HA announcement carries scene 5 in data[1], 1 for on in data[2] and link 200 in
    // data[3].
    const std::vector<CallbackParams> links = announced(LibCallback::kHALinkSet);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].data[1], 5u);
    EXPECT_EQ(links[0].data[2], 1u);
    EXPECT_EQ(links[0].data[3], 200u);
    EXPECT_EQ(m.library(LibKind::kGate)->SetInPatch(5, 1, true, kAll), MemResult::kNotAvailable);
}

TEST_F(SceneExtras, ACommentIsPaddedWithBlanks)
{
    const char text[] = "Intro with a much too long comment";
    // A comment holds at most 32 characters, so a length of 33 is refused. "Intro" is padded with
    // blanks to 32 characters, and a terminating zero is written at index 32 over the 'x' filler.
    EXPECT_EQ(scenes->SetComment(5, text, 33, kAll), MemResult::kOutOfRange);
    ASSERT_EQ(scenes->SetComment(5, "Intro", 5, kAll), 0);
    char comment[33];
    std::memset(comment, 'x', sizeof comment);
    ASSERT_EQ(scenes->GetComment(5, comment), 0);
    EXPECT_STREQ(comment, "Intro                           ");
    EXPECT_EQ(comment[32], 0);
    EXPECT_EQ(announced(LibCallback::kCommentSet).size(), 1u);
    // The comment write rewrites the stored scene's checksum, so HasValidData still reports the
    // scene as valid.
    EXPECT_EQ(scenes->HasValidData(5, true), 1u) << "the stored scene's checksum was rewritten";
}

TEST_F(SceneExtras, AStoredScenesExtrasLeaveTheCurrentSceneAlone)
{
    const std::int32_t current = m.get(kSceneGPIOut, 3, 0);
    // Writing GPI out 3 of stored scene 5 leaves the current scene's value alone. The alternative
    // scene address is back at the scene base once the call returns.
    ASSERT_EQ(scenes->SetGPIOutControl(5, 3, 2, kAll), 0);
    std::uint8_t value = 0;
    ASSERT_EQ(scenes->GetGPIOutControl(5, 3, &value), 0);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(m.get(kSceneGPIOut, 3, 0), current);
    EXPECT_EQ(m.memory->GetSceneAlternativeAddress(), m.memory->GetSceneBase());
    EXPECT_EQ(scenes->HasValidData(5, true), 1u);

    // These are range checks: GPI out 12, value 5, remote transport value 0 at index 3, value 22
    // at index 2 and a PGM delay of 100 are all refused. The record test below accepts a delay of
    // 99.
    EXPECT_EQ(scenes->SetGPIOutControl(5, 12, 1, kAll), MemResult::kOutOfRange);
    EXPECT_EQ(scenes->SetGPIOutControl(5, 3, 5, kAll), MemResult::kOutOfRange);
    EXPECT_EQ(scenes->GetGPIOutControl(5, 12, &value), MemResult::kOutOfRange);
    EXPECT_EQ(scenes->SetRemoteTransport(5, 3, 0, kAll), MemResult::kOutOfRange);
    EXPECT_EQ(scenes->SetRemoteTransport(5, 2, 22, kAll), MemResult::kOutOfRange);
    EXPECT_EQ(scenes->SetPGMDelay(5, 100, true, kAll), MemResult::kOutOfRange);
}

TEST_F(SceneExtras, TheReadOnlySceneAndScenesWithoutData)
{
    // Scene 0 refuses comment, link and recall-safe writes as out of range. Scene 6 holds no data,
    // so it is not available, and scene 501 is out of range.
    EXPECT_EQ(scenes->SetComment(0, "x", 1, kAll), MemResult::kOutOfRange);
    EXPECT_EQ(scenes->SetInPatch(0, 1, true, kAll), MemResult::kOutOfRange);
    EXPECT_EQ(scenes->SetRecallSafeMaster(0, true, kAll), MemResult::kOutOfRange);
    EXPECT_EQ(scenes->SetGPIOutControl(6, 1, 1, kAll), MemResult::kNotAvailable);
    EXPECT_EQ(scenes->SetGPIOutControl(501, 1, 1, kAll), MemResult::kOutOfRange);

    // Scene 0's date stamps the current scene.
    const DateTimeRecord stamp{9, 1, 2, 3, 4, 5};
    // Setting the date of scene 0 writes the current scene's date fields 0 to 5. The announcement
    // packs three fields per word, 8 bits each: 9, 1 and 2 give 0x090102.
    ASSERT_EQ(scenes->SetDateTime(0, &stamp, kAll), 0);
    EXPECT_EQ(m.get(kSceneDateTime, 0, 0), 9);
    EXPECT_EQ(m.get(kSceneDateTime, 5, 0), 5);
    const std::vector<CallbackParams> stamped = announced(LibCallback::kDateTimeSet);
    ASSERT_EQ(stamped.size(), 1u);
    EXPECT_EQ(stamped[0].data[1], 0u);
    EXPECT_EQ(stamped[0].data[2], (9u << 16) | (1u << 8) | 2u);
    EXPECT_EQ(stamped[0].data[3], (3u << 16) | (4u << 8) | 5u);

    // Scene 0's link is its preset record's; its recall-safe master is the default.
    std::uint16_t linked = 0;
    bool on = false;
    ASSERT_EQ(scenes->GetInPatch(0, &linked, &on), 0);
    EXPECT_EQ(linked, 1);
    EXPECT_TRUE(on);
    // Setting the current scene's recall-safe master to 1 does not change what scene 0 reports,
    // which stays false.
    m.put(kSceneRecallSafeMaster, 0, 0, 1);
    ASSERT_EQ(scenes->GetRecallSafeMaster(0, &on), 0);
    EXPECT_FALSE(on);
    char comment[33];
    ASSERT_EQ(scenes->GetComment(0, comment), 0);
    EXPECT_STREQ(comment, "Initial Setting Data            ");
}

TEST_F(SceneExtras, TheCurrentSceneIsWrittenWithoutAnnouncement)
{
    // A write to kCurrent goes straight into the kSceneComment element, padded like a stored
    // comment, and raises no kCommentSet announcement.
    ASSERT_EQ(scenes->SetComment(LibNumber::kCurrent, "Now", 3, kAll), 0);
    char comment[33];
    ASSERT_EQ(m.element(kSceneComment)->GetString(0, 0, 7, comment, sizeof comment), 0);
    EXPECT_STREQ(comment, "Now                             ");
    EXPECT_TRUE(announced(LibCallback::kCommentSet).empty());
}

TEST_F(SceneExtras, MIDIMessagesAreCheckedAndAnnouncedWithTheirSize)
{
    std::uint16_t words[20];
    // The message is 20 words: 0xC0 and 7 first, then 258 in all the rest. The announcement's
    // data[2] of 40 is 20 words of two bytes each, and data[3] of 1 is the transmit flag.
    std::fill(words, words + 20, 258);
    words[0] = 0xC0;
    words[1] = 7;
    ASSERT_EQ(scenes->SetMIDIMessage(5, words, true, kAll), 0);
    const std::vector<CallbackParams> set = announced(LibCallback::kMIDIMessageSet);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].data[2], 40u);
    EXPECT_EQ(set[0].data[3], 1u);
    std::uint16_t back[20] = {};
    bool transmit = false;
    ASSERT_EQ(scenes->GetMIDIMessage(5, back, &transmit), 0);
    EXPECT_TRUE(std::equal(words, words + 20, back));
    EXPECT_TRUE(transmit);
    // With 258 accepted in word 4, the values 256 and 260 in the same word are both refused.
    words[4] = 256;
    EXPECT_EQ(scenes->SetMIDIMessage(5, words, true, kAll), MemResult::kOutOfRange);
    words[4] = 260;
    EXPECT_EQ(scenes->SetMIDIMessage(5, words, true, kAll), MemResult::kOutOfRange);
}

struct RecordBuffers : SceneExtras {
    void SetUp() override
    {
        SceneExtras::SetUp();
        // The record has 15776 / 4 + 1 = 3945 words, that is 15780 bytes. It is filled with scene
        // 5's 15776-byte record read through GetData.
        record.assign(15776 / 4 + 1, 0);
        ASSERT_EQ(scenes->GetData(5, bytes(), 15776), 0);
    }
    // Backing the bytes with uint32 words keeps the record 4-byte aligned. An offset of 2 bytes is
    // refused with kNotAvailable.
    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(record.data()); }
    std::vector<std::uint32_t> record; // word-aligned
};

TEST_F(RecordBuffers, HeaderFieldsOfARecord)
{
    EXPECT_EQ(scenes->SetBufferTitle(bytes() + 2, "Misaligned      "), MemResult::kNotAvailable);
    ASSERT_EQ(scenes->SetBufferTitle(bytes(), "Buffered        "), 0);
    // The title and protect writes keep the record's checksum valid. Flipping one bit at byte 100
    // breaks it, after which protect reads false and the title read reports kInvalidCheckSum.
    ASSERT_EQ(scenes->SetBufferProtect(bytes(), true), 0);
    EXPECT_TRUE(scenes->GetBufferProtect(bytes()));
    EXPECT_TRUE(scenes->CheckBufferCheckSum(bytes()));
    char title[17] = {};
    ASSERT_EQ(scenes->GetBufferTitle(bytes(), title), 0);
    EXPECT_STREQ(title, "Buffered        ");
    bytes()[100] ^= 0x01;
    EXPECT_FALSE(scenes->GetBufferProtect(bytes()));
    EXPECT_EQ(scenes->GetBufferTitle(bytes(), title), MemResult::kInvalidCheckSum);
    EXPECT_EQ(scenes->GetVariantFromBuffer(bytes()), 0);
    // The record is the caller's: the stored scene is untouched.
    EXPECT_EQ(scenes->GetProtect(5), 0);
}

TEST_F(RecordBuffers, SceneExtrasOfARecord)
{
    // A delay of 100 is refused and 99 is accepted. A null comment of length 0 becomes 32 blanks.
    // Link 101 is refused, 37 is accepted, and GPI out 12 is refused. The checksum still holds
    // after all of these edits.
    EXPECT_EQ(scenes->SetBufferPGMDelay(bytes(), 100, true), MemResult::kOutOfRange);
    ASSERT_EQ(scenes->SetBufferPGMDelay(bytes(), 99, true), 0);
    ASSERT_EQ(scenes->SetBufferComment(bytes(), nullptr, 0), 0);
    char comment[33] = {};
    ASSERT_EQ(scenes->GetBufferComment(bytes(), comment), 0);
    EXPECT_STREQ(comment, "                                ");
    EXPECT_EQ(scenes->SetBufferInPatch(bytes(), 101, true), MemResult::kOutOfRange);
    ASSERT_EQ(scenes->SetBufferInPatch(bytes(), 37, true), 0);
    EXPECT_EQ(scenes->SetBufferGPIOutControl(bytes(), 12, 0), MemResult::kOutOfRange);
    EXPECT_TRUE(scenes->CheckBufferCheckSum(bytes()));

    // Stored into the library, the record reads back the same.
    ASSERT_EQ(scenes->SetData(6, bytes(), 15776, kAll, false, false), 0);
    std::uint8_t delay = 0;
    bool enable = false;
    ASSERT_EQ(scenes->GetPGMDelay(6, &delay, &enable), 0);
    EXPECT_EQ(delay, 99);
    EXPECT_TRUE(enable);
    std::uint16_t linked = 0;
    ASSERT_EQ(scenes->GetInPatch(6, &linked, &enable), 0);
    EXPECT_EQ(linked, 37);
    // Nothing of it reached the current scene.
    EXPECT_NE(m.get(kSceneInPatchLink, 0, 1), 37);

    // A 540-byte in-patch record has no PGM delay, so that library reports kNotAvailable.
    std::vector<std::uint32_t> patch(540 / 4, 0);
    EXPECT_EQ(m.library(LibKind::kInPatch)->SetBufferPGMDelay(reinterpret_cast<std::uint8_t*>(patch.data()), 1, true),
              MemResult::kNotAvailable);
}

TEST_F(RecordBuffers, WhileASceneIsPreviewedARecordsExtrasStayInTheRecord)
{
    // The link written while preview is on stays in the record and does not reach the current
    // scene.
    m.preview(true);
    ASSERT_EQ(scenes->SetBufferInPatch(bytes(), 44, true), 0);
    m.preview(false);
    std::uint16_t linked = 0;
    bool on = false;
    ASSERT_EQ(scenes->GetBufferInPatch(bytes(), &linked, &on), 0);
    EXPECT_EQ(linked, 44);
    EXPECT_NE(m.get(kSceneInPatchLink, 0, 1), 44);
}

} // namespace
