#pragma once
// The question boxes of the editor windows: the toolkit's message box with
// Yes and No (or OK and Cancel), No (Cancel) being the default and the
// Escape answer, so that only a deliberate Yes (OK) goes ahead (closing the
// box holds back as well).
//
// Windows ask through askQuestion. It runs the modal box unless another
// question function is installed: a page or a test installs one to answer
// without a modal loop (and may build and show the same box itself with
// createQuestionBox, to keep a picture of it).

#include <QString>

#include <functional>

class QMessageBox;
class QObject;
class QWidget;

namespace NS_Utilities {

// Answers true only for the button that goes ahead (Yes or OK).
using QuestionFunction = std::function<bool(QWidget* parent, const QString& title, const QString& text)>;

// The answers a question box offers: the first goes ahead, the second holds
// back and is the default and the Escape answer.
enum class QuestionButtons { YesNo, OkCancel };

// The question box, made but not shown: the caller owns it.
QMessageBox* createQuestionBox(QWidget* parent, const QString& title, const QString& text,
                               QuestionButtons buttons = QuestionButtons::YesNo);

// Runs the question box modally; true only when Yes (OK) was chosen.
bool standardQuestion(QWidget* parent, const QString& title, const QString& text,
                      QuestionButtons buttons = QuestionButtons::YesNo);

// Asks through the installed question function (standardQuestion with the
// buttons unless another is installed). GUI thread only.
bool askQuestion(QWidget* parent, const QString& title, const QString& text,
                 QuestionButtons buttons = QuestionButtons::YesNo);

// As askQuestion, but the question is closed as held back when closer emits
// closeSignal (in the toolkit's SIGNAL() form) while it is open: the box is
// rejected, and the answer of an installed question function no longer
// counts. A null closer or signal closes nothing.
bool askQuestionClosedBy(QWidget* parent, const QString& title, const QString& text, QObject* closer,
                         const char* closeSignal, QuestionButtons buttons = QuestionButtons::YesNo);

// Installs the question function that askQuestion uses; an empty function
// brings back standardQuestion. Answers the function installed before.
QuestionFunction setQuestionFunction(QuestionFunction function);

} // namespace NS_Utilities
