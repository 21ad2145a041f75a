// The library fill of tests and benchmarks, on the editor's memory API and on
// the test console: valid entries above every user read-only maximum in every
// library and slot, the same data on both sides for one seed, other data
// for another seed.

#include "tests/mixcore/online/onlinefixture.h"
#include "tests/mixcore/online/testconsolelink.h"

#include "mixcore/library/libkinds.h"
#include "mixcore/library/librarybase.h"
#include "testconsole/libraryfill.h"
#include "testconsole/testconsole.h"

#include <QSet>

namespace {

// Plugin entries are addressed by card slot: index / 512 gives the slot and index % 512 the entry
// within it.
constexpr int kPluginKind = LibKindTable::kPluginKindNumber;

using LibraryFillTest = TestConsoleLinkTest;

TEST_F(LibraryFillTest, BothSidesTakeTheSameValidEntriesAboveTheUserReadOnlyMaximumOfEveryLibrary)
{
    // The same fill runs through two sides: the editor's memory API and the test console.
    const LibraryFill::Side editor = LibraryFill::editorSide(*api);
    const LibraryFill::Side onConsole = LibraryFill::consoleSide(console);
    // Default options on both sides, so both use the same seed and must write the same entries.
    const LibraryFill::Result a = LibraryFill::fillLibraries(editor, {});
    const LibraryFill::Result b = LibraryFill::fillLibraries(onConsole, {});
    ASSERT_EQ(a.failure, 0);
    ASSERT_EQ(b.failure, 0);
    EXPECT_EQ(a.written, b.written);

    QSet<int> kindsWithEntries;
    QSet<int> cardSlots;
    QSet<QByteArray> titles;
    for (const LibraryFill::Filled& f : a.written) {
        const QByteArray data = editor.read(f.kind, f.index);
        // Every written entry reads back as non-empty and identical on both sides.
        EXPECT_FALSE(data.isEmpty()) << f.kind << ":" << f.index;
        EXPECT_EQ(data, onConsole.read(f.kind, f.index)) << f.kind << ":" << f.index;
        if (f.kind == kPluginKind) {
            // Entry 0 of a slot is never written; every slot from 0 to 3 gets at least one entry.
            cardSlots.insert(f.index / 512);
            EXPECT_GT(f.index % 512, 0);
            continue;
        }
        const TCAT_ID_Plus_LibKind* row = findLibInfo(static_cast<unsigned short>(f.kind));
        ASSERT_NE(row, nullptr);
        IMemAPI::TLibData info;
        ASSERT_EQ(api->MAPI_getLibInfo(f.kind, 0, nullptr, &info, false, static_cast<unsigned char>(row->recordKind)), kOk);
        // Indexes above `highest` are the current data, not library entries, so the entry checks
        // below skip them.
        if (f.index > info.highest)
            continue; // current data
        kindsWithEntries.insert(f.kind);
        // Each entry lies above both the factory and the user read-only maximum, so the fill never
        // writes into read-only entries.
        EXPECT_GT(f.index, std::max(info.readOnlyMax, info.userReadOnlyMax)) << f.kind << ":" << f.index;
        EXPECT_TRUE(api->hasValidData(f.kind, f.index)) << f.kind << ":" << f.index;
        bool consoleValid = false;
        console.consoleLibrary(f.kind, [&](CLibraryBase& l) {
            consoleValid = l.HasValidData(std::uint16_t(f.index), true) != 0;
            return 0;
        });
        EXPECT_TRUE(consoleValid) << f.kind << ":" << f.index;
        // The first 16 bytes are taken as the title, and no two entries may share one.
        EXPECT_FALSE(titles.contains(data.left(16))) << "a title of its own: " << data.left(16).toStdString();
        titles.insert(data.left(16));
    }
    QSet<int> libraryKinds;
    // The mapping table ends with a row of kEndRecordKind. Rows with a negative kind number, and
    // the plugin kind, are left out of the library kinds.
    for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row)
        if (row->kindNumber >= 0 && row->kindNumber != kPluginKind)
            libraryKinds.insert(row->kindNumber);
    // Every library kind got at least one stored entry.
    EXPECT_EQ(kindsWithEntries, libraryKinds);
    EXPECT_EQ(cardSlots, QSet<int>({0, 1, 2, 3}));
}

TEST_F(LibraryFillTest, AnotherSeedGivesOtherDataAndTheChosenKindsAlone)
{
    const LibraryFill::Side editor = LibraryFill::editorSide(*api);
    const LibraryFill::Side onConsole = LibraryFill::consoleSide(console);
    LibraryFill::Options options;
    // Only kinds 5 and 6 and the plugin kind are filled, four entries per library. The console
    // side then runs with seed 2.
    options.kinds = [](int kind) { return kind == 5 || kind == 6 || kind == kPluginKind; };
    options.entriesPerLibrary = 4;
    const LibraryFill::Result a = LibraryFill::fillLibraries(editor, options);
    options.seed = 2;
    const LibraryFill::Result b = LibraryFill::fillLibraries(onConsole, options);
    ASSERT_EQ(a.failure, 0);
    ASSERT_EQ(b.failure, 0);
    int differ = 0;
    for (const LibraryFill::Filled& f : a.written) {
        EXPECT_TRUE(f.kind == 5 || f.kind == 6 || f.kind == kPluginKind) << f.kind;
        differ += editor.read(f.kind, f.index) != onConsole.read(f.kind, f.index) ? 1 : 0;
    }
    // Every stored entry and slot-card block differs (titles and bytes carry
    // the seed); current data may meet on the same preset.
    EXPECT_GE(differ, 3 * 4 + 4 * 4);
    // Kind 7 is not among the chosen kinds, so its entry 5 stays empty on the console.
    EXPECT_TRUE(onConsole.read(7, 5).isEmpty()) << "the gate library is left alone";
}

} // namespace
