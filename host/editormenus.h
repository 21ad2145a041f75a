#pragma once
// The menu entries of the editors of the loaded plug-ins: each description
// with a menu path gets an entry under that path (levels joined by "[/]",
// "&" before a mnemonic letter), ordered by menu group and then menu order;
// and every editor, with or without a path, is listed by title under
// Windows > All Editors so that each can be opened, except the dialogs that
// another editor window opens and the pages that another window hosts; the
// titles in order, numbers in them by their values.

#include "host/editorinfo.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class MainWindow;
class QAction;
class QMenu;

class EditorMenus {
public:
    using OpenFunction = std::function<void(const QUuid& editor, int subId)>;

    EditorMenus(MainWindow* window, OpenFunction open);
    ~EditorMenus();
    EditorMenus(const EditorMenus&) = delete;
    EditorMenus& operator=(const EditorMenus&) = delete;

    // Replaces the entries made by an earlier build.
    void build(const QList<EditorInfo>& editors);
    // Removes every entry and menu made here.
    void clear();

    // Both bits in the upper half of an editor's flag word mark a dialog that
    // another editor window opens (0x94000000 with the default bit).
    static constexpr quint16 kOpenedByWindowFlags = 0x1400;
    // Whether the editor has an entry under All Editors.
    static bool listedInAllEditors(const EditorInfo& editor);

    // The levels of a menu path; empty for an empty path.
    static QStringList levels(const QString& menuPath);
    // The entries of All Editors: one text per editor, in the given order;
    // an empty title becomes the plug-in's name, and titles that occur more
    // than once are told apart by the last level of the menu path or the
    // editor number.
    static QStringList allEditorsTexts(const QList<EditorInfo>& editors);

private:
    QMenu* topMenu(const QString& level, quint16 group);
    QMenu* subMenu(QMenu* parent, const QString& level);
    void insert(QMenu* menu, QAction* action);
    QAction* makeAction(const QString& text, const EditorInfo& editor, QObject* parent);

    QPointer<MainWindow> m_window;
    OpenFunction m_open;
    // Made here, deleted by clear().
    QList<QPointer<QAction>> m_actions;
    QList<QPointer<QMenu>> m_menus;
    // Per top-level menu of the host: the first of its own entries, before
    // which the editors' entries go.
    QList<QPair<QPointer<QMenu>, QPointer<QAction>>> m_anchors;
};
