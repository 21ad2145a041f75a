/*
 * Free functions that let host code holding only a forward declaration of the test console make,
 * own and drive one. The deleter is defined here, where the type is complete, so the owning
 * pointer can destroy it; every other function forwards to the console or its streams.
 */
#include "testconsole/testconsolecontrol.h"

#include "testconsole/consolestreams.h"
#include "testconsole/testconsole.h"

void TestConsoleControl::Deleter::operator()(TestConsole* console) const
{
    delete console;
}

QString TestConsoleControl::portName()
{
    return TestConsole::portName();
}

QUuid TestConsoleControl::portUuid()
{
    return TestConsole::portUuid();
}

TestConsoleControl::Owner TestConsoleControl::create(bool midiSpeed)
{
    // A new console runs at full speed, so only the MIDI case needs a call, made before any sink
    // is set.
    Owner console(new TestConsole);
    if (midiSpeed)
        console->setLinkSpeed(TestConsole::LinkSpeed::Midi);
    return console;
}

TMIDIProxyInOut* TestConsoleControl::port(TestConsole& console)
{
    // The console is its own MIDI proxy; the pointer is valid only while its owner keeps it.
    return &console;
}

void TestConsoleControl::setSink(TestConsole& console, std::function<void(const QByteArray&)> sink)
{
    console.setSink(std::move(sink));
}

bool TestConsoleControl::atMidiSpeed(const TestConsole& console)
{
    return console.linkSpeed() == TestConsole::LinkSpeed::Midi;
}

void TestConsoleControl::setMidiSpeed(TestConsole& console, bool on)
{
    console.setLinkSpeed(on ? TestConsole::LinkSpeed::Midi : TestConsole::LinkSpeed::Full);
}

bool TestConsoleControl::isSilent(const TestConsole& console)
{
    return console.isSilent();
}

void TestConsoleControl::setSilent(TestConsole& console, bool silent)
{
    console.setSilent(silent);
}

void TestConsoleControl::raiseWarning(TestConsole& console, int number, int level, int seconds, const QByteArray& text)
{
    console.streams().raiseWarning(number, level, seconds, text);
}

void TestConsoleControl::pressWindowKey(TestConsole& console, const QByteArray& code)
{
    console.streams().sendWindowControl(code, 0);
}
