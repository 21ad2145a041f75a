#pragma once
// AboutIEditorExtensions: the about box with the editor-window protocol. It
// binds nothing; EX_postInitialize only fixes its size, EX_execute runs it
// modally until it closes (it is gone then), and it names no add-on.

#include "plugins/aboutbox/about.h"
#include "plugins/common/ceditorwindowextensions.h"

class AboutIEditorExtensions : public About, public CEditorWindowExtensions {
    Q_OBJECT

public:
    explicit AboutIEditorExtensions(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                                    Qt::WindowFlags fl = {});
    ~AboutIEditorExtensions() override;

    // Fixes the dialog at its present size; 0, however often.
    HResult EX_postInitialize(IMemAPI* api) override;
    // Runs the dialog modally until it closes; 0.
    HResult EX_execute() override;
    // Null through out; 0x80000008.
    HResult EX_module(IGenericEditorPluginInterface** out) override;

public slots:
    void performSyncAgain();
};
