#pragma once
// Tempo and note conversions of the effects that follow a tempo. Delays are
// in tenths of a millisecond, BPM 25 to 300, note lengths in ticks (48 to a
// quarter note). All arithmetic is signed 32-bit integer arithmetic,
// division truncating toward zero.

#include "mixcore/effects/fxtypes.h"

namespace fxtempo {

// The tempo roles of the tempo table.
enum Kind : unsigned {
    kDelay = 1,          // a delay in one offset
    kDelayFirst = 2,     // the first half of a two-offset delay
    kDelaySecond = 3,    // the second half of a two-offset delay
    kDelayNote = 4,      // the note of a one-offset delay
    kDelay2Note = 5,     // the note of a two-offset delay
    kMod = 6,            // a modulation value in one offset
    kMod2 = 7,           // a two-offset modulation value
    kModSecond = 8,      // its second half
    kModNote = 9,        // the note of a one-offset modulation
    kMod2Note = 10,      // the note of a two-offset modulation
};

inline constexpr int kMinBpm = 25;
inline constexpr int kMaxBpm = 300;
inline constexpr int kNoteCount = 15;

// Ticks of note n (0: no note).
int noteTicks(int note);
// The tempo role of a type's offset: kind and partner offset; kind 0 without a role.
unsigned roleKind(int type, unsigned offset);
unsigned rolePartner(int type, unsigned offset);

} // namespace fxtempo

int noteToDelay(int note, int bpm);
int dlyToNote(int delay, int bpm);
int noteToMod(int note, int bpm);
int modToNote(int mod, int bpm);
int bpmToDelay2(int bpm, int note, int max);
int bpmToMod2(int bpm, int note, int max);
int bpmToDelay(int newBpm, int oldBpm, int delay);
int dlyMaxToBpm(int maxDelay, int oldBpm, int delay);
int bpmToMod(int newBpm, int oldBpm, int mod);
int freqMaxToBpm(int maxMod, int oldBpm, int mod);
unsigned long compareDly(const unsigned long* delays, int n);
// The value limited so that no delay or modulation of the copy leaves its range: mode 0 a new BPM, 1 a note.
int checkTempoRange(int mode, const FX_PRM* copy, int value, int oldBpm);
