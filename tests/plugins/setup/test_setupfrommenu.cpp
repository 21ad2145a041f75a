// The System Setup dialog in the running host, as a user meets it: the host
// starts offline, File > System Setup... opens the dialog, the test
// console's port pair is chosen and OK takes the editor online; the device
// ID chosen there is the one the next message carries, Cancel re-applies
// what is stored, the Fast Sync choice changes what a total recall sends,
// and a setting whose file could not be written is written later.

#include "host/consolerecall.h"
#include "host/hostmidiproxy.h"
#include "host/mainwindow.h"
#include "host/preferencestore.h"
#include "host/recalldialog.h"
#include "host/recallrunner.h"
#include "testconsole/testconsolecontrol.h"
#include "tests/common/questionanswer.h"
#include "tests/host/testconsolehost.h"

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
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestWait::waitUntil;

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
    console->setDeviceNumber(2);
    console->clearReceived();
    // Mix 2's recall-safe mode.
    ASSERT_EQ(host.api->MAPI_setIndParam(252, 1, 1, 2, host.api->MAPI_dirtyAllFlags(nullptr),
                                         IMemAPI::ePostToConsole),
              kOk);
    ASSERT_TRUE(console->waitForReceived(1, TestWait::kDeadlineMs));
    const QByteArray first = console->received().first();
    ASSERT_GE(first.size(), 3);
    EXPECT_EQ(quint8(first[2]) & 0x0F, 2) << first.toHex().toStdString();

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
