// Records stored in older layouts, read through their converters: scenes of
// layouts 0 and 1, patches, the setup, user-defined keys and fader modes.
#include "librarytest.h"

#include "mixcore/library/converterblocks.h"
#include "mixcore/library/converters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace libtest;
using colltest::be32;
using colltest::put16;
using colltest::put32;
using converter::BlockRecord;
using converter::layoutBlocksOf;

namespace {

// Element numbers and parameter indices of the record layouts, named as the tests use them.
constexpr std::uint32_t kNumModules = 0, kScenePGMDelay = 3, kSceneRecallSafeGEQ = 11, kSceneOutputLink = 26;
constexpr std::uint32_t kMixBalance = 61, kStereoBalance = 94, kGEQ = 115, kPEQ = 116, kNumActiveFx = 117;
constexpr std::uint32_t kPatchInOMNIOutSrc = 127, kPatchInGEQSrc = 130, kPatchOutOMNIOutSrc = 135;
constexpr std::uint32_t kPatchOutGEQSrc = 138;
constexpr std::uint32_t kSetupRecallSafeIn = 251, kSetupVSCTable = 272, kSetupCue = 206, kSetupOutputIsolateMix = 275;
constexpr std::uint32_t kNXBSetup = 354, kBackupBGColorLCD = 376;

// A zeroed record of an old layout with its header.
std::vector<std::uint8_t> oldRecord(std::size_t size, std::uint16_t version, const char* title)
{
    // The title fills the first 16 bytes and the layout version is a 16-bit value at offset 16;
    // every other byte stays zero.
    std::vector<std::uint8_t> record(size, 0);
    std::memcpy(record.data(), title, 16);
    put16(record.data() + 16, version);
    return record;
}

// Gives the record the checksum the import and the converters check.
void signRecord(std::vector<std::uint8_t>& record) { colltest::sign(record); }

std::int32_t stored(CLibraryBase* library, std::uint16_t number, std::uint32_t element, std::uint32_t param,
                    std::uint16_t channel)
{
    // -999 stays in place when extraction fails, so a failed read also shows up as an unlikely
    // value.
    std::int32_t value = -999;
    EXPECT_EQ(library->ExtractIndParam(number, element, param, channel, &value), 0)
        << "element " << element << " parameter " << param << " channel " << channel;
    return value;
}

TEST(Converters, ASceneOfLayout0BecomesLayout1)
{
    Memory m;
    // 14476 bytes is the size of a layout-0 scene.
    std::vector<std::uint8_t> old = oldRecord(14476, 0, "Old Scene       ");
    BlockRecord v0(layoutBlocksOf(0, 0), old.data(), old.size());
    ASSERT_NE(v0.map(), nullptr);
    ASSERT_EQ(v0.map()->size, 14476u);
    // BlockRecord::set writes by element, parameter and channel through the layout-0 map and
    // returns false outside it.
    ASSERT_TRUE(v0.set(kNumModules, 6, 0, 12));
    ASSERT_TRUE(v0.set(kSceneOutputLink, 2, 0, 0x05));
    ASSERT_TRUE(v0.set(kMixBalance, 0, 4, -30));
    ASSERT_TRUE(v0.set(kMixBalance, 0, 5, 10));
    ASSERT_TRUE(v0.set(kGEQ, 4, 11, 7)); // kGEQGain1 of unit 12
    // Channel 12 is refused because layout 0 has only GEQ units 0 to 11.
    ASSERT_FALSE(v0.set(kGEQ, 4, 12, 7)) << "layout 0 has 12 GEQ units";
    ASSERT_TRUE(v0.set(kSceneRecallSafeGEQ, 0, 11, 1));
    signRecord(old);

    CLibraryBase* scenes = m.scenes();
    // Setting the layout-0 record into entry 7 runs the scene converter on it.
    ASSERT_EQ(scenes->SetData(7, old.data(), 14476, kAll, false, false), 0);
    EXPECT_EQ(scenes->HasValidData(7, true), 1u);
    EXPECT_EQ(m.title(0, 7), "Old Scene       ");
    const std::uint8_t* slot = scenes->GetAddress(7);
    // The stored copy reads version 1 at offset 16, so it was converted exactly once.
    EXPECT_EQ(colltest::be16(slot + 16), 1u) << "layout 1, not once more layout 2";

    // Both module-count parameters read 20, so the converter writes 20 regardless of the 12 stored
    // at parameter 6.
    EXPECT_EQ(stored(scenes, 7, kNumModules, 6, 0), 20);
    EXPECT_EQ(stored(scenes, 7, kNumModules, 12, 0), 20);
    // Output link 0x05 becomes 0x0305: the low byte is kept and 0x03 is added above it.
    EXPECT_EQ(stored(scenes, 7, kSceneOutputLink, 2, 0), 0x0305);
    EXPECT_EQ(stored(scenes, 7, kMixBalance, 0, 4), -30);
    // Channel 5 takes channel 4's balance of -30 instead of its own 10.
    EXPECT_EQ(stored(scenes, 7, kMixBalance, 0, 5), -30) << "the pair takes the balance of its first channel";
    EXPECT_EQ(stored(scenes, 7, kGEQ, 4, 11), 7);
    // Unit 12 exists only in layout 1, so its GEQ gain and its recall-safe flag start at 0.
    EXPECT_EQ(stored(scenes, 7, kGEQ, 4, 12), 0);
    EXPECT_EQ(stored(scenes, 7, kSceneRecallSafeGEQ, 0, 11), 1);
    EXPECT_EQ(stored(scenes, 7, kSceneRecallSafeGEQ, 0, 12), 0);
    EXPECT_EQ(stored(scenes, 7, kScenePGMDelay, 0, 0), 0);
    // The converted scene holds PGM delay 0 and 8 active effects, whatever the zeroed source held.
    EXPECT_EQ(stored(scenes, 7, kNumActiveFx, 0, 0), 8);
    // The new PEQ units: on, shelving outer bands of type 1 (lower half), Q 23, the four frequencies.
    for (std::uint16_t unit : {0, 19}) {
        EXPECT_EQ(stored(scenes, 7, kPEQ, 2, unit), 1);
        EXPECT_EQ(stored(scenes, 7, kPEQ, 3, unit), 1);
        EXPECT_EQ(stored(scenes, 7, kPEQ, 24, unit), 0);
        EXPECT_EQ(stored(scenes, 7, kPEQ, 8, unit), 23);
        EXPECT_EQ(stored(scenes, 7, kPEQ, 21, unit), 112);
        EXPECT_EQ(stored(scenes, 7, kPEQ, 29, unit), 36);
        EXPECT_EQ(stored(scenes, 7, kPEQ, 10, unit), 0);
    }
}

TEST(Converters, ASceneOfLayout1KeepsItsVersionAndGetsItsBalancesPaired)
{
    Memory m;
    CLibraryBase* scenes = m.scenes();
    ASSERT_EQ(m.store(0, 3), 0);
    std::vector<std::uint8_t> record = m.entry(0, 3);
    put16(record.data() + 16, 1);
    // The stereo balances of channels 2 and 3 are made different (40 and -40) in a layout-1
    // record.
    ASSERT_EQ(scenes->InsertIndParamToBuf(kStereoBalance, 0, 2, 40, record.data()), 0);
    ASSERT_EQ(scenes->InsertIndParamToBuf(kStereoBalance, 0, 3, -40, record.data()), 0);
    signRecord(record);

    // 15776 bytes is the layout-1 scene size; setting the record keeps version 1 and copies
    // channel 2's 40 onto channel 3.
    ASSERT_EQ(scenes->SetData(8, record.data(), 15776, kAll, false, false), 0);
    EXPECT_EQ(colltest::be16(scenes->GetAddress(8) + 16), 1u);
    EXPECT_EQ(stored(scenes, 8, kStereoBalance, 0, 3), 40);
    // Setting the converted record again gives the same data.
    const std::vector<std::uint8_t> once = m.entry(0, 8);
    ASSERT_EQ(scenes->SetData(9, once.data(), 15776, kAll, false, false), 0);
    EXPECT_EQ(m.entry(0, 9), once);
}

TEST(Converters, PatchesOfLayout0GetTheirOMNIOutSources)
{
    Memory m;
    struct Case {
        unsigned kind;
        std::size_t size;
        std::uint32_t omni, geq;
        bool counted;
    };
    // A layout-0 input patch is 508 bytes and an output patch 308; only the output patch gets
    // counted OMNI out sources.
    for (const Case& c : {Case{LibKind::kInPatch, 508, kPatchInOMNIOutSrc, kPatchInGEQSrc, false},
                          Case{LibKind::kOutPatch, 308, kPatchOutOMNIOutSrc, kPatchOutGEQSrc, true}}) {
        SCOPED_TRACE(c.kind);
        std::vector<std::uint8_t> old = oldRecord(c.size, 0, "Old Patch       ");
        BlockRecord v0(layoutBlocksOf(c.kind, 0), old.data(), old.size());
        // A GEQ source of 5 on channel 11 checks that old fields move into the new layout, while
        // channel 19 is new and stays 0.
        ASSERT_TRUE(v0.set(std::uint16_t(c.geq), 0, 11, 5));
        signRecord(old);
        CLibraryBase* patches = m.library(c.kind);
        ASSERT_EQ(patches->SetData(4, old.data(), std::uint32_t(c.size), kAll, false, false), 0);
        EXPECT_EQ(colltest::be16(patches->GetAddress(4) + 16), 1u);
        for (std::uint16_t ch : {0, 23})
            EXPECT_EQ(stored(patches, 4, c.omni, 0, ch), c.counted ? ch + 1 : 0);
        EXPECT_EQ(stored(patches, 4, c.geq, 0, 11), 5);
        EXPECT_EQ(stored(patches, 4, c.geq, 0, 19), 0);
    }
}

TEST(Converters, SetupsOfLayouts0And1BecomeLayout2Directly)
{
    for (std::uint16_t version : {0, 1}) {
        SCOPED_TRACE(version);
        // A layout-0 setup is 1408 bytes and a layout-1 setup 1416; both convert straight to the
        // 1720-byte layout 2.
        std::vector<std::uint8_t> old = oldRecord(version == 0 ? 1408 : 1416, version, "Setup           ");
        BlockRecord from(layoutBlocksOf(20, version), old.data(), old.size());
        // 0x80 fits the single byte per channel that the old layouts give this field.
        ASSERT_TRUE(from.set(kSetupRecallSafeIn, 1, 3, 0x80)) << "one byte per channel in the old layouts";
        // kNXBSetup exists only in layout 1, so set fails on layout 0 and its converted value is
        // 0.
        EXPECT_EQ(from.set(kNXBSetup, 1, 0, 3), version == 1);
        signRecord(old);

        std::vector<std::uint8_t> out(1720, 0);
        ASSERT_EQ((version == 0 ? SetupElements0Converter : SetupElements1Converter)(old.data(), old.size(),
                                                                                      out.data(), out.size()),
                  0);
        EXPECT_EQ(colltest::be16(out.data() + 16), 2u);
        // The last four bytes, from offset 1716, hold the value mem_CalcCheckSumLong gives for the
        // converted record.
        EXPECT_EQ(be32(out.data() + 1716), mem_CalcCheckSumLong(out.data(), 1720));
        BlockRecord to(layoutBlocksOf(20, 2), out.data(), out.size());
        std::int32_t v = 0;
        ASSERT_TRUE(to.get(kSetupRecallSafeIn, 1, 3, v));
        EXPECT_EQ(v, 0x80);
        ASSERT_TRUE(to.get(kNXBSetup, 1, 0, v));
        EXPECT_EQ(v, version == 1 ? 3 : 0);
        // Fields new in layout 2 get fixed values: VSC table channel 120 holds 120, cue parameter
        // 14 holds 823, the isolate mix holds 1 and the LCD colour 100.
        ASSERT_TRUE(to.get(kSetupVSCTable, 0, 120, v));
        EXPECT_EQ(v, 120);
        ASSERT_TRUE(to.get(kSetupCue, 14, 0, v));
        EXPECT_EQ(v, 823);
        ASSERT_TRUE(to.get(kSetupOutputIsolateMix, 1, 23, v));
        EXPECT_EQ(v, 1);
        ASSERT_TRUE(to.get(kBackupBGColorLCD, 2, 2, v));
        EXPECT_EQ(v, 100);

        // The setup collection takes the old record and delivers the converted one.
        Memory m;
        // Collection 0 takes the old record and converts it itself; m.get takes channel before
        // parameter, hence channel 3, parameter 1.
        ASSERT_EQ(m.memory->GetCollections()[0]->SetCurrentData(0, 0, kAll, old.data(), std::uint32_t(old.size()), false), 0);
        EXPECT_EQ(m.get(kSetupRecallSafeIn, 3, 1), 0x80);
    }
}

TEST(Converters, UserDefinedKeysOfLayout0MoveTheirThirdParameter)
{
    std::vector<std::uint8_t> old = oldRecord(176, 0, "Keys            ");
    // Layout-0 keys are stored in runs of 25: kUdefFunc bytes from 20, kUdefParam1 bytes from 45
    // (key 24 at 69) and unaligned 32-bit kUdefParam2 words from 70 (key 24 at 70 + 96 = 166).
    old[20] = 9;          // kUdefFunc of key 0
    old[45 + 24] = 4;     // kUdefParam1 of key 24
    put32(old.data() + 70, 0x01020304);      // kUdefParam2 of key 0, not aligned
    put32(old.data() + 70 + 96, 0x0A0B0C0D); // of key 24
    signRecord(old);
    std::vector<std::uint8_t> out(304, 0);
    ASSERT_EQ(UserDefineElements0Converter(old.data(), old.size(), out.data(), out.size()), 0);
    EXPECT_EQ(std::memcmp(out.data(), "Keys            ", 16), 0);
    EXPECT_EQ(colltest::be16(out.data() + 16), 1u);
    EXPECT_EQ(out[20], 9);
    EXPECT_EQ(out[69], 4);
    // In layout 1 the kUdefParam2 words start at 72, four-byte aligned, so key 24 is at 72 + 96 =
    // 168.
    EXPECT_EQ(be32(out.data() + 72), 0x01020304u);
    EXPECT_EQ(be32(out.data() + 168), 0x0A0B0C0Du);
    // The new run of the third parameter holds 25 bytes of 0xFF from 172 and 25 zero words from
    // 200.
    for (std::size_t k = 0; k < 25; ++k) {
        EXPECT_EQ(out[172 + k], 0xFF) << k;
        EXPECT_EQ(be32(out.data() + 200 + 4 * k), 0u) << k;
    }
    // Bytes 300 to 303 of the 304-byte result hold its checksum.
    EXPECT_EQ(be32(out.data() + 300), mem_CalcCheckSumLong(out.data(), 304));

    // The user-key collection reads the old record through it.
    Memory m;
    // Collection 1 accepts the 176-byte layout-0 record, which it reads through the converter.
    EXPECT_EQ(m.memory->GetCollections()[1]->CheckSetDataValidity(old.data(), 176), 0);
}

TEST(Converters, FaderModesOfLayout0WidenTheirAssignmentsAndLoseTheOthers)
{
    std::vector<std::uint8_t> old = oldRecord(36, 0, "Fader Mode      ");
    // The eight assignment bytes from offset 20 hold 1 to 7 and then 200, a value too large for a
    // signed byte.
    for (std::size_t d = 0; d < 8; ++d)
        old[20 + d] = std::uint8_t(d == 7 ? 200 : d + 1);
    // Bytes 28 to 30 hold settings that are not carried over, so bytes 36 to 55 of the output must
    // be zero.
    old[28] = 5;
    old[29] = 6;
    old[30] = 7;
    signRecord(old);
    std::vector<std::uint8_t> out(60, 0);
    ASSERT_EQ(FaderModeElements0Converter(old.data(), old.size(), out.data(), out.size()), 0);
    EXPECT_EQ(colltest::be16(out.data() + 16), 1u);
    for (std::size_t d = 0; d < 8; ++d)
        EXPECT_EQ(colltest::be16(out.data() + 20 + 2 * d), d == 7 ? 200u : d + 1) << d;
    for (std::size_t at = 36; at < 56; ++at)
        EXPECT_EQ(out[at], 0) << at;
    EXPECT_EQ(be32(out.data() + 56), mem_CalcCheckSumLong(out.data(), 60));
}

TEST(Converters, NoConverterReadsPastItsSource)
{
    Memory m;
    // The import refuses an old record of the wrong size or with a wrong checksum.
    std::vector<std::uint8_t> shortScene = oldRecord(14000, 0, "Short           ");
    signRecord(shortScene);
    // 14000 is not the layout-0 scene size, so the import returns kWrongDataSize.
    EXPECT_EQ(m.scenes()->SetData(7, shortScene.data(), 14000, kAll, false, false), MemResult::kWrongDataSize);
    std::vector<std::uint8_t> bad = oldRecord(14476, 0, "Bad             ");
    signRecord(bad);
    // Flipping one bit after signing breaks the checksum, and entry 7 ends up without valid data.
    bad[300] ^= 1;
    EXPECT_EQ(m.scenes()->SetData(7, bad.data(), 14476, kAll, false, false), MemResult::kInvalidCheckSum);
    EXPECT_EQ(m.scenes()->HasValidData(7, false), 0u);

    // Called directly with a source far too short, the converters stay inside it.
    using Converter = std::int32_t (*)(const void*, unsigned long, void*, unsigned long);
    const Converter all[] = {SceneElements0Converter,  SceneElements1Converter,    InPatchElements0Converter,
                             OutPatchElements0Converter, SetupElements0Converter,  SetupElements1Converter,
                             UserDefineElements0Converter, FaderModeElements0Converter};
    for (Converter convert : all) {
        // 30 bytes is shorter than any layout; the heap buffer has exactly that size, so a memory
        // checker reports any read past it.
        auto source = std::make_unique<std::uint8_t[]>(30);
        std::memset(source.get(), 0x11, 30);
        // 15776 bytes, the layout-1 scene size, the largest destination any of these converters
        // fills.
        std::vector<std::uint8_t> destination(15776, 0);
        EXPECT_EQ(convert(source.get(), 30, destination.data(), destination.size()), 0);
    }
}

} // namespace
