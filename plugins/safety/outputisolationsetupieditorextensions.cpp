/*
 * Runs the output isolation dialog as a host editor: binding hands it the memory API and builds
 * its rows, execution shows it modally and schedules its deletion, and it reports no owning
 * module. Safe buttons reach safeOnOffButtonToggled through bridges carrying their row.
 */
#include "plugins/safety/outputisolationsetupieditorextensions.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "plugins/safety/safeonoffbuttonsignalbridge.h"

#include <QPointer>

OutputIsolationSetupIEditorExtensions::OutputIsolationSetupIEditorExtensions(QWidget* parent, const char* name,
                                                                             Qt::WindowFlags fl)
    : OutputIsolationSetup(parent, name, true,
                           fl | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                               | Qt::WindowCloseButtonHint)
    , CStatelessWindowExtensions(this, nullptr, kFailure)
{
}

OutputIsolationSetupIEditorExtensions::~OutputIsolationSetupIEditorExtensions() = default;

HResult OutputIsolationSetupIEditorExtensions::bindWindow(IMemAPI& api)
{
    // An API already set means an earlier binding made the bridges; making them again would
    // connect each button twice.
    const bool bridged = memapi() != nullptr;
    setMemapi(&api);
    // Runs after setMemapi because it reads through the API, and before the loop because it makes
    // the safe buttons.
    postInitialize();
    if (!bridged) {
        for (int row = 0; row < safeButtons().size(); ++row) {
            auto* bridge = new SafeOnOffButtonSignalBridge(this, row);
            connect(safeButtons()[row], SIGNAL(toggled(bool)), bridge, SLOT(slotToggled(bool)));
            connect(bridge, SIGNAL(toggled(int,bool)), this, SLOT(safeOnOffButtonToggled(int,bool)));
        }
    }
    return kOk;
}

HResult OutputIsolationSetupIEditorExtensions::EX_execute()
{
    // A dialog that deletes itself on closing is gone when exec returns.
    QPointer<QDialog> self(this);
    exec();
    if (self)
        self->deleteLater();
    return kOk;
}

HResult OutputIsolationSetupIEditorExtensions::EX_module(IGenericEditorPluginInterface** out)
{
    if (out)
        *out = nullptr;
    return kFailure;
}
