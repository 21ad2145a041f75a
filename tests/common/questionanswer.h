#pragma once
// Answers the next modal question box that a test's action opens, and
// records what the box asked.

#include <QAbstractButton>
#include <QFileDialog>
#include <QList>
#include <QPointer>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>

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

} // namespace TestDialogs
