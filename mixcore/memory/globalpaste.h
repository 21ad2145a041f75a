#pragma once
// A snapshot of the current scene pasted, in chosen parts, into a stored
// scene. The memory creates one and initializes it with itself.

#include "mixcore/memory/callbackparams.h"
#include "mixcore/memory/ka316params.h"

#include <cstdint>

class CMixerMemory;

class CGlobalPaste {
public:
    // What the snapshot keeps of one input channel.
    struct ChannelRecord {
        KA316Params ka316;
        std::uint32_t found;
        std::uint32_t name;   // four characters of the channel name
        std::uint16_t patch;
    };
    static_assert(sizeof(ChannelRecord) == 28);
    static constexpr unsigned kInputs = 64;

    CGlobalPaste();
    virtual ~CGlobalPaste();
    CGlobalPaste(const CGlobalPaste&) = delete;
    CGlobalPaste& operator=(const CGlobalPaste&) = delete;

    virtual void Initialize(CMixerMemory* mixer);
    virtual std::uint32_t HasValidData() const { return m_valid; }
    virtual std::int32_t SetPasteCallbackProc(std::uint32_t mask, MemCallback callback);

    std::uint32_t GetBufferSize() const { return m_bufferSize; }
    const ChannelRecord* GetChannelRecords() const { return m_channelRecords; }

protected:
    CMixerMemory* m_mixer = nullptr;
    std::uint32_t m_bufferSize = 0;
    std::uint8_t* m_buffer = nullptr;
    ChannelRecord* m_channelRecords = nullptr;
    std::uint32_t m_valid = 0;
};
