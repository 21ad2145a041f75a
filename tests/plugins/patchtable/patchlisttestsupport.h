#pragma once
// What the patch list tests share: the editor's identifier, the window
// opened in the running host with the test console, its rows, and a script
// that answers the modal dialogs an action opens (folder chooser, overwrite
// question, message box), one after the other.

#include "tests/common/waituntil.h"
#include "tests/plugins/common/patchwindowtestsupport.h"
#include "tests/plugins/common/pluginhosttest.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/popup/cpopup.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUuid>

#include <deque>
#include <functional>

namespace PatchListTest {

using namespace PatchTest;
using namespace PatchWindowTest;

const QUuid kPatchListEditor(0x79454F45, 0x1FE1, 0x41D1, 0x9E, 0xF6, 0x36, 0x84, 0xD7, 0xFB, 0x48, 0xCA);

// The cells of a window, in row order: 64 input rows, then 43 output rows.
inline QList<QFrame*> cells(QWidget& window, const char* frame)
{
    QList<QFrame*> found;
    for (QFrame* cell : window.findChildren<QFrame*>(QString::fromLatin1(frame)))
        found.append(cell);
    // Made in row order: columns top to bottom, left to right.
    std::stable_sort(found.begin(), found.end(), [&window](QFrame* a, QFrame* b) {
        const QPoint pa = a->mapTo(&window, QPoint()), pb = b->mapTo(&window, QPoint());
        return pa.x() != pb.x() ? pa.x() < pb.x() : pa.y() < pb.y();
    });
    return found;
}
inline QFrame* inputCell(QWidget& window, int row) { return cells(window, "baseFrameIn").value(row); }
// Output row index 64-106.
inline QFrame* outputCell(QWidget& window, int row) { return cells(window, "baseFrameOut").value(row - 64); }

// One answer of a script: what the dialog showed, kept for the test.
struct Shown {
    QString kind; // "folder", "question", "message"
    QString caption;
    QString objectName;
    QString text;
    QString startFolder;
    QString details; // a message box's informative text
};

// Answers the modal dialogs of one action in order; each step gets the
// dialog. Steps left over mean a dialog did not come.
class DialogScript {
public:
    using Step = std::function<void(QWidget*)>;

    DialogScript()
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            // A dialog the script did not expect is recorded and closed, so
            // that the test fails on what it shows instead of hanging.
            Step step = [](QWidget* w) {
                QString text;
                if (auto* box = qobject_cast<QMessageBox*>(w))
                    text = box->text() + QLatin1Char(' ') + box->informativeText();
                ADD_FAILURE() << "unexpected dialog " << w->windowTitle().toStdString() << ": " << text.toStdString();
                if (auto* dialog = qobject_cast<QDialog*>(w))
                    dialog->reject();
            };
            if (!steps.empty()) {
                step = std::move(steps.front());
                steps.pop_front();
            }
            record(modal);
            // Run apart from the poll, which must go on answering the
            // dialogs that the step may open.
            QTimer::singleShot(0, modal, [step = std::move(step), modal] { step(modal); });
        });
        m_poll.start(10);
    }

    // The folder chooser picks a folder (or is cancelled with a null one).
    void chooseFolder(const QString& folder)
    {
        steps.push_back([folder](QWidget* w) {
            auto* chooser = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(chooser, nullptr) << "no folder chooser";
            if (folder.isNull()) {
                chooser->reject();
                return;
            }
            // The folder typed into the name field, as a user may.
            chooser->setDirectory(folder);
            auto* field = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(field, nullptr);
            field->setText(folder);
            static_cast<QDialog*>(chooser)->done(QDialog::Accepted);
        });
    }
    // The overwrite question is answered with the button of that name
    // (y_button, y2a_button, n_button, c_button), or closed for a null one.
    void answer(const char* button)
    {
        steps.push_back([button](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            // Another dialog in its turn is closed, so that the test fails
            // on it instead of hanging.
            if (dialog->objectName() != QStringLiteral("export_confirm")) {
                ADD_FAILURE() << "not the overwrite question: " << dialog->windowTitle().toStdString();
                dialog->reject();
                return;
            }
            if (!button) {
                dialog->close();
                return;
            }
            auto* pressed = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
            ASSERT_NE(pressed, nullptr) << button;
            pressed->click();
        });
    }
    // A message box is acknowledged.
    void acknowledge()
    {
        steps.push_back([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) {
                ADD_FAILURE() << "no message box: " << w->windowTitle().toStdString();
                if (auto* dialog = qobject_cast<QDialog*>(w))
                    dialog->reject();
                return;
            }
            box->accept();
        });
    }

    std::deque<Step> steps;
    QList<Shown> shown;

private:
    void record(QWidget* w)
    {
        Shown s;
        s.caption = w->windowTitle();
        s.objectName = w->objectName();
        if (auto* chooser = qobject_cast<QFileDialog*>(w)) {
            s.kind = QStringLiteral("folder");
            s.startFolder = chooser->directory().absolutePath();
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            s.kind = QStringLiteral("message");
            s.text = box->text();
            s.details = box->informativeText();
        } else {
            s.kind = QStringLiteral("question");
            if (auto* text = w->findChild<QLabel*>(QStringLiteral("warning_text")))
                s.text = text->text();
        }
        shown.append(s);
    }

    QTimer m_poll;
    // Held weakly: the next dialog may come at the address of the last.
    QPointer<QWidget> m_last;
};

// The host with the test console and the patch list opened as the user
// opens it: Windows > All Editors > PatchList Editor.
class PatchListHostTest : public PatchHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PatchHostTest::SetUp());
        QAction* entry =
            PluginTest::allEditorsEntry(*host.session()->mainWindow(), QStringLiteral("PatchList Editor"));
        ASSERT_NE(entry, nullptr) << "no PatchList Editor under Windows > All Editors";
        entry->trigger();
        window = PluginTest::visibleWidget(QStringLiteral("PatchList"));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    CPopup* popupOf(QFrame* cell) { return cell ? cell->findChild<CPopup*>() : nullptr; }
    CPopup* inputPopup(int row) { return popupOf(inputCell(*window, row)); }
    CPopup* outputPopup(int row) { return popupOf(outputCell(*window, row)); }
    // A change made on the console, once the editor's memory holds it.
    bool changeOnConsole(short element, short parameter, short channel, int value)
    {
        return host.console->changeOnConsole(element, parameter, channel, value)
            && host.console->waitUntilDelivered(TestWait::kDeadlineMs)
            && TestWait::waitUntil([&] { return host.memory(element, parameter, channel) == value; });
    }
    bool consoleHolds(short element, short parameter, short channel, int value)
    {
        return TestWait::waitUntil([&] { return host.console->consoleValue(element, parameter, channel) == value; });
    }

    QWidget* window = nullptr;
};

} // namespace PatchListTest
