#pragma once
// A snapshot of the current scene pasted, in chosen parts, into a stored
// scene. The memory creates one and initializes it with itself.

#include "mixcore/memory/callbackparams.h"
#include "mixcore/memory/ka316params.h"

#include <cstdint>

class CElement;
class CLibraryBase;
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
    // Snapshots the current scene and the patch, name and converter unit of every input.
    virtual std::int32_t Copy();
    // Pastes the snapshot, through the filter of kind (0 inputs, 1 outputs,
    // 2 others), into a stored scene; the input kind also writes the patches,
    // names and converter units of the selected inputs into the input patch
    // and head-amp entries the scene links to.
    virtual std::int32_t Paste(std::uint16_t kind, std::uint16_t scene, std::uint32_t flags);
    // Whether an entry of a linked library (1 input patch, 2 output patch,
    // 11 head amp) is held by a protected (user read-only) scene.
    virtual bool CheckLinkedLibraryProtection(CElement** elements, std::uint16_t libraryKind, std::uint16_t number);
    virtual bool CheckLinkedLibraryUserReadOnly(CElement** elements, std::uint16_t libraryKind,
                                                std::uint16_t number);
    virtual std::int32_t SetPasteCallbackProc(std::uint32_t mask, MemCallback callback);

    std::uint32_t GetBufferSize() const { return m_bufferSize; }
    const ChannelRecord* GetChannelRecords() const { return m_channelRecords; }

protected:
    bool ProtectionPreference() const;
    bool CheckLinked(CElement** elements, std::uint16_t libraryKind, std::uint16_t number, bool userReadOnly);
    std::int32_t WriteScene(CLibraryBase& scenes, std::uint16_t kind, std::uint16_t scene, std::uint32_t flags);
    struct LinkedEntry;
    LinkedEntry WritableLinked(CLibraryBase& scenes, std::uint16_t scene, std::uint16_t kind);
    bool PastePatchEntry(CLibraryBase& scenes, std::uint16_t scene);
    bool PasteHAEntry(CLibraryBase& scenes, std::uint16_t scene);

    CMixerMemory* m_mixer = nullptr;
    std::uint32_t m_bufferSize = 0;
    std::uint8_t* m_buffer = nullptr;
    ChannelRecord* m_channelRecords = nullptr;
    std::uint32_t m_valid = 0;
};

// The deliver filters of a global paste (true lets the value be written into
// the stored scene): input channels, outputs, and the DCA groups, graphic EQ
// and effect units. Switches and selections are the global paste setup elements.
bool mem_GlobalPasteFilterIn(CElement** elements, unsigned long element, unsigned long parameter,
                             unsigned long channel, unsigned long);
bool mem_GlobalPasteFilterOut(CElement** elements, unsigned long element, unsigned long parameter,
                              unsigned long channel, unsigned long);
bool mem_GlobalPasteFilterOthers(CElement** elements, unsigned long element, unsigned long parameter,
                                 unsigned long channel, unsigned long);
// Lets the write of a send level or pan run the pair's related procedures.
void ForceGroupPairEnableOnForSend(CElement** elements, unsigned long element, unsigned long parameter, bool input);
