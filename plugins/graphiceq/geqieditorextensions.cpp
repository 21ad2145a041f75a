/*
 * Binds the graphic-EQ form to the editor window protocol. While there is no unit selector yet, a
 * unit given to selectUnit or ppd_load is kept in m_pendingUnit. bindWindow applies it once the
 * selector exists and then sets it back to -1. ppd_save and ppd_load act only for a locked window.
 * The link button follows the link notifier, and invokePairingDialog opens the linking editor
 * through the host's client services.
 */
#include "plugins/graphiceq/geqieditorextensions.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "platform/host/hostinterfaces.h"
#include "plugins/graphiceq/geqaddon.h"

#include <QPointer>
#include <QVariant>

namespace {

// Valid unit indices run from 0 to GEQ::kUnits - 1.
bool isUnit(int unit)
{
    return unit >= 0 && unit < GEQ::kUnits;
}

} // namespace

GEQIEditorExtensions::GEQIEditorExtensions(bool locked, IGenericEditorPluginInterface* owner, QWidget* parent,
                                           const char* name, Qt::WindowFlags fl)
    : GEQ(parent, name, fl)
    , CEditorWindowExtensions(this, owner)
    , m_locked(locked)
{
    if (m_locked)
        setWindowTitle(QStringLiteral("%1 [Locked]").arg(windowTitle()));
}

GEQIEditorExtensions::~GEQIEditorExtensions() = default;

IMemAPI* GEQIEditorExtensions::memapi() const
{
    return boundMemApi();
}

bool GEQIEditorExtensions::isLocked() const
{
    return m_locked;
}

GEQAddOn* GEQIEditorExtensions::owner() const
{
    // Null when the add-on is not a GEQAddOn.
    return dynamic_cast<GEQAddOn*>(addOn());
}

IClientServices* GEQIEditorExtensions::clientServices() const
{
    GEQAddOn* addOn = owner();
    return addOn ? addOn->clientServices() : nullptr;
}

HResult GEQIEditorExtensions::ppd_save(QVariant* state)
{
    // A window that is not locked, or a null state, returns kOk and writes nothing.
    if (!m_locked || !state)
        return kOk;
    // An unbound window whose pending unit is -1 leaves state as it was.
    if (unitSelector)
        *state = QVariant(unitSelector->getValue());
    else if (isUnit(m_pendingUnit))
        *state = QVariant(m_pendingUnit);
    return kOk;
}

HResult GEQIEditorExtensions::ppd_load(const QVariant* state)
{
    if (!m_locked || !state)
        return kOk;
    bool isNumber = false;
    const int stored = state->toInt(&isNumber);
    // A value that is not an integer, or is out of range, is dropped.
    if (isNumber && isUnit(stored))
        selectUnit(stored);
    return kOk;
}

void GEQIEditorExtensions::selectUnit(int unit)
{
    if (unitSelector)
        GEQ::selectUnit(unit);
    else if (isUnit(unit))
        m_pendingUnit = unit;
}

HResult GEQIEditorExtensions::bindWindow(IMemAPI& api)
{
    // The link notifier is created only once, so binding again keeps the first one.
    if (!m_linkNotifier)
        m_linkNotifier = CSimpleNotifier::Create(api, this, QStringLiteral("FEkGEQ/kGEQLink"), -1,
                                                 SLOT(handle_linkModeChange(int)));
    postInitialize(-1);
    const HResult result = CEditorWindowExtensions::bindWindow(api);
    connectSelectionProxy();
    // The pending unit can be applied only after the base binding and connectSelectionProxy, once
    // unitSelector exists.
    if (unitSelector && isUnit(m_pendingUnit)) {
        unitSelector->setValue(m_pendingUnit);
        m_pendingUnit = -1;
    }
    return result;
}

void GEQIEditorExtensions::handle_linkModeChange(int value)
{
    link_button->setChecked(value > 0);
}

void GEQIEditorExtensions::invokePairingDialog()
{
    // The click is over before the modal dialog runs: while it is up the
    // button shows the link the memory holds, neither pressed nor toggled.
    link_button->setClicked(false);
    // With no link notifier the button shows unlinked.
    handle_linkModeChange(m_linkNotifier ? m_linkNotifier->getValue() : 0);
    link_button->updateErasePixmap();
    doLinkingDialog(unitSelector ? unitSelector->getValue() : 0, this);
    if (m_linkNotifier)
        m_linkNotifier->triggerValueChanged();
}

void GEQIEditorExtensions::doLinkingDialog(int unit, QWidget*)
{
    IClientServices* services = clientServices();
    if (!services)
        return;
    const QUuid editor = GEQAddOn::guid;
    QWidget* opened = nullptr;
    if (services->CS_startWidget(&editor, GEQAddOn::kLinkingEditor, &opened, 0, 0) != kOk)
        return;
    const QPointer<QWidget> dialog(opened);
    if (!dialog)
        return;
    // The dialog is rejected when the form's unit changes, and it gets the unit as its channel
    // property before it runs.
    connect(this, SIGNAL(unitChanged()), dialog.data(), SLOT(reject()));
    dialog->setProperty("channel", unit);
    if (auto* extensions = dynamic_cast<IEditorExtensions*>(dialog.data()))
        extensions->EX_execute();
}
