#pragma once
// TSafeGridWindow: a safe-grid form with the editor-window protocol, as the
// recall-safe and selective-recall windows are made:
//
//   class RecallSafeIEditorExtensions : public TSafeGridWindow<RecallSafe, RecallSafeAddOn> {
//       Q_OBJECT
//       using TSafeGridWindow::TSafeGridWindow;
//   };
//
// Binding runs the form's postInitialize(-1) (what needs the memory API
// before the window is bound) and then binds the whole window with
// MAPI_assignServer(window, 0), so that every control follows the console
// memory; binding again with the memory API already held does nothing. The
// window keeps no per-window state and is modeless. The form reaches the
// memory API through memapi() and the add-on (with the host's client
// services) through owner().

#include "plugins/common/ceditorwindowextensions.h"

class IClientServices;
class IGenericEditorPluginInterface;
class IMemAPI;
class QWidget;

template <class Form, class AddOn>
class TSafeGridWindow : public Form, public CEditorWindowExtensions {
public:
    // owner: the add-on that made the window (not counted).
    explicit TSafeGridWindow(IGenericEditorPluginInterface* owner, QWidget* parent = nullptr,
                             const char* name = nullptr, Qt::WindowFlags fl = {})
        : Form(parent, name, fl)
        , CEditorWindowExtensions(this, owner)
    {
    }

    // The memory API handed to EX_postInitialize; null before.
    IMemAPI* memapi() const override { return boundMemApi(); }
    // The owner as the plug-in's add-on, or null.
    AddOn* owner() const override { return dynamic_cast<AddOn*>(addOn()); }
    IClientServices* clientServices() const override
    {
        AddOn* a = owner();
        return a ? a->clientServices() : nullptr;
    }

protected:
    // postInitialize(-1), then MAPI_assignServer(window, 0).
    HResult bindWindow(IMemAPI& api) override
    {
        this->postInitialize(-1);
        return CEditorWindowExtensions::bindWindow(api);
    }
};
