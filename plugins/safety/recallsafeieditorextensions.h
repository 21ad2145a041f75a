#pragma once
// RecallSafeIEditorExtensions: the recall-safe window, the form with the
// editor-window protocol. Binding runs the form's postInitialize (its
// notifiers and input labels) and then binds the whole window, so that every
// control follows the console memory. The window keeps no per-window state
// and is modeless.

#include "plugins/common/safegridwindow.h"
#include "plugins/safety/recallsafe.h"
#include "plugins/safety/recallsafeaddon.h"

class RecallSafeIEditorExtensions : public TSafeGridWindow<RecallSafe, RecallSafeAddOn> {
    Q_OBJECT

public:
    using TSafeGridWindow::TSafeGridWindow;
};
