#pragma once
// OutputIsolationSetupIEditorExtensions: editor 2 of the recall-safety
// plug-in, the modal output isolation dialog that the recall-safe window
// opens through the host. Binding builds the rows and reads the current
// settings; EX_execute runs the dialog and schedules its deletion. The
// dialog has no owner and keeps no per-window state.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/safety/outputisolationsetup.h"

class OutputIsolationSetupIEditorExtensions : public OutputIsolationSetup, public CStatelessWindowExtensions {
    Q_OBJECT

public:
    // Modal, with a title bar, system menu and close box added to the flags.
    explicit OutputIsolationSetupIEditorExtensions(QWidget* parent = nullptr, const char* name = nullptr,
                                                   Qt::WindowFlags fl = {});
    ~OutputIsolationSetupIEditorExtensions() override;

    // Runs the dialog modally and schedules its deletion; 0 whatever the
    // user chose.
    HResult EX_execute() override;
    // The dialog has no owner: null and 0x80000008.
    HResult EX_module(IGenericEditorPluginInterface** out) override;

protected:
    // Keeps the memory API, builds and reads the rows (postInitialize) and
    // connects each row's safe button to safeOnOffButtonToggled through a
    // bridge carrying the row.
    HResult bindWindow(IMemAPI& api) override;
};
