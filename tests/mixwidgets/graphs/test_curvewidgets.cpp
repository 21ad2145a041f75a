// The compressor and gate curve widgets bound to a small memory API: the
// parameters they follow, redrawing only what changed, refreshes from other
// threads, and nothing ever written.

#include "guiserver/cmarshalldispatcher.h"
#include "mixwidgets/graphs/ccompcurve.h"
#include "mixwidgets/graphs/cgatecurve.h"
#include "tests/mixwidgets/graphs/ratiopictures.h"
#include "tests/parambind/boundvalues/boundtestapi.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QImage>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Element numbers that SetUp registers under the names used in the curves' addresses. kChannel is
// the only channel SetUp stores limits and values for, and the channel bind() assigns the window
// to.
constexpr int kComp = 45;
constexpr int kGate = 42;
constexpr int kChannel = 3;

// Each test gets a fresh memory API and top-level window. Curves made by make() are children of
// the window, so they are destroyed with it unless a test deletes one first.
class CurveWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs in every SetUp, before any curve is bound.
        CMarshallDispatcher::ensureInstance();
        // These resolve the names inside the addresses given to make():
        // "FEkInputComp/kCompThreshold" names element kComp and parameter 9, and the gate's
        // address names element kGate and parameter 12.
        api.elementNames.insert(QStringLiteral("kInputComp"), kComp);
        api.elementNames.insert(QStringLiteral("kInputGate"), kGate);
        api.parameterNames.insert(QStringLiteral("kCompThreshold"), 9);
        api.parameterNames.insert(QStringLiteral("kGateThreshold"), 12);
        api.channelCounts.insert(kComp, 64);
        api.channelCounts.insert(kGate, 64);
        // Compressor parameters as the first test reads them back: 9 is the threshold (-540 .. 0,
        // starting at -200), 7 the gain, 8 the knee and 6 the ratio (0 .. 15, starting at 9).
        limits(kComp, 9, -540, 0, -200);
        limits(kComp, 7, 0, 180, 0);
        limits(kComp, 8, 0, 5, 0);
        limits(kComp, 6, 0, 15, 9);
        // Compressor type 3 is stored with no limits; the ratio test uses 0 for the compressor and
        // 1 for the expander.
        api.store(kComp, 3, kChannel, 0);
        // Gate threshold is 12 and range is 9. The gate test drives the range to -95 and expects
        // it held at the -70 minimum set here.
        limits(kGate, 12, -720, 0, -300);
        limits(kGate, 9, -70, 0, -20);
        // Gate type 7 is stored without limits; 0 is a gate and 1 a ducker.
        api.store(kGate, 7, kChannel, 0);
        window.resize(300, 200);
    }
    // Limits are keyed by element, parameter and kChannel only. The value goes in through store(),
    // which does not count as a write: tests still find api.writes empty after SetUp.
    void limits(int element, int parameter, int low, int high, int value)
    {
        api.minimums.insert({element, parameter, kChannel}, low);
        api.maximums.insert({element, parameter, kChannel}, high);
        api.store(element, parameter, kChannel, value);
    }
    // Creates a square curve at (10, 10) in the window and gives it its named address. It reads
    // nothing until bind(), so tests make every curve first and bind afterwards, and may set a
    // palette or pixmap in between.
    template <typename Curve>
    Curve* make(const char* address, int size = 91)
    {
        auto* curve = new Curve(&window, "curve");
        curve->setGeometry(10, 10, size, size);
        curve->setNamedAddress(QString::fromLatin1(address));
        return curve;
    }
    // On failure, ASSERT_EQ in a void helper ends only this helper; the calling test carries on,
    // and its later expectations report the missing binding.
    void bind() { ASSERT_EQ(api.MAPI_assignServer(&window, kChannel), kOk); }

    // Declared before window, so it is destroyed after it: the curves die with the window while
    // the API they are bound to still exists.
    BoundTestAPI api;
    QWidget window;
};

TEST_F(CurveWidgets, CompressorFollowsItsFiveParametersAndRedrawsOnlyOnChange)
{
    CCompCurve* curve = make<CCompCurve>("FEkInputComp/kCompThreshold");
    bind();
    // Binding alone reads each followed parameter and its limits, with no console change needed.
    ASSERT_TRUE(curve->memAPIReady());
    EXPECT_EQ(curve->settings().threshold, -200);
    EXPECT_EQ(curve->settings().thresholdMin, -540);
    EXPECT_EQ(curve->settings().ratio, 9);
    EXPECT_EQ(curve->settings().ratioMax, 15);

    // Each entry pairs a parameter number with a new value and, as a pointer to member, the
    // settings field that value must land in, so one loop checks all five.
    const struct {
        int parameter;
        int value;
        qint16 NS_DynamicsCurve::TCompressorSettings::*field;
    } followed[] = {{9, -100, &NS_DynamicsCurve::TCompressorSettings::threshold},
                    {7, 60, &NS_DynamicsCurve::TCompressorSettings::gain},
                    {8, 3, &NS_DynamicsCurve::TCompressorSettings::knee},
                    {6, 12, &NS_DynamicsCurve::TCompressorSettings::ratio},
                    {3, 1, &NS_DynamicsCurve::TCompressorSettings::type}};
    for (const auto& f : followed) {
        // The background pixmap gets a new cacheKey only when a new picture is drawn, so comparing
        // keys tells a redraw from a reuse.
        const qint64 before = curve->background().cacheKey();
        api.consoleChange(kComp, f.parameter, kChannel, f.value);
        EXPECT_EQ(curve->settings().*f.field, f.value) << f.parameter;
        EXPECT_NE(curve->background().cacheKey(), before) << f.parameter;
    }
    // A refresh with nothing changed keeps the picture; a parameter it does
    // not follow (attack) is not read at all.
    const qint64 drawn = curve->background().cacheKey();
    // A refresh with no data while nothing has changed must keep the same picture.
    curve->process(nullptr, TMemProxy::eRefresh, 0);
    EXPECT_EQ(curve->background().cacheKey(), drawn);
    // reads counts every read the API serves. An unchanged count proves the change to parameter 4
    // was never looked up.
    const int reads = api.reads.load();
    api.consoleChange(kComp, 4, kChannel, 50);
    EXPECT_EQ(api.reads.load(), reads);
    // A channel it does not show is not followed either.
    api.consoleChange(kComp, 9, kChannel + 1, -300);
    // The threshold's parameter on another channel: still no read.
    EXPECT_EQ(api.reads.load(), reads);
    // Nothing in this test, console changes included, shows up as a write.
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(CurveWidgets, CompressorDrawsOverItsPaletteBackground)
{
    CCompCurve* curve = make<CCompCurve>("FEkInputComp/kCompThreshold");
    // The canvas matches the 91-pixel curve, so the brush fills the widget with a single colour.
    QImage canvas(91, 91, QImage::Format_ARGB32);
    canvas.fill(QColor(20, 30, 40));
    QPalette palette = curve->palette();
    palette.setBrush(curve->backgroundRole(), QBrush(QPixmap::fromImage(canvas)));
    curve->setPalette(palette);
    // The size hint follows the geometry make() set, before any binding.
    EXPECT_EQ(curve->sizeHint(), QSize(91, 91));
    bind();
    // The picture is drawn at bind() from the -200 threshold and ratio 9 stored in SetUp.
    const QImage picture = curve->background().toImage();
    // 4:1 above -20 dB: 0 dB in comes out at -15 dB, row 18 - (-15).
    EXPECT_EQ(picture.pixelColor(72, 33), CCompCurve::curveColour());
    // Thirteen rows above the curve, in the same column, the palette colour shows through, so the
    // curve is drawn over the widget's background.
    EXPECT_EQ(picture.pixelColor(72, 20), QColor(20, 30, 40));
    // Below the threshold the identity: -40 dB at column 32, row 58.
    EXPECT_EQ(picture.pixelColor(32, 58), CCompCurve::curveColour());
}

TEST_F(CurveWidgets, GateFollowsThresholdRangeAndTypeAndClampsForDrawing)
{
    // A 90-pixel gate whose background comes from a pixmap rather than the palette.
    CGateCurve* curve = make<CGateCurve>("FEkInputGate/kGateThreshold", 90);
    QPixmap canvas(90, 90);
    canvas.fill(QColor(1, 2, 3));
    curve->setPixmap(canvas);
    EXPECT_EQ(curve->sizeHint(), QSize(90, 90));
    bind();
    // Threshold and range are read at bind() from SetUp's -300 and -20.
    EXPECT_EQ(curve->settings().threshold, -300);
    EXPECT_EQ(curve->settings().range, -20);
    api.consoleChange(kGate, 7, kChannel, 1);
    EXPECT_EQ(curve->settings().type, 1);
    // A ducker of -20 dB: 0 dB in comes out at -20 dB (row 89 - 52).
    QImage picture = curve->background().toImage();
    EXPECT_EQ(picture.pixelColor(72, 37), CCompCurve::curveColour());
    EXPECT_EQ(picture.pixelColor(72, 17), QColor(1, 2, 3));
    // A stored range beyond its limits is drawn at the limit and kept so.
    api.consoleChange(kGate, 9, kChannel, -95);
    // -95 lies below parameter 9's -70 minimum; the settings hold -70 instead of the stored value.
    EXPECT_EQ(curve->settings().range, -70);
    // A range of 0 leaves the output equal to the input, so the curve now passes through the pixel
    // that showed the background before.
    api.consoleChange(kGate, 9, kChannel, 0);
    picture = curve->background().toImage();
    EXPECT_EQ(picture.pixelColor(72, 17), CCompCurve::curveColour()); // the identity
    // Neither console changes nor drawing produced a write.
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(CurveWidgets, AtTwiceTheRatioTheCurvesStepByDevicePixels)
{
    // A compressor 4:1 above -20 dB with a soft knee and 3 dB of gain; an
    // expander 2:1 with a hard knee; a gate and a ducker of -20 dB below and
    // above -30 dB.
    struct Case {
        const char* name;
        int element, type;
        bool gate;
    };
    const Case cases[] = {
        {"compressor", kComp, 0, false},
        {"expander", kComp, 1, false},
        {"gate", kGate, 0, true},
        {"ducker", kGate, 1, true},
    };
    // Knee 3 and gain 30 are stored before the curves exist, so bind() picks them up without a
    // console change.
    api.store(kComp, 8, kChannel, 3);
    api.store(kComp, 7, kChannel, 30);
    auto* comp = make<CCompCurve>("FEkInputComp/kCompThreshold", 90);
    auto* gate = make<CGateCurve>("FEkInputGate/kGateThreshold", 90);
    bind();
    for (const Case& c : cases) {
        // The type sits at parameter 7 for the gate and parameter 3 for the compressor.
        api.consoleChange(c.element, c.gate ? 7 : 3, kChannel, c.type);
        // Only the compressor cases set a ratio: 9 for the compressor, 5 for the expander.
        if (!c.gate)
            api.consoleChange(kComp, 6, kChannel, c.type == 0 ? 9 : 5);
        // The cast gives the conditional operator a common pointer type, because CGateCurve* and
        // CCompCurve* do not convert to each other.
        CFixedBackgroundGraph* curve = c.gate ? static_cast<CFixedBackgroundGraph*>(gate) : comp;
        auto draw = [curve](QPainter& painter) { curve->repaintScreenPrimitive(painter); };
        // Renders the same primitive at device pixel ratios 1 and 2. expectSharpAtTwice then
        // compares the two pictures over the pixels the predicate accepts, which are those in the
        // curve colour.
        const QImage once = RatioPictures::render(curve->size(), 1, draw);
        const QImage twice = RatioPictures::render(curve->size(), 2, draw);
        const QRgb colour = CCompCurve::curveColour().rgb();
        RatioPictures::expectSharpAtTwice(QString::fromLatin1(c.name), once, twice,
                                          [colour](int, int, QRgb p) { return p == colour; }, 20);
    }
}

TEST_F(CurveWidgets, ResetCopyAndPasteDoNothing)
{
    CCompCurve* comp = make<CCompCurve>("FEkInputComp/kCompThreshold");
    CGateCurve* gate = make<CGateCurve>("FEkInputGate/kGateThreshold");
    bind();
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QDataStream stream(&buffer);
    // A braced list needs a single element type, hence both casts to TMemProxy*.
    for (TMemProxy* curve : {static_cast<TMemProxy*>(comp), static_cast<TMemProxy*>(gate)}) {
        curve->copyParameters(stream, 0);
        curve->reset2defaults(0);
        curve->reset2AltDefaults(0);
    }
    // The empty buffer shows that copy wrote no record. writeAttempts at 0 shows the resets did
    // not even attempt a write.
    EXPECT_EQ(buffer.size(), 0);
    EXPECT_TRUE(api.writes.empty());
    EXPECT_EQ(api.writeAttempts, 0);
}

TEST_F(CurveWidgets, ChangesFromAnotherThreadRedrawOnceOnTheGuiThread)
{
    CCompCurve* comp = make<CCompCurve>("FEkInputComp/kCompThreshold");
    CGateCurve* gate = make<CGateCurve>("FEkInputGate/kGateThreshold");
    bind();
    // Six changes per curve from a plain thread; join() returns before the GUI thread handles any
    // posted event.
    std::thread([&] {
        for (int v = -300; v <= -250; v += 10) {
            api.consoleChange(kComp, 9, kChannel, v);
            api.consoleChange(kGate, 12, kChannel, v);
        }
    }).join();
    // Changes from another thread do not touch the settings directly: -200 still stands, and
    // exactly one refresh is queued per curve however many changes arrived.
    EXPECT_EQ(comp->settings().threshold, -200);
    EXPECT_EQ(comp->pendingRefreshCount(), 1);
    EXPECT_EQ(gate->pendingRefreshCount(), 1);
    // Delivering the posted refresh reads the stored values, so both curves jump straight to the
    // last value written, -250.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(comp->settings().threshold, -250);
    EXPECT_EQ(gate->settings().threshold, -250);
    EXPECT_EQ(comp->pendingRefreshCount(), 0);
}

TEST_F(CurveWidgets, DisconnectedAndDestroyedCurvesAreNotReached)
{
    CCompCurve* comp = make<CCompCurve>("FEkInputComp/kCompThreshold");
    CGateCurve* gate = make<CGateCurve>("FEkInputGate/kGateThreshold");
    bind();
    // A disconnected curve keeps its last settings while the stored value moves on.
    comp->disconnectMemAPI();
    EXPECT_FALSE(comp->isConnected());
    api.consoleChange(kComp, 9, kChannel, -400);
    EXPECT_EQ(comp->settings().threshold, -200);
    // The gate is deleted while still bound; the change below must then reach no destroyed widget.
    delete gate;
    api.consoleChange(kGate, 12, kChannel, -400); // nobody left to refresh
    // Bound again, it follows again.
    bind();
    // bind() reconnects the compressor, which then reads the -400 that was stored while it was
    // disconnected.
    EXPECT_EQ(comp->settings().threshold, -400);
}

} // namespace
