#pragma once
// GEQIEditorExtensions: the graphic-EQ window, the form with the editor
// window protocol, its lock, its per-window state and its link button. A
// locked window starts on the editor's selected GEQ unit and keeps its own
// unit afterwards, moved only by its unit buttons, by the host's sub-
// identifier or by its saved state; the window that is not locked always
// shows the selected unit. A unit handed over before the window is bound
// waits for the binding.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/graphiceq/geq.h"

class GEQAddOn;

class GEQIEditorExtensions : public GEQ, public CEditorWindowExtensions {
    Q_OBJECT

public:
    // A locked window is captioned "<caption> [Locked]".
    GEQIEditorExtensions(bool locked, IGenericEditorPluginInterface* owner, QWidget* parent = nullptr,
                         const char* name = nullptr, Qt::WindowFlags fl = {});
    ~GEQIEditorExtensions() override;

    IMemAPI* memapi() const override;
    bool isLocked() const override;

    // A locked window writes its unit index (0 to 19) as an integer, also
    // one handed over before binding; the other window nothing. 0.
    HResult ppd_save(QVariant* state) override;
    // A locked window takes a unit index 0 to 19 (before binding it waits
    // for the binding); anything else is ignored. 0.
    HResult ppd_load(const QVariant* state) override;

    // The unit a locked window waits to show; -1 for none.
    int pendingUnit() const { return m_pendingUnit; }
    CSimpleNotifier* linkNotifier() const { return m_linkNotifier; }

public slots:
    // Before binding the unit waits for the binding.
    void selectUnit(int unit) override;
    // link_button is on exactly when the value is greater than 0.
    void handle_linkModeChange(int value);
    // Runs the linking dialog for the window's unit; the link button shows
    // the link the memory holds while the dialog is up and afterwards.
    void invokePairingDialog();

protected:
    IClientServices* clientServices() const override;
    // The link notifier, postInitialize, the assignment to channel 0 and the
    // unit buttons; then a unit handed over before.
    HResult bindWindow(IMemAPI& api) override;

private:
    // Opens editor 23 of the plug-in through the host for the unit and runs
    // it; nothing when the host cannot open it.
    void doLinkingDialog(int unit, QWidget* window);
    GEQAddOn* owner() const;

    const bool m_locked;
    CSimpleNotifier* m_linkNotifier = nullptr;
    int m_pendingUnit = -1;
};
