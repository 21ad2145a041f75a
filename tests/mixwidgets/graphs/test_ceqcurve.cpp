// The parametric EQ graph against a small memory API: the data set it reads,
// the axis maps, the drawn response and handles, picking and dragging bands,
// and the reset, copy and paste commands.

#include "guiserver/cmarshalldispatcher.h"
#include "mixwidgets/graphs/ceqcurve.h"
#include "parambind/tparaminfo.h"
#include "tests/mixwidgets/graphs/ratiopictures.h"
#include "tests/parambind/boundvalues/boundtestapi.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr int kInputEQ = 48;
constexpr int kMixEQ = 67;
constexpr int kMatrixEQ = 86;
constexpr int kStereoEQ = 100;
constexpr int kHPF = 47;
constexpr int kKeySelect = 287;
// Positions run through the four elements in turn: 64 inputs, then 24 mixes from 64, 8 matrices
// from 88 and 4 stereo from 96; the position constants below follow this.
const QString kAddress = QStringLiteral("FEkInputEQ;18FEkMixEQ;08FEkMatrixEQ;04FEkStereoEQ");

// Positions of the selected-channel window: input channel 6, MIX 3, MATRIX 2.
constexpr int kInputChannel = 5;
// The element's channel is the position minus the element's start: MIX 3 is channel 2, MATRIX 2 is
// channel 1, STEREO B left is channel 2.
constexpr int kMixPosition = 64 + 2;
constexpr int kMatrixPosition = 88 + 1;
constexpr int kStereoPosition = 96 + 2; // STEREO B left

class EqCurveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        api.elementNames.insert(QStringLiteral("kInputEQ"), kInputEQ);
        api.elementNames.insert(QStringLiteral("kMixEQ"), kMixEQ);
        api.elementNames.insert(QStringLiteral("kMatrixEQ"), kMatrixEQ);
        api.elementNames.insert(QStringLiteral("kStereoEQ"), kStereoEQ);
        api.channelCounts.insert(kInputEQ, 64);
        api.channelCounts.insert(kMixEQ, 24);
        api.channelCounts.insert(kMatrixEQ, 8);
        api.channelCounts.insert(kStereoEQ, 4);
        // Band parameters as the console starts them: Q 23 (row 34), 0 dB,
        // bands at 72, 144, 192 and 224 (frequency parameters 36 .. 112).
        const int frequencies[8] = {36, 72, 96, 112, 36, 72, 96, 112};
        for (int element : {kInputEQ, kMixEQ, kMatrixEQ, kStereoEQ}) {
            for (int band = 1; band <= 8; ++band) {
                // bandParameter(band, 1) is a band's Q and (band, 2) its frequency.
                api.defaults.insert({element, CEqCurve::bandParameter(band, 1)}, 23);
                api.defaults.insert({element, CEqCurve::bandParameter(band, 2)}, frequencies[band - 1]);
            }
            api.defaults.insert({element, 2}, 1);
        }
        // Defaults are copied into memory for the channels the positions above select, so every
        // bound graph starts from console values.
        for (int channel : {kInputChannel, 2, 1})
            for (int element : {kInputEQ, kMixEQ, kMatrixEQ, kStereoEQ})
                for (int p = 0; p <= 42; ++p)
                    api.store(element, p, channel, api.MAPI_getIndParamDefault(element, p, 0, false, nullptr));
        // The high-pass frequency 4 shows on the graph as 8, frequencies being doubled on the
        // graph's axis.
        api.store(kHPF, 1, kInputChannel, 4);
        window.resize(700, 300);
    }

    CEqCurve* make(int width = 191, int height = 89)
    {
        auto* curve = new CEqCurve(&window, "Equalizer");
        curve->setGeometry(10, 10, width, height);
        curve->setNamedAddress(kAddress);
        return curve;
    }
    void bind(int position)
    {
        window.show();
        ASSERT_EQ(api.MAPI_assignServer(&window, position), kOk);
    }
    // grab runs a real paint, which also fills the data set and the axis maps.
    static QImage paint(CEqCurve* curve) { return curve->grab().toImage(); }
    static void mouse(CEqCurve* curve, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        // A move carries no button of its own; a release holds none.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, curve->mapToGlobal(at), button, held, modifiers);
        QCoreApplication::sendEvent(curve, &event);
    }
    static void drag(CEqCurve* curve, QPoint from, QPoint to)
    {
        mouse(curve, QEvent::MouseButtonPress, from);
        mouse(curve, QEvent::MouseMove, to);
        mouse(curve, QEvent::MouseButtonRelease, to);
    }
    // Where band k's handle is drawn and picked (frequency and gain parameters).
    static QPoint handle(CEqCurve* curve, int frequency, int gain)
    {
        // Frequency parameters are doubled and gain parameters multiplied by 10 into graph units,
        // the same factors the writes divide by.
        return {curve->FreqMemToXPos(2 * frequency), curve->GainMemToYPos(10 * gain)};
    }
    std::vector<std::tuple<int, int, int>> written() const
    {
        std::vector<std::tuple<int, int, int>> out;
        for (const auto& w : api.writes)
            out.emplace_back(w.element, w.parameter, w.value);
        return out;
    }

    BoundTestAPI api;
    QWidget window;
};

TEST_F(EqCurveTest, AxisMapsOfTheSelectedChannelGraph)
{
    CEqCurve* curve = make();
    EXPECT_EQ(curve->gainSpan(), 25600);
    // Until the first paint there are no points; afterwards one a column, 190 for a width of 191.
    EXPECT_EQ(curve->points(), 0);
    paint(curve);
    ASSERT_EQ(curve->points(), 190);
    // Frequencies clamp to 8 .. 248 left and right of the graph.
    EXPECT_EQ(curve->XPosToFreqMem(100), 132);
    EXPECT_EQ(curve->XPosToFreqMem(-50), 8);
    EXPECT_EQ(curve->XPosToFreqMem(400), 248);
    EXPECT_EQ(curve->FreqMemToXPos(144), 107);
    EXPECT_EQ(curve->FreqMemToXPos(254), 189);
    EXPECT_EQ(curve->FreqMemToXPos(-5), 0);
    // +1800 lies at row 0 and -1800 at row 88, and gains above the top clamp there.
    EXPECT_EQ(curve->GainMemToYPos(1000), 27);
    EXPECT_EQ(curve->GainMemToYPos(9000), 0);
    EXPECT_EQ(curve->YPosToGainMem(0), 1800);
    EXPECT_EQ(curve->YPosToGainMem(27), 965);
    EXPECT_EQ(curve->YPosToGainMem(88), -1800);

    curve->setMinGain(-2000);
    curve->setMaxGain(2000);
    EXPECT_EQ(curve->gainSpan(), 20480);
    // Degenerate ranges answer without dividing by zero.
    curve->setMaxGain(-2000);
    // With the maximum below the minimum every gain lies at the middle row, 88 / 2 = 44.
    EXPECT_EQ(curve->GainMemToYPos(500), 44);
    curve->setMinFrequency(255);
    curve->setMaxFrequency(254);
    EXPECT_EQ(curve->FreqMemToXPos(100), 0);
    // The blend factor is clamped to 0 .. 1.
    curve->setBlendFactor(1.7);
    EXPECT_EQ(curve->blendFactor(), 1.0);
    curve->setBlendFactor(-0.2);
    EXPECT_EQ(curve->blendFactor(), 0.0);
}

TEST_F(EqCurveTest, DataSetOfEachKindOfEq)
{
    CEqCurve* curve = make();
    bind(kInputChannel);
    paint(curve);
    // Input, type I: four bells, the flat direct path, the high-pass filter.
    const T_EQ_DATASET& set = curve->dataSet();
    // Each row's group equals its row: each band stands alone.
    ASSERT_EQ(set.count, 6);
    EXPECT_EQ(set.absolute, 1);
    const int types[6] = {1, 1, 1, 1, 0, 2};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(set.bands[r].type, types[r]) << r;
        EXPECT_EQ(set.bands[r].group, r) << r;
    }
    // Band 2's default frequency 72 doubled; the high-pass row shows 4 doubled.
    EXPECT_EQ(set.bands[1].frequency, 144);
    EXPECT_EQ(set.bands[1].qRow, 34);
    EXPECT_EQ(set.bands[4].unity, 1);
    EXPECT_EQ(set.bands[5].frequency, 8);
    EXPECT_EQ(set.bands[5].qRow, 34);
    EXPECT_EQ(set.bands[5].on, 0);

    // Type II with a low shelf on band 1: the shelf is the group's direct
    // path, the bells are parallel branches, the high-pass its own group.
    api.consoleChange(kInputEQ, 1, kInputChannel, 1);
    api.consoleChange(kInputEQ, 3, kInputChannel, 1);
    api.consoleChange(kInputEQ, 4, kInputChannel, 2);
    api.consoleChange(kInputEQ, 6, kInputChannel, 1);
    api.consoleChange(kInputEQ, 14, kInputChannel, -45);
    api.consoleChange(kInputEQ, 15, kInputChannel, 1);
    paint(curve);
    // The flat row goes, as the shelf takes the direct path: five rows, four in group 0 and the
    // high-pass in group 1.
    ASSERT_EQ(set.count, 5);
    const int typesII[5] = {5, 7, 7, 3, 2};
    const int groups[5] = {0, 0, 0, 0, 1};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(set.bands[r].type, typesII[r]) << r;
        EXPECT_EQ(set.bands[r].group, groups[r]) << r;
    }
    EXPECT_EQ(set.bands[0].unity, 1);
    EXPECT_EQ(set.bands[3].unity, 0);
    EXPECT_EQ(set.bands[3].on, 1);
    EXPECT_EQ(set.bands[3].qRow, 34);
    // The console's -45 times 10.
    EXPECT_EQ(set.bands[1].gain, -450);
    EXPECT_EQ(set.bands[2].bypass, 1);

    // MIX: two halves of four (each with its flat path); MATRIX: one half.
    bind(kMixPosition);
    paint(curve);
    EXPECT_EQ(curve->element, kMixEQ);
    EXPECT_EQ(curve->channel, 2);
    EXPECT_EQ(set.count, 10);
    EXPECT_EQ(set.bands[9].type, 0);
    // Row 4 is the first half's flat path, so row 5 is band 5 at 36 doubled.
    EXPECT_EQ(set.bands[5].frequency, 72);
    bind(kMatrixPosition);
    paint(curve);
    EXPECT_EQ(curve->element, kMatrixEQ);
    EXPECT_EQ(set.count, 5);
}

TEST_F(EqCurveTest, ResponseFollowsTheBandsInMemory)
{
    CEqCurve* curve = make();
    bind(kInputChannel);
    paint(curve);
    // Every band at 0 dB gives a response of 0 in each of the 190 columns.
    for (int x = 0; x < 190; ++x)
        ASSERT_EQ(curve->response()[x], 0) << x;
    // +12 dB on band 2 at index 144: column 107 holds the 12 dB bell's centre.
    api.consoleChange(kInputEQ, 14, kInputChannel, 120);
    paint(curve);
    // 512 response units a dB; column 107 is where frequency 144 lies.
    EXPECT_EQ(curve->response()[107], 12 * 512);
    EXPECT_LT(curve->response()[60], 12 * 512);
    EXPECT_GT(curve->response()[60], 0);
}

TEST_F(EqCurveTest, HandlesFromWidthHundredWithTheHighPassOnTheLastRow)
{
    QImage strip(7, 63, QImage::Format_ARGB32);
    // Nine 7 × 7 handle pictures stacked, row r coloured (200, 20r, 255 - 20r): row 0 is band 1's
    // colour and row 8, (200, 160, 95), the high-pass's.
    for (int row = 0; row < 9; ++row)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                strip.setPixelColor(x, row * 7 + y, QColor(200, 20 * row, 255 - 20 * row));
    const QColor band1(200, 0, 255);
    const QColor highPass(200, 160, 95);
    for (int width : {100, 99}) {
        CEqCurve* curve = make(width);
        curve->setHandleImage(QPixmap::fromImage(strip));
        curve->setnHandleImages(9);
        bind(kInputChannel);
        paint(curve);
        const QImage picture = paint(curve);
        const QPoint b1 = handle(curve, 36, 0);
        const QPoint hp = handle(curve, 4, 0);
        // Only from a width of 100 are the handle pictures drawn.
        EXPECT_EQ(picture.pixelColor(b1) == band1, width == 100) << width;
        EXPECT_EQ(picture.pixelColor(hp + QPoint(1, 0)) == highPass, width == 100) << width;
        delete curve;
    }
}

TEST_F(EqCurveTest, DraggingTheInputHighPassWritesOnlyItsFrequency)
{
    CEqCurve* curve = make();
    bind(kInputChannel);
    paint(curve);
    const QPoint from = handle(curve, 4, 0);
    drag(curve, from, from + QPoint(30, -20));
    EXPECT_EQ(curve->selectedBand(), 4);
    EXPECT_FALSE(curve->dragging());
    // Only the filter's frequency is written, the graph value halved back into the parameter.
    EXPECT_EQ(written(), (std::vector<std::tuple<int, int, int>> {{kHPF, 1, curve->XPosToFreqMem(from.x() + 30) / 2}}));
}

TEST_F(EqCurveTest, DraggingABandWritesFrequencyAndGainUnlessItIsAPassFilter)
{
    CEqCurve* curve = make();
    bind(kInputChannel);
    paint(curve);
    const QPoint to(120, 30);
    const int f = curve->XPosToFreqMem(to.x()) / 2;
    const int g = curve->YPosToGainMem(to.y()) / 10;
    // Row 30 gives a gain of 79 in parameter units.
    EXPECT_EQ(g, 79);

    drag(curve, handle(curve, 72, 0), to);
    // Band 2's frequency and gain are parameters 13 and 14, written in that order.
    EXPECT_EQ(written(), (std::vector<std::tuple<int, int, int>> {{kInputEQ, 13, f}, {kInputEQ, 14, g}}));

    // Band 1 as a high-pass filter (type 2): its frequency only.
    api.writes.clear();
    api.consoleChange(kInputEQ, 3, kInputChannel, 2);
    paint(curve);
    drag(curve, handle(curve, 36, 0), QPoint(60, 30));
    // A high-pass band 1 writes only its frequency, parameter 9.
    EXPECT_EQ(written(), (std::vector<std::tuple<int, int, int>> {{kInputEQ, 9, curve->XPosToFreqMem(60) / 2}}));

    // Band 4 as a low-pass filter: drawn and picked at 0 dB whatever its
    // gain parameter holds; a drag changes only its frequency.
    api.writes.clear();
    api.consoleChange(kInputEQ, 22, kInputChannel, 150);
    api.consoleChange(kInputEQ, 4, kInputChannel, 2);
    paint(curve);
    const QPoint low = handle(curve, 112, 0);
    drag(curve, low, low + QPoint(-5, 20));
    EXPECT_EQ(curve->selectedBand(), 3);
    // Band 4's frequency is parameter 21; the gain of 150 stored in 22 is neither shown nor
    // written.
    EXPECT_EQ(written(), (std::vector<std::tuple<int, int, int>> {
                             {kInputEQ, 21, curve->XPosToFreqMem(low.x() - 5) / 2}}));

    // A Control-click, another button, or a press on no handle: no drag.
    api.writes.clear();
    mouse(curve, QEvent::MouseButtonPress, handle(curve, 72, 0), Qt::ControlModifier);
    EXPECT_FALSE(curve->dragging());
    // A press on no handle still starts a drag, but with no band selected its moves and release
    // write nothing.
    mouse(curve, QEvent::MouseButtonPress, QPoint(160, 80));
    EXPECT_TRUE(curve->dragging());
    EXPECT_EQ(curve->selectedBand(), -1);
    mouse(curve, QEvent::MouseMove, QPoint(20, 20));
    mouse(curve, QEvent::MouseButtonRelease, QPoint(20, 20));
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(EqCurveTest, PickingOnAnEightBandEqSelectsTheBandGroup)
{
    for (const auto& [element, position] : {std::pair {kMixEQ, kMixPosition}, {kStereoEQ, kStereoPosition}}) {
        api.writes.clear();
        api.store(element, CEqCurve::bandParameter(5, 2), 2, 60);
        api.store(kKeySelect, 47, 0, 0);
        CEqCurve* curve = make();
        bind(position);
        paint(curve);
        ASSERT_EQ(curve->element, element);
        mouse(curve, QEvent::MouseButtonPress, handle(curve, 60, 0));
        // Picking band 5 selects the second group of four by writing 1 to key-select parameter 47,
        // and band 2 writes 0.
        EXPECT_EQ(curve->selectedBand(), 4);
        EXPECT_EQ(api.stored(kKeySelect, 47, 0), 1) << element;
        mouse(curve, QEvent::MouseButtonRelease, handle(curve, 60, 0));
        mouse(curve, QEvent::MouseButtonPress, handle(curve, 72, 0));
        EXPECT_EQ(curve->selectedBand(), 1); // a tie with band 6 keeps band 2
        EXPECT_EQ(api.stored(kKeySelect, 47, 0), 0) << element;
        mouse(curve, QEvent::MouseButtonRelease, handle(curve, 72, 0));
        const auto before = api.writeAttempts;
        // A press on no handle makes no write attempt at all.
        mouse(curve, QEvent::MouseButtonPress, QPoint(150, 85));
        EXPECT_EQ(api.writeAttempts, before) << element;
        // The band's own parameters on a drag: band 5 is parameters 29 and 30.
        api.writes.clear();
        drag(curve, handle(curve, 60, 0), QPoint(40, 30));
        // The group selection is written first, then band 5's frequency and gain.
        EXPECT_EQ(written(), (std::vector<std::tuple<int, int, int>> {{kKeySelect, 47, 1},
                                                                      {element, 29, curve->XPosToFreqMem(40) / 2},
                                                                      {element, 30, curve->YPosToGainMem(30) / 10}}));
        delete curve;
    }
    // A four-band EQ selects nothing.
    CEqCurve* matrix = make();
    bind(kMatrixPosition);
    paint(matrix);
    api.writes.clear();
    mouse(matrix, QEvent::MouseButtonPress, handle(matrix, 72, 0));
    EXPECT_EQ(matrix->selectedBand(), 1);
    // A four-band graph selects the band without touching key select.
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(EqCurveTest, BlendsTheResponseAreaIntoTheBackground)
{
    CEqCurve* curve = make();
    QPixmap canvas(191, 89);
    canvas.fill(QColor(10, 20, 30));
    curve->setPixmap(canvas);
    curve->setBlendFactor(0.6);
    // A narrow bell (Q 10) of +12 dB on band 2.
    api.store(kInputEQ, 12, kInputChannel, 0);
    api.store(kInputEQ, 14, kInputChannel, 120);
    bind(kInputChannel);
    const QImage picture = paint(curve);
    // Inside the area under the band-2 bell: (int)(fill x 0.6 + canvas x 0.4).
    EXPECT_EQ(picture.pixelColor(108, 35), QColor(34, 52, 79));
    // Outside it the canvas; the outline in the curve colour.
    EXPECT_EQ(picture.pixelColor(20, 20), QColor(10, 20, 30));
    // 12 dB is 6144 units, and 88 rows span 25600: 44 - 21 = 23 is the bell's top row.
    const int top = 44 - static_cast<int>(6144 * (88.0f / 25600.0f));
    // Row 44 is 0 dB, where the outline runs away from the bell.
    EXPECT_EQ(picture.pixelColor(150, 44), QColor(139, 183, 212));
    EXPECT_EQ(picture.pixelColor(108, top), QColor(139, 183, 212));

    // The masks: transparent exactly where the colour is.
    QImage two(2, 1, QImage::Format_ARGB32);
    two.setPixel(0, 0, 0xFF000000u);
    two.setPixel(1, 0, 0xFF102030u);
    // Draws the two pixels with the mask over green, so a transparent pixel shows green.
    auto drawnWith = [&two](const QBitmap& mask) {
        QPixmap masked = QPixmap::fromImage(two);
        masked.setMask(mask);
        QImage out(2, 1, QImage::Format_ARGB32);
        out.fill(0xFF00FF00u);
        QPainter painter(&out);
        painter.drawPixmap(0, 0, masked);
        painter.end();
        return std::pair(out.pixel(0, 0), out.pixel(1, 0));
    };
    // The colour-keyed mask clears the black pixel and keeps the other.
    EXPECT_EQ(drawnWith(CEqCurve::createMaskColor(QPixmap::fromImage(two), 0xFF000000u)),
              std::pair(0xFF00FF00u, 0xFF102030u));
    EXPECT_EQ(drawnWith(CEqCurve::createMask(QPixmap::fromImage(two), 5, 5)), std::pair(0xFF00FF00u, 0xFF102030u));
    // The second form clears the black pixel with 5, 5 and the other with 1, 0.
    EXPECT_EQ(drawnWith(CEqCurve::createMask(QPixmap::fromImage(two), 1, 0)), std::pair(0xFF000000u, 0xFF00FF00u));
}

TEST_F(EqCurveTest, AtTwiceTheRatioTheResponseKeepsItsColumnsAndStepsByDevicePixels)
{
    // A narrow bell of +12 dB on band 2, a broad cut of 9 dB on band 3 and
    // a low shelf: steep and gentle slopes. The handles are left clear, so
    // that only the response is compared.
    api.store(kInputEQ, CEqCurve::kEQ1Type, kInputChannel, 1);
    api.store(kInputEQ, CEqCurve::bandParameter(1, 3), kInputChannel, 60);
    api.store(kInputEQ, CEqCurve::bandParameter(2, 1), kInputChannel, 0);
    api.store(kInputEQ, CEqCurve::bandParameter(2, 3), kInputChannel, 120);
    api.store(kInputEQ, CEqCurve::bandParameter(3, 1), kInputChannel, 35);
    api.store(kInputEQ, CEqCurve::bandParameter(3, 3), kInputChannel, -90);
    CEqCurve* curve = make();
    const QColor canvas(10, 20, 30);
    QPixmap background(191, 89);
    background.fill(canvas);
    curve->setPixmap(background);
    // Transparent handles leave only the response for the comparison.
    QPixmap clear(7, 63);
    clear.fill(Qt::transparent);
    curve->setHandleImage(clear);
    curve->setnHandleImages(9);
    bind(kInputChannel);

    for (double blend : {1.0, 0.6}) {
        curve->setBlendFactor(blend);
        auto draw = [curve](QPainter& painter) { curve->drawGraph(painter); };
        const QImage once = RatioPictures::render(curve->size(), 1, draw);
        // Taken after the 100 % render and compared after the 200 % one: a finer ratio must not
        // change the values a column.
        const std::vector<std::int32_t> columns(curve->response(), curve->response() + curve->points());
        const QImage twice = RatioPictures::render(curve->size(), 2, draw);
        // The response is the same one value a logical column.
        ASSERT_EQ(curve->points(), 190);
        EXPECT_EQ(std::vector<std::int32_t>(curve->response(), curve->response() + curve->points()), columns);
        // Named eqcurve_blend10 and eqcurve_blend6; any pixel off the canvas counts as marked, and
        // at least 60 columns must show a top edge between logical rows.
        RatioPictures::expectSharpAtTwice(QStringLiteral("eqcurve_blend%1").arg(blend * 10), once, twice,
                                          [&](int, int, QRgb c) { return c != canvas.rgb(); }, 60);
    }
}

TEST_F(EqCurveTest, OutOfRangeWidthsAndNoBindingDrawOnlyTheBackground)
{
    for (int width : {1, 573}) {
        CEqCurve* curve = make(width);
        // No pixmap, so the palette's background colour is what shows.
        curve->setPixmap(QPixmap());
        bind(kInputChannel);
        QPalette palette = curve->palette();
        palette.setColor(curve->backgroundRole(), QColor(5, 6, 7));
        curve->setPalette(palette);
        const QImage picture = paint(curve);
        // Samples about 40 columns and every fourth row.
        for (int x = 0; x < width; x += std::max(1, width / 40))
            for (int y = 0; y < 89; y += 4)
                ASSERT_EQ(picture.pixelColor(x, y), QColor(5, 6, 7)) << width << " " << x << " " << y;
        mouse(curve, QEvent::MouseButtonPress, QPoint(0, 44));
        EXPECT_FALSE(curve->dragging()) << width;
        delete curve;
    }
    // Not bound: a flat response, no handles, and a drag writes nothing.
    CEqCurve* loose = make();
    paint(loose);
    // Unbound, the data set stays empty and nothing is ever written.
    EXPECT_EQ(loose->dataSet().count, 0);
    drag(loose, QPoint(50, 44), QPoint(60, 30));
    EXPECT_EQ(api.writeAttempts, 0);
}

TEST_F(EqCurveTest, CopyResetAndPaste)
{
    CEqCurve* curve = make();
    bind(kInputChannel);
    api.store(kInputEQ, 14, kInputChannel, 55);
    api.store(kInputEQ, 0, kInputChannel, 1);
    api.store(kHPF, 0, kInputChannel, 1);
    api.store(kHPF, 1, kInputChannel, 30);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QDataStream out(&buffer);
    // Both sides use the same stream version; the records are read back with it.
    out.setVersion(QDataStream::Qt_3_3);
    curve->copyParameters(out, 0);
    buffer.seek(0);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_3_3);
    std::vector<TParamInfo> records;
    for (TParamInfoReader r; r.read(in);)
        records.push_back(r);
    // Twenty EQ records for parameters 3 to 22, then the high-pass's parameters 0 and 1.
    ASSERT_EQ(records.size(), 22u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(records[i].element, kInputEQ);
        EXPECT_EQ(records[i].channel, kInputChannel);
        EXPECT_EQ(records[i].parameter, i + 3);
    }
    // Record 11 is parameter 14, band 2's gain of 55.
    EXPECT_EQ(records[11].value, 55);
    EXPECT_EQ(records[20], (TParamInfo {kHPF, kInputChannel, 0, 1}));
    EXPECT_EQ(records[21], (TParamInfo {kHPF, kInputChannel, 1, 30}));

    // Reset: the defaults of 3 .. 22; flat, type, on and the filter stay.
    curve->reset2defaults(0);
    EXPECT_EQ(api.stored(kInputEQ, 14, kInputChannel), 0);
    EXPECT_EQ(api.stored(kInputEQ, 0, kInputChannel), 1);
    EXPECT_EQ(api.stored(kHPF, 1, kInputChannel), 30);
    // Only EQ parameters from 3 are reset, posted to the console.
    for (const auto& w : api.writes) {
        EXPECT_EQ(w.element, kInputEQ);
        EXPECT_GE(w.parameter, 3);
        EXPECT_EQ(w.post, IMemAPI::ePostToConsole);
        EXPECT_EQ(w.flags, 0x1FFFu);
    }

    // Paste the copy back, onto another channel too.
    api.writes.clear();
    buffer.seek(0);
    // The read loop stopped at the end of the buffer, which leaves the stream in an error state
    // until it is reset.
    in.resetStatus();
    curve->pasteParameters(in, 0);
    EXPECT_EQ(api.stored(kInputEQ, 14, kInputChannel), 55);

    // Records in another order: only those that fall on their own place.
    QBuffer shuffled;
    shuffled.open(QIODevice::ReadWrite);
    QDataStream s(&shuffled);
    s.setVersion(QDataStream::Qt_3_3);
    // Element 99 and channel 0 are ignored; the records land on the curve's own channel by their
    // place: 7 takes 47 and 10 takes 50, while the swapped 8 and 9 keep their defaults 23 and 36.
    for (int p = 3; p <= 22; ++p) {
        const int named = p == 8 ? 9 : p == 9 ? 8 : p; // 8 and 9 swapped
        TParamInfoWriter(TParamInfo {99, 0, static_cast<qint16>(named), 40 + p}, &s);
    }
    // It names parameter 1 where parameter 0 is due, so it is skipped and the filter's on stays 1;
    // the next record names 1 in its place and stores 31.
    TParamInfoWriter(TParamInfo {kHPF, 0, 1, 77}, &s); // not parameter 0: skipped
    TParamInfoWriter(TParamInfo {kHPF, 0, 1, 31}, &s);
    api.writes.clear();
    shuffled.seek(0);
    curve->pasteParameters(s, 0);
    EXPECT_EQ(api.stored(kInputEQ, 7, kInputChannel), 47);
    EXPECT_EQ(api.stored(kInputEQ, 8, kInputChannel), 23);
    EXPECT_EQ(api.stored(kInputEQ, 9, kInputChannel), 36);
    EXPECT_EQ(api.stored(kInputEQ, 10, kInputChannel), 50);
    EXPECT_EQ(api.stored(kHPF, 0, kInputChannel), 1);
    EXPECT_EQ(api.stored(kHPF, 1, kInputChannel), 31);
}

TEST_F(EqCurveTest, FollowsItsParametersAndRefreshesFromOtherThreads)
{
    CEqCurve* curve = make();
    bind(kInputChannel);
    paint(curve);
    std::thread([&] {
        api.consoleChange(kInputEQ, 18, kInputChannel, -60);
        api.consoleChange(kHPF, 0, kInputChannel, 1);
    }).join();
    // Two changes from another thread queue one refresh between them.
    EXPECT_EQ(curve->pendingRefreshCount(), 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(curve->pendingRefreshCount(), 0);
    paint(curve);
    EXPECT_EQ(curve->dataSet().bands[2].gain, -600);
    EXPECT_EQ(curve->dataSet().bands[5].on, 1);
    // Parameters beyond the four-band element and other channels are not
    // followed.
    const int reads = api.reads.load();
    std::thread([&] {
        api.consoleChange(kInputEQ, 30, kInputChannel, 5);
        api.consoleChange(kInputEQ, 14, kInputChannel + 1, 5);
    }).join();
    EXPECT_EQ(curve->pendingRefreshCount(), 0);
    EXPECT_EQ(api.reads.load(), reads);
}

} // namespace
