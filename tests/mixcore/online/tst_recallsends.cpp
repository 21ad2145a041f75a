// What the editor sends to the test console around a library recall, after
// a whole receive has made both memories equal: a recall made in the editor
// sends what the editor's memory holds afterwards, and what the console did
// itself (a recall, or the data a receive brought) never goes back to it.

#include "tests/mixcore/online/recallfixture.h"

#include "mixcore/libaccess/clibaccessmapi.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/link/coding/paramcoding.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/mixermemory.h"
#include "parambind/memapitask.h"
#include "testconsole/testconsole.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kAll = 0x1FFF;
constexpr int kEffectLibrary = 10;
constexpr short kEffect = 118;
constexpr int kEffectType = 10;
constexpr int kEffectParams = 43;
constexpr short kBackupKeySelect = 287;
constexpr short kKeySelectEff = 35;

QByteArray consoleFunctionMessage(const char* name, const char* kind, std::vector<std::uint16_t> pairs)
{
    NS_SyncUtil::TFunctionMsg m;
    m.name = name;
    m.kind = kind;
    m.pairs = std::move(pairs);
    QByteArray out;
    EXPECT_EQ(NS_SyncUtil::encodeFunction(out, 0, NS_SyncUtil::TSender::Editor, m), 0);
    return out;
}

class RecallSends : public RecallFixture {
protected:
    // Everything the editor had to send has left, and the console has
    // answered what it had to.
    bool quiet()
    {
        MemAPITask* task = api->existingWorker();
        return api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs)
               && waitUntil([&] {
                      return !task || (task->isSleeping() && !task->wakeRequest() && !task->forceWakeRequest());
                  })
               && console.waitUntilDelivered(TestWait::kDeadlineMs);
    }
    // A library function worked on the console, taken by the editor.
    std::int32_t onConsole(const char* name, const char* kind, std::vector<std::uint16_t> pairs)
    {
        NS_SyncUtil::TFunctionMsg m;
        m.name = name;
        m.kind = kind;
        m.pairs = std::move(pairs);
        const std::int32_t result = console.libraryChangeOnConsole(m);
        EXPECT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
        return result;
    }
    // The value the editor's memory holds.
    std::int32_t editorValue(int element, int parameter, int channel)
    {
        api->MAPI_lock(true);
        const std::int32_t v = api->mixerMemory()->GetElement(std::uint32_t(element))->GetIndParamCore(
            std::uint32_t(channel), std::uint32_t(parameter), kPreviewStateCurrent);
        api->MAPI_lock(false);
        return v;
    }
    static std::string hex(const QList<QByteArray>& messages)
    {
        std::string out;
        for (const QByteArray& m : messages)
            out += m.toHex().toStdString() + "\n";
        return out;
    }
};

// ---------------------------------------------------------------- effect recalls

// An effect entry: its title, its type and kEffectParam1 to kEffectParam32
// (parameters 11 to 42). Each holds values an earlier effect left, some of
// them beyond the ranges of the entry's own type. The console recalls an
// entry the editor recalls on its own; the unit's title, which the recall
// changes, has the editor send the unit whole besides.
struct EffectEntry {
    int number;
    const char* title; // 16 characters
    int type;
    std::array<std::int32_t, 32> params;
};

// A reverb hall holding 300, 20, 300, 300 and 600 in parameters 12, 13, 16,
// 22 and 23 (the hall's ranges end at 83, 9, 100, 120 and 215).
constexpr EffectEntry kHall{56, "Hall Past Range ", 0,
                            {250, 300, 20, 9, 10, 300, 0, 101, 300, 50, 0, 300, 600, 60}};
// A reverb into flanger holding a hall's values (250, 101, 120 and 60 lie
// beyond its ranges in parameters 11, 18, 23 and 24).
constexpr EffectEntry kFlange{57, "Flange Of A Hall", 31,
                              {250, 23, 6, 9, 10, 100, 0, 101, 300, 50, 0, 0, 120, 60}};
// What every unit runs before: a delay.
constexpr int kDelayType = 10;
// Where each side stores the unit afterwards.
constexpr std::uint16_t kSpareEntry = 60;

TEST_F(RecallSends, AnEffectRecallThatChangesTheUnitsEffectLeavesBothUnitsEqualEitherWay)
{
    // The console's entries, stored from its unit 0, and its units running a delay.
    for (const EffectEntry& entry : {kHall, kFlange}) {
        ASSERT_TRUE(console.setConsoleValue(kEffect, kEffectType, 0, entry.type));
        for (int k = 0; k < 32; ++k)
            ASSERT_TRUE(console.setConsoleValue(kEffect, 11 + k, 0, entry.params[std::size_t(k)]));
        ASSERT_EQ(console.consoleLibrary(kEffectLibrary, [&](CLibraryBase& l) {
            const std::int32_t stored = l.Store(0, 0, std::uint16_t(entry.number), kAll, false, false);
            return stored != 0 ? stored : l.SetTitle(std::uint16_t(entry.number), entry.title, kAll);
        }), 0);
    }
    for (int unit = 0; unit < 8; ++unit)
        ASSERT_TRUE(console.setConsoleValue(kEffect, kEffectType, unit, kDelayType));
    ASSERT_EQ(recall(false), 0);
    ASSERT_TRUE(quiet());

    CLibAccessMapi page(api, kEffectLibrary, api->mixerMemory()->GetLibrary(kEffectLibrary),
                        api->mixerMemory()->pluginStore());
    struct Step {
        bool inEditor;
        const EffectEntry& entry;
    };
    for (int unit = 0; unit < 8; ++unit) {
        // Each way first and second: the editor recalls the hall, the console
        // the flanger, in turns.
        const bool editorFirst = unit % 2 == 0;
        const Step steps[] = {{editorFirst, editorFirst ? kHall : kFlange},
                              {!editorFirst, editorFirst ? kFlange : kHall}};
        for (const Step& step : steps) {
            SCOPED_TRACE("unit " + std::to_string(unit)
                         + (step.inEditor ? ", recalled in the editor" : ", recalled on the console") + ", entry "
                         + std::to_string(step.entry.number));
            ASSERT_NE(editorValue(kEffect, kEffectType, unit), step.entry.type) << "the recall changes the effect";
            // The library page recalls into the selected unit.
            ASSERT_EQ(api->MAPI_setIndParam(kBackupKeySelect, kKeySelectEff, 0, short(unit), 0x1FDF,
                                            IMemAPI::ePostNone),
                      kOk);
            ASSERT_TRUE(quiet());
            console.clearReceived();
            if (step.inEditor)
                ASSERT_EQ(page.Recall(std::uint16_t(step.entry.number), kAll), kOk);
            else
                ASSERT_EQ(onConsole("LibRcl__", "EFFECT__", {std::uint16_t(step.entry.number), std::uint16_t(unit)}),
                          0);
            ASSERT_TRUE(quiet());

            std::vector<std::int32_t> expected(kEffectParams);
            for (int p = 0; p < kEffectParams; ++p)
                expected[std::size_t(p)] = p < kEffectType ? editorValue(kEffect, p, unit)
                                          : p == kEffectType ? step.entry.type
                                                             : step.entry.params[std::size_t(p - 11)];
            for (int p = 0; p < kEffectParams; ++p) {
                EXPECT_EQ(editorValue(kEffect, p, unit), expected[std::size_t(p)]) << "editor, parameter " << p;
                EXPECT_EQ(console.consoleValue(kEffect, p, unit), expected[std::size_t(p)]) << "console, parameter " << p;
            }
            const QList<QByteArray> received = console.received();
            if (step.inEditor) {
                EXPECT_TRUE(received.contains(consoleFunctionMessage("LibRcl__", "EFFECT__",
                                                                     {std::uint16_t(step.entry.number), std::uint16_t(unit)})));
                QByteArray unitMessage;
                ASSERT_EQ(NS_SyncUtil::encodeParamChangeAllParams(unitMessage, 0, kEffect, unit, expected), 0);
                EXPECT_EQ(received.count(unitMessage), 1) << "the unit as the editor holds it, sent:\n" << hex(received);
            } else {
                EXPECT_TRUE(received.isEmpty()) << "sent after the console's recall:\n" << hex(received);
            }
            // A store of the unit made now on each side gives the same entry.
            const auto storeUnit = [&](CLibraryBase& l) {
                return l.Store(0, std::uint16_t(unit), kSpareEntry, 0x1FDF, false, false);
            };
            api->MAPI_lock(true);
            const std::int32_t storedInEditor = storeUnit(*api->mixerMemory()->GetLibrary(kEffectLibrary));
            api->MAPI_lock(false);
            ASSERT_EQ(storedInEditor, 0);
            ASSERT_EQ(console.consoleLibrary(kEffectLibrary, storeUnit), 0);
            const QByteArray stored = editorLibData(api, kEffectLibrary, kSpareEntry);
            ASSERT_FALSE(stored.isEmpty());
            EXPECT_EQ(stored, console.consoleLibraryData(kEffectLibrary, kSpareEntry));
        }
    }
}

} // namespace
