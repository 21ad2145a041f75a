#pragma once
// The host's main window: the workspace that holds the editor windows, the
// menus, the link state in the menu bar's corner, and the status bar, which
// belongs to the console's warnings. It opens within the available area of
// its screen, frame included, at any scale.

#include "host/linkstate.h"

#include <QMainWindow>

class LinkStateIndicator;
class QAction;
class QMdiArea;
class QMenu;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    QMdiArea* workspace() const { return m_workspace; }
    LinkStateIndicator* linkIndicator() const { return m_indicator; }
    LinkState linkState() const;

    QMenu* fileMenu() const { return m_fileMenu; }
    // Undo and Redo of the editors' parameter edits; each enabled only while
    // there is something to undo or redo (setUndoRedoEnabled).
    QMenu* editMenu() const { return m_editMenu; }
    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }
    QMenu* windowsMenu() const { return m_windowsMenu; }
    // Filled from the editors' descriptions; disabled while empty.
    QMenu* allEditorsMenu() const { return m_allEditorsMenu; }
    QMenu* helpMenu() const { return m_helpMenu; }
    void addEditorAction(QAction* action);

    // The wanted geometry (inside the frame) made no larger than the area
    // leaves inside the frame's margins, and moved as far as it reached out
    // of it; unchanged when no room is left.
    static QRect keptOnScreen(const QRect& wanted, const QMargins& frame, const QRect& area);

public slots:
    // 0 offline, 1 waiting for the console, 2 online, 3 not responding; any
    // other number is ignored.
    void setLinkState(int state);
    void setUndoRedoEnabled(bool undo, bool redo);
    // Shows the status bar with the text; an empty text hides it.
    void showStatus(const QString& text);
    void closeAllEditors();

signals:
    void undoRequested();
    void redoRequested();
    // The Edit menu is about to open: its items should be brought up to date.
    void editMenuAboutToShow();

protected:
    // Status tips of menus and controls are not shown: they would wipe out a
    // warning of the console on the status bar.
    bool event(QEvent* event) override;
    // The first showing keeps the window within its screen's available area,
    // and so does the moment the window is first on the screen: a window
    // manager frames the window only once it is shown.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The margins of the frame the window manager drew around the window;
    // none while it has not framed it.
    virtual QMargins windowFrameMargins() const;

private:
    enum class Placement { NotShown, AwaitingScreen, Done };
    void keepOnScreen(const QRect& inner);

    QMdiArea* m_workspace = nullptr;
    LinkStateIndicator* m_indicator = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QMenu* m_windowsMenu = nullptr;
    QMenu* m_allEditorsMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    Placement m_placement = Placement::NotShown;
};
