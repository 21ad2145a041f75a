/*
 * Joins the input meter form to the stateless editor-window protocol. On binding, onPostInitialize
 * creates a notifier on the input metering point that calls handle_meterModeInputChange. It then
 * has NSMeterWindow watch the faders behind m_strips, using the level font, and only after that
 * runs postInitialize(). Each later fader change reaches handle_faderValueChange, which passes the
 * value and its notifier to showFaderLevel with the bound memory API.
 */
#include "plugins/inmeter/inputmeterieditorextensions.h"

#include "parambind/csimplenotifier.h"
#include "plugins/common/meterwindowparts.h"

inputMeterIEditorExtensions::inputMeterIEditorExtensions(IGenericEditorPluginInterface* plugin, QWidget* parent,
                                                         const char* name, Qt::WindowFlags fl)
    : inputMeter(parent, name, fl)
    , CStatelessWindowExtensions(this, plugin, kNotImplemented)
{
}

inputMeterIEditorExtensions::~inputMeterIEditorExtensions() = default;

IMemAPI* inputMeterIEditorExtensions::memapi() const
{
    return boundMemApi();
}

void inputMeterIEditorExtensions::onPostInitialize(IMemAPI& api)
{
    // Reports the current point at once: every strip is bound to it.
    CSimpleNotifier::Create(api, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupInpPoint"), 0,
                            SLOT(handle_meterModeInputChange(int)));
    NSMeterWindow::watchFaderLevels(api, this, m_strips, NSMeterWindow::levelFont(this),
                                    SLOT(handle_faderValueChange(int, CSimpleNotifier*)));
    postInitialize();
}

void inputMeterIEditorExtensions::handle_faderValueChange(int value, CSimpleNotifier* notifier)
{
    // memapi() hands over the API the window was bound with, which is the one onPostInitialize
    // received.
    NSMeterWindow::showFaderLevel(memapi(), value, notifier);
}
