// Whatever way an answer the link awaits from the console fails to come, the
// wait ends. Two answers are awaited here: the recall's (the console lost
// the request behind the editor's recall, while a change of the console is
// held back and a store of the console crossed the recall), and a read-back
// answer (the console lost the read-back request of fader 36, and the user
// moved the fader since). The wait ends when the reply limit passes, when
// the link is switched off, when the console stops answering, when the link
// goes to another console (through another proxy, through the same proxy on
// other ports, or by another device number), when the session is replaced
// (New, Open) and when the memory is reset. After that the console's changes
// of the fader are stored as usual, and a new or opened session holds
// nothing awaited for the one before, even when the recall's answer arrives
// late: nothing handed over for reception, nothing read back, and it is not
// modified by it. A recall request of the session before that still waits
// to be sent when the session is replaced never ends the hold of the new
// session's first recall.

#include "tests/mixcore/online/recallorderfixture.h"
#include "tests/mixcore/online/switchingproxy.h"

#include "mixcore/link/corvoimemapiqobject.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

namespace {

using namespace RecallOrderTests;

enum class Awaited { RecallAnswer, ReadBackAnswer };

enum class Ending {
    ReplyLimit,
    LinkSwitchedOff,
    ConsoleSilent,
    AnotherConsole,
    ProxyOnOtherPorts,
    AnotherDeviceNumber,
    NewSession,
    OpenSession,
    MemoryReset,
};

std::string nameOf(Awaited awaited)
{
    return awaited == Awaited::RecallAnswer ? "RecallAnswer" : "ReadBackAnswer";
}

std::string nameOf(Ending ending)
{
    switch (ending) {
    case Ending::ReplyLimit: return "ReplyLimit";
    case Ending::LinkSwitchedOff: return "LinkSwitchedOff";
    case Ending::ConsoleSilent: return "ConsoleSilent";
    case Ending::AnotherConsole: return "AnotherConsole";
    case Ending::ProxyOnOtherPorts: return "ProxyOnOtherPorts";
    case Ending::AnotherDeviceNumber: return "AnotherDeviceNumber";
    case Ending::NewSession: return "NewSession";
    case Ending::OpenSession: return "OpenSession";
    case Ending::MemoryReset: return "MemoryReset";
    }
    return "?";
}

bool replacesSession(Ending ending)
{
    return ending == Ending::NewSession || ending == Ending::OpenSession || ending == Ending::MemoryReset;
}

// The scene the console stores while the editor's recall awaits its answer.
constexpr std::uint16_t kStoredOnConsole = 4;
// Longer than any test runs: only the ending under test ends a wait.
constexpr int kNoLimitMs = 600000;

// The editor linked to the test console, with a second console and a proxy
// that switches between the two, and the endings brought about as the user
// or the host brings them about.
class LinkEnding : public RecallOrder {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecallOrder::SetUp());
        other.setSignOfLifeInterval(20);
        TFunctionLink::Neighbours hooks;
        hooks.pushSelectiveRecall = [this](int kind, int index) {
            std::lock_guard<std::mutex> guard(pushLock);
            pushed << QStringLiteral("%1/%2").arg(kind).arg(index);
        };
        api->functionLink()->setNeighbours(hooks);
    }
    void TearDown() override
    {
        other.setSink(nullptr);
        RecallOrder::TearDown();
    }

    void linkTo(TestConsole& next)
    {
        CorvoIMemAPI* editor = api;
        next.setSink([editor](const QByteArray& m) { editor->MAPI_readMIDI(m.constData(), int(m.size()), false, false); });
    }
    QStringList takePushed()
    {
        std::lock_guard<std::mutex> guard(pushLock);
        return std::exchange(pushed, {});
    }
    // Nothing is on its way to or from the console the link reaches, and
    // the editor has nothing left to send.
    bool quietOnReached()
    {
        return api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs) && waitUntil([&] { return workerIdle(); })
               && reached->waitUntilDelivered(TestWait::kDeadlineMs)
               && api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs);
    }

    void end(Ending ending)
    {
        CorvoIMemAPIQObject* companion = api->companion();
        switch (ending) {
        case Ending::ReplyLimit:
            // The recall's wait was begun with a short limit; the read-back
            // answer gets one now, which applies to what is awaited.
            api->functionLink()->setReplyLimitMs(kShortLimitMs);
            ASSERT_TRUE(waitUntil([&] { return !api->functionLink()->readBackAnswers().awaiting(); }));
            break;
        case Ending::LinkSwitchedOff:
            api->MAPI_setOnline(api->MAPI_online() & ~1u);
            // Ended while the link is off: coming back, the link's own
            // requests are answered afresh.
            EXPECT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs)) << "the reply wait ended";
            api->MAPI_setOnline(api->MAPI_online() | 1u);
            break;
        case Ending::ConsoleSilent:
            companion->setWatchdogInterval(200);
            console.setSilent(true);
            ASSERT_TRUE(waitUntil([&] { return (api->MAPI_online() & 2u) == 0; })) << "not responding";
            EXPECT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs)) << "the reply wait ended";
            companion->setWatchdogInterval(CorvoIMemAPIQObject::kWatchdogMs);
            console.setSilent(false);
            break;
        case Ending::AnotherConsole:
            linkTo(other);
            console.setSink(nullptr);
            ASSERT_EQ(api->MAPI_associate(&other, &prefs, 0, &services), kOk);
            reached = &other;
            break;
        case Ending::ProxyOnOtherPorts:
            // The host switches its proxy's ports first, then associates the
            // memory API again.
            linkTo(other);
            ASSERT_EQ(proxy.MP_setPorts(SwitchingProxy::portOf(1), SwitchingProxy::portOf(1), 0), kOk);
            console.setSink(nullptr);
            ASSERT_EQ(api->MAPI_associate(&proxy, &prefs, 0, &services), kOk);
            reached = &other;
            break;
        case Ending::AnotherDeviceNumber:
            console.setDeviceNumber(1);
            prefs.values.insert(Pref::DeviceNumber, 1);
            ASSERT_EQ(api->MAPI_associate(&console, &prefs, 0, &services), kOk);
            break;
        case Ending::NewSession:
            companion->DSL_setDocumentDirty(false);
            companion->DSL_newSession();
            break;
        case Ending::OpenSession:
            companion->DSL_setDocumentDirty(false);
            ASSERT_EQ(companion->DSL_loadFile(nullptr, 0, sessionFile), kOk);
            break;
        case Ending::MemoryReset:
            companion->DSL_setDocumentDirty(false);
            api->reset2defaults(true);
            break;
        }
    }

    static constexpr int kShortLimitMs = 300;

    Console other;
    SwitchingProxy proxy {console, other};
    Console* reached = &console;
    QTemporaryDir dir;
    QString sessionFile;
    std::mutex pushLock;
    QStringList pushed;
};

class AwaitedAnswer : public LinkEnding, public ::testing::WithParamInterface<std::tuple<Awaited, Ending>> {
protected:
    const Address fader {kInputFader, 0, 35};
};

TEST_P(AwaitedAnswer, EndsAndTheConsolesLaterChangesOfTheAddressAreStored)
{
    const auto [awaited, ending] = GetParam();
    const int channels = api->MAPI_getNumChannels(kInputFader, nullptr);
    if (ending == Ending::ProxyOnOtherPorts) {
        // The link has gone through the host's proxy from the start.
        ASSERT_EQ(api->MAPI_associate(&proxy, &prefs, 0, &services), kOk);
    }
    ASSERT_NO_FATAL_FAILURE(storeAddressInScene1(fader, 100));
    if (ending == Ending::OpenSession) {
        sessionFile = dir.filePath(QStringLiteral("before.VTE"));
        ASSERT_EQ(api->companion()->DSL_saveFile(0, sessionFile), kOk);
    }
    api->functionLink()->setReplyLimitMs(
        ending == Ending::ReplyLimit && awaited == Awaited::RecallAnswer ? kShortLimitMs : kNoLimitMs);

    // The console's move of the fader is on the wire when it takes the
    // editor's recall.
    console.holdWireToEditorUntil([](const QByteArray& m) { return m.contains("LibRcl__"); });
    ASSERT_TRUE(console.changeOnConsole(fader.element, fader.parameter, fader.channel, 600));
    if (awaited == Awaited::RecallAnswer) {
        console.loseReadOnlyMaxRequest = true;
        NS_SyncUtil::TFunctionMsg store;
        store.name = "LibStr__";
        store.kind = "SCENE___";
        store.pairs = {kStoredOnConsole, 512};
        ASSERT_EQ(console.libraryChangeOnConsole(store), 0);
    } else {
        console.loseNext(requestMessage(fader));
    }
    ASSERT_EQ(recallScene1(), 0);
    if (awaited == Awaited::RecallAnswer) {
        // The request behind the recall is lost, the move is held back and
        // the store noted as crossing the recall.
        ASSERT_TRUE(waitUntil([&] { return !console.loseReadOnlyMaxRequest; }));
        ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    } else {
        ASSERT_TRUE(quiet());
        ASSERT_TRUE(console.lost()) << "the read-back request";
        ASSERT_EQ(api->MAPI_setIndParam(fader.element, fader.parameter, fader.channel, 779, kAll,
                                        IMemAPI::ePostToConsole),
                  kOk);
        ASSERT_TRUE(quiet());
        ASSERT_EQ(consoleValue(fader), 779);
    }
    takePushed();
    console.clearReceived();
    other.clearReceived();

    ASSERT_NO_FATAL_FAILURE(end(ending));
    if (awaited == Awaited::RecallAnswer && replacesSession(ending)) {
        // The console's answer to the request behind the recall of the
        // session before comes only now.
        NS_SyncUtil::TFunctionMsg answer;
        answer.name = "LibRdMax";
        answer.kind = "SCENE___";
        answer.pairs = {0};
        QByteArray late;
        ASSERT_EQ(NS_SyncUtil::encodeFunction(late, 0, NS_SyncUtil::TSender::Console, answer), NS_SyncUtil::kLinkOk);
        console.inject(late);
    }
    EXPECT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs)) << "the reply wait ended";
    ASSERT_TRUE(waitUntil([&] { return api->MAPI_online() == 3u; })) << "the link is online again";
    ASSERT_TRUE(quietOnReached());

    if (replacesSession(ending)) {
        EXPECT_EQ(takePushed().join(QLatin1Char(' ')).toStdString(), "") << "handed over for reception";
        EXPECT_EQ(api->selectiveBulkRequests(false, false), nullptr);
        EXPECT_EQ(reached->received().count(requestMessage(fader)), 0) << "read back";
        EXPECT_FALSE(api->companion()->DSL_documentDirty()) << "the session is modified";
    }

    // The console's changes of the fader: every channel twice, then the
    // fader alone.
    for (const auto& [value, everyChannel] : {std::pair {401, true}, std::pair {402, true}, std::pair {321, false}}) {
        SCOPED_TRACE((everyChannel ? "every channel at " : "fader 36 alone at ") + std::to_string(value));
        if (everyChannel)
            reached->changeEveryChannelOnConsole(fader.element, fader.parameter,
                                                 std::vector<std::int32_t>(std::size_t(channels), value));
        else
            ASSERT_TRUE(reached->changeOnConsole(fader.element, fader.parameter, fader.channel, value));
        ASSERT_TRUE(quietOnReached());
        EXPECT_EQ(reached->consoleValue(fader.element, fader.parameter, fader.channel), value);
        EXPECT_EQ(editorValue(fader), value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, AwaitedAnswer,
    ::testing::Combine(::testing::Values(Awaited::RecallAnswer, Awaited::ReadBackAnswer),
                       ::testing::Values(Ending::ReplyLimit, Ending::LinkSwitchedOff, Ending::ConsoleSilent,
                                         Ending::AnotherConsole, Ending::ProxyOnOtherPorts,
                                         Ending::AnotherDeviceNumber, Ending::NewSession, Ending::OpenSession,
                                         Ending::MemoryReset)),
    [](const ::testing::TestParamInfo<std::tuple<Awaited, Ending>>& info) {
        return nameOf(std::get<0>(info.param)) + "_" + nameOf(std::get<1>(info.param));
    });

// The recall of a scene as the editor sends it.
QByteArray sceneRecall(std::uint16_t scene)
{
    NS_SyncUtil::TFunctionMsg recall;
    recall.name = "LibRcl__";
    recall.kind = "SCENE___";
    recall.pairs = {scene, 512};
    QByteArray bytes;
    EXPECT_EQ(NS_SyncUtil::encodeFunction(bytes, 0, NS_SyncUtil::TSender::Editor, recall), NS_SyncUtil::kLinkOk);
    return bytes;
}

class SessionReplaced : public LinkEnding, public ::testing::WithParamInterface<Ending> {};

// The session is replaced while two recalls of the session before await
// their answers: the console lost the first one's request, and the second
// recall waits behind it; it never leaves for the new session. The console moves the faders of inputs 33
// to 48 right before it takes the first recall of the new session, so the
// moves reach the editor after that recall: it holds them back until its own
// answer is in and reads them back, and both sides end on the scene it
// recalled. What the console answers meanwhile stays on its wire until the
// new session's recall has been made.
TEST_P(SessionReplaced, TheFirstRecallOfTheNewSessionAwaitsItsOwnAnswer)
{
    const Ending ending = GetParam();
    ASSERT_NO_FATAL_FAILURE(storeInEditor(100, 1));
    ASSERT_NO_FATAL_FAILURE(storeInEditor(150, 2));
    ASSERT_TRUE(quiet());
    if (ending == Ending::OpenSession) {
        sessionFile = dir.filePath(QStringLiteral("before.VTE"));
        ASSERT_EQ(api->companion()->DSL_saveFile(0, sessionFile), kOk);
    }
    api->functionLink()->setReplyLimitMs(kNoLimitMs);
    console.loseReadOnlyMaxRequest = true;
    ASSERT_NO_FATAL_FAILURE(recallScenes1Then2());
    ASSERT_TRUE(waitUntil([&] { return !console.loseReadOnlyMaxRequest; })) << "the first recall's request";
    // The release is the one the test sends: a new session's initial
    // synchronisation asks for the same software version.
    const QByteArray release = releaseMessage();
    const auto releasing = std::make_shared<std::atomic<bool>>(false);
    console.holdWireToEditorUntil([releasing, release](const QByteArray& m) { return *releasing && m == release; });
    console.clearReceived();

    ASSERT_NO_FATAL_FAILURE(end(ending));
    // What the ending posted for the GUI thread (the initial
    // synchronisation of a new session) runs now, before anything of the
    // new session.
    QCoreApplication::sendPostedEvents();
    // The second recall of the session before is not carried out in the
    // new one.
    ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
    EXPECT_EQ(receivedAt(sceneRecall(2)), -1) << "the recall of the session before";
    ASSERT_NO_FATAL_FAILURE(storeInEditor(300, 3));
    const QByteArray recall = sceneRecall(3);
    console.setBeforeTaking([this, recall](const QByteArray& m) {
        if (m != recall)
            return;
        for (int c = kFirstMoved; c < kFirstMoved + kMovedFaders; ++c)
            EXPECT_TRUE(console.changeOnConsole(kInputFader, 0, c, 800 + c));
    });
    ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Recall(0, 0, 3, kAll, false, false); }), 0);
    *releasing = true;
    ASSERT_EQ(api->MAPI_writeMIDI(release.constData(), int(release.size())), kOk);
    ASSERT_TRUE(quiet());
    console.setBeforeTaking({});

    ASSERT_GE(receivedAt(recall), 0);
    std::string faders;
    for (int c = kFirstMoved; c < kFirstMoved + kMovedFaders; ++c) {
        const Address a {kInputFader, 0, short(c)};
        if (editorValue(a) != 300 + c || consoleValue(a) != 300 + c)
            faders += "input " + std::to_string(c + 1) + " " + std::to_string(editorValue(a)) + ":"
                      + std::to_string(consoleValue(a)) + "\n";
    }
    EXPECT_EQ(faders, "") << "faders apart from scene 3 (editor:console)";
}

INSTANTIATE_TEST_SUITE_P(Endings, SessionReplaced,
                         ::testing::Values(Ending::NewSession, Ending::OpenSession, Ending::MemoryReset),
                         [](const ::testing::TestParamInfo<Ending>& info) { return nameOf(info.param); });

// The request behind a recall cannot be posted once the sender has stopped
// (the memory API is going): no answer to it can come, so nothing waits for
// one, and the console's later move of the fader is stored, not held back
// for a read-back that would never be sent.
TEST_F(RecallOrder, ARecallRequestThatCannotBePostedAwaitsNoAnswer)
{
    const Address fader {kInputFader, 0, 35};
    api->functionLink()->stop();
    EXPECT_NE(ConsoleFunctions::sendRecallOrderRequest(api), 0);
    ASSERT_TRUE(console.changeOnConsole(fader.element, fader.parameter, fader.channel, 600));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(consoleValue(fader), 600);
    EXPECT_EQ(editorValue(fader), 600);
}

} // namespace
