#pragma once
// Channel copy, paste and move. The memory owns two objects: the first is
// the copy buffer of the memory API, the second the scratch object of a move.

#include "mixcore/memory/callbackparams.h"
#include "mixcore/memory/ka316params.h"

#include <cstdint>

class CMixerMemory;

class CChCopy {
public:
    // One send of an input channel to the copied mix bus.
    struct SendRecord {
        std::uint32_t on;
        std::uint8_t position;
        std::uint16_t level;
    };
    static_assert(sizeof(SendRecord) == 8);
    static constexpr unsigned kInputs = 64;

    CChCopy();
    virtual ~CChCopy();
    CChCopy(const CChCopy&) = delete;
    CChCopy& operator=(const CChCopy&) = delete;

    // Sizes and allocates the buffers; the first object of the memory allocates, the second too.
    virtual void Initialize(CMixerMemory* mixer, bool allocate);
    virtual std::int32_t SetPasteCallbackProc(std::uint32_t mask, MemCallback callback);
    virtual void SetIsMoving(bool on) { m_isMoving = on ? 1 : 0; }
    virtual bool GetIsMoving() const { return m_isMoving != 0; }

    std::uint32_t GetBufferSize() const { return m_bufferSize; }
    std::uint32_t GetValid() const { return m_valid; }

protected:
    CMixerMemory* m_mixer = nullptr;
    const void* m_channelKinds = nullptr;
    std::uint32_t m_bufferSize = 0;
    std::uint8_t* m_buffers[2] = {};
    std::uint32_t m_valid = 0;
    std::uint16_t m_kind = 0;
    std::uint16_t m_pairChannels[2] = {};
    std::uint16_t m_channel = 0;
    std::uint8_t m_pairState[4] = {};
    std::uint16_t m_patches[2] = {};
    KA316Params m_ka316[2] = {};
    std::uint32_t m_ka316Found[2] = {};
    SendRecord* m_sends[2] = {};
    std::int16_t* m_pans[2] = {};
    std::uint32_t m_names[2] = {};
    std::uint16_t m_modeWord = 0;
    std::uint32_t m_isMoving = 0;
    std::uint32_t m_pastingPartner = 0;
};
