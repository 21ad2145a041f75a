#pragma once
// The program's command line.

#include <QString>
#include <QStringList>

struct HostOptions {
    enum class Mode {
        Run,       // start the editor
        Help,      // print the help text
        Version,   // print the version
        ListPorts, // print the MIDI ports
        Error,     // print error and stop
    };
    Mode mode = Mode::Run;
    QString error;
    // The options could not all be told apart from the toolkit's own
    // (-platform, -style ...): parse again once the toolkit has taken its own.
    bool parseAgainAfterToolkit = false;

    // Stored: the ports kept in the preferences (System Setup); Offline: no
    // console this run; Test and Port choose ports and keep them.
    enum class Console { Stored, Offline, Test, Port };
    Console console = Console::Stored;
    QString portName; // for Console::Port
    // With Console::Test: the test console's link runs at MIDI speed.
    bool midiSpeed = false;
    int quitAfterMs = -1;
    bool requireMemApi = false;
};

namespace CommandLine {

// arguments[0] is the program. Needs no application object.
HostOptions parse(const QStringList& arguments);

// Need an application object (they name the program).
QString helpText();
QString versionText();

} // namespace CommandLine
