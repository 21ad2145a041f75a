// Patch routing: source numbers go to the element of their side; backups
// forward to the patch; the patch libraries' locks decide.
#include "builtinmemory.h"

#include "mixcore/memory/routing/patchnumbering.h"
#include "tests/mixcore/memory/tablebuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace exctest;

namespace {

// Parameter 4 of this element must be on together with an item, here 8 for the input patch and 9
// for the output patch, before either lock refuses anything.
constexpr std::uint32_t kLock = 328;

// These are full writes, so the stored values show where a source ends up. Writing 5 to element
// 128 leaves 128 at 0 and stores 5 in 136, while 40 stays in 128.
TEST(PatchRouting, SourcesMoveToTheElementOfTheirSide)
{
    BuiltInMemory m;
    // Slot output 1 of slot 0: input channel 4 stays input-side, mix 5 moves out.
    EXPECT_EQ(m.write(128, 0, 0, 40), 0);
    EXPECT_EQ(m.get(128, 0, 0), 40);
    EXPECT_EQ(m.write(128, 0, 0, 5), 0);
    EXPECT_EQ(m.get(128, 0, 0), 0);
    EXPECT_EQ(m.get(136, 0, 0), 5);

    struct Case {
        std::uint32_t element, channel, parameter;
        std::int32_t value;
        std::uint32_t storedIn;
    };
    // Each case runs only the procedure and checks that rec.element is rewritten to the storing
    // element while the value stays the same. For example, 60 written to a GEQ source on 130 comes
    // back with element 138.
    static constexpr Case kCases[] = {
        {130, 2, 0, 60, 138},  // GEQ source: insert of mix 4 is output-side
        {138, 3, 0, 10, 130},  // input channel 10 is input-side
        {138, 4, 0, 60, 138},
        {129, 1, 0, 90, 137},  // effect source: insert of mix 10
        {137, 1, 1, 30, 129},  // input channel 6
        {131, 5, 0, 180, 139}, // two-track out: insert of matrix 8
        {139, 5, 0, 0, 139},
        {127, 3, 0, 100, 127}, // OMNI: 93-148 input-side
        {127, 4, 0, 5, 135},
        {127, 5, 0, 150, 135},
        {135, 6, 0, 100, 127},
        {135, 7, 0, 190, 135},
    };
    for (const Case& c : kCases) {
        const Outcome out = m.run(c.element, c.channel, c.parameter, c.value);
        EXPECT_EQ(out.code, 0) << c.element << " <- " << c.value;
        EXPECT_EQ(out.rec.element, c.storedIn) << c.element << " <- " << c.value;
        EXPECT_EQ(out.rec.value, c.value);
    }
}

// -3 is the answer for numbers that are not offered: 40 on 135 and 92 on 127 are refused even
// before the preview switch is set.
TEST(PatchRouting, NumbersNotOffered)
{
    BuiltInMemory m;
    EXPECT_EQ(m.run(135, 0, 0, 40).code, -3);
    EXPECT_EQ(m.run(127, 0, 0, 92).code, -3);
    // While the preview is shown the numbering's last sources are not usable.
    m.element(0)->SetRelatedParam(287, 0, 42, 1, kAll);
    EXPECT_EQ(m.run(137, 0, 0, 118).code, -3);
    EXPECT_EQ(m.run(136, 0, 0, 190).code, -3);
    EXPECT_EQ(m.run(138, 0, 0, 94).code, -3);
    EXPECT_EQ(m.run(136, 0, 0, 184).code, 0);
}

// With group pairing disabled, the same write of 5 that moved to 136 in the first test keeps
// rec.element at 128.
TEST(PatchRouting, WithTheSwitchOffNumbersStayWhereWritten)
{
    BuiltInMemory m;
    m.pairGroup(false);
    const Outcome out = m.run(128, 0, 0, 5);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.rec.element, 128u);
}

// The full write of 5 would move the source to the output side, so the output patch lock refuses
// it with -18. Neither 128 nor 136 changes, and a move from 40 to 41 that stays input-side passes.
TEST(PatchRouting, TheLibrariesLocksDecideAndARefusalChangesNothing)
{
    BuiltInMemory m;
    m.set(128, 0, 0, 40);
    m.set(kLock, 0, 4, 1);
    m.set(kLock, 0, 9, 1); // output patch locked
    EXPECT_EQ(m.write(128, 0, 0, 5), -18);
    EXPECT_EQ(m.get(128, 0, 0), 40);
    EXPECT_EQ(m.get(136, 0, 0), 0);
    EXPECT_EQ(m.run(128, 0, 0, 41).code, 0); // input-side to input-side
    m.set(kLock, 0, 9, 0);
    m.set(kLock, 0, 8, 1); // input patch locked
    EXPECT_EQ(m.run(128, 0, 0, 41).code, -18);
    // With only the input patch locked, an output-side number on 136 passes, while both 127 and
    // 135 are refused.
    EXPECT_EQ(m.run(136, 1, 0, 5).code, 0);   // output-side only
    EXPECT_EQ(m.run(127, 1, 0, 100).code, -18);
    EXPECT_EQ(m.run(135, 1, 0, 100).code, -18);
}

// Each run returns -19 and the value appears in the patch element (129 or 130), so the backup's
// procedure has issued the write to the patch itself.
TEST(PatchRouting, BackupSourcesForwardToThePatch)
{
    BuiltInMemory m;
    Outcome out = m.run(369, 2, 0, 30);
    EXPECT_EQ(out.code, -19);
    EXPECT_EQ(m.get(129, 2, 0), 30);
    // A backup holding an output source forwards to the output side, whose
    // procedure moves an input number across.
    m.set(369, 3, 1, 90);
    m.set(137, 3, 1, 90);
    out = m.run(369, 3, 1, 31);
    EXPECT_EQ(out.code, -19);
    EXPECT_EQ(m.get(129, 3, 1), 31);
    EXPECT_EQ(m.get(137, 3, 1), 0);
    EXPECT_EQ(m.run(370, 4, 0, 12).code, -19);
    EXPECT_EQ(m.get(130, 4, 0), 12);
    // The forwarded write's refusal is the answer.
    EXPECT_EQ(m.run(369, 2, 0, 30).code, -4);
}

TEST(PatchRouting, EffectDestinationsAskTheirPatchLibrary)
{
    BuiltInMemory m;
    m.set(kLock, 0, 4, 1);
    // The master switch alone refuses nothing.
    EXPECT_EQ(m.run(368, 0, 0, 5).code, 0);
    m.set(kLock, 0, 8, 1);
    // Value 5 is checked against the input patch lock and 130 against the output patch lock, so
    // each lock refuses only its own kind of point.
    EXPECT_EQ(m.run(368, 0, 0, 5).code, -18);    // input patch point
    EXPECT_EQ(m.run(368, 0, 0, 130).code, 0);    // output insert point
    m.set(kLock, 0, 8, 0);
    m.set(kLock, 0, 9, 1);
    EXPECT_EQ(m.run(368, 0, 0, 130).code, -18);
    // Leaving 158 for 0 is refused under the output lock, while channel 2, which held no point,
    // may be set to 0.
    m.set(368, 1, 1, 158);                        // leaving a monitor insert point
    EXPECT_EQ(m.run(368, 1, 1, 0).code, -18);
    EXPECT_EQ(m.run(368, 2, 1, 0).code, 0);
}

TEST(PatchRouting, EffectDestinationNumbering)
{
    struct Case {
        std::int32_t number;
        bool found;
        std::uint32_t element, channel;
    };
    // Numbers 1 to 64 map to element 125, 65 to 120 to 126, 121 to 156 to 133, and 157 onward to
    // 134, with the channel counted from the range start. For example, 120 gives 126 and channel
    // 120 - 65 = 55.
    static constexpr Case kCases[] = {{0, false, 0, 0},    {1, true, 125, 0},   {64, true, 125, 63},
                                      {65, true, 126, 0},  {120, true, 126, 55}, {121, true, 133, 0},
                                      {156, true, 133, 35}, {157, true, 134, 0}, {159, true, 134, 2}};
    for (const Case& c : kCases) {
        // Starting both at 99 shows that an unknown number such as 0 writes 0 into both outputs.
        std::uint32_t channel = 99, element = 99;
        EXPECT_EQ(patchrouting::GetChElemFromEffectDstData(c.number, &channel, &element), c.found) << c.number;
        EXPECT_EQ(element, c.element) << c.number;
        EXPECT_EQ(channel, c.channel) << c.number;
    }
}

TEST(PatchRouting, RangeTablesFindTheOutput)
{
    struct Case {
        std::int32_t number;
        const patchrouting::PatchRangeTable* table;
        std::uint32_t element, channel;
    };
    // With kPatch17, 24 gives 275 channel 23, 25 starts 276 at channel 0, 36 gives 277 channel 3,
    // and 37 finds nothing. A null table finds nothing and also yields zeros.
    const Case cases[] = {{24, &patchrouting::kPatch17, 275, 23}, {25, &patchrouting::kPatch17, 276, 0},
                          {36, &patchrouting::kPatch17, 277, 3},  {37, &patchrouting::kPatch17, 0, 0},
                          {25, &patchrouting::kPatch16, 0, 0},    {116, &patchrouting::kInsert16, 277, 3},
                          {57, &patchrouting::kInsert18, 275, 0}, {5, nullptr, 0, 0}};
    for (const Case& c : cases) {
        std::uint32_t element = 99, channel = 99;
        // A zero element means nothing was found, so the return value must agree with it.
        EXPECT_EQ(patchrouting::GetElementAndChForParamInRange(c.number, c.table, &element, &channel),
                  c.element != 0);
        EXPECT_EQ(element, c.element) << c.number;
        EXPECT_EQ(channel, c.channel) << c.number;
    }
}

// The element a source leaves runs its related procedure for the change to
// 0 before the write goes on to the partner.
std::vector<ElemParamRec>& relatedCalls()
{
    static std::vector<ElemParamRec> calls;
    return calls;
}
// Logs each record in call order and returns 1. The test then checks the order of these calls.
std::int32_t recordRelated(CElement**, ElemParamRec* rec, unsigned long)
{
    relatedCalls().push_back(*rec);
    return 1;
}

TEST(PatchRouting, TheLeftElementsRelatedProcedureRunsForZero)
{
    using namespace testtables;
    TableBuilder b;
    b.fillTo(128);
    // The two descriptors differ only in their procedure: 40 and 76 are the indexes the built-in
    // 128 and 136 select in the exception-table cases.
    ParamDesc in = param(0, 194, 0, ValueKind::U8, 3);
    in.exceptionProc = 40; // InSlotOutSrcExceptionProc
    ParamDesc out = in;
    out.exceptionProc = 76; // OutSlotOutSrcExceptionProc
    const std::uint16_t inRecord = b.addParam(in);
    const std::uint16_t outRecord = b.addParam(out);
    ElementSpec slots;
    slots.channels = 4;
    slots.related = 1;
    // Each element has 4 channels and 16 parameters sharing one descriptor, and related = 1 points
    // each at related[1], the recorder installed below.
    slots.records.assign(16, inRecord);
    b.addElement(slots); // 128
    b.fillTo(136);
    slots.records.assign(16, outRecord);
    b.addElement(slots); // 136
    // Copying the real table lets indexes 40 and 76 reach the real procedures inside this
    // test-built table.
    std::copy(std::begin(gExceptionProcTable), std::end(gExceptionProcTable), b.exceptions.begin());
    b.related[1] = recordRelated;
    BuiltMemory built;
    ASSERT_EQ(built.build(b), 0);

    relatedCalls().clear();
    // The first write records one call. The move of 5 adds two more: 128 with value 0, then 136
    // with value 5, giving 3 in all.
    ASSERT_EQ(built.element(128)->SetIndParamAndDirty(1, 3, 40, 0x1FFF), 0);
    ASSERT_EQ(built.element(128)->SetIndParamAndDirty(1, 3, 5, 0x1FFF), 0);
    ASSERT_EQ(relatedCalls().size(), 3u);
    EXPECT_EQ(relatedCalls()[1].element, 128u);
    EXPECT_EQ(relatedCalls()[1].value, 0);
    EXPECT_EQ(relatedCalls()[2].element, 136u);
    EXPECT_EQ(relatedCalls()[2].value, 5);
    EXPECT_EQ(built.element(128)->GetIndParamCore(1, 3, kPreviewStateAuto), 0);
    EXPECT_EQ(built.element(136)->GetIndParamCore(1, 3, kPreviewStateAuto), 5);
    // The element the source left is marked dirty under flag 0x20 after dropping to 0.
    EXPECT_TRUE(built.element(128)->GetIndParamDirty(1, 3, 0x20, false));
}

} // namespace
