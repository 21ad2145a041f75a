#include "host/rtmidiports.h"
#include "host/rtmidiproxy.h"

#include <gtest/gtest.h>

namespace {

// Build machines have no ALSA sequencer; on a machine with one the port
// below does not exist. Either way opening fails cleanly.
TEST(HostRtMidi, OpeningAnAbsentPortFailsCleanly)
{
    RtMidiProxy proxy;
    EXPECT_FALSE(proxy.open(QStringLiteral("no such port 7f3a")));
    EXPECT_FALSE(proxy.errorString().isEmpty());
    EXPECT_FALSE(proxy.isOpen());
    const unsigned char message[] = {0xF0, 0x7D, 0xF7};
    EXPECT_FALSE(proxy.MP_send(3, message));
    EXPECT_TRUE(proxy.MP_port(0).isNull());
    EXPECT_TRUE(proxy.MP_portName(1).isEmpty());
    EXPECT_EQ(proxy.MP_setPorts({}, {}, 1), kInvalidArg);
    EXPECT_EQ(proxy.MP_setPorts({}, {}, 0), kOk);
}

TEST(HostRtMidi, ListingGivesPortsOrAReason)
{
    const RtMidiPorts::Listing listing = RtMidiPorts::list();
    if (listing.ok)
        EXPECT_TRUE(listing.error.isEmpty());
    else
        EXPECT_FALSE(listing.error.isEmpty());
}

} // namespace
