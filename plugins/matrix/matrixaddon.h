#pragma once
// MatrixAddOn: the add-on of the matrix plug-in. One editor, the modeless
// "MATRIX" window; it keeps neither the memory API nor the client services.
// It does not look at the editor index: every index is the one editor.

#include "plugins/common/ceditoraddon.h"

class MatrixAddOn : public CEditorAddOn {
public:
    // A10B8F09-8960-4E7F-998D-EC4BE8E35FC5
    static const Vx_GUID guid;

    MatrixAddOn();

    // The one description, whatever the index; 0 in the error out.
    TGP_Information* GP_inforamtion(int editor, long* error) override;

protected:
    // A MatrixIEditorExtensions without a name, deleted when closed, for any
    // index.
    QWidget* createWindow(int editor) override;
};
