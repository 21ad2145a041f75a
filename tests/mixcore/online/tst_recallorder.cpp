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

#include "tests/mixcore/online/recallorderfixture.h"

#include "parambind/tnameobserver.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace RecallOrderTests;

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
        ASSERT_NO_FATAL_FAILURE(recallScenes1Then2());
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

// The read-back of an address and what the editor and the console do to
// that address meanwhile and afterwards. In each case fader 36 is 100 in
// both memories and in scene 1, and the console moves it right after it has
// taken the editor's recall of scene 1, so that the fader is read back.
class ReadBack : public RecallOrder {
protected:
    const Address fader {kInputFader, 0, 35};

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecallOrder::SetUp());
        channels = api->MAPI_getNumChannels(kInputFader, nullptr);
        ASSERT_GT(channels, fader.channel);
    }
    // Scene 1 with the fader at 100, the console at the given speed, and the
    // console's move of the fader to `moved` right after the recall.
    void prepare(TestConsole::LinkSpeed speed, std::int32_t moved)
    {
        console.setLinkSpeed(TestConsole::LinkSpeed::Full);
        ASSERT_NO_FATAL_FAILURE(storeAddressInScene1(fader, 100));
        ASSERT_EQ(differences(), "") << "before the recall";
        console.setLinkSpeed(speed);
        console.clearReceived();
        moveAfterTheRecall(moved);
    }
    void moveAfterTheRecall(std::int32_t moved)
    {
        console.setAfterTaking([this, moved](const QByteArray& m) {
            if (m.contains("LibRcl__"))
                EXPECT_TRUE(console.changeOnConsole(fader.element, fader.parameter, fader.channel, moved));
        });
    }
    void setByUser(Address a, std::int32_t value)
    {
        ASSERT_EQ(api->MAPI_setIndParam(a.element, a.parameter, a.channel, value, kAll, IMemAPI::ePostToConsole), kOk);
    }
    // The console, at the given speed, moves the fader to 600 right after
    // the recall of scene 1 and loses the request that reads it back; the
    // user then moves it to 779, which reaches the console. The link's own
    // reply limit holds.
    void loseTheReadBackThenMoveTheFader(TestConsole::LinkSpeed speed)
    {
        api->functionLink()->setReplyLimitMs(TFunctionLink::kReplyLimitMs);
        ASSERT_NO_FATAL_FAILURE(prepare(speed, 600));
        console.loseNext(requestMessage(fader));
        ASSERT_EQ(recallScene1(), 0);
        ASSERT_TRUE(quiet());
        console.setAfterTaking({});
        ASSERT_TRUE(console.lost()) << "the read-back request";
        ASSERT_NO_FATAL_FAILURE(setByUser(fader, 779));
        ASSERT_TRUE(quiet());
        ASSERT_EQ(consoleValue(fader), 779);
    }
    // The console changes the fader, of every channel in one message or of
    // its channel alone; each change is stored in the editor.
    void expectTheConsolesChangesStored(const std::vector<std::pair<std::int32_t, bool>>& changes)
    {
        for (const auto& [value, everyChannel] : changes) {
            SCOPED_TRACE((everyChannel ? "every channel at " : "fader 36 alone at ") + std::to_string(value));
            if (everyChannel)
                console.changeEveryChannelOnConsole(fader.element, fader.parameter,
                                                    std::vector<std::int32_t>(std::size_t(channels), value));
            else
                ASSERT_TRUE(console.changeOnConsole(fader.element, fader.parameter, fader.channel, value));
            ASSERT_TRUE(quiet());
            EXPECT_EQ(consoleValue(fader), value);
            EXPECT_EQ(editorValue(fader), value);
        }
    }

    int channels = 0;
};

std::string speedName(TestConsole::LinkSpeed speed)
{
    return speed == TestConsole::LinkSpeed::Midi ? "MIDI speed" : "full speed";
}

// The console loses the read-back request, and the user then moves the
// fader: the answer cannot come, so the console's changes of the fader are
// taken as older than the user's value only until the reply limit has
// passed without an answer. After that each is stored: two changes of every
// channel in one message and one of the fader alone.
TEST_F(ReadBack, ALostAnswerIsGivenUpAtTheReplyLimitAndTheConsolesLaterChangesAreStored)
{
    for (const auto speed : {TestConsole::LinkSpeed::Full, TestConsole::LinkSpeed::Midi}) {
        SCOPED_TRACE(speedName(speed));
        ASSERT_NO_FATAL_FAILURE(loseTheReadBackThenMoveTheFader(speed));
        // The limit made short, so that the test need not wait out the whole of it.
        api->functionLink()->setReplyLimitMs(100);
        ASSERT_TRUE(waitUntil([&] { return !api->functionLink()->readBackAnswers().awaiting(); }))
            << "the answer is given up";
        expectTheConsolesChangesStored({{401, true}, {402, true}, {321, false}});
        EXPECT_EQ(differences(), "");
    }
}

// The answer of the read-back is on its way while the user moves fader 48:
// the worker looks at the console marks of every fader then, and takes
// fader 48's, which makes no other fader's answer older than the editor.
// The answer is stored.
TEST_F(ReadBack, AnEditOfAnotherFaderWhileTheAnswerIsOnItsWayLeavesTheAnswerStored)
{
    const Address otherFader {kInputFader, 0, 47};
    std::int32_t user = 779;
    for (const auto speed : {TestConsole::LinkSpeed::Full, TestConsole::LinkSpeed::Midi}) {
        SCOPED_TRACE(speedName(speed));
        ASSERT_NO_FATAL_FAILURE(prepare(speed, 600));
        const QByteArray edit = changeMessage(otherFader, ++user);
        const QByteArray request = requestMessage(fader);
        std::atomic<bool> requestTaken {false};
        // The answer stays on the wire until the console has taken the edit.
        console.setBeforeTaking([&](const QByteArray& m) {
            if (m != request)
                return;
            console.holdWireToEditorUntil([edit](const QByteArray& t) { return t == edit; });
            requestTaken = true;
        });
        ASSERT_EQ(recallScene1(), 0);
        ASSERT_TRUE(waitUntil([&] { return requestTaken.load(); }));
        ASSERT_NO_FATAL_FAILURE(setByUser(otherFader, user));
        ASSERT_TRUE(quiet());
        console.setBeforeTaking({});
        console.setAfterTaking({});
        EXPECT_LT(receivedAt(request), receivedAt(edit));
        EXPECT_EQ(consoleValue(otherFader), user);
        EXPECT_EQ(editorValue(fader), 600) << "the answer";
        EXPECT_EQ(differences(), "");
    }
}

// Once its answer is in, a fader read back is the user's and the console's
// as any other: the user moves it, then the console moves it alone and then
// every fader in one message; the editor stores both.
TEST_F(ReadBack, AfterItsAnswerTheConsolesChangesOfTheAddressAreStoredAsAnyOther)
{
    for (const auto speed : {TestConsole::LinkSpeed::Full, TestConsole::LinkSpeed::Midi}) {
        SCOPED_TRACE(speedName(speed));
        ASSERT_NO_FATAL_FAILURE(prepare(speed, 600));
        ASSERT_EQ(recallScene1(), 0);
        ASSERT_TRUE(quiet());
        console.setAfterTaking({});
        ASSERT_EQ(editorValue(fader), 600) << "the answer";
        ASSERT_NO_FATAL_FAILURE(setByUser(fader, 779));
        ASSERT_TRUE(quiet());
        ASSERT_EQ(consoleValue(fader), 779);
        expectTheConsolesChangesStored({{321, false}, {401, true}});
        EXPECT_EQ(differences(), "");
    }
}

// The console loses the read-back request of the fader, and the user moves
// the fader. A second recall reads every fader back, the console having
// moved them all in one message right after it (a change of every channel,
// which is no answer to the first request): the fader is asked for again
// while its first answer is still awaited. The user's move left before the
// second request, so the answer to it, the console's own move, is stored.
TEST_F(ReadBack, ASecondReadBackAfterALostAnswerStoresItsAnswer)
{
    for (const auto speed : {TestConsole::LinkSpeed::Full, TestConsole::LinkSpeed::Midi}) {
        SCOPED_TRACE(speedName(speed));
        ASSERT_NO_FATAL_FAILURE(prepare(speed, 600));
        console.loseNext(requestMessage(fader));
        ASSERT_EQ(recallScene1(), 0);
        ASSERT_TRUE(quiet());
        ASSERT_TRUE(console.lost()) << "the first read-back request";
        ASSERT_NO_FATAL_FAILURE(setByUser(fader, 779));
        ASSERT_TRUE(quiet());
        ASSERT_EQ(consoleValue(fader), 779);

        std::vector<std::int32_t> faders;
        for (int c = 0; c < channels; ++c)
            faders.push_back(650 + c);
        console.setAfterTaking([&](const QByteArray& m) {
            if (m.contains("LibRcl__"))
                console.changeEveryChannelOnConsole(fader.element, fader.parameter, faders);
        });
        ASSERT_EQ(recallScene1(), 0);
        ASSERT_TRUE(quiet());
        console.setAfterTaking({});
        EXPECT_EQ(consoleValue(fader), 650 + fader.channel);
        EXPECT_EQ(editorValue(fader), 650 + fader.channel) << "the second answer";
        EXPECT_EQ(differences(), "");
    }
}

// The console loses the read-back request of fader 36, the user moves the
// fader, and the reply limit passes without an answer. A later recall reads
// back fader 48 alone, and right before the console takes that request it
// moves fader 36: the answer given up is not awaited again by the new
// request, so the move is stored.
TEST_F(ReadBack, AnAnswerGivenUpIsNotAwaitedAgainByALaterReadBack)
{
    const Address otherFader {kInputFader, 0, 47};
    for (const auto speed : {TestConsole::LinkSpeed::Full, TestConsole::LinkSpeed::Midi}) {
        SCOPED_TRACE(speedName(speed));
        ASSERT_NO_FATAL_FAILURE(loseTheReadBackThenMoveTheFader(speed));
        // The limit passes (the link's own: the recall below awaits its
        // answer as long).
        ASSERT_TRUE(waitUntil([&] { return !api->functionLink()->readBackAnswers().awaiting(); }))
            << "the limit has passed";

        const QByteArray request = requestMessage(otherFader);
        console.clearReceived();
        console.setAfterTaking([this, otherFader](const QByteArray& m) {
            if (m.contains("LibRcl__"))
                EXPECT_TRUE(console.changeOnConsole(otherFader.element, otherFader.parameter, otherFader.channel, 650));
        });
        console.setBeforeTaking([this, request](const QByteArray& m) {
            if (m != request)
                return;
            // The request has been made: from here on no answer reaches the
            // limit while the test runs, however slow the machine.
            api->functionLink()->setReplyLimitMs(TFunctionLink::kReplyLimitMs * 100);
            EXPECT_TRUE(console.changeOnConsole(fader.element, fader.parameter, fader.channel, 321));
        });
        ASSERT_EQ(recallScene1(), 0);
        ASSERT_TRUE(quiet());
        console.setAfterTaking({});
        console.setBeforeTaking({});
        EXPECT_GE(receivedAt(request), 0) << "fader 48 read back";
        EXPECT_EQ(receivedAt(requestMessage(fader)), -1) << "fader 36 asked for again";
        EXPECT_EQ(consoleValue(otherFader), 650);
        EXPECT_EQ(editorValue(otherFader), 650) << "the answer";
        EXPECT_EQ(consoleValue(fader), 321);
        EXPECT_EQ(editorValue(fader), 321) << "the console's move after the request";
        EXPECT_EQ(differences(), "");
    }
}

} // namespace
