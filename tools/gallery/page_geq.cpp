#include "tools/gallery/page_geq.h"

#include "mixwidgets/graphs/cgeqcurve.h"
#include "mixwidgets/picturekit/cpicturekit.h"

#include <QWidget>

namespace {

// A graph as the graphic-EQ editor sets it up: its canvas as the palette's
// background picture and the bar colour as the foreground.
CGEQCurve* geqGraph(QWidget* page, const char* name, const QString& address, int x, int y)
{
    auto* graph = new CGEQCurve(page, name);
    QPalette palette = graph->palette();
    palette.setBrush(graph->backgroundRole(),
                     QBrush(CPictureKit::picture(QStringLiteral("tarso_geq_greq_bak_graph.png"))));
    palette.setColor(graph->foregroundRole(), QColor(149, 187, 244));
    graph->setPalette(palette);
    graph->setGeometry(x, y, 571, 81);
    graph->setNamedAddress(address);
    return graph;
}

} // namespace

QWidget* makeGeqGalleryPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("geqPage"));
    page->setFixedSize(590, 240);
    galleryCaption(page, QStringLiteral("GEQ 1 (boost and cut, +-15 dB)"), 10, 4, 400);
    geqGraph(page, "the_curve", QStringLiteral("FEkGEQ/kGEQGain1"), 10, 20);
    galleryCaption(page, QStringLiteral("GEQ 2 (cut only, 0 to -24 dB)"), 10, 118, 400);
    geqGraph(page, "cutCurve", QStringLiteral("01kGEQ/kGEQGain1"), 10, 134);
    return page;
}

QList<TGalleryConsoleValue> geqGalleryStates()
{
    constexpr short kGEQ = CGEQCurve::kGEQ;
    // GEQ 1: a low boost, a narrow cut at 250 Hz, a presence lift, a top
    // cut; GEQ 2 in cut-only mode: notches against feedback.
    const struct {
        short unit;
        short band;
        int gain;
    } gains[] = {
        {0, 2, 60},  {0, 3, 90},   {0, 4, 45},   {0, 11, -120}, {0, 17, 15},  {0, 18, 30},
        {0, 21, 80}, {0, 22, 120}, {0, 23, 80},  {0, 28, -60},  {0, 29, -90}, {0, 30, -150},
        {1, 9, -60}, {1, 14, -180}, {1, 20, -240}, {1, 24, -35}, {1, 25, -90},
    };
    QList<TGalleryConsoleValue> states {{kGEQ, CGEQCurve::kGEQLimitType, 1, 3}};
    for (const auto& g : gains)
        states.append({kGEQ, static_cast<short>(CGEQCurve::kGEQGain1 + g.band), g.unit, g.gain});
    return states;
}
