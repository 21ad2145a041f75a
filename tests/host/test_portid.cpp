/*
 * Checks that port identifiers survive a change of sequencer address. stableName drops the
 * trailing client:port pair, uuidForName derives a uuid from the rest, and findPort finds a port
 * by text or by that uuid.
 */
#include "host/portid.h"

#include <gtest/gtest.h>

namespace {

TEST(HostPortId, IdentifiersIgnoreTheSequencerAddress)
{
    // For example, "RX8C:RX8C MIDI 1 24:0" loses " 24:0", so the same port at 28:0 gets the same
    // uuid, while MIDI 2 gets another. An empty name gets a null uuid.
    EXPECT_EQ(PortId::stableName(QStringLiteral("RX8C:RX8C MIDI 1 24:0")), QStringLiteral("RX8C:RX8C MIDI 1"));
    EXPECT_EQ(PortId::uuidForName(QStringLiteral("RX8C:RX8C MIDI 1 24:0")),
              PortId::uuidForName(QStringLiteral("RX8C:RX8C MIDI 1 28:0")));
    EXPECT_NE(PortId::uuidForName(QStringLiteral("RX8C:RX8C MIDI 1 24:0")),
              PortId::uuidForName(QStringLiteral("RX8C:RX8C MIDI 2 24:1")));
    EXPECT_TRUE(PortId::uuidForName(QString()).isNull());
}

TEST(HostPortId, FindsAPortByName)
{
    const QStringList names {QStringLiteral("Midi Through:Midi Through Port-0 14:0"),
                             QStringLiteral("RX8C:RX8C MIDI 1 24:0"), QStringLiteral("RX8C:RX8C MIDI 2 24:1")};
    struct Case {
        const char* wanted;
        int index;
    };
    // Accepted matches are an exact name, a name equal apart from its address, or a
    // case-insensitive part found in just one name. A part found in several names, none, or empty
    // text gives -1.
    const Case cases[] = {
        {"RX8C:RX8C MIDI 1 24:0", 1}, // exact
        {"RX8C:RX8C MIDI 2 30:1", 2}, // other address
        {"midi through", 0},          // unique part
        {"RX8C", -1},                 // ambiguous
        {"absent", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortId::findPort(names, QString::fromLatin1(c.wanted)), c.index) << c.wanted;
    // Lookup by uuid ignores the address too, so 99:9 still finds index 2. A null uuid finds
    // nothing.
    EXPECT_EQ(PortId::findPort(names, PortId::uuidForName(QStringLiteral("RX8C:RX8C MIDI 2 99:9"))), 2);
    EXPECT_EQ(PortId::findPort(names, QUuid()), -1);
}

} // namespace
