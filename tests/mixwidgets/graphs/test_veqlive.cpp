// The vintage-EQ page of the gallery bound to the host program running
// offscreen with its test console ("--console test"): the graph binds to
// effect unit 1 holding the equaliser and takes the unit's ranges from the
// memory, dragging band 2's handle reaches the console, a console change of
// band 3 moves its handle, and the page is kept as a picture beside the test
// build.

#include "tests/common/waituntil.h"
#include "mixwidgets/graphs/cveqgraph.h"
#include "mixwidgets/graphs/filters/cveq.h"
#include "mixwidgets/graphs/filters/veqparam.h"
#include "tests/host/testconsolehost.h"
#include "tests/mixwidgets/graphs/galleryconsole.h"
#include "tests/mixwidgets/graphs/graphtestsupport.h"
#include "tools/gallery/page_veq.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace GraphTest;

constexpr short kEffect = 118;
constexpr short kUnit = 0;

class VeqLive : public ::testing::Test {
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

TEST_F(VeqLive, TheGraphEditsTheEffectUnitAndFollowsTheConsole)
{
    IMemAPI* api = run.api;
    TestConsole& console = *run.console;

    // The unit holds the equaliser before its editor opens.
    ASSERT_TRUE(GraphTest::consoleSets(console, *api, veqGalleryStates()));

    page.reset(makeVeqGalleryPage(nullptr));
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    ASSERT_EQ(api->MAPI_assignServer(page.get(), 0), kOk);

    auto* graph = page->findChild<CVEQGraph*>(QStringLiteral("VEQGraphBG"));
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->memAPIReady());
    EXPECT_EQ(graph->element, kEffect);
    EXPECT_EQ(graph->channel, kUnit);
    ASSERT_TRUE(TestWait::waitUntil([&] { return graph->pendingRefreshCount() == 0; }));

    // The converters take the unit's ranges from the memory: types 0 .. 3,
    // frequency steps 0 .. 136, gains and levels 0 .. 360 tenths of a dB,
    // Q steps 0 .. 60, switches 0 .. 1.
    ASSERT_EQ(graph->converterCount(), 26);
    const struct {
        int i;
        int max;
    } ranges[] = {{0, 3}, {1, 136}, {2, 360}, {3, 1}, {4, 60}, {20, 3}, {24, 360}, {25, 360}};
    for (const auto& r : ranges) {
        EXPECT_EQ(graph->converter(r.i)->memMin(), 0) << r.i;
        EXPECT_EQ(graph->converter(r.i)->memMax(), r.max) << r.i;
    }
    // The model shows the unit.
    const CVEQ& model = graph->model();
    EXPECT_NEAR(model.GetEqFreqValue(2), 251.19, 0.01);
    EXPECT_NEAR(model.GetEqLevValue(2), -6.0, 1e-5);
    EXPECT_NEAR(model.GetEqQValue(3), 2.0, 1e-5);
    EXPECT_EQ(model.band6Type(), 2);
    EXPECT_EQ(model.GetEqSwValue(4), 1);

    // Drag band 2's handle to the right and up.
    const QPoint from = graph->handlePosition(2);
    const int received = console.receivedCount();
    GraphTest::mouse(graph, QEvent::MouseButtonPress, from);
    ASSERT_EQ(graph->selectedBand(), 2);
    GraphTest::mouse(graph, QEvent::MouseMove, from + QPoint(40, -30));
    GraphTest::mouse(graph, QEvent::MouseButtonRelease, from + QPoint(40, -30));
    const int frequency = run.memory(kEffect, 16, kUnit);
    const int gain = run.memory(kEffect, 17, kUnit);
    EXPECT_GT(frequency, 48);
    EXPECT_GT(gain, 120);
    EXPECT_TRUE(TestWait::waitUntil(
        [&] {
            return console.consoleValue(kEffect, 16, kUnit) == frequency
                && console.consoleValue(kEffect, 17, kUnit) == gain;
        }))
        << "the console did not receive band 2's frequency and gain";
    EXPECT_GT(console.receivedCount(), received);
    EXPECT_NEAR(graph->model().GetEqLevValue(2), (gain - 180) / 10.0, 1e-5);

    // A console change of band 3's frequency moves its handle.
    PaintCounter counter;
    graph->installEventFilter(&counter);
    const QPoint before = graph->handlePosition(3);
    ASSERT_TRUE(console.changeOnConsole(kEffect, 20, kUnit, 84)); // 2 kHz
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return counter.paints > 0 && graph->handlePosition(3).x() > before.x(); }))
        << "band 3's handle did not move";
    EXPECT_NEAR(graph->model().GetEqFreqValue(3), 1995.26, 0.01);
    graph->removeEventFilter(&counter);

    // The page as it shows now.
    QCoreApplication::processEvents();
    const QImage picture = page->grab().toImage();
    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(picture.size(), page->size() * picture.devicePixelRatio());
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/veq.png")));
}

} // namespace
