// Level meters and the time-code counter: subscriptions, requests and their
// keep-alive, incoming levels spread over the meters, display updates, peak
// hold and gain reduction, level metering on and off.
#include "tests/mixcore/consoleservices/servicesfixture.h"

#include "mixcore/link/tmeterobserverproxy.h"
#include "tests/parambind/recordingvalue.h"

#include <array>
#include <thread>

namespace {

using MeterValue = RecordingValue;
using Bytes = RecordingValue::Bytes;

// Elements of the meter groups.
constexpr short kInput = 378;
constexpr short kMix = 379;
constexpr short kEffect = 391;

// Builds count two-byte units, each written high byte then low byte; levels(2, 0x11, 0x22) gives
// 11 22 11 22, and the zero defaults give the silent filler that pads a message out to 24 units.
QByteArray levels(int count, quint8 high = 0, quint8 low = 0)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out.append(char(high)).append(char(low));
    return out;
}

// A single-group meter message: group, parameter, channel byte, levels.
QByteArray meterMessage(int group, int parameter, int channel, const QByteArray& data)
{
    QByteArray m = QByteArray::fromHex("F07D102A0B21");
    m.append(char(group)).append(char(parameter)).append(char(channel));
    // The end byte follows the levels directly, so a message with no levels still carries the
    // head, the three address bytes and the end byte.
    return m + data + QByteArray::fromHex("F7");
}

// Each test starts online with the level-meter preference stored as 1, so a first subscription
// asks the console for levels instead of stopping it.
class MetersTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // The test store reads 0 for what it never had.
        prefs.values.insert(Pref::LevelMeter, 1);
        goOnline();
    }
    // The same call joins a meter with on true and leaves it with on false; the API's result is
    // passed on unchanged, kFailure for an address that is no meter or a null value.
    HResult subscribe(MeterValue& value, short e, short p, short c, bool on = true)
    {
        return api->MAPI_reqMeterData(on, &value, e, p, c);
    }
    TMeterObserverProxy* meters() const { return api->meterObserver(); }
    // Looks the meter element up by the proxy's flat index, which meterIndex computes from
    // element, parameter and channel.
    CMeterObserverElement* meter(short e, short p, short c) const
    {
        return meters()->meter(TMeterObserverProxy::meterIndex(e, p, c));
    }
    // One display tick, as the 100 ms timer gives it.
    void tick() { meters()->updateMeter(); }
    // Keeps only the sent messages equal byte for byte to the given hex, so that repeats of one
    // request can be counted among everything else sent.
    QList<QByteArray> sentWith(const char* hex) const
    {
        QList<QByteArray> out;
        for (const QByteArray& m : sent())
            if (m == QByteArray::fromHex(hex))
                out.append(m);
        return out;
    }
};

TEST_F(MetersTest, OneRequestPerMeterGroupHoweverManyMetersShareIt)
{
    MeterValue a, b, c;
    ASSERT_EQ(subscribe(a, kMix, 0, 0), kOk);
    // Channel 5 lies in the same group as channel 0, so exactly one request has been sent after
    // both subscriptions.
    ASSERT_EQ(subscribe(b, kMix, 0, 5), kOk);
    EXPECT_EQ(sent(), (QList<QByteArray> {QByteArray::fromHex("F07D302A0B2101000000" "18F7")}));
    // Input channels come in blocks of 24: channel 30 of parameter 3.
    ASSERT_EQ(subscribe(c, kInput, 3, 30), kOk);
    EXPECT_EQ(sent().size(), 2);
    EXPECT_EQ(sent().last(), QByteArray::fromHex("F07D302A0B2100031800" "18F7"));
    EXPECT_EQ(api->meterUsers(), 3);
    // Clearing the proxy leaves only what the unsubscription itself sends.
    proxy.clear();
    // One meter of the mix group still listens, so no message goes out; the user count falls to 2
    // and the group's usage to 1.
    ASSERT_EQ(subscribe(b, kMix, 0, 5, false), kOk);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(api->meterUsers(), 2);
    EXPECT_EQ(meters()->groupUsage(TMeterObserverProxy::groupKey(kMix, 0, 0)), 1);
}

TEST_F(MetersTest, TheConsoleIsAskedAgainUntilTheLastMeterLeaves)
{
    MeterValue a, b;
    ASSERT_EQ(subscribe(a, kMix, 2, 0), kOk);
    ASSERT_EQ(subscribe(b, kMix, 2, 1), kOk);
    // A short first interval makes the request repeat fast enough for three copies to appear
    // within the wait.
    meters()->setIntervals(40, 0, 0);
    const char* request = "F07D302A0B2101020000" "18F7";
    ASSERT_TRUE(waitUntil([&] { return sentWith(request).size() >= 3; }));
    subscribe(a, kMix, 2, 0, false);
    const int before = int(sentWith(request).size());
    // With one meter of the group left, the request goes on repeating.
    ASSERT_TRUE(waitUntil([&] { return sentWith(request).size() > before; }));
    subscribe(b, kMix, 2, 1, false);
    EXPECT_EQ(api->meterUsers(), 0);
    // The keep-alive ends with its next turn, which sends nothing.
    ASSERT_TRUE(waitUntil([&] { return !meters()->keepAliveActive(); }));
    // With the keep-alive stopped nothing is left to send; what was queued
    // runs now.
    const int after = int(sentWith(request).size());
    // Running whatever events are queued must not add another request.
    QCoreApplication::processEvents();
    EXPECT_EQ(sentWith(request).size(), after);
}

TEST_F(MetersTest, UnbalancedRequestsLeaveTheCountsAlone)
{
    MeterValue a;
    // Leaving a meter that was never joined is still kOk and leaves the count at zero.
    EXPECT_EQ(subscribe(a, kMix, 1, 1, false), kOk);
    EXPECT_EQ(api->meterUsers(), 0);
    EXPECT_EQ(subscribe(a, kMix, 1, 1), kOk);
    // Joining again with the same value and address counts once, and the second leave below does
    // not push the counts under zero.
    EXPECT_EQ(subscribe(a, kMix, 1, 1), kOk);
    EXPECT_EQ(api->meterUsers(), 1);
    EXPECT_EQ(meters()->groupUsage(TMeterObserverProxy::groupKey(kMix, 1, 1)), 1);
    EXPECT_EQ(subscribe(a, kMix, 1, 1, false), kOk);
    EXPECT_EQ(subscribe(a, kMix, 1, 1, false), kOk);
    EXPECT_EQ(api->meterUsers(), 0);
    EXPECT_EQ(meters()->groupUsage(TMeterObserverProxy::groupKey(kMix, 1, 1)), 0);
}

TEST_F(MetersTest, ABoundMeterThatGoesAwayLeavesItsMeters)
{
    auto value = std::make_unique<MeterValue>();
    ASSERT_EQ(subscribe(*value, kMix, 0, 0), kOk);
    ASSERT_EQ(subscribe(*value, kInput, 0, 0), kOk);
    EXPECT_EQ(api->meterUsers(), 2);
    // Destroying the bound value leaves both of its meters; with no users left, no meter observer
    // is registered any more.
    value.reset();
    EXPECT_EQ(api->meterUsers(), 0);
    EXPECT_EQ(api->MAPI_findObserver(kMeterObserverKey, nullptr), nullptr);
}

TEST_F(MetersTest, AddressesThatAreNoMetersAreRefused)
{
    MeterValue a;
    struct Case {
        short element, parameter, channel;
    };
    // Accepted elements run from 378 to 392, so 377 and 393 sit just outside; mix parameters stop
    // at 11 and channels at 23, so 12 and 24 are refused, as is a negative parameter.
    const Case cases[] = {{39, 0, 0}, {377, 0, 0}, {393, 0, 0}, {kMix, 12, 0}, {kMix, 0, 24}, {kInput, -1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(subscribe(a, c.element, c.parameter, c.channel), kFailure) << c.element << "/" << c.parameter;
    // A null value is refused even at a valid address, and nothing is counted.
    EXPECT_EQ(api->MAPI_reqMeterData(true, nullptr, kMix, 0, 0), kFailure);
    EXPECT_EQ(api->meterUsers(), 0);
}

TEST_F(MetersTest, AGainReductionMeterShowsTheLowestValueThenRests)
{
    MeterValue value;
    ASSERT_EQ(subscribe(value, kInput, 10, 0), kOk); // kMeterInCompGR
    ASSERT_TRUE(meter(kInput, 10, 0)->isGainReduction());
    // This first tick takes the subscription's own display out of the call count.
    tick();
    value.resetCalls();
    read(meterMessage(0, 10, 0, levels(1, 0x10, 0x00) + levels(23)));
    // Both messages land within one tick; a gain-reduction meter shows the lower of the two, so
    // 0x10 wins over 0x20.
    read(meterMessage(0, 10, 0, levels(1, 0x20, 0x00) + levels(23)));
    tick();
    EXPECT_EQ(value.calls(), 1);
    EXPECT_EQ(value.last(), (Bytes {0x10, 0x00, 0x00, 0x00}));
    // Once the tick has shown the value, the stored value goes back to its resting pair rather
    // than to zero.
    EXPECT_EQ(meter(kInput, 10, 0)->value(), (Bytes {0x3F, 0x7F, 0x00, 0x00}));
}

TEST_F(MetersTest, PeakHoldKeepsTheHighestValueAcrossUpdates)
{
    MeterValue value;
    ASSERT_EQ(subscribe(value, kMix, 0, 0), kOk);
    // kMeterSetupPeakHold on.
    api->MAPI_setIndParam(174, 4, 0, 1, 0x1FFF, IMemAPI::ePostNone);
    // The setting reaches the meters asynchronously, so the test waits for the hold to be on.
    ASSERT_TRUE(waitUntil([&] { return meter(kMix, 0, 0)->peakHoldOn(); }));
    tick();
    value.resetCalls();
    read(meterMessage(1, 0, 0, levels(1, 0x30, 0x00) + levels(23)));
    read(meterMessage(1, 0, 0, levels(1, 0x10, 0x00) + levels(23)));
    tick();
    EXPECT_EQ(value.calls(), 1);
    // The first pair is the highest level of the tick (0x30 beats the later 0x10) and the second
    // pair is the held peak.
    EXPECT_EQ(value.last(), (Bytes {0x30, 0x00, 0x30, 0x00}));
    // Nothing new: nothing shown, the hold stays.
    tick();
    EXPECT_EQ(value.calls(), 1);
    // With nothing new, the current level falls to zero while the held pair stays at 0x30.
    EXPECT_EQ(meter(kMix, 0, 0)->value(), (Bytes {0x00, 0x00, 0x30, 0x00}));
}

TEST_F(MetersTest, InputBlocksCarryTheValuesTheirFirstChannelAsksFor)
{
    MeterValue p8, p2;
    // Channel 50 lies in the block that starts at 48 (2 × 24); from that block parameter 8 takes
    // exactly 8 values and parameter 2 takes 16.
    ASSERT_EQ(subscribe(p8, kInput, 8, 50), kOk);
    ASSERT_EQ(subscribe(p2, kInput, 2, 50), kOk);
    tick();
    struct Case {
        const char* what;
        QByteArray message;
        bool p8Gets;
        bool p2Gets;
    };
    // A block is read only when its value count matches exactly what its parameter takes and its
    // first channel is a multiple of 24; 9 values, 16 values for parameter 8, channel 12 and group
    // 15 are each dropped.
    const Case cases[] = {
        {"parameter 8 from 48: 8 values", meterMessage(0, 8, 48, levels(8, 0x11, 0x22)), true, false},
        {"one too many", meterMessage(0, 8, 48, levels(9, 0x11, 0x22)), false, false},
        {"parameter 2 from 48: 16 values", meterMessage(0, 2, 48, levels(16, 0x11, 0x22)), false, true},
        {"16 values for parameter 8", meterMessage(0, 8, 48, levels(16, 0x11, 0x22)), false, false},
        {"from channel 12: none", meterMessage(0, 8, 12, QByteArray()), false, false},
        {"from channel 12 with a value", meterMessage(0, 8, 12, levels(1, 0x11, 0x22)), false, false},
        {"a group above 14", meterMessage(15, 0, 0, levels(1, 0x11, 0x22)), false, false},
    };
    for (const Case& c : cases) {
        p8.resetCalls();
        p2.resetCalls();
        read(c.message);
        tick();
        EXPECT_EQ(p8.calls() > 0, c.p8Gets) << c.what;
        EXPECT_EQ(p2.calls() > 0, c.p2Gets) << c.what;
        // Every value in these messages is the same pair, so channel 50's position within the
        // block does not change what is expected.
        if (c.p8Gets)
            EXPECT_EQ(p8.last(), (Bytes {0x11, 0x22, 0x00, 0x00})) << c.what;
    }
}

TEST_F(MetersTest, EveryMeterInOneMessage)
{
    struct Probe {
        short element, parameter, channel;
        int unit; // where its value stands among the two-byte units
    };
    // The sections of the all-meters message, counted by hand: 7 x 64 and
    // 9 x 56 input values, 12 x 24 mix, 12 x 8 matrix, 12 x 4 stereo, 2 x 2
    // cue, 3 x 4 monitor, 2 x 1 oscillator, 2 x 1 talkback, 2 x 20 GEQ,
    // 32 analyser, then the effects: parameters 0 to 3 interleaved by two,
    // 4 to 11 and 12 to 19 by eight.
    const Probe probes[] = {
        {kInput, 0, 0, 0},       {kInput, 15, 55, 448 + 8 * 56 + 55}, {kMix, 11, 23, 952 + 11 * 24 + 23},
        {389, 1, 19, 1404 + 20 + 19}, {390, 0, 30, 1444 + 30},         {kEffect, 0, 3, 1476 + 6},
        {kEffect, 1, 7, 1477 + 14},   {kEffect, 3, 0, 1493},           {kEffect, 5, 3, 1508 + 1 + 24},
        {kEffect, 19, 7, 1572 + 7 + 56},
    };
    std::vector<std::unique_ptr<MeterValue>> values;
    for (const Probe& p : probes) {
        values.push_back(std::make_unique<MeterValue>());
        ASSERT_EQ(subscribe(*values.back(), p.element, p.parameter, p.channel), kOk);
    }
    MeterValue clip;
    ASSERT_EQ(subscribe(clip, 392, 2, 5), kOk);
    tick();
    for (const auto& v : values)
        v->resetCalls();

    // 3292 bytes are 1646 two-byte units; each probe gets its own high byte 0x01 + i and the low
    // byte 0x40, so a value that lands at the wrong meter shows.
    QByteArray data(3292, '\0');
    for (std::size_t i = 0; i < std::size(probes); ++i) {
        data[2 * probes[i].unit] = char(0x01 + i);
        data[2 * probes[i].unit + 1] = char(0x40);
    }
    // Clip lamps: parameter 2's field, channel 5 (bit 5 of the low byte).
    data[3272 + 8 + 3] = char(0x20);
    // The same head meterMessage builds, with group byte 0x7E and parameter and channel 0.
    const QByteArray head = QByteArray::fromHex("F07D102A0B217E0000");
    // The end byte one place too early: nothing is read.
    read(head + data.left(3291) + QByteArray::fromHex("F7"));
    tick();
    for (const auto& v : values)
        EXPECT_EQ(v->calls(), 0);

    read(head + data + QByteArray::fromHex("F7"));
    tick();
    for (std::size_t i = 0; i < std::size(probes); ++i)
        EXPECT_EQ(values[i]->last(), (Bytes {quint8(0x01 + i), 0x40, 0, 0}))
            << probes[i].element << "/" << probes[i].parameter << "/" << probes[i].channel;
    // A set clip bit reaches the meter as this pair, not as the raw bit.
    EXPECT_EQ(clip.last(), (Bytes {0x1F, 0x7F, 0, 0}));
}

TEST_F(MetersTest, AChangedMeterPointRestsTheMetersOfThatPoint)
{
    MeterValue input, mix;
    ASSERT_EQ(subscribe(input, kInput, 0, 0), kOk);
    ASSERT_EQ(subscribe(mix, kMix, 0, 0), kOk);
    // A short third interval lets the meter-point change take effect within the wait.
    meters()->setIntervals(0, 0, 10);
    read(meterMessage(0, 0, 0, levels(24, 0x20, 0x00)));
    read(meterMessage(1, 0, 0, levels(24, 0x20, 0x00)));
    // kMeterSetupInpPoint: two writes in a row give one change of the meters.
    api->MAPI_setIndParam(174, 0, 0, 1, 0x1FFF, IMemAPI::ePostNone);
    api->MAPI_setIndParam(174, 0, 0, 2, 0x1FFF, IMemAPI::ePostNone);
    ASSERT_TRUE(waitUntil([&] { return meter(kInput, 0, 0)->value() == Bytes {0, 0, 0, 0}; }));
    // Only the input point changed, so the mix meter keeps its level.
    EXPECT_EQ(meter(kMix, 0, 0)->value(), (Bytes {0x20, 0x00, 0, 0}));
}

TEST_F(MetersTest, WhenTheConsoleStopsAnsweringEveryMeterRests)
{
    MeterValue value;
    ASSERT_EQ(subscribe(value, kMix, 0, 0), kOk);
    read(meterMessage(1, 0, 0, levels(24, 0x20, 0x00)));
    // Levels reach the meters through posted calls, so they are delivered before the value is
    // checked.
    deliverPosted();
    ASSERT_EQ(meter(kMix, 0, 0)->value(), (Bytes {0x20, 0x00, 0, 0}));
    // The watchdog's verdict: not answering.
    api->companion()->consoleNotResponding();
    deliverPosted();
    EXPECT_EQ(meter(kMix, 0, 0)->value(), (Bytes {0, 0, 0, 0}));
}

TEST_F(MetersTest, TurningLevelMeteringOffStopsTheConsoleAndRestsEveryMeter)
{
    // With no meter subscribed, turning metering off fails.
    EXPECT_EQ(api->MAPI_setLevelMeter(false), kFailure); // no meters yet
    MeterValue value;
    ASSERT_EQ(subscribe(value, kMix, 0, 0), kOk);
    read(meterMessage(1, 0, 0, levels(1, 0x30, 0x00) + levels(23)));
    proxy.clear();
    ASSERT_EQ(api->MAPI_setLevelMeter(false), kOk);
    // Turning metering off sends the stop message and rests every meter at once.
    EXPECT_EQ(sent(), (QList<QByteArray> {QByteArray::fromHex("F07D302A0B217F00000000F7")}));
    EXPECT_EQ(meter(kMix, 0, 0)->value(), (Bytes {0, 0, 0, 0}));
    // Levels that still arrive are not taken.
    read(meterMessage(1, 0, 0, levels(1, 0x30, 0x00) + levels(23)));
    EXPECT_EQ(meter(kMix, 0, 0)->value(), (Bytes {0, 0, 0, 0}));
    proxy.clear();
    ASSERT_EQ(api->MAPI_setLevelMeter(true), kOk);
    // Turning metering back on asks again for the group that is still subscribed.
    EXPECT_EQ(sent(), (QList<QByteArray> {QByteArray::fromHex("F07D302A0B2101000000" "18F7")}));
}

TEST_F(MetersTest, WithTheLevelMeterPreferenceOffTheFirstRequestStopsTheConsole)
{
    // The preference is read when the first request is made, so storing 0 after going online is
    // still enough.
    prefs.values.insert(Pref::LevelMeter, 0);
    MeterValue value;
    ASSERT_EQ(subscribe(value, kMix, 0, 0), kOk);
    EXPECT_EQ(sent(), (QList<QByteArray> {QByteArray::fromHex("F07D302A0B217F00000000F7")}));
    EXPECT_FALSE(meters()->levelMeteringOn());
}

TEST_F(MetersTest, LevelsFromTheMidiThreadReachTheBoundMeterOnTheGuiThread)
{
    MeterValue value;
    ASSERT_EQ(subscribe(value, kMix, 3, 2), kOk);
    // A short second interval brings levels from another thread to the meters quickly.
    meters()->setIntervals(0, 10, 0);
    // Two silent units come first, so the third unit reaches channel 2 of parameter 3.
    std::thread midi([&] { read(meterMessage(1, 3, 0, levels(2) + levels(1, 0x1A, 0x2B) + levels(21))); });
    midi.join();
    // The value arrives through the GUI event loop after the thread has ended, so the test waits
    // for it.
    ASSERT_TRUE(waitUntil([&] { return value.last() == Bytes {0x1A, 0x2B, 0, 0}; }));
}

TEST_F(MetersTest, TheTimeCodeRunsWhileAnyDisplayFollowsIt)
{
    MeterValue first, second;
    const QByteArray start = QByteArray::fromHex("F07D302A0B2B00F7");
    const QByteArray stop = QByteArray::fromHex("F07D302A0B2B7FF7");
    EXPECT_EQ(api->MAPI_reqTimeCodeCounter(true, &first), kOk);
    // Only the first follower starts the counter; the second one adds nothing to what is sent.
    EXPECT_EQ(sent(), (QList<QByteArray> {start}));
    EXPECT_EQ(api->MAPI_reqTimeCodeCounter(true, &second), kOk);
    read(QByteArray::fromHex("F07D102A0B2B01020304F7"));
    EXPECT_EQ(first.last(), (Bytes {1, 2, 3, 4}));
    EXPECT_EQ(second.last(), (Bytes {1, 2, 3, 4}));
    // A time code of another length is not read.
    read(QByteArray::fromHex("F07D102A0B2B0506F7"));
    EXPECT_EQ(first.last(), (Bytes {1, 2, 3, 4}));

    proxy.clear();
    EXPECT_EQ(api->MAPI_reqTimeCodeCounter(false, &first), kOk);
    // One display still follows the counter, so nothing is sent, and from now on only the second
    // value is updated.
    EXPECT_TRUE(sent().isEmpty());
    read(QByteArray::fromHex("F07D102A0B2B05060708F7"));
    EXPECT_EQ(first.last(), (Bytes {1, 2, 3, 4}));
    EXPECT_EQ(second.last(), (Bytes {5, 6, 7, 8}));
    EXPECT_EQ(api->MAPI_reqTimeCodeCounter(false, &second), kOk);
    // The last follower leaving sends the stop message.
    EXPECT_EQ(sent(), (QList<QByteArray> {stop}));
}

} // namespace
