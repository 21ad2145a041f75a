// The write path: exception procedure, related procedure, store, mark, callbacks;
// limits, defaults and computed reads through the procedure tables.
#include "tablebuilder.h"

#include <gtest/gtest.h>

#include <string>

using namespace testtables;

namespace {

// What the procedures saw, in order.
std::vector<std::string>& trace()
{
    // One trace shared by every procedure and callback below, kept in a function-local static so
    // all tests append to the same vector; SetUp clears it, and tests outside the fixture clear it
    // themselves before reading it.
    static std::vector<std::string> t;
    return t;
}
// Answers the procedures give, set per test; SetUp puts them back to 0 and 1 so a test that
// changes them does not leak into the next fixture test.
std::int32_t gExceptionAnswer = 0;
std::int32_t gRelatedAnswer = 1;
std::uint32_t gRelatedFlagsSeen = 0;
// Read by describe, which dereferences it, so each test whose tables call exceptionProc or
// relatedProc must set it to the built memory first.
CMixerMemory* gMemory = nullptr;

// Builds "who value over stored", e.g. "exception 30 over 0" when 30 is written onto a parameter
// still holding 0; the stored value is read with the raw flag, so a computed-read procedure would
// not change it.
std::string describe(const char* who, const ElemParamRec* rec)
{
    const std::int32_t stored = gMemory->GetElement(rec->element)->GetIndParam(rec->channel, rec->parameter, true);
    return std::string(who) + " " + std::to_string(rec->value) + " over " + std::to_string(stored);
}

// Records the write as it looks before the store, then lets gExceptionAnswer decide: the tests
// expect 0 to let the write go on and the negative answers in ExceptionAnswers to stop it.
std::int32_t exceptionProc(CElement**, ElemParamRec* rec, unsigned long)
{
    trace().push_back(describe("exception", rec));
    return gExceptionAnswer;
}

// Retargets the write instead of refusing it: a write of 21 to parameter 0 becomes 42 on parameter
// 1 of the same element and channel.
std::int32_t redirectingException(CElement**, ElemParamRec* rec, unsigned long)
{
    rec->parameter = 1;
    rec->value *= 2;
    return 0;
}

std::int32_t relatedProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    trace().push_back(describe("related", rec));
    // Captures the element's related dirty flag while the procedure runs; the first fixture test
    // expects it to equal the write's own mask, 0x1FDF, and to read 0x1FFF again once the write is
    // over.
    gRelatedFlagsSeen = elements[0]->GetRelatedDirtyFlag();
    (void)flags;
    // 1 lets the store go ahead; an answer of 0 cancels it, and the write then reports kSameParam.
    return gRelatedAnswer;
}

// Moves parameter 2 along with every write, in the related-store style.
std::int32_t followingRelated(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Stores value + 1 in parameter 2 through the related store and passes the write's flags on,
    // so after the redirect above 42 lands on parameter 1 and 43 on parameter 2.
    elements[0]->SetRelatedParam(rec->element, rec->channel, 2, rec->value + 1, static_cast<std::uint32_t>(flags));
    return 1;
}

// Only the maximum depends on the channel: with a descriptor maximum of 50, channel 1 gets 49 and
// channel 2 gets 48, while the minimum is left as the record holds it.
std::int32_t limitProc(CElement**, ElemParamRec* rec, bool maximum)
{
    return maximum ? rec->value - static_cast<std::int32_t>(rec->channel) : rec->value;
}

std::int32_t defaultProc(CElement**, CLibraryBase**, std::uint32_t, std::uint32_t, std::uint32_t channel)
{
    // Channel-dependent default, e.g. channel 1 gives 101, so a test can tell it apart from the
    // descriptor default 7.
    return static_cast<std::int32_t>(100 + channel);
}

std::int32_t getProc(CElement**, ElemParamRec* rec)
{
    // Channel 0 answers 1 and the stored value is read unchanged; other channels answer 0 with the
    // value rewritten, so a stored 3 reads as 30.
    if (rec->channel == 0)
        return 1; // keep the stored value
    rec->value = rec->value * 10;
    return 0;
}

// Counts calls across the relative-write test; tests set it before each write to pick which call
// is refused.
int gSteps = 0;
std::int32_t steppedException(CElement**, ElemParamRec*, unsigned long)
{
    // Refuses only the call that brings the count to 2; starting from 0 that is the second step,
    // starting from 2 no call is refused.
    return ++gSteps == 2 ? -1 : 0;
}

void traceCallback(CallbackParams p)
{
    trace().push_back("callback " + std::to_string(p.kind));
}

class MemWritePath : public ::testing::Test {
protected:
    void SetUp() override
    {
        trace().clear();
        gExceptionAnswer = 0;
        gRelatedAnswer = 1;
        gSteps = 0;
        // Parameter 0 of element 0 is guarded by exception procedure 7; parameters 1 and 2 share a
        // plain descriptor, and the element runs related procedure 12 on writes.
        ParamDesc guarded = param(0, 100, 0, 1);
        guarded.exceptionProc = 7;
        const auto g = b.addParam(guarded);
        const auto plain = b.addParam(param(0, 100, 0, 1));
        b.exceptions[7] = exceptionProc;
        b.related[12] = relatedProc;
        b.addElement({.channels = 2, .records = {g, plain, plain}, .related = 12}); // 0
        ASSERT_EQ(built.build(b), 0);
        // describe needs the memory this fixture built.
        gMemory = built.memory.get();
        // The tests read callbacks both from the trace (first test) and from CallbackLog
        // (ExceptionAnswers), so each write is expected to reach both procedures registered here.
        built.memory->SetCallbackProc(0x1FFF, traceCallback);
        CallbackLog::calls().clear();
        built.memory->SetCallbackProc(0x1FFF, CallbackLog::record);
    }
    TableBuilder b;
    BuiltMemory built;
};

TEST_F(MemWritePath, ProceduresRunBeforeTheStoreAndCallbacksAfter)
{
    // Channel 1, parameter 0, value 30, mask 0x1FDF: the expected order is exception procedure,
    // related procedure, then two callbacks of kinds 28 and 27, both procedures seeing the old
    // value 0.
    ASSERT_EQ(built.element(0)->SetIndParamAndDirty(1, 0, 30, 0x1FDF), 0);
    const std::vector<std::string> expected = {"exception 30 over 0", "related 30 over 0", "callback 28",
                                               "callback 27"};
    EXPECT_EQ(trace(), expected);
    EXPECT_EQ(gRelatedFlagsSeen, 0x1FDFu);
    EXPECT_EQ(built.element(0)->GetRelatedDirtyFlag(), 0x1FFFu);
    EXPECT_EQ(built.element(0)->GetIndParam(1, 0), 30);
}

TEST_F(MemWritePath, RelatedProcedureRunsOnlyWithTheGroupPairSwitchAndForAChange)
{
    // With the group-pair switch off the first write of 5 stores without the related procedure;
    // the second identical write changes nothing, so it too skips the procedure and only the first
    // write's two callbacks remain in the trace.
    built.memory->SetGroupPairEnableAll(false);
    ASSERT_EQ(built.element(0)->SetIndParamAndDirty(0, 1, 5, 0x1FFF), 0);
    built.memory->SetGroupPairEnableAll(true);
    ASSERT_EQ(built.element(0)->SetIndParamAndDirty(0, 1, 5, 0x1FFF), MemResult::kSameParam);
    EXPECT_EQ(trace(), (std::vector<std::string>{"callback 28", "callback 27"}));

    // An answer of 0 cancels the store.
    trace().clear();
    gRelatedAnswer = 0;
    // The related procedure sees 6 over 5, answers 0, the store is dropped and no callbacks
    // follow.
    EXPECT_EQ(built.element(0)->SetIndParamAndDirty(0, 1, 6, 0x1FFF), MemResult::kSameParam);
    EXPECT_EQ(built.element(0)->GetIndParam(0, 1), 5);
    EXPECT_EQ(trace(), (std::vector<std::string>{"related 6 over 5"}));
}

TEST_F(MemWritePath, ExceptionAnswers)
{
    struct Case {
        std::int32_t answer;
        std::int32_t result;
        bool announced44;
    };
    // Answer, expected result, and whether a kLocked callback is sent: -18 is passed back and
    // announced, -19 becomes result 0 yet still stores nothing, -1 and -11 are passed back
    // silently.
    for (const Case& c : {Case{-18, -18, true}, Case{-19, 0, false}, Case{-1, -1, false}, Case{-11, -11, false}}) {
        trace().clear();
        CallbackLog::calls().clear();
        gExceptionAnswer = c.answer;
        EXPECT_EQ(built.element(0)->SetIndParamAndDirty(1, 0, 40, 0x1FFF), c.result) << c.answer;
        // No answer stores anything: channel 1 parameter 0 keeps its initial 0.
        EXPECT_EQ(built.element(0)->GetIndParam(1, 0), 0) << "nothing stored for " << c.answer;
        const auto locked = CallbackLog::ofKind(CallbackKind::kLocked);
        ASSERT_EQ(locked.size(), c.announced44 ? 1u : 0u);
        if (c.announced44) {
            // The locked callback carries the write's mask and the refused value 40 in data[0],
            // followed by 0, 0 and 1.
            EXPECT_EQ(locked[0].mask, 0x1FFFu);
            EXPECT_EQ(locked[0].data[0], 40u);
            EXPECT_EQ(locked[0].data[1], 0u);
            EXPECT_EQ(locked[0].data[2], 0u);
            EXPECT_EQ(locked[0].data[3], 1u);
        }
        EXPECT_EQ(CallbackLog::ofKind(CallbackKind::kValue).size(), 0u);
    }
}

TEST(MemWriteProcedures, ExceptionMayRedirectTheWrite)
{
    TableBuilder b;
    ParamDesc redirected = param(0, 100, 0, 1);
    redirected.exceptionProc = 3;
    const auto r = b.addParam(redirected);
    b.exceptions[3] = redirectingException;
    b.related[4] = followingRelated;
    // Only parameter 0 uses the redirecting exception; parameters 1 and 2 use descriptor 0 and
    // take the stored values from the procedures.
    b.addElement({.records = {r, 0, 0}, .related = 4});
    BuiltMemory built;
    ASSERT_EQ(built.build(b), 0);
    ASSERT_EQ(built.element(0)->SetIndParamAndDirty(0, 0, 21, 0x1FFF), 0);
    // Parameter 0 keeps 0 because the record was retargeted; 21 doubled gives 42 on parameter 1,
    // and the related store puts 43 on parameter 2 and marks it in set 0x20.
    EXPECT_EQ(built.element(0)->GetIndParam(0, 0), 0);
    EXPECT_EQ(built.element(0)->GetIndParam(0, 1), 42);
    EXPECT_EQ(built.element(0)->GetIndParam(0, 2), 43);
    EXPECT_TRUE(built.element(0)->GetIndParamDirty(0, 2, 0x20, false));
}

TEST(MemWriteProcedures, LimitDefaultAndComputedValueProcedures)
{
    TableBuilder b;
    // Range 0 to 50 with descriptor default 7, plus limit procedure 2 and default procedure 1; the
    // computed parameter below reads through get procedure 3.
    ParamDesc limited = param(0, 50, 7, 1);
    limited.limitProc = 2;
    limited.defaultProc = 1;
    ParamDesc computed = param(0, 255, 0, 1);
    computed.getProc = 3;
    const auto l = b.addParam(limited);
    const auto c = b.addParam(computed);
    b.minMax[2] = limitProc;
    b.defaults[1] = defaultProc;
    b.get[3] = getProc;
    b.addElement({.channels = 3, .records = {l, c}});
    BuiltMemory built;
    ASSERT_EQ(built.build(b), 0);
    CElement* e = built.element(0);

    // The procedure maximum for channel 2 is 50 - 2 = 48, while the core maximum is the
    // descriptor's 50.
    EXPECT_EQ(e->GetIndParamMax(0, 2), 48);
    EXPECT_EQ(e->GetIndParamMaxCore(0), 50);
    ASSERT_EQ(e->SetIndParamAndDirty(2, 0, 99, 0x1FFF), 0);
    EXPECT_EQ(e->GetIndParam(2, 0), 48);                 // clamped by the procedure's maximum
    EXPECT_EQ(e->GetIndParamDefault(1, 0), 101);         // the default procedure
    EXPECT_EQ(e->GetIndParamDefault(0u), 7);             // the descriptor default
    EXPECT_TRUE(e->HasDefaultProc(0));
    // SetIndParamCore does not clamp here: 50 exceeds channel 1's maximum of 49, and the test
    // expects the stored value to become the default procedure's 101 instead.
    e->SetIndParamCore(1, 0, 50, kPreviewStateAuto);     // above channel 1's maximum 49
    EXPECT_EQ(e->GetIndParam(1, 0), 101);

    e->SetIndParamCore(1, 1, 3, kPreviewStateAuto);
    e->SetIndParamCore(0, 1, 3, kPreviewStateAuto);
    // The computed read multiplies channel 1's stored 3 to 30; channel 0 keeps 3, and the raw read
    // of channel 1 still gives 3.
    EXPECT_EQ(e->GetIndParam(1, 1), 30);
    EXPECT_EQ(e->GetIndParam(0, 1), 3);
    EXPECT_EQ(e->GetIndParam(1, 1, true), 3);
}

TEST(MemWriteProcedures, RelativeWriteStepsThroughGainParameters)
{
    TableBuilder b;
    ParamDesc gain = param(-100, 100, 0, 130);
    gain.exceptionProc = SteppedExceptionProc::kGain;
    ParamDesc other = param(-100, 100, 0, 130);
    other.exceptionProc = 5;
    const auto g = b.addParam(gain);
    const auto o = b.addParam(other);
    b.exceptions[SteppedExceptionProc::kGain] = steppedException;
    b.exceptions[5] = steppedException;
    b.addElement({.records = {g, o}});
    BuiltMemory built;
    ASSERT_EQ(built.build(b), 0);
    CElement* e = built.element(0);

    gSteps = 0;
    // A relative +3 on a gain parameter goes one unit at a time through the exception procedure:
    // step one stores 1, step two is refused with -1, and the write stops there.
    EXPECT_EQ(e->SetIndParamRelativeAndDirty(0, 0, 3, 0x1FFF), -1); // the second step is refused
    EXPECT_EQ(gSteps, 2);                                             // the third is not tried
    EXPECT_EQ(e->GetIndParam(0, 0), 1);

    // Parameter 1 uses exception procedure 5, not the gain one, so +250 is a single write clamped
    // to the maximum 100; with the counter at 2 that one call makes it 3 and is accepted.
    gSteps = 2;
    EXPECT_EQ(e->SetIndParamRelativeAndDirty(0, 1, 250, 0x1FFF), 0); // one clamped write
    EXPECT_EQ(gSteps, 3);
    EXPECT_EQ(e->GetIndParam(0, 1), 100);
    EXPECT_EQ(e->SetIndParamRelativeAndDirty(0, 1, 0, 0x1FFF), MemResult::kSameParam);
    // The element was built without a channel count, and channel 1 is refused as out of range.
    EXPECT_EQ(e->SetIndParamRelativeAndDirty(1, 1, 1, 0x1FFF), MemResult::kOutOfRange);
}

TEST(MemWriteProcedures, RelatedStoreAndBlockWrites)
{
    TableBuilder b;
    ParamDesc guarded = param(0, 100, 0, 1);
    guarded.exceptionProc = 7;
    const auto g = b.addParam(guarded);
    b.exceptions[7] = exceptionProc;
    b.related[12] = relatedProc;
    b.addElement({.channels = 2, .records = {g, 0}, .related = 12});
    BuiltMemory built;
    ASSERT_EQ(built.build(b), 0);
    gMemory = built.memory.get();
    trace().clear();
    CElement* e = built.element(0);

    // No procedure runs for a related store; it marks what changed.
    EXPECT_EQ(e->SetRelatedParam(0, 1, 0, 200, 0x22), 0);
    EXPECT_EQ(e->GetIndParam(1, 0, true), 200); // no limits either
    EXPECT_TRUE(trace().empty());
    EXPECT_TRUE(e->GetIndParamDirty(1, 0, 0x20, false));
    EXPECT_EQ(e->SetRelatedParam(0, 1, 0, 200, 0x22), MemResult::kSameParam);
    // Element 1 does not exist and element 0 has only channels 0 and 1, so both are out of range.
    EXPECT_EQ(e->SetRelatedParam(1, 0, 0, 1, 0x22), MemResult::kOutOfRange);
    EXPECT_EQ(e->SetRelatedParam(0, 2, 0, 1, 0x22), MemResult::kOutOfRange);

    // The first pass stops at the first refusal; the second runs the related procedure for every entry.
    const BlockParamEntry entries[] = {{0, 0, 1, 5}, {0, 1, 0, 200}, {0, 0, 0, 9}};
    EXPECT_EQ(e->SetBlockParamAndDirty(entries, 3, 0x1FFF), MemResult::kSameParam);
    // The entry before the refusal is stored (5 on channel 0 parameter 1); the entry after it is
    // not, so channel 0 parameter 0 stays 0.
    EXPECT_EQ(e->GetIndParam(0, 1), 5);
    EXPECT_EQ(e->GetIndParam(0, 0), 0);
    EXPECT_EQ(trace().size(), 3u);
    EXPECT_EQ(e->DoRelatedProc(0, 0, 0, 13, 0x1FFF), 13);
}

TEST(MemWriteProcedures, EditFlagsLockParametersUnlessRecalling)
{
    TableBuilder b;
    // Element with two channels and edit flags; the flags lock single parameters against writes.
    b.addElement({.channels = 2, .records = {0, 0}, .editFlags = true});
    BuiltMemory built;
    ASSERT_EQ(built.build(b), 0);
    CElement* e = built.element(0);
    ASSERT_EQ(e->SetIndEditFlag(1, 0, true), 0);
    EXPECT_EQ(e->GetIndEditFlag(1, 0), 1);
    // The set edit flag refuses writes to channel 1 parameter 0 only; the same parameter on
    // channel 0 still takes 5.
    EXPECT_EQ(e->SetIndParamAndDirty(1, 0, 5, 0x1FFF), MemResult::kEditFlagIsSet);
    EXPECT_EQ(e->SetIndParamAndDirty(0, 0, 5, 0x1FFF), 0);

    e->ResetAllParamDirty(0x1FFF);
    // Marking sets 0x02 and 0x04 on the locked parameter marks only set 0x02.
    EXPECT_EQ(e->SetIndParamDirty(1, 0, 0x06), 0);
    EXPECT_TRUE(e->GetIndParamDirty(1, 0, 0x02, false));
    EXPECT_FALSE(e->GetIndParamDirty(1, 0, 0x04, false)); // set 2 is not marked for a locked parameter

    // While recalling, the edit flag does not block the write, and the value stays after recalling
    // is switched off.
    built.memory->SetRecalling(true);
    EXPECT_EQ(e->SetIndParamAndDirty(1, 0, 5, 0x1FFF), 0);
    built.memory->SetRecalling(false);
    EXPECT_EQ(e->GetIndParam(1, 0), 5);
}

} // namespace
