// The test console's meters, time code, warnings and window control.

#include "testconsole/testconsole.h"

#include "mixcore/link/coding/consolecoding.h"
#include "tests/common/waituntil.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace NS_SyncUtil;

namespace {

// Messages are written as spaced hex pairs; the spaces are stripped before QByteArray::fromHex
// reads them, so "F0 7D F7" becomes the three bytes 0xF0 0x7D 0xF7.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

class ConsoleStreams : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Interval 0 here, as in the console's other tests that count what the editor gets, so no
        // sign-of-life messages mix into got.
        console.setSignOfLifeInterval(0);
        console.streams().setStreamInterval(5);
        // The sink runs on the console's delivery thread, not the test's, so every read and write
        // of got goes through lock.
        console.setSink([this](const QByteArray& m) {
            std::lock_guard<std::mutex> guard(lock);
            got.append(m);
        });
    }
    // Members are destroyed in reverse order, so got and lock go before console; clearing the sink
    // first stops a late delivery from writing into them.
    void TearDown() override { console.setSink(nullptr); }

    void send(const char* message)
    {
        const QByteArray bytes = hex(message);
        // The bytes go in as if the editor had sent them on the MIDI port.
        console.MP_send(int(bytes.size()), bytes.constData());
    }
    // The messages of a type that reached the editor.
    QList<QByteArray> ofType(std::uint8_t type)
    {
        std::lock_guard<std::mutex> guard(lock);
        QList<QByteArray> out;
        for (const QByteArray& m : std::as_const(got)) {
            TMessageView view;
            // Messages that do not parse, or that are not of the send class, are skipped rather
            // than failing the test.
            if (parseMessage(m, 0, view) == kLinkOk && view.msgClass == kClassSend && view.type == type)
                out.append(m);
        }
        // A copy is returned, so callers can loop over it while deliveries keep appending to got.
        return out;
    }
    void clear()
    {
        // Waiting for deliveries already queued first keeps them from landing just after the clear
        // and being taken for answers to a later request.
        console.waitUntilDelivered(TestWait::kDeadlineMs);
        std::lock_guard<std::mutex> guard(lock);
        got.clear();
    }

    TestConsole console;
    std::mutex lock;
    QList<QByteArray> got;
};

TEST_F(ConsoleStreams, ARequestedMeterGroupStreamsUntilTheStopRequest)
{
    // Mix group, parameter 0; input group, parameter 8 from channel 48.
    send("F0 7D 30 2A 0B 21 01 00 00 00 18 F7");
    send("F0 7D 30 2A 0B 21 00 08 30 00 18 F7");
    // Six messages leave room for both requested groups to have streamed; the set check below
    // proves that both did.
    ASSERT_TRUE(TestWait::waitUntil([&] { return ofType(kTypeMeter).size() >= 6; }));
    QSet<int> groups;
    for (const QByteArray& m : ofType(kTypeMeter)) {
        TMessageView view;
        ASSERT_EQ(parseMessage(m, 0, view), kLinkOk);
        TMeterData data;
        ASSERT_EQ(decodeMeterData(view, data), kLinkOk);
        groups.insert(data.group);
        if (data.group == 0) {
            EXPECT_EQ(data.parameter, 8);
            EXPECT_EQ(data.channel, 48);
            // levels holds two bytes per channel, so eight channels give 16 bytes.
            EXPECT_EQ(data.levels.size(), 16); // channels 48 to 55
        } else {
            // The mix group's 24 channels at two bytes each give 48.
            EXPECT_EQ(data.levels.size(), 48);
        }
    }
    EXPECT_EQ(groups, (QSet<int> {0, 1}));
    // Group 7F asks to stop every metered group at once.
    send("F0 7D 30 2A 0B 21 7F 00 00 00 00 F7");
    EXPECT_TRUE(console.streams().meteredGroups().isEmpty());
}

TEST_F(ConsoleStreams, AHeldMeterStaysAtItsLevelUntilReleased)
{
    // Mix group, parameter 0: channel 2 held at 3000 (17 38), the others move.
    EXPECT_FALSE(console.streams().holdLevel(1, 0, 24, 3000)); // no such channel
    EXPECT_FALSE(console.streams().holdLevel(15, 0, 0, 3000)); // no such group
    // The hold is set before the request, so every meter message from the start must carry it.
    ASSERT_TRUE(console.streams().holdLevel(1, 0, 2, 3000));
    send("F0 7D 30 2A 0B 21 01 00 00 00 18 F7");
    ASSERT_TRUE(TestWait::waitUntil([&] { return ofType(kTypeMeter).size() >= 3; }));
    for (const QByteArray& m : ofType(kTypeMeter)) {
        TMessageView view;
        ASSERT_EQ(parseMessage(m, 0, view), kLinkOk);
        TMeterData data;
        ASSERT_EQ(decodeMeterData(view, data), kLinkOk);
        ASSERT_EQ(data.levels.size(), 48);
        // Channel 2 at two bytes per channel sits at offsets 4 and 5; 3000 is 23 * 128 + 56, the
        // 7-bit pair 17 38.
        EXPECT_EQ(data.levels.mid(4, 2), hex("17 38"));
    }
    // A level of -1 releases the hold.
    ASSERT_TRUE(console.streams().holdLevel(1, 0, 2, -1));
    ASSERT_TRUE(TestWait::waitUntil([&] {
        const QList<QByteArray> meters = ofType(kTypeMeter);
        TMessageView view;
        TMeterData data;
        // Only the newest meter is checked, since messages sent before the release still carry the
        // held level.
        return parseMessage(meters.last(), 0, view) == kLinkOk && decodeMeterData(view, data) == kLinkOk
            && data.levels.mid(4, 2) != hex("17 38");
    }));
}

TEST_F(ConsoleStreams, TheTimeCodeRunsBetweenStartAndStop)
{
    // Parameter 00 starts the time code and 7F stops it.
    send("F0 7D 30 2A 0B 2B 00 F7");
    ASSERT_TRUE(TestWait::waitUntil([&] { return ofType(kTypeTimeCode).size() >= 3; }));
    for (const QByteArray& m : ofType(kTypeTimeCode))
        EXPECT_EQ(m.size(), 11); // F0 7D 1n 2A 0B 2B hh mm ss ff F7
    send("F0 7D 30 2A 0B 2B 7F F7");
    EXPECT_FALSE(console.streams().timeCodeRunning());
}

TEST_F(ConsoleStreams, ASetTimeCodeIsSentAsItStandsAndOutOfRangeOnesAreRefused)
{
    struct Case {
        int h, m, s, f;
    };
    // Each case puts one field just past its range (hours 24, minutes 60, seconds 60, frames 30)
    // or below zero.
    for (const Case c : {Case {24, 0, 0, 0}, Case {0, 60, 0, 0}, Case {0, 0, 60, 0}, Case {0, 0, 0, 30},
                         Case {-1, 0, 0, 0}})
        EXPECT_FALSE(console.streams().setTimeCode(c.h, c.m, c.s, c.f)) << c.h << c.m << c.s << c.f;
    ASSERT_TRUE(console.streams().setTimeCode(1, 2, 3, 4));
    send("F0 7D 30 2A 0B 2B 00 F7");
    ASSERT_TRUE(TestWait::waitUntil([&] { return ofType(kTypeTimeCode).size() >= 2; }));
    for (const QByteArray& m : ofType(kTypeTimeCode))
        EXPECT_EQ(m, hex("F0 7D 10 2A 0B 2B 01 02 03 04 F7"));
    // Stopped so the stream does not keep running into TearDown.
    send("F0 7D 30 2A 0B 2B 7F F7");
}

TEST_F(ConsoleStreams, UnitsZeroAndOneAnswerTheirSoftwareVersionOthersStaySilent)
{
    // Units 00 and 01 should answer; 05 and 0B must stay silent.
    send("F0 7D 30 2A 0B 31 00 F7");
    send("F0 7D 30 2A 0B 31 01 F7");
    send("F0 7D 30 2A 0B 31 05 F7");
    send("F0 7D 30 2A 0B 31 0B F7");
    ASSERT_TRUE(TestWait::waitUntil([&] { return ofType(kTypeSoftwareVersion).size() >= 2; }));
    // Waiting for every delivery lets an answer from a silent unit show up before the exact list
    // comparison below.
    console.waitUntilDelivered(TestWait::kDeadlineMs);
    EXPECT_EQ(ofType(kTypeSoftwareVersion),
              (QList<QByteArray> {hex("F0 7D 10 2A 0B 31 00 56 32 2E 35 31 20 20 20 F7"),
                                  hex("F0 7D 10 2A 0B 31 01 56 31 2E 30 38 20 20 20 F7")}));
}

TEST_F(ConsoleStreams, WarningsGoOutWhenRaisedAndAgainOnRequestWhileDue)
{
    ASSERT_TRUE(console.streams().raiseWarning(5, 3, 20, "ABC"));
    // A warning with 0 seconds is still sent when raised, but is no longer due by the time of the
    // request below, so only one warning answers it.
    ASSERT_TRUE(console.streams().raiseWarning(6, 1, 0, "gone"));
    ASSERT_TRUE(TestWait::waitUntil([&] { return ofType(kTypeWarning).size() == 2; }));
    EXPECT_EQ(ofType(kTypeWarning).front(), hex("F0 7D 10 2A 0B 30 00 05 03 14 00 03 41 42 43 F7"));
    // Cleared so the next wait counts only the answer to the request.
    clear();
    send("F0 7D 30 2A 0B 30 F7");
    ASSERT_TRUE(TestWait::waitUntil([&] { return ofType(kTypeWarning).size() == 1; }));
    // The same warning with the seconds that are left.
    const QByteArray again = ofType(kTypeWarning).front();
    EXPECT_EQ(again.left(9), hex("F0 7D 10 2A 0B 30 00 05 03"));
    // The byte after the first nine is the seconds left, which can only have fallen from the 20
    // raised.
    EXPECT_LE(std::uint8_t(again[9]), 20);
    // 0x4000 is the first value past 14 bits and 0x80 the first past 7 bits; both are refused.
    EXPECT_FALSE(console.streams().raiseWarning(0x4000, 1, 1, "x"));
    EXPECT_FALSE(console.streams().raiseWarning(1, 0x80, 1, "x"));
}

TEST_F(ConsoleStreams, AWindowKeyAsksTheEditorForAWindow)
{
    ASSERT_TRUE(console.streams().sendWindowControl("SCENE___", 3));
    ASSERT_TRUE(TestWait::waitUntil([&] { return ofType(kTypeFunction).size() == 1; }));
    EXPECT_EQ(ofType(kTypeFunction).front(),
              hex("F0 7D 10 2A 0B 00 57 69 6E 64 43 74 72 6C 53 43 45 4E 45 5F 5F 5F 00 03 F7"));
    // A key shorter than the eight characters of "SCENE___" is refused.
    EXPECT_FALSE(console.streams().sendWindowControl("SHORT", 1));
}

} // namespace
