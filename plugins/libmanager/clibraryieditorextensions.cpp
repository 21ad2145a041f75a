/*
 * Connects the library manager form to the host's editor-window protocol. Saving and loading state
 * carry the current tab as a number. Page requests go out through the add-on's client services.
 * Tab selection from the host is posted, then applied on the GUI thread.
 */
#include "plugins/libmanager/clibraryieditorextensions.h"

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixwidgets/tabs/cdkxtabwidget.h"
#include "platform/host/hostinterfaces.h"
#include "plugins/libmanager/clibraryaddon.h"
#include "plugins/libmanager/librarytabs.h"

#include <QVariant>

CLibraryIEditorExtensions::CLibraryIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                     int editorIndex, const char* name, Qt::WindowFlags fl)
    : CLibrary(parent, name, fl)
    , CEditorWindowExtensions(this, addOn)
    , m_startPage(editorIndex - 1)
{
}

CLibraryIEditorExtensions::~CLibraryIEditorExtensions() = default;

void CLibraryIEditorExtensions::onPostInitialize(IMemAPI&)
{
    postInitialize();
}

HResult CLibraryIEditorExtensions::ppd_save(QVariant* state)
{
    // Before any tab is chosen the current tab is -1, which is saved as 4294967295, a number
    // ppd_load rejects as no tab.
    if (!state)
        return kFailure;
    *state = QVariant(static_cast<unsigned int>(currentTab()));
    return kOk;
}

HResult CLibraryIEditorExtensions::ppd_load(const QVariant* state)
{
    if (!state)
        return kFailure;
    bool number = false;
    const qulonglong tab = state->toULongLong(&number);
    // A value that does not convert to a number, or that names no tab, is skipped but is still
    // answered with kOk.
    if (number && NSLibraryTabs::isTab(static_cast<long long>(tab)))
        emit tabChanged(int(tab));
    return kOk;
}

HResult CLibraryIEditorExtensions::startWidget(const QUuid& editor, int subId, QWidget** window)
{
    // Cleared first, so every failing return leaves the caller with a null page.
    if (window)
        *window = nullptr;
    auto* addOn = dynamic_cast<CLibraryAddOn*>(this->addOn());
    IClientServices* services = addOn ? addOn->clientServices() : nullptr;
    if (!services)
        return kFailure;
    return services->CS_startWidget(&editor, subId, window, 0, 0);
}

void CLibraryIEditorExtensions::selectTab(int tab)
{
    CMarshallDispatcher::post(new TMarshallEvent(this, &CLibraryIEditorExtensions::selectTab_bridge, tab));
}

void CLibraryIEditorExtensions::selectTab_bridge(QObject* target, int tab)
{
    auto* window = dynamic_cast<CLibraryIEditorExtensions*>(target);
    if (!window)
        return;
    // Compared as unsigned, so -1 and anything from 11 up become tab 0.
    if (!NSLibraryTabs::isTab(static_cast<unsigned int>(tab)))
        tab = 0;
    // The form takes the tab before the tab row is moved to it.
    window->slotTabChanged(tab);
    window->libTab->changeTab(tab);
}
