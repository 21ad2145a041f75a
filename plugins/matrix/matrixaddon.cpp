/*
 * Registers one MATRIX editor and opens a new matrix window whatever editor index the host asks
 * for.
 */
#include "plugins/matrix/matrixaddon.h"

#include "plugins/matrix/matrixieditorextensions.h"

namespace {

const EditorDescription kEditors[] = {
    {.title = "MATRIX",
     .menuPath = "&Windows[/]MATRIX",
     .menuGroup = 300,
     .menuOrder = 207,
     .flags = kEditorFlagsDefault | 0x0080,
     .winCtrlName = "MATRIX__"},
};

} // namespace

const Vx_GUID MatrixAddOn::guid {0xA10B8F09, 0x8960, 0x4E7F, 0x99, 0x8D, 0xEC, 0x4B, 0xE8, 0xE3, 0x5F, 0xC5};

MatrixAddOn::MatrixAddOn()
    : CEditorAddOn("MatrixAddOn", guid, kEditors)
{
}

TGP_Information* MatrixAddOn::GP_inforamtion(int, long* error)
{
    // Always asks the base for index 1, so every index reports the one editor.
    return CEditorAddOn::GP_inforamtion(1, error);
}

QWidget* MatrixAddOn::createWindow(int)
{
    return new MatrixIEditorExtensions(this);
}

RX8C_EDITOR_PLUGIN(MatrixAddOn);
