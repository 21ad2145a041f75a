// Parameter storage: kinds, limits, images, text parameters and library edit flags.
#include "tablebuilder.h"

#include "mixcore/memory/memids.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace testtables;

namespace {

// A bit parameter packs one channel per bit, so ten channels take two bytes.
TEST(MemElementStorage, TenChannelBitParameter)
{
    TableBuilder b;
    // Only maxFill is given initial fill 2; plain is listed first, so it is parameter 0 of the
    // element.
    const auto maxFill = b.addParam(param(0, 1, 0, 0, 2));
    const auto plain = b.addParam(param(0, 1, 0, 0));
    b.addElement({.channels = 10, .records = {plain, maxFill}});
    BuiltMemory built;
    ASSERT_EQ(built.build(b), 0);
    CElement* e = built.element(0);

    EXPECT_EQ(e->GetIndDataSize(0), 2u);
    ASSERT_EQ(e->SetIndParamAndDirty(9, 0, 1, 0x1FFF), 0);
    const std::uint8_t* run = e->GetCurrentParamPtr(0, kPreviewStateAuto);
    EXPECT_EQ(run[0], 0x00);
    EXPECT_EQ(run[1], 0x02); // channel 9 is bit 1 of the second byte
    EXPECT_EQ(e->GetIndParam(9, 0), 1);
    EXPECT_EQ(e->GetIndParam(8, 0), 0);

    const std::uint8_t* filled = e->GetCurrentParamPtr(1, kPreviewStateAuto);
    // Fill 2 sets all ten channel bits to 1: 0xFF for channels 0 to 7, then 0x03 for channels 8
    // and 9.
    EXPECT_EQ(filled[0], 0xFF);
    EXPECT_EQ(filled[1], 0x03); // the fill "maximum" leaves the top 6 bits clear
}

TEST(MemElementStorage, KindsAreStoredBigEndianAndReadBack)
{
    struct Case {
        std::uint8_t kind;
        std::int32_t minimum;
        std::int32_t maximum;
        std::int32_t value;
        std::vector<std::uint8_t> bytes;
        std::int32_t readBack;
    };
    // Each case writes channel 1 of three and checks its bytes, highest byte first, so -2 as a
    // 16-bit value is FF FE; kinds 129, 130 and 132 read back signed, and kind 4 with maximum -1
    // takes this 32-bit value whole.
    const Case cases[] = {
        {1, 0, 255, 200, {0xC8}, 200},
        {129, -128, 127, -2, {0xFE}, -2},
        {2, 0, 65535, 0xFFFE, {0xFF, 0xFE}, 0xFFFE},
        {130, -32768, 32767, -2, {0xFF, 0xFE}, -2},
        {4, 0, -1, 0x41424344, {0x41, 0x42, 0x43, 0x44}, 0x41424344},
        {132, INT32_MIN, INT32_MAX, -70000, {0xFF, 0xFE, 0xEE, 0x90}, -70000},
    };
    for (const Case& c : cases) {
        TableBuilder b;
        const auto r = b.addParam(param(c.minimum, c.maximum, 0, c.kind));
        b.addElement({.channels = 3, .records = {r}});
        BuiltMemory built;
        ASSERT_EQ(built.build(b), 0);
        CElement* e = built.element(0);
        ASSERT_EQ(e->SetIndParamAndDirty(1, 0, c.value, 0x1FFF), 0) << int(c.kind);
        const std::uint8_t* run = e->GetCurrentParamPtr(0, kPreviewStateAuto);
        // Channel 1's bytes start one value size into the run.
        EXPECT_EQ(std::vector<std::uint8_t>(run + c.bytes.size(), run + 2 * c.bytes.size()), c.bytes) << int(c.kind);
        EXPECT_EQ(e->GetIndParam(1, 0), c.readBack) << int(c.kind);
        EXPECT_EQ(e->GetIndParam(0, 0), 0) << int(c.kind);
        // The run's size is the channel count times the value size.
        EXPECT_EQ(e->GetIndDataSize(0), 3 * c.bytes.size());
    }
}

TEST(MemElementStorage, WritesClampByKind)
{
    struct Case {
        std::uint8_t kind;
        std::int32_t value;
        std::int32_t expected;
    };
    // Limits are 0x20202020 to 0x7E7E7E7E; kind 4 compares unsigned and kind 132 signed, so the
    // same 0x80000000 clamps to opposite ends.
    const Case cases[] = {
        {4, static_cast<std::int32_t>(0x80000000u), 0x7E7E7E7E},   // unsigned comparison: above the maximum
        {132, static_cast<std::int32_t>(0x80000000u), 0x20202020}, // signed comparison: below the minimum
        {4, 0x10000000, 0x20202020},
        {132, 0x7F000000, 0x7E7E7E7E},
    };
    for (const Case& c : cases) {
        TableBuilder b;
        const auto r = b.addParam(param(0x20202020, 0x7E7E7E7E, 0x20202020, c.kind));
        b.addElement({.records = {r}});
        BuiltMemory built;
        ASSERT_EQ(built.build(b), 0);
        EXPECT_EQ(built.element(0)->SetIndParamAndDirty(0, 0, c.value, 0x1FFF), 0);
        // true reads the stored value as it is, without the default substitution shown further
        // down.
        EXPECT_EQ(built.element(0)->GetIndParam(0, 0, true), c.expected) << int(c.kind) << " " << c.value;
    }
}

class MemStorage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Signed 16-bit, -10 to 10, default 4.
        const auto ranged = b.addParam(param(-10, 10, 4, 130));
        b.addElement({.channels = 4, .records = {ranged, ranged}});          // 0
        // Area 31 lies past the last area, so this element gets no storage.
        b.addElement({.area = 31, .channels = 2, .records = {ranged}, .flagRequire = 0}); // 1: no data
        ASSERT_EQ(built.build(b), 0);
        built.element(0)->ResetAllParamDirty(0x1FFF); // building marks sets 0, 1 and 4
        CallbackLog::calls().clear();
        built.memory->SetCallbackProc(0x1FFF, CallbackLog::record);
    }
    TableBuilder b;
    BuiltMemory built;
};

TEST_F(MemStorage, SameValueAnswersMinus4WithoutTrace)
{
    CElement* e = built.element(0);
    // The write marks the value, and reading with clear drops the mark, so the same-value checks
    // start unmarked.
    ASSERT_EQ(e->SetIndParamAndDirty(2, 1, 5, 0x1FFF), 0);
    ASSERT_TRUE(e->GetIndParamDirty(2, 1, 0x02, true));
    CallbackLog::calls().clear();

    // The same value returns kSameParam, and it neither announces nor marks.
    EXPECT_EQ(e->SetIndParamAndDirty(2, 1, 5, 0x1FFF), MemResult::kSameParam);
    EXPECT_TRUE(CallbackLog::calls().empty());
    EXPECT_FALSE(e->GetIndParamDirty(2, 1, 0x02, false));

    // The force variant still returns kSameParam but marks the value and sends a dirty
    // announcement, with no value announcement.
    EXPECT_EQ(e->SetIndParamAndForceDirty(2, 1, 5, 0x1FFF), MemResult::kSameParam);
    EXPECT_TRUE(e->GetIndParamDirty(2, 1, 0x02, false));
    EXPECT_EQ(CallbackLog::ofKind(CallbackKind::kValue).size(), 0u);
    EXPECT_EQ(CallbackLog::ofKind(CallbackKind::kDirty).size(), 1u);
}

TEST_F(MemStorage, ReadsOutsideTheElement)
{
    CElement* e = built.element(0);
    EXPECT_EQ(e->GetIndParam(4, 0), 4);  // a channel at the count reads the descriptor default
    EXPECT_EQ(e->GetIndParam(0, 2), 0);  // a parameter out of range reads 0
    EXPECT_EQ(e->SetIndParamAndDirty(4, 0, 1, 0x1FFF), MemResult::kOutOfRange);
    EXPECT_EQ(e->SetIndParam(0, 2, 1, 0x1FFF), MemResult::kOutOfRange);
    // An edit flag read past the channels answers 1.
    EXPECT_EQ(e->GetIndEditFlag(9, 0), 1);

    CElement* none = built.element(1);
    EXPECT_EQ(none->GetIndParam(0, 0), 0);
    // An element without storage refuses any changed value with kNotAvailable; writing 0, the
    // value it reads, gives kSameParam.
    EXPECT_EQ(none->SetIndParamCore(0, 0, 1, kPreviewStateAuto), MemResult::kNotAvailable);
    EXPECT_EQ(none->SetIndParam(0, 0, 5, 0x1FFF), MemResult::kNotAvailable);
    EXPECT_EQ(none->SetIndParam(0, 0, 0, 0x1FFF), MemResult::kSameParam);
    EXPECT_EQ(none->GetDataSize(), 0u);
}

TEST_F(MemStorage, StoredValuesOutsideTheLimitsReadAsDefault)
{
    CElement* e = built.element(0);
    // A raw store bypasses the limits.
    ASSERT_EQ(e->SetIndParamCore(1, 0, 30, kPreviewStateAuto), 0);
    // 30 lies outside -10 to 10, so a normal read answers the default 4, and the raw read answers
    // the stored 30.
    EXPECT_EQ(e->GetIndParam(1, 0), 4);
    EXPECT_EQ(e->GetIndParam(1, 0, true), 30);
    EXPECT_EQ(e->GetIndCurrentParam(1, 0, false), 4);
    // While initializing, normal reads skip the limit check and return 30.
    built.memory->SetInitializing(true);
    EXPECT_EQ(e->GetIndParam(1, 0), 30);
    built.memory->SetInitializing(false);
}

TEST_F(MemStorage, WritesAnnounceValueBeforeDirty)
{
    CElement* e = built.element(0);
    // The value announcement carries mask 0x1FFF rather than the call's 0x1FDF, and the dirty
    // announcement that follows carries 0x1FDF.
    ASSERT_EQ(e->SetIndParamAndDirty(3, 1, -7, 0x1FDF), 0);
    ASSERT_EQ(CallbackLog::calls().size(), 2u);
    const CallbackParams value = CallbackLog::calls()[0];
    const CallbackParams dirty = CallbackLog::calls()[1];
    EXPECT_EQ(value.kind, CallbackKind::kValue);
    EXPECT_EQ(value.mask, 0x1FFFu);
    // data[0] holds the value, then the element, the parameter and the channel.
    EXPECT_EQ(static_cast<std::int32_t>(value.data[0]), -7);
    EXPECT_EQ(value.data[1], 0u);
    EXPECT_EQ(value.data[2], 1u);
    EXPECT_EQ(value.data[3], 3u);
    EXPECT_EQ(value.memory, built.memory.get());
    EXPECT_EQ(dirty.kind, CallbackKind::kDirty);
    EXPECT_EQ(dirty.mask, 0x1FDFu);
    EXPECT_EQ(dirty.data[0], 0x1FDFu);

    // Without the Dirty switch SetIndParam stores but marks nothing.
    CallbackLog::calls().clear();
    ASSERT_EQ(e->SetIndParam(3, 0, 2, 0x1FFF), 0);
    // Only the value announcement is made.
    EXPECT_EQ(CallbackLog::calls().size(), 1u);
    EXPECT_FALSE(e->GetIndParamDirty(3, 0, 0x02, false));

    // While recalling nothing is announced.
    CallbackLog::calls().clear();
    built.memory->SetRecalling(true);
    ASSERT_EQ(e->SetIndParamAndDirty(3, 0, 3, 0x1FFF), 0);
    built.memory->SetRecalling(false);
    EXPECT_TRUE(CallbackLog::calls().empty());
    // Recalling still marks the value, though it announces nothing.
    EXPECT_TRUE(e->GetIndParamDirty(3, 0, 0x02, false));
}

TEST(MemElementStorage, GroupsAndWholeRuns)
{
    TableBuilder b;
    const auto word = b.addParam(param(-100, 100, 0, 130));
    // Elements 1 and 2 differ from element 0's parameter 1 only in channel count, so they can test
    // copies.
    b.addElement({.channels = 3, .records = {0, word, word}, .groups = {0, 1, 1}}); // 0
    b.addElement({.channels = 3, .records = {word}});                               // 1
    b.addElement({.channels = 2, .records = {word}});                               // 2
    BuiltMemory built;
    ASSERT_EQ(built.build(b), 0);
    CElement* e = built.element(0);
    e->SetIndParamAndDirty(2, 1, -5, 0x1FFF);
    e->SetIndParamAndDirty(2, 2, 6, 0x1FFF);

    EXPECT_EQ(e->GetMaxParamsInGroup(), 2u);
    std::int32_t values[3] = {};
    std::uint32_t first = 99;
    // Group 1 on channel 2 writes the first parameter index to first and the count to values[0],
    // followed by the values.
    ASSERT_EQ(e->GetParamsInGroup(1, 2, &first, values), 0);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(values[1], -5);
    EXPECT_EQ(values[2], 6);
    // Group 2 does not exist, so the call fails and values[0] reads 0.
    EXPECT_EQ(e->GetParamsInGroup(2, 0, &first, values), MemResult::kOutOfRange);
    EXPECT_EQ(values[0], 0);

    std::uint8_t run[6];
    // Three 16-bit channels need 6 bytes, so 5 is too small.
    EXPECT_EQ(e->GetIndData(1, run, 5, kPreviewStateCurrent), MemResult::kBufferTooSmall);
    ASSERT_EQ(e->GetIndParamBlock(1, sizeof run, run), 0);
    // Channel 2's -5 lies at bytes 4 and 5, as FF FB.
    EXPECT_EQ(run[4], 0xFF);
    EXPECT_EQ(run[5], 0xFB);
    // A copy needs matching channel counts and kinds: element 1 matches, element 2 has two
    // channels, and element 0's parameter 0 is a byte.
    EXPECT_EQ(e->CopyIndParamBlock(0, 1, 1, 0), 0);
    EXPECT_EQ(built.element(1)->GetIndParam(2, 0), -5);
    EXPECT_EQ(e->CopyIndParamBlock(0, 1, 2, 0), MemResult::kNotAvailable); // channel counts differ
    EXPECT_EQ(e->CopyIndParamBlock(0, 0, 1, 0), MemResult::kNotAvailable); // kinds differ
}

TEST(MemElementText, SetStringWritesFourCharactersPerParameter)
{
    TableBuilder b;
    // A 32-bit parameter holding four characters, with limits 0x20202020 to 0x7E7E7E7E and default
    // 0x20202020.
    const auto text = b.addParam(param(0x20202020, 0x7E7E7E7E, 0x20202020, 4, 3));
    b.addElement({.channels = 2, .records = {text, text}, .flagRequire = 0x22});
    BuiltMemory built;
    ASSERT_EQ(built.build(b), 0);
    CallbackLog::calls().clear();
    built.memory->SetCallbackProc(0x1FFF, CallbackLog::record);
    CElement* e = built.element(0);

    // Channel 1, parameters 1 through 1: four characters fill one parameter, with the first
    // character in the highest byte.
    EXPECT_EQ(e->SetString(1, 1, 1, "Kick", 4, 0x1FFF), 0);
    EXPECT_EQ(e->GetIndParam(1, 1), 0x4B69636B);
    ASSERT_EQ(CallbackLog::ofKind(CallbackKind::kValue).size(), 1u);
    EXPECT_EQ(CallbackLog::ofKind(CallbackKind::kValue)[0].data[0], 0x4B69636Bu);
    // The mark goes to set 5, which the element keeps under flag require 0x22.
    EXPECT_TRUE(e->GetIndParamDirty(1, 1, 0x20, false));

    CallbackLog::calls().clear();
    EXPECT_EQ(e->SetString(1, 1, 1, "Kick", 4, 0x1FFF), 0); // identical text: no callback
    EXPECT_TRUE(CallbackLog::calls().empty());

    char out[9];
    ASSERT_EQ(e->GetString(1, 0, 1, out, sizeof out), 0);
    // Parameters 0 to 1 give eight characters plus the terminator; parameter 0 still holds its
    // default, which supplies the first four.
    EXPECT_STREQ(out, "    Kick");
    // Eight bytes leave no room for the terminator.
    EXPECT_EQ(e->GetString(1, 0, 1, out, 8), MemResult::kBufferTooSmall);
    // Two parameters need eight characters, and only four are given.
    EXPECT_EQ(e->SetString(1, 0, 1, "Kick", 4, 0x1FFF), MemResult::kBufferTooSmall);
    // Channel 2 lies past the two channels, a first parameter past the last is out of range, and
    // parameters 0 to 2 exceed the element's two.
    EXPECT_EQ(e->GetString(2, 0, 1, out, sizeof out), MemResult::kOutOfRange);
    EXPECT_EQ(e->GetString(0, 1, 0, out, sizeof out), MemResult::kOutOfRange);
    EXPECT_EQ(e->SetString(0, 0, 2, "abcdefghijkl", 12, 0x1FFF), MemResult::kOutOfRange);
}

// kBackupKeySelect at 287 and a scene element 288 with a preview image.
class MemPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto bit = b.addParam(param(0, 1, 0, 0));
        // Pads with one-byte elements so the key-select element gets index kBackupKeySelect.
        b.fillTo(memid::kBackupKeySelect);
        ElementSpec keySelect;
        keySelect.preview = true;
        keySelect.records.assign(43, 0);
        // Only the preview switch is a bit parameter; the other 42 records are plain bytes.
        keySelect.records[memid::kKeySelectPreview] = bit;
        b.addElement(keySelect);
        b.addElement({.area = 0, .channels = 2, .records = {0, 0}, .preview = true}); // 288
        ASSERT_EQ(built.build(b), 0);
        CallbackLog::calls().clear();
        built.memory->SetCallbackProc(0x1FFF, CallbackLog::record);
    }
    void previewOn(bool on)
    {
        // The switch is written to the current image explicitly.
        ASSERT_EQ(built.element(memid::kBackupKeySelect)
                      ->SetIndParamAndDirty(0, memid::kKeySelectPreview, on ? 1 : 0, 0x1FFF, kPreviewStateCurrent),
                  0);
    }
    TableBuilder b;
    BuiltMemory built;
};

TEST_F(MemPreview, AutomaticWritesGoToThePreviewImage)
{
    CElement* e = built.element(288);
    ASSERT_EQ(e->SetIndParamAndDirty(0, 1, 10, 0x1FFF), 0);
    e->ResetAllParamDirty(0x1FFF);
    // The preview image starts as a copy, holding 10.
    e->CopyParamsToPreview();
    previewOn(true);
    ASSERT_TRUE(e->IsPreviewState());
    CallbackLog::calls().clear();

    // With preview on, an automatic write goes to the preview image only.
    ASSERT_EQ(e->SetIndParamAndDirty(0, 1, 20, 0x1FFF), 0);
    EXPECT_EQ(e->GetIndParam(0, 1), 20);
    EXPECT_EQ(e->GetIndCurrentParam(0, 1, true), 10);
    EXPECT_EQ(e->GetIndPreviewParam(0, 1, true), 20);
    // There is just one dirty announcement, and its mask is cut in the same way as the marks.
    const auto dirty = CallbackLog::ofKind(CallbackKind::kDirty);
    ASSERT_EQ(dirty.size(), 1u);
    EXPECT_EQ(dirty[0].mask, 0x1Au);
    // Marks go to the preview sets, limited to sets 1, 3 and 4.
    const std::uint8_t* const* previewSets = e->GetCurrentDirtyPtr(kPreviewStatePreview);
    EXPECT_NE(previewSets[1][0] & 0x02, 0); // channel 0, parameter 1
    EXPECT_EQ(previewSets[5][0], 0);
    EXPECT_EQ(e->GetCurrentDirtyPtr(kPreviewStateCurrent)[1][0], 0);

    // ForceCurrent reads and writes the current image.
    e->SetForceCurrent(true);
    EXPECT_FALSE(e->IsPreviewState());
    EXPECT_EQ(e->GetIndParam(0, 1), 10);
    e->SetForceCurrent(false);

    // Leaving the preview, the preview differences are marked.
    e->SetDirtyFromPreview(0x1FFF);
    EXPECT_EQ(e->GetIndParam(0, 1), 20);
    previewOn(false);
    // With preview off, reads come from the current image again.
    EXPECT_EQ(e->GetIndParam(0, 1), 10);
}

TEST_F(MemPreview, KeySelectPreviewIsAlwaysReadFromTheCurrentImage)
{
    CElement* keySelect = built.element(memid::kBackupKeySelect);
    previewOn(true);
    // The switch reads 1 from the current image, while its preview copy still holds 0.
    EXPECT_EQ(keySelect->GetIndParam(0, memid::kKeySelectPreview), 1);
    EXPECT_EQ(keySelect->GetIndPreviewParam(0, memid::kKeySelectPreview, true), 0);
}

TEST_F(MemPreview, RedirectedSceneImagesAreWrittenButNotMarked)
{
    CElement* e = built.element(288);
    std::vector<std::uint8_t> storedScene(16000, 0);
    // Redirecting the scene to another buffer means the element is no longer the edit buffer.
    built.memory->SetSceneAlternativeAddress(storedScene.data());
    EXPECT_FALSE(e->IsEditBuffer(kPreviewStateAuto));
    CallbackLog::calls().clear();

    ASSERT_EQ(e->SetIndParamAndDirty(1, 0, 77, 0x1FFF), 0);
    EXPECT_EQ(e->GetIndParam(1, 0), 77);
    // Writes land in the redirected buffer and send no dirty announcement.
    EXPECT_TRUE(CallbackLog::ofKind(CallbackKind::kDirty).empty());
    EXPECT_FALSE(e->GetElementDirty(0x02) && e->GetIndParamDirty(1, 0, 0x20, false));
    std::uint32_t offset = 0, size = 0, bit = 0;
    // The offset is counted from the scene's start, so it indexes storedScene directly.
    ASSERT_EQ(e->GetIndSceneParamAddressOffset(1, 0, &offset, &size, &bit), 0);
    EXPECT_EQ(storedScene[offset], 77);

    built.memory->SetSceneAlternativeAddress(built.memory->GetSceneBase());
    // Pointing the scene back at its base restores the edit buffer, and the 77 never reached it.
    EXPECT_EQ(e->GetIndParam(1, 0), 0);
    EXPECT_TRUE(e->IsEditBuffer(kPreviewStateAuto));
}

// Area-1 element (input patch library) and kBackupLibrary at 302.
TEST(MemLibraryEditFlag, RaisedByWritesOutsideTheSetUp)
{
    TableBuilder b;
    b.addElement({.area = 1, .records = {0}});                   // 0: input patch area
    b.addElement({.area = 0, .records = {0}});                   // 1: scene area
    b.addElement({.area = 0, .records = {0}});                   // 2: kSceneDateTime
    // Pads up to kBackupLibrary so the status element lands at that index.
    b.fillTo(memid::kBackupLibrary);
    ElementSpec status;
    // Nineteen channels of fourteen byte parameters; the checks below show channel 1 taking area
    // 1's flag and channel 0 the scene's.
    status.channels = 19;
    status.records.assign(14, 0);
    b.addElement(status);
    BuiltMemory built;
    ASSERT_EQ(built.build(b), 0);
    CElement* flags = built.element(memid::kBackupLibrary);
    flags->ResetAllParamDirty(0x1FFF);

    ASSERT_EQ(built.element(0)->SetIndParamAndDirty(0, 0, 9, 0x1FFF), 0);
    // A write to an area-1 element raises channel 1's flag and marks it in set 5.
    EXPECT_EQ(flags->GetIndParam(1, memid::kLibEditFlag), 1);
    EXPECT_TRUE(flags->GetIndParamDirty(1, memid::kLibEditFlag, 0x20, false));
    EXPECT_EQ(flags->GetIndParam(0, memid::kLibEditFlag), 0);

    ASSERT_EQ(built.element(2)->SetIndParamAndDirty(0, 0, 9, 0x1FFF), 0); // ignored for the scene
    EXPECT_EQ(flags->GetIndParam(0, memid::kLibEditFlag), 0);
    ASSERT_EQ(built.element(1)->SetIndParamAndDirty(0, 0, 9, 0x1FFF), 0);
    EXPECT_EQ(flags->GetIndParam(0, memid::kLibEditFlag), 1);

    // Clears the flag with a raw store, which marks nothing.
    flags->SetIndParamCore(1, memid::kLibEditFlag, 0, kPreviewStateAuto);
    // With the mask on, writes leave the flag alone, and the same holds while initializing.
    built.memory->SetEditFlagMask(true);
    ASSERT_EQ(built.element(0)->SetIndParamAndDirty(0, 0, 10, 0x1FFF), 0);
    EXPECT_EQ(flags->GetIndParam(1, memid::kLibEditFlag), 0);
    built.memory->SetEditFlagMask(false);
    built.memory->SetInitializing(true);
    ASSERT_EQ(built.element(0)->SetIndParamAndDirty(0, 0, 11, 0x1FFF), 0);
    built.memory->SetInitializing(false);
    EXPECT_EQ(flags->GetIndParam(1, memid::kLibEditFlag), 0);
}

TEST(MemLibraryEditFlag, IgnoredSceneParameters)
{
    struct Case {
        std::uint32_t element;
        std::uint32_t parameter;
        std::int32_t ignored;
    };
    // Each case pairs an element and parameter with IgnoreEditFlag's answer; the neighbouring
    // parameters of elements 118 and 115 show that the answer is given per parameter.
    const Case cases[] = {{2, 0, 1},   {15, 3, 1},  {16, 0, 1},  {17, 0, 1}, {124, 9, 1}, {118, 3, 1},
                          {118, 4, 0}, {115, 2, 1}, {115, 3, 0}, {3, 0, 0},  {37, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CElement::IgnoreEditFlag(c.element, c.parameter), c.ignored) << c.element << "/" << c.parameter;
}

} // namespace
