#pragma once
// The memory API linked to the test console: the console's messages reach
// the editor's input, and the link is fully online when this returns true.

#include "tests/common/waituntil.h"
#include "tests/parambind/fakehost.h"

#include "guiserver/cmarshalldispatcher.h"
#include "mixcore/link/corvoimemapi.h"
#include "testconsole/testconsole.h"

#include <gtest/gtest.h>

inline bool linkToTestConsole(CorvoIMemAPI* api, TestConsole& console, IPrefsQuery& prefs, IClientServices& services)
{
    CMarshallDispatcher::ensureInstance();
    if (!api)
        return false;
    console.setSignOfLifeInterval(20);
    if (api->MAPI_associate(&console, &prefs, 0, &services) != kOk)
        return false;
    console.setSink([api](const QByteArray& m) { api->MAPI_readMIDI(m.constData(), int(m.size()), false, false); });
    return TestWait::waitUntil([api] { return api->MAPI_online() == 3u; })
        && console.waitUntilDelivered(TestWait::kDeadlineMs);
}

// The console has answered since the call: the editor asks it for a value
// (the backup battery's) and has read the answer (what the editor wrote
// before counts as delivered from then on).
inline bool consoleAnsweredSince(CorvoIMemAPI* api, TestConsole& console)
{
    const int before = console.answeredRequests();
    return api->postParamRequestMIDImsg(329, 0, 0) == kOk
        && TestWait::waitUntil([&] { return console.answeredRequests() > before; })
        && console.waitUntilDelivered(TestWait::kDeadlineMs);
}

// The memory API linked to the test console for each test; a test that
// needs a console of its own kind (a subclass of the test console) names it.
template <class Console = TestConsole>
class TestConsoleLinkTestOf : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(linkToTestConsole(api, console, prefs, services)); }
    void TearDown() override
    {
        console.setSink(nullptr);
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }

    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    Console console;
    MapPrefs prefs;
    NullClientServices services;
};
using TestConsoleLinkTest = TestConsoleLinkTestOf<>;

// The editor's library data of a kind and index, read as current data
// (memory API slot 29); empty when it cannot be read.
inline QByteArray editorLibData(CorvoIMemAPI* api, int kind, int index)
{
    QByteArray out(64000, '\0');
    int size = 0;
    if (api->MAPI_getLibData(true, kind, short(index), 0, reinterpret_cast<unsigned char*>(out.data()),
                             int(out.size()), &size)
        != kOk)
        return {};
    return out.left(size);
}
