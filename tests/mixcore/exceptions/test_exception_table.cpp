// The exception table and the built-in descriptors that select its entries.
#include "builtinmemory.h"

#include "mixcore/memory/procs/exception_procs.h"

#include <gtest/gtest.h>

using namespace exctest;

namespace {

// Checks that each of the kException entries of gExceptionProcTable is bound, that entry 0 is
// DummyExceptionProc, and that the built-in table set points at this very array, so any index a
// descriptor holds reaches these procedures.
TEST(ExceptionTable, EveryEntryIsBoundAndTheTableSetUsesIt)
{
    for (unsigned i = 0; i < ProcTableSize::kException; ++i)
        EXPECT_NE(gExceptionProcTable[i], nullptr) << i;
    // Index 0 is what a descriptor holds when it selects nothing; BuiltInMemory::run() skips the
    // call for it, but the entry must still be callable.
    EXPECT_EQ(gExceptionProcTable[0], &DummyExceptionProc);
    // This compares addresses, so a table set holding a copy with the same contents would fail
    // here.
    EXPECT_EQ(builtinTableGlobal().exceptionProcTable, gExceptionProcTable.data());
}

// One parameter of each procedure, as the console's descriptors select them.
TEST(ExceptionTable, DescriptorsSelectTheConsolesProcedures)
{
    // Each case gives one element and parameter and the index its descriptor is expected to
    // select.
    struct Case {
        std::uint32_t element, parameter;
        unsigned index;
    };
    static constexpr Case kCases[] = {
        {145, 0, 1},    {145, 36, 1},   {145, 5, 2},    {145, 12, 2},   {143, 0, 3},    {333, 0, 4},
        {337, 0, 4},    {338, 0, 5},    {338, 1, 5},    {61, 0, 6},     {94, 0, 6},     {211, 0, 7},
        {213, 0, 8},    {214, 0, 9},    {207, 0, 10},   {212, 0, 11},   {209, 0, 12},   {208, 0, 13},
        {210, 0, 14},   {157, 0, 15},   {158, 7, 15},   {109, 0, 16},   {354, 1, 17},   {354, 9, 18},
        {354, 8, 19},   {354, 7, 20},   {358, 0, 21},   {194, 7, 22},   {195, 2, 22},   {278, 0, 23},
        {368, 1, 24},   {118, 0, 25},   {118, 42, 25},  {369, 1, 26},   {31, 1, 27},    {42, 12, 27},
        {45, 9, 27},    {49, 2, 27},    {44, 0, 27},    {115, 0, 28},   {115, 34, 28},  {370, 0, 29},
        {162, 1, 30},   {48, 10, 31},   {48, 22, 31},   {114, 0, 32},   {37, 0, 33},    {131, 0, 34},
        {129, 1, 35},   {130, 0, 36},   {127, 0, 37},   {132, 0, 38},   {125, 0, 39},   {128, 15, 40},
        {112, 1, 41},   {206, 4, 41},   {215, 0, 41},   {220, 0, 41},   {342, 0, 41},   {41, 0, 42},
        {43, 0, 42},    {30, 0, 43},    {38, 1, 44},    {84, 9, 45},    {101, 2, 46},   {67, 9, 47},
        {86, 21, 47},   {67, 42, 48},   {86, 22, 48},   {100, 30, 48},  {95, 0, 49},    {92, 1, 50},
        {57, 1, 51},    {73, 2, 51},    {107, 0, 51},   {71, 7, 52},    {105, 3, 52},   {54, 72, 53},
        {20, 0, 54},    {82, 0, 55},    {63, 0, 56},    {55, 11, 57},   {54, 4, 58},    {54, 74, 58},
        {73, 0, 59},    {29, 0, 60},    {23, 0, 61},    {196, 27, 61},  {197, 7, 61},   {354, 12, 61},
        {40, 1, 62},    {117, 0, 63},   {93, 0, 64},    {97, 0, 65},    {139, 0, 66},   {108, 0, 67},
        {85, 0, 68},    {137, 1, 69},   {91, 2, 70},    {138, 0, 71},   {133, 0, 72},   {135, 0, 73},
        {28, 1, 74},    {90, 0, 74},    {134, 0, 75},   {142, 0, 75},   {136, 15, 76},  {116, 42, 77},
        {328, 4, 78},   {153, 0, 79},   {126, 0, 80},   {332, 0, 81},   {287, 42, 82},  {250, 0, 83},
        {6, 1, 84},     {251, 1, 84},   {167, 0, 85},   {205, 0, 86},   {96, 0, 87},    {106, 0, 88},
        {247, 2, 89},   {242, 4, 90},   {242, 7, 91},   {264, 1, 92},   {271, 0, 93},   {272, 0, 94},
        {192, 9, 95},   {193, 9, 95},
    };
    // The constructor initializes the memory from builtinTableGlobal(), so these are the console's
    // own descriptors, not a test table.
    BuiltInMemory m;
    // Every case index must stay below kException, because it indexes this array.
    bool seen[ProcTableSize::kException] = {};
    for (const Case& c : kCases) {
        // exceptionIndex() reads the parameter's descriptor index and then its exceptionProc, so
        // the channel plays no part and the cases carry none.
        EXPECT_EQ(m.exceptionIndex(c.element, c.parameter), c.index) << c.element << "/" << c.parameter;
        seen[c.index] = true;
    }
    // This starts at 1 because index 0 needs no case. Adding an entry to the table without a case
    // here fails this loop.
    for (unsigned i = 1; i < ProcTableSize::kException; ++i)
        EXPECT_TRUE(seen[i]) << "no case for procedure " << i;
    // Parameters next to selected ones that select nothing.
    for (const Case& c : {Case{38, 0, 0}, Case{40, 0, 0}, Case{48, 9, 0}, Case{54, 2, 0}, Case{157, 8, 0},
                          Case{193, 10, 0}, Case{197, 8, 0}, Case{328, 17, 0}, Case{242, 5, 0}})
        EXPECT_EQ(m.exceptionIndex(c.element, c.parameter), 0u) << c.element << "/" << c.parameter;
}

} // namespace
