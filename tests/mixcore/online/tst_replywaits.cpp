// Reply waits: the result of a wait, the time limit, replies that arrive
// while the message is still being sent, two waits at once, and waits that
// must not hold the API lock.

#include "tests/mixcore/online/onlinefixture.h"

#include "mixcore/link/functionreplies.h"
#include "mixcore/link/functionsend.h"

#include <QRecursiveMutex>

#include <atomic>
#include <future>

using namespace ConsoleFunctions;

namespace {

const QByteArray kStoreScene7 = QByteArray::fromHex("F07D102A0B004C69625374725F5F5343454E455F5F5F00070400F7");

// The console's store reply for a scene.
QByteArray storeReply(std::uint16_t number, std::int32_t result, const char* kind = "SCENE___")
{
    return consoleFunction("RLibStr_", kind, {number, 512}, {}, {}, result);
}

class ReplyWait : public OnlineTest {};

TEST_F(ReplyWait, TheWaitGivesTheReplysCodeOrTheTimeOut)
{
    struct Case {
        const char* what;
        bool reply;
        std::int32_t code;
        long expected;
    };
    const Case cases[] = {
        {"reply 0", true, 0, 0},
        {"reply -5", true, -5, -5},
        {"no reply", false, 0, TResponseHandler::kNoReply},
    };
    for (const Case& c : cases) {
        console.setScript([&](const QByteArray&) {
            return c.reply ? QList<QByteArray> {storeReply(7, c.code)} : QList<QByteArray> {};
        });
        QElapsedTimer t;
        t.start();
        TLibStoreRecallResponseHandler handler(*api, "SCENE___", 7);
        EXPECT_EQ(handler.wait(kStoreScene7.constData(), int(kStoreScene7.size()), 200), c.expected) << c.what;
        if (!c.reply)
            EXPECT_GE(t.elapsed(), 190) << c.what;
        else
            EXPECT_LT(t.elapsed(), 190) << c.what;
    }
}

TEST_F(ReplyWait, WithLengthZeroNothingIsSentAndTheReplyIsStillAwaited)
{
    TLibStoreRecallResponseHandler handler(*api, "SCENE___", 7);
    console.delayAnswers(30);
    console.inject(storeReply(7, -11));
    EXPECT_EQ(handler.wait(nullptr, 0, 1000), -11);
    EXPECT_TRUE(console.sent().isEmpty());
}

TEST_F(ReplyWait, AReplyThatArrivesDuringTheSendIsNotLost)
{
    // The console answers at once and keeps the sender in MP_send meanwhile.
    console.setScript([](const QByteArray&) { return QList<QByteArray> {storeReply(7, 0)}; });
    console.holdSend(100);
    TLibStoreRecallResponseHandler handler(*api, "SCENE___", 7);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(handler.wait(kStoreScene7.constData(), int(kStoreScene7.size()), 2000), 0);
    EXPECT_LT(t.elapsed(), 1000);
}

TEST_F(ReplyWait, RepliesOfAnotherKindOrNumberAreIgnored)
{
    console.setScript([](const QByteArray&) {
        return QList<QByteArray> {storeReply(7, -5, "INCHNNL_"), storeReply(8, -5),
                                  // cut short: no result field
                                  QByteArray::fromHex("F07D102A0B00524C69625374725F5343454E455F5F5F00070400F7")};
    });
    EXPECT_EQ(sendLibStoreRecallCommand(api, {0, 7, 0, 0}, "LibStr__"), TResponseHandler::kNoReply);
}

TEST_F(ReplyWait, TwoWaitsAtOnceDoNotCancelEachOther)
{
    // Each store is answered after 40 ms; with a single slot shared blindly
    // the second registration would take the first one's reply away.
    console.delayAnswers(40);
    console.setScript([](const QByteArray& m) {
        NS_SyncUtil::TMessageView view;
        NS_SyncUtil::TFunctionMsg msg;
        if (NS_SyncUtil::parseMessage(m, 0, view) != 0
            || NS_SyncUtil::decodeFunction(view, NS_SyncUtil::TSender::Editor, msg) != 0 || msg.name != "LibStr__")
            return QList<QByteArray> {};
        return QList<QByteArray> {storeReply(msg.pairs[0], 0)};
    });
    api->functionLink()->setReplyLimitMs(1000);
    auto store = [this](int scene) { return sendLibStoreRecallCommand(api, {0, scene, 0, 0}, "LibStr__"); };
    auto first = std::async(std::launch::async, store, 3);
    auto second = std::async(std::launch::async, store, 4);
    EXPECT_EQ(first.get(), 0);
    EXPECT_EQ(second.get(), 0);
    EXPECT_EQ(console.sentStartingWith(QByteArray::fromHex("F07D102A0B004C69625374725F5F")).size(), 2);
}

TEST_F(ReplyWait, AnAbortEndsTheWaitAtOnce)
{
    auto waiting = std::async(std::launch::async, [this] {
        TLibStoreRecallResponseHandler handler(*api, "SCENE___", 7);
        return handler.wait(kStoreScene7.constData(), int(kStoreScene7.size()), 5000);
    });
    ASSERT_TRUE(waitUntil([&] { return console.sent().size() == 1; }));
    QElapsedTimer t;
    t.start();
    // Repeated: the handler may register just after a first abort.
    while (waiting.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        api->abortResponseHandler();
    EXPECT_EQ(waiting.get(), long(kCancelled));
    EXPECT_LT(t.elapsed(), 1000);
}

// A store made while the API lock is held twice (an entry object's setter
// inside a locked scope): the callback must not wait for the console with
// the lock held, and the console's reply, which needs the lock, is taken.
TEST_F(ReplyWait, AStoreUnderANestedApiLockWaitsWithoutTheLock)
{
    std::atomic<int> replies {0};
    console.setScript([&](const QByteArray& m) {
        if (!m.startsWith(QByteArray::fromHex("F07D102A0B004C69625374725F5F")))
            return QList<QByteArray> {};
        return QList<QByteArray> {storeReply(7, 0)};
    });
    console.setSink([this, &replies](const QByteArray& m) {
        api->MAPI_readMIDI(m.constData(), int(m.size()), false, false);
        replies.fetch_add(1);
    });
    api->functionLink()->setReplyLimitMs(5000);
    api->MAPI_lock(true);
    api->MAPI_lock(true);
    QElapsedTimer t;
    t.start();
    library(0).Store(0, 0, 7, 0x1FFF, false, false);
    // The library operation is not held up by the console's reply.
    EXPECT_LT(t.elapsed(), 1000);
    QThread::msleep(50);
    EXPECT_EQ(replies.load(), 0); // the reply waits for the lock
    api->MAPI_lock(false);
    api->MAPI_lock(false);
    t.restart();
    ASSERT_TRUE(api->functionLink()->waitUntilIdle(4000));
    // The store's wait ended with the reply, well before its limit.
    EXPECT_LT(t.elapsed(), 2000);
    // The console's thread counts the reply once the editor has taken it.
    for (int i = 0; i < 1000 && replies.load() == 0; ++i)
        QThread::msleep(1);
    EXPECT_EQ(replies.load(), 1);
    EXPECT_EQ(console.sentStartingWith(QByteArray::fromHex("F07D102A0B004C69625374725F5F")), QList<QByteArray> {kStoreScene7});
}

} // namespace
