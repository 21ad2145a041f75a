#pragma once
// OutputIsolationSetupIEditorExtensions: editor 2 of the recall-safety
// plug-in, the modal output isolation dialog that the recall-safe window
// opens. EX_execute runs it and schedules its deletion.
//
// Stand-in: only the dialog's frame is built (its picture, caption, OK and
// Cancel); the isolation rows, their grid and the writes on OK come with the
// dialog itself. Until then OK and Cancel both close it and nothing is
// written.

#include "plugins/common/ceditorwindowextensions.h"

#include <QDialog>

class COnOffButton;

class OutputIsolationSetupIEditorExtensions : public QDialog, public CEditorWindowExtensions {
    Q_OBJECT

public:
    // A null name gives the object name "OutputIsolationSetup".
    explicit OutputIsolationSetupIEditorExtensions(QWidget* parent = nullptr, const char* name = nullptr,
                                                   Qt::WindowFlags fl = {});
    ~OutputIsolationSetupIEditorExtensions() override;

    // The dialog keeps no per-window state: 0x80000008.
    HResult ppd_save(QVariant* state) override;
    HResult ppd_load(const QVariant* state) override;
    // Runs the dialog modally and schedules its deletion; 0 whatever the
    // user chose.
    HResult EX_execute() override;
    // The dialog has no owner: null and 0x80000008.
    HResult EX_module(IGenericEditorPluginInterface** out) override;

    COnOffButton* cancelButton;
    COnOffButton* okButton;
};
