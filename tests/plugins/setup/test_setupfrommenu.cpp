// The System Setup dialog in the running host, as a user meets it: the host
// starts offline, File > System Setup... opens the dialog, the test
// console's port pair is chosen and OK takes the editor online; the device
// ID chosen there is the one the next message carries, Cancel re-applies
// what is stored, the Fast Sync choice changes what a total recall sends,
// Return never overwrites the user's default preferences, and a setting
// whose file could not be written is written later.

#include "host/consolerecall.h"
#include "host/hostmidiproxy.h"
#include "host/mainwindow.h"
#include "host/preferencestore.h"
#include "host/recalldialog.h"
#include "host/recallrunner.h"
#include "mixcore/link/coding/metercoding.h"
#include "platform/host/defaultpreferences.h"
#include "testconsole/consolestreams.h"
#include "testconsole/testconsolecontrol.h"
#include "tests/common/filesizelimit.h"
#include "tests/common/questionanswer.h"
#include "tests/host/testconsolehost.h"
#include "tests/plugins/common/meterhosttest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using TestWait::waitUntil;

// The input meter's group, and the place of input 5's strip in its window.
constexpr int kInputGroup = 0;
constexpr short kSetupMeterSetup = 174;
constexpr short kMeterSetupInpPoint = 0;
constexpr int kInput5Strip = 2 * 4;

class SetupFromMenuTest : public testing::Test {
protected:
    void TearDown() override { host.stop(); }

    QAction* setupEntry() const
    {
        for (QAction* action : host.session()->mainWindow()->fileMenu()->actions())
            if (action->text() == QLatin1String("System Setup..."))
                return action;
        return nullptr;
    }

    // Opens the dialog from its menu entry; act runs while it shows and ends
    // it. False when no dialog showed.
    bool runSetup(const std::function<void(QDialog&)>& act)
    {
        QAction* entry = setupEntry();
        if (!entry)
            return false;
        bool shown = false;
        QTimer::singleShot(0, [&shown, act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QLatin1String("SystemSetup"))
                return;
            shown = true;
            act(*dialog);
        });
        entry->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown;
    }

    static void choose(QDialog& dialog, const char* list, const QString& text)
    {
        auto* combo = dialog.findChild<QComboBox*>(QLatin1String(list));
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
    }

    static void click(QDialog& dialog, const char* name)
    {
        auto* button = dialog.findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    MainWindow& window() const { return *host.session()->mainWindow(); }
    PreferenceStore& prefs() const { return *host.session()->preferences(); }

    TestConsoleHost host;
};

TEST_F(SetupFromMenuTest, ChoosingTheTestConsoleTakesTheEditorOnline)
{
    ASSERT_NO_FATAL_FAILURE(host.startOffline());
    ASSERT_NE(setupEntry(), nullptr) << "File > System Setup...";
    EXPECT_EQ(window().linkState(), LinkState::Offline);
    EXPECT_EQ(host.session()->testConsole(), nullptr);

    bool pictured = false;
    ASSERT_TRUE(runSetup([&pictured](QDialog& dialog) {
        // A picture of the dialog as it opens, at both scales.
        dialog.repaint();
        const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
        pictured = QDir().mkpath(folder);
        for (int scale : {1, 2}) {
            QPixmap picture(dialog.size() * scale);
            picture.setDevicePixelRatio(scale);
            dialog.render(&picture);
            pictured = picture.save(folder + QStringLiteral("/systemsetup@%1.png").arg(scale)) && pictured;
        }
        EXPECT_EQ(dialog.parentWidget(), QApplication::activeModalWidget()->parentWidget());
        choose(dialog, "combobox_inp_item", TestConsoleControl::portName());
        choose(dialog, "combobox_iout_tem", TestConsoleControl::portName());
        click(dialog, "buttonOk");
    }));
    EXPECT_TRUE(pictured);
    ASSERT_NE(host.session()->testConsole(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return host.api->MAPI_online() == 3u; }));
    EXPECT_TRUE(waitUntil([&] { return window().linkState() == LinkState::Online; }))
        << int(window().linkState());
    EXPECT_EQ(prefs().PQ_portUuid(0), TestConsoleControl::portUuid());
    EXPECT_EQ(prefs().PQ_portUuid(1), TestConsoleControl::portUuid());
    EXPECT_EQ(prefs().PQ_value(Pref::OutputPortName).toString(), TestConsoleControl::portName());

    // Device ID "3": the next message to the console carries device number
    // 2 in the low nibble of its status byte.
    TestConsole* console = host.session()->testConsole();
    ASSERT_TRUE(runSetup([](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("combobox_inp_item"))->currentText(),
                  TestConsoleControl::portName());
        click(dialog, "radio_3");
        click(dialog, "buttonOk");
    }));
    EXPECT_EQ(prefs().PQ_value(Pref::DeviceNumber), QVariant(2));
    // Another device number is another console: the link is online again
    // once the console at that number has answered.
    console->setDeviceNumber(2);
    ASSERT_TRUE(waitUntil([&] { return host.api->MAPI_online() == 3u; }));
    console->clearReceived();
    // Mix 2's recall-safe mode.
    ASSERT_EQ(host.api->MAPI_setIndParam(252, 1, 1, 2, host.api->MAPI_dirtyAllFlags(nullptr),
                                         IMemAPI::ePostToConsole),
              kOk);
    ASSERT_TRUE(console->waitForReceived(1, TestWait::kDeadlineMs));
    const QByteArray first = console->received().first();
    ASSERT_GE(first.size(), 3);
    EXPECT_EQ(quint8(first[2]) & 0x0F, 2) << first.toHex().toStdString();
    // The change itself is on the console before its ports are taken away
    // (one still on its way then is asked about when the console is back).
    ASSERT_TRUE(waitUntil([&] { return console->consoleValue(252, 1, 1) == 2; }));

    // Cancel stores nothing but re-applies the stored ports: ports chosen
    // elsewhere meanwhile give way to the test console again.
    host.session()->midiProxy()->MP_setPorts(QUuid(), QUuid(), 0);
    ASSERT_TRUE(waitUntil([&] { return window().linkState() == LinkState::Offline; }));
    ASSERT_TRUE(runSetup([](QDialog& dialog) {
        click(dialog, "radio_8");
        choose(dialog, "combobox_inp_item", QStringLiteral("Not Assigned"));
        click(dialog, "buttonCancel");
    }));
    EXPECT_EQ(prefs().PQ_value(Pref::DeviceNumber), QVariant(2));
    EXPECT_EQ(host.session()->midiProxy()->MP_port(0), TestConsoleControl::portUuid());
    EXPECT_TRUE(waitUntil([&] { return window().linkState() != LinkState::Offline; }));

    // "Not Assigned" and OK: offline.
    ASSERT_TRUE(runSetup([](QDialog& dialog) {
        choose(dialog, "combobox_inp_item", QStringLiteral("Not Assigned"));
        choose(dialog, "combobox_iout_tem", QStringLiteral("Not Assigned"));
        click(dialog, "buttonOk");
    }));
    EXPECT_TRUE(prefs().PQ_portUuid(0).isNull());
    EXPECT_TRUE(waitUntil([&] { return window().linkState() == LinkState::Offline; }));
}

// A first start: the preference store has no level-meter choice, and the
// console streams the meters. The dialog shows "Enable" on, and neither
// Cancel nor OK with that choice unchanged stops the meters of an open
// Input Meter window.
TEST_F(SetupFromMenuTest, OnAFirstStartTheDialogLeavesTheMetersOn)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    ASSERT_FALSE(prefs().PQ_value(Pref::LevelMeter).isValid()) << "a fresh preference folder";
    TestConsole& console = *host.console;
    const int point = host.memory(kSetupMeterSetup, kMeterSetupInpPoint, 0);
    ASSERT_TRUE(console.streams().holdLevel(kInputGroup, point, 4, 12000));

    QAction* entry = PluginTest::allEditorsEntry(window(), QStringLiteral("Input Meter"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QWidget* meters = PluginTest::visibleWidget(QStringLiteral("InputMeter"));
    ASSERT_NE(meters, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(meters));
    const QList<CMeter*> strips = meters->findChildren<CMeter*>();
    ASSERT_GT(strips.size(), kInput5Strip);
    CMeter* input5 = strips[kInput5Strip];
    ASSERT_TRUE(waitUntil([&] { return input5->value() > 40; })) << input5->value();

    for (const char* button : {"buttonCancel", "buttonOk"}) {
        SCOPED_TRACE(button);
        bool shownOn = false;
        ASSERT_TRUE(runSetup([&](QDialog& dialog) {
            shownOn = dialog.findChild<QCheckBox*>(QStringLiteral("level_meter_mode"))->isChecked();
            click(dialog, button);
        }));
        EXPECT_TRUE(shownOn) << "\"Level Meter: Enable\"";
        // The console goes on streaming: input 5 falls silent and comes
        // back with the levels the console sends after the dialog closed.
        ASSERT_TRUE(console.streams().holdLevel(kInputGroup, point, 4, 0));
        EXPECT_TRUE(MeterHostTest::rests(input5)) << input5->value();
        ASSERT_TRUE(console.streams().holdLevel(kInputGroup, point, 4, 12000));
        EXPECT_TRUE(waitUntil([&] { return input5->value() > 40; })) << input5->value();
        EXPECT_TRUE(console.streams().meteredGroups().contains(NS_SyncUtil::meterGroupKey(kInputGroup, point, 0)));
    }
    // OK stored what the dialog showed.
    EXPECT_EQ(prefs().PQ_value(Pref::LevelMeter).toInt(), 1);
}

// The host offers the compressor: "Enable" of Fast Sync is on offer, and a
// total recall to the console sends fewer bytes with it.
TEST_F(SetupFromMenuTest, FastSyncChangesWhatATotalRecallSends)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    ConsoleRecall* recall = host.session()->consoleRecall();
    qint64 sent[2] = {0, 0};
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "Fast Sync" : "without Fast Sync");
        ASSERT_TRUE(runSetup([fast](QDialog& dialog) {
            auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("sync_fast_mode"));
            EXPECT_TRUE(box->isEnabled());
            box->setChecked(fast);
            click(dialog, "buttonOk");
        }));
        ASSERT_EQ(host.api->MAPI_prefs()->PQ_value(Pref::FastSyncA).toInt(), fast ? 1 : 0);
        ASSERT_TRUE(waitUntil([&] { return recall->toConsoleAction()->isEnabled(); }));
        const qint64 before = host.console->bytesFromEditor();
        recall->toConsoleAction()->trigger();
        ASSERT_NE(recall->question(), nullptr);
        recall->question()->button(QMessageBox::Ok)->click();
        RecallDialog* dialog = recall->dialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(waitUntil([&] { return dialog->isFinished(); }, 60000));
        EXPECT_TRUE(dialog->statusLabel()->text().startsWith(QStringLiteral("Operation succeeded")))
            << dialog->statusLabel()->text().toStdString();
        sent[fast ? 1 : 0] = host.console->bytesFromEditor() - before;
        dialog->button()->click();
        ASSERT_TRUE(waitUntil([&] { return recall->dialog() == nullptr; }));
    }
    EXPECT_LT(sent[1], sent[0] / 2) << sent[0] << " " << sent[1];
}

// Return stores nothing the user did not choose: wherever the focus stands
// when it is pressed (where the dialog opens, or any widget Tab reaches),
// "Set Default" does not run, so the user's default preferences are not
// written and no message box opens.
TEST_F(SetupFromMenuTest, ReturnNeverSetsTheDefaultPreferences)
{
    ASSERT_NO_FATAL_FAILURE(host.startOffline());
    const QString defaults = DefaultPreferences::filePath();
    ASSERT_TRUE(defaults.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME"))) << defaults.toStdString();
    ASSERT_FALSE(QFile::exists(defaults));

    // Any message box is recorded and answered.
    QStringList messages;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&messages] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->accept();
        }
    });
    poll.start(10);

    // The k-th opening: Tab pressed k times, then Return.
    QStringList reached;
    for (int tabs = 0; tabs < 30; ++tabs) {
        SCOPED_TRACE(tabs);
        QString focused;
        int result = -1;
        ASSERT_TRUE(runSetup([&](QDialog& dialog) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            ASSERT_NE(dialog.focusWidget(), nullptr);
            for (int i = 0; i < tabs; ++i)
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            focused = dialog.focusWidget()->objectName();
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            if (dialog.isVisible())
                click(dialog, "buttonCancel");
            else
                result = dialog.result();
        }));
        SCOPED_TRACE(focused.toStdString());
        // Return ends the dialog as OK does, or as Cancel does where Cancel
        // has the focus.
        EXPECT_EQ(result, focused == QLatin1String("buttonCancel") ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(QFile::exists(defaults));
        // Each place judged on its own.
        messages.clear();
        QFile::remove(defaults);
        // Once round the tab order.
        if (reached.contains(focused))
            break;
        reached << focused;
    }
    // The focus opens on the input port list, and Tab reaches every button.
    ASSERT_FALSE(reached.isEmpty());
    EXPECT_EQ(reached.first(), QStringLiteral("combobox_inp_item"));
    for (const char* name : {"buttonSetDefault", "buttonOk", "buttonCancel", "combobox_iout_tem", "systemColorCombo",
                             "window_control_from_console"})
        EXPECT_TRUE(reached.contains(QLatin1String(name))) << name << ": " << reached.join(QLatin1Char(' ')).toStdString();
}

} // namespace

// A setting whose file could not be written stays pending: OK while the
// preference file cannot be replaced keeps the setting in use, the next
// batch of preferences (Set Default) writes it once the file can be
// replaced again, and the next start has it.
TEST_F(SetupFromMenuTest, ASettingThatCouldNotBeWrittenIsWrittenWithTheNextBatch)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    const QString path = prefs().filePath();
    ASSERT_TRUE(QFile::exists(path));
    ASSERT_FALSE(prefs().PQ_value(Pref::ObeyWindowControl).toBool());

    // A folder stands where the file is to be written.
    const QString away = path + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(path, away));
    ASSERT_TRUE(QDir().mkdir(path));
    ASSERT_TRUE(runSetup([](QDialog& dialog) {
        click(dialog, "window_control_from_console");
        click(dialog, "buttonOk");
    }));
    EXPECT_TRUE(prefs().PQ_value(Pref::ObeyWindowControl).toBool());
    EXPECT_TRUE(QFileInfo(path).isDir());

    ASSERT_TRUE(QDir().rmdir(path));
    ASSERT_TRUE(QFile::rename(away, path));
    ASSERT_TRUE(runSetup([](QDialog& dialog) {
        TestDialogs::QuestionAnswer saved;
        saved.answerNext(QMessageBox::Ok);
        click(dialog, "buttonSetDefault");
        EXPECT_TRUE(saved.asked);
        click(dialog, "buttonCancel");
    }));

    host.stop();
    ASSERT_NO_FATAL_FAILURE(host.startOffline());
    EXPECT_TRUE(prefs().PQ_value(Pref::ObeyWindowControl).toBool());
}

// "Set Default" onto a disk that takes a file only in part (a file-size
// limit a few bytes below the new file's size, which a buffered writer
// loses at its close): the user's defaults and the preference file that it
// writes are not taken for written. The box says so, naming each file that
// failed with the reason in words, and each of them stays byte for byte as
// it was; a file the disk takes whole is written.
TEST_F(SetupFromMenuTest, SetDefaultOntoADiskThatTakesAFileOnlyInPartSaysWhyAndKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    const QString preferences = prefs().filePath();
    const QString defaults = DefaultPreferences::filePath();
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // "Set Default" with a switch turned: both files are written anew, as
    // long as before.
    struct Box {
        QString text;
        QString details;
    };
    const auto setDefault = [&](const char* turned, qint64 limitBytes) {
        Box shown;
        EXPECT_TRUE(runSetup([&](QDialog& dialog) {
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    shown = {box->text(), box->informativeText()};
                    box->accept();
                }
            });
            poll.start(10);
            if (turned)
                click(dialog, turned);
            {
                std::optional<TestDisk::FileSizeLimit> limit;
                if (limitBytes > 0)
                    limit.emplace(limitBytes);
                click(dialog, "buttonSetDefault");
            }
            click(dialog, "buttonCancel");
        }));
        return shown;
    };
    ASSERT_EQ(setDefault(nullptr, 0).text, QStringLiteral("Your Default Preferences were changed successfully."));
    const qint64 preferencesSize = bytesOf(preferences).size();
    const qint64 defaultsSize = bytesOf(defaults).size();
    ASSERT_GT(preferencesSize - 6, defaultsSize) << "the preference file is the longer";

    const QString preferencesFailed =
        QStringLiteral("The preferences could not be saved to \"%1\": File too large.").arg(preferences);
    const QString defaultsFailed =
        QStringLiteral("The default preferences could not be saved to \"%1\": File too large.").arg(defaults);
    const struct {
        const char* what;
        const char* turned;
        qint64 limit;
        bool defaultsKept;
        QString details;
    } cases[] = {
        {"a limit below the defaults", "window_control_from_console", defaultsSize - 6, true,
         preferencesFailed + QLatin1Char('\n') + defaultsFailed},
        {"a limit below the preference file only", "item_plug_slot4", preferencesSize - 6, false, preferencesFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray preferencesBefore = bytesOf(preferences);
        const QByteArray defaultsBefore = bytesOf(defaults);
        const Box box = setDefault(c.turned, c.limit);
        EXPECT_EQ(box.text, QStringLiteral("Unexpected error occured!?\n\nYou Default Preferences may be incorrect."));
        EXPECT_EQ(box.details, c.details);
        EXPECT_EQ(bytesOf(preferences), preferencesBefore);
        EXPECT_EQ(bytesOf(defaults) == defaultsBefore, c.defaultsKept);
        EXPECT_EQ(bytesOf(defaults).size(), defaultsSize);
    }
}
