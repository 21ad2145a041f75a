/*
 * Keeps one process-wide set of dialog functions, created on first use from standard(). defaults()
 * hands out copies, and setDefaults replaces the shared set.
 */
#include "mixwidgets/list/listuserdialogs.h"

#include "mixwidgets/controls/questionbox.h"

#include <QMessageBox>

namespace {

CListUserDialogs& defaultDialogs()
{
    // A function-local static, built on first use. A copy taken before setDefaults keeps the old
    // functions.
    static CListUserDialogs dialogs = CListUserDialogs::standard();
    return dialogs;
}

} // namespace

CListUserDialogs CListUserDialogs::standard()
{
    CListUserDialogs dialogs;
    dialogs.question = [](QWidget* parent, const QString& title, const QString& text) {
        return NS_Utilities::standardQuestion(parent, title, text);
    };
    dialogs.critical = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::critical(parent, title, text, QMessageBox::Ok);
    };
    return dialogs;
}

CListUserDialogs CListUserDialogs::defaults()
{
    return defaultDialogs();
}

void CListUserDialogs::setDefaults(const CListUserDialogs& dialogs)
{
    defaultDialogs() = dialogs;
}
