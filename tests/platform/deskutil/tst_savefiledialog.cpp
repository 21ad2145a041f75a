// The dialog that names a document file to write, as the user types into
// it: a name that is only the extension (in any letters) is refused as an
// empty one is (Save is not offered, Return leaves the dialog open and
// names no file); a name that ends with the extension in other letters is
// taken as it was typed, one without it gets it.

#include "platform/deskutil/savefiledialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using NS_Utilities::SaveFileDialog;

TEST(SaveFileDialog, ANameThatIsOnlyTheExtensionIsRefusedAsAnEmptyOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* typed;
        bool offered;        // Save enabled
        const char* written; // null: the dialog stays open
    } cases[] = {
        {"", false, nullptr},
        {".VTE", false, nullptr},
        {".vte", false, nullptr},
        {"show.vte", true, "show.vte"},
        {"show", true, "show.VTE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        bool offered = false;
        bool open = false;
        QPointer<SaveFileDialog> dialog =
            new SaveFileDialog(nullptr, QStringLiteral("Save"), dir.path(), QStringLiteral("Editor File (*.VTE)"),
                               QStringLiteral(".VTE"));
        QTimer::singleShot(0, dialog, [&] {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (!field || !buttons || !buttons->button(QDialogButtonBox::Save)) {
                ADD_FAILURE() << "no name field or Save button";
                dialog->reject();
                return;
            }
            field->selectAll();
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
            offered = buttons->button(QDialogButtonBox::Save)->isEnabled();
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
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
