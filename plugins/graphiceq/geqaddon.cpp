/*
 * Registers the graphic-EQ plug-in with the host. A compile-time table describes the 23 editors.
 * createWindow builds a window for an editor number. GP_selectSubId routes a sub-identifier to a
 * unit of a graphic-EQ window, and GP_extension hands out a window's extension interface.
 */
#include "plugins/graphiceq/geqaddon.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "plugins/graphiceq/geqieditorextensions.h"
#include "plugins/graphiceq/linkingieditorextensions.h"

#include <array>

namespace {

constexpr std::uint16_t kMenuGroup = 300;
// Example: menuOrder is 1000 + i + 1, so editor 1 gets 1001 and editor 23 gets 1023.
constexpr std::uint16_t kMenuOrder = 1000;

// Editors 1 to 20 are the console's GEQ window keys; 21 and 22 have menu
// entries of their own; 23 is a dialog that a window opens (the flag bits
// 0x1400 added to the default), which the host leaves out of All Editors.
constexpr std::array<EditorDescription, 23> makeEditors()
{
    std::array<EditorDescription, 23> editors {};
    for (std::size_t i = 0; i < editors.size(); ++i) {
        editors[i].title = "GEQ Editor";
        editors[i].menuGroup = kMenuGroup;
        editors[i].menuOrder = static_cast<std::uint16_t>(kMenuOrder + i + 1);
    }
    for (std::size_t i = 0; i < 20; ++i)
        editors[i].winCtrlName = "GEQ_EDIT";
    // Index 20 is editor 21, since each index is the editor number minus one.
    editors[20].shortcut = "Ctrl+0";
    editors[20].menuPath = "&Windows[/]GEQ Editor[/]Active Unit";
    editors[21].menuPath = "&Windows[/]GEQ Editor[/]Additional View";
    editors[21].flags = 0x4000;
    editors[22].title = "GEQ LINKING";
    editors[22].flags = 0x9400;
    return editors;
}

constexpr std::array<EditorDescription, 23> kEditors = makeEditors();

} // namespace

const Vx_GUID GEQAddOn::guid {0x0C7E9F91, 0x94A8, 0x4EE9, 0xA1, 0xF8, 0x93, 0x45, 0x24, 0xDF, 0x27, 0xD8};

GEQAddOn::GEQAddOn()
    : CEditorAddOn("GEQAddOn", guid, kEditors)
{
}

IEditorExtensions* GEQAddOn::GP_extension(QWidget* window, long* error)
{
    auto* extensions = dynamic_cast<IEditorExtensions*>(window);
    setResult(error, extensions ? kOk : kFailure);
    return extensions;
}

HResult GEQAddOn::GP_selectSubId(QWidget* window, int subId)
{
    auto* geqWindow = dynamic_cast<GEQIEditorExtensions*>(window);
    // Example: sub-identifier 1 selects unit 0 and 20 selects unit 19; 0 and 21 fail.
    if (!geqWindow || subId < 1 || subId > GEQ::kUnits)
        return kFailure;
    geqWindow->selectUnit(subId - 1);
    return kOk;
}

QWidget* GEQAddOn::createWindow(int editor)
{
    if (editor == kLinkingEditor)
        return new LinkingIEditorExtensions;
    if (editor < 1 || editor > 22)
        return nullptr;
    // Only editor 21 is unlocked.
    auto* window = new GEQIEditorExtensions(editor != kActiveUnitEditor, this);
    QObject::connect(window->link_button, SIGNAL(clicked()), window, SLOT(invokePairingDialog()));
    return window;
}

RX8C_EDITOR_PLUGIN(GEQAddOn);
