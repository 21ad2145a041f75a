/*
 * Implements how the three page windows react to library changes. The scene and library pages only
 * count a change in their binding; the delayed repaint then arrives through post_triggerUpdate. A
 * change of the protect-mark preference repaints those pages at once. The library page also syncs
 * its EQ/PEQ selector on output-EQ changes. The event list repaints immediately on every change,
 * and each repaint ends with listRepainted.
 */
#include "plugins/liblist/libtemplateextensions.h"

#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/list/cpairedlistwidge.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "parambind/imemapixtnd.h"

namespace {

// Repaints every row of the list.
void repaintRows(CListWidge* list)
{
    // A null list is skipped. Updating the viewport repaints every visible row.
    if (list)
        list->viewport()->update();
}

} // namespace

// ---- Scene memory page ----

LibTemplateExtensionsScene::LibTemplateExtensionsScene(IGenericEditorPluginInterface* addOn,
                                                       IClientServices* services, QWidget* parent, const char* name,
                                                       Qt::WindowFlags fl)
    : TLibPageWindow(addOn, services, parent, name, fl)
{
}

LibTemplateExtensionsScene::~LibTemplateExtensionsScene() = default;

void LibTemplateExtensionsScene::handle_libAttrChanged(int, int, int)
{
    // Only counted here; the repaint waits until triggerUpdate runs.
    binding().countChange();
}

void LibTemplateExtensionsScene::post_triggerUpdate()
{
    triggerUpdate();
}

void LibTemplateExtensionsScene::handle_updateProtectMark(int)
{
    repaintConsoleList();
}

void LibTemplateExtensionsScene::repaintConsoleList()
{
    repaintRows(cListInternal);
    // The second list shows the protect marks, so both lists must be repainted.
    repaintRows(cListInternal2);
    emit listRepainted();
}

// ---- Library list page ----

LibTemplateExtensions::LibTemplateExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services,
                                             QWidget* parent, const char* name, Qt::WindowFlags fl)
    : TLibPageWindow(addOn, services, parent, name, fl)
{
}

LibTemplateExtensions::~LibTemplateExtensions() = default;

void LibTemplateExtensions::handle_libAttrChanged(int kind, int, int)
{
    binding().countChange();
    // The output-EQ library's form follows the editor-wide flag at once.
    if (kind != kOutputEQ || !m_pPEQSelect)
        return;
    // The selector is set only when both the memory API and its extended interface exist;
    // otherwise it keeps its value.
    IMemAPI* api = memapi();
    IMemAPIxtnd* xtnd = api ? api->MAPI_xtndInterface(nullptr) : nullptr;
    // A true flag gives 1 and a false flag gives 0.
    if (xtnd)
        m_pPEQSelect->setValue(xtnd->MAPI_isOutEQLibPEQ() ? 1 : 0);
}

void LibTemplateExtensions::post_triggerUpdate()
{
    triggerUpdate();
}

void LibTemplateExtensions::handle_updateProtectMark(int)
{
    repaintConsoleList();
}

void LibTemplateExtensions::repaintConsoleList()
{
    repaintRows(cListInternal);
    emit listRepainted();
}

// ---- Event list page ----

EventTemplateExtensions::EventTemplateExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services,
                                                 QWidget* parent, const char* name, Qt::WindowFlags fl)
    : CEventTemplate(parent, name, fl)
    , CEditorWindowExtensions(this, addOn)
    , m_services(services)
{
}

EventTemplateExtensions::~EventTemplateExtensions() = default;

IMemAPI* EventTemplateExtensions::memapi() const
{
    return boundMemApi();
}

HResult EventTemplateExtensions::bindWindow(IMemAPI& api)
{
    // Drops the old attribute connection before the base class binds the new API.
    m_binding.release();
    return CEditorWindowExtensions::bindWindow(api);
}

void EventTemplateExtensions::onPostInitialize(IMemAPI& api)
{
    // Unlike the other pages, this runs no form postInitialize and sets up no protect-mark watch.
    m_binding.connectAttributes(api);
}

void EventTemplateExtensions::handle_libAttrChanged(int, int, int)
{
    // No counting here: every change repaints the event list at once.
    repaintRows(cListEvent);
    emit listRepainted();
}
