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

// What the scene and library page windows share over their form.
template <class Form>
class TLibPageWindow : public Form, public CEditorWindowExtensions {
public:
    // The form reaches the memory API the window is bound to.
    IMemAPI* memapi() const override { return boundMemApi(); }
    IClientServices* clientServices() const { return m_services; }
    int pendingRefreshes() const { return m_binding.pending(); }

protected:
    TLibPageWindow(IGenericEditorPluginInterface* addOn, IClientServices* services, QWidget* parent,
                   const char* name, Qt::WindowFlags fl)
        : Form(parent, name, fl)
        , CEditorWindowExtensions(this, addOn)
        , m_services(services)
        , m_binding(this)
    {
    }

    HResult bindWindow(IMemAPI& api) override
    {
        m_binding.release();
        return CEditorWindowExtensions::bindWindow(api);
    }
    void onPostInitialize(IMemAPI& api) override
    {
        this->postInitialize();
        m_binding.connectAttributes(api);
        m_binding.watchProtectMarks(api);
    }
    // The delayed repaint: the console list, then its buttons.
    void triggerUpdate()
    {
        m_binding.refreshed();
        repaintConsoleList();
        this->cListInternal->slotSelectionChanged();
    }
    virtual void repaintConsoleList() = 0;

    LibPageBinding& binding() { return m_binding; }

private:
    IClientServices* m_services;
    LibPageBinding m_binding;
};

class LibTemplateExtensionsScene : public TLibPageWindow<CLibTemplateScene> {
    Q_OBJECT

public:
    LibTemplateExtensionsScene(IGenericEditorPluginInterface* addOn, IClientServices* services,
                               QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~LibTemplateExtensionsScene() override;

public slots:
    void handle_libAttrChanged(int kind, int number, int detail);
    void handle_updateProtectMark(int value);
    void post_triggerUpdate();

signals:
    void listRepainted();

protected:
    // The main list and its extra list, which shows the protect marks.
    void repaintConsoleList() override;
};

class LibTemplateExtensions : public TLibPageWindow<CLibTemplate> {
    Q_OBJECT

public:
    LibTemplateExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services, QWidget* parent = nullptr,
                          const char* name = nullptr, Qt::WindowFlags fl = {});
    ~LibTemplateExtensions() override;

    // The EQ/PEQ selector of the output-EQ page; null elsewhere.
    CValueRangeProxy* peqSelector() const { return m_pPEQSelect; }

public slots:
    void handle_libAttrChanged(int kind, int number, int detail);
    void handle_updateProtectMark(int value);
    void post_triggerUpdate();

signals:
    void listRepainted();

protected:
    void repaintConsoleList() override;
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
