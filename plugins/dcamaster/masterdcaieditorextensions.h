#pragma once
// MasterDCAIEditorExtensions: the "DCA" window, the eight DCA masters as
// eight CMasterDCA strips in a layer window; strip k is bound to server
// index k.

#include "plugins/common/layereditorwindow.h"
#include "plugins/dcamaster/cmasterdca.h"

#include <QList>

class MasterDCAIEditorExtensions : public TLayerEditorWindow<CMasterDCA> {
public:
    MasterDCAIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent = nullptr,
                               const char* name = nullptr, Qt::WindowFlags flags = {});

    QList<CMasterDCA*> strips() const;
};
