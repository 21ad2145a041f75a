// The count of patch points that use a port, and the copy of the scene's
// selective-recall settings into the recall-safe setup.
#include "builtinmemory.h"

#include "mixcore/memory/memutil.h"

namespace {

using utiltest::Write;

class PatchAssign : public utiltest::BuiltinMemory {
protected:
    void SetUp() override
    {
        utiltest::BuiltinMemory::SetUp();
        fill({125, 126, 127, 128, 129, 130, 131, 133, 134, 135, 136, 137, 138, 139}, 0);
    }
};

TEST_F(PatchAssign, CountsInputAndOutputSidesApart)
{
    store({
        // Input side: input patch, insert inputs of inputs, outputs and monitor.
        {125, 0, 0, 5}, {125, 7, 0, 5}, {126, 3, 0, 5}, {133, 35, 0, 5}, {134, 2, 0, 5}, {125, 1, 0, 6},
        // Output side in the output-source numbering.
        {128, 3, 15, 40}, {131, 5, 0, 40}, {127, 0, 0, 40}, {135, 23, 0, 40}, {136, 0, 0, 40},
        {139, 0, 0, 40}, {136, 3, 15, 5},
        // Effect sources above 24 and GEQ sources are renumbered before counting.
        {129, 0, 1, 25}, {137, 7, 0, 24}, {130, 0, 0, 56}, {138, 19, 0, 1},
    });
    struct Case {
        bool output;
        unsigned long port;
        std::int32_t count;
    };
    const Case cases[] = {
        {false, 5, 5}, {false, 6, 1}, {false, 7, 0}, {false, 40, 0}, {false, 0, 0},
        {true, 40, 6}, {true, 5, 1},   // slot output 16 of slot 4 counts on the output side only
        {true, 93, 2},                 // effect source 25 and GEQ source 1
        {true, 25, 0}, {true, 24, 1}, {true, 148, 1}, {true, 56, 0},
        {true, 0, 0},                  // port 0 is no port, though most sources read 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(mem_GetPatchAssignNum(elements(), c.output, c.port), c.count)
            << (c.output ? "output" : "input") << " port " << c.port;
}

// The output count agrees with the output-use counters of the set-up, which
// count the GEQ and two-track outputs of the output patch too.
TEST_F(PatchAssign, OutputSideIncludesGEQAndTwoTrackOutputs)
{
    store({{138, 0, 0, 3}, {139, 2, 0, 95}});
    EXPECT_EQ(mem_GetPatchAssignNum(elements(), true, 95), 2);
}

class SelectiveToSafe : public utiltest::BuiltinMemory {};

TEST_F(SelectiveToSafe, CopiesOnlyWhileTheModeIsZero)
{
    // kSceneRecallSafeMix -> kSetupRecallSafeMix, kSceneRecallSafeMIDIRemote -> kSetupRecallSafeMIDIRemote.
    fill({7, 14, 252, 259}, 0);
    store({{7, 3, 0, 1}, {7, 3, 1, 0x41}, {14, 6, 0, 1}});

    store({5, 0, 1, 1}); // kRecallSafeMode of kSceneRecallSafeMaster
    EXPECT_EQ(mem_CopySelectiveToSafe(elements(), memory->GetElementCount()), 0);
    EXPECT_EQ(read(252, 3, 0), 0);
    EXPECT_EQ(read(259, 6, 0), 0);

    store({5, 0, 1, 0});
    EXPECT_EQ(mem_CopySelectiveToSafe(elements(), memory->GetElementCount()), 1);
    EXPECT_EQ(read(252, 3, 0), 1);
    EXPECT_EQ(read(252, 3, 1), 0x41);
    EXPECT_EQ(read(252, 2, 0), 0);
    EXPECT_EQ(read(259, 6, 0), 1);
    EXPECT_TRUE(element(259)->GetIndParamDirty(6, 0, 0x20, false)); // on its way to the console
}

} // namespace
