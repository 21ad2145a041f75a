#pragma once
// Answers the next modal question box that a test's action opens, and
// records what the box asked.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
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

} // namespace TestDialogs
