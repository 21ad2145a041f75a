#pragma once
// The graphs page of the gallery: the parametric EQ graph of input channel 1
// (bound as the selected-channel window binds it) and of MIX 1, and the
// compressor and gate curves.

#include "tools/gallery/gallerypage.h"

#include <QList>

class QWidget;

QWidget* makeGraphsGalleryPage(QWidget* parent);

// The console values that show the page in a lived-in state.
QList<TGalleryConsoleValue> graphsGalleryStates();
