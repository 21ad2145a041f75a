/*
 * Describes the stereo-input add-on's single editor and builds its window on demand: the base
 * add-on receives the name, GUID and editor table, and createWindow answers only editor 1.
 */
#include "plugins/stereoin/stereoaddon.h"

#include "plugins/stereoin/stereoieditorextensions.h"

namespace {

const EditorDescription kEditors[] = {
    {.title = "ST IN",
     .menuPath = "&Windows[/]ST IN",
     .menuGroup = 300,
     .menuOrder = 204,
     .flags = kEditorFlagsDefault | 0x0080,
     .winCtrlName = "STIN____"},
};

} // namespace

const Vx_GUID StereoAddOn::guid {0x957F37B6, 0xDC40, 0x499B, 0x8D, 0x9F, 0x06, 0x9D, 0x93, 0x0B, 0xF6, 0x02};

StereoAddOn::StereoAddOn()
    : CEditorAddOn("StereoAddOn", guid, kEditors)
{
}

QWidget* StereoAddOn::createWindow(int editor)
{
    // Every other editor number gets no window.
    if (editor != 1)
        return nullptr;
    return new StereoIEditorExtensions(this);
}

RX8C_EDITOR_PLUGIN(StereoAddOn);
