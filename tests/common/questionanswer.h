#pragma once
// Answers the next modal question box that a test's action opens, and
// records what the box asked.

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>

#include <string>

namespace TestDialogs {

// Answers the next modal question box and records what it asked: No by the
// Escape key, Yes by its button.
struct QuestionAnswer {
    QString caption;
    QString text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    bool asked = false;
    QTimer poll;

    void answerNext(QMessageBox::StandardButton answer)
    {
        QObject::connect(&poll, &QTimer::timeout, &poll, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            asked = true;
            caption = box->windowTitle();
            text = box->text();
            defaultButton = box->standardButton(box->defaultButton());
            escapeButton = box->standardButton(qobject_cast<QAbstractButton*>(box->escapeButton()));
            if (answer == QMessageBox::No)
                QTest::keyClick(box, Qt::Key_Escape);
            else if (QAbstractButton* button = box->button(answer))
                button->click();
        });
        poll.start(10);
    }
};

// Closes every modal question box with its default answer as it opens and
// records each as "caption|text": questions that come whenever the editor
// decides to ask (the link's request to synchronise), not in answer to one
// action of the test.
struct EveryQuestionClosed {
    QStringList shown;
    QTimer poll;

    EveryQuestionClosed()
    {
        QObject::connect(&poll, &QTimer::timeout, &poll, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown << box->windowTitle() + QLatin1Char('|') + box->text();
                box->done(QMessageBox::Ok);
            }
        });
        poll.start(10);
    }
    // The questions so far, one a line.
    std::string asked() const { return shown.join(QLatin1Char('\n')).toStdString(); }
};

// Answers every modal question box in turn with the next of the given
// buttons (No by the Escape key once they run out) and records their texts;
// a file dialog is cancelled and counted.
struct QuestionsInTurn {
    QList<QMessageBox::StandardButton> answers;
    QStringList texts;
    int fileDialogs = 0;
    QTimer poll;
    QPointer<QWidget> last;

    explicit QuestionsInTurn(QList<QMessageBox::StandardButton> inTurn) : answers(std::move(inTurn))
    {
        QObject::connect(&poll, &QTimer::timeout, &poll, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last)
                return;
            last = modal;
            if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
                ++fileDialogs;
                chooser->reject();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                texts << box->text();
                const QMessageBox::StandardButton answer = answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
                if (QAbstractButton* button = answer == QMessageBox::No ? nullptr : box->button(answer))
                    button->click();
                else
                    QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        poll.start(10);
    }
};

// Answers the modal dialogs an action opens in turn, as the user does: a
// question box by clicking the button of its step, a file dialog by typing
// the name of its step into the dialog's name field and pressing Return (an
// empty name clicks its Cancel button instead). Records the boxes' texts. A
// file dialog still open once the name typed and the questions it raised
// are answered (a replace question answered No keeps it) is cancelled and
// counted; a dialog no step is left for is refused (a box by the Escape
// key, a file dialog cancelled) and counted.
struct DialogsInTurn {
    struct Step {
        bool file = false;
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QString typed;
    };
    static Step box(QMessageBox::StandardButton button) { return {false, button, {}}; }
    static Step file(const QString& typed) { return {true, QMessageBox::NoButton, typed}; }

    QList<Step> steps;
    QStringList texts;
    int fileDialogs = 0;
    int leftOpen = 0;
    int unexpected = 0;
    QTimer poll;
    QList<QPointer<QWidget>> handled;

    explicit DialogsInTurn(QList<Step> inTurn) : steps(std::move(inTurn))
    {
        QObject::connect(&poll, &QTimer::timeout, &poll, [this] {
            QPointer<QWidget> modal = QApplication::activeModalWidget();
            if (!modal || handled.contains(modal))
                return;
            handled.append(modal);
            // Answered from an event of its own, not inside the poll.
            QTimer::singleShot(0, modal, [this, modal] {
                if (modal)
                    answer(modal);
            });
        });
        poll.start(10);
    }

private:
    void answer(QWidget* modal)
    {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        auto* question = qobject_cast<QMessageBox*>(modal);
        if (question)
            texts << question->text();
        const bool expected = !steps.isEmpty() && steps.first().file == (chooser != nullptr);
        const Step step = expected ? steps.takeFirst() : Step {};
        if (!expected)
            ++unexpected;
        if (chooser) {
            ++fileDialogs;
            const QPointer<QFileDialog> dialog(chooser);
            auto* field = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (field && !step.typed.isEmpty()) {
                field->selectAll();
                QTest::keyClicks(field, step.typed);
                // The questions the name raises are answered before this
                // returns; a dialog still shown then stays open.
                QTest::keyClick(field, Qt::Key_Return);
                if (!dialog || !dialog->isVisible())
                    return;
                ++leftOpen;
            }
            // Cancelled by its button, as the user does.
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (QAbstractButton* cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr)
                QTest::mouseClick(cancel, Qt::LeftButton);
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        } else if (question) {
            if (QAbstractButton* button = expected ? question->button(step.button) : nullptr)
                button->click();
            else
                QTest::keyClick(question, Qt::Key_Escape);
        }
    }
};

} // namespace TestDialogs
