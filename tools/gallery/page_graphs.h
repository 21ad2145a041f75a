#pragma once
// The graphs page of the gallery: the parametric EQ graph of input channel 1
// (bound as the selected-channel window binds it) and of MIX 1, and the
// compressor and gate curves.

#include <QList>

class QWidget;

QWidget* makeGraphsGalleryPage(QWidget* parent);

// A console parameter and the value that shows the page in a lived-in state.
struct TGalleryConsoleValue {
    short element;
    short parameter;
    short channel;
    int value;
};
QList<TGalleryConsoleValue> graphsGalleryStates();
