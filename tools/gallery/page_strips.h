#pragma once
// The strips page of the gallery: the aux-send composites of stereo input 1
// (its 24 MIX sends, set up as the stereo-input strip sets it) and of
// MATRIX 1 (the sends of MIX 1-24 and of the stereo buses), and the surround
// pad of input channel 1.

#include "tools/gallery/gallerypage.h"

#include <QList>
#include <QString>

class CCompositeAux;
class QWidget;

QWidget* makeStripsGalleryPage(QWidget* parent);

// The console values that show the page in a lived-in state.
QList<TGalleryConsoleValue> stripsGalleryStates();

// Sets a composite up by property name, as a strip's form does: the six
// send pictures of the strip's picture prefix ("rx8c_stin_layr_" or
// "rx8c_mtxl_layr_"), the display table, the sends, the margin, the header
// height, the background, the addressing mode and the two lists, then the
// named address.
struct TCompositeSetup {
    QString picturePrefix;
    int tableId;
    int sends;
    int margin;
    int headerHeight;
    QString background;
    const char* addrMode;
    QString headerList;
    QString layerList;
    QString address;
};
void setUpComposite(CCompositeAux* composite, const TCompositeSetup& setup);

// The stereo-input strip's composite of the 24 MIX sends.
TCompositeSetup stereoInputSends();
