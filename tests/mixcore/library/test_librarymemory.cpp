// The twelve libraries as the descriptor builds them: numbers, columns,
// features, storage, the entry header and the announcements.
#include "librarytest.h"

#include "mixcore/library/librarydesc.h"
#include "mixcore/library/librarydescparser.h"
#include "mixcore/memory/memoryglobal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace libtest;

namespace {

// One row per library of what its descriptor should produce; the aggregate initialisers below fill
// the fields in declaration order, so a row's column position decides which getter it is compared
// with.
struct LibraryRow {
    unsigned kind;
    // highest - lowest + 1 must give the entry count, and readOnlyMax is compared with
    // GetReadOnlyMax as the last preset number.
    std::uint32_t lowest, highest, readOnlyMax, columns;
    unsigned features;
    std::uint32_t undoSupport;
    std::uint32_t extra;
};

TEST(LibraryMemory, EveryLibraryIsBuiltFromItsDescriptor)
{
    // Example for row 0: numbers 0..500 give 501 entries, feature flags 0x5D, and undo support
    // 1|2|8 = 11; the kind-0 row is the only one with edit support and scene style, which the
    // checks in the loop derive from r.kind rather than from a field.
    const LibraryRow rows[] = {
        {0, 0, 500, 0, 1, 0x5D, 1 | 2 | 8, 0},  {1, 0, 99, 0, 1, 0x11, 2, 0},    {2, 0, 99, 0, 1, 0x11, 2, 0},
        {3, 0, 199, 0, 1, 0x02, 0, 20},         {4, 0, 199, 0, 3, 0x02, 0, 12},  {5, 1, 199, 40, 1, 0, 0, 0},
        {6, 1, 199, 3, 4, 0, 0, 0},             {7, 1, 199, 4, 1, 0, 0, 0},      {8, 1, 199, 36, 4, 0, 0, 0},
        {9, 0, 199, 0, 1, 0, 0, 0},             {10, 1, 199, 55, 1, 0, 0, 0},    {11, 0, 199, 0, 1, 0x10, 2, 16},
    };
    Memory m;
    ASSERT_TRUE(m.ok);
    ASSERT_EQ(m.memory->GetLibraryCount(), 12u);
    for (const LibraryRow& r : rows) {
        // Tags every failed expectation with the row's kind, because the loop runs all twelve rows
        // in one test.
        SCOPED_TRACE(r.kind);
        CLibraryBase* l = m.library(r.kind);
        EXPECT_EQ(l->GetKind(), r.kind);
        EXPECT_EQ(l->GetLibNumMin(), r.lowest);
        EXPECT_EQ(l->GetLibNumMax(), r.highest);
        EXPECT_EQ(l->GetReadOnlyMax(), r.readOnlyMax);
        EXPECT_EQ(l->GetNumVariant(), r.columns);
        // Derived count: row 5 has numbers 1..199, so 199 - 1 + 1 = 199 entries; row 0 has 500 - 0
        // + 1 = 501.
        EXPECT_EQ(l->GetNumLibrary(), r.highest - r.lowest + 1);
        // The feature bits are read out of the library's column record through the helper, not
        // through a getter of the library itself.
        EXPECT_EQ(ColumnRecord::flags(l->GetColumnRecord()), r.features);
        EXPECT_EQ(l->GetUndoSupport(), r.undoSupport);
        EXPECT_EQ(l->GetEditSupport(), r.kind == 0 ? 1u : 0u);
        EXPECT_EQ(l->GetExtraBufferSize(), r.extra);
        EXPECT_EQ(l->IsSceneStyle(), r.kind == 0);
    }
    // The libraries with older layouts read them: the scene at layout 2, the patches at 1.
    EXPECT_EQ(m.scenes()->GetMemVersion(), 2u);
    EXPECT_EQ(m.library(1)->GetMemVersion(), 1u);
    // The scene entry is 15776 bytes; the later tests size their buffers and checksum spans by
    // this same number.
    EXPECT_EQ(m.scenes()->GetDataSize(), 15776u);
    // Without an argument the size is that of the current column, column 0 right after the build;
    // library 4 has three columns (row 4).
    EXPECT_EQ(m.library(4)->GetDataSize(), 148u);
    EXPECT_EQ(m.library(4)->GetDataSize(1), 96u);
    // Column 3 is past the three columns of library 4, so its size reads as 0 rather than failing.
    EXPECT_EQ(m.library(4)->GetDataSize(3), 0u);
    // Nothing the libraries hold overflowed its memory area.
    EXPECT_EQ(m.memory->GetMemorySize(1), 0u);
}

TEST(LibraryMemory, DescriptorParserFindsEveryLibraryAndWrapsPastTheLast)
{
    const CLibraryDescParser parser(gLibraryDesc);
    EXPECT_EQ(parser.GetNumLibraryDesc(), 12u);
    // The library count differs from the descriptor count, so the two are asked separately.
    EXPECT_EQ(parser.GetNumLibrary(), 20u);
    // Index 12 is one past the last descriptor and wraps around to descriptor 0.
    EXPECT_EQ(parser.GetIndLibraryDescPtr(12), parser.GetIndLibraryDescPtr(0));
    // The wrapped descriptor is the scene library's, whose highest number is 500 as in row 0.
    EXPECT_EQ(LibraryHeader::highest(parser.GetIndLibraryDescPtr(12)), 500u);
    // Descriptor 6 declares four columns, matching row 6 of the table above.
    EXPECT_EQ(LibraryHeader::columns(parser.GetIndLibraryDescPtr(6)), 4u);
}

TEST(LibraryMemory, PresetsAreReadOnlyAndReadFromTheDefaultData)
{
    Memory m;
    // These three libraries have lowest number 0 and read-only maximum 0, so only number 0 is a
    // preset.
    for (unsigned kind : {0u, 1u, 2u}) {
        EXPECT_TRUE(m.library(kind)->IsReadOnly(0)) << kind;
        EXPECT_FALSE(m.library(kind)->IsReadOnly(1)) << kind;
    }
    CLibraryBase* eq = m.library(LibKind::kInputEQ);
    // The EQ library starts at 1, so 0 is outside the preset range as IsReadOnly sees it, although
    // stores to 0 are still refused below.
    EXPECT_FALSE(eq->IsReadOnly(0)); // below the lowest number
    EXPECT_TRUE(eq->IsReadOnly(1));
    // 40 is the read-only maximum of this library: the boundary is inclusive, and 41 is the first
    // user entry.
    EXPECT_TRUE(eq->IsReadOnly(40));
    EXPECT_FALSE(eq->IsReadOnly(41));
    EXPECT_TRUE(eq->IsPreset(40));
    EXPECT_FALSE(eq->IsPreset(41));
    // A preset has no storage of its own: its address is its record in the default data.
    EXPECT_EQ(eq->GetAddress(5), eq->GetDefaultRecord(5));
    // User entries start in memory block 1; the presets do not take up block space.
    EXPECT_EQ(eq->MemblockIndex(41), 1);
    // User entries lie back to back, one data size apart.
    EXPECT_EQ(eq->GetAddress(42) - eq->GetAddress(41), std::ptrdiff_t(eq->GetDataSize()));
    EXPECT_EQ(eq->GetValidCache(40), 1u);
    // The full test (true) passes on a preset, because the default record carries a valid
    // checksum.
    EXPECT_EQ(eq->HasValidData(17, true), 1u);
    // After the build, no user entry holds data.
    EXPECT_EQ(eq->HasValidData(41, false), 0u);
    // A number below the lowest maps to a preset as well: nothing stores over it.
    EXPECT_EQ(m.store(LibKind::kInputEQ, 0), MemResult::kReadOnly);
    // A clear of number 0 answers kNotAvailable rather than the kReadOnly the store gets.
    EXPECT_EQ(eq->Clear(0, kAll), MemResult::kNotAvailable);
}

TEST(LibraryMemory, PresetsCarryTheirTitlesAndSettings)
{
    Memory m;
    // Titles are always 16 characters, padded with spaces, as the expected strings show.
    EXPECT_EQ(m.title(LibKind::kInputEQ, 1), "Kick Deep       ");
    EXPECT_EQ(m.title(LibKind::kInputEQ, 40), "Telephone       ");
    // Number 0 lies below this library's lowest number, yet it still reads a title from the
    // default data.
    EXPECT_EQ(m.title(LibKind::kInputEQ, 0), "Initial Data    ");
    // The effect presets are titled with their type's name.
    EXPECT_EQ(m.title(LibKind::kEffect, 13), "CHORUS          ");
    std::int32_t value = 0;
    // These arguments are the ones the add-on test reads as an effect preset's type: preset 13
    // holds type 12.
    ASSERT_EQ(m.library(LibKind::kEffect)->ExtractIndParam(13, 118, 10, 0, &value), 0);
    EXPECT_EQ(value, 12);
    // The gate's preset 3 holds 1 in this parameter.
    ASSERT_EQ(m.library(LibKind::kGate)->ExtractIndParam(3, 42, 7, 0, &value), 0);
    EXPECT_EQ(value, 1) << "the ducking preset";
    // Every column of the compressor library holds the same presets.
    CLibraryBase* comps = m.library(LibKind::kComp);
    // Each of the four columns is selected in turn, and the same preset number must give the same
    // title.
    for (std::uint16_t column = 0; column < 4; ++column) {
        ASSERT_EQ(comps->SetVariant(column), 0);
        EXPECT_EQ(m.title(LibKind::kComp, 4), "Limiter         ") << column;
    }
    ASSERT_EQ(comps->SetVariant(2), 0);
    // After SetVariant(2), ExtractIndParam reads from column 2, so the expected 15 is that
    // column's value.
    ASSERT_EQ(comps->ExtractIndParam(4, 84, 6, 0, &value), 0); // the matrix column's kCompRatio
    EXPECT_EQ(value, 15);
}

TEST(LibraryMemory, ColumnsAndEntryHeader)
{
    Memory m;
    CLibraryBase* outputs = m.library(LibKind::kOutputChannel);
    // Three columns exist (0..2), so column 3 is refused and the current column stays 0.
    EXPECT_EQ(outputs->SetVariant(3), MemResult::kOutOfRange);
    EXPECT_EQ(outputs->GetVariant(), 0);
    ASSERT_EQ(outputs->SetVariant(2), 0);
    EXPECT_EQ(outputs->GetVariant(), 2);

    // A column smaller than the entry size zero-fills the rest.
    std::vector<std::uint8_t> buffer(148, 0xAA);
    // The buffer starts as 0xAA, so any zeros past byte 96 come from the call and not from the
    // initial fill.
    ASSERT_EQ(outputs->GetData(1, 0, buffer.data(), 148), 0);
    // Byte 19 is the record's variant byte; 1 names the 96-byte column, while the buffer is the
    // 148-byte maximum.
    EXPECT_EQ(buffer[19], 1); // the matrix column's preset
    EXPECT_TRUE(std::all_of(buffer.begin() + 96, buffer.end(), [](std::uint8_t b) { return b == 0; }));
    // The buffer must hold the largest column (148 bytes) even when the record uses only 96, so
    // 147 is refused.
    EXPECT_EQ(outputs->GetData(1, 0, buffer.data(), 147), MemResult::kBufferTooSmall);
    // A record whose variant byte names no column is refused.
    buffer[19] = 3;
    // The library has columns 0..2, so a variant byte of 3 makes SetData refuse the record before
    // anything is written.
    EXPECT_EQ(outputs->SetData(10, buffer.data(), 96, kAll, false, false), MemResult::kOutOfRange);
    // The refused write leaves entry 10 empty.
    EXPECT_EQ(outputs->HasValidData(10, false), 0u);

    CLibraryBase* scenes = m.scenes();
    char title[17] = {};
    // An empty scene still answers with success and gives the placeholder title.
    EXPECT_EQ(scenes->GetTitle(7, title), 0);
    EXPECT_STREQ(title, "[   No Data!   ]");
    // 501 is one past the scene library's highest number, 500.
    EXPECT_EQ(scenes->GetTitle(501, title), MemResult::kOutOfRange);
    // A number outside the range reports as protected, so a caller that tests only GetProtect does
    // not write there.
    EXPECT_EQ(scenes->GetProtect(501), 1);
    EXPECT_EQ(scenes->GetProtect(7), 0);

    ASSERT_EQ(m.store(0, 7), 0);
    // Header accessors take the raw index, which the sort table maps from the list number; here
    // number 7 is translated first.
    const std::uint16_t raw = scenes->GetRawLibIndex(7);
    // The attribute lives in byte 18 of the entry, and only bit 0 of it is written.
    ASSERT_EQ(scenes->SetLibAttribute(raw, 0x01), 0);
    std::uint8_t attribute = 0;
    scenes->GetLibAttribute(raw, &attribute);
    EXPECT_EQ(attribute, 1);
    // Only bit 0 is taken; the other bits of the byte stay.
    scenes->GetAddress(7)[18] |= 0x40;
    // 0xFE has bit 0 clear, so this clears the attribute while the 0x40 set by hand stays.
    ASSERT_EQ(scenes->SetLibAttribute(raw, 0xFE), 0);
    EXPECT_EQ(scenes->GetAddress(7)[18], 0x40);
    EXPECT_EQ(scenes->HasValidData(7, true), 1u) << "a header write keeps the checksum";

    // Right checksum, wrong variant byte: no valid data.
    std::uint8_t* slot = scenes->GetAddress(7);
    // The scene library has a single column, so a variant byte of 1 names a column that does not
    // exist.
    slot[19] = 1;
    // The checksum is recomputed over the 15776-byte slot and put into its last four bytes (offset
    // 15772), so only the variant byte is wrong.
    colltest::put32(slot + 15776 - 4, mem_CalcCheckSumLong(slot, 15776));
    // The checksum alone now passes.
    EXPECT_EQ(scenes->CheckCheckSum(raw, 15776), 1u);
    // The full test also checks the variant byte, so it reports no valid data.
    EXPECT_EQ(scenes->HasValidData(7, true), 0u);
    EXPECT_EQ(scenes->HasValidData(7, false), 1u) << "the cache answers without the full test";
}

TEST(LibraryMemory, HeaderWritesKeepTheChecksumOfTheEntrysOwnColumn)
{
    Memory m;
    CLibraryBase* outputs = m.library(LibKind::kOutputChannel);
    // A matrix entry (96 bytes) while the library's current column is the mix (148).
    m.put(kBackupLibraryExtra, LibKind::kOutputChannel, 0, 1);
    // The extra value set just before makes entry 30 a 96-byte column-1 entry.
    ASSERT_EQ(outputs->Store(1, 2, 30, kAll, false, false), 0);
    // The current column is switched back to the 148-byte column before the header write.
    ASSERT_EQ(outputs->SetVariant(0), 0);
    // The protection write must recompute the checksum over the entry's own 96 bytes; over 148 the
    // full test below would fail.
    ASSERT_EQ(outputs->SetProtect(30, true, kAll), 0);
    EXPECT_EQ(outputs->HasValidData(30, true), 1u);
    EXPECT_EQ(outputs->GetProtect(30), 1);
    // A matrix record from outside is checked in its own column.
    std::vector<std::uint8_t> record(148);
    // The three-argument GetData copies entry 30 out whole, into a buffer of the largest column's
    // size.
    ASSERT_EQ(outputs->GetData(30, record.data(), 148), 0);
    ASSERT_EQ(outputs->SetVariant(0), 0);
    // The check is made with 96 bytes while the current column is 0, so it has to use the record's
    // own variant byte to accept it.
    EXPECT_EQ(outputs->CheckSetDataValidity(record.data(), 96), 0);
    // The presets share the default data: they are not protected.
    EXPECT_EQ(outputs->SetProtect(0, true, kAll), MemResult::kReadOnly);
}

TEST(LibraryMemory, NumberStringsAsTheListShowsThem)
{
    Memory m;
    // Four characters and the terminating NUL.
    char text[5] = {};
    const struct {
        unsigned kind;
        std::uint16_t number;
        const char* shown;
    } cases[] = {
        {LibKind::kInputEQ, 5, "  5."},  {LibKind::kInputEQ, 12, " 12."}, {LibKind::kInputEQ, 100, "100."},
        {LibKind::kInputEQ, 105, "105."}, {LibKind::kScene, 300, "299."}, {LibKind::kScene, 0, "255."},
    };
    // The EQ numbers show right-aligned with a trailing dot; the scene rows show text that differs
    // from the number passed in.
    for (const auto& c : cases) {
        ASSERT_EQ(m.library(c.kind)->GetNumberString(c.number, text), 0);
        EXPECT_STREQ(text, c.shown) << c.number;
    }
    // 501 is past the scene library's last number.
    EXPECT_EQ(m.scenes()->GetNumberString(501, text), MemResult::kOutOfRange);
}

TEST(LibraryMemory, AnnouncementsCarryTheOperationsFlagsAndStopWhileSwitchedOff)
{
    Memory m;
    Announcements::log().clear();
    // Every announcement of any library is appended to the shared log from here on.
    m.memory->SetCallbackProc(kAll, Announcements::record);

    ASSERT_EQ(m.store(LibKind::kInPatch, 4, kFromConsole), 0);
    // Only the kStored announcements are taken, since one store may announce more than this.
    const std::vector<CallbackParams> stored = announced(LibCallback::kStored);
    ASSERT_EQ(stored.size(), 1u);
    // The mask passed to the store travels unchanged into the announcement.
    EXPECT_EQ(stored[0].mask, kFromConsole);
    // data[0] carries the library kind and data[1] the entry number.
    EXPECT_EQ(stored[0].data[0], LibKind::kInPatch);
    EXPECT_EQ(stored[0].data[1], 4u);
    EXPECT_EQ(stored[0].mode, 0u) << "the editor's own memory is no secondary instance";

    Announcements::log().clear();
    // The switch is set on the scene library, yet it silences the patch library's store too, so
    // the setting is shared.
    m.scenes()->SetCallbackEnable(false);
    ASSERT_EQ(m.store(LibKind::kInPatch, 5), 0);
    EXPECT_TRUE(announced(LibCallback::kStored).empty());
    EXPECT_EQ(m.status(LibKind::kInPatch, LibStatus::kLibLast), 5) << "the status is written all the same";
    // Switched back on so that the fixture's state matches the other tests.
    m.scenes()->SetCallbackEnable(true);
}

// Clearing every entry skips the reading only while no entry has been
// written since the library was built: an entry written in any way is
// cleared again.
TEST(LibraryMemory, ClearAllEmptiesEveryEntryWrittenSinceTheBuild)
{
    // Entry 9 is a user entry, above this library's presets, so all three writes are accepted.
    constexpr std::uint16_t kNumber = 9;
    const unsigned kind = LibKind::kInputChannel;
    struct Case {
        const char* name;
        // Each case writes the entry a different way before ClearAll runs on a fresh Memory.
        std::function<void(Memory&)> write;
    };
    // The second and third cases bypass the library's own write path, so ClearAll has to find
    // those writes without being told.
    const Case cases[] = {
        {"a stored entry", [&](Memory& m) { ASSERT_EQ(m.library(kind)->Store(0, 3, kNumber, kAll, false, false), 0); }},
        {"an entry written through its address",
         [&](Memory& m) { std::memset(m.library(kind)->GetAddress(kNumber), 0x5A, m.library(kind)->GetDataSize()); }},
        {"an entry written through a secondary memory's shared library",
         [&](Memory& m) {
             // The secondary gets its own blocks but shares the channel library with the primary,
             // so its memset lands in the primary's entry.
             auto blocks = allocateMemoryBlocks();
             CMixerMemory secondary;
             // The primary is set before Initialize here, in the same order as in the sharing test
             // below.
             secondary.SetPrimaryInstance(m.memory.get());
             ASSERT_EQ(secondary.Initialize(builtinTableGlobal(), *blocks, 1, nullptr, 0), 0);
             CLibraryBase* shared = secondary.GetLibrary(kind);
             std::memset(shared->GetAddress(kNumber), 0x5A, shared->GetDataSize());
         }},
    };
    // A new Memory for each case, so that every case starts from a freshly built library.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Memory m;
        c.write(m);
        CLibraryBase* library = m.library(kind);
        // ClearAll may skip the reading only for an untouched library; each case has touched entry
        // 9, so the bytes must be zeroed.
        ASSERT_EQ(library->ClearAll(), 0);
        const std::uint8_t* bytes = library->GetAddress(kNumber);
        ASSERT_NE(bytes, nullptr);
        EXPECT_TRUE(std::all_of(bytes, bytes + library->GetDataSize(), [](std::uint8_t b) { return b == 0; }));
        // Besides the bytes, the validity cache must report the entry as empty.
        EXPECT_EQ(library->HasValidData(kNumber, false), 0u);
    }
}

TEST(LibraryMemory, ASecondaryMemorySharesTheChannelLibrariesOfItsPrimary)
{
    Memory primary;
    auto blocks = allocateMemoryBlocks();
    auto memory = std::make_unique<CMixerMemory>();
    memory->SetPrimaryInstance(primary.memory.get());
    // The secondary is built over the global area of its own blocks; its channel library is the
    // primary's.
    ASSERT_EQ(memory->Initialize(builtinTableGlobal(), blocks->global(), 1, nullptr, 0), 0);

    CLibraryBase* ownChannels = primary.library(LibKind::kInputChannel);
    CLibraryBase* sharedChannels = memory->GetLibrary(LibKind::kInputChannel);
    ASSERT_EQ(ownChannels->Store(0, 3, 9, kAll, false, false), 0);
    // A store through the primary is seen at once through the secondary's library, without any
    // copying step.
    EXPECT_EQ(sharedChannels->HasValidData(9, false), 1u);
    // Both libraries hand out the same address, so they share storage rather than keeping a copy.
    EXPECT_EQ(sharedChannels->GetAddress(9), ownChannels->GetAddress(9));

    // The scene memory of a secondary instance keeps no entries and no undo.
    CLibraryBase* scenes = memory->GetLibrary(LibKind::kScene);
    // Undo status 3 sets both bits, store (1) and recall (2), so the refusals below come from the
    // missing storage and not from an empty undo.
    memory->GetElement(kBackupLibrary)->SetIndParamCore(0, LibStatus::kLibUndoStatus, 3, kPreviewStateCurrent);
    // A secondary's scene library has no entry storage, but it still has a sort table.
    EXPECT_EQ(scenes->GetAddress(5), nullptr);
    EXPECT_NE(scenes->GetSortTableAddress(), nullptr);
    EXPECT_EQ(scenes->StoreUndo(kAll), MemResult::kNotAvailable);
    EXPECT_EQ(scenes->RecallUndo(kAll, false), MemResult::kNotAvailable);

    // Its announcements carry the secondary-instance word.
    Announcements::log().clear();
    // The recorder is set on the secondary memory, so its own libraries' announcements reach the
    // log.
    memory->SetCallbackProc(kAll, Announcements::record);
    ASSERT_EQ(sharedChannels->Store(0, 3, 10, kAll, false, false), 0);
    const std::vector<CallbackParams> stored = announced(LibCallback::kStored);
    ASSERT_EQ(stored.size(), 1u);
    // A store through the secondary's shared library carries a nonzero mode word, where the
    // primary's carries 0.
    EXPECT_NE(stored[0].mode, 0u);
    // The secondary is destroyed explicitly, before the blocks and the primary that its libraries
    // refer to.
    memory.reset();
}

} // namespace
