#pragma once
// The close query of editor windows. A window that may hold work the user
// has not saved offers the invokable readyForClose(bool): asked with true
// it answers whether it may close (it may ask the user first) and, when it
// may, lets go of that work. The host asks it before closing such a window
// however the close comes (the frame's close box, a plug-in's request, the
// Windows menu, quitting), and closes only on true.

#include <QObject>

class QMdiArea;
class QWidget;

namespace NS_CloseQuery {

// The window's answer (for a workspace frame, its window's); true for a
// window that offers no query, and for every window of a workspace that
// shuts down (the user was asked when quitting).
bool readyForClose(QWidget* window);

// From here on no window of the workspace is asked: the program shuts down.
void shuttingDown(QMdiArea* workspace);

// Asks every window of the workspace in turn; false at the first that
// refuses, the rest then not asked.
bool allReadyForClose(QMdiArea* workspace);

// Asks the query of the frame it watches when the frame is to close; a
// refusal leaves the frame open. Parented to the frame.
class FrameWatcher : public QObject {
    Q_OBJECT
public:
    static void watch(QWidget* frame);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FrameWatcher(QObject* parent) : QObject(parent) {}
};

} // namespace NS_CloseQuery
