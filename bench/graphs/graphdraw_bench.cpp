// The graphs drawn at 100 % and at 200 %: the selected-channel window's EQ
// graph (191 x 89, blended at 0.6 into its canvas) on an input EQ with a
// shelf, a cut, a narrow boost and the high-pass filter; its compressor and
// gate curves (90 x 90); and the graphic EQ's bars (571 x 81) with every band
// set. Each is bound to the memory API, given its pictures at the ratio and
// drawn into a picture of that ratio, as its paint on a screen of that ratio
// does; reported is the time of one drawing.
#include "bench/common/guibench.h"

#include "guiserver/cmarshalldispatcher.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixwidgets/graphs/ccompcurve.h"
#include "mixwidgets/graphs/ceqcurve.h"
#include "mixwidgets/graphs/cgatecurve.h"
#include "mixwidgets/graphs/cgeqcurve.h"
#include "mixwidgets/picturekit/cpicturekit.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace {

constexpr short kInputGate = 42;
constexpr short kInputComp = 45;

// The memory API with channel 1 and GEQ 1 set.
struct Memory {
    GuiBench::NullProxy proxy;
    CorvoIMemAPI* api = nullptr;

    Memory()
    {
        CMarshallDispatcher::ensureInstance();
        api = CorvoIMemAPI::Create();
        api->MAPI_associate(&proxy, nullptr, 0, nullptr);
        const unsigned flags = api->MAPI_dirtyAllFlags(nullptr);
        auto set = [&](short element, int parameter, int value) {
            api->MAPI_setIndParam(element, static_cast<short>(parameter), 0, value, flags, IMemAPI::ePostNone);
        };
        const short in = CEqCurve::kInputEQ;
        auto band = [](int n, int offset) { return CEqCurve::bandParameter(n, offset); };
        set(in, CEqCurve::kEQ1Type, 1);
        set(in, band(1, 2), 48);
        set(in, band(1, 3), 60);
        set(in, band(2, 1), 15);
        set(in, band(2, 2), 68);
        set(in, band(2, 3), -60);
        set(in, band(3, 1), 6);
        set(in, band(3, 2), 92);
        set(in, band(3, 3), 90);
        set(CEqCurve::kInputHPF, 0, 1);
        set(CEqCurve::kInputHPF, 1, 16);
        set(kInputComp, 9, -200);
        set(kInputComp, CCompCurve::kCompRatio, 9);
        set(kInputComp, CCompCurve::kCompKnee, 3);
        set(kInputComp, CCompCurve::kCompGain, 30);
        set(kInputGate, 12, -400);
        set(kInputGate, CGateCurve::kGateRange, -40);
        for (int b = 0; b < CGEQCurve::kBands; ++b)
            set(CGEQCurve::kGEQ, CGEQCurve::kGEQGain1 + b, (b % 9 - 4) * 30);
    }
    ~Memory() { api->Release(); }
};

// One window of the graphs bound to the memory, their pictures drawn at a
// pixel ratio, as a screen of that ratio shows them.
struct Graphs {
    std::unique_ptr<QWidget> window;
    CEqCurve* eq = nullptr;
    CCompCurve* comp = nullptr;
    CGateCurve* gate = nullptr;
    CGEQCurve* geq = nullptr;

    Graphs(IMemAPI* api, int ratio)
    {
        auto picture = [ratio](const char* name) { return CPictureKit::picture(QString::fromLatin1(name), ratio); };
        window = std::make_unique<QWidget>();
        window->resize(600, 300);
        eq = new CEqCurve(window.get(), "Equalizer");
        eq->setGeometry(0, 0, 191, 89);
        eq->setPixmap(picture("rx8c_slch_bak_equalizer_canvas.png"));
        eq->setHandleImage(picture("rx8c_slch_btn_eq_graph.png"));
        eq->setnHandleImages(9);
        eq->setBlendFactor(0.6);
        eq->setNamedAddress(QStringLiteral("FEkInputEQ;18FEkMixEQ;08FEkMatrixEQ;04FEkStereoEQ"));
        comp = new CCompCurve(window.get(), "CompCurve");
        QPalette palette = comp->palette();
        palette.setBrush(comp->backgroundRole(), QBrush(picture("rx8c_slch_bak_compgraph_canvas.png")));
        comp->setPalette(palette);
        comp->setGeometry(200, 0, 90, 90);
        comp->setNamedAddress(QStringLiteral("FEkInputComp/kCompThreshold"));
        gate = new CGateCurve(window.get(), "gateCurve");
        gate->setPixmap(picture("rx8c_slch_bak_gategraph_canvas.png"));
        gate->setGeometry(300, 0, 90, 90);
        gate->setNamedAddress(QStringLiteral("FEkInputGate/kGateThreshold"));
        geq = new CGEQCurve(window.get(), "the_curve");
        palette = geq->palette();
        palette.setBrush(geq->backgroundRole(), QBrush(picture("tarso_geq_greq_bak_graph.png")));
        palette.setColor(geq->foregroundRole(), QColor(149, 187, 244));
        geq->setPalette(palette);
        geq->setGeometry(0, 100, 571, 81);
        geq->setNamedAddress(QStringLiteral("00kGEQ/kGEQGain1"));
        api->MAPI_assignServer(window.get(), 0);
        // The compressor and gate curves take their settings on a refresh.
        comp->process(nullptr, 0, 0);
        gate->process(nullptr, 0, 0);
    }
};

// Made on first use, let go before the toolkit application ends.
std::unique_ptr<Memory> s_memory;
std::map<int, std::unique_ptr<Graphs>> s_graphs;
Graphs& graphs(int ratio)
{
    if (!s_memory)
        s_memory = std::make_unique<Memory>();
    std::unique_ptr<Graphs>& g = s_graphs[ratio];
    if (!g)
        g = std::make_unique<Graphs>(s_memory->api, ratio);
    return *g;
}

// Draws one graph of the window of the benchmark's ratio into a picture of
// that ratio, as many times as the benchmark asks.
template <typename Graph>
void drawAt(benchmark::State& state, Graph* Graphs::*member, const std::function<void(Graph*, QPainter&)>& draw)
{
    const int ratio = static_cast<int>(state.range(0));
    Graph* graph = graphs(ratio).*member;
    QImage picture(graph->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        QPainter painter(&picture);
        draw(graph, painter);
        painter.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void eqGraph(benchmark::State& state)
{
    drawAt<CEqCurve>(state, &Graphs::eq, [](CEqCurve* eq, QPainter& p) { eq->drawGraph(p); });
}
BENCHMARK(eqGraph)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void compressorCurve(benchmark::State& state)
{
    drawAt<CCompCurve>(state, &Graphs::comp, [](CCompCurve* comp, QPainter& p) { comp->repaintScreenPrimitive(p); });
}
BENCHMARK(compressorCurve)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void gateCurve(benchmark::State& state)
{
    drawAt<CGateCurve>(state, &Graphs::gate, [](CGateCurve* gate, QPainter& p) { gate->repaintScreenPrimitive(p); });
}
BENCHMARK(gateCurve)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void geqBars(benchmark::State& state)
{
    drawAt<CGEQCurve>(state, &Graphs::geq, [](CGEQCurve* geq, QPainter& p) {
        geq->clearResponse();
        geq->lcd_GEQGrfGainDataAdd(CGEQCurve::kBoostCutLimit, -CGEQCurve::kBoostCutLimit);
        geq->lcd_GEQGraphDraw(0, p);
    });
}
BENCHMARK(geqBars)->ArgName("ratio")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return GuiBench::main(argc, argv, [] {
        s_graphs.clear();
        s_memory.reset();
    });
}
