// Console configuration through the memory's write path: the cascade, the
// external converter units, the model name, plug-in slots, paste filters
// and the sound-check conversion.
#include "relatedfixture.h"

#include "mixcore/memory/procs/related_config.h"
#include "mixcore/memory/procs/related_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace reltest;
using namespace relid;

namespace {

// Packs four characters big-endian, with text[0] in the top byte. Each one is cast through uint8_t
// so that a character above 0x7F cannot sign-extend into the higher bytes. The array size of 5
// admits only four-letter literals.
std::int32_t word(const char (&text)[5])
{
    return static_cast<std::int32_t>((std::uint32_t(std::uint8_t(text[0])) << 24)
                                     | (std::uint32_t(std::uint8_t(text[1])) << 16)
                                     | (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint8_t(text[3]));
}

// A library that notes the edit-flag copies it is asked for.
class EditFlagWatch : public CLibraryBase {
public:
    void SetLibEditFlagAll(std::uint32_t flags) override { calls.push_back(flags); }
    std::vector<std::uint32_t> calls;
};

// The fifth write argument, 0x1FDF, must reach every one of the twelve libraries exactly once. The
// same type change must also switch off the cascade, the NXB ports, input cue 5 and the active
// cue.
TEST(ConfigRules, ACascadeTypeChangeSwitchesTheCascadeOffAndRaisesTheLibrariesEditFlags)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kSetupDIOCascade, 0, kDIOCascadeOn, 1);
    m.put(kNXBSetup, 0, kNXBInPort, 2);
    m.put(kNXBSetup, 0, kNXBOutPort, 3);
    m.put(kSetupCueInput, 5, kCueOn, 1);
    m.put(kSetupCue, 0, kCueActive, 2);

    CLibraryBase** libraries = m.mixer().GetLibraries();
    // Guards the indexing of the first twelve library slots below.
    ASSERT_GE(m.mixer().GetLibraryCount(), 12u);
    std::vector<EditFlagWatch> watches(12);
    std::vector<CLibraryBase*> real(libraries, libraries + 12);
    for (std::size_t i = 0; i < 12; ++i)
        libraries[i] = &watches[i];
    // The real pointers go back before any ASSERT can return early. Otherwise m, which is declared
    // first and destroyed last, would keep pointers into watches after that vector is gone.
    const std::int32_t code = m.write(kSetupDIOCascade, 0, kDIOCascadeType, 2, 0x1FDF);
    for (std::size_t i = 0; i < 12; ++i)
        libraries[i] = real[i];

    ASSERT_EQ(code, 0);
    EXPECT_EQ(m.get(kSetupDIOCascade, 0, kDIOCascadeType), 2);
    EXPECT_EQ(m.get(kSetupDIOCascade, 0, kDIOCascadeOn), 0);
    EXPECT_EQ(m.get(kNXBSetup, 0, kNXBInPort), 0);
    EXPECT_EQ(m.get(kNXBSetup, 0, kNXBOutPort), 0);
    EXPECT_EQ(m.get(kSetupCueInput, 5, kCueOn), 0);
    EXPECT_EQ(m.get(kSetupCue, 0, kCueActive), 0);
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(watches[i].calls, (std::vector<std::uint32_t>{0x1FDF})) << "library " << i;
}

TEST(ConfigRules, EveryConfigurationChangeButTheSwitchAndTheSynchronisationEndsTheCascade)
{
    struct Case {
        std::uint32_t parameter;
        std::int32_t value;
        bool switchesOff;
    };
    // Parameters 0, 1 and 8 switch an active cascade off; parameter 10 leaves it on.
    for (const Case c : {Case{0, 3, true}, Case{1, 1, true}, Case{8, 1, true}, Case{10, 1, false}}) {
        Memory m;
        ASSERT_TRUE(m.ok());
        m.put(kSetupDIOCascade, 0, kDIOCascadeOn, 1);
        ASSERT_EQ(m.write(kSetupDIOCascade, 0, c.parameter, c.value), 0) << c.parameter;
        EXPECT_EQ(m.get(kSetupDIOCascade, 0, kDIOCascadeOn), c.switchesOff ? 0 : 1) << c.parameter;
    }
}

TEST(ConfigRules, TheMemorySynchronisationKeysAndStatus)
{
    std::vector<std::string> log;
    // The lambdas capture nothing, so they reach the local log through this static pointer.
    static std::vector<std::string>* calls = nullptr;
    calls = &log;
    RelatedServices services{};
    services.clearSceneUndo = [](CElement**) { calls->push_back("undo"); };
    services.patchAssignOutCount = [](CElement**) { calls->push_back("out"); };
    services.patchAssignInCount = [](CElement**) { calls->push_back("in"); };
    ServicesScope scope(services);

    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kBackupKeySelect, 0, kKeySelectPreview, 1);
    // Memory sync start acts as a key: the write reports kSameParam, the parameter falls back to
    // 0, and a running preview ends.
    EXPECT_EQ(m.write(kSetupDIOCascade, 0, kDIOMemSyncStart, 1), MemResult::kSameParam);
    EXPECT_EQ(m.get(kSetupDIOCascade, 0, kDIOMemSyncStart), 0) << "a key";
    EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectPreview), 0) << "the preview ends";

    // Staged at 3, so the write of 0 is a real change.
    m.put(kSetupDIOCascade, 0, kDIOMemSyncStatus, 3);
    log.clear();
    ASSERT_EQ(m.write(kSetupDIOCascade, 0, kDIOMemSyncStatus, 0), 0);
    // The order matters: the scene undo is cleared first, then the output patch use is recounted,
    // then the input patch use.
    EXPECT_EQ(log, (std::vector<std::string>{"undo", "out", "in"}));
}

TEST(ConfigRules, CascadeChannels)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    for (std::uint32_t c : {8u, 20u, 26u, 9u})
        m.put(kSetupDIOCascadeIO, c, kDIOCascadeInSource, 1);
    // Put back to 0 so the write of 1 below is a change and its rule runs. Channels 20 and 26 must
    // be cleared by it; channel 9 must keep its source.
    m.put(kSetupDIOCascadeIO, 8, kDIOCascadeInSource, 0);
    ASSERT_EQ(m.write(kSetupDIOCascadeIO, 8, kDIOCascadeInSource, 1), 0);
    EXPECT_EQ(m.get(kSetupDIOCascadeIO, 20, kDIOCascadeInSource), 0);
    EXPECT_EQ(m.get(kSetupDIOCascadeIO, 26, kDIOCascadeInSource), 0);
    EXPECT_EQ(m.get(kSetupDIOCascadeIO, 9, kDIOCascadeInSource), 1);

    // Writing channel 25's output switch also turns on channel 24. The input switch written on
    // channel 5 must not reach channel 4.
    ASSERT_EQ(m.write(kSetupDIOCascadeIO, 25, kDIOCascadeOutOn, 1), 0);
    EXPECT_EQ(m.get(kSetupDIOCascadeIO, 24, kDIOCascadeOutOn), 1);
    ASSERT_EQ(m.write(kSetupDIOCascadeIO, 5, kDIOCascadeInOn, 1), 0);
    EXPECT_EQ(m.get(kSetupDIOCascadeIO, 4, kDIOCascadeInOn), 0);

    ASSERT_EQ(m.write(kSetupDIOCascadeParamLinkSt, 3, 0, 1), 0);
    EXPECT_EQ(m.get(kSetupDIOCascadeParamLinkSt, 2, 0), 1);
}

TEST(ConfigRules, ConverterUnitsAndTheModelName)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    ASSERT_EQ(m.write(kSetupKA316, 2, 1, 1), 0);
    EXPECT_EQ(m.get(kKA316Setup, 2, 1), 1);

    constexpr std::uint32_t kGain1 = 5;
    m.put(kKA316, 1, kGain1, 7);
    m.put(kKA316, 1, kGain1 + 1, 9);
    m.put(kKA316, 1, kGain1 + 2, 15);
    // A type change on unit 1 rewrites its gains: in these cases 7 becomes 6, 9 becomes 12 and 15
    // becomes 18, each a multiple of 6.
    ASSERT_EQ(m.write(kSetupKA316Type, 1, 0, 2), 0);
    EXPECT_EQ(m.get(kKA316, 1, kKA316Type), 2);
    EXPECT_EQ(m.get(kKA316, 1, kGain1), 6);
    EXPECT_EQ(m.get(kKA316, 1, kGain1 + 1), 12);
    EXPECT_EQ(m.get(kKA316, 1, kGain1 + 2), 18);

    struct Case {
        const char first[5];
        const char second[5];
        std::int32_t external;
    };
    // Only the first two name pairs set the host ID to 1. A differing or blank second word gives
    // 0, even with the same first word.
    const Case cases[] = {{"RX8C", "-KQ ", 1}, {"DPU7", "E   ", 1}, {"RX8C", "-KQX", 0}, {"RX8C", "    ", 0}};
    for (const Case& c : cases) {
        m.put(kBackupModelName, 0, kModelName1, word(c.first));
        // The second name word is written last, so the check runs with both words in place.
        ASSERT_EQ(m.write(kBackupModelName, 0, kModelName2, word(c.second)), 0) << c.first << c.second;
        EXPECT_EQ(m.get(kKA316Host, 0, kKA316HostID), c.external) << c.first << c.second;
    }
}

TEST(ConfigRules, APlugInTargetOfOneNeedsItsCard)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Target 1 without a card in slot 1 is refused with kSameParam and the value stays 0. Target 2
    // is accepted.
    EXPECT_EQ(m.write(kPlugin, 1, kPluginTarget, 1), MemResult::kSameParam);
    EXPECT_EQ(m.get(kPlugin, 1, kPluginTarget), 0);
    ASSERT_EQ(m.write(kPlugin, 1, kPluginTarget, 2), 0);
    EXPECT_EQ(m.get(kPlugin, 1, kPluginTarget), 2);
    // Once slot 1 reports a card, the same write of target 2 lands as 1.
    m.put(kBackupDIOSlot, 1, kSlotCardID, 9);
    m.put(kPlugin, 1, kPluginTarget, 0);
    ASSERT_EQ(m.write(kPlugin, 1, kPluginTarget, 2), 0);
    EXPECT_EQ(m.get(kPlugin, 1, kPluginTarget), 1);
}

TEST(ConfigRules, PasteFilterSwitches)
{
    for (std::uint32_t e : {kSetupPasteFilterIn, kSetupGlobalPasteFilterOut}) {
        Memory m;
        ASSERT_TRUE(m.ok());
        // Switches 1 to 14 all start on. Switch 0 on clears 1 to 13 but not 14; any of 1 to 13
        // turned on clears switch 0 again.
        for (std::uint32_t s = 1; s <= 14; ++s)
            m.put(e, s, 0, 1);
        ASSERT_EQ(m.write(e, 0, 0, 1), 0) << e;
        for (std::uint32_t s = 1; s <= 13; ++s)
            EXPECT_EQ(m.get(e, s, 0), 0) << e << " switch " << s;
        EXPECT_EQ(m.get(e, 14, 0), 1) << e;
        ASSERT_EQ(m.write(e, 5, 0, 1), 0) << e;
        EXPECT_EQ(m.get(e, 0, 0), 0) << e;
    }
    Memory m;
    ASSERT_TRUE(m.ok());
    // Mixes 3 and 4 are paired, so filter switch 26 takes switch 27 along. Switch 28 leaves 29,
    // which belongs to no pair here.
    m.pair(kMixPair, 2); // mixes 3 and 4
    ASSERT_EQ(m.write(kSetupPasteFilterIn, 26, 0, 1), 0);
    EXPECT_EQ(m.get(kSetupPasteFilterIn, 27, 0), 1);
    ASSERT_EQ(m.write(kSetupPasteFilterIn, 28, 0, 1), 0);
    EXPECT_EQ(m.get(kSetupPasteFilterIn, 29, 0), 0);
    m.pair(kMatrixPair, 0);
    // With matrix pair 0 set, output filter switch 25 reaches switch 24.
    ASSERT_EQ(m.write(kSetupPasteFilterOut, 25, 0, 1), 0);
    EXPECT_EQ(m.get(kSetupPasteFilterOut, 24, 0), 1);
}

TEST(ConfigRules, EachSoundCheckSourceStandsInOneChannel)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Source 17 already sits in channel 3. Writing it to channel 40 moves it there and clears
    // channel 3.
    m.put(kSetupVSCTable, 3, kVSCTable, 17);
    ASSERT_EQ(m.write(kSetupVSCTable, 40, kVSCTable, 17), 0);
    EXPECT_EQ(m.get(kSetupVSCTable, 40, kVSCTable), 17);
    EXPECT_EQ(m.get(kSetupVSCTable, 3, kVSCTable), 0);
}

TEST(ConfigRules, SwitchingTheSoundCheckOnRecountsThePatchUse)
{
    // Static so the captureless lambda can reach it.
    static int counts = 0;
    RelatedServices services{};
    services.patchAssignOutCount = [](CElement**) { ++counts; };
    ServicesScope scope(services);
    Memory m;
    ASSERT_TRUE(m.ok());
    // Reset after m is built, so only the recount caused by the write is counted.
    counts = 0;
    ASSERT_EQ(m.write(kSetupVSCOn, 0, kVSCOn, 1), 0);
    EXPECT_EQ(m.get(kSetupVSCOn, 0, kVSCOn), 1);
    EXPECT_EQ(counts, 1);
}

TEST(ConfigRules, APlugInKnobValueIsKeptBetweenItsLimits)
{
    struct Case {
        PlugInKnobRec knob;
        bool changed;
        std::int32_t value;
    };
    // The limits may come in either order. 150 in 0..100 becomes 100, -3 with limits 100 and 0
    // becomes 0, and -10 with limits -20 and -40 becomes -20. The return value is true only when
    // the value moved.
    const Case cases[] = {
        {{1, 0, 100, 50}, false, 50}, {{1, 0, 100, 150}, true, 100}, {{1, 100, 0, -3}, true, 0},
        {{1, -20, -40, -10}, true, -20}, {{1, 7, 7, 7}, false, 7},
    };
    // Taken by value so the call may change the copy's knob.
    for (Case c : cases) {
        EXPECT_EQ(LimitPlugInKnobData(&c.knob), c.changed) << c.value;
        EXPECT_EQ(c.knob.value, c.value);
    }
    EXPECT_FALSE(LimitPlugInKnobData(nullptr));
}

} // namespace
