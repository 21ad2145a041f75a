// The related-procedure table, the change notification, the patch recount
// and the small shared routines.
#include "relatedfixture.h"

#include "mixcore/memory/chcopy.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/data/procedureindex.h"
#include "mixcore/memory/procs/related_jobs.h"
#include "mixcore/memory/procs/related_ka316.h"
#include "mixcore/memory/procs/related_patch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace reltest;

namespace {

TEST(RelatedTable, EntriesAreBoundByTheirSheetIndex)
{
    EXPECT_EQ(builtinTableGlobal().relatedProcTable, gRelatedProcTable.data());
    EXPECT_EQ(gRelatedProcTable[0], &DummyRelatedProc);
    EXPECT_EQ(gRelatedProcTable[RelatedProcIndex::KA316Proc], &KA316Proc);
    // The external A/D unit element names that index.
    Memory m;
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(ElementRow::relatedProc(m.e(145)->GetDescriptor()), RelatedProcIndex::KA316Proc);
    ElemParamRec rec{3, 0, 0, 9};
    EXPECT_EQ(DummyRelatedProc(m.elements(), &rec, 0x1FFF), 1);
    EXPECT_EQ(rec.value, 9);
}

TEST(RelatedTable, EveryChannelBackupSelectionAndCueElementRunsItsProcedure)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    std::vector<std::uint32_t> bound = {1,   2,   111, 116, 225, 226, 227, 228, 267, 268, 270, 279, 287,
                                        289, 290, 291, 302, 312, 319, 325, 326, 327, 350, 366, 368};
    for (std::uint32_t e = 28; e <= 108; ++e) // the pairs and every input and output channel element
        if (e != 72 && e != 105)
            bound.push_back(e);
    for (std::uint32_t e = 206; e <= 214; ++e) // the cue elements
        bound.push_back(e);
    for (const std::uint32_t e : bound) {
        const unsigned index = ElementRow::relatedProc(m.e(e)->GetDescriptor());
        ASSERT_GT(index, 0u) << "element " << e;
        EXPECT_NE(gRelatedProcTable[index], nullptr) << "element " << e << " names procedure " << index;
    }
    // The pans to a matrix pair follow no matrix number.
    EXPECT_EQ(ElementRow::relatedProc(m.e(72)->GetDescriptor()), 0u);
    EXPECT_EQ(ElementRow::relatedProc(m.e(105)->GetDescriptor()), 0u);
}

TEST(RelatedTable, SourceNumberConverters)
{
    EXPECT_EQ(ConvertTBL16ToTBL17(24), 24u);
    EXPECT_EQ(ConvertTBL16ToTBL17(25), 93u);
    EXPECT_EQ(ConvertTBL18ToTBL17(0), 0u);
    EXPECT_EQ(ConvertTBL18ToTBL17(57), 149u);
}

TEST(RelatedTable, SomeChannelHoldsTheValueOutsideTheExcludedTail)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    constexpr std::uint32_t kKeyIn = 212; // 68 channels, the last four machine channels
    EXPECT_FALSE(IsSomeChHasTheData(m.elements(), kKeyIn, 0, 4, 1));
    m.put(kKeyIn, 64, 0, 1);
    EXPECT_FALSE(IsSomeChHasTheData(m.elements(), kKeyIn, 0, 4, 1));
    EXPECT_TRUE(IsSomeChHasTheData(m.elements(), kKeyIn, 0, 3, 1));
    m.put(kKeyIn, 63, 0, 1);
    EXPECT_TRUE(IsSomeChHasTheData(m.elements(), kKeyIn, 0, 4, 1));
    // More channels excluded than the element has, or no such element: false.
    EXPECT_FALSE(IsSomeChHasTheData(m.elements(), kKeyIn, 0, 69, 1));
    EXPECT_FALSE(IsSomeChHasTheData(m.elements(), 5000, 0, 0, 1));
}

TEST(RelatedTable, ChangeNotificationCarriesTheRecordAndTheStoredValue)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(212, 7, 0, 1);
    announcements().clear();
    ElemParamRec rec{212, 7, 0, 0};
    RelatedCgangeCallback(m.elements(), &rec, 0x22);
    const auto calls = announcementsOf(45);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mask, 0x22u);
    EXPECT_EQ(calls[0].memory, &m.mixer());
    const std::uint32_t expected[5] = {0, 212, 0, 7, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(calls[0].data[i], expected[i]) << "word " << i;

    announcements().clear();
    m.mixer().SetCallbackEnable(false);
    RelatedCgangeCallback(m.elements(), &rec, 0x22);
    EXPECT_TRUE(announcementsOf(45).empty());
}

// The patch recount and the states that hold it back.
std::vector<std::string>& countLog()
{
    static std::vector<std::string> log;
    return log;
}
TEST(RelatedTable, PatchRecountRunsOutThenInUnlessSomethingIsInProgress)
{
    RelatedServices services{};
    services.patchAssignOutCount = [](CElement**) { countLog().push_back("out"); };
    services.patchAssignInCount = [](CElement**) { countLog().push_back("in"); };
    ServicesScope scope(services);
    Memory m;
    ASSERT_TRUE(m.ok());

    struct Case {
        const char* what;
        void (*prepare)(Memory&);
        void (*undo)(Memory&);
        bool counts;
    };
    const Case cases[] = {
        {"nothing in progress", [](Memory&) {}, [](Memory&) {}, true},
        {"initializing", [](Memory& mm) { mm.mixer().SetInitializing(true); },
         [](Memory& mm) { mm.mixer().SetInitializing(false); }, false},
        {"cascade memory sync", [](Memory& mm) { mm.put(197, 0, 10, 2); }, [](Memory& mm) { mm.put(197, 0, 10, 0); },
         false},
        {"output patch recalling", [](Memory& mm) { mm.mixer().GetLibrary(2)->SetLibRecalling(true, 4); },
         [](Memory& mm) { mm.mixer().GetLibrary(2)->SetLibRecalling(false, 0); }, false},
        {"channel move", [](Memory& mm) { mm.mixer().GetChCopy(1)->SetIsMoving(true); },
         [](Memory& mm) { mm.mixer().GetChCopy(1)->SetIsMoving(false); }, false},
    };
    for (const Case& c : cases) {
        countLog().clear();
        c.prepare(m);
        EXPECT_EQ(UpdatePatchAssignNumber(m.elements()), 1) << c.what;
        c.undo(m);
        if (c.counts)
            EXPECT_EQ(countLog(), (std::vector<std::string>{"out", "in"})) << c.what;
        else
            EXPECT_TRUE(countLog().empty()) << c.what;
    }
    m.mixer().GetLibrary(1)->SetLibRecalling(true, 4);
    EXPECT_TRUE(IsIOPatchRecalling(m.elements()));
    EXPECT_TRUE(IsIOPatchRecallingOrSetting(m.elements()));
    m.mixer().GetLibrary(1)->SetLibRecalling(false, 0);
    EXPECT_FALSE(IsIOPatchRecalling(m.elements()));
    EXPECT_FALSE(IsIOPatchRecallingOrSetting(m.elements()));
}

} // namespace
