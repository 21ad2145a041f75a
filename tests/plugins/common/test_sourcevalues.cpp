// The output-patch source values and the slot-card catalogue: the blocks of
// source numbers, the short-name addresses they lead to, and the card
// models by identifier.

#include "plugins/common/prmtable17info.h"
#include "plugins/common/slotcardinfo.h"
#include "tests/plugins/common/patchtestsupport.h"

#include <gtest/gtest.h>

namespace {

// Each case is a source value, whether it falls in an input-channel block, its index within its
// block and its short-name address, whose two-digit prefix is the index in hexadecimal; 48 gives
// 48 − 37 = 11, written "0b".
TEST(PrmTable17Info, SourceValuesGiveTheirSideIndexAndNameAddress)
{
    const struct {
        int value;
        // Input is true in the cases only for the two input blocks, 37–92 and 93–148, which each
        // count from their first value: 104 − 93 = 11.
        bool input;
        int index;
        // An empty address marks a value outside every block (0, 185 and above, negatives), which
        // also reports index 0 and not input.
        const char* address;
    } cases[] = {
        {0, false, 0, ""},
        {1, false, 0, "00kNameMixModule/kNameShort"},
        {5, false, 4, "04kNameMixModule/kNameShort"},
        {24, false, 23, "17kNameMixModule/kNameShort"},
        {25, false, 0, "00kNameMatrixModule/kNameShort"},
        {36, false, 3, "03kNameStereoOutModule/kNameShort"},
        {37, true, 0, "00kNameInputChannel/kNameShort"},
        {40, true, 3, "03kNameInputChannel/kNameShort"},
        {48, true, 11, "0bkNameInputChannel/kNameShort"},
        {92, true, 55, "37kNameInputChannel/kNameShort"},
        {93, true, 0, "00kNameInputChannel/kNameShort"},
        {104, true, 11, "0bkNameInputChannel/kNameShort"},
        {148, true, 55, "37kNameInputChannel/kNameShort"},
        {149, false, 0, "00kNameMixModule/kNameShort"},
        {151, false, 2, "02kNameMixModule/kNameShort"},
        {180, false, 7, "07kNameMatrixModule/kNameShort"},
        {184, false, 3, "03kNameStereoOutModule/kNameShort"},
        {185, false, 0, ""},
        {192, false, 0, ""},
        {193, false, 0, ""},
        {194, false, 0, ""},
        {195, false, 0, ""},
        {-5, false, 0, ""},
    };
    // The value is streamed after each check so that a failure names the case that broke.
    for (const auto& c : cases) {
        EXPECT_EQ(PrmTable17Info::isInput(c.value), c.input) << c.value;
        EXPECT_EQ(PrmTable17Info::valueToCh(c.value), c.index) << c.value;
        EXPECT_EQ(PrmTable17Info::shortNameAddress(c.value), QString::fromLatin1(c.address)) << c.value;
    }
}

// Identifiers 1 to 20 in the cases name card models; 0, 21, −1 and 255 all fall back to a record
// named "----" with neither flag set.
TEST(SlotCardInfo, IdentifiersGiveTheCardModelOrTheEmptyRecord)
{
    const struct {
        int id;
        const char* name;
        // The two flags are independent: 12 has both, while 13 and 18 have only the double
        // channel.
        bool hasSrc;
        bool hasDoubleChannel;
    } cases[] = {
        {1, "ZK8-TD", false, false},   {7, "QF8AD", false, false},     {9, "ZR56K", false, false},
        {12, "ZK8-AE96S", true, true}, {13, "ZK8-AE96", false, true},  {18, "ZK16-NETL", false, true},
        {20, "ZR96K", false, false},   {0, "----", false, false},      {21, "----", false, false},
        {-1, "----", false, false},    {255, "----", false, false},
    };
    for (const auto& c : cases) {
        const NSSlotCardInfo::CCardInfo& card = NSSlotCardInfo::cardInfo(c.id);
        EXPECT_EQ(card.name(), QString::fromLatin1(c.name)) << c.id;
        EXPECT_EQ(card.hasSrc(), c.hasSrc) << c.id;
        EXPECT_EQ(card.hasDoubleChannel(), c.hasDoubleChannel) << c.id;
    }
    // The records are the catalogue's own, the same at every lookup.
    EXPECT_EQ(&NSSlotCardInfo::cardInfo(12), &NSSlotCardInfo::cardInfo(12));
    // Two different out-of-range identifiers return the very same record object, so the fallback
    // is one shared entry, not one made per lookup.
    EXPECT_EQ(&NSSlotCardInfo::cardInfo(0), &NSSlotCardInfo::cardInfo(21));
}

// Every name address names a real short-name parameter of the memory: the
// block's name element, parameter 0, the index as channel.
class SourceValueAddresses : public PatchTest::SessionTest {};

// This test needs a live session, since the address strings go through the memory API's own
// parser.
TEST_F(SourceValueAddresses, ResolveToTheNamedChannel)
{
    // The element numbers the parser is expected to give for each name block.
    constexpr short kNameInputChannel = 132;
    constexpr short kNameMixModule = 140;
    constexpr short kNameMatrixModule = 141;
    constexpr short kNameStereoOutModule = 142;
    const struct {
        int value;
        short element;
    } cases[] = {
        {1, kNameMixModule},        {24, kNameMixModule},           {25, kNameMatrixModule},
        {32, kNameMatrixModule},    {33, kNameStereoOutModule},     {36, kNameStereoOutModule},
        {37, kNameInputChannel},    {92, kNameInputChannel},        {93, kNameInputChannel},
        {148, kNameInputChannel},   {149, kNameMixModule},          {172, kNameMixModule},
        {173, kNameMatrixModule},   {180, kNameMatrixModule},       {181, kNameStereoOutModule},
        {184, kNameStereoOutModule},
    };
    // Only values inside blocks are listed, because the empty address of 0 or 185 would have
    // nothing to parse.
    for (const auto& c : cases) {
        const QString address = PrmTable17Info::shortNameAddress(c.value);
        IMemAPI::TCompleteAddress parsed;
        // ASSERT ends the case on a failed parse, before the address array is read or freed.
        ASSERT_EQ(api().MAPI_parse(parsed, &address), kOk) << c.value;
        // Each name address resolves to exactly one single address.
        ASSERT_EQ(parsed.count, 1) << c.value;
        EXPECT_EQ(parsed.addresses[0].element, c.element) << c.value;
        EXPECT_EQ(parsed.addresses[0].parameter, 0) << c.value;
        // The channel equals the block index, so 149 lands on mix channel 0, and 37 and 93 both
        // land on input channel 0.
        EXPECT_EQ(parsed.addresses[0].channel, PrmTable17Info::valueToCh(c.value)) << c.value;
        // The test frees the parsed address array itself, once per case.
        delete[] parsed.addresses;
    }
}

} // namespace
