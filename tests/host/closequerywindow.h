#pragma once
// An editor window of the tests with unsaved work: it answers the host's
// close query as told and counts the questions.

#include <QWidget>

class CloseQueryWindow : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE bool readyForClose(bool)
    {
        ++asked;
        return ready;
    }
    bool ready = false;
    int asked = 0;
};
