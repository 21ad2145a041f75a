// The test console's side of the protocol: it stores the editor's parameter
// changes, answers requests, sends its own changes and signs of life.

#include "testconsole/testconsole.h"
#include "tests/common/waituntil.h"


#include <gtest/gtest.h>

#include <mutex>

namespace {

bool send(TestConsole& console, const QByteArray& bytes)
{
    return console.MP_send(int(bytes.size()), bytes.constData());
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

struct Editor {
    std::mutex lock;
    QList<QByteArray> messages;

    TestConsole::Sink sink()
    {
        return [this](const QByteArray& m) {
            std::lock_guard<std::mutex> guard(lock);
            messages.append(m);
        };
    }
    QList<QByteArray> got()
    {
        std::lock_guard<std::mutex> guard(lock);
        return messages;
    }
};

class ConsoleProtocol : public ::testing::Test {
protected:
    void SetUp() override
    {
        console.setSignOfLifeInterval(0);
        console.setSink(editor.sink());
    }
    void TearDown() override { console.setSink(nullptr); }

    TestConsole console;
    Editor editor;
};

TEST_F(ConsoleProtocol, StoresTheEditorsParameterChanges)
{
    // Input fader (element 39) of channel 0 to 823.
    send(console, hex("f0 7d 10 2a 0b 01 28 01 01 00 00 00 06 37 f7"));
    EXPECT_EQ(console.consoleValue(39, 0, 0), 823);
    // Every parameter of effect unit 3 (element 118, parameter field 7F).
    const int params = 43; // the effect element's parameters
    QByteArray all = hex("f0 7d 10 2a 0b 01 77 7f 04");
    for (int p = 0; p < params; ++p)
        all += hex("00 00 00 00") + QByteArray(1, char(p == 9 ? 42 : 0));
    all += hex("f7");
    send(console, all);
    EXPECT_EQ(console.consoleValue(118, 9, 3), 42);
    EXPECT_EQ(console.storedChanges(), 2);
    EXPECT_TRUE(editor.got().isEmpty()); // changes are not answered
}

TEST_F(ConsoleProtocol, AnswersRequestsWithTheStoredValue)
{
    ASSERT_TRUE(console.setConsoleValue(328, 16, 0, 1)); // kLoadLock
    send(console, hex("f0 7d 30 2a 0b 04 32 11 01 f7"));
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_EQ(editor.got(), QList<QByteArray> {hex("f0 7d 10 2a 0b 04 32 11 01 00 00 00 00 01 f7")});
    EXPECT_EQ(console.answeredRequests(), 1);
}

TEST_F(ConsoleProtocol, ItsOwnChangesGoToTheEditor)
{
    ASSERT_TRUE(console.changeOnConsole(39, 0, 0, 823));
    EXPECT_EQ(console.consoleValue(39, 0, 0), 823);
    EXPECT_FALSE(console.changeOnConsole(39, 0, 64, 1)); // no channel 64
    EXPECT_FALSE(console.changeOnConsole(400, 0, 0, 1)); // no message for element 400
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_EQ(editor.got(), QList<QByteArray> {hex("f0 7d 10 2a 0b 01 28 01 01 00 00 00 06 37 f7")});
}

TEST_F(ConsoleProtocol, RefusesWhatIsNotItsOwn)
{
    const int before = console.consoleValue(39, 0, 0);
    const QByteArray refused[] = {
        hex("f0 7d 13 2a 0b 01 28 01 01 00 00 00 06 37 f7"), // device 3
        hex("f0 7d 10 2a 0b 01 28 01 01 00 00 06 37 f7"),    // a value byte short
        hex("f0 7d 10 2a 0b 01 28 01 41 00 00 00 06 37 f7"), // channel 64 of 64
        hex("f0 7d 30 2a 0b 04 7c 01 01 f7"),                // element 402
    };
    for (const QByteArray& m : refused)
        send(console, m);
    EXPECT_EQ(console.refusedMessages(), 4);
    EXPECT_EQ(console.consoleValue(39, 0, 0), before);
    EXPECT_EQ(console.storedChanges(), 0);
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_TRUE(editor.got().isEmpty());

    // With device number 3 the first one is its own.
    console.setDeviceNumber(3);
    send(console, refused[0]);
    EXPECT_EQ(console.consoleValue(39, 0, 0), 823);
}

TEST(ConsoleSignOfLife, EveryIntervalWhileItHasASinkAndSpeaks)
{
    TestConsole console;
    Editor editor;
    console.setSink(editor.sink());
    console.setSignOfLifeInterval(10);
    ASSERT_TRUE(TestWait::waitWithoutEvents([&] { return editor.got().size() >= 3; }));
    for (const QByteArray& m : editor.got())
        EXPECT_EQ(m, hex("f0 7d 10 2a 0b 7f f7"));
    EXPECT_EQ(console.deliveredCount(), 0); // not counted as deliveries

    // Silent: no sign of life. Once the next one fell due, the one that may
    // have been on its way has arrived; the two after it are kept back.
    console.setSilent(true);
    const int due = console.signOfLifeTimes();
    ASSERT_TRUE(TestWait::waitWithoutEvents([&] { return console.signOfLifeTimes() >= due + 1; }));
    const int heard = int(editor.got().size());
    ASSERT_TRUE(TestWait::waitWithoutEvents([&] { return console.signOfLifeTimes() >= due + 3; }));
    EXPECT_EQ(editor.got().size(), heard);
    console.setSink(nullptr);
}

} // namespace
