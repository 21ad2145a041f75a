// What the editor sends to the test console around a library recall, after
// a whole receive has made both memories equal: a recall made in the editor
// goes as the recall alone, which the console carries out itself (the unit
// it writes, its name and the library status included), what the console
// did itself (a recall, or the data a receive brought) never goes back to it,
// and an edit made in the editor goes alone, without the scene's edit flags
// that each side raises for it on its own.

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

struct Address {
    int element;
    int parameter;
    int channel;
    std::int32_t value;
};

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
    // Each address holds its value in both memories.
    void expectBothHold(std::initializer_list<Address> addresses)
    {
        for (const Address& a : addresses) {
            EXPECT_EQ(editorValue(a.element, a.parameter, a.channel), a.value) << a.element << "/" << a.parameter;
            EXPECT_EQ(console.consoleValue(a.element, a.parameter, a.channel), a.value)
                << a.element << "/" << a.parameter;
        }
    }
    // The parameter changes among the messages the console received.
    QList<QByteArray> parameterChanges() const
    {
        QList<QByteArray> out;
        for (const QByteArray& m : console.received()) {
            NS_SyncUtil::TMessageView view;
            if (NS_SyncUtil::parseMessage(m, 0, view) == 0 && view.msgClass == 1 && view.type != 0)
                out << m;
        }
        return out;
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
// entry the editor recalls on its own, and writes the unit's title, which
// the recall changes, as the editor does: the editor sends none of it.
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
                // (A recall reads the same whichever side sends it.)
                EXPECT_TRUE(received.contains(
                    consoleFunction("LibRcl__", "EFFECT__", {std::uint16_t(step.entry.number), std::uint16_t(unit)})));
                EXPECT_TRUE(parameterChanges().isEmpty()) << "sent with the editor's recall:\n" << hex(received);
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

// ---------------------------------------------------------------- the console's own operations

// The setup memory's pre-recall clears the tracking offset lock and the
// converter units' ports before the console's own values arrive: a whole
// receive brings those values, and the console hears nothing of them.
TEST_F(RecallSends, AWholeReceiveSendsTheConsoleNothingButWhatTheRecallAsksFor)
{
    const Address consoleValues[] = {{265, 1, 0, 1}, {167, 0, 0, 3}, {167, 0, 1, 5}};
    for (const Address& a : consoleValues)
        ASSERT_TRUE(console.setConsoleValue(a.element, a.parameter, a.channel, a.value));
    ASSERT_TRUE(quiet());
    console.clearReceived();
    ASSERT_EQ(recall(false), 0);
    ASSERT_TRUE(quiet());
    // The recall's own: the synchronisation begins, the codec stays off,
    // the virtual sound check goes off, the scene library's edit undo is
    // cleared, the synchronisation ends.
    const QList<QByteArray> expected = {paramChange(366, 0, 1, 1), paramChange(398, 1, 0, 0),
                                        paramChange(271, 0, 0, 0), paramChange(302, 11, 0, 0),
                                        paramChange(366, 0, 1, 0)};
    EXPECT_EQ(hex(parameterChanges()), hex(expected));
    for (const Address& a : consoleValues) {
        EXPECT_EQ(editorValue(a.element, a.parameter, a.channel), a.value) << a.element << "/" << a.parameter;
        EXPECT_EQ(console.consoleValue(a.element, a.parameter, a.channel), a.value) << a.element << "/" << a.parameter;
    }
}

// A patch entry recalled on the console takes effect unit 1's first input
// (channel 0, parameter 0 of the effect sources) from the other patch, with
// the libraries' edit flags down before: the editor does the same and sends
// nothing back, neither the sources nor the edit flags they raise.
TEST_F(RecallSends, APatchRecalledOnTheConsoleSendsNothingBack)
{
    constexpr int kInEffectSrc = 129;  // input-side sources 25 to 80
    constexpr int kOutEffectSrc = 137; // output-side sources
    const auto source = [](int element) { return element == kInEffectSrc ? 30 : 5; };
    const struct {
        const char* what;
        int kind;
        const char* kindName;
        std::uint16_t entry;
        int recalled; // the source the entry holds
        int present;  // the source that feeds the input before
    } cases[] = {
        {"output patch", 2, "OUTPATCH", 3, kOutEffectSrc, kInEffectSrc},
        {"input patch", 1, "INPATCH_", 4, kInEffectSrc, kOutEffectSrc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(console.setConsoleValue(c.present, 0, 0, 0));
        ASSERT_TRUE(console.setConsoleValue(c.recalled, 0, 0, source(c.recalled)));
        ASSERT_EQ(console.consoleLibrary(c.kind, [&](CLibraryBase& l) { return l.Store(0, 0, c.entry, kAll, false, false); }), 0);
        ASSERT_TRUE(console.setConsoleValue(c.recalled, 0, 0, 0));
        ASSERT_TRUE(console.setConsoleValue(c.present, 0, 0, source(c.present)));
        for (const int library : {1, 2})
            for (const int flag : {2, 13}) // kLibEditFlag, kLibEditFlagAll
                ASSERT_TRUE(console.setConsoleValue(302, flag, library, 0));
        ASSERT_EQ(recall(false), 0);
        ASSERT_TRUE(quiet());
        ASSERT_EQ(editorValue(c.present, 0, 0), source(c.present));

        console.clearReceived();
        ASSERT_EQ(onConsole("LibRcl__", c.kindName, {c.entry, 512}), 0);
        ASSERT_TRUE(quiet());
        EXPECT_TRUE(console.received().isEmpty()) << "sent after the console's recall:\n" << hex(console.received());
        for (const Address& a : {Address{c.recalled, 0, 0, source(c.recalled)}, Address{c.present, 0, 0, 0}}) {
            EXPECT_EQ(editorValue(a.element, a.parameter, a.channel), a.value) << a.element;
            EXPECT_EQ(console.consoleValue(a.element, a.parameter, a.channel), a.value) << a.element;
        }
    }
}

// The data of one channel's EQ or of one effect unit set from the console's
// side (through MAPI_setLibData, as a bulk block or a file) marks nothing for the
// console: neither the EQ's on switch nor the unit's title goes out.
TEST_F(RecallSends, ChannelEQAndEffectUnitDataFromTheConsoleSideSendNothingBack)
{
    ASSERT_EQ(recall(false), 0);
    ASSERT_TRUE(quiet());
    const struct {
        const char* what;
        int kind;
    } collections[] = {{"input channel EQ", -8}, {"mix EQ", -9}, {"matrix EQ", -10}, {"stereo EQ", -11},
                       {"effect unit", -18}};
    for (const auto& c : collections) {
        SCOPED_TRACE(c.what);
        const QByteArray data = console.consoleLibraryData(c.kind, 0);
        ASSERT_FALSE(data.isEmpty());
        console.clearReceived();
        ASSERT_EQ(api->MAPI_setLibData(c.kind, 0, 0, reinterpret_cast<const unsigned char*>(data.constData()),
                                       int(data.size()), true),
                  kOk);
        ASSERT_TRUE(quiet());
        EXPECT_TRUE(console.received().isEmpty()) << "sent:\n" << hex(console.received());
    }
}

// ---------------------------------------------------------------- the scene's edit flags

constexpr short kInputFader = 39;
constexpr short kInputAttenuator = 40;
constexpr short kAttGang = 0;
constexpr short kBackupLibrary = 302;
constexpr short kLibEditFlag = 2;
constexpr short kLibEditFlagAll = 13;
constexpr int kSceneStatus = 0; // the scene library's channel of the status
constexpr std::uint16_t kStoredScene = 5;

// A fader moved in the editor goes to the console alone: the scene's edit
// flags it raises on the way (after the related write of the fader's copy
// inside it) are raised by the console itself when it takes the fader.
TEST_F(RecallSends, AFaderMovedInTheEditorGoesAloneAndBothRaiseTheEditFlags)
{
    ASSERT_EQ(recall(false), 0);
    // A scene stored on the console takes both sides' edit flags down.
    ASSERT_EQ(onConsole("LibStr__", "SCENE___", {kStoredScene, 512}), 0);
    ASSERT_TRUE(quiet());
    for (const short flag : {kLibEditFlag, kLibEditFlagAll})
        ASSERT_EQ(editorValue(kBackupLibrary, flag, kSceneStatus), 0) << flag;
    constexpr short kChannel = 3;
    const int fader = editorValue(kInputFader, 0, kChannel) == 500 ? 501 : 500;
    console.clearReceived();
    ASSERT_EQ(api->MAPI_setIndParam(kInputFader, 0, kChannel, fader, kAll, IMemAPI::ePostToConsole), kOk);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(hex(parameterChanges()), hex({paramChange(kInputFader, 0, kChannel, fader)}));
    expectBothHold({{kInputFader, 0, kChannel, fader},
                    {kBackupLibrary, kLibEditFlag, kSceneStatus, 1},
                    {kBackupLibrary, kLibEditFlagAll, kSceneStatus, 1}});
}

// An input channel entry recalled on the console onto a channel whose
// attenuator is ganged: the recall takes the gang off around its delivery
// and puts it back, raising the scene's edit flags on both sides; the editor
// sends none of it back.
TEST_F(RecallSends, AChannelRecalledOnTheConsoleOntoAGangedChannelSendsNothingBack)
{
    constexpr std::uint16_t kChannel = 3;
    constexpr std::uint16_t kEntry = 60;
    ASSERT_EQ(recall(false), 0);
    ASSERT_TRUE(console.changeOnConsole(kInputAttenuator, kAttGang, kChannel, 1));
    ASSERT_EQ(onConsole("LibStr__", "INCHNNL_", {kEntry, kChannel}), 0);
    ASSERT_EQ(onConsole("LibStr__", "SCENE___", {kStoredScene, 512}), 0);
    ASSERT_TRUE(quiet());
    ASSERT_EQ(editorValue(kInputAttenuator, kAttGang, kChannel), 1);
    ASSERT_EQ(editorValue(kBackupLibrary, kLibEditFlag, kSceneStatus), 0);

    console.clearReceived();
    ASSERT_EQ(onConsole("LibRcl__", "INCHNNL_", {kEntry, kChannel}), 0);
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(console.received().isEmpty()) << "sent after the console's recall:\n" << hex(console.received());
    expectBothHold({{kInputAttenuator, kAttGang, kChannel, 1},
                    {kBackupLibrary, kLibEditFlag, kSceneStatus, 1},
                    {kBackupLibrary, kLibEditFlagAll, kSceneStatus, 1}});
}

} // namespace
