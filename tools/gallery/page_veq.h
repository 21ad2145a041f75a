#pragma once
// Gallery page of the vintage-EQ graph, bound as the equaliser effect's
// editor binds it ("FEkEffect", server channel 0: effect unit 1), on a
// background of the gallery's own, with the zoom buttons beside it.

#include "tools/gallery/gallerypage.h"

#include <QList>

class QWidget;

// Object names: "VEQGraphBG" (the graph), "veqZoomIn" and "veqZoomOut".
QWidget* makeVeqGalleryPage(QWidget* parent);

// The console values that put the equaliser effect into unit 1 (its type,
// then its parameters) with every band at work.
QList<TGalleryConsoleValue> veqGalleryStates();
