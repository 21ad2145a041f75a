/*
 * Carries the scene-only fields of a library entry between its Qt properties and the ILibAccessor
 * store of scene number(). Every accessor call runs under the shared recursive mutex. Reads fall
 * back to 0, false, -2 or an empty string when there is no accessor or the call fails. Writes
 * check their range, record an undo snapshot and stamp the scene's date only when the accessor
 * answers kOk. Fields stored in pairs are read back first: link number and switch, message and
 * transmit switch, remote and transport, delay and enable. That way, writing one half keeps the
 * other as stored.
 */
#include "mixcore/libaccess/ccorvolibinfo.h"

#include "mixcore/libaccess/ilibaccessor.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/link/corvoimemapi.h"

#include <QVariant>


CCorvoLibInfo::CCorvoLibInfo(const CorvoIMemAPI* memApi, ILibAccessor* accessor, unsigned short number,
                             QRecursiveMutex* mutex)
    : CCorvoLibInfoBase(memApi, accessor, number, mutex)
{
}

CCorvoLibInfo::~CCorvoLibInfo() = default;

// ---------------------------------------------------------------- links

bool CCorvoLibInfo::readLink(Link link, unsigned short* number, bool* on) const
{
    // Maps a link to its accessor getter; the false after the switch covers a value outside the
    // three enumerators.
    switch (link) {
    case Link::In:
        return m_accessor->GetInPatch(this->number(), number, on) == kOk;
    case Link::Out:
        return m_accessor->GetOutPatch(this->number(), number, on) == kOk;
    case Link::HA:
        return m_accessor->GetHALink(this->number(), number, on) == kOk;
    }
    return false;
}

int CCorvoLibInfo::linkNumber(Link link) const
{
    if (!m_accessor)
        return 0;
    unsigned short linked = 0;
    bool on = false;
    Lock lock(m_mutex);
    if (!readLink(link, &linked, &on))
        return -2;
    // Links are stored as entry + 1 so that stored 0 means none. Stored 5 gives entry 4, stored 0
    // gives -1, and -2 marks a failed read.
    return int(linked) - 1;
}

bool CCorvoLibInfo::linkOn(Link link) const
{
    if (!m_accessor)
        return false;
    unsigned short linked = 0;
    bool on = false;
    Lock lock(m_mutex);
    // A failed read counts as off, whatever the switch variable holds.
    return readLink(link, &linked, &on) && on;
}

void CCorvoLibInfo::writeLink(Link link, const int* entry, const bool* on)
{
    // -1 is no link; anything below cannot be a link number.
    if (!m_accessor || (entry && (*entry < -1 || *entry > 65534)))
        return;
    Lock lock(m_mutex);
    unsigned short linked = 0;
    bool linkedOn = false;
    // Reading first rejects a scene the accessor cannot read before any undo step is recorded, and
    // supplies the half that the caller passed as null.
    if (!readLink(link, &linked, &linkedOn))
        return;
    addUndo(kUndoSnapshot);
    // Entry -1 becomes 0 and 65534 becomes 65535, the full range of the stored number.
    const auto newLink = entry ? static_cast<unsigned short>(*entry + 1) : linked;
    const bool newOn = on ? *on : linkedOn;
    HResult result = kFailure;
    switch (link) {
    case Link::In:
        result = m_accessor->SetInPatch(number(), newLink, newOn, 0);
        break;
    case Link::Out:
        result = m_accessor->SetOutPatch(number(), newLink, newOn, 0);
        break;
    case Link::HA:
        result = m_accessor->SetHALink(number(), newLink, newOn, 0);
        break;
    }
    if (result == kOk)
        stamp();
}

int CCorvoLibInfo::lib_in_patch_num() const { return linkNumber(Link::In); }
int CCorvoLibInfo::lib_out_patch_num() const { return linkNumber(Link::Out); }
int CCorvoLibInfo::lib_ha_patch_num() const { return linkNumber(Link::HA); }
bool CCorvoLibInfo::lib_in_patch_on() const { return linkOn(Link::In); }
bool CCorvoLibInfo::lib_out_patch_on() const { return linkOn(Link::Out); }
bool CCorvoLibInfo::lib_ha_patch_on() const { return linkOn(Link::HA); }
void CCorvoLibInfo::set_lib_in_patch_num(const int entry) { writeLink(Link::In, &entry, nullptr); }
void CCorvoLibInfo::set_lib_out_patch_num(const int entry) { writeLink(Link::Out, &entry, nullptr); }
void CCorvoLibInfo::set_lib_ha_patch_num(const int entry) { writeLink(Link::HA, &entry, nullptr); }
void CCorvoLibInfo::set_lib_in_patch_on(const bool on) { writeLink(Link::In, nullptr, &on); }
void CCorvoLibInfo::set_lib_out_patch_on(const bool on) { writeLink(Link::Out, nullptr, &on); }
void CCorvoLibInfo::set_lib_ha_patch_on(const bool on) { writeLink(Link::HA, nullptr, &on); }

QString CCorvoLibInfo::lib_in_patch_string() const
{
    return getTitleFromId(lib_in_patch_num(), int(LibKind::kInPatch));
}

QString CCorvoLibInfo::lib_out_patch_string() const
{
    return getTitleFromId(lib_out_patch_num(), int(LibKind::kOutPatch));
}

QString CCorvoLibInfo::lib_ha_patch_string() const
{
    return getTitleFromId(lib_ha_patch_num(), int(LibKind::kHA));
}

QString CCorvoLibInfo::getTitleFromId(int number, int kind) const
{
    // The upper bound keeps number inside short before the cast; -1 and the -2 of a failed link
    // read both give a null string.
    if (!m_memApi || number < 0 || number > 0x7FFF)
        return QString();
    QObject* entry = nullptr;
    // The title comes from the lib_title property of the entry object the memory API returns; a
    // failed call or a null object gives a null string.
    if (m_memApi->MAPI_getLibInfo(kind, short(number), &entry, nullptr, false, 0) != kOk || !entry)
        return QString();
    return entry->property("lib_title").toString();
}

// ---------------------------------------------------------------- comment

QString CCorvoLibInfo::lib_comment() const
{
    if (!m_accessor)
        return QString();
    // The extra zero byte and strnlen's limit of 32 let a comment that fills all 32 bytes without
    // a terminator still convert correctly.
    char text[33] = {};
    Lock lock(m_mutex);
    if (m_accessor->GetComment(number(), text) != kOk)
        return QString();
    return QString::fromLatin1(text, qsizetype(strnlen(text, 32)));
}

void CCorvoLibInfo::set_lib_comment(const QString& text)
{
    if (!m_accessor)
        return;
    // Exactly 32 bytes are passed to SetComment, whatever the text's length.
    const QByteArray comment = blankPadded(text, 32);
    addUndo(kUndoSnapshot);
    Lock lock(m_mutex);
    if (m_accessor->SetComment(number(), comment.constData(), 32, 0) == kOk)
        stamp();
}

// ---------------------------------------------------------------- MIDI message

void CCorvoLibInfo::refreshMIDI()
{
    if (!m_accessor)
        return;
    // An invalid entry clears the cached message and switch without asking the accessor.
    if (!lib_valid()) {
        m_transmit = false;
        m_midiMessage.clear();
        return;
    }
    unsigned short words[kMIDIMessageBytes / 2] = {};
    bool transmit = false;
    Lock lock(m_mutex);
    // On a failed read the cache keeps whatever it held before.
    if (m_accessor->GetMIDIMessage(number(), words, &transmit) == kOk) {
        // The event travels as 16-bit entries, high byte first.
        m_midiMessage = QByteArray(kMIDIMessageBytes, '\0');
        for (int i = 0; i < kMIDIMessageBytes / 2; ++i) {
            // Word 0x1234 becomes bytes 0x12 then 0x34, the order that writeMIDI reverses.
            m_midiMessage[2 * i] = char(words[i] >> 8);
            m_midiMessage[2 * i + 1] = char(words[i] & 0xFF);
        }
        m_transmit = transmit;
    }
}

QByteArray CCorvoLibInfo::lib_midi_msg()
{
    // Both getters reread the store and overwrite the cache on every call, so neither can be
    // const.
    refreshMIDI();
    return m_midiMessage;
}

bool CCorvoLibInfo::lib_tx_on()
{
    refreshMIDI();
    return m_transmit;
}

void CCorvoLibInfo::set_lib_midi_msg(const QByteArray& message)
{
    m_midiMessage = message;
    // A short message is filled with zero bytes; bytes past the 20 entries
    // are not kept.
    if (m_midiMessage.size() < kMIDIMessageBytes)
        m_midiMessage.append(QByteArray(kMIDIMessageBytes - m_midiMessage.size(), '\0'));
    m_midiMessage.truncate(kMIDIMessageBytes);
    // The cached transmit switch goes with the new message.
    writeMIDI();
}

void CCorvoLibInfo::set_lib_tx_on(const bool on)
{
    // The switch is stored with the event: the stored event, not an older
    // copy (or none), goes with it.
    refreshMIDI();
    m_transmit = on;
    writeMIDI();
}

void CCorvoLibInfo::writeMIDI()
{
    if (!m_accessor)
        return;
    unsigned short words[kMIDIMessageBytes / 2] = {};
    // Only whole words are packed: a 5-byte cache gives 2 entries, drops its last byte and sends
    // 18 zero words. An empty cache, as an invalid entry leaves it, sends 20 zero words.
    const int entries = int(std::min<qsizetype>(kMIDIMessageBytes, m_midiMessage.size()) / 2);
    for (int i = 0; i < entries; ++i)
        words[i] = static_cast<unsigned short>((quint8(m_midiMessage[2 * i]) << 8) | quint8(m_midiMessage[2 * i + 1]));
    addUndo(kUndoSnapshot);
    Lock lock(m_mutex);
    if (m_accessor->SetMIDIMessage(number(), words, m_transmit, ILibAccessor::kAllDirty) == kOk)
        stamp();
}

// ---------------------------------------------------------------- GPI outputs

int CCorvoLibInfo::lib_gpi(int output) const
{
    // A failed read and a stored 0 both return 0.
    if (!m_accessor || output < 0 || output > 255)
        return 0;
    unsigned char value = 0;
    Lock lock(m_mutex);
    if (m_accessor->GetGPIOutControl(number(), static_cast<unsigned char>(output), &value) != kOk)
        return 0;
    return value;
}

void CCorvoLibInfo::set_lib_gpi(int output, int value)
{
    // A value that is no byte is refused, never wrapped into another one.
    if (!m_accessor || value < 0 || value > 255)
        return;
    addUndo(kUndoSnapshot);
    Lock lock(m_mutex);
    if (m_accessor->SetGPIOutControl(number(), static_cast<unsigned char>(output), static_cast<unsigned char>(value),
                                     0) == kOk)
        stamp();
}

// ---------------------------------------------------------------- remote transport

int CCorvoLibInfo::refreshRemote()
{
    if (!m_accessor)
        return 0;
    Lock lock(m_mutex);
    bool valid = false;
    // An entry without valid data zeroes both cached values; a failed GetRemoteTransport instead
    // returns 0 and leaves the cache as it was.
    if (m_accessor->HasValidData(number(), valid) != kOk || !valid) {
        m_remote = m_transport = 0;
        return 0;
    }
    unsigned char remote = 0;
    unsigned char transport = 0;
    if (m_accessor->GetRemoteTransport(number(), &remote, &transport) != kOk)
        return 0;
    m_remote = remote;
    m_transport = transport;
    return m_remote;
}

int CCorvoLibInfo::lib_remote()
{
    return refreshRemote();
}

int CCorvoLibInfo::lib_transport()
{
    // The transport returned is the cached value that refreshRemote just set or kept.
    refreshRemote();
    return m_transport;
}

QString CCorvoLibInfo::displayText(int table, int value) const
{
    QString text;
    if (m_memApi)
        m_memApi->MAPI_getDisplayStringForValue(0, table, &text, nullptr, value, 0, 0, 0);
    return text;
}

QString CCorvoLibInfo::lib_remote_string()
{
    refreshRemote();
    // Both texts depend on the remote: with remote 0 the transport string is null too, whatever
    // the transport holds.
    return m_remote != 0 ? displayText(kRemoteTable, m_remote) : QString();
}

QString CCorvoLibInfo::lib_transport_string()
{
    refreshRemote();
    return m_remote != 0 ? displayText(kTransportTable, m_transport) : QString();
}

void CCorvoLibInfo::set_lib_remote(const int remote)
{
    if (!m_accessor || remote < 0 || remote > 255)
        return;
    // Remote and transport are stored together: the other one as stored.
    refreshRemote();
    addUndo(kUndoSnapshot);
    Lock lock(m_mutex);
    if (m_accessor->SetRemoteTransport(number(), static_cast<unsigned char>(remote),
                                       static_cast<unsigned char>(m_transport), 0) == kOk)
        stamp();
}

void CCorvoLibInfo::set_lib_transport(const int transport)
{
    if (!m_accessor || transport < 0 || transport > 255)
        return;
    // Remote and transport are stored together: the other one as stored.
    refreshRemote();
    addUndo(kUndoSnapshot);
    Lock lock(m_mutex);
    if (m_accessor->SetRemoteTransport(number(), static_cast<unsigned char>(m_remote),
                                       static_cast<unsigned char>(transport), 0) == kOk)
        stamp();
}

// ---------------------------------------------------------------- program-change delay

int CCorvoLibInfo::lib_midi_delay() const
{
    if (!m_accessor)
        return 0;
    unsigned char delay = 0;
    bool enable = false;
    Lock lock(m_mutex);
    // A failed read gives 0, the same as a stored delay of 0.
    return m_accessor->GetPGMDelay(number(), &delay, &enable) == kOk ? delay : 0;
}

bool CCorvoLibInfo::lib_midi_delay_enable() const
{
    if (!m_accessor)
        return false;
    unsigned char delay = 0;
    bool enable = false;
    Lock lock(m_mutex);
    return m_accessor->GetPGMDelay(number(), &delay, &enable) == kOk && enable;
}

void CCorvoLibInfo::set_lib_midi_delay(const int delay)
{
    if (!m_accessor || delay < 0 || delay > 255)
        return;
    // The enable is read through its getter under its own lock; a failed read sends false with the
    // new delay.
    const bool enable = lib_midi_delay_enable();
    addUndo(kUndoSnapshot);
    Lock lock(m_mutex);
    if (m_accessor->SetPGMDelay(number(), static_cast<unsigned char>(delay), enable, ILibAccessor::kAllDirty) == kOk)
        stamp();
}

void CCorvoLibInfo::set_lib_midi_delay_enable(const bool enable)
{
    if (!m_accessor)
        return;
    // Likewise the delay is read first, and a failed read writes 0 with the new switch.
    const int delay = lib_midi_delay();
    addUndo(kUndoSnapshot);
    Lock lock(m_mutex);
    if (m_accessor->SetPGMDelay(number(), static_cast<unsigned char>(delay), enable, ILibAccessor::kAllDirty) == kOk)
        stamp();
}

// ---------------------------------------------------------------- date stamp

void CCorvoLibInfo::stamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    Lock lock(m_mutex);
    // m_accessor is not checked here: every caller reaches stamp only after an accessor call
    // returned kOk. The stamp uses local time.
    m_accessor->SetDateTime(number(), &now, 0);
}
