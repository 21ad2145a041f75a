// The callback stack.
#include "tablebuilder.h"

#include "mixcore/memory/stackedcallback.h"

#include <gtest/gtest.h>

using namespace testtables;

namespace {

// Counts calls to the helper callbacks below; each test resets it before the walk it checks.
int gCalls = 0;
void counter(CallbackParams) { ++gCalls; }

// The stack that clearing and adding change; it must be set before either is registered.
CStackedCallback* gStack = nullptr;
void clearing(CallbackParams)
{
    ++gCalls;
    // Empties the list while the stack is walking it.
    gStack->RemoveAllCallbacks();
}
void adding(CallbackParams)
{
    ++gCalls;
    // Adds a counter only on the first call, so the walk gains exactly one entry.
    if (gCalls == 1)
        gStack->SetCallback(0x1FFF, counter);
}

CMixerMemory* gMemory = nullptr;
int gWrites = 0;
// Writes the memory from inside its own callback, forever.
void writer(CallbackParams p)
{
    // Reacts only to value announcements, so the dirty announcements from its own writes are not
    // counted.
    if (p.kind != CallbackKind::kValue)
        return;
    ++gWrites;
    // Writes element 0's first parameter to the announced value plus one, kept below 200, so every
    // call is a changed value and announces again.
    gMemory->GetElement(0)->SetIndParamAndDirty(0, 0, static_cast<std::int32_t>(p.data[0] + 1) % 200, 0x1FFF);
}

TEST(MemCallbacks, MasksSelectTheCallbacks)
{
    struct Case {
        std::uint32_t mask;
        int calls;
    };
    // The callback is registered with mask 0x1FDF, and a call reaches it only when the call's mask
    // shares a bit with that: 0x20 and 0x2000 share none, while 0x02 does.
    for (const Case& c : {Case{0x20, 0}, Case{0x1FDF, 1}, Case{0x1FFF, 1}, Case{0x2000, 0}, Case{0x02, 1}}) {
        // A new stack for each case, so the calls are not added up across cases.
        CStackedCallback stack(nullptr);
        gCalls = 0;
        stack.CallCallbacks(c.mask, CallbackParams{}); // empty list: nothing
        // SetCallback returns 1 when it registers the callback.
        ASSERT_EQ(stack.SetCallback(0x1FDF, counter), 1);
        stack.CallCallbacks(c.mask, CallbackParams{});
        EXPECT_EQ(gCalls, c.calls) << std::hex << c.mask;
    }
}

TEST(MemCallbacks, ListOrderDuplicatesAndRecordWords)
{
    CStackedCallback stack(nullptr);
    // A null callback is refused with 0 and not added.
    EXPECT_EQ(stack.SetCallback(0x1FFF, nullptr), 0);
    stack.SetCallback(0x1FFF, CallbackLog::record);
    // The same function registered twice is kept twice and called twice.
    stack.SetCallback(0x1FFF, CallbackLog::record);
    EXPECT_EQ(stack.GetNumCallbacks(), 2u);
    CallbackLog::calls().clear();
    CallbackParams p{};
    p.kind = 5;
    p.data[0] = 9;
    p.mask = 0xDEAD;
    p.mode = 7;
    // The call's own mask replaces p.mask and mode arrives as 0, while data passes through
    // unchanged.
    stack.CallCallbacks(0x22, p);
    ASSERT_EQ(CallbackLog::calls().size(), 2u);
    EXPECT_EQ(CallbackLog::calls()[1].mask, 0x22u);
    EXPECT_EQ(CallbackLog::calls()[1].mode, 0u);
    EXPECT_EQ(CallbackLog::calls()[1].data[0], 9u);
    stack.RemoveAllCallbacks();
    EXPECT_EQ(stack.GetNumCallbacks(), 0u);
}

TEST(MemCallbacks, CallbacksMayChangeTheListWhileItIsWalked)
{
    CStackedCallback stack(nullptr);
    gStack = &stack;
    stack.SetCallback(0x1FFF, clearing);
    stack.SetCallback(0x1FFF, counter);
    gCalls = 0;
    stack.CallCallbacks(0x1FFF, CallbackParams{});
    EXPECT_EQ(gCalls, 1); // the second callback was removed before its turn
    EXPECT_EQ(stack.GetNumCallbacks(), 0u);

    stack.SetCallback(0x1FFF, adding);
    gCalls = 0;
    stack.CallCallbacks(0x1FFF, CallbackParams{});
    EXPECT_EQ(gCalls, 2); // a callback added during the walk is reached in it
    EXPECT_EQ(stack.GetNumCallbacks(), 2u);
}

TEST(MemCallbacks, ACallbackThatKeepsWritingCannotRecurseWithoutEnd)
{
    TableBuilder b;
    b.addElement({.records = {0}});
    BuiltMemory built;
    ASSERT_EQ(built.build(b), 0);
    gMemory = built.memory.get();
    gWrites = 0;
    built.memory->SetCallbackProc(0x1FFF, writer);
    // The write reaches writer, which writes again from inside the announcement.
    ASSERT_EQ(built.element(0)->SetIndParamAndDirty(0, 0, 1, 0x1FFF), 0);
    // Nested announcements are delivered up to the nesting limit, then dropped.
    EXPECT_EQ(gWrites, static_cast<int>(CStackedCallback::kMaxNesting));
    EXPECT_GT(built.memory->GetCallbackStack()->GetDroppedAnnouncements(), 0u);
    // The stored value is the first write of 1 plus one for each nested call that was delivered.
    EXPECT_EQ(built.element(0)->GetIndParam(0, 0), 1 + static_cast<int>(CStackedCallback::kMaxNesting));
}

} // namespace
