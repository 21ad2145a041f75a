#pragma once
// What the host program uses of the built-in test console: making one,
// reaching it as the console's MIDI port, and the few controls of its Test
// Console menu. This header names the console only by declaration, so that
// the host compiles without the console-model library's headers, which the
// test console itself is built on.

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

class TestConsole;
class TMIDIProxyInOut;

namespace TestConsoleControl {

struct Deleter {
    void operator()(TestConsole* console) const;
};
using Owner = std::unique_ptr<TestConsole, Deleter>;

// The port pair the test console appears as: one name and one identifier
// for its input and its output.
QString portName();
QUuid portUuid();

// A new test console, at full speed or at MIDI speed.
Owner create(bool midiSpeed);
// The console as the MIDI proxy the memory API talks through.
TMIDIProxyInOut* port(TestConsole& console);
// Where the console's messages go (the editor's MIDI input); null for
// nowhere. Waits for a delivery in progress to end.
void setSink(TestConsole& console, std::function<void(const QByteArray&)> sink);

bool atMidiSpeed(const TestConsole& console);
void setMidiSpeed(TestConsole& console, bool on);
// A silent console takes the editor's messages in but neither handles nor
// answers them, and sends no sign of life.
bool isSilent(const TestConsole& console);
void setSilent(TestConsole& console, bool silent);
// A warning of the console: number, level, display time and text.
void raiseWarning(TestConsole& console, int number, int level, int seconds, const QByteArray& text);
// The console's window key for a window code.
void pressWindowKey(TestConsole& console, const QByteArray& code);

} // namespace TestConsoleControl
