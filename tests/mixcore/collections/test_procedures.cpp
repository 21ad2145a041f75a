// The default procedures and the deliver filters on the built-in memory.
#include "collectiontest.h"

#include "mixcore/memory/collections/factoryimages.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/procs/deliverfilters.h"
#include "mixcore/memory/procs/proctables.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace colltest;

namespace {

constexpr std::uint32_t kSceneMIDIMessage = 20;
constexpr std::uint32_t kInputAttenuator = 40;
constexpr std::uint32_t kInputGate = 42;
constexpr std::uint32_t kInputComp = 45;
constexpr std::uint32_t kMixComp = 65;
constexpr std::uint32_t kEffect = 118;
constexpr std::uint32_t kKA316 = 145;
constexpr std::uint32_t kSetupRecallSafeHA = 250;
constexpr std::uint32_t kSetupRecallSafeIn = 251;
constexpr std::uint32_t kSetupRecallSafeMix = 252;
constexpr std::uint32_t kSceneRecallSafeMaster = 5;
constexpr std::uint32_t kSceneRecallSafeMix = 7;

void store(Memory& m, std::uint32_t element, std::uint32_t channel, std::uint32_t param, std::int32_t value)
{
    m.element(element)->SetIndParamCore(channel, param, value, kPreviewStateCurrent);
}

TEST(DefaultProcs, DefaultsByTypeAndChannel)
{
    Memory m;
    store(m, kInputComp, 2, 3, 5); // a compressor type above 3 counts as type 0
    store(m, kMixComp, 1, 3, 2);
    store(m, kInputGate, 4, 7, 1);
    struct Case {
        std::uint32_t element, channel, param;
        std::int32_t expected;
    };
    const Case cases[] = {
        {kInputComp, 2, 4, 30},    {kInputComp, 2, 9, -80},  {kMixComp, 1, 4, 1},     {kMixComp, 1, 7, 180},
        {kMixComp, 1, 9, -100},    {kInputGate, 0, 9, -56},  {kInputGate, 4, 8, 93},  {kInputGate, 4, 12, -190},
        {kInputAttenuator, 48, 0, 0}, {kInputAttenuator, 49, 0, 1}, {kSceneMIDIMessage, 0, 0, 259},
        {kSceneMIDIMessage, 1, 0, 258},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.element(c.element)->GetIndParamDefault(c.channel, c.param), c.expected)
            << c.element << "/" << c.param << " channel " << c.channel;
    // Parameters outside the tables give 0.
    EXPECT_EQ(gDefaultProcTable[1](m.memory->GetElements(), m.memory->GetLibraries(), kInputComp, 10, 0), 0);
    EXPECT_EQ(gDefaultProcTable[3](m.memory->GetElements(), m.memory->GetLibraries(), kInputGate, 13, 0), 0);
}

// An effect parameter's default is its value in the first preset of the unit's type.
TEST(DefaultProcs, EffectParameterFromThePresetOfTheType)
{
    // Effect presets whose entry 44 (type 49) holds 1234 in its first parameter.
    const auto* factory = static_cast<const std::uint8_t*>(gDefaultTable[19]);
    std::vector<std::uint8_t> presets(factory, factory + gDefaultDataSize[19]);
    std::array<const void*, 27> defaults{};
    for (unsigned i = 0; i < 27; ++i)
        defaults[i] = gDefaultTable[i];
    defaults[19] = presets.data();
    TableGlobal tables = builtinTableGlobal();
    tables.defaultTable = defaults.data();
    Memory m(tables, false);
    CCollectionBase* effects = m.memory->GetLibraries()[10];
    std::uint8_t* entry44 = presets.data() + 44 * 92;
    ASSERT_EQ(effects->InsertIndParamToBuf(kEffect, 11, 0, 1234, entry44), 0);

    store(m, kEffect, 3, 10, 49);
    EXPECT_EQ(m.element(kEffect)->GetIndParamDefault(3, 11), 1234);
    store(m, kEffect, 3, 10, 50); // a type without preset: the descriptor default
    EXPECT_EQ(m.element(kEffect)->GetIndParamDefault(3, 11), m.element(kEffect)->GetIndParamDefault(11));
}

TEST(DeliverFilters, ChannelFiltersKeepThePairElements)
{
    Memory m;
    CElement** e = m.memory->GetElements();
    const std::uint32_t pairs[] = {30, 28, 76, 90};
    for (unsigned f = 2; f <= 5; ++f) {
        EXPECT_FALSE(gDeliverFilterTable[f](e, pairs[f - 2], 0, 0, 0)) << f;
        EXPECT_TRUE(gDeliverFilterTable[f](e, 39, 0, 0, 0)) << f;
    }
    EXPECT_TRUE(gDeliverFilterTable[0](e, 30, 0, 0, 0));
}

TEST(DeliverFilters, SetupRecallSafeOfSendsOnly)
{
    Memory m;
    CElement** e = m.memory->GetElements();
    store(m, kSceneRecallSafeMaster, 0, 1, 0); // scene 0 lists what it recalls: this one what it keeps
    store(m, kSetupRecallSafeIn, 3, 0, 1);
    store(m, kSetupRecallSafeIn, 3, 1, 0x80);
    EXPECT_FALSE(SceneDeliverFilter(e, 54, 3, 3, 1)); // kMix1On of input 3
    EXPECT_FALSE(SceneDeliverFilter(e, 55, 0, 3, 1)); // pan to mixes 1 and 2
    EXPECT_TRUE(SceneDeliverFilter(e, 39, 0, 3, 1));  // its fader
    EXPECT_TRUE(SceneDeliverFilter(e, 54, 3, 4, 1));  // another input
    // Mode 0 reads the deliver mask only.
    EXPECT_TRUE(SceneDeliverFilter(e, 54, 3, 3, 0));
    m.element(54)->SetIndDeliverMask(3, 3, true);
    EXPECT_FALSE(SceneDeliverFilter(e, 54, 3, 3, 0));
}

TEST(DeliverFilters, SceneListsWhatItKeepsOrRecalls)
{
    Memory m;
    CElement** e = m.memory->GetElements();
    store(m, kSceneRecallSafeMaster, 0, 1, 0); // scene 0 lists what it recalls: this one what it keeps
    store(m, kSceneRecallSafeMaster, 0, 0, 1);
    store(m, kSceneRecallSafeMix, 2, 0, 1);
    store(m, kSceneRecallSafeMix, 2, 1, 0x01); // the whole channel
    // The scene lists what it keeps: mix 2 is kept, except its sends' own bit.
    EXPECT_FALSE(CheckRecallSafe(e, 2, kSetupRecallSafeMix, kSceneRecallSafeMix, true, 0x08));
    EXPECT_TRUE(CheckRecallSafe(e, 2, kSetupRecallSafeMix, kSceneRecallSafeMix, true, 0x40));
    EXPECT_TRUE(CheckRecallSafe(e, 3, kSetupRecallSafeMix, kSceneRecallSafeMix, true, 0x08));
    EXPECT_FALSE(CheckRecallSafePair(e, 3, kSetupRecallSafeMix, kSceneRecallSafeMix, true, 0x08));
    // The scene lists what it recalls: only mix 2.
    store(m, kSceneRecallSafeMaster, 0, 1, 1);
    EXPECT_TRUE(CheckRecallSafe(e, 2, kSetupRecallSafeMix, kSceneRecallSafeMix, true, 0x08));
    EXPECT_FALSE(CheckRecallSafe(e, 3, kSetupRecallSafeMix, kSceneRecallSafeMix, true, 0x08));
}

TEST(DeliverFilters, HeadAmpPortsThatAreSafe)
{
    Memory m;
    CElement** e = m.memory->GetElements();
    auto ha = [&](std::uint32_t param, std::uint32_t unit) { return gDeliverFilterTable[6](e, kKA316, param, unit, 0); };
    store(m, kSetupRecallSafeHA, 0, 0, 1); // unit 0 port 0
    EXPECT_TRUE(ha(1, 0));                 // gain gang 1-2: only one port of the pair is safe
    EXPECT_FALSE(ha(5, 0));                // gain 1
    EXPECT_TRUE(ha(6, 0));                 // gain 2
    EXPECT_FALSE(ha(13, 0));
    EXPECT_FALSE(ha(21, 0));
    EXPECT_FALSE(ha(29, 0));
    EXPECT_TRUE(ha(5, 1));                 // the same port of unit 1
    store(m, kSetupRecallSafeHA, 1, 0, 1); // unit 0 port 1
    EXPECT_FALSE(ha(1, 0));
    EXPECT_TRUE(ha(0, 0));
    EXPECT_TRUE(gDeliverFilterTable[6](e, 144, 5, 0, 0));
}

TEST(DeliverFilters, CascadeLinkedDCAsAndNames)
{
    Memory m;
    CElement** e = m.memory->GetElements();
    constexpr std::uint32_t kDCAMute = 109, kDCAAssignNum = 112, kDCAName = 113;
    constexpr std::uint32_t kCascadeLink = 196, kCascade = 197;
    store(m, kCascadeLink, 0, 12 + 2, 1); // DCA 3 is linked
    store(m, kCascade, 0, 6, 1);          // cascade on, type 0
    EXPECT_TRUE(SceneDeliverFilterForElement(e, kDCAAssignNum, 2, 0));
    EXPECT_TRUE(SceneDeliverFilterForElement(e, kDCAMute, 2, 0));
    m.memory->GetLibrary(0)->SetLibRecalling(true, 5);
    EXPECT_FALSE(SceneDeliverFilterForElement(e, kDCAAssignNum, 2, 0));
    EXPECT_TRUE(SceneDeliverFilterForElement(e, kDCAAssignNum, 3, 0));
    EXPECT_FALSE(SceneDeliverFilterForElement(e, kDCAMute, 2, 0));
    EXPECT_TRUE(SceneDeliverFilterForElement(e, kDCAMute, 2, 1)); // a whole recall
    EXPECT_FALSE(SceneDeliverFilterForElement(e, kDCAName, 2, 0));
    m.memory->GetLibrary(0)->SetLibRecalling(false, 0);
    // A safe DCA keeps its name unless mute master 2 is safe too.
    store(m, 257, 4, 0, 1);
    EXPECT_FALSE(SceneDeliverFilterForDCAName(e, 4));
    store(m, 258, 1, 0, 1);
    EXPECT_TRUE(SceneDeliverFilterForDCAName(e, 4));
}

} // namespace
