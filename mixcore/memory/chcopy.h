#pragma once
// Channel copy, paste and move. The memory owns two objects: the first is
// the copy buffer of the memory API, the second the scratch object of a move.

#include "mixcore/memory/callbackparams.h"
#include "mixcore/memory/ka316params.h"

#include <cstdint>
#include <vector>

class CMixerMemory;

// What HasValidData tells of the held copy.
struct ChCopyInfo {
    std::uint16_t kind;
    std::uint16_t channel;  // the even channel of a copied pair, else the copied channel
    std::uint16_t odd;      // the odd channel of the pair
    std::uint16_t modeWord; // the layout mode at copy time
    std::uint32_t paired;
};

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
    // Copies a channel of a kind (0 inputs, 1 mix buses, 2 matrices, 3 stereo
    // outputs); with both, also its partner as though the two were paired.
    virtual std::int32_t Copy(std::uint16_t kind, std::uint16_t channel, bool both);
    // Pastes the copy into a channel of the same kind (and into its partner
    // when the destination is paired or pairMode is set).
    virtual std::int32_t Paste(std::uint16_t kind, std::uint16_t channel, std::uint32_t flags, bool noFilter,
                               bool pairMode);
    virtual std::uint32_t HasValidData(ChCopyInfo* info) const;
    virtual std::int32_t SetPasteCallbackProc(std::uint32_t mask, MemCallback callback);
    virtual void CopyMemberVariables(const CChCopy* source);
    // How a move of input channels shifts them: 0 no move, 1 single channels, 2 pairs.
    virtual std::int32_t ChMoveChannels(std::uint32_t from, std::uint32_t to) const;
    virtual std::int32_t ChMove(std::uint32_t from, std::uint32_t to, std::uint32_t flags);
    virtual void SetIsMoving(bool on) { m_isMoving = on ? 1 : 0; }
    virtual bool GetIsMoving() const { return m_isMoving != 0; }
    // The two held names (four blanks without a copy), each ended by a zero.
    virtual void GetChNameOnBuffer(char* even, char* odd) const;

    std::uint32_t GetBufferSize() const { return m_bufferSize; }
    std::uint32_t GetValid() const { return m_valid; }

protected:
    struct KindRow;
    static const KindRow* Row(std::uint16_t kind);
    std::int32_t Read(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter) const;
    void SetRelated(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                    std::uint32_t flags) const;
    void SetPairData(const KindRow& row, std::uint32_t element, std::uint32_t parameter, std::uint32_t channel,
                     std::int32_t value, std::uint32_t flags, bool noFilter) const;
    void ReadPairState(const KindRow& row, std::uint32_t channel);
    void Announce(std::uint32_t kind, std::uint32_t mask, std::uint32_t a, std::uint32_t b) const;
    void CopyMoveExtras(std::uint32_t slot, std::uint32_t channel);
    void PasteMoveExtras(std::uint32_t slot, std::uint32_t channel, std::uint32_t flags, bool noFilter) const;
    std::int32_t MoveStep(CChCopy& scratch, std::uint32_t from, std::uint32_t to, bool pairs, std::uint32_t flags);

    // What a move carries besides the image: the channel's safe, tracking,
    // key-in and insert settings, and the output patch points that take the
    // channel as their source.
    static constexpr unsigned kMoveValues = 11;
    struct MoveExtras {
        std::int32_t values[kMoveValues] = {};
        std::vector<bool> sources;
    };
    MoveExtras m_moveExtras[2];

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
