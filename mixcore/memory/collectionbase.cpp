#include "mixcore/memory/collectionbase.h"

#include "mixcore/memory/element.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/valuecodec.h"

#include <algorithm>
#include <cstring>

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
    const unsigned filter = ColumnRecord::deliverFilter(columnRecord);
    const DeliverFilter* filters = mixer->GetTables().deliverFilterTable;
    m_deliverFilter = (filter >= 1 && filter <= 6 && filters) ? filters[filter] : nullptr;
    m_variant = 0;
    const std::uint32_t* layout = CurrentLayout();
    m_entryOffsets.assign(1, std::vector<std::uint32_t>(layout ? layout[0] : 0, 0));
    m_dataSizes.assign(1, 0);
    m_dataSizes[0] = CalcDataSize(layout);
    m_workSize = CalcWorkSize();
    AllocateMemory();
    m_initialized = 1;
}

const std::uint32_t* CCollectionBase::LayoutOf(unsigned version) const
{
    const void* const* versions = m_mixer ? m_mixer->GetTables().versionTable : nullptr;
    const unsigned kind = ColumnRecord::versionTableIndex(m_columnRecord);
    if (!versions || kind >= ProcTableSize::kVersion || !versions[kind]
        || version > ColumnRecord::highestVersion(m_columnRecord))
        return nullptr;
    return static_cast<const VersionRow*>(versions[kind])[version].layout;
}

const std::uint32_t* CCollectionBase::CurrentLayout() const
{
    return LayoutOf(ColumnRecord::memVersion(m_columnRecord));
}

std::uint32_t CCollectionBase::CalcDataSize(const std::uint32_t* layout)
{
    if (!layout)
        return 0;
    const std::uint32_t entries = layout[0];
    std::vector<std::uint32_t>* offsets =
        (layout == CurrentLayout() && m_variant < m_entryOffsets.size()) ? &m_entryOffsets[m_variant] : nullptr;
    const unsigned banks = std::max(1u, ColumnRecord::banks(m_columnRecord));
    std::uint32_t offset = 0;
    std::uint32_t pendingBits = 0;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint32_t* e = layout + 1 + LayoutEntry::kWords * i;
        const CElement* element = m_mixer->GetElement(LayoutEntry::element(e));
        const bool banked = (LayoutEntry::flags(e) & LayoutEntry::kBanked) != 0;
        for (unsigned p = LayoutEntry::firstParam(e); p <= LayoutEntry::lastParam(e); ++p) {
            if (pendingBits) {
                ++offset;
                pendingBits = 0;
            }
            const std::uint8_t kind = element ? static_cast<std::uint8_t>(element->GetIndParamKind(p)) : 0xFF;
            const std::uint32_t count =
                banked ? (element ? element->GetChannels() / banks : 0) : LayoutEntry::channels(e);
            const unsigned width = kind & 0x7F;
            const bool known = kind == 0 || width == 1 || width == 2 || width == 4;
            if (known && kind != 0)
                while (offset % width)
                    ++offset;
            if (p == LayoutEntry::firstParam(e) && offsets && i < offsets->size())
                (*offsets)[i] = offset;
            if (!known)
                continue; // takes no space
            if (kind == 0) {
                offset += count / 8;
                pendingBits = count % 8;
            } else {
                offset += count * width;
            }
        }
        if (pendingBits) {
            ++offset;
            pendingBits = 0;
        }
    }
    return (offset + 1) & ~1u;
}

std::uint32_t CCollectionBase::CalcWorkSize()
{
    std::uint32_t size = m_dataSizes.empty() ? 0 : m_dataSizes[0];
    const unsigned current = ColumnRecord::memVersion(m_columnRecord);
    for (unsigned v = 0; v <= ColumnRecord::highestVersion(m_columnRecord); ++v) {
        if (v == current)
            continue;
        if (const std::uint32_t* layout = LayoutOf(v))
            size = std::max(size, CalcDataSize(layout));
    }
    return size;
}

void CCollectionBase::AllocateMemory()
{
    m_workArea = m_mixer->AllocateMemory((m_workSize + 3) / 4, 4, MemoryLayout::kindOf(10));
    const std::uint32_t extra = ColumnRecord::extraSize(m_columnRecord);
    if (extra != 0) {
        m_extraBuffer = m_mixer->AllocateMemory((extra + 3) / 4, 4, MemoryLayout::kindOf(16));
        if (m_extraBuffer)
            std::memset(m_extraBuffer, 0, ((extra + 3) / 4) * 4);
    }
}

std::uint32_t CCollectionBase::GetNumBanks() const
{
    return ColumnRecord::banks(m_columnRecord);
}

std::uint32_t CCollectionBase::GetDataSize() const
{
    return m_dataSizes.empty() ? 0 : m_dataSizes[0];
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

std::int32_t CCollectionBase::DeliverParamsWithEnableCore(std::uint16_t, std::uint32_t, bool, const void*)
{
    // Image delivery comes with the image coder of the collections.
    return MemResult::kNotAvailable;
}

std::int32_t CCollectionBase::DeliverFactoryData(std::uint32_t flags)
{
    const unsigned image = m_columnRecord ? ColumnRecord::factoryImage(m_columnRecord) : 0;
    const void* const* defaults = m_mixer ? m_mixer->GetTables().defaultTable : nullptr;
    if (image == 0 || image >= ProcTableSize::kDefaultData || !defaults || !defaults[image])
        return MemResult::kNotAvailable;
    return DeliverParamsWithEnableCore(0x8000, flags, true, defaults[image]);
}
