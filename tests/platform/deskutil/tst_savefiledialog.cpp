// The dialog that names a document file to write, as the user types into
// it: a name that is only the extension (in any letters), or only blanks
// with it or without, is refused as an empty one is: Save is not offered,
// and Return leaves the dialog open and names no file. A name that ends with the extension in other letters
// is taken as it was typed, one without it gets it.

#include "platform/deskutil/savefiledialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using NS_Utilities::SaveFileDialog;

TEST(SaveFileDialog, ANameOfBlanksOrOnlyTheExtensionIsRefusedAsAnEmptyOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shows")));
    const struct {
        const char* typed;
        bool folderPicked;   // the folder "shows" picked in the list first
        bool offered;        // Save (or Open, for a folder) enabled
        const char* written; // null: the dialog stays open
    } cases[] = {
        {"", false, false, nullptr},
        {".VTE", false, false, nullptr},
        {".vte", false, false, nullptr},
        {"  .VTE", false, false, nullptr},
        {" .vte", false, false, nullptr},
        {"   ", false, false, nullptr},
        {"show.vte", false, true, "show.vte"},
        {"show", false, true, "show.VTE"},
        {" show ", false, true, " show .VTE"},
        // Open the folder picked, as the toolkit offers it.
        {"", true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"" + (c.folderPicked ? ", a folder picked" : ""));
        bool offered = false;
        bool open = false;
        QPointer<SaveFileDialog> dialog =
            new SaveFileDialog(nullptr, QStringLiteral("Save"), dir.path(), QStringLiteral("Editor File (*.VTE)"),
                               QStringLiteral(".VTE"));
        QTimer::singleShot(0, dialog, [&] {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
            auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
            auto* files = dialog->findChild<QFileSystemModel*>();
            if (!field || !save || !list || !files) {
                ADD_FAILURE() << "no name field, Save button or file list";
                dialog->reject();
                return;
            }
            if (c.folderPicked)
                list->setCurrentIndex(files->index(QDir(dir.path()).filePath(QStringLiteral("shows"))));
            // Typed over a name, so that even an empty one is a change.
            QTest::keyClicks(field, QStringLiteral("x"));
            field->selectAll();
            if (*c.typed)
                QTest::keyClicks(field, QString::fromLatin1(c.typed));
            else
                QTest::keyClick(field, Qt::Key_Backspace);
            offered = save->isEnabled();
            QTest::keyClick(field, Qt::Key_Return);
            open = dialog && dialog->isVisible();
            if (open)
                dialog->reject();
        });
        const int result = dialog->exec();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(open, c.written == nullptr);
        EXPECT_EQ(dialog->chosenPath(),
                  c.written ? QDir(dir.path()).filePath(QString::fromLatin1(c.written)) : QString())
            << result;
        delete dialog;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {QStringLiteral("shows")});
}

} // namespace
