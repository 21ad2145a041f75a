// CMixerMemory: the 18 memory areas and the allocator.
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/zeroedbytes.h"

#include <cstring>

void CMixerMemory::AllocateMemoryInit()
{
    for (unsigned n = 0; n < MemoryLayout::kAreaCount; ++n) {
        const MemoryLayout::AreaSpec& area = MemoryLayout::area(n);
        std::uint8_t* block = m_blocks[area.block];
        AreaRecord& record = m_areas[n];
        record.header = reinterpret_cast<std::uint32_t*>(block + area.headerOffset);
        record.data = block + area.dataOffset;
        record.size = area.size;
        record.counter = reinterpret_cast<std::uint32_t*>(m_blocks[3]) + area.counterWord;
        *record.header = 0;
        *record.counter = 0;
    }
    zeroedbytes::clear(m_areas[17].data, m_areas[17].size);
    *OverflowTotal() = 0;
}

std::uint32_t* CMixerMemory::OverflowTotal() const
{
    return reinterpret_cast<std::uint32_t*>(m_blocks[2]);
}

void* CMixerMemory::AllocateMemory(std::uint32_t count, std::uint16_t size, std::uint32_t kind)
{
    const unsigned area = kind >> 27;
    if (area >= MemoryLayout::kAreaCount || !m_areas[area].header)
        return nullptr;
    AreaRecord& record = m_areas[area];
    // Values of 2 bytes start on even offsets, values of 4 bytes on multiples
    // of 4; wider values (pointers) on multiples of their size up to 8.
    const std::uint32_t alignMask = size == 0 ? 0 : ((size - 1u) & (size >= 8 ? 7u : 3u));
    while (*record.header & alignMask)
        ++*record.header;
    const std::uint64_t bytes = std::uint64_t(count) * size;
    if (*record.header + bytes < record.size) {
        void* result = record.data + *record.header;
        *record.header += static_cast<std::uint32_t>(bytes);
        return result;
    }
    // The area is full: the memory comes from the heap, counted in the area's
    // counter and the overflow total, and lives as long as the memory.
    m_heapFallbacks.push_back(std::make_unique<std::uint8_t[]>(bytes ? bytes : 1));
    *record.counter += static_cast<std::uint32_t>(bytes);
    *OverflowTotal() += static_cast<std::uint32_t>(bytes);
    return m_heapFallbacks.back().get();
}

void* CMixerMemory::AllocateZeroedMemory(std::uint32_t count, std::uint16_t size, std::uint32_t kind)
{
    const unsigned area = kind >> 27;
    const bool fresh = area < MemoryLayout::kAreaCount && m_areaFresh[area];
    const std::size_t fallbacks = m_heapFallbacks.size();
    // This allocator's own rules: what it hands out is known, whatever a
    // derived memory does with its allocations.
    void* memory = CMixerMemory::AllocateMemory(count, size, kind);
    // A heap fallback is value-initialised, so zero already.
    if (memory && !fresh && m_heapFallbacks.size() == fallbacks)
        zeroedbytes::clear(memory, std::size_t(count) * size);
    return memory;
}

std::int32_t CMixerMemory::DeallocateMemory(void*)
{
    return 0;
}

std::uint32_t CMixerMemory::GetMemorySize(std::uint32_t kind) const
{
    if (kind == 1)
        return m_blocks[2] ? *OverflowTotal() : 0;
    const unsigned area = kind >> 27;
    if (area >= MemoryLayout::kAreaCount || !m_areas[area].header)
        return 0;
    return *m_areas[area].header;
}

void* CMixerMemory::GetMemoryAddress(std::uint32_t kind) const
{
    const unsigned area = kind >> 27;
    if (area >= MemoryLayout::kAreaCount)
        return nullptr;
    // Whoever has the address may write anywhere in the area.
    m_areaFresh[area] = false;
    return m_areas[area].data;
}

std::uint32_t CMixerMemory::GetAreaOverflow(unsigned area) const
{
    if (area >= MemoryLayout::kAreaCount || !m_areas[area].counter)
        return 0;
    return *m_areas[area].counter;
}
