#pragma once
// The questions and error boxes of the library list. A list asks through
// these functions, so that a page or a test can answer without a modal box;
// the standard ones are the toolkit's message boxes.

#include <QString>

#include <functional>

class QWidget;

struct CListUserDialogs {
    // A question box titled title with Yes and No, No being the default and
    // the escape button; true only for Yes.
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> question;
    // A critical message box with an OK button.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> critical;

    // The toolkit's message boxes.
    static CListUserDialogs standard();
    // The functions new lists start with (the standard ones unless changed).
    static CListUserDialogs defaults();
    static void setDefaults(const CListUserDialogs& dialogs);
};
