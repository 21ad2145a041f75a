#pragma once
// A second memory API for the page tests: the plug-in tests' memory API with
// a companion of its own that announces library changes, so that a test can
// bind a page to it after the program's memory API and tell the two
// companions' signals apart.

#include "tests/plugins/common/fakememapi.h"

#include <QObject>

class PageCompanion : public QObject {
    Q_OBJECT
signals:
    void libAttrChanged(int kind, int entry, int attribute);
};

class CompanionMemAPI : public FakeMemAPI {
public:
    CompanionMemAPI() { setQself(&companion); }
    ~CompanionMemAPI() override { setQself(nullptr); }

    PageCompanion companion;
};
