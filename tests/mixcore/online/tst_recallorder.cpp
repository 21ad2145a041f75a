// A recall made in the editor while the console is sending changes of its
// own: the console takes the recall when its message arrives, and changes it
// sent before are still on their way to the editor then. Once the link is
// quiet both memories hold the same values, address by address, at full
// speed and at MIDI speed, for a scene, a channel of the input channel
// library and the undo of a recall. A recall while the console sends nothing
// costs one request more than the recall itself. A change of every channel
// is read back on every channel, and two recalls in flight are read back
// once, after the last answer.

#include "tests/mixcore/online/testconsolelink.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/mixermemory.h"
#include "parambind/memapitask.h"
#include "testconsole/testconsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

using TestWait::waitUntil;

constexpr std::uint32_t kAll = 0x1FFF;
constexpr int kScene = 0;
constexpr int kInputChannel = 3;
constexpr short kInputOn = 37;
constexpr short kInputFader = 39;
// The scene's memory area, which the recalls here write: elements 0 to 124.
constexpr std::uint32_t kSceneElements = 125;
// The console moves the faders of inputs 33 to 48 and switches inputs 33 to 35.
constexpr int kFirstMoved = 32;
constexpr int kMovedFaders = 16;
constexpr int kMovedSwitches = 3;
// Switched off after the recall: input 40, whose channel every recall here
// writes.
constexpr int kLaterSwitched = 39;

// The test console, which can be told to take no notice of the next
// read-only maximum request, as if it had been lost on the way, to make a
// change of its own right after it has taken a message, and to change every
// channel of a parameter in one message.
class Console : public TestConsole {
public:
    std::atomic<bool> loseReadOnlyMaxRequest {false};

    void setAfterTaking(std::function<void(const QByteArray&)> then)
    {
        std::lock_guard<std::recursive_mutex> guard(consoleLock());
        m_afterTaking = std::move(then);
    }
    // A change of every channel of a parameter made on the console: stored,
    // and sent to the editor as one message (channel field 127).
    void changeEveryChannelOnConsole(int element, int parameter, const std::vector<std::int32_t>& values)
    {
        std::lock_guard<std::recursive_mutex> guard(consoleLock());
        NS_SyncUtil::TParamChange change;
        int base = 0;
        ASSERT_TRUE(NS_SyncUtil::paramMessageType(element, change.type, base));
        change.element = element;
        change.parameter = parameter;
        change.channelField = NS_SyncUtil::kAllChannelsField;
        change.allChannels = true;
        change.values = values;
        QByteArray message;
        ASSERT_EQ(NS_SyncUtil::encodeParamChange(message, deviceNumber(), change), NS_SyncUtil::kLinkOk);
        for (std::size_t c = 0; c < values.size(); ++c)
            ASSERT_TRUE(setConsoleValue(element, parameter, int(c), values[c]));
        reply(message);
    }

protected:
    void handleMessage(const QByteArray& message) override
    {
        if (message.contains("LibRdMax") && loseReadOnlyMaxRequest.exchange(false))
            return;
        TestConsole::handleMessage(message);
        if (m_afterTaking)
            m_afterTaking(message);
    }

private:
    std::function<void(const QByteArray&)> m_afterTaking;
};

struct Address {
    short element;
    short parameter;
    short channel;
};

// A parameter request as the editor sends it.
QByteArray requestMessage(Address a)
{
    QByteArray m;
    EXPECT_EQ(NS_SyncUtil::encodeParamRequest(m, 0, a.element, a.parameter, a.channel), NS_SyncUtil::kLinkOk);
    return m;
}

class RecallOrder : public TestConsoleLinkTestOf<Console> {
protected:
    // An operation on one of the editor's libraries, under the API lock as
    // the entry objects run them.
    std::int32_t editorLibrary(int kind, const std::function<std::int32_t(CLibraryBase&)>& operation)
    {
        api->MAPI_lock(true);
        const std::int32_t result = operation(*api->library()[kind]);
        api->MAPI_lock(false);
        return result;
    }
    // Nothing is on its way in either direction, and the editor has nothing
    // left to send.
    bool quiet()
    {
        MemAPITask* task = api->existingWorker();
        return api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs)
               && waitUntil([&] { return !task || (task->isSleeping() && !task->wakeRequest() && !task->forceWakeRequest()); })
               && console.waitUntilDelivered(TestWait::kDeadlineMs)
               && api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs);
    }
    // The editor's own faders and switches of the moved inputs (off, and
    // input 40 on), stored in both memories.
    void setInEditor(int base)
    {
        for (int c = kFirstMoved; c < kFirstMoved + kMovedFaders; ++c)
            ASSERT_EQ(api->MAPI_setIndParam(kInputFader, 0, short(c), base + c, kAll, IMemAPI::ePostToConsole), kOk);
        for (int c = kFirstMoved; c < kFirstMoved + kMovedSwitches; ++c)
            ASSERT_EQ(api->MAPI_setIndParam(kInputOn, 0, short(c), 0, kAll, IMemAPI::ePostToConsole), kOk);
        ASSERT_EQ(api->MAPI_setIndParam(kInputOn, 0, kLaterSwitched, 1, kAll, IMemAPI::ePostToConsole), kOk);
        ASSERT_TRUE(waitUntil([&] {
            return console.consoleValue(kInputFader, 0, kFirstMoved + kMovedFaders - 1)
                       == base + kFirstMoved + kMovedFaders - 1
                   && console.consoleValue(kInputOn, 0, kFirstMoved + kMovedSwitches - 1) == 0
                   && console.consoleValue(kInputOn, 0, kLaterSwitched) == 1;
        }));
    }
    // The console's burst, on the wire when the console takes the recall
    // (function message `recall`): every moved fader and switch. Right after
    // the recall it switches input 40 off.
    void moveOnConsoleAround(const char* recall, int base)
    {
        console.holdWireToEditorUntil([recall](const QByteArray& m) { return m.contains(recall); });
        for (int c = kFirstMoved; c < kFirstMoved + kMovedFaders; ++c)
            ASSERT_TRUE(console.changeOnConsole(kInputFader, 0, c, base + c));
        for (int c = kFirstMoved; c < kFirstMoved + kMovedSwitches; ++c)
            ASSERT_TRUE(console.changeOnConsole(kInputOn, 0, c, 1));
        console.setAfterTaking([this, recall](const QByteArray& m) {
            if (m.contains(recall))
                EXPECT_TRUE(console.changeOnConsole(kInputOn, 0, kLaterSwitched, 0));
        });
    }
    // Every address of the scene's memory area whose stored value differs
    // between the two memories, as "element/parameter/channel editor:console"
    // lines.
    std::string differences()
    {
        std::string out;
        api->MAPI_lock(true);
        const CMixerMemory* editor = api->mixerMemory();
        for (std::uint32_t e = 0; e < kSceneElements; ++e) {
            const CElement* element = editor->GetElement(e);
            for (std::uint32_t p = 0; p < element->GetNumParams(); ++p) {
                for (std::uint32_t c = 0; c < element->GetChannels(); ++c) {
                    const std::int32_t ours = element->GetIndParamCore(c, p, kPreviewStateCurrent);
                    const std::int32_t theirs = console.consoleValue(int(e), int(p), int(c));
                    if (ours != theirs)
                        out += std::to_string(e) + "/" + std::to_string(p) + "/" + std::to_string(c) + " "
                               + std::to_string(ours) + ":" + std::to_string(theirs) + "\n";
                }
            }
        }
        api->MAPI_lock(false);
        return out;
    }
};

struct Recall {
    const char* what;
    int kind;
    // Stores what the editor holds into the entry in the editor (and so on
    // the console).
    std::function<std::int32_t(CLibraryBase&)> store;
    // Made on the library before the console moves (nothing, or a recall
    // whose undo is the recall under test).
    std::function<std::int32_t(CLibraryBase&)> before;
    std::function<std::int32_t(CLibraryBase&)> recall;
    // The function message the console takes the recall with.
    const char* name;
};

const Recall kRecalls[] = {
    {"scene 1", kScene, [](CLibraryBase& l) { return l.Store(0, 0, 1, kAll, false, false); }, {},
     [](CLibraryBase& l) { return l.Recall(0, 0, 1, kAll, false, false); }, "LibRcl__"},
    {"input channel library entry 12 into input 40", kInputChannel,
     [](CLibraryBase& l) { return l.Store(0, 39, 12, kAll, false, false); }, {},
     [](CLibraryBase& l) { return l.Recall(0, 39, 12, kAll, false, false); }, "LibRcl__"},
    {"the undo of a recall of scene 1", kScene, [](CLibraryBase& l) { return l.Store(0, 0, 1, kAll, false, false); },
     [](CLibraryBase& l) { return l.Recall(0, 0, 1, kAll, false, false); },
     [](CLibraryBase& l) { return l.RecallUndo(kAll, false); }, "LibRclUd"},
};

// The console's changes sent before it took the recall are on the wire when
// it does (the test console holds its wire until then): they reach the
// editor after its own recall, and the console recalled over them.
TEST_F(RecallOrder, AfterARecallWhileTheConsoleSendsBothMemoriesHoldTheSameValues)
{
    int base = 100;
    for (const auto speed : {TestConsole::LinkSpeed::Full, TestConsole::LinkSpeed::Midi}) {
        for (const Recall& r : kRecalls) {
            SCOPED_TRACE(std::string(r.what) + (speed == TestConsole::LinkSpeed::Midi ? ", MIDI speed" : ", full speed"));
            console.setLinkSpeed(TestConsole::LinkSpeed::Full);
            ASSERT_NO_FATAL_FAILURE(setInEditor(base));
            ASSERT_EQ(editorLibrary(r.kind, r.store), 0);
            if (r.before)
                ASSERT_EQ(editorLibrary(r.kind, r.before), 0);
            ASSERT_TRUE(quiet());
            ASSERT_EQ(differences(), "") << "before the recall";

            console.setLinkSpeed(speed);
            ASSERT_NO_FATAL_FAILURE(moveOnConsoleAround(r.name, base + 500));
            ASSERT_EQ(editorLibrary(r.kind, r.recall), 0);
            ASSERT_TRUE(quiet());
            console.setAfterTaking({});
            EXPECT_EQ(console.consoleValue(kInputOn, 0, kLaterSwitched), 0) << "the change after the recall";
            EXPECT_EQ(differences(), "");
            base += 20;
        }
    }
}

// The console changes every input fader in one message right after it took
// the recall: the message reaches the editor before the recall's answer, is
// held back, and every channel it carried is read back.
TEST_F(RecallOrder, AChangeOfEveryChannelAfterTheRecallIsReadBackOnEveryChannel)
{
    const int channels = api->MAPI_getNumChannels(kInputFader, nullptr);
    ASSERT_GT(channels, kFirstMoved + kMovedFaders);
    int base = 100;
    for (const auto speed : {TestConsole::LinkSpeed::Full, TestConsole::LinkSpeed::Midi}) {
        SCOPED_TRACE(speed == TestConsole::LinkSpeed::Midi ? "MIDI speed" : "full speed");
        console.setLinkSpeed(TestConsole::LinkSpeed::Full);
        ASSERT_NO_FATAL_FAILURE(setInEditor(base));
        ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, 1, kAll, false, false); }), 0);
        ASSERT_TRUE(quiet());
        ASSERT_EQ(differences(), "") << "before the recall";

        console.setLinkSpeed(speed);
        std::vector<std::int32_t> faders;
        for (int c = 0; c < channels; ++c)
            faders.push_back(base + 700 + c);
        console.setAfterTaking([&](const QByteArray& m) {
            if (m.contains("LibRcl__"))
                console.changeEveryChannelOnConsole(kInputFader, 0, faders);
        });
        ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Recall(0, 0, 1, kAll, false, false); }), 0);
        ASSERT_TRUE(quiet());
        console.setAfterTaking({});
        EXPECT_EQ(console.consoleValue(kInputFader, 0, channels - 1), faders.back()) << "the change after the recall";
        EXPECT_EQ(differences(), "");
        base += 20;
    }
}

// Two recalls in a row, the second made while the first awaits its answer
// (both under one hold of the API lock, as the GUI thread makes two recalls
// in a row: the first answer is read only after the second recall). The
// console moves faders right after it took the first recall and switches
// input 40 off right after the second; all of it reaches the editor before
// the second answer. It is read back once, after the last answer: every
// parameter request follows the second recall's request and asks for each
// address once, and both memories end equal.
TEST_F(RecallOrder, TwoRecallsInFlightAreReadBackOnceAfterTheLastAnswer)
{
    int base = 100;
    for (const auto speed : {TestConsole::LinkSpeed::Full, TestConsole::LinkSpeed::Midi}) {
        SCOPED_TRACE(speed == TestConsole::LinkSpeed::Midi ? "MIDI speed" : "full speed");
        console.setLinkSpeed(TestConsole::LinkSpeed::Full);
        ASSERT_NO_FATAL_FAILURE(setInEditor(base));
        ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, 1, kAll, false, false); }), 0);
        ASSERT_NO_FATAL_FAILURE(setInEditor(base + 50));
        ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, 2, kAll, false, false); }), 0);
        ASSERT_TRUE(quiet());
        ASSERT_EQ(differences(), "") << "before the recalls";

        console.setLinkSpeed(speed);
        console.clearReceived();
        std::atomic<int> recalls {0};
        console.setAfterTaking([&](const QByteArray& m) {
            if (!m.contains("LibRcl__"))
                return;
            if (++recalls == 1) {
                for (int c = kFirstMoved; c < kFirstMoved + kMovedFaders; ++c)
                    EXPECT_TRUE(console.changeOnConsole(kInputFader, 0, c, base + 500 + c));
            } else {
                EXPECT_TRUE(console.changeOnConsole(kInputOn, 0, kLaterSwitched, 0));
            }
        });
        api->MAPI_lock(true);
        CLibraryBase& scenes = *api->library()[kScene];
        const std::int32_t first = scenes.Recall(0, 0, 1, kAll, false, false);
        const std::int32_t second = scenes.Recall(0, 0, 2, kAll, false, false);
        api->MAPI_lock(false);
        ASSERT_EQ(first, 0);
        ASSERT_EQ(second, 0);
        ASSERT_TRUE(quiet());
        console.setAfterTaking({});
        EXPECT_EQ(recalls.load(), 2);

        // Every parameter request is after the last recall's request, and
        // asks for the addresses the console changed, each once.
        std::vector<std::string> requests;
        std::string askedEarly;
        bool orderRequestSeen = false;
        const QList<QByteArray> log = console.received();
        for (auto m = log.crbegin(); m != log.crend(); ++m) {
            if (m->contains("LibRdMax")) {
                orderRequestSeen = true;
            } else if (m->startsWith(QByteArray::fromHex("F07D302A0B"))) {
                requests.push_back(m->toHex(' ').toStdString());
                if (orderRequestSeen)
                    askedEarly += requests.back() + "\n";
            }
        }
        EXPECT_EQ(askedEarly, "") << "asked before the last recall's request";
        std::vector<std::string> expected {requestMessage({kInputOn, 0, kLaterSwitched}).toHex(' ').toStdString()};
        for (int c = kFirstMoved; c < kFirstMoved + kMovedFaders; ++c)
            expected.push_back(requestMessage({kInputFader, 0, short(c)}).toHex(' ').toStdString());
        std::sort(requests.begin(), requests.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(requests, expected) << "each address the console changed, once";
        EXPECT_EQ(console.consoleValue(kInputOn, 0, kLaterSwitched), 0) << "the change after the second recall";
        EXPECT_EQ(differences(), "");
        base += 20;
    }
}

// The console's answer to the request does not come: the changes held back
// are read back when the wait has reached the reply limit.
TEST_F(RecallOrder, WithoutAnAnswerTheHeldChangesAreReadBackAtTheReplyLimit)
{
    api->functionLink()->setReplyLimitMs(300);
    ASSERT_NO_FATAL_FAILURE(setInEditor(100));
    ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, 1, kAll, false, false); }), 0);
    ASSERT_TRUE(quiet());
    console.loseReadOnlyMaxRequest = true;
    ASSERT_NO_FATAL_FAILURE(moveOnConsoleAround("LibRcl__", 600));
    ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Recall(0, 0, 1, kAll, false, false); }), 0);
    ASSERT_TRUE(quiet());
    console.setAfterTaking({});
    EXPECT_FALSE(console.loseReadOnlyMaxRequest) << "the request reached the console";
    EXPECT_EQ(console.consoleValue(kInputOn, 0, kLaterSwitched), 0) << "the change after the recall";
    EXPECT_EQ(differences(), "");
}

// With the console sending nothing, the recall sends what it always did and
// the one request that tells where the console took it.
TEST_F(RecallOrder, ARecallWhileTheConsoleIsQuietSendsTheRecallAndOneRequest)
{
    ASSERT_NO_FATAL_FAILURE(setInEditor(300));
    ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, 1, kAll, false, false); }), 0);
    ASSERT_TRUE(quiet());
    ASSERT_NO_FATAL_FAILURE(setInEditor(400));
    ASSERT_TRUE(quiet());
    console.clearReceived();
    ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Recall(0, 0, 1, kAll, false, false); }), 0);
    ASSERT_TRUE(quiet());
    // Apart from the library status the recall leaves (parameter changes):
    // the recall and the scene memory's read-only maximum request, and no
    // parameter read back.
    QStringList sent;
    for (const QByteArray& m : console.received())
        if (!m.startsWith(QByteArray::fromHex("F07D102A0B")) || m.at(5) == 0)
            sent << QString::fromLatin1(m.toHex(' ').toUpper());
    EXPECT_EQ(sent, (QStringList {"F0 7D 10 2A 0B 00 4C 69 62 52 63 6C 5F 5F 53 43 45 4E 45 5F 5F 5F 00 01 04 00 F7",
                                  "F0 7D 30 2A 0B 00 4C 69 62 52 64 4D 61 78 53 43 45 4E 45 5F 5F 5F F7"}));
    EXPECT_EQ(differences(), "");
}

} // namespace
