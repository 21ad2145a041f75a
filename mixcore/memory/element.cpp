// CElement: building, descriptor queries, limits and defaults, mixer-wide state.
#include "mixcore/memory/element.h"

#include "mixcore/memory/memids.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/collectionbase.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/valuecodec.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Allocates a table of n null pointers in an area of the mixer.
std::uint8_t** allocatePointerTable(CMixerMemory* mixer, std::uint32_t n, unsigned area)
{
    // The table is asked for as n entries of pointer size in the kind of the given area, and a
    // failed allocation comes back as null.
    void* memory = mixer->AllocateMemory(n, static_cast<std::uint16_t>(sizeof(void*)), MemoryLayout::kindOf(area));
    if (!memory)
        return nullptr;
    auto* table = static_cast<std::uint8_t**>(memory);
    // Value-construction sets every entry to nullptr, so any parameter whose run is never
    // allocated reads as absent.
    std::uninitialized_value_construct_n(table, n);
    return table;
}

std::uint8_t* allocateBytes(CMixerMemory* mixer, std::uint32_t n, std::uint32_t kind)
{
    return static_cast<std::uint8_t*>(mixer->AllocateMemory(n, 1, kind));
}

std::uint8_t* allocateValues(CMixerMemory* mixer, std::uint8_t kind, std::uint32_t channels, std::uint32_t area)
{
    const unsigned size = valuecodec::valueSize(kind);
    // A kind whose value size is 0 is packed one bit per channel into single bytes: 10 channels
    // give (10+7)/8 = 2 bytes. Any other kind gets one entry of its value size per channel: 10
    // channels of a 2-byte kind give 10 entries of 2 bytes.
    const std::uint32_t count = size == 0 ? (channels + 7) / 8 : channels;
    return static_cast<std::uint8_t*>(
        mixer->AllocateMemory(count, static_cast<std::uint16_t>(size == 0 ? 1 : size), area));
}

} // namespace

CElement::CElement() = default;

CElement::~CElement()
{
    // The storage lies in the mixer's areas and is given back with them.
    if (m_mixer && m_current)
        m_mixer->DeallocateMemory(m_current);
}

// Each call also resets mixer-wide state at its end: the related-dirty and preview-dirty words,
// the FadDB table and the Redirect and SentEvent switches. Whichever element is built last
// therefore leaves them in that state.
void CElement::Initialize(const ElementDesc* row, CMixerMemory* mixer, std::uint32_t index)
{
    m_row = row;
    m_mixer = mixer;
    m_paramDescs = mixer->GetTables().paramDesc;
    m_index = index;
    m_dataSize = 0;
    m_hasPairParam = false;
    // Bit n of the row's low 24 bits asks for dirty set n. The row's top five bits (0xF8000000)
    // are the memory kind, used for the current runs and by GetMemoryKind.
    m_flagRequire = row[0] & 0xFFFFFF;
    m_keepsEditFlags = ElementRow::hasEditFlags(row);
    m_keepsPlayBuffer = ElementRow::hasPlayBuffer(row);
    m_hasPreview = ElementRow::hasPreview(row);
    m_area = ElementRow::area(row);
    m_channels = ElementRow::channels(row);
    m_params = ElementRow::params(row);
    m_groups = ElementRow::groups(row);
    // Set 0 holds one bit per group per channel, and the other sets one bit per parameter per
    // channel, rounded up to bytes. For example, 4 channels by 3 groups is 12 bits, which takes 2
    // bytes.
    m_set0Bytes = (m_channels * m_groups + 7) / 8;
    m_setBytes = (m_channels * m_params + 7) / 8;

    // Area 31 marks an element without data. For it m_current stays null, so HasData is false and
    // StoredRun gives null, which makes reads answer 0.
    if (m_area != kNoDataArea && m_area < MemoryLayout::kAreaCount) {
        const std::uint32_t areaKind = row[0] & 0xF8000000u;
        // The pointer tables go to area 10, while the runs go to the row's kind. Play-buffer runs
        // go to area 12 and preview runs to area 11.
        m_current = allocatePointerTable(mixer, m_params, 10);
        if (m_keepsPlayBuffer)
            m_playBuffer = allocatePointerTable(mixer, m_params, 10);
        if (m_hasPreview)
            m_preview = allocatePointerTable(mixer, m_params, 10);

        for (std::uint32_t p = 0; p < m_params; ++p) {
            const ParamDesc& d = *Desc(p);
            // runSize is added to m_dataSize even when the parameter's initial fill is skipped.
            const std::uint32_t runSize = valuecodec::runSize(d.kind, m_channels);
            m_current[p] = allocateValues(mixer, d.kind, m_channels, areaKind);
            if (m_playBuffer)
                m_playBuffer[p] = allocateValues(mixer, d.kind, m_channels, MemoryLayout::kindOf(12));
            if (m_preview)
                m_preview[p] = allocateValues(mixer, d.kind, m_channels, MemoryLayout::kindOf(11));
            m_dataSize += runSize;
            if (d.pairCopyKind != 0)
                m_hasPairParam = true;
            mixer->WidenPairKindRange(d.pairCopyKind, index);

            // Initial fill of the current run.
            std::uint8_t* run = m_current[p];
            // initialFill 1 takes the minimum (zero bits for kind 0), 2 the maximum (all ones) and
            // 3 the default. Any other value leaves the run as allocated. Only the current run is
            // filled here; preview and play-buffer runs are not.
            if (d.kind == 0) {
                std::uint8_t fill = 0;
                bool clearTail = false;
                if (d.initialFill == 1) {
                    fill = 0x00;
                } else if (d.initialFill == 2) {
                    fill = 0xFF;
                    clearTail = true;
                } else if (d.initialFill == 3) {
                    fill = d.defaultValue != 0 ? 0xFF : 0x00;
                } else {
                    continue;
                }
                std::memset(run, fill, runSize);
                // Only fill 2 clears the bits past the last channel. With 10 channels, 10 % 8 = 2,
                // so the last byte is masked with 0x03. Fill 3 with a nonzero default keeps them
                // set.
                if (clearTail && (m_channels % 8) != 0 && runSize > 0)
                    run[runSize - 1] &= static_cast<std::uint8_t>((1u << (m_channels % 8)) - 1);
            } else {
                std::int32_t value;
                if (d.initialFill == 1)
                    value = d.minimum;
                else if (d.initialFill == 2)
                    value = d.maximum;
                else if (d.initialFill == 3)
                    value = d.defaultValue;
                else
                    continue;
                // Other kinds store the chosen value in each channel through the codec.
                for (std::uint32_t c = 0; c < m_channels; ++c)
                    valuecodec::write(run, d.kind, c, value);
            }
        }

        const std::uint32_t kind17 = MemoryLayout::kindOf(17);
        // Dirty sets, and their preview twins, exist only for the bits requested in m_flagRequire.
        // Set 0 is sized by groups, the rest by parameters.
        for (unsigned n = 0; n < DirtyFlag::kSetCount; ++n) {
            if (!(m_flagRequire & (1u << n)))
                continue;
            m_dirty[n] = allocateBytes(mixer, SetBytes(n), kind17);
            if (m_hasPreview)
                m_previewDirty[n] = allocateBytes(mixer, SetBytes(n), kind17);
        }
        // Only scene elements (area 0) get a deliver mask, with one bit per parameter per channel.
        if (m_area == 0)
            m_deliverMask = allocateBytes(mixer, m_setBytes, kind17);
        // Index-dirty sets hold one bit per group for set 0 and one per parameter for the others,
        // without channels. Entries for sets that were not requested stay null.
        if (m_channels > 1) {
            m_indexDirty = allocatePointerTable(mixer, DirtyFlag::kSetCount, 10);
            for (unsigned n = 0; n < DirtyFlag::kSetCount && m_indexDirty; ++n) {
                if (m_flagRequire & (1u << n))
                    m_indexDirty[n] = allocateBytes(mixer, n == 0 ? (m_groups + 7) / 8 : (m_params + 7) / 8, kind17);
            }
        }
    }
    // This sits outside the data branch, so an element in area 31 still gets edit flags when its
    // row asks for them.
    if (m_keepsEditFlags)
        m_editFlags = allocateBytes(mixer, m_setBytes, MemoryLayout::kindOf(17));

    m_dirtySummary = 0;
    auto& machine = mixer->Machine();
    machine.relatedDirtyFlags = DirtyFlag::kAll;
    machine.previewDirtyMask = DirtyFlag::kAll;
    mixer->SetFadDBTable(nullptr);
    mixer->SetSwitch(CMixerMemory::Switch::Redirect, false);
    m_checkPass = false;
    mixer->SetSwitch(CMixerMemory::Switch::SentEvent, false);
}

std::uint32_t CElement::GetIndParamDescIndex(std::uint32_t parameter) const
{
    // A parameter past the end answers 0, which is also a valid record index and a valid group.
    return parameter < m_params ? ElementRow::paramRecord(m_row, parameter) : 0;
}

std::uint32_t CElement::GetIndParamKind(std::uint32_t parameter) const
{
    const ParamDesc* d = Desc(parameter);
    return d ? d->kind : 0;
}

std::uint32_t CElement::GetIndParamSize(std::uint32_t parameter) const
{
    // The size is the low seven bits of the kind.
    return GetIndParamKind(parameter) & 0x7F;
}

std::uint32_t CElement::GetIndParamGroup(std::uint32_t parameter) const
{
    return parameter < m_params ? ElementRow::paramGroup(m_row, parameter) : 0;
}

std::uint32_t CElement::GetMemoryKind() const
{
    // Without a row, the no-data area is shifted into the kind bits: 31 << 27 = 0xF8000000.
    return m_row ? (m_row[0] & 0xF8000000u) : (kNoDataArea << 27);
}

std::uint32_t CElement::GetMaxParamsInGroup() const
{
    std::uint32_t best = 0;
    // Each group is counted by scanning all parameters, which costs groups × parameters steps.
    for (std::uint32_t g = 0; g < m_groups; ++g) {
        std::uint32_t n = 0;
        for (std::uint32_t p = 0; p < m_params; ++p)
            if (ElementRow::paramGroup(m_row, p) == g)
                ++n;
        best = std::max(best, n);
    }
    return best;
}

std::int32_t CElement::GetParamsInGroup(std::uint32_t group, std::uint32_t channel, std::uint32_t* first,
                                        std::int32_t* values) const
{
    // On a bad group, GetMaxParamsInGroup() + 1 words of values are zeroed and *first is left
    // untouched.
    if (group >= m_groups) {
        const std::uint32_t n = GetMaxParamsInGroup() + 1;
        std::fill(values, values + n, 0);
        return MemResult::kOutOfRange;
    }
    std::uint32_t count = 0;
    for (std::uint32_t p = 0; p < m_params; ++p) {
        if (ElementRow::paramGroup(m_row, p) != group)
            continue;
        // *first is written only when the group has at least one parameter.
        if (count == 0 && first)
            *first = p;
        // values[0] receives the count and values[1..count] the values in parameter order, each
        // read through the virtual GetIndParamCore on the automatic image.
        values[1 + count] = GetIndParamCore(channel, p, kPreviewStateAuto);
        ++count;
    }
    values[0] = static_cast<std::int32_t>(count);
    return MemResult::kOk;
}

std::int32_t CElement::GetIndParamMinCore(std::uint32_t parameter) const
{
    const ParamDesc* d = Desc(parameter);
    return d ? d->minimum : 0;
}

std::int32_t CElement::GetIndParamMaxCore(std::uint32_t parameter) const
{
    const ParamDesc* d = Desc(parameter);
    return d ? d->maximum : 0;
}

void CElement::GetIndParamMinMaxCore(std::int32_t* minimum, std::int32_t* maximum, std::uint32_t parameter) const
{
    *minimum = GetIndParamMinCore(parameter);
    *maximum = GetIndParamMaxCore(parameter);
}

std::int32_t CElement::GetIndParamMin(std::uint32_t parameter, std::uint32_t channel) const
{
    const ParamDesc* d = Desc(parameter);
    if (!d)
        return 0;
    const TableGlobal& t = m_mixer->GetTables();
    // A limit procedure is used only when its index is nonzero, lies below the table size, and
    // both the table and its entry are present. Otherwise the descriptor's minimum stands. The
    // procedure gets the descriptor minimum in the record, with false to ask for a minimum.
    if (d->limitProc != 0 && d->limitProc < ProcTableSize::kMinMax && t.minMaxProcTable
        && t.minMaxProcTable[d->limitProc]) {
        ElemParamRec rec{m_index, channel, parameter, d->minimum};
        return t.minMaxProcTable[d->limitProc](Elements(), &rec, false);
    }
    return d->minimum;
}

std::int32_t CElement::GetIndParamMax(std::uint32_t parameter, std::uint32_t channel) const
{
    const ParamDesc* d = Desc(parameter);
    if (!d)
        return 0;
    const TableGlobal& t = m_mixer->GetTables();
    if (d->limitProc != 0 && d->limitProc < ProcTableSize::kMinMax && t.minMaxProcTable
        && t.minMaxProcTable[d->limitProc]) {
        ElemParamRec rec{m_index, channel, parameter, d->maximum};
        // Here the procedure gets the descriptor maximum, with true to ask for a maximum.
        return t.minMaxProcTable[d->limitProc](Elements(), &rec, true);
    }
    return d->maximum;
}

void CElement::GetIndParamMinMaxByProc(std::int32_t* minimum, std::int32_t* maximum, std::uint32_t parameter,
                                       std::uint32_t channel) const
{
    *minimum = GetIndParamMin(parameter, channel);
    *maximum = GetIndParamMax(parameter, channel);
}

std::int32_t CElement::GetIndParamDefault(std::uint32_t parameter) const
{
    const ParamDesc* d = Desc(parameter);
    return d ? d->defaultValue : 0;
}

std::int32_t CElement::GetIndParamDefault(std::uint32_t channel, std::uint32_t parameter) const
{
    const ParamDesc* d = Desc(parameter);
    if (!d)
        return 0;
    const TableGlobal& t = m_mixer->GetTables();
    // The procedure gets all elements, the libraries, this element's index, the parameter and the
    // channel. Its conditions match those of the limit procedures.
    if (d->defaultProc != 0 && d->defaultProc < ProcTableSize::kDefault && t.defaultProcTable
        && t.defaultProcTable[d->defaultProc])
        return t.defaultProcTable[d->defaultProc](Elements(), m_mixer->GetLibraries(), m_index, parameter, channel);
    return d->defaultValue;
}

bool CElement::HasDefaultProc(std::uint32_t parameter) const
{
    const ParamDesc* d = Desc(parameter);
    return d && d->defaultProc != 0;
}

std::uint32_t CElement::GetIndPairCopyParamKind(std::uint32_t parameter) const
{
    const ParamDesc* d = Desc(parameter);
    return d ? d->pairCopyKind : 0;
}

std::uint32_t CElement::GetIndPairResetParamKind(std::uint32_t parameter) const
{
    const ParamDesc* d = Desc(parameter);
    return d ? d->pairResetKind : 0;
}

std::int32_t CElement::GetIndPairElement(std::uint32_t parameter, std::uint32_t* element) const
{
    // Pair-copy kinds 1 to 4 index this table, so kind 2 gives element 28. Kind 0 or anything
    // above 4 gives element 0 and kNotAvailable.
    static constexpr std::uint32_t kPairElements[] = {0, 30, 28, 76, 90};
    const std::uint32_t kind = GetIndPairCopyParamKind(parameter);
    if (kind >= 1 && kind <= 4) {
        *element = kPairElements[kind];
        return MemResult::kOk;
    }
    *element = 0;
    return MemResult::kNotAvailable;
}

// Mixer-wide state.

void CElement::SetGroupPairEnable(bool on)
{
    // The switch is set even when nothing may be announced. The announcement carries 1 for on and
    // 0 for off, with all flags.
    m_mixer->SetSwitch(CMixerMemory::Switch::GroupPairEnable, on);
    if (m_mixer->CanAnnounce())
        m_mixer->Announce(CallbackKind::kGroupPairEnable, DirtyFlag::kAll, {on ? 1u : 0u});
}

std::int32_t CElement::SetCallbackProc(std::uint32_t mask, MemCallback callback)
{
    return m_mixer->SetCallbackProc(mask, callback);
}

std::uint32_t CElement::GetLibColVersion(std::uint32_t n) const
{
    // Libraries are numbered first, then collections. With 3 libraries, n = 4 reads collection 1.
    // A number past both answers 0.
    const std::uint32_t libraries = m_mixer->GetLibraryCount();
    if (n < libraries)
        return m_mixer->GetLibraries()[n]->GetMemVersion();
    n -= libraries;
    if (n < m_mixer->GetCollectionCount())
        return m_mixer->GetCollections()[n]->GetMemVersion();
    return 0;
}

void CElement::SetSceneBaseAddress(void* base) { m_mixer->SetSceneBase(base); }
void* CElement::GetSceneBaseAddress() const { return m_mixer->GetSceneBase(); }
// Redirect shifts every scene-element run by the alternative minus the base. Setting the
// alternative equal to the base makes reads and writes hit the stored image, and IsEditBuffer then
// answers true.
void CElement::SetSceneAlternativeAddress(void* address) { m_mixer->Machine().sceneAlternative = address; }
void* CElement::GetSceneAlternativeAddress() const { return m_mixer->Machine().sceneAlternative; }
void CElement::SetPreviewBaseAddress(void* base) { m_mixer->SetPreviewBase(base); }
void* CElement::GetPreviewBaseAddress() const { return m_mixer->GetPreviewBase(); }
// The preview image's redirection uses this address against the preview base, in the same way as
// the scene.
void CElement::SetPreviewAlternativeAddress(void* address) { m_mixer->Machine().previewAlternative = address; }
void* CElement::GetPreviewAlternativeAddress() const { return m_mixer->Machine().previewAlternative; }
// The play-buffer base is kept by the mixer, and Redirect does not use it.
void CElement::SetPlayBuffereBaseAddress(void* base) { m_mixer->SetPlayBufferBase(base); }
void* CElement::GetPlayBufferBaseAddress() const { return m_mixer->GetPlayBufferBase(); }
