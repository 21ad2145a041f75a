/*
 * Ties the System Setup dialog to the host's editor interface: binding, running and the Set
 * Default action. EX_postInitialize must come before the dialog is used, because it keeps the
 * memory API through postInitialize and wires the Set Default button. performSetDefault later
 * reaches the preference store and the MIDI proxy through that API. The ppd state hooks carry
 * nothing.
 */
#include "plugins/setup/systemsetupieditorextensions.h"

#include "platform/host/defaultpreferences.h"
#include "platform/porttransport/tmiditransport.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

SystemSetupIEditorExtensions::SystemSetupIEditorExtensions(IClientServices* services, QWidget* parent,
                                                           const char* name, Qt::WindowFlags fl)
    : SystemSetup(parent, name, true, fl)
    , m_services(services)
{
}

SystemSetupIEditorExtensions::~SystemSetupIEditorExtensions() = default;

QString SystemSetupIEditorExtensions::successText()
{
    return QStringLiteral("Your Default Preferences were changed successfully.");
}

QString SystemSetupIEditorExtensions::failureText()
{
    return QStringLiteral("Unexpected error occured!?\n\nYou Default Preferences may be incorrect.");
}

HResult SystemSetupIEditorExtensions::ppd_save(QVariant*)
{
    return kOk;
}

HResult SystemSetupIEditorExtensions::ppd_load(const QVariant*)
{
    return kOk;
}

HResult SystemSetupIEditorExtensions::EX_postInitialize(IMemAPI* api)
{
    if (!api)
        return kOk;
    // This is checked before postInitialize keeps the API, so the Set Default connection is made
    // on the first binding only and a repeated binding cannot make one click save twice.
    const bool first = memApi() == nullptr;
    postInitialize(*api);
    if (first)
        connect(setDefaultButton(), SIGNAL(clicked()), this, SLOT(performSetDefault()));
    // The proxy uses the stored ports from the moment the dialog opens.
    IPrefsQuery* prefs = memApi()->MAPI_prefs();
    if (m_services && prefs) {
        // The host prepares its ports before the proxy is given the stored port identifiers at
        // index 0 and 1.
        m_services->CS_preparePorts();
        if (TMIDIProxyInOut* proxy = memApi()->MAPI_ioProxy(0))
            proxy->MP_setPorts(prefs->PQ_portUuid(0), prefs->PQ_portUuid(1), 0);
    }
    return kOk;
}

HResult SystemSetupIEditorExtensions::EX_execute()
{
    execute();
    return kOk;
}

HResult SystemSetupIEditorExtensions::EX_module(IGenericEditorPluginInterface** out)
{
    if (out)
        *out = nullptr;
    return kFailure;
}

void SystemSetupIEditorExtensions::invokeHelp()
{
    if (m_services)
        m_services->CS_showHelp(QStringLiteral("DKX_RX8Cv2"));
}

void SystemSetupIEditorExtensions::performSetDefault()
{
    IPrefsQuery* prefs = memApi() ? memApi()->MAPI_prefs() : nullptr;
    bool ok = false;
    if (prefs) {
        // The folder is read before the dialog's choices are written and restored after them, so
        // the saved defaults carry the folder as it stood when Set Default was pressed.
        const QVariant folder = prefs->PQ_value(Pref::ConsoleFileFolder);
        if (prefs->PQ_batch(true) == kOk) {
            // Marks the store as being written by this dialog, so reloadPrefsFromMemAPI leaves the
            // controls alone while these writes come in.
            m_storing = 1;
            tagMPPORTDATA lists {};
            obtainPortLists(memApi()->MAPI_ioProxy(0), &lists);
            getPrefsFromUI(prefs, &lists);
            prefs->PQ_setValue(Pref::ConsoleFileFolder, folder);
            // The port lists obtained above are released once getPrefsFromUI has named the chosen
            // ports from them.
            TMIDITransport::releasePorts(&lists);
            QSettings settings(DefaultPreferences::filePath(), QSettings::IniFormat);
            // Written to a temporary file and renamed over the old one.
            settings.setAtomicSyncRequired(true);
            const HResult saved = prefs->PQ_saveDefaults(settings);
            const HResult ended = prefs->PQ_batch(false);
            // Success needs both the save and the end of the batch. The batch is ended even when
            // saving failed.
            ok = saved == kOk && ended == kOk;
            m_storing = 0;
        }
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("RX8CV2"), ok ? successText() : failureText(),
                    QMessageBox::Ok, this);
    box.setDefaultButton(QMessageBox::Ok);
    // Why, when a file of the store could not be written.
    if (const auto* report = ok ? nullptr : dynamic_cast<const IPrefsWriteFailure*>(prefs))
        box.setInformativeText(report->PQ_writeFailure());
    box.exec();
}
