#pragma once
// SelectiveRecallAddOn: the add-on of the selective-recall plug-in. One
// editor, the modeless selective-recall window, offered without a menu path
// (the host lists it under All Editors). It keeps the host's client
// services, not the memory API.

#include "plugins/common/csafegridaddon.h"

class SelectiveRecallAddOn : public CSafeGridAddOn {
public:
    // 1083A0FA-FFEB-4388-84C3-F1AF1A1BB96D
    static const Vx_GUID guid;

    SelectiveRecallAddOn();

protected:
    // Editor 1: a new SelectiveRecallIEditorExtensions owned by this add-on.
    QWidget* createWindow(int editor) override;
};
