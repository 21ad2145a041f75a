// The computed-value procedures on the built-in table set.
#include "builtinmemory.h"

#include <gtest/gtest.h>

using namespace computedtest;

namespace {

std::int32_t code(const char* s)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | std::uint8_t(s[i]);
    return static_cast<std::int32_t>(v);
}

// While a scene is previewed, the backup faders and pans read the previewed
// scene; afterwards they read their own values again.
TEST(ComputedGet, BackupsReadThePreviewedScene)
{
    BuiltInMemory m;
    ASSERT_EQ(m.built, 0);
    struct Case {
        std::uint32_t backup, scene, parameter, channel;
        std::int32_t own, current, previewed;
    };
    const Case cases[] = {
        {333, 39, 0, 5, 100, 300, 700},  // input fader
        {334, 62, 0, 3, 110, 310, 710},  // mix fader
        {335, 81, 0, 7, 120, 320, 720},  // matrix fader
        {336, 95, 0, 1, 130, 330, 730},  // stereo fader
        {337, 111, 0, 2, 140, 340, 740}, // DCA fader
        {338, 38, 1, 4, -10, 20, -30},   // channel pan
    };
    for (const Case& c : cases) {
        m.set(c.backup, c.channel, c.parameter, c.own);
        m.set(c.scene, c.channel, c.parameter, c.current);
        m.setPreview(c.scene, c.channel, c.parameter, c.previewed);
    }
    for (const Case& c : cases)
        EXPECT_EQ(m.e(c.backup)->GetIndParam(c.channel, c.parameter), c.own) << c.backup;
    m.preview(true);
    for (const Case& c : cases)
        EXPECT_EQ(m.e(c.backup)->GetIndParam(c.channel, c.parameter), c.previewed) << c.backup;
    m.preview(false);
    for (const Case& c : cases)
        EXPECT_EQ(m.e(c.backup)->GetIndParam(c.channel, c.parameter), c.own) << c.backup;
    // A raw read never runs the procedure.
    m.preview(true);
    EXPECT_EQ(m.e(333)->GetIndParam(5, 0, true), m.e(333)->GetIndParamCore(5, 0, kPreviewStateAuto));
}

TEST(ComputedGet, BackupPanModeAlwaysReadsTheInputPan)
{
    BuiltInMemory m;
    ASSERT_EQ(m.built, 0);
    m.set(338, 6, 0, 1);
    m.set(38, 6, 0, 3);
    EXPECT_EQ(m.e(338)->GetIndParam(6, 0), 3);
}

// The heard on state reads its own current value in preview, not its preview copy.
TEST(ComputedGet, ActiveOnKeepsTheCurrentValueInPreview)
{
    BuiltInMemory m;
    ASSERT_EQ(m.built, 0);
    for (std::uint32_t backup : {339u, 340u, 341u, 342u}) {
        m.set(backup, 1, 0, 1);
        m.setPreview(backup, 1, 0, 0);
    }
    m.preview(true);
    for (std::uint32_t backup : {339u, 340u, 341u, 342u}) {
        EXPECT_EQ(m.e(backup)->GetIndParamCore(1, 0, kPreviewStateAuto), 0) << backup;
        EXPECT_EQ(m.e(backup)->GetIndParam(1, 0), 1) << backup;
    }
}

TEST(ComputedGet, GEQFaderAssignShowsOnlyOnTheGEQPageUnlessKept)
{
    BuiltInMemory m;
    ASSERT_EQ(m.built, 0);
    struct Case {
        const char* page;
        std::int32_t autoRestore;
        std::int32_t read;
    };
    const Case cases[] = {
        {"MENU", 1, 0},
        {"GEQP", 1, 9},
        {"MENU", 0, 9},
    };
    for (const Case& c : cases) {
        m.set(279, 0, 0, code(c.page));
        m.set(287, 0, 41, c.autoRestore);
        for (std::uint32_t p : {40u, 48u}) {
            m.set(287, 0, p, 9);
            EXPECT_EQ(m.e(287)->GetIndParam(0, p), c.read) << c.page << " " << c.autoRestore << " " << p;
        }
    }
}

TEST(ComputedGet, SceneRecallUndoIsHiddenInPreview)
{
    BuiltInMemory m;
    ASSERT_EQ(m.built, 0);
    m.set(302, 0, 4, 3);
    m.set(302, 1, 4, 3);
    EXPECT_EQ(m.e(302)->GetIndParam(0, 4), 3);
    m.preview(true);
    m.setPreview(302, 0, 4, 3);
    m.setPreview(302, 1, 4, 3);
    EXPECT_EQ(m.e(302)->GetIndParam(0, 4), 1);
    EXPECT_EQ(m.e(302)->GetIndParam(1, 4), 3);
}

// Procedures without a rule leave the stored value as it is, even outside the descriptor's range.
TEST(ComputedGet, ProceduresWithoutARuleAnswerTheStoredValue)
{
    BuiltInMemory m;
    ASSERT_EQ(m.built, 0);
    struct Case {
        std::uint32_t element, channel, parameter;
        std::int32_t value;
    };
    const Case cases[] = {
        {55, 3, 2, 40},      // input-to-mix pan
        {245, 10, 1, 200},   // time-code event
        {244, 10, 0, 1},     // time-code event validity
        {242, 0, 4, 1},      // time-code status
        {302, 3, 1, 77},     // library status
        {302, 3, 9, 12},     // library undo number
    };
    for (const Case& c : cases) {
        m.set(c.element, c.channel, c.parameter, c.value);
        EXPECT_EQ(m.e(c.element)->GetIndParam(c.channel, c.parameter), c.value) << c.element;
    }
}

} // namespace
