/*
 * Builds and runs the editor windows' question boxes and keeps one replaceable question function
 * in a function-local static. askQuestion and askQuestionClosedBy use that function when one is
 * set; otherwise they run a modal box made by createQuestionBox. The answer counts only when it
 * equals the go-ahead button of the chosen pair. askQuestionClosedBy also watches a closer signal
 * through a stack QuestionCloser, which rejects the open box and marks the question closed.
 */
#include "mixwidgets/controls/questionbox.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

namespace NS_Utilities {

namespace {

// A function-local static exists on first use, whatever the order in which static objects are
// initialized.
QuestionFunction& installedQuestion()
{
    static QuestionFunction function;
    return function;
}

struct Answers {
    QMessageBox::StandardButton goAhead;
    QMessageBox::StandardButton holdBack;
};

// Every value other than OkCancel gets the Yes/No pair.
Answers answersOf(QuestionButtons buttons)
{
    if (buttons == QuestionButtons::OkCancel)
        return {QMessageBox::Ok, QMessageBox::Cancel};
    return {QMessageBox::Yes, QMessageBox::No};
}

// Closes one open question when its closer's signal comes.
class QuestionCloser : public QObject {
    Q_OBJECT

public:
    bool closed = false;
    QPointer<QMessageBox> box;

public slots:
    void close()
    {
        closed = true;
        if (box)
            box->reject();
    }
};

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
    // If the parent deleted the box during exec, the QPointer is null, and deleting null does
    // nothing.
    delete box.data();
    return answer == answersOf(buttons).goAhead;
}

bool askQuestion(QWidget* parent, const QString& title, const QString& text, QuestionButtons buttons)
{
    // A copy is called, so the function keeps running even if it installs another one while it
    // runs.
    const QuestionFunction function = installedQuestion();
    return function ? function(parent, title, text) : standardQuestion(parent, title, text, buttons);
}

bool askQuestionClosedBy(QWidget* parent, const QString& title, const QString& text, QObject* closer,
                         const char* closeSignal, QuestionButtons buttons)
{
    QuestionCloser watch;
    if (closer && closeSignal)
        QObject::connect(closer, closeSignal, &watch, SLOT(close()));
    bool goAhead = false;
    if (const QuestionFunction function = installedQuestion()) {
        goAhead = function(parent, title, text);
    } else {
        watch.box = createQuestionBox(parent, title, text, buttons);
        const int answer = watch.box->exec();
        delete watch.box.data();
        goAhead = answer == answersOf(buttons).goAhead;
    }
    // A close signal during the question makes the result false, even after Yes or a true answer
    // from the installed function.
    return goAhead && !watch.closed;
}

QuestionFunction setQuestionFunction(QuestionFunction function)
{
    QuestionFunction previous = std::move(installedQuestion());
    installedQuestion() = std::move(function);
    return previous;
}

} // namespace NS_Utilities

#include "questionbox.moc"
