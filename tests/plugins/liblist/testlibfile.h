#pragma once
// A library file document whose file dialog and discard question the test
// answers.

#include "plugins/liblist/clibtemplatefile.h"

#include <QString>
#include <QStringList>

class TestLibFile : public CLibTemplateFile {
public:
    using Answer = TDocuSaveLoad::DiscardAnswer;
    QString nextPath;        // what the file dialog answers (empty: cancel)
    QStringList foldersSeen; // the working folder at each dialog
    Answer discard = Answer::Discard;
    int discardAsked = 0;

protected:
    QString DSL_chooseFile(QWidget*, int, bool) override
    {
        foldersSeen << DSL_getWorkingDirectry();
        return nextPath;
    }
    Answer DSL_askDiscard(QWidget*, int) override
    {
        ++discardAsked;
        return discard;
    }
};
