// The host's MIDI proxy: present with no ports, it switches at run time
// between the test console, sequencer ports and none, carries the console's
// messages to one sink whichever port they come from, and offers the test
// console as its own port pair.

#include "host/hostmidiproxy.h"
#include "testconsole/testconsole.h"
#include "tests/common/waituntil.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

using TestWait::waitUntil;

// One complete message that the test sends to the console and then injects back from the console.
const QByteArray kHello = QByteArray::fromHex("f07d102a0b7ff7");

TEST(HostMidiProxy, SwitchesBetweenTheTestConsoleAndNoPorts)
{
    HostMidiProxy proxy;
    // The mutex guards received, since the test reads the list in waitUntil while the proxy
    // appends to it through the sink.
    std::mutex lock;
    QList<QByteArray> received;
    proxy.setSink([&](const QByteArray& m) {
        std::lock_guard<std::mutex> guard(lock);
        received.append(m);
    });
    int created = 0;
    int changed = 0;
    // created counts the test consoles the proxy makes, so reuse can be checked later.
    proxy.setTestConsoleCreated([&created](TestConsole* console) {
        ++created;
        console->setSignOfLifeInterval(0);
    });
    proxy.setPortsChanged([&changed] { ++changed; });
    const QUuid console = TestConsole::portUuid();

    // Before any ports are set there are no port identifiers and sends fail, yet the test console
    // is still offered as an own port.
    EXPECT_FALSE(proxy.hasPorts());
    EXPECT_TRUE(proxy.MP_port(0).isNull());
    EXPECT_FALSE(proxy.MP_send(kHello.size(), kHello.constData()));
    ASSERT_EQ(proxy.MPA_ownPorts(false).size(), 1);
    EXPECT_EQ(proxy.MPA_ownPorts(true).first().uuid, console);
    EXPECT_EQ(proxy.MPA_ownPorts(true).first().name, QStringLiteral("RX8C test console"));

    // Choosing the console for both directions creates it once and reports one change of ports.
    ASSERT_EQ(proxy.MP_setPorts(console, console, 0), kOk);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(proxy.hasPorts());
    EXPECT_EQ(proxy.MP_port(1), console);
    EXPECT_EQ(proxy.MP_portName(0), QStringLiteral("RX8C test console"));
    ASSERT_NE(proxy.testConsole(), nullptr);
    EXPECT_TRUE(proxy.MP_send(kHello.size(), kHello.constData()));
    EXPECT_TRUE(proxy.testConsole()->waitForReceived(1, TestWait::kDeadlineMs));
    proxy.testConsole()->inject(kHello);
    EXPECT_TRUE(waitUntil([&] {
        std::lock_guard<std::mutex> guard(lock);
        return received.contains(kHello);
    }));
    // The same ports again change nothing.
    EXPECT_EQ(proxy.MP_setPorts(console, console, 0), kOk);
    EXPECT_EQ(changed, 1);

    // No ports: offline, and the console keeps its memory for later.
    ASSERT_EQ(proxy.MP_setPorts(QUuid(), QUuid(), 0), kOk);
    EXPECT_FALSE(proxy.hasPorts());
    EXPECT_FALSE(proxy.MP_send(kHello.size(), kHello.constData()));
    TestConsole* kept = proxy.testConsole();
    ASSERT_EQ(proxy.MP_setPorts(console, console, 0), kOk);
    EXPECT_EQ(proxy.testConsole(), kept);
    EXPECT_EQ(created, 1);
    // The sink is cleared before the locals it captures go out of scope.
    proxy.setSink(nullptr);
}

TEST(HostMidiProxy, PortsThatCannotBeOpenedLeaveItOfflineWithAReason)
{
    HostMidiProxy proxy;
    const QUuid console = TestConsole::portUuid();
    // A fixed identifier that the cases below use as a port that is not there.
    const QUuid other = QUuid::createUuidV5(QUuid(), QStringLiteral("no such port"));
    struct Case {
        const char* what;
        QUuid input;
        QUuid output;
        HResult result;
    };
    const Case cases[] = {
        {"half of the test console", console, QUuid(), kFailure},
        {"the test console and another port", other, console, kFailure},
        {"a port that is not there", other, other, kFailure},
        {"a reserved word", console, console, kInvalidArg},
    };
    for (const Case& c : cases) {
        // Each case starts from the console connected, so a failure can be seen to drop it.
        ASSERT_EQ(proxy.MP_setPorts(console, console, 0), kOk);
        // Only the reserved-word case passes 1 as the last argument; every other case passes 0.
        const HResult result = proxy.MP_setPorts(c.input, c.output, c.result == kInvalidArg ? 1 : 0);
        EXPECT_EQ(result, c.result) << c.what;
        // kInvalidArg leaves the previous ports in place, while the other failures leave the proxy
        // offline with a null port and an error text.
        if (c.result == kInvalidArg) {
            EXPECT_TRUE(proxy.hasPorts()) << c.what;
            continue;
        }
        EXPECT_FALSE(proxy.hasPorts()) << c.what;
        EXPECT_TRUE(proxy.MP_port(0).isNull()) << c.what;
        EXPECT_FALSE(proxy.errorString().isEmpty()) << c.what;
    }
    // Clearing the ports succeeds and empties the error text.
    ASSERT_EQ(proxy.MP_setPorts(QUuid(), QUuid(), 0), kOk);
    EXPECT_TRUE(proxy.errorString().isEmpty());
}

} // namespace
