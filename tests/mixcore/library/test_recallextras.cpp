// The entry a next or previous recall names, the first free entry, partial
// recalls of a DCA and a mute group, the undo buffers, the edit flag of all
// libraries and the tracking references.
#include "librarytest.h"

#include <gtest/gtest.h>

using namespace libtest;

namespace {

// These are element numbers read and written through m.get, m.put and m.element. For
// kOperationLock and kSetupDIOCascade they also include the parameter numbers passed as the third
// argument of m.put.
constexpr std::uint32_t kSceneMuteMaster = 27;
constexpr std::uint32_t kDCAMute = 109, kDCAFader = 111;
constexpr std::uint32_t kSetupRecallSafeDCA = 257;
constexpr std::uint32_t kOperationLock = 328;
constexpr std::uint32_t kParameterLock = 4, kLockDCAMuteOn = 13, kRecallLock = 17;
constexpr std::uint32_t kSetupDIOCascade = 197, kDIOCascadeOn = 6, kDIOCascadeType = 7;
constexpr std::uint32_t kInputFader = 39;

TEST(RecallExtras, NextAndPreviousFindTheNearestSceneWithData)
{
    Memory m;
    for (std::uint16_t n : {5, 8, 9})
        ASSERT_EQ(m.store(0, n), 0);
    // Scenes 5, 8 and 9 hold data. With 5 last recalled, kNext finds 8, the nearest stored scene
    // above. Nothing stored lies below 5 except scene 0, so kPrevious is not available.
    ASSERT_EQ(m.scenes()->Recall(0, 0, 5, kAll, false, false), 0);
    std::uint16_t entry = 0;
    EXPECT_EQ(m.scenes()->GetValidLibIndex(0, LibNumber::kNext, &entry, kPreviewStateAuto), 0);
    EXPECT_EQ(entry, 8);
    // Below 5 only the read-only scene 0 holds data.
    EXPECT_EQ(m.scenes()->GetValidLibIndex(0, LibNumber::kPrevious, &entry, kPreviewStateAuto),
              MemResult::kNotAvailable);
    // A recall through kNext or kPrevious moves kLibLast, so the next relative lookup starts from
    // the scene just recalled: 5 to 8, then back to 5.
    EXPECT_EQ(m.scenes()->Recall(0, 0, LibNumber::kNext, kAll, false, false), 0);
    EXPECT_EQ(m.status(0, LibStatus::kLibLast), 8);
    EXPECT_EQ(m.scenes()->Recall(0, 0, LibNumber::kPrevious, kAll, false, false), 0);
    EXPECT_EQ(m.status(0, LibStatus::kLibLast), 5);
    // A plain number comes back unchanged even though scene 42 holds no data.
    EXPECT_EQ(m.scenes()->GetValidLibIndex(0, 42, &entry, kPreviewStateAuto), 0);
    EXPECT_EQ(entry, 42);

    // Other libraries take a plain number, also marked, and nothing else.
    CLibraryBase* patches = m.library(LibKind::kInPatch);
    // With bit 15 set, 0x8005 is reduced to entry 5; with bit 14 set, 0x4005 is refused.
    EXPECT_EQ(patches->GetValidLibIndex(0, 0x8005, &entry, kPreviewStateAuto), 0);
    EXPECT_EQ(entry, 5);
    EXPECT_EQ(patches->GetValidLibIndex(0, 0x4005, &entry, kPreviewStateAuto), MemResult::kOutOfRange);
}

TEST(RecallExtras, TheFirstFreeEntry)
{
    Memory m;
    CLibraryBase* scenes = m.scenes();
    // Every scene from 1 to 500 is marked valid except 7, so 7 is the least free entry. Once 7 is
    // valid too, the answer is 501, one past the last scene.
    for (std::uint16_t n = 1; n <= 500; ++n)
        scenes->SetValidCache(n, n != 7);
    EXPECT_EQ(scenes->GetLeastAvailableLibIndex(), 7);
    scenes->SetValidCache(7, true);
    EXPECT_EQ(scenes->GetLeastAvailableLibIndex(), 501);
    EXPECT_EQ(m.library(LibKind::kInputEQ)->GetLeastAvailableLibIndex(), 41);
}

TEST(RecallExtras, ADCAIsRecalledFromAStoredScene)
{
    Memory m;
    CLibraryBase* scenes = m.scenes();
    // Scene 3 is stored with DCA 2's fader at 600. Moving the fader to 100 afterwards raises the
    // scene edit flag to 1.
    ASSERT_EQ(m.element(kDCAFader)->SetIndParamAndDirty(2, 0, 600, kAll), 0);
    ASSERT_EQ(m.store(0, 3), 0);
    ASSERT_EQ(m.element(kDCAFader)->SetIndParamAndDirty(2, 0, 100, kAll), 0);
    const std::int32_t editFlag = m.status(0, LibStatus::kLibEditFlag);
    ASSERT_EQ(editFlag, 1);
    // DCA 8 and scene 501 are both out of range. A valid recall of DCA 2 brings back 600 and
    // leaves the edit flag as it was.
    EXPECT_EQ(scenes->RecallDCAParams(3, 8, kAll), MemResult::kOutOfRange);
    EXPECT_EQ(scenes->RecallDCAParams(501, 2, kAll), MemResult::kOutOfRange);
    ASSERT_EQ(scenes->RecallDCAParams(3, 2, kAll), 0);
    EXPECT_EQ(m.get(kDCAFader, 2, 0), 600);
    EXPECT_EQ(m.status(0, LibStatus::kLibEditFlag), editFlag) << "a partial recall keeps the edit flag";

    // Locked: the mute stays as it is; the fader is recalled.
    ASSERT_EQ(m.element(kDCAMute)->SetIndParamAndDirty(2, 0, 1, kAll), 0);
    ASSERT_EQ(m.element(kDCAFader)->SetIndParamAndDirty(2, 0, 100, kAll), 0);
    // The parameter lock, the DCA mute lock and the recall lock are all set on kOperationLock.
    // With all three on, the mute stays at 1 while the fader is still recalled.
    for (std::uint32_t p : {kParameterLock, kLockDCAMuteOn, kRecallLock})
        m.put(kOperationLock, 0, p, 1);
    ASSERT_EQ(scenes->RecallDCAParams(3, 2, kAll), 0);
    EXPECT_EQ(m.get(kDCAMute, 2, 0), 1);
    EXPECT_EQ(m.get(kDCAFader, 2, 0), 600);
    // Unlocked, the mute comes back from the scene too.
    m.put(kOperationLock, 0, kRecallLock, 0);
    ASSERT_EQ(scenes->RecallDCAParams(3, 2, kAll), 0);
    EXPECT_EQ(m.get(kDCAMute, 2, 0), 0);

    // A recall-safe DCA changes nothing at all.
    ASSERT_EQ(m.element(kDCAFader)->SetIndParamAndDirty(2, 0, 100, kAll), 0);
    // With DCA 2 marked recall-safe in setup, the fader keeps its live value of 100.
    m.put(kSetupRecallSafeDCA, 2, 0, 1);
    ASSERT_EQ(scenes->RecallDCAParams(3, 2, kAll), 0);
    EXPECT_EQ(m.get(kDCAFader, 2, 0), 100);
}

TEST(RecallExtras, AMuteGroupMasterIsRecalledFromAStoredScene)
{
    Memory m;
    // Mute master 4 is stored as 1 in scene 3, then set to 0 live; recalling group 4 restores the
    // 1. Group 8 is out of range, and the gate library has no mute masters at all.
    ASSERT_EQ(m.element(kSceneMuteMaster)->SetIndParamAndDirty(4, 0, 1, kAll), 0);
    ASSERT_EQ(m.store(0, 3), 0);
    ASSERT_EQ(m.element(kSceneMuteMaster)->SetIndParamAndDirty(4, 0, 0, kAll), 0);
    EXPECT_EQ(m.scenes()->RecallMuteMasterParam(3, 8, kAll), MemResult::kOutOfRange);
    ASSERT_EQ(m.scenes()->RecallMuteMasterParam(3, 4, kAll), 0);
    EXPECT_EQ(m.get(kSceneMuteMaster, 4, 0), 1);
    EXPECT_EQ(m.library(LibKind::kGate)->RecallMuteMasterParam(3, 4, kAll), MemResult::kNotAvailable);
}

TEST(RecallExtras, UndoBuffersThresholdsAndSmallState)
{
    Memory m;
    CLibraryBase* scenes = m.scenes();
    // 15776 bytes is the size these scene undo calls accept; one byte less gives kBufferTooSmall.
    // In a new memory the edit and clear undo buffers are not available. Undo kind 3 is out of
    // range, and the gate library offers none.
    std::vector<std::uint8_t> buffer(15776);
    EXPECT_EQ(scenes->GetUndoData(LibUndo::kEdit, buffer.data(), 15776), MemResult::kNotAvailable);
    EXPECT_EQ(scenes->SetUndoData(LibUndo::kStore, buffer.data(), 15775), MemResult::kBufferTooSmall);
    EXPECT_EQ(scenes->GetUndoData(3, buffer.data(), 15776), MemResult::kOutOfRange);
    EXPECT_EQ(scenes->GetUndoData(LibUndo::kClear, buffer.data(), 15776), MemResult::kNotAvailable);
    EXPECT_EQ(m.library(LibKind::kGate)->GetUndoData(LibUndo::kStore, buffer.data(), 32), MemResult::kNotAvailable);
    // One byte is set before storing, so the round trip through SetUndoData and GetUndoData shows
    // that the buffer's contents came back and not just its size.
    buffer[5] = 0x5A;
    ASSERT_EQ(scenes->SetUndoData(LibUndo::kStore, buffer.data(), 15776), 0);
    std::vector<std::uint8_t> back(15776);
    ASSERT_EQ(scenes->GetUndoData(LibUndo::kStore, back.data(), 15776), 0);
    EXPECT_EQ(back, buffer);

    scenes->SetRecallDirtyFlagException(0x20);
    EXPECT_EQ(scenes->GetRecallDirtyFlagException(), 0x20u);

    // Scene tracking references are kept for element 107 but not for 108, which reads back 0. The
    // gate library ignores them entirely.
    scenes->SetIndTrackingRef(107, 9);
    EXPECT_EQ(scenes->GetIndTrackingRef(107), 9);
    scenes->SetIndTrackingRef(108, 9);
    EXPECT_EQ(scenes->GetIndTrackingRef(108), 0);
    m.library(LibKind::kGate)->SetIndTrackingRef(1, 9);
    EXPECT_EQ(m.library(LibKind::kGate)->GetIndTrackingRef(1), 0);

    std::uint16_t number = 0;
    // Setting the recalling state to true returns false. GetLibRecalling then reports 1 together
    // with the number passed, and clearing the state returns true.
    EXPECT_FALSE(scenes->SetLibRecalling(true, 0x1005));
    EXPECT_EQ(scenes->GetLibRecalling(&number), 1u);
    EXPECT_EQ(number, 0x1005);
    EXPECT_TRUE(scenes->SetLibRecalling(false, 0));
}

TEST(RecallExtras, TheEditFlagOfAllLibrariesOnlyRisesInACascade)
{
    Memory m;
    CLibraryBase* scenes = m.scenes();
    // Without a cascade, the all-libraries flag follows the scene edit flag: it is 1 after the
    // flag is set and 0 after it is cleared.
    m.element(kBackupLibrary)->SetIndParamAndDirty(0, LibStatus::kLibEditFlag, 1, kAll);
    scenes->SetLibEditFlagAll(kAll);
    EXPECT_EQ(m.status(0, LibStatus::kLibEditFlagAll), 1);
    m.element(kBackupLibrary)->SetIndParamAndDirty(0, LibStatus::kLibEditFlag, 0, kAll);
    scenes->SetLibEditFlagAll(kAll);
    EXPECT_EQ(m.status(0, LibStatus::kLibEditFlagAll), 0);

    // With the DIO cascade on and its type set to 2, clearing the scene flag no longer lowers the
    // all-libraries flag, so it stays at 1.
    m.put(kSetupDIOCascade, 0, kDIOCascadeOn, 1);
    m.put(kSetupDIOCascade, 0, kDIOCascadeType, 2);
    m.element(kBackupLibrary)->SetIndParamAndDirty(0, LibStatus::kLibEditFlag, 1, kAll);
    scenes->SetLibEditFlagAll(kAll);
    m.element(kBackupLibrary)->SetIndParamAndDirty(0, LibStatus::kLibEditFlag, 0, kAll);
    scenes->SetLibEditFlagAll(kAll);
    EXPECT_EQ(m.status(0, LibStatus::kLibEditFlagAll), 1);
}

TEST(RecallExtras, TheSceneEditFlagIsMarkedWithTheFlagsOfTheWriteThatRaisedIt)
{
    // An editor write with kAll marks both status parameters dirty for the editor and console
    // sets. A write carrying kFromConsole marks them for editors only.
    constexpr std::uint32_t kForEditors = 0x02, kForConsole = 0x20;
    const struct {
        const char* who;
        std::uint32_t flags;
        bool forConsole;
    } cases[] = {{"an edit in the editor", kAll, true}, {"a change from the console", kFromConsole, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        Memory m;
        ASSERT_EQ(m.status(0, LibStatus::kLibEditFlag), 0) << "scene 0 was just recalled";
        CElement* status = m.element(kBackupLibrary);
        // Each status parameter is read once beforehand with the last argument true. The later
        // reads with false then reflect what the fader write raised.
        for (std::uint32_t param : {LibStatus::kLibEditFlag, LibStatus::kLibEditFlagAll})
            status->GetIndParamDirty(0, param, kAll, true);

        ASSERT_EQ(m.element(kInputFader)->SetIndParamAndDirty(3, 0, 500, c.flags, kPreviewStateAuto), 0);
        EXPECT_EQ(m.status(0, LibStatus::kLibEditFlag), 1);
        EXPECT_EQ(m.status(0, LibStatus::kLibEditFlagAll), 1);
        for (std::uint32_t param : {LibStatus::kLibEditFlag, LibStatus::kLibEditFlagAll}) {
            EXPECT_TRUE(status->GetIndParamDirty(0, param, kForEditors, false)) << param;
            EXPECT_EQ(status->GetIndParamDirty(0, param, kForConsole, false), c.forConsole) << param;
        }
    }
}

} // namespace
