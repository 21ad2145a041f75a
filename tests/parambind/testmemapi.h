#pragma once
// The memory-API base with the console's own operations stubbed out, so that
// the base's bodies can be tested alone, and a companion with the blink slot.

#include "parambind/stdimemapi.h"
#include "tests/parambind/memapistubs.h"

#include <QByteArray>
#include <QObject>

class TestCompanion : public QObject {
    Q_OBJECT
public:
    explicit TestCompanion(StdIMemAPI* api) : m_api(api) {}

    int received = 0;
    int lastValue = 0;

signals:
    void announce(int value);

public slots:
    void toggleBlinkOnOffState()
    {
        if (m_api)
            m_api->toggleBlinkPhase();
    }
    void take(int value)
    {
        ++received;
        lastValue = value;
    }

private:
    StdIMemAPI* m_api;
};

class TestMemAPI : public TMemAPIStubs<StdIMemAPI> {
public:
    using StdIMemAPI::setQself;

    QByteArray lastRead;
    bool lastReadA = false;
    bool lastReadB = false;

    HResult MAPI_readMIDI(const void* bytes, int length, bool a, bool b) override
    {
        lastRead = QByteArray(static_cast<const char*>(bytes), length);
        lastReadA = a;
        lastReadB = b;
        return kOk;
    }
};
