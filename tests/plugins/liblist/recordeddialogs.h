#pragma once
// The boxes and questions of the lists and the pages, recorded while the
// object lives; questions answered yes unless the test says no.

#include "mixwidgets/list/listuserdialogs.h"

#include <QStringList>

struct RecordedDialogs {
    RecordedDialogs()
        : before(CListUserDialogs::defaults())
    {
        CListUserDialogs dialogs;
        dialogs.critical = [this](QWidget*, const QString& title, const QString& text) {
            boxes << title + QLatin1Char('|') + text;
        };
        dialogs.question = [this](QWidget*, const QString& title, const QString& text) {
            questions << title + QLatin1Char('|') + text;
            return answer;
        };
        CListUserDialogs::setDefaults(dialogs);
    }
    ~RecordedDialogs() { CListUserDialogs::setDefaults(before); }
    RecordedDialogs(const RecordedDialogs&) = delete;
    RecordedDialogs& operator=(const RecordedDialogs&) = delete;
    CListUserDialogs before;
    QStringList boxes;
    QStringList questions;
    bool answer = true;
};
