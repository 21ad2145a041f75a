/*
 * Sets a library up from its descriptor header and answers its entry-number range from that
 * header. The shared switch words (callback enable, play-buffer-only recall, recall dirty mask)
 * are read and written on the mixer memory, so every library sees the same values, while the
 * recall state is kept per library. Initialize has to run first: it stores the mixer and header
 * that the other methods use.
 */
#include "mixcore/memory/librarybase.h"

#include "mixcore/memory/librarydescparser.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/mixermemory.h"

CLibraryBase::CLibraryBase() = default;
CLibraryBase::~CLibraryBase() = default;

void CLibraryBase::Initialize(CMixerMemory* mixer, const std::uint32_t* header, std::uint16_t kind)
{
    m_mixer = mixer;
    m_header = header;
    m_index = kind;
    m_columnRecord = LibraryHeader::column(header, 0);
    m_variant = 0;
    // Only filter numbers 1 to 6 pick an entry of the table set's deliver-filter table; 0, any
    // larger number or a missing table leave the library with no filter.
    const unsigned filter = ColumnRecord::deliverFilter(m_columnRecord);
    const DeliverFilter* filters = mixer->GetTables().deliverFilterTable;
    m_deliverFilter = (filter >= 1 && filter <= 6 && filters) ? filters[filter] : nullptr;
    // One data size per column, each starting at 0; a header that declares no columns still gets
    // one slot.
    m_dataSizes.assign(LibraryHeader::columns(header) ? LibraryHeader::columns(header) : 1, 0);
    m_initialized = 1;
}

void CLibraryBase::SetCallbackEnable(bool on) { m_mixer->SetLibCallbackEnable(on); }
bool CLibraryBase::GetCallbackEnable() const { return m_mixer->GetLibCallbackEnable(); }
void CLibraryBase::SetRecallPlayBufOnly(bool on) { m_mixer->SetRecallPlayBufOnly(on); }
// Stored inverted, so flags 0x20 become the mask 0xFFFFFFDF; the getter inverts again and returns
// the same flags.
void CLibraryBase::SetRecallDirtyFlagException(std::uint32_t flags) { m_mixer->SetRecallDirtyMask(~flags); }
std::uint32_t CLibraryBase::GetRecallDirtyFlagException() const { return ~m_mixer->GetRecallDirtyMask(); }

std::uint32_t CLibraryBase::GetLibNumMin() const { return m_header ? LibraryHeader::lowest(m_header) : 0; }
std::uint32_t CLibraryBase::GetLibNumMax() const { return m_header ? LibraryHeader::highest(m_header) : 0; }
std::uint32_t CLibraryBase::GetReadOnlyMax() const { return m_header ? LibraryHeader::readOnlyMax(m_header) : 0; }
std::uint32_t CLibraryBase::GetNumLibrary() const
{
    // The numbers are inclusive: a minimum of 1 and a maximum of 300 give 300 entries.
    return m_header ? GetLibNumMax() - GetLibNumMin() + 1 : 0;
}

std::int32_t CLibraryBase::InitSortTable()
{
    // No sort table is kept yet.
    return MemResult::kNotAvailable;
}

std::int32_t CLibraryBase::InitValidCache()
{
    return MemResult::kOk;
}

std::int32_t CLibraryBase::ClearAll()
{
    // No stored entries are kept yet: nothing to clear.
    return MemResult::kOk;
}

std::int32_t CLibraryBase::Recall(std::uint16_t, std::uint16_t, std::uint16_t, std::uint32_t, bool, bool)
{
    // No stored entries are kept yet.
    return MemResult::kNotAvailable;
}

void CLibraryBase::SetLibEditFlagAll(std::uint32_t)
{
}

std::uint32_t CLibraryBase::GetLibRecalling(std::uint16_t* number) const
{
    if (number)
        *number = m_recallingNumber;
    return m_recalling;
}

bool CLibraryBase::SetLibRecalling(bool on, std::uint16_t number)
{
    const bool previous = m_recalling != 0;
    m_recalling = on ? 1 : 0;
    m_recallingNumber = number;
    return previous;
}

void CLibraryBase::SetParamLockedWhileRecall()
{
    m_paramLockedWhileRecall = 1;
}

std::uint32_t CLibraryBase::IsParamLockedWhileRecall() const
{
    return m_paramLockedWhileRecall;
}
