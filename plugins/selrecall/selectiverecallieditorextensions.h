#pragma once
// SelectiveRecallIEditorExtensions: the selective-recall window, the form
// with the editor-window protocol. Binding runs the form's postInitialize
// (its row widgets, labels and notifiers) and then binds the whole window;
// binding again with the memory API already held does nothing, and with
// another one rebinds what the first binding made. The window keeps no
// per-window state and is modeless.

#include "plugins/common/safegridwindow.h"
#include "plugins/selrecall/selectiverecall.h"
#include "plugins/selrecall/selectiverecalladdon.h"

class SelectiveRecallIEditorExtensions : public TSafeGridWindow<SelectiveRecall, SelectiveRecallAddOn> {
    Q_OBJECT

public:
    using TSafeGridWindow::TSafeGridWindow;
};
