// CCollectionBase: building, sizes, memory and the column's tables.
#include "mixcore/memory/collectionbase.h"

#include "mixcore/memory/collections/imagecodec.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"

#include <algorithm>
#include <cstring>

using namespace imagecodec;

// Builds a collection from its column record and sizes its images. Initialize picks the deliver
// filter, measures the current layout's image while recording each entry's start offset, takes the
// largest size over every version as the work size, then allocates the zeroed work area and, when
// the column asks for one, the extra buffer. The mixer's version table, indexed by the column's
// kind and a version number, supplies each layout and record size. Initialize must run before the
// size getters return anything but 0, and the destructor hands the work area back to the same
// mixer memory.
CCollectionBase::CCollectionBase() = default;

CCollectionBase::~CCollectionBase()
{
    if (m_mixer && m_workArea)
        m_mixer->DeallocateMemory(m_workArea);
}

void CCollectionBase::Initialize(CMixerMemory* mixer, const std::uint32_t* columnRecord, std::uint16_t index)
{
    m_mixer = mixer;
    m_columnRecord = columnRecord;
    m_index = index;
    const unsigned filter = columnRecord ? ColumnRecord::deliverFilter(columnRecord) : 0;
    const DeliverFilter* filters = mixer ? mixer->GetTables().deliverFilterTable : nullptr;
    // Only filter numbers 1 to 6 select an entry, so filters[0] is never used; for example, 3
    // picks filters[3], while 0, 7 or a missing table leave no filter.
    m_deliverFilter = (filter >= 1 && filter <= 6 && filters) ? filters[filter] : nullptr;
    m_variant = 0;
    const std::uint32_t* layout = CurrentLayout();
    // One offset table for variant 0, with one zeroed slot per layout entry (layout[0] is the
    // entry count); it must exist before CalcDataSize so that call can fill it.
    m_entryOffsets.assign(1, std::vector<std::uint32_t>(layout ? layout[0] : 0, 0));
    m_dataSizes.assign(1, 0);
    m_dataSizes[0] = CalcDataSize(layout);
    // CalcWorkSize starts from CurrentDataSize, so it must follow the line that stores
    // m_dataSizes[0].
    m_workSize = CalcWorkSize();
    AllocateMemory();
    m_initialized = 1;
}

const VersionRow* CCollectionBase::VersionRowOf(unsigned version) const
{
    if (!m_mixer || !m_columnRecord)
        return nullptr;
    const void* const* versions = m_mixer->GetTables().versionTable;
    const unsigned kind = ColumnRecord::versionTableIndex(m_columnRecord);
    // A kind past the table, an empty table slot or a version above the column's highest version
    // gives null rather than reading outside the table.
    if (!versions || kind >= ProcTableSize::kVersion || !versions[kind]
        || version > ColumnRecord::highestVersion(m_columnRecord))
        return nullptr;
    return &static_cast<const VersionRow*>(versions[kind])[version];
}

const std::uint32_t* CCollectionBase::LayoutOf(unsigned version) const
{
    const VersionRow* row = VersionRowOf(version);
    return row ? row->layout : nullptr;
}

const std::uint32_t* CCollectionBase::CurrentLayout() const
{
    return m_columnRecord ? LayoutOf(ColumnRecord::memVersion(m_columnRecord)) : nullptr;
}

CElement* CCollectionBase::ElementAt(std::uint32_t element) const
{
    return m_mixer ? m_mixer->GetElement(element) : nullptr;
}

CElement** CCollectionBase::Elements() const
{
    return m_mixer ? m_mixer->GetElements() : nullptr;
}

EPreviewState CCollectionBase::AccessState(const CElement* element) const
{
    // While the memory is initializing, reads and writes always go to the current image, even for
    // an element in preview.
    return !m_mixer->GetInitializing() && element->IsPreviewState() ? kPreviewStatePreview : kPreviewStateCurrent;
}

std::uint32_t CCollectionBase::LayoutDataSize(const std::uint32_t* layout, bool factory,
                                              std::vector<std::uint32_t>* offsets) const
{
    if (!layout)
        return 0;
    const unsigned banks = m_columnRecord ? ColumnRecord::banks(m_columnRecord) : 1;
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < layout[0]; ++i) {
        const std::uint32_t* e = layout + 1 + LayoutEntry::kWords * i;
        const CElement* element = ElementAt(LayoutEntry::element(e));
        const EntryWindow w = windowOf(e, element, 0, 0, banks, factory);
        for (unsigned p = LayoutEntry::firstParam(e); p <= LayoutEntry::lastParam(e); ++p) {
            const std::uint32_t kind = kindOf(element, p);
            const int size = valueBytes(kind);
            // Each value is aligned to its own size; for example, offset 5 before a 4-byte kind
            // becomes 8. Kinds that report no positive size are not aligned.
            if (size > 0)
                offset = alignTo(offset, size);
            // The entry's offset is taken after the first parameter's alignment, so it points at
            // real data rather than padding.
            if (p == LayoutEntry::firstParam(e) && offsets && i < offsets->size())
                (*offsets)[i] = offset;
            offset += blockBytes(kind, w.count);
        }
    }
    // The total is rounded up to an even count; for example, 13 bytes become 14.
    return (offset + 1) & ~1u;
}

std::uint32_t CCollectionBase::CalcDataSize(const std::uint32_t* layout)
{
    // Offsets are recorded only for the current layout, so measuring any other layout leaves the
    // offset tables untouched.
    std::vector<std::uint32_t>* offsets =
        (layout && layout == CurrentLayout() && m_variant < m_entryOffsets.size()) ? &m_entryOffsets[m_variant]
                                                                                  : nullptr;
    return LayoutDataSize(layout, false, offsets);
}

std::uint32_t CCollectionBase::CalcWorkSize()
{
    std::uint32_t size = CurrentDataSize();
    if (!m_columnRecord)
        return size;
    // Versions 0 through the highest are all checked, including each row's record size, so the
    // work area can hold any version's image.
    for (unsigned v = 0; v <= ColumnRecord::highestVersion(m_columnRecord); ++v) {
        if (const std::uint32_t* layout = LayoutOf(v))
            size = std::max(size, LayoutDataSize(layout, false));
        if (const VersionRow* row = VersionRowOf(v))
            size = std::max(size, row->recordSize);
    }
    return size;
}

void CCollectionBase::AllocateMemory()
{
    // The size is rounded up to whole 32-bit words; for example, 10 bytes give 3 words, and all 12
    // bytes are zeroed.
    m_workArea = m_mixer->AllocateMemory((m_workSize + 3) / 4, 4, MemoryLayout::kindOf(10));
    if (m_workArea)
        std::memset(m_workArea, 0, ((m_workSize + 3) / 4) * 4);
    const std::uint32_t extra = ColumnRecord::extraSize(m_columnRecord);
    if (extra != 0) {
        m_extraBuffer = m_mixer->AllocateMemory((extra + 3) / 4, 4, MemoryLayout::kindOf(16));
        if (m_extraBuffer)
            std::memset(m_extraBuffer, 0, ((extra + 3) / 4) * 4);
    }
}

std::uint32_t CCollectionBase::GetNumBanks() const
{
    return m_columnRecord ? ColumnRecord::banks(m_columnRecord) : 0;
}

std::uint32_t CCollectionBase::GetDataSize() const
{
    return m_dataSizes.empty() ? 0 : m_dataSizes[0];
}

std::uint32_t CCollectionBase::CurrentDataSize() const
{
    if (m_dataSizes.empty())
        return 0;
    // A variant without its own size falls back to variant 0.
    return m_variant < m_dataSizes.size() ? m_dataSizes[m_variant] : m_dataSizes[0];
}

std::uint32_t CCollectionBase::GetExtraBufferSize() const
{
    return m_columnRecord ? ColumnRecord::extraSize(m_columnRecord) : 0;
}

void CCollectionBase::SetFlipBalanceCh(bool on)
{
    m_mixer->SetFlipBalanceCh(on);
}

std::uint32_t CCollectionBase::GetMemVersion() const
{
    return m_columnRecord ? ColumnRecord::memVersion(m_columnRecord) : 0;
}

const std::uint8_t* CCollectionBase::GetDefaultRecord(std::uint32_t rawIndex) const
{
    const unsigned image = m_columnRecord ? ColumnRecord::factoryImage(m_columnRecord) : 0;
    const void* const* defaults = m_mixer ? m_mixer->GetTables().defaultTable : nullptr;
    // Factory image number 0 means the column has no default data.
    if (image == 0 || image >= ProcTableSize::kDefaultData || !defaults || !defaults[image])
        return nullptr;
    std::uint32_t size = CurrentDataSize();
    if (size == 0)
        size = LayoutDataSize(CurrentLayout(), false);
    // Records lie back to back at the data size; for example, rawIndex 2 with a size of 100 starts
    // at byte 200.
    return static_cast<const std::uint8_t*>(defaults[image]) + std::size_t(rawIndex) * size;
}
