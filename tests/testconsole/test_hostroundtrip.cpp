// The host's wiring of the test console (--console test): the console-model
// library loaded at run time, the test console as its MIDI proxy, console
// messages delivered on the console's own thread. Edits reach the console's
// memory and console changes come back into the editor's memory and its
// bound values, at full speed and at MIDI speed.

#include "tests/parambind/fakehost.h"

#include "host/memapihost.h"
#include "host/mixcoreloader.h"
#include "parambind/observerkey.h"
#include "parambind/tmemproxybasic.h"
#include "testconsole/testconsole.h"
#include "tests/common/waituntil.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <atomic>

namespace {

class BoundValue : public QObject, public TMemProxyBasic {
    Q_OBJECT
public:
    std::atomic<int> refreshes {0};

public slots:
    void process(const quint8*, int, quint32) override { refreshes.fetch_add(1); }
};

using TestWait::waitUntil;

class HostWithTestConsole : public testing::TestWithParam<TestConsole::LinkSpeed> {};

TEST_P(HostWithTestConsole, EditsAndConsoleChangesMakeTheRoundTrip)
{
    MemApiHost host;
    ASSERT_TRUE(host.create(MixcoreLoader::libraryPath(QCoreApplication::applicationDirPath())))
        << host.errorString().toStdString();
    TestConsole console;
    console.setLinkSpeed(GetParam());
    console.setSignOfLifeInterval(20);
    MapPrefs prefs;
    NullClientServices services;
    ASSERT_EQ(host.associate(&console, &prefs, &services, nullptr), kOk);
    console.setSink([&host](const QByteArray& m) { host.deliverMIDI(m); });
    IMemAPI* api = host.memApi();

    // The console's sign of life brings the link fully online.
    ASSERT_TRUE(waitUntil([&] { return api->MAPI_online() == 3u; }));

    // An edit reaches the console's memory.
    ASSERT_EQ(api->MAPI_setIndParam(39, 0, 5, 700, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole), kOk);
    EXPECT_TRUE(waitUntil([&] { return console.consoleValue(39, 0, 5) == 700; }));

    // A change on the console reaches the editor's memory and bound values.
    BoundValue value;
    ASSERT_EQ(api->MAPI_registerObserver(&value, observerKey(39, 0, 6), nullptr), kOk);
    ASSERT_TRUE(console.changeOnConsole(39, 0, 6, 300));
    EXPECT_TRUE(waitUntil([&] { return api->MAPI_getIndParam(39, 0, 6, false, nullptr) == 300; }));
    EXPECT_TRUE(waitUntil([&] { return value.refreshes.load() >= 1; }));

    api->MAPI_unregisterObserver(&value, observerKey(39, 0, 6));
    console.setSink(nullptr);
    host.closingDown();
    host.release();
}

INSTANTIATE_TEST_SUITE_P(LinkSpeeds, HostWithTestConsole,
                         testing::Values(TestConsole::LinkSpeed::Full, TestConsole::LinkSpeed::Midi),
                         [](const testing::TestParamInfo<TestConsole::LinkSpeed>& info) {
                             return info.param == TestConsole::LinkSpeed::Full ? "FullSpeed" : "MidiSpeed";
                         });

} // namespace

#include "test_hostroundtrip.moc"
