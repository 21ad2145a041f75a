// Building, resetting and destroying the memory; the mixer-wide switches.
#include "tablebuilder.h"

#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/chcopy.h"
#include "mixcore/memory/elementdescparser.h"
#include "mixcore/memory/elementvsc.h"
#include "mixcore/memory/globalpaste.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/memids.h"
#include "mixcore/memory/stackedcallback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with __SANITIZE_ADDRESS__, Clang through __has_feature; either
// one enables the allocator queries used below.
#define RX8C_HAS_ALLOCATOR_INTERFACE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RX8C_HAS_ALLOCATOR_INTERFACE 1
#endif
#endif
#ifndef RX8C_HAS_ALLOCATOR_INTERFACE
#define RX8C_HAS_ALLOCATOR_INTERFACE 0
#endif
#if RX8C_HAS_ALLOCATOR_INTERFACE
// The sanitizer runtime's allocator interface (its header does not come
// with every compiler).
extern "C" int __sanitizer_get_ownership(const volatile void* p);
// Declared here by hand; the runtime provides them only in sanitizer builds.
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

using namespace testtables;

namespace {

// kBackupKeySelect at 287 with kKeySelectPreview filled with its maximum 1,
// element 290 in area 4 with defaults, element 300 in area 0.
struct KeySelectTables {
    KeySelectTables()
    {
        // A 0 to 1 parameter that is filled with its maximum, and a -10 to 10 parameter with
        // descriptor default 7.
        const auto bit = builder.addParam(param(0, 1, 0, 0, /*fill maximum*/ 2));
        const auto withDefault = builder.addParam(param(-10, 10, 7, 130));
        // Pads with elements up to the key-select index, so the next element added takes that
        // index.
        builder.fillTo(memid::kBackupKeySelect);
        ElementSpec keySelect;
        keySelect.preview = true;
        // 43 records on descriptor 0, with only kKeySelectPreview given the bit parameter.
        keySelect.records.assign(43, 0);
        keySelect.records[memid::kKeySelectPreview] = bit;
        builder.addElement(keySelect);
        // Padding again so the setup element lands at index 290 and the scene element at 291,
        // giving 292 elements.
        builder.fillTo(290);
        ElementSpec setup;
        setup.area = 4;
        setup.channels = 3;
        setup.records = {withDefault, withDefault};
        builder.addElement(setup); // 290
        ElementSpec scene;
        scene.area = 0;
        scene.channels = 2;
        scene.records = {withDefault};
        builder.addElement(scene); // 291
    }
    TableBuilder builder;
};

TEST(MemMixerBuild, ModeOtherThanZeroBuildsNothing)
{
    KeySelectTables t;
    BuiltMemory built;
    // Any mode other than 0 is refused with kNotAvailable and leaves no elements, no element table
    // and layout mode 0.
    EXPECT_EQ(built.build(t.builder, 1), MemResult::kNotAvailable);
    EXPECT_EQ(built.memory->GetElementCount(), 0u);
    EXPECT_EQ(built.memory->GetElements(), nullptr);
    EXPECT_EQ(built.memory->GetLayoutMode(), 0u);
}

TEST(MemMixerBuild, StateAfterInitialize)
{
    KeySelectTables t;
    BuiltMemory built;
    ASSERT_EQ(built.build(t.builder), 0);
    CMixerMemory& m = *built.memory;
    EXPECT_EQ(m.GetElementCount(), 292u);
    // The fill put kKeySelectPreview at its maximum 1; after Initialize it reads 0.
    EXPECT_EQ(built.element(memid::kBackupKeySelect)->GetIndParam(0, memid::kKeySelectPreview), 0);
    EXPECT_TRUE(m.GetSwitch(CMixerMemory::Switch::GroupPairEnable));
    EXPECT_FALSE(m.GetEditFlagMask());
    EXPECT_FALSE(m.GetRecalling());
    EXPECT_TRUE(m.GetCallbackEnable());
    EXPECT_FALSE(m.GetInitializing());
    EXPECT_EQ(m.Machine().previewDirtyMask, 0x1Au);
    EXPECT_EQ(m.Machine().relatedDirtyFlags, 0x1FFFu);
    // The scene alternative, the preview alternative and the play buffer each start at the address
    // of a memory kind.
    EXPECT_EQ(m.Machine().sceneAlternative, m.GetMemoryAddress(MemoryLayout::kindOf(0)));
    EXPECT_EQ(m.Machine().previewAlternative, m.GetMemoryAddress(MemoryLayout::kindOf(11)));
    EXPECT_EQ(m.GetPlayBufferBase(), m.GetMemoryAddress(MemoryLayout::kindOf(12)));
    EXPECT_EQ(m.GetMachineCount(), 1);

    // Every element is marked in sets 0, 1 and 4, and in no other set.
    CElement* setup = built.element(290);
    EXPECT_TRUE(setup->GetElementDirty(0x01));
    EXPECT_TRUE(setup->GetElementDirty(0x02));
    EXPECT_TRUE(setup->GetElementDirty(0x10));
    EXPECT_FALSE(setup->GetElementDirty(0x04));
    EXPECT_FALSE(setup->GetElementDirty(0x20));
    EXPECT_TRUE(setup->GetIndParamDirty(2, 1, 0x02, false));
    EXPECT_FALSE(setup->GetIndParamDirty(2, 1, 0x20, false));
    // Writing kKeySelectPreview back to 0 marked it with every set.
    EXPECT_TRUE(built.element(memid::kBackupKeySelect)->GetIndParamDirty(0, memid::kKeySelectPreview, 0x20, false));
}

TEST(MemMixerBuild, ElementObjectTableAndSourceConversionElements)
{
    BuiltMemory built;
    // An empty TableGlobal and 0 machines: the built-in tables are used and one machine is set up.
    ASSERT_EQ(built.memory->Initialize(TableGlobal{}, built.blocks->global(), 0, nullptr, 0), 0);
    CMixerMemory& m = *built.memory;
    // An empty table set means the built-in one.
    EXPECT_EQ(m.GetTables().elementDesc, builtinTableGlobal().elementDesc);
    ASSERT_EQ(m.GetElementCount(), 402u);
    // Kind 13 holds one pointer per element: 402 * sizeof(void*) bytes.
    EXPECT_EQ(m.GetMemorySize(MemoryLayout::kindOf(13)), 402u * sizeof(void*));
    EXPECT_EQ(m.GetMemorySize(1), 0u);
    EXPECT_EQ(m.GetMachineCount(), 1); // 0 machines means 1
    for (std::uint32_t i = 0; i < m.GetElementCount(); ++i) {
        // Only elements 125, 126, 133 and 134 are expected to be the source-conversion type.
        const bool vsc = i == 125 || i == 126 || i == 133 || i == 134;
        EXPECT_EQ(dynamic_cast<CElementVSC*>(m.GetElement(i)) != nullptr, vsc) << "element " << i;
    }
    ASSERT_EQ(m.GetLibraryCount(), 12u);
    EXPECT_EQ(m.GetLibrary(0)->GetRecallDirtyFlagException(), 0x268u);
    // The recall dirty mask is the complement of library 0's exception flags, 0x268.
    EXPECT_EQ(m.GetRecallDirtyMask(), ~0x268u);
    EXPECT_TRUE(m.GetLibCallbackEnable());
    EXPECT_FALSE(m.GetRecallPlayBufOnly());
    EXPECT_EQ(m.GetLibrary(5)->GetLibNumMin(), 1u);
    EXPECT_EQ(m.GetLibrary(5)->GetReadOnlyMax(), 40u);
    EXPECT_EQ(m.GetLibrary(0)->GetNumLibrary(), 501u);
    ASSERT_NE(m.GetChCopy(0), nullptr);
    ASSERT_NE(m.GetChCopy(1), nullptr);
    ASSERT_NE(m.GetGlobalPaste(), nullptr);
    EXPECT_EQ(m.GetGlobalPaste()->HasValidData(), 0u);
    EXPECT_EQ(m.GetGlobalPaste()->GetChannelRecords()[63].name, 0x20202020u);
    // The console's configuration reads from kNumModules.
    const std::int32_t modules[13] = {64, 0, 0, 24, 8, 4, 20, 8, 4, 4, 16, 8, 20};
    for (std::uint32_t p = 0; p < 13; ++p)
        EXPECT_EQ(m.GetElement(0)->GetIndParam(0, p), modules[p]);
    char comment[33];
    ASSERT_EQ(m.GetElement(1)->GetString(0, 0, 7, comment, sizeof comment), 0);
    EXPECT_STREQ(comment, "Initial Setting Data            ");
}

TEST(MemMixerBuild, BuiltInSetSurvivesAFullReset)
{
    BuiltMemory built;
    ASSERT_EQ(built.memory->Initialize(builtinTableGlobal(), built.blocks->global(), 1, nullptr, 0), 0);
    CMixerMemory& m = *built.memory;
    // A full reset with the built-in set recalls scene 0, so raw reads of scene elements give the
    // scene's data.
    m.PowerOnReset(true);
    // The reset recalled scene 0: the scene area holds its data.
    EXPECT_EQ(m.GetElement(0)->GetIndParam(0, 0, true), 64);
    char comment[33];
    ASSERT_EQ(m.GetElement(1)->GetString(0, 0, 7, comment, sizeof comment), 0);
    EXPECT_STREQ(comment, "Initial Setting Data            ");
    EXPECT_EQ(m.GetElement(memid::kBackupLibrary)->GetIndParam(11, memid::kLibUndoStatus), 0);
    EXPECT_EQ(m.GetMemorySize(1), 0u);
    // A write now raises the scene's edit flag.
    ASSERT_EQ(m.GetElement(40)->SetIndParamAndDirty(0, 0, 3, 0x1FFF), 0);
    EXPECT_EQ(m.GetElement(memid::kBackupLibrary)->GetIndParam(0, memid::kLibEditFlag), 1);
}

TEST(MemMixerBuild, DescriptorParserGivesTheFirstRowPastTheEnd)
{
    CElementDescParser parser(builtinTableGlobal().elementDesc);
    ASSERT_EQ(parser.GetNumElementDesc(), 402u);
    // Row 0 starts one row past the start of the table, and index 402, one past the last row,
    // gives row 0 again.
    EXPECT_EQ(parser.GetIndElementDescPtr(0), builtinTableGlobal().elementDesc + 1);
    EXPECT_EQ(parser.GetIndElementDescPtr(402), parser.GetIndElementDescPtr(0));
    EXPECT_EQ(ElementRow::channels(parser.GetIndElementDescPtr(302)), 19u);
    EXPECT_EQ(ElementRow::params(parser.GetIndElementDescPtr(302)), 14u);
}

TEST(MemMixerBuild, PairKindRangesSpanTheElementsOfEachKind)
{
    TableBuilder b;
    ParamDesc kind1 = param(0, 1, 0, 0);
    kind1.pairCopyKind = 1;
    ParamDesc kind5 = param(0, 1, 0, 0);
    kind5.pairCopyKind = 5;
    const auto r1 = b.addParam(kind1);
    const auto r5 = b.addParam(kind5);
    b.fillTo(3);
    b.addElement({.records = {r1}});      // 3
    b.addElement({.records = {0}});       // 4
    b.addElement({.records = {r5, r1}});  // 5
    BuiltMemory built;
    ASSERT_EQ(built.build(b), 0);
    CMixerMemory& m = *built.memory;
    // Kind 1 is on elements 3 and 5, so its range is 3 to 5; kind 5 starts at 5; kind 2 is on no
    // element and its first is 0xFFFFFFFF; kind 0 starts at element 0.
    EXPECT_EQ(m.GetPairKindRange(1).first, 3u);
    EXPECT_EQ(m.GetPairKindRange(1).last, 5u);
    EXPECT_EQ(m.GetPairKindRange(5).first, 5u);
    EXPECT_EQ(m.GetPairKindRange(2).first, 0xFFFFFFFFu);
    EXPECT_EQ(m.GetPairKindRange(0).first, 0u); // kind 0 counts too
    // Element 5 has pair parameters; element 4 has only descriptor 0.
    EXPECT_TRUE(built.element(5)->GetHasPairParam());
    EXPECT_FALSE(built.element(4)->GetHasPairParam());
}

TEST(MemMixerSwitches, SelectedMachineIdentityStaysZero)
{
    KeySelectTables t;
    BuiltMemory built;
    ASSERT_EQ(built.build(t.builder), 0);
    CallbackLog::calls().clear();
    built.memory->SetCallbackProc(0x1FFF, CallbackLog::record);
    struct Case {
        std::uint32_t machine;
        std::uint32_t id;
        std::int32_t expected;
    };
    // Only machine 0 with identity 0 gives -4 (same value); any other machine or identity gives
    // -1, and none of the calls sends a callback.
    for (const Case& c : {Case{0, 0, -4}, Case{1, 0, -1}, Case{0, 1, -1}, Case{3, 7, -1}})
        EXPECT_EQ(built.memory->SetSelectedMachineID(c.machine, c.id, 0x1FFF), c.expected);
    EXPECT_TRUE(CallbackLog::calls().empty());
}

TEST(MemMixerSwitches, SwitchesActOnTheMachineRecord)
{
    TableBuilder b;
    BuiltMemory built;
    // An empty builder's tables with three machines, so the switches are tried on a memory that
    // has no elements.
    ASSERT_EQ(built.memory->Initialize(b.tables(), built.blocks->global(), 3, nullptr, 0), 0);
    CMixerMemory& m = *built.memory;
    EXPECT_EQ(m.GetMachineCount(), 3);
    m.SetRecalling(true);
    EXPECT_TRUE(m.GetRecalling());
    m.SetRecallingAll(false);
    EXPECT_FALSE(m.GetRecalling());
    m.SetEditFlagMaskAll(true);
    EXPECT_TRUE(m.GetEditFlagMask());
    // SetFollowPreview returns the previous state: false before the first call, true before the
    // second.
    EXPECT_FALSE(m.SetFollowPreview(true));
    EXPECT_TRUE(m.SetFollowPreview(false));
    m.SetRedirectAll(true);
    EXPECT_TRUE(m.GetSwitch(CMixerMemory::Switch::Redirect));
    // SetRedirectAll leaves the FollowPreview bit clear.
    EXPECT_EQ(m.Machine().switches & CMixerMemory::Switch::FollowPreview, 0u);
}

TEST(MemMixerReset, PowerOnResetWritesDefaultsWithoutAnnouncing)
{
    KeySelectTables t;
    BuiltMemory built;
    ASSERT_EQ(built.build(t.builder), 0);
    CMixerMemory& m = *built.memory;
    CElement* setup = built.element(290);
    CElement* scene = built.element(291);
    // Both elements are changed before the reset, so the reset has something to overwrite.
    ASSERT_EQ(setup->SetIndParamAndDirty(1, 0, 3, 0x1FFF), 0);
    ASSERT_EQ(scene->SetIndParamAndDirty(1, 0, 3, 0x1FFF), 0);
    CallbackLog::calls().clear();
    m.SetCallbackProc(0x1FFF, CallbackLog::record);

    // Expected to send no callback for anything it writes.
    m.PowerOnReset(true);

    EXPECT_TRUE(CallbackLog::calls().empty());
    for (std::uint32_t c = 0; c < 3; ++c) {
        // Area 4 is reset to the descriptor default 7 on every channel and parameter.
        EXPECT_EQ(setup->GetIndParam(c, 0, true), 7) << c; // area 4: descriptor defaults
        EXPECT_EQ(setup->GetIndParam(c, 1, true), 7) << c;
    }
    // Area 0 is zeroed; these tables have no library, so no scene is recalled.
    EXPECT_EQ(scene->GetIndParam(1, 0, true), 0); // area 0 stays zero until the scene is recalled
    EXPECT_TRUE(m.GetSwitch(CMixerMemory::Switch::GroupPairEnable));
    EXPECT_TRUE(m.GetCallbackEnable());
    // The library callbacks are library 0's; these tables have no library,
    // so nothing switches them on.
    ASSERT_EQ(m.GetLibraryCount(), 0u);
    EXPECT_FALSE(m.GetLibCallbackEnable());
    EXPECT_FALSE(m.GetInitializing());

    // Callbacks run again afterwards.
    ASSERT_EQ(setup->SetIndParamAndDirty(0, 0, 1, 0x1FFF), 0);
    EXPECT_FALSE(CallbackLog::calls().empty());
}

// A heap fallback belongs to the memory and is freed with it. The
// allocator of the sanitizer build tells whether a block is still held.
TEST(MemMixerReset, DestroyingTheMemoryFreesHeapFallbacks)
{
#if RX8C_HAS_ALLOCATOR_INTERFACE
    KeySelectTables t;
    auto blocks = allocateMemoryBlocks();
    auto memory = std::make_unique<CMixerMemory>();
    ASSERT_EQ(memory->Initialize(t.builder.tables(), blocks->global(), 1, nullptr, 0), 0);
    // Asks for 5000 bytes that the memory takes from the heap; the size is then counted under
    // index 1.
    void* fallback = memory->AllocateMemory(5000, 1, MemoryLayout::kindOf(7));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(memory->GetMemorySize(1), 5000u);
    ASSERT_TRUE(__sanitizer_get_ownership(fallback));
    EXPECT_GE(__sanitizer_get_allocated_size(fallback), 5000u);
    memory->SetCallbackProc(0x1FFF, CallbackLog::record);
    // Destroying the memory must free the block, so the allocator no longer owns it afterwards.
    memory.reset();
    EXPECT_FALSE(__sanitizer_get_ownership(fallback));
#else
    GTEST_SKIP() << "needs the sanitizer build's allocator";
#endif
}

// The object tables lie in the caller's blocks; destroying the memory
// neither reads them (garbage there must not matter, so the blocks may go
// first) nor writes them.
TEST(MemMixerReset, DestroyingTheMemoryLeavesItsBlocksAlone)
{
    auto blocks = allocateMemoryBlocks();
    auto memory = std::make_unique<CMixerMemory>();
    ASSERT_EQ(memory->Initialize(builtinTableGlobal(), blocks->global(), 1, nullptr, 0), 0);
    // Every block is filled with 0xA5 before destruction; any read of the tables would find
    // garbage, and any write would break the check that follows.
    for (unsigned b = 0; b < MemoryLayout::kBlockCount; ++b)
        std::memset(blocks->block(b), 0xA5, blocks->size(b));
    memory.reset();
    for (unsigned b = 0; b < MemoryLayout::kBlockCount; ++b) {
        const std::uint8_t* bytes = blocks->block(b);
        EXPECT_TRUE(std::all_of(bytes, bytes + blocks->size(b), [](std::uint8_t v) { return v == 0xA5; })) << b;
    }
}

} // namespace
