/*
 * Tests how MIDI port lists are built: the sequencer's ports come first and the proxy's own ports
 * follow, the uuids come from the port name with its address left out, and the port count and name
 * length are capped. The fixture puts in a fake port source in SetUp and puts back the previous
 * one in TearDown. The first test uses no fixture and runs against the port source already in
 * place. releasePorts frees the entries and zeroes each list.
 */
#include "platform/host/hostinterfaces.h"
#include "platform/porttransport/tmiditransport.h"

#include <gtest/gtest.h>

namespace {

// The sequencer's ports as a test gives them.
class FakeSource : public TMIDITransport::IPortSource {
public:
    QStringList inputs;
    QStringList outputs;
    // The flag picks which scripted list is answered, outputs when true and inputs when false.
    QStringList portNames(bool outputsWanted) override { return outputsWanted ? outputs : inputs; }
};

class OwnPorts : public IMIDIPortAccessor {
public:
    // The same single pair with a fixed uuid is given for both directions, so it ends both lists.
    QList<OwnPort> MPA_ownPorts(bool) const override
    {
        return {{QUuid(0x4E1C9A70, 0x3B55, 0x4C8E, 0xA2, 0xD1, 0x7F, 0x0B, 0x6C, 0x3E, 0x9D, 0x24),
                 QStringLiteral("Own pair")}};
    }
};

class TMIDITransportTest : public ::testing::Test {
protected:
    // setPortSource answers the source it replaces, which TearDown puts back for the tests that
    // follow.
    void SetUp() override { m_previous = TMIDITransport::setPortSource(&source); }
    void TearDown() override { TMIDITransport::setPortSource(m_previous); }

    // Entry names are null-terminated UTF-16.
    static QString name(const tagMPPORTLIST& list, std::uint32_t i) { return QString::fromUtf16(list.entries[i].name); }

    FakeSource source;

private:
    TMIDITransport::IPortSource* m_previous = nullptr;
};

TEST(TMIDITransport, TheMachinesSequencerGivesWellFormedLists)
{
    // The build machines have no ALSA sequencer; a machine with one lists
    // its ports. Either way the lists are well formed.
    tagMPPORTDATA data {};
    ASSERT_EQ(TMIDITransport::MIDIPorts(nullptr, false, &data.inputs), kOk);
    ASSERT_EQ(TMIDITransport::MIDIPorts(nullptr, true, &data.outputs), kOk);
    for (const tagMPPORTLIST* list : {&data.inputs, &data.outputs}) {
        // An empty list must have no entries array, and a list with ports must have one.
        EXPECT_EQ(list->count == 0, list->entries == nullptr);
        for (std::uint32_t i = 0; i < list->count; ++i)
            EXPECT_NE(list->entries[i].name, nullptr);
    }
    TMIDITransport::releasePorts(&data);
    EXPECT_EQ(data.inputs.count, 0u);
    EXPECT_EQ(data.outputs.entries, nullptr);
    // A null list pointer is refused with kNullPointer.
    EXPECT_EQ(TMIDITransport::MIDIPorts(nullptr, false, nullptr), kNullPointer);
}

TEST_F(TMIDITransportTest, SequencerPortsThenTheProxysOwn)
{
    source.inputs = {QStringLiteral("Synth:Synth MIDI 1 24:0"), QStringLiteral("Thru")};
    source.outputs = {QStringLiteral("Synth:Synth MIDI 1 24:0")};
    OwnPorts own;
    tagMPPORTDATA data {};
    ASSERT_EQ(TMIDITransport::MIDIPorts(&own, false, &data.inputs), kOk);
    ASSERT_EQ(TMIDITransport::MIDIPorts(&own, true, &data.outputs), kOk);
    // Two sequencer inputs plus the own pair make 3, and one output plus the own pair makes 2.
    ASSERT_EQ(data.inputs.count, 3u);
    ASSERT_EQ(data.outputs.count, 2u);
    EXPECT_EQ(data.inputs.entries[0].reserved, 0u);
    EXPECT_EQ(name(data.inputs, 0), source.inputs[0]);
    EXPECT_EQ(name(data.inputs, 1), QStringLiteral("Thru"));
    EXPECT_EQ(name(data.inputs, 2), QStringLiteral("Own pair"));
    EXPECT_EQ(data.inputs.entries[2].uuid.toUuid(), own.MPA_ownPorts(false).first().uuid);
    // One identity for a device's input and output, whatever its address.
    EXPECT_EQ(data.inputs.entries[0].uuid.toUuid(), data.outputs.entries[0].uuid.toUuid());
    // A name that differs only in its trailing client:port address gets the same uuid, so the
    // address does not enter it.
    EXPECT_EQ(data.inputs.entries[0].uuid.toUuid(), TMIDITransport::portUuid(QStringLiteral("Synth:Synth MIDI 1 28:0")));
    EXPECT_NE(data.inputs.entries[0].uuid.toUuid(), data.inputs.entries[1].uuid.toUuid());
    TMIDITransport::releasePorts(&data);
    EXPECT_EQ(data.inputs.count, 0u);
    EXPECT_EQ(data.inputs.entries, nullptr);
}

TEST_F(TMIDITransportTest, NamesAndCountsFromDevicesAreBounded)
{
    // One long name plus kMaxPorts + 10 more is kMaxPorts + 11 ports; the list keeps the first
    // kMaxPorts, and the long first name is cut to kMaxPortNameLength.
    const QString longName(TMIDITransport::kMaxPortNameLength + 40, QLatin1Char('x'));
    source.inputs = {longName};
    for (int i = 0; i < TMIDITransport::kMaxPorts + 10; ++i)
        source.inputs.append(QStringLiteral("Port %1").arg(i));
    tagMPPORTLIST list {};
    ASSERT_EQ(TMIDITransport::MIDIPorts(nullptr, false, &list), kOk);
    EXPECT_EQ(list.count, std::uint32_t(TMIDITransport::kMaxPorts));
    EXPECT_EQ(name(list, 0), longName.left(TMIDITransport::kMaxPortNameLength));
    TMIDITransport::releasePorts(&list);
}

} // namespace
