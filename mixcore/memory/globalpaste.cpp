#include "mixcore/memory/globalpaste.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"

#include <memory>

CGlobalPaste::CGlobalPaste() = default;

CGlobalPaste::~CGlobalPaste()
{
    if (m_mixer) {
        m_mixer->DeallocateMemory(m_buffer);
        m_mixer->DeallocateMemory(m_channelRecords);
    }
}

void CGlobalPaste::Initialize(CMixerMemory* mixer)
{
    m_mixer = mixer;
    if (mixer->GetLayoutMode() != 0)
        return;
    const CLibraryBase* scenes = mixer->GetLibrary(0);
    m_bufferSize = scenes ? scenes->GetDataSize() : 0;
    const std::uint32_t kind16 = MemoryLayout::kindOf(16);
    m_buffer = static_cast<std::uint8_t*>(mixer->AllocateMemory((m_bufferSize + 3) / 4, 4, kind16));
    void* records = mixer->AllocateMemory(kInputs * sizeof(ChannelRecord) / 4, 4, kind16);
    m_channelRecords = static_cast<ChannelRecord*>(records);
    std::uninitialized_value_construct_n(m_channelRecords, kInputs);
    for (unsigned c = 0; c < kInputs; ++c)
        m_channelRecords[c].name = 0x20202020;
}

std::int32_t CGlobalPaste::SetPasteCallbackProc(std::uint32_t mask, MemCallback callback)
{
    return m_mixer ? m_mixer->SetCallbackProc(mask, callback) : 0;
}
