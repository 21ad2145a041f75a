#pragma once
// The three page windows of the library-list plug-in: each joins a page form
// to the editor-window protocol and keeps the add-on that made it and the
// host's client services.
//
// Binding (EX_postInitialize) keeps the memory API, assigns the page to it at
// server index 0, runs the form's postInitialize (scene and library pages),
// connects the companion's library-attribute signal and, on the scene and
// library pages, watches the console's protect-mark preference. A second
// binding with the same memory API does nothing; one with another memory
// API first releases the old signal and notifier.
//
// Library changes repaint the console list of a scene or library page once
// per burst, 750 ms after the first change; on the output-EQ library page a
// change of that library sets the EQ/PEQ selector from the memory API's flag
// at once. A change of the protect-mark preference repaints at once. The
// event list repaints at every change. Each repaint is announced by
// listRepainted().

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/liblist/ceventtemplate.h"
#include "plugins/liblist/clibtemplate.h"
#include "plugins/liblist/clibtemplatescene.h"
#include "plugins/liblist/libpagebinding.h"

class IClientServices;

class LibTemplateExtensionsScene : public CLibTemplateScene, public CEditorWindowExtensions {
    Q_OBJECT

public:
    LibTemplateExtensionsScene(IGenericEditorPluginInterface* addOn, IClientServices* services,
                               QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~LibTemplateExtensionsScene() override;

    IMemAPI* memapi() const override;
    IClientServices* clientServices() const { return m_services; }
    int pendingRefreshes() const { return m_binding.pending(); }

public slots:
    void handle_libAttrChanged(int kind, int number, int detail);
    void handle_updateProtectMark(int value);
    void post_triggerUpdate();

signals:
    void listRepainted();

protected:
    HResult bindWindow(IMemAPI& api) override;
    void onPostInitialize(IMemAPI& api) override;

private:
    void repaintConsoleList();

    IClientServices* m_services;
    LibPageBinding m_binding {this};
};

class LibTemplateExtensions : public CLibTemplate, public CEditorWindowExtensions {
    Q_OBJECT

public:
    LibTemplateExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services, QWidget* parent = nullptr,
                          const char* name = nullptr, Qt::WindowFlags fl = {});
    ~LibTemplateExtensions() override;

    IMemAPI* memapi() const override;
    IClientServices* clientServices() const { return m_services; }
    int pendingRefreshes() const { return m_binding.pending(); }
    // The EQ/PEQ selector of the output-EQ page; null elsewhere.
    CValueRangeProxy* peqSelector() const { return m_pPEQSelect; }

public slots:
    void handle_libAttrChanged(int kind, int number, int detail);
    void handle_updateProtectMark(int value);
    void post_triggerUpdate();

signals:
    void listRepainted();

protected:
    HResult bindWindow(IMemAPI& api) override;
    void onPostInitialize(IMemAPI& api) override;

private:
    void repaintConsoleList();

    IClientServices* m_services;
    LibPageBinding m_binding {this};
};

class EventTemplateExtensions : public CEventTemplate, public CEditorWindowExtensions {
    Q_OBJECT

public:
    EventTemplateExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services,
                            QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~EventTemplateExtensions() override;

    IMemAPI* memapi() const;
    IClientServices* clientServices() const { return m_services; }

public slots:
    void handle_libAttrChanged(int kind, int number, int detail);

signals:
    void listRepainted();

protected:
    HResult bindWindow(IMemAPI& api) override;
    void onPostInitialize(IMemAPI& api) override;

private:
    IClientServices* m_services;
    LibPageBinding m_binding {this};
};
