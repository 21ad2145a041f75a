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

#include <map>
#include <string>
#include <vector>

using namespace reltest;

namespace {

// The built-in table global points at gRelatedProcTable. Index 0 holds DummyRelatedProc, which
// answers 1 and leaves the record's value unchanged.
TEST(RelatedTable, EntriesAreBoundByTheirSheetIndex)
{
    EXPECT_EQ(builtinTableGlobal().relatedProcTable, gRelatedProcTable.data());
    EXPECT_EQ(gRelatedProcTable[0], &DummyRelatedProc);
    EXPECT_EQ(gRelatedProcTable[RelatedProcIndex::KA316Proc], &KA316Proc);
    // The external A/D unit element names that index.
    Memory m;
    ASSERT_TRUE(m.ok());
    // Element 145's descriptor carries the KA316Proc index.
    EXPECT_EQ(ElementRow::relatedProc(m.e(145)->GetDescriptor()), RelatedProcIndex::KA316Proc);
    ElemParamRec rec{3, 0, 0, 9};
    EXPECT_EQ(DummyRelatedProc(m.elements(), &rec, 0x1FFF), 1);
    EXPECT_EQ(rec.value, 9);
}

// Each element runs the related procedure that the rules of its kind name,
// by name; every element not listed runs none. Element 36 (the input phase)
// is not among the paired input switches: each side of a stereo pair keeps
// its own phase. Nor are the pans to a matrix pair (72, 105).
TEST(RelatedTable, EveryElementRunsTheProcedureItsRulesName)
{
    // Lists a procedure name and every element bound to it.
    struct Binding {
        const char* procedure;
        std::vector<std::uint32_t> elements;
    };
    const Binding bindings[] = {
        // The external A/D units.
        {"KA316Proc", {145}},
        // Backup and panel state.
        {"BackupEffectDstProc", {368}},
        {"BackupIndicatorProc", {350}},
        {"BackupLCDProc", {279}},
        {"BackupLibraryProc", {302}},
        {"BackupRecallMuteProc", {289}},
        {"BackupSoloProc", {319}},
        {"BackupToMatrixProc", {326}},
        {"BackupToMixProc", {325}},
        {"CommentTitleProc", {1, 180}},
        {"EditTitleProc", {291}},
        {"CurrentFsProc", {312}},
        {"DateTimeProc", {2}},
        {"FileAccessProc", {366}},
        // Effects, graphic EQs and patch sources.
        {"D2trSrcProc", {131, 139}},
        {"EffectSrcProc", {129, 137}},
        {"GEQSrcProc", {130, 138}},
        {"GEQProc", {115}},
        {"GEQPEQProc", {114}},
        {"EffectProc", {118}},
        // Setup and assignments.
        {"DCAAssignProc", {157}},
        {"GPIInProc", {160}},
        {"GlobalPasteChSelInProc", {154}},
        {"GlobalPasteChSelOutProc", {155}},
        {"GlobalPasteChSelOthersProc", {156}},
        {"NXBComponentProc", {357}},
        {"NXBMonSetupProc", {395}},
        {"NXBSceneProc", {355}},
        {"NXBSetupProc", {354}},
        {"ExcludeTriggerProc", {367}},
        // Input channels, faders and delays.
        {"InputPairProc", {33, 34, 35, 53}},
        {"InputOnProc", {37, 225}},
        {"InputMuteProc", {51}},
        {"InputAttProc", {40}},
        {"InputLCRProc", {32}},
        {"InputGateProc", {42}},
        {"InputGatePairProc", {41}},
        {"InputCompPairProc", {43}},
        {"InputCompProc", {45}},
        {"InputCompLinkProc", {44}},
        {"InputEQLinkProc", {46}},
        {"InputHPFProc", {47}},
        {"InputEQProc", {48}},
        {"InputDCAProc", {52}},
        {"InputFaderProc", {39}},
        {"DCAFaderProc", {111}},
        {"BalanceProc", {61, 80, 94}},
        {"DelayProc", {49, 68, 87, 101}},
        {"InputPanProc", {38}},
        // Surround panning and the sends to the mixes.
        {"InputSurroundProc", {50}},
        {"InputToMixProc", {54}},
        {"InputToMixPanProc", {55}},
        // Key selection and mix minus.
        {"KeySelectProc", {287}},
        {"MixMinusProc", {290}},
        // Monitor and cue.
        {"SetupCueOnProc", {207, 208, 209, 210, 211}},
        {"SetupCueKeyInProc", {212}},
        {"SetupCueEffectProc", {213}},
        {"SetupCueExternalProc", {214}},
        {"SetupCueProc", {206}},
        {"UseCueProc", {327}},
        {"MonitorProc", {267}},
        {"MonCueDelayProc", {268, 270}},
        // Patch assignment and output sources.
        {"PatchAssignInProc", {125, 126, 133, 134}},
        {"OMNIOutSrcProc", {127, 135}},
        {"SlotOutSrcProc", {128, 136}},
        // Output channels.
        {"MixCompLinkProc", {64}},
        {"MixCompPairProc", {63}},
        {"MixCompProc", {65}},
        {"MixEQLinkProc", {66}},
        {"MixEQProc", {67}},
        {"MixFaderProc", {62}},
        {"MixGroupProc", {74}},
        {"MixOnProc", {60, 226}},
        {"MixDCAProc", {75}},
        {"MatrixCompLinkProc", {83}},
        {"MatrixCompPairProc", {82}},
        {"MatrixCompProc", {84}},
        {"MatrixEQLinkProc", {85}},
        {"MatrixEQProc", {86}},
        {"MatrixFaderProc", {81}},
        {"MatrixGroupProc", {88}},
        {"MatrixOnProc", {79, 227}},
        {"MatrixDCAProc", {89}},
        {"StereoCompLinkProc", {97}},
        {"StereoCompPairProc", {96}},
        {"StereoCompProc", {98}},
        {"StereoEQLinkProc", {99}},
        {"StereoEQProc", {100}},
        {"StereoFaderProc", {95}},
        {"StereoGroupProc", {107}},
        {"StereoOnProc", {93, 228}},
        {"StereoDCAProc", {108}},
        {"MixPairProc", {56, 58, 59, 69, 70, 73}},
        {"MatrixPairProc", {77, 78}},
        {"StereoPairProc", {91, 92, 102, 103, 106}},
        {"MixToMatrixProc", {71}},
        {"StereoToMatrixProc", {104}},
        {"MixLCRProc", {57}},
        {"MixTypeProc", {29}},
        {"PairProc", {28, 30, 31, 76, 90}},
        {"PEQProc", {116}},
        // Recall safe, isolation, solo safe, tracking recall.
        {"RecallSafeMasterProc", {5}},
        {"RecallSafeInProc", {6}},
        {"RecallSafeOutProc", {7, 8, 9}},
        {"RecallSafeEffectProc", {10, 255}},
        {"RecallSafeGEQProc", {11, 256}},
        {"SetupRecallSafeHAProc", {250}},
        {"SetupRecallSafeInProc", {251}},
        {"SetupRecallSafeOutProc", {252, 253, 254}},
        {"OutputIsolateMixProc", {275}},
        {"OutputIsolateMatrixProc", {276}},
        {"OutputIsolateStereoProc", {277}},
        {"SetupSoloSafeProc", {202, 203, 204, 205}},
        {"TrackingRecallProc", {260, 261, 262, 263, 264}},
        // Surround setup and monitoring.
        {"SurrModeProc", {23}},
        {"SetupSurrBusGroupProc", {246}},
        {"SetupSurrBusAssignProc", {247}},
        {"SetupSurrMoniBusProc", {223}},
        {"SetupSurrMonitorProc", {221}},
        // Setup and operation.
        {"MIDIRxTxProc", {230, 231}},
        {"MIDIThruPortProc", {232}},
        {"TolvaneHostPortProc", {233}},
        {"SetupRemoteProc", {179}},
        {"RemoteFuncProc", {169}},
        {"SetupTalkbackProc", {170}},
        {"TalkbackDimmerProc", {171}},
        {"SetupUserDefineProc", {166}},
        {"UserDefineBankProc", {165}},
        {"SetupTCEventParamProc", {242}},
        {"SetupTCEventProc", {245}},
        {"SetupMeterProc", {174}},
        {"PreferenceProc", {146}},
        {"PreferenceByteProc", {147}},
        {"SetupOscSettingProc", {266}},
        {"OperationLockProc", {328}},
        {"OutPortTrimProc", {321}},
        {"PhantomMasterProc", {332}},
        {"MuteMasterProc", {27}},
        // Console configuration.
        {"SetupDIOCascadeProc", {197}},
        {"SetupDIOCascadeIOProc", {198}},
        {"SetupDIOCascadeParamLinkProc", {199, 200}},
        {"SetupDIOParamProc", {192}},
        {"SetupKA316Proc", {167}},
        {"SetupKA316TypeProc", {168}},
        {"ModelNameProc", {352}},
        {"PluginProc", {119}},
        {"PasteFilterInProc", {150, 152}},
        {"PasteFilterOutProc", {151, 153}},
        {"VSCOnProc", {271}},
        {"VSCTableProc", {272}},
    };
    // The expected binding per element; emplace fails on a repeated element, so listing an element
    // twice fails the test.
    std::map<std::uint32_t, std::string> expected;
    for (const Binding& b : bindings)
        for (const std::uint32_t e : b.elements)
            ASSERT_TRUE(expected.emplace(e, b.procedure).second) << "element " << e << " listed twice";
    // Maps each index of the procedure sheet to its name, so a descriptor's index can be compared
    // by name.
    std::map<unsigned, std::string> names;
    for (const ProcedureSheet::Named& n : ProcedureSheet::kRelated)
        names.emplace(n.index, n.name);

    Memory m;
    ASSERT_TRUE(m.ok());
    // Each element is checked, not only the listed ones. Index 0 reads as "none". An index that is
    // not on the sheet reads as "an unnamed index", which matches no expected name, so it fails.
    // Any nonzero index must also have a non-null entry in the table.
    for (std::uint32_t e = 0; e < m.mixer().GetElementCount(); ++e) {
        const unsigned index = ElementRow::relatedProc(m.e(e)->GetDescriptor());
        const auto bound = names.find(index);
        const std::string procedure = index == 0 ? "none" : bound == names.end() ? "an unnamed index" : bound->second;
        const auto want = expected.find(e);
        EXPECT_EQ(procedure, want == expected.end() ? "none" : want->second) << "element " << e;
        if (index != 0)
            EXPECT_NE(gRelatedProcTable[index], nullptr) << "element " << e;
    }
}

TEST(RelatedTable, SourceNumberConverters)
{
    EXPECT_EQ(ConvertTBL16ToTBL17(24), 24u);
    EXPECT_EQ(ConvertTBL16ToTBL17(25), 93u);
    EXPECT_EQ(ConvertTBL18ToTBL17(0), 0u);
    EXPECT_EQ(ConvertTBL18ToTBL17(57), 149u);
}

// IsSomeChHasTheData tells whether any channel outside the last N holds the value. With 4
// excluded, only channels 0 to 63 count, so a 1 on channel 64 is not found until only 3 are
// excluded. A 1 on channel 63 is found with 4 excluded.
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

// RelatedCgangeCallback announces kind 45 with the given mask and the mixer. Its five words are 0,
// element, parameter, channel and the value read from memory (1), not the record's 0.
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
    // With callbacks disabled on the mixer, no announcement is made.
    m.mixer().SetCallbackEnable(false);
    RelatedCgangeCallback(m.elements(), &rec, 0x22);
    EXPECT_TRUE(announcementsOf(45).empty());
}

// The patch recount and the states that hold it back.
std::vector<std::string>& countLog()
{
    // The service hooks are captureless lambdas, so they record their calls into this
    // function-local log.
    static std::vector<std::string> log;
    return log;
}
TEST(RelatedTable, PatchRecountRunsOutThenInUnlessSomethingIsInProgress)
{
    // Only the two recount hooks are set; the other services stay value-initialised. They are
    // installed through the scope for the rest of the test.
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
    // Each case sets one state that holds the recount back and resets it afterwards, so every case
    // starts clean on the same memory. UpdatePatchAssignNumber answers 1 in every case. Only with
    // nothing in progress do the out and in recounts run, in that order.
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
    // A recall on library 1 makes both the recalling query and the recalling-or-setting query
    // true, and ending it makes both false.
    m.mixer().GetLibrary(1)->SetLibRecalling(true, 4);
    EXPECT_TRUE(IsIOPatchRecalling(m.elements()));
    EXPECT_TRUE(IsIOPatchRecallingOrSetting(m.elements()));
    m.mixer().GetLibrary(1)->SetLibRecalling(false, 0);
    EXPECT_FALSE(IsIOPatchRecalling(m.elements()));
    EXPECT_FALSE(IsIOPatchRecallingOrSetting(m.elements()));
}

} // namespace
