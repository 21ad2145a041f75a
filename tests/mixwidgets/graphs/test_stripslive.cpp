// The strip widgets and the graphic-EQ graph on the gallery's pages, bound to
// the host program running offscreen with its test console ("--console
// test"): the stereo-input strip's composite on stereo input 1 writes a
// dragged send level through to the console and redraws a send the console
// switches off; the surround pad's drag reaches the console; the graphic-EQ
// graphs follow the console. Both pages are kept as pictures beside the test
// build.

#include "tests/common/waituntil.h"
#include "mixwidgets/graphs/ccompositeaux.h"
#include "mixwidgets/graphs/cgeqcurve.h"
#include "mixwidgets/graphs/csurround.h"
#include "mixwidgets/picturekit/cpicturekit.h"
#include "tests/host/testconsolehost.h"
#include "tests/mixwidgets/graphs/galleryconsole.h"
#include "tests/mixwidgets/graphs/graphtestsupport.h"
#include "tools/gallery/page_geq.h"
#include "tools/gallery/page_strips.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace GraphTest;

constexpr short kInputSurround = 50;
constexpr short kInputToMix = 54;
constexpr short kStereoIn1 = 48;

void keepPicture(QWidget* page, const QString& name)
{
    QCoreApplication::processEvents();
    const QImage picture = page->grab().toImage();
    EXPECT_EQ(picture.size(), page->size() * picture.devicePixelRatio());
    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + name));
}

class StripsLive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(run.start());
        api = run.api;
        console = run.console;
    }
    void TearDown() override
    {
        page.reset();
        run.stop();
    }

    // Shows the page, binds it with server index 0 and has the console set
    // the page's values.
    void open(QWidget* made, const QList<TGalleryConsoleValue>& states)
    {
        page.reset(made);
        QPalette dark = page->palette();
        dark.setColor(QPalette::Window, QColor(0x2b, 0x2d, 0x30));
        page->setPalette(dark);
        page->setAutoFillBackground(true);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        ASSERT_EQ(api->MAPI_assignServer(page.get(), 0), kOk);
        ASSERT_TRUE(GraphTest::consoleSets(*console, *api, states));
    }
    int memory(short element, short parameter, short channel) { return run.memory(element, parameter, channel); }

    TestConsoleHost run;
    IMemAPI* api = nullptr;
    TestConsole* console = nullptr;
    std::unique_ptr<QWidget> page;
};

TEST_F(StripsLive, TheStereoInputCompositeEditsTheConsoleAndFollowsIt)
{
    open(makeStripsGalleryPage(nullptr), stripsGalleryStates());
    auto* sends = page->findChild<CCompositeAux*>(QStringLiteral("CompositeAux"));
    ASSERT_NE(sends, nullptr);
    // Set up as the stereo-input strip sets it, bound on stereo input 1.
    EXPECT_EQ(sends->addrMode(), CCompositeAux::eInputs);
    EXPECT_EQ(sends->numChildren(), 24);
    EXPECT_EQ(sends->tableId(), 3);
    EXPECT_EQ(sends->margin(), 29);
    EXPECT_EQ(sends->headerHeight(), 9);
    EXPECT_EQ(sends->headerList(), QStringLiteral("1;3;3;3;3;3"));
    EXPECT_EQ(sends->layerList(), QStringLiteral("33;35;35;35;35;32"));
    EXPECT_TRUE(sends->isVisible());
    for (int n = 0; n < 24; ++n) {
        const CAuxChild* send = sends->send(n);
        ASSERT_TRUE(send->isConnected()) << n;
        EXPECT_EQ(send->element, kInputToMix);
        EXPECT_EQ(send->parameter, 3 * n + 5) << n; // kMix<n+1>Level
        EXPECT_EQ(send->channel, kStereoIn1);
    }
    // Each send shows the console's values.
    ASSERT_TRUE(TestWait::waitUntil([&] { return sends->send(23)->value() == 823; }));
    EXPECT_EQ(sends->send(0)->value(), 823);
    EXPECT_EQ(sends->send(4)->selectorState(), CAuxChild::eOnPre);
    EXPECT_EQ(sends->send(8)->selectorState(), CAuxChild::eOffPost);
    const QList<CCompositeAux*> composites = page->findChildren<CCompositeAux*>();
    ASSERT_EQ(composites.size(), 3);
    ASSERT_TRUE(TestWait::waitUntil(
        [&] {
            return std::all_of(composites.begin(), composites.end(),
                               [](CCompositeAux* c) { return c->pendingLayouts() == 0 && c->pendingUpdates() == 0; });
        }));

    // Dragging send 1's bar from 10 to 30 pixels in writes kMix1Level, and
    // the console receives it.
    QSignalSpy texts(sends, &CCompositeAux::textualValueChange);
    const QPoint bar = sends->send(0)->rect().topLeft() + QPoint(0, 2);
    mouse(sends, QEvent::MouseButtonPress, bar + QPoint(10, 0));
    mouse(sends, QEvent::MouseMove, bar + QPoint(20, 0));
    mouse(sends, QEvent::MouseMove, bar + QPoint(30, 0));
    mouse(sends, QEvent::MouseButtonRelease, bar + QPoint(30, 0));
    const int level = static_cast<int>(30.0f / 46.0f * 1023.0f);
    EXPECT_EQ(memory(kInputToMix, 5, kStereoIn1), level);
    EXPECT_TRUE(TestWait::waitUntil([&] { return console->consoleValue(kInputToMix, 5, kStereoIn1) == level; }))
        << "the console did not receive kMix1Level";
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_FALSE(texts.last().at(0).toString().isEmpty());

    // The console switches send 2 off: it is drawn with the off picture.
    const QPoint send2 = sends->send(1)->rect().topLeft() + QPoint(10, 2);
    const QImage offPost = CPictureKit::picture(QStringLiteral("rx8c_stin_layr_lmt_send_off_post_single.png")).toImage();
    const QImage onPost = CPictureKit::picture(QStringLiteral("rx8c_stin_layr_lmt_send_on_post_single.png")).toImage();
    EXPECT_EQ(sends->background().toImage().pixel(send2), onPost.pixel(10, 2));
    ASSERT_TRUE(console->changeOnConsole(kInputToMix, 6, kStereoIn1, 0)); // kMix2On
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return sends->background().toImage().pixel(send2) == offPost.pixel(10, 2); }))
        << "send 2 was not redrawn";
    EXPECT_EQ(sends->send(1)->selectorState(), CAuxChild::eOffPost);

    // The matrix composites on MATRIX 1.
    auto* matrix = page->findChild<CCompositeAux*>(QStringLiteral("matrixMix"));
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->send(5)->channel, 5);
    EXPECT_EQ(matrix->send(5)->parameter, 0);
    EXPECT_TRUE(matrix->send(5)->isHidden());
    EXPECT_EQ(matrix->send(2)->selectorState(), CAuxChild::eOnPre);

    keepPicture(page.get(), QStringLiteral("strips.png"));
}

TEST_F(StripsLive, TheSurroundPadReachesTheConsole)
{
    open(makeStripsGalleryPage(nullptr), stripsGalleryStates());
    auto* pad = page->findChild<CSurround*>(QStringLiteral("surroundPad"));
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(TestWait::waitUntil([&] { return pad->position() == QPoint(-20, 10); }));
    auto* text = page->findChild<QLabel*>(QStringLiteral("surroundPadText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("L20 R10"));
    keepPicture(page.get(), QStringLiteral("surround-before.png"));

    // From the cursor's centre to the pad's top-left corner.
    const QPoint start = pad->calcOrigin(0) + QPoint(6, 6);
    mouse(pad, QEvent::MouseButtonPress, start);
    ASSERT_TRUE(pad->userInteractionActive());
    for (int step = 11; step >= 0; --step)
        mouse(pad, QEvent::MouseMove, start * step / 12);
    mouse(pad, QEvent::MouseButtonRelease, QPoint(0, 0));
    EXPECT_EQ(pad->position(), QPoint(-63, -63));
    EXPECT_EQ(text->text(), QStringLiteral("L63 F63"));
    EXPECT_TRUE(TestWait::waitUntil(
        [&] {
            return console->consoleValue(kInputSurround, 6, 0) == -63
                && console->consoleValue(kInputSurround, 7, 0) == 63;
        }))
        << "the console did not receive kSurroundX and kSurroundY";
    // A console change moves the cursor.
    ASSERT_TRUE(console->changeOnConsole(kInputSurround, 6, 0, 30));
    EXPECT_TRUE(TestWait::waitUntil([&] { return pad->position() == QPoint(30, -63); }));
}

TEST_F(StripsLive, TheGraphicEqGraphsFollowTheConsole)
{
    open(makeGeqGalleryPage(nullptr), geqGalleryStates());
    auto* boostCut = page->findChild<CGEQCurve*>(QStringLiteral("the_curve"));
    auto* cutOnly = page->findChild<CGEQCurve*>(QStringLiteral("cutCurve"));
    ASSERT_TRUE(boostCut && cutOnly);
    EXPECT_EQ(boostCut->element, CGEQCurve::kGEQ);
    EXPECT_EQ(boostCut->parameter, CGEQCurve::kGEQGain1);
    EXPECT_EQ(boostCut->channel, 0);
    EXPECT_EQ(cutOnly->channel, 1);
    // GEQ 1: +12 dB on band 23 (point 197) among its neighbours' +8 dB.
    ASSERT_TRUE(TestWait::waitUntil([&] { return boostCut->grab(), boostCut->response()[197] > 12 * 512; }));
    // GEQ 2 is cut only: its -24 dB band 21 (point 179) and nothing above 0.
    cutOnly->grab();
    EXPECT_LE(cutOnly->response()[179], -24 * 512);
    for (int point = 0; point < CGEQCurve::kPoints; ++point)
        ASSERT_LE(cutOnly->response()[point], 0) << point;
    keepPicture(page.get(), QStringLiteral("geq.png"));

    // A console change of band 16 (point 134) redraws GEQ 1 with it.
    EXPECT_GT(boostCut->response()[134], -5000);
    ASSERT_TRUE(console->changeOnConsole(CGEQCurve::kGEQ, CGEQCurve::kGEQGain1 + 15, 0, -150));
    EXPECT_TRUE(TestWait::waitUntil([&] { return boostCut->grab(), boostCut->response()[134] < -7000; }));
}

} // namespace
