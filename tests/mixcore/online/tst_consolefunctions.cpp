// The editor against the test console: the link comes up when the editor
// starts, the console answers the function messages that have a reply, takes
// the others without a word, and a silent console leaves the editor's waits
// to their limit.

#include "tests/mixcore/online/onlinefixture.h"

#include "mixcore/link/functionreplies.h"
#include "mixcore/link/functionsend.h"
#include "testconsole/consolefunctions.h"
#include "testconsole/testconsole.h"

using namespace ConsoleFunctions;

namespace {

class TestConsoleFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        ASSERT_NE(api, nullptr);
        for (int kind = 0; kind < 12; ++kind)
            libraries[kind] = std::make_unique<StandInLibrary>(kind, api);
        api->functionLink()->setLibraryProvider([this](int kind) -> TFunctionLibrary* {
            return kind >= 0 && kind < 12 ? libraries[kind].get() : nullptr;
        });
        api->functionLink()->setReplyLimitMs(kLimitMs);
        console.setSignOfLifeInterval(20);
        ASSERT_EQ(api->MAPI_associate(&console, &prefs, 0, &services), kOk);
        CorvoIMemAPI* editor = api;
        console.setSink([editor](const QByteArray& m) { editor->MAPI_readMIDI(m.constData(), int(m.size()), false, false); });
    }
    void TearDown() override
    {
        console.setSink(nullptr);
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }
    // Online, and the console has answered the initial synchronisation
    // (which ends with the warning request).
    bool online()
    {
        const QByteArray warningRequest = QByteArray::fromHex("F07D302A0B30F7");
        return waitUntil([&] { return api->MAPI_online() == 3u && console.received().contains(warningRequest); })
               && console.waitUntilDelivered(TestWait::kDeadlineMs);
    }

    static constexpr int kLimitMs = 300;
    TestConsole console;
    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    MapPrefs prefs;
    NullClientServices services;
    std::array<std::unique_ptr<StandInLibrary>, 12> libraries;
};

TEST_F(TestConsoleFunctions, TheLinkComesUpAndTheConsolesReadOnlyMaximumIsApplied)
{
    ASSERT_TRUE(online());
    // The initial synchronisation asked for the read-only maximum; the
    // console's answer reaches the scene memory.
    ASSERT_TRUE(waitUntil([&] {
        return libraries[0]->calls().contains(
            QStringLiteral("SetUserReadOnlyMax %1 0 0").arg(::TestConsoleFunctions::kSceneUserReadOnlyMax));
    }));
}

TEST_F(TestConsoleFunctions, FunctionsWithARepliesAreAnswered)
{
    ASSERT_TRUE(online());
    EXPECT_EQ(sendLibStoreRecallCommand(api, {0, 7, 0, 0}, "LibStr__"), 0);
    EXPECT_EQ(sendLibEditCommand(api, eLibClear, 4, 4, 4, "GATE____"), 0);
    EXPECT_EQ(sendProtectCommand(api, {3, 12, 1}), 0);
    EXPECT_EQ(sendLibReadOnlyMaxRequest(api, true), 0);

    bool used = true;
    int first = -1, last = -1;
    NS_SyncUtil::TFunctionMsg exist;
    exist.name = "LibExist";
    exist.kind = "GATE____";
    exist.pairs = {0};
    QByteArray request;
    ASSERT_EQ(NS_SyncUtil::encodeFunction(request, 0, NS_SyncUtil::TSender::Editor, exist), 0);
    TLibExistsResponseHandler handler(*api, "GATE____", &used, &first, &last);
    EXPECT_EQ(handler.wait(request.constData(), int(request.size()), kLimitMs), 0);
    EXPECT_FALSE(used);
}

TEST_F(TestConsoleFunctions, OtherFunctionsAreTakenWithoutAReply)
{
    ASSERT_TRUE(online());
    const int delivered = console.deliveredCount();
    const int received = console.receivedCount();
    EXPECT_EQ(sendPairCommand(api, 3, 4, "PAIRONCP"), 0);
    EXPECT_EQ(sendLibGPICommand(api, 0, 5, 1, 2), 0);
    EXPECT_EQ(sendLibStoreRecallCommand(api, {0, 7, 0, 0}, "LibRcl__"), 0);
    // The console has taken all three (it answers, if at all, while it
    // takes a message), and whatever it queued has left.
    ASSERT_TRUE(waitUntil([&] { return console.receivedCount() >= received + 3; }));
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_EQ(console.deliveredCount(), delivered);
}

TEST_F(TestConsoleFunctions, ASilentConsoleLeavesTheWaitToItsLimit)
{
    ASSERT_TRUE(online());
    console.setSilent(true);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(sendLibStoreRecallCommand(api, {0, 7, 0, 0}, "LibStr__"), TResponseHandler::kNoReply);
    EXPECT_GE(t.elapsed(), kLimitMs - 10);
    console.setSilent(false);
    EXPECT_EQ(sendLibStoreRecallCommand(api, {0, 7, 0, 0}, "LibStr__"), 0);
}

} // namespace
