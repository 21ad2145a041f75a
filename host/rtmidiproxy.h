#pragma once
// The MIDI proxy over a pair of ALSA sequencer ports (RtMidi). Incoming
// system-exclusive data is put back together into whole messages and handed
// to the sink on RtMidi's input thread.

#include "host/sysexreassembler.h"
#include "platform/host/hostinterfaces.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <RtMidi.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class RtMidiProxy : public TMIDIProxyInOut {
public:
    using Sink = std::function<void(const QByteArray&)>;

    RtMidiProxy();
    ~RtMidiProxy() override;
    RtMidiProxy(const RtMidiProxy&) = delete;
    RtMidiProxy& operator=(const RtMidiProxy&) = delete;

    // Opens the input and the output port meant by portName (see
    // PortId::findPort). False, with errorString(), when the sequencer or
    // either port cannot be opened; nothing stays open then.
    bool open(const QString& portName);
    void close();
    bool isOpen() const;
    QString errorString() const;

    // Where whole incoming messages go. Replacing or clearing the sink waits
    // for a delivery in progress to end.
    void setSink(Sink sink);

    // TMIDIProxyInOut
    QUuid MP_port(int direction) const override;
    HResult MP_setPorts(const QUuid& input, const QUuid& output, int reserved) override;
    QString MP_portName(int direction) const override;
    bool MP_send(int length, const void* bytes) override;

private:
    bool openPorts(int inputIndex, int outputIndex);
    static void onInput(double stamp, std::vector<unsigned char>* message, void* self);
    static void onOutputError(RtMidiError::Type type, const std::string& text, void* self);
    void receive(const unsigned char* bytes, std::size_t length);

    mutable std::mutex m_portLock; // ports, names and error text
    std::unique_ptr<RtMidiIn> m_in;
    std::unique_ptr<RtMidiOut> m_out;
    QString m_inName;
    QString m_outName;
    QString m_error;
    bool m_sendFailed = false; // set by the output's error callback during a send

    std::mutex m_sinkLock; // sink and reassembler, held while delivering
    Sink m_sink;
    SysexReassembler m_reassembler;
};
