// Patch elements seen through the source-conversion table.
#include "tablebuilder.h"

#include "mixcore/memory/elementvsc.h"
#include "mixcore/memory/memids.h"

#include <gtest/gtest.h>

using namespace testtables;

namespace {

class MemSourceConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.fillTo(memid::kPatchInInput, 4);
        b.addElement({.area = 1, .channels = 4, .records = {0}, .preview = true}); // 125
        b.fillTo(memid::kSetupVSCOn, 4);
        b.addElement({.area = 4, .records = {b.addParam(testtables::param(0, 1, 0, 0))}}); // 271 kSetupVSCOn
        b.addElement({.area = 4, .channels = 121, .records = {0}});                       // 272 kSetupVSCTable
        ASSERT_EQ(built.build(b), 0);
        patch = dynamic_cast<CElementVSC*>(built.element(memid::kPatchInInput));
        ASSERT_NE(patch, nullptr);
        CElement* table = built.element(memid::kSetupVSCTable);
        for (std::uint32_t c = 0; c < 121; ++c)
            table->SetIndParamCore(c, 0, (c + 100) % 256, kPreviewStateAuto);
    }
    void conversion(bool on)
    {
        built.element(memid::kSetupVSCOn)->SetIndParamCore(0, 0, on ? 1 : 0, kPreviewStateAuto);
    }
    TableBuilder b;
    BuiltMemory built;
    CElementVSC* patch = nullptr;
};

TEST_F(MemSourceConversion, ConvertedValuesWhileConversionIsOn)
{
    ASSERT_EQ(patch->SetIndParamAndDirty(2, 0, 7, 0x1FFF), 0);
    ASSERT_EQ(patch->SetIndParamAndDirty(3, 0, 130, 0x1FFF), 0);
    conversion(true);
    patch->DataCopyAndConvert(0x02);
    EXPECT_EQ(patch->GetIndParam(2, 0), 107); // through the table
    EXPECT_EQ(patch->GetIndParam(3, 0), 130); // past the table: as it is
    // Converting again marks the channels whose shown value differs from the plain one.
    patch->ResetAllParamDirty(0x1FFF);
    patch->DataCopyAndConvert(0x02);
    EXPECT_TRUE(patch->GetIndParamDirty(2, 0, 0x02, false));
    EXPECT_FALSE(patch->GetIndParamDirty(3, 0, 0x02, false));

    // A library store reads plain values.
    patch->SetLibStoreing(true);
    EXPECT_EQ(patch->GetIndParam(2, 0), 7);
    patch->SetLibStoreing(false);

    // Writes go to the converted run and leave the plain value.
    ASSERT_EQ(patch->SetIndParamAndDirty(2, 0, 9, 0x1FFF), 0);
    EXPECT_EQ(patch->GetIndParam(2, 0), 9);
    EXPECT_EQ(patch->SetIndParamCoreComp(2, 0, 9), MemResult::kSameParam);
    conversion(false);
    EXPECT_EQ(patch->GetIndParam(2, 0), 7);

    // A library recall writes the plain value even while converting.
    conversion(true);
    patch->SetLibRecalling(true);
    ASSERT_EQ(patch->SetIndParamAndDirty(2, 0, 11, 0x1FFF), 0);
    patch->SetLibRecalling(false);
    conversion(false);
    EXPECT_EQ(patch->GetIndParam(2, 0), 11);
}

} // namespace
