/*
 * Connects the gain-reduction meter form to a bound memory API: memapi() returns that API, so
 * showMode can rebind meters, and post-initialisation watches fader levels and then restores the
 * shared mode.
 */
#include "plugins/grmeter/inputgrmeterieditorextensions.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "parambind/csimplenotifier.h"
#include "plugins/common/meterwindowparts.h"

namespace {

constexpr int kButtonOn = 2;

} // namespace

inputGRMeterIEditorExtensions::inputGRMeterIEditorExtensions(IGenericEditorPluginInterface* plugin, QWidget* parent,
                                                             const char* name, Qt::WindowFlags fl)
    : inputGRMeter(parent, name, fl)
    , CStatelessWindowExtensions(this, plugin, kFailure)
{
}

inputGRMeterIEditorExtensions::~inputGRMeterIEditorExtensions() = default;

IMemAPI* inputGRMeterIEditorExtensions::memapi() const
{
    return boundMemApi();
}

void inputGRMeterIEditorExtensions::onPostInitialize(IMemAPI& api)
{
    NSMeterWindow::watchFaderLevels(api, this, m_strips, NSMeterWindow::levelFont(this),
                                    SLOT(handle_faderValueChange(int, CSimpleNotifier*)));
    // Through the other mode to the remembered one: each step binds every
    // meter, and the remembered mode's button ends on.
    if (m_isComp) {
        // With m_isComp true, the gate handler sees comp mode and calls showMode(false), binding
        // the gate sources; checking COMP then reaches the comp handler in gate mode and calls
        // showMode(true).
        habdle_meterModeGateChange(kButtonOn);
        onoff_comp->setChecked(true);
    } else {
        habdle_meterModeCompChange(kButtonOn);
        onoff_gate->setChecked(true);
    }
    // Runs last, after the meters are bound.
    postInitialize();
}

void inputGRMeterIEditorExtensions::handle_faderValueChange(int value, CSimpleNotifier* notifier)
{
    // Uses memapi(), so the bound API draws the level.
    NSMeterWindow::showFaderLevel(memapi(), value, notifier);
}
