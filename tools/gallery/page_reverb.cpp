/*
 * Builds the reverb graph page, sizes it from the graph's background picture, and lists the
 * console values that load a hall reverb into the effect unit the graph is bound to.
 */
#include "tools/gallery/page_reverb.h"

#include "mixwidgets/graphs/reverb/creverbgraph.h"
#include "mixwidgets/picturekit/cpicturekit.h"

#include <QPalette>
#include <QWidget>

QWidget* makeReverbGalleryPage(QWidget* parent)
{
    QWidget* page = galleryDarkPage(parent, QStringLiteral("reverbPage"));
    const QPixmap background = CPictureKit::picture(QStringLiteral("rx8c_revb_ReverbGraphBackground.png"));
    // The device-independent size keeps a high-resolution picture at its logical size. The page
    // adds 20 pixels of width and 50 of height for the margins and the two captions.
    const QSize graphSize = background.deviceIndependentSize().toSize();
    page->setFixedSize(graphSize.width() + 20, graphSize.height() + 50);

    galleryCaption(page, QStringLiteral("Reverb: effect unit 2"), 10, 4, 300);
    auto* graph = new CReverbGraph(page, "ReverbGraph");
    graph->setGeometry(QRect(QPoint(10, 22), graphSize));
    QPalette palette = graph->palette();
    palette.setBrush(QPalette::Window, QBrush(background));
    graph->setPalette(palette);
    graph->setAutoFillBackground(false);
    graph->setNamedAddress(QStringLiteral("FEkEffect"));
    // The hint is placed 4 pixels below the graph and as wide as it.
    galleryCaption(page, QStringLiteral("Drag a knob: the effect parameter goes to the console"), 10, 22 + graphSize.height() + 4, graphSize.width());
    return page;
}

QList<TGalleryConsoleValue> reverbGalleryStates()
{
    constexpr short kEffect = 118;
    constexpr short kEffectType = 10;
    constexpr int kHallReverb = 58;
    // The same constant the header gives as the graph's server channel, so these values reach the
    // unit the graph shows.
    constexpr short kUnit = kReverbGalleryChannel;
    // Effect parameters 1 .. 10 in console units: reverb time index,
    // initial delay (0.1 ms), high and low ratio (tenths, from 0.1),
    // diffusion, room size, decay, low frequency, HPF and LPF (from 1 kHz).
    const int values[10] = {26, 200, 7, 11, 10, 30, 51, 31, 0, 9};
    // The effect type goes first, then parameters 11 to 20. For i = 0 this is parameter 11 with
    // value 26, and for i = 9 parameter 20 with value 9.
    QList<TGalleryConsoleValue> states {{kEffect, kEffectType, kUnit, kHallReverb}};
    for (int i = 0; i < 10; ++i)
        states.append({kEffect, static_cast<short>(11 + i), kUnit, values[i]});
    return states;
}
