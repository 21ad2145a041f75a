// The graphic-EQ graph against a small memory API: the summed response of
// the bands (bells from the generated table, clamped after every band), the
// bars blended into the canvas, the limit type, following the parameters,
// and reset, copy and paste of the 31 gains.

#include "guiserver/cmarshalldispatcher.h"
#include "mixwidgets/graphs/cgeqcurve.h"
#include "mixwidgets/graphs/geqbelltables.h"
#include "mixwidgets/picturekit/cpicturekit.h"
#include "parambind/tparaminfo.h"
#include "tests/mixwidgets/graphs/graphtestsupport.h"
#include "tests/mixwidgets/graphs/ratiopictures.h"
#include "tests/common/waituntil.h"
#include "tests/parambind/boundvalues/boundtestapi.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace GraphTest;

constexpr int kGEQ = 115;
constexpr int kUnit = 2;
const QColor kBarColour(149, 187, 244);

class GeqCurveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        window.resize(600, 120);
    }

    // A graph as the graphic-EQ editor makes it: 571 x 81 on its canvas, the
    // bars in RGB (149, 187, 244).
    CGEQCurve* make(const QPixmap& canvas = CPictureKit::picture(QStringLiteral("tarso_geq_greq_bak_graph.png")))
    {
        auto* graph = new CGEQCurve(&window, "the_curve");
        QPalette palette = graph->palette();
        if (!canvas.isNull())
            palette.setBrush(graph->backgroundRole(), QBrush(canvas));
        palette.setColor(graph->foregroundRole(), kBarColour);
        graph->setPalette(palette);
        graph->setGeometry(10, 10, 571, 81);
        graph->setNamedAddress(QStringLiteral("FEkGEQ/kGain1"));
        return graph;
    }
    void bind()
    {
        window.show();
        ASSERT_EQ(api.MAPI_assignServer(&window, kUnit), kOk);
    }
    void setGain(int band, int gain) { api.store(kGEQ, 4 + band, kUnit, gain); }
    // The response as a paint computes it.
    static const std::array<qint16, 272>& respond(CGEQCurve* graph)
    {
        graph->grab();
        return graph->response();
    }
    static const std::int16_t* bellOf(int gain)
    {
        return _geq_bell_table[CGEQCurve::geqCurveSet(gain) * 24 + CGEQCurve::geqCurveStep(gain)];
    }
    // The value of a bell d points from its centre (0 beyond its reach).
    static int bellAt(const std::int16_t* bell, int d)
    {
        const int index = 270 - std::abs(d);
        return index < bell[1] ? 0 : bell[2 + index - bell[1]];
    }

    BoundTestAPI api;
    QWidget window;
};

TEST_F(GeqCurveTest, SetsAndStepsOfTheGains)
{
    const struct {
        int gain;
        int set;
        int step;
    } cases[] = {
        {1, 7, 0},    {5, 7, 0},    {10, 7, 0},   {11, 6, 0},   {19, 6, 0},   {20, 6, 1},   {35, 6, 2},
        {36, 5, 2},   {60, 5, 5},   {85, 4, 7},   {160, 3, 15}, {170, 2, 16}, {180, 1, 17}, {181, 0, 17},
        {-180, 1, 17}, {240, 0, 23}, {-240, 0, 23},
        // Beyond 24 dB the largest bell stays (no read past the set).
        {300, 0, 23}, {-32768, 0, 23},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CGEQCurve::geqCurveSet(c.gain), c.set) << c.gain;
        EXPECT_EQ(CGEQCurve::geqCurveStep(c.gain), c.step) << c.gain;
    }
    EXPECT_EQ(CGEQCurve::bandCentre(0), 0);
    EXPECT_EQ(CGEQCurve::bandCentre(1), 8);
    EXPECT_EQ(CGEQCurve::bandCentre(30), 269);
}

TEST_F(GeqCurveTest, OneBandAddsItsBellAroundItsCentre)
{
    CGEQCurve* graph = make();
    bind();
    EXPECT_EQ(graph->element, kGEQ);
    EXPECT_EQ(graph->parameter, 4);
    EXPECT_EQ(graph->channel, kUnit);
    // All gains 0: nothing.
    for (qint16 v : respond(graph))
        ASSERT_EQ(v, 0);

    // +18.0 dB on band 15 (centre 125): 18 x 512 at the centre, below the
    // +20 dB limit, and the set 1 bell to either side.
    setGain(14, 180);
    const auto& r = respond(graph);
    EXPECT_EQ(r[125], 9216);
    const std::int16_t* bell = bellOf(180);
    for (int d = 1; d < 80; ++d) {
        ASSERT_EQ(r[125 - d], bellAt(bell, d)) << d;
        ASSERT_EQ(r[125 + d], bellAt(bell, d)) << d;
    }

    // Band 1 sits on point 0 and band 31 on point 269: only their inner
    // flanks and their centres fall on the grid.
    setGain(14, 0);
    setGain(0, -60);
    setGain(30, 60);
    const auto& edges = respond(graph);
    EXPECT_EQ(edges[0], -3072);
    EXPECT_EQ(edges[5], -bellAt(bellOf(-60), 5));
    EXPECT_EQ(edges[269], 3072);
    EXPECT_EQ(edges[270], bellAt(bellOf(60), 1));
}

TEST_F(GeqCurveTest, SmallGainsDrawTheOneDecibelBellOfTheirSet)
{
    CGEQCurve* graph = make();
    bind();
    // 0.5 dB and 1.9 dB: the same 1 dB bell (step 0), from sets 7 and 6.
    setGain(5, 5);   // centre 44
    setGain(20, 19); // centre 179
    const auto& r = respond(graph);
    EXPECT_EQ(r[44], 512);
    EXPECT_EQ(r[179], 512);
    const std::int16_t* wide = _geq_bell_table[7 * 24];
    const std::int16_t* narrower = _geq_bell_table[6 * 24];
    for (int d = 1; d < 55; ++d) {
        ASSERT_EQ(r[44 + d], bellAt(wide, d)) << d;
        ASSERT_EQ(r[179 - d], bellAt(narrower, d)) << d;
    }
    // Set 7 reaches 79 points, set 6 fewer.
    EXPECT_EQ(bellAt(wide, 79), 1);
    EXPECT_EQ(bellAt(narrower, 79), 0);
}

TEST_F(GeqCurveTest, TheSumIsClampedAfterEveryBand)
{
    CGEQCurve* graph = make();
    bind();
    // Neighbouring bands at +18 dB (centres 116 .. 143): the running sum
    // stops at +20 dB; at -18 dB at -20 dB.
    for (int band = 13; band <= 16; ++band)
        setGain(band, 180);
    const auto& r = respond(graph);
    for (int centre : {116, 125, 134, 143})
        EXPECT_EQ(r[centre], 10240) << centre;
    for (int band = 13; band <= 16; ++band)
        setGain(band, -180);
    const auto& cut = respond(graph);
    for (int centre : {116, 125, 134, 143})
        EXPECT_EQ(cut[centre], -10240) << centre;

    // The limit holds band by band, not on the total: at point 143 bands 14
    // to 17 meet the limit, then band 18's cut takes its own bell off the
    // clamped value, which leaves less than the clamped total would.
    for (int band = 13; band <= 16; ++band)
        setGain(band, 180);
    setGain(17, -180);
    int total = 0;
    for (int band = 13; band <= 16; ++band)
        total += bellAt(bellOf(180), 143 - CGEQCurve::bandCentre(band));
    ASSERT_GT(total, 10240);
    const int b18 = bellAt(bellOf(-180), 152 - 143);
    ASSERT_GT(b18, 0);
    const auto& clamped = respond(graph);
    EXPECT_EQ(clamped[143], 10240 - b18);
    EXPECT_LT(clamped[143], std::min(10240, total - b18));
}

TEST_F(GeqCurveTest, CutOnlyClampsBoostsToZero)
{
    CGEQCurve* graph = make();
    bind();
    api.store(kGEQ, 3, kUnit, 3);
    setGain(10, 60);   // centre 89
    setGain(25, -240); // centre 224, a bell of 129 points to either side
    const auto& r = respond(graph);
    // No point lies above 0 dB.
    EXPECT_EQ(r[89], 0);
    for (int point = 0; point < 271; ++point)
        ASSERT_LE(r[point], 0) << point;
    // Beyond -20 dB: a 24 dB cut reaches -24 dB.
    EXPECT_EQ(r[224], -12288);
    EXPECT_EQ(r[100], -bellAt(bellOf(-240), 124));
}

TEST_F(GeqCurveTest, BarsAreBlendedIntoTheCanvas)
{
    const QImage canvas = CPictureKit::picture(QStringLiteral("tarso_geq_greq_bak_graph.png")).toImage();
    ASSERT_EQ(canvas.size(), QSize(571, 81));
    CGEQCurve* graph = make();
    EXPECT_EQ(graph->sizeHint(), QSize(571, 81));
    bind();
    auto blended = [&](int x, int y) {
        const QColor g = canvas.pixelColor(x, y);
        return qRgb(int(kBarColour.red() * 0.6 + g.red() * 0.4), int(kBarColour.green() * 0.6 + g.green() * 0.4),
                    int(kBarColour.blue() * 0.6 + g.blue() * 0.4));
    };
    auto pixel = [](const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; };
    auto canvasPixel = [&](int x, int y) { return canvas.pixel(x, y) | 0xFF000000u; };

    // +18 dB on band 15: the bar of the columns showing point 125 (x with
    // x * 271 / 571 == 125, drawn one column to the right) rises 36 rows
    // from the 0 dB row 40: rows 4 .. 39.
    setGain(14, 180);
    int x = 0;
    while (x * 271 / 571 < 125)
        ++x;
    const int column = x + 1;
    QImage image = graph->grab().toImage();
    EXPECT_EQ(pixel(image, column, 3), canvasPixel(column, 3));
    EXPECT_EQ(pixel(image, column, 4), blended(column, 4));
    EXPECT_EQ(pixel(image, column, 39), blended(column, 39));
    EXPECT_EQ(pixel(image, column, 40), canvasPixel(column, 40));

    // A cut hangs from row 41 in boost-and-cut mode ...
    setGain(14, -180);
    image = graph->grab().toImage();
    EXPECT_EQ(pixel(image, column, 40), canvasPixel(column, 40));
    EXPECT_EQ(pixel(image, column, 41), blended(column, 41));
    EXPECT_EQ(pixel(image, column, 41 + 35), blended(column, 41 + 35));
    EXPECT_EQ(pixel(image, column, 41 + 36), canvasPixel(column, 41 + 36));
    // ... and from the top edge when cut only (18 x 81 / 40 = 36 rows).
    api.store(kGEQ, 3, kUnit, 3);
    image = graph->grab().toImage();
    EXPECT_EQ(pixel(image, column, 0), blended(column, 0));
    EXPECT_EQ(pixel(image, column, 35), blended(column, 35));
    EXPECT_EQ(pixel(image, column, 36), canvasPixel(column, 36));
}

TEST_F(GeqCurveTest, AtTwiceTheRatioTheBarsKeepTheirPointsAndEndOnDeviceRows)
{
    const QColor canvas(12, 14, 16);
    QPixmap plain(571, 81);
    plain.fill(canvas);
    CGEQCurve* graph = make(plain);
    bind();
    // A slope of boosts up to +11.5 dB, then a few cuts.
    for (int band = 0; band < 31; ++band)
        setGain(band, band < 24 ? 5 * band : -40 * (band - 23));
    auto draw = [graph](QPainter& painter) {
        graph->clearResponse();
        graph->lcd_GEQGrfGainDataAdd(CGEQCurve::kBoostCutLimit, -CGEQCurve::kBoostCutLimit);
        graph->lcd_GEQGraphDraw(0, painter);
    };
    const QImage once = RatioPictures::render(graph->size(), 1, draw);
    const auto points = graph->response();
    const QImage twice = RatioPictures::render(graph->size(), 2, draw);
    EXPECT_EQ(graph->response(), points);
    RatioPictures::expectSharpAtTwice(QStringLiteral("geqbars"), once, twice,
                                      [&](int, int, QRgb c) { return c != canvas.rgb(); }, 60);
}

TEST_F(GeqCurveTest, ACanvasOfAnotherSizeShowsNoBars)
{
    CGEQCurve* graph = make(CPictureKit::picture(QStringLiteral("rx8c_slch_bak_equalizer_canvas.png")));
    bind();
    const QImage flat = graph->grab().toImage();
    setGain(1, 120);
    setGain(14, 180);
    EXPECT_NE(respond(graph)[125], 0);
    EXPECT_EQ(graph->grab().toImage(), flat);
}

TEST_F(GeqCurveTest, WithoutACanvasTheBarsBlendIntoTheBackgroundColour)
{
    CGEQCurve* graph = make(QPixmap());
    EXPECT_EQ(graph->sizeHint(), QSize(40, 30));
    // Without a memory API every gain reads 0: only the background.
    QImage image = graph->grab().toImage();
    const QColor background = graph->palette().color(graph->backgroundRole());
    EXPECT_EQ(QColor(image.pixel(280, 20)), background);
    bind();
    setGain(14, 180);
    image = graph->grab().toImage();
    const QColor bar(int(kBarColour.red() * 0.6 + background.red() * 0.4),
                     int(kBarColour.green() * 0.6 + background.green() * 0.4),
                     int(kBarColour.blue() * 0.6 + background.blue() * 0.4));
    int x = 0;
    while (x * 271 / 571 < 125)
        ++x;
    EXPECT_EQ(QColor(image.pixel(x + 1, 20)), bar);
}

TEST_F(GeqCurveTest, FollowsTheLimitTypeAndTheGains)
{
    CGEQCurve* graph = make();
    bind();
    PaintCounter counter;
    graph->installEventFilter(&counter);
    QCoreApplication::processEvents();
    for (int p : {3, 4, 34}) {
        const int before = counter.paints;
        api.consoleChange(kGEQ, p, kUnit, p == 3 ? 3 : -30);
        EXPECT_TRUE(TestWait::waitUntil([&] { return counter.paints > before; })) << p;
    }
    // Neither the parameter before the limit type nor after the last gain.
    QCoreApplication::processEvents();
    const int before = counter.paints;
    api.consoleChange(kGEQ, 2, kUnit, 1);
    api.consoleChange(kGEQ, 35, kUnit, 1);
    api.consoleChange(kGEQ, 4, kUnit + 1, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, before);
    graph->removeEventFilter(&counter);

    // A change from another thread posts one refresh.
    std::thread other([&] { api.consoleChange(kGEQ, 10, kUnit, 50); });
    other.join();
    EXPECT_EQ(graph->pendingRefreshCount(), 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return graph->pendingRefreshCount() == 0; }));
}

TEST_F(GeqCurveTest, ResetWritesEveryDefault)
{
    CGEQCurve* graph = make();
    bind();
    for (int band = 0; band < 31; ++band)
        setGain(band, band - 15);
    api.writes.clear();
    graph->reset2defaults(0);
    for (int band = 0; band < 31; ++band)
        EXPECT_EQ(api.stored(kGEQ, 4 + band, kUnit), 0) << band;
    ASSERT_EQ(api.writes.size(), 30u); // band 16 was 0 already
    EXPECT_EQ(api.writes.front().flags, 0x1FFFu);
    EXPECT_EQ(api.writes.front().post, 1);
    // The limit type is no gain.
    api.store(kGEQ, 3, kUnit, 3);
    graph->reset2defaults(0);
    EXPECT_EQ(api.stored(kGEQ, 3, kUnit), 3);
}

TEST_F(GeqCurveTest, CopyAndPasteCarryTheMemoryParameters)
{
    CGEQCurve* graph = make();
    bind();
    for (int band = 0; band < 31; ++band)
        setGain(band, 5 * band - 35);
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_3_3);
        graph->copyParameters(stream, 0);
    }
    // 31 records of 10 bytes; the first: channel 2, element 115, parameter 4
    // (kGEQGain1), value -35; the last names parameter 34.
    ASSERT_EQ(bytes.size(), 310);
    EXPECT_EQ(bytes.left(10).toHex(' '), QByteArray("00 02 00 73 00 04 ff ff ff dd"));
    EXPECT_EQ(bytes.mid(300).toHex(' '), QByteArray("00 02 00 73 00 22 00 00 00 73"));

    // Pasted onto another unit, every band arrives, bands 1 to 4 included,
    // also where only a record of the very same parameter is accepted.
    for (bool geqRule : {true, false}) {
        api.identicalGEQ = geqRule;
        auto* other = new CGEQCurve(&window, "other");
        other->setNamedAddress(QStringLiteral("05kGEQ/kGain1"));
        ASSERT_EQ(api.MAPI_assignServer(other, 0), kOk);
        ASSERT_EQ(other->channel, 5);
        for (int band = 0; band < 31; ++band)
            api.store(kGEQ, 4 + band, 5, 0);
        QDataStream stream(bytes);
        stream.setVersion(QDataStream::Qt_3_3);
        other->pasteParameters(stream, 0);
        for (int band = 0; band < 31; ++band)
            EXPECT_EQ(api.stored(kGEQ, 4 + band, 5), 5 * band - 35) << band << " " << geqRule;
        delete other;
    }

    // A record of another parameter is not pasted; a stream that runs out
    // ends the paste.
    api.identicalGEQ = false;
    QByteArray foreign;
    {
        QDataStream stream(&foreign, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_3_3);
        stream << qint16(0) << qint16(kGEQ) << qint16(3) << qint32(2);
        stream << qint16(0) << qint16(kGEQ) << qint16(5) << qint32(77);
    }
    QDataStream stream(foreign);
    stream.setVersion(QDataStream::Qt_3_3);
    api.writes.clear();
    graph->pasteParameters(stream, 0);
    ASSERT_EQ(api.writes.size(), 1u);
    EXPECT_EQ(api.writes.front().parameter, 5);
    EXPECT_EQ(api.writes.front().value, 77);
}

} // namespace
