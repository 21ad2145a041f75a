#include "platform/porttransport/tmiditransport.h"

#include <gtest/gtest.h>

namespace {

TEST(TMIDITransport, NoSequencerGivesEmptyLists)
{
    // The build machines have no ALSA sequencer; a machine with one lists
    // its ports. Either way the lists are well formed.
    tagMPPORTDATA data {};
    ASSERT_EQ(TMIDITransport::MIDIPorts(nullptr, false, &data.inputs), kOk);
    ASSERT_EQ(TMIDITransport::MIDIPorts(nullptr, true, &data.outputs), kOk);
    for (const tagMPPORTLIST* list : {&data.inputs, &data.outputs}) {
        EXPECT_EQ(list->count == 0, list->entries == nullptr);
        for (std::uint32_t i = 0; i < list->count; ++i)
            EXPECT_NE(list->entries[i].name, nullptr);
    }
    TMIDITransport::releasePorts(&data.inputs);
    TMIDITransport::releasePorts(&data.outputs);
    EXPECT_EQ(data.inputs.count, 0u);
    EXPECT_EQ(data.outputs.entries, nullptr);
    EXPECT_EQ(TMIDITransport::MIDIPorts(nullptr, false, nullptr), kNullPointer);
}

TEST(TMIDITransport, EntriesCarryStableIdentifiersAndNames)
{
    tagMPPORTLIST list {};
    const QStringList names {QStringLiteral("RX8C Port 1"), QStringLiteral("Thru")};
    ASSERT_EQ(TMIDITransport::makePortList(names, false, &list), kOk);
    ASSERT_EQ(list.count, 2u);
    EXPECT_EQ(list.entries[0].reserved, 0u);
    EXPECT_EQ(QString::fromUtf16(list.entries[0].name), names[0]);
    EXPECT_EQ(QString::fromUtf16(list.entries[1].name), names[1]);
    EXPECT_EQ(list.entries[0].uuid.toUuid(), TMIDITransport::portUuid(false, names[0]));
    // The same name gives the same identifier, another direction another one.
    EXPECT_EQ(TMIDITransport::portUuid(false, names[0]), TMIDITransport::portUuid(false, names[0]));
    EXPECT_NE(TMIDITransport::portUuid(true, names[0]), TMIDITransport::portUuid(false, names[0]));
    EXPECT_NE(list.entries[0].uuid.toUuid(), list.entries[1].uuid.toUuid());
    TMIDITransport::releasePorts(&list);
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.entries, nullptr);
}

} // namespace
