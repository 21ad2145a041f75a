// The rules of the exception procedures on the built-in memory: refused
// values, quantised steps, fixed channels, redirected writes.
#include "builtinmemory.h"

#include <gtest/gtest.h>

using namespace exctest;

namespace {

struct ValueCase {
    std::uint32_t element, channel, parameter;
    std::int32_t value;
    std::int32_t code;
};

void expectCodes(BuiltInMemory& m, std::initializer_list<ValueCase> cases)
{
    for (const ValueCase& c : cases) {
        const Outcome out = m.run(c.element, c.channel, c.parameter, c.value);
        EXPECT_EQ(out.code, c.code) << "element " << c.element << " channel " << c.channel << " parameter "
                                    << c.parameter << " value " << c.value;
    }
}

TEST(ExceptionRules, PairAndGroupSwitchOffLetsBulkWritesThrough)
{
    BuiltInMemory m;
    m.set(30, 50, 0, 1);
    m.set(61, 3, 0, 0);
    m.pairGroup(false);
    // kInputPair of a stereo-input channel, the balance of an unpaired mix, a GEQ gain.
    EXPECT_EQ(m.write(30, 50, 0, 0), 0);
    EXPECT_EQ(m.get(30, 50, 0), 0);
    EXPECT_EQ(m.run(61, 3, 0, 20).code, 0);
    const Outcome gain = m.run(115, 0, 4, 2);
    EXPECT_EQ(gain.code, 0);
    EXPECT_EQ(gain.rec.value, 2);
}

TEST(ExceptionRules, RefusedValuesWithTheSwitchOn)
{
    BuiltInMemory m;
    m.set(30, 48, 0, 1);
    EXPECT_EQ(m.write(30, 48, 0, 0), -1);
    EXPECT_EQ(m.get(30, 48, 0), 1);
    expectCodes(m, {
                       {30, 47, 0, 0, 0},        // mono inputs may be unpaired
                       {157, 0, 0, 211, -1},     // kDCAAssign1
                       {157, 0, 0, 213, 0},
                       {158, 2, 5, 424, -1},
                       {75, 0, 0, 0x40, 0},      // kMixDCA: the last two groups only
                       {75, 0, 0, 0x80, 0},
                       {75, 0, 0, 0xC0, 0},
                       {75, 0, 0, 0x01, -1},
                       {20, 0, 0, 256, -1},      // kMIDIMessage
                       {20, 0, 0, 255, 0},
                       {61, 3, 0, 20, -1},       // balance of an unpaired mix
                       {106, 1, 0, 1, -3},       // kStereoMono on channel 1
                       {106, 2, 0, 1, 0},
                       {153, 33, 0, 1, -1},      // paste filter channels 32-47
                       {153, 2, 0, 1, 0},
                       {250, 64, 0, 1, -3},      // recall safe of HA channels 64-71
                       {250, 72, 0, 1, 0},
                       {287, 0, 42, 1, -3},      // kKeySelectPreview
                       {112, 0, 0, 3, -3},       // computed counters refuse writes
                       {247, 4, 0, 1, -1},       // 3.1 bus has channels 0-3
                       {247, 5, 1, 1, 0},
                       {247, 6, 1, 1, -1},
                   });
    // kMatrixEQLink accepts 0, 7 and 8 only; mixes and stereo refuse groups above 6.
    for (std::int32_t v = 0; v <= 8; ++v) {
        EXPECT_EQ(m.run(85, 0, 0, v).code, (v == 0 || v >= 7) ? 0 : -1) << v;
        EXPECT_EQ(m.run(66, 0, 0, v).code, v > 6 ? -1 : 0) << v;
    }
    m.set(28, 3, 0, 1);
    EXPECT_EQ(m.run(61, 3, 0, 20).code, 0);
}

TEST(ExceptionRules, SteppedValues)
{
    struct Case {
        std::uint32_t element, channel, parameter;
        std::int32_t stored, asked, stepped;
    };
    static constexpr Case kCases[] = {
        {115, 0, 4, 0, 2, 5},        // GEQ gain: step 5
        {115, 0, 4, 10, 3, 0},
        {116, 1, 42, 10, 11, 15},    // PEQ band gain
        {116, 1, 41, 10, 11, 11},    // PEQ frequency is not stepped
        {48, 3, 10, 0, -1, -5},      // input EQ gain
        {40, 3, 1, -100, -101, -110}, // kAtt: step 10
        {40, 3, 1, -100, -90, -90},
        {67, 2, 10, 0, 7, 10},       // output EQ gain
        {65, 2, 9, -100, -95, -90},  // output compressor threshold
        {115, 0, 4, 148, 150, 150},  // a step past the maximum stays at the maximum
    };
    BuiltInMemory m;
    for (const Case& c : kCases) {
        m.set(c.element, c.channel, c.parameter, c.stored);
        const Outcome out = m.run(c.element, c.channel, c.parameter, c.asked);
        EXPECT_EQ(out.code, 0);
        EXPECT_EQ(out.rec.value, c.stepped) << c.element << "/" << c.parameter << " " << c.stored << " -> " << c.asked;
    }
}

TEST(ExceptionRules, StereoInputChannelsKeepTheirProcessingDefaults)
{
    BuiltInMemory m;
    // Input compressor threshold on a stereo-input channel keeps its default.
    const std::int32_t def = m.element(45)->GetIndParamDefault(58, 9);
    EXPECT_EQ(m.run(45, 58, 9, def + 10).code, -1);
    EXPECT_EQ(m.run(45, 58, 9, def).code, 0);
}

TEST(ExceptionRules, HeadAmpGains)
{
    BuiltInMemory m;
    m.set(168, 2, 0, 2); // unit 2 is of type 2
    m.set(145, 2, 5, 12);
    Outcome out = m.run(145, 2, 5, 13);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.rec.value, 18);
    // A unit of another type is stored as asked.
    m.set(145, 3, 5, 12);
    out = m.run(145, 3, 5, 13);
    EXPECT_EQ(out.rec.value, 13);
    // During a head-amp library recall with equal ports a gain is rounded down.
    m.recall(11, true);
    out = m.run(145, 2, 5, 17);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.rec.value, 12);
    EXPECT_EQ(m.run(145, 2, 5, 5).rec.value, 0);
    // A unit whose port moved is left alone.
    m.set(167, 2, 0, 3);
    EXPECT_EQ(m.run(145, 2, 5, 17).code, -4);
    EXPECT_EQ(m.run(145, 2, 13, 1).code, -4);
    m.recall(11, false);
    // Channel 8 keeps the defaults.
    EXPECT_EQ(m.run(145, 8, 13, 1).code, -3);
}

TEST(ExceptionRules, HeadAmpPortsAreHeldOnce)
{
    BuiltInMemory m;
    m.set(167, 1, 0, 4);
    expectCodes(m, {{167, 2, 0, 4, -3}, {167, 2, 0, 5, 0}, {167, 2, 0, 0, 0}});
}

TEST(ExceptionRules, TimeCodeFramesFollowTheFrameRate)
{
    BuiltInMemory m;
    m.set(242, 0, 5, 4); // 25 frames
    Outcome out = m.run(242, 0, 6, 0x01020319);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(out.rec.value), 0x01020318u);
    out = m.run(242, 0, 7, 0x01020318);
    EXPECT_EQ(static_cast<std::uint32_t>(out.rec.value), 0x01020318u);
    m.set(242, 0, 5, 0); // 30 frames
    EXPECT_EQ(static_cast<std::uint32_t>(m.run(242, 0, 6, 0x0000001D).rec.value), 0x1Du);
}

TEST(ExceptionRules, NXBPorts)
{
    BuiltInMemory m;
    m.set(354, 0, 1, 3);
    expectCodes(m, {{354, 0, 9, 0, 0}, {354, 0, 9, 17, 0}, {354, 0, 9, 24, 0}, {354, 0, 9, 9, -1}, {354, 0, 9, 25, -1}});
    m.set(354, 0, 1, 0);
    expectCodes(m, {{354, 0, 9, 1, -1}});
    // Cascade machine 1 of type 2 keeps ports 3 to 5 for the cascade.
    m.set(197, 0, 8, 1);
    m.set(197, 0, 7, 2);
    expectCodes(m, {{354, 0, 1, 4, -1}, {354, 0, 1, 5, 0}, {354, 0, 8, 5, -1}, {354, 0, 8, 6, 0}});
    // A page is kept at "none" without a page-capable connection.
    expectCodes(m, {{354, 0, 7, 3, -3}});
    m.set(354, 0, 0, 2);
    expectCodes(m, {{354, 0, 7, 3, 0}});
}

TEST(ExceptionRules, EffectTypesAndAddOns)
{
    BuiltInMemory m;
    expectCodes(m, {{118, 0, 10, 42, 0}, {118, 0, 10, 49, 0}, {118, 0, 10, 62, 0}, {118, 0, 10, 45, -12},
                    {118, 0, 10, 53, -13}});
    m.set(278, 53, 0, 1);
    expectCodes(m, {{118, 0, 10, 53, 0}});
    // Add-on availability is written only with flags that name no editor or console set.
    EXPECT_EQ(m.run(278, 54, 0, 1, 0x03).code, 0);
    EXPECT_EQ(m.run(278, 54, 0, 1, 0x1FFF).code, -3);
}

TEST(ExceptionRules, CueRefusedWhileTheFaderIsOpen)
{
    BuiltInMemory m;
    m.set(206, 0, 13, 1); // cue release by fader
    m.set(62, 4, 0, 823);
    expectCodes(m, {{208, 4, 0, 1, -3}, {208, 5, 0, 1, 0}});
    m.set(336, 1, 0, 500); // backup stereo fader
    expectCodes(m, {{210, 1, 0, 1, -3}, {210, 1, 0, 0, 0}});
    m.set(206, 0, 13, 0);
    expectCodes(m, {{208, 4, 0, 1, 0}});
}

TEST(ExceptionRules, SurroundBusesKeepTheirMixType)
{
    BuiltInMemory m;
    m.set(23, 0, 0, 2); // 5.1: six buses from mix 1
    expectCodes(m, {{29, 5, 0, 1, -3}, {29, 6, 0, 1, 0}});
    m.set(246, 0, 0, 1); // from mix 9
    expectCodes(m, {{29, 5, 0, 1, 0}, {29, 13, 0, 1, -3}, {29, 14, 0, 1, 0}});
}

TEST(ExceptionRules, SendsToAFixedMix)
{
    BuiltInMemory m;
    m.set(29, 1, 0, 1); // mix 2 is fixed
    expectCodes(m, {{54, 0, 7, 1, -1}, {54, 0, 8, 500, -1}, {54, 0, 8, 823, 0}, {54, 0, 5, 500, 0}});
}

TEST(ExceptionRules, MixSendPanFollowsTheChannelPan)
{
    BuiltInMemory m;
    // Variable mixes 3/4: the send pan is its own unless the input follows.
    Outcome out = m.run(55, 6, 1, 20);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.rec.element, 55u);
    m.set(54, 6, 2, 1); // kFollowPan
    out = m.run(55, 6, 1, 20);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.rec.element, 38u);
    EXPECT_EQ(out.rec.parameter, 1u);
    // Fixed mixes 5/6 have no send pan of their own.
    m.set(29, 4, 0, 1);
    EXPECT_EQ(m.run(55, 7, 2, 20).code, -3);
    m.set(38, 7, 0, 3); // pan mode 3 with a following partner
    out = m.run(55, 7, 2, 20);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.rec.element, 38u);
}

TEST(ExceptionRules, BackupsRedirectToTheScene)
{
    BuiltInMemory m;
    Outcome out = m.run(335, 3, 0, 600);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.rec.element, 81u);
    out = m.run(338, 5, 0, 2);
    EXPECT_EQ(out.rec.element, 38u);
    EXPECT_EQ(out.rec.parameter, 0u);
    m.pairGroup(false);
    EXPECT_EQ(m.run(335, 3, 0, 600).rec.element, 335u);
}

TEST(ExceptionRules, FixedInputChannelsAndRecallSafeModes)
{
    BuiltInMemory m;
    Outcome out = m.run(6, 60, 1, 0x7F);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.rec.value, 0x7F & ~0x58);
    out = m.run(251, 10, 1, 0x7F);
    EXPECT_EQ(out.rec.value, 0x7F);
    // Key-in cues of the stereo inputs keep their default; the last four pass.
    expectCodes(m, {{212, 60, 0, 1, -1}, {212, 10, 0, 1, 0}, {212, 65, 0, 1, 0}});
    // Compressor pair of a paired input cannot be switched off.
    m.set(43, 4, 0, 1);
    m.set(30, 4, 0, 1);
    expectCodes(m, {{43, 4, 0, 0, -3}});
    // Channel inputs refuse the GEQ returns.
    expectCodes(m, {{125, 0, 0, 140, -1}, {125, 0, 0, 136, 0}});
}

TEST(ExceptionRules, VSCTableAndTrackingLock)
{
    BuiltInMemory m;
    expectCodes(m, {{272, 0, 0, 20, -1}, {272, 50, 0, 20, -1}, {272, 10, 0, 5, -1}, {272, 10, 0, 20, 0}});
    m.set(271, 0, 0, 1);
    expectCodes(m, {{272, 10, 0, 20, -3}});
    m.set(265, 0, 1, 1);
    expectCodes(m, {{260, 3, 1, 10, -3}});
    m.set(162, 0, 2, 1);
    expectCodes(m, {{162, 0, 0, 3, -3}});
}

TEST(ExceptionRules, GEQWriteGoesToTheCascadedPartner)
{
    BuiltInMemory m;
    // Units 4 and 5 share link group 1; unit 5 sits on the insert of mix 3, linked over the cascade.
    m.set(115, 4, 0, 1);
    m.set(115, 5, 0, 1);
    m.set(138, 5, 0, 59);
    m.set(199, 2, 0, 1);
    const Outcome out = m.run(115, 4, 6, 20);
    EXPECT_EQ(out.code, -19);
    EXPECT_EQ(m.get(115, 5, 6), 20);
    // The link group itself and the cascaded unit are written in place.
    EXPECT_EQ(m.run(115, 4, 0, 2).code, 0);
    const Outcome own = m.run(115, 5, 7, 10);
    EXPECT_EQ(own.code, 0);
    EXPECT_EQ(own.rec.channel, 5u);
}

TEST(ExceptionRules, InputPanAndSoloSafeStoreThemselves)
{
    BuiltInMemory m;
    // The pan's related procedure stores it; the switch is restored.
    EXPECT_EQ(m.run(38, 2, 1, 10).code, -19);
    EXPECT_FALSE(m.memory().GetRecalling());
    // Solo safe outside the preview is an ordinary write.
    EXPECT_EQ(m.run(202, 3, 0, 1).code, 0);
    // In the preview it is stored into the current image by the procedure.
    m.element(0)->SetRelatedParam(287, 0, 42, 1, kAll); // the memory now shows the preview
    EXPECT_EQ(m.run(202, 3, 0, 1).code, -19);
    EXPECT_EQ(m.element(202)->GetIndParamCore(3, 0, kPreviewStateCurrent), 1);
    EXPECT_FALSE(m.element(0)->GetForceCurrent());
}

} // namespace
