/*
 * Registers the library manager as eleven editors, built at compile time from the tab table with
 * one editor per tab, and makes a library manager window for any of them. A host request to select
 * a sub-identifier is turned into a tab number and handed to the window. The window applies it
 * later on the GUI thread.
 */
#include "plugins/libmanager/clibraryaddon.h"

#include "plugins/libmanager/clibraryieditorextensions.h"
#include "plugins/libmanager/librarytabs.h"

#include <array>

namespace {

constexpr std::uint16_t kFirstMenuOrder = 401;
// The first editor's shortcut also sets this flag above the default.
constexpr std::uint16_t kShortcutFlag = 0x4000;
constexpr const char* kWindowName = "Library Window";

constexpr std::array<EditorDescription, NSLibraryTabs::kTabCount> kEditors = [] {
    std::array<EditorDescription, NSLibraryTabs::kTabCount> editors {};
    // Menu orders run from 401 to 411, one per tab in tab order.
    for (std::size_t i = 0; i < editors.size(); ++i) {
        EditorDescription& e = editors[i];
        e.title = "Library";
        e.menuPath = NSLibraryTabs::kTabs[i].menuPath;
        e.menuGroup = kEditorMenuGroupWindows;
        e.menuOrder = std::uint16_t(kFirstMenuOrder + i);
        e.winCtrlName = "LIBRARY_";
        e.hostWord60 = 1;
    }
    editors[0].shortcut = "Ctrl+4";
    editors[0].flags = kEditorFlagsDefault | kShortcutFlag;
    return editors;
}();

} // namespace

const Vx_GUID CLibraryAddOn::guid {0x2180E9EA, 0x0D61, 0x4604, 0xBE, 0x33, 0x6F, 0xCC, 0x71, 0xE6, 0xF5, 0x21};

CLibraryAddOn::CLibraryAddOn()
    : CEditorAddOn("CLibraryAddOn", guid, kEditors)
{
}

HResult CLibraryAddOn::GP_uiEvent(unsigned int)
{
    return kNotImplemented;
}

HResult CLibraryAddOn::GP_selectSubId(QWidget* window, int subId)
{
    auto* manager = dynamic_cast<CLibraryIEditorExtensions*>(window);
    // A window of another type fails. Otherwise subId 0 becomes 4294967295, which is -1 as int,
    // and the window later falls back to the first tab.
    if (!manager)
        return kFailure;
    // Counted without overflow: the lowest number gives a negative tab too.
    manager->selectTab(int(static_cast<unsigned int>(subId) - 1u));
    return kOk;
}

QWidget* CLibraryAddOn::createWindow(int editor)
{
    // Editor 0 or editor 12 gets no window. The window keeps editor - 1 as its start tab.
    if (editor < 1 || editor > NSLibraryTabs::kTabCount)
        return nullptr;
    return new CLibraryIEditorExtensions(this, nullptr, editor, kWindowName);
}

RX8C_EDITOR_PLUGIN(CLibraryAddOn);
