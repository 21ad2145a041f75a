// The reverb graph and its knobs: construction and presets, zoom, colours,
// dirty curves, knob texts and drags, against a small memory API.

#include "guiserver/cmarshalldispatcher.h"
#include "mixwidgets/graphs/reverb/creverbgraph.h"
#include "mixwidgets/graphs/reverb/reverbknob.h"
#include "mixwidgets/graphs/reverb/revshape.h"
#include "tests/mixwidgets/graphs/graphtestsupport.h"
#include "tests/parambind/boundvalues/boundtestapi.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using GraphTest::PaintCounter;

// The element number the fixture registers under the name kEffect, and the channel each knob is
// expected to bind to; the memory API keys ranges and stored values by element, parameter and this
// channel.
constexpr int kEffect = 118;
constexpr int kUnit = 1;

// Answers the display text "#<value>" and remembers the values asked for.
class ReverbTestAPI : public BoundTestAPI {
public:
    // Mutable because the override is const; tests clear it just before reading a text, so it then
    // holds only the values that text asked for.
    mutable QList<int> asked;
    HResult MAPI_getDisplayStringForValue(short, int, QString* text, QPixmap*, int value, int, short,
                                          short) const override
    {
        asked.append(value);
        // The reply has a space on each side, yet TextIsTheDisplayTextOfTheConsoleValue expects
        // "#9", so the knob's text comes back without those spaces.
        if (text)
            *text = QStringLiteral(" #%1 ").arg(value);
        return kOk;
    }
};

// True as soon as any curve flag is set, meaning a parameter change asked for curves to be
// recomputed; an empty flag list gives false.
bool anyDirty(const CReverbGraph& g)
{
    for (bool d : g.dirtyFlags()) {
        if (d)
            return true;
    }
    return false;
}

// With no server assigned, the default graph is Large Hall on zoom 4, and every one of the ten
// knobs shows "None".
TEST(CReverbGraph, NewGraphShowsLargeHallOnTheFourSecondAxis)
{
    CReverbGraph g;
    EXPECT_EQ(g.zoom(), 4);
    EXPECT_EQ(g.reverbType(), CReverbGraph::Large_Hall);
    EXPECT_EQ(g.GetParameter(1), 26.0f);
    EXPECT_EQ(g.GetParameter(3), 200.0f);
    EXPECT_EQ(g.GetParameter(0), 0.0f);
    ASSERT_EQ(g.knobs().size(), 10);
    for (ReverbKnob* k : g.knobs())
        EXPECT_EQ(k->valueText(), QStringLiteral("None")) << k->objectName().toStdString();
}

TEST(CReverbGraph, EnvelopesStandOnTheirPlanes)
{
    CReverbGraph g;
    g.updateData();
    // Each band's plane sits 30 pixels right of and 30 pixels above the previous one, e.g.
    // 59→89→119 and 273→243→213. The 282 points are a front point, 280 points whose x runs from
    // start to start + 279, and a back point at start + 280. Every inner y stays within 84 pixels
    // above the plane's base.
    const QPoint start[3] = {{59, 273}, {89, 243}, {119, 213}};
    const QPoint end[3] = {{339, 273}, {369, 243}, {399, 213}};
    for (int b = 0; b < 3; ++b) {
        const auto& pts = g.bandPoints(b);
        ASSERT_EQ(pts.size(), 282u);
        EXPECT_EQ(pts.front(), start[b]) << b;
        EXPECT_EQ(pts.back(), end[b]) << b;
        for (int i = 1; i <= 280; ++i) {
            EXPECT_EQ(pts[i].x(), start[b].x() + i - 1);
            EXPECT_LE(pts[i].y(), start[b].y());
            EXPECT_GE(pts[i].y(), start[b].y() - 84);
        }
    }
    // The reverb-time curve lies on the floor, the filter curve on the left wall.
    for (int i = 0; i < 90; ++i) {
        EXPECT_EQ(g.rtPoints()[i].y(), 293 - i) << i;
        EXPECT_GE(g.rtPoints()[i].x(), 39 + i) << i;
        EXPECT_EQ(g.filterPoints()[i].x(), 39 + i) << i;
    }
}

// Plate_2 loads its own values for 11, 4 and 9, but shares parameters 1, 6 and 7 with Plate_1, so
// switching between them leaves those equal.
TEST(CReverbGraph, PresetsAndTypes)
{
    CReverbGraph g;
    g.setReverbType(CReverbGraph::Plate_2);
    EXPECT_EQ(g.GetParameter(11), 2.0f);
    EXPECT_EQ(g.GetParameter(4), 15.0f);
    EXPECT_EQ(g.GetParameter(9), 0.0f);
    const float plate2[] = {g.GetParameter(1), g.GetParameter(6), g.GetParameter(7)};
    g.setReverbType(CReverbGraph::Plate_1);
    EXPECT_EQ(g.GetParameter(1), plate2[0]);
    EXPECT_EQ(g.GetParameter(6), plate2[1]);
    EXPECT_EQ(g.GetParameter(7), plate2[2]);
    // The current type again changes nothing.
    g.SetParameter(1, 40);
    g.setReverbType(CReverbGraph::Plate_1);
    EXPECT_EQ(g.GetParameter(1), 40.0f);
}

TEST(CReverbGraph, ZoomSignals)
{
    CReverbGraph g;
    QSignalSpy spy(&g, &CReverbGraph::zoomUpdated);
    g.setZoom(8);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 8);
    // Beyond the table from the last zoom: clamped, and still announced.
    g.setZoom(9);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 8);
    EXPECT_EQ(g.zoom(), 8);
    // Setting the zoom already in force emits nothing.
    g.setZoom(8);
    EXPECT_EQ(spy.count(), 0);
}

// Parameter 10 causes no repaint and no auto-zoom refit, and leaves every curve clean; parameter 1
// marks curves dirty.
TEST(CReverbGraph, MixNeitherRepaintsNorRezooms)
{
    CReverbGraph g;
    g.resize(500, 390);
    g.setAutoZoom(true);
    g.setZoom(2);
    g.updateData();
    PaintCounter counter;
    g.installEventFilter(&counter);
    g.show();
    QCoreApplication::processEvents();
    // Paints are counted only after the first show has been processed, so only repaints caused by
    // SetParameter(10) would raise the count.
    const int paints = counter.paints;
    g.SetParameter(10, 64);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, paints);
    EXPECT_EQ(g.zoom(), 2);
    EXPECT_FALSE(anyDirty(g));
    g.SetParameter(1, 40);
    EXPECT_TRUE(anyDirty(g));
}

// At diffusion 0 all three bands share one dark fill. At 10 they differ only in green, 10, 99 and
// 141 from band 0 to band 2.
TEST(CReverbGraph, DiffusionSetsTheFills)
{
    CReverbGraph g;
    g.SetParameter(2, 0);
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(g.fillColor(b), QColor(7, 29, 43)) << b;
    g.SetParameter(2, 10);
    EXPECT_EQ(g.fillColor(2), QColor(6, 141, 176));
    EXPECT_EQ(g.fillColor(1), QColor(6, 99, 176));
    EXPECT_EQ(g.fillColor(0), QColor(6, 10, 176));
}

TEST(ReverbKnob, ThreeRowPictureRectangleIsOneRowHigh)
{
    CReverbGraph g;
    for (ReverbKnob* k : g.knobs()) {
        SCOPED_TRACE(k->objectName().toStdString());
        // A 16-pixel-high rect for a 15-pixel row means knobRect counts both edges.
        ASSERT_EQ(k->rowHeight(), 15); // 45 / 3 or 30 / 2
        EXPECT_EQ(k->knobRect().height(), 16); // edges inclusive
    }
}

class ReverbKnobTest : public ::testing::Test {
protected:
    // Names, channel count, ranges and Large Hall values go into the API first. The graph is then
    // built in the shown window. The server is assigned last, on channel kUnit, and the binding
    // test checks that it resolved the names.
    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        api.elementNames.insert(QStringLiteral("kEffect"), kEffect);
        api.channelCounts.insert(kEffect, 4);
        for (int p = 1; p <= 10; ++p)
            api.parameterNames.insert(QStringLiteral("kEffectParam%1").arg(p), p);
        // Entry 0 is a placeholder so that index equals parameter number; e.g. parameter 1 ranges
        // 0..69 and parameter 2 ranges 0..1250.
        const int max[11] = {0, 69, 1250, 9, 13, 10, 31, 63, 58, 52, 26};
        for (int p = 1; p <= 10; ++p) {
            api.minimums.insert({kEffect, p, kUnit}, 0);
            api.maximums.insert({kEffect, p, kUnit}, max[p]);
        }
        // Large Hall in console units.
        const int hall[11] = {0, 26, 200, 7, 11, 10, 30, 51, 31, 0, 9};
        // Parameter p starts at hall[p] on channel kUnit; index 0 is again unused.
        for (int p = 1; p <= 10; ++p)
            api.store(kEffect, p, kUnit, hall[p]);
        window.resize(520, 400);
        graph = new CReverbGraph(&window, "ReverbGraph");
        graph->setGeometry(0, 0, 500, 390);
        // Knobs append their own parameter name to this address, giving e.g.
        // "FEkEffect/kEffectParam3".
        graph->setNamedAddress(QStringLiteral("FEkEffect"));
        window.show();
        ASSERT_EQ(api.MAPI_assignServer(&window, kUnit), kOk);
    }
    // Looks a knob up by its id, which need not match its child position; the diffusion knob is id
    // 2 yet drags parameter 5.
    ReverbKnob* knob(int id) const { return graph->knobById(id); }

    ReverbTestAPI api;
    QWidget window;
    CReverbGraph* graph = nullptr;
};

// Child k binds parameter k + 1 on element kEffect, channel kUnit.
TEST_F(ReverbKnobTest, KnobsBindToTheEffectParametersInChildOrder)
{
    const QList<ReverbKnob*> knobs = graph->knobs();
    ASSERT_EQ(knobs.size(), 10);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(knobs[k]->namedAddress(), QStringLiteral("FEkEffect/kEffectParam%1").arg(k + 1)) << k;
        EXPECT_EQ(knobs[k]->element, kEffect) << k;
        EXPECT_EQ(knobs[k]->parameter, k + 1) << k;
        EXPECT_EQ(knobs[k]->channel, kUnit) << k;
    }
}

// The graph value 43 becomes console value 9 before the display text is asked for, and 9 is the
// only value asked.
TEST_F(ReverbKnobTest, TextIsTheDisplayTextOfTheConsoleValue)
{
    ReverbKnob* lpf = knob(5);
    ASSERT_NE(lpf, nullptr);
    graph->SetParameter(5, 43);
    api.asked.clear();
    EXPECT_EQ(lpf->valueText(), QStringLiteral("#9"));
    EXPECT_EQ(api.asked, QList<int>{9});
}

// A console change equal to the stored value keeps every curve clean. A new room size lands
// unchanged in GetParameter(6) and dirties the curves.
TEST_F(ReverbKnobTest, RefreshWithTheStoredValueLeavesTheGraphAlone)
{
    graph->updateData();
    ASSERT_FALSE(anyDirty(*graph));
    api.consoleChange(kEffect, 1, kUnit, 26); // reverb time unchanged
    QCoreApplication::processEvents();
    EXPECT_FALSE(anyDirty(*graph));
    api.consoleChange(kEffect, 6, kUnit, 20); // room size
    QCoreApplication::processEvents();
    EXPECT_EQ(graph->GetParameter(6), 20.0f);
    EXPECT_TRUE(anyDirty(*graph));
}

// Pressing the initial delay knob switches to zoom 0 and sets editId 3 while held. Release
// restores zoom 4, clears editId to -1 and resets the static saved zoom to -1.
TEST_F(ReverbKnobTest, InitialDelayKnobHoldsTheShortAxisWhilePressed)
{
    ASSERT_FALSE(graph->autoZoom());
    ASSERT_EQ(graph->zoom(), 4);
    const QPoint at = knob(3)->knobRect().center();
    GraphTest::mouse(graph, QEvent::MouseButtonPress, at);
    EXPECT_EQ(graph->zoom(), 0);
    EXPECT_EQ(graph->editId(), 3);
    GraphTest::mouse(graph, QEvent::MouseButtonRelease, at);
    EXPECT_EQ(graph->zoom(), 4);
    EXPECT_EQ(graph->editId(), -1);
    EXPECT_EQ(ReverbKnob::m_sSavedZoom, -1);
}

// A 60-pixel drag right writes reverb time above 26. Once events run, the echoed console value
// equals GetParameter(1), so for this parameter console and graph units agree.
TEST_F(ReverbKnobTest, DraggingTheReverbTimeWritesTheConsole)
{
    ReverbKnob* rt = knob(1);
    const QPoint at = rt->knobRect().topLeft() + QPoint(2, 2);
    api.writes.clear();
    GraphTest::mouse(graph, QEvent::MouseButtonPress, at);
    GraphTest::mouse(graph, QEvent::MouseMove, at + QPoint(60, 0));
    GraphTest::mouse(graph, QEvent::MouseButtonRelease, at + QPoint(60, 0));
    ASSERT_FALSE(api.writes.empty());
    EXPECT_EQ(api.writes.back().parameter, 1);
    EXPECT_GT(api.writes.back().value, 26);
    // The write came back through the observer into the graph.
    QCoreApplication::processEvents();
    EXPECT_EQ(graph->GetParameter(1), static_cast<float>(api.stored(kEffect, 1, kUnit)));
}

TEST_F(ReverbKnobTest, DiffusionDragStepsEvery28Pixels)
{
    ReverbKnob* d = knob(2);
    // The write goes to the store and is echoed through consoleChange, so both the API and the
    // graph start diffusion at 0.
    api.store(kEffect, 5, kUnit, 0);
    api.consoleChange(kEffect, 5, kUnit, 0);
    QCoreApplication::processEvents();
    const QRect r = d->knobRect();
    // With the graph at (0, 0) and 500 × 390, the diffusion knob's rect starts at (126, 122).
    ASSERT_EQ(r.topLeft(), QPoint(126, 122));
    const QPoint at = r.topLeft() + QPoint(1, 1);
    GraphTest::mouse(graph, QEvent::MouseButtonPress, at);
    GraphTest::mouse(graph, QEvent::MouseMove, at + QPoint(24, 0));
    EXPECT_EQ(api.stored(kEffect, 5, kUnit), 0);
    GraphTest::mouse(graph, QEvent::MouseMove, at + QPoint(25, 0));
    EXPECT_EQ(api.stored(kEffect, 5, kUnit), 1);
    // After the first step at 25 pixels, the next comes 28 pixels later, at 53.
    GraphTest::mouse(graph, QEvent::MouseMove, at + QPoint(53, 0));
    EXPECT_EQ(api.stored(kEffect, 5, kUnit), 2);
    GraphTest::mouse(graph, QEvent::MouseButtonRelease, at + QPoint(53, 0));
}

TEST_F(ReverbKnobTest, AutoZoomRefitsTheAxisOnlyOnRelease)
{
    graph->setAutoZoom(true);
    ASSERT_EQ(graph->zoom(), 4);
    ReverbKnob* rt = knob(1);
    const QPoint at = rt->knobRect().topLeft() + QPoint(2, 2);
    GraphTest::mouse(graph, QEvent::MouseButtonPress, at);
    GraphTest::mouse(graph, QEvent::MouseMove, at + QPoint(400, 0));
    QCoreApplication::processEvents();
    // A 400-pixel drag lifts reverb time past 40 while the button is still down.
    ASSERT_GT(graph->GetParameter(1), 40.0f); // a long hall now
    EXPECT_EQ(graph->zoom(), 4) << "the axis stays while the knob is held";
    GraphTest::mouse(graph, QEvent::MouseButtonRelease, at + QPoint(400, 0));
    EXPECT_GT(graph->zoom(), 4) << "the release fits the axis to the longer decay";

    // Without auto zoom a release leaves the axis where the user put it.
    graph->setAutoZoom(false);
    graph->setZoom(2);
    GraphTest::mouse(graph, QEvent::MouseButtonPress, at);
    GraphTest::mouse(graph, QEvent::MouseButtonRelease, at);
    EXPECT_EQ(graph->zoom(), 2);
}

// When the visible time span is too short for a knob's parameter to move off
// its lower limit (room size at 0, a ratio at 1), the knob shows its third,
// disabled row and ignores drags: the room size on the half-second axis, the
// ratios when the decay is so long that a tenth of it fills that axis.
TEST_F(ReverbKnobTest, KnobsThatCannotMoveWithinTheSpanAreDisabled)
{
    // One row per reverb time and zoom, with the expected enabled state of room size (id 6), high
    // ratio (id 7) and low ratio (id 8).
    struct Case {
        int reverbTime;
        int zoom;
        bool roomSize, highRatio, lowRatio;
    };
    // Reverb time 69 is parameter 1's maximum from the fixture's table. At zoom 0 it disables all
    // three knobs; at 26 only the room size is disabled there.
    const Case cases[] = {
        {26, 4, true, true, true},
        {26, 0, false, true, true},
        {69, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reverb time " << c.reverbTime << " zoom " << c.zoom);
        api.consoleChange(kEffect, 1, kUnit, c.reverbTime);
        QCoreApplication::processEvents();
        graph->setZoom(c.zoom);
        const std::pair<int, bool> expected[] = {{6, c.roomSize}, {7, c.highRatio}, {8, c.lowRatio}};
        for (auto [id, enabled] : expected) {
            SCOPED_TRACE(id);
            ReverbKnob* k = knob(id);
            ASSERT_NE(k, nullptr);
            EXPECT_EQ(k->IsEnabled(), enabled);
            const QPoint at = k->knobRect().topLeft() + QPoint(2, 2);
            const int before = api.stored(kEffect, id, kUnit);
            api.writes.clear();
            GraphTest::mouse(graph, QEvent::MouseButtonPress, at);
            GraphTest::mouse(graph, QEvent::MouseMove, at + QPoint(80, 0));
            GraphTest::mouse(graph, QEvent::MouseButtonRelease, at + QPoint(80, 0));
            // Enabled knobs may or may not write; only disabled ones are required to leave the
            // console untouched.
            if (!enabled) {
                EXPECT_TRUE(api.writes.empty());
                EXPECT_EQ(api.stored(kEffect, id, kUnit), before);
            }
            // The value is restored in both store and graph, so the next knob and case start from
            // the same state.
            api.store(kEffect, id, kUnit, before);
            api.consoleChange(kEffect, id, kUnit, before);
            QCoreApplication::processEvents();
        }
        // The other knob ids, including 12, stay enabled in every case.
        for (int id : {1, 2, 3, 4, 5, 9, 12})
            EXPECT_TRUE(knob(id)->IsEnabled()) << id;
    }
}

} // namespace
