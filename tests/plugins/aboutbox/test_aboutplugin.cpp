// The about box as the host loads it: the built module's description, the
// dialog it makes (texts, size, window flags, the build line while Shift is
// held), a press anywhere closing it, and the running host's Help menu
// opening it modally over the main window. The dialog is kept as a picture
// (at scale 1 and, in a second run, at scale 2).

#include "tests/plugins/common/pluginhosttest.h"
#include "tests/plugins/common/plugintestsupport.h"
#include "tests/plugins/common/windowpicture.h"

#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace {

using namespace PluginTest;

// The editor identifier that the module's description must report.
const QUuid kAboutEditor(QStringLiteral("{918AE6B7-0813-40F8-A182-1B9DA8F14BD8}"));

class AboutPlugin : public AddOnTest {
protected:
    AboutPlugin() : AddOnTest(QStringLiteral(RX8C_ABOUTBOX_PLUGIN)) {}
};

TEST_F(AboutPlugin, DescribesOneEditorUnderHelp)
{
    // The menu path's [/] divides menu levels: the menu test below finds this entry's last part
    // inside the Help menu.
    expectOneEditor(addOn, {.editor = kAboutEditor,
                            .title = QStringLiteral("About"),
                            .menuPath = QStringLiteral("&Help[/]Info for RX8CV2 Editor"),
                            .menuGroup = 2900,
                            .menuOrder = 2900,
                            .flags = 0xD000});
    // error starts at -1, so the check below proves GP_create wrote kFailure itself; asking for
    // editor number 2 makes no window.
    long error = -1;
    EXPECT_EQ(addOn->GP_create(2, &error), nullptr);
    EXPECT_EQ(error, kFailure);
}

TEST_F(AboutPlugin, TheDialogShowsNameAndVersionAndKeepsItsSize)
{
    QWidget* made = open(false);
    ASSERT_NE(made, nullptr);
    auto* dialog = qobject_cast<QDialog*>(made);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(made->objectName(), QStringLiteral("About"));
    EXPECT_EQ(made->windowTitle(), QStringLiteral("About RX8CV2 Editor"));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_TRUE(made->testAttribute(Qt::WA_DeleteOnClose));
    const Qt::WindowFlags flags = made->windowFlags();
    // The mask compares only the window type, so the hint flags checked after it do not disturb
    // this comparison.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));

    auto* version = child<QLabel>("VersionTextLabel");
    auto* notice = child<QLabel>("CopyrightTextLabel");
    ASSERT_TRUE(version && notice);
    EXPECT_EQ(version->text(), QStringLiteral("Vantrell RX8CV2 Editor V2.2.5"));
    EXPECT_EQ(version->geometry(), QRect(35, 188, 355, 33));
    EXPECT_EQ(notice->geometry(), QRect(35, 221, 355, 26));
    // Without Shift held, the notice must have no '%' left in it and no build line.
    EXPECT_FALSE(notice->text().contains(QLatin1Char('%'))) << notice->text().toStdString();
    EXPECT_FALSE(notice->text().contains(QStringLiteral("Build")));

    IEditorExtensions* ext = extensions();
    ASSERT_NE(ext, nullptr);
    // Two calls without a memory API must each succeed. Afterwards the size stays at 655 by 250,
    // and its minimum equals its maximum, so it cannot be resized.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ext->EX_postInitialize(nullptr), kOk);
    EXPECT_EQ(made->size(), QSize(655, 250));
    EXPECT_EQ(made->minimumSize(), made->maximumSize());
    IGenericEditorPluginInterface* module = addOn;
    // module is preset to a non-null value, so the check proves that the failing EX_module clears
    // it.
    EXPECT_EQ(ext->EX_module(&module), kFailure);
    EXPECT_EQ(module, nullptr);
    // save and load are given a real value (7) and only have to answer kOk.
    QVariant state(7);
    EXPECT_EQ(ext->ppd_save(&state), kOk);
    EXPECT_EQ(ext->ppd_load(&state), kOk);
}

TEST_F(AboutPlugin, ShiftHeldWhenTheDialogIsMadeAddsTheBuildLine)
{
    QWidget keys;
    // Shift is pressed before the dialog is made and released right after, so only the key state
    // at that moment is tested.
    QTest::keyPress(&keys, Qt::Key_Shift, Qt::ShiftModifier);
    QWidget* made = open(false);
    QTest::keyRelease(&keys, Qt::Key_Shift, Qt::NoModifier);
    ASSERT_NE(made, nullptr);
    auto* notice = child<QLabel>("CopyrightTextLabel");
    ASSERT_NE(notice, nullptr);
    const QString withBuild = notice->text();
    EXPECT_TRUE(withBuild.contains(QStringLiteral("Build 2.2.5 ("))) << withBuild.toStdString();
    // The commit the sources are at, when they are a git checkout: the build
    // reads it each time, never a commit of an earlier configuration.
    QProcess git;
    git.setWorkingDirectory(QStringLiteral(RX8C_SOURCE_DIR));
    git.start(QStringLiteral("git"),
              {QStringLiteral("rev-parse"), QStringLiteral("--short=10"), QStringLiteral("HEAD")});
    // The commit is compared only when git finishes normally within ten seconds with exit code 0;
    // without git or a checkout, this check is skipped.
    if (git.waitForFinished(10000) && git.exitStatus() == QProcess::NormalExit && git.exitCode() == 0) {
        const QString commit = QString::fromLatin1(git.readAllStandardOutput()).trimmed();
        EXPECT_TRUE(withBuild.contains(QStringLiteral("Build 2.2.5 (%1)").arg(commit))) << withBuild.toStdString();
    }

    // The key's later state changes nothing.
    QTest::keyPress(&keys, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyRelease(&keys, Qt::Key_Shift, Qt::NoModifier);
    // A later press and release of Shift must leave the notice text exactly as it was when the
    // dialog was made.
    EXPECT_EQ(notice->text(), withBuild);
}

TEST_F(AboutPlugin, APressOnTheBackgroundOrALabelClosesAndDeletesTheDialog)
{
    // Each pass opens a fresh dialog, because the press in the previous pass deleted the old one.
    for (const char* target : {"About", "VersionTextLabel", "CopyrightTextLabel"}) {
        QWidget* made = open(false);
        ASSERT_NE(made, nullptr);
        made->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(made));
        // The dialog itself is named "About", so the background target is the dialog, while the
        // labels are found as its children.
        QWidget* at = made->objectName() == QLatin1String(target) ? made : child<QWidget>(target);
        ASSERT_NE(at, nullptr);
        QTest::mouseClick(at, Qt::LeftButton, {}, QPoint(10, 10));
        // Deletion on close goes through a deferred delete; flushing those events now makes the
        // guarded window read null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << target;
        // If the dialog survived the press, it is deleted here so the next pass starts clean;
        // deleting null does nothing.
        delete window.data();
    }
}

TEST(AboutMenu, HelpOpensTheAboutBoxModallyOverTheMainWindowAndAPressEndsIt)
{
    OfflineHost host;
    MainWindow* main = host.session().mainWindow();
    QAction* entry = menuEntry(main->helpMenu(), {QStringLiteral("Info for RX8CV2 Editor")});
    ASSERT_NE(entry, nullptr);
    // The host's own stand-in is gone: the plug-in's entry is the only one.
    EXPECT_EQ(main->helpMenu()->actions().size(), 1);

    QPointer<QDialog> seen;
    bool modal = false;
    // The timer is queued before trigger runs, so it fires only when events are processed while
    // the dialog is open, and it finds the dialog as the active modal widget.
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!seen)
            return;
        // The dialog only counts when it is modal and its parent is the main window.
        modal = seen->isModal() && seen->parentWidget() == main;
        if (QTest::qWaitForWindowExposed(seen)) {
            PluginTest::saveWindowPicture(*seen, QStringLiteral(RX8C_ARTEFACT_DIR), QStringLiteral("aboutbox"));
            // A press on the dialog's background at (300, 100) closes it, which ends the modal run
            // and lets trigger return.
            QTest::mouseClick(seen, Qt::LeftButton, {}, QPoint(300, 100));
        }
    });
    entry->trigger();
    // The deferred delete is flushed so that seen, a guarded pointer, reads null once the dialog
    // is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(seen.isNull());
}

} // namespace
