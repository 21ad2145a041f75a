#pragma once
// A memory API for the plug-in tests: parambind's test memory API (the base's
// own operations, the console operations stubbed out) with a count of server
// assignments and a record of window bindings.

#include "tests/parambind/testmemapi.h"

#include <QByteArray>
#include <QList>
#include <QUuid>

class FakeMemAPI : public TestMemAPI {
public:
    mutable int assignServerCalls = 0;
    mutable QObject* lastAssigned = nullptr;
    struct WindowControl {
        QByteArray code;
        QUuid editor;
        int base = 0;
    };
    QList<WindowControl> windowControls;

    HResult MAPI_assignServer(QObject* window, int) const override
    {
        ++assignServerCalls;
        lastAssigned = window;
        return kOk;
    }

    HResult MAPI_registerWindowControl(const char* code, const QUuid& editor, int base) override
    {
        windowControls.append({QByteArray(code), editor, base});
        return kOk;
    }
};
