#pragma once
// A MIDI proxy as the host has one: the memory API keeps the one object,
// which switches between the ports of two consoles underneath it. It holds
// no lock while a console takes a message (a test may hold that message in
// the sending thread while it switches the ports).

#include "platform/host/hostinterfaces.h"
#include "testconsole/testconsole.h"

#include <QString>
#include <QUuid>

#include <array>
#include <atomic>

class SwitchingProxy : public TMIDIProxyInOut, public IMIDIPortSend {
public:
    SwitchingProxy(TestConsole& first, TestConsole& second) : m_consoles {&first, &second} {}

    static QUuid portOf(int console)
    {
        return QUuid::fromString(console == 0 ? QStringLiteral("{7d0b4d52-27a3-4c39-9a0e-3e5f1c2b0001}")
                                              : QStringLiteral("{7d0b4d52-27a3-4c39-9a0e-3e5f1c2b0002}"));
    }

    QUuid MP_port(int direction) const override
    {
        return direction == 0 || direction == 1 ? portOf(m_current) : QUuid();
    }
    HResult MP_setPorts(const QUuid& input, const QUuid& output, int) override
    {
        for (int console : {0, 1}) {
            if (input == portOf(console) && output == portOf(console)) {
                m_current = console;
                return kOk;
            }
        }
        return kFailure;
    }
    QString MP_portName(int) const override { return {}; }
    bool MP_send(int length, const void* bytes) override { return m_consoles[m_current]->MP_send(length, bytes); }
    bool MP_sendThrough(const QUuid& input, const QUuid& output, int length, const void* bytes) override
    {
        const int current = m_current;
        return input == portOf(current) && output == portOf(current) && m_consoles[current]->MP_send(length, bytes);
    }

private:
    std::array<TestConsole*, 2> m_consoles;
    std::atomic<int> m_current {0};
};
