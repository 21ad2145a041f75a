/*
 * Tests that a SysexReassembler, fed bytes in arbitrary chunks, calls its callback once for each
 * complete message from 0xF0 to 0xF7. Bytes outside a message are skipped, real-time bytes inside
 * one are ignored, and a message cut short by a status byte, a new start or the size limit is
 * counted as dropped. The parameterized cases run their chunk lists through feedAll with a 16-byte
 * limit and compare the delivered messages and the drop count. Two further tests cover an
 * unfinished message across reset and null input.
 */
#include "host/sysexreassembler.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

QByteArray q(const Bytes& b)
{
    // Builds the QByteArray form that the callback delivers, so expected byte lists compare
    // directly with the collected messages.
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

std::vector<QByteArray> feedAll(SysexReassembler& r, const std::vector<Bytes>& chunks)
{
    std::vector<QByteArray> out;
    for (const Bytes& chunk : chunks)
        r.feed(chunk.data(), chunk.size(), [&](const QByteArray& m) { out.push_back(m); });
    return out;
}

struct Case {
    const char* name;
    std::vector<Bytes> chunks;
    std::vector<Bytes> expected;
    std::uint64_t droppedMessages;
};

class HostSysexReassemblerCases : public ::testing::TestWithParam<Case> {};

TEST_P(HostSysexReassemblerCases, DeliversWholeMessages)
{
    const Case& c = GetParam();
    // A 16-byte limit includes both framing bytes: F0, fourteen data bytes and F7 make exactly 16
    // and are kept, while F0 with fifteen data bytes reaches 17 and is dropped.
    SysexReassembler r(16);
    const auto got = feedAll(r, c.chunks);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], q(c.expected[i])) << "message " << i;
    EXPECT_EQ(r.droppedMessages(), c.droppedMessages);
    // Every case ends on an F7 or a cut, so no message may remain open.
    EXPECT_FALSE(r.inMessage());
}

const Bytes kParam {0xF0, 0x43, 0x10, 0x3E, 0x01, 0x02, 0xF7};
const Bytes kShort {0xF0, 0x7D, 0xF7};

INSTANTIATE_TEST_SUITE_P(
    Stream, HostSysexReassemblerCases,
    ::testing::Values(
        Case {"whole", {kParam}, {kParam}, 0},
        Case {"split_in_three", {{0xF0, 0x43}, {0x10, 0x3E, 0x01}, {0x02, 0xF7}}, {kParam}, 0},
        Case {"byte_by_byte", {{0xF0}, {0x7D}, {0xF7}}, {kShort}, 0},
        Case {"two_in_one_chunk", {{0xF0, 0x7D, 0xF7, 0xF0, 0x43, 0x10, 0x3E, 0x01, 0x02, 0xF7}}, {kShort, kParam}, 0},
        Case {"garbage_before_start", {{0x01, 0x45, 0xF7, 0x90, 0x40, 0x7F, 0xF0, 0x7D, 0xF7}}, {kShort}, 0},
        Case {"real_time_inside_is_skipped", {{0xF0, 0x7D, 0xF8}, {0xFE, 0xF7}}, {kShort}, 0},
        Case {"status_byte_cuts_message_short", {{0xF0, 0x43, 0x10, 0x90, 0x40, 0x7F}, {0xF7, 0xF0, 0x7D, 0xF7}}, {kShort}, 1},
        Case {"new_start_cuts_message_short", {{0xF0, 0x43, 0x10, 0xF0, 0x7D, 0xF7}}, {kShort}, 1},
        Case {"exactly_the_limit",
              {{0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xF7}},
              {{0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xF7}},
              0},
        Case {"oversize_dropped_next_kept",
              {{0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {16, 17, 0xF7, 0xF0, 0x7D, 0xF7}},
              {kShort},
              1},
        Case {"oversize_ending_at_the_limit_byte", {{0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xF7}, {0xF0, 0x7D, 0xF7}}, {kShort}, 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(HostSysexReassembler, KeepsAnUnfinishedMessageUntilItEnds)
{
    SysexReassembler r(64);
    EXPECT_TRUE(feedAll(r, {{0x12, 0xF0, 0x43}}).empty());
    EXPECT_TRUE(r.inMessage());
    // Only the 0x12 before the start counts as a dropped byte; F0 0x43 is held as the open
    // message.
    EXPECT_EQ(r.droppedBytes(), 1u);
    r.reset();
    EXPECT_FALSE(r.inMessage());
    // Reset discards the open message and counts it as one dropped message.
    EXPECT_EQ(r.droppedMessages(), 1u);
    // After the reset the tail of the old message is garbage.
    EXPECT_TRUE(feedAll(r, {{0x10, 0xF7}}).empty());
    EXPECT_EQ(feedAll(r, {kShort}).size(), 1u);
}

TEST(HostSysexReassembler, NullDataIsIgnored)
{
    SysexReassembler r;
    // The callback fails the test if it ever runs, so null data with a nonzero size must deliver
    // nothing.
    r.feed(nullptr, 5, [](const QByteArray&) { FAIL(); });
    EXPECT_EQ(r.maxMessage(), SysexReassembler::kDefaultMaxMessage);
}

} // namespace
