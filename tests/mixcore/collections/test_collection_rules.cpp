// The image rules on layouts made for the test over the console's elements:
// packing, channel modes, deliver bits, the deliver filter, flipped balances,
// single values and scene-layout images.
#include "collectiontest.h"

#include "mixcore/memory/callbackparams.h"

#include <gtest/gtest.h>

#include <array>

using namespace colltest;

namespace {

constexpr std::uint32_t kMixPair = 28;
constexpr std::uint32_t kMatrixPair = 76;
constexpr std::uint32_t kMatrixBalance = 80;
constexpr std::uint32_t kSceneReserved = 124;
constexpr std::uint32_t kSetupOutPortAttLevel = 248;
constexpr std::uint32_t kSetupOutPortPhase = 249;

std::array<std::uint32_t, 3> entry(std::uint32_t element, std::uint32_t channels, std::uint32_t first,
                                   std::uint32_t last, std::uint32_t flags)
{
    return {(element << 16) | channels, (first << 16) | last, flags};
}

// A table set with one collection of the given kind, layout version and column flags.
struct OneCollection {
    OneCollection(std::vector<std::array<std::uint32_t, 3>> body, unsigned kind, unsigned version, unsigned flags,
                  unsigned filter)
    {
        std::vector<std::array<std::uint32_t, 3>> all = {
            entry(291, 1, 0, 3, 0xD800), entry(292, 1, 0, 0, 0x9800), entry(293, 1, 0, 0, 0x9800),
            entry(294, 1, 0, 0, 0xD800)};
        all.insert(all.end(), body.begin(), body.end());
        all.push_back(entry(301, 1, 0, 0, 0x1800));
        layout.push_back(static_cast<std::uint32_t>(all.size()));
        for (const auto& e : all)
            layout.insert(layout.end(), e.begin(), e.end());
        rows.assign(version + 1, VersionRow{nullptr, nullptr, 0});
        rows[version].layout = layout.data();
        for (unsigned k = 0; k < 40; ++k)
            versions[k] = gVersionTable[k];
        versions[kind] = rows.data();
        desc = {1, version, (version << 16) | kind, filter, 0, 0, (flags << 24) | (1u << 16) | 12u, 0};
        tables = builtinTableGlobal();
        tables.collectionDesc = desc.data();
        tables.versionTable = versions.data();
    }
    std::vector<std::uint32_t> layout;
    std::vector<VersionRow> rows;
    std::array<const void*, 40> versions{};
    std::array<std::uint32_t, 8> desc{};
    TableGlobal tables{};
};

// Matrix balances, output-port phases (whole and from the bank), output
// levels (collected only) and mix pairs (refused by filter 3).
OneCollection mixed()
{
    return OneCollection({entry(kMatrixBalance, 8, 0, 0, 0xC000), entry(kSetupOutPortPhase, 111, 0, 0, 0xC000),
                          entry(kSetupOutPortPhase, 4, 0, 0, 0xD000), entry(kSetupOutPortAttLevel, 3, 0, 0, 0x8000),
                          entry(kMixPair, 24, 0, 1, 0xC000)},
                         20, 0, 0, 3);
}

TEST(CollectionRules, PackingOfKindsAndChannelModes)
{
    OneCollection t = mixed();
    Memory m(t.tables);
    ASSERT_TRUE(m.ok);
    CCollectionBase* col = m.collection(0);
    ASSERT_EQ(col->GetDataSize(), 64u);
    m.element(kMatrixBalance)->SetIndParamCore(3, 0, -5, kPreviewStateCurrent);
    CElement* phase = m.element(kSetupOutPortPhase);
    for (std::uint32_t c : {0u, 9u, 110u, 3u})
        phase->SetIndParamCore(c, 0, 1, kPreviewStateCurrent);
    m.element(kSetupOutPortAttLevel)->SetIndParamCore(1, 0, -3, kPreviewStateCurrent);
    m.element(kMixPair)->SetIndParamCore(9, 1, 1, kPreviewStateCurrent);

    const std::vector<std::uint8_t> image = m.image(0, 2);
    EXPECT_EQ(be16(&image[20 + 6]), 0xFFFBu);       // balance of matrix 3
    EXPECT_EQ(image[36], 0x09);                     // phases 0 and 3, least significant bit first
    EXPECT_EQ(image[37], 0x02);                     // phase 9
    EXPECT_EQ(image[49], 0x40);                     // phase 110 in the last, partly used byte
    EXPECT_EQ(image[50], 0x02);                     // bank 2: phases 2 to 5, phase 3 in bit 1
    EXPECT_EQ(image[52], 0xFD);                     // output level 1
    EXPECT_EQ(image[57 + 1], 0x02);                 // pair FS of mix 9
    EXPECT_EQ(be32(&image[60]), mem_CalcCheckSumLong(image.data(), 64));
}

TEST(CollectionRules, DeliveryFollowsDeliverBitsFilterAndFlippedBalance)
{
    OneCollection t = mixed();
    Memory m(t.tables);
    CCollectionBase* col = m.collection(0);
    std::vector<std::uint8_t> image = m.image(0, 2);
    put16(&image[20], 10);       // balance of matrix 0
    image[36 + 2] |= 0x10;       // phase 20
    image[50] |= 0x08;           // bank 2 position 3: phase 5
    image[51] = 0xF7;            // output level 0: not delivered
    image[54] |= 0x10;           // pair of mix 4: refused by the filter
    m.memory->SetFlipBalanceCh(true);
    // A balance away from the centre needs a paired matrix.
    m.element(kMatrixPair)->SetIndParamCore(0, 0, 1, kPreviewStateCurrent);
    m.element(kMatrixPair)->SetIndParamCore(1, 0, 1, kPreviewStateCurrent);
    // Recalls deliver with the pair-and-group switch off: the balance of a
    // pair would otherwise follow its partner on every write.
    m.memory->SetGroupPairEnableAll(false);
    ASSERT_EQ(col->DeliverParamsWithEnableCore(2, DirtyFlag::kAll, true, image.data()), 0);
    CElement* balance = m.element(kMatrixBalance);
    EXPECT_EQ(balance->GetIndParam(0, 0), 0);
    EXPECT_EQ(balance->GetIndParam(1, 0), 10);
    EXPECT_EQ(m.element(kSetupOutPortPhase)->GetIndParam(20, 0), 1);
    EXPECT_EQ(m.element(kSetupOutPortPhase)->GetIndParam(5, 0), 1);
    EXPECT_EQ(m.element(kSetupOutPortAttLevel)->GetIndParam(0, 0), 0);
    EXPECT_EQ(m.element(kMixPair)->GetIndParam(4, 0), 0);
}

TEST(CollectionRules, SingleValuesInAnImage)
{
    OneCollection t = mixed();
    Memory m(t.tables);
    CCollectionBase* col = m.collection(0);
    m.element(kMatrixBalance)->SetIndParamCore(3, 0, -5, kPreviewStateCurrent);
    m.element(kSetupOutPortPhase)->SetIndParamCore(9, 0, 1, kPreviewStateCurrent);
    std::vector<std::uint8_t> image = m.image(0);

    std::uint32_t byte = 0, bit = 0, channels = 0;
    EXPECT_EQ(col->GetIndParamOffset(t.layout.data(), kSetupOutPortPhase, 0, 9, &byte, &bit, &channels), 0);
    EXPECT_EQ(byte, 37u);
    EXPECT_EQ(bit, 1u);
    EXPECT_EQ(channels, 111u);
    EXPECT_EQ(col->GetIndParamOffset(t.layout.data(), kMixPair, 1, 9, &byte, &bit, &channels), 0);
    EXPECT_EQ(byte, 58u);
    EXPECT_EQ(bit, 1u);
    EXPECT_EQ(col->GetIndParamOffset(t.layout.data(), 118, 0, 0, &byte, &bit, &channels), MemResult::kOutOfRange);
    EXPECT_EQ(byte + bit + channels, 0u);

    std::int32_t value = 0;
    EXPECT_EQ(col->ExtractIndParamCore(kMatrixBalance, 0, 3, &value, image.data()), 0);
    EXPECT_EQ(value, -5);
    EXPECT_EQ(col->InsertIndParamToBuf(kSetupOutPortPhase, 0, 9, 7, image.data()), MemResult::kSameParam);
    EXPECT_EQ(col->InsertIndParamToBuf(kSetupOutPortPhase, 0, 10, 7, image.data()), 0);
    EXPECT_EQ(image[37], 0x06);
    EXPECT_EQ(col->InsertIndParamToBuf(kMatrixBalance, 0, 2, -7, image.data()), 0);
    EXPECT_EQ(col->InsertIndParamToBuf(kMatrixBalance, 0, 2, -7, image.data()), MemResult::kSameParam);
    EXPECT_EQ(be16(&image[24]), 0xFFF9u);

    put16(&image[16], 1); // a version without layout
    EXPECT_EQ(col->ExtractIndParamCore(kMatrixBalance, 0, 3, &value, image.data()), MemResult::kWrongVersion);
    EXPECT_EQ(col->InsertIndParamToBuf(kMatrixBalance, 0, 3, 1, image.data()), MemResult::kOutOfRange);
}

TEST(CollectionRules, CountOffsetChannelAdvancesByKind)
{
    struct Step {
        std::uint32_t kind, byte, bit, byteAfter, bitAfter;
    };
    const Step steps[] = {{0, 0, 6, 0, 7}, {0, 0, 7, 1, 0}, {1, 3, 0, 4, 0}, {0x82, 5, 0, 7, 0},
                          {0x84, 8, 0, 12, 0}, {3, 8, 0, 8, 0}};
    for (const Step& s : steps) {
        std::uint32_t byte = s.byte, bit = s.bit;
        CCollectionBase::CountOffsetChannel(s.kind, &byte, &bit);
        EXPECT_EQ(byte, s.byteAfter) << s.kind;
        EXPECT_EQ(bit, s.bitAfter) << s.kind;
    }
}

// A collection over the scene layout with the scene-layout flag: elements
// whose bytes equal the edited scene are skipped as a whole.
TEST(CollectionRules, SceneLayoutImageSkipsEqualElements)
{
    const std::array<std::uint32_t, 8> desc = {1, 2, (2u << 16) | 0u, 0, 0, 0, (0x04u << 24) | (1u << 16) | 12u, 0};
    TableGlobal tables = builtinTableGlobal();
    tables.collectionDesc = desc.data();
    Memory m(tables);
    ASSERT_TRUE(m.ok);
    CCollectionBase* col = m.collection(0);
    ASSERT_EQ(col->GetDataSize(), 15776u);
    std::vector<std::uint8_t> image = m.image(0);
    Announcements::log().clear();
    m.memory->SetCallbackProc(DirtyFlag::kAll, Announcements::record);
    EXPECT_EQ(col->DeliverParamsWithEnableCore(0, DirtyFlag::kAll, true, image.data()), 0);
    EXPECT_EQ(Announcements::count(CallbackKind::kValue), 0u);

    std::uint32_t offset = 0, size = 0, bit = 0;
    ASSERT_EQ(m.element(kSceneReserved)->GetIndSceneParamAddressOffset(5, 0, &offset, &size, &bit), 0);
    image[20 + offset] = 7;
    EXPECT_EQ(col->DeliverParamsWithEnableCore(0, DirtyFlag::kAll, true, image.data()), 0);
    EXPECT_EQ(m.element(kSceneReserved)->GetIndParam(5, 0), 7);
    EXPECT_EQ(Announcements::count(CallbackKind::kValue), 1u);
    EXPECT_TRUE(m.element(0)->GetGroupPairEnable());
}

} // namespace
