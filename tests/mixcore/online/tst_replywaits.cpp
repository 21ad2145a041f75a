// Reply waits: the result of a wait, the time limit, replies that arrive
// while the message is still being sent, two waits at once, and waits that
// must not hold the API lock.

#include "tests/mixcore/online/onlinefixture.h"

#include "mixcore/link/functionreplies.h"
#include "mixcore/link/functionsend.h"
#include "mixcore/link/coding/paramcoding.h"

#include <QElapsedTimer>
#include <QRecursiveMutex>

#include <algorithm>
#include <atomic>
#include <future>
#include <numeric>
#include <thread>
#include <vector>

using namespace ConsoleFunctions;

namespace {

const QByteArray kStoreScene7 = QByteArray::fromHex("F07D102A0B004C69625374725F5F5343454E455F5F5F00070400F7");

// The console's store reply, as its bytes: F0 7D 10 2A 0B 00, "RLibStr_",
// the kind, the number (7-bit pair), the console number 512 (04 00), the
// result (five 7-bit groups), F7.
constexpr const char* kScene = "5343454E455F5F5F";   // "SCENE___"
constexpr const char* kInputs = "494E43484E4E4C5F";  // "INCHNNL_"
constexpr const char* kResult0 = "0000000000";
constexpr const char* kResultMinus5 = "0F7F7F7F7B";
constexpr const char* kResultMinus11 = "0F7F7F7F75";

QByteArray storeReply(const char* number, const char* result, const char* kind = kScene)
{
    return QByteArray::fromHex(QByteArray("F07D102A0B00" "524C69625374725F") + kind + number + "0400" + result + "F7");
}

class ReplyWait : public OnlineTest {};

TEST_F(ReplyWait, TheWaitGivesTheReplysCodeOrTheTimeOut)
{
    struct Case {
        const char* what;
        const char* result; // null: no reply
        long expected;
    };
    const Case cases[] = {
        {"reply 0", kResult0, 0},
        {"reply -5", kResultMinus5, -5},
        {"no reply", nullptr, TResponseHandler::kNoReply},
    };
    constexpr int kLimitMs = 200;
    for (const Case& c : cases) {
        console.setScript([&](const QByteArray&) {
            return c.result ? QList<QByteArray> {storeReply("0007", c.result)} : QList<QByteArray> {};
        });
        // A reply ends the wait with its code whatever the limit; without one
        // the wait lasts its whole limit.
        const int limit = c.result ? TestWait::kDeadlineMs : kLimitMs;
        QElapsedTimer t;
        t.start();
        TLibStoreRecallResponseHandler handler(*api, "SCENE___", 7);
        EXPECT_EQ(handler.wait(kStoreScene7.constData(), int(kStoreScene7.size()), limit), c.expected) << c.what;
        if (!c.result)
            EXPECT_GE(t.elapsed(), kLimitMs - 10) << c.what;
    }
}

TEST_F(ReplyWait, WithLengthZeroNothingIsSentAndTheReplyIsStillAwaited)
{
    TLibStoreRecallResponseHandler handler(*api, "SCENE___", 7);
    console.inject(storeReply("0007", kResultMinus11));
    EXPECT_EQ(handler.wait(nullptr, 0, TestWait::kDeadlineMs), -11);
    EXPECT_TRUE(console.sent().isEmpty());
}

TEST_F(ReplyWait, AReplyThatArrivesDuringTheSendIsNotLost)
{
    // The console answers at once and keeps the sender in MP_send until the
    // answer has been read.
    console.setScript([](const QByteArray&) { return QList<QByteArray> {storeReply("0007", kResult0)}; });
    console.holdSendUntilAnswered(true);
    TLibStoreRecallResponseHandler handler(*api, "SCENE___", 7);
    EXPECT_EQ(handler.wait(kStoreScene7.constData(), int(kStoreScene7.size()), TestWait::kDeadlineMs), 0);
    EXPECT_TRUE(console.answeredDuringSend());
}

TEST_F(ReplyWait, RepliesOfAnotherKindOrNumberAreIgnored)
{
    // Every wrong reply has been read before the send returns, long before
    // the store's wait ends.
    console.holdSendUntilAnswered(true);
    console.setScript([](const QByteArray&) {
        return QList<QByteArray> {storeReply("0007", kResultMinus5, kInputs), storeReply("0008", kResultMinus5),
                                  // cut short: no result field
                                  QByteArray::fromHex("F07D102A0B00524C69625374725F5343454E455F5F5F00070400F7")};
    });
    EXPECT_EQ(sendLibStoreRecallCommand(api, {0, 7, 0, 0}, "LibStr__"), TResponseHandler::kNoReply);
    EXPECT_TRUE(console.answeredDuringSend());
}

TEST_F(ReplyWait, TwoWaitsAtOnceDoNotCancelEachOther)
{
    // The second store waits for its turn while the first one waits for its
    // reply; with a single slot shared blindly the second registration would
    // take the first one's reply away.
    console.holdAnswers();
    console.setScript([](const QByteArray& m) {
        NS_SyncUtil::TMessageView view;
        NS_SyncUtil::TFunctionMsg msg;
        if (NS_SyncUtil::parseMessage(m, 0, view) != 0
            || NS_SyncUtil::decodeFunction(view, NS_SyncUtil::TSender::Editor, msg) != 0 || msg.name != "LibStr__")
            return QList<QByteArray> {};
        return QList<QByteArray> {storeReply(msg.pairs[0] == 3 ? "0003" : "0004", kResult0)};
    });
    api->functionLink()->setReplyLimitMs(TestWait::kDeadlineMs);
    auto store = [this](int scene) { return sendLibStoreRecallCommand(api, {0, scene, 0, 0}, "LibStr__"); };
    auto first = std::async(std::launch::async, store, 3);
    auto second = std::async(std::launch::async, store, 4);
    const QByteArray storePrefix = QByteArray::fromHex("F07D102A0B004C69625374725F5F");
    ASSERT_TRUE(waitUntil([&] {
        return console.sentStartingWith(storePrefix).size() == 1 && TResponseHandler::handlerCount(*api) == 2;
    }));
    console.releaseAnswers();
    EXPECT_EQ(first.get(), 0);
    EXPECT_EQ(second.get(), 0);
    EXPECT_EQ(console.sentStartingWith(storePrefix).size(), 2);
}

TEST_F(ReplyWait, AnAbortEndsTheWaitAtOnce)
{
    auto waiting = std::async(std::launch::async, [this] {
        TLibStoreRecallResponseHandler handler(*api, "SCENE___", 7);
        return handler.wait(kStoreScene7.constData(), int(kStoreScene7.size()), TestWait::kDeadlineMs);
    });
    ASSERT_TRUE(waitUntil([&] { return console.sent().size() == 1; }));
    // Repeated: the handler may register just after a first abort. A wait
    // that the abort did not end would run to its limit and time out.
    while (waiting.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        api->abortResponseHandler();
    EXPECT_EQ(waiting.get(), long(kCancelled));
}

// A store made while the API lock is held twice (an entry object's setter
// inside a locked scope): the callback must not wait for the console with
// the lock held, and the console's reply, which needs the lock, is taken.
TEST_F(ReplyWait, AStoreUnderANestedApiLockWaitsWithoutTheLock)
{
    std::atomic<int> replies {0};
    const QByteArray storePrefix = QByteArray::fromHex("F07D102A0B004C69625374725F5F");
    console.setScript([&](const QByteArray& m) {
        if (!m.startsWith(storePrefix))
            return QList<QByteArray> {};
        return QList<QByteArray> {storeReply("0007", kResult0)};
    });
    console.setSink([this, &replies](const QByteArray& m) {
        api->MAPI_readMIDI(m.constData(), int(m.size()), false, false);
        replies.fetch_add(1);
    });
    // A wait that held the lock could end only by this limit.
    api->functionLink()->setReplyLimitMs(TestWait::kDeadlineMs);
    {
        // Held twice, and let go however the checks end.
        struct Held {
            IMemAPI* api;
            explicit Held(IMemAPI* a) : api(a) { api->MAPI_lock(true), api->MAPI_lock(true); }
            ~Held() { api->MAPI_lock(false), api->MAPI_lock(false); }
        } held(api);
        library(0).Store(0, 0, 7, 0x1FFF, false, false);
        // The library operation has returned while the store is still to be
        // done: its send and its wait need the lock, and so does the reply.
        EXPECT_FALSE(api->functionLink()->waitUntilIdle(0));
        EXPECT_EQ(replies.load(), 0);
    }
    // With the lock free the store is sent, and its reply is taken and ends
    // the wait long before its limit.
    ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs / 2));
    EXPECT_TRUE(waitUntil([&] { return replies.load() == 1; }));
    EXPECT_EQ(console.sentStartingWith(storePrefix), QList<QByteArray> {kStoreScene7});
}

// A chain of parameter queries: every reply sends the next request at once
// from the thread that delivered the reply, in the list's order, each only
// after the reply before it. A missing reply, a stop and a due pause of the
// send pacing end the run where they happen.
class QueryChain : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        // Every send is quick: the pacing's pauses fall where its count says.
        api->setSendPacing({[] { return qint64(1000); },
                            [this](unsigned long) { pauses.push_back(int(console.sent().size())); }});
        for (short p = 0; p < api->MAPI_getNumParams(kElement, nullptr) && int(queries.size()) < kQueries; ++p) {
            for (short c = 0; c < api->MAPI_getNumChannels(kElement, nullptr) && int(queries.size()) < kQueries; ++c) {
                TParmQueryChain::Query q {kElement, p, c, {}};
                if (NS_SyncUtil::encodeParamRequest(q.request, 0, kElement, p, c) == NS_SyncUtil::kLinkOk
                    && !q.request.isEmpty())
                    queries.push_back(q);
            }
        }
        ASSERT_EQ(int(queries.size()), kQueries);
    }

    // The console answers every request but the one left unanswered, noting
    // the thread each request was sent on.
    void answerAllBut(int unanswered)
    {
        console.setScript([this, unanswered](const QByteArray& m) {
            std::lock_guard<std::mutex> guard(threadsLock);
            const auto found = std::find_if(queries.begin(), queries.end(),
                                            [&](const TParmQueryChain::Query& q) { return q.request == m; });
            senders.push_back(std::this_thread::get_id());
            if (found == queries.end() || found - queries.begin() == unanswered)
                return QList<QByteArray> {};
            QByteArray reply;
            NS_SyncUtil::encodeParamChange(reply, 0, found->element, found->parameter, found->channel, 0);
            return QList<QByteArray> {reply};
        });
    }
    QList<QByteArray> requests(int from, int to) const
    {
        QList<QByteArray> out;
        for (int i = from; i < to; ++i)
            out.append(queries[std::size_t(i)].request);
        return out;
    }

    static constexpr short kElement = 39;
    static constexpr int kQueries = 60; // more than the pacing lets go without a pause
    std::vector<TParmQueryChain::Query> queries;
    std::vector<int> pauses; // the number of requests sent before each pause
    std::mutex threadsLock;
    std::vector<std::thread::id> senders;
    std::vector<std::size_t> reported;
};

TEST_F(QueryChain, RepliesSendTheNextRequestsAndAPauseHandsTheRunBackToTheWaiter)
{
    answerAllBut(-1);
    TParmQueryChain::Hooks hooks;
    hooks.sent = [this](std::size_t i) { reported.push_back(i); };
    std::size_t next = 0;
    int runs = 0;
    while (next < queries.size() && runs < kQueries) {
        TParmQueryChain chain(*api, queries, next, hooks);
        ASSERT_EQ(chain.run(TestWait::kDeadlineMs), 0);
        ASSERT_GT(chain.next(), next);
        next = chain.next();
        ++runs;
    }
    EXPECT_EQ(next, queries.size());
    EXPECT_EQ(console.sent(), requests(0, kQueries));
    std::vector<std::size_t> all(queries.size());
    std::iota(all.begin(), all.end(), std::size_t(0));
    EXPECT_EQ(reported, all);

    // One pause, taken by the waiting thread that started the second run:
    // the thread that delivers replies never sleeps.
    ASSERT_EQ(runs, 2);
    ASSERT_EQ(pauses.size(), 1u);
    const int second = pauses[0];
    ASSERT_GT(second, 1);
    const std::thread::id waiter = std::this_thread::get_id();
    std::lock_guard<std::mutex> guard(threadsLock);
    ASSERT_EQ(senders.size(), queries.size());
    for (int i = 0; i < kQueries; ++i)
        EXPECT_EQ(senders[std::size_t(i)] == waiter, i == 0 || i == second) << "request " << i;
}

TEST_F(QueryChain, AMissingReplyOrAStopEndsTheRunWhereItHappens)
{
    struct Case {
        const char* what;
        int unanswered; // -1: every request is answered
        int stopAt;     // the reply at which the stop asks to end; 0: never
        long result;
        int next;
        int sent;
    };
    const Case cases[] = {
        {"the fourth reply is missing", 3, 0, TResponseHandler::kNoReply, 3, 4},
        {"a stop at the second reply", -1, 2, 0, 2, 2},
        {"a stop at the first reply", -1, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        console.clearSent();
        answerAllBut(c.unanswered);
        std::atomic<int> replies {0};
        TParmQueryChain::Hooks hooks;
        hooks.stop = [&] { return c.stopAt > 0 && ++replies >= c.stopAt; };
        TParmQueryChain chain(*api, queries, 0, hooks);
        EXPECT_EQ(chain.run(kShortReplyMs), c.result);
        EXPECT_EQ(chain.next(), std::size_t(c.next));
        EXPECT_EQ(console.sent(), requests(0, c.sent));
    }
}

} // namespace
