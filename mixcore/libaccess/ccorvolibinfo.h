#pragma once
// CCorvoLibInfo: the entry object of a scene. Besides the properties of
// every entry it carries the fields that only a scene has: the links to an
// input-patch, an output-patch and an HA entry, the comment, the MIDI
// message and its transmit switch, the program-change delay, the twelve
// GPI outputs and the remote transport command. Every write records an
// undo step and, when the field was written, stamps the scene with the
// present date and time.

#include "mixcore/libaccess/ccorvolibinfobase.h"

class CCorvoLibInfo : public CCorvoLibInfoBase {
    Q_OBJECT
    Q_PROPERTY(int lib_in_patch_num READ lib_in_patch_num WRITE set_lib_in_patch_num)
    Q_PROPERTY(QString lib_in_patch_string READ lib_in_patch_string)
    Q_PROPERTY(int lib_out_patch_num READ lib_out_patch_num WRITE set_lib_out_patch_num)
    Q_PROPERTY(QString lib_out_patch_string READ lib_out_patch_string)
    Q_PROPERTY(int lib_ha_patch_num READ lib_ha_patch_num WRITE set_lib_ha_patch_num)
    Q_PROPERTY(QString lib_ha_patch_string READ lib_ha_patch_string)
    Q_PROPERTY(QString lib_comment READ lib_comment WRITE set_lib_comment)
    Q_PROPERTY(QByteArray lib_midi_msg READ lib_midi_msg WRITE set_lib_midi_msg)
    Q_PROPERTY(bool lib_tx_on READ lib_tx_on WRITE set_lib_tx_on)
    Q_PROPERTY(int lib_gpi_0 READ lib_gpi_0 WRITE set_lib_gpi_0)
    Q_PROPERTY(int lib_gpi_1 READ lib_gpi_1 WRITE set_lib_gpi_1)
    Q_PROPERTY(int lib_gpi_2 READ lib_gpi_2 WRITE set_lib_gpi_2)
    Q_PROPERTY(int lib_gpi_3 READ lib_gpi_3 WRITE set_lib_gpi_3)
    Q_PROPERTY(int lib_gpi_4 READ lib_gpi_4 WRITE set_lib_gpi_4)
    Q_PROPERTY(int lib_gpi_5 READ lib_gpi_5 WRITE set_lib_gpi_5)
    Q_PROPERTY(int lib_gpi_6 READ lib_gpi_6 WRITE set_lib_gpi_6)
    Q_PROPERTY(int lib_gpi_7 READ lib_gpi_7 WRITE set_lib_gpi_7)
    Q_PROPERTY(int lib_gpi_8 READ lib_gpi_8 WRITE set_lib_gpi_8)
    Q_PROPERTY(int lib_gpi_9 READ lib_gpi_9 WRITE set_lib_gpi_9)
    Q_PROPERTY(int lib_gpi_10 READ lib_gpi_10 WRITE set_lib_gpi_10)
    Q_PROPERTY(int lib_gpi_11 READ lib_gpi_11 WRITE set_lib_gpi_11)
    Q_PROPERTY(int lib_transport READ lib_transport WRITE set_lib_transport)
    Q_PROPERTY(QString lib_transport_string READ lib_transport_string)
    Q_PROPERTY(int lib_remote READ lib_remote WRITE set_lib_remote)
    Q_PROPERTY(QString lib_remote_string READ lib_remote_string)
    Q_PROPERTY(bool lib_in_patch_on READ lib_in_patch_on WRITE set_lib_in_patch_on)
    Q_PROPERTY(bool lib_out_patch_on READ lib_out_patch_on WRITE set_lib_out_patch_on)
    Q_PROPERTY(bool lib_ha_patch_on READ lib_ha_patch_on WRITE set_lib_ha_patch_on)
    Q_PROPERTY(int lib_midi_delay READ lib_midi_delay WRITE set_lib_midi_delay)
    Q_PROPERTY(bool lib_midi_delay_enable READ lib_midi_delay_enable WRITE set_lib_midi_delay_enable)

public:
    // The bytes of a MIDI message as the scene holds it: 20 words in the machine's byte order.
    static constexpr int kMIDIMessageBytes = 40;
    // The value tables of the remote kinds and the transport commands.
    static constexpr int kRemoteTable = 258;
    static constexpr int kTransportTable = 259;

    CCorvoLibInfo(const CorvoIMemAPI* memApi, ILibAccessor* accessor, unsigned short number, QRecursiveMutex* mutex);
    ~CCorvoLibInfo() override;

    int lib_in_patch_num() const;
    QString lib_in_patch_string() const;
    int lib_out_patch_num() const;
    QString lib_out_patch_string() const;
    int lib_ha_patch_num() const;
    QString lib_ha_patch_string() const;
    QString lib_comment() const;
    QByteArray lib_midi_msg();
    bool lib_tx_on();
    int lib_gpi_0() const { return lib_gpi(0); }
    int lib_gpi_1() const { return lib_gpi(1); }
    int lib_gpi_2() const { return lib_gpi(2); }
    int lib_gpi_3() const { return lib_gpi(3); }
    int lib_gpi_4() const { return lib_gpi(4); }
    int lib_gpi_5() const { return lib_gpi(5); }
    int lib_gpi_6() const { return lib_gpi(6); }
    int lib_gpi_7() const { return lib_gpi(7); }
    int lib_gpi_8() const { return lib_gpi(8); }
    int lib_gpi_9() const { return lib_gpi(9); }
    int lib_gpi_10() const { return lib_gpi(10); }
    int lib_gpi_11() const { return lib_gpi(11); }
    int lib_gpi(int output) const;
    int lib_transport();
    QString lib_transport_string();
    int lib_remote();
    QString lib_remote_string();
    bool lib_in_patch_on() const;
    bool lib_out_patch_on() const;
    bool lib_ha_patch_on() const;
    int lib_midi_delay() const;
    bool lib_midi_delay_enable() const;

    // The title of a console-side entry of a kind; null for -1 or none.
    QString getTitleFromId(int number, int kind) const;

public slots:
    void set_lib_in_patch_num(const int entry);
    void set_lib_out_patch_num(const int entry);
    void set_lib_ha_patch_num(const int entry);
    void set_lib_comment(const QString& text);
    void set_lib_midi_msg(const QByteArray& message);
    void set_lib_tx_on(const bool on);
    void set_lib_gpi_0(const int value) { set_lib_gpi(0, value); }
    void set_lib_gpi_1(const int value) { set_lib_gpi(1, value); }
    void set_lib_gpi_2(const int value) { set_lib_gpi(2, value); }
    void set_lib_gpi_3(const int value) { set_lib_gpi(3, value); }
    void set_lib_gpi_4(const int value) { set_lib_gpi(4, value); }
    void set_lib_gpi_5(const int value) { set_lib_gpi(5, value); }
    void set_lib_gpi_6(const int value) { set_lib_gpi(6, value); }
    void set_lib_gpi_7(const int value) { set_lib_gpi(7, value); }
    void set_lib_gpi_8(const int value) { set_lib_gpi(8, value); }
    void set_lib_gpi_9(const int value) { set_lib_gpi(9, value); }
    void set_lib_gpi_10(const int value) { set_lib_gpi(10, value); }
    void set_lib_gpi_11(const int value) { set_lib_gpi(11, value); }
    void set_lib_remote(const int remote);
    void set_lib_transport(const int transport);
    void set_lib_in_patch_on(const bool on);
    void set_lib_out_patch_on(const bool on);
    void set_lib_ha_patch_on(const bool on);
    void set_lib_midi_delay(const int delay);
    void set_lib_midi_delay_enable(const bool enable);

private:
    // The three links of a scene.
    enum class Link { In, Out, HA };
    bool readLink(Link link, unsigned short* number, bool* on) const;
    int linkNumber(Link link) const;
    bool linkOn(Link link) const;
    // Writes a link's number (entry + 1) or its on switch, keeping the other half.
    void writeLink(Link link, const int* entry, const bool* on);
    void set_lib_gpi(int output, int value);
    // Stamps the scene with the present date and time.
    void stamp();
    void refreshMIDI();
    void writeMIDI();
    int refreshRemote();
    QString displayText(int table, int value) const;

    bool m_transmit = false;
    QByteArray m_midiMessage;
    int m_transport = 0;
    int m_remote = 0;
};
