// The external A/D unit procedures: type 2 rounds the gains to 6 dB steps,
// ganged gain pairs move together.
#include "relatedfixture.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/memory/procs/related_ka316.h"

#include <gtest/gtest.h>

using namespace reltest;

namespace {

constexpr std::uint32_t kKA316 = 145, kType = 0, kGang12 = 1, kGain1 = 5, kGain2 = 6, kGain3 = 7;

TEST(RelatedKA316, TypeTwoRoundsEveryGainToSixDecibelSteps)
{
    struct Case {
        std::int32_t type;
        std::int32_t before[3];
        std::int32_t after[3];
    };
    const Case cases[] = {
        {2, {7, 9, 15}, {6, 12, 18}},
        {2, {0, 71, 72}, {0, 72, 72}},
        {1, {7, 9, 15}, {7, 9, 15}},
    };
    for (const Case& c : cases) {
        Memory m;
        ASSERT_TRUE(m.ok());
        for (int i = 0; i < 3; ++i)
            m.put(kKA316, 3, kGain1 + i, c.before[i]);
        ElemParamRec rec{kKA316, 3, kType, c.type};
        KA316TypeProc(m.elements(), &rec, 0x1FFF);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m.get(kKA316, 3, kGain1 + i), c.after[i]) << "type " << c.type << " gain " << i + 1;
    }
}

TEST(RelatedKA316, AnotherElementMayCarryTheType)
{
    // The setup copy of the unit type runs the same rounding on the unit.
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kKA316, 2, kGain3, 9);
    ElemParamRec rec{168, 2, 0, 2};
    KA316TypeProc(m.elements(), &rec, 0x1FFF);
    EXPECT_EQ(m.get(kKA316, 2, kGain3), 12);
}

TEST(RelatedKA316, GangedGainsMoveTogetherWithinTheRange)
{
    Memory m(relatedOnlyTables());
    ASSERT_TRUE(m.ok());
    CElement* unit = m.e(kKA316);
    m.put(kKA316, 0, kGang12, 1);
    m.put(kKA316, 0, kGain1, 12);
    m.put(kKA316, 0, kGain2, 70); // maximum 72: a change of +8 is cut to +2
    EXPECT_EQ(unit->SetIndParamAndDirty(0, kGain1, 20, 0x1FFF), MemResult::kOk);
    EXPECT_EQ(m.get(kKA316, 0, kGain1), 14);
    EXPECT_EQ(m.get(kKA316, 0, kGain2), 72);

    // Gain 2 written moves gain 1 down by the same change.
    EXPECT_EQ(unit->SetIndParamAndDirty(0, kGain2, 60, 0x1FFF), MemResult::kOk);
    EXPECT_EQ(m.get(kKA316, 0, kGain1), 2);
    EXPECT_EQ(m.get(kKA316, 0, kGain2), 60);

    // Without the gang switch the partner stays.
    m.put(kKA316, 0, kGang12, 0);
    EXPECT_EQ(unit->SetIndParamAndDirty(0, kGain1, 30, 0x1FFF), MemResult::kOk);
    EXPECT_EQ(m.get(kKA316, 0, kGain2), 60);
}

TEST(RelatedKA316, NothingWhileTheHeadAmpLibraryRecalls)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kKA316, 0, kGang12, 1);
    m.put(kKA316, 0, kGain3, 7);
    m.mixer().GetLibrary(11)->SetLibRecalling(true, 2);
    ElemParamRec gain{kKA316, 0, kGain1, 30};
    EXPECT_EQ(KA316Proc(m.elements(), &gain, 0x1FFF), 1);
    EXPECT_EQ(gain.value, 30);
    EXPECT_EQ(m.get(kKA316, 0, kGain2), 0);
    ElemParamRec type{kKA316, 0, kType, 2};
    EXPECT_EQ(KA316Proc(m.elements(), &type, 0x1FFF), 1);
    EXPECT_EQ(m.get(kKA316, 0, kGain3), 7);
    m.mixer().GetLibrary(11)->SetLibRecalling(false, 0);
    EXPECT_EQ(KA316Proc(m.elements(), &type, 0x1FFF), 1);
    EXPECT_EQ(m.get(kKA316, 0, kGain3), 6);
}

} // namespace
