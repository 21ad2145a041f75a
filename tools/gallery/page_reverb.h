#pragma once
// Gallery page of the reverb graph, bound to effect unit 2 ("FEkEffect",
// server channel 1) holding the hall reverb, on the picture kit's box
// background.

#include "tools/gallery/gallerypage.h"

#include <QList>

class QWidget;

// Object names: "ReverbGraph" (the graph) and its knobs by their own names.
QWidget* makeReverbGalleryPage(QWidget* parent);

// The server channel the page's graph is assigned.
inline constexpr int kReverbGalleryChannel = 1;

// The console values that put the hall reverb into unit 2 (its type, then
// its ten parameters as the "Large Hall" preset has them).
QList<TGalleryConsoleValue> reverbGalleryStates();
