#pragma once
// ChangeSelectionModeConfirm: the question before a selection-mode button of
// the selective-recall window switches. A button that is on lets the press
// through at once (the button itself then ignores it: the mode it shows is
// already the current one); a button that is off asks "Change SELECTION
// MODE?" with Ok and Cancel, Cancel being the default and the Escape answer,
// and only Ok lets the press switch it on and write the new mode. Owned by
// its button.

#include "mixwidgets/controls/conoffbutton.h"

#include <QPointer>

class QWidget;

class ChangeSelectionModeConfirm : public COnOffButton::COnOffConfirm {
public:
    static const char* const Caption; // "Confirm"
    static const char* const Message; // "Change SELECTION MODE?"

    // window: the parent of the question box.
    explicit ChangeSelectionModeConfirm(QWidget* window);
    bool confirm(COnOffButton* button) override;

private:
    QPointer<QWidget> m_window;
};
