// The editor against the test console, through the MIDI proxy interface:
// edits reach the console's memory, console changes reach the editor's
// memory and its observers, requests are answered.

#include "tests/mixcore/paramlink/paramlinkfixture.h"

#include "testconsole/testconsole.h"
#include "tests/common/workerscan.h"

namespace {

using TestWait::waitForWorkerScan;
using TestWait::waitUntil;

class ConsoleRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(api, nullptr);
        console.setSignOfLifeInterval(20);
        ASSERT_EQ(api->MAPI_associate(&console, &prefs, 0, &services), kOk);
        CorvoIMemAPI* editor = api;
        console.setSink([editor](const QByteArray& m) {
            editor->MAPI_readMIDI(m.constData(), int(m.size()), false, false);
        });
        // The console's first sign of life brings the link up.
        ASSERT_TRUE(waitUntil([&] { return api->MAPI_online() == 3u; }));
    }
    void TearDown() override
    {
        console.setSink(nullptr);
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }

    TestConsole console;
    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    MapPrefs prefs;
    NullClientServices services;
};

TEST_F(ConsoleRoundTrip, BothMemoriesStartAlike)
{
    for (auto [e, p, c] : {std::tuple {39, 0, 0}, std::tuple {312, 0, 0}, std::tuple {54, 74, 10}})
        EXPECT_EQ(console.consoleValue(e, p, c), api->MAPI_getIndParam(short(e), short(p), short(c), false, nullptr));
}

TEST_F(ConsoleRoundTrip, AnEditorWriteArrivesInTheConsolesMemory)
{
    ASSERT_EQ(api->MAPI_setIndParam(39, 0, 5, 700, 0x1FFF, IMemAPI::ePostToConsole), kOk);
    ASSERT_TRUE(waitUntil([&] { return console.consoleValue(39, 0, 5) == 700; }));
    // A value kept for the editors only stays in the editor.
    ASSERT_EQ(api->MAPI_setIndParam(39, 0, 6, 701, 0x1FFF, IMemAPI::ePostNone), kOk);
    ASSERT_TRUE(waitForWorkerScan(api->MAPI_memApiTaskObject(nullptr)));
    EXPECT_NE(console.consoleValue(39, 0, 6), 701);
}

TEST_F(ConsoleRoundTrip, AConsoleChangeArrivesInTheEditorAndItsObservers)
{
    CountingValue value;
    ASSERT_EQ(api->MAPI_registerObserver(&value, observerKey(39, 0, 6), nullptr), kOk);
    const int fromEditor = console.receivedCount();
    ASSERT_TRUE(console.changeOnConsole(39, 0, 6, 300));
    ASSERT_TRUE(waitUntil([&] { return api->MAPI_getIndParam(39, 0, 6, false, nullptr) == 300; }));
    ASSERT_TRUE(waitUntil([&] { return value.refreshes() >= 1; }));
    // Nothing goes back to the console.
    ASSERT_TRUE(waitForWorkerScan(api->MAPI_memApiTaskObject(nullptr)));
    EXPECT_EQ(console.receivedCount(), fromEditor);
}

TEST_F(ConsoleRoundTrip, RequestsAreAnsweredWithTheConsolesValue)
{
    ASSERT_TRUE(console.setConsoleValue(54, 74, 2, 823)); // changed on the console while nobody listened
    ASSERT_NE(api->MAPI_getIndParam(54, 74, 2, false, nullptr), 823);
    ASSERT_EQ(api->postParamRequestMIDImsg(54, 74, 2), kOk);
    ASSERT_TRUE(waitUntil([&] { return api->MAPI_getIndParam(54, 74, 2, false, nullptr) == 823; }));
    // (The initial synchronisation's requests were answered too.)
    EXPECT_GE(console.answeredRequests(), 1);
}

TEST_F(ConsoleRoundTrip, TheEffectElementGoesAsAWholeChannel)
{
    api->MAPI_lock(true);
    api->MAPI_setIndParam(118, 9, 3, 40, 0x1FFF, IMemAPI::ePostToConsole);
    api->MAPI_setIndParam(118, 6, 3, 1, 0x1FFF, IMemAPI::ePostToConsole);
    api->MAPI_lock(false);
    ASSERT_TRUE(waitUntil([&] { return console.consoleValue(118, 9, 3) == 40; }));
    EXPECT_EQ(console.consoleValue(118, 6, 3), 1);
    // One message for the unit (element field 77, every parameter, unit 4).
    int effectMessages = 0;
    for (const QByteArray& m : console.received())
        effectMessages += m.startsWith(QByteArray::fromHex("f07d102a0b01777f04")) ? 1 : 0;
    EXPECT_EQ(effectMessages, 1);
}

// A window shows an effect parameter at a display position; its write
// arrives in the console's memory as the parameter the position maps to.
TEST_F(ConsoleRoundTrip, AnEffectDisplayPositionArrivesAsItsMemoryParameter)
{
    ASSERT_EQ(api->MAPI_setIndParam(118, 10, 5, 0, 0x1FFF, IMemAPI::ePostToConsole), kOk); // unit 5: hall reverb
    int direction = 0;
    int position = 0; // the first position of the hall: REV TIME
    QString name;
    short element = -1;
    short parameter = -1;
    ASSERT_EQ(api->MAPI_getParamName(direction, position, name, element, parameter, 5, nullptr), kOk);
    EXPECT_EQ(name, "REV TIME");
    ASSERT_EQ(parameter, 12);
    const int before = console.consoleValue(118, 11, 5);
    ASSERT_EQ(api->MAPI_setIndParam(element, parameter, 5, 40, 0x1FFF, IMemAPI::ePostToConsole), kOk);
    ASSERT_TRUE(waitUntil([&] { return console.consoleValue(118, 12, 5) == 40; }));
    EXPECT_EQ(console.consoleValue(118, 11, 5), before);

    // A two-offset delay reaches the console as its two 14-bit halves.
    ASSERT_EQ(api->MAPI_setIndParam(118, 10, 5, 7, 0x1FFF, IMemAPI::ePostToConsole), kOk); // mono delay
    ASSERT_TRUE(waitUntil([&] { return console.consoleValue(118, 10, 5) == 7; }));
    ASSERT_EQ(api->MAPI_setIndParam(118, 11, 5, 20000, 0x1FFF, IMemAPI::ePostToConsole), kOk);
    ASSERT_TRUE(waitUntil([&] { return console.consoleValue(118, 12, 5) == 20000 - 16384; }));
    EXPECT_EQ(console.consoleValue(118, 11, 5), 1);
}

} // namespace
