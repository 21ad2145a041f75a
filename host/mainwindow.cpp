/*
 * Builds the main window's workspace, menus, link indicator and initially hidden status bar, and
 * keeps the window inside its screen's available area. Placement goes from NotShown to
 * AwaitingScreen on the first non-spontaneous show, and an event filter is then put on the native
 * window. The first Expose that finds the window exposed sets Done and fits the window again.
 * keepOnScreen clamps through the static keptOnScreen, using frame margins from
 * windowFrameMargins, and calls setGeometry only when the clamp changed something.
 */
#include "host/mainwindow.h"

#include "host/linkstateindicator.h"
#include "platform/deskutil/nsutilities.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QWindow>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("RX8CV2 Editor"));
    resize(1024, 720);

    m_workspace = new QMdiArea(this);
    m_workspace->setObjectName(QStringLiteral("workspace"));
    m_workspace->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_workspace->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_workspace);

    m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_fileMenu->setObjectName(QStringLiteral("fileMenu"));
    // Quit closes the window rather than quitting the application; QuitRole lets the platform
    // place the action in its own application menu.
    QAction* quit = m_fileMenu->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("quitAction"));
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);

    m_editMenu = menuBar()->addMenu(tr("&Edit"));
    m_editMenu->setObjectName(QStringLiteral("editMenu"));
    m_undoAction = m_editMenu->addAction(tr("&Undo"), this, &MainWindow::undoRequested);
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redoAction = m_editMenu->addAction(tr("&Redo"), this, &MainWindow::redoRequested);
    m_redoAction->setObjectName(QStringLiteral("redoAction"));
    m_redoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // Both actions start disabled; this class changes them only through setUndoRedoEnabled.
    setUndoRedoEnabled(false, false);
    connect(m_editMenu, &QMenu::aboutToShow, this, &MainWindow::editMenuAboutToShow);

    m_windowsMenu = menuBar()->addMenu(tr("&Windows"));
    m_windowsMenu->setObjectName(QStringLiteral("windowsMenu"));
    m_allEditorsMenu = m_windowsMenu->addMenu(tr("All Editors"));
    m_allEditorsMenu->setObjectName(QStringLiteral("allEditorsMenu"));
    // Disabled until addEditorAction adds the first action; nothing here disables it again.
    m_allEditorsMenu->setEnabled(false);

    m_helpMenu = menuBar()->addMenu(tr("&Help"));
    m_helpMenu->setObjectName(QStringLiteral("helpMenu"));

    // The indicator is parented to the menu bar, which shows it as its top-right corner widget.
    m_indicator = new LinkStateIndicator(menuBar());
    menuBar()->setCornerWidget(m_indicator, Qt::TopRightCorner);

    // The console's warnings show the status bar when they need it.
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->hide();
}

MainWindow::~MainWindow() = default;

LinkState MainWindow::linkState() const
{
    return m_indicator->linkState();
}

void MainWindow::addEditorAction(QAction* action)
{
    // A null action is ignored, so only a real action enables the menu.
    if (!action)
        return;
    m_allEditorsMenu->addAction(action);
    m_allEditorsMenu->setEnabled(true);
}

void MainWindow::setLinkState(int state)
{
    // Numbers outside 0 to 3 are dropped; a valid state equal to the current one changes nothing
    // inside the indicator.
    if (LinkStates::isValid(state))
        m_indicator->setLinkState(LinkState(state));
}

void MainWindow::setUndoRedoEnabled(bool undo, bool redo)
{
    m_undoAction->setEnabled(undo);
    m_redoAction->setEnabled(redo);
}

void MainWindow::showStatus(const QString& text)
{
    QStatusBar* bar = statusBar();
    if (text.isEmpty()) {
        bar->clearMessage();
        bar->hide();
        return;
    }
    bar->showMessage(text);
    bar->show();
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

QRect MainWindow::keptOnScreen(const QRect& wanted, const QMargins& frame, const QRect& area)
{
    const QRect room = area.marginsRemoved(frame);
    // When the frame margins leave no room inside the area, nothing can fit, so the wanted
    // geometry comes back as it is.
    if (room.isEmpty())
        return wanted;
    // The size is cut to the room before keptInside places it: a 1024x600 area with margins 4, 30,
    // 4, 4 leaves a 1016x566 room at (4, 30), so a 1024x720 window shrinks to 1016x566.
    return NS_Utilities::keptInside(QRect(wanted.topLeft(), wanted.size().boundedTo(room.size())), room);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show counts: later shows, and spontaneous ones coming from the window system,
    // return here.
    if (m_placement != Placement::NotShown || event->spontaneous())
        return;
    keepOnScreen(geometry());
    // The frame is known, and the window placed by the window system, once
    // the window is on the screen; a later move is the user's.
    QWindow* handle = windowHandle();
    // Without a native window there is nothing to watch, so placement ends after this single
    // clamp.
    if (!handle) {
        m_placement = Placement::Done;
        return;
    }
    m_placement = Placement::AwaitingScreen;
    handle->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    QWindow* handle = windowHandle();
    // The check for isExposed skips Expose events that report the window becoming hidden.
    if (m_placement == Placement::AwaitingScreen && watched == handle && event->type() == QEvent::Expose
        && handle->isExposed()) {
        m_placement = Placement::Done;
        // Removing the filter makes this the last correction the window makes.
        handle->removeEventFilter(this);
        // Where the window system put the window: the widget learns of a
        // move of the window manager's only after the events before it.
        keepOnScreen(handle->geometry());
    }
    return QMainWindow::eventFilter(watched, event);
}

QMargins MainWindow::windowFrameMargins() const
{
    const QWindow* handle = windowHandle();
    // Until the native window exists the margins are zero, so keptOnScreen fits the bare geometry.
    return handle ? handle->frameMargins() : QMargins();
}

void MainWindow::keepOnScreen(const QRect& inner)
{
    const QScreen* on = screen();
    // With no screen there is no available area to fit into, so the geometry is left alone.
    if (!on)
        return;
    const QRect placed = keptOnScreen(inner, windowFrameMargins(), on->availableGeometry());
    // A window that fits stays where the window system put it.
    if (placed != inner)
        setGeometry(placed);
}

void MainWindow::closeAllEditors()
{
    m_workspace->closeAllSubWindows();
}
