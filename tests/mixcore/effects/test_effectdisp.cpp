// The effect display on the built-in memory: what a display position shows
// (value, range, name, text, address, limits, default) and how it is
// written, for main parameters and special items.
#include "effectmemory.h"

#include "mixcore/effects/fxformat.h"

#include <gtest/gtest.h>

#include <string>

using namespace fxtest;

namespace {

// Runs GetParam for one unit and display position into a zeroed FX_PRMINFO. Only the fields named
// by `flags` are asked for, which is all of them by default. When `result` is non-null it also
// gets the call's return code, so a test can check that code beside the info's own `result` field.
FX_PRMINFO info(const EffectMemory& m, int unit, int position, unsigned flags = FxInfo::kAll, int* result = nullptr)
{
    FX_PRMINFO i{};
    const int r = m.display->GetParam(unit, position, &i, flags);
    if (result)
        *result = r;
    return i;
}

} // namespace

// Runs type 0 in unit 2 and reads every field of position 0. The value 23 equals the default, so a
// freshly run unit holds its type's preset.
TEST(EffectDisplay, PositionZeroOfTheHallIsTheReverbTime)
{
    EffectMemory m;
    m.runType(2, 0);
    int result = 0;
    const FX_PRMINFO i = info(m, 2, 0, FxInfo::kAll, &result);
    EXPECT_EQ(result, FxResult::kSuccess);
    EXPECT_EQ(i.result, FxResult::kSuccess);
    EXPECT_EQ(i.element, 118);
    EXPECT_EQ(i.channel, 2);
    EXPECT_EQ(i.parameter, 12);
    EXPECT_STREQ(i.name, "REV TIME");
    EXPECT_EQ(i.value, 23); // the hall preset: 2.6 s
    EXPECT_STREQ(i.text, "   2.6s ");
    // The range 0 to 83 is the record's raw range, while maxText and minText give the shown
    // seconds at its two ends.
    EXPECT_EQ(i.max, 83);
    EXPECT_EQ(i.min, 0);
    EXPECT_STREQ(i.maxText, "99.0");
    EXPECT_STREQ(i.minText, "0.3");
    EXPECT_EQ(i.available, 1);
    EXPECT_EQ(i.widgetKind, 0);
    EXPECT_EQ(i.type, 0);
    EXPECT_EQ(i.category, 0);
    EXPECT_EQ(i.defaultValue, 23);
    // Position 1 is the initial delay at offset 0.
    EXPECT_EQ(info(m, 2, 1).parameter, 11);
}

TEST(EffectDisplay, TwoOffsetValues)
{
    EffectMemory m;
    m.runType(0, 7); // mono delay: the delay spans offsets 0 and 1
    m.store(kEffect, 0, kEffectParam1, 3);
    m.store(kEffect, 0, kEffectParam1 + 1, 5);
    // 3 × 16384 + 5 = 49157, which is above the maximum of 27300, yet it is read back as stored:
    // reading combines the halves without limiting them.
    EXPECT_EQ(info(m, 0, 0).value, 3 * 16384 + 5);
    EXPECT_EQ(info(m, 0, 0).max, 27300);
    // Writing the value splits it into 14-bit halves, high part first.
    EXPECT_EQ(m.display->SetParam(0, 0, 27300, 0x1FFF), FxResult::kSuccess);
    // 27300 = 1 × 16384 + 10916, so offset 0 receives 1 and offset 1 receives 10916.
    EXPECT_EQ(m.param(0, 0), 1);
    EXPECT_EQ(m.param(0, 1), 27300 - 16384);
    // Values above the record's maximum stop there.
    m.display->SetParam(0, 0, 40000, 0x1FFF);
    EXPECT_EQ(info(m, 0, 0).value, 27300);
    // The preset's delay is the default.
    EXPECT_EQ(info(m, 0, 0).defaultValue, 3500);
}

// A position outside the type is visible in two ways. Asking only for availability succeeds and
// reports 0, while asking for the value fails: kOutOfRange beyond the shown positions,
// kInvalidType for a special item the type lacks.
TEST(EffectDisplay, PositionsATypeDoesNotHave)
{
    EffectMemory m;
    m.runType(1, 0);
    int result = 0;
    FX_PRMINFO i = info(m, 1, 20, FxInfo::kAvailable, &result); // the hall shows 14 positions
    EXPECT_EQ(result, FxResult::kSuccess);
    EXPECT_EQ(i.available, 0);
    info(m, 1, 20, FxInfo::kValue, &result);
    EXPECT_EQ(result, FxResult::kOutOfRange);
    // The tap item of a type without tempo.
    i = info(m, 1, 68, FxInfo::kAvailable, &result);
    EXPECT_EQ(result, FxResult::kSuccess);
    EXPECT_EQ(i.available, 0);
    info(m, 1, 68, FxInfo::kValue, &result);
    EXPECT_EQ(result, FxResult::kInvalidType);
    // 92 lies past the last special item, unit 8 is refused, and a unit whose stored type is 71 is
    // refused as an invalid type.
    info(m, 1, 92, FxInfo::kValue, &result);
    EXPECT_EQ(result, FxResult::kOutOfRange);
    info(m, 8, 0, FxInfo::kValue, &result);
    EXPECT_EQ(result, FxResult::kOutOfRange);
    m.store(kEffect, 1, kEffectType, 71);
    info(m, 1, 0, FxInfo::kValue, &result);
    EXPECT_EQ(result, FxResult::kInvalidType);
}

// Positions 64 and up are special items. Items 64 to 68 are shown for any tempo type, while items
// from 70 on belong to single types: 70 to 41, 82 and 84 to 49, 86 to 89 to 56, 72 and 75 to 43,
// 85 to 50, 91 to 52 and 90 to 55.
TEST(EffectDisplay, SpecialItems)
{
    EffectMemory m;
    m.runType(3, 7);
    FX_PRMINFO i = info(m, 3, 64);
    EXPECT_STREQ(i.name, "MIX BAL.");
    EXPECT_STREQ(i.text, "100%");
    EXPECT_EQ(i.max, 100);
    EXPECT_EQ(i.element, 118);
    EXPECT_EQ(i.parameter, 9);
    i = info(m, 3, 65);
    // Item 65 writes kEffectBypass (see the next test); a freshly run unit shows it OFF.
    EXPECT_STREQ(i.text, "OFF");
    i = info(m, 3, 66);
    EXPECT_STREQ(i.name, "BPM");
    EXPECT_STREQ(i.text, "120");
    EXPECT_EQ(i.min, 25);
    EXPECT_EQ(i.max, 300);
    EXPECT_EQ(i.defaultValue, 120);
    i = info(m, 3, 67);
    // The MIDI clock item lives at element 318, not at the effect element 118 that the other items
    // use.
    EXPECT_EQ(i.element, 318);
    EXPECT_STREQ(i.name, "MIDI CLK");
    i = info(m, 3, 68);
    EXPECT_STREQ(i.name, "TAPTEMPO");
    EXPECT_EQ(i.widgetKind, 1);
    EXPECT_EQ(i.available, 1);

    m.runType(3, 41);
    i = info(m, 3, 70);
    EXPECT_STREQ(i.name, "REC");
    EXPECT_EQ(i.widgetKind, 3);
    EXPECT_EQ(i.parameter, 3);
    m.runType(3, 49);
    i = info(m, 3, 82);
    EXPECT_STREQ(i.name, "MID");
    EXPECT_EQ(i.parameter, 41);
    EXPECT_EQ(i.max, 1);
    EXPECT_EQ(info(m, 3, 84).widgetKind, 8);
    m.runType(3, 56);
    EXPECT_STREQ(info(m, 3, 87).name, "CLEAN");
    EXPECT_STREQ(info(m, 3, 88).name, "DRIVE");
    EXPECT_EQ(info(m, 3, 89).widgetKind, 12);
    EXPECT_EQ(info(m, 3, 86).widgetKind, 11);
    m.runType(3, 43);
    i = info(m, 3, 75);
    EXPECT_STREQ(i.name, "ER");
    EXPECT_EQ(i.widgetKind, 5);
    // Item 75 of type 43 addresses parameter 23, the same number that main offset 12 would give.
    EXPECT_EQ(i.parameter, 11 + 12);
    EXPECT_STREQ(info(m, 3, 72).name, "JOY CTRL");
    m.runType(3, 50);
    // Item 85's text follows kEffectGRSelect in the backup effect element, not in the effect
    // element.
    m.store(kBackupEffect, 3, kEffectGRSelect, 1);
    EXPECT_STREQ(info(m, 3, 85).text, "LS+RS");
    m.store(kBackupEffect, 3, kEffectGRSelect, 3);
    EXPECT_STREQ(info(m, 3, 85).text, " LFE ");
    m.runType(3, 52);
    EXPECT_EQ(info(m, 3, 91).widgetKind, 10);
    m.runType(3, 55);
    EXPECT_EQ(info(m, 3, 90).widgetKind, 9);
}

// SetParam3 writes a switch. Any value other than 0 or 1 keeps the current state. SetParam2 adds a
// signed step to the current value. Both return kOutOfRange for an item the type lacks.
TEST(EffectDisplay, SwitchAndRelativeWrites)
{
    EffectMemory m;
    m.runType(0, 0);
    m.store(kEffect, 0, kEffectBypass, 1);
    m.display->SetParam3(0, 65, 5, 0x1FFF); // not a switch value: the current one again
    EXPECT_EQ(m.raw(kEffect, 0, kEffectBypass), 1);
    m.display->SetParam3(0, 65, 1, 0x1FFF);
    EXPECT_EQ(m.raw(kEffect, 0, kEffectBypass), 1);
    m.display->SetParam3(0, 65, 0, 0x1FFF);
    EXPECT_EQ(m.raw(kEffect, 0, kEffectBypass), 0);
    EXPECT_EQ(m.display->SetParam3(0, 68, 1, 0x1FFF), FxResult::kOutOfRange);

    m.display->SetParam2(0, 0, 2, 0x1FFF); // REV TIME 23 + 2
    // Position 0 shows offset 1, so the stepped REV TIME (23 + 2 = 25) lands at param(0, 1).
    EXPECT_EQ(m.param(0, 1), 25);
    m.display->SetParam2(0, 64, -30, 0x1FFF);
    // The mix balance of 100 moved by -30 gives 70.
    EXPECT_EQ(m.raw(kEffect, 0, kEffectMix), 70);
    EXPECT_EQ(m.display->SetParam2(0, 80, 1, 0x1FFF), FxResult::kOutOfRange);
}

// After all dirty flags are cleared, a write with mask 0x02 sets only that bit on the offset
// behind the position. Position 1 of type 12 shows offset 1, hence kEffectParam1 + 1.
TEST(EffectDisplay, WritesMarkTheirFlags)
{
    EffectMemory m;
    m.runType(5, 12);
    CElement* effect = m.e(kEffect);
    effect->ResetAllParamDirty(0x1FFF);
    EXPECT_EQ(m.display->SetParam(5, 1, 80, 0x02), FxResult::kSuccess); // AM DEPTH
    EXPECT_EQ(m.param(5, 1), 80);
    EXPECT_TRUE(effect->GetIndParamDirty(5, kEffectParam1 + 1, 0x02, false));
    EXPECT_FALSE(effect->GetIndParamDirty(5, kEffectParam1 + 1, 0x20, false));
    // Passing true reads and clears the flag, as the following read of 0 shows.
    EXPECT_EQ(m.display->GetParamDirty(5, 1, 0x02, true), 1);
    EXPECT_EQ(m.display->GetParamDirty(5, 1, 0x02, false), 0);
    m.display->SetParamDirty(5, 1, 0x20);
    EXPECT_EQ(m.display->GetParamDirty(5, 1, 0x20, false), 1);
    m.display->ResetParamDirty(5, 1, 0x20);
    EXPECT_EQ(m.display->GetParamDirty(5, 1, 0x20, false), 0);
    // A special item: the bypass.
    m.display->SetParamDirty(5, 65, 0x20);
    EXPECT_TRUE(effect->GetIndParamDirty(5, kEffectBypass, 0x20, false));
    EXPECT_EQ(m.display->GetParamDirty(5, 65, 0x20, true), 1);
    EXPECT_EQ(m.display->GetParamDirty(5, 65, 0x20, false), 0);
    // The equaliser's curve stands for its 24 band parameters.
    m.runType(5, 56);
    effect->ResetAllParamDirty(0x1FFF);
    EXPECT_EQ(m.display->GetSwtEQParamDirty(5, 89, 0x02, false), 0);
    // Marking the last band parameter, kEffectParam1 + 23, is enough for curve item 89 to report
    // dirty.
    effect->SetIndParamDirty(5, kEffectParam1 + 23, 0x02);
    EXPECT_EQ(m.display->GetSwtEQParamDirty(5, 89, 0x02, false), 1);
    // Item 88 is not the curve, so GetSwtEQParamDirty refuses it.
    EXPECT_EQ(m.display->GetSwtEQParamDirty(5, 88, 0x02, false), FxResult::kInvalidType);
}

// Some limit texts depend on the unit's state. HOLD (position 12) and DECAY (position 13) follow
// the sampling-rate index. The equaliser's band frequencies follow it too. The Lum-Q reverb time
// follows the room size at offset 5.
TEST(EffectDisplay, LimitTextsFollowTheSamplingRateAndTheRoomSize)
{
    EffectMemory m;
    m.runType(0, 0);
    m.samplingRate(3);
    FX_PRMINFO i = info(m, 0, 12); // HOLD
    EXPECT_STREQ(i.maxText, "981m");
    EXPECT_STREQ(i.minText, "0.01m");
    EXPECT_STREQ(info(m, 0, 13).maxText, "21.1");
    m.samplingRate(0);
    EXPECT_STREQ(info(m, 0, 12).maxText, "2.13");

    // The equaliser's band frequencies stop at 20 kHz below 88.2 kHz.
    m.runType(0, 56);
    // Position 8 of type 56 shows offset 1, a band frequency. Its top is 20.0k at rate index 0 and
    // 40.0k at index 2.
    EXPECT_STREQ(info(m, 0, 8).maxText, "20.0k");
    EXPECT_STREQ(info(m, 0, 8).minText, "16.0");
    m.samplingRate(2);
    EXPECT_STREQ(info(m, 0, 8).maxText, "40.0k");
    // Position 13 shows offset 21, the high band frequency, whose minimum becomes 1.0k at rate
    // index 2.
    EXPECT_STREQ(info(m, 0, 13).minText, "1.0k");

    m.runType(0, 58);
    m.store(kEffect, 0, kEffectParam1 + 5, 1);
    // Room size 1 selects the second entry of type 58's row in the Lum-Q limit-text tables.
    EXPECT_STREQ(info(m, 0, 0).maxText, "10.68");
    EXPECT_STREQ(info(m, 0, 0).minText, "0.11");
    EXPECT_STREQ(info(m, 0, 0).text, "  1.03s "); // 2.9 s shortened by 29 room-size steps
}

TEST(EffectDisplay, DefaultsComeFromTheTypesPreset)
{
    EffectMemory m;
    long value = -1;
    // The second argument is a memory parameter number: 11 is offset 0 and 12 is offset 1. The
    // type 58 value of 26 is values[0] of its preset, and the type 56 value of 32 is values[1] of
    // its preset.
    EXPECT_EQ(m.display->GetMainParamDefault(58, 11, &value), 0);
    EXPECT_EQ(value, 26);
    EXPECT_EQ(m.display->GetMainParamDefault(56, 12, &value), 0);
    EXPECT_EQ(value, 32);
    // Type 43 has no preset entry, so the call reports kNotAvailable and sets the output to 0.
    EXPECT_EQ(m.display->GetMainParamDefault(43, 11, &value), MemResult::kNotAvailable);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(m.display->GetMainParamDefault(71, 11, &value), MemResult::kOutOfRange);
    // The memory's own default procedure agrees with the display.
    m.runType(4, 59);
    EXPECT_EQ(m.e(kEffect)->GetIndParamDefault(4, kEffectParam1 + 5), 19);
    EXPECT_EQ(info(m, 4, 2).defaultValue, 19); // position 2 is the room size
}

// This test uses two note values. Note 9 at 60 BPM gives a delay of 10000, which is 1000.0 ms in
// the tenths of a millisecond that " 500.0ms" for 5000 also shows.
TEST(EffectDisplay, TempoFollowsTheNotes)
{
    EffectMemory m;
    m.runType(1, 7); // mono delay: delay at offsets 0 and 1, SYNC at 6, NOTE at 7
    m.store(kEffect, 1, kEffectParam1 + 6, 1);
    m.store(kEffect, 1, kEffectParam1 + 7, 9);
    // A new tempo recomputes the delay from its note: a quarter at 60 BPM is 1000.0 ms.
    EXPECT_EQ(m.display->SetParam(1, 66, 60, 0x1FFF), FxResult::kSuccess);
    EXPECT_EQ(m.raw(kEffect, 1, kEffectBPM), 60);
    EXPECT_EQ(info(m, 1, 0).value, 10000);
    // With the synchronisation off only the tempo changes.
    m.store(kEffect, 1, kEffectParam1 + 6, 0);
    m.display->SetParam(1, 66, 120, 0x1FFF);
    EXPECT_EQ(m.raw(kEffect, 1, kEffectBPM), 120);
    EXPECT_EQ(info(m, 1, 0).value, 10000);
    FX_PRM copy{};
    m.display->SetPrmBuf(1, &copy);
    // UpdateTempoData works on a buffer filled by SetPrmBuf. The tempo 400 is limited to 300, the
    // top of the BPM item.
    EXPECT_EQ(m.display->UpdateTempoData(1, 400, &copy), FxResult::kSuccess);
    EXPECT_EQ(copy.bpm, 300);
    copy.type = 0;
    // With the buffer's type set to 0, whose tap item is unavailable, the tempo update is refused.
    EXPECT_EQ(m.display->UpdateTempoData(1, 120, &copy), FxResult::kInvalidType);
}
