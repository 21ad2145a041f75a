#pragma once
// The real memory API, loaded from the console-model library next to the
// program, with the in-process test console as its MIDI proxy: what the
// gallery and its tests bind their controls to.

#include "host/memapihost.h"
#include "testconsole/testconsole.h"
#include "tests/common/waituntil.h"
#include "tests/parambind/fakehost.h"

#include <QString>

class ConsoleSession {
public:
    ConsoleSession() = default;
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // Loads the memory API, attaches the test console and waits (up to
    // timeoutMs, processing events) until the link is online. False with
    // errorString() on any failure.
    bool open(const QString& directory, int timeoutMs = TestWait::kDeadlineMs);
    QString errorString() const { return m_error; }

    IMemAPI* api() const { return m_host.memApi(); }
    TestConsole& console() { return m_console; }
    // The preferences the memory API reads (MAPI_prefs); all unset at first.
    MapPrefs& prefs() { return m_prefs; }

private:
    MemApiHost m_host;
    TestConsole m_console;
    MapPrefs m_prefs;
    NullClientServices m_services;
    QString m_error;
    bool m_open = false;
};
