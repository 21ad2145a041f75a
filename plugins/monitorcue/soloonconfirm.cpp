/*
 * Decides whether a click may change the SOLO switch: from the button's checked state, otherwise
 * from an OK/Cancel question over the window.
 */
#include "plugins/monitorcue/soloonconfirm.h"

#include "mixwidgets/controls/questionbox.h"

#include <QCoreApplication>
#include <QWidget>

SoloOnConfirm::SoloOnConfirm(QWidget* window)
    : m_window(window)
{
}

bool SoloOnConfirm::confirm(COnOffButton* button)
{
    // A null button also falls through to the question.
    if (button && button->isChecked())
        return true;
    return NS_Utilities::askQuestion(m_window, QCoreApplication::translate("SoloOnConfirm", "Confirmation"),
                                     QCoreApplication::translate("SoloOnConfirm", "Turn SOLO on?"),
                                     NS_Utilities::QuestionButtons::OkCancel);
}
