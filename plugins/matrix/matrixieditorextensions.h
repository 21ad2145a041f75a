#pragma once
// MatrixIEditorExtensions: the "MATRIX" window, the eight matrix outputs as
// eight MatrixChannelStrip strips in a layer window; strip k is bound to
// server index k. The window is also the cache through which the strips'
// buttons and state displays share their prepared pictures: eight strips
// prepare each picture once.

#include "mixwidgets/controls/tcacheserver.h"
#include "plugins/common/layereditorwindow.h"
#include "plugins/matrix/matrixchannelstrip.h"

#include <QList>

class MatrixIEditorExtensions : public TLayerEditorWindow<MatrixChannelStrip>, public TCacheServer {
public:
    MatrixIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent = nullptr,
                            const char* name = nullptr, Qt::WindowFlags flags = {});
    // The cached pictures go first (under the cache's lock), then the strips.
    ~MatrixIEditorExtensions() override;

    QList<MatrixChannelStrip*> strips() const;
};
