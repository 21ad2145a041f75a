// CLibraryBase: the extras of a scene (links to the patch and HA libraries,
// comment, store date and time, MIDI message, GPI outputs, remote and
// transport, recall-safe master, program-change delay) of the current scene
// (entry 65535) or of a stored scene. The extras are ordinary scene
// elements: a stored scene is reached by pointing the scene elements at its
// record for the duration of one call.
#include "mixcore/library/librarybase.h"

#include "mixcore/library/libids.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/mixermemory.h"

#include <algorithm>
#include <cstring>

namespace {

// The largest stored value of a scene parameter.
std::int32_t maximumOf(const CMixerMemory* mixer, std::uint32_t element, std::uint32_t param, std::uint32_t channel)
{
    // A missing element yields 0, so the setters' range checks then accept only the value 0.
    const CElement* e = mixer->GetElement(element);
    return e ? e->GetIndParamMax(param, channel) : 0;
}

} // namespace

// ---------------------------------------------------------------- reaching a scene

std::int32_t CLibraryBase::AccessSceneEntry(std::uint16_t number, SceneAccess mode, const std::function<void()>& access)
{
    // The current scene (entry 65535) needs no redirection, so access runs on the live elements.
    // No flag is touched, no checksum is written, and the result is always kOk.
    if (number == LibNumber::kCurrent) {
        access();
        return MemResult::kOk;
    }
    // The order of the checks decides the error: a number past the highest gives kOutOfRange; an
    // entry without valid data or a missing element 0 gives kNotAvailable.
    if (PastHighest(number))
        return MemResult::kOutOfRange;
    if (!HasValidData(number, false))
        return MemResult::kNotAvailable;
    CElement* element0 = m_mixer->GetElement(0);
    if (!element0)
        return MemResult::kNotAvailable;
    // Every scene element now reads and writes the stored scene's record. A failure here returns
    // before any switch is changed, so nothing has to be put back.
    const std::int32_t redirected = element0->SetSceneAlternativeAddressForScene(number);
    if (redirected != MemResult::kOk)
        return redirected;
    // Write and WriteDateTime both count as writes. All three switches are saved so that the exact
    // earlier values come back, not fixed defaults.
    const bool write = mode != SceneAccess::Read;
    const bool savedRecalling = element0->GetRecalling();
    const bool savedForce = element0->GetForceCurrent();
    const bool savedEditMask = element0->GetEditFlagMask();
    // Recalling is raised only for writes, while force-current is raised for reads as well.
    if (write)
        element0->SetRecalling(true);
    element0->SetForceCurrent(true);
    // The edit flag mask is set only for a date-time stamp.
    if (mode == SceneAccess::WriteDateTime)
        element0->SetEditFlagMask(true);

    // The lambda runs while the elements point at the stored record. It has no result, so a
    // failure inside it cannot change this method's return value.
    access();

    // The edit flag mask comes back first. The checksum is then recomputed while the record is
    // still addressed, so the changed entry passes HasValidData afterwards.
    if (mode == SceneAccess::WriteDateTime)
        element0->SetEditFlagMask(savedEditMask);
    if (write)
        SetCheckSum(number);
    // Pointing at the base address again returns every scene element to the live scene before the
    // other switches are restored.
    element0->SetSceneAlternativeAddress(element0->GetSceneBaseAddress());
    element0->SetForceCurrent(savedForce);
    if (write)
        element0->SetRecalling(savedRecalling);
    return MemResult::kOk;
}

namespace {

// The read-only preset of a scene-style library.
bool scenePreset(const CLibraryBase& library, std::uint16_t number)
{
    // Numbers below GetReadOnlyMax() - GetLibNumMin() + 1 are presets; for example, with a
    // read-only max of 1 and a minimum of 0, numbers 0 and 1 are presets. The current entry never
    // counts as a preset.
    return number != LibNumber::kCurrent && number < library.GetReadOnlyMax() - library.GetLibNumMin() + 1;
}

} // namespace

// ---------------------------------------------------------------- links

namespace {

// Each link names, in order, the scene element holding the link, the kind of library it points
// into, and the callback raised when it changes.
constexpr CLibraryBase::SceneLink kInPatchLink{libid::kSceneInPatchLink, LibKind::kInPatch, LibCallback::kInPatchLinkSet};
constexpr CLibraryBase::SceneLink kOutPatchLink{libid::kSceneOutPatchLink, LibKind::kOutPatch, LibCallback::kOutPatchLinkSet};
constexpr CLibraryBase::SceneLink kHALink{libid::kSceneHALink, LibKind::kHA, LibCallback::kHALinkSet};

// The highest linked value: the linked library's highest number + 1.
std::uint32_t linkLimit(const CMixerMemory* mixer, unsigned library)
{
    // A missing library gives 0, so only a link number of 0 passes the check in SetLink.
    const CLibraryBase* linked = mixer->GetLibrary(library);
    return linked ? linked->GetLibNumMax() + 1 : 0;
}

} // namespace

// The limit is inclusive of the linked library's highest number + 1: with a highest number of 100,
// the values 0 to 101 are accepted. Presets and non-scene libraries are refused before anything is
// written.
std::int32_t CLibraryBase::SetLink(std::uint16_t number, const SceneLink& link, std::uint16_t linked, bool on,
                                   std::uint32_t flags)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    if (scenePreset(*this, number) || linked > linkLimit(m_mixer, link.library))
        return MemResult::kOutOfRange;
    CElement* element = m_mixer->GetElement(link.element);
    // The on-state is written before the number, both in one write access, so the stored entry's
    // checksum covers both.
    const std::int32_t result = AccessSceneEntry(number, SceneAccess::Write, [&] {
        element->SetIndParamAndDirty(0, libid::kLinkOn, on ? 1 : 0, flags, kPreviewStateAuto);
        element->SetIndParamAndDirty(0, libid::kLinkNo, linked, flags, kPreviewStateAuto);
    });
    // Only a stored scene raises the link callback, with the on-state and the linked number as its
    // values.
    if (result == MemResult::kOk && number != LibNumber::kCurrent)
        Raise(link.announcement, flags, number, on ? 1 : 0, linked);
    return result;
}

// Both outputs are cleared first, so after any failure the caller reads 0 and off.
std::int32_t CLibraryBase::GetLink(std::uint16_t number, std::uint32_t element, std::uint16_t* linked, bool* on)
{
    if (linked)
        *linked = 0;
    if (on)
        *on = false;
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    std::int32_t value = 0;
    std::int32_t state = 0;
    std::int32_t result = MemResult::kOk;
    // Presets are read through ExtractIndParam from their own record instead of through
    // AccessSceneEntry. The on-state is read only if reading the number succeeded.
    if (scenePreset(*this, number)) {
        result = ExtractIndParam(number, element, libid::kLinkNo, 0, &value);
        if (result == MemResult::kOk)
            result = ExtractIndParam(number, element, libid::kLinkOn, 0, &state);
    } else {
        const CElement* e = m_mixer->GetElement(element);
        result = AccessSceneEntry(number, SceneAccess::Read, [&] {
            value = e->GetIndParamCore(0, libid::kLinkNo, kPreviewStateAuto);
            state = e->GetIndParamCore(0, libid::kLinkOn, kPreviewStateAuto);
        });
    }
    if (result == MemResult::kOk) {
        // The stored value is cut to 16 bits; the outputs are written only on success.
        if (linked)
            *linked = static_cast<std::uint16_t>(value);
        if (on)
            *on = state != 0;
    }
    return result;
}

// The six patch and HA accessors differ only in the link descriptor they pass on.
std::int32_t CLibraryBase::SetInPatch(std::uint16_t number, std::uint16_t linked, bool on, std::uint32_t flags)
{
    return SetLink(number, kInPatchLink, linked, on, flags);
}

std::int32_t CLibraryBase::GetInPatch(std::uint16_t number, std::uint16_t* linked, bool* on)
{
    return GetLink(number, kInPatchLink.element, linked, on);
}

std::int32_t CLibraryBase::SetOutPatch(std::uint16_t number, std::uint16_t linked, bool on, std::uint32_t flags)
{
    return SetLink(number, kOutPatchLink, linked, on, flags);
}

std::int32_t CLibraryBase::GetOutPatch(std::uint16_t number, std::uint16_t* linked, bool* on)
{
    return GetLink(number, kOutPatchLink.element, linked, on);
}

std::int32_t CLibraryBase::SetHALink(std::uint16_t number, std::uint16_t linked, bool on, std::uint32_t flags)
{
    return SetLink(number, kHALink, linked, on, flags);
}

std::int32_t CLibraryBase::GetHALink(std::uint16_t number, std::uint16_t* linked, bool* on)
{
    return GetLink(number, kHALink.element, linked, on);
}

// An unknown kind gives kOutOfRange. The scene-style test repeats the one in GetLink, so
// kNotAvailable still takes precedence.
std::int32_t CLibraryBase::GetLinkedLibrary(std::uint16_t kind, std::uint16_t number, std::uint16_t* linked, bool* on)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    switch (kind) {
    case LibKind::kInPatch: return GetInPatch(number, linked, on);
    case LibKind::kOutPatch: return GetOutPatch(number, linked, on);
    case LibKind::kHA: return GetHALink(number, linked, on);
    default: return MemResult::kOutOfRange;
    }
}

// ---------------------------------------------------------------- comment

void CLibraryBase::PadComment(const char* text, std::uint8_t length, char* comment)
{
    // All kCommentSize bytes become spaces first and at most kCommentSize bytes of text are copied
    // over them, so "Hi" with length 2 becomes "Hi" followed by spaces. No terminator is written.
    std::memset(comment, ' ', kCommentSize);
    if (length > 0 && text)
        std::memcpy(comment, text, std::min<std::size_t>(length, kCommentSize));
}

std::int32_t CLibraryBase::SetComment(std::uint16_t number, const char* text, std::uint8_t length, std::uint32_t flags)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    // A length of zero with a null text is allowed and stores an all-blank comment; a non-zero
    // length needs text.
    if (scenePreset(*this, number) || length > kCommentSize || (length > 0 && !text))
        return MemResult::kOutOfRange;
    char comment[kCommentSize];
    PadComment(text, length, comment);
    CElement* element = m_mixer->GetElement(libid::kSceneComment);
    const std::int32_t result = AccessSceneEntry(number, SceneAccess::Write, [&] {
        // The padded comment is spread over the parameters kComment1 to kComment8 of channel 0.
        element->SetString(0, libid::kComment1, libid::kComment8, comment, kCommentSize, flags);
    });
    if (result == MemResult::kOk && number != LibNumber::kCurrent)
        Raise(LibCallback::kCommentSet, flags, number);
    return result;
}

// The buffer must hold kCommentSize + 1 bytes. It is blanked and terminated before any check, so
// every failure after the null test still leaves a blank, terminated string.
std::int32_t CLibraryBase::GetComment(std::uint16_t number, char* buffer)
{
    if (!buffer)
        return MemResult::kOutOfRange;
    std::memset(buffer, ' ', kCommentSize);
    buffer[kCommentSize] = 0;
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    if (scenePreset(*this, number)) {
        // Four characters per parameter, the first in the top byte.
        for (std::uint32_t p = libid::kComment1; p <= libid::kComment8; ++p) {
            std::int32_t word = 0;
            const std::int32_t read = ExtractIndParam(number, libid::kSceneComment, p, 0, &word);
            // A failed read returns at once, leaving the words read so far in the buffer.
            if (read != MemResult::kOk)
                return read;
            // Parameter p fills bytes 4p to 4p+3; byte i is taken with a shift of 24 - 8i, that is
            // 24, 16, 8 and 0.
            for (unsigned i = 0; i < 4; ++i)
                buffer[p * 4 + i] = static_cast<char>((static_cast<std::uint32_t>(word) >> (24 - 8 * i)) & 0xFF);
        }
        return MemResult::kOk;
    }
    const CElement* element = m_mixer->GetElement(libid::kSceneComment);
    return AccessSceneEntry(number, SceneAccess::Read, [&] {
        // The size passed includes the terminator byte.
        element->GetString(0, libid::kComment1, libid::kComment8, buffer, kCommentSize + 1);
    });
}

// ---------------------------------------------------------------- MIDI message

std::int32_t CLibraryBase::SetMIDIMessage(std::uint16_t number, const std::uint16_t* words, bool transmit,
                                          std::uint32_t flags)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    // One word failing IsMIDIMessageWord refuses the whole message, and nothing is written.
    if (scenePreset(*this, number) || !words || !std::all_of(words, words + kMIDIMessageWords, IsMIDIMessageWord))
        return MemResult::kOutOfRange;
    CElement* message = m_mixer->GetElement(libid::kSceneMIDIMessage);
    CElement* tx = m_mixer->GetElement(libid::kSceneMIDITx);
    const std::int32_t result = AccessSceneEntry(number, SceneAccess::Write, [&] {
        // Word c goes to channel c of the message element. The transmit switch is written after
        // the words, in the same write access.
        for (std::uint32_t c = 0; c < kMIDIMessageWords; ++c)
            message->SetIndParamAndDirty(c, libid::kMIDIMessage, words[c], flags, kPreviewStateAuto);
        tx->SetIndParamAndDirty(0, libid::kMIDITxOn, transmit ? 1 : 0, flags, kPreviewStateAuto);
    });
    // The callback's first value is the message length in bytes, two per word.
    if (result == MemResult::kOk && number != LibNumber::kCurrent)
        Raise(LibCallback::kMIDIMessageSet, flags, number, kMIDIMessageWords * 2, transmit ? 1 : 0);
    return result;
}

std::int32_t CLibraryBase::GetMIDIMessage(std::uint16_t number, std::uint16_t* words, bool* transmit)
{
    // The outputs are zeroed first, so after a failure the caller reads an empty message and
    // transmit off.
    if (words)
        std::fill(words, words + kMIDIMessageWords, 0);
    if (transmit)
        *transmit = false;
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    std::int32_t values[kMIDIMessageWords] = {};
    std::int32_t on = 0;
    std::int32_t result = MemResult::kOk;
    if (scenePreset(*this, number)) {
        // For a preset, the loop stops at the first failed read, and the transmit switch is then
        // not read.
        for (std::uint16_t c = 0; c < kMIDIMessageWords && result == MemResult::kOk; ++c)
            result = ExtractIndParam(number, libid::kSceneMIDIMessage, libid::kMIDIMessage, c, &values[c]);
        if (result == MemResult::kOk)
            result = ExtractIndParam(number, libid::kSceneMIDITx, libid::kMIDITxOn, 0, &on);
    } else {
        const CElement* message = m_mixer->GetElement(libid::kSceneMIDIMessage);
        const CElement* tx = m_mixer->GetElement(libid::kSceneMIDITx);
        result = AccessSceneEntry(number, SceneAccess::Read, [&] {
            for (std::uint32_t c = 0; c < kMIDIMessageWords; ++c)
                values[c] = message->GetIndParamCore(c, libid::kMIDIMessage, kPreviewStateAuto);
            on = tx->GetIndParamCore(0, libid::kMIDITxOn, kPreviewStateAuto);
        });
    }
    if (result == MemResult::kOk) {
        // Each value is cut to 16 bits on its way to the caller.
        if (words)
            std::transform(values, values + kMIDIMessageWords, words,
                           [](std::int32_t v) { return static_cast<std::uint16_t>(v); });
        if (transmit)
            *transmit = on != 0;
    }
    return result;
}

// ---------------------------------------------------------------- date and time

std::int32_t CLibraryBase::SetDateTime(std::uint16_t number, const DateTimeRecord* record, std::uint32_t flags)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    // Presets are not refused here; they are redirected further down.
    if (!record)
        return MemResult::kOutOfRange;
    CElement* element = m_mixer->GetElement(libid::kSceneDateTime);
    // Year, month, day, hour, minute and second go to channels 0 to 5 of the date-time element, in
    // that order.
    const std::uint8_t bytes[6] = {record->year, record->month, record->day,
                                   record->hour, record->minute, record->second};
    auto write = [&] {
        for (std::uint32_t c = 0; c < 6; ++c)
            element->SetIndParamAndDirty(c, libid::kDateTime, bytes[c], flags, kPreviewStateAuto);
    };
    // The read-only preset stamps the current scene.
    const std::int32_t result = scenePreset(*this, number)
                                    ? AccessSceneEntry(LibNumber::kCurrent, SceneAccess::WriteDateTime, write)
                                    : AccessSceneEntry(number, SceneAccess::WriteDateTime, write);
    // The callback is raised for any number other than the current one, including a preset whose
    // stamp went to the current scene. Each triple is packed as first << 16 | second << 8 | third,
    // so month 3 and day 5 of year 24 give 0x180305.
    if (result == MemResult::kOk && number != LibNumber::kCurrent)
        Raise(LibCallback::kDateTimeSet, flags, number,
              (std::uint32_t(bytes[0]) << 16) | (std::uint32_t(bytes[1]) << 8) | bytes[2],
              (std::uint32_t(bytes[3]) << 16) | (std::uint32_t(bytes[4]) << 8) | bytes[5]);
    return result;
}

std::int32_t CLibraryBase::GetDateTime(std::uint16_t number, DateTimeRecord* record)
{
    // The record is cleared first, so a failure leaves it all zero.
    if (record)
        *record = {};
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    const CElement* element = m_mixer->GetElement(libid::kSceneDateTime);
    std::uint8_t bytes[6] = {};
    auto read = [&] {
        for (std::uint32_t c = 0; c < 6; ++c)
            bytes[c] = static_cast<std::uint8_t>(element->GetIndParamCore(c, libid::kDateTime, kPreviewStateAuto));
    };
    // A preset reports the current scene's date and time, matching where SetDateTime wrote it.
    const std::int32_t result = scenePreset(*this, number) ? AccessSceneEntry(LibNumber::kCurrent, SceneAccess::Read, read)
                                                           : AccessSceneEntry(number, SceneAccess::Read, read);
    if (result == MemResult::kOk && record)
        *record = {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]};
    return result;
}

// ---------------------------------------------------------------- GPI, remote and transport

std::int32_t CLibraryBase::SetGPIOutControl(std::uint16_t number, std::uint8_t port, std::uint8_t value,
                                            std::uint32_t flags)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    // The port must be below kGPIPorts, and the value must not exceed that port's own stored
    // maximum.
    if (scenePreset(*this, number) || port >= kGPIPorts
        || value > maximumOf(m_mixer, libid::kSceneGPIOut, libid::kGPIOut, port))
        return MemResult::kOutOfRange;
    CElement* element = m_mixer->GetElement(libid::kSceneGPIOut);
    const std::int32_t result = AccessSceneEntry(number, SceneAccess::Write, [&] {
        element->SetIndParamAndDirty(port, libid::kGPIOut, value, flags, kPreviewStateAuto);
    });
    if (result == MemResult::kOk && number != LibNumber::kCurrent)
        Raise(LibCallback::kGPIOutSet, flags, number, port, value);
    return result;
}

std::int32_t CLibraryBase::GetGPIOutControl(std::uint16_t number, std::uint8_t port, std::uint8_t* value)
{
    if (value)
        *value = 0;
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    // The output is cleared before the port check, so a bad port reads 0.
    if (port >= kGPIPorts)
        return MemResult::kOutOfRange;
    const CElement* element = m_mixer->GetElement(libid::kSceneGPIOut);
    std::int32_t read = 0;
    const std::int32_t result = AccessSceneEntry(number, SceneAccess::Read, [&] {
        read = element->GetIndParamCore(port, libid::kGPIOut, kPreviewStateAuto);
    });
    if (result == MemResult::kOk && value)
        *value = static_cast<std::uint8_t>(read);
    return result;
}

std::int32_t CLibraryBase::SetRemoteTransport(std::uint16_t number, std::uint8_t remote, std::uint8_t transport,
                                              std::uint32_t flags)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    // Both values are checked against the maxima of channel 0.
    if (scenePreset(*this, number)
        || remote > maximumOf(m_mixer, libid::kSceneRemoteTransport, libid::kRemoteAssign, 0)
        || transport > maximumOf(m_mixer, libid::kSceneRemoteTransport, libid::kRemoteTransport, 0))
        return MemResult::kOutOfRange;
    CElement* element = m_mixer->GetElement(libid::kSceneRemoteTransport);
    // The remote value is written before the transport value, in one write access.
    const std::int32_t result = AccessSceneEntry(number, SceneAccess::Write, [&] {
        element->SetIndParamAndDirty(0, libid::kRemoteAssign, remote, flags, kPreviewStateAuto);
        element->SetIndParamAndDirty(0, libid::kRemoteTransport, transport, flags, kPreviewStateAuto);
    });
    if (result == MemResult::kOk && number != LibNumber::kCurrent)
        Raise(LibCallback::kRemoteTransportSet, flags, number, remote, transport);
    return result;
}

std::int32_t CLibraryBase::GetRemoteTransport(std::uint16_t number, std::uint8_t* remote, std::uint8_t* transport)
{
    if (remote)
        *remote = 0;
    if (transport)
        *transport = 0;
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    const CElement* element = m_mixer->GetElement(libid::kSceneRemoteTransport);
    // Both values are cut to eight bits and are handed out only on success.
    std::int32_t r = 0;
    std::int32_t t = 0;
    const std::int32_t result = AccessSceneEntry(number, SceneAccess::Read, [&] {
        r = element->GetIndParamCore(0, libid::kRemoteAssign, kPreviewStateAuto);
        t = element->GetIndParamCore(0, libid::kRemoteTransport, kPreviewStateAuto);
    });
    if (result == MemResult::kOk) {
        if (remote)
            *remote = static_cast<std::uint8_t>(r);
        if (transport)
            *transport = static_cast<std::uint8_t>(t);
    }
    return result;
}

// ---------------------------------------------------------------- recall-safe master, program-change delay

std::int32_t CLibraryBase::SetRecallSafeMaster(std::uint16_t number, bool on, std::uint32_t flags)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    if (scenePreset(*this, number))
        return MemResult::kOutOfRange;
    // The switch is written through element 0's SetRelatedParam for channel 0 of the recall-safe
    // master element, not directly on that element. Only the on-state is written here; the mode is
    // never set by this file.
    CElement* element0 = m_mixer->GetElement(0);
    const std::int32_t result = AccessSceneEntry(number, SceneAccess::Write, [&] {
        element0->SetRelatedParam(libid::kSceneRecallSafeMaster, 0, libid::kRecallSafeOn, on ? 1 : 0, flags);
    });
    if (result == MemResult::kOk && number != LibNumber::kCurrent)
        Raise(LibCallback::kRecallSafeMasterSet, flags, number, on ? 1 : 0);
    return result;
}

std::int32_t CLibraryBase::GetRecallSafeMaster(std::uint16_t number, bool* on)
{
    // The mode output is not wanted here, so nullptr is passed for it.
    return GetRecallSafeMaster(number, on, nullptr);
}

std::int32_t CLibraryBase::GetRecallSafeMaster(std::uint16_t number, bool* on, bool* mode)
{
    if (on)
        *on = false;
    if (mode)
        *mode = false;
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    const CElement* element = m_mixer->GetElement(libid::kSceneRecallSafeMaster);
    std::int32_t state = 0;
    std::int32_t how = 0;
    std::int32_t result = MemResult::kOk;
    // A preset reports the element's defaults rather than any stored value, and the result stays
    // kOk.
    if (scenePreset(*this, number)) {
        state = element->GetIndParamDefault(libid::kRecallSafeOn);
        how = element->GetIndParamDefault(libid::kRecallSafeMode);
    } else {
        result = AccessSceneEntry(number, SceneAccess::Read, [&] {
            state = element->GetIndParamCore(0, libid::kRecallSafeOn, kPreviewStateAuto);
            how = element->GetIndParamCore(0, libid::kRecallSafeMode, kPreviewStateAuto);
        });
    }
    if (result == MemResult::kOk) {
        if (on)
            *on = state != 0;
        if (mode)
            *mode = how != 0;
    }
    return result;
}

std::int32_t CLibraryBase::SetPGMDelay(std::uint16_t number, std::uint8_t delay, bool enable, std::uint32_t flags)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    // The same range as a record's (SetBufferPGMDelay): a delay the console cannot hold is refused.
    if (scenePreset(*this, number) || delay > maximumOf(m_mixer, libid::kScenePGMDelay, libid::kPGMDelay, 0))
        return MemResult::kOutOfRange;
    // The delay and its enable switch are written together, the delay first.
    CElement* element = m_mixer->GetElement(libid::kScenePGMDelay);
    const std::int32_t result = AccessSceneEntry(number, SceneAccess::Write, [&] {
        element->SetIndParamAndDirty(0, libid::kPGMDelay, delay, flags, kPreviewStateAuto);
        element->SetIndParamAndDirty(0, libid::kPGMDelayEnable, enable ? 1 : 0, flags, kPreviewStateAuto);
    });
    if (result == MemResult::kOk && number != LibNumber::kCurrent)
        Raise(LibCallback::kPGMDelaySet, flags, number, delay, enable ? 1 : 0);
    return result;
}

std::int32_t CLibraryBase::GetPGMDelay(std::uint16_t number, std::uint8_t* delay, bool* enable)
{
    if (delay)
        *delay = 0;
    if (enable)
        *enable = false;
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    const CElement* element = m_mixer->GetElement(libid::kScenePGMDelay);
    std::int32_t d = 0;
    std::int32_t e = 0;
    std::int32_t result = MemResult::kOk;
    // As with the recall-safe master, a preset reports the defaults of both parameters.
    if (scenePreset(*this, number)) {
        d = element->GetIndParamDefault(libid::kPGMDelay);
        e = element->GetIndParamDefault(libid::kPGMDelayEnable);
    } else {
        result = AccessSceneEntry(number, SceneAccess::Read, [&] {
            d = element->GetIndParamCore(0, libid::kPGMDelay, kPreviewStateAuto);
            e = element->GetIndParamCore(0, libid::kPGMDelayEnable, kPreviewStateAuto);
        });
    }
    // The delay is cut to eight bits; the outputs are written only on success.
    if (result == MemResult::kOk) {
        if (delay)
            *delay = static_cast<std::uint8_t>(d);
        if (enable)
            *enable = e != 0;
    }
    return result;
}
