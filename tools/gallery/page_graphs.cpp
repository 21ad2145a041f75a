/*
 * Builds the graphs page, plus the list of console values that take those graphs out of their
 * default state. Three local factories each create one kind of graph (EQ graph, compressor curve,
 * gate curve) with its canvas picture, fixed size and named address. makeGraphsGalleryPage places
 * them under captions in two rows. graphsGalleryStates only returns values; the graphs change only
 * once a caller applies them through the console. Parameter indices come mostly from the graph
 * classes' constants, with a few plain numbers.
 */
#include "tools/gallery/page_graphs.h"

#include "mixwidgets/graphs/ccompcurve.h"
#include "mixwidgets/graphs/ceqcurve.h"
#include "mixwidgets/graphs/cgatecurve.h"
#include "mixwidgets/picturekit/cpicturekit.h"

#include <QWidget>

namespace {

// An EQ graph with the selected-channel window's pictures and settings.
CEqCurve* eqGraph(QWidget* page, const char* name, const QString& address, int x, int y)
{
    // Every EQ graph is 191 by 89 pixels. The handle picture is declared with nine frames and
    // blended at 0.6 over the canvas.
    auto* graph = new CEqCurve(page, name);
    graph->setGeometry(x, y, 191, 89);
    graph->setPixmap(CPictureKit::picture(QStringLiteral("rx8c_slch_bak_equalizer_canvas.png")));
    graph->setHandleImage(CPictureKit::picture(QStringLiteral("rx8c_slch_btn_eq_graph.png")));
    graph->setnHandleImages(9);
    graph->setBlendFactor(0.6);
    graph->setNamedAddress(address);
    return graph;
}

CCompCurve* compCurve(QWidget* page, const char* name, const QString& address, int x, int y)
{
    // The compressor canvas goes in as the palette's background brush for the curve's background
    // role, rather than through a setter.
    auto* curve = new CCompCurve(page, name);
    QPalette palette = curve->palette();
    palette.setBrush(curve->backgroundRole(),
                     QBrush(CPictureKit::picture(QStringLiteral("rx8c_slch_bak_compgraph_canvas.png"))));
    curve->setPalette(palette);
    curve->setGeometry(x, y, 90, 90);
    curve->setNamedAddress(address);
    return curve;
}

CGateCurve* gateCurve(QWidget* page, const char* name, const QString& address, int x, int y)
{
    // The gate curve takes its canvas through setPixmap instead, and shares the compressor curve's
    // 90 by 90 size.
    auto* curve = new CGateCurve(page, name);
    curve->setPixmap(CPictureKit::picture(QStringLiteral("rx8c_slch_bak_gategraph_canvas.png")));
    curve->setGeometry(x, y, 90, 90);
    curve->setNamedAddress(address);
    return curve;
}

} // namespace

QWidget* makeGraphsGalleryPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("graphsPage"));
    page->setFixedSize(480, 240);

    galleryCaption(page, QStringLiteral("EQ: input 1 (type I, high-pass)"), 10, 4);
    // The address lists several entries separated by semicolons, the form the selected-channel
    // window uses, so this one graph can follow the input, mix, matrix or stereo EQ.
    eqGraph(page, "Equalizer", QStringLiteral("FEkInputEQ;18FEkMixEQ;08FEkMatrixEQ;04FEkStereoEQ"), 10, 20);
    galleryCaption(page, QStringLiteral("EQ: MIX 1 (eight bands, type II)"), 215, 4);
    // MIX 1's graph has a single entry, so it only follows that one module.
    eqGraph(page, "mixEqualizer", QStringLiteral("00kMixEQ"), 215, 20);

    // The four dynamics captions are 95 pixels wide and start at x = 10, 110, 215 and 315, so
    // neighbouring captions never overlap.
    galleryCaption(page, QStringLiteral("Compressor 4:1"), 10, 126, 95);
    compCurve(page, "CompCurve",
              QStringLiteral("FEkInputComp/kCompThreshold;18FEkMixComp/kCompThreshold;"
                             "08FEkMatrixComp/kCompThreshold;04FEkStereoComp/kCompThreshold"),
              10, 142);
    galleryCaption(page, QStringLiteral("MIX 1 compander"), 110, 126, 95);
    compCurve(page, "mixCompCurve", QStringLiteral("00kMixComp/kCompThreshold"), 110, 142);
    galleryCaption(page, QStringLiteral("Gate"), 215, 126, 95);
    gateCurve(page, "gateCurve", QStringLiteral("FEkInputGate/kGateThreshold"), 215, 142);
    galleryCaption(page, QStringLiteral("Ducker (input 2)"), 315, 126, 95);
    gateCurve(page, "duckerCurve", QStringLiteral("01kInputGate/kGateThreshold"), 315, 142);
    return page;
}

// The three dynamics module numbers are local constants, while the EQ modules come from CEqCurve.
// Parameters 9 and 12 are also used as plain numbers.
QList<TGalleryConsoleValue> graphsGalleryStates()
{
    constexpr short kInputGate = 42;
    constexpr short kInputComp = 45;
    constexpr short kMixComp = 65;
    const short in = CEqCurve::kInputEQ;
    const short mix = CEqCurve::kMixEQ;
    // Narrows CEqCurve::bandParameter(n, offset) to short for the entry. For example, band(1, 2)
    // is the parameter at offset 2 of band 1.
    auto band = [](int n, int offset) { return static_cast<short>(CEqCurve::bandParameter(n, offset)); };
    // Each brace lists module, parameter, a channel index and a value. In the channel index, 0 is
    // the first channel and 1 the second, as the ducker entries for input 2 show against its 01
    // address. Threshold and gain are written in tenths: -200 is the comment's -20 dB threshold
    // and 30 its 3 dB of gain.
    return {
        // Input 1: a low shelf of +6 dB at 250 Hz, a cut of 6 dB at 800 Hz,
        // a narrow boost of 9 dB at 3.15 kHz, the high-pass filter at 40 Hz.
        {in, CEqCurve::kEQ1Type, 0, 1},
        {in, band(1, 2), 0, 48},
        {in, band(1, 3), 0, 60},
        {in, band(2, 1), 0, 15},
        {in, band(2, 2), 0, 68},
        {in, band(2, 3), 0, -60},
        {in, band(3, 1), 0, 6},
        {in, band(3, 2), 0, 92},
        {in, band(3, 3), 0, 90},
        {CEqCurve::kInputHPF, 0, 0, 1},
        {CEqCurve::kInputHPF, 1, 0, 16},
        // MIX 1, type II: parallel bells on both halves, a high shelf on band 8.
        {mix, CEqCurve::kEQType, 0, 1},
        {mix, band(2, 1), 0, 23},
        {mix, band(2, 3), 0, 60},
        {mix, band(3, 1), 0, 10},
        {mix, band(3, 3), 0, -80},
        {mix, band(5, 1), 0, 28},
        {mix, band(5, 2), 0, 20},
        {mix, band(5, 3), 0, 100},
        {mix, band(6, 1), 0, 18},
        {mix, band(6, 2), 0, 50},
        {mix, band(6, 3), 0, -40},
        {mix, CEqCurve::kEQ8Type, 0, 1},
        {mix, band(8, 3), 0, 60},
        // Compressor 4:1 above -20 dB with a soft knee and 3 dB of gain; a
        // compander on MIX 1; a gate of -40 dB below -40 dB; a ducker.
        {kInputComp, 9, 0, -200},
        {kInputComp, CCompCurve::kCompRatio, 0, 9},
        {kInputComp, CCompCurve::kCompKnee, 0, 3},
        {kInputComp, CCompCurve::kCompGain, 0, 30},
        {kMixComp, CCompCurve::kCompType, 0, 2},
        {kMixComp, 9, 0, -300},
        {kMixComp, CCompCurve::kCompRatio, 0, 9},
        {kInputGate, 12, 0, -400},
        {kInputGate, CGateCurve::kGateRange, 0, -40},
        {kInputGate, CGateCurve::kGateType, 1, 1},
        {kInputGate, 12, 1, -300},
        {kInputGate, CGateCurve::kGateRange, 1, -20},
    };
}
