// The values of a memory's elements taken and put into another memory of
// the same tables: both images, only where they differ, each write marked;
// values kept stay.
#include "tablebuilder.h"

#include "mixcore/memory/elementvalues.h"

#include <gtest/gtest.h>

using namespace testtables;

namespace {

// Element indices in the tables built by SetUp, and the dirty set that Restore is asked to mark.
constexpr std::uint32_t kPreviewed = 1;
constexpr std::uint32_t kOther = 2;
constexpr std::uint32_t kEditor = 0x02;

class MemElementValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A 0 to 1 parameter and a 0 to 1023 one; elements 0 and 2 otherwise use descriptor 0, and
        // only element 1 has a preview image.
        const std::uint16_t bit = b.addParam(param(0, 1, 0, 0));
        const std::uint16_t word = b.addParam(param(0, 1023, 0, 2));
        b.addElement({.records = {0}});
        b.addElement({.channels = 3, .records = {0, bit, word}, .preview = true}); // kPreviewed
        b.addElement({.channels = 3, .records = {0}});                              // kOther
        // Source and target come from the same builder, so their element and parameter layouts
        // match, as Restore requires.
        ASSERT_EQ(source.build(b), 0);
        ASSERT_EQ(target.build(b), 0);
        CElement* e = source.element(kPreviewed);
        for (std::uint32_t c = 0; c < 3; ++c) {
            // Source current values per channel c: 10 + c, c % 2 and 500 + c; the word parameter
            // also holds 700 + c in the preview image.
            e->SetIndParamCore(c, 0, 10 + c, kPreviewStateCurrent);
            e->SetIndParamCore(c, 1, c % 2, kPreviewStateCurrent);
            e->SetIndParamCore(c, 2, 500 + c, kPreviewStateCurrent);
            e->SetIndParamCore(c, 2, 700 + c, kPreviewStatePreview);
        }
    }
    // Sets the target's values as the source holds them, then a few others.
    void targetDiffers()
    {
        // Copies both images from the source first, so only the changes below differ.
        CElement* e = target.element(kPreviewed);
        for (std::uint32_t p = 0; p < 3; ++p)
            for (std::uint32_t c = 0; c < 3; ++c)
                for (EPreviewState image : {kPreviewStateCurrent, kPreviewStatePreview})
                    e->SetIndParamCore(c, p, source.element(kPreviewed)->GetIndParamCore(c, p, image), image);
        // Five differences: four in element 1 (three current, one preview) and one in element 2;
        // all marks are then cleared so the test sees only the marks Restore sets.
        e->SetIndParamCore(1, 0, 99, kPreviewStateCurrent);
        e->SetIndParamCore(2, 1, 1, kPreviewStateCurrent);
        e->SetIndParamCore(0, 2, 1000, kPreviewStateCurrent);
        e->SetIndParamCore(2, 2, 1, kPreviewStatePreview);
        target.element(kOther)->SetIndParamCore(0, 0, 55, kPreviewStateCurrent);
        for (std::uint32_t i = 0; i < 3; ++i)
            target.element(i)->ResetAllParamDirty(0x1FFF);
    }
    std::int32_t held(std::uint32_t p, std::uint32_t c, EPreviewState image = kPreviewStateCurrent) const
    {
        return target.element(kPreviewed)->GetIndParamCore(c, p, image);
    }
    bool marked(std::uint32_t p, std::uint32_t c) const
    {
        return target.element(kPreviewed)->GetIndParamDirty(c, p, kEditor, false);
    }

    TableBuilder b;
    BuiltMemory source;
    BuiltMemory target;
};

TEST_F(MemElementValues, TheValuesThatDifferComeBackInBothImagesAndAreMarked)
{
    targetDiffers();
    const CElementValues values(*source.memory);
    // One write for each of the five differences, including element 2's value, which goes back
    // from 55 to 0.
    EXPECT_EQ(values.Restore(*target.memory, kEditor), 5u);
    for (std::uint32_t p = 0; p < 3; ++p)
        for (std::uint32_t c = 0; c < 3; ++c) {
            EXPECT_EQ(held(p, c), source.element(kPreviewed)->GetIndParamCore(c, p, kPreviewStateCurrent)) << p << "/" << c;
            EXPECT_EQ(held(p, c, kPreviewStatePreview),
                      source.element(kPreviewed)->GetIndParamCore(c, p, kPreviewStatePreview))
                << p << "/" << c;
        }
    // Marked for whatever shows them, not for the console; the values that
    // were already right are not marked.
    EXPECT_TRUE(marked(0, 1));
    EXPECT_TRUE(marked(1, 2));
    EXPECT_TRUE(marked(2, 0));
    EXPECT_FALSE(marked(0, 0));
    EXPECT_FALSE(marked(1, 1));
    // Restore marks only the set it is given; set 0x20 stays clear.
    EXPECT_FALSE(target.element(kPreviewed)->GetIndParamDirty(1, 0, 0x20, false));
    EXPECT_EQ(target.element(kOther)->GetIndParamCore(0, 0, kPreviewStateCurrent), 0);
    // Once both memories match, a second Restore writes nothing and returns 0.
    EXPECT_EQ(values.Restore(*target.memory, kEditor), 0u) << "nothing differs any more";
}

TEST_F(MemElementValues, AKeptValueStays)
{
    targetDiffers();
    const CElementValues values(*source.memory);
    // The filter gets element, parameter and channel in that order; it keeps element 1's parameter
    // 0 on channel 1 and all of element 2, so 5 - 2 = 3 values are written.
    const auto kept = [](std::uint32_t e, std::uint32_t p, std::uint32_t c) {
        return (e == kPreviewed && p == 0 && c == 1) || e == kOther;
    };
    EXPECT_EQ(values.Restore(*target.memory, kEditor, kept), 3u);
    // The kept value stays 99 and unmarked, while parameter 2 on channel 0 goes back from 1000 to
    // 500.
    EXPECT_EQ(held(0, 1), 99);
    EXPECT_FALSE(marked(0, 1));
    EXPECT_EQ(held(2, 0), 500);
    EXPECT_EQ(target.element(kOther)->GetIndParamCore(0, 0, kPreviewStateCurrent), 55);
}

} // namespace
