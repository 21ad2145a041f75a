/*
 * Guards the selection-mode buttons. It asks only before a button that is off switches on.
 */
#include "plugins/selrecall/changeselectionmodeconfirm.h"

#include "mixwidgets/controls/questionbox.h"

#include <QCoreApplication>

const char* const ChangeSelectionModeConfirm::Caption = QT_TRANSLATE_NOOP("ChangeSelectionModeConfirm", "Confirm");
const char* const ChangeSelectionModeConfirm::Message =
    QT_TRANSLATE_NOOP("ChangeSelectionModeConfirm", "Change SELECTION MODE?");

ChangeSelectionModeConfirm::ChangeSelectionModeConfirm(QWidget* window)
    : m_window(window)
{
}

bool ChangeSelectionModeConfirm::confirm(COnOffButton* button)
{
    if (!button || button->isChecked())
        return true;
    // The caption and message were only marked with QT_TRANSLATE_NOOP, under this same context,
    // and are translated here at run time.
    return NS_Utilities::askQuestion(m_window, QCoreApplication::translate("ChangeSelectionModeConfirm", Caption),
                                     QCoreApplication::translate("ChangeSelectionModeConfirm", Message),
                                     NS_Utilities::QuestionButtons::OkCancel);
}
