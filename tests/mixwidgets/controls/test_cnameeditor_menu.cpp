// The name editor's context menu: with keepEditingInMenu the edit goes on
// while the menu is open (and what the menu pastes is held to the name
// characters); without it, opening the menu accepts the edit.

#include "mixwidgets/controls/cnameeditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class NameEditorMenuTest : public ::testing::Test {
protected:
    QWidget window;
    CNameEditor* editor = new CNameEditor(&window, "name");
    QSignalSpy accepted {editor, SIGNAL(acceptEdit())};
    QSignalSpy aborted {editor, SIGNAL(abortEdit())};

    void SetUp() override
    {
        window.resize(200, 60);
        editor->setGeometry(10, 10, 150, 20);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        editor->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(editor->isEditing());
    }
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    QMenu* openMenu()
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), editor->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(editor, &event);
        return editor->contextMenu();
    }
    // The line edit's own paste entry.
    static QAction* pasteAction(QMenu* menu)
    {
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QLatin1String("edit-paste") || action->text().startsWith(QLatin1String("&Paste")))
                return action;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(NameEditorMenuTest, WithKeepEditingTheMenuLeavesTheEditGoingAndPastesOnlyNameCharacters)
{
    editor->keepEditingInMenu = true;
    editor->setText(QStringLiteral("Vox"));
    editor->end(false);

    struct Case {
        const char* clipboard;
        const char* text; // the editor's text after pasting
    } const cases[] = {
        {" #2", "Vox #2"},
        {"{DI}", "Vox #2"},          // a curly brace: the whole paste is refused
        {" \"L\"\\", "Vox #2 \"L\"\\"},
    };
    for (const Case& c : cases) {
        // The menu offers pasting while the clipboard holds text.
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        QMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(QApplication::activePopupWidget(), menu) << c.clipboard;
        EXPECT_TRUE(editor->isEditing()) << c.clipboard;
        EXPECT_EQ(accepted.count(), 0) << c.clipboard;

        QAction* paste = pasteAction(menu);
        ASSERT_NE(paste, nullptr);
        ASSERT_TRUE(paste->isEnabled());
        paste->trigger();
        menu->close();
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.text)) << c.clipboard;
        EXPECT_TRUE(editor->isEditing()) << c.clipboard;
    }
    QString accented = QStringLiteral("Vox \u00e9");
    QGuiApplication::clipboard()->setText(accented.mid(3));
    editor->paste();
    EXPECT_EQ(editor->text(), QStringLiteral("Vox #2 \"L\"\\"));

    // The edit still ends exactly once.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(aborted.count(), 0);
    EXPECT_FALSE(editor->isEditing());
}

TEST_F(NameEditorMenuTest, WithoutKeepEditingOpeningTheMenuAcceptsTheEditOnce)
{
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(editor->isEditing());
    menu->close();
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(aborted.count(), 0);
}

TEST_F(NameEditorMenuTest, AnotherPopupDoesNotKeepTheEditGoing)
{
    // Only the editor's own menu keeps the edit; any other popup ends it.
    editor->keepEditingInMenu = true;
    QMenu other;
    other.addAction(QStringLiteral("x"));
    other.popup(window.mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(editor->isEditing());
    other.close();
}
