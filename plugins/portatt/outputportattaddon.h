#pragma once
// OutputPortAttAddOn: the add-on of the output-port plug-in. One editor, the
// modeless output-port attenuation window under Windows > System; the add-on
// keeps neither the memory API nor the client services (the form's pictures
// come from the picture kit by name). The window has no pages to select.

#include "plugins/common/ceditoraddon.h"

class OutputPortAttAddOn : public CPagelessEditorAddOn {
public:
    // 25E8C3A7-E0A2-4DBD-949E-EA4DD821E461
    static const Vx_GUID guid;

    OutputPortAttAddOn();

protected:
    // Editor 1: an OutputPortAttIEditorExtensions without object name.
    QWidget* createWindow(int editor) override;
};
