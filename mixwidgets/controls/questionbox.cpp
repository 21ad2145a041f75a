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

struct Answers {
    QMessageBox::StandardButton goAhead;
    QMessageBox::StandardButton holdBack;
};

Answers answersOf(QuestionButtons buttons)
{
    if (buttons == QuestionButtons::OkCancel)
        return {QMessageBox::Ok, QMessageBox::Cancel};
    return {QMessageBox::Yes, QMessageBox::No};
}

} // namespace

QMessageBox* createQuestionBox(QWidget* parent, const QString& title, const QString& text, QuestionButtons buttons)
{
    const Answers answers = answersOf(buttons);
    auto* box = new QMessageBox(QMessageBox::Question, title, text, answers.goAhead | answers.holdBack, parent);
    box->setDefaultButton(answers.holdBack);
    box->setEscapeButton(answers.holdBack);
    return box;
}

bool standardQuestion(QWidget* parent, const QString& title, const QString& text, QuestionButtons buttons)
{
    // The parent may go while the box runs; the box goes with it then.
    QPointer<QMessageBox> box(createQuestionBox(parent, title, text, buttons));
    const int answer = box->exec();
    delete box.data();
    return answer == answersOf(buttons).goAhead;
}

bool askQuestion(QWidget* parent, const QString& title, const QString& text, QuestionButtons buttons)
{
    const QuestionFunction function = installedQuestion();
    return function ? function(parent, title, text) : standardQuestion(parent, title, text, buttons);
}

QuestionFunction setQuestionFunction(QuestionFunction function)
{
    QuestionFunction previous = std::move(installedQuestion());
    installedQuestion() = std::move(function);
    return previous;
}

} // namespace NS_Utilities
