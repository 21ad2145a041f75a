// CLibraryBase: header fields and scene extras inside a record that lies
// outside the library (a console file's, an entry image's, a transfer's).
// No entry, protect or valid-data test applies and nothing is announced:
// the record is the caller's. A setter rewrites the record's checksum.
#include "mixcore/library/librarybase.h"

#include "mixcore/library/libids.h"
#include "mixcore/memory/collections/imagecodec.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/mixermemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace imagecodec;

namespace {

// The attribute byte sits at this offset in a record's header, and bit 0 of it is the protect
// flag.
constexpr std::size_t kAttributeOffset = 18;
constexpr std::uint8_t kProtectBit = 0x01;

// The title and protect accessors refuse a record whose address is not a multiple of four and
// return kNotAvailable. For example, an address of 1002 fails this test.
bool aligned(const void* record) { return reinterpret_cast<std::uintptr_t>(record) % 4 == 0; }

// Gives the upper bound of a parameter, read at the element's index 0. A missing element gives 0,
// so the setters that check against it then accept only a value of 0.
std::int32_t maximumOf(const CMixerMemory* mixer, std::uint32_t element, std::uint32_t param)
{
    const CElement* e = mixer->GetElement(element);
    return e ? e->GetIndParamMax(param, 0) : 0;
}

} // namespace

// Runs access with element 0 redirected to the scene part of the caller's record, which starts
// kHeaderSize bytes in. Every scene-extra accessor goes through here, so element reads and writes
// inside the lambda touch the record and not the library. If element 0 is missing, access never
// runs: getters return their preset zeros and setters still rewrite the checksum and return kOk.
void CLibraryBase::AccessSceneBuffer(std::uint8_t* record, const std::function<void()>& access)
{
    CElement* element0 = m_mixer->GetElement(0);
    if (!element0)
        return;
    // The current image holds the redirection: while a scene is previewed
    // the accesses would otherwise reach the previewed scene.
    const bool savedForce = element0->GetForceCurrent();
    element0->SetForceCurrent(true);
    element0->SetSceneAlternativeAddress(record + kHeaderSize);
    access();
    // The redirection is reset to the scene base address rather than to any earlier alternative
    // address. An alternative address set before the call therefore does not survive it.
    element0->SetSceneAlternativeAddress(element0->GetSceneBaseAddress());
    element0->SetForceCurrent(savedForce);
}

// ---------------------------------------------------------------- header fields

std::uint8_t CLibraryBase::GetVariantFromBuffer(const std::uint8_t* record) const
{
    // A null record reads as column 0.
    return record ? record[kVariantOffset] : 0;
}

// Shrinks size to the data size of the record's own column when every byte past that size is zero.
// For example, a column of 400 bytes in a zero-padded 512-byte record leaves size at 400. A
// nonzero byte past 400 gives kWrongDataSize and leaves size unchanged. A null record, a size not
// past the variant byte, an unknown column, or an own size below kMinImageSize or not smaller than
// size all return kOk untouched.
std::int32_t CLibraryBase::FitRecordToColumn(const std::uint8_t* record, std::uint32_t& size) const
{
    if (!record || size <= kVariantOffset)
        return MemResult::kOk;
    const std::uint8_t column = GetVariantFromBuffer(record);
    if (column >= GetNumVariant())
        return MemResult::kOk;
    const std::uint32_t own = GetDataSize(column);
    if (own < kMinImageSize || own >= size)
        return MemResult::kOk;
    if (!std::all_of(record + own, record + size, [](std::uint8_t b) { return b == 0; }))
        return MemResult::kWrongDataSize;
    size = own;
    return MemResult::kOk;
}

// The sum covers the column's data size and is stored in the last whole 32-bit word at or below
// that size. For example, a size of 402 rounds down to 400, so the sum goes at bytes 396 to 399. A
// null record or a size below kMinImageSize is left unchanged.
void CLibraryBase::SetBufferCheckSum(std::uint8_t* record)
{
    const std::uint32_t size = record ? GetDataSize(record[kVariantOffset]) : 0;
    if (size >= kMinImageSize)
        writeU32(record + (size & ~3u) - 4, mem_CalcCheckSumLong(record, size));
}

// Recomputes the sum the same way as SetBufferCheckSum and compares it with the stored word. A
// null record or a column size below kMinImageSize counts as a failed check.
bool CLibraryBase::CheckBufferCheckSum(const std::uint8_t* record) const
{
    const std::uint32_t size = record ? GetDataSize(record[kVariantOffset]) : 0;
    return size >= kMinImageSize && readU32(record + (size & ~3u) - 4) == mem_CalcCheckSumLong(record, size);
}

std::int32_t CLibraryBase::SetBufferTitle(std::uint8_t* record, const char* title)
{
    if (!record || !title || !aligned(record))
        return MemResult::kNotAvailable;
    // Exactly kTitleSize bytes are copied, so title must hold that many; no terminator is looked
    // for.
    std::memcpy(record, title, kTitleSize);
    SetBufferCheckSum(record);
    return MemResult::kOk;
}

std::int32_t CLibraryBase::GetBufferTitle(const std::uint8_t* record, char* buffer)
{
    if (!record || !buffer || !aligned(record))
        return MemResult::kNotAvailable;
    // If the checksum does not match, the call returns kInvalidCheckSum and buffer is not written.
    // On success, buffer needs kTitleSize + 1 bytes because of the terminator written after the
    // title.
    if (!CheckBufferCheckSum(record))
        return MemResult::kInvalidCheckSum;
    std::memcpy(buffer, record, kTitleSize);
    buffer[kTitleSize] = 0;
    return MemResult::kOk;
}

std::int32_t CLibraryBase::SetBufferProtect(std::uint8_t* record, bool on)
{
    if (!record || !aligned(record))
        return MemResult::kNotAvailable;
    // Only bit 0 of the attribute byte changes; the other attribute bits keep their values.
    if (on)
        record[kAttributeOffset] |= kProtectBit;
    else
        record[kAttributeOffset] &= static_cast<std::uint8_t>(~kProtectBit);
    SetBufferCheckSum(record);
    return MemResult::kOk;
}

bool CLibraryBase::GetBufferProtect(const std::uint8_t* record) const
{
    // A record that fails its checksum reads as unprotected.
    if (!record || !aligned(record) || !CheckBufferCheckSum(record))
        return false;
    return (record[kAttributeOffset] & kProtectBit) != 0;
}

// ---------------------------------------------------------------- scene extras

namespace {

// Gives one past the linked library's highest number, or 0 when that library is missing.
// SetBufferLink accepts linked values up to and including this limit. A library whose highest
// number is 99 therefore allows 0 to 100, and a missing library allows only 0.
std::uint32_t linkedLimit(const CMixerMemory* mixer, unsigned library)
{
    const CLibraryBase* linked = mixer->GetLibrary(library);
    return linked ? linked->GetLibNumMax() + 1 : 0;
}

} // namespace

std::int32_t CLibraryBase::SetBufferLink(std::uint8_t* record, const SceneLink& link, std::uint16_t linked, bool on)
{
    // Only scene-style libraries carry these extras. Other libraries get kNotAvailable before any
    // argument is checked.
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    if (!record || linked > linkedLimit(m_mixer, link.library))
        return MemResult::kOutOfRange;
    CElement* element = m_mixer->GetElement(link.element);
    AccessSceneBuffer(record, [&] {
        element->SetIndParamAndDirty(0, libid::kLinkOn, on ? 1 : 0, 0, kPreviewStateAuto);
        element->SetIndParamAndDirty(0, libid::kLinkNo, linked, 0, kPreviewStateAuto);
    });
    // The checksum is rewritten after the redirection ends, so it covers the scene bytes just
    // changed and a later CheckBufferCheckSum on the record passes.
    SetBufferCheckSum(record);
    return MemResult::kOk;
}

std::int32_t CLibraryBase::GetBufferLink(std::uint8_t* record, std::uint32_t element, std::uint16_t* linked, bool* on)
{
    // Outputs are cleared before any check, so callers see 0 and false on every failure return.
    if (linked)
        *linked = 0;
    if (on)
        *on = false;
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    if (!record)
        return MemResult::kOutOfRange;
    const CElement* e = m_mixer->GetElement(element);
    AccessSceneBuffer(record, [&] {
        if (on)
            *on = e->GetIndParamCore(0, libid::kLinkOn, kPreviewStateAuto) != 0;
        if (linked)
            *linked = static_cast<std::uint16_t>(e->GetIndParamCore(0, libid::kLinkNo, kPreviewStateAuto));
    });
    return MemResult::kOk;
}

// The in-patch, out-patch and HA links share SetBufferLink and GetBufferLink. They differ only in
// the element written and in the library whose highest number bounds linked.
std::int32_t CLibraryBase::SetBufferInPatch(std::uint8_t* record, std::uint16_t linked, bool on)
{
    return SetBufferLink(record, {libid::kSceneInPatchLink, LibKind::kInPatch, 0}, linked, on);
}

std::int32_t CLibraryBase::GetBufferInPatch(std::uint8_t* record, std::uint16_t* linked, bool* on)
{
    return GetBufferLink(record, libid::kSceneInPatchLink, linked, on);
}

std::int32_t CLibraryBase::SetBufferOutPatch(std::uint8_t* record, std::uint16_t linked, bool on)
{
    return SetBufferLink(record, {libid::kSceneOutPatchLink, LibKind::kOutPatch, 0}, linked, on);
}

std::int32_t CLibraryBase::GetBufferOutPatch(std::uint8_t* record, std::uint16_t* linked, bool* on)
{
    return GetBufferLink(record, libid::kSceneOutPatchLink, linked, on);
}

std::int32_t CLibraryBase::SetBufferHALink(std::uint8_t* record, std::uint16_t linked, bool on)
{
    return SetBufferLink(record, {libid::kSceneHALink, LibKind::kHA, 0}, linked, on);
}

std::int32_t CLibraryBase::GetBufferHALink(std::uint8_t* record, std::uint16_t* linked, bool* on)
{
    return GetBufferLink(record, libid::kSceneHALink, linked, on);
}

std::int32_t CLibraryBase::SetBufferComment(std::uint8_t* record, const char* text, std::uint8_t length)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    // A length of 0 is allowed with a null text. A length above kCommentSize is refused.
    if (!record || length > kCommentSize || (length > 0 && !text))
        return MemResult::kOutOfRange;
    char comment[kCommentSize];
    // The element always receives the full kCommentSize characters of comment, whatever length was
    // passed.
    PadComment(text, length, comment);
    CElement* element = m_mixer->GetElement(libid::kSceneComment);
    AccessSceneBuffer(record, [&] {
        element->SetString(0, libid::kComment1, libid::kComment8, comment, kCommentSize, 0);
    });
    SetBufferCheckSum(record);
    return MemResult::kOk;
}

std::int32_t CLibraryBase::GetBufferComment(std::uint8_t* record, char* buffer)
{
    if (!buffer)
        return MemResult::kOutOfRange;
    // buffer needs kCommentSize + 1 bytes. It is filled with spaces and terminated before any
    // check, so every failure after the null test leaves a blank comment.
    std::memset(buffer, ' ', kCommentSize);
    buffer[kCommentSize] = 0;
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    if (!record)
        return MemResult::kOutOfRange;
    const CElement* element = m_mixer->GetElement(libid::kSceneComment);
    AccessSceneBuffer(record, [&] {
        element->GetString(0, libid::kComment1, libid::kComment8, buffer, kCommentSize + 1);
    });
    return MemResult::kOk;
}

std::int32_t CLibraryBase::SetBufferMIDIMessage(std::uint8_t* record, const std::uint16_t* words, bool transmit,
                                                std::uint32_t flags)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    // Every one of the kMIDIMessageWords words must pass IsMIDIMessageWord. A single bad word
    // rejects the whole message, and nothing is written.
    if (!record || !words || !std::all_of(words, words + kMIDIMessageWords, IsMIDIMessageWord))
        return MemResult::kOutOfRange;
    CElement* message = m_mixer->GetElement(libid::kSceneMIDIMessage);
    CElement* tx = m_mixer->GetElement(libid::kSceneMIDITx);
    AccessSceneBuffer(record, [&] {
        // The words go to consecutive indexes of one parameter. flags is passed to each write
        // here, whereas most other setters pass 0.
        for (std::uint32_t c = 0; c < kMIDIMessageWords; ++c)
            message->SetIndParamAndDirty(c, libid::kMIDIMessage, words[c], flags, kPreviewStateAuto);
        tx->SetIndParamAndDirty(0, libid::kMIDITxOn, transmit ? 1 : 0, flags, kPreviewStateAuto);
    });
    SetBufferCheckSum(record);
    return MemResult::kOk;
}

std::int32_t CLibraryBase::GetBufferMIDIMessage(std::uint8_t* record, std::uint16_t* words, bool* transmit)
{
    if (transmit)
        *transmit = false;
    if (words)
        std::fill(words, words + kMIDIMessageWords, 0);
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    if (!record)
        return MemResult::kOutOfRange;
    const CElement* message = m_mixer->GetElement(libid::kSceneMIDIMessage);
    const CElement* tx = m_mixer->GetElement(libid::kSceneMIDITx);
    AccessSceneBuffer(record, [&] {
        // A null words skips the loop, so only transmit is read.
        for (std::uint32_t c = 0; words && c < kMIDIMessageWords; ++c)
            words[c] = static_cast<std::uint16_t>(message->GetIndParamCore(c, libid::kMIDIMessage, kPreviewStateAuto));
        if (transmit)
            *transmit = tx->GetIndParamCore(0, libid::kMIDITxOn, kPreviewStateAuto) != 0;
    });
    return MemResult::kOk;
}

std::int32_t CLibraryBase::SetBufferDateTime(std::uint8_t* record, const DateTimeRecord* dateTime)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    if (!record || !dateTime)
        return MemResult::kOutOfRange;
    CElement* element = m_mixer->GetElement(libid::kSceneDateTime);
    // Each field goes to the element as one byte, in order, to indexes 0 to 5; no field is
    // range-checked here.
    const std::uint8_t bytes[6] = {dateTime->year, dateTime->month,  dateTime->day,
                                   dateTime->hour, dateTime->minute, dateTime->second};
    AccessSceneBuffer(record, [&] {
        for (std::uint32_t c = 0; c < 6; ++c)
            element->SetIndParamAndDirty(c, libid::kDateTime, bytes[c], 0, kPreviewStateAuto);
    });
    SetBufferCheckSum(record);
    return MemResult::kOk;
}

std::int32_t CLibraryBase::GetBufferDateTime(std::uint8_t* record, DateTimeRecord* dateTime)
{
    if (dateTime)
        *dateTime = {};
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    // A null dateTime gives kOutOfRange. Most other getters instead accept null outputs and simply
    // skip them.
    if (!record || !dateTime)
        return MemResult::kOutOfRange;
    const CElement* element = m_mixer->GetElement(libid::kSceneDateTime);
    std::uint8_t bytes[6] = {};
    AccessSceneBuffer(record, [&] {
        for (std::uint32_t c = 0; c < 6; ++c)
            bytes[c] = static_cast<std::uint8_t>(element->GetIndParamCore(c, libid::kDateTime, kPreviewStateAuto));
    });
    *dateTime = {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]};
    return MemResult::kOk;
}

std::int32_t CLibraryBase::SetBufferGPIOutControl(std::uint8_t* record, std::uint8_t port, std::uint8_t value)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    // port must be below kGPIPorts, and value must not exceed the parameter's maximum. For
    // example, with a maximum of 2, a value of 3 is refused.
    if (!record || port >= kGPIPorts || value > maximumOf(m_mixer, libid::kSceneGPIOut, libid::kGPIOut))
        return MemResult::kOutOfRange;
    CElement* element = m_mixer->GetElement(libid::kSceneGPIOut);
    AccessSceneBuffer(record,
                      [&] { element->SetIndParamAndDirty(port, libid::kGPIOut, value, 0, kPreviewStateAuto); });
    SetBufferCheckSum(record);
    return MemResult::kOk;
}

std::int32_t CLibraryBase::GetBufferGPIOutControl(std::uint8_t* record, std::uint8_t port, std::uint8_t* value)
{
    if (value)
        *value = 0;
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    if (!record || port >= kGPIPorts)
        return MemResult::kOutOfRange;
    const CElement* element = m_mixer->GetElement(libid::kSceneGPIOut);
    AccessSceneBuffer(record, [&] {
        if (value)
            *value = static_cast<std::uint8_t>(element->GetIndParamCore(port, libid::kGPIOut, kPreviewStateAuto));
    });
    return MemResult::kOk;
}

std::int32_t CLibraryBase::SetBufferRemoteTransport(std::uint8_t* record, std::uint8_t remote, std::uint8_t transport)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    // Both values are checked against their own maxima before either is written. A bad transport
    // therefore also leaves the assignment unchanged.
    if (!record || remote > maximumOf(m_mixer, libid::kSceneRemoteTransport, libid::kRemoteAssign)
        || transport > maximumOf(m_mixer, libid::kSceneRemoteTransport, libid::kRemoteTransport))
        return MemResult::kOutOfRange;
    CElement* element = m_mixer->GetElement(libid::kSceneRemoteTransport);
    AccessSceneBuffer(record, [&] {
        element->SetIndParamAndDirty(0, libid::kRemoteAssign, remote, 0, kPreviewStateAuto);
        element->SetIndParamAndDirty(0, libid::kRemoteTransport, transport, 0, kPreviewStateAuto);
    });
    SetBufferCheckSum(record);
    return MemResult::kOk;
}

std::int32_t CLibraryBase::GetBufferRemoteTransport(std::uint8_t* record, std::uint8_t* remote,
                                                    std::uint8_t* transport)
{
    if (remote)
        *remote = 0;
    if (transport)
        *transport = 0;
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    if (!record)
        return MemResult::kOutOfRange;
    const CElement* element = m_mixer->GetElement(libid::kSceneRemoteTransport);
    AccessSceneBuffer(record, [&] {
        if (remote)
            *remote = static_cast<std::uint8_t>(element->GetIndParamCore(0, libid::kRemoteAssign, kPreviewStateAuto));
        if (transport)
            *transport =
                static_cast<std::uint8_t>(element->GetIndParamCore(0, libid::kRemoteTransport, kPreviewStateAuto));
    });
    return MemResult::kOk;
}

std::int32_t CLibraryBase::SetBufferRecallSafeMaster(std::uint8_t* record, bool on)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    if (!record)
        return MemResult::kOutOfRange;
    // Only the on flag is written; the mode read by the three-argument getter keeps whatever value
    // the record holds.
    CElement* element = m_mixer->GetElement(libid::kSceneRecallSafeMaster);
    // A plain write: the record's extras have no related procedure to run.
    AccessSceneBuffer(record,
                      [&] { element->SetIndParamCore(0, libid::kRecallSafeOn, on ? 1 : 0, kPreviewStateAuto); });
    SetBufferCheckSum(record);
    return MemResult::kOk;
}

std::int32_t CLibraryBase::GetBufferRecallSafeMaster(std::uint8_t* record, bool* on)
{
    // Reads the on flag only and leaves mode unread.
    return GetBufferRecallSafeMaster(record, on, nullptr);
}

std::int32_t CLibraryBase::GetBufferRecallSafeMaster(std::uint8_t* record, bool* on, bool* mode)
{
    if (on)
        *on = false;
    if (mode)
        *mode = false;
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    if (!record)
        return MemResult::kOutOfRange;
    const CElement* element = m_mixer->GetElement(libid::kSceneRecallSafeMaster);
    AccessSceneBuffer(record, [&] {
        if (on)
            *on = element->GetIndParamCore(0, libid::kRecallSafeOn, kPreviewStateAuto) != 0;
        if (mode)
            *mode = element->GetIndParamCore(0, libid::kRecallSafeMode, kPreviewStateAuto) != 0;
    });
    return MemResult::kOk;
}

std::int32_t CLibraryBase::SetBufferPGMDelay(std::uint8_t* record, std::uint8_t delay, bool enable)
{
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    // delay is bounded by its parameter's maximum; enable is not checked.
    if (!record || delay > maximumOf(m_mixer, libid::kScenePGMDelay, libid::kPGMDelay))
        return MemResult::kOutOfRange;
    CElement* element = m_mixer->GetElement(libid::kScenePGMDelay);
    AccessSceneBuffer(record, [&] {
        element->SetIndParamAndDirty(0, libid::kPGMDelay, delay, 0, kPreviewStateAuto);
        element->SetIndParamAndDirty(0, libid::kPGMDelayEnable, enable ? 1 : 0, 0, kPreviewStateAuto);
    });
    SetBufferCheckSum(record);
    return MemResult::kOk;
}

std::int32_t CLibraryBase::GetBufferPGMDelay(std::uint8_t* record, std::uint8_t* delay, bool* enable)
{
    if (delay)
        *delay = 0;
    if (enable)
        *enable = false;
    if (!IsSceneStyle())
        return MemResult::kNotAvailable;
    if (!record)
        return MemResult::kOutOfRange;
    const CElement* element = m_mixer->GetElement(libid::kScenePGMDelay);
    AccessSceneBuffer(record, [&] {
        if (delay)
            *delay = static_cast<std::uint8_t>(element->GetIndParamCore(0, libid::kPGMDelay, kPreviewStateAuto));
        if (enable)
            *enable = element->GetIndParamCore(0, libid::kPGMDelayEnable, kPreviewStateAuto) != 0;
    });
    return MemResult::kOk;
}
