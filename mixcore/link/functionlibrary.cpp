#include "mixcore/link/functionlibrary.h"

#include "mixcore/memory/librarybase.h"
#include "mixcore/memory/memtypes.h"

// The libraries of the mixer memory recall already; their other entry
// operations come with the libraries themselves and answer "not available"
// until then.

std::int32_t TLibraryBaseFunctions::Recall(std::uint16_t part, std::uint16_t index, std::uint16_t number,
                                          std::uint32_t flags, bool a, bool b)
{
    return m_library ? m_library->Recall(part, index, number, flags, a, b) : MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::Store(std::uint16_t, std::uint16_t, std::uint16_t, std::uint32_t, bool, bool)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::Clear(std::uint16_t, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::StoreUndo(std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::RecallUndo(std::uint32_t, bool)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::EditCopy(std::uint16_t, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::EditPaste(std::uint16_t, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::EditClear(std::uint16_t, bool, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::EditCut(std::uint16_t, bool, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::EditInsert(std::uint16_t, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::EditUndo(std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::GetTitle(std::uint16_t, char*)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::SetTitle(std::uint16_t, const char*, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::SetProtect(std::uint16_t, bool, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::SetInPatch(std::uint16_t, std::uint16_t, bool, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::SetOutPatch(std::uint16_t, std::uint16_t, bool, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::SetHALink(std::uint16_t, std::uint16_t, bool, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::GetComment(std::uint16_t, char*)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::SetComment(std::uint16_t, const char*, int, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::GetMIDIMessage(std::uint16_t, std::uint16_t*, bool*)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::SetMIDIMessage(std::uint16_t, const std::uint16_t*, bool, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::SetDateTime(std::uint16_t, const std::uint8_t*, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::SetGPIOutControl(std::uint16_t, std::uint8_t, std::uint8_t, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::SetRemoteTransport(std::uint16_t, std::uint8_t, std::uint8_t, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::SetRecallSafeMaster(std::uint16_t, bool, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::SetPGMDelay(std::uint16_t, std::uint8_t, bool, std::uint32_t)
{
    return MemResult::kNotAvailable;
}

std::int32_t TLibraryBaseFunctions::SetUserReadOnlyMax(std::uint16_t, std::uint32_t, bool)
{
    return MemResult::kNotAvailable;
}
