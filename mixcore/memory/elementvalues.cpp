/*
 * Copies the raw bytes of every parameter run of each element with data, for the current image
 * and, where the element keeps one, the preview image, tagged with element, parameter and image.
 * Restore walks those copies against another memory and skips any whose run is missing or sized
 * differently. It then writes back, channel by channel, only the decoded values that differ and
 * are not kept, marking each one dirty.
 */
#include "mixcore/memory/elementvalues.h"

#include "mixcore/memory/element.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/valuecodec.h"

#include <cstring>

CElementValues::CElementValues(const CMixerMemory& memory)
{
    for (std::uint32_t e = 0; e < memory.GetElementCount(); ++e) {
        const CElement* element = memory.GetElement(e);
        if (!element || !element->HasData())
            continue;
        for (std::uint32_t p = 0; p < element->GetNumParams(); ++p) {
            const auto kind = static_cast<std::uint8_t>(element->GetIndParamKind(p));
            // The byte length follows from the value kind and channel count; Restore recomputes it
            // on the target to reject a run of another shape.
            const std::uint32_t size = valuecodec::runSize(kind, element->GetChannels());
            for (EPreviewState image : {kPreviewStateCurrent, kPreviewStatePreview}) {
                if (image == kPreviewStatePreview && !element->HasPreview())
                    continue;
                const std::uint8_t* run = element->GetCurrentParamPtr(p, image);
                if (run)
                    m_runs.push_back({e, p, image, std::vector<std::uint8_t>(run, run + size)});
            }
        }
    }
}

std::size_t CElementValues::Restore(CMixerMemory& memory, std::uint32_t flags, const Kept& kept) const
{
    std::size_t written = 0;
    for (const Run& r : m_runs) {
        CElement* element = memory.GetElement(r.element);
        if (!element || r.parameter >= element->GetNumParams())
            continue;
        const auto kind = static_cast<std::uint8_t>(element->GetIndParamKind(r.parameter));
        const std::uint32_t channels = element->GetChannels();
        std::uint8_t* run = element->GetCurrentParamPtr(r.parameter, r.image);
        // Another memory's shape: nothing of it is taken.
        if (!run || valuecodec::runSize(kind, channels) != r.bytes.size())
            continue;
        // An identical run is skipped whole before any per-channel decoding.
        if (std::memcmp(run, r.bytes.data(), r.bytes.size()) == 0)
            continue;
        for (std::uint32_t c = 0; c < channels; ++c) {
            const std::int32_t value = valuecodec::read(r.bytes.data(), kind, c);
            // An empty Kept keeps nothing; a channel already holding the value is neither written
            // nor counted.
            if (valuecodec::read(run, kind, c) == value || (kept && kept(r.element, r.parameter, c)))
                continue;
            valuecodec::write(run, kind, c, value);
            element->SetIndParamDirtyCore(c, r.parameter, flags, r.image);
            ++written;
        }
    }
    return written;
}
