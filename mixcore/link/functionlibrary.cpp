/*
 * Adapts a CLibraryBase to the TFunctionLibrary calls that the console's incoming library
 * functions make. Most methods pass their arguments unchanged to the library method of the same
 * name and return its result. The comment and date-time methods do more: they copy through a
 * bounded buffer, check the length or build the time-stamp record. Flags are whatever the caller
 * passes; the incoming path gives the dirty flags without the dkx ones.
 */
#include "mixcore/link/functionlibrary.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/memory/memtypes.h"

#include <algorithm>
#include <cstring>

// The incoming path gets part and index from partAndIndex and passes false for both trailing
// flags; Recall below takes the same shape.
std::int32_t TLibraryBaseFunctions::Store(std::uint16_t part, std::uint16_t index, std::uint16_t number,
                                         std::uint32_t flags, bool a, bool b)
{
    return m_library->Store(part, index, number, flags, a, b);
}

std::int32_t TLibraryBaseFunctions::Recall(std::uint16_t part, std::uint16_t index, std::uint16_t number,
                                          std::uint32_t flags, bool a, bool b)
{
    return m_library->Recall(part, index, number, flags, a, b);
}

std::int32_t TLibraryBaseFunctions::Clear(std::uint16_t number, std::uint32_t flags)
{
    return m_library->Clear(number, flags);
}

// The result reaches fn_lib unchanged. There, 0 means the undo was applied; anything else makes it
// fetch the undone entry as the console holds it.
std::int32_t TLibraryBaseFunctions::StoreUndo(std::uint32_t flags) { return m_library->StoreUndo(flags); }

// As with StoreUndo, a result other than 0 makes the incoming path receive the current data of the
// scene and its linked libraries instead.
std::int32_t TLibraryBaseFunctions::RecallUndo(std::uint32_t flags, bool b) { return m_library->RecallUndo(flags, b); }

std::int32_t TLibraryBaseFunctions::EditCopy(std::uint16_t number, std::uint32_t flags)
{
    return m_library->EditCopy(number, flags);
}

std::int32_t TLibraryBaseFunctions::EditPaste(std::uint16_t target, std::uint32_t flags)
{
    return m_library->EditPaste(target, flags);
}

// The incoming path passes viaEdit true for scenes; other libraries take Clear instead.
std::int32_t TLibraryBaseFunctions::EditClear(std::uint16_t number, bool viaEdit, std::uint32_t flags)
{
    return m_library->EditClear(number, viaEdit, flags);
}

std::int32_t TLibraryBaseFunctions::EditCut(std::uint16_t number, bool b, std::uint32_t flags)
{
    return m_library->EditCut(number, b, flags);
}

std::int32_t TLibraryBaseFunctions::EditInsert(std::uint16_t target, std::uint32_t flags)
{
    return m_library->EditInsert(target, flags);
}

std::int32_t TLibraryBaseFunctions::EditUndo(std::uint32_t flags) { return m_library->EditUndo(flags); }

std::int32_t TLibraryBaseFunctions::GetTitle(std::uint16_t number, char* title)
{
    return m_library->GetTitle(number, title);
}

std::int32_t TLibraryBaseFunctions::SetTitle(std::uint16_t number, const char* title, std::uint32_t flags)
{
    return m_library->SetTitle(number, title, flags);
}

std::int32_t TLibraryBaseFunctions::SetProtect(std::uint16_t number, bool on, std::uint32_t flags)
{
    return m_library->SetProtect(number, on, flags);
}

std::int32_t TLibraryBaseFunctions::SetInPatch(std::uint16_t scene, std::uint16_t entry, bool on, std::uint32_t flags)
{
    return m_library->SetInPatch(scene, entry, on, flags);
}

std::int32_t TLibraryBaseFunctions::SetOutPatch(std::uint16_t scene, std::uint16_t entry, bool on, std::uint32_t flags)
{
    return m_library->SetOutPatch(scene, entry, on, flags);
}

std::int32_t TLibraryBaseFunctions::SetHALink(std::uint16_t scene, std::uint16_t entry, bool on, std::uint32_t flags)
{
    return m_library->SetHALink(scene, entry, on, flags);
}

// The local buffer has one byte more than the comment, so the library's terminating zero fits. The
// caller gets exactly kCommentSize bytes and no byte past them.
std::int32_t TLibraryBaseFunctions::GetComment(std::uint16_t scene, char* comment)
{
    // The library writes the comment and a terminating zero; callers hold 32 bytes.
    char text[CLibraryBase::kCommentSize + 1] = {};
    const std::int32_t result = m_library->GetComment(scene, text);
    std::memcpy(comment, text, CLibraryBase::kCommentSize);
    return result;
}

std::int32_t TLibraryBaseFunctions::SetComment(std::uint16_t scene, const char* comment, int length,
                                              std::uint32_t flags)
{
    // The length is checked before it is narrowed to 8 bits. The incoming path always passes the
    // full width with the text zero-padded.
    if (length < 0 || length > int(CLibraryBase::kCommentSize))
        return MemResult::kOutOfRange;
    return m_library->SetComment(scene, comment, static_cast<std::uint8_t>(length), flags);
}

std::int32_t TLibraryBaseFunctions::GetMIDIMessage(std::uint16_t scene, std::uint16_t* words, bool* enable)
{
    return m_library->GetMIDIMessage(scene, words, enable);
}

std::int32_t TLibraryBaseFunctions::SetMIDIMessage(std::uint16_t scene, const std::uint16_t* words, bool transmit,
                                                  std::uint32_t flags)
{
    return m_library->SetMIDIMessage(scene, words, transmit, flags);
}

std::int32_t TLibraryBaseFunctions::SetDateTime(std::uint16_t scene, const std::uint8_t* record, std::uint32_t flags)
{
    // A null record is refused before any of its six bytes are read. fn_lib puts the year less
    // 2000 in the first byte and five message bytes after it.
    if (!record)
        return MemResult::kOutOfRange;
    // The library receives the address of this local copy, which ends with the call.
    const DateTimeRecord stamp{record[0], record[1], record[2], record[3], record[4], record[5]};
    return m_library->SetDateTime(scene, &stamp, flags);
}

std::int32_t TLibraryBaseFunctions::SetGPIOutControl(std::uint16_t scene, std::uint8_t a, std::uint8_t b,
                                                    std::uint32_t flags)
{
    return m_library->SetGPIOutControl(scene, a, b, flags);
}

std::int32_t TLibraryBaseFunctions::SetRemoteTransport(std::uint16_t scene, std::uint8_t a, std::uint8_t b,
                                                      std::uint32_t flags)
{
    return m_library->SetRemoteTransport(scene, a, b, flags);
}

std::int32_t TLibraryBaseFunctions::SetRecallSafeMaster(std::uint16_t scene, bool on, std::uint32_t flags)
{
    return m_library->SetRecallSafeMaster(scene, on, flags);
}

// Here the delay comes before the enable flag, while the incoming message carries the flag byte
// first, so the caller swaps them.
std::int32_t TLibraryBaseFunctions::SetPGMDelay(std::uint16_t scene, std::uint8_t delay, bool enable,
                                               std::uint32_t flags)
{
    return m_library->SetPGMDelay(scene, delay, enable, flags);
}

// setLibUserReadOnlyMax calls this with flags 0 and false.
std::int32_t TLibraryBaseFunctions::SetUserReadOnlyMax(std::uint16_t maximum, std::uint32_t flags, bool b)
{
    return m_library->SetUserReadOnlyMax(maximum, flags, b);
}
