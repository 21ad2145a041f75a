/*
 * Copies the used bytes of every console-data area except the library-entry and pointer areas,
 * plus each element's dirty summary, and Restore writes both back into a memory of the same
 * layout.
 */
#include "mixcore/memory/memorysnapshot.h"

#include "mixcore/memory/element.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"

#include <cstring>

namespace {

constexpr unsigned kSceneEntryArea = 8;
constexpr unsigned kEntryArea = 9;

bool taken(unsigned area)
{
    return area != kSceneEntryArea && area != kEntryArea && !MemoryLayout::holdsPointers(area);
}

} // namespace

CMemorySnapshot::CMemorySnapshot(const CMixerMemory& memory)
{
    for (unsigned n = 0; n < MemoryLayout::kAreaCount; ++n) {
        if (!taken(n))
            continue;
        const std::uint32_t kind = MemoryLayout::kindOf(n);
        const auto* data = static_cast<const std::uint8_t*>(memory.GetMemoryAddress(kind));
        const std::uint32_t used = memory.GetMemorySize(kind);
        // Only the bytes GetMemorySize reports are kept; an area with no address or nothing used
        // is skipped and left as it is on restore.
        if (data && used)
            m_areas.push_back({n, std::vector<std::uint8_t>(data, data + used)});
    }
    m_dirtySummaries.reserve(memory.GetElementCount());
    for (std::uint32_t e = 0; e < memory.GetElementCount(); ++e) {
        const CElement* element = memory.GetElement(e);
        // A missing element stores 0 so the summaries stay indexed by element number.
        m_dirtySummaries.push_back(element ? element->GetDirtySummary() : 0);
    }
}

void CMemorySnapshot::Restore(CMixerMemory& memory) const
{
    for (const Area& area : m_areas) {
        const std::uint32_t kind = MemoryLayout::kindOf(area.index);
        if (auto* data = static_cast<std::uint8_t*>(memory.GetMemoryAddress(kind)))
            std::memcpy(data, area.bytes.data(), area.bytes.size());
    }
    // Stops at the smaller of the two counts.
    for (std::uint32_t e = 0; e < memory.GetElementCount() && e < m_dirtySummaries.size(); ++e)
        if (CElement* element = memory.GetElement(e))
            element->RestoreDirtySummary(m_dirtySummaries[e]);
}
