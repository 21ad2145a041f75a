// The graphs page of the gallery bound to the real memory API with the test
// console attached, as the editor runs with the built-in test console: every
// graph binds, dragging band 2 of the input EQ reaches the console, a change
// made on the console redraws the curve, and the page is kept as a picture
// beside the test build.

#include "mixwidgets/graphs/ccompcurve.h"
#include "mixwidgets/graphs/ceqcurve.h"
#include "mixwidgets/graphs/cgatecurve.h"
#include "tests/mixwidgets/graphs/galleryconsole.h"
#include "tests/mixwidgets/graphs/graphtestsupport.h"
#include "tools/gallery/consolesession.h"
#include "tools/gallery/page_graphs.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace GraphTest;

TEST(GraphsLive, TheEqGraphEditsTheConsoleAndFollowsIt)
{
    ConsoleSession session;
    ASSERT_TRUE(session.open(QCoreApplication::applicationDirPath())) << session.errorString().toStdString();
    IMemAPI* api = session.api();
    TestConsole& console = session.console();

    QWidget window;
    window.setAutoFillBackground(true);
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2d, 0x30));
    window.setPalette(dark);
    QWidget* page = makeGraphsGalleryPage(&window);
    window.resize(page->size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(api->MAPI_assignServer(&window, 0), kOk);
    for (QObject* child : page->children()) {
        if (auto* proxy = dynamic_cast<TMemProxy*>(child))
            EXPECT_TRUE(proxy->memAPIReady()) << child->objectName().toStdString();
    }

    // The selected-channel window's graph: 191 x 89, the whole EQ element of
    // each channel kind, server index 0, blended at 0.6, nine handles.
    auto* eq = page->findChild<CEqCurve*>(QStringLiteral("Equalizer"));
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->size(), QSize(191, 89));
    EXPECT_EQ(eq->element, CEqCurve::kInputEQ);
    EXPECT_EQ(eq->channel, 0);
    EXPECT_DOUBLE_EQ(eq->blendFactor(), 0.6);
    EXPECT_EQ(eq->nHandleImages(), 9);
    EXPECT_EQ(eq->handleImage().deviceIndependentSize().toSize(), QSize(7, 63));

    ASSERT_TRUE(GraphTest::consoleSets(console, *api, graphsGalleryStates()));
    // Every graph has taken its refresh.
    QList<TMemProxy*> graphs;
    for (QObject* child : page->children()) {
        if (auto* proxy = dynamic_cast<TMemProxy*>(child))
            graphs << proxy;
    }
    ASSERT_TRUE(TestWait::waitUntil(
        [&] { return std::all_of(graphs.begin(), graphs.end(), [](TMemProxy* g) { return g->pendingRefreshCount() == 0; }); }));
    eq->grab();

    // The dynamics curves show the console's settings.
    auto* comp = page->findChild<CCompCurve*>(QStringLiteral("CompCurve"));
    auto* gate = page->findChild<CGateCurve*>(QStringLiteral("gateCurve"));
    ASSERT_TRUE(comp && gate);
    EXPECT_EQ(comp->settings().threshold, -200);
    EXPECT_EQ(comp->settings().ratio, 9);
    EXPECT_EQ(comp->settings().gain, 30);
    EXPECT_EQ(comp->settings().thresholdMin, -540);
    EXPECT_EQ(gate->settings().threshold, -400);
    EXPECT_EQ(gate->settings().range, -40);

    // Drag band 2's handle up and to the right.
    auto band2 = [&](int offset) {
        return api->MAPI_getIndParam(CEqCurve::kInputEQ, static_cast<short>(CEqCurve::bandParameter(2, offset)), 0,
                                     false, nullptr);
    };
    const QPoint from(eq->FreqMemToXPos(2 * band2(2)), eq->GainMemToYPos(10 * band2(3)));
    const QPoint to = from + QPoint(25, -12);
    const int gainBefore = band2(3);
    const int received = console.receivedCount();
    mouse(eq, QEvent::MouseButtonPress, from);
    ASSERT_EQ(eq->selectedBand(), 1);
    mouse(eq, QEvent::MouseMove, to);
    mouse(eq, QEvent::MouseButtonRelease, to);
    // The frequency as dragged; the gain as the memory keeps it (it moves in
    // its own steps).
    const int frequency = eq->XPosToFreqMem(to.x()) / 2;
    EXPECT_EQ(band2(2), frequency);
    const int gain = band2(3);
    EXPECT_GT(gain, gainBefore);
    EXPECT_NEAR(gain, eq->YPosToGainMem(to.y()) / 10, 5);
    EXPECT_TRUE(TestWait::waitUntil(
        [&] {
            return console.consoleValue(CEqCurve::kInputEQ, 13, 0) == frequency
                && console.consoleValue(CEqCurve::kInputEQ, 14, 0) == gain;
        }))
        << "the console did not receive kEQ2F and kEQ2G";
    EXPECT_GT(console.receivedCount(), received);

    // A change of band 3's gain on the console redraws the curve.
    PaintCounter counter;
    eq->installEventFilter(&counter);
    const int f3 = 2 * api->MAPI_getIndParam(CEqCurve::kInputEQ, 17, 0, false, nullptr);
    const int column = static_cast<int>(static_cast<float>(189 * f3) / 254.0f);
    const std::int32_t before = eq->response()[column];
    ASSERT_TRUE(console.changeOnConsole(CEqCurve::kInputEQ, 18, 0, -120));
    EXPECT_TRUE(TestWait::waitUntil([&] { return counter.paints > 0 && eq->response()[column] != before; }))
        << "no repaint after the console's change";
    EXPECT_EQ(eq->dataSet().bands[2].gain, -1200);
    EXPECT_LT(eq->response()[column], -10 * 512);
    eq->removeEventFilter(&counter);

    // The page as it shows now.
    QCoreApplication::processEvents();
    const QImage picture = page->grab().toImage();
    EXPECT_EQ(picture.size(), page->size() * picture.devicePixelRatio());
    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/graphs.png")));
}

} // namespace
