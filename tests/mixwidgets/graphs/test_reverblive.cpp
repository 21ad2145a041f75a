// The reverb page of the gallery bound to the host program running offscreen
// with its test console ("--console test"): the knobs bind to the effect
// parameters of unit 2 holding the hall reverb, dragging the reverb-time knob
// reaches the console, a console change of the room size redraws the
// envelopes, and the page is kept as a picture beside the test build.

#include "tests/common/waituntil.h"
#include "mixwidgets/graphs/reverb/creverbgraph.h"
#include "mixwidgets/graphs/reverb/reverbknob.h"
#include "tests/host/testconsolehost.h"
#include "tests/mixwidgets/graphs/galleryconsole.h"
#include "tests/mixwidgets/graphs/graphtestsupport.h"
#include "tools/gallery/page_reverb.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace GraphTest;

constexpr short kEffect = 118;
constexpr short kUnit = kReverbGalleryChannel;

class ReverbLive : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(run.start()); }
    void TearDown() override
    {
        page.reset();
        run.stop();
    }

    TestConsoleHost run;
    std::unique_ptr<QWidget> page;
};

TEST_F(ReverbLive, TheGraphEditsTheEffectUnitAndFollowsTheConsole)
{
    IMemAPI* api = run.api;
    TestConsole& console = *run.console;

    ASSERT_TRUE(GraphTest::consoleSets(console, *api, reverbGalleryStates()));

    page.reset(makeReverbGalleryPage(nullptr));
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    ASSERT_EQ(api->MAPI_assignServer(page.get(), kUnit), kOk);

    auto* graph = page->findChild<CReverbGraph*>(QStringLiteral("ReverbGraph"));
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->memAPIReady());
    EXPECT_EQ(graph->channel, kUnit);
    const QList<ReverbKnob*> knobs = graph->knobs();
    ASSERT_EQ(knobs.size(), 10);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(knobs[k]->element, kEffect);
        EXPECT_EQ(knobs[k]->parameter, 11 + k); // kEffectParam1 .. 10
        EXPECT_EQ(knobs[k]->channel, kUnit);
        ASSERT_TRUE(TestWait::waitUntil([&] { return knobs[k]->pendingRefreshCount() == 0; }));
    }
    EXPECT_EQ(graph->GetParameter(1), 26.0f);
    EXPECT_EQ(graph->GetParameter(6), 30.0f);
    EXPECT_NE(knobs[0]->valueText(), QStringLiteral("None"));

    // Drag the reverb-time knob to the right.
    ReverbKnob* rt = graph->knobById(1);
    const QPoint from = rt->knobRect().topLeft() + QPoint(2, 2);
    GraphTest::mouse(graph, QEvent::MouseButtonPress, from);
    GraphTest::mouse(graph, QEvent::MouseMove, from + QPoint(50, 0));
    GraphTest::mouse(graph, QEvent::MouseButtonRelease, from + QPoint(50, 0));
    const int time = run.memory(kEffect, 11, kUnit);
    EXPECT_GT(time, 26);
    EXPECT_TRUE(TestWait::waitUntil([&] { return console.consoleValue(kEffect, 11, kUnit) == time; }))
        << "the console did not receive the reverb time";

    // A console change of the room size redraws the envelopes.
    graph->updateData();
    const std::vector<QPoint> before = graph->bandPoints(1);
    PaintCounter counter;
    graph->installEventFilter(&counter);
    ASSERT_TRUE(console.changeOnConsole(kEffect, 16, kUnit, 10));
    EXPECT_TRUE(TestWait::waitUntil([&] { return counter.paints > 0 && graph->GetParameter(6) == 10.0f; }))
        << "the room size did not reach the graph";
    graph->updateData();
    EXPECT_NE(graph->bandPoints(1), before);
    graph->removeEventFilter(&counter);

    QCoreApplication::processEvents();
    const QImage picture = page->grab().toImage();
    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/reverb.png")));
}

} // namespace
