#pragma once
// CSafeGridAddOn: the add-on of a plug-in whose windows are safe-grid forms
// (recall safe, selective recall). It keeps the host's client services, by
// which a window finds out whether it is the host's active editor window and
// opens other editors; it keeps no memory API. GP_extension answers the
// error word 0 in every case.

#include "plugins/common/ceditoraddon.h"

class CSafeGridAddOn : public CEditorAddOn {
public:
    // The window's IEditorExtensions part, null for a null or foreign widget;
    // the error word is 0 in every case.
    IEditorExtensions* GP_extension(QWidget* window, long* error) override;

protected:
    using CEditorAddOn::CEditorAddOn;
};
