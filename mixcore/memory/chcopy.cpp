#include "mixcore/memory/chcopy.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/stackedcallback.h"

#include <algorithm>
#include <cstring>
#include <memory>

CChCopy::CChCopy() = default;

CChCopy::~CChCopy()
{
    if (!m_mixer)
        return;
    for (unsigned i = 0; i < 2; ++i) {
        m_mixer->DeallocateMemory(m_buffers[i]);
        m_mixer->DeallocateMemory(m_sends[i]);
        m_mixer->DeallocateMemory(m_pans[i]);
    }
}

void CChCopy::Initialize(CMixerMemory* mixer, bool allocate)
{
    m_mixer = mixer;
    const CLibraryBase* inputs = mixer->GetLibrary(3);
    const CLibraryBase* outputs = mixer->GetLibrary(4);
    m_bufferSize = std::max(inputs ? inputs->GetDataSize() : 0u, outputs ? outputs->GetDataSize() : 0u);
    if (!allocate || mixer->GetLayoutMode() == 0) {
        const std::uint32_t kind16 = MemoryLayout::kindOf(16);
        for (unsigned i = 0; i < 2; ++i) {
            m_buffers[i] = static_cast<std::uint8_t*>(mixer->AllocateMemory((m_bufferSize + 3) / 4, 4, kind16));
            void* sends = mixer->AllocateMemory(kInputs * sizeof(SendRecord) / 4, 4, kind16);
            m_sends[i] = static_cast<SendRecord*>(sends);
            std::uninitialized_value_construct_n(m_sends[i], kInputs);
            void* pans = mixer->AllocateMemory(kInputs, 2, kind16);
            m_pans[i] = static_cast<std::int16_t*>(pans);
            std::uninitialized_value_construct_n(m_pans[i], kInputs);
        }
    }
    m_isMoving = 0;
}

std::int32_t CChCopy::SetPasteCallbackProc(std::uint32_t mask, MemCallback callback)
{
    return m_mixer ? m_mixer->SetCallbackProc(mask, callback) : 0;
}
