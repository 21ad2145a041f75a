#pragma once
// The question boxes of the editor windows: the toolkit's message box with
// Yes and No, No being the default and the Escape answer, so that only a
// deliberate Yes goes ahead (closing the box answers No as well).
//
// Windows ask through askQuestion. It runs the modal box unless another
// question function is installed: a page or a test installs one to answer
// without a modal loop (and may build and show the same box itself with
// createQuestionBox, to keep a picture of it).

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace NS_Utilities {

// Answers true only for Yes.
using QuestionFunction = std::function<bool(QWidget* parent, const QString& title, const QString& text)>;

// The question box, made but not shown: the caller owns it.
QMessageBox* createQuestionBox(QWidget* parent, const QString& title, const QString& text);

// Runs the question box modally; true only when Yes was chosen.
bool standardQuestion(QWidget* parent, const QString& title, const QString& text);

// Asks through the installed question function (standardQuestion unless
// another is installed). GUI thread only.
bool askQuestion(QWidget* parent, const QString& title, const QString& text);

// Installs the question function that askQuestion uses; an empty function
// brings back standardQuestion. Answers the function installed before.
QuestionFunction setQuestionFunction(QuestionFunction function);

} // namespace NS_Utilities
