#pragma once
// CLibraryIEditorExtensions: the library manager window, the form joined to
// the editor-window protocol. It keeps the add-on that made it, the memory
// API it is bound to and its start page (editor index - 1), asks for the
// library pages through the add-on's client services, keeps its current tab
// as its private state (an unsigned number, 4294967295 before any tab) and
// turns to a tab from any thread through selectTab.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/libmanager/clibrary.h"

class CLibraryIEditorExtensions : public CLibrary, public CEditorWindowExtensions {
    Q_OBJECT

public:
    CLibraryIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, int editorIndex,
                              const char* name = nullptr, Qt::WindowFlags fl = {});
    ~CLibraryIEditorExtensions() override;

    // The current tab as an unsigned number; 0x80000008 for a null variant.
    HResult ppd_save(QVariant* state) override;
    // Turns to the tab a saved state names; a number that names no tab (as
    // the state of a window that never had one) changes nothing. 0x80000008
    // for a null variant.
    HResult ppd_load(const QVariant* state) override;

    int getStartPage() const override { return m_startPage; }
    // CS_startWidget of the add-on's client services, the page neither shown
    // nor kept by the host (flag 0); 0x80000008 without a library manager
    // add-on.
    HResult startWidget(const QUuid& editor, int subId, QWidget** window) override;
    IMemAPI* memapi() const override { return boundMemApi(); }

    // Turns to the tab from any thread: always posted to the GUI thread, where
    // a window gone meanwhile is skipped and a number outside the tabs
    // becomes the first tab.
    void selectTab(int tab);

protected:
    void onPostInitialize(IMemAPI& api) override;

private:
    static void selectTab_bridge(QObject* target, int tab);

    int m_startPage;
};
