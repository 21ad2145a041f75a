// The scene's post-recall procedure and its jobs, run through real scene
// recalls of the memory and, for the single jobs, on their own.
#include "tests/mixcore/libprocs/libprocfixture.h"

#include "mixcore/link/faderlaw.h"

using namespace libproctest;

TEST(FaderSearch, TheConsolesFaderTable)
{
    // fad_p10dB gives a level for each fader position; SerachFromFaderTable maps a level back to a
    // position.
    const std::int16_t* table = fad_p10dB.data();
    struct Case {
        long level;
        std::int32_t position;
    };
    // Levels 0 and 1 both give 823, 1000 and 1001 give the top position 1023, -32768 gives
    // position 0, and -40000, below the table, gives -1.
    const Case cases[] = {{0, 823}, {1, 823}, {1001, 1023}, {1000, 1023}, {-32768, 0}, {-40000, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(SerachFromFaderTable(table, c.level), c.position) << c.level;
    // A level between two positions gives the lower one.
    const std::int32_t p = SerachFromFaderTable(table, 150);
    ASSERT_GT(p, 823);
    EXPECT_LE(table[p], 150);
    EXPECT_GT(table[p + 1], 150);
}

TEST(ScenePostRecall, SceneZeroWithThePreferenceSetsEveryInputFaderToZeroDecibels)
{
    for (const bool preference : {true, false}) {
        Fixture m;
        // Channel 20 of the setup preference element switches the zero-decibel reset of scene 0 on
        // or off.
        m.put(kSetupPreference, 20, 0, preference ? 1 : 0);
        for (std::uint32_t c = 0; c < 64; ++c)
            m.put(kInputFader, c, 0, 100);
        // Scene 1 is stored with every input fader at 100, away from 823, the position the test
        // counts as 0 dB.
        ASSERT_EQ(m.store(LibKind::kScene, 1), 0);
        // Recalling scene 0, the factory scene: with the preference all 64 faders must reach 823,
        // without it none.
        ASSERT_EQ(m.scenes()->Recall(0, 0, 0, kAll, false, false), 0);
        int at0dB = 0;
        for (std::uint32_t c = 0; c < 64; ++c)
            at0dB += m.get(kInputFader, c, 0) == 823;
        EXPECT_EQ(at0dB, preference ? 64 : 0) << "the factory scene's faders are not at 0 dB";

        // Scene 1 keeps its stored faders.
        ASSERT_EQ(m.scenes()->Recall(0, 0, 1, kAll, false, false), 0);
        // Scene 1 keeps its stored 100 even with the preference on, so the reset applies only to
        // scene 0.
        EXPECT_EQ(m.get(kInputFader, 7, 0), 100);
    }
}

TEST(ScenePostRecall, CuedPairsFollowTheActiveCueKind)
{
    struct Case {
        const char* what;
        std::int32_t active;
        std::int32_t last;
        bool viaCurrentData;
        std::int32_t partnerCued;
    };
    // The case names read active kind 2 as the input cue and 4 as the output cue; partner 5
    // becomes cued only with the input cue active, last-cue mode off and a real scene recall.
    const Case cases[] = {
        {"input cue active", 2, 0, false, 1},
        {"last-cue mode", 2, 1, false, 0},
        {"output cue active", 4, 0, false, 0},
        {"current data set", 2, 0, true, 0},
    };
    for (const Case& c : cases) {
        Fixture m;
        m.put(kInputPair, 4, 0, 1);
        m.put(kInputPair, 5, 0, 1);
        // The pair is stored in scene 3 before the cue is set, so the cue state at recall is the
        // current one.
        ASSERT_EQ(m.store(LibKind::kScene, 3), 0);
        m.put(kSetupCue, 0, kCueActiveParam, c.active);
        m.put(kSetupCue, 0, kCueLastParam, c.last);
        // Only channel 4 of the pair is cued; the check is whether its partner 5 follows.
        m.put(kSetupCueInput, 4, 0, 1);
        if (c.viaCurrentData) {
            // Entry -1 runs the procedure on current data instead of through a scene recall.
            LibParamRec rec{0, 0, -1, nullptr};
            ScenePostRecallProc(m.memory->GetElements(), &rec, kAll, false, false);
        } else {
            ASSERT_EQ(m.scenes()->Recall(0, 0, 3, kAll, false, false), 0) << c.what;
        }
        EXPECT_EQ(m.get(kSetupCueInput, 5, 0), c.partnerCued) << c.what;
        // Channel 4 stays cued in every case.
        EXPECT_EQ(m.get(kSetupCueInput, 4, 0), 1) << c.what;
    }
}

TEST(ScenePostRecall, TrackingMovesTheFaderByTheOffsetAndKeepsTheRecalledReference)
{
    struct Case {
        const char* what;
        std::int32_t recalled;
        std::int32_t offset;
        bool moves;
    };
    // The target level is the recalled position's table level plus ten times the offset: for 823
    // and 15 that is the 0 dB level plus 150; a closed fader or a zero offset stays where it was.
    const Case cases[] = {
        {"0 dB with +1.5 dB", 823, 15, true},
        {"closed fader", 0, 15, false},
        {"no offset", 700, 0, false},
    };
    for (const Case& c : cases) {
        Fixture m;
        // Element 0 gets the fader table so that tracking can turn positions into levels.
        m.memory->GetElement(0)->SetFadDBTable(fad_p10dBTable());
        // Parameter 0 of the master switches tracking on; input 5 is tracked, with the case's
        // offset in parameter 1.
        m.put(kSetupTrackingRecallMaster, 0, 0, 1);
        m.put(kSetupTrackingRecallIn, 5, 0, 1);
        m.put(kSetupTrackingRecallIn, 5, 1, c.offset);
        m.put(kInputFader, 5, 0, c.recalled);
        // The fader and tracking settings are stored in scene 2, so the recall brings them back.
        ASSERT_EQ(m.store(LibKind::kScene, 2), 0);
        ASSERT_EQ(m.scenes()->Recall(0, 0, 2, kAll, false, false), 0) << c.what;
        const std::int32_t expected =
            c.moves ? SerachFromFaderTable(fad_p10dB.data(), fad_p10dB[c.recalled] + 10 * c.offset) : c.recalled;
        EXPECT_EQ(m.get(kInputFader, 5, 0), expected) << c.what;
        // The backup keeps the position as recalled, before the offset is applied.
        EXPECT_EQ(m.get(kBackupTrackingInputFader, 5, 0), c.recalled) << c.what;
        // Since the search picks the lower position, the moved fader never lands above the target
        // level.
        if (c.moves)
            EXPECT_LE(fad_p10dB[expected], 150);
    }
}

TEST(ScenePostRecall, TrackingOffsetsAreClearedWithoutTrackingAndWithoutTheLock)
{
    for (const bool lock : {false, true}) {
        Fixture m;
        // Parameter 1 of the master is the lock; tracking itself stays off in both cases.
        m.put(kSetupTrackingRecallMaster, 0, 1, lock ? 1 : 0);
        m.put(kSetupTrackingRecallIn, 9, 1, 30);
        m.put(kSetupTrackingRecallDCA, 2, 1, -20);
        // Entry 1 without tracking: the offsets of input 9 (30) and DCA 2 (-20) are cleared unless
        // the lock is set.
        LibParamRec rec{0, 0, 1, nullptr};
        ScenePostRecallProc(m.memory->GetElements(), &rec, kAll, false, true);
        EXPECT_EQ(m.get(kSetupTrackingRecallIn, 9, 1), lock ? 30 : 0);
        EXPECT_EQ(m.get(kSetupTrackingRecallDCA, 2, 1), lock ? -20 : 0);
    }
}

TEST(ScenePostRecall, LinkedLibrariesAreRecalledAndFailuresReported)
{
    Fixture m;
    // Input patch entry 2 holds data, HA entry 4 does not.
    ASSERT_EQ(m.store(LibKind::kInPatch, 2), 0);
    // Parameter 0 of a link element switches it on and parameter 1 holds the entry plus one: patch
    // link 3 is entry 2 and HA link 5 is entry 4.
    m.put(kSceneInPatchLink, 0, 0, 1);
    m.put(kSceneInPatchLink, 0, 1, 3);
    m.put(kSceneHALink, 0, 0, 1);
    m.put(kSceneHALink, 0, 1, 5);
    // Every announcement is recorded, so the failure can be picked out by kind afterwards.
    m.memory->SetCallbackProc(kAll, Announcements::record);
    Announcements::log().clear();
    LibParamRec rec{0, 0, 7, nullptr};
    ScenePostRecallProc(m.memory->GetElements(), &rec, kAll, false, true);

    // Status parameter 1 of the input patch library holds the last entry recalled, here 2.
    EXPECT_EQ(m.status(LibKind::kInPatch, 1), 2) << "input patch entry 2 recalled (kLibLast)";
    // Announcements of kind 42 are read as recall failures; exactly one is expected, naming
    // library kHA, entry 4, a nonzero third word and scene entry 7.
    const auto failures = libtest::announced(42);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].data[0], LibKind::kHA);
    EXPECT_EQ(failures[0].data[1], 4u);
    EXPECT_NE(failures[0].data[2], 0u);
    EXPECT_EQ(failures[0].data[3], 7u);
    // The log is shared, so it is emptied again for the tests that follow.
    Announcements::log().clear();
}

TEST(ScenePostRecall, IndicatorsFollowTheLCRSwitches)
{
    Fixture m;
    // Indicator 0 starts on and mix 3's LCR switch is set; after the procedure, indicator 0 is off
    // and indicator 1 is on.
    m.put(kBackupIndicator, 0, 0, 1);
    m.put(kMixLCR, 3, 0, 1);
    LibParamRec rec{0, 0, 1, nullptr};
    ScenePostRecallProc(m.memory->GetElements(), &rec, kAll, false, true);
    EXPECT_EQ(m.get(kBackupIndicator, 0, 0), 0);
    EXPECT_EQ(m.get(kBackupIndicator, 1, 0), 1);
}
