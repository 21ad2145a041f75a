// Effect types and units on the built-in memory: names, inputs and outputs,
// which types a unit may run or recall, the utility flags, the tempo base
// copy and the repairs after a recall.
#include "effectmemory.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/memory/callbackparams.h"

#include <gtest/gtest.h>

#include <string>

using namespace fxtest;

TEST(EffectTypes, NameToType)
{
    int index = 99;
    int algorithm = -1;
    EXPECT_EQ(fx_typeName2Index("CHORUS          ", &index, &algorithm), 1);
    EXPECT_EQ(index, 12);
    EXPECT_EQ(algorithm, 8);
    // The name is compared as 16 bytes: unpadded it is not found.
    EXPECT_EQ(fx_typeName2Index("CHORUS\0         ", &index, &algorithm), 2);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(fx_typeName2Index("TONESHAPER7     ", &index, &algorithm), 1);
    EXPECT_EQ(index, 56);
    EXPECT_EQ(algorithm, 52);
    EXPECT_EQ(fx_typeName2Index("CHORUS          ", nullptr, &algorithm), 2); // the index is required
    // Without a name: the algorithm of the type given.
    index = 58;
    EXPECT_EQ(fx_typeName2Index(nullptr, &index, &algorithm), 1);
    EXPECT_EQ(algorithm, 54);
    index = 71;
    EXPECT_EQ(fx_typeName2Index(nullptr, &index, &algorithm), 2);
    EXPECT_EQ(fx_typeName2Index(nullptr, &index, nullptr), 2);
}

TEST(EffectTypes, NamesAndInputsAndOutputs)
{
    char name[17];
    EXPECT_EQ(fx_getTypeName(62, name), 1);
    EXPECT_STREQ(name, "DE-ESSER        ");
    EXPECT_EQ(fx_getTypeName(71, name), 2);
    EXPECT_EQ(fx_getTypeName(-1, name), 2);

    struct Case {
        int type;
        const char* text;
    };
    for (const Case& c : {Case{0, "1IN/2OUT"}, Case{44, "8IN/8OUT"}, Case{43, "1IN/6OUT"}, Case{19, "2IN/2OUT"}}) {
        char io[9] = {};
        EXPECT_EQ(fx_getIOType(c.type, io), 1);
        EXPECT_STREQ(io, c.text) << c.type;
    }
    char io[9];
    EXPECT_EQ(fx_getIOType(71, io), 2);
}

TEST(EffectTypes, UnitTypeNameFollowsTheUtilityFlag)
{
    EffectMemory m;
    m.store(kEffect, 2, kEffectType, 20);
    char name[13];
    EXPECT_EQ(fx_getTypeName2(m.elements(), 2, name), 1);
    EXPECT_STREQ(name, "ROTARY      ");
    m.store(kEffect, 2, kEffectUtility, 0);
    EXPECT_EQ(fx_getTypeName2(m.elements(), 2, name), 1);
    EXPECT_STREQ(name, "Not Work !! ");
    m.store(kEffect, 2, kEffectType, 71);
    EXPECT_EQ(fx_getTypeName2(m.elements(), 2, name), 2);
    EXPECT_EQ(fx_getTypeName2(m.elements(), 8, name), 2);
}

TEST(EffectTypes, ChannelRouting)
{
    EffectMemory m;
    FX_CHN chn{};
    m.store(kEffect, 1, kEffectType, 44); // input code 24: eight inputs routed 1:1
    ASSERT_EQ(fx_getFxChInfo(m.elements(), 1, &chn), 1);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(chn.inNumber[k], k);
        EXPECT_EQ(chn.inRouting[k], k);
    }
    m.store(kEffect, 1, kEffectType, 45); // input code 6
    EXPECT_EQ(fx_getFxChInfo(m.elements(), 1, &chn), 2);
    m.store(kEffect, 1, kEffectType, 0); // input code 17, output code 2
    ASSERT_EQ(fx_getFxChInfo(m.elements(), 1, &chn), 1);
    EXPECT_EQ(chn.inRouting[0], 0);
    for (int k = 1; k < 8; ++k)
        EXPECT_EQ(chn.inRouting[k], 255);
    EXPECT_EQ(chn.outRouting[0], 8);
    EXPECT_EQ(chn.outRouting[1], 9);
    for (int k = 2; k < 8; ++k)
        EXPECT_EQ(chn.outRouting[k], 255);
    // A unit that does not work routes nothing.
    m.store(kEffect, 1, kEffectUtility, 0);
    ASSERT_EQ(fx_getFxChInfo(m.elements(), 1, &chn), 1);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(chn.inRouting[k], 255);
        EXPECT_EQ(chn.outNumber[k], k);
    }
    EXPECT_EQ(fx_getFxChInfo(m.elements(), 8, &chn), 2);
}

TEST(EffectTypes, UsableAndRecallableTypes)
{
    EffectMemory m;
    CElement** e = m.elements();
    EXPECT_EQ(fx_chkRclValidity(0, 45, 0, 0, e), -12);
    EXPECT_EQ(fx_chkRclValidity(0, 63, 0, 0, e), -12);
    EXPECT_EQ(fx_chkRclValidity(8, 0, 0, 0, e), -12);
    EXPECT_EQ(fx_chkRclValidity(0, 49, 0, 0, e), 0);
    m.store(kEffectAddOnEnable, 52, kAddOnEnable, 0);
    EXPECT_EQ(fx_chkRclValidity(3, 52, 0, 0, e), -13);
    EXPECT_EQ(fx_chkUsableFxType(3, 52, e), 3);
    EXPECT_EQ(fx_chkHugeFxType(3, 52, e), 1);
    m.store(kEffectAddOnEnable, 52, kAddOnEnable, 1);
    EXPECT_EQ(fx_chkRclValidity(3, 52, 0, 0, e), 0);
    EXPECT_EQ(fx_chkUsableFxType(3, 52, e), 0);
    EXPECT_EQ(fx_chkHugeFxType(3, 52, e), 0);
    EXPECT_EQ(fx_chkUsableFxType(3, 50, e), 1);
    EXPECT_EQ(fx_chkUsableFxType(3, 62, e), 0);
}

TEST(EffectTypes, StartUpSetsTheUtilityFlagsAndTempoBases)
{
    EffectMemory m;
    for (unsigned unit = 0; unit < kUnits; ++unit)
        EXPECT_EQ(m.raw(kEffect, unit, kEffectUtility), 1) << unit;
    // A mono delay's delay, note and tempo are copied into its tempo base values.
    m.runType(4, 7);
    m.store(kEffect, 4, kEffectParam1 + 1, 1234);
    m.store(kEffect, 4, kEffectBPM, 140);
    fx_InitTempoPrmBase(m.elements(), 4);
    EXPECT_EQ(m.raw(kBackupEffect, 4, kEffectTempoBasePrm1 + 1), 1234);
    EXPECT_EQ(m.raw(kBackupEffect, 4, kEffectTempoBasePrm1 + 7), m.param(4, 7));
    EXPECT_EQ(m.raw(kBackupEffect, 4, kEffectTempoBaseBPM), 140);
    // Copies are not for the console but are dirty for the editors.
    EXPECT_TRUE(m.e(kBackupEffect)->GetIndParamDirty(4, kEffectTempoBasePrm1 + 1, 0x02, false));
    EXPECT_FALSE(m.e(kBackupEffect)->GetIndParamDirty(4, kEffectTempoBasePrm1 + 1, 0x20, false));
    EXPECT_FALSE(m.e(0)->GetRecalling());
    // A type without tempo copies nothing.
    m.store(kEffect, 5, kEffectType, 0);
    m.store(kEffect, 5, kEffectParam1, 777);
    fx_InitTempoPrmBase(m.elements(), 5);
    EXPECT_NE(m.raw(kBackupEffect, 5, kEffectTempoBasePrm1), 777);
}

namespace {

CallbackParams recallDone(CMixerMemory* memory, std::uint32_t library, std::uint32_t channel, std::uint32_t kind = 1)
{
    CallbackParams p{};
    p.kind = kind;
    p.memory = memory;
    p.data[0] = library;
    p.data[1] = 3;
    p.data[3] = channel;
    return p;
}

} // namespace

// The repairs run from the memory's callback list when a library really
// recalls: a scene recall repairs every unit (the equaliser add-on's band
// on unit 3, stored at 140, comes back capped at 136 at the 96 kHz class),
// an effect-library recall only the unit it recalls into (the tape
// emulation's level sum of unit 6, offsets 1 + 5, lands in offset 12).
TEST(EffectTypes, ARealSceneOrEffectRecallRunsTheRepairs)
{
    EffectMemory m;
    CLibraryBase* scenes = m.m.memory->GetLibrary(0);
    CLibraryBase* effects = m.m.memory->GetLibrary(10);
    ASSERT_NE(scenes, nullptr);
    ASSERT_NE(effects, nullptr);
    for (int type : {56, 57})
        m.store(kEffectAddOnEnable, std::uint32_t(type), kAddOnEnable, 1);
    m.samplingRate(2);
    m.runType(3, 56);
    m.store(kEffect, 3, kEffectParam1 + 9, 140);
    ASSERT_EQ(scenes->Store(0, 0, 7, DirtyFlag::kAll, false, false), 0);
    m.store(kEffect, 3, kEffectParam1 + 9, 100);
    ASSERT_EQ(scenes->Recall(0, 0, 7, DirtyFlag::kAll, false, false), 0);
    EXPECT_EQ(m.param(3, 9), 136);

    const auto entry = static_cast<std::uint16_t>(effects->GetReadOnlyMax() + 1);
    for (unsigned unit : {5u, 6u}) {
        m.runType(unit, 57);
        m.store(kEffect, unit, kEffectParam1 + 1, 400);
        m.store(kEffect, unit, kEffectParam1 + 5, 500);
        m.store(kEffect, unit, kEffectParam1 + 12, 7);
    }
    ASSERT_EQ(effects->Store(0, 6, entry, DirtyFlag::kAll, false, false), 0);
    m.store(kEffect, 6, kEffectParam1 + 12, 7);
    ASSERT_EQ(effects->Recall(0, 6, entry, DirtyFlag::kAll, false, false), 0);
    EXPECT_EQ(m.param(6, 12), 900);
    EXPECT_EQ(m.param(6, 11), 400);
    EXPECT_EQ(m.param(5, 12), 7) << "unit 5 was not recalled";
    EXPECT_FALSE(m.e(0)->GetRecalling());
}

// After a scene recall the equaliser add-on's band frequencies are capped by
// the sampling rate, and the tape emulation's level sum is rebuilt.
TEST(EffectTypes, RecallRepairs)
{
    struct Case {
        int fs;
        std::int32_t expected;
    };
    for (const Case c : {Case{2, 136}, Case{0, 124}, Case{5, 140}}) {
        EffectMemory m;
        m.samplingRate(c.fs);
        m.runType(3, 56);
        m.store(kEffect, 3, kEffectParam1 + 9, 140);
        m.store(kEffect, 3, kEffectParam1 + 8, 50); // not a frequency
        fx_ScnRecallCallBack(recallDone(m.m.memory.get(), 0, 0));
        EXPECT_EQ(m.param(3, 9), c.expected) << "sampling-rate index " << c.fs;
        EXPECT_EQ(m.param(3, 8), 50);
    }
    EffectMemory m;
    m.runType(6, 57);
    m.store(kEffect, 6, kEffectParam1 + 1, 400);
    m.store(kEffect, 6, kEffectParam1 + 5, 500);
    // An effect-library recall repairs only the unit it names; other kinds repair nothing.
    fx_ScnRecallCallBack(recallDone(m.m.memory.get(), 10, 5));
    EXPECT_NE(m.param(6, 12), 900);
    fx_ScnRecallCallBack(recallDone(m.m.memory.get(), 10, 6, 2));
    EXPECT_NE(m.param(6, 12), 900);
    fx_ScnRecallCallBack(recallDone(m.m.memory.get(), 10, 6, 39));
    EXPECT_EQ(m.param(6, 12), 900);
    EXPECT_EQ(m.param(6, 11), 400);
    EXPECT_FALSE(m.e(0)->GetRecalling());
}
