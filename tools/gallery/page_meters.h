#pragma once
// The meters page of the gallery: bar meters of each kind the windows use
// (input level with its overload indicator, gain reduction, the
// selected-channel window's meters, a layer fader meter, the cue meter), the
// gate and compressor lamps, image meters (VU, gain-reduction VU, a
// horizontal segment meter, a segment meter on its own bounds), the
// time-code counter and an image-sequence label. Everything but the label
// is bound to the test console's input 1, effect unit 1 and time code.

#include "tools/gallery/gallerypage.h"

#include <QList>

class QWidget;

// Object names: "inputMeter" (selector 1 on input 1's meter, 11 x 121),
// "inputSigma", "inputGR", "selChMeter", "gateGRMeter", "compGRMeter",
// "compOutputMeter", "layerMeter", "cueMeter"; "gateLamp", "compLamp";
// "vuMeter", "grVuMeter", "levelMeter", "ownBoundsMeter"; "timedisplay";
// "movie".
QWidget* makeMetersGalleryPage(QWidget* parent);

// The console values that show the page at work: input 1's gate and
// compressor on, the frame-rate setting that adds the full stop.
QList<TGalleryConsoleValue> metersGalleryStates();
