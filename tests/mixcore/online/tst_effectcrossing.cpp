// An effect library operation made on the console while a recall of entry A
// into unit 1 made in the editor is on its way to it: once the link is quiet
// both memories hold the same units, entries, names of the units (kTitle1 to
// kTitle4 of kEffect), last entries of the units (kBackupEffectLibrary) and
// library status, at full speed and at MIDI speed, and they name what the
// console took last. The editor sends the recall alone: the console's own
// recall writes the unit's name and last entry there.

#include "tests/mixcore/online/crossingfixture.h"

#include <ostream>
#include <tuple>

namespace {

using namespace CrossingTests;

constexpr int kEffectLibrary = 10;
constexpr std::uint16_t kUnit = 1;
constexpr std::uint16_t kOtherUnit = 2;
constexpr int kUnits = 8;
// kEffectParam1 to kEffectParam4.
constexpr short kFirstParam = 11;
constexpr short kParams = 4;
// Entries A and B, which the editor and the console recall; entry S, into
// which the console stores.
constexpr std::uint16_t kA = 60;
constexpr std::uint16_t kB = 61;
constexpr std::uint16_t kS = 62;
constexpr const char* kTitleA = "Effect A        ";
constexpr const char* kTitleB = "Effect B        ";
constexpr const char* kTitleS = "Effect S        ";

struct EffectCrossing {
    const char* id;
    const char* what;
    ConsoleOp op;
    bool consoleFirst;
    const char* received;
    const char* requested;
    // The entry the library status names (selected and last), the units'
    // last entries and names.
    int named;
    int lastOfUnit;
    const char* nameOfUnit;
    int lastOfOtherUnit;
    const char* nameOfOtherUnit;
};

void PrintTo(const EffectCrossing& c, std::ostream* out)
{
    *out << c.what;
}

constexpr const char* kUntitled = "                ";

const EffectCrossing kEffectCrossings[] = {
    {"RecallFirst", "the console recalls entry B into the unit, then takes the recall", {"LibRcl__", {kB, kUnit}, {}},
     true, "10/513", "E513", kA, kA, kTitleA, 0, kUntitled},
    {"RecallAfter", "the console takes the recall, then recalls entry B into the unit", {"LibRcl__", {kB, kUnit}, {}},
     false, "10/513", "E513", kB, kB, kTitleB, 0, kUntitled},
    {"StoreFirst", "the console stores the unit into entry S, then takes the recall", {"LibStr__", {kS, kUnit}, {}},
     true, "10/62", "E62", kA, kA, kTitleA, 0, kUntitled},
    {"StoreAfter", "the console takes the recall, then stores the unit into entry S", {"LibStr__", {kS, kUnit}, {}},
     false, "10/62", "E62", kS, kS, kTitleA, 0, kUntitled},
    {"RecallIntoAnotherUnitFirst", "the console recalls entry B into another unit, then takes the recall",
     {"LibRcl__", {kB, kOtherUnit}, {}}, true, "10/514", "E514", kA, kA, kTitleA, kB, kTitleB},
};

class EffectLibraryCrossing : public CrossingTest,
                              public ::testing::WithParamInterface<std::tuple<TestConsoleSpeed, EffectCrossing>> {
protected:
    TestConsoleSpeed speed() const override { return std::get<0>(GetParam()); }

    // Unit 1's parameters at base, base + 1, ... in both memories (each
    // raises the scene's edit flag on its side).
    void setUnit(int base)
    {
        api->MAPI_lock(true);
        CElement* unit = api->mixerMemory()->GetElement(kEffect);
        for (short p = 0; p < kParams; ++p)
            ASSERT_EQ(unit->SetIndParamCore(kUnit, std::uint32_t(kFirstParam + p), base + p, kPreviewStateCurrent), 0);
        api->MAPI_lock(false);
        for (short p = 0; p < kParams; ++p)
            ASSERT_TRUE(console.setConsoleValue(kEffect, kFirstParam + p, kUnit, base + p));
    }
    // The same library operation on both sides, each for itself.
    void onBothSides(const std::function<std::int32_t(CLibraryBase&, std::uint32_t flags)>& operation)
    {
        constexpr std::uint32_t kShownOnly = 0x1FDF;
        ASSERT_EQ(editorLibrary([&](CLibraryBase& l) { return operation(l, kShownOnly); }, kEffectLibrary), 0);
        ASSERT_EQ(console.consoleLibrary(kEffectLibrary, [&](CLibraryBase& l) { return operation(l, kAll); }), 0);
    }
    // Entries A, B and S stored from unit 1 with distinct parameters and
    // titles in both memories, and other parameters again in the unit.
    void prepare()
    {
        console.setLinkSpeed(TestConsoleSpeed::Full);
        for (const auto& [entry, title, base] :
             {std::tuple {kA, kTitleA, 10}, std::tuple {kB, kTitleB, 20}, std::tuple {kS, kTitleS, 40}}) {
            ASSERT_NO_FATAL_FAILURE(setUnit(base));
            ASSERT_NO_FATAL_FAILURE(onBothSides([entry = entry, title = title](CLibraryBase& l, std::uint32_t f) {
                const std::int32_t stored = l.Store(0, kUnit, entry, f, false, false);
                return stored != 0 ? stored : l.SetTitle(entry, title, f);
            }));
        }
        ASSERT_NO_FATAL_FAILURE(setUnit(30));
        // What the writes marked for the console goes before the crossing.
        api->existingWorker()->alert(true);
        ASSERT_TRUE(quiet());
        ASSERT_EQ(differences(), "") << "before the crossing";
        startRecording();
    }
    std::string differences()
    {
        std::vector<std::pair<int, int>> blocks {{kEffectLibrary, kA}, {kEffectLibrary, kB}, {kEffectLibrary, kS}};
        for (int unit = 0; unit < kUnits; ++unit)
            blocks.push_back({kEffectLibrary, kCurrentData + unit});
        return CrossingTest::differences(blocks);
    }
};

TEST_P(EffectLibraryCrossing, AConsoleEffectOperationCrossingARecallLeavesBothUnitsEqual)
{
    const EffectCrossing& c = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(prepare());
    console.setLinkSpeed(speed());
    const QByteArray kind = QByteArrayLiteral("EFFECT__");
    if (c.consoleFirst) {
        console.holdWireToEditorUntil([](const QByteArray& m) { return m.contains("LibRcl__"); });
        onConsole(c.op, kind);
    } else {
        console.setAfterTaking([this, c, kind](const QByteArray& m) {
            if (m.contains("LibRcl__"))
                onConsole(c.op, kind);
        });
    }
    ASSERT_EQ(editorLibrary([](CLibraryBase& l) { return l.Recall(0, kUnit, kA, kAll, false, false); }, kEffectLibrary),
              0);
    ASSERT_TRUE(quiet());
    console.setAfterTaking({});
    EXPECT_EQ(differences(), "");
    EXPECT_EQ(receptions(received), c.received);
    EXPECT_EQ(editorValue(kBackupLibrary, kLibNow, kEffectLibrary), c.named);
    EXPECT_EQ(editorValue(kBackupLibrary, kLibLast, kEffectLibrary), c.named);
    EXPECT_EQ(editorValue(kBackupEffectLibrary, 0, kUnit), c.lastOfUnit);
    EXPECT_EQ(editorText(kEffect, kUnit), c.nameOfUnit);
    EXPECT_EQ(editorValue(kBackupEffectLibrary, 0, kOtherUnit), c.lastOfOtherUnit);
    EXPECT_EQ(editorText(kEffect, kOtherUnit), c.nameOfOtherUnit);
    // The recall, the request of what is received, and the scene's edit
    // undo, which a selective reception clears on both sides.
    EXPECT_EQ(dataSent(), std::string("functions: LibRcl__ | requests: ") + c.requested
                              + " | blocks: 0 | scene changes: 0 | status changes: 1");
}

INSTANTIATE_TEST_SUITE_P(Crossings, EffectLibraryCrossing,
                         ::testing::Combine(::testing::Values(TestConsoleSpeed::Full, TestConsoleSpeed::Midi),
                                            ::testing::ValuesIn(kEffectCrossings)),
                         [](const ::testing::TestParamInfo<std::tuple<TestConsoleSpeed, EffectCrossing>>& info) {
                             return std::string(std::get<1>(info.param).id) + "_" + speedName(std::get<0>(info.param));
                         });

} // namespace
