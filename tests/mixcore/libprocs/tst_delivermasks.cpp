// The scene's pre-recall: recall-safe deliver masks, pair adjustments, and
// every mask clear again after the recall.
#include "tests/mixcore/libprocs/libprocfixture.h"

using namespace libproctest;

namespace {

// Parameter positions in the recall-safe setup elements: whether the channel is safe and its
// safe-mode bits.
inline constexpr std::uint32_t kRecallSafeOn = 0;
inline constexpr std::uint32_t kRecallSafeMode = 1;
inline constexpr std::uint32_t kPanMode = 0;

// True as soon as any channel/parameter pair of the element has its deliver mask set. Used to
// confirm that ClearDeliverMaskAll or a recall left none behind.
bool anyMask(const Fixture& m, std::uint32_t e)
{
    const CElement* x = m.element(e);
    for (std::uint32_t c = 0; c < x->GetChannels(); ++c)
        for (std::uint32_t p = 0; p < x->GetNumParams(); ++p)
            if (x->GetIndDeliverMask(c, p))
                return true;
    return false;
}

} // namespace

TEST(DeliverMasks, AMixSafeWithItsSendsMasksEveryInputsSendsToIt)
{
    // Mode 0xFF includes bit 0x40 and the second mode removes it. The bit decides whether every
    // input's sends to mix 5 are masked, while mix 5's fader is masked in both modes.
    for (const std::int32_t mode : {0xFF, 0xFF & ~0x40}) {
        Fixture m;
        m.put(kSetupRecallSafeMix, 4, kRecallSafeOn, 1); // mix 5
        m.put(kSetupRecallSafeMix, 4, kRecallSafeMode, mode);
        SetDeliverMaskAll(m.elements());
        const bool sends = (mode & 0x40) != 0;
        for (const std::uint32_t input : {0u, 37u, 63u}) {
            // Parameters 15 to 17 and pan 2 are the mix 5 sends of inputs 0, 37 and 63. Parameter
            // 18 belongs to mix 6 and must stay unmasked.
            for (const std::uint32_t p : {15u, 16u, 17u}) // kMix5On, kMix5Pos, kMix5Level
                EXPECT_EQ(m.mask(kInputToMix, input, p), sends) << mode << " " << p;
            EXPECT_EQ(m.mask(kInputToMixPan, input, 2), sends) << "kMix0506Pan";
            EXPECT_FALSE(m.mask(kInputToMix, input, 18)) << "mix 6";
        }
        EXPECT_TRUE(m.mask(kMixFader, 4, 0));
        EXPECT_FALSE(m.mask(kMixFader, 5, 0));
        ClearDeliverMaskAll(m.elements());
        EXPECT_FALSE(anyMask(m, kInputToMix));
        EXPECT_FALSE(anyMask(m, kMixFader));
    }
}

TEST(DeliverMasks, DCANamesUseChannelOneInverted)
{
    // DCA 7 is safe in the setup; its name stays only while the setup's
    // mute-master switch of channel 1 is off (the sense is inverted).
    for (const bool setupOn : {false, true}) {
        Fixture m;
        m.put(kSetupRecallSafeDCA, 6, kRecallSafeOn, 1);
        // Only channel 1's mute-master switch is varied. DCA 7's name is masked only while that
        // switch is off, while its fader is masked in both runs.
        m.put(kSetupRecallSafeMuteMaster, 1, kRecallSafeOn, setupOn ? 1 : 0);
        m.put(kSetupRecallSafeMuteMaster, 0, kRecallSafeOn, 0);
        SetDeliverMaskAll(m.elements());
        EXPECT_EQ(m.mask(kDCAName, 6, 0), !setupOn);
        EXPECT_FALSE(m.mask(kDCAName, 5, 0)) << "a DCA that is not safe";
        EXPECT_TRUE(m.mask(kDCAFader, 6, 0));
        EXPECT_FALSE(m.mask(kSceneMuteMaster, 6, 0));
        ClearDeliverMaskAll(m.elements());
    }
}

TEST(DeliverMasks, ASafeChannelOfAPairTakesTheRecalledPanModeOfItsPartner)
{
    Fixture m;
    for (const std::uint32_t ch : {2u, 3u}) {
        m.put(kInputPair, ch, 0, 1);
        m.put(kInputPan, ch, kPanMode, 2);
    }
    // Scene 4 holds pan mode 2 for both paired channels. Channel 3 is then set to 0 and made safe,
    // yet after the recall it reads 2 again, taken from its recalled partner.
    ASSERT_EQ(m.store(LibKind::kScene, 4), 0);
    m.put(kInputPan, 3, kPanMode, 0);
    m.put(kSetupRecallSafeIn, 3, kRecallSafeOn, 1);
    m.put(kSetupRecallSafeIn, 3, kRecallSafeMode, 0xFF);
    ASSERT_EQ(m.scenes()->Recall(0, 0, 4, kAll, false, false), 0);
    EXPECT_EQ(m.get(kInputPan, 3, kPanMode), 2);
    EXPECT_FALSE(anyMask(m, kInputPan)) << "the post-recall clears every mask";
    EXPECT_FALSE(anyMask(m, kInputFader));
}

TEST(DeliverMasks, SafeChannelsAreNotRecalledAndTheirPartnersStayWithThem)
{
    Fixture m;
    for (const std::uint32_t ch : {2u, 3u}) {
        m.put(kInputPair, ch, 0, 1);
        m.put(kInputFader, ch, 0, 500);
    }
    m.put(kInputFader, 4, 0, 600);
    // Scene 6 holds faders 500, 500 and 600. Once channel 3 is safe, channels 3 and 2 keep 200
    // while unpaired channel 4 gets 600.
    ASSERT_EQ(m.store(LibKind::kScene, 6), 0);
    for (const std::uint32_t ch : {2u, 3u, 4u})
        m.put(kInputFader, ch, 0, 200);
    m.put(kSetupRecallSafeIn, 3, kRecallSafeOn, 1);
    m.put(kSetupRecallSafeIn, 3, kRecallSafeMode, 0xFF);
    ASSERT_EQ(m.scenes()->Recall(0, 0, 6, kAll, false, false), 0);
    EXPECT_EQ(m.get(kInputFader, 3, 0), 200) << "safe";
    EXPECT_EQ(m.get(kInputFader, 2, 0), 200) << "its paired partner follows it";
    EXPECT_EQ(m.get(kInputFader, 4, 0), 600) << "not safe, recalled";
}

TEST(DeliverMasks, RecalledSurroundBusesAreRecalledWithTheirType)
{
    Fixture m;
    m.put(kSceneSurroundMode, 0, 0, 2);
    ASSERT_EQ(m.store(LibKind::kScene, 5), 0);
    m.put(kSetupSurrBusGroup, 0, 0, 1);
    for (std::uint32_t mix = 0; mix < 24; ++mix) {
        m.put(kSetupRecallSafeMix, mix, kRecallSafeOn, 1);
        m.put(kSetupRecallSafeMix, mix, kRecallSafeMode, 0xFF);
    }
    // With all 24 mixes safe and a surround group set after storing, AdjustDeliverMask leaves mix
    // indexes 8 to 13 unmasked so their type is recalled, while every other mix's type stays
    // masked.
    SetDeliverMaskAll(m.elements());
    LibParamRec rec{0, 0, 5, nullptr};
    AdjustDeliverMask(m.elements(), kAll, &rec);
    for (std::uint32_t mix = 0; mix < 24; ++mix)
        EXPECT_EQ(m.mask(kMixType, mix, 0), mix < 8 || mix > 13) << "mix " << mix + 1;
    ClearDeliverMaskAll(m.elements());
}
