#pragma once
// The graphic-EQ page of the gallery: the response graphs of GEQ units 1 and
// 2, the first in boost-and-cut mode, the second cut only.

#include "tools/gallery/gallerypage.h"

#include <QList>

class QWidget;

QWidget* makeGeqGalleryPage(QWidget* parent);

// The console values that show the page in a lived-in state.
QList<TGalleryConsoleValue> geqGalleryStates();
