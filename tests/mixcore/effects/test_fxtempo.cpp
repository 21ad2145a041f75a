// Tempo and note conversions.
#include "mixcore/effects/fxtempo.h"

#include <gtest/gtest.h>

TEST(EffectTempo, Conversions)
{
    EXPECT_EQ(noteToDelay(9, 120), 5000); // a quarter note at 120 BPM is 500.0 ms
    EXPECT_EQ(noteToDelay(0, 120), 0);
    EXPECT_EQ(noteToDelay(14, 25), 192000);
    EXPECT_EQ(dlyToNote(5000, 120), 9);
    EXPECT_EQ(dlyToNote(0, 120), 0);
    EXPECT_EQ(dlyToNote(1, 120), 1);
    EXPECT_EQ(dlyToNote(40000, 120), 14);
    EXPECT_EQ(bpmToDelay2(20, 9, 27300), 24000); // the tempo is held at 25
    EXPECT_EQ(bpmToDelay2(400, 9, 27300), 2000); // and at 300
    EXPECT_EQ(bpmToDelay2(25, 14, 27300), 27300);
    EXPECT_EQ(noteToMod(7, 120), 39);
    EXPECT_EQ(modToNote(0, 120), 12);
    EXPECT_EQ(modToNote(39, 120), 7);
    EXPECT_EQ(bpmToMod2(120, 7, 799), 39);
    EXPECT_EQ(bpmToMod2(300, 0, 100), 100);
    EXPECT_EQ(bpmToDelay(240, 120, 5000), 2500);
    EXPECT_EQ(dlyMaxToBpm(27300, 120, 5000), 21);
    EXPECT_EQ(bpmToMod(240, 120, 39), 79);
    EXPECT_EQ(freqMaxToBpm(799, 120, 39), 2400);
    const unsigned long delays[] = {5, 900, 17};
    EXPECT_EQ(compareDly(delays, 3), 900ul);
    EXPECT_EQ(compareDly(delays, 0), 0ul);
}

// Every note a delay can hold gives a delay that reads back as that note, at every tempo.
TEST(EffectTempo, NotesAndDelaysRoundTrip)
{
    for (int bpm : {25, 60, 97, 120, 180, 300}) {
        for (int note = 1; note < fxtempo::kNoteCount; ++note)
            EXPECT_EQ(dlyToNote(noteToDelay(note, bpm), bpm), note) << bpm << "/" << note;
    }
}

TEST(EffectTempo, RangeOfATempoChange)
{
    FX_PRM copy{};
    copy.type = 8; // stereo delay: two one-offset delays of up to 1350.0 ms
    copy.bpm = 120;
    copy.prm[0] = 5000;
    copy.prm[1] = 2500;
    // Halving the tempo doubles the longest delay, 10000: within range.
    EXPECT_EQ(checkTempoRange(0, &copy, 60, 120), 60);
    // A quarter of it would give 20000: the tempo stops where the longest delay reaches its maximum
    // (5000 x 120 / 13500).
    EXPECT_EQ(checkTempoRange(0, &copy, 30, 120), 44);
    // A note whose delay is too long gives the note of the longest delay.
    EXPECT_EQ(checkTempoRange(1, &copy, 9, 120), 9);
    EXPECT_EQ(checkTempoRange(1, &copy, 14, 120), 11); // 1350.0 ms at 120 BPM is 129 ticks

    EXPECT_EQ(checkTempoRange(2, &copy, 77, 120), 77);
    // A modulation type: the modulation keeps its range.
    FX_PRM chorus{};
    chorus.type = 12;
    chorus.bpm = 120;
    chorus.prm[0] = 39;
    EXPECT_EQ(checkTempoRange(0, &chorus, 240, 120), 240);
    EXPECT_EQ(checkTempoRange(0, &chorus, 3000, 120), 2400); // 40.00 Hz is reached at 2400 BPM
}
