// The converter unit and port behind an input-patch source.

#include "tests/mixcore/names/csvtext.h"

#include "mixcore/memory/names/ka316lookup.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kKA316Host = 143;
constexpr std::uint32_t kKA316 = 145;
constexpr std::uint32_t kSetupKA316 = 167;
constexpr std::uint32_t kBackupSlotCascade = 345;

// One row of the lookup table: the source number, the value stored as the host setting, and the
// unit and port the lookup must give.
struct LookupCase {
    const char* what;
    std::uint16_t source;
    std::int32_t hostId;
    std::int32_t cascade; // of the first slot input's slot channel
    bool found;
    std::uint16_t unit, port;
};

// The expected own inputs follow unit 9 + (source − 1) / 8 and port (source − 1) % 8; for example,
// 56 gives unit 15 and port 7. Slot inputs from 57 take identifier (source − 57) / 8 + 1, so 60 is
// identifier 1 at port 3.
TEST(KA316Lookup, UnitAndPortBehindASource)
{
    // Units 3 and 5 carry port identifier 2 (the second slot), unit 4 identifier 1.
    const LookupCase cases[] = {
        {"own input 9 on a hosting console", 9, 1, 0, true, 10, 0},
        {"own input 1", 1, 1, 0, true, 9, 0},
        {"own input 56", 56, 1, 0, true, 15, 7},
        {"own input without hosting", 9, 0, 0, false, 0, 0},
        {"slot input 65: first unit of identifier 2", 65, 0, 0, true, 3, 0},
        {"slot input 60: identifier 1", 60, 0, 0, true, 4, 3},
        {"slot input 90: identifier 5, no unit", 90, 0, 0, false, 0, 0},
        {"source 121 is none", 121, 1, 0, false, 0, 0},
        {"source 0 is none", 0, 1, 0, false, 0, 0},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh memory for each case keeps one case's settings from leaking into the next.
        csvtest::Memory m;
        m.put(kKA316Host, 0, 0, c.hostId);
        // Clearing all 16 units first means only units 3, 4 and 5 carry a slot identifier.
        for (std::uint32_t u = 0; u < 16; ++u)
            m.put(kSetupKA316, u, 0, 0);
        m.put(kSetupKA316, 3, 0, 2);
        m.put(kSetupKA316, 4, 0, 1);
        m.put(kSetupKA316, 5, 0, 2);
        KA316Params record{};
        // Starting with the opposite of the expected answer shows that the lookup itself wrote the
        // flag.
        bool found = !c.found;
        mem_FindKA316FromInpatch(m.elements(), c.source, &record, &found);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(record.unit, c.unit);
        EXPECT_EQ(record.port, c.port);
    }
}

// Source 11 gives (11 − 1) / 8 = 1, so unit 10, and (11 − 1) % 8 = 2, so port 2. Each setting is
// read at its base parameter plus the port.
TEST(KA316Lookup, AFoundPortCarriesItsSettings)
{
    csvtest::Memory m;
    m.put(kKA316Host, 0, 0, 1);
    // Source 11 is unit 10, port 2.
    m.put(kKA316, 10, 0, 2);       // type
    m.put(kKA316, 10, 5 + 2, 33);  // gain
    m.put(kKA316, 10, 13 + 2, 1);  // high-pass on
    m.put(kKA316, 10, 21 + 2, 40); // high-pass frequency
    m.put(kKA316, 10, 29 + 2, 1);  // phantom
    KA316Params record{};
    bool found = false;
    mem_FindKA316FromInpatch(m.elements(), 11, &record, &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(record.unit, 10);
    EXPECT_EQ(record.port, 2);
    EXPECT_EQ(record.type, 2);
    EXPECT_EQ(record.gain, 33);
    EXPECT_EQ(record.hpfOn, 1u);
    EXPECT_EQ(record.hpf, 40);
    EXPECT_EQ(record.phantom, 1u);
}

TEST(KA316Lookup, NotFoundGivesTheDefaultRecordEvenForACascadedSlot)
{
    csvtest::Memory m;
    m.put(kSetupKA316, 0, 0, 1);
    m.put(kBackupSlotCascade, 0, 0, 3); // slot input 57 is cascaded
    for (std::uint16_t source : {std::uint16_t(57), std::uint16_t(200)}) {
        SCOPED_TRACE(source);
        // The record starts with non-default values so the test can see that a miss overwrites
        // every field.
        KA316Params record{7, 7, 7, 7, 7, 1, 1};
        bool found = true;
        mem_FindKA316FromInpatch(m.elements(), source, &record, &found);
        EXPECT_FALSE(found);
        EXPECT_EQ(record.unit, 0);
        EXPECT_EQ(record.port, 0);
        EXPECT_EQ(record.gain, 0);
        EXPECT_EQ(record.type, 0);
        EXPECT_EQ(record.hpf, 4); // the high-pass frequency's default
        EXPECT_EQ(record.hpfOn, 0u);
        EXPECT_EQ(record.phantom, 0u);
    }
}

} // namespace
