#pragma once
// The MIDI ports of the ALSA sequencer as RtMidi sees them. RtMidi throws
// from its constructors when the machine has no sequencer; everything here
// catches that and answers with a readable reason instead.

#include <QString>
#include <QStringList>

#include <memory>

class RtMidiIn;
class RtMidiOut;

namespace RtMidiPorts {

struct Listing {
    bool ok = false;
    QString error; // why the sequencer could not be asked, when !ok
    QStringList inputs;
    QStringList outputs;
};

// Lists the input and output ports.
Listing list();

// Creates an ALSA input or output (never another back end), keeping the
// library's own error printing off the terminal. Null with a reason on
// failure.
std::unique_ptr<RtMidiIn> createInput(QString* error);
std::unique_ptr<RtMidiOut> createOutput(QString* error);

// The client name this program shows in the sequencer.
QString clientName();

} // namespace RtMidiPorts
