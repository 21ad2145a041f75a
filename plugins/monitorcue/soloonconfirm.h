#pragma once
// SoloOnConfirm: asked by the SOLO switch before a click changes it. Switching
// SOLO off goes ahead at once; switching it on asks "Turn SOLO on?" with OK
// and Cancel (Cancel the default and the Escape answer) and goes ahead only
// on OK. Changes that come from the memory are shown without asking.

#include "mixwidgets/controls/conoffbutton.h"

#include <QPointer>

class QWidget;

class SoloOnConfirm : public COnOffButton::COnOffConfirm {
public:
    // The window is the parent of the question box.
    explicit SoloOnConfirm(QWidget* window);

    bool confirm(COnOffButton* button) override;

private:
    QPointer<QWidget> m_window;
};
