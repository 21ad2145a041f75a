#include "mixwidgets/controls/questionbox.h"

#include <QMessageBox>
#include <QPointer>

namespace NS_Utilities {

namespace {

QuestionFunction& installedQuestion()
{
    static QuestionFunction function;
    return function;
}

} // namespace

QMessageBox* createQuestionBox(QWidget* parent, const QString& title, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

bool standardQuestion(QWidget* parent, const QString& title, const QString& text)
{
    // The parent may go while the box runs; the box goes with it then.
    QPointer<QMessageBox> box(createQuestionBox(parent, title, text));
    const int answer = box->exec();
    delete box.data();
    return answer == QMessageBox::Yes;
}

bool askQuestion(QWidget* parent, const QString& title, const QString& text)
{
    const QuestionFunction function = installedQuestion();
    return function ? function(parent, title, text) : standardQuestion(parent, title, text);
}

QuestionFunction setQuestionFunction(QuestionFunction function)
{
    QuestionFunction previous = std::move(installedQuestion());
    installedQuestion() = std::move(function);
    return previous;
}

} // namespace NS_Utilities
