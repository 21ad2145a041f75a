// A recall made in the editor while the console is sending changes of its
// own: the console takes the recall when its message arrives, and changes it
// sent before are still on their way to the editor then. Once the link is
// quiet both memories hold the same values, address by address, at full
// speed and at MIDI speed, for a scene, a channel of the input channel
// library and the undo of a recall. A recall while the console sends nothing
// costs one request more than the recall itself. A change of every channel
// is read back on every channel, two recalls in flight are read back once,
// after the last answer, and the user's edit of an address being read back
// is what both sides hold in the end.

#include "tests/mixcore/online/testconsolelink.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/mixermemory.h"
#include "parambind/memapitask.h"
#include "parambind/tnameobserver.h"
#include "testconsole/testconsole.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

using TestWait::waitUntil;
using TestWait::waitWithoutEvents;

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
// The short name of input 4, which the field of the name tests shows.
constexpr short kInputName = 132;
constexpr short kNamedInput = 3;

// The test console, which can be told to take no notice of the next
// read-only maximum request, as if it had been lost on the way, to do
// something of its own right before or right after it takes a message, and
// to change every channel of a parameter in one message.
class Console : public TestConsole {
public:
    std::atomic<bool> loseReadOnlyMaxRequest {false};

    void setBeforeTaking(std::function<void(const QByteArray&)> first)
    {
        std::lock_guard<std::recursive_mutex> guard(consoleLock());
        m_beforeTaking = std::move(first);
    }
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
        if (m_beforeTaking)
            m_beforeTaking(message);
        TestConsole::handleMessage(message);
        if (m_afterTaking)
            m_afterTaking(message);
    }

private:
    std::function<void(const QByteArray&)> m_beforeTaking;
    std::function<void(const QByteArray&)> m_afterTaking;
};

struct Address {
    short element;
    short parameter;
    short channel;
};

// A parameter change and a parameter request as the editor sends them.
QByteArray changeMessage(Address a, std::int32_t value)
{
    QByteArray m;
    EXPECT_EQ(NS_SyncUtil::encodeParamChange(m, 0, a.element, a.parameter, a.channel, value), NS_SyncUtil::kLinkOk);
    return m;
}
QByteArray requestMessage(Address a)
{
    QByteArray m;
    EXPECT_EQ(NS_SyncUtil::encodeParamRequest(m, 0, a.element, a.parameter, a.channel), NS_SyncUtil::kLinkOk);
    return m;
}
// A message of the editor that the console takes without answering (the
// software-version request of unit 0): sent by a test to end a hold of the
// wire at a moment of its choosing.
QByteArray releaseMessage()
{
    QByteArray m;
    EXPECT_EQ(NS_SyncUtil::encodeVersionRequest(m, 0, 0), NS_SyncUtil::kLinkOk);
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
        return api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs) && waitUntil([&] { return workerIdle(); })
               && console.waitUntilDelivered(TestWait::kDeadlineMs)
               && api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs);
    }
    // The worker has nothing to do.
    bool workerIdle()
    {
        MemAPITask* task = api->existingWorker();
        return !task || (task->isSleeping() && !task->wakeRequest() && !task->forceWakeRequest());
    }
    std::int32_t editorValue(Address a) { return api->MAPI_getIndParam(a.element, a.parameter, a.channel, false, nullptr); }
    std::int32_t consoleValue(Address a) { return console.consoleValue(a.element, a.parameter, a.channel); }
    // Where a message stands among those the console received; -1 when it
    // is not among them.
    int receivedAt(const QByteArray& message) { return int(console.received().indexOf(message)); }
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
    // The same, then stored into scene `scene` in the editor.
    void storeInEditor(int base, std::uint16_t scene)
    {
        ASSERT_NO_FATAL_FAILURE(setInEditor(base));
        ASSERT_EQ(editorLibrary(kScene, [scene](CLibraryBase& l) { return l.Store(0, 0, scene, kAll, false, false); }),
                  0);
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
        ASSERT_NO_FATAL_FAILURE(storeInEditor(base, 1));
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
        ASSERT_NO_FATAL_FAILURE(storeInEditor(base, 1));
        ASSERT_NO_FATAL_FAILURE(storeInEditor(base + 50, 2));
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

// The user's edit of an address the console changed around a recall, which
// the editor reads back from the console after the recall's answer. The
// console's answer to the read-back describes the console before it took
// anything the editor sent after the request; so whenever the edit is made,
// and whether or not it has left the editor when the answer arrives, both
// sides end on the user's value. The order of the edit and the request on
// the wire (as the console received them) is fixed by held wires: the edit
// made before the recall's answer reaches the console ahead of the request,
// so that the console answers with it.
struct ReadBackEdit {
    const char* what;
    // Typed into the name field of input 4: the name field leaves the
    // worker's wake-up to the GUI thread's events, which do not run until
    // the read-back has done its part, so the name is still to be sent then.
    // Otherwise fader 36 is moved, and its value leaves at once.
    bool typedName;
    // Made while the recall awaits its answer (else once the read-back
    // request has left the editor, with the answer held on the wire until
    // the console has taken the edit, or the release for a typed name).
    bool beforeTheAnswer;
    // Right before it takes the read-back request the console changes every
    // input fader in one message, which reaches the editor ahead of the
    // answer.
    bool everyFaderAheadOfTheAnswer;
};

const ReadBackEdit kReadBackEdits[] = {
    {"a fader moved while the recall awaits its answer", false, true, false},
    {"a name typed while the recall awaits its answer, still to be sent when the read-back begins", true, true, false},
    {"a fader moved after the read-back request left, sent before its answer arrives", false, false, false},
    {"a name typed after the read-back request left, still to be sent when its answer arrives", true, false, false},
    {"a fader moved after the read-back request left, behind the console's change of every fader", false, false, true},
};

TEST_F(RecallOrder, TheUsersEditOfAnAddressBeingReadBackIsWhatBothSidesHold)
{
    QLineEdit field;
    TNameObserver::CreateAndConnect(&field, QStringLiteral("FEkNameInputChannel/kNameShort"), false);
    api->MAPI_assignServer(&field, kNamedInput);
    field.show();
    const int channels = api->MAPI_getNumChannels(kInputFader, nullptr);
    const QByteArray release = releaseMessage();
    int base = 100;
    for (const auto speed : {TestConsole::LinkSpeed::Full, TestConsole::LinkSpeed::Midi}) {
        for (const ReadBackEdit& e : kReadBackEdits) {
            SCOPED_TRACE(std::string(e.what) + (speed == TestConsole::LinkSpeed::Midi ? ", MIDI speed" : ", full speed"));
            const Address fader {kInputFader, 0, 35};
            const Address name {kInputName, 0, kNamedInput};
            const Address x = e.typedName ? name : fader;
            const std::int32_t onConsole = e.typedName ? 0x534E5220 : base + 500; // "SNR "
            const std::int32_t user = e.typedName ? 0x566F7820 : 779;          // "Vox "
            // Both sides start from the same fader and name, stored in scene 1.
            console.setLinkSpeed(TestConsole::LinkSpeed::Full);
            for (const auto& [a, value] : {std::pair {fader, base}, std::pair {name, 0x4B49434B}}) { // "KICK"
                ASSERT_EQ(api->MAPI_setIndParam(a.element, a.parameter, a.channel, value, kAll, IMemAPI::ePostToConsole), kOk);
                ASSERT_TRUE(quiet());
                // Also where the editor held the value already and sent nothing.
                ASSERT_TRUE(console.setConsoleValue(a.element, a.parameter, a.channel, value));
            }
            ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, 1, kAll, false, false); }), 0);
            ASSERT_TRUE(quiet());
            ASSERT_EQ(differences(), "") << "before the recall";

            console.setLinkSpeed(speed);
            console.clearReceived();
            const QByteArray edit = changeMessage(x, user);
            const QByteArray request = requestMessage(x);
            // The console's change of the address is on the wire when it
            // takes the recall; an edit before the answer holds the answer
            // (and so the read-back) until the console has taken the edit,
            // or the release sent behind a typed name.
            const QByteArray firstUntil = !e.beforeTheAnswer ? QByteArray() : e.typedName ? release : edit;
            console.holdWireToEditorUntil([firstUntil](const QByteArray& m) {
                return firstUntil.isEmpty() ? m.contains("LibRcl__") : m == firstUntil;
            });
            ASSERT_TRUE(console.changeOnConsole(x.element, x.parameter, x.channel, onConsole));
            std::vector<std::int32_t> faders;
            for (int c = 0; c < channels; ++c)
                faders.push_back(base + 300 + c);
            std::atomic<bool> requestTaken {false};
            if (!e.beforeTheAnswer) {
                const QByteArray secondUntil = e.typedName ? release : edit;
                console.setBeforeTaking([&, secondUntil](const QByteArray& m) {
                    if (m != request)
                        return;
                    console.holdWireToEditorUntil([secondUntil](const QByteArray& t) { return t == secondUntil; });
                    if (e.everyFaderAheadOfTheAnswer)
                        console.changeEveryChannelOnConsole(kInputFader, 0, faders);
                    requestTaken = true;
                });
            }
            ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Recall(0, 0, 1, kAll, false, false); }), 0);
            if (!e.beforeTheAnswer)
                ASSERT_TRUE(waitUntil([&] { return requestTaken.load(); }));

            if (e.typedName) {
                // Nothing else of the editor is to be sent: the name leaves
                // only when something wakes the worker.
                ASSERT_TRUE(waitUntil([&] { return workerIdle(); }));
                field.selectAll();
                QTest::keyClicks(&field, QStringLiteral("Vox"));
                QTest::keyClick(&field, Qt::Key_Return);
                ASSERT_EQ(editorValue(x), user);
                ASSERT_EQ(api->MAPI_writeMIDI(release.constData(), int(release.size())), kOk);
                if (e.beforeTheAnswer)
                    ASSERT_TRUE(waitWithoutEvents([&] { return receivedAt(request) >= 0; }));
                else
                    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs)); // the answer has arrived
                // The GUI thread runs its events: the worker is woken.
                QCoreApplication::sendPostedEvents();
            } else {
                ASSERT_EQ(api->MAPI_setIndParam(x.element, x.parameter, x.channel, user, kAll, IMemAPI::ePostToConsole), kOk);
            }
            ASSERT_TRUE(quiet());
            console.setBeforeTaking({});

            const int requestAt = receivedAt(request);
            const int editAt = receivedAt(edit);
            EXPECT_GE(requestAt, 0) << "the read-back request";
            EXPECT_GE(editAt, 0) << "the user's edit";
            if (e.beforeTheAnswer)
                EXPECT_LT(editAt, requestAt) << "the edit reaches the console ahead of the request";
            else
                EXPECT_LT(requestAt, editAt);
            EXPECT_EQ(editorValue(x), user);
            EXPECT_EQ(consoleValue(x), user);
            EXPECT_EQ(differences(), "");
            base += 20;
        }
    }
}

// The console's answer to the request does not come: the changes held back
// are read back when the wait has reached the reply limit.
TEST_F(RecallOrder, WithoutAnAnswerTheHeldChangesAreReadBackAtTheReplyLimit)
{
    api->functionLink()->setReplyLimitMs(300);
    ASSERT_NO_FATAL_FAILURE(storeInEditor(100, 1));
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
    ASSERT_NO_FATAL_FAILURE(storeInEditor(300, 1));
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
