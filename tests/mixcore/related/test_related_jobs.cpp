// The shared jobs of the related procedures: pairs, link groups, gangs and
// matrix sends.
#include "relatedfixture.h"

#include "mixcore/memory/procs/related_jobs.h"
#include "tests/mixcore/memory/tablebuilder.h"

#include <gtest/gtest.h>

#include <map>

using namespace reltest;

namespace {

// Element numbers of the standard tables, used as the first argument of Memory::put and
// Memory::get (element, channel, parameter, value).
constexpr std::uint32_t kInputPair = 30, kInputPan = 38, kInputComp = 45, kInputCompLink = 44;
constexpr std::uint32_t kInputEQLink = 46, kInputEQ = 48;
constexpr std::uint32_t kMixPair = 28, kMixComp = 65, kMixCompLink = 64, kMixEQLink = 66, kMixEQ = 67;
constexpr std::uint32_t kMixToMatrixLevel = 71, kMatrixPair = 76, kMatrixCompLink = 83, kMatrixComp = 84;
constexpr std::uint32_t kMatrixEQLink = 85, kMatrixEQ = 86, kStereoCompLink = 97, kStereoComp = 98;
constexpr std::uint32_t kSceneInputLink = 25, kSceneOutputLink = 26, kGeqPeq = 114, kGEQ = 115;
// Parameter numbers inside an element: kCompGain for the compressor elements, kEQ1G and kEQ5G for
// band gains of the EQ elements.
constexpr std::uint32_t kCompGain = 7, kEQ1G = 10, kEQ5G = 30;

// Per channel, how often a value of the element was announced as changed.
std::map<std::uint32_t, int> changesOf(std::uint32_t element)
{
    // Counts value announcements whose word 1 names the element, keyed by word 3 (the channel), so
    // a test can check that each channel changed exactly once and that no other channel changed.
    std::map<std::uint32_t, int> out;
    for (const CallbackParams& p : announcementsOf(CallbackKind::kValue))
        if (p.data[1] == element)
            ++out[p.data[3]];
    return out;
}

// PairJob copies the record's value to the next channel (6 to 7) only when the writer's pair
// switch is on, the parameter has the pair-copy kind and the partner differs. It answers 1 and
// marks the partner dirty only when it copied. For example, paired with the partner at 0 and a
// record of 120, it answers 1, the partner becomes 120 and the dirty bit for mask 0x20 is set.
TEST(RelatedPairJob, CopiesToThePartnerOnlyForPairedChannelsAndPairKinds)
{
    struct Case {
        const char* what;
        std::uint32_t element, parameter;
        bool paired;
        std::int32_t partnerBefore;
        std::int32_t answer;
        std::int32_t partnerAfter;
    };
    const Case cases[] = {
        {"unpaired channel", kInputComp, kCompGain, false, 0, 0, 0},
        {"paired channel 6 reaches 7", kInputComp, kCompGain, true, 0, 1, 120},
        {"partner already holds the value", kInputComp, kCompGain, true, 120, 0, 120},
        {"parameter without pair-copy kind", kInputPan, 1, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Memory m;
        ASSERT_TRUE(m.ok());
        // The pair switch is parameter 0 of kInputPair on the writing channel; the partner's own
        // switch is never set here.
        m.put(kInputPair, 6, 0, c.paired ? 1 : 0);
        m.put(c.element, 7, c.parameter, c.partnerBefore);
        // Dirty marks from the setup are cleared so the check below sees only what the job marked.
        m.clearDirty();
        ElemParamRec rec{c.element, 6, c.parameter, 120};
        EXPECT_EQ(PairJob(m.elements(), &rec, 0x20, kInputPair, 0), c.answer) << c.what;
        EXPECT_EQ(m.get(c.element, 7, c.parameter), c.partnerAfter) << c.what;
        // Every case leaves channel 6 at 0, because the job never writes the record's own channel.
        EXPECT_EQ(m.get(c.element, 6, c.parameter), 0) << c.what << ": the written channel is the store's job";
        EXPECT_EQ(m.dirty(c.element, 7, c.parameter, 0x20), c.answer == 1) << c.what;
    }
}

// With preview on, PairJob reads the pair switch from the preview image, where it is still 0, and
// copies nothing. PairJobCurrent reads the current image and copies the pan even though pan has no
// pair-copy kind, which plain PairJob refuses in the last case above.
TEST(RelatedPairJob, CurrentVariantReadsTheCurrentImageAndIgnoresPairKinds)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kInputPair, 6, 0, 1);
    m.put(287, 0, 42, 1); // preview on: the preview image's pair switch is still 0
    ASSERT_TRUE(m.e(kInputPair)->IsPreviewState());

    ElemParamRec rec{kInputPan, 6, 1, 20};
    EXPECT_EQ(PairJob(m.elements(), &rec, 0x1FFF, kInputPair, 0), 0);
    EXPECT_EQ(PairJobCurrent(m.elements(), &rec, 0x1FFF, kInputPair, 0), MemResult::kOk);
    EXPECT_EQ(m.get(kInputPan, 7, 1), 20);

    // Preview is switched off again and channel 2 is unpaired, so the current variant answers 0
    // and channel 3 stays untouched.
    m.put(287, 0, 42, 0);
    m.put(kInputPair, 2, 0, 0);
    ElemParamRec unpaired{kInputPan, 2, 1, 30};
    EXPECT_EQ(PairJobCurrent(m.elements(), &unpaired, 0x1FFF, kInputPair, 0), 0);
    EXPECT_EQ(m.get(kInputPan, 3, 1), 0);
}

// LinkOnJob takes the record's value as the group being joined. Joining an empty group copies
// nothing. Once channels 5 and 9 are in group 3, every parameter of channel 5 is copied to channel
// 2, so channel 2 takes 5's gain of 99 and not 9's gain of 11. A value of 0 joins no group and
// copies nothing.
TEST(RelatedLinkOnJob, JoiningCopiesTheFirstMembersSharedParameters)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kInputComp, 2, kCompGain, 40);
    ElemParamRec rec{kInputCompLink, 2, 0, 3};
    LinkOnJob(m.elements(), &rec, 0x1FFF, &gInputCompLinkInfo);
    EXPECT_EQ(m.get(kInputComp, 2, kCompGain), 40) << "nobody is in group 3 yet";

    m.put(kInputCompLink, 5, 0, 3);
    m.put(kInputCompLink, 9, 0, 3);
    m.put(kInputComp, 5, 0, 1);
    m.put(kInputComp, 5, kCompGain, 99);
    m.put(kInputComp, 5, 9, -200);
    m.put(kInputComp, 9, kCompGain, 11);
    LinkOnJob(m.elements(), &rec, 0x1FFF, &gInputCompLinkInfo);
    for (std::uint32_t p = 0; p < m.e(kInputComp)->GetNumParams(); ++p)
        EXPECT_EQ(m.get(kInputComp, 2, p), m.get(kInputComp, 5, p)) << "parameter " << p;
    EXPECT_EQ(m.get(kInputCompLink, 2, 0), 0) << "the link value itself is left to the store";

    ElemParamRec leave{kInputCompLink, 2, 0, 0};
    m.put(kInputComp, 2, kCompGain, 1);
    LinkOnJob(m.elements(), &leave, 0x1FFF, &gInputCompLinkInfo);
    EXPECT_EQ(m.get(kInputComp, 2, kCompGain), 1) << "group 0 joins nothing";
}

TEST(RelatedLinkOnJob, OtherKindsGiveOnlyTheParametersTheyHave)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // A matrix (4-band EQ) is the only member of group 2; a mix (8-band) joins.
    m.put(kMatrixEQLink, 1, 0, 2);
    m.put(kMatrixEQ, 1, kEQ1G, 30);
    m.put(kMixEQ, 3, kEQ5G, 50);
    ElemParamRec rec{kMixEQLink, 3, 0, 2};
    // Only the parameters the matrix EQ has are copied: band 1 gain takes 30 from the matrix, and
    // band 5 keeps the mix's own 50.
    LinkOnJob(m.elements(), &rec, 0x1FFF, &gMixEQLinkInfo);
    EXPECT_EQ(m.get(kMixEQ, 3, kEQ1G), 30);
    EXPECT_EQ(m.get(kMixEQ, 3, kEQ5G), 50);
}

TEST(RelatedLinkOnJob, AGEQUnitAlsoTakesThePEQSelection)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Parameter 0 of kGEQ is the link group; channel 4 is its only member, so channel 7 joining
    // group 1 takes channel 4's band value and its kGeqPeq selection.
    m.put(kGEQ, 4, 0, 1);
    m.put(kGEQ, 4, 5, 10);
    m.put(kGeqPeq, 4, 0, 1);
    ElemParamRec rec{kGEQ, 7, 0, 1};
    LinkOnJob(m.elements(), &rec, 0x1FFF, &gGEQLinkInfo);
    EXPECT_EQ(m.get(kGEQ, 7, 5), 10);
    EXPECT_EQ(m.get(kGeqPeq, 7, 0), 1);
}

// LinkJob shares the written value with every member of the writer's group, across mix, matrix and
// stereo elements, and writes the writing channel too (mix 0 reads 77). Word 0 of kSceneOutputLink
// is a mask of enabled groups: 0x1 enables group 1 only, so group 2 shares nothing, while 0x2
// enables group 2. Mix 5 sits in group 1 and stays at 0.
TEST(RelatedLinkJob, SharesWithEveryKindOnlyWhileTheGroupIsEnabled)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kMixCompLink, 0, 0, 2);
    m.put(kMatrixCompLink, 3, 0, 2);
    m.put(kStereoCompLink, 1, 0, 2);
    m.put(kMixCompLink, 5, 0, 1);
    ElemParamRec rec{kMixComp, 0, kCompGain, 77};

    m.put(kSceneOutputLink, 0, 0, 0x1); // only group 1 enabled
    LinkJob(m.elements(), &rec, 0x1FFF, &gMixCompLinkInfo);
    EXPECT_EQ(m.get(kMatrixComp, 3, kCompGain), 0);
    EXPECT_EQ(m.get(kStereoComp, 1, kCompGain), 0);

    m.put(kSceneOutputLink, 0, 0, 0x2);
    LinkJob(m.elements(), &rec, 0x1FFF, &gMixCompLinkInfo);
    EXPECT_EQ(m.get(kMixComp, 0, kCompGain), 77);
    EXPECT_EQ(m.get(kMatrixComp, 3, kCompGain), 77);
    EXPECT_EQ(m.get(kStereoComp, 1, kCompGain), 77);
    EXPECT_EQ(m.get(kMixComp, 5, kCompGain), 0);
}

TEST(RelatedLinkPairJob, ReachesEveryGroupThroughStereoPairsOnce)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Parameter 1 of kSceneInputLink holds the enable mask for the input EQ groups.
    m.put(kSceneInputLink, 0, 1, 0x1); // EQ group 1 enabled; group 2 is not
    for (std::uint32_t c : {0u, 1u, 4u, 5u})
        m.put(kInputPair, c, 0, 1);
    m.put(kInputEQLink, 0, 0, 1);
    m.put(kInputEQLink, 1, 0, 2);
    m.put(kInputEQLink, 4, 0, 2); // paired with 5, which is in no group
    announcements().clear();

    ElemParamRec rec{kInputEQ, 0, kEQ1G, 60};
    // Channels 0, 1 and 4 each get exactly one change announcement, and no channel is announced
    // twice. Channel 5 is the partner of 4 but belongs to no group, so it stays at 0.
    EXPECT_EQ(LinkPairJob(m.elements(), &rec, 0x1FFF, &gInputEQLinkInfo, kInputPair, 0), 1);
    EXPECT_EQ(changesOf(kInputEQ), (std::map<std::uint32_t, int>{{0, 1}, {1, 1}, {4, 1}}));
    EXPECT_EQ(m.get(kInputEQ, 5, kEQ1G), 0);
}

// With group 1 not enabled, the job only copies to the stereo partner: channel 1 gets 60, and
// channel 4, a group 1 member, stays at 0.
TEST(RelatedLinkPairJob, OutsideAnEnabledGroupItIsThePairJob)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kInputPair, 0, 0, 1);
    m.put(kInputEQLink, 0, 0, 1);
    m.put(kInputEQLink, 4, 0, 1); // group 1 exists but is not enabled
    ElemParamRec rec{kInputEQ, 0, kEQ1G, 60};
    EXPECT_EQ(LinkPairJob(m.elements(), &rec, 0x1FFF, &gInputEQLinkInfo, kInputPair, 0), 1);
    EXPECT_EQ(m.get(kInputEQ, 1, kEQ1G), 60);
    EXPECT_EQ(m.get(kInputEQ, 4, kEQ1G), 0);
}

// A two-channel element: parameter 0 the gang mode, parameter 1 a level 0-100.
struct GangTables {
    // Builds a table with one element of two channels holding the mode and the level; each case
    // builds its own memory from it.
    GangTables()
    {
        const auto mode = builder.addParam(testtables::param(0, 3, 0, 1));
        const auto level = builder.addParam(testtables::param(0, 100, 0, 1));
        testtables::ElementSpec shape;
        shape.channels = 2;
        shape.records = {mode, level};
        builder.addElement(shape);
    }
    testtables::TableBuilder builder;
};

// Mode 1 moves the partner by the same step and cuts the step so the partner stays in 0..100. From
// 10 to 30 with the partner at 95, the step of 20 is cut to 5: channel 15, partner 100, record 15.
// Mode 2 moves the partner the opposite way (50 - 20 = 30); if that leaves the range (5 - 20 =
// -15), it drops the whole change, answers 0 and resets the record to the current 10. Mode 3 gives
// the partner the same value, and mode 0 moves nothing.
TEST(RelatedGangJob, ModesMoveThePartnerWithinItsRange)
{
    struct Case {
        const char* what;
        std::int32_t mode, current, partner, written;
        std::int32_t answer, channelAfter, partnerAfter, recordAfter;
    };
    const Case cases[] = {
        {"mode 0 moves nothing", 0, 10, 95, 30, 0, 10, 95, 30},
        {"mode 1 cut at the maximum", 1, 10, 95, 30, 1, 15, 100, 15},
        {"mode 1 cut at the minimum", 1, 50, 3, 40, 1, 47, 0, 47},
        {"mode 1 within range", 1, 10, 20, 30, 1, 30, 40, 30},
        {"mode 2 leaving the range drops the change", 2, 10, 5, 30, 0, 10, 5, 10},
        {"mode 2 within range", 2, 10, 50, 30, 1, 30, 30, 30},
        {"mode 3 same value", 3, 10, 95, 30, 1, 30, 30, 30},
    };
    for (const Case& c : cases) {
        GangTables t;
        testtables::BuiltMemory built;
        ASSERT_EQ(built.build(t.builder), 0);
        CElement* e = built.element(0);
        e->SetRelatedParam(0, 0, 0, c.mode, 0x1FFF);
        e->SetRelatedParam(0, 0, 1, c.current, 0x1FFF);
        e->SetRelatedParam(0, 1, 1, c.partner, 0x1FFF);
        ElemParamRec rec{0, 0, 1, c.written};
        // In every case the record's value afterwards equals the channel's stored value, so
        // callers store what the gang allowed.
        EXPECT_EQ(GangJob(built.memory->GetElements(), &rec, 0x1FFF, 0), c.answer) << c.what;
        EXPECT_EQ(e->GetIndParamCore(0, 1, kPreviewStateAuto), c.channelAfter) << c.what;
        EXPECT_EQ(e->GetIndParamCore(1, 1, kPreviewStateAuto), c.partnerAfter) << c.what;
        EXPECT_EQ(rec.value, c.recordAfter) << c.what;
    }
}

// The send level from mix 4 to matrix 2 also goes to matrix 3 when matrix 2 is paired. The partner
// mix 5 receives both sends only when the mix and the matrix are both paired. A paired source
// alone moves nothing, not even 5's send to matrix 2.
TEST(RelatedToMatrixJob, FollowsPairedMatricesAndPairedSources)
{
    struct Case {
        const char* what;
        bool matrixPaired, sourcePaired;
        std::int32_t ownPartnerSend, partnerSend, partnerPartnerSend;
    };
    const Case cases[] = {
        {"matrix 3 unpaired, source paired", false, true, 0, 0, 0},
        {"matrix paired, source unpaired", true, false, 500, 0, 0},
        {"both paired", true, true, 500, 500, 500},
    };
    for (const Case& c : cases) {
        Memory m;
        ASSERT_TRUE(m.ok());
        m.put(kMatrixPair, 2, 0, c.matrixPaired ? 1 : 0);
        m.put(kMixPair, 4, 0, c.sourcePaired ? 1 : 0);
        ElemParamRec rec{kMixToMatrixLevel, 4, 2, 500};
        ToMatrixJob(m.elements(), &rec, 0x1FFF, kMixPair);
        EXPECT_EQ(m.get(kMixToMatrixLevel, 4, 3), c.ownPartnerSend) << c.what;
        EXPECT_EQ(m.get(kMixToMatrixLevel, 5, 2), c.partnerSend) << c.what;
        EXPECT_EQ(m.get(kMixToMatrixLevel, 5, 3), c.partnerPartnerSend) << c.what;
    }
}

} // namespace
