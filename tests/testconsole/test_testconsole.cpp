#include "testconsole/testconsole.h"
#include "tests/common/waituntil.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const QByteArray kRequest = QByteArray::fromHex("f043303e7f0102f7");
const QByteArray kReply = QByteArray::fromHex("f043103e7f010203f7");

bool send(TestConsole& console, const QByteArray& bytes)
{
    return console.MP_send(int(bytes.size()), bytes.constData());
}

// Collects what the console sends to the editor, and on which thread.
struct Editor {
    std::mutex lock;
    QList<QByteArray> messages;
    std::thread::id thread;

    TestConsole::Sink sink()
    {
        return [this](const QByteArray& m) {
            std::lock_guard<std::mutex> guard(lock);
            messages.append(m);
            thread = std::this_thread::get_id();
        };
    }
    QList<QByteArray> got()
    {
        std::lock_guard<std::mutex> guard(lock);
        return messages;
    }
};

// A console that answers every message with kReply.
class AnsweringConsole : public TestConsole {
public:
    int handled = 0;
    std::vector<std::chrono::steady_clock::time_point> handledAt;
    // How many messages the editor had been handed as each was handled.
    std::vector<int> deliveredBefore;

protected:
    void handleMessage(const QByteArray&) override
    {
        ++handled;
        handledAt.push_back(std::chrono::steady_clock::now());
        deliveredBefore.push_back(deliveredCount());
        reply(kReply);
    }
};

// When each message reached the editor.
struct TimedEditor {
    std::mutex lock;
    std::vector<std::chrono::steady_clock::time_point> arrivedAt;

    TestConsole::Sink sink()
    {
        return [this](const QByteArray&) {
            std::lock_guard<std::mutex> guard(lock);
            arrivedAt.push_back(std::chrono::steady_clock::now());
        };
    }
};

// A whole message of this many bytes.
QByteArray messageOf(int bytes)
{
    return QByteArray::fromHex("f07d") + QByteArray(bytes - 3, 0x11) + QByteArray::fromHex("f7");
}

TEST(TestConsolePort, IsOnePortForBothDirections)
{
    TestConsole console;
    EXPECT_EQ(console.MP_port(0), TestConsole::portUuid());
    EXPECT_EQ(console.MP_port(1), TestConsole::portUuid());
    EXPECT_TRUE(console.MP_port(2).isNull());
    EXPECT_EQ(console.MP_portName(0), QStringLiteral("RX8C test console"));
    EXPECT_EQ(console.MP_setPorts(TestConsole::portUuid(), TestConsole::portUuid(), 0), kOk);
    EXPECT_EQ(console.MP_setPorts(QUuid(), QUuid(), 0), kOk);
    EXPECT_EQ(console.MP_setPorts(QUuid::createUuid(), TestConsole::portUuid(), 0), kFailure);
    EXPECT_EQ(console.MP_setPorts(QUuid(), QUuid(), 1), kInvalidArg);
}

TEST(TestConsoleLog, KeepsWholeMessagesInOrder)
{
    TestConsole console;
    EXPECT_TRUE(send(console, kRequest));
    EXPECT_TRUE(send(console, kReply));
    struct Bad {
        const char* name;
        QByteArray bytes;
    };
    const Bad bad[] = {
        {"no end", QByteArray::fromHex("f04330")},
        {"no start", QByteArray::fromHex("4330f7")},
        {"status byte inside", QByteArray::fromHex("f04390f7")},
        {"two messages", QByteArray::fromHex("f043f7f043f7")},
    };
    for (const Bad& b : bad)
        EXPECT_TRUE(send(console, b.bytes)) << b.name; // the port takes anything
    EXPECT_FALSE(console.MP_send(0, kRequest.constData()));
    EXPECT_FALSE(console.MP_send(3, nullptr));
    EXPECT_EQ(console.received(), (QList<QByteArray> {kRequest, kReply}));
    EXPECT_EQ(console.malformedCount(), 4);
    console.clearReceived();
    EXPECT_EQ(console.receivedCount(), 0);
}

TEST(TestConsoleLog, WaitsForMessagesFromOtherThreads)
{
    TestConsole console;
    std::thread worker([&] {
        QThread::msleep(20);
        send(console, kRequest);
    });
    EXPECT_TRUE(console.waitForReceived(1, TestWait::kDeadlineMs));
    worker.join();
    EXPECT_FALSE(console.waitForReceived(2, 10));
}

TEST(TestConsoleDelivery, RepliesReachTheEditorOnTheConsolesThread)
{
    AnsweringConsole console;
    Editor editor;
    console.setSignOfLifeInterval(0);
    console.setSink(editor.sink());
    send(console, kRequest);
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_EQ(editor.got(), QList<QByteArray> {kReply});
    EXPECT_NE(editor.thread, std::this_thread::get_id());
    EXPECT_EQ(console.deliveredCount(), 1);
}

TEST(TestConsoleDelivery, InjectedMessagesArriveInOrder)
{
    TestConsole console;
    Editor editor;
    console.setSignOfLifeInterval(0);
    console.setSink(editor.sink());
    QList<QByteArray> sent;
    for (int i = 0; i < 50; ++i) {
        sent.append(QByteArray::fromHex("f07d") + QByteArray(1, char(i)) + QByteArray::fromHex("f7"));
        console.inject(sent.back());
    }
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_EQ(editor.got(), sent);
}

TEST(TestConsoleFaults, SilenceDropAndChecksum)
{
    AnsweringConsole console;
    Editor editor;
    console.setSignOfLifeInterval(0);
    console.setSink(editor.sink());

    // Silent: still logs, neither handles nor answers; injections still go.
    console.setSilent(true);
    send(console, kRequest);
    console.inject(kRequest);
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_EQ(console.handled, 0);
    EXPECT_EQ(console.receivedCount(), 1);
    EXPECT_EQ(editor.got(), QList<QByteArray> {kRequest});
    console.setSilent(false);

    // Dropped: lost on the way, neither logged nor answered.
    console.dropNext(2);
    send(console, kRequest);
    send(console, kRequest);
    send(console, kRequest);
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_EQ(console.droppedCount(), 2);
    EXPECT_EQ(console.receivedCount(), 2);
    EXPECT_EQ(console.handled, 1);

    // A spoilt checksum: the byte before F7 changes, once.
    console.corruptNextReplyChecksum();
    send(console, kRequest);
    send(console, kRequest);
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    const QList<QByteArray> got = editor.got();
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[1], kReply);
    EXPECT_EQ(got[2], QByteArray::fromHex("f043103e7f010202f7"));
    EXPECT_EQ(got[3], kReply);
}

// A held wire keeps what the console sends to the editor until the console
// has taken the message that ends the hold; then it all follows in order,
// the answer to that message last.
TEST(TestConsoleDelivery, AHeldWireKeepsTheConsolesMessagesUntilTheMessageThatEndsTheHold)
{
    for (const auto speed : {TestConsole::LinkSpeed::Full, TestConsole::LinkSpeed::Midi}) {
        SCOPED_TRACE(speed == TestConsole::LinkSpeed::Midi ? "MIDI speed" : "full speed");
        AnsweringConsole console;
        Editor editor;
        console.setSignOfLifeInterval(0);
        console.setLinkSpeed(speed);
        console.setSink(editor.sink());
        QByteArray first = messageOf(10);
        first[2] = 0x21;
        QByteArray second = messageOf(10);
        second[2] = 0x22;
        QByteArray release = messageOf(10);
        release[2] = 0x23;
        console.holdWireToEditorUntil([&](const QByteArray& m) { return m == release; });
        console.inject(first);
        console.inject(second);
        ASSERT_TRUE(send(console, kRequest));
        ASSERT_TRUE(send(console, release));
        ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
        EXPECT_EQ(console.deliveredBefore, (std::vector<int> {0, 0}));
        EXPECT_EQ(editor.got(), (QList<QByteArray> {first, second, kReply, kReply}));
    }
}

TEST(TestConsoleDelivery, WithoutASinkNothingIsDelivered)
{
    TestConsole console;
    Editor editor;
    console.setSignOfLifeInterval(0);
    console.setSink(editor.sink());
    console.setSink(nullptr);
    console.inject(kReply);
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_TRUE(editor.got().isEmpty());
    EXPECT_EQ(console.deliveredCount(), 0);
}

TEST(TestConsoleDelivery, ClearingTheSinkWaitsForADeliveryInProgress)
{
    TestConsole console;
    std::atomic<bool> inside {false};
    std::atomic<bool> finished {false};
    console.setSignOfLifeInterval(0);
    console.setSink([&](const QByteArray&) {
        inside = true;
        QThread::msleep(50);
        finished = true;
    });
    console.inject(kReply);
    ASSERT_TRUE(TestWait::waitWithoutEvents([&] { return inside.load(); }));
    console.setSink(nullptr);
    EXPECT_TRUE(finished);
}

// At MIDI speed each direction is a wire that carries a byte in 320 us: the
// console handles a message only when its last byte has arrived, messages
// queue one behind the other, and the answers take the same time back.
TEST(TestConsoleMidiSpeed, MessagesFromTheEditorTakeTheirWireTimeBothWays)
{
    AnsweringConsole console;
    TimedEditor editor;
    console.setSignOfLifeInterval(0);
    console.setLinkSpeed(TestConsole::LinkSpeed::Midi);
    console.setSink(editor.sink());
    const QByteArray request = messageOf(200);
    const auto start = std::chrono::steady_clock::now();
    constexpr int kCount = 5;
    for (int i = 0; i < kCount; ++i)
        ASSERT_TRUE(send(console, request));
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));

    ASSERT_EQ(console.handledAt.size(), std::size_t(kCount));
    ASSERT_EQ(editor.arrivedAt.size(), std::size_t(kCount));
    const auto requestTime = TestConsole::wireTime(request.size());
    const auto replyTime = TestConsole::wireTime(kReply.size());
    for (int i = 0; i < kCount; ++i) {
        EXPECT_GE(console.handledAt[i] - start, requestTime * (i + 1)) << "request " << i;
        // The reply starts when the request has arrived.
        EXPECT_GE(editor.arrivedAt[i] - start, requestTime * (i + 1) + replyTime) << "reply " << i;
    }
    // The last request was whole when its last byte came off the wire, not
    // when it was handed over, and the console handled it after that.
    EXPECT_GE(console.lastArrivalFromEditor() - start, requestTime * kCount);
    EXPECT_LE(console.lastArrivalFromEditor(), console.handledAt.back());
    EXPECT_EQ(console.received().size(), kCount);
    EXPECT_EQ(console.bytesFromEditor(), kCount * request.size());
    EXPECT_EQ(console.bytesToEditor(), kCount * kReply.size());
}

TEST(TestConsoleMidiSpeed, MessagesToTheEditorQueueOnTheWireInOrder)
{
    TestConsole console;
    Editor editor;
    TimedEditor timed;
    console.setSignOfLifeInterval(0);
    console.setLinkSpeed(TestConsole::LinkSpeed::Midi);
    auto record = timed.sink();
    auto keep = editor.sink();
    console.setSink([&](const QByteArray& m) {
        record(m);
        keep(m);
    });
    QList<QByteArray> sent;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {
        sent.append(messageOf(300));
        sent.back()[2] = char(i);
        console.inject(sent.back());
    }
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_EQ(editor.got(), sent);
    ASSERT_EQ(timed.arrivedAt.size(), std::size_t(3));
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(timed.arrivedAt[i] - start, TestConsole::wireTime(300) * (i + 1)) << "message " << i;
}

// A transfer of about 0.96 s on the wire while signs of life fall due every
// 20 ms: none of those that fell due before it had arrived follows it, and a
// marker the console sends when the editor has it comes right after it. The
// same when the console's thread gets to those signs of life only after the
// transfer has arrived, as on a loaded machine: here the editor's handling
// of a short message before the transfer holds the thread up until then.
TEST(TestConsoleMidiSpeed, SignsOfLifeDoNotPileUpBehindALongMessage)
{
    using Clock = std::chrono::steady_clock;
    for (const bool heldUp : {false, true}) {
        SCOPED_TRACE(heldUp ? "the console's thread held up" : "the console's thread on time");
        TestConsole console;
        Editor editor;
        console.setSignOfLifeInterval(0);
        console.setLinkSpeed(TestConsole::LinkSpeed::Midi);
        QByteArray first = messageOf(10);
        first[2] = 0x21;
        const QByteArray transfer = messageOf(3000);
        QByteArray marker = messageOf(10);
        marker[2] = 0x22;
        // By then the transfer has crossed the wire.
        Clock::time_point transferArrived;
        std::atomic<bool> known {false};
        auto keep = editor.sink();
        console.setSink([&](const QByteArray& m) {
            keep(m);
            if (m == first && heldUp) {
                while (!known.load())
                    std::this_thread::yield();
                while (Clock::now() < transferArrived)
                    std::this_thread::sleep_until(transferArrived);
            }
            if (m == transfer)
                console.inject(marker);
        });
        console.setSignOfLifeInterval(20);
        const int due = console.signOfLifeTimes();
        console.inject(first);
        console.inject(transfer);
        transferArrived = Clock::now() + TestConsole::wireTime(first.size()) + TestConsole::wireTime(transfer.size());
        known = true;
        ASSERT_TRUE(TestWait::waitWithoutEvents([&] { return editor.got().contains(marker); }));
        console.setSignOfLifeInterval(0);
        ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
        console.setSink(nullptr);

        // The first fell due 20 ms after the transfer set off.
        EXPECT_GE(console.signOfLifeTimes() - due, 1);
        const QList<QByteArray> got = editor.got();
        ASSERT_GE(got.indexOf(transfer), 0);
        EXPECT_EQ(got.indexOf(marker), got.indexOf(transfer) + 1) << "a sign of life queued behind the transfer";
    }
}

// An answer the editor sends while it is handed a message goes on the wire
// after its own handling of that message, never earlier, however the
// delivery thread's wake is counted.
TEST(TestConsoleMidiSpeed, AnAnswerFromTheDeliveringThreadLeavesAfterTheEditorsHandling)
{
    TestConsole console;
    console.setSignOfLifeInterval(0);
    console.setLinkSpeed(TestConsole::LinkSpeed::Midi);
    const QByteArray question = messageOf(100);
    QByteArray answer = messageOf(50);
    answer[2] = 0x22;
    constexpr auto kHandling = std::chrono::milliseconds(40);
    std::atomic<bool> answered {false};
    console.setSink([&](const QByteArray& m) {
        if (m != question)
            return;
        std::this_thread::sleep_for(kHandling);
        answered = send(console, answer);
    });
    const auto start = std::chrono::steady_clock::now();
    console.inject(question);
    ASSERT_TRUE(TestWait::waitWithoutEvents([&] { return answered.load(); }));
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    console.setSink(nullptr);
    EXPECT_GE(console.lastArrivalFromEditor() - start,
              TestConsole::wireTime(question.size()) + kHandling + TestConsole::wireTime(answer.size()));
    EXPECT_GE(console.lateDeliveries(), std::chrono::nanoseconds(0));
    EXPECT_EQ(console.received(), QList<QByteArray> {answer});
}

} // namespace
