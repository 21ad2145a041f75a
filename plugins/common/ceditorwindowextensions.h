#pragma once
// CEditorWindowExtensions: the IEditorExtensions part of an editor window
// with the protocol's defaults. A window class derives first from its form
// and second from this class, passing itself and its add-on:
//
//   class MyWindow : public MyForm, public CEditorWindowExtensions {
//       MyWindow(IGenericEditorPluginInterface* addOn)
//           : MyForm(nullptr, "MyWindow"), CEditorWindowExtensions(this, addOn) {}
//   };
//
// and overrides only what differs: onPostInitialize for the notifiers and
// connections that need the memory API, bindWindow for a window that binds
// strip by strip, ppd_save/ppd_load for per-window state, EX_execute for a
// dialog that does not run as a plain QDialog.

#include "platform/host/editorplugin.h"

#include <QPointer>

class QWidget;

class CEditorWindowExtensions : public IEditorExtensions {
public:
    // window is the editor window itself (this of the derived class); addOn
    // the add-on that made it, not counted.
    CEditorWindowExtensions(QWidget* window, IGenericEditorPluginInterface* addOn);
    CEditorWindowExtensions(const CEditorWindowExtensions&) = delete;
    CEditorWindowExtensions& operator=(const CEditorWindowExtensions&) = delete;

    // No per-window state: the variant is left untouched; 0.
    HResult ppd_save(QVariant* state) override;
    HResult ppd_load(const QVariant* state) override;
    // The same memory API as the one held (also both null): nothing, 0. A
    // null API otherwise: 0x80000008, nothing changes. Else keeps it, binds
    // the window (bindWindow) and runs onPostInitialize; 0.
    HResult EX_postInitialize(IMemAPI* api) override;
    // A QDialog runs modally and answers its result; any other window is
    // modeless: 0x80000001, and the host shows it.
    HResult EX_execute() override;
    // The add-on without a reference; 0x80000008 for a null pointer or a
    // window without add-on.
    HResult EX_module(IGenericEditorPluginInterface** out) override;

    // The memory API the window is bound to; null until EX_postInitialize.
    IMemAPI* boundMemApi() const { return m_api; }
    IGenericEditorPluginInterface* addOn() const { return m_addOn; }
    QWidget* editorWindow() const;

protected:
    ~CEditorWindowExtensions();

    // Binds the window's controls: MAPI_assignServer(window, 0).
    virtual HResult bindWindow(IMemAPI& api);
    // After the binding: notifiers and connections that need the memory API.
    virtual void onPostInitialize(IMemAPI& api);

private:
    QPointer<QWidget> m_window;
    IGenericEditorPluginInterface* m_addOn;
    IMemAPI* m_api = nullptr;
};

// The editor part of a window that keeps no per-window state and says so:
// ppd_save and ppd_load leave the variant untouched and answer `answer`,
// 0x80000001 (not implemented) unless the window's protocol refuses with
// 0x80000008.
class CStatelessWindowExtensions : public CEditorWindowExtensions {
public:
    CStatelessWindowExtensions(QWidget* window, IGenericEditorPluginInterface* addOn,
                               HResult answer = kNotImplemented);

    HResult ppd_save(QVariant* state) override;
    HResult ppd_load(const QVariant* state) override;

protected:
    ~CStatelessWindowExtensions() = default;

private:
    HResult m_answer;
};
